// Help output, banners and the fatal parameter messages.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern bool bHelpHeaderShown;
extern char sHelpString[128];

void CheckPrintHelp();
void HelpShowHeader();
void PrintUBCSATHeader(typeREPORT* report);
void HelpShowBasic();
[[noreturn]] void HelpNoAlgorithm();
[[noreturn]] void HelpBadParm(const char* text);
void SetHelpStringAlg(typeALGORITHM* algorithm);
void SetHelpStringRep(typeREPORT* report);

// Listings of parameters, algorithms, reports, columns and statistics.
void HelpPrintParms();
void HelpPrintAlgorithms();
void HelpPrintAlgorithmsW();
void HelpPrintReports();
void HelpPrintColumns();
void HelpPrintStats();
void HelpPrintSpecialParameters();
void HelpPrintAlgorithm(typeALGORITHM* algorithm, bool withparms);
void HelpShowTerse();
// The verbose listing (-hv) as one procedure: the global parameters, then
// every algorithm with its parameters, weighted ones included.
void HelpShowVerbose();
void HelpPrintParameter(typeALGPARM* parameter, bool indented);
void HelpPrintReport(typeREPORT* report);
[[noreturn]] void HelpBadReport(const char* text);
void HelpPrintAlgorithm(typeALGORITHM* algorithm, bool withparms, bool terse);
void HelpPrintParameters(ALGPARAMETERS* group);
void HelpPrintParametersTerse2(ALGPARAMETERS* group);
void HelpPrintAlgParameters(typeALGORITHM* algorithm);
void HelpPrintAlgParametersTerse(typeALGORITHM* algorithm);
void HelpPrintSpecialParametersTerse();

}  // namespace ubcsat

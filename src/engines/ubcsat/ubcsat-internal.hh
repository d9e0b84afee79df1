// Registries of the engine: triggers and item lists, algorithms, reports, and
// the report printing rule with the summary arithmetic.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// Item lists and triggers.
extern typeITEMLIST listTriggers;
extern typeITEMLIST listColumns;
extern typeITEMLIST listStats;
extern typeTRIGGER aTriggers[MAXITEMLIST];
extern char sMasterString[MAXITEMLISTSTRINGLENGTH];

typedef void (*CALLBACKPTR)(uint32_t id, const char* text);

void AddItem(typeITEMLIST* list, const char* name);
void AddContainerItem(typeITEMLIST* list, const char* name, const char* members);
void CreateTrigger(const char* name, EVENTPOINT eventpoint, FXNPTR procedure, const char* dependencies,
                   const char* deactivations);
void CreateContainerTrigger(const char* name, const char* members);
uint32_t FindItem(typeITEMLIST* list, const char* name);
void ParseItemList(typeITEMLIST* list, const char* text, CALLBACKPTR callback);
void ActivateTriggerID(uint32_t id, const char* text);
void DeActivateTriggerID(uint32_t id, const char* text);
void ActivateTriggers(const char* text);
void DeActivateTriggers(const char* text);
void ActivateAlgorithmTriggers();

// Algorithms.
extern typeALGORITHM aAlgorithms[MAXNUMALG];
extern uint32_t iNumAlg;
extern typeALGORITHM* pActiveAlgorithm;

// Reports.
extern typeREPORT aReports[MAXREPORTS];
extern uint32_t iNumReports;
extern typeREPORT* pRepHelp;
extern typeREPORT* pRepErr;
extern FILE* filReportPrint;

// Writes to the report's file when the report is active, and with -recho also
// to standard output unless that is the report's file.
void ReportPrint(typeREPORT* report, const char* format, ...) __attribute__((format(printf, 2, 3)));

typeREPORT* CreateReport(const char* name, const char* description, const char* verbose, const char* outputfile,
                         const char* triggers);
void AddReportParmCommon(typeREPORT* report, const char* label);
void AddReportParmUInt(typeREPORT* report, const char* label, uint32_t* variable, uint32_t defaultvalue);
void AddReportParmBool(typeREPORT* report, const char* label, bool* variable, bool defaultvalue);
void AddReportParmFloat(typeREPORT* report, const char* label, double* variable, double defaultvalue);
void AddReportParmString(typeREPORT* report, const char* label, const char* defaultvalue);

// Summary arithmetic of the statistics.
void CalculateStats(double* mean, double* stddev, double* cv, double sum, double sumsq, uint32_t n);
double CorrelationCoeff(double sumx, double sumsqx, double sumy, double sumsqy, double sumxy, uint32_t n);

}  // namespace ubcsat

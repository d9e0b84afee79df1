// The parameter groups and their records, reading the command line and
// parameter files, values given as multiples of the number of variables, the
// engine's set-up and the table of the switches of no single algorithm.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern ALGPARAMETERS parmHelp;
extern ALGPARAMETERS parmAlg;
extern ALGPARAMETERS parmUBCSAT;
extern ALGPARAMETERS parmIO;
extern typeDYNAMICPARM aDynamicParms[MAXDYNAMICPARMS];
extern uint32_t iNumDynamicParms;
extern char** aTotalParms;
extern uint32_t iNumTotalParms;
extern bool aParmValid[MAXTOTALPARMS];
extern char sParmLine[MAXPARMLINELEN];

// Each record writes to the variable given (the report switch writes to the
// report table); the default is stored with the record.
void AddParmUInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, uint32_t& variable, uint32_t defaultvalue);
void AddParmSInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, int32_t& variable, int32_t defaultvalue);
void AddParmUBigInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                    const char* triggers, uint64_t& variable, uint64_t defaultvalue);
void AddParmFloat(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                  const char* triggers, double& variable, double defaultvalue);
void AddParmBool(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, bool& variable, bool defaultvalue);
void AddParmString(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                   const char* triggers, char*& variable, const char* defaultvalue);
void AddParmProbability(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                        const char* triggers, uint32_t& variable, double defaultvalue);
void AddParmReport(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                   const char* triggers);

bool MatchParameter(const char* list, const char* word);
typeALGPARM* FindParm(ALGPARAMETERS* group, const char* text);
void SetDefaultParms(ALGPARAMETERS* group);
void CheckParamterFile(int argc, char* argv[]);
void ParseParameters(ALGPARAMETERS* group);
void ParseAllParameters(int argc, char* argv[]);
void CheckInvalidParamters();
void AddDynamicParm(void* target, CDATATYPE type, uint32_t* base, double factor);
void ActivateDynamicParms();
void SetupUBCSAT();
void PrintAlgParmSettings(typeREPORT* report, ALGPARAMETERS* group);

// Registration of the switches that belong to no single algorithm.
void AddParameters();

}  // namespace ubcsat

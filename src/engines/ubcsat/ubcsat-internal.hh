// Registries of the engine: triggers and item lists, algorithms, reports, and
// the report printing rule with the summary arithmetic.
#pragma once

#include <array>

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// Item lists and triggers.
extern typeITEMLIST listTriggers;
// Declares the engine's shared registries and the operations on them: item lists and triggers,
// algorithms, parameter groups and the command line, reports, summary arithmetic, and packed
// variable states. Names are strings resolved against the item lists, and comma lists with
// container items expand through ParseItemList into per-item callbacks. Triggers add procedures to
// event points, and reports print only after ActivateReportTriggers has turned them on. The
// registration functions listed last fill these globals.
extern typeITEMLIST listColumns;
extern typeITEMLIST listStats;
// Indexed by the item ids of listTriggers.
extern typeTRIGGER aTriggers[MAXITEMLIST];
extern char sMasterString[MAXITEMLISTSTRINGLENGTH];

// Receives the id of each leaf item together with the text of its list element.
typedef void (*CALLBACKPTR)(uint32_t id, const char* text);

// Reaching MAXITEMLIST items is fatal.
void AddItem(typeITEMLIST* list, const char* name);
void AddContainerItem(typeITEMLIST* list, const char* name, const char* members);
void CreateTrigger(const char* name, EVENTPOINT eventpoint, FXNPTR procedure, const char* dependencies,
                   const char* deactivations);
void CreateContainerTrigger(const char* name, const char* members);
// Returns the id of a match; it never returns for an unknown name or unbalanced brackets.
uint32_t FindItem(typeITEMLIST* list, const char* name);
// Container items are replaced by their member lists, and the callback runs once per leaf, in list
// order.
void ParseItemList(typeITEMLIST* list, const char* text, CALLBACKPTR callback);
void ActivateTriggerID(uint32_t id, const char* text);
// The trigger stays disabled: later activations mark it but add no procedure.
void DeActivateTriggerID(uint32_t id, const char* text);
void ActivateTriggers(const char* text);
void DeActivateTriggers(const char* text);
void ActivateAlgorithmTriggers();

// Algorithms.
extern typeALGORITHM aAlgorithms[MAXNUMALG];
extern uint32_t iNumAlg;
// While this is null, ActivateAlgorithmTriggers does nothing.
extern typeALGORITHM* pActiveAlgorithm;

typeALGORITHM* CreateAlgorithm(const char* name, const char* variant, bool weighted, const char* description,
                               const char* authors, const char* heuristictriggers, const char* datatriggers,
                               const char* defaultoutput, const char* defaultstats);
typeALGORITHM* FindAlgorithm(const char* name, const char* variant, bool weighted);
typeALGORITHM* GetAlgorithm();
void CopyParameters(typeALGORITHM* algorithm, const char* name, const char* variant, bool weighted);
void InheritDataTriggers(typeALGORITHM* algorithm, const char* name, const char* variant, bool weighted);

// Parameter groups and the command line.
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

void AddParmCommon(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                   const char* triggers);
void AddParmUInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, uint32_t* variable, uint32_t defaultvalue);
void AddParmSInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, int32_t* variable, int32_t defaultvalue);
void AddParmUBigInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                    const char* triggers, uint64_t* variable, uint64_t defaultvalue);
void AddParmFloat(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                  const char* triggers, double* variable, double defaultvalue);
void AddParmBool(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, bool* variable, bool defaultvalue);
void AddParmString(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                   const char* triggers, char** variable, const char* defaultvalue);
void AddParmProbability(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                        const char* triggers, uint32_t* variable, double defaultvalue);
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
void SetAlgorithmDefaultReports();
void PrintAlgParmSettings(typeREPORT* report, ALGPARAMETERS* group);

// Reports.
extern typeREPORT aReports[MAXREPORTS];
extern uint32_t iNumReports;
extern typeREPORT* pRepHelp;
// Errors from the registries are written through ReportPrint, so they appear only while this
// report is active.
extern typeREPORT* pRepErr;
extern typeREPORT* pRepOut;
extern typeREPORT* pRepStats;
// Updated on every ReportPrint call, even one for an inactive or null report.
extern FILE* filReportPrint;

// Writes to the report's file when the report is active, and with -recho also
// to standard output unless that is the report's file.
void ReportPrint(typeREPORT* report, const char* format, ...) __attribute__((format(printf, 2, 3)));

typeREPORT* CreateReport(const char* name, const char* description, const char* verbose, const char* outputfile,
                         const char* triggers);
// Stores the label without advancing the parameter count.
void AddReportParmCommon(typeREPORT* report, const char* label);
// The default is written into the variable immediately.
void AddReportParmUInt(typeREPORT* report, const char* label, uint32_t* variable, uint32_t defaultvalue);
void AddReportParmBool(typeREPORT* report, const char* label, bool* variable, bool defaultvalue);
void AddReportParmFloat(typeREPORT* report, const char* label, double* variable, double defaultvalue);
void AddReportParmString(typeREPORT* report, const char* label, const char* defaultvalue);

// Opens the output of every active report and activates its triggers.
void ActivateReportTriggers();

// Summary arithmetic of the statistics.
void CalculateStats(double* mean, double* stddev, double* cv, double sum, double sumsq, uint32_t n);
// Returns 0 for n ≤ 1 or when either variance is at most 1e-8.
double CorrelationCoeff(double sumx, double sumsqx, double sumy, double sumsqy, double sumxy, uint32_t n);

// Packed assignments and lists of them (see VARSTATE). An absent state or
// list is a null pointer.
extern const std::array<uint32_t, 256> aNumOnes;  // set bits of each byte value

// Returns a zero-filled state of iVARSTATELen bytes; a zero length is fatal.
VARSTATE NewVarState();
VARSTATE NewCopyVarState(VARSTATE state);
void SetCurVarState(VARSTATE state);
// Returns false with a warning when the text ends before iNumVars or holds a character other than
// '0' or '1'.
bool SetCurVarStateString(VARSTATE state, const char* text);
void SetArrayFromVarState(uint8_t* values, VARSTATE state);
// A null argument gives iNumVars.
uint32_t HammingDistVarState(VARSTATE a, VARSTATE b);
bool IsVarStateEqual(VARSTATE a, VARSTATE b);
bool IsVarStateInList(typeVARSTATELIST* list, VARSTATE state);
// Returns the argument itself when no entry is nearer than iNumVars.
VARSTATE FindClosestVarState(typeVARSTATELIST* list, VARSTATE state);
// The head must be non-null; the first state is stored in the head itself.
void AddToVarStateList(typeVARSTATELIST* list, VARSTATE state);
// Returns false and leaves the list unchanged on a duplicate.
bool AddUniqueToVarStateList(typeVARSTATELIST* list, VARSTATE state);

// True when no single flip lowers the number (or weight) of false clauses.
bool IsLocalMinimum(bool weighted);

// Registrations, in the order the engine's entry makes them.
void AddAlgorithms();
void AddParameters();
void AddReports();
void AddDataTriggers();
void AddReportTriggers();
void AddLocal();

}  // namespace ubcsat

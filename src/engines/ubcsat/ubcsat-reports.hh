// The report records and their pointers, the report printing rule, the
// report parameters, the opening of the active reports and the report tables.
#pragma once

#include <cstdarg>

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern typeREPORT aReports[MAXREPORTS];
extern uint32_t iNumReports;
extern typeREPORT* pRepHelp;
extern typeREPORT* pRepErr;
extern typeREPORT* pRepOut;
extern typeREPORT* pRepStats;
extern FILE* filReportPrint;

// The other reports of the report table, and their parameters.
extern typeREPORT *pRepRTD, *pRepModel, *pRepCNFStats, *pRepState, *pRepSolution, *pRepUniqueSol, *pRepBestSol,
    *pRepBestStep, *pRepTrajBestLM, *pRepOptClauses, *pRepFalseHist, *pRepDistance, *pRepDistHist, *pRepFlipCounts,
    *pRepBiasCounts, *pRepUnsatCounts, *pRepVarLast, *pRepClauseLast, *pRepSQGrid, *pRepPenalty, *pRepPenMean,
    *pRepPenStddev, *pRepPenCV, *pRepVW2Weights, *pRepAutoCorr, *pRepVarAgeFreq, *pRepTriggers, *pRepParamILS,
    *pRepSATComp, *pRepMAXSATComp;
extern bool bReportStateLMOnly;
extern bool bReportBestStepVars;
extern bool bReportOptClausesSol;
extern bool bReportDistanceLMOnly;
extern bool bReportPenaltyEveryLM;
extern bool bReportMobilityNormalized;
extern uint32_t iRepVarAgeFreqFormat;
extern bool bReportTriggersAll;
extern double fMaxSatPrintInterval;

// Reports and report parameters that the search statistics read. A report
// not registered (null pointer) counts as inactive.
extern typeREPORT* pRepMobility;
extern typeREPORT* pRepMobFixed;
extern typeREPORT* pRepMobFixedFreq;
extern uint32_t iReportFalseHistCount;
extern uint32_t iReportDistHistCount;
extern uint32_t iLogDistStepsPerDecade;
extern bool bReportPenaltyReNormBase;
extern bool bReportPenaltyReNormFraction;
extern uint32_t iReportMobilityDisplay;
extern uint32_t iMobFixedWindow;
extern bool bMobilityFixedIncludeStart;
extern uint32_t iMaxVarAgeFrequency;
extern uint32_t iAutoCorrMaxLen;
extern double fAutoCorrCutoff;

inline bool IsReportActive(const typeREPORT* report) { return report != nullptr && report->bActive; }

// Writes to the report's file when the report is active, and with -recho also
// to standard output unless that is the report's file.
void ReportPrint(typeREPORT* report, const char* format, ...) __attribute__((format(printf, 2, 3)));
void ReportPrintV(typeREPORT* report, const char* format, va_list args);

typeREPORT* CreateReport(const char* name, const char* description, const char* verbose, const char* outputfile,
                         const char* triggers);
void AddReportParmCommon(typeREPORT* report, const char* label);
void AddReportParmUInt(typeREPORT* report, const char* label, uint32_t* variable, uint32_t defaultvalue);
void AddReportParmBool(typeREPORT* report, const char* label, bool* variable, bool defaultvalue);
void AddReportParmFloat(typeREPORT* report, const char* label, double* variable, double defaultvalue);
void AddReportParmString(typeREPORT* report, const char* label, const char* defaultvalue);

// Opens the output of every active report and activates its triggers.
void ActivateReportTriggers();

// Gives the output and statistics reports the active algorithm's default columns.
void SetAlgorithmDefaultReports();

// Registrations of the reports and of their triggers.
void AddReports();
void AddReportTriggers();
// The column and statistic tables, the last part of AddReports.
void AddColumnsAndStats();

}  // namespace ubcsat

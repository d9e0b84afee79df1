// The report records and their pointers, the report printing rule, the
// report parameters, the opening of the active reports and the report tables.
#include "engines/ubcsat/ubcsat-reports.hh"

#include <cstring>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-columns.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-penreports.hh"
#include "engines/ubcsat/ubcsat-histreports.hh"
#include "engines/ubcsat/ubcsat-solreports.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// Fixed table of every report; CreateReport hands out its entries in call order, and iNumReports
// counts them.
typeREPORT aReports[MAXREPORTS];
uint32_t iNumReports;
typeREPORT* pRepHelp;
typeREPORT* pRepErr;
typeREPORT* pRepOut;
typeREPORT* pRepStats;
// File of the latest ReportPrintV call: the report's fileOutput, or nullptr for a null report. It
// is set even when the report is inactive and nothing is written.
FILE* filReportPrint;

// Set by AddReports to entries of aReports; every other file reaches a report through these
// pointers.
typeREPORT *pRepRTD, *pRepModel, *pRepCNFStats, *pRepState, *pRepSolution, *pRepUniqueSol, *pRepBestSol,
    *pRepBestStep, *pRepTrajBestLM, *pRepOptClauses, *pRepFalseHist, *pRepDistance, *pRepDistHist, *pRepFlipCounts,
    *pRepBiasCounts, *pRepUnsatCounts, *pRepVarLast, *pRepClauseLast, *pRepSQGrid, *pRepPenalty, *pRepPenMean,
    *pRepPenStddev, *pRepPenCV, *pRepVW2Weights, *pRepAutoCorr, *pRepVarAgeFreq, *pRepTriggers, *pRepParamILS,
    *pRepSATComp, *pRepMAXSATComp;
// Report parameter variables; each is bound to its report in AddReports, and its registration
// writes the default immediately.
bool bReportStateLMOnly;
bool bReportBestStepVars;
bool bReportOptClausesSol;
bool bReportDistanceLMOnly;
// Chooses between the step-time and run-end printers of the penalty report; it is never true for
// both at once.
bool bReportPenaltyEveryLM;
bool bReportMobilityNormalized;
uint32_t iRepVarAgeFreqFormat;
bool bReportTriggersAll;
double fMaxSatPrintInterval;

typeREPORT* pRepMobility;
typeREPORT* pRepMobFixed;
typeREPORT* pRepMobFixedFreq;
uint32_t iReportFalseHistCount;
uint32_t iReportDistHistCount;
uint32_t iLogDistStepsPerDecade;
// The four penalty reports each bind this and bReportPenaltyReNormFraction, so all of them share
// one setting; each registration rewrites the default in AddReports order.
bool bReportPenaltyReNormBase;
bool bReportPenaltyReNormFraction;
uint32_t iReportMobilityDisplay;
uint32_t iMobFixedWindow;
bool bMobilityFixedIncludeStart;
uint32_t iMaxVarAgeFrequency;
uint32_t iAutoCorrMaxLen;
double fAutoCorrCutoff;

void ReportPrint(typeREPORT* report, const char* format, ...) {
    va_list args;
    va_start(args, format);
    ReportPrintV(report, format, args);
    va_end(args);
}

// An inactive or null report prints nothing. The argument list is copied with va_copy for each
// vfprintf, because printing consumes it and it may be printed twice.
void ReportPrintV(typeREPORT* report, const char* format, va_list args) {
    filReportPrint = report != nullptr ? report->fileOutput : nullptr;
    if (report == nullptr || !report->bActive) return;
    va_list copy;
    if (filReportPrint != nullptr) {
        va_copy(copy, args);
        vfprintf(filReportPrint, format, copy);
        va_end(copy);
    }
    // Echo repeats the output on stdout, except when the report already writes there, so nothing
    // prints twice; an active report whose file is nullptr can still echo.
    if (bReportEcho && filReportPrint != stdout) {
        va_copy(copy, args);
        vfprintf(stdout, format, copy);
        va_end(copy);
    }
}

// New reports default to stdout with every flag off; ActivateReportTriggers later decides the real
// file and activity.
typeREPORT* CreateReport(const char* name, const char* description, const char* verbose, const char* outputfile,
                         const char* triggers) {
    typeREPORT* r = &aReports[iNumReports];
    r->fileOutput = stdout;
    SetString(&r->sID, name);
    SetString(&r->sDescription, description);
    SetString(&r->sVerboseDescription, verbose);
    r->bActive = false;
    r->bRequested = false;
    r->bDefault = false;
    SetString(&r->sOutputFile, outputfile);
    SetString(&r->sTriggers, triggers);
    r->iNumParms = 0;
    iNumReports++;
    // The check follows the increment, so the table holds at most MAXREPORTS - 1 reports before
    // this fatal exit.
    if (iNumReports == MAXREPORTS) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXREPORTS [%u] \n", MAXREPORTS);
    }
    return r;
}

// Stores only the label in the next slot; the count is not advanced, so the caller must record the
// kind and slot and increment iNumParms.
void AddReportParmCommon(typeREPORT* report, const char* label) {
    SetString(&report->aParmName[report->iNumParms], label);
}

namespace {

// Copies the label and records the kind and slot of the next parameter.
void AddReportParm(typeREPORT* report, const char* label, PARMTYPE kind, void* slot) {
    AddReportParmCommon(report, label);
    report->aParmTypes[report->iNumParms] = kind;
    report->aParameters[report->iNumParms] = slot;
    report->iNumParms++;
    // As with reports, reaching MAXREPORTPARMS after the increment is fatal, so a report takes at
    // most MAXREPORTPARMS - 1 parameters.
    if (report->iNumParms == MAXREPORTPARMS) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXREPORTPARMS [%u]\n",
                  MAXREPORTPARMS);
    }
}

}  // namespace

// The default is written at registration, so the variable holds it even when the report is never
// requested.
void AddReportParmUInt(typeREPORT* report, const char* label, uint32_t* variable, uint32_t defaultvalue) {
    *variable = defaultvalue;
    AddReportParm(report, label, ParmUInt, variable);
}

void AddReportParmBool(typeREPORT* report, const char* label, bool* variable, bool defaultvalue) {
    *variable = defaultvalue;
    AddReportParm(report, label, ParmBool, variable);
}

void AddReportParmFloat(typeREPORT* report, const char* label, double* variable, double defaultvalue) {
    *variable = defaultvalue;
    AddReportParm(report, label, ParmFloat, variable);
}

// The slot holds a private copy of the default string, not a caller's variable;
// SetAlgorithmDefaultReports may later replace that copy.
void AddReportParmString(typeREPORT* report, const char* label, const char* defaultvalue) {
    char* copy;
    SetString(&copy, defaultvalue);
    AddReportParm(report, label, ParmString, copy);
}

// Decides, for each report, whether it is active and where it writes, and switches on its
// triggers.
void ActivateReportTriggers() {
    for (uint32_t j = 0; j < iNumReports; j++) {
        typeREPORT& r = aReports[j];
        // "null" disables a report even when it was requested, and leaves it with no file.
        if (strcmp(r.sOutputFile, "null") == 0) {
            r.bActive = false;
            r.fileOutput = nullptr;
            continue;
        }
        // Requested reports always turn on, and default reports turn on unless -quiet is given;
        // bActive is never cleared here otherwise.
        if (r.bRequested || (r.bDefault && !bReportQuiet)) r.bActive = true;
        if (!r.bActive) continue;
        if (strcmp(r.sOutputFile, "stdout") == 0) {
            r.fileOutput = stdout;
        } else if (strcmp(r.sOutputFile, "stderr") == 0) {
            r.fileOutput = stderr;
        } else {
            // Opening with "w" truncates an existing file, and a name that cannot be opened ends
            // the program with its message on stdout.
            r.fileOutput = fopen(r.sOutputFile, "w");
            if (r.fileOutput == nullptr) {
                ErrorExit(ExitMessageTo::Stdout, "Fatal Error: Invalid filename [%s] specified \n", r.sOutputFile);
            }
        }
        // sTriggers is a comma-separated list of the trigger or container names registered in
        // AddReportTriggers.
        ActivateTriggers(r.sTriggers);
    }
}

// Must follow AddReports and the choice of algorithm: it replaces the "default" column and
// statistics strings with the algorithm's own.
void SetAlgorithmDefaultReports() {
    if (pActiveAlgorithm == nullptr) return;
    if (pRepOut != nullptr && pRepOut->iNumParms > 0) {
        // aParameters holds void*, so slot 0, the string copy made by AddReportParmString, is
        // reached as char** for SetString.
        SetString(reinterpret_cast<char**>(&pRepOut->aParameters[0]), pActiveAlgorithm->sDefaultOutput);
    }
    if (pRepStats != nullptr && pRepStats->iNumParms > 0) {
        SetString(reinterpret_cast<char**>(&pRepStats->aParameters[0]), pActiveAlgorithm->sDefaultStats);
    }
}

namespace {

// Shared labels of the four penalty reports' two normalisation parameters.
const char* const kNormBase = "Re-normalise to base so an untouched clause is equal to 1";
const char* const kNormFraction = "Re-normalise to total so sum of all penalties equals 1";
const char* const kMobWindow = "Mobility window size [default = n]";

}  // namespace

// Registers every report in a fixed order, which is also its order in aReports, with its help
// texts, default file "stdout", trigger list and parameters.
void AddReports() {
    pRepOut = CreateReport("out", "Standard Output with Columns",
                           "Prints an array of data, with each row representing an independent run~you can customize "
                           "the report to include a variety of columns",
                           "stdout", "ReportOut");
    // "default" is the placeholder that SetAlgorithmDefaultReports replaces with the active
    // algorithm's columns.
    AddReportParmString(pRepOut, "Columns to Display (ubcsat -hc for info)", "default");
    AddReportParmBool(pRepOut, "Delay: Set to 1 to print after all runs are complete", &bReportOutputSuppress, false);

    pRepStats = CreateReport("stats", "Statistics Report",
                             "Shows summary statistics from all runs~you can customize the report to include a "
                             "variety of statistics",
                             "stdout", "ReportStats");
    AddReportParmString(pRepStats, "Statistics to Display (ubcsat -hs for info)", "default");

    pRepRTD = CreateReport("rtd", "Run-Length and Run-Time Distribution",
                           "Similar to (-r out), except results are sorted by search steps,~and include successful "
                           "runs~you can customize the report to include a variety of columns",
                           "stdout", "ReportRTD,SortByStepPerformance");
    AddReportParmString(pRepRTD, "Columns to Display (ubcsat -hc for info)", "rtd");

    pRepModel = CreateReport("model", "Solution Model",
                             "Prints the solution model found from the last run executed~is turned on automatically "
                             "with the -solve parameter~output format example is: -1 2 3 -4 ... ~meaning variables "
                             "(1,4) are true, and variables (2,3) are false",
                             "stdout", "ReportModelPrint");
    pRepCNFStats = CreateReport("cnfstats", "Instance Statistics",
                                "Provides additional information about the properties of the instance", "stdout",
                                "ReportCNFStatsPrint");
    pRepState = CreateReport("state", "State Information Trace",
                             "Provides detailed state information for each search step, including:~the solution "
                             "quality, the variable flipped, and the state of all variables",
                             "stdout", "ReportStatePrint");
    AddReportParmBool(pRepState, "Only print when in local minima", &bReportStateLMOnly, false);
    pRepSolution = CreateReport("solution", "Solutions",
                                "Prints solutions for every successful run in the format:~1001001101...~where "
                                "variable 1 is true, 2 is false, 3 is false, etc...",
                                "stdout", "ReportSolutionPrint");
    pRepUniqueSol = CreateReport("uniquesol", "Unique Solutions",
                                 "Prints similar to (-r solution), except only unique solutions (no repeats)",
                                 "stdout", "ReportUniqueSolPrint");
    pRepBestSol = CreateReport("bestsol", "Best Candidate Solutions",
                               "Similar to (-r solution), but includes variable assignments for the~best solution "
                               "quality encountered when no solution is found",
                               "stdout", "ReportBestSolPrint");
    pRepBestStep = CreateReport("beststep", "Steps of Each New Best Solution Quality",
                                "Print step information for each new best solution encountered", "stdout",
                                "ReportBestStepPrint");
    AddReportParmBool(pRepBestStep, "Include the variable assignment for each new best", &bReportBestStepVars, false);
    pRepTrajBestLM = CreateReport("tbestlm", "Trajectory Best Local Minima",
                                  "Very similar to (-r beststep), except it ignores best solutions that~are improved "
                                  "upon in the next step",
                                  "stdout", "ReportTrajBestLM");
    pRepOptClauses = CreateReport("unsatclauses", "Unsatisfied Clauses",
                                  "Print unsatisfied clauses when the run is complete~mostly useful when -target > 0 "
                                  "-- the format is:~1101111...~where clause 3 was unsatisfied when the run "
                                  "terminated",
                                  "stdout", "ReportUnsatClausesPrint");
    AddReportParmBool(pRepOptClauses, "Only Include runs where -target solution was reached", &bReportOptClausesSol,
                      false);
    pRepFalseHist = CreateReport("falsehist", "Number of False Clauses Histogram",
                                 "Prints a count (histogram) that shows the distribution~of the number of false "
                                 "clauses throughout the search",
                                 "stdout", "ReportFalseHistPrint");
    AddReportParmUInt(pRepFalseHist, "Only include data from the last N steps", &iReportFalseHistCount, 0);
    pRepDistance = CreateReport("distance", "Hamming Distance Information",
                                "Detailed information for each step of the Hamming Distance~to the closest known "
                                "solution~Note: Requires solution file (-filesol)",
                                "stdout", "ReportDistancePrint");
    AddReportParmBool(pRepDistance, "Only print when in local minima", &bReportDistanceLMOnly, false);
    pRepDistHist = CreateReport("disthist", "Hamming Distance Histogram",
                                "Prints a count (histogram) that shows the distribution~of the Hamming distance from "
                                "the solution(s) throughout the search~Note: Requires solution file (-filesol)",
                                "stdout", "ReportDistHistPrint");
    AddReportParmUInt(pRepDistHist, "Only include data from the last N steps", &iReportDistHistCount, 0);
    pRepFlipCounts = CreateReport("flipcount", "Variable Flip Count",
                                  "Prints the number of times each variable was flipped~restarts are counted in the "
                                  "first column (nullflips)",
                                  "stdout", "ReportFlipCountsPrint");
    pRepBiasCounts = CreateReport("biascount", "Variable Bias Count",
                                  "Prints the number of steps each variable was true and false", "stdout",
                                  "ReportBiasCountsPrint");
    pRepUnsatCounts = CreateReport("unsatcount", "Clause Unsatisfied Count",
                                   "Prints the number of steps that each clause was unsatisfied", "stdout",
                                   "ReportUnsatCountsPrint");
    pRepVarLast = CreateReport("varlastflip", "Step of Last Variable Flip",
                               "Prints the step of the last time each variable was flipped", "stdout",
                               "ReportVarLastPrint");
    pRepClauseLast = CreateReport("clauselast", "Step of Last Clause Unsatisfied",
                                  "Prints the last step each clause was unsatisfied", "stdout", "ReportClauseLastPrint");
    pRepSQGrid = CreateReport("sqgrid", "Solution Quality Grid", "Prints the solution quality at key step values",
                              "stdout", "ReportSQGridPrint");
    AddReportParmUInt(pRepSQGrid, "# of key step points per decade", &iLogDistStepsPerDecade, 10);
    pRepPenalty = CreateReport("penalty", "Clause Penalties",
                               "Prints the Clause penalties (weights) from DLS algorithms (i.e.: SAPS,PAWS)~Note: the "
                               "renormalize to total overrides renormalize to base",
                               "stdout", "ReportPenaltyPrint");
    // Base normalisation defaults to on and fraction to off; when both are set, Normalised in the
    // penalty reports uses the fraction.
    AddReportParmBool(pRepPenalty, kNormBase, &bReportPenaltyReNormBase, true);
    AddReportParmBool(pRepPenalty, kNormFraction, &bReportPenaltyReNormFraction, false);
    // With the default false, the penalty report prints once per run at its end rather than at
    // every local minimum.
    AddReportParmBool(pRepPenalty, "Print penalties every local min (0=end of run only)", &bReportPenaltyEveryLM,
                      false);
    pRepPenMean = CreateReport("penmean", "Clause Penalties (Mean)", "Mean of clause penalties throughout the run",
                               "stdout", "ReportPenMeanPrint");
    AddReportParmBool(pRepPenMean, kNormBase, &bReportPenaltyReNormBase, true);
    AddReportParmBool(pRepPenMean, kNormFraction, &bReportPenaltyReNormFraction, false);
    pRepPenStddev = CreateReport("penstddev", "Clause Penalties (Stddev)",
                                 "StdDev of clause penalties throughout the run", "stdout", "ReportPenStddevPrint");
    AddReportParmBool(pRepPenStddev, kNormBase, &bReportPenaltyReNormBase, true);
    AddReportParmBool(pRepPenStddev, kNormFraction, &bReportPenaltyReNormFraction, false);
    pRepPenCV = CreateReport("pencv", "Clause Penalties (CV)", "CV of clause penalties throughout the run", "stdout",
                             "ReportPenCVPrint");
    AddReportParmBool(pRepPenCV, kNormBase, &bReportPenaltyReNormBase, true);
    AddReportParmBool(pRepPenCV, kNormFraction, &bReportPenaltyReNormFraction, false);
    pRepVW2Weights = CreateReport("vw2weights", "VW2 Weights", "Prints the VW2 weights at the end of the run",
                                  "stdout", "ReportVW2WeightsPrint");
    pRepMobility = CreateReport("mobility", "Mobility Report",
                                "Mean Hamming distances for windows of sizes 1..length~Parameter 2 will normalize "
                                "output so 1 is maximum value",
                                "stdout", "ReportMobilityPrint");
    AddReportParmUInt(pRepMobility, "Largest mobility window length to display [default = n]",
                      &iReportMobilityDisplay, 0);
    AddReportParmBool(pRepMobility, "Normalize Mobility values: Mobility/min(n,windowsize)",
                      &bReportMobilityNormalized, false);
    pRepMobFixed = CreateReport("mobfixed", "Mobility For a Fixed Window Size",
                                "Provides step-by-step Mobility data for a fixed window size~1st parameter sets the "
                                "size of the window,~2nd parameter includes or ignores(default) the first 1..size "
                                "steps~both parameters affect column results (mobx, mobxcv, etc.)~to set parameters "
                                "without running report, use~-r mobfixed null INT BOOL",
                                "stdout", "ReportMobFixedPrint");
    // mobfixed and mobfixedfreq bind the same window and start variables, so one setting serves
    // both; this is why mobfixedfreq must use the same values.
    AddReportParmUInt(pRepMobFixed, kMobWindow, &iMobFixedWindow, 0);
    AddReportParmBool(pRepMobFixed, "Include first (1..windowsize) steps", &bMobilityFixedIncludeStart, false);
    pRepMobFixedFreq = CreateReport("mobfixedfreq", "Mobility Fixed Window Histogram",
                                    "Mobility frequency counts for a fixed window size~must use the same parameter "
                                    "settings as (-r mobfixed)",
                                    "stdout", "ReportMobFixedFreqPrint");
    AddReportParmUInt(pRepMobFixedFreq, kMobWindow, &iMobFixedWindow, 0);
    AddReportParmBool(pRepMobFixedFreq, "Include first (1..windowsize) steps ", &bMobilityFixedIncludeStart, false);
    pRepVarAgeFreq = CreateReport("varagefreq", "Variable Flip Age Histogram",
                                  "Number of times each variable age occured while flipping", "stdout",
                                  "ReportVarAgeFreqPrint");
    AddReportParmUInt(pRepVarAgeFreq, "Format: 0=counts, 1=percent, 2=CDF", &iRepVarAgeFreqFormat, 0);
    // The age histogram's second parameter writes iMaxVarAgeFrequency, although it shares the
    // mobility-window label.
    AddReportParmUInt(pRepVarAgeFreq, kMobWindow, &iMaxVarAgeFrequency, 0);
    pRepAutoCorr = CreateReport("autocorr", "Autocorrelation Report",
                                "Autocorrelation Length (ACL) and autocorrelation values for lengths 1..max~if the "
                                "ACL is greater than max, it returns an ACL value of max~parameters affect column "
                                "(acl) results~to set parameters without running report, use~-r autocorr null INT FL",
                                "stdout", "ReportAutoCorrPrint");
    AddReportParmUInt(pRepAutoCorr, "Maximum window length [default = n]", &iAutoCorrMaxLen, 0);
    AddReportParmFloat(pRepAutoCorr, "Cutoff Value for finding ACL [default = 1/e]", &fAutoCorrCutoff,
                       0.36787939071655273);
    pRepTriggers = CreateReport("triggers", "Trigger Report", "Prints Out All Active Triggers", "stdout",
                                "ReportTriggersPrint");
    AddReportParmBool(pRepTriggers, "Show All Triggers (not just active) [default = 0]", &bReportTriggersAll, false);
    pRepParamILS = CreateReport("paramils", "Output for ParamILS",
                                "Prints required output ParamILS~(use -r out null and -r stats null)~see the ParamILS "
                                "project page",
                                "stdout", "ReportParamILSPrint");
    pRepSATComp = CreateReport("satcomp", "SAT Competition",
                               "Prints required output for 2005 SAT Competition (use -solve)", "stdout",
                               "ReportSatCompetitionPrint,ReportCompetitionComment");
    pRepMAXSATComp = CreateReport("maxsatcomp", "MAXSAT Competition", "Prints required output for 2012 SAT Competition",
                                  "stdout", "ReportMaxSatCompetitionPrint,ReportCompetitionComment");
    // 90 is the default interval in seconds; per the label, a value of 0 or below turns periodic
    // printing off.
    AddReportParmFloat(pRepMAXSATComp, "if > 0, print sol'n (if new) every n seconds [default = 90]",
                       &fMaxSatPrintInterval, 90);

    // out and stats are the only reports on by default, and -quiet suppresses even these in
    // ActivateReportTriggers.
    pRepOut->bDefault = true;
    pRepStats->bDefault = true;

    AddColumnsAndStats();
}

// The report triggers in their registration order; those of the penalty
// reports come from AddPenaltyReportTriggers, in their place.
void AddReportTriggers() {
    // Each trigger takes a name, the stage at which it runs, its function, and a list of other
    // trigger names (for example ColumnInit for ColumnStepCalculation).
    CreateTrigger("ReportOutSetup", StageSetup, ReportOutSetup, "", "");
    CreateTrigger("ReportOutSplash", StageSetup, ReportOutSplash, "", "");
    CreateTrigger("ReportOutHeader", StageBeforeRuns, ReportOutHeader, "", "");
    // Rows depend on ColumnRunCalculation, which fills the per-run column values at StagePostRun.
    CreateTrigger("ReportOutRow", StagePostRun, ReportOutRow, "ColumnRunCalculation", "");
    CreateTrigger("ReportOutSuppressed", StageFinalReports, ReportOutSuppressed, "", "");
    CreateTrigger("ReportStatsSetup", StageSetup, ReportStatsSetup, "", "");
    CreateTrigger("ReportStatsPrint", StageFinalReports, ReportStatsPrint, "", "");
    CreateTrigger("ReportRTDSetup", StageSetup, ReportRTDSetup, "", "");
    CreateTrigger("ReportRTDPrint", StageFinalReports, ReportRTDPrint, "", "");
    CreateTrigger("ReportModelPrint", StageFinalReports, ReportModelPrint, "", "");
    CreateTrigger("ReportCNFStatsPrint", StageFinalReports, ReportCNFStatsPrint, "", "");
    CreateTrigger("ReportStatePrint", StagePostStep, ReportStatePrint, "", "");
    CreateTrigger("ReportSolutionPrint", StagePostRun, ReportSolutionPrint, "", "");
    CreateTrigger("ReportUniqueSolPrint", StagePostRun, ReportUniqueSolPrint, "UniqueSolutions", "");
    CreateTrigger("ReportBestSolPrint", StagePostRun, ReportBestSolPrint, "SaveBest", "");
    // Best-step and trajectory printers run at StageStepCalculation and list BestFalse, the
    // best-quality tracker they read.
    CreateTrigger("ReportBestStepPrint", StageStepCalculation, ReportBestStepPrint, "BestFalse", "");
    CreateTrigger("ReportTrajBestLMPostStep", StageStepCalculation, ReportTrajBestLMPostStep, "BestFalse", "");
    CreateTrigger("ReportTrajBestLMPostRun", StagePostRun, ReportTrajBestLMPostRun, "BestFalse", "");
    CreateTrigger("ReportUnsatClausesPrint", StagePostRun, ReportUnsatClausesPrint, "", "");
    CreateTrigger("ReportFalseHistPrint", StagePostRun, ReportFalseHistPrint, "NumFalseCounts", "");
    CreateTrigger("ReportDistancePrint", StagePostStep, ReportDistancePrint, "SolutionDistance", "");
    CreateTrigger("ReportDistHistPrint", StagePostRun, ReportDistHistPrint, "DistanceCounts", "");
    CreateTrigger("ReportFlipCountsPrint", StagePostRun, ReportFlipCountsPrint, "FlipCounts", "");
    CreateTrigger("ReportBiasCountsPrint", StagePostRun, ReportBiasCountsPrint, "BiasCounts", "");
    CreateTrigger("ReportUnsatCountsPrint", StagePostRun, ReportUnsatCountsPrint, "UnsatCounts", "");
    CreateTrigger("ReportVarLastPrint", StagePostRun, ReportVarLastPrint, "VarLastChange", "");
    CreateTrigger("ReportClauseLastPrint", StagePostRun, ReportClauseLastPrint, "ClauseLast", "");
    CreateTrigger("ReportSQGridPrint", StagePostRun, ReportSQGridPrint, "SQGrid", "");
    // The penalty reports' triggers are created here so that they keep their place between sqgrid
    // and mobility.
    AddPenaltyReportTriggers();
    CreateTrigger("ReportMobilityPrint", StagePostRun, ReportMobilityPrint, "MobilityWindow", "");
    CreateTrigger("ReportMobFixedPrint", StagePostStep, ReportMobFixedPrint, "MobilityWindow", "");
    CreateTrigger("ReportMobFixedFreqPrint", StagePostRun, ReportMobFixedFreqPrint, "MobilityFixedFrequencies", "");
    CreateTrigger("ReportVarAgeFreqPrint", StagePostRun, ReportVarAgeFreqPrint, "VarAgeFrequencies", "");
    CreateTrigger("ReportVW2WeightsPrint", StagePostRun, ReportVW2WeightsPrint, "VW2Weights", "");
    CreateTrigger("ReportAutoCorrPrint", StagePostRun, ReportAutoCorrPrint, "AutoCorr", "");
    CreateTrigger("ReportTriggersPrint", StageBeforeRuns, ReportTriggersPrint, "", "");
    CreateTrigger("ReportParamILSPrint", StagePostRun, ReportParamILSPrint, "BestFalse", "");
    CreateTrigger("ReportSatCompetitionPrint", StageFinalReports, ReportSatCompetitionPrint, "", "");
    CreateTrigger("ReportCompetitionComment", StageSetup, ReportCompetitionComment, "", "");
    // The best of a step is updated before the step's "o" test.
    CreateTrigger("ReportMaxSatCompetitionPrintStep", StagePostStep, ReportMaxSatCompetitionPrintStep, "BestFalse",
                  "");
    CreateTrigger("ReportMaxSatCompetitionPrintFinal", StageFinalReports, ReportMaxSatCompetitionPrintFinal, "", "");
    CreateTrigger("CreateReportMaxSatCompetitionSaveBest", StageCreateStateInfo, CreateReportMaxSatCompetitionSaveBest,
                  "", "");

    // From here on, the triggers support columns and statistics rather than printing a report of
    // their own.
    CreateTrigger("SetupCSV", StageSetup, SetupCSV, "", "");
    CreateTrigger("ActivateStepsFoundColumns", StageSetup, ActivateStepsFoundColumns, "", "");
    CreateTrigger("AllocateColumnRAM", StageInstanceReady, AllocateColumnRAM, "", "");
    CreateTrigger("CalcPercentSolve", StageFinalCalculation, CalcPercentSolve, "", "");
    CreateTrigger("CalcFPS", StageFinalCalculation, CalcFPS, "", "");
    CreateTrigger("StringAlgParms", StageFinalCalculation, StringAlgParms, "", "");
    CreateTrigger("ColumnRunCalculation", StagePostRun, ColumnRunCalculation, "", "");
    CreateTrigger("ColumnStepCalculation", StageStepCalculation, ColumnStepCalculation, "ColumnInit", "");
    CreateTrigger("ColumnInit", StageRunStart, ColumnInit, "", "");
    // Solve mode is registered with ReportModelPrint, so the model is printed when a solution is
    // found.
    CreateTrigger("SolveMode", StageBeforeRuns, InitSolveMode, "ReportModelPrint", "");
    CreateTrigger("UpdatePercents", StageFinalCalculation, UpdatePercents, "SortByStepPerformance", "");
    CreateTrigger("UpdateColSolutionFound", StageRunCalculation, UpdateColSolutionFound, "", "");
    CreateTrigger("InitMobilityColumnN", StageSetup, InitMobilityColumnN, "", "");
    CreateTrigger("InitMobilityColumnX", StageSetup, InitMobilityColumnX, "", "");
    CreateTrigger("MobilityColumn", StageRunCalculation, UpdateMobilityColumn, "MobilityWindow", "");
    CreateTrigger("UpdateTimes", StageFinalCalculation, UpdateTimes, "SortByStepPerformance", "");
    // Sorting lists ActivateStepsFoundColumns, the step-found column setup it works on.
    CreateTrigger("SortByStepPerformance", StageFinalCalculation, SortByStepPerformance, "ActivateStepsFoundColumns",
                  "");

    // Containers give one name to a group of triggers; the "out" report's trigger list names
    // ReportOut, so that one entry stands for these five.
    CreateContainerTrigger("ReportOut", "ReportOutSetup,ReportOutSplash,ReportOutHeader,ReportOutRow,ReportOutSuppressed");
    CreateContainerTrigger("ReportStats", "ReportStatsSetup,ReportStatsPrint");
    CreateContainerTrigger("ReportRTD", "ReportRTDSetup,ReportRTDPrint");
    CreateContainerTrigger("ReportTrajBestLM", "ReportTrajBestLMPostStep,ReportTrajBestLMPostRun");
    // The penalty report's container groups the create, step and run printers, while penmean,
    // penstddev and pencv name their print triggers directly.
    CreateContainerTrigger("ReportPenaltyPrint", "ReportPenaltyCreate,ReportPenaltyPrintStep,ReportPenaltyPrintRun");
    // The MAXSAT container also includes BestFalse, so the step printer has the best quality it
    // reads.
    CreateContainerTrigger("ReportMaxSatCompetitionPrint",
                           "ReportMaxSatCompetitionPrintStep,ReportMaxSatCompetitionPrintFinal,"
                           "CreateReportMaxSatCompetitionSaveBest,BestFalse");
}

}  // namespace ubcsat

// The report records and their pointers, the report printing rule, the
// report parameters, the opening of the active reports and the report tables.
#include "engines/ubcsat/ubcsat-reports.hh"

#include <cstring>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-penreports.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

typeREPORT aReports[MAXREPORTS];
uint32_t iNumReports;
typeREPORT* pRepHelp;
typeREPORT* pRepErr;
typeREPORT* pRepOut;
typeREPORT* pRepStats;
FILE* filReportPrint;

typeREPORT* pRepMobility;
typeREPORT* pRepMobFixed;
typeREPORT* pRepMobFixedFreq;
uint32_t iReportFalseHistCount;
uint32_t iReportDistHistCount;
uint32_t iLogDistStepsPerDecade;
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

void ReportPrintV(typeREPORT* report, const char* format, va_list args) {
    filReportPrint = report != nullptr ? report->fileOutput : nullptr;
    if (report == nullptr || !report->bActive) return;
    va_list copy;
    if (filReportPrint != nullptr) {
        va_copy(copy, args);
        vfprintf(filReportPrint, format, copy);
        va_end(copy);
    }
    if (bReportEcho && filReportPrint != stdout) {
        va_copy(copy, args);
        vfprintf(stdout, format, copy);
        va_end(copy);
    }
}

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
    if (iNumReports == MAXREPORTS) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXREPORTS [%u] \n", MAXREPORTS);
    }
    return r;
}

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
    if (report->iNumParms == MAXREPORTPARMS) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXREPORTPARMS [%u]\n",
                  MAXREPORTPARMS);
    }
}

}  // namespace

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

void AddReportParmString(typeREPORT* report, const char* label, const char* defaultvalue) {
    char* copy;
    SetString(&copy, defaultvalue);
    AddReportParm(report, label, ParmString, copy);
}

void ActivateReportTriggers() {
    for (uint32_t j = 0; j < iNumReports; j++) {
        typeREPORT& r = aReports[j];
        if (strcmp(r.sOutputFile, "null") == 0) {
            r.bActive = false;
            r.fileOutput = nullptr;
            continue;
        }
        if (r.bRequested || (r.bDefault && !bReportQuiet)) r.bActive = true;
        if (!r.bActive) continue;
        if (strcmp(r.sOutputFile, "stdout") == 0) {
            r.fileOutput = stdout;
        } else if (strcmp(r.sOutputFile, "stderr") == 0) {
            r.fileOutput = stderr;
        } else {
            r.fileOutput = fopen(r.sOutputFile, "w");
            if (r.fileOutput == nullptr) {
                ErrorExit(ExitMessageTo::Stdout, "Fatal Error: Invalid filename [%s] specified \n", r.sOutputFile);
            }
        }
        ActivateTriggers(r.sTriggers);
    }
}

void SetAlgorithmDefaultReports() {
    if (pActiveAlgorithm == nullptr) return;
    if (pRepOut != nullptr && pRepOut->iNumParms > 0) {
        SetString(reinterpret_cast<char**>(&pRepOut->aParameters[0]), pActiveAlgorithm->sDefaultOutput);
    }
    if (pRepStats != nullptr && pRepStats->iNumParms > 0) {
        SetString(reinterpret_cast<char**>(&pRepStats->aParameters[0]), pActiveAlgorithm->sDefaultStats);
    }
}

// The reports, columns and statistics come with their printers.
void AddReports() {}

void AddReportTriggers() {
    AddPenaltyReportTriggers();
}

}  // namespace ubcsat

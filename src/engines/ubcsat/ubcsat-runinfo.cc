// Reports that describe the execution: instance statistics, the trigger
// table, the algorithm string of the statistics, and the competition and
// tuning outputs.
#include <cmath>
#include <cstdarg>
#include <cstring>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-columns.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-help.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-loop.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-solreports.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-time.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// Text of the active algorithm's switches and their current values, built by StringAlgParms.
char* sStringAlgParms;
// The assignment at the last "o" line, indexed by variable from 1 to iNumVars; slot 0 is unused.
uint8_t* aMaxSatSaveBest;
// Step of the last "v" line, and the total elapsed time after which the next timed "v" line is
// due.
uint64_t iLastMaxSatPrintStep;
double fMaxSatNextPrintTime;
// Weight of the last "o" line; it is meaningful only once bMaxSatHaveO is set.
uint64_t iMaxSatLastO;
bool bMaxSatHaveO;
bool bMaxSatPending;  // a saved best whose "v" line is not written yet

// Prints instance statistics; with no variables or no clauses it stops after the three counts,
// since the ratios below would divide by zero.
void ReportCNFStatsPrint() {
    typeREPORT* r = pRepCNFStats;
    ReportPrint(r, "Clauses = %u\n", iNumClauses);
    ReportPrint(r, "Variables = %u \n", iNumVars);
    ReportPrint(r, "TotalLiterals = %u\n", iNumLits);
    if (iNumVars == 0 || iNumClauses == 0) return;
    ReportPrint(r, "ClauseVarRatio = %.12g \n", double(iNumClauses) / double(iNumVars));
    uint32_t longest = 0;
    for (uint32_t c = 0; c < iNumClauses; c++) longest = aClauseLen[c] > longest ? aClauseLen[c] : longest;
    ReportPrint(r, "MaxClauseLen = %u\n", longest);
    // Histogram indexed by clause length from 0 to longest; the two spare slots keep bylen[1] and
    // bylen[2] inside the array even when the longest clause has length 0 or 1.
    uint32_t* bylen = AllocateArray<uint32_t>(uint64_t(longest) + 3, HeapReportData);
    memset(bylen, 0, ArraySize(uint64_t(longest) + 3, sizeof(uint32_t)));
    for (uint32_t c = 0; c < iNumClauses; c++) bylen[aClauseLen[c]]++;
    ReportPrint(r, "NumClauseLen1 = %u \n", bylen[1]);
    ReportPrint(r, "NumClauseLen2 =  %u \n", bylen[2]);
    // Example: 10 clauses with 2 of length 1 and 3 of length 2 gives 5 here.
    ReportPrint(r, "NumClauseLen3+ = %u \n", iNumClauses - bylen[1] - bylen[2]);
    ReportPrint(r, "FullClauseDistribution =");
    for (uint32_t i = 0; i <= longest; i++) {
        if (bylen[i] != 0) ReportPrint(r, " %u:%u", i, bylen[i]);
    }
    ReportPrint(r, "\n");
    ReportPrint(r, "MeanClauseLen = %.12g \n", double(iNumLits) / double(iNumClauses));
    // A variable's occurrences are the counts of its positive literal (index 2v) and negative
    // literal (index 2v+1); the mean is total literals over variables.
    double mean = double(iNumLits) / double(iNumVars);
    ReportPrint(r, "MeanVariableOcc = %.12g \n", mean);
    double sq = 0.0;
    uint32_t most = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        uint32_t occ = aNumLitOcc[2 * v] + aNumLitOcc[2 * v + 1];
        sq += (double(occ) - mean) * (double(occ) - mean);
        most = occ > most ? occ : most;
    }
    // One variable divides by zero: the figure is then not finite.
    ReportPrint(r, "StdDevVariableOcc = %.12g \n", sqrt(sq / double(iNumVars - 1)));
    // Histogram of variables by occurrence count, from 0 to the largest count found above.
    uint32_t* byocc = AllocateArray<uint32_t>(uint64_t(most) + 1, HeapReportData);
    memset(byocc, 0, ArraySize(uint64_t(most) + 1, sizeof(uint32_t)));
    uint32_t pos = 0, neg = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        byocc[aNumLitOcc[2 * v] + aNumLitOcc[2 * v + 1]]++;
        pos += aNumLitOcc[2 * v];
        neg += aNumLitOcc[2 * v + 1];
    }
    ReportPrint(r, "FullVarDistribution =");
    for (uint32_t i = 0; i <= most; i++) {
        if (byocc[i] != 0) ReportPrint(r, " %u:%u", i, byocc[i]);
    }
    ReportPrint(r, "\n");
    ReportPrint(r, "NumPosLit = %u \n", pos);
    ReportPrint(r, "NumNegLit = %u \n", neg);
    // With no negative literals this divides by zero and prints a non-finite value.
    ReportPrint(r, "RatioPos:NegLit = %.12g \n", double(pos) / double(neg));
}

namespace {

// One table row: event point, order, the active and disabled flags as 0 or 1, and the trigger
// name, joined by the column separator.
void TriggerLine(uint32_t e, const char* order, const typeTRIGGER& t, const char* name) {
    typeREPORT* r = pRepTriggers;
    ReportPrint(r, "%2u%s%s%s%u%s%u%s%s\n", e, sColSepString, order, sColSepString, t.bActive ? 1u : 0u,
                sColSepString, t.bDisabled ? 1u : 0u, sColSepString, name);
}

}  // namespace

void ReportTriggersPrint() {
    if (!bReportClean) {
        ReportPrint(pRepTriggers, "%s Stage ID | Order | bActive? | bDisabled? | Trigger Name:\n", sCommentString);
    }
    // The empty line comes also with -rclean.
    ReportPrint(pRepTriggers, "\n");
    char order[16];
    // Without bReportTriggersAll, only active procedures are listed, in run order: for each
    // position j, every non-container trigger of this event point whose procedure is the j-th
    // active one. With it, every trigger of the event point is listed in table order, and its
    // order is its first active position or "-" if it has none.
    for (uint32_t e = 0; e < NUMEVENTPOINTS; e++) {
        if (!bReportTriggersAll) {
            for (uint32_t j = 1; j <= aNumActiveProcedures[e]; j++) {
                for (uint32_t id = 0; id < listTriggers.iNumItems; id++) {
                    const typeTRIGGER& t = aTriggers[id];
                    if (listTriggers.aItems[id].bContainer || t.eEventPoint != e) continue;
                    if (t.pProcedure != aActiveProcedures[e][j - 1]) continue;
                    snprintf(order, sizeof(order), "%u", j);
                    TriggerLine(e, order, t, listTriggers.aItems[id].sID);
                }
            }
            continue;
        }
        for (uint32_t id = 0; id < listTriggers.iNumItems; id++) {
            const typeTRIGGER& t = aTriggers[id];
            if (t.eEventPoint != e) continue;
            snprintf(order, sizeof(order), "-");
            for (uint32_t j = 1; j <= aNumActiveProcedures[e]; j++) {
                if (!listTriggers.aItems[id].bContainer && aActiveProcedures[e][j - 1] == t.pProcedure) {
                    snprintf(order, sizeof(order), "%u", j);
                    break;
                }
            }
            TriggerLine(e, order, t, listTriggers.aItems[id].sID);
        }
    }
}

namespace {

// Size of sStringAlgParms, including its terminating null.
constexpr size_t kAlgParmsLen = 16384;

// Appends to sStringAlgParms, cutting the text at the end of the buffer.
void AppendAlgParms(size_t* used, const char* format, ...) __attribute__((format(printf, 2, 3)));
// vsnprintf returns the length the whole text would need, so used is clamped to the last slot,
// where the terminating null sits; once it is full, later calls return at once. Example: used
// 16380 and a 10-character text write 3 characters and the null, and used becomes 16383.
void AppendAlgParms(size_t* used, const char* format, ...) {
    if (*used >= kAlgParmsLen - 1) return;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(sStringAlgParms + *used, kAlgParmsLen - *used, format, args);
    va_end(args);
    if (n > 0) *used = std::min(kAlgParmsLen - 1, *used + size_t(n));
}

}  // namespace

// Builds "-alg name", then " -v variant" when there is a variant and " -w" when weighted, then
// each parameter's switch and current value, formatted by its type.
void StringAlgParms() {
    sStringAlgParms = AllocateArray<char>(kAlgParmsLen, HeapString);
    sStringAlgParms[0] = 0;
    // With no active algorithm the string stays empty.
    if (pActiveAlgorithm == nullptr) return;
    size_t used = 0;
    AppendAlgParms(&used, "-alg %s", pActiveAlgorithm->sName);
    if (*pActiveAlgorithm->sVariant != 0) AppendAlgParms(&used, " -v %s", pActiveAlgorithm->sVariant);
    if (pActiveAlgorithm->bWeighted) AppendAlgParms(&used, " -w");
    const ALGPARAMETERS& list = pActiveAlgorithm->parmList;
    for (uint32_t j = 0; j < list.iNumParms; j++) {
        const typeALGPARM& p = list.aParms[j];
        AppendAlgParms(&used, " %s ", p.sSwitch);
        switch (p.eType) {
            case ParmUInt:
                AppendAlgParms(&used, "%u ", *static_cast<uint32_t*>(p.pParmValue));
                break;
            case ParmSInt:
                AppendAlgParms(&used, "%d ", *static_cast<int32_t*>(p.pParmValue));
                break;
            case ParmUBigInt:
                AppendAlgParms(&used, "%lu ", (unsigned long)*static_cast<uint64_t*>(p.pParmValue));
                break;
            case ParmSBigInt:
                AppendAlgParms(&used, "%ld ", (long)*static_cast<int64_t*>(p.pParmValue));
                break;
            case ParmBool:
                AppendAlgParms(&used, "%u", unsigned(*static_cast<bool*>(p.pParmValue)));
                break;
            case ParmString: {
                const char* s = *static_cast<char**>(p.pParmValue);
                // A null or empty string value is shown as "[null]".
                AppendAlgParms(&used, "%s ", s != nullptr && *s != 0 ? s : "[null]");
                break;
            }
            case ParmProbability:
                // Probabilities are kept as integers and are shown converted to a fraction.
                AppendAlgParms(&used, "%.4g ", ProbToFloat(*static_cast<uint32_t*>(p.pParmValue)));
                break;
            case ParmFloat:
                AppendAlgParms(&used, "%.6g ", *static_cast<double*>(p.pParmValue));
                break;
            default:
                break;
        }
    }
}

// Competition output needs its comment lines to start with "c".
void ReportCompetitionComment() { SetString(&sCommentString, "c"); }

namespace {

// Writes the program header, then the global settings and the algorithm's settings, each block
// followed by a bare comment line unless -rclean is given.
void CompetitionHeader(typeREPORT* r) {
    PrintUBCSATHeader(r);
    PrintAlgParmSettings(r, &parmUBCSAT);
    if (!bReportClean) ReportPrint(r, "%s \n", sCommentString);
    if (pActiveAlgorithm != nullptr) PrintAlgParmSettings(r, &pActiveAlgorithm->parmList);
    if (!bReportClean) ReportPrint(r, "%s \n", sCommentString);
}

// Flushes the report file, if any, and stdout, so each line is visible at once.
void Flush(typeREPORT* r) {
    if (r->fileOutput != nullptr) fflush(r->fileOutput);
    fflush(stdout);
}

}  // namespace

// Ends the process: exit code 10 with "s SATISFIABLE" and the assignment, ten literals per "v"
// line, ending in 0, or exit code 0 with "s UNKNOWN"; no report after this one runs.
void ReportSatCompetitionPrint() {
    typeREPORT* r = pRepSATComp;
    CompetitionHeader(r);
    if (!bSolutionFound) {
        ReportPrint(r, "s UNKNOWN\n");
        CheckReportsWritten();
        exit(0);
    }
    ReportPrint(r, "s SATISFIABLE\n");
    ReportPrint(r, "v ");
    for (uint32_t v = 1; v <= iNumVars; v++) {
        ReportPrint(r, aVarValue[v] ? " %u" : " -%u", v);
        if (v % 10 == 0) ReportPrint(r, "\nv ");
    }
    ReportPrint(r, " 0\n");
    CheckReportsWritten();
    exit(10);
}

// Zeroes the saved assignment and clears both flags, so no "v" line can be printed before the
// first "o" line.
void CreateReportMaxSatCompetitionSaveBest() {
    aMaxSatSaveBest = AllocateArray<uint8_t>(uint64_t(iNumVars) + 1, HeapReportData);
    memset(aMaxSatSaveBest, 0, uint64_t(iNumVars) + 1);
    bMaxSatHaveO = false;
    bMaxSatPending = false;
}

// Prints the saved best as one "v" line and clears bMaxSatPending, so an unchanged best is not
// printed twice.
void ReporMaxSatCompetitionPrintValues() {
    typeREPORT* r = pRepMAXSATComp;
    // Only a best saved since the last "v" line, whatever run it came from.
    if (!bMaxSatPending) return;
    ReportPrint(r, "v ");
    for (uint32_t v = 1; v <= iNumVars; v++) ReportPrint(r, aMaxSatSaveBest[v] ? " %u" : " -%u", v);
    ReportPrint(r, "\n");
    Flush(r);
    iLastMaxSatPrintStep = iStep;
    bMaxSatPending = false;
}

// At the first step of the first run it prints the header and schedules the first timed "v" line
// one interval ahead.
void ReportMaxSatCompetitionPrintStep() {
    typeREPORT* r = pRepMAXSATComp;
    if (iRun == 1 && iStep == 1) {
        PrintUBCSATHeader(r);
        iLastMaxSatPrintStep = 0;
        fMaxSatNextPrintTime = fMaxSatPrintInterval;
    }
    // Only a weight below every earlier "o" line is written, so the last
    // "v" line is always the assignment of the last "o" line.
    if (iStep == iBestStepSumFalseWeight && (!bMaxSatHaveO || iBestSumFalseWeight < iMaxSatLastO)) {
        ReportPrint(r, "o %lu\n", (unsigned long)iBestSumFalseWeight);
        Flush(r);
        for (uint32_t v = 1; v <= iNumVars; v++) aMaxSatSaveBest[v] = aVarValue[v];
        iMaxSatLastO = iBestSumFalseWeight;
        bMaxSatHaveO = true;
        bMaxSatPending = true;
    }
    // An interval of 0 disables timed "v" lines; otherwise the deadline moves by one interval
    // after each check that passes, e.g. with 10 s the lines are due after 10 s, then 20 s.
    if (fMaxSatPrintInterval > 0 && TotalTimeElapsed() > fMaxSatNextPrintTime) {
        ReporMaxSatCompetitionPrintValues();
        fMaxSatNextPrintTime += fMaxSatPrintInterval;
    }
}

// Prints any pending best, then "s UNKNOWN", since local search never proves a weight optimal, and
// exits with code 0.
void ReportMaxSatCompetitionPrintFinal() {
    typeREPORT* r = pRepMAXSATComp;
    ReporMaxSatCompetitionPrintValues();
    ReportPrint(r, "s UNKNOWN\n");
    CheckReportsWritten();
    exit(0);
}

// One line: SAT or TIMEOUT, run time, steps, best quality (the weight when weighted, otherwise the
// false count) and the seed.
void ReportParamILSPrint() {
    typeREPORT* r = pRepParamILS;
    ReportPrint(r, "Result for ParamILS: %s", bSolutionFound ? "SAT" : "TIMEOUT");
    ReportPrint(r, ", %g", fRunTime);
    ReportPrint(r, ", %lu", (unsigned long)iStep);
    if (bWeighted) {
        ReportPrint(r, ", %lu", (unsigned long)iBestSumFalseWeight);
    } else {
        ReportPrint(r, ", %u", iBestNumFalse);
    }
    ReportPrint(r, ", %u\n", iSeed);
}

}  // namespace ubcsat

// Printers of the clause penalty reports "penalty", "penmean", "penstddev"
// and "pencv": normalised penalties per row, and the statistics over the
// runs after the last one.
#include "engines/ubcsat/ubcsat-penreports.hh"

#include <cinttypes>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-penalties.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-stats.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// Each run's normalised final penalties; the Sum and Sum2 arrays collect these values and their
// squares over runs for the mean, stddev and CV lines.
double* aPenaltyStatsFinal;
double* aPenaltyStatsFinalSum;
double* aPenaltyStatsFinalSum2;

namespace {

// Report headers are prefixed with sCommentString and suppressed entirely under bReportClean.
void Header(typeREPORT* r, const char* text) {
    if (!bReportClean) ReportPrint(r, "%s %s", sCommentString, text);
}

const char* const kNoPenalties = "No Output... current algorithm does not have penalties\n";

// The penalty of clause c as the reports show it.
double Normalised(uint32_t c) {
    // The fraction setting is tested first, so it overrides normalising to the base. Example:
    // penalty 3 with total 12 gives 0.25; with base 1 it gives 3.
    if (bClausePenaltyFLOAT) {
        if (bReportPenaltyReNormFraction) return aClausePenaltyFL[c] / fTotalPenaltyFL;
        if (bReportPenaltyReNormBase) return aClausePenaltyFL[c] / fBasePenaltyFL;
        return aClausePenaltyFL[c];
    }
    if (bReportPenaltyReNormFraction) return double(aClausePenaltyINT[c]) / double(iTotalPenaltyINT);
    if (bReportPenaltyReNormBase) return double(aClausePenaltyINT[c]) / double(iBasePenaltyINT);
    return double(aClausePenaltyINT[c]);
}

// Writes sep and the penalty of c; integer penalties without normalisation
// stay integers.
void PrintPenalty(typeREPORT* r, uint32_t c, double value) {
    // Raw integer penalties print with %u so they stay exact; any normalised value, or any double
    // penalty, prints with %.12g.
    if (!bClausePenaltyFLOAT && !bReportPenaltyReNormFraction && !bReportPenaltyReNormBase) {
        ReportPrint(r, "%s%u", sColSepString, aClausePenaltyINT[c]);
    } else {
        ReportPrint(r, "%s%.12g", sColSepString, value);
    }
}

// The summary is due after the final configured run, or after a run that ended all runs early.
bool LastRun() { return iRun == iNumRuns || bTerminateAllRuns; }

// The three summary lines over the runs so far, from a pair of sums.
void PrintSummary(typeREPORT* r, const double* sum, const double* sum2) {
    const char* words[3] = {"Mean", "Stddev", "CV"};
    // Each of Mean, Stddev and CV gets its own line; CalculateStats computes all three for every
    // clause, and the line keeps only stat[which].
    for (int which = 0; which < 3; which++) {
        Header(r, words[which]);
        for (uint32_t c = 0; c < iNumClauses; c++) {
            double stat[3];
            // The sums cover the runs so far, so iRun is their count; for example, sums 6 and 14
            // over 3 runs give a mean of 2.
            CalculateStats(&stat[0], &stat[1], &stat[2], sum[c], sum2[c], iRun);
            ReportPrint(r, "%s%.12g", sColSepString, stat[which]);
        }
        ReportPrint(r, "\n");
    }
}

// The first run writes the header, or the one line of an algorithm without
// penalties; true when the run's rows are to be written.
bool RunHeader(typeREPORT* r, const char* header) {
    // Only the first run prints the header; a run of an algorithm without penalties prints the one
    // notice and nothing after it.
    if (iRun == 1) {
        if (!bClausePenaltyCreated) {
            Header(r, kNoPenalties);
            return false;
        }
        Header(r, header);
    }
    return bClausePenaltyCreated;
}

// Prints one row per run from arrays filled elsewhere; the summary lines follow the last run.
void PrintStatsReport(typeREPORT* r, const double* values, const double* sum, const double* sum2) {
    if (!RunHeader(r, "Run ID | Penalty[0] Penalty[1]...\n")) return;
    ReportPrint(r, "%u", iRun);
    for (uint32_t c = 0; c < iNumClauses; c++) ReportPrint(r, "%s%.12g", sColSepString, values[c]);
    ReportPrint(r, "\n");
    if (LastRun()) PrintSummary(r, sum, sum2);
}

}  // namespace

// The sums are zeroed because each run adds into them with +=; aPenaltyStatsFinal is overwritten
// every run and is not cleared.
void ReportPenaltyCreate() {
    aPenaltyStatsFinal = AllocateArray<double>(iNumClauses, HeapReportData);
    aPenaltyStatsFinalSum = AllocateArray<double>(iNumClauses, HeapReportData);
    aPenaltyStatsFinalSum2 = AllocateArray<double>(iNumClauses, HeapReportData);
    for (uint32_t c = 0; c < iNumClauses; c++) aPenaltyStatsFinalSum[c] = aPenaltyStatsFinalSum2[c] = 0.0;
}

void ReportPenaltyPrintStep() {
    // Rows appear only when every-LM printing is on, on steps whose flip candidate is 0, except
    // step 1. iNumNullFlips is printed as the "Local Min #" column.
    if (!bReportPenaltyEveryLM || iFlipCandidate != 0 || iStep == 1) return;
    typeREPORT* r = pRepPenalty;
    // The first such row of the first run carries the header, or the notice when the algorithm has
    // no penalties.
    if (iRun == 1 && iNumNullFlips == 1) {
        if (!bClausePenaltyCreated) {
            Header(r, kNoPenalties);
            return;
        }
        Header(r, "Run ID | Step # | Local Min # | Penalty[0] Penalty[1]...\n");
    }
    // Later calls for an algorithm without penalties print nothing, since the notice has already
    // been written once.
    if (!bClausePenaltyCreated) return;
    ReportPrint(r, "%u%s%" PRIu64 "%s%" PRIu64, iRun, sColSepString, iStep, sColSepString, iNumNullFlips);
    for (uint32_t c = 0; c < iNumClauses; c++) PrintPenalty(r, c, Normalised(c));
    ReportPrint(r, "\n");
}

void ReportPenaltyPrintRun() {
    // With every-LM printing on, the step printer takes over and no end-of-run rows are written.
    if (bReportPenaltyEveryLM) return;
    typeREPORT* r = pRepPenalty;
    if (!RunHeader(r, "Run ID | Step # | Solution Found? | Best # false (or weighted best) | Penalty[0] "
                      "Penalty[1]...\n")) {
        return;
    }
    ReportPrint(r, "%u%s%" PRIu64 "%s%u%s", iRun, sColSepString, iStep, sColSepString, bSolutionFound ? 1u : 0u,
                sColSepString);
    // Weighted runs report the best sum of false weights; unweighted runs report the best count of
    // false clauses.
    if (bWeighted) {
        ReportPrint(r, "%" PRIu64, iBestSumFalseWeight);
    } else {
        ReportPrint(r, "%u", iBestNumFalse);
    }
    for (uint32_t c = 0; c < iNumClauses; c++) {
        // The normalised value is kept so that the run's sums use exactly the numbers just
        // printed.
        aPenaltyStatsFinal[c] = Normalised(c);
        PrintPenalty(r, c, aPenaltyStatsFinal[c]);
    }
    ReportPrint(r, "\n");
    for (uint32_t c = 0; c < iNumClauses; c++) {
        aPenaltyStatsFinalSum[c] += aPenaltyStatsFinal[c];
        aPenaltyStatsFinalSum2[c] += aPenaltyStatsFinal[c] * aPenaltyStatsFinal[c];
    }
    if (LastRun()) PrintSummary(r, aPenaltyStatsFinalSum, aPenaltyStatsFinalSum2);
}

void ReportPenMeanPrint() {
    PrintStatsReport(pRepPenMean, aPenaltyStatsMean, aPenaltyStatsMeanSum, aPenaltyStatsMeanSum2);
}

void ReportPenStddevPrint() {
    PrintStatsReport(pRepPenStddev, aPenaltyStatsStddev, aPenaltyStatsStddevSum, aPenaltyStatsStddevSum2);
}

void ReportPenCVPrint() { PrintStatsReport(pRepPenCV, aPenaltyStatsCV, aPenaltyStatsCVSum, aPenaltyStatsCVSum2); }

// Create runs at StageCreateStateInfo, the every-LM printer at StagePostStep, and the remaining
// printers at StagePostRun.
void AddPenaltyReportTriggers() {
    CreateTrigger("ReportPenaltyCreate", StageCreateStateInfo, ReportPenaltyCreate, "", "");
    CreateTrigger("ReportPenaltyPrintStep", StagePostStep, ReportPenaltyPrintStep, "NullFlips", "");
    CreateTrigger("ReportPenaltyPrintRun", StagePostRun, ReportPenaltyPrintRun, "NullFlips", "");
    CreateTrigger("ReportPenMeanPrint", StagePostRun, ReportPenMeanPrint, "PenaltyStats", "");
    CreateTrigger("ReportPenStddevPrint", StagePostRun, ReportPenStddevPrint, "PenaltyStats", "");
    CreateTrigger("ReportPenCVPrint", StagePostRun, ReportPenCVPrint, "PenaltyStats", "");
}

}  // namespace ubcsat

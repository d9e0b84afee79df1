// Printers of the histogram, count and mobility reports. Each writes one row
// per run (mobfixed one per step) from the counters the statistics triggers
// keep; header lines only at the first run and only without -rclean.
#include "engines/ubcsat/ubcsat-histreports.hh"

#include <algorithm>
#include <cinttypes>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-vw.hh"

namespace ubcsat {

namespace {

// Prints the histogram, count and mobility reports from the arrays the statistics code fills. Most
// printers write one row per call: the run number, then values each preceded by sColSepString.
// mobfixed writes one row per call for the current step, and mobfixedfreq writes one line per
// window count. Header lines are written only when iRun is 1 and are dropped under bReportClean.
// All output goes through ReportPrint, so a report that is not active prints nothing.
void Header(typeREPORT* r, const char* text) {
    if (!bReportClean) ReportPrint(r, "%s %s", sCommentString, text);
}

// The headers are tied to the run numbered 1, so they open the report exactly once.
bool FirstRun() { return iRun == 1; }

// Rows are built as the run id followed by separator-value pairs, and this helper writes one such
// pair for a 64-bit count.
void PrintU64(typeREPORT* r, uint64_t value) { ReportPrint(r, "%s%" PRIu64, sColSepString, value); }

}  // namespace

void ReportFalseHistPrint() {
    typeREPORT* r = pRepFalseHist;
    if (FirstRun()) {
        Header(r, " Run ID | # times where numfalse = 0 | 1 | 2 | ....\n");
        // A count of 0 prints no note; otherwise the note gives the length of the trailing window
        // the histogram covers.
        if (iReportFalseHistCount != 0 && !bReportClean) {
            ReportPrint(r, "%s Note: For the last %u steps of the search\n", sCommentString, iReportFalseHistCount);
        }
    }
    ReportPrint(r, "%u", iRun);
    // The bound is inclusive because numfalse ranges from 0 to iNumClauses, so 3 clauses give 4
    // columns (0, 1, 2, 3).
    for (uint32_t i = 0; i <= iNumClauses; i++) PrintU64(r, aNumFalseCounts[i]);
    ReportPrint(r, "\n");
}

void ReportDistHistPrint() {
    typeREPORT* r = pRepDistHist;
    if (FirstRun()) {
        Header(r, " Run ID | # times where hamming distance to solution(s) = 0 | 1 | 2 | ....\n");
        if (iReportDistHistCount != 0 && !bReportClean) {
            ReportPrint(r, "%s For the last %u steps of the search\n", sCommentString, iReportDistHistCount);
        }
    }
    ReportPrint(r, "%u", iRun);
    // Distances run from 0 to iNumVars inclusive, so a row has iNumVars+1 count columns.
    for (uint32_t i = 0; i <= iNumVars; i++) PrintU64(r, aDistanceCounts[i]);
    ReportPrint(r, "\n");
}

void ReportFlipCountsPrint() {
    typeREPORT* r = pRepFlipCounts;
    if (FirstRun()) Header(r, " Run ID | FlipCount[0] (NullFlips) | FlipCount[1] | FlipCount[2]...\n");
    ReportPrint(r, "%u", iRun);
    // Index 0, which the header names NullFlips, comes first, followed by one column per variable
    // 1 .. iNumVars.
    for (uint32_t i = 0; i <= iNumVars; i++) PrintU64(r, aFlipCounts[i]);
    ReportPrint(r, "\n");
}

void ReportBiasCountsPrint() {
    typeREPORT* r = pRepBiasCounts;
    if (FirstRun()) {
        Header(r,
               " Run ID | # Steps False Var[1] | # Steps True Var[1] | Fraction of Steps Same as at End Var[1] | "
               ".... Var[2]...\n");
    }
    ReportPrint(r, "%u", iRun);
    // Variables are 1-based here, and each one adds three columns: false steps, true steps and the
    // fraction.
    for (uint32_t v = 1; v <= iNumVars; v++) {
        const uint64_t f = aBiasFalseCounts[v], t = aBiasTrueCounts[v];
        double same = 0.0;
        // The result is the share of counted steps in which the variable held its final value. For
        // example, f=30 and t=70 give 0.7000 if it ends true and 0.3000 if it ends false. A
        // variable with no counted steps keeps 0.0, which avoids dividing by zero.
        if (f + t != 0) same = double(aVarValue[v] ? t : f) / double(f + t);
        PrintU64(r, f);
        PrintU64(r, t);
        ReportPrint(r, "%s%5.4f", sColSepString, same);
    }
    ReportPrint(r, "\n");
}

void ReportUnsatCountsPrint() {
    typeREPORT* r = pRepUnsatCounts;
    // This guard repeats the bReportClean check because the clause-length line below bypasses
    // Header and would otherwise still print.
    if (FirstRun() && !bReportClean) {
        Header(r, " Run ID | UnsatCount[1] | UnsatCount[2] ...\n");
        Header(r, " ClauseLengths");
        // Clause lengths are listed in clause order from 0, the same order the unsat counts below
        // use.
        for (uint32_t c = 0; c < iNumClauses; c++) ReportPrint(r, " %u", aClauseLen[c]);
        ReportPrint(r, "\n");
    }
    ReportPrint(r, "%u", iRun);
    for (uint32_t c = 0; c < iNumClauses; c++) PrintU64(r, aUnsatCounts[c]);
    ReportPrint(r, "\n");
}

void ReportSQGridPrint() {
    typeREPORT* r = pRepSQGrid;
    // An inactive report returns here, before any grid element is read.
    if (!r->bActive) return;
    if (FirstRun() && !bReportClean) {
        Header(r, " Run ID | Solution Quality at steps:");
        for (uint32_t i = 0; i < iNumLogDistValues; i++) ReportPrint(r, " %" PRIu64, aLogDistValues[i]);
        ReportPrint(r, "\n");
    }
    ReportPrint(r, "%u", iRun);
    // Each run owns a row of iNumLogDistValues entries, stored run after run; with 5 values, run 3
    // starts at index 10. The product is formed in 64 bits.
    const uint64_t row = uint64_t(iRun - 1) * iNumLogDistValues;
    for (uint32_t i = 0; i < iNumLogDistValues; i++) {
        // Weighted runs print the 64-bit weight grid; unweighted runs print the 32-bit counts of
        // aSQGrid.
        if (bWeighted) {
            PrintU64(r, aSQGridWeight[row + i]);
        } else {
            ReportPrint(r, "%s%u", sColSepString, aSQGrid[row + i]);
        }
    }
    ReportPrint(r, "\n");
}

void ReportVW2WeightsPrint() {
    typeREPORT* r = pRepVW2Weights;
    // This header does not go through Header or sCommentString, but it is still limited to run 1
    // and to output without -rclean.
    if (FirstRun() && !bReportClean) ReportPrint(r, "Run ID | Step # | Mean | VW2Weight[1] VW2Weight[2] ...\n");
    // Each row carries the run, the current step and the mean weight, then one %g weight for each
    // variable 1 .. iNumVars.
    ReportPrint(r, "%u%s%" PRIu64 "%s%g", iRun, sColSepString, iStep, sColSepString, fVW2WeightMean);
    for (uint32_t v = 1; v <= iNumVars; v++) ReportPrint(r, "%s%g", sColSepString, aVW2Weights[v]);
    ReportPrint(r, "\n");
}

void ReportMobilityPrint() {
    typeREPORT* r = pRepMobility;
    if (FirstRun()) Header(r, " Run ID | AvgMobilityWindow[1] AvgMobilityWindow[2] ...\n");
    ReportPrint(r, "%u", iRun);
    for (uint32_t w = 1; w <= iReportMobilityDisplay; w++) {
        // Window w has a value at every step after the w-th; a run that made
        // no more steps than w gave it none, and it shows 0.
        double m = 0.0;
        // For example, iStep 100, window 10 and a window sum of 450 give 450 / 90 = 5.
        if (iStep > w) m = aMobilityWindowSum[w] / double(iStep - w);
        // Normalizing divides by min(iNumVars, w): with 50 variables, window 10 divides by 10 and
        // window 80 divides by 50.
        if (bReportMobilityNormalized) m /= double(std::min(iNumVars, w));
        ReportPrint(r, "%s%.12g", sColSepString, m);
    }
    ReportPrint(r, "\n");
}

void ReportMobFixedPrint() {
    typeREPORT* r = pRepMobFixed;
    const uint32_t w = iMobFixedWindow;
    // Requiring both run 1 and step 1 prints the header once for the whole output.
    if (FirstRun() && iStep == 1 && !bReportClean) {
        ReportPrint(r, "%s  Run ID | Step # | Mobility value window size %u\n", sCommentString, w);
    }
    // Once more than w steps have passed, the full-window value is printed. Earlier steps print
    // the partial value at index iStep-1 only with bMobilityFixedIncludeStart (w=5, step 3 reads
    // index 2); otherwise they print nothing.
    if (iStep > w) {
        ReportPrint(r, "%u%s%" PRIu64 "%s%u\n", iRun, sColSepString, iStep, sColSepString, aMobilityWindow[w]);
    } else if (bMobilityFixedIncludeStart) {
        ReportPrint(r, "%u%s%" PRIu64 "%s%u\n", iRun, sColSepString, iStep, sColSepString,
                    aMobilityWindow[iStep - 1]);
    }
}

void ReportMobFixedFreqPrint() {
    typeREPORT* r = pRepMobFixedFreq;
    const uint32_t w = iMobFixedWindow;
    double factor;
    // When the start is included every step counts, so frequencies are divided by iStep; at step 0
    // the function returns before that division.
    if (bMobilityFixedIncludeStart) {
        if (FirstRun() && !bReportClean) {
            ReportPrint(r,
                        "%s  Run ID | Count | Frequency of Count for mobility window size %u | Normalized value ( / # "
                        "steps) | Cumulative Normalized value \n",
                        sCommentString, w);
        }
        if (iStep == 0) return;
        factor = 1.0 / double(iStep);
    } else {
        if (FirstRun() && !bReportClean) {
            ReportPrint(r,
                        "%s  Run ID | Count | Frequency of Count for mobility window size %u | Normalized value [ / (# "
                        "steps-window size)] | Cumulative Normalized value \n",
                        sCommentString, w);
        }
        // Without the start, only steps after the window count, so 100 steps with w=10 give a
        // factor of 1/90. When iStep is not above w, the factor falls back to 1/iStep.
        factor = w < iStep ? 1.0 / double(iStep - w) : 1.0 / double(iStep);
    }
    double sum = 0.0;
    // One line is printed per count 0 .. w inclusive, and sum accumulates the normalized column
    // into a running column. For example, frequencies 2, 3, 5 with factor 0.1 give 0.2, 0.3, 0.5
    // and a cumulative 0.2, 0.5, 1.0.
    for (uint32_t i = 0; i <= w; i++) {
        const uint32_t f = aMobilityFixedFrequencies[i];
        const double n = double(f) * factor;
        sum += n;
        ReportPrint(r, "%u%s%u%s%u%s%.12g%s%.12g\n", iRun, sColSepString, i, sColSepString, f, sColSepString, n,
                    sColSepString, sum);
    }
}

void ReportVarAgeFreqPrint() {
    typeREPORT* r = pRepVarAgeFreq;
    if (FirstRun()) Header(r, " Run ID | Frequency of Flips with Variable of Age 1,2,3... \n");
    ReportPrint(r, "%u", iRun);
    uint64_t running = 0;
    // Ages run from 1 to iMaxVarAgeFrequency inclusive.
    for (uint32_t a = 1; a <= iMaxVarAgeFrequency; a++) {
        running += aVarAgeFrequency[a];
        // Format 0 prints raw counts, format 1 prints percentages of iStep, and any other value
        // prints the running total. For counts 4 and 6 over 100 steps, these give "4 6", "4 6" and
        // "4 10".
        if (iRepVarAgeFreqFormat == 0) {
            PrintU64(r, aVarAgeFrequency[a]);
        } else if (iRepVarAgeFreqFormat == 1) {
            ReportPrint(r, "%s%g", sColSepString, double(aVarAgeFrequency[a]) * 100.0 / double(iStep));
        } else {
            PrintU64(r, running);
        }
    }
    ReportPrint(r, "\n");
}

void ReportAutoCorrPrint() {
    typeREPORT* r = pRepAutoCorr;
    if (FirstRun()) Header(r, " Run ID | AutoCorrelationLength | AutoCorrelation[1] AutoCorrelation[2] ...\n");
    // A row starts with the run and iAutoCorrLen, then prints lags 1 .. iAutoCorrMaxLen-1; the
    // bound is exclusive and lag 0 is skipped.
    ReportPrint(r, "%u%s%u", iRun, sColSepString, iAutoCorrLen);
    for (uint32_t i = 1; i < iAutoCorrMaxLen; i++) ReportPrint(r, "%s%.12g", sColSepString, aAutoCorrValues[i]);
    ReportPrint(r, "\n");
}

}  // namespace ubcsat

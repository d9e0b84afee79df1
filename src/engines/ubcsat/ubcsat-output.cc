// The printers of the column tables "out" and "rtd" and of the statistics
// report "stats", and the splash of the output report.
#include <cmath>
#include <cstring>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-columns.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-help.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-stats.hh"

namespace ubcsat {

namespace {

// The comment string and one blank, the start of every header line.
void Comment(typeREPORT* report) { ReportPrint(report, "%s ", sCommentString); }

// Prints one value with a format taken from the registries.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
template <typename T>
void PrintValue(typeREPORT* report, const char* format, T value) {
    ReportPrint(report, format, value);
}
#pragma GCC diagnostic pop

// A column with per-run storage (bAllocateColumnRAM) is read at the given row; any other column
// prints its current-row value whatever the row is. The 64-bit values are cast to long types to
// match the %lu and %ld formats SetupCSV installs. Every type not listed, CDataFloat among them,
// prints the float member.
void PrintColumnValue(typeREPORT* report, const typeREPORTCOL& c, uint32_t row) {
    bool perrun = c.bAllocateColumnRAM;
    switch (c.eFinalDataType) {
        case CDataUInt:
            PrintValue(report, c.sPrintFormat, perrun ? c.puiColumnData[row] : c.uiCurRowValue);
            break;
        case CDataSInt:
            PrintValue(report, c.sPrintFormat, perrun ? c.psiColumnData[row] : c.siCurRowValue);
            break;
        case CDataUBigInt:
            PrintValue(report, c.sPrintFormat, (unsigned long)(perrun ? c.pubiColumnData[row] : c.ubiCurRowValue));
            break;
        case CDataSBigInt:
            PrintValue(report, c.sPrintFormat, (long)(perrun ? c.psbiColumnData[row] : c.sbiCurRowValue));
            break;
        default:
            PrintValue(report, c.sPrintFormat, perrun ? c.pfColumnData[row] : c.fCurRowValue);
            break;
    }
}

}  // namespace

// Unless -rclean is set, writes a commented block: the column IDs joined by bars, one description
// line per column, then three header lines. In CSV mode a plain line of IDs joined by the
// separator follows, so both can appear together.
void PrintColHeaders(typeREPORT* report, uint32_t n, const uint32_t* ids) {
    if (!bReportClean) {
        Comment(report);
        ReportPrint(report, "\n");
        Comment(report);
        ReportPrint(report, "Output Columns: ");
        for (uint32_t j = 0; j < n; j++) ReportPrint(report, "|%s", listColumns.aItems[ids[j]].sID);
        ReportPrint(report, "|\n");
        Comment(report);
        ReportPrint(report, "\n");
        for (uint32_t j = 0; j < n; j++) {
            Comment(report);
            ReportPrint(report, "%s: %s\n", listColumns.aItems[ids[j]].sID, aColumns[ids[j]].sDescription);
        }
        Comment(report);
        ReportPrint(report, "\n");
        // Pass 1 prints every column's sHeader1, pass 2 sHeader2 and pass 3 sHeader3, each
        // followed by one blank.
        for (int line = 1; line <= 3; line++) {
            Comment(report);
            for (uint32_t j = 0; j < n; j++) {
                const typeREPORTCOL& c = aColumns[ids[j]];
                ReportPrint(report, "%s ", line == 1 ? c.sHeader1 : line == 2 ? c.sHeader2 : c.sHeader3);
            }
            ReportPrint(report, "\n");
        }
        Comment(report);
        ReportPrint(report, "\n");
    }
    if (bReportCSV) {
        for (uint32_t j = 0; j < n; j++) {
            if (j > 0) ReportPrint(report, "%s", sColSepString);
            ReportPrint(report, "%s", listColumns.aItems[ids[j]].sID);
        }
        ReportPrint(report, "\n");
    }
}

void PrintRow(typeREPORT* report, uint32_t row, uint32_t n, const uint32_t* ids) {
    // Outside CSV mode each row is indented by two blanks; a CSV row starts with its first value.
    if (!bReportCSV) ReportPrint(report, "  ");
    for (uint32_t j = 0; j < n; j++) {
        if (j > 0) ReportPrint(report, "%s", sColSepString);
        PrintColumnValue(report, aColumns[ids[j]], row);
    }
    ReportPrint(report, "\n");
}

void SetupCSV() {
    // Does nothing outside CSV mode. Otherwise the separator becomes a comma and each
    // non-container column gets a bare format without width, chosen by its final data type,
    // replacing whatever format it had.
    if (!bReportCSV) return;
    SetString(&sColSepString, ",");
    for (uint32_t id = 0; id < listColumns.iNumItems; id++) {
        if (listColumns.aItems[id].bContainer) continue;
        typeREPORTCOL& c = aColumns[id];
        switch (c.eFinalDataType) {
            case CDataUInt:
                SetString(&c.sPrintFormat, "%u");
                break;
            case CDataSInt:
                SetString(&c.sPrintFormat, "%d");
                break;
            case CDataUBigInt:
                SetString(&c.sPrintFormat, "%lu");
                break;
            case CDataSBigInt:
                SetString(&c.sPrintFormat, "%ld");
                break;
            case CDataFloat:
                SetString(&c.sPrintFormat, "%f");
                break;
            case CDataString:
                SetString(&c.sPrintFormat, "%s");
                break;
        }
    }
}

void ReportOutSplash() {
    PrintUBCSATHeader(pRepOut);
    // The stdin note appears only when no -inst file name was given and headers are not
    // suppressed.
    if (*sFilenameIn == 0 && !bReportClean) {
        Comment(pRepOut);
        ReportPrint(pRepOut, "no -inst file specified: reading instance from console (stdin)\n");
        Comment(pRepOut);
        ReportPrint(pRepOut, "  -- e.g.: ubcsat < myfile.cnf\n");
        Comment(pRepOut);
        ReportPrint(pRepOut, "\n");
    }
}

void ReportOutHeader() {
    // The algorithm line and both parameter listings need an active algorithm; the column headers
    // are printed either way.
    if (!bReportClean && pActiveAlgorithm != nullptr) {
        Comment(pRepOut);
        ReportPrint(pRepOut, " -alg %s", pActiveAlgorithm->sName);
        if (*pActiveAlgorithm->sVariant != 0) ReportPrint(pRepOut, " -v %s", pActiveAlgorithm->sVariant);
        if (pActiveAlgorithm->bWeighted) ReportPrint(pRepOut, " -w");
        ReportPrint(pRepOut, "\n");
        PrintAlgParmSettings(pRepOut, &parmUBCSAT);
        Comment(pRepOut);
        ReportPrint(pRepOut, "\n");
        PrintAlgParmSettings(pRepOut, &pActiveAlgorithm->parmList);
        Comment(pRepOut);
        ReportPrint(pRepOut, "\n");
        Comment(pRepOut);
        ReportPrint(pRepOut, "UBCSAT default output: \n");
        Comment(pRepOut);
        ReportPrint(pRepOut, "   'ubcsat -r out null' to suppress, 'ubcsat -hc' for customization help\n");
        Comment(pRepOut);
        ReportPrint(pRepOut, "\n");
    }
    PrintColHeaders(pRepOut, iNumOutputColumns, aOutputColumns);
}

void ReportOutRow() {
    // iRun - 1 is the row of the latest run. With output suppressed, no row is printed here;
    // ReportOutSuppressed prints them all later.
    if (!bReportOutputSuppress) PrintRow(pRepOut, iRun - 1, iNumOutputColumns, aOutputColumns);
}

void ReportOutSuppressed() {
    if (!bReportOutputSuppress) return;
    // Prints rows 0 to iRun - 1 in run order.
    for (uint32_t j = 0; j < iRun; j++) PrintRow(pRepOut, j, iNumOutputColumns, aOutputColumns);
}

// Row i of the RTD table is the run found at place i of aSortedByStepsAndFound.
void PrintRTDRow(uint32_t i) { PrintRow(pRepRTD, aSortedByStepsAndFound[i], iNumRTDColumns, aRTDColumns); }

void ReportRTDPrint() {
    PrintColHeaders(pRepRTD, iNumRTDColumns, aRTDColumns);
    // Stops at whichever is smaller: the number of solutions found or the number of runs done.
    for (uint32_t j = 0; j < iNumSolutionsFound && j < iRun; j++) PrintRTDRow(j);
}

const char* ReportStatsPrintSep() { return bReportCSV ? "," : " = "; }

namespace {

// Prints "label_suffix", the separator and the value.
void StatLine(const typeREPORTSTAT& s, const char* suffix, double value) {
    ReportPrint(pRepStats, "%s_%s%s%.12g\n", s.sBaseDescription, suffix, ReportStatsPrintSep(), value);
}

// Median of the elements first..last (inclusive) of the current order.
double MedianOf(typeREPORTCOL* c, uint32_t first, uint32_t count, bool bysteps) {
    // Takes count elements from first in the current sort order. Count 3 gives element first + 1,
    // count 4 averages first + 1 and first + 2, and count 0 gives 0.
    if (count == 0) return 0.0;
    double m = GetRowElement(c, first + (count - 1) / 2, true, bysteps);
    if (count % 2 == 0) m = (m + GetRowElement(c, first + count / 2, true, bysteps)) / 2.0;
    return m;
}

// Each bit of iStatFlags selects one line. Bits 1 to 7 use the running sums, bits 8 to 20 the
// sorted values, bit 21 a step-weighted mean, and bits 22 to 29 the split into solved and failed
// runs; bit 0 prints nothing here. ReportStatsPrint calls this only when iRun is above 0, which
// Min, Max and the quantiles need since they index n - 1.
void PrintColumnStat(const typeREPORTSTAT& s) {
    typeREPORTCOL* c = &aColumns[FindItem(&listColumns, s.sDataColumn)];
    uint32_t n = iRun;
    uint32_t f = s.iStatFlags;
    auto on = [f](uint32_t bit) { return (f & (1u << bit)) != 0; };
    double mean, stddev, cv;
    CalculateStats(&mean, &stddev, &cv, c->fColSum, c->fColSum2, n);
    if (on(1)) StatLine(s, "Mean", mean);
    if (on(2)) StatLine(s, "StdDev", stddev);
    if (on(3)) StatLine(s, "CoeffVariance", cv);
    if (on(4)) StatLine(s, "Variance", stddev * stddev);
    if (on(5)) StatLine(s, "StdErr", stddev / sqrt(double(n)));
    if (on(6)) StatLine(s, "VarMeanRatio", mean == 0.0 ? 0.0 : stddev * stddev / mean);
    if (on(7)) StatLine(s, "Sum", c->fColSum);
    if (f & 0x001FFF00u) {
        bool bysteps = s.bSortByStep;
        // A statistic sorted by step uses the existing step order; any other statistic sorts this
        // column first.
        if (!bysteps) SortByCurrentColData(c);
        auto at = [&](uint32_t k) { return GetRowElement(c, k, true, bysteps); };
        if (on(8)) StatLine(s, "Median", MedianOf(c, 0, n, bysteps));
        if (on(9)) StatLine(s, "Min", at(0));
        if (on(10)) StatLine(s, "Max", at(n - 1));
        static const char* const qnames[] = {"Q.05", "Q.10", "Q.25", "Q.75", "Q.90", "Q.95", "Q.98"};
        static const double qs[] = {0.05, 0.10, 0.25, 0.75, 0.90, 0.95, 0.98};
        // Quantile k is element floor((n - 1) * q); with 21 runs, Q.25 is element 5 and Q.95 is
        // element 19.
        auto q = [&](int k) { return at(uint32_t(floor(double(n - 1) * qs[k]))); };
        for (int k = 0; k < 7; k++) {
            if (on(11 + k)) StatLine(s, qnames[k], q(k));
        }
        // A zero lower quantile gives 0 instead of dividing by it.
        auto ratio = [&](int hi, int lo) {
            double low = q(lo);
            return low == 0.0 ? 0.0 : q(hi) / low;
        };
        if (on(18)) StatLine(s, "Q.75/25", ratio(3, 2));
        if (on(19)) StatLine(s, "Q.90/10", ratio(4, 1));
        if (on(20)) StatLine(s, "Q.95/05", ratio(5, 0));
    }
    if (on(21)) {
        typeREPORTCOL* steps = &aColumns[FindItem(&listColumns, "steps")];
        double sum = 0.0;
        // Each run's value is weighted by its step count, in unsorted run order, and the total is
        // divided by all steps; a step total of 0 gives 0.
        for (uint32_t j = 0; j < n; j++) sum += GetRowElement(steps, j, false, false) * GetRowElement(c, j, false, false);
        StatLine(s, "StepMean", steps->fColSum == 0.0 ? 0.0 : sum / steps->fColSum);
    }
    if (f & 0x3FC00000u) {
        // After this sort, the first solved elements are read as the successful runs and the rest
        // as failures; solved is capped at the number of runs.
        SortByCurrentColDataAndFound(c);
        uint32_t solved = iNumSolutionsFound < n ? iNumSolutionsFound : n;
        uint32_t failed = n - solved;
        auto meanof = [&](uint32_t first, uint32_t count) {
            double sum = 0.0;
            for (uint32_t k = 0; k < count; k++) sum += GetRowElement(c, first + k, true, false);
            return count == 0 ? 0.0 : sum / double(count);
        };
        // With an empty group, elem returns 0 without reading, so the index solved - 1 is never
        // used when solved is 0.
        auto elem = [&](uint32_t count, uint32_t k) { return count == 0 ? 0.0 : GetRowElement(c, k, true, false); };
        if (on(22)) StatLine(s, "SuccessMean", meanof(0, solved));
        if (on(23)) StatLine(s, "FailureMean", meanof(solved, failed));
        if (on(24)) StatLine(s, "SuccessMedian", MedianOf(c, 0, solved, false));
        if (on(25)) StatLine(s, "FailureMedian", MedianOf(c, solved, failed, false));
        if (on(26)) StatLine(s, "SuccessMin", elem(solved, 0));
        if (on(28)) StatLine(s, "SuccessMax", elem(solved, solved - 1));
        if (on(27)) StatLine(s, "FailureMin", elem(failed, solved));
        if (on(29)) StatLine(s, "FailureMax", elem(failed, n - 1));
    }
}

void PrintCustomStat(const typeREPORTSTAT& s) {
    // Prints the label and separator, then the value behind pCustomValue read as its declared
    // type; a null string prints as empty text.
    ReportPrint(pRepStats, "%s%s", s.sBaseDescription, ReportStatsPrintSep());
    switch (s.eCustomType) {
        case CDataUInt:
            PrintValue(pRepStats, s.sPrintCustomFormat, *static_cast<uint32_t*>(s.pCustomValue));
            break;
        case CDataSInt:
            PrintValue(pRepStats, s.sPrintCustomFormat, *static_cast<int32_t*>(s.pCustomValue));
            break;
        case CDataUBigInt:
            PrintValue(pRepStats, s.sPrintCustomFormat, (unsigned long)*static_cast<uint64_t*>(s.pCustomValue));
            break;
        case CDataSBigInt:
            PrintValue(pRepStats, s.sPrintCustomFormat, (long)*static_cast<int64_t*>(s.pCustomValue));
            break;
        case CDataFloat:
            PrintValue(pRepStats, s.sPrintCustomFormat, *static_cast<double*>(s.pCustomValue));
            break;
        case CDataString: {
            const char* text = *static_cast<char**>(s.pCustomValue);
            PrintValue(pRepStats, s.sPrintCustomFormat, text != nullptr ? text : "");
            break;
        }
    }
    ReportPrint(pRepStats, "\n");
}

}  // namespace

// Prints active statistics in the order of their iActiveID. For each place k, the list is scanned
// for the statistic holding it, and the scan stops at the first match. Column statistics are
// skipped while iRun is 0; custom ones never are.
void ReportStatsPrint() {
    ReportPrint(pRepStats, "\n\n");
    for (uint32_t k = 0; k < iNumStatsActive; k++) {
        for (uint32_t id = 0; id < listStats.iNumItems; id++) {
            const typeREPORTSTAT& s = aStats[id];
            if (listStats.aItems[id].bContainer || !s.bActive || s.iActiveID != k) continue;
            if (s.bCustomField) {
                PrintCustomStat(s);
            } else if (iRun > 0) {
                PrintColumnStat(s);
            }
            break;
        }
    }
    ReportPrint(pRepStats, "\n\n");
}

}  // namespace ubcsat

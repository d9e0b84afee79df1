// The column and statistic registries: registration, activation, per-step and
// per-run column values, the orders of the runs, and the summaries.
#include "engines/ubcsat/ubcsat-columns.hh"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-stats.hh"
#include "engines/ubcsat/ubcsat-time.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// Indexed by the same id as listColumns: each registration fills the slot at the list's current
// count just before adding the name, and container entries take a zeroed slot too, so ids from
// FindItem and ParseItemList index this array directly.
typeREPORTCOL aColumns[MAXITEMLIST];
// Indexed by listStats ids, kept in step with the list in the same way as aColumns.
typeREPORTSTAT aStats[MAXITEMLIST];
// Column ids in the order the output report names them; filled by AddOutputColumnID and bounded by
// CheckListCapacity.
uint32_t aOutputColumns[MAXITEMLIST];
uint32_t aRTDColumns[MAXITEMLIST];
// Ids of active columns that must be updated every step, appended once per column by
// ActivateColumnID.
uint32_t aActiveCalcColumns[MAXITEMLIST];
// Position k of each code is the bit 1 << k that SetColStatFlags sets, and the masks in
// ActivateStatID depend on these positions: median through qr95/05 sit at 8 to 20, stepmean
// through failmax at 21 to 29, so reordering this table changes what those masks select.
const char* sValidStatCodes[NUMVALIDSTATCODES] = {
    "all",       "mean",        "stddev",     "cv",          "var",        "stderr",   "vmr",     "sum",
    "median",    "min",         "max",        "q05",         "q10",        "q25",      "q75",     "q90",
    "q95",       "q98",         "qr75/25",    "qr90/10",     "qr95/05",    "stepmean", "solvemean",
    "failmean",  "solvemedian", "failmedian", "solvemin",    "failmin",    "solvemax", "failmax"};

// Permutations of run indices built by RunOrder and the sort functions; entry j is the run ranked
// j-th.
uint32_t* aSortedByCurrent;
uint32_t* aSortedBySteps;
uint32_t* aSortedByStepsAndFound;
// 1 when the current run found a solution, otherwise 0, set by UpdateColSolutionFound.
uint32_t iColSolutionFound;
double fPercentSuccess;
double fFlipsPerSecond;
bool bReportOutputSuppress;
// Means, coefficients of variation and normalized means of the mobility window sums, written by
// UpdateMobilityColumn.
double fMobilityColNMean, fMobilityColNCV, fMobilityColNMeanNorm;
double fMobilityColXMean, fMobilityColXCV, fMobilityColXMeanNorm;

namespace {

// Reached when a column whose type is string is read as a number.
[[noreturn]] void StringColumnError() { ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: String Column Data\n"); }

[[noreturn]] void NotAllocatedError(const typeREPORTCOL& col) {
    ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: Column Data for [%s] was not allocated properly\n",
              col.sDescription);
}

// Callers pass the current size plus one, so an error is raised once MAXITEMLIST - 1 entries are
// stored and the fixed arrays never overrun.
void CheckListCapacity(uint32_t count) {
    if (count >= MAXITEMLIST) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXITEMLIST [%u] \n", MAXITEMLIST);
    }
}

// The slot is reset to a zeroed record before the strings are copied in, so pointers and
// accumulators from nothing earlier leak into it; no capacity check is made here.
typeREPORTCOL* AddColumn(const char* name, const char* description, const char* header1, const char* header2,
                         const char* header3, const char* format, const char* triggers, COLTYPE coltype,
                         CDATATYPE source) {
    typeREPORTCOL& c = aColumns[listColumns.iNumItems];
    c = typeREPORTCOL{};
    SetString(&c.sDescription, description);
    SetString(&c.sHeader1, header1);
    SetString(&c.sHeader2, header2);
    SetString(&c.sHeader3, header3);
    SetString(&c.sPrintFormat, format);
    SetString(&c.sTriggers, triggers);
    c.eColType = coltype;
    c.eSourceDataType = source;
    // Derived types store a fractional per-run value, so for example a ColMean column over an
    // unsigned source keeps doubles per run, while ColFinal, ColMin and ColMax keep the source
    // type.
    bool floating = source == CDataFloat || coltype == ColMean || coltype == ColStddev || coltype == ColCV ||
                    coltype == ColPerStep || coltype == ColPercent;
    c.eFinalDataType = floating ? CDataFloat : source;
    AddItem(&listColumns, name);
    return &c;
}

// The column named name, which must have been registered.
typeREPORTCOL* ColumnNamed(const char* name) { return &aColumns[FindItem(&listColumns, name)]; }

// Value of run row in the per-run array of the column's final type.
double RunValue(const typeREPORTCOL& c, uint32_t row) {
    // Reads the per-run array that matches the final type; a missing array and a string type both
    // end the program through the noreturn helpers, so control never falls off the end.
    switch (c.eFinalDataType) {
        case CDataUInt:
            if (c.puiColumnData != nullptr) return double(c.puiColumnData[row]);
            break;
        case CDataSInt:
            if (c.psiColumnData != nullptr) return double(c.psiColumnData[row]);
            break;
        case CDataUBigInt:
            if (c.pubiColumnData != nullptr) return double(c.pubiColumnData[row]);
            break;
        case CDataSBigInt:
            if (c.psbiColumnData != nullptr) return double(c.psbiColumnData[row]);
            break;
        case CDataFloat:
            if (c.pfColumnData != nullptr) return c.pfColumnData[row];
            break;
        default:
            StringColumnError();
    }
    NotAllocatedError(c);
}

// Same dispatch as RunValue, but it reports a missing array or a string type as false instead of
// exiting.
bool HasRunData(const typeREPORTCOL& c) {
    switch (c.eFinalDataType) {
        case CDataUInt:
            return c.puiColumnData != nullptr;
        case CDataSInt:
            return c.psiColumnData != nullptr;
        case CDataUBigInt:
            return c.pubiColumnData != nullptr;
        case CDataSBigInt:
            return c.psbiColumnData != nullptr;
        case CDataFloat:
            return c.pfColumnData != nullptr;
        default:
            return false;
    }
}

// The run order buffers hold iRun entries; they are taken once, when first needed.
uint32_t* RunOrder(uint32_t** order) {
    // The buffer is allocated only while the pointer is null; SortByStepPerformance clears its
    // pointers first so it gets fresh buffers.
    if (*order == nullptr) *order = AllocateArray<uint32_t>(iRun, HeapReportData);
    // Each call resets the identity order, so a stable sort breaks ties by run index.
    for (uint32_t j = 0; j < iRun; j++) (*order)[j] = j;
    return *order;
}

}  // namespace

void AddColumnUInt(const char* name, const char* description, const char* header1, const char* header2,
                   const char* header3, const char* format, uint32_t* source, const char* triggers, COLTYPE coltype) {
    // The source pointer is dereferenced at every step or run calculation, so the variable it
    // points to must outlive the search.
    AddColumn(name, description, header1, header2, header3, format, triggers, coltype, CDataUInt)->puiColSource =
        source;
}

void AddColumnUBigInt(const char* name, const char* description, const char* header1, const char* header2,
                      const char* header3, const char* format, uint64_t* source, const char* triggers,
                      COLTYPE coltype) {
    AddColumn(name, description, header1, header2, header3, format, triggers, coltype, CDataUBigInt)->pubiColSource =
        source;
}

void AddColumnFloat(const char* name, const char* description, const char* header1, const char* header2,
                    const char* header3, const char* format, double* source, const char* triggers, COLTYPE coltype) {
    AddColumn(name, description, header1, header2, header3, format, triggers, coltype, CDataFloat)->pfColSource =
        source;
}

// A composite name only groups other columns; its slot is zeroed so aColumns stays aligned with
// listColumns.
void AddColumnComposite(const char* name, const char* members) {
    aColumns[listColumns.iNumItems] = typeREPORTCOL{};
    AddContainerItem(&listColumns, name, members);
}

// codes is a '+'-separated list of entries from sValidStatCodes, parsed into flags only when the
// statistic is activated; sortbysteps makes the order statistics request the step ordering.
void AddStatCol(const char* name, const char* label, const char* codes, bool sortbysteps) {
    typeREPORTSTAT& s = aStats[listStats.iNumItems];
    s = typeREPORTSTAT{};
    SetString(&s.sDataColumn, name);
    SetString(&s.sBaseDescription, label);
    SetString(&s.sStatParms, codes);
    SetString(&s.sRequiredCustomTriggers, "");
    s.bSortByStep = sortbysteps;
    AddItem(&listStats, name);
}

// A custom statistic prints the value at value with format; the columns it needs are activated and
// given per-run storage, and its triggers are activated, when the statistic is.
void AddStatCustom(const char* name, const char* description, const char* label, const char* format, void* value,
                   CDATATYPE type, const char* columns, const char* triggers) {
    typeREPORTSTAT& s = aStats[listStats.iNumItems];
    s = typeREPORTSTAT{};
    s.bCustomField = true;
    SetString(&s.sCustomDescription, description);
    SetString(&s.sBaseDescription, label);
    SetString(&s.sPrintCustomFormat, format);
    s.pCustomValue = value;
    s.eCustomType = type;
    SetString(&s.sDataColumn, columns);
    SetString(&s.sRequiredCustomTriggers, triggers);
    SetString(&s.sStatParms, "");
    AddItem(&listStats, name);
}

void AddContainerStat(const char* name, const char* members) {
    aStats[listStats.iNumItems] = typeREPORTSTAT{};
    AddContainerItem(&listStats, name, members);
}

// Idempotent through bActive, so a column named by several reports is activated and queued only
// once; text is unused and kept for the ParseItemList callback signature.
void ActivateColumnID(uint32_t id, const char* text) {
    typeREPORTCOL& c = aColumns[id];
    if (c.bActive) return;
    c.bActive = true;
    ActivateTriggers(c.sTriggers);
    switch (c.eColType) {
        // Mean, stddev, CV, min and max need every step's source value, so these types also join
        // aActiveCalcColumns and turn on the per-step trigger.
        case ColMean:
        case ColStddev:
        case ColCV:
        case ColMin:
        case ColMax:
            ActivateTriggers("ColumnStepCalculation");
            CheckListCapacity(iNumActiveCalcColumns + 1);
            aActiveCalcColumns[iNumActiveCalcColumns++] = id;
            ActivateTriggers("ColumnRunCalculation");
            break;
        default:
            ActivateTriggers("ColumnRunCalculation");
            break;
    }
}

void ActivateColumns(const char* list) { ParseItemList(&listColumns, list, ActivateColumnID); }

// Only marks the column; the arrays are allocated later by AllocateColumnRAM, which the activated
// trigger schedules.
void AddAllocateRAMColumnID(uint32_t id, const char* text) {
    aColumns[id].bAllocateColumnRAM = true;
    ActivateTriggers("AllocateColumnRAM");
}

void AddOutputColumnID(uint32_t id, const char* text) {
    CheckListCapacity(iNumOutputColumns + 1);
    aOutputColumns[iNumOutputColumns++] = id;
    // With bReportOutputSuppress set, the output columns also keep one value per run in memory.
    if (bReportOutputSuppress) AddAllocateRAMColumnID(id, text);
}

void AddRTDColumnID(uint32_t id, const char* text) {
    CheckListCapacity(iNumRTDColumns + 1);
    aRTDColumns[iNumRTDColumns++] = id;
    // Distribution columns always need every run's value, so each one gets per-run storage.
    AddAllocateRAMColumnID(id, text);
}

// Example: "mean+q05" sets bits 1 and 11, giving 0x802; "all" (position 0) sets every bit, and
// empty pieces such as in "mean++q05" are skipped.
uint32_t SetColStatFlags(const char* codes) {
    uint32_t flags = 0;
    const char* piece = codes;
    while (*piece != 0) {
        const char* plus = strchr(piece, '+');
        size_t len = plus == nullptr ? strlen(piece) : size_t(plus - piece);
        if (len > 0) {
            uint32_t k = 0;
            while (k < NUMVALIDSTATCODES && !(strlen(sValidStatCodes[k]) == len && strncmp(sValidStatCodes[k], piece, len) == 0)) k++;
            if (k == NUMVALIDSTATCODES) {
                // The message prints the rest of the string from the unknown piece on, including
                // any later codes.
                ErrorExit(ExitMessageTo::ErrorReport, "Error: reference to (%s) is unknown\n", piece);
            }
            flags = k == 0 ? 0xFFFFFFFFu : flags | (1u << k);
        }
        if (plus == nullptr) break;
        piece = plus + 1;
    }
    return flags;
}

void ActivateStatID(uint32_t id, const char* text) {
    typeREPORTSTAT& s = aStats[id];
    if (s.bActive) return;
    s.bActive = true;
    // iActiveID numbers statistics in activation order, starting from the count before this call.
    s.iActiveID = iNumStatsActive++;
    // A bracketed suffix replaces the registered codes, so "steps[mean+median]" uses
    // "mean+median"; with no closing bracket the registered codes stay.
    const char* open = strchr(text, '[');
    const char* close = open == nullptr ? nullptr : strchr(open, ']');
    if (close != nullptr) {
        size_t len = size_t(close - open - 1);
        char* codes = AllocateArray<char>(uint64_t(len) + 1, HeapString);
        memcpy(codes, open + 1, len);
        codes[len] = 0;
        s.sStatParms = codes;
    }
    // Custom statistics have no codes to parse; they only need their columns active and stored per
    // run.
    if (s.bCustomField) {
        ActivateColumns(s.sDataColumn);
        ParseItemList(&listColumns, s.sDataColumn, AddAllocateRAMColumnID);
        ActivateTriggers(s.sRequiredCustomTriggers);
        return;
    }
    s.iStatFlags = SetColStatFlags(s.sStatParms);
    ActivateColumns(s.sDataColumn);
    // Median through failmax are computed from stored per-run values, so any of them requires
    // per-run storage for the data column.
    const uint32_t ordered = 0x3FFFFF00u;  // bits 8-29
    const uint32_t bygroup = 0x3FE00000u;  // bits 21-29
    const uint32_t byorder = 0x001FFF00u;  // bits 8-20
    if (s.iStatFlags & ordered) ParseItemList(&listColumns, s.sDataColumn, AddAllocateRAMColumnID);
    // The solve and fail groups always use the step ordering; the plain order statistics use it
    // only when the statistic was registered with sortbysteps.
    if ((s.iStatFlags & bygroup) || ((s.iStatFlags & byorder) && s.bSortByStep)) {
        ActivateTriggers("SortByStepPerformance");
    }
}

void ActivateStats(const char* list) { ParseItemList(&listStats, list, ActivateStatID); }

namespace {

// The report's first parameter taken as a column or statistic list; a null report or one with no
// parameters yields an empty list.
const char* ReportStringParm(typeREPORT* report) {
    return report != nullptr && report->iNumParms > 0 ? static_cast<const char*>(report->aParameters[0]) : "";
}

}  // namespace

// Columns are activated first, then recorded in the order listed; the count is reset so a repeated
// setup starts from an empty list.
void ReportOutSetup() {
    iNumOutputColumns = 0;
    ActivateColumns(ReportStringParm(pRepOut));
    ParseItemList(&listColumns, ReportStringParm(pRepOut), AddOutputColumnID);
}

void ReportRTDSetup() {
    iNumRTDColumns = 0;
    ActivateColumns(ReportStringParm(pRepRTD));
    ParseItemList(&listColumns, ReportStringParm(pRepRTD), AddRTDColumnID);
}

void ReportStatsSetup() { ActivateStats(ReportStringParm(pRepStats)); }

// Called at the start of each run: integer max trackers start at the type's least value and
// integer min trackers at its greatest, so any step value replaces them.
void ColumnInit() {
    for (uint32_t j = 0; j < iNumActiveCalcColumns; j++) {
        typeREPORTCOL& c = aColumns[aActiveCalcColumns[j]];
        c.fRowSum = 0.0;
        c.fRowSum2 = 0.0;
        if (c.eColType == ColMax) {
            c.uiMinMaxVal = 0;
            c.ubiMinMaxVal = 0;
            c.siMinMaxVal = INT32_MIN;
            c.sbiMinMaxVal = INT64_MIN;
            c.fMinMaxVal = 0.0;
        } else {
            c.uiMinMaxVal = UINT32_MAX;
            c.ubiMinMaxVal = UINT64_MAX;
            c.siMinMaxVal = INT32_MAX;
            c.sbiMinMaxVal = INT64_MAX;
            c.fMinMaxVal = 1e300;
        }
    }
}

void UpdateColSolutionFound() { iColSolutionFound = bSolutionFound ? 1 : 0; }

void InitMobilityColumnN() { bMobilityColNActive = true; }

void InitMobilityColumnX() { bMobilityColXActive = true; }

// Without a run both figures are 0 rather than a division of zero by zero.
void CalcPercentSolve() { fPercentSuccess = iRun == 0 ? 0.0 : double(iNumSolutionsFound) * 100.0 / double(iRun); }

// Total steps over all stored runs divided by total time; it needs the "steps" column to keep
// per-run values.
void CalcFPS() {
    typeREPORTCOL* steps = ColumnNamed("steps");
    if (!HasRunData(*steps)) NotAllocatedError(*steps);
    double sum = 0.0;
    for (uint32_t j = 0; j < iRun; j++) sum += RunValue(*steps, j);
    fFlipsPerSecond = iRun == 0 ? 0.0 : sum / fTotalTime;
}

// Cached through bSortedByStepsValid. Example: steps {30,10,20} and found {1,0,1} give by steps
// [1,2,0] and found-first [2,0,1], the solved runs first, each part ordered by steps.
void SortByStepPerformance() {
    if (bSortedByStepsValid) return;
    const typeREPORTCOL* steps = ColumnNamed("steps");
    const typeREPORTCOL* found = ColumnNamed("found");
    if (!HasRunData(*steps)) NotAllocatedError(*steps);
    if (!HasRunData(*found)) NotAllocatedError(*found);
    // Clearing the pointers makes RunOrder allocate new buffers sized to the current iRun.
    aSortedBySteps = nullptr;
    aSortedByStepsAndFound = nullptr;
    uint32_t* bysteps = RunOrder(&aSortedBySteps);
    std::stable_sort(bysteps, bysteps + iRun,
                     [&](uint32_t a, uint32_t b) { return RunValue(*steps, a) < RunValue(*steps, b); });
    uint32_t* byfound = RunOrder(&aSortedByStepsAndFound);
    std::stable_sort(byfound, byfound + iRun, [&](uint32_t a, uint32_t b) {
        bool fa = RunValue(*found, a) != 0.0, fb = RunValue(*found, b) != 0.0;
        if (fa != fb) return fa;
        return RunValue(*steps, a) < RunValue(*steps, b);
    });
    bSortedByStepsValid = true;
}

// Equal values keep the run order (a stable sort), so the output is the same
// on every platform.
void SortByCurrentColData(typeREPORTCOL* column) {
    // All calls share aSortedByCurrent, so each call overwrites the order the previous one left.
    uint32_t* order = RunOrder(&aSortedByCurrent);
    std::stable_sort(order, order + iRun,
                     [&](uint32_t a, uint32_t b) { return RunValue(*column, a) < RunValue(*column, b); });
}

// Runs that found a solution come first, then each group is ordered by the column's value.
void SortByCurrentColDataAndFound(typeREPORTCOL* column) {
    const typeREPORTCOL* found = ColumnNamed("found");
    uint32_t* order = RunOrder(&aSortedByCurrent);
    std::stable_sort(order, order + iRun, [&](uint32_t a, uint32_t b) {
        bool fa = RunValue(*found, a) != 0.0, fb = RunValue(*found, b) != 0.0;
        if (fa != fb) return fa;
        return RunValue(*column, a) < RunValue(*column, b);
    });
}

// When sorted, row is a rank rather than a run index; the step order is built on demand, but the
// current-column order must already have been built by one of the SortByCurrentColData functions.
double GetRowElement(typeREPORTCOL* column, uint32_t row, bool sorted, bool bysteps) {
    if (!HasRunData(*column)) NotAllocatedError(*column);
    if (sorted) {
        if (bysteps) {
            if (!bSortedByStepsValid) SortByStepPerformance();
            row = aSortedBySteps[row];
        } else {
            row = aSortedByCurrent[row];
        }
    }
    return RunValue(*column, row);
}

// Runs once per step for the columns in aActiveCalcColumns: means accumulate a sum, stddev and CV
// also a sum of squares, and min and max compare in the source's own type.
void ColumnStepCalculation() {
    for (uint32_t j = 0; j < iNumActiveCalcColumns; j++) {
        typeREPORTCOL& c = aColumns[aActiveCalcColumns[j]];
        // The string check comes first, so the default branch below can treat every remaining type
        // as a double.
        if (c.eSourceDataType == CDataString) StringColumnError();
        double v = 0.0;
        switch (c.eSourceDataType) {
            case CDataUInt:
                v = double(*c.puiColSource);
                break;
            case CDataSInt:
                v = double(*c.psiColSource);
                break;
            case CDataUBigInt:
                v = double(*c.pubiColSource);
                break;
            case CDataSBigInt:
                v = double(*c.psbiColSource);
                break;
            default:
                v = *c.pfColSource;
                break;
        }
        switch (c.eColType) {
            case ColMean:
                c.fRowSum += v;
                break;
            case ColStddev:
            case ColCV:
                c.fRowSum2 += v * v;
                c.fRowSum += v;
                break;
            case ColMin:
            case ColMax: {
                bool max = c.eColType == ColMax;
                switch (c.eSourceDataType) {
                    case CDataUInt:
                        // Comparing in the native type keeps 64-bit values exact, which a
                        // conversion to double could round.
                        if (max ? *c.puiColSource > c.uiMinMaxVal : *c.puiColSource < c.uiMinMaxVal) {
                            c.uiMinMaxVal = *c.puiColSource;
                        }
                        break;
                    case CDataSInt:
                        if (max ? *c.psiColSource > c.siMinMaxVal : *c.psiColSource < c.siMinMaxVal) {
                            c.siMinMaxVal = *c.psiColSource;
                        }
                        break;
                    case CDataUBigInt:
                        if (max ? *c.pubiColSource > c.ubiMinMaxVal : *c.pubiColSource < c.ubiMinMaxVal) {
                            c.ubiMinMaxVal = *c.pubiColSource;
                        }
                        break;
                    case CDataSBigInt:
                        if (max ? *c.psbiColSource > c.sbiMinMaxVal : *c.psbiColSource < c.sbiMinMaxVal) {
                            c.sbiMinMaxVal = *c.psbiColSource;
                        }
                        break;
                    default:
                        if (max ? *c.pfColSource > c.fMinMaxVal : *c.pfColSource < c.fMinMaxVal) {
                            c.fMinMaxVal = *c.pfColSource;
                        }
                        break;
                }
                break;
            }
            default:
                break;
        }
    }
}

namespace {

// The source value as a double.
double SourceAsFloat(const typeREPORTCOL& c) {
    switch (c.eSourceDataType) {
        case CDataUInt:
            return double(*c.puiColSource);
        case CDataSInt:
            return double(*c.psiColSource);
        case CDataUBigInt:
            return double(*c.pubiColSource);
        case CDataSBigInt:
            return double(*c.psbiColSource);
        case CDataFloat:
            return *c.pfColSource;
        default:
            return c.fCurRowValue;
    }
}

}  // namespace

// Runs once at the end of each run for every active, non-container column, turning accumulators or
// current source values into the run's row value.
void ColumnRunCalculation() {
    // f is the reciprocal of the run's step count; a run of 0 steps uses 1.0 instead of dividing
    // by zero.
    double f = iStep == 0 ? 1.0 : 1.0 / double(iStep);
    for (uint32_t id = 0; id < listColumns.iNumItems; id++) {
        if (listColumns.aItems[id].bContainer) continue;
        typeREPORTCOL& c = aColumns[id];
        if (!c.bActive) continue;
        switch (c.eColType) {
            case ColFinal:
            case ColMin:
            case ColMax: {
                bool final = c.eColType == ColFinal;
                switch (c.eSourceDataType) {
                    case CDataUInt:
                        c.uiCurRowValue = final ? *c.puiColSource : c.uiMinMaxVal;
                        break;
                    case CDataSInt:
                        c.siCurRowValue = final ? *c.psiColSource : c.siMinMaxVal;
                        break;
                    case CDataUBigInt:
                        c.ubiCurRowValue = final ? *c.pubiColSource : c.ubiMinMaxVal;
                        break;
                    case CDataSBigInt:
                        c.sbiCurRowValue = final ? *c.psbiColSource : c.sbiMinMaxVal;
                        break;
                    case CDataFloat:
                        c.fCurRowValue = final ? *c.pfColSource : c.fMinMaxVal;
                        break;
                    default:
                        StringColumnError();
                }
                break;
            }
            case ColPerStep:
            case ColPercent:
                if (c.eSourceDataType == CDataString) StringColumnError();
                // Example: a ColPercent source of 50 after 200 steps gives 50 * (1/200) * 100 =
                // 25.0.
                c.fCurRowValue = SourceAsFloat(c) * f * (c.eColType == ColPercent ? 100.0 : 1.0);
                break;
            case ColMean:
            case ColStddev:
            case ColCV: {
                double mean, stddev, cv;
                // The step count is clamped to 32 bits because CalculateStats takes a uint32_t
                // count.
                CalculateStats(&mean, &stddev, &cv, c.fRowSum, c.fRowSum2, uint32_t(std::min<uint64_t>(iStep, UINT32_MAX)));
                c.fCurRowValue = c.eColType == ColMean ? mean : c.eColType == ColStddev ? stddev : cv;
                break;
            }
            default:
                break;
        }
        // Row iRun - 1 holds the run just ended, so iRun must be at least 1 here.
        uint32_t row = iRun - 1;
        // Integer values are also copied into fCurRowValue, so the column sums below accumulate
        // over runs as doubles whatever the type.
        switch (c.eFinalDataType) {
            case CDataUInt:
                if (c.bAllocateColumnRAM) c.puiColumnData[row] = c.uiCurRowValue;
                c.fCurRowValue = double(c.uiCurRowValue);
                break;
            case CDataSInt:
                if (c.bAllocateColumnRAM) c.psiColumnData[row] = c.siCurRowValue;
                c.fCurRowValue = double(c.siCurRowValue);
                break;
            case CDataUBigInt:
                if (c.bAllocateColumnRAM) c.pubiColumnData[row] = c.ubiCurRowValue;
                c.fCurRowValue = double(c.ubiCurRowValue);
                break;
            case CDataSBigInt:
                if (c.bAllocateColumnRAM) c.psbiColumnData[row] = c.sbiCurRowValue;
                c.fCurRowValue = double(c.sbiCurRowValue);
                break;
            default:
                if (c.bAllocateColumnRAM) c.pfColumnData[row] = c.fCurRowValue;
                break;
        }
        c.fColSum += c.fCurRowValue;
        c.fColSum2 += c.fCurRowValue * c.fCurRowValue;
    }
}

namespace {

template <typename T>
T* ZeroedRunArray() {
    // Sized by iNumRuns and zeroed, so rows for runs not yet done read as 0.
    T* data = AllocateArray<T>(iNumRuns, HeapReportData);
    memset(data, 0, ArraySize(iNumRuns, sizeof(T)));
    return data;
}

}  // namespace

// Gives each marked column one array of its final type with a row per run; containers have no data
// and are skipped.
void AllocateColumnRAM() {
    for (uint32_t id = 0; id < listColumns.iNumItems; id++) {
        if (listColumns.aItems[id].bContainer) continue;
        typeREPORTCOL& c = aColumns[id];
        if (!c.bAllocateColumnRAM) continue;
        switch (c.eFinalDataType) {
            case CDataUInt:
                c.puiColumnData = ZeroedRunArray<uint32_t>();
                break;
            case CDataSInt:
                c.psiColumnData = ZeroedRunArray<int32_t>();
                break;
            case CDataUBigInt:
                c.pubiColumnData = ZeroedRunArray<uint64_t>();
                break;
            case CDataSBigInt:
                c.psbiColumnData = ZeroedRunArray<int64_t>();
                break;
            case CDataFloat:
                c.pfColumnData = ZeroedRunArray<double>();
                break;
            case CDataString:
                StringColumnError();
        }
    }
}

// The step-ordering statistics read both of these columns per run, so both are activated and
// stored.
void ActivateStepsFoundColumns() {
    ActivateColumns("steps,found");
    ParseItemList(&listColumns, "steps,found", AddAllocateRAMColumnID);
}

// Needs aSortedByStepsAndFound already built. The run at rank j gets (j+1)/iRun; with iRun 4 the
// ranks give 0.25, 0.5, 0.75 and 1.0.
void UpdatePercents() {
    typeREPORTCOL* prob = ColumnNamed("prob");
    if (prob->pfColumnData == nullptr) return;
    for (uint32_t j = 0; j < iRun; j++) prob->pfColumnData[aSortedByStepsAndFound[j]] = double(j + 1) / double(iRun);
}

// Splits fTotalTime among runs in proportion to their steps: 300 total steps, a run of 100 steps
// and 6 seconds of time give that run 2 seconds.
void UpdateTimes() {
    typeREPORTCOL* times = ColumnNamed("timesteps");
    if (times->pfColumnData == nullptr || iRun == 0) return;
    typeREPORTCOL* steps = ColumnNamed("steps");
    double total = 0.0;
    for (uint32_t j = 0; j < iRun; j++) total += RunValue(*steps, j);
    for (uint32_t j = 0; j < iRun; j++) {
        // When no run took a step the total is 0, so every run gets time 0 instead of a division
        // by zero.
        double t = total == 0.0 ? 0.0 : RunValue(*steps, j) / total * fTotalTime;
        times->pfColumnData[j] = t;
        times->fColSum += t;
        times->fColSum2 += t * t;
    }
}

namespace {

// Mean and variation of the window sums of window length w: the window has a
// value from step w+1 on, so a longer run counts iStep - w values whether or
// not the first steps are to be included.
void MobilityStats(uint32_t w, double* mean, double* cv) {
    // Example: window 10 and 25 steps give 15 values; a run of 8 steps counts all 8.
    uint64_t count = iStep <= w ? iStep : iStep - w;
    double stddev;
    CalculateStats(mean, &stddev, cv, aMobilityWindowSum[w], aMobilityWindowSum2[w],
                   uint32_t(std::min<uint64_t>(count, UINT32_MAX)));
}

}  // namespace

// The N window spans iNumVars steps and is normalized by iNumVars; the fixed window is normalized
// by the smaller of its length and iNumVars, so a window of 50 over 20 variables divides by 20.
void UpdateMobilityColumn() {
    if (bMobilityColNActive) {
        MobilityStats(iNumVars, &fMobilityColNMean, &fMobilityColNCV);
        fMobilityColNMeanNorm = fMobilityColNMean / double(iNumVars);
    }
    if (bMobilityColXActive) {
        MobilityStats(iMobFixedWindow, &fMobilityColXMean, &fMobilityColXCV);
        fMobilityColXMeanNorm = fMobilityColXMean / double(std::min(iMobFixedWindow, iNumVars));
    }
}

// Solve mode asks for at least one solution and turns on the model report when that report exists.
void InitSolveMode() {
    if (!bSolveMode) return;
    if (iFind == 0) iFind = 1;
    if (pRepModel != nullptr) pRepModel->bActive = true;
}

}  // namespace ubcsat

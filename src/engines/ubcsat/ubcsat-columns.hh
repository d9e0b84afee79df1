// The column and statistic registries of the tabular reports: registration,
// activation, the per-step and per-run column values, the orders of the runs
// and the printers of "out", "rtd" and "stats".
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// One column: a per-run measurement of a source variable.
struct typeREPORTCOL {
    bool bActive;
    bool bAllocateColumnRAM;  // keeps one value per run
    char* sDescription;
    char* sHeader1;
    char* sHeader2;
    char* sHeader3;
    char* sPrintFormat;
    // The source; only the pointer of the source type is set.
    uint32_t* puiColSource;
    int32_t* psiColSource;
    uint64_t* pubiColSource;
    int64_t* psbiColSource;
    double* pfColSource;
    // Per-run arrays; only the one of the final type is allocated.
    uint32_t* puiColumnData;
    int32_t* psiColumnData;
    uint64_t* pubiColumnData;
    int64_t* psbiColumnData;
    double* pfColumnData;
    // The value of the run just finished.
    uint32_t uiCurRowValue;
    int32_t siCurRowValue;
    uint64_t ubiCurRowValue;
    int64_t sbiCurRowValue;
    double fCurRowValue;
    char* sTriggers;
    CDATATYPE eSourceDataType;
    CDATATYPE eFinalDataType;
    COLTYPE eColType;
    // Running extremes of the run (minimum and maximum columns).
    int32_t siMinMaxVal;
    uint32_t uiMinMaxVal;
    uint64_t ubiMinMaxVal;
    int64_t sbiMinMaxVal;
    double fMinMaxVal;
    // Sums over the run's steps, and of the run values over all runs.
    double fRowSum;
    double fRowSum2;
    double fColSum;
    double fColSum2;
};

// One statistic: a summary of a column over the runs, or a single value.
struct typeREPORTSTAT {
    bool bActive;
    uint32_t iActiveID;  // activation number: the print order
    char* sDataColumn;
    bool bCustomField;
    char* sCustomDescription;
    void* pCustomValue;
    CDATATYPE eCustomType;
    char* sPrintCustomFormat;
    char* sBaseDescription;  // the label of the printed lines
    char* sStatParms;        // codes joined by "+"
    uint32_t iStatFlags;
    char* sRequiredCustomTriggers;
    bool bSortByStep;
};

extern typeREPORTCOL aColumns[MAXITEMLIST];
extern typeREPORTSTAT aStats[MAXITEMLIST];
extern uint32_t aOutputColumns[MAXITEMLIST];
extern uint32_t aRTDColumns[MAXITEMLIST];
extern uint32_t aActiveCalcColumns[MAXITEMLIST];
extern const char* sValidStatCodes[];
constexpr uint32_t NUMVALIDSTATCODES = 30;

extern uint32_t* aSortedByCurrent;
extern uint32_t* aSortedBySteps;
extern uint32_t* aSortedByStepsAndFound;
extern uint32_t iColSolutionFound;
extern double fPercentSuccess;
extern double fFlipsPerSecond;
extern bool bReportOutputSuppress;
extern double fMobilityColNMean, fMobilityColNCV, fMobilityColNMeanNorm;
extern double fMobilityColXMean, fMobilityColXCV, fMobilityColXMeanNorm;

// Registration.
void AddColumnUInt(const char* name, const char* description, const char* header1, const char* header2,
                   const char* header3, const char* format, uint32_t* source, const char* triggers, COLTYPE coltype);
void AddColumnUBigInt(const char* name, const char* description, const char* header1, const char* header2,
                      const char* header3, const char* format, uint64_t* source, const char* triggers,
                      COLTYPE coltype);
void AddColumnFloat(const char* name, const char* description, const char* header1, const char* header2,
                    const char* header3, const char* format, double* source, const char* triggers, COLTYPE coltype);
void AddColumnComposite(const char* name, const char* members);
void AddStatCol(const char* name, const char* label, const char* codes, bool sortbysteps);
void AddStatCustom(const char* name, const char* description, const char* label, const char* format, void* value,
                   CDATATYPE type, const char* columns, const char* triggers);
void AddContainerStat(const char* name, const char* members);

// Activation.
void ActivateColumnID(uint32_t id, const char* text);
void ActivateColumns(const char* list);
void AddAllocateRAMColumnID(uint32_t id, const char* text);
void AddOutputColumnID(uint32_t id, const char* text);
void AddRTDColumnID(uint32_t id, const char* text);
uint32_t SetColStatFlags(const char* codes);
void ActivateStatID(uint32_t id, const char* text);
void ActivateStats(const char* list);

// Trigger procedures.
void ReportOutSetup();
void ReportRTDSetup();
void ReportStatsSetup();
void ColumnInit();
void UpdateColSolutionFound();
void InitMobilityColumnN();
void InitMobilityColumnX();
void CalcPercentSolve();
void CalcFPS();
void SortByStepPerformance();
void ColumnStepCalculation();
void ColumnRunCalculation();
void AllocateColumnRAM();
void ActivateStepsFoundColumns();
void UpdatePercents();
void UpdateTimes();
void UpdateMobilityColumn();
void InitSolveMode();

// Orders of the runs and the per-run value of a column.
void SortByCurrentColData(typeREPORTCOL* column);
void SortByCurrentColDataAndFound(typeREPORTCOL* column);
double GetRowElement(typeREPORTCOL* column, uint32_t row, bool sorted, bool bysteps);

// Printers of the column tables and of the statistics.
void PrintColHeaders(typeREPORT* report, uint32_t n, const uint32_t* ids);
void PrintRow(typeREPORT* report, uint32_t row, uint32_t n, const uint32_t* ids);
// With -rcsv: the separator "," and plain formats for every column.
void SetupCSV();
void ReportOutSplash();
void ReportOutHeader();
void ReportOutRow();
void ReportOutSuppressed();
void ReportRTDPrint();
void PrintRTDRow(uint32_t i);
void ReportStatsPrint();
const char* ReportStatsPrintSep();

}  // namespace ubcsat

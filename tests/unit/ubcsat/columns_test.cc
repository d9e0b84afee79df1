// The report, column and statistic tables: registration order, default
// activation, the column calculations over steps and runs, the orders of the
// runs and the text of "stats".
#include <cmath>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Collects the sID of each item whose bContainer equals containers, keeping list order. false
// selects plain entries; true selects containers such as "default".
std::vector<std::string> Names(const typeITEMLIST& list, bool containers) {
    std::vector<std::string> out;
    for (uint32_t j = 0; j < list.iNumItems; j++) {
        if (list.aItems[j].bContainer == containers) out.push_back(list.aItems[j].sID);
    }
    return out;
}

// Scans the active procedure list of event point e and returns true if fn appears there at least
// once.
bool IsActive(EVENTPOINT e, FXNPTR fn) {
    for (uint32_t j = 0; j < aNumActiveProcedures[e]; j++) {
        if (aActiveProcedures[e][j] == fn) return true;
    }
    return false;
}

// Returns the IDs of active reports in registration order, so the comparisons below check order as
// well as membership.
std::vector<std::string> ActiveReports() {
    std::vector<std::string> out;
    for (uint32_t j = 0; j < iNumReports; j++) {
        if (aReports[j].bActive) out.push_back(aReports[j].sID);
    }
    return out;
}

TEST(UbcsatTables, RegistrationOrderAndDefaults) {
    SetupMain({"-alg", "walksat"});
    // The report array and both pointer checks below depend on exactly 37 registrations.
    ASSERT_EQ(iNumReports, 37u);
    const char* reports[] = {"help",       "err",        "out",       "stats",       "rtd",       "model",
                             "cnfstats",   "state",      "solution",  "uniquesol",   "bestsol",   "beststep",
                             "tbestlm",    "unsatclauses", "falsehist", "distance",  "disthist",  "flipcount",
                             "biascount",  "unsatcount", "varlastflip", "clauselast", "sqgrid",   "penalty",
                             "penmean",    "penstddev",  "pencv",     "vw2weights",  "mobility",  "mobfixed",
                             "mobfixedfreq", "varagefreq", "autocorr", "triggers",  "paramils",  "satcomp",
                             "maxsatcomp"};
    for (uint32_t j = 0; j < 37; j++) EXPECT_STREQ(aReports[j].sID, reports[j]) << j;
    // The named report pointers point into aReports: rtd is the fifth entry and maxsatcomp the
    // last.
    EXPECT_EQ(pRepRTD, &aReports[4]);
    EXPECT_EQ(pRepMAXSATComp, &aReports[36]);
    // Defaults are written at registration.
    EXPECT_EQ(iLogDistStepsPerDecade, 10u);
    EXPECT_TRUE(bReportPenaltyReNormBase);
    // EXPECT_EQ compares doubles exactly, so this default must reproduce the written double bit
    // for bit.
    EXPECT_EQ(fAutoCorrCutoff, 0.36787939071655273);
    EXPECT_EQ(fMaxSatPrintInterval, 90.0);
    EXPECT_EQ(pRepPenalty->iNumParms, 3u);
    EXPECT_STREQ(static_cast<char*>(pRepRTD->aParameters[0]), "rtd");

    std::vector<std::string> cols = Names(listColumns, false);
    ASSERT_EQ(cols.size(), 73u);  // 72 and "agemean" of the command line's own registrations
    EXPECT_EQ(cols[0], "run");
    EXPECT_EQ(cols[4], "best");
    EXPECT_EQ(cols[70], "timesteps");
    EXPECT_EQ(cols[71], "prob");
    EXPECT_EQ(cols[72], "agemean");
    // Containers are listed apart from the plain columns, in their own registration order.
    EXPECT_EQ(Names(listColumns, true), (std::vector<std::string>{"default", "default_w", "rtd"}));
    // FindItem returns the item's index in the list, and "steps" sits at index 5.
    EXPECT_EQ(FindItem(&listColumns, "steps"), 5u);
    EXPECT_STREQ(aColumns[FindItem(&listColumns, "steps")].sPrintFormat, "%20lu");

    std::vector<std::string> stats = Names(listStats, false);
    // There are 62 column statistics, then 12 single values, then the command line's "agemean".
    ASSERT_EQ(stats.size(), 62u + 12u + 1u);
    // A column statistic follows its column; the single values come last.
    EXPECT_EQ(listStats.aItems[0].sID, std::string("steps"));
    EXPECT_EQ(stats[61], "timesteps");
    EXPECT_EQ(std::vector<std::string>(stats.begin() + 62, stats.begin() + 74),
              (std::vector<std::string>{"numclauses", "numvars", "numlits", "runs", "numsolve", "percentsolve",
                                        "totaltime", "fps", "numunique", "instname", "alginfo", "version"}));
    EXPECT_EQ(stats[74], "agemean");
    EXPECT_EQ(Names(listStats, true), (std::vector<std::string>{"default", "instinfo"}));
    // aItems indexes count containers too, unlike the stats vector built by Names. aItems[62] is
    // therefore the container "default", while stats[62] is "numclauses".
    EXPECT_STREQ(listStats.aItems[62].sID, "default");
    EXPECT_STREQ(listStats.aItems[66].sID, "instinfo");
    EXPECT_STREQ(aStats[FindItem(&listStats, "agemean")].sBaseDescription, "MeanAge");

    // Report triggers in their order, the containers after them.
    uint32_t first = FindItem(&listTriggers, "ReportOutSetup");
    const char* order[] = {"ReportOutSetup", "ReportOutSplash", "ReportOutHeader", "ReportOutRow",
                           "ReportOutSuppressed", "ReportStatsSetup", "ReportStatsPrint", "ReportRTDSetup",
                           "ReportRTDPrint"};
    for (uint32_t j = 0; j < 9; j++) EXPECT_STREQ(listTriggers.aItems[first + j].sID, order[j]);
    // Trigger order is registration order: column RAM is allocated before the sort, and the sort
    // comes before the output report.
    EXPECT_LT(FindItem(&listTriggers, "AllocateColumnRAM"), FindItem(&listTriggers, "SortByStepPerformance"));
    EXPECT_LT(FindItem(&listTriggers, "SortByStepPerformance"), FindItem(&listTriggers, "ReportOut"));
}

TEST(UbcsatTables, DefaultActiveReportsAndProcedures) {
    SetupMain({"-alg", "walksat"});
    EXPECT_EQ(ActiveReports(), (std::vector<std::string>{"help", "err", "out", "stats"}));
    // Each pair is an event point and the procedure the default reports must have activated there.
    // The column run calculation is active at the post-run stage.
    for (auto [e, fn] : std::vector<std::pair<EVENTPOINT, FXNPTR>>{{StageSetup, ReportOutSetup},
                                                                  {StageSetup, ReportOutSplash},
                                                                  {StageBeforeRuns, ReportOutHeader},
                                                                  {StagePostRun, ReportOutRow},
                                                                  {StageFinalReports, ReportOutSuppressed},
                                                                  {StageSetup, ReportStatsSetup},
                                                                  {StageFinalReports, ReportStatsPrint},
                                                                  {StagePostRun, ColumnRunCalculation}}) {
        EXPECT_TRUE(IsActive(e, fn));
    }
    // Step-performance sorting stays inactive unless a report asks for it; the rtd case in the
    // next test shows it being activated.
    EXPECT_FALSE(IsActive(StageFinalCalculation, SortByStepPerformance));
}

TEST(UbcsatTables, QuietNullAndRtdSwitches) {
    // -q leaves only help and err active.
    SetupMain({"-alg", "walksat", "-q"});
    EXPECT_EQ(ActiveReports(), (std::vector<std::string>{"help", "err"}));
    // Naming out with -r after -q reactivates it.
    SetupMain({"-alg", "walksat", "-q", "-r", "out"});
    EXPECT_EQ(ActiveReports(), (std::vector<std::string>{"help", "err", "out"}));
    // Giving "null" as the file of out deactivates it and leaves its fileOutput null. stats stays
    // active because -q is absent.
    SetupMain({"-alg", "walksat", "-r", "out", "null"});
    EXPECT_EQ(ActiveReports(), (std::vector<std::string>{"help", "err", "stats"}));
    EXPECT_EQ(pRepOut->fileOutput, nullptr);
    // Requesting rtd activates the sort at final calculation and the steps-found columns at setup.
    SetupMain({"-alg", "walksat", "-q", "-r", "rtd"});
    EXPECT_TRUE(IsActive(StageFinalCalculation, SortByStepPerformance));
    EXPECT_TRUE(IsActive(StageSetup, ActivateStepsFoundColumns));
}

// A column over a test variable, active, run over the given values (one per
// step) in run 1 of 1.
uint32_t RunColumn(COLTYPE type, const std::vector<double>& values, void* source, CDATATYPE kind) {
    // The next registration is appended at the end of listColumns, so its index is the current
    // item count. This relies on exactly one of the Add calls below running.
    uint32_t id = listColumns.iNumItems;
    // Each source kind registers with a pointer of the matching width and a matching printf
    // format.
    if (kind == CDataUInt) AddColumnUInt("t", "test", "", "", "", "%u", static_cast<uint32_t*>(source), "", type);
    if (kind == CDataUBigInt) {
        AddColumnUBigInt("t", "test", "", "", "", "%lu", static_cast<uint64_t*>(source), "", type);
    }
    if (kind == CDataFloat) AddColumnFloat("t", "test", "", "", "", "%g", static_cast<double*>(source), "", type);
    if (kind == CDataSInt) {
        // No registration function takes a signed source: set it up by hand.
        AddColumnUInt("t", "test", "", "", "", "%d", nullptr, "", type);
        aColumns[id].eSourceDataType = aColumns[id].eFinalDataType = CDataSInt;
        aColumns[id].psiColSource = static_cast<int32_t*>(source);
        // Mean through CV produce a fractional result, so their final type becomes float. This
        // depends on those COLTYPE values being contiguous.
        if (type >= ColMean && type <= ColCV) aColumns[id].eFinalDataType = CDataFloat;
    }
    ActivateColumnID(id, "t");
    // This is run 1 at step 0; ColumnInit resets the accumulators before any step is counted.
    iRun = 1;
    iStep = 0;
    ColumnInit();
    // Each value is written into the source before ColumnStepCalculation reads it, so value k is
    // seen at step k + 1.
    for (double v : values) {
        iStep++;
        if (kind == CDataUInt) *static_cast<uint32_t*>(source) = uint32_t(v);
        if (kind == CDataUBigInt) *static_cast<uint64_t*>(source) = uint64_t(v);
        if (kind == CDataFloat) *static_cast<double*>(source) = v;
        if (kind == CDataSInt) *static_cast<int32_t*>(source) = int32_t(v);
        ColumnStepCalculation();
    }
    // Finalises the run into the column's current-row fields, which the caller reads through the
    // returned id.
    ColumnRunCalculation();
    return id;
}

TEST(UbcsatColumns, StepAndRunCalculations) {
    SetupMain({"-alg", "walksat", "-q"});
    uint32_t u = 0;
    int32_t s = 0;
    uint64_t big = 0;
    std::vector<double> twos(10, 2.0);
    // Ten steps of 2 give a mean of 2 and a standard deviation of 0.
    EXPECT_EQ(aColumns[RunColumn(ColMean, twos, &u, CDataUInt)].fCurRowValue, 2.0);
    EXPECT_EQ(aColumns[RunColumn(ColStddev, twos, &u, CDataUInt)].fCurRowValue, 0.0);
    // The signed column keeps -4 as its minimum, which is read back through siCurRowValue.
    EXPECT_EQ(aColumns[RunColumn(ColMin, {3, -4, 1}, &s, CDataSInt)].siCurRowValue, -4);
    EXPECT_EQ(aColumns[RunColumn(ColMax, {3, -4, 1}, &s, CDataSInt)].siCurRowValue, 3);
    EXPECT_EQ(aColumns[RunColumn(ColMin, {3, 0, 1}, &u, CDataUInt)].uiCurRowValue, 0u);
    std::vector<double> counter(100, 0.0);
    counter.back() = 25;
    // The counter is 0 for 99 steps and 25 at step 100. ColPercent gives 25 / 100 × 100 = 25, and
    // ColPerStep gives 25 / 100 = 0.25.
    EXPECT_EQ(aColumns[RunColumn(ColPercent, counter, &big, CDataUBigInt)].fCurRowValue, 25.0);
    EXPECT_EQ(aColumns[RunColumn(ColPerStep, counter, &big, CDataUBigInt)].fCurRowValue, 0.25);

    // "percentnull" prints with its own format.
    uint32_t pn = FindItem(&listColumns, "percentnull");
    ActivateColumnID(pn, "percentnull");
    // 10 null flips in 1000 steps make 1.0 percent.
    iStep = 1000;
    iNumNullFlips = 10;
    ColumnRunCalculation();
    std::string path = TempPath("percentnull");
    pRepOut->fileOutput = fopen(path.c_str(), "w");
    pRepOut->bActive = true;
    // Prints run 1's row with only this column; the expected text shows its width-9, four-decimal
    // format.
    PrintRow(pRepOut, 0, 1, &pn);
    fclose(pRepOut->fileOutput);
    EXPECT_EQ(ReadFile(path), "   1.0000\n");
    remove(path.c_str());
}

// Runs with the given step counts and success flags, through the per-run
// procedures; the statistics print to a file whose text is returned.
std::string StatsOf(const std::vector<std::string>& args, const std::vector<uint64_t>& steps,
                    const std::vector<bool>& found) {
    SetupMain(args);
    std::string path = TempPath("stats");
    // Statistics go to a temporary file so the exact text, blank lines included, can be compared.
    pRepStats->fileOutput = fopen(path.c_str(), "w");
    // The run count is set before the setup stage runs.
    iNumRuns = uint32_t(steps.size());
    RunProcedures(StageSetup);
    RunProcedures(StageInstanceReady);
    iRun = 0;
    iNumSolutionsFound = 0;
    // Each run sets its step count and success flag, then the run-calculation and post-run
    // procedures record it as a finished run.
    for (size_t r = 0; r < steps.size(); r++) {
        iRun++;
        iStep = steps[r];
        bSolutionFound = found[r];
        iNumSolutionsFound += found[r] ? 1 : 0;
        RunProcedures(StageRunCalculation);
        RunProcedures(StagePostRun);
    }
    // A fixed total time makes the time-derived values deterministic. For example, 40 steps in
    // total give 20 flips per second.
    fTotalTime = 2.0;
    RunProcedures(StageFinalCalculation);
    ReportStatsPrint();
    fclose(pRepStats->fileOutput);
    // Cleared after closing so the report is not left holding a closed handle.
    pRepStats->fileOutput = nullptr;
    std::string text = ReadFile(path);
    remove(path.c_str());
    return text;
}

TEST(UbcsatStats, OrderStatisticsAndCodes) {
    // Steps of 30, 10 and 20 give a median of 20 and a first quartile of 10.
    EXPECT_EQ(StatsOf({"-alg", "walksat", "-q", "-r", "stats", "stdout", "steps[median+q25]"}, {30, 10, 20},
                      {true, true, true}),
              "\n\nSteps_Median = 20\nSteps_Q.25 = 10\n\n\n");
    // The output order is Min then Max, the reverse of the request, so the printed order comes
    // from the statistic table rather than the switch.
    EXPECT_EQ(StatsOf({"-alg", "walksat", "-q", "-r", "stats", "stdout", "steps[max+min],runs"}, {30, 10, 20},
                      {true, false, true}),
              "\n\nSteps_Min = 10\nSteps_Max = 30\nRunsExecuted = 3\n\n\n");
    // Successes take 30 and 20 steps, so their mean and median are both 25; failures take 10 and
    // 40, so their mean is also 25.
    EXPECT_EQ(StatsOf({"-alg", "walksat", "-q", "-r", "stats", "stdout",
                       "steps[solvemean+failmean+solvemedian+solvemin+solvemax+failmin+failmax+stepmean]"},
                      {30, 10, 20, 40}, {true, false, true, false}),
              "\n\nSteps_StepMean = 30\nSteps_SuccessMean = 25\nSteps_FailureMean = 25\n"
              "Steps_SuccessMedian = 25\nSteps_SuccessMin = 20\nSteps_SuccessMax = 30\n"
              "Steps_FailureMin = 10\nSteps_FailureMax = 40\n\n\n");
    // The default statistics, with the times masked by a fixed total time.
    EXPECT_EQ(StatsOf({"-alg", "walksat", "-q", "-r", "stats", "stdout", "percentsolve,fps,timesteps[sum+median]"},
                      {10, 30}, {true, false}),
              "\n\nPercentSuccess = 50.00 \nFlipsPerSecond = 20     \nCPUTime_Sum = 2\nCPUTime_Median = 1\n\n\n");
    // "all" sets every flag bit, and "mean++max" sets bits 1 and 10; the empty token between the
    // plus signs adds nothing.
    EXPECT_EQ(SetColStatFlags("all"), 0xFFFFFFFFu);
    EXPECT_EQ(SetColStatFlags("mean++max"), (1u << 1) | (1u << 10));
}

TEST(UbcsatStats, NoRunGivesZeroRatesAndOnlyCustomValues) {
    // With no runs the rates print as 0 rather than dividing by zero, and "steps" prints no line
    // at all.
    EXPECT_EQ(StatsOf({"-alg", "walksat", "-q", "-r", "stats", "stdout", "runs,percentsolve,fps,steps"}, {}, {}),
              "\n\nRunsExecuted = 0\nPercentSuccess = 0.00  \nFlipsPerSecond = 0      \n\n\n");
    EXPECT_EQ(fPercentSuccess, 0.0);
    EXPECT_EQ(fFlipsPerSecond, 0.0);
}

// The runs take 40, 10, 30 and 20 steps; only run 2 fails.
TEST(UbcsatStats, RunOrdersProbabilitiesAndTimes) {
    StatsOf({"-alg", "walksat", "-q", "-r", "rtd"}, {40, 10, 30, 20}, {true, false, true, true});
    typeREPORTCOL& prob = aColumns[FindItem(&listColumns, "prob")];
    typeREPORTCOL& times = aColumns[FindItem(&listColumns, "timesteps")];
    // Successful runs first, fewest steps first: runs 4, 3, 1, then 2.
    EXPECT_EQ(std::vector<uint32_t>(aSortedByStepsAndFound, aSortedByStepsAndFound + 4),
              (std::vector<uint32_t>{3, 2, 0, 1}));
    // aSortedBySteps ignores success: 10, 20, 30, 40 steps gives zero-based runs 1, 3, 2, 0.
    EXPECT_EQ(std::vector<uint32_t>(aSortedBySteps, aSortedBySteps + 4), (std::vector<uint32_t>{1, 3, 2, 0}));
    // prob is stored in run order. Each run gets its 1-based position in the success-first order
    // divided by 4: run 1 gets 0.75, the failed run 2 gets 1.0, run 3 gets 0.5 and run 4 gets
    // 0.25.
    EXPECT_EQ(std::vector<double>(prob.pfColumnData, prob.pfColumnData + 4),
              (std::vector<double>{0.75, 1.0, 0.5, 0.25}));
    // The fixed time is split in proportion to steps, so the parts add back to fTotalTime. Run 1
    // gets 40 of 100 steps: 0.4 × 2 = 0.8.
    double sum = 0.0;
    for (int r = 0; r < 4; r++) sum += times.pfColumnData[r];
    EXPECT_DOUBLE_EQ(sum, fTotalTime);
    EXPECT_DOUBLE_EQ(times.pfColumnData[0], 0.8);
}

TEST(UbcsatColumns, MobilityCountWithTheStartIncluded) {
    // The mobfixed report is directed to null with a window of 4 and a final 1 that sets
    // bIncludeStart.
    SetupMain({"-alg", "walksat", "-q", "-r", "mobfixed", "null", "4", "1"});
    EXPECT_TRUE(bMobilityFixedIncludeStart);
    // Static storage keeps the arrays alive after the test returns, because the global pointers
    // are left aimed at them. Only the slot at index 4, the window size, holds values.
    static double sums[6] = {0, 0, 0, 0, 12.0, 0}, sums2[6] = {0, 0, 0, 0, 24.0, 0};
    aMobilityWindowSum = sums;
    aMobilityWindowSum2 = sums2;
    iNumVars = 5;
    bMobilityColXActive = true;
    iStep = 10;  // the window of 4 had a value at steps 5..10
    UpdateMobilityColumn();
    // The sum 12 over the six values at steps 5 through 10 gives a mean of 2.0, and the normalised
    // mean comes out at 0.5.
    EXPECT_DOUBLE_EQ(fMobilityColXMean, 2.0);
    EXPECT_DOUBLE_EQ(fMobilityColXMeanNorm, 0.5);
}

}  // namespace

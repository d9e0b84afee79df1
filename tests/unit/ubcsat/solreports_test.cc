// Printers of solutions, trajectories, instance statistics and the algorithm
// string, on states set by hand: the parts the command-line cases cannot pin.
#include <cstring>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Sends a report to a file and returns what fn printed there.
std::string Printed(typeREPORT* report, const std::function<void()>& fn) {
    // The report's stream is swapped for a temporary file and marked active, so the printer writes
    // there whatever the parsed switches set; closing the file before reading flushes what was
    // printed, and the pointer is reset to null so nothing later writes to the closed stream.
    std::string path = TempPath("printed");
    report->fileOutput = fopen(path.c_str(), "w");
    report->bActive = true;
    fn();
    fclose(report->fileOutput);
    report->fileOutput = nullptr;
    std::string text = ReadFile(path);
    remove(path.c_str());
    return text;
}

// The string holds only the algorithm, its variant, -w and the algorithm's own parameters, each
// followed by one space; -q is parsed but never appears in it.
TEST(UbcsatRunInfo, AlgorithmStringWithEveryParameter) {
    SetupMain({"-alg", "walksat", "-w", "-wp", "0.25", "-q"});
    StringAlgParms();
    EXPECT_STREQ(sStringAlgParms, "-alg walksat -w -wp 0.25 ");
    SetupMain({"-alg", "walksat-tabu", "-v", "nonull", "-tabu", "7", "-q"});
    StringAlgParms();
    EXPECT_STREQ(sStringAlgParms, "-alg walksat-tabu -v nonull -tabu 7 ");
}

// A 20000-character variant cannot fit, so the string stops at 16383 characters; its first 12
// characters still show the algorithm name and the -v switch, and the -tabu parameter is cut off.
TEST(UbcsatRunInfo, AlgorithmStringIsCutAtItsBuffer) {
    SetupUBCSAT();
    std::string variant(20000, 'v');
    uint32_t tenure = 3;
    typeALGORITHM* alg = CreateAlgorithm("long", variant.c_str(), false, "", "", "", "", "default", "default");
    AddParmUInt(&alg->parmList, "-tabu", "", "", "", tenure, 3);
    pActiveAlgorithm = alg;
    StringAlgParms();
    ASSERT_EQ(strlen(sStringAlgParms), 16383u);
    EXPECT_EQ(std::string(sStringAlgParms, 12), "-alg long -v");
}

// The counts are set by hand after setup, so the printer reports exactly these values; the
// expected text keeps the space before the line feed after the variable count.
TEST(UbcsatRunInfo, InstanceStatisticsWithoutClauses) {
    SetupMain({"-alg", "walksat", "-q"});
    iNumVars = 3;
    iNumClauses = 0;
    iNumLits = 0;
    EXPECT_EQ(Printed(pRepCNFStats, ReportCNFStatsPrint), "Clauses = 0\nVariables = 3 \nTotalLiterals = 0\n");
}

// StageSetup turns -rcsv into a comma separator; ColumnRunCalculation fills the row from the run
// state, and PrintRow prints row 0 for the two columns, the time with six decimals and the run as
// an integer.
TEST(UbcsatRunInfo, CsvFormatsAndSeparator) {
    SetupMain({"-alg", "walksat", "-q", "-rcsv"});
    RunProcedures(StageSetup);
    EXPECT_STREQ(sColSepString, ",");
    uint32_t ids[2] = {FindItem(&listColumns, "time"), FindItem(&listColumns, "run")};
    ActivateColumnID(ids[0], "time");
    ActivateColumnID(ids[1], "run");
    iRun = 1;
    iStep = 4;
    fRunTime = 0.5;
    ColumnRunCalculation();
    EXPECT_EQ(Printed(pRepOut, [&] { PrintRow(pRepOut, 0, 2, ids); }), "0.500000,1\n");
}

// Traced: a row appears at step 8, the first step after an improvement that does not improve
// again, and it carries the best found at step 7; steps 7, 9 and 10 each improve, so they print
// nothing; the row for step 10 comes only from the post-run call.
TEST(UbcsatSolReports, TrajectoryBestLocalMinima) {
    SetupMain({"-alg", "walksat", "-q", "-rclean"});
    bWeighted = false;
    iRun = 1;
    auto step = [](uint64_t s, uint64_t beststep, uint32_t best) {
        iStep = s;
        iBestStepNumFalse = beststep;
        iBestNumFalse = best;
        ReportTrajBestLMPostStep();
    };
    std::string text = Printed(pRepTrajBestLM, [&] {
        step(1, 1, 9);
        step(7, 7, 4);
        step(8, 7, 4);  // not improved at step 8: the row of step 7
        step(9, 9, 3);
        step(10, 10, 2);  // improved again: no row for step 9
        ReportTrajBestLMPostRun();  // the best of the last step
    });
    EXPECT_EQ(text, "1 7 4\n1 10 2\n");
}

// The row is run, best step, false count and then one digit per variable from 1 to 3; index 0 of
// the values is never printed.
TEST(UbcsatSolReports, BestStepRowsWithAndWithoutTheAssignment) {
    SetupMain({"-alg", "walksat", "-q", "-rclean", "-r", "beststep", "stdout", "1"});
    // Static, so the global pointer still refers to live storage after this test returns.
    static uint8_t values[4] = {0, 1, 0, 1};
    aVarValue = values;
    iNumVars = 3;
    iRun = 2;
    iStep = 5;
    iBestStepNumFalse = 5;
    iBestNumFalse = 1;
    EXPECT_EQ(Printed(pRepBestStep, ReportBestStepPrint), "2 5 1 101\n");
    // With the best step (4) not equal to the current step (5), nothing is printed at all.
    bReportBestStepVars = false;
    iBestStepNumFalse = 4;
    EXPECT_EQ(Printed(pRepBestStep, ReportBestStepPrint), "");
}

}  // namespace

namespace {

TEST(UbcsatRunInfo, TriggerReportListsEveryTriggerWithParameterOne) {
    SetupMain({"-alg", "walksat", "-q", "-r", "triggers", "stdout", "1"});
    EXPECT_TRUE(bReportTriggersAll);
    std::string text = Printed(pRepTriggers, ReportTriggersPrint);
    size_t lines = 0;
    for (char ch : text) lines += ch == '\n' ? 1 : 0;
    // One header line, one blank line and one line per registered trigger, containers included.
    EXPECT_EQ(lines, 2u + listTriggers.iNumItems);
    EXPECT_EQ(text.substr(0, text.find('\n') + 2),
              "# Stage ID | Order | bActive? | bDisabled? | Trigger Name:\n\n");
    // Builds one whole line of the report: %2u pads a one-digit event point with a space, and the
    // surrounding line feeds keep a match from starting or ending inside another line.
    auto line = [](uint32_t e, const std::string& order, int active, const char* name) {
        char buf[128];
        snprintf(buf, sizeof(buf), "\n%2u %s %d 0 %s\n", e, order.c_str(), active, name);
        return std::string(buf);
    };
    // A container has no record: event point 0, "-", both flags 0.
    EXPECT_NE(text.find(line(0, "-", 0, "ReportOut")), std::string::npos);
    // WalkSat's pick procedure is active and first at its point, while the tabu variant is listed
    // but inactive.
    EXPECT_NE(text.find(line(StagePickCandidate, "1", 1, "PickWalkSatSKC")), std::string::npos);
    EXPECT_NE(text.find(line(StagePickCandidate, "-", 0, "PickWalkSatTabu")), std::string::npos);
}

}  // namespace

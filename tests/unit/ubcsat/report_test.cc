// Report records, their parameters, the printing rule and the summary
// arithmetic of the statistics.
#include <cmath>
#include <string>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

TEST(UbcsatReports, PrintRuleWithEchoAndInactiveReports) {
    SetupUBCSAT();
    std::string path = TempPath("report");
    // SetupUBCSAT leaves two reports already registered, so the new one takes index 2. The file
    // name is only stored: fileOutput stays stdout and all three flags stay false until
    // activation, which is why the test opens the file itself.
    typeREPORT* rep = CreateReport("out", "Output", "verbose~text", path.c_str(), "");
    EXPECT_EQ(rep, &aReports[2]);
    EXPECT_EQ(iNumReports, 3u);
    EXPECT_EQ(rep->fileOutput, stdout);
    EXPECT_FALSE(rep->bActive || rep->bRequested || rep->bDefault);
    EXPECT_STREQ(rep->sOutputFile, path.c_str());
    rep->fileOutput = fopen(path.c_str(), "w");
    ASSERT_NE(rep->fileOutput, nullptr);

    ::testing::internal::CaptureStdout();
    ReportPrint(rep, "inactive %d\n", 1);  // nothing while inactive, even with echo
    // Inactive, the call prints nowhere, yet it still sets filReportPrint to the report's stream.
    EXPECT_EQ(filReportPrint, rep->fileOutput);
    rep->bActive = true;
    // Active without echo, the line goes to the file only.
    ReportPrint(rep, "plain %d\n", 2);
    bReportEcho = true;
    // With echo, the line goes to the file and is copied to standard output.
    ReportPrint(rep, "echoed %s\n", "x");
    // Appears once in standard output although echo is on.
    ReportPrint(pRepHelp, "help once\n");  // the help report is standard output
    // A null report prints nothing and clears filReportPrint.
    ReportPrint(nullptr, "absent\n");
    EXPECT_EQ(filReportPrint, nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "echoed x\nhelp once\n");

    ::testing::internal::CaptureStderr();
    ReportPrint(pRepErr, "to stderr\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr\n");

    // CloseReports closes and nulls the file stream, so the file can be read back, but leaves the
    // help and error reports on standard output and standard error.
    CloseReports();
    EXPECT_EQ(rep->fileOutput, nullptr);
    EXPECT_EQ(pRepHelp->fileOutput, stdout);
    EXPECT_EQ(pRepErr->fileOutput, stderr);
    EXPECT_EQ(ReadFile(path), "plain 2\nechoed x\n");
    remove(path.c_str());
}

TEST(UbcsatReports, ParametersStoreTheirDefaultsAtRegistration) {
    SetupUBCSAT();
    typeREPORT* rep = CreateReport("state", "State", "", "stdout", "Trig");
    uint32_t u = 7;
    bool b = false;
    double f = 0.0;
    // Each Add call writes its default through the pointer at once: u goes from 7 to 42, and b and
    // f likewise.
    AddReportParmUInt(rep, "steps", &u, 42);
    AddReportParmBool(rep, "flag", &b, true);
    AddReportParmFloat(rep, "limit", &f, 2.5);
    AddReportParmString(rep, "columns", "run,found");
    EXPECT_EQ(u, 42u);
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 2.5);
    ASSERT_EQ(rep->iNumParms, 4u);
    EXPECT_EQ(rep->aParmTypes[0], ParmUInt);
    EXPECT_EQ(rep->aParameters[0], &u);
    EXPECT_EQ(rep->aParmTypes[1], ParmBool);
    EXPECT_EQ(rep->aParmTypes[2], ParmFloat);
    EXPECT_EQ(rep->aParmTypes[3], ParmString);
    // A string parameter stores the text itself in aParameters rather than a target pointer.
    EXPECT_STREQ(static_cast<char*>(rep->aParameters[3]), "run,found");
    EXPECT_STREQ(rep->aParmName[2], "limit");
    EXPECT_STREQ(rep->sTriggers, "Trig");
    // AddReportParmCommon records a name at the next slot, index 4, without raising iNumParms.
    AddReportParmCommon(rep, "label only");
    EXPECT_EQ(rep->iNumParms, 4u);
    EXPECT_STREQ(rep->aParmName[4], "label only");
}

TEST(UbcsatReportsDeathTest, ReportAndParameterLimits) {
    SetupUBCSAT();
    typeREPORT* rep = CreateReport("r", "", "", "stdout", "");
    uint32_t v[8];
    // Six unsigned parameters and one string parameter fill seven slots; the eighth addition must
    // end the process naming MAXREPORTPARMS as 8.
    for (int k = 0; k < 6; k++) AddReportParmUInt(rep, "p", &v[k], 0);
    AddReportParmString(rep, "p", "");
    EXPECT_EQ(rep->iNumParms, 7u);
    EXPECT_EXIT(AddReportParmUInt(rep, "p", &v[7], 0), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXREPORTPARMS \\[8\\]\n$");
    while (iNumReports < MAXREPORTS - 1) CreateReport("x", "", "", "stdout", "");
    EXPECT_EXIT(CreateReport("x", "", "", "stdout", ""), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXREPORTS \\[64\\] \n$");
}

// An empty procedure, only so that OutTrig has something to place in StagePostRun.
void Nothing() {}

TEST(UbcsatReportsDeathTest, ActivationByRequestDefaultQuietAndNull) {
    std::string path = TempPath("activated");
    struct Case {
        bool quiet, request_out;
        bool out_active, stats_active;
    } cases[] = {{false, false, true, true}, {true, false, false, false}, {true, true, true, false}};
    // When not quiet, both default reports activate. When quiet, defaults stay off unless
    // requested, as out is in the third case, while stats stays off even though it is a default.
    for (const Case& c : cases) {
        SetupUBCSAT();
        CreateTrigger("OutTrig", StagePostRun, Nothing, "", "");
        typeREPORT* out = CreateReport("out", "", "", "stdout", "OutTrig");
        typeREPORT* stats = CreateReport("stats", "", "", "stderr", "");
        typeREPORT* tofile = CreateReport("rtd", "", "", path.c_str(), "");
        typeREPORT* silent = CreateReport("model", "", "", "null", "");
        out->bDefault = stats->bDefault = true;
        out->bRequested = c.request_out;
        tofile->bRequested = silent->bRequested = true;
        bReportQuiet = c.quiet;
        ActivateReportTriggers();
        EXPECT_EQ(out->bActive, c.out_active);
        // OutTrig's procedure joins StagePostRun exactly when out becomes active.
        EXPECT_EQ(aNumActiveProcedures[StagePostRun], c.out_active ? 1u : 0u);
        EXPECT_EQ(stats->bActive, c.stats_active);
        if (c.stats_active) {
            EXPECT_EQ(stats->fileOutput, stderr);
        }
        // A requested report with a file name is opened on its own stream; one naming "null" stays
        // inactive with no stream, although it was requested.
        EXPECT_TRUE(tofile->bActive);
        ASSERT_NE(tofile->fileOutput, nullptr);
        EXPECT_NE(tofile->fileOutput, stdout);
        EXPECT_FALSE(silent->bActive);
        EXPECT_EQ(silent->fileOutput, nullptr);
        EXPECT_TRUE(pRepHelp->bActive && pRepErr->bActive);
        CloseReports();
    }
    // aReports[4] is the file report rtd, after the two built-in reports, out and stats. An output
    // path in a directory that does not exist makes activation fatal with this message.
    SetString(&aReports[4].sOutputFile, "/nonexistent/dir/out.txt");
    EXPECT_EQ(StdoutOfFatal("activated_out", [&] { ActivateReportTriggers(); }),
              "Fatal Error: Invalid filename [/nonexistent/dir/out.txt] specified \n");
    remove(path.c_str());
}

TEST(UbcsatStats, MeanDeviationAndVariation) {
    struct Case {
        double sum, sumsq;
        uint32_t n;
        double mean, stddev, cv;
    } cases[] = {
        {2, 2, 2, 1, 0, 0},                 // flat
        {0, 0, 0, 0, 0, 0},                 // no value
        {5, 25, 1, 5, 0, 0},                // one value
        {6, 20, 2, 3, std::sqrt(2.0), std::sqrt(2.0) / 3},  // 2 and 4
        {-6, 20, 2, -3, std::sqrt(2.0), 0},                 // negative mean: no variation
        {12, 56, 3, 4, 2, 0.5},                             // 2, 4 and 6
    };
    // The standard deviation divides by n - 1. For 2 and 4, (20 - 36 / 2) / 1 = 2 gives sqrt(2),
    // and the variation is that over the mean 3. For 2, 4 and 6, (56 - 144 / 3) / 2 = 4 gives 2,
    // and 2 / 4 = 0.5. No value, a single value or a negative mean leave the affected results at
    // 0.
    for (const Case& c : cases) {
        // Starting at -1, so every output must really be written, zeros included.
        double mean = -1, stddev = -1, cv = -1;
        CalculateStats(&mean, &stddev, &cv, c.sum, c.sumsq, c.n);
        EXPECT_DOUBLE_EQ(mean, c.mean) << c.sum << " " << c.n;
        EXPECT_DOUBLE_EQ(stddev, c.stddev) << c.sum << " " << c.n;
        EXPECT_DOUBLE_EQ(cv, c.cv) << c.sum << " " << c.n;
    }
}

TEST(UbcsatStats, CorrelationCoefficient) {
    // x = 1,2,3 against y = 2,4,7 and against a flat and a falling series.
    EXPECT_NEAR(CorrelationCoeff(6, 14, 13, 69, 31, 3), 0.9933992677987828, 1e-12);
    // A flat series 5,5,5 on either side has no spread and gives exactly 0.
    EXPECT_EQ(CorrelationCoeff(6, 14, 15, 75, 30, 3), 0.0);
    EXPECT_EQ(CorrelationCoeff(15, 75, 6, 14, 30, 3), 0.0);
    // y = -1,-2,-3 falls exactly as x rises.
    EXPECT_NEAR(CorrelationCoeff(6, 14, -6, 14, -14, 3), -1.0, 1e-12);
    // One point, or none, gives 0.
    EXPECT_EQ(CorrelationCoeff(1, 1, 1, 1, 1, 1), 0.0);
    EXPECT_EQ(CorrelationCoeff(0, 0, 0, 0, 0, 0), 0.0);
}

}  // namespace

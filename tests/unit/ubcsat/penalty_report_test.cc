// The clause penalty reports: normalisations, integer output, the
// every-local-minimum mode, the summary after the last run and the one line
// of an algorithm without penalties.
#include "weighting_util.hh"

namespace {

using namespace ubcsat;
using namespace weighting_test;
using ubcsat_test::ReadFile;
using ubcsat_test::TempPath;
using ubcsat_test::TestInstance;

// Checks the four clause penalty reports by running a full search through RunWithReports and
// parsing what each report wrote to its file. RunWithReports registers the reports itself, parses
// the command line, then forces the normalisation and every-local-minimum switches from a Settings
// value, runs with a fixed seed and returns the four texts in the order penalty, penmean,
// penstddev, pencv. Lines and Fields split that text into rows and whitespace-separated fields,
// which the tests compare with expected headers, column counts, normalisations and summary
// statistics. A default Settings means base normalisation only.
struct Settings {
    bool base = true, fraction = false, everylm = false;
};

// Runs an algorithm over the instance with the named penalty reports written
// to files; returns each report's text.
std::vector<std::string> RunWithReports(const std::vector<std::string>& args, TestInstance& inst, Settings set, uint32_t runs,
                             const std::vector<const char*>& reports) {
    SetupUBCSAT();
    AddAlgorithms();
    AddParameters();
    AddDataTriggers();
    AddReportTriggers();
    std::vector<std::string> paths;
    // The penalty report and the three statistics reports share the same two normalisation flags,
    // so every report registers both.
    const char* kBase = "Re-normalise to base so an untouched clause is equal to 1";
    const char* kFraction = "Re-normalise to total so sum of all penalties equals 1";
    struct Def {
        const char* name;
        const char* triggers;
        typeREPORT** global;
    };
    const Def defs[] = {{"penalty", "ReportPenaltyPrint", &pRepPenalty},
                        {"penmean", "ReportPenMeanPrint", &pRepPenMean},
                        {"penstddev", "ReportPenStddevPrint", &pRepPenStddev},
                        {"pencv", "ReportPenCVPrint", &pRepPenCV}};
    for (const Def& d : defs) {
        std::string path = TempPath(d.name);
        paths.push_back(path);
        typeREPORT* r = CreateReport(d.name, d.name, "", path.c_str(), d.triggers);
        AddReportParmBool(r, kBase, &bReportPenaltyReNormBase, true);
        AddReportParmBool(r, kFraction, &bReportPenaltyReNormFraction, false);
        // Only the penalty report takes the every-local-minimum switch; the statistics reports
        // have no such mode.
        if (d.global == &pRepPenalty) {
            AddReportParmBool(r, "Print penalties every local min (0=end of run only)", &bReportPenaltyEveryLM,
                              false);
        }
        *d.global = r;
        // A report is turned on when its name appears in the requested list; the others are still
        // created and write their files.
        for (const char* want : reports) r->bRequested |= strcmp(want, d.name) == 0;
    }
    std::vector<std::string> all = {"ubcsat"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("-q");
    std::vector<char*> argv;
    for (std::string& s : all) argv.push_back(s.data());
    ParseAllParameters(int(argv.size()), argv.data());
    // These assignments come after ParseAllParameters so the Settings value wins over the
    // registered defaults.
    bReportPenaltyReNormBase = set.base;
    bReportPenaltyReNormFraction = set.fraction;
    bReportPenaltyEveryLM = set.everylm;
    ActivateAlgorithmTriggers();
    ActivateReportTriggers();
    inst.Install();
    iNumRuns = runs;
    // A fixed seed makes each run repeat exactly, so the step counts and penalties the tests read
    // stay the same.
    RandomSeed(21);
    RunEventLoop();
    CloseReports();
    std::vector<std::string> texts;
    // The files are read and deleted before FreeRAM, in the fixed order penalty, penmean,
    // penstddev, pencv.
    for (uint32_t j = 0; j < 4; j++) {
        texts.push_back(ReadFile(paths[j]));
        remove(paths[j].c_str());
    }
    FreeRAM();
    return texts;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    for (std::string f; ss >> f;) fields.push_back(f);
    return fields;
}

// Random 3-SAT without a solution in reach, plus the tautology (1 -1) as the
// last clause: never false, never raised.
TestInstance Hard() {
    // A fixed generator seed gives every test the same instance.
    std::mt19937 gen(12);
    TestInstance inst = RandomKSat(20, 160, 3, gen);
    inst.clauses.push_back({1, -1});
    return inst;
}

// A cutoff of 300 steps is what the Step # column of a run shows when no solution is found.
const std::vector<std::string> kSaps = {"-alg", "saps", "-ps", "0.5", "-cutoff", "300"};
const std::vector<std::string> kPaws = {"-alg", "paws", "-cutoff", "300"};

TEST(UbcsatPenaltyReports, BaseNormalisationShowsAnUntouchedClauseAsOne) {
    TestInstance inst = Hard();
    for (const auto& args : {kSaps, kPaws}) {
        auto lines = Lines(RunWithReports(args, inst, Settings{}, 1, {"penalty"})[0]);
        // One header, one row for the single run, then the Mean, Stddev and CV summary lines make
        // five.
        ASSERT_EQ(lines.size(), 5u) << args[1];
        EXPECT_EQ(lines[0], "# Run ID | Step # | Solution Found? | Best # false (or weighted best) | Penalty[0] "
                            "Penalty[1]...");
        auto row = Fields(lines[1]);
        // Four leading columns plus 161 penalties: the 160 random clauses and the tautology.
        ASSERT_EQ(row.size(), 4u + 161u);
        EXPECT_EQ(row[0], "1");
        EXPECT_EQ(row[1], "300");
        // Solution Found? is 0, and the Step # of 300 shows the run stopped at the cutoff.
        EXPECT_EQ(row[2], "0");
        // The last column is the tautology, whose penalty never changes, so base normalisation
        // prints it as 1.
        EXPECT_EQ(row.back(), "1") << args[1];
        EXPECT_EQ(lines[2].rfind("# Mean ", 0), 0u);
    }
}

TEST(UbcsatPenaltyReports, FractionRowsSumToOne) {
    TestInstance inst = Hard();
    for (const auto& args : {kSaps, kPaws}) {
        auto lines = Lines(RunWithReports(args, inst, Settings{true, true, false}, 1, {"penalty"})[0]);
        auto row = Fields(lines[1]);
        double sum = 0;
        // Fields from index 4 on are the penalties; the four before them are run data.
        for (size_t k = 4; k < row.size(); k++) sum += std::stod(row[k]);
        EXPECT_NEAR(sum, 1.0, 1e-9) << args[1];
    }
}

TEST(UbcsatPenaltyReports, IntegerPenaltiesWithoutNormalisation) {
    TestInstance inst = Hard();
    auto lines = Lines(RunWithReports(kPaws, inst, Settings{false, false, false}, 1, {"penalty"})[0]);
    auto row = Fields(lines[1]);
    bool raised = false;
    for (size_t k = 4; k < row.size(); k++) {
        // Without normalisation the penalties print as plain integers with no decimal point or
        // sign.
        EXPECT_EQ(row[k].find_first_not_of("0123456789"), std::string::npos) << row[k];
        // At least one clause must differ from 1, showing PAWS really raised penalties during the
        // run.
        raised |= row[k] != "1";
    }
    EXPECT_TRUE(raised);
}

TEST(UbcsatPenaltyReports, EveryLocalMinimumMode) {
    TestInstance inst = Hard();
    auto lines = Lines(RunWithReports(kPaws, inst, Settings{true, false, true}, 2, {"penalty"})[0]);
    // Two runs of 300 steps reach many local minima, so far more than ten lines are expected.
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "# Run ID | Step # | Local Min # | Penalty[0] Penalty[1]...");
    uint64_t expected = 1;
    uint32_t run = 1;
    for (size_t k = 1; k < lines.size(); k++) {
        auto row = Fields(lines[k]);
        // This mode has three leading columns (run, step, local minimum number) before the 161
        // penalties.
        ASSERT_EQ(row.size(), 3u + 161u) << lines[k];
        // When the run ID changes the local minimum counter must start again at 1, e.g. run 1 rows
        // 1,2,3 then run 2 rows 1,2.
        if (std::stoul(row[0]) != run) run++, expected = 1;
        EXPECT_EQ(std::stoull(row[2]), expected++);
    }
    EXPECT_EQ(run, 2u);
}

// Three runs: three rows, then the summary once, over a count of 3.
TEST(UbcsatPenaltyReports, SummaryAfterTheLastRun) {
    TestInstance inst = Hard();
    auto texts = RunWithReports(kSaps, inst, Settings{}, 3, {"penalty", "penmean"});
    for (int which : {0, 1}) {
        auto lines = Lines(texts[which]);
        // Header, three run rows, then Mean, Stddev and CV lines, giving seven.
        ASSERT_EQ(lines.size(), 7u) << texts[which];
        // Penalty rows carry four leading columns while penmean rows carry one, so clause c sits
        // at a different field in each.
        size_t first = which == 0 ? 4 : 1;
        // Checks the first clause, one in the middle and the last, the tautology.
        for (size_t c : {0ul, 5ul, 160ul}) {
            double sum = 0, sum2 = 0;
            for (size_t r = 1; r <= 3; r++) {
                double x = std::stod(Fields(lines[r])[first + c]);
                sum += x, sum2 += x * x;
            }
            // Summary lines start with a marker and a label, so clause c is at field 2 + c.
            EXPECT_NEAR(std::stod(Fields(lines[4])[2 + c]), sum / 3, 1e-9);
            double var = (sum2 - sum * sum / 3) / 2;  // the sample variance
            // The max guards against rounding making the variance slightly negative, e.g. for the
            // tautology whose three values are identical.
            EXPECT_NEAR(std::stod(Fields(lines[5])[2 + c]), std::sqrt(std::max(0.0, var)), 1e-6);
        }
        EXPECT_EQ(Fields(lines[4])[1], "Mean");
        EXPECT_EQ(Fields(lines[5])[1], "Stddev");
        EXPECT_EQ(Fields(lines[6])[1], "CV");
    }
}

TEST(UbcsatPenaltyReports, AlgorithmWithoutPenaltiesPrintsOneLine) {
    TestInstance inst = Hard();
    const char* kLine = "# No Output... current algorithm does not have penalties\n";
    auto texts = RunWithReports({"-alg", "walksat", "-cutoff", "200"}, inst, Settings{}, 3,
                     {"penalty", "penmean", "penstddev", "pencv"});
    // Every requested report, including the three statistics reports, prints only this single
    // line.
    for (const std::string& t : texts) EXPECT_EQ(t, kLine);
}

}  // namespace

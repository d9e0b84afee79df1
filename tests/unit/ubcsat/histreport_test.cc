// The histogram, count and mobility report printers on hand-set counters:
// bias fractions, the quality grid only when its report is active, mobility
// normalisation and windows without values, the fixed-window frequency sums
// and the three variable-age formats.
#include <cstdio>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;

// A report writing to a temporary file; Text() returns what was written.
struct FileReport {
    typeREPORT rep{};
    FileReport() {
        rep.fileOutput = tmpfile();
        rep.bActive = true;
        sColSepString = const_cast<char*>(" ");
        sCommentString = const_cast<char*>("#");
        iRun = 1;
    }
    ~FileReport() { fclose(rep.fileOutput); }
    std::string Text() {
        fflush(rep.fileOutput);
        rewind(rep.fileOutput);
        std::string s;
        int c;
        while ((c = fgetc(rep.fileOutput)) != EOF) s += char(c);
        return s;
    }
};

TEST(HistReports, BiasFractionOfFinalValue) {
    FileReport f;
    pRepBiasCounts = &f.rep;
    bReportClean = true;
    iNumVars = 3;
    std::vector<uint64_t> falses = {0, 10, 0, 10}, trues = {0, 30, 0, 30};
    std::vector<uint8_t> value = {0, 1, 0, 0};
    aBiasFalseCounts = falses.data();
    aBiasTrueCounts = trues.data();
    aVarValue = value.data();
    ReportBiasCountsPrint();
    EXPECT_EQ(f.Text(), "1 10 30 0.7500 0 0 0.0000 10 30 0.2500\n");
}

TEST(HistReports, QualityGridOnlyWhenItsReportIsActive) {
    FileReport f;
    pRepSQGrid = &f.rep;
    bReportClean = true;
    std::vector<uint32_t> grid = {4, 2};
    aSQGrid = grid.data();
    iNumLogDistValues = 2;
    f.rep.bActive = false;
    ReportSQGridPrint();
    f.rep.bActive = true;
    iRun = 1;
    ReportSQGridPrint();
    EXPECT_EQ(f.Text(), "1 4 2\n");
}

TEST(HistReports, MobilityNormalisedAndWindowsWithoutValue) {
    FileReport f;
    pRepMobility = &f.rep;
    bReportClean = true;
    iNumVars = 5;
    // Sums giving a mean equal to the window over 20 steps.
    std::vector<double> sums(8, 0.0);
    for (uint32_t w = 1; w <= 7; w++) sums[w] = double(w) * double(20 - w);
    aMobilityWindowSum = sums.data();
    iReportMobilityDisplay = 7;
    bReportMobilityNormalized = true;
    iStep = 20;
    ReportMobilityPrint();
    EXPECT_EQ(f.Text(), "1 1 1 1 1 1 1.2 1.4\n");

    // A run of 3 steps: windows 3 and beyond had no value and show 0.
    FileReport g;
    pRepMobility = &g.rep;
    std::vector<double> few = {0, 2, 1, 0, 0, 0};
    aMobilityWindowSum = few.data();
    iReportMobilityDisplay = 5;
    bReportMobilityNormalized = false;
    iStep = 3;
    ReportMobilityPrint();
    EXPECT_EQ(g.Text(), "1 1 1 0 0 0\n");
}

TEST(HistReports, FixedWindowFrequencySums) {
    FileReport f;
    pRepMobFixedFreq = &f.rep;
    bReportClean = true;
    iMobFixedWindow = 3;
    bMobilityFixedIncludeStart = false;
    std::vector<uint32_t> freq = {1, 4, 2, 1};
    aMobilityFixedFrequencies = freq.data();
    iStep = 11;  // 8 steps after the window
    ReportMobFixedFreqPrint();
    EXPECT_EQ(f.Text(), "1 0 1 0.125 0.125\n1 1 4 0.5 0.625\n1 2 2 0.25 0.875\n1 3 1 0.125 1\n");
}

TEST(HistReports, VariableAgeFormats) {
    const char* want[] = {"1 2 0 6\n", "1 20 0 60\n", "1 2 2 8\n"};
    std::vector<uint64_t> freq = {0, 2, 0, 6};
    aVarAgeFrequency = freq.data();
    iMaxVarAgeFrequency = 3;
    iStep = 10;
    for (uint32_t format = 0; format < 3; format++) {
        FileReport f;
        pRepVarAgeFreq = &f.rep;
        bReportClean = true;
        iRepVarAgeFreqFormat = format;
        ReportVarAgeFreqPrint();
        EXPECT_EQ(f.Text(), want[format]) << format;
    }
}

TEST(HistReports, HeadersAtFirstRunAndRclean) {
    FileReport f;
    pRepFlipCounts = &f.rep;
    iNumVars = 2;
    std::vector<uint64_t> flips = {5, 1, 2};
    aFlipCounts = flips.data();
    bReportClean = false;
    ReportFlipCountsPrint();
    iRun = 2;
    ReportFlipCountsPrint();
    EXPECT_EQ(f.Text(),
              "#  Run ID | FlipCount[0] (NullFlips) | FlipCount[1] | FlipCount[2]...\n1 5 1 2\n2 5 1 2\n");
}

// A report title longer than the scratch buffer is cut, never written past it.
TEST(HelpListings, LongReportTitleStaysInBuffer) {
    FileReport f;
    pRepHelp = &f.rep;
    typeREPORT r{};
    std::string name(300, 'x');
    r.sID = name.data();
    r.sDescription = const_cast<char*>("d");
    r.sVerboseDescription = const_cast<char*>("one~two");
    HelpPrintReport(&r);
    std::string title = "-r " + std::string(124, 'x');
    EXPECT_EQ(f.Text(), title + "\n" + std::string(127, '=') + "\n    d\n\n    one\n    two\n\n\n");
}

}  // namespace

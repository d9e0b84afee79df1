// The DIMACS reader: weights by file and algorithm kind, comments, warnings,
// blocks of literals (clauses moved whole, longer clauses), and every fatal
// message of malformed input.
#include <cstring>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Reads text as the instance file; the error report (standard error) is
// captured into *messages.
void Read(const std::string& text, bool weighted, std::string* messages = nullptr, uint32_t target = 0) {
    // The file is written fresh for each call and deleted at the end, so every read sees only the
    // given text.
    std::string path = TempPath("instance");
    WriteFile(path, text);
    SetupUBCSAT();
    SetString(&sFilenameIn, path.c_str());
    bWeighted = weighted;
    // The globals are set after SetupUBCSAT, right before the read; iTotalClauseWeight is zeroed
    // so the totals checked afterwards start from nothing for this read.
    iTarget = target;
    iTotalClauseWeight = 0;
    ::testing::internal::CaptureStderr();
    ReadCNF();
    // Standard error is captured only around ReadCNF, so *messages holds just what the read
    // printed there.
    std::string err = ::testing::internal::GetCapturedStderr();
    if (messages != nullptr) *messages = err;
    remove(path.c_str());
}

// Turns the stored literals back into signed DIMACS numbers: the variable is lit >> 1 and a set
// low bit means negated, so 5 gives -2 and 6 gives 3.
std::vector<std::vector<int>> Clauses() {
    std::vector<std::vector<int>> out;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        std::vector<int> cl;
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t lit = pClauseLits[c][j];
            cl.push_back(lit & 1 ? -int(lit >> 1) : int(lit >> 1));
        }
        out.push_back(cl);
    }
    return out;
}

TEST(UbcsatReader, WeightsByFileAndAlgorithm) {
    std::string err;
    // Read without weighting, the .wcnf weights 7 and 9 are dropped and only the literals remain;
    // the clause 9 3 0 is the unit {3}, hence the second warning.
    Read("c hello\np wcnf 3 2 100\n7 1 -2 0\n9 3 0\n", false, &err);
    EXPECT_EQ(Clauses(), (std::vector<std::vector<int>>{{1, -2}, {3}}));
    EXPECT_EQ(err, "# Warning! reading .wcnf file and ignoring all weights\n"
                   "# Warning! Unit clause detected: consider using a pre-processor\n");
    // With weighting the same file keeps each first number as the clause weight: 7 + 9 = 16, and
    // no warning at all.
    Read("p wcnf 3 2 100\n7 1 -2 0\n9 3 0\n", true, &err);
    EXPECT_EQ(aClauseWeight[0], 7u);
    EXPECT_EQ(aClauseWeight[1], 9u);
    EXPECT_EQ(iTotalClauseWeight, 16u);
    EXPECT_EQ(err, "");
    // Clause ends come from the 0 tokens, not from line breaks: 1 -2 0 3 0 holds two clauses and
    // -1 carries on into the next line. Each of the three clauses weighs 1, there are five
    // literals in all, and the longest clause has two.
    Read("p cnf 3 3\n1 -2 0 3 0\n-1\n-3 0\n", true, &err);
    EXPECT_EQ(Clauses(), (std::vector<std::vector<int>>{{1, -2}, {3}, {-1, -3}}));
    EXPECT_EQ(iTotalClauseWeight, 3u);
    EXPECT_EQ(err, "# Warning! reading .cnf file and setting all weights = 1\n");
    EXPECT_EQ(iNumLits, 5u);
    EXPECT_EQ(iMaxClauseLen, 2u);
    EXPECT_EQ(iVARSTATELen, 1u);
}

TEST(UbcsatReader, CommentsAndWarnings) {
    std::string err;
    // The comment line falls inside a clause: 1 and 2 still form the one clause {1, 2}, and the
    // comment is reported with its text.
    Read("p cnf 2 2\n1\nc between\n 2 0\n-1 0\n", false, &err);
    EXPECT_EQ(Clauses(), (std::vector<std::vector<int>>{{1, 2}, {-1}}));
    EXPECT_EQ(err, "# Warning: Ingoring comment line mid instance:\n   c between\n"
                   "# Warning! Unit clause detected: consider using a pre-processor\n");
    // An unknown line before the header is skipped with a warning, and the header after it is
    // still found.
    Read("x junk\np cnf 2 2\n1 0\n2 0\n", false, &err, 1);  // target 1: no unit warning
    EXPECT_EQ(err, "# Warning: Ignoring line in input file:\n   x junk\n");
    // The unit clause {1} draws no unit warning in this weighted read; only the weights warning
    // appears.
    Read("p cnf 2 1\n1 0\n", true, &err);
    EXPECT_EQ(err, "# Warning! reading .cnf file and setting all weights = 1\n");
    // bReportClean silences the same warnings; it is set back afterwards so it does not carry over
    // to later tests.
    bReportClean = true;
    Read("x junk\np cnf 2 2\n1 0\n2 0\n", false, &err);
    EXPECT_EQ(err, "");
    bReportClean = false;
}

TEST(UbcsatReader, ClausesStayWholeInTheirBlocks) {
    std::string text = "p cnf 9 3\n";
    // The first clause alternates -2 and 1, starting with -2, for three literals fewer than a
    // block, so the five-literal clause after it cannot fit in the three slots left.
    for (uint32_t k = 0; k < LITSPERBLOCK - 3; k++) text += k % 2 ? "1 " : "-2 ";
    text += "0\n3 4 5 6 7 0\n";
    // A clause longer than a block.
    for (uint32_t k = 0; k < LITSPERBLOCK + 1000; k++) text += std::to_string(1 + k % 9) + " ";
    text += "0\n";
    Read(text, false);
    ASSERT_EQ(iNumClauses, 3u);
    EXPECT_EQ(aClauseLen[0], LITSPERBLOCK - 3);
    // The literals 3 4 5 6 7 come back encoded as twice the variable: 6, 8, 10, 12, 14.
    EXPECT_EQ(std::vector<uint32_t>(pClauseLits[1], pClauseLits[1] + 5), (std::vector<uint32_t>{6, 8, 10, 12, 14}));
    // The second clause does not follow the first one's last literal: it was placed whole in a new
    // block rather than split across two.
    EXPECT_NE(pClauseLits[1], pClauseLits[0] + aClauseLen[0]);  // moved to a new block
    EXPECT_EQ(aClauseLen[2], LITSPERBLOCK + 1000);
    // Even the clause longer than a block is stored as one run of literals, each 1 + k % 9 encoded
    // as twice itself.
    for (uint32_t k = 0; k < aClauseLen[2]; k++) ASSERT_EQ(pClauseLits[2][k], 2 * (1 + k % 9)) << k;
    // The first literal -2, stored as 5, is still in place after later blocks were made, so the
    // earlier block was left untouched.
    EXPECT_EQ(pClauseLits[0][0], 5u);
}

// Backslash-escapes each regex special character so the expected message is matched literally; the
// brackets in "clause [1]" would otherwise form a character class.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (strchr("[]().\\*+?^$|{}", ch) != nullptr) out += '\\';
        out += ch;
    }
    return out;
}

TEST(UbcsatReaderDeathTest, MalformedInput) {
    struct Case {
        const char* text;
        bool weighted;
        const char* message;
    };
    // Each case must end the process with exit code 1 and exactly its message. The cases cover
    // headers with missing, zero or oversized counts, an empty clause, out-of-range literals, and
    // a clause cut off at the end of the file. They also cover tokens that are not numbers or do
    // not fit, and weights that fail and are then read again as literals.
    const Case cases[] = {
        {"", false, "Error: invalid instance file\n"},
        {"c only a comment\n", false, "Error: invalid instance file\n"},
        {"p cnf 0 0\n", false, "Error: invalid instance file\n"},
        {"p cnf 3\n", false, "Error: invalid instance file\n"},
        {"p cnf 0 2\n1 0\n", false, "Error: invalid instance file\n"},
        {"p cnf 99999999999 1\n1 0\n", false, "Error: invalid instance file\n"},
        {"p wcnf 2\n", true, "Error: invalid instance file\n"},
        {"p cnf 2 2\n1 0\n0\n", false, "Error: Reading .cnf, clause [1] is empty\n"},
        // The messages show the number as the file has it.
        {"p cnf 2 2\n1 0\n-3 0\n", false, "Error: Invalid Literal [-3] in clause [1]\n"},
        {"p cnf 2 1\n007 0\n", false, "Error: Invalid Literal [007] in clause [0]\n"},
        {"p cnf 2 2\n1 0\n2\n", false, "Error reading instance. at clause [1]\n"},
        {"p cnf 2 1\n1 x 0\n", false, "Error reading instance at clause [0]\n  at or near: x 0\n\n"},
        {"p cnf 2 1\n1 99999999999 0\n", false, "Error reading instance at clause [0]\n  at or near: 99999999999 0\n\n"},
        {"p cnf 2 1\n1 -2147483648 0\n", false,
         "Error reading instance at clause [0]\n  at or near: -2147483648 0\n\n"},
        {"p cnf 2 1\n1\n2147483648", false, "Error reading instance at clause [0]\n  at or near: 2147483648\n"},
        // A negative weight: a warning, then read as the first literal.
        {"p wcnf 2 1 9\n-5 1 0\n", true,
         "# Error reading clause weight at clause [0]\n  at or near: -5 1 0\n\n"
         "Error: Invalid Literal [-5] in clause [0]\n"},
        {"p wcnf 2 1 9\n-5 1 0\n", false,
         "# Warning! reading .wcnf file and ignoring all weights\nError: Invalid Literal [-5] in clause [0]\n"},
        // A weight that is no number: a warning, then read again as a literal.
        {"p wcnf 2 1 9\nx 1 0\n", true,
         "# Error reading clause weight at clause [0]\n  at or near: x 1 0\n\n"
         "Error reading instance at clause [0]\n  at or near: x 1 0\n\n"},
    };
    // Each case gets its own file; EXPECT_EXIT runs the read in a child process and matches the
    // whole of its standard error, anchored by ^ and $.
    for (const Case& c : cases) {
        std::string path = TempPath("bad");
        WriteFile(path, c.text);
        EXPECT_EXIT(
            {
                SetupUBCSAT();
                SetString(&sFilenameIn, path.c_str());
                bWeighted = c.weighted;
                iTarget = 1;  // no unit-clause warning before the message
                ReadCNF();
            },
            ::testing::ExitedWithCode(1), "^" + Escaped(c.message) + "$")
            << c.text;
        remove(path.c_str());
    }
}

TEST(UbcsatReader, OversizedWeightReadsAsOne) {
    std::string err;
    // The first weight is more than 64 bits can hold. The reader prints a weight error that is not
    // fatal, uses 1 for that clause, and reads the next clause's weight 5 as usual.
    Read("p wcnf 2 2 9\n99999999999999999999 1 0\n5 2 0\n", true, &err);
    EXPECT_EQ(aClauseWeight[0], 1u);
    EXPECT_EQ(aClauseWeight[1], 5u);
    EXPECT_EQ(err, "# Error reading clause weight at clause [0]\n  at or near: 99999999999999999999 1 0\n\n");
}

}  // namespace

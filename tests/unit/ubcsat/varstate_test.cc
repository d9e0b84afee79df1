// Packed assignments, lists of them and the local-minimum test.
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Packs the assignment given as "0"/"1" characters, one per variable.
VARSTATE Packed(const char* text) {
    // Allocates one packed state of iVARSTATELen bytes; a rejected string fails the test but the
    // state is still returned.
    VARSTATE state = NewVarState();
    EXPECT_TRUE(SetCurVarStateString(state, text)) << text;
    return state;
}

TEST(UbcsatVarState, PackingFirstVariableInTheTopBit) {
    TestInstance inst{9, {}};
    SetupUBCSAT();
    inst.Install();
    // Nine variables need (9 + 7) / 8 = 2 bytes.
    ASSERT_EQ(iVARSTATELen, 2u);
    std::vector<uint8_t> values(10, 0);
    values[9] = 1;
    // aVarValue is indexed from variable 1, so element 0 is never read.
    aVarValue = values.data();
    VARSTATE state = NewVarState();
    SetCurVarState(state);
    EXPECT_EQ(state[0], 0);
    EXPECT_EQ(state[1], 0x80);  // variable 9: bit 7 of byte 1
    values = {0, 1, 0, 0, 0, 0, 0, 0, 1, 1};
    SetCurVarState(state);
    // Variable 1 is bit 7 of byte 0 (0x80) and variable 8 is bit 0 (0x01), giving 0x81.
    EXPECT_EQ(state[0], 0x81);
    EXPECT_EQ(state[1], 0x80);

    std::vector<uint8_t> back(10, 7);
    SetArrayFromVarState(back.data(), Packed("110000011"));
    // Element 0 keeps its 7: only variables 1 to 9 are written.
    EXPECT_EQ(back, (std::vector<uint8_t>{7, 1, 1, 0, 0, 0, 0, 0, 1, 1}));
    // The two strings differ at variables 1, 7 and 9.
    EXPECT_EQ(HammingDistVarState(Packed("110000011"), Packed("010000110")), 3u);
    // A null state is taken as the full variable count away.
    EXPECT_EQ(HammingDistVarState(nullptr, state), 9u);
    EXPECT_EQ(aNumOnes[0], 0u);
    // 0xb7 is 10110111, six set bits.
    EXPECT_EQ(aNumOnes[0xb7], 6u);
    EXPECT_EQ(aNumOnes[255], 8u);
}

TEST(UbcsatVarState, StateStrings) {
    TestInstance inst{3, {}};
    SetupUBCSAT();
    inst.Install();
    struct Case {
        const char* text;
        bool ok;
        uint8_t byte;
        const char* warning;
    } cases[] = {
        {"101", true, 0xa0, ""},
        {"1011", true, 0xa0, ""},  // characters after the last variable are ignored
        {"10", false, 0x80, "Warning! Ignoring variable state string: (too short) 10 \n"},
        {"1x1", false, 0x80, "Warning! Ignoring variable state string: (invalid input) 1x1 \n"},
        {"01 ", false, 0x40, "Warning! Ignoring variable state string: (invalid input) 01  \n"},
    };
    for (const Case& c : cases) {
        VARSTATE state = NewVarState();
        // Starting from 0xff shows that the call clears the byte before setting bits, even when it
        // then rejects the string.
        state[0] = 0xff;
        ::testing::internal::CaptureStderr();
        // A rejected string still keeps the bits read before the fault: "1x1" leaves 0x80, and "01
        // " leaves 0x40.
        EXPECT_EQ(SetCurVarStateString(state, c.text), c.ok) << c.text;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning) << c.text;
        EXPECT_EQ(state[0], c.byte) << c.text;
    }
}

TEST(UbcsatVarState, ListsAndTheClosestAssignment) {
    TestInstance inst{6, {}};
    SetupUBCSAT();
    inst.Install();
    // vslUnique is a list head whose empty state holds no assignment.
    typeVARSTATELIST& list = vslUnique;
    EXPECT_FALSE(IsVarStateInList(&list, Packed("000000")));
    EXPECT_FALSE(IsVarStateInList(nullptr, Packed("000000")));
    EXPECT_EQ(FindClosestVarState(nullptr, nullptr), nullptr);

    VARSTATE a = Packed("111000");
    EXPECT_TRUE(AddUniqueToVarStateList(&list, a));
    EXPECT_FALSE(AddUniqueToVarStateList(&list, Packed("111000")));  // one copy of equal assignments
    EXPECT_NE(list.vsCurrent, a);                                     // the list keeps copies
    EXPECT_TRUE(AddUniqueToVarStateList(&list, Packed("000111")));
    EXPECT_TRUE(AddUniqueToVarStateList(&list, Packed("110001")));
    // the head keeps the first, the others follow in reverse order of insertion
    std::vector<uint8_t> firstbytes;
    for (typeVARSTATELIST* node = &list; node != nullptr; node = node->pNext) firstbytes.push_back(node->vsCurrent[0]);
    // 111000 packs to 0xe0, 110001 to 0xc4 and 000111 to 0x1c.
    EXPECT_EQ(firstbytes, (std::vector<uint8_t>{0xe0, 0xc4, 0x1c}));

    // 100100 is 3 away from each of them: the first in list order wins.
    VARSTATE probe = Packed("100100");
    for (typeVARSTATELIST* node = &list; node != nullptr; node = node->pNext) {
        EXPECT_EQ(HammingDistVarState(probe, node->vsCurrent), 3u);
    }
    EXPECT_EQ(FindClosestVarState(&list, probe), list.vsCurrent);
    // 110011 is 1 away from 110001 and 3 from the others, so the second node wins.
    EXPECT_EQ(FindClosestVarState(&list, Packed("110011")), list.pNext->vsCurrent);
    // only a distance below the variable count is taken
    EXPECT_EQ(FindClosestVarState(&list, nullptr), nullptr);
    typeVARSTATELIST far = {Packed("111111"), nullptr};
    VARSTATE zero = Packed("000000");
    // Nothing below the variable count: the probe itself comes back.
    EXPECT_EQ(FindClosestVarState(&far, zero), zero);

    EXPECT_FALSE(IsVarStateEqual(nullptr, zero));
    EXPECT_FALSE(IsVarStateInList(&list, nullptr));
    iVARSTATELen = 0;
    // With zero bytes to compare, any two non-null states count as equal.
    EXPECT_TRUE(IsVarStateEqual(a, zero));
}

TEST(UbcsatVarStateDeathTest, EmptyLengthAndMissingList) {
    SetupUBCSAT();
    // The message is matched on standard error, and the child must exit with status 1.
    EXPECT_EXIT(NewVarState(), ::testing::ExitedWithCode(1), "^Unexpected Error: iVARSTATELen = 0\n$");
    iVARSTATELen = 1;
    EXPECT_EXIT(AddToVarStateList(nullptr, NewVarState()), ::testing::ExitedWithCode(1),
                "^Unexpected Error: invalid VARSTATELIST\n$");
}

TEST(UbcsatVarState, LocalMinimum) {
    struct Case {
        std::vector<std::vector<int>> clauses;
        std::vector<uint64_t> weights;
        std::vector<uint8_t> values;  // from variable 1
        bool unweighted, weighted;
    } cases[] = {
        // every flip is sideways
        {{{1}, {-1}}, {5, 5}, {1}, true, true},
        {{{1, 2}, {-1, -2}}, {1, 1}, {1, 0}, true, true},
        // a heavier false clause makes the sideways flip an improvement
        {{{1}, {-1}}, {1, 2}, {1}, true, false},
        // flipping 2 satisfies (2) and breaks nothing
        {{{1}, {2}, {-1, 2}}, {1, 1, 1}, {1, 0}, false, false},
        {{{1, 1}, {-1}}, {1, 1}, {1}, false, false},  // (1 1) counts two true literals: no break
        {{{1}, {1}, {-1}}, {1, 1, 5}, {1}, true, false},
    };
    for (const Case& c : cases) {
        TestInstance inst{uint32_t(c.values.size()), c.clauses, c.weights};
        SetupUBCSAT();
        AddDataTriggers();
        inst.Install();
        // The default procedures supply the scores and false-clause counts that IsLocalMinimum
        // reads.
        ActivateTriggers("DefaultProcedures");
        RunProcedures(StageCreateData);
        RunProcedures(StageCreateStateInfo);
        // The values start at index 1, after the unused slot 0.
        std::copy(c.values.begin(), c.values.end(), aVarValue + 1);
        // Counts the true literals, false clauses and scores from the copied assignment.
        RunProcedures(StageInitStateInfo);
        // On failure, the pointer difference prints the case's index.
        EXPECT_EQ(IsLocalMinimum(false), c.unweighted) << &c - cases;
        EXPECT_EQ(IsLocalMinimum(true), c.weighted) << &c - cases;
    }
}

}  // namespace

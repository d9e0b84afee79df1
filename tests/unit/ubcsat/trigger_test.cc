// Event points, item lists and trigger activation.
#include <string>
#include <utility>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Shared by the tests of this file: each Proc<N> appends its N, so the vector shows which
// procedures ran and in what order.
std::vector<int> calls;

// Each N makes a distinct function, so tests can tell procedures apart by their addresses.
template <int N>
void Proc() {
    calls.push_back(N);
}

// Each test's own triggers; the procedures record the order of their calls.
void ActivateLater() { ActivateTriggers("Late"); }

// Early's procedure activates Late at the same point while that point is running; Late still runs
// in the same pass, so the count is read afresh on every iteration, and the loop index ends at 2,
// one past the last procedure.
TEST(UbcsatEventPoints, ListsAreReadAgainWhileAPointRuns) {
    SetupUBCSAT();
    CreateTrigger("Early", StagePostStep, ActivateLater, "", "");
    CreateTrigger("Late", StagePostStep, Proc<2>, "", "");
    ActivateTriggers("Early");
    ASSERT_EQ(aNumActiveProcedures[StagePostStep], 1u);
    RunProcedures(StagePostStep);
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(aNumActiveProcedures[StagePostStep], 2u);
    EXPECT_EQ(iRunProceduresLoop, 2u);

    iRunProceduresLoop = 7;
    // An event point with no procedures leaves the shared loop index as it was.
    RunProcedures(StageFlip);  // empty point: index untouched
    EXPECT_EQ(iRunProceduresLoop, 7u);

    ClearActiveProcedures();
    for (uint32_t e = 0; e < NUMEVENTPOINTS; e++) EXPECT_EQ(aNumActiveProcedures[e], 0u);
    calls.clear();
    RunProcedures(StagePostStep);
    EXPECT_TRUE(calls.empty());
}

// Activating A first activates B and C, its dependencies, so B's procedure comes before A's at
// StageFlip and C's lands at StageInitVars; repeating A and adding Shared, which uses B's
// procedure, adds nothing new, yet Shared is still marked active.
TEST(UbcsatTriggers, ActivationOrderDependenciesAndSharing) {
    SetupUBCSAT();
    CreateTrigger("A", StageFlip, Proc<1>, "B,C", "");
    CreateTrigger("B", StageFlip, Proc<2>, "", "");
    CreateTrigger("C", StageInitVars, Proc<3>, "B", "");
    CreateTrigger("Shared", StageFlip, Proc<2>, "", "");  // same procedure as B
    CreateTrigger("D", StageFlip, Proc<4>, "", "");
    ActivateTriggers("A");
    ActivateTriggers("A,Shared,A");
    ASSERT_EQ(aNumActiveProcedures[StageFlip], 2u);
    EXPECT_EQ(aActiveProcedures[StageFlip][0], Proc<2>);
    EXPECT_EQ(aActiveProcedures[StageFlip][1], Proc<1>);
    ASSERT_EQ(aNumActiveProcedures[StageInitVars], 1u);
    EXPECT_TRUE(aTriggers[FindItem(&listTriggers, "Shared")].bActive);

    // Deactivating the shared procedure removes it for both triggers, and the
    // deactivated trigger stays off for good.
    ActivateTriggers("D");
    // Removal goes by procedure, so Proc<2> leaves even though B, which also uses it, was never
    // deactivated; the remaining order, Proc<1> then Proc<4>, is kept.
    DeActivateTriggers("Shared");
    ASSERT_EQ(aNumActiveProcedures[StageFlip], 2u);
    EXPECT_EQ(aActiveProcedures[StageFlip][0], Proc<1>);
    EXPECT_EQ(aActiveProcedures[StageFlip][1], Proc<4>);
    uint32_t shared = FindItem(&listTriggers, "Shared");
    EXPECT_TRUE(aTriggers[shared].bDisabled);
    EXPECT_FALSE(aTriggers[shared].bActive);
    ActivateTriggers("Shared");
    EXPECT_EQ(aNumActiveProcedures[StageFlip], 2u);
    EXPECT_TRUE(aTriggers[shared].bActive);  // requested while disabled: the flag reads active
}

// New's deactivation list holds Old, so activating both in one call leaves only New's procedure,
// and asking for Old again later adds nothing.
TEST(UbcsatTriggers, DeactivationListSwitchesOthersOff) {
    SetupUBCSAT();
    CreateTrigger("Old", StagePickCandidate, Proc<1>, "", "");
    CreateTrigger("New", StagePickCandidate, Proc<2>, "", "Old");
    ActivateTriggers("Old,New");
    ASSERT_EQ(aNumActiveProcedures[StagePickCandidate], 1u);
    EXPECT_EQ(aActiveProcedures[StagePickCandidate][0], Proc<2>);
    ActivateTriggers("Old");
    EXPECT_EQ(aNumActiveProcedures[StagePickCandidate], 1u);
    DeActivateTriggers("Old");  // already off: nothing to remove
    EXPECT_EQ(aNumActiveProcedures[StagePickCandidate], 1u);
}

// Callback for ParseItemList: records the item index and ignores the text.
void Record(uint32_t id, const char* text) { calls.push_back(int(id)); }

TEST(UbcsatItemLists, EmptyElementsContainersAndBrackets) {
    SetupUBCSAT();
    // Indices: a 0, b 1, c 2, inner 3, outer 4, d 5.
    AddItem(&listColumns, "a");
    AddItem(&listColumns, "b");
    AddItem(&listColumns, "c");
    AddContainerItem(&listColumns, "inner", "c,a");
    AddContainerItem(&listColumns, "outer", "b,inner,,b");
    AddItem(&listColumns, "d");

    // Empty elements are skipped, containers expand in their listed order with repeats kept (outer
    // gives b, c, a, b), and a bracketed suffix is ignored when the name is looked up.
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {"a,b", {0, 1}},
        {"a,,b,", {0, 1}},
        {",a", {0}},
        {"", {}},
        {"outer,d", {1, 2, 0, 1, 5}},
        {"inner", {2, 0}},
        {"d[max+min]", {5}},
        {"a[x],d", {0, 5}},
    };
    for (const auto& c : cases) {
        calls.clear();
        ParseItemList(&listColumns, c.first, Record);
        EXPECT_EQ(calls, c.second) << c.first;
    }
    EXPECT_EQ(FindItem(&listColumns, "d[mean]"), 5u);
    EXPECT_EQ(FindItem(&listColumns, "outer"), 4u);

    // 1023 characters is accepted, one below the 1024 that exits in the next test.
    std::string longest(MAXITEMLISTSTRINGLENGTH - 4, ',');
    longest = "a," + longest + "b";  // 1023 characters
    calls.clear();
    ParseItemList(&listColumns, longest.c_str(), Record);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

// Lookup is exact: case must match, and a prefix such as "step" is not enough; an unbalanced
// bracket prints its own error before the unknown-reference error.
TEST(UbcsatItemListsDeathTest, UnknownNamesAndLimits) {
    SetupUBCSAT();
    AddItem(&listStats, "steps");
    EXPECT_EXIT(FindItem(&listStats, "Steps"), ::testing::ExitedWithCode(1),
                "^Error: reference to \\(Steps\\) is unknown\n$");
    EXPECT_EXIT(FindItem(&listStats, "steps[mean"), ::testing::ExitedWithCode(1),
                "^Error: unbalanced \\[\\] in \\(steps\\[mean\\)\n"
                "Error: reference to \\(steps\\[mean\\) is unknown\n$");
    EXPECT_EXIT(FindItem(&listStats, "step"), ::testing::ExitedWithCode(1), "is unknown");
    std::string toolong = "steps," + std::string(MAXITEMLISTSTRINGLENGTH - 6, ',');
    EXPECT_EXIT(ParseItemList(&listStats, toolong.c_str(), Record), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXITEMLISTSTRINGLENGTH \\[1024\\] \n$");
    // steps plus s1 to s510 makes 511 items, one below MAXITEMLIST, and adding either a plain item
    // or a container after that exits.
    for (int k = 1; k < int(MAXITEMLIST) - 1; k++) AddItem(&listStats, ("s" + std::to_string(k)).c_str());
    EXPECT_EQ(listStats.iNumItems, MAXITEMLIST - 1);
    EXPECT_EXIT(AddItem(&listStats, "last"), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXITEMLIST \\[512\\] \n$");
    EXPECT_EXIT(AddContainerItem(&listStats, "last", "steps"), ::testing::ExitedWithCode(1),
                "MAXITEMLIST \\[512\\] \n$");
}

// Creates T0 to T31, each calling its own Proc<N> at StagePostRun, so no two share a procedure.
template <int... N>
void MakeTriggers(std::integer_sequence<int, N...>) {
    (CreateTrigger(("T" + std::to_string(N)).c_str(), StagePostRun, Proc<N>, "", ""), ...);
}

TEST(UbcsatTriggersDeathTest, ThirtyTwoProceduresAtOnePoint) {
    SetupUBCSAT();
    MakeTriggers(std::make_integer_sequence<int, 32>{});
    // 31 procedures fit at one point; the 32nd, equal to MAXFXNLIST, exits.
    for (int k = 0; k < 31; k++) ActivateTriggers(("T" + std::to_string(k)).c_str());
    EXPECT_EQ(aNumActiveProcedures[StagePostRun], 31u);
    EXPECT_EXIT(ActivateTriggers("T31"), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXFXNLIST \\[32\\]\n$");
}

// Data triggers are activated before heuristic ones, so Proc<2> comes first at the shared point;
// the leading comma in the data list is an empty element and is skipped.
TEST(UbcsatTriggers, AlgorithmTriggersDataFirst) {
    SetupUBCSAT();
    CreateTrigger("Pick", StageFlip, Proc<1>, "", "");
    CreateTrigger("Data", StageFlip, Proc<2>, "", "");
    typeALGORITHM& alg = aAlgorithms[0];
    SetString(&alg.sHeuristicTriggers, "Pick");
    SetString(&alg.sDataTriggers, ",Data");
    pActiveAlgorithm = &alg;
    ActivateAlgorithmTriggers();
    ASSERT_EQ(aNumActiveProcedures[StageFlip], 2u);
    EXPECT_EQ(aActiveProcedures[StageFlip][0], Proc<2>);
    EXPECT_EQ(aActiveProcedures[StageFlip][1], Proc<1>);
}

}  // namespace

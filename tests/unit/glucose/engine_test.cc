// Engine behaviour at its edges and the repaired faults: clause addition,
// polarities, assumptions and final conflicts, level stamps at deep decision
// levels, reduction on an empty list, DIMACS and proof output, selector marks,
// the out-of-memory boundary and the memory statistics.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine_traits.hh"

namespace {

// Typed fixture: each `TYPED_TEST` below runs once per engine type in `BothEngines`, and
// `E::incremental_build` tells the two builds apart.
template <class E>
class Engine : public ::testing::Test {};
TYPED_TEST_SUITE(Engine, BothEngines, EngineNames);

// Whole file as text; empty if the file cannot be opened.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The process id keeps files of test processes running at the same time apart.
std::string temp_path(const char* tag) {
    return ::testing::TempDir() + "glucose_" + tag + "_" + std::to_string(getpid());
}

// DIMACS variable 1 is engine variable 0. A clause whose literals are all false at level 0 makes
// `add_clause` return false and `okay()` false. After that every later add fails and solving
// answers False at once.
TYPED_TEST(Engine, AddClauseDropsSatisfiedTautologicalAndFalseLiterals) {
    using E = TypeParam;
    typename E::Solver s;
    for (int i = 0; i < 4; i++) s.newVar(true, true);
    EXPECT_TRUE(add_clause<E>(s, {1, -1}));  // tautology
    EXPECT_EQ(s.nClauses(), 0);
    EXPECT_TRUE(add_clause<E>(s, {2, 3, 2, 3}));  // duplicates kept once
    ASSERT_EQ(s.nClauses(), 1);
    EXPECT_EQ(s.ca[s.clauses[0]].size(), 2);
    EXPECT_TRUE(add_clause<E>(s, {-4}));  // unit: assigned at level 0
    EXPECT_TRUE(s.value(E::lit(-4)) == E::True());
    EXPECT_TRUE(add_clause<E>(s, {-4, 1, 2}));  // already satisfied
    EXPECT_EQ(s.nClauses(), 1);
    EXPECT_TRUE(add_clause<E>(s, {4, 1, 3}));  // false literal dropped
    ASSERT_EQ(s.nClauses(), 2);
    EXPECT_EQ(s.ca[s.clauses[1]].size(), 2);
    EXPECT_FALSE(add_clause<E>(s, {4}));  // every literal false
    EXPECT_FALSE(s.okay());
    EXPECT_FALSE(add_clause<E>(s, {1, 2}));
    EXPECT_TRUE(s.solve_() == E::False());
}

TYPED_TEST(Engine, ForcedAndSavedPolaritiesChooseDecisions) {
    using E = TypeParam;
    typename E::Solver s;
    for (int i = 0; i < 3; i++) s.newVar(i != 2, true);  // saved polarity: negative except var 3
    s.userPolarity[0] = E::True();   // forced l_True decides the variable false
    s.userPolarity[1] = E::False();  // forced l_False decides it true
    // No clauses, so every choice comes from the forced or saved polarity.
    ASSERT_TRUE(s.solve_() == E::True());
    EXPECT_TRUE(s.modelValue(0) == E::False());
    EXPECT_TRUE(s.modelValue(1) == E::True());
    EXPECT_TRUE(s.modelValue(2) == E::True());
    EXPECT_EQ(s.decisions, 4u);  // three decisions and the final pick that finds none
}

// Clauses (¬1 ∨ ¬2) and ¬4. Failing under assumptions leaves `okay()` true, so the same solver
// answers the next two calls.
TYPED_TEST(Engine, FinalConflictListsTheFailedAssumptionFirst) {
    using E = TypeParam;
    typename E::Solver s;
    for (int i = 0; i < 4; i++) s.newVar(true, true);
    add_clause<E>(s, {-1, -2});
    add_clause<E>(s, {-4});
    // [1, 1, 2]: the repeated assumption opens an empty level; 2 is then false.
    ASSERT_TRUE(solve_with<E>(s, {1, 1, 2}) == E::False());
    ASSERT_EQ(s.conflict.size(), 2);
    EXPECT_EQ(E::dimacs(s.conflict[0]), -2);
    EXPECT_EQ(E::dimacs(s.conflict[1]), -1);
    EXPECT_TRUE(s.okay());
    // An assumption false at level 0 is a core on its own.
    ASSERT_TRUE(solve_with<E>(s, {3, 4}) == E::False());
    ASSERT_EQ(s.conflict.size(), 1);
    EXPECT_EQ(E::dimacs(s.conflict[0]), -4);
    // After solving, the engine is back at level 0, ready for new clauses.
    ASSERT_TRUE(solve_with<E>(s, {3}) == E::True());
    EXPECT_EQ(s.decisionLevel(), 0);
}

// Decision levels can outnumber the variables (every repeated true assumption
// opens a level); the level stamps used to count distinct levels must cover them.
TYPED_TEST(Engine, LevelStampsCoverDecisionLevelsBeyondTheVariableCount) {
    using E = TypeParam;
    // Pigeonhole with 5 pigeons and 4 holes is unsatisfiable, so conflicts must occur. Variable 21
    // is assumed 63 times (3 × 21), opening far more levels than there are variables.
    const int holes = 4, pigeons = 5;
    Formula f;
    f.nvars = holes * pigeons + 1;  // the last variable is only assumed
    auto x = [&](int p, int h) { return p * holes + h + 1; };
    for (int p = 0; p < pigeons; p++) {
        std::vector<int> c;
        for (int h = 0; h < holes; h++) c.push_back(x(p, h));
        f.clauses.push_back(c);
    }
    for (int h = 0; h < holes; h++)
        for (int p = 0; p < pigeons; p++)
            for (int q = p + 1; q < pigeons; q++) f.clauses.push_back({-x(p, h), -x(q, h)});
    typename E::Solver s;
    load<E>(s, f);
    std::vector<int> assumps(3 * f.nvars, f.nvars);
    EXPECT_TRUE(solve_with<E>(s, assumps) == E::False());
    EXPECT_GT(s.conflicts, 0u);
    // The stamp array must have grown past 63 entries to cover those levels.
    EXPECT_GT(s.permDiff.size(), 3 * f.nvars);
}

// A reduction with no learnt clauses still counts as one, but leaves the threshold at its starting
// 2000.
TYPED_TEST(Engine, ReductionOfAnEmptyLearntListKeepsTheSchedule) {
    using E = TypeParam;
    typename E::Solver s;
    s.newVar(true, true);
    s.reduceDB();
    EXPECT_EQ(s.nbReduceDB, 1u);
    EXPECT_EQ(s.nbclausesbeforereduce, 2000);
    EXPECT_EQ(s.nLearnts(), 0);
}

// Clauses {1,3,4}, {-4,2,1}, {2,3}, {-4}, assuming -2. In the plain build, false variable 4 drops
// out and variables are renumbered by first appearance in the clauses: 1→1, 3→2, 2→3. The
// assumption -2 therefore prints first as "-3".
TYPED_TEST(Engine, DimacsDumpRenumbersUnsatisfiedClauses) {
    using E = TypeParam;
    typename E::Solver s;
    for (int i = 0; i < 4; i++) s.newVar(true, true);
    add_clause<E>(s, {1, 3, 4});
    add_clause<E>(s, {-4, 2, 1});  // satisfied once 4 is false
    add_clause<E>(s, {2, 3});
    add_clause<E>(s, {-4});
    std::string path = temp_path("dump");
    typename E::template vec<typename E::Lit> assumps;
    assumps.push(E::lit(-2));
    s.toDimacs(path.c_str(), assumps);
    if (E::incremental_build)  // only the first two literals decide satisfaction
        EXPECT_EQ(read_file(path), "p cnf 4 4\n-3 0\n1 2 0\n1 3 -4 0\n3 2 0\n");
    else
        EXPECT_EQ(read_file(path), "p cnf 3 3\n-3 0\n1 2 0\n3 2 0\n");

    // Adding the unit 4 makes the formula contradictory, so the dump is just a one-variable
    // contradiction.
    add_clause<E>(s, {4});
    s.toDimacs(path.c_str(), assumps);
    EXPECT_EQ(read_file(path), "p cnf 1 2\n1 0\n-1 0\n");
    std::remove(path.c_str());
}

// The dump exits with status 1 when its file cannot be opened.
TEST(GlucoseEngineDeathTest, DimacsDumpToUnwritablePathFails) {
    Glucose::Solver s;
    Glucose::vec<Glucose::Lit> none;
    EXPECT_EXIT(s.toDimacs("/nonexistent-dir/x.cnf", none), ::testing::ExitedWithCode(1),
                "could not open file /nonexistent-dir/x.cnf");
}

// The proof settings are read when the solver is built: they are reset right after, and the proof
// still goes to `path`. Resetting them keeps later solvers from writing proofs. Clause {3,2,1}
// with 2 false is logged as the shortened "1 3" and then the original is deleted; a tautology logs
// nothing.
TEST(GlucoseEngine, ProofLinesAndProofFileClosedAfterFirstCall) {
    std::string path = temp_path("proof");
    Glucose::opt_certified = true;
    Glucose::opt_certified_file = path.c_str();
    {
        Glucose::Solver s;
        Glucose::opt_certified = false;
        Glucose::opt_certified_file = "NULL";
        for (int i = 0; i < 4; i++) s.newVar(true, true);
        add_clause<PlainEngine>(s, {-2});
        add_clause<PlainEngine>(s, {3, 2, 1});  // 2 is false: shortened clause, then deletion
        add_clause<PlainEngine>(s, {1, -1});    // tautology: no line
        ASSERT_TRUE(s.solve_() == Glucose::l_True);
        EXPECT_EQ(read_file(path), "1 3 0\nd 1 2 3 0\n");
        // The proof was closed by the first call; later calls write nothing.
        add_clause<PlainEngine>(s, {-1, 2});
        add_clause<PlainEngine>(s, {-3, 4});
        ASSERT_TRUE(s.solve_() == Glucose::l_True);
        EXPECT_EQ(read_file(path), "1 3 0\nd 1 2 3 0\n");
    }
    Glucose::opt_certified = true;
    Glucose::opt_certified_file = path.c_str();
    {
        Glucose::Solver s;
        Glucose::opt_certified = false;
        Glucose::opt_certified_file = "NULL";
        for (int i = 0; i < 2; i++) s.newVar(true, true);
        for (auto c : std::vector<std::vector<int>>{{1, 2}, {-1, 2}, {1, -2}, {-1, -2}}) add_clause<PlainEngine>(s, c);
        ASSERT_TRUE(s.solve_() == Glucose::l_False);
        // The unsatisfiable 2-variable formula must end its proof with a line closed by 0.
        std::string proof = read_file(path);
        ASSERT_GE(proof.size(), 2u);
        EXPECT_EQ(proof.substr(proof.size() - 2), "0\n");
    }
    std::remove(path.c_str());
}

// Construction runs inside `EXPECT_EXIT`, in the child process; the settings must be in place
// before the constructor reads them.
Glucose::Solver* make_solver_with_proof_to(const char* path) {
    Glucose::opt_certified = true;
    Glucose::opt_certified_file = path;
    return new Glucose::Solver();
}

TEST(GlucoseEngineDeathTest, UnopenableProofFileEndsTheProcess) {
    EXPECT_EXIT(make_solver_with_proof_to("/nonexistent-dir/proof.txt"), ::testing::ExitedWithCode(1),
                "could not open file /nonexistent-dir/proof.txt");
}

// With proofs requested, the incremental build's `solve_` exits with status 255.
TEST(GlucoseEngineDeathTest, IncrementalModeRefusesProofs) {
    Glucose30i::opt_certified = true;
    Glucose30i::opt_certified_file = "/dev/null";
    Glucose30i::Solver s;
    Glucose30i::opt_certified = false;
    Glucose30i::opt_certified_file = "NULL";
    EXPECT_EXIT(s.solve_(), ::testing::ExitedWithCode(255), "");
}

// In the incremental build, variables 0 and 1 were assumed (as -1 and 2), so they become
// selectors.
TYPED_TEST(Engine, AssumedVariablesBecomeSelectorsOnlyInTheIncrementalBuild) {
    using E = TypeParam;
    typename E::Solver s;
    for (int i = 0; i < 4; i++) s.newVar(true, true);
    s.initNbInitialVars(1);
    add_clause<E>(s, {1, 2, 3});
    ASSERT_TRUE(solve_with<E>(s, {-1, 2}) == E::True());
    ASSERT_TRUE(solve_with<E>(s, {}) == E::True());
    if (E::incremental_build) {
        EXPECT_TRUE(s.isSelector(0));
        EXPECT_TRUE(s.isSelector(1));
        EXPECT_FALSE(s.isSelector(2));  // never assumed, whatever the initial count says
        EXPECT_FALSE(s.isSelector(3));
    } else {
        for (int v = 0; v < 4; v++) EXPECT_FALSE(s.isSelector(v));  // incremental mode off
    }
}

// Stands in for the program's fatal handler: prints the message and exits with 5, which the tests
// below match.
[[noreturn]] void fatal_for_test(const char* msg) {
    std::fprintf(stderr, "ERROR: %s\n", msg);
    std::exit(5);
}

// `guardOutOfMemory` returns the callable's result. If the callable runs out of memory, it passes
// a message to the handler instead. Asking a `vec` for INT_MAX elements is expected to trigger
// that path.
TEST(GlucoseEngineDeathTest, OutOfMemoryBecomesAFatalErrorAtTheBoundary) {
    EXPECT_EQ(Glucose::guardOutOfMemory([] { return 42; }, fatal_for_test), 42);
    EXPECT_EXIT(Glucose::guardOutOfMemory(
                    [] {
                        Glucose::vec<char> v;
                        v.capacity(INT_MAX);
                        return 0;
                    },
                    fatal_for_test),
                ::testing::ExitedWithCode(5), "ERROR: out of memory in the Glucose SAT engine");
    EXPECT_EXIT(Glucose30i::guardOutOfMemory([]() -> int { throw Glucose30i::OutOfMemoryException(); },
                                             fatal_for_test),
                ::testing::ExitedWithCode(5), "ERROR: out of memory");
}

// Both statistics are read from the running process, which always uses some memory.
TEST(GlucoseEngine, MemoryStatisticsReadTheProcessFiles) {
    EXPECT_GT(Glucose::memUsed(), 0.0);
    EXPECT_GE(Glucose30i::memUsedPeak(), 1.0);
}

}  // namespace

namespace {

// Without special increments the reductions fall at 2000, 4600, 7800 and 11600
// conflicts (thresholds 2000, 2300, 2600, 2900); the variable decay rises by
// 0.01 every 5000 conflicts.
TYPED_TEST(Engine, ReductionAndDecaySchedules) {
    using E = TypeParam;
    // Pigeonhole with 10 pigeons and 9 holes is hard enough that 12000 conflicts end without an
    // answer. Setting `specialIncReduceDB` to 0 before loading removes the special increments.
    // After the fourth reduction the next threshold is 2900 + 300 = 3200. The conflict count stays
    // under 15000, so the decay rose only twice (at 5000 and 10000): 0.82 − 0.02 means it started
    // at 0.80.
    const int holes = 9, pigeons = 10;
    Formula f;
    f.nvars = holes * pigeons;
    auto x = [&](int p, int h) { return p * holes + h + 1; };
    for (int p = 0; p < pigeons; p++) {
        std::vector<int> c;
        for (int h = 0; h < holes; h++) c.push_back(x(p, h));
        f.clauses.push_back(c);
    }
    for (int h = 0; h < holes; h++)
        for (int p = 0; p < pigeons; p++)
            for (int q = p + 1; q < pigeons; q++) f.clauses.push_back({-x(p, h), -x(q, h)});
    typename E::Solver s;
    s.specialIncReduceDB = 0;
    load<E>(s, f);
    s.setConfBudget(12000);
    ASSERT_TRUE(s.solve_() == E::Undef());
    ASSERT_GE(s.conflicts, 12000u);
    ASSERT_LT(s.conflicts, 15000u);
    EXPECT_EQ(s.nbReduceDB, 4u);
    EXPECT_EQ(s.nbclausesbeforereduce, 3200);
    EXPECT_EQ(s.curRestart, 5);
    EXPECT_NEAR(s.var_decay, 0.82, 1e-9);
    EXPECT_GT(s.nbRemovedClauses, 0u);
    EXPECT_LE(s.nbstopsrestartssame, s.nbstopsrestarts);
}

}  // namespace

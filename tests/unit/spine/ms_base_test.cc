// The algorithm base: oracle construction, SAT calls, phase hints, deletion,
// and the checked weight arithmetic.
#include <gtest/gtest.h>

#include "algorithms/framework/ms_base.hh"
#include "spine_util.hh"
#include "support/fake_oracle.hh"

namespace {

// The smallest concrete algorithm: the base's machinery only.
class BareAlgo : public MSAlgo {
 public:
  // solve() does nothing, so every behaviour observed through BareAlgo comes from the MSAlgo base.
  BareAlgo(ClauseSet& h, ClauseSet& s, IntVector& w, IDManager& idm, Options& o) : MSAlgo(h, s, w, idm, o) {}
  bool solve() override { return true; }
};

// Logs its reset and its destruction into a shared journal.
std::vector<std::string> journal;
// reset_solver and the destructor append to the global journal, recording the order in which the
// base tears an oracle down.
class JournalOracle : public FakeOracle {
 public:
  using FakeOracle::FakeOracle;
  ~JournalOracle() override { journal.push_back("destroyed"); }
  void reset_solver() override {
    journal.push_back("reset_solver");
    // Delegates after logging so the fake's own reset still runs.
    FakeOracle::reset_solver();
  }
};
// Matches the factory's builder hook; the deletion test's "destroyed" entries show the returned
// object is freed by the base, not by this function's caller in the test.
SATSolverLowLevelWrapper* build_journal(IDManager& idm, SATSolverConfig&) { return new JournalOracle(idm); }

struct MSAlgoTest : ::testing::Test {
  FakeOracleScope scope;
  ClauseSet hard, soft;
  IntVector weights;
  IDManager idm{10};
  Options opts;
  // The static_cast holds only while the wrapped solver is a FakeOracle or a subclass such as
  // JournalOracle.
  FakeOracle* fake(MSAlgo& a) { return static_cast<FakeOracle*>(a.oracle->solver); }
};

}  // namespace

// Hard clauses come first, then soft ones, each in insertion order; literal 11 lies beyond the
// IDManager's 10 variables and is still passed on. Phase hints are keyed by variable: 4 gives
// phase 1, -2 gives phase -1.
TEST_F(MSAlgoTest, InitOracleAddsHardThenSoftClausesThenPhases) {
  hard.create_binary_clause(1, 2);
  hard.create_unit_clause(-3);
  soft.create_binary_clause(3, 11);
  soft.create_unit_clause(4);
  opts.verb = 3;
  BareAlgo a(hard, soft, weights, idm, opts);
  a.phase_lits = {4, -2};
  a.init_oracle();
  ASSERT_NE(a.oracle, nullptr);
  FakeOracle* o = fake(a);
  EXPECT_EQ(o, FakeOracle::last_built);
  EXPECT_EQ(a.oracle->factory->instance, o);
  // 2 is the result recorded before any SAT call has been made.
  EXPECT_EQ(a.oracle->last_result, 2);
  EXPECT_EQ(o->verbosity, 3);
  EXPECT_EQ(o->clauses, (std::vector<IntVector>{{1, 2}, {-3}, {3, 11}, {4}}));
  EXPECT_EQ(o->phases, (std::map<ULINT, LINT>{{2, -1}, {4, 1}}));
}

// call() must reset the conflict limit to -1 although the fake was left at 5, and after a failed
// call the core comes back as the unsigned variables 1 and 2.
TEST_F(MSAlgoTest, CallFollowsTheProtocolAndRecordsTheResult) {
  hard.create_binary_clause(1, 2);
  BareAlgo a(hard, soft, weights, idm, opts);
  a.init_oracle();
  FakeOracle* o = fake(a);
  o->ops.clear();
  o->max_conflicts = 5;

  IntVector assume{-1, -2};
  EXPECT_FALSE(a.oracle->call(assume));
  EXPECT_EQ(a.oracle->last_result, 0);
  EXPECT_EQ(o->ops, (std::vector<std::string>{"init_run", "clear_assumptions", "set_assumptions",
                                               "set_max_conflicts", "solve"}));
  EXPECT_EQ(o->max_conflicts, -1);
  EXPECT_EQ(o->last_assumptions, assume);
  EXPECT_EQ(o->get_unsat_core(), (IntVector{1, 2}));

  EXPECT_TRUE(a.oracle->call());  // no assumptions left over from the last call
  EXPECT_EQ(a.oracle->last_result, 1);
  EXPECT_TRUE(o->last_assumptions.empty());
  // Prefilled with 7s so the test shows the contents are replaced by the oracle's model, not
  // merged with it.
  IntVector m{7, 7, 7, 7, 7};
  a.oracle->model(m);
  EXPECT_EQ(m, o->get_model());

  // A no-answer outcome is reported as false and recorded as 0, the same as unsatisfiable.
  o->force_no_answer = true;
  EXPECT_FALSE(a.oracle->call());
  EXPECT_EQ(a.oracle->last_result, 0);
  EXPECT_EQ(a.sat_calls + a.unsat_calls, 0u);  // the algorithms count, not the call
}

TEST_F(MSAlgoTest, EmptyFormulaIsSatisfiable) {
  BareAlgo a(hard, soft, weights, idm, opts);
  a.reinit_oracle();  // with no oracle yet, only builds one
  ASSERT_NE(a.oracle, nullptr);
  // With no hard or soft clauses the oracle holds nothing and the call still succeeds.
  EXPECT_EQ(fake(a)->ncls(), 0);
  EXPECT_TRUE(a.oracle->call());
  EXPECT_EQ(a.oracle->last_result, 1);
}

TEST_F(MSAlgoTest, PolarityHints) {
  BareAlgo a(hard, soft, weights, idm, opts);
  a.init_oracle();
  // Positive literals map to phase 1 and the rest to -1, keyed by variable; the 0 entry shows
  // literal 0 is stored as variable 0 with phase -1. Hard hints go into a separate map.
  a.oracle->set_polty({3, -5, 0});
  a.oracle->set_polty_hard({-7, 8});
  EXPECT_EQ(fake(a)->phases, (std::map<ULINT, LINT>{{0, -1}, {3, 1}, {5, -1}}));
  EXPECT_EQ(fake(a)->hard_phases, (std::map<ULINT, LINT>{{7, -1}, {8, 1}}));
}

TEST_F(MSAlgoTest, ReinitAndDeletionResetThenFreeTheOracle) {
  // Every oracle built from here on is a JournalOracle; the journal is global, so it is cleared
  // first.
  SATSolverLLFactory::builder_override = &build_journal;
  journal.clear();
  hard.create_unit_clause(1);
  {
    BareAlgo a(hard, soft, weights, idm, opts);
    a.init_oracle();
    hard.create_unit_clause(2);  // the rebuilt oracle holds the current clauses
    a.reinit_oracle();
    // The old oracle is reset and then destroyed; only the rebuilt one stays alive.
    EXPECT_EQ(journal, (std::vector<std::string>{"reset_solver", "destroyed"}));
    EXPECT_EQ(fake(a)->clauses, (std::vector<IntVector>{{1}, {2}}));
    EXPECT_EQ(FakeOracle::live_instances, 1);
  }
  // Leaving the scope destroys the algorithm, which resets and frees its second oracle in the same
  // order.
  EXPECT_EQ(journal, (std::vector<std::string>{"reset_solver", "destroyed", "reset_solver", "destroyed"}));
  EXPECT_EQ(FakeOracle::live_instances, 0);
}

TEST(Weights, CheckedSumsAndTheWeightedTest) {
  EXPECT_FALSE(is_weighted({}));
  EXPECT_FALSE(is_weighted({1, 1, 1}));
  EXPECT_TRUE(is_weighted({1, 1, 2}));
  EXPECT_TRUE(is_weighted({2, 2}));
  EXPECT_TRUE(is_weighted({3}));
  // kMaxLINT - 1 plus 1 lands exactly on the limit and passes; adding 1 to kMaxLINT aborts.
  EXPECT_EQ(sum_weights({kMaxLINT - 1, 1}), kMaxLINT);
  const char* msg = "Sum of clause weights exceeds the 64-bit integer range";
  EXPECT_TOOL_ABORT(add_weights(kMaxLINT, 1), msg);
  // Wrapped, these weights would sum to 3, their number, and pass as unweighted.
  EXPECT_TOOL_ABORT(is_weighted({kMaxLINT, kMaxLINT, 5}), msg);
}

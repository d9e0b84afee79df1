// The stochastic-local-search oracle over UBCSAT: the life-cycle state checks
// of every operation, the clause store, the solve's results and progress
// lines, the factory's single instance, and searches on random formulas.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engines/ubcsat/ubcsat.hh"
#include "oracles/adapters/ubcsat12_sls_wrapper.hh"
#include "oracles/solver_sls_factory.hh"

namespace {

using Lits = std::vector<long long>;

// One identifier manager shared by every wrapper built in this file.
IDManager idmgr;

// Brings a fresh wrapper into state 1, 2, 4 or 8 over the clauses (1 2), (-1).
void DriveTo(Ubcsat12SLSWrapper& w, int state) {
  // A fresh wrapper counts as state 1. Each later state adds one call: init_all with two clauses
  // gives 2, init_run gives 4, solve gives 8. Being powers of two, the states can be tested
  // against an operation's mask with a bitwise and.
  if (state == 1) return;
  w.init_all();
  w.add_clause(Lits{1, 2}, 1);
  w.add_clause(Lits{-1}, 1);
  if (state == 2) return;
  w.init_run();
  if (state == 4) return;
  w.solve();
}

// Builds the exact logic_error text the wrapper is expected to raise, with the current state and
// the refusing operation's mask in decimal.
std::string StateError(int state, int mask) {
  return "SLS wrapper is in invalid state: " + std::to_string(state) + " instead of " + std::to_string(mask);
}

// Runs each operation in each of the four states. It expects success where the mask admits the
// state, and otherwise a logic_error with the exact message and no state change.
TEST(SlsOracle, EveryOperationChecksTheState) {
  BasicClause clause(IntVector{1, 2}, 5);
  BasicClauseSet set;
  struct Op {
    const char* name;
    int mask;
    std::function<void(Ubcsat12SLSWrapper&)> call;
  };
  std::vector<long long> out;
  // Each mask is the OR of the states in which the operation is accepted. For example, 12 = 4 | 8
  // lets reset_run follow either init_run or solve, and 3 = 1 | 2 lets the search limits be set
  // before or after init_all.
  const std::vector<Op> ops = {
      {"init_all", 1, [](auto& w) { w.init_all(); }},
      {"reset_all", 2, [](auto& w) { w.reset_all(); }},
      {"init_run", 2, [](auto& w) { w.init_run(); }},
      {"reset_run", 12, [](auto& w) { w.reset_run(); }},
      {"solve", 4, [](auto& w) { w.solve(); }},
      {"solve(init)", 4, [](auto& w) { w.solve(Lits{0, 1, 1}); }},
      {"set_weighted", 1, [](auto& w) { w.set_weighted(false); }},
      {"set_algo_walksat_skc", 1, [](auto& w) { w.set_algo_walksat_skc(0.5f); }},
      {"set_algo_adaptnovelty_plus", 1, [](auto& w) { w.set_algo_adaptnovelty_plus(0.01f); }},
      {"set_algo_captain_jack", 1, [](auto& w) { w.set_algo_captain_jack(); }},
      {"set_target_quality", 3, [](auto& w) { w.set_target_quality(0); }},
      {"set_max_tries", 3, [](auto& w) { w.set_max_tries(1); }},
      {"set_cutoff", 3, [](auto& w) { w.set_cutoff(100); }},
      {"set_timeout", 3, [](auto& w) { w.set_timeout(0); }},
      {"set_noimprove", 3, [](auto& w) { w.set_noimprove(0); }},
      {"set_max_break_value", 3, [](auto& w) { w.set_max_break_value(0); }},
      {"get_init_quality", 8, [](auto& w) { w.get_init_quality(); }},
      {"get_final_quality", 8, [](auto& w) { w.get_final_quality(); }},
      {"get_assignment", 8, [](auto& w) { w.get_assignment(); }},
      {"get_assignment(out)", 8, [&](auto& w) { w.get_assignment(out); }},
      {"add_clause(lits, w)", 2, [](auto& w) { w.add_clause(Lits{3}, 1); }},
      {"add_clause(cl)", 2, [&](auto& w) { w.add_clause(&clause); }},
      {"add_clause(cl, w)", 2, [&](auto& w) { w.add_clause(&clause, 2); }},
      {"add_clauses", 2, [&](auto& w) { w.add_clauses(set); }},
      {"update_clause_weight", 2, [&](auto& w) { w.update_clause_weight(&clause); }},
  };
  for (const Op& op : ops) {
    for (int state : {1, 2, 4, 8}) {
      // A new wrapper for every pair keeps one operation's effects out of the next case. The small
      // cutoff, set while still in state 1, keeps the solve in DriveTo short.
      Ubcsat12SLSWrapper w(idmgr);
      w.set_cutoff(5);
      DriveTo(w, state);
      // A nonzero and means the state is among those the operation accepts.
      if (op.mask & state) {
        EXPECT_NO_THROW(op.call(w)) << op.name << " in state " << state;
      } else {
        try {
          op.call(w);
          ADD_FAILURE() << op.name << " accepted in state " << state;
        } catch (const std::logic_error& e) {
          EXPECT_EQ(e.what(), StateError(state, op.mask)) << op.name;
          // A refused call must leave the wrapper in the state it was driven to.
          EXPECT_EQ(w.state(), state) << op.name;
        }
      }
      (void)w.size();
      (void)w.max_var();
    }
  }
}

// Checks the stored clauses, the literals handed to the engine and the engine's totals after two
// unweighted additions.
TEST(SlsOracle, ClauseStoreAndEngineLiterals) {
  Ubcsat12SLSWrapper w(idmgr);
  w.init_all();
  w.add_clause(Lits{1, 2}, 7);
  w.add_clause(Lits{-2, 3}, 9);
  EXPECT_EQ(w.max_var(), 4u);
  EXPECT_EQ(w.size(), 2u);
  const auto& ptrs = w.literal_pointers();
  // The expected engine literals fit 2v for v and 2v+1 for -v: 1 gives 2, 2 gives 4, -2 gives 5, 3
  // gives 6.
  EXPECT_EQ(std::vector<uint32_t>(ptrs[0], ptrs[0] + 2), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(std::vector<uint32_t>(ptrs[1], ptrs[1] + 2), (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(ubcsat::iTotalClauseWeight, 2u);  // unweighted: weight 1 each
  EXPECT_EQ(ubcsat::iVARSTATELen, 1u);
  BasicClause c(IntVector{1, 2}, 3);
  c.set_weight(4);
  // No clause with identifier 3 was added through a BasicClause, so there is nothing to update and
  // the call returns false.
  EXPECT_FALSE(w.update_clause_weight(&c));
  w.init_run();
  w.solve();
  // The assignment has max_var() + 1 entries, here 4 + 1.
  EXPECT_EQ(w.get_assignment().size(), 5u);
}

// Two clauses share identifier 7. The index maps 7 to position 1, the later clause. Updating it
// replaces its weight 5 with 10, so the total becomes 3 + 10 = 13, while identifier 8 was never
// added.
TEST(SlsOracle, WeightUpdateReachesTheLaterClauseOfAnIdentifier) {
  Ubcsat12SLSWrapper w(idmgr);
  w.set_weighted(true);
  w.init_all();
  BasicClause first(IntVector{1}, 7), second(IntVector{2}, 7), other(IntVector{3}, 8);
  w.add_clause(&first, 3);
  w.add_clause(&second, 5);
  EXPECT_EQ(w.id_index().at(7), 1u);
  second.set_weight(10);
  EXPECT_TRUE(w.update_clause_weight(&second));
  EXPECT_EQ(ubcsat::iTotalClauseWeight, 13u);
  EXPECT_FALSE(w.update_clause_weight(&other));
}

// Literals are stored in blocks. A block here holds 4096 literals, since 4000 + 96 fit exactly and
// one more literal opens a second block.
TEST(SlsOracle, LiteralBlocks) {
  Ubcsat12SLSWrapper w(idmgr);
  w.init_all();
  auto clause = [](long long n, long long from) {
    Lits l;
    for (long long k = 0; k < n; k++) l.push_back(from + k);
    return l;
  };
  w.add_clause(clause(4000, 1), 1);
  EXPECT_EQ(w.block_count(), 1u);
  w.add_clause(clause(96, 1), 1);
  EXPECT_EQ(w.block_count(), 1u);  // exactly fills the block
  w.add_clause(clause(1, 1), 1);
  EXPECT_EQ(w.block_count(), 2u);
  // A clause longer than a block gets one of its own size.
  w.add_clause(clause(5000, 1), 1);
  // The fourth clause's literals run from variable 1 to 5000. Under the 2v encoding their first
  // and last engine literals are 2 and 10000.
  EXPECT_EQ(w.block_count(), 3u);
  const uint32_t* lits = w.literal_pointers()[3];
  EXPECT_EQ(lits[0], 2u);
  EXPECT_EQ(lits[4999], 10000u);
  // After the oversized block, this two-literal clause opens a fourth block instead of using the
  // space left in the second one.
  w.add_clause(clause(2, 1), 1);
  EXPECT_EQ(w.block_count(), 4u);
  EXPECT_EQ(w.max_var(), 5001u);
}

// Literals whose variable exceeds 2147483647, in either sign, and negative weights are refused
// with logic_error.
TEST(SlsOracle, RefusedLiteralsAndWeights) {
  Ubcsat12SLSWrapper w(idmgr);
  w.set_weighted(true);
  w.init_all();
  EXPECT_THROW(w.add_clause(Lits{2147483648LL}, 1), std::logic_error);
  EXPECT_THROW(w.add_clause(Lits{-2147483648LL}, 1), std::logic_error);
  EXPECT_THROW(w.add_clause(Lits{1}, -1), std::logic_error);
  try {
    // The message names the offending literal and the largest variable allowed.
    w.add_clause(Lits{1, -3000000000LL}, 1);
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "ubcsat12 wrapper: literal -3000000000 beyond variable 2147483647");
  }
  // Refused clauses leave nothing behind: the store stays empty and max_var() stays 0.
  EXPECT_EQ(w.size(), 0u);
  EXPECT_EQ(w.max_var(), 0u);
}

// With verbosity 10, init_all prints the startup parameters, showing the default cutoff, target,
// timeout, noimprove and algorithm beside the tries set here.
TEST(SlsOracle, FirstRunSuccessAndTheProgressLines) {
  Ubcsat12SLSWrapper w(idmgr);
  w.verbosity = 10;
  w.set_max_tries(3);
  testing::internal::CaptureStdout();
  w.init_all();
  std::string startup = testing::internal::GetCapturedStdout();
  EXPECT_EQ(startup,
            "c SLS startup parameters: tries=3, cutoff=1000000, target_quality=0, timeout=0, noimprove=0, "
            "algo=walksat_skc(wp=0)\n");
  w.add_clause(Lits{1, 2}, 1);
  w.add_clause(Lits{-1, 2}, 1);
  w.init_run();
  testing::internal::CaptureStdout();
  // 8192 is the result a found solution gives, as in the other success cases. Both clauses (1 2)
  // and (-1 2) need variable 2 true, which the last check relies on.
  EXPECT_EQ(w.solve(), 8192);
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ubcsat::iRun, 1u);
  EXPECT_NE(text.find("c SLS current parameters: tries=3"), std::string::npos) << text;
  EXPECT_NE(text.find("c SLS: initial solution quality="), std::string::npos) << text;
  EXPECT_NE(text.find("c SLS: solution  found in 1 runs, "), std::string::npos) << text;
  EXPECT_NE(text.find(" steps, quality=0\n"), std::string::npos) << text;
  EXPECT_EQ(w.get_final_quality(), 0);
  EXPECT_EQ(w.get_assignment()[2], 1);
}

// (1) and (-1) can never both hold, so quality stays at one false clause. With no improvement over
// the start, the assignment keeps its all-zero entries, three of them for max_var() 2.
TEST(SlsOracle, NoSuccessWithoutImprovementKeepsTheAssignment) {
  Ubcsat12SLSWrapper w(idmgr);
  w.verbosity = 10;
  w.set_cutoff(1);
  w.init_all();
  w.add_clause(Lits{1}, 1);
  w.add_clause(Lits{-1}, 1);
  w.init_run();
  testing::internal::CaptureStdout();
  // 8196 is the result when no solution is found, as in the next test too.
  EXPECT_EQ(w.solve(), 8196);
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(w.get_assignment(), (Lits{0, 0, 0}));
  EXPECT_EQ(w.get_init_quality(), 1);
  EXPECT_EQ(w.get_final_quality(), 1);
  EXPECT_NE(text.find("c SLS: solution NOT found in 1 runs, 1 steps, and quality NOT improved, quality=1\n"),
            std::string::npos)
      << text;
}

// (1) (-1) (2) (3) from all false: quality 3, and every search ends at 1
// (2 and 3 true, only variable 1 flips). Not the target 0, but better than
// the start: the assignment is returned.
TEST(SlsOracle, NoSuccessButImprovementReturnsTheAssignment) {
  Ubcsat12SLSWrapper w(idmgr);
  w.verbosity = 10;
  w.set_cutoff(50);
  w.init_all();
  w.add_clause(Lits{1}, 1);
  w.add_clause(Lits{-1}, 1);
  w.add_clause(Lits{2}, 1);
  w.add_clause(Lits{3}, 1);
  w.init_run();
  testing::internal::CaptureStdout();
  // The given values cover indices 0 to 3 and all start false, so clauses (1), (2) and (3) are
  // false: quality 3.
  EXPECT_EQ(w.solve(Lits{0, 0, 0, 0}), 8196);
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(w.get_init_quality(), 3);
  EXPECT_EQ(w.get_final_quality(), 1);
  const Lits& a = w.get_assignment();
  ASSERT_EQ(a.size(), 5u);
  // Variable 1 is set to some value, but either value leaves one of (1) and (-1) false.
  EXPECT_NE(a[1], 0);
  EXPECT_EQ(a[2], 1);
  EXPECT_EQ(a[3], 1);
  EXPECT_NE(text.find("c SLS: solution NOT found in 1 runs, 50 steps, but quality improved, quality=1\n"),
            std::string::npos)
      << text;
}

TEST(SlsOracle, SolveFromGivenValues) {
  struct Case {
    Lits init;
    Lits expect;
  };
  // (-1) (-2) (3): satisfied at the first step from 0 0 1; a missing entry
  // starts its variable false.
  for (const Case& c : {Case{{0, 0, 0, 1}, {0, -1, -1, 1, -1}}, Case{{0, -5, 0, 7, 0}, {0, -1, -1, 1, -1}}}) {
    Ubcsat12SLSWrapper w(idmgr);
    w.set_cutoff(1);
    w.init_all();
    w.add_clause(Lits{-1}, 1);
    w.add_clause(Lits{-2}, 1);
    w.add_clause(Lits{3}, 1);
    w.init_run();
    EXPECT_EQ(w.solve(c.init), 8192);
    EXPECT_EQ(w.get_assignment(), c.expect);
  }
  // With an empty vector every variable starts false, which already satisfies (-1) and (-2).
  Ubcsat12SLSWrapper w(idmgr);
  w.set_cutoff(1);
  w.init_all();
  w.add_clause(Lits{-1}, 1);
  w.add_clause(Lits{-2}, 1);
  w.init_run();
  EXPECT_EQ(w.solve(Lits{}), 8192);
  EXPECT_EQ(w.get_assignment(), (Lits{0, -1, -1, -1}));
}

// A configuration stub that accepts any solver name, asks for the non-incremental mode and reports
// verbosity 3, which the factory copies into its instance.
struct Config : SATSolverConfig {
  bool chk_sat_solver(const char*) override { return true; }
  bool get_incr_mode() override { return false; }
  int get_verbosity() override { return 3; }
};

// The wrapper keeps one live instance in the static _pinstance. A second factory is refused while
// it exists. Deleting the instance clears the pointer so that factory can build a new one.
TEST(SlsOracle, FactoryKeepsOneInstance) {
  Config config;
  SATSolverSLSFactory first(idmgr), second(idmgr);
  Ubcsat12SLSWrapper* w = first.instance_ptr(config);
  EXPECT_EQ(first.instance_ptr(config), w);
  EXPECT_EQ(w->verbosity, 3);
  try {
    second.instance_ptr(config);
    ADD_FAILURE() << "a second instance was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "ubcsat 1.2 wrapper does not support multiple instances.");
  }
  EXPECT_EQ(Ubcsat12SLSWrapper::_pinstance, w);
  delete w;
  EXPECT_EQ(Ubcsat12SLSWrapper::_pinstance, nullptr);
  Ubcsat12SLSWrapper* again = second.instance_ptr(config);
  EXPECT_NE(again, nullptr);
  delete again;
}

// reset_all empties the store and the identifier index. After a new init_all, b is re-added at
// position 0 and identifier 4 is gone.
TEST(SlsOracle, ResetAllStartsTheStoreOver) {
  Ubcsat12SLSWrapper w(idmgr);
  w.set_weighted(true);
  w.init_all();
  BasicClause a(IntVector{1}, 4), b(IntVector{2}, 5);
  w.add_clause(&a, 1);
  w.add_clause(&b, 1);
  w.reset_all();
  w.init_all();
  EXPECT_EQ(w.size(), 0u);
  EXPECT_EQ(w.max_var(), 0u);
  w.add_clause(&b, 1);
  EXPECT_EQ(w.id_index().at(5), 0u);
  EXPECT_EQ(w.id_index().count(4), 0u);
}

// set_max_break_value is refused only for a weighted wrapper whose algorithm is not walksat_skc.
// The unweighted wrapper u accepts it under adaptnovelty_plus.
TEST(SlsOracle, MaxBreakValueOnlyForWeightedWalkSat) {
  Ubcsat12SLSWrapper w(idmgr);
  w.set_weighted(true);
  w.set_algo_adaptnovelty_plus(0.01f);
  EXPECT_THROW(w.set_max_break_value(5), std::logic_error);
  w.set_algo_walksat_skc(0.5f);
  w.set_max_break_value(5);
  Ubcsat12SLSWrapper u(idmgr);
  u.set_algo_adaptnovelty_plus(0.01f);
  u.set_max_break_value(5);
}

// "jack" has no weighted registration: the engine's parser ends the process
// with its message.
TEST(SlsOracleDeathTest, WeightedCaptainJackIsNotRegistered) {
  Ubcsat12SLSWrapper w(idmgr);
  w.set_weighted(true);
  w.set_algo_captain_jack();
  // The process must exit with code 1 and print the engine's message.
  EXPECT_EXIT(w.init_all(), ::testing::ExitedWithCode(1), "Invalid algorithm specified");
}

// Planted-solution random 3-SAT and random weighted formulas with their
// brute-force optimum as the target.
long long FalseWeight(const std::vector<Lits>& clauses, const Lits& weights, const Lits& values) {
  // Sums the weights of clauses with no true literal. A value above 0 counts as true, so both 0
  // and negative values count as false.
  long long sum = 0;
  for (size_t c = 0; c < clauses.size(); c++) {
    bool sat = false;
    for (long long l : clauses[c]) sat |= (values[std::abs(l)] > 0) == (l > 0);
    if (!sat) sum += weights[c];
  }
  return sum;
}

// The third choice of the oracle on planted 3-SAT: a satisfying assignment.
TEST(SlsOracle, CaptainJackSolvesPlantedFormulas) {
  // Each clause's first literal is forced to agree with sol, so sol satisfies all 4n clauses and a
  // satisfying assignment always exists.
  std::mt19937 gen(58);
  for (int round = 0; round < 4; round++) {
    uint32_t n = 30 + gen() % 31;
    std::vector<int> sol(n + 1);
    for (auto& s : sol) s = gen() % 2;
    std::vector<Lits> clauses;
    for (uint32_t c = 0; c < 4 * n; c++) {
      Lits cl;
      for (int j = 0; j < 3; j++) cl.push_back((gen() % 2 ? 1 : -1) * (1 + static_cast<long long>(gen() % n)));
      long long v = std::abs(cl[0]);
      cl[0] = sol[v] ? v : -v;
      clauses.push_back(cl);
    }
    Ubcsat12SLSWrapper w(idmgr);
    w.set_algo_captain_jack();
    w.set_max_tries(3);
    w.set_cutoff(100000);
    w.init_all();
    for (const Lits& cl : clauses) w.add_clause(cl, 1);
    w.init_run();
    ASSERT_EQ(w.solve(), 8192) << round;
    Lits ones(clauses.size(), 1);
    EXPECT_EQ(FalseWeight(clauses, ones, w.get_assignment()), 0) << round;
    EXPECT_EQ(w.get_final_quality(), 0);
  }
}

// Planted formulas for both selectable algorithms, unweighted and with weights 1 to 9, each of
// which must be solved to zero false weight.
TEST(SlsOracle, RandomFormulas) {
  std::mt19937 gen(1215);
  for (int algo : {0, 1}) {
    for (bool weighted : {false, true}) {
      for (int round = 0; round < 3; round++) {
        uint32_t n = 20 + gen() % 21;
        std::vector<int> sol(n + 1);
        for (auto& s : sol) s = gen() % 2;
        std::vector<Lits> clauses;
        Lits weights;
        for (uint32_t c = 0; c < 4 * n; c++) {
          Lits cl;
          for (int j = 0; j < 3; j++) cl.push_back((gen() % 2 ? 1 : -1) * (1 + static_cast<long long>(gen() % n)));
          long long v = std::abs(cl[0]);
          cl[0] = sol[v] ? v : -v;
          clauses.push_back(cl);
          weights.push_back(weighted ? 1 + gen() % 9 : 1);
        }
        Ubcsat12SLSWrapper w(idmgr);
        w.set_weighted(weighted);
        if (algo == 0) {
          w.set_algo_walksat_skc(0.5f);
        } else {
          w.set_algo_adaptnovelty_plus(0.01f);
        }
        w.set_max_tries(3);
        w.set_cutoff(100000);
        w.init_all();
        for (size_t c = 0; c < clauses.size(); c++) w.add_clause(clauses[c], weights[c]);
        w.init_run();
        ASSERT_EQ(w.solve(), 8192) << algo << weighted;
        EXPECT_EQ(FalseWeight(clauses, weights, w.get_assignment()), 0);
        EXPECT_EQ(w.get_final_quality(), 0);
      }
    }
  }
  // Weighted formulas over few variables: the target is the optimum.
  for (int round = 0; round < 8; round++) {
    // With n at most 12, at most 4096 assignments are tried. Bit v - 1 of the mask sets variable
    // v, and best stays -1 until the first assignment is scored.
    uint32_t n = 4 + gen() % 9;
    std::vector<Lits> clauses;
    Lits weights;
    for (uint32_t c = 0; c < 3 * n; c++) {
      Lits cl;
      for (uint32_t j = 0; j < 1 + gen() % 3; j++) cl.push_back((gen() % 2 ? 1 : -1) * (1 + static_cast<long long>(gen() % n)));
      clauses.push_back(cl);
      weights.push_back(1 + gen() % 50);
    }
    long long best = -1;
    for (uint32_t mask = 0; mask < (1u << n); mask++) {
      Lits values(n + 1);
      for (uint32_t v = 1; v <= n; v++) values[v] = (mask >> (v - 1)) & 1 ? 1 : -1;
      long long q = FalseWeight(clauses, weights, values);
      if (best < 0 || q < best) best = q;
    }
    for (int algo : {0, 1}) {
      Ubcsat12SLSWrapper w(idmgr);
      w.set_weighted(true);
      if (algo == 0) {
        w.set_algo_walksat_skc(0.5f);
      } else {
        w.set_algo_adaptnovelty_plus(0.01f);
      }
      // The target is the brute-force optimum, so success means reaching that least false weight.
      w.set_target_quality(best);
      w.set_max_tries(3);
      w.set_cutoff(100000);
      w.init_all();
      for (size_t c = 0; c < clauses.size(); c++) w.add_clause(clauses[c], weights[c]);
      w.init_run();
      int result = w.solve();
      const Lits& a = w.get_assignment();
      // The search may stop short of the target within its tries and cutoff. Only a reported
      // success is checked against the optimum.
      if (result == 8192) {
        EXPECT_LE(FalseWeight(clauses, weights, a), best);
      }
      // A nonzero entry for variable 1 shows the assignment was filled in. In that case the
      // reported final quality must equal its recomputed false weight.
      if (a[1] != 0) {
        EXPECT_EQ(w.get_final_quality(), FalseWeight(clauses, weights, a));
      }
    }
  }
}

}  // namespace

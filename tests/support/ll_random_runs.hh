// Random call sequences of an incremental low-level adapter against brute
// force: clauses with and without selectors, blocking variables assumed false,
// repeated calls, models and cores checked. Shared by the adapter tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/vid_manager.hh"
#include "oracles/solver_ll_wrapper.hh"

namespace ll_random {

// Brute force over variables 1..n of DIMACS clauses and unit assumptions.
bool brute_sat(const std::vector<IntVector>& cls, int n, const IntVector& units) {
  for (uint32_t a = 0; a < (1u << n); a++) {
    auto val = [a](LINT l) {
      bool v = (a >> ((l < 0 ? -l : l) - 1)) & 1u;
      return l < 0 ? !v : v;
    };
    bool ok = true;
    for (LINT u : units) ok = ok && val(u);
    for (const IntVector& c : cls) {
      if (!ok) break;
      bool sat = false;
      for (LINT l : c) sat = sat || val(l);
      ok = sat;
    }
    if (ok) return true;
  }
  return false;
}

// One call's set-up as the algorithms make it. with_limit false leaves out
// set_max_conflicts, which some adapters refuse.
template <class A>
void one_call(A& w, IntVector& assumps, LINT budget = -1, bool with_limit = true) {
  w.init_run();
  w.clear_assumptions();
  w.set_assumptions(assumps);
  if (with_limit) w.set_max_conflicts(budget);
}

// The road of an algorithm: soft clauses get selector-free blocking
// variables assumed false, cores drive further calls; every answer is checked.
template <class A>
void random_runs(bool preprocess, bool with_limit = true) {
  std::mt19937 rng(2024);
  for (int round = 0; round < 150; round++) {
    IDManager idm;
    A w(idm);
    const int n = 2 + (int)(rng() % 8);
    const int nsoft = 1 + (int)(rng() % 4);
    std::vector<IntVector> hard;  // over 1..n and the blocking variables
    const int m = 1 + (int)(rng() % (3 * n));
    for (int i = 0; i < m; i++) {
      IntVector c;
      int k = 1 + (int)(rng() % 3);
      for (int j = 0; j < k; j++) c.push_back((LINT)(1 + rng() % n) * ((rng() % 2) ? 1 : -1));
      hard.push_back(c);
    }
    // Soft clause i: c OR b_i with b_i = n + 1 + i, assumed false.
    for (int i = 0; i < nsoft; i++) {
      IntVector c = {(LINT)(1 + rng() % n) * ((rng() % 2) ? 1 : -1), n + 1 + i};
      hard.push_back(c);
    }
    // Some clauses go through a selector (clause: -sel OR c), assumed true.
    const LINT sel = n + nsoft + 1;
    for (IntVector& c : hard) {
      if (rng() % 4 == 0) {
        w.add_clause(sel, c);
      } else {
        w.add_final_clause(c);
      }
    }
    if (preprocess) {
      for (int i = 0; i < nsoft; i++) w.freeze_var(n + 1 + i);
      w.preprocess(round % 2 == 0);
    }
    const int total = n + nsoft + 1;
    for (int call = 0; call < 3; call++) {
      IntVector assumps = {sel};
      for (int i = 0; i < nsoft; i++)
        if (rng() % 3 != 0) assumps.push_back(-(LINT)(n + 1 + i));
      one_call(w, assumps, -1, with_limit);
      int res = w.solve();
      bool expect = brute_sat(hard, total, assumps);
      ASSERT_EQ(res, expect ? SAT_True : SAT_False) << "round " << round;
      if (res == SAT_True) {
        const IntVector& model = w.get_model();
        ASSERT_EQ((LINT)model.size(), w.nvars());
        EXPECT_EQ(model[0], 0);
        for (const IntVector& c : hard) {
          bool sat = false;
          for (LINT l : c) sat = sat || (l > 0 ? model[l] == 1 : model[-l] == -1);
          ASSERT_TRUE(sat) << "round " << round;
        }
        for (LINT a : assumps) ASSERT_EQ(model[a < 0 ? -a : a], a < 0 ? -1 : 1);
        EXPECT_TRUE(w.get_unsat_core().empty());
      } else {
        // Core: variables of assumptions that alone refute the clauses.
        IntVector core_units;
        for (LINT v : w.get_unsat_core()) {
          ASSERT_GT(v, 0);
          LINT a = std::find(assumps.begin(), assumps.end(), v) != assumps.end() ? v : -v;
          ASSERT_NE(std::find(assumps.begin(), assumps.end(), a), assumps.end());
          core_units.push_back(a);
        }
        ASSERT_FALSE(brute_sat(hard, total, core_units)) << "round " << round;
        EXPECT_TRUE(w.get_model().empty());
      }
      w.reset_run();
    }
  }
}

}  // namespace ll_random

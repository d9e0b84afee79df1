// The test oracle is the reference for other tests, so check it against
// brute force on random small formulas.
#include <gtest/gtest.h>

#include <random>

#include "support/fake_oracle.hh"

namespace {

// Bit v - 1 of mask is the value of variable v; for example mask 5 (binary 101) sets variables 1
// and 3 true and 2 false, so literal -2 holds. Assumptions act as unit clauses and are checked
// before the clauses.
bool satisfies(const std::vector<IntVector>& cls, const IntVector& assume, ULINT mask) {
  auto val = [&](LINT l) {
    bool t = (mask >> ((l < 0 ? -l : l) - 1)) & 1;
    return l < 0 ? !t : t;
  };
  for (LINT a : assume)
    if (!val(a)) return false;
  for (const IntVector& c : cls) {
    bool sat = false;
    for (LINT l : c) sat = sat || val(l);
    if (!sat) return false;
  }
  return true;
}

// Tries every assignment and stops at the first that satisfies; with n = 7 that is at most 128
// masks per call.
bool brute_sat(const std::vector<IntVector>& cls, const IntVector& assume, int n) {
  for (ULINT m = 0; m < (1ULL << n); ++m)
    if (satisfies(cls, assume, m)) return true;
  return false;
}

}  // namespace

// The fixed seed makes every round reproducible, and the round number in each failure message
// identifies the formula.
TEST(FakeOracle, AgreesWithBruteForceUnderAssumptions) {
  std::mt19937 rng(12345);
  const int n = 7;
  for (int round = 0; round < 300; ++round) {
    IDManager idm(n);
    FakeOracle o(idm);
    std::vector<IntVector> cls;
    // 3 to 27 clauses of 1 to 3 literals over variables 1..7; repeated variables in a clause,
    // tautologies and duplicate clauses can all occur.
    int ncl = 3 + static_cast<int>(rng() % 25);
    for (int i = 0; i < ncl; ++i) {
      IntVector c;
      int len = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < len; ++k) {
        LINT v = 1 + static_cast<LINT>(rng() % n);
        c.push_back(rng() % 2 ? v : -v);
      }
      cls.push_back(c);
      o.add_final_clause(c);
    }
    IntVector assume;
    // Each variable is assumed with probability one third and a random sign, so the set is often
    // empty and holds each variable at most once.
    for (LINT v = 1; v <= n; ++v)
      if (rng() % 3 == 0) assume.push_back(rng() % 2 ? v : -v);

    // The same call sequence the algorithm base uses: start the run, drop old assumptions, set the
    // new ones, lift the conflict limit with -1, then solve.
    o.init_run();
    o.clear_assumptions();
    o.set_assumptions(assume);
    o.set_max_conflicts(-1);
    int r = o.solve();
    bool expect = brute_sat(cls, assume, n);
    ASSERT_EQ(r, expect ? SAT_True : SAT_False) << "round " << round;
    if (expect) {
      const IntVector& m = o.get_model();
      // The model is indexed by variable number with slot 0 unused, hence nvars() + 1 entries.
      ASSERT_EQ(m.size(), static_cast<size_t>(o.nvars()) + 1);
      ULINT mask = 0;
      for (LINT v = 1; v <= o.nvars(); ++v) {
        ASSERT_TRUE(m[v] == 1 || m[v] == -1);
        if (m[v] > 0) mask |= 1ULL << (v - 1);
      }
      EXPECT_TRUE(satisfies(cls, assume, mask));
    } else {
      // The core: variables of assumptions that are unsatisfiable together,
      // and none of them can be left out.
      IntVector core_lits;
      // The core lists variables, not signed literals; each is mapped back to the literal that was
      // assumed for it.
      for (LINT v : o.get_unsat_core()) {
        bool found = false;
        for (LINT a : assume)
          if (a == v || a == -v) {
            core_lits.push_back(a);
            found = true;
          }
        ASSERT_TRUE(found) << "core variable " << v << " is not assumed";
      }
      // The core alone must be unsatisfiable, and dropping any single literal of it must make it
      // satisfiable, so no core member is redundant.
      EXPECT_FALSE(brute_sat(cls, core_lits, n));
      for (size_t i = 0; i < core_lits.size(); ++i) {
        IntVector fewer = core_lits;
        fewer.erase(fewer.begin() + static_cast<long>(i));
        EXPECT_TRUE(brute_sat(cls, fewer, n)) << "core is not irredundant, round " << round;
      }
    }
  }
}

TEST(FakeOracle, BudgetSelectorsAndPhases) {
  IDManager idm;
  FakeOracle o(idm);
  // Pigeonhole 4 into 3 needs many conflicts.
  auto p = [](int i, int j) { return static_cast<LINT>(i * 3 + j + 1); };
  for (int i = 0; i < 4; ++i) {
    IntVector c{p(i, 0), p(i, 1), p(i, 2)};
    o.add_final_clause(c);
  }
  for (int j = 0; j < 3; ++j)
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) {
        IntVector c{-p(a, j), -p(b, j)};
        o.add_final_clause(c);
      }
  // With only 2 conflicts allowed the search stops without an answer; -1 removes the limit and the
  // result becomes SAT_False.
  o.set_max_conflicts(2);
  EXPECT_EQ(o.solve(), SAT_NoAnswer);
  o.set_max_conflicts(-1);
  EXPECT_EQ(o.solve(), SAT_False);
  // No assumptions were set, so the refutation rests on none and the core is empty.
  EXPECT_TRUE(o.get_unsat_core().empty());

  FakeOracle s(idm);
  IntVector c{2, 3};
  // Assuming 9 switches the clause on; with 2 and 3 assumed false it fails, and the core names the
  // three variables unsigned.
  s.add_clause(9, c);  // (-9 or 2 or 3)
  IntVector a{9, -2, -3};
  s.set_assumptions(a);
  EXPECT_EQ(s.solve(), SAT_False);
  EXPECT_EQ(s.get_unsat_core(), (IntVector{9, 2, 3}));
  s.clear_assumptions();
  // With the assumptions cleared the clause can be satisfied; the phase preference makes variable
  // 2 true, which satisfies it, so variable 3 keeps its default.
  s.set_phase(2, 1);
  EXPECT_EQ(s.solve(), SAT_True);
  EXPECT_EQ(s.get_model()[2], 1);
  EXPECT_EQ(s.get_model()[3], -1);  // default phase: false
}

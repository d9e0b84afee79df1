// The minimal-core driver: its progress and answer lines, the core size after
// a search or a failed simplification, and the selection helpers.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engines/minisat-hmuc/MinimalCore.hh"
#include "unit/iminisat/cnf_util.hh"
#include "unit/minisat_hmuc/hmuc_util.hh"

using namespace MinisatHMUC;

namespace {

void add(SimpSolver& s, std::vector<int> lits, bool ic) {
  s.add_buffer.clear();
  for (int l : lits) {
    int v = l < 0 ? -l : l;
    while (s.nVars() <= v) s.newVar();
    s.add_buffer.push(mkLit(v, l < 0));
  }
  s.addClause_(s.add_buffer, ic);
}

// Matches text against pattern, where "T" stands for a time.
void expect_lines(const std::string& text, std::string pattern) {
  std::string re;
  for (char c : pattern) {
    if (c == 'T')
      re += "[0-9.e+-]+";
    else if (std::string("()[]{}.*+?|^$\\").find(c) != std::string::npos)
      re += std::string("\\") + c;
    else
      re += c;
  }
  EXPECT_TRUE(std::regex_match(text, std::regex(re))) << text;
}

TEST(MinimalCore, UndecidedAnswerLines) {
  struct Case {
    uint32_t ic_num;
    const char* expect;
  };
  for (const Case& c : {Case{3, "c final iter 1 time T not-muc 0 unknown 3 muc 0\nv 1 2 3 0\n"},
                        Case{0, "c final iter 1 time T not-muc 0 unknown 0 muc 0\nv 0\n"}}) {
    SimpSolver s;
    for (int v = 1; v < 6; v++) add(s, {v, v + 1, -(v + 2)}, true);
    s.conflict_limit = 0;  // the search stops at once
    CMinimalCore mc(s);
    mc.SetICNum(c.ic_num);
    testing::internal::CaptureStdout();
    lbool r = mc.Solve(false);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(r == l_Undef);
    expect_lines(out, c.expect);
  }
}

TEST(MinimalCore, CoreSizeAndSatisfiableAnswers) {
  {
    SimpSolver s;  // found by the search
    add(s, {1}, true);
    add(s, {-1, 2}, true);
    add(s, {-2}, true);
    add(s, {3, 4}, true);
    CMinimalCore mc(s);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mc.Solve(false) == l_False);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "c UNSAT core size = 3\n");
  }
  {
    SimpSolver s;  // found by the simplification: no search
    add(s, {1}, false);
    add(s, {-1}, false);
    CMinimalCore mc(s);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mc.Solve(false) == l_False);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "c UNSAT core size = 0\n");
    EXPECT_FALSE(mc.simp_unsat);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.search_calls, 0u);
  }
  {
    SimpSolver s;
    add(s, {1, 2}, true);
    s.verbosity = 1;
    CMinimalCore mc(s);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mc.Solve(false) == l_True);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("c |  Simplification time:  ", 0), 0u) << out;
    EXPECT_NE(out.find("s                                       |\nc |                                           "
                       "                                  |\nc ============================[ Search Statistics ]"),
              std::string::npos)
        << out;
  }
}

// Background units (1) and (-1): the set is inconsistent before any ic
// clause counts, on every call.
TEST(MinimalCore, RepeatedCallsKeepBackgroundInconsistency) {
  SimpSolver s;
  add(s, {1}, false);
  add(s, {-1}, false);
  add(s, {2, 3}, true);
  CMinimalCore mc(s);
  for (int call = 0; call < 3; call++) {
    SCOPED_TRACE(call);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(mc.Solve(false) == l_False);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "c UNSAT core size = 0\n");
    EXPECT_TRUE(s.ok);
  }
}

// Solve three times on random formulas of ic and background clauses, with
// and without variable elimination: the same answer as brute force on every
// call, and every core unsatisfiable with the background clauses. Formulas
// whose ic addition fails are left out: the adapter answers those itself.
TEST(MinimalCore, RepeatedCallsAgreeWithBruteForce) {
  for (int k : {0, 7}) {
    const hmuc_util::Setting& setting = hmuc_util::kSettings[k];
    SCOPED_TRACE(setting.name);
    hmuc_util::Apply apply(setting);
    std::mt19937 rng(77);
    int simp_failures = 0, sat = 0;
    for (int r = 0; r < 300; r++) {
      SCOPED_TRACE(r);
      int n = 3 + (int)(rng() % 8);
      cnf_util::Formula f = cnf_util::random_formula(rng, n, 2 + (int)(rng() % (4 * n)), 1, 4);
      std::vector<bool> ic(f.size());
      for (size_t i = 0; i < f.size(); i++) ic[i] = rng() % 3 != 0;
      SimpSolver s;
      hmuc_util::Loaded loaded = hmuc_util::load(s, f, ic, n);
      if (loaded.known_unsat && !loaded.background_unsat) continue;
      const bool expect = cnf_util::brute_sat(f, n);
      CMinimalCore mc(s);
      hmuc_util::Watchdog guard(s, 10);
      for (int call = 0; call < 3; call++) {
        SCOPED_TRACE(call);
        testing::internal::CaptureStdout();
        lbool res = mc.Solve(false);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(res == l_Undef);
        ASSERT_EQ(res == l_True, expect);
        if (call == 0 && res == l_False && s.search_calls == 0) simp_failures++;
        if (res == l_True) {
          sat++;
          continue;
        }
        hmuc_util::expect_core(s, f, ic, loaded, n);
        vec<uint32_t> core;
        s.GetUnsatCore(core);
        EXPECT_EQ(out, "c UNSAT core size = " + std::to_string(core.size()) + "\n");
      }
    }
    EXPECT_GT(simp_failures, 0);
    EXPECT_GT(sat, 0);
  }
}

TEST(MinimalCore, ProgressLineAndSelection) {
  SimpSolver s;
  CMinimalCore mc(s);
  mc.SetICNum(10);
  testing::internal::CaptureStdout();
  mc.PrintData(2, 5, 0, false);
  expect_lines(testing::internal::GetCapturedStdout(), "c iter 1 time T not-muc 3 unknown 2 muc 5\n");

  Map<uint32_t, uint32_t> m;
  EXPECT_EQ(mc.GetMaxIc(m), 0u);
  EXPECT_EQ(mc.GetMinIc(m), 0xFFFFFFFFu);
  m.insert(3, 0);
  m.insert(5, 0);
  EXPECT_EQ(mc.GetMaxIc(m), 0u);
  Map<uint32_t, uint32_t> w;
  w.insert(2, 1);  // bucket 2, visited before bucket 7
  w.insert(7, 0);
  EXPECT_EQ(mc.GetMinIc(w), 2u);  // stops at the value 1
  w.insert(9, 4);
  EXPECT_EQ(mc.GetMaxIc(w), 9u);
  Map<uint32_t, uint32_t> v;
  v.insert(4, 6);
  v.insert(8, 3);
  v.insert(12, 3);
  EXPECT_EQ(mc.GetMinIc(v), 8u);
  EXPECT_EQ(mc.GetMaxIc(v), 4u);
}

}  // namespace

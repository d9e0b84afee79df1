// The minimal-core driver: its progress and answer lines, the core size after
// a search or a failed simplification, and the selection helpers.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engines/minisat-hmuc/MinimalCore.hh"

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

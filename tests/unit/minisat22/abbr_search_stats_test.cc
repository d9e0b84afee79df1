// Search statistics of the MinisatAbbr engine on fixed instances, plain and
// with every clause behind one of a few selectors solved over several calls:
// any change of propagation, analysis, abbreviation, branching, restarts or
// reduction shows in these figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engines/minisat-abbr/Solver.hh"
#include "unit/iminisat/cnf_util.hh"

using namespace MinisatAbbr;

namespace {

struct Stats {
  int sat_calls;  // calls answered l_True
  uint64_t conflicts, decisions, propagations, restarts, abbreviations, abbreviated;
};

cnf_util::Formula instance(const std::string& name, int* n) {
  if (name == "php8") return cnf_util::pigeonhole(8, n);
  std::mt19937 rng(name == "3sat-a" ? 7 : 8);
  *n = 120;
  return cnf_util::random_3sat(rng, *n, name == "3sat-a" ? 500 : 520);
}

// With selectors: clause i goes behind selector i % k; call j assumes every
// selector but selector j - 1 (call 0 assumes all).
Stats run(const std::string& name, int selectors, bool luby) {
  int n;
  cnf_util::Formula f = instance(name, &n);
  Solver s;
  s.luby_restart = luby;
  while (s.nVars() < n) s.newVar(true, true);
  std::vector<Var> sel;
  for (int i = 0; i < selectors; i++) {
    sel.push_back(s.newVar(true, true));
    s.setSelector(sel.back());
  }
  for (size_t i = 0; i < f.size(); i++) {
    s.add_buffer.clear();
    for (int l : f[i]) s.add_buffer.push(toLit(l));
    if (selectors > 0) s.add_buffer.push(mkLit(sel[i % selectors], true));
    s.addClause_(s.add_buffer);
  }
  Stats st{};
  for (int call = 0; call <= selectors; call++) {
    s.assumptions.clear();
    for (int i = 0; i < selectors; i++)
      if (i != call - 1) s.assumptions.push(mkLit(sel[i]));
    if (s.solve_() == l_True) st.sat_calls++;
  }
  st.conflicts = s.conflicts;
  st.decisions = s.decisions;
  st.propagations = s.propagations;
  st.restarts = s.search_calls;
  st.abbreviations = s.abbreviations;
  st.abbreviated = s.abbreviated_selectors;
  return st;
}

TEST(MinisatAbbrSearch, StatisticsOnFixedInstances) {
  struct Case {
    const char* name;
    int selectors;
    bool luby;
    Stats expect;
  };
  const Case cases[] = {
      {"php8", 0, true, {0, 10663, 13352, 162175, 46, 0, 0}},
      {"3sat-a", 0, true, {1, 1243, 1552, 33778, 8, 0, 0}},
      {"3sat-b", 0, false, {0, 940, 1100, 25498, 4, 0, 0}},
      {"php8", 3, true, {3, 13911, 17484, 199408, 64, 13888, 86008}},
      {"3sat-b", 4, true, {4, 1342, 2261, 35606, 12, 1255, 8829}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.name) + " with " + std::to_string(tc.selectors) + " selectors");
    Stats got = run(tc.name, tc.selectors, tc.luby);
    EXPECT_EQ(got.sat_calls, tc.expect.sat_calls);
    EXPECT_EQ(got.conflicts, tc.expect.conflicts);
    EXPECT_EQ(got.decisions, tc.expect.decisions);
    EXPECT_EQ(got.propagations, tc.expect.propagations);
    EXPECT_EQ(got.restarts, tc.expect.restarts);
    EXPECT_EQ(got.abbreviations, tc.expect.abbreviations);
    EXPECT_EQ(got.abbreviated, tc.expect.abbreviated);
  }
}

}  // namespace

// Search statistics of the MinisatHMUC engine on fixed instances: any change
// of propagation, analysis, core tracing, restarts, reduction or
// preprocessing shows in these figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "engines/minisat-hmuc/SimpSolver.hh"
#include "unit/iminisat/cnf_util.hh"
#include "unit/minisat_hmuc/hmuc_util.hh"

using namespace MinisatHMUC;

namespace {

// restarts is taken from the engine's search_calls, and core_size is the length of the unsat core,
// or 0 when the answer is not l_False.
struct Stats {
  lbool result;
  uint64_t conflicts, decisions, propagations, restarts;
  int core_size;
};

// "php6": pigeonhole 6 into 5, every clause ic (so the ic-as-dec step never
// applies); "3sat": 90 variables and 400 clauses, every third clause
// background. A search that does not end within seconds is interrupted and
// fails the test.
Stats run(const std::string& name, const hmuc_util::Setting& setting) {
  hmuc_util::Apply apply(setting);
  int n;
  cnf_util::Formula f;
  if (name == "php6") {
    f = cnf_util::pigeonhole(6, &n);
  } else {
    std::mt19937 rng(11);
    n = 90;
    f = cnf_util::random_3sat(rng, n, 400);
  }
  // Variables are created before the clauses so that every literal refers to an existing variable.
  SimpSolver s;
  while (s.nVars() < n) s.newVar();
  for (size_t i = 0; i < f.size(); i++) {
    s.add_buffer.clear();
    for (int l : f[i]) s.add_buffer.push(toLit(l));
    // In 3sat, clauses 0, 3, 6 and so on are background and the others are ic.
    s.addClause_(s.add_buffer, name == "php6" || i % 3 != 0);
  }
  lbool r;
  {
    // The guard's scope ends before the core is read, so the timer is stopped and the old signal
    // handler is restored first.
    hmuc_util::Watchdog guard(s, 10);
    // A failed elimination answers l_False without any search, as the engine tests do.
    r = s.eliminate(false) ? s.solve_(false, false) : l_False;
  }
  vec<uint32_t> core;
  if (r == l_False) s.GetUnsatCore(core);
  return Stats{r, s.conflicts, s.decisions, s.propagations, s.search_calls, core.size()};
}

TEST(HmucSearch, StatisticsOnFixedInstances) {
  struct Case {
    const char* name;
    int setting;  // index into hmuc_util::kSettings
    Stats expect;
  };
  const Case cases[] = {
      {"php6", 0, {l_False, 182, 226, 2202, 2, 81}},
      {"php6", 1, {l_False, 159, 213, 2058, 2, 81}},
      {"php6", 2, {l_False, 182, 226, 2202, 2, 81}},
      {"php6", 3, {l_False, 182, 226, 2202, 2, 81}},
      {"php6", 4, {l_False, 182, 226, 2202, 2, 81}},
      {"php6", 5, {l_False, 162, 202, 1932, 2, 81}},
      {"php6", 6, {l_False, 154, 201, 1978, 2, 81}},
      {"php6", 7, {l_False, 148, 175, 3738, 2, 81}},
      {"3sat", 0, {l_False, 179, 201, 3647, 2, 205}},
      {"3sat", 1, {l_False, 193, 222, 4476, 2, 182}},
      {"3sat", 2, {l_False, 338, 342, 6654, 3, 181}},
      {"3sat", 3, {l_False, 305, 279, 5490, 3, 195}},
      {"3sat", 4, {l_False, 301, 290, 5621, 3, 168}},
      {"3sat", 5, {l_False, 183, 206, 3683, 2, 203}},
      {"3sat", 6, {l_False, 176, 205, 3534, 2, 178}},
      {"3sat", 7, {l_False, 187, 200, 8029, 2, 222}},
  };
  for (const Case& tc : cases) {
    const hmuc_util::Setting& setting = hmuc_util::kSettings[tc.setting];
    SCOPED_TRACE(std::string(tc.name) + " " + setting.name);
    Stats got = run(tc.name, setting);
    // Prints each result in the form of a table row, so the expected figures can be replaced after
    // an intended change in behaviour.
    if (std::getenv("TV_HMUC_PRINT_STATS"))
      std::printf("      {\"%s\", %d, {%s, %llu, %llu, %llu, %llu, %d}},\n", tc.name, tc.setting,
                  got.result == l_True ? "l_True" : got.result == l_False ? "l_False" : "l_Undef",
                  (unsigned long long)got.conflicts, (unsigned long long)got.decisions,
                  (unsigned long long)got.propagations, (unsigned long long)got.restarts, got.core_size);
    EXPECT_TRUE(got.result == tc.expect.result);
    EXPECT_EQ(got.conflicts, tc.expect.conflicts);
    EXPECT_EQ(got.decisions, tc.expect.decisions);
    EXPECT_EQ(got.propagations, tc.expect.propagations);
    EXPECT_EQ(got.restarts, tc.expect.restarts);
    EXPECT_EQ(got.core_size, tc.expect.core_size);
  }
}

}  // namespace

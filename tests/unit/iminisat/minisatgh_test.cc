// What only MinisatGH does: its option table, Luby and geometric restarts,
// the learnt-clause limit schedule, activity-based reduction, the one-word
// clause header and the whole-megabyte peak memory figure.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cnf_util.hh"
#include "engines/minisat-gh/Options.hh"
#include "engines/minisat-gh/Solver.hh"
#include "engines/minisat-gh/System.hh"

using namespace MinisatGH;

namespace {

// Clears the solver's own add_buffer first, so no literal of the previous clause stays in it, then
// passes the buffer to addClause_.
void add(Solver& s, const std::vector<int>& codes) {
  s.add_buffer.clear();
  for (int l : codes) s.add_buffer.push(toLit(l));
  s.addClause_(s.add_buffer);
}

// Pigeonhole 9 into 8 (297 clauses) plus three binary clauses over fresh
// variables: 300 original clauses and far more than 1000 conflicts.
void load_300_clauses(Solver& s) {
  int n;
  // pigeonhole(9) sets n to 72 and returns 9 + 8 × 36 = 297 clauses.
  cnf_util::Formula f = cnf_util::pigeonhole(9, &n);
  while (s.nVars() < n + 3) s.newVar(l_Undef, true);
  for (auto& c : f) add(s, c);
  // Variables n, n+1 and n+2 are past the pigeonhole ones. These three positive binary clauses
  // bring the count to 300.
  add(s, {2 * n, 2 * (n + 1)});
  add(s, {2 * n, 2 * (n + 2)});
  add(s, {2 * (n + 1), 2 * (n + 2)});
}

TEST(MinisatGHOptions, TableOrderDefaultsAndSolverCopies) {
  std::vector<std::string> keys;
  vec<Option*>& list = Option::getOptionList();
  for (int i = 0; i < list.size(); i++) keys.push_back(list[i]->key);
  EXPECT_EQ(keys, (std::vector<std::string>{"asymm", "rcheck", "elim", "grow", "cl-lim", "sub-lim", "simp-gc-frac",
                                            "var-decay", "cla-decay", "rnd-freq", "rnd-seed", "ccmin-mode",
                                            "phase-saving", "rnd-init", "luby", "rfirst", "rinc", "gc-frac",
                                            "min-learnts"}));
  Solver s;
  EXPECT_DOUBLE_EQ(s.var_decay, 0.95);
  EXPECT_DOUBLE_EQ(s.clause_decay, 0.999);
  EXPECT_DOUBLE_EQ(s.random_var_freq, 0);
  EXPECT_DOUBLE_EQ(s.random_seed, 91648253);
  EXPECT_TRUE(s.luby_restart);
  EXPECT_EQ(s.ccmin_mode, 2);
  EXPECT_EQ(s.phase_saving, 2);
  EXPECT_FALSE(s.rnd_init_act);
  EXPECT_DOUBLE_EQ(s.garbage_frac, 0.2);
  EXPECT_EQ(s.min_learnts_lim, 0);
  EXPECT_EQ(s.restart_first, 100);
  EXPECT_DOUBLE_EQ(s.restart_inc, 2);
  EXPECT_DOUBLE_EQ(s.learnt_limit_factor, 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(s.learnt_limit_growth, 1.1);
  EXPECT_EQ(s.report_interval_start, 100);
  EXPECT_DOUBLE_EQ(s.report_interval_growth, 1.5);
  EXPECT_EQ(s.conflict_limit, -1);
  EXPECT_EQ(s.propagation_limit, -1);
  EXPECT_EQ(s.arena.ra.cap, 1114192u);
}

TEST(MinisatGHOptions, LubyFlag) {
  // Option settings are globals that a new Solver reads at construction, as the next lines show,
  // so the setting is saved and written back.
  const bool saved = opt_luby_restart.setting;
  EXPECT_TRUE(opt_luby_restart.parse("-no-luby"));
  EXPECT_FALSE(opt_luby_restart.setting);
  EXPECT_FALSE(Solver().luby_restart);
  EXPECT_TRUE(opt_luby_restart.parse("-luby"));
  EXPECT_TRUE(opt_luby_restart.setting);
  // A bool option takes no value, so "=1" is rejected.
  EXPECT_FALSE(opt_luby_restart.parse("-luby=1"));
  opt_luby_restart.setting = saved;
}

TEST(MinisatGHOptionsDeathTest, HelpScreenOrder) {
  char a0[] = "prog", a1[] = "--help";
  char* argv[] = {a0, a1, nullptr};
  int argc = 2;
  // Each section lists bool, then double, then int32 options, each group ended by a blank line.
  // Only var-decay's line is spelled out in full, which checks its range and default format.
  EXPECT_EXIT(parseOptions(argc, argv, false), testing::ExitedWithCode(0),
              "CORE OPTIONS:\n\n"
              "  -luby, -no-luby +\\(default: on\\)\n"
              "  -rnd-init, -no-rnd-init +\\(default: off\\)\n\n"
              "  -gc-frac [^\n]*\n"
              "  -rinc [^\n]*\n"
              "  -rnd-seed [^\n]*\n"
              "  -rnd-freq [^\n]*\n"
              "  -cla-decay [^\n]*\n"
              "  -var-decay    = <double> \\(   0 ..    1\\) \\(default: 0.95\\)\n\n"
              "  -ccmin-mode [^\n]*\n"
              "  -phase-saving [^\n]*\n"
              "  -rfirst [^\n]*\n"
              "  -min-learnts [^\n]*\n\n"
              "SIMP OPTIONS:\n\n"
              "  -elim, [^\n]*\n"
              "  -rcheck, [^\n]*\n"
              "  -asymm, [^\n]*\n\n"
              "  -simp-gc-frac [^\n]*\n\n"
              "  -grow [^\n]*\n"
              "  -sub-lim [^\n]*\n"
              "  -cl-lim [^\n]*\n\n"
              "HELP OPTIONS:");
}

TEST(MinisatGHSolver, RestartIntervals) {
  Solver s;
  std::vector<int> luby;
  // The Luby values 1, 1, 2, 1, 1, 2, 4, 1, … are scaled by restart_first 100. lubyValue(3, 6)
  // takes the seventh element, 4 = 2², with base 3 in place of 2, giving 3² = 9.
  for (int k = 0; k < 15; k++) luby.push_back(s.restartInterval(k));
  EXPECT_EQ(luby, (std::vector<int>{100, 100, 200, 100, 100, 200, 400, 100, 100, 200, 100, 100, 200, 400, 800}));
  EXPECT_DOUBLE_EQ(Solver::lubyValue(3, 6), 9);

  s.luby_restart = false;
  std::vector<int> geometric;
  for (int k = 0; k < 4; k++) geometric.push_back(s.restartInterval(k));
  // Geometric intervals are 100 × 2^k.
  EXPECT_EQ(geometric, (std::vector<int>{100, 200, 400, 800}));
  // 100 * 2^24 still fits; from 2^25 on the interval is clamped.
  EXPECT_EQ(s.restartInterval(24), 1677721600);
  EXPECT_EQ(s.restartInterval(25), INT_MAX);
  EXPECT_EQ(s.restartInterval(2000), INT_MAX);
}

// The search really follows the schedule: 700 conflicts are six Luby
// intervals (100, 100, 200, 100, 100, 200) but only three geometric ones.
TEST(MinisatGHSolver, SearchesFollowTheRestartSchedule) {
  for (bool luby : {true, false}) {
    Solver s;
    s.luby_restart = luby;
    load_300_clauses(s);
    // Luby intervals end at 100, 200, 400, 500, 600 and 800 conflicts, so 700 falls in the sixth.
    // Geometric intervals end at 100, 300 and 700, so the limit meets the end of the third. Each
    // range allows one more call.
    s.conflict_limit = 700;
    EXPECT_TRUE(s.solve_() == l_Undef);
    if (luby) {
      EXPECT_GE(s.search_calls, 6u);
      EXPECT_LE(s.search_calls, 7u);
    } else {
      EXPECT_GE(s.search_calls, 3u);
      EXPECT_LE(s.search_calls, 4u);
    }
  }
}

TEST(MinisatGHSolver, LearntLimitSchedule) {
  Solver s;
  load_300_clauses(s);
  // The expected limits are 100 = 300 × 1/3 grown by 1.1 once, twice and three times: 110, 121 and
  // 133.1, printed truncated.
  ASSERT_EQ(s.original_clauses, 300u);
  s.verbosity = 1;
  s.conflict_limit = 500;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(s.solve_() == l_Undef);
  std::string out = testing::internal::GetCapturedStdout();
  // Rows: conflicts, then the learnt limit as the fifth number.
  std::regex row(R"(\|\s+(\d+) \|\s+-?\d+\s+\d+\s+\d+ \|\s+(\d+))");
  std::vector<std::pair<int, int>> rows;
  for (std::sregex_iterator it(out.begin(), out.end(), row), end; it != end; ++it)
    rows.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  // Reports come at 100, then 100 + 150 = 250, then 250 + 225 = 475, each gap 1.5 times the one
  // before.
  EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{100, 110}, {250, 121}, {475, 133}}));
  EXPECT_NEAR(s.learnt_limit, 133.1, 1e-9);
  // The next gap is 337.5, so the next report is due at 812.
  EXPECT_EQ(s.report_countdown, 812 - (int)s.conflicts);
  EXPECT_NE(out.find("[ Search Statistics ]"), std::string::npos);
}

TEST(MinisatGHSolver, ReduceDBKeepsBinaryAndLockedClausesAndDropsTheLowerHalf) {
  struct Case {
    double clause_bump;
    std::vector<bool> kept;  // locked, act 1, act 2, act 3, act 4, binary
  };
  const Case cases[] = {
      {1.0, {true, false, false, true, true, true}},
      // Activity limit 24 / 6 = 4: the clause of activity 3 goes too.
      {24.0, {true, false, false, false, true, true}},
  };
  for (const Case& tc : cases) {
    Solver s;
    s.garbage_frac = 1e9;  // keep the clause references stable
    while (s.nVars() < 12) s.newVar(l_Undef, true);
    auto learnt = [&s](std::vector<int> lits, float act) {
      vec<Lit> ps;
      for (int l : lits) ps.push(toLit(l));
      ClauseRef cr = s.arena.alloc(ps, true);
      s.arena[cr].setActivity(act);
      s.learnts.push(cr);
      s.attachClause(cr);
      return cr;
    };
    std::vector<ClauseRef> refs;
    refs.push_back(learnt({0, 2, 4}, 0));  // becomes the reason of x0
    refs.push_back(learnt({6, 8, 10}, 1));
    refs.push_back(learnt({6, 8, 12}, 2));
    refs.push_back(learnt({6, 10, 12}, 3));
    refs.push_back(learnt({8, 10, 12}, 4));
    refs.push_back(learnt({14, 16}, 0));
    // With x1 and x2 false, refs[0] (x0 ∨ x1 ∨ x2) is the reason that sets x0. This locks it, so
    // it must survive the reduction.
    s.uncheckedEnqueue(mkLit(1, true));
    s.uncheckedEnqueue(mkLit(2, true));
    s.uncheckedEnqueue(mkLit(0), refs[0]);
    s.clause_bump = tc.clause_bump;
    // With bump 1, the locked and binary clauses stay, and the lower half of the rest goes:
    // activities 1 and 2.
    s.reduceDB();
    std::vector<ClauseRef> left(s.learnts.data, s.learnts.data + s.learnts.size());
    for (size_t i = 0; i < refs.size(); i++) {
      bool kept = std::find(left.begin(), left.end(), refs[i]) != left.end();
      EXPECT_EQ(kept, tc.kept[i]) << "clause " << i << " bump " << tc.clause_bump;
      // A removed clause is left marked 1 in the arena. Kept clauses are not marked.
      EXPECT_EQ(s.arena[refs[i]].mark() == 1, !tc.kept[i]);
    }
    // The learnt_clauses counter must drop together with the list.
    EXPECT_EQ(s.learnt_clauses, (uint64_t)left.size());
  }
  Solver empty;
  // An empty learnt list must pass through the reduction unchanged.
  empty.reduceDB();  // nothing to sort or remove
  EXPECT_EQ(empty.learnts.size(), 0);
}

TEST(MinisatGHSolver, OneWordClauseHeader) {
  ClauseAllocator ca(16);
  vec<Lit> ps;
  for (int v = 0; v < 3; v++) ps.push(mkLit(v));
  ClauseRef a = ca.alloc(ps, false);
  EXPECT_EQ(ca[a].headerWord(), 96u);
  // One header word plus three literal words.
  EXPECT_EQ(ca.size(), 4u);
  ClauseRef b = ca.alloc(ps, true);  // learnt: extra word with the activity
  EXPECT_EQ(ca[b].headerWord(), 96u | 4u | 8u);
  // A learnt clause takes five words, header, three literals and activity, so 4 + 5 = 9.
  EXPECT_EQ(ca.size(), 9u);
  ca.free(b);
  // Freeing b counts its five words as wasted. The words are not handed back to the arena.
  EXPECT_EQ(ca.wasted(), 5u);
}

TEST(MinisatGHSystem, PeakMemoryInWholeMegabytes) {
  double peak = memUsedPeak();
  EXPECT_GT(peak, 0.0);
  // The peak figure must be a whole number of megabytes.
  EXPECT_EQ(peak, std::floor(peak));
}

}  // namespace

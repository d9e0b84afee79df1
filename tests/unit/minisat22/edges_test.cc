// The Minisat engine at its documented edges: container and arena growth,
// the random generator, the restart schedules, clause abstractions, the
// eliminated-clause store, the DIMACS writer, the option library and the
// memory figures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engines/minisat/Options.hh"
#include "engines/minisat/SimpSolver.hh"
#include "engines/minisat/Solver.hh"
#include "engines/minisat/System.hh"

using namespace Minisat;

namespace {

// Literals are given as codes: 2·v for x_v and 2·v+1 for its negation (toLit). The result of
// addClause_ is dropped, so callers that need it read s.ok.
template <class S>
void add(S& s, const std::vector<int>& codes) {
  s.add_buffer.clear();
  for (int l : codes) s.add_buffer.push(toLit(l));
  s.addClause_(s.add_buffer);
}

// toDimacs writes to an anonymous temporary file, which is rewound and read back byte by byte.
// fclose removes the file again.
std::string dimacs(Solver& s, const std::vector<int>& assumps) {
  vec<Lit> as;
  for (int l : assumps) as.push(toLit(l));
  FILE* f = std::tmpfile();
  s.toDimacs(f, as);
  std::rewind(f);
  std::string out;
  for (int ch; (ch = std::fgetc(f)) != EOF;) out.push_back((char)ch);
  std::fclose(f);
  return out;
}

// The expected capacities grow each time by half the old capacity plus two, rounded down to even
// and never less than 2. For example, 14 + 8 = 22 and 22 + 12 = 34.
TEST(MinisatEdges, ContainersAndArena) {
  vec<int> v;
  std::vector<int> caps;
  for (int i = 0; i < 23; i++) {
    v.push(i);
    // A capacity is recorded only when it changes, so the vector lists each size the storage
    // passed through once.
    if (caps.empty() || caps.back() != v.cap) caps.push_back(v.cap);
  }
  EXPECT_EQ(caps, (std::vector<int>{2, 4, 8, 14, 22, 34}));
  vec<int> g;
  g.growTo(5);
  EXPECT_EQ(g.size(), 5);
  // growTo(5) on an empty vec reaches capacity 6 in one growth, not the 2, 4, 8 of single pushes.
  EXPECT_EQ(g.cap, 6);

  Solver s;
  // A fresh solver's arena already has reserved capacity but holds no words.
  EXPECT_EQ(s.arena.ra.cap, 1114192u);
  EXPECT_EQ(s.arena.size(), 0u);
  ClauseAllocator ca;
  // alloc returns word offsets: the first block starts at 0 and the next one right after its three
  // words.
  EXPECT_EQ(ca.ra.alloc(3), 0u);
  EXPECT_EQ(ca.ra.alloc(3), 3u);

  // A problem clause over variables 1, 33 and 2 with an extra word: bits 1
  // and 2 (33 maps to bit 1). A learnt clause starts at activity 0.
  ClauseAllocator extra;
  // extra_word_always gives problem clauses the extra word too, which is where abstraction() is
  // read from.
  extra.extra_word_always = true;
  vec<Lit> lits;
  for (int x : {1, 33, 2}) lits.push(mkLit(x));
  EXPECT_EQ(extra[extra.alloc(lits, false)].abstraction(), 6u);
  EXPECT_EQ(extra[extra.alloc(lits, true)].activity(), 0.0f);
}

TEST(MinisatEdges, RandomGeneratorAndRestartSchedules) {
  double seed = 91648253;
  // drand advances seed in place and returns the new seed divided by 2147483647. The second draw
  // therefore starts from 825355524.
  EXPECT_DOUBLE_EQ(Solver::drand(seed), 825355524.0 / 2147483647.0);
  EXPECT_DOUBLE_EQ(seed, 825355524.0);
  EXPECT_NEAR(Solver::drand(seed), 0.7966, 1e-4);

  Solver s;
  std::vector<int> luby, geometric;
  // With luby_restart on (the default), the interval is 100 times the Luby term 1, 1, 2, 1, 1, 2,
  // 4, ….
  for (int k = 0; k < 15; k++) luby.push_back(s.restartInterval(k));
  EXPECT_EQ(luby, (std::vector<int>{100, 100, 200, 100, 100, 200, 400, 100, 100, 200, 100, 100, 200, 400, 800}));
  s.luby_restart = false;
  // Geometric: 100 doubled k times.
  for (int k = 0; k < 4; k++) geometric.push_back(s.restartInterval(k));
  EXPECT_EQ(geometric, (std::vector<int>{100, 200, 400, 800}));
  // From 2^31 conflicts on a search runs without a limit.
  EXPECT_EQ(s.restartInterval(24), 1677721600);
  // The product 100·2^24 = 1677721600 still fits in an int, but 100·2^25 = 3355443200 does not, so
  // every larger k also gives -1.
  EXPECT_EQ(s.restartInterval(25), -1);
  EXPECT_EQ(s.restartInterval(5000), -1);
  // With restart_first at INT_MAX, the first interval is INT_MAX itself and any growth beyond it
  // already overflows.
  s.restart_first = INT_MAX;
  EXPECT_EQ(s.restartInterval(0), INT_MAX);
  EXPECT_EQ(s.restartInterval(1), -1);
}

TEST(MinisatEdges, EliminatedClauseStoreAndModelExtension) {
  // (x1 | x3), (-x3 | x2), (-x3 | -x1): x3 goes, its one positive clause and
  // the unit -x3 are stored.
  // A chain of clauses over frozen variables keeps the waste below the
  // compaction threshold.
  SimpSolver s;
  while (s.nVars() < 30) s.newVar(true, true);
  // Every variable but x3 is frozen, so x3 is the only candidate for elimination.
  for (int v = 0; v < 30; v++) s.setFrozen(v, v != 3);
  add(s, {2, 6});
  add(s, {7, 4});
  add(s, {7, 3});
  // 25 binary clauses (x_v | x_{v+1}) for v from 4 to 28.
  for (int v = 4; v < 29; v++) add(s, {2 * v, 2 * v + 2});
  ASSERT_TRUE(s.eliminate(false));
  EXPECT_EQ(s.eliminated[3], 1);
  std::vector<uint32_t> store(s.elim_stack.data, s.elim_stack.data + s.elim_stack.size());
  // Each stored clause is its literals, with x3's literal first, followed by its length. So 6, 2,
  // 2 is (x3 | x1) and 7, 1 is the unit -x3.
  EXPECT_EQ(store, (std::vector<uint32_t>{6, 2, 2, 7, 1}));
  // The clauses of x3 are gone from the problem clauses, the resolvent
  // (x1 | x2) came last.
  ASSERT_EQ(s.clauses.size(), 26);
  EXPECT_EQ(toInt(s.arena[s.clauses[25]][0]), 2);
  EXPECT_EQ(toInt(s.arena[s.clauses[25]][1]), 4);

  struct Case {
    lbool x1;
    lbool x3;
  };
  // With x1 true, (x3 | x1) is already satisfied and x3 takes the stored unit's value, false. With
  // x1 false, that clause forces x3 true.
  for (const Case& tc : {Case{l_True, l_False}, Case{l_False, l_True}}) {
    s.model.clear();
    // All 30 values start true, so only x1 differs between the two cases.
    s.model.growTo(30, l_True);
    s.model[1] = tc.x1;
    s.extendModel();
    EXPECT_TRUE(s.model[3] == tc.x3);
  }
  // A variable in no clause goes too and reads false.
  SimpSolver t;
  t.newVar(false, true);
  ASSERT_TRUE(t.eliminate(true));
  ASSERT_TRUE(t.solve_(false, false) == l_True);
  EXPECT_TRUE(t.model[0] == l_False);
}

TEST(MinisatEdges, DimacsWriter) {
  Solver s;
  while (s.nVars() < 6) s.newVar(true, true);
  // Variables that occur in no written clause and no assumption are not counted, so six fresh
  // variables still give 0 0.
  EXPECT_EQ(dimacs(s, {}), "p cnf 0 0\n");
  add(s, {10, 4, 6});  // stored sorted: x2 x3 x5
  add(s, {3});         // -x1
  add(s, {2, 8});      // x1 false, so x4 true at level 0: not written
  // Renumbered by first appearance; the assumption on x0, in no written
  // clause, is counted too.
  EXPECT_EQ(dimacs(s, {1, 6}), "p cnf 4 3\n-4 0\n2 0\n1 2 3 0\n");
  // At verbosity 1 the writer also reports to stdout. With no assumptions, that is the one written
  // clause and its three variables.
  s.verbosity = 1;
  testing::internal::CaptureStdout();
  dimacs(s, {});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrote 1 clauses with 3 variables.\n");
  s.verbosity = 0;
  add(s, {7});  // -x3
  add(s, {9});  // -x4, all false now
  EXPECT_FALSE(s.ok);
  // Once ok is false, the writer ignores the clauses and the assumption and emits the two
  // contradictory units over a single variable.
  EXPECT_EQ(dimacs(s, {1}), "p cnf 1 2\n1 0\n-1 0\n");
}

TEST(MinisatEdges, DimacsToNamedFileAndClauseExport) {
  Solver s;
  while (s.nVars() < 4) s.newVar(true, true);
  add(s, {2, 4});
  add(s, {5, 6, 3});
  add(s, {7});
  char path[] = "/tmp/tv_minisat22_dimacs_XXXXXX";
  // mkstemp creates a unique empty file. Its descriptor is closed at once because toDimacs opens
  // the file by path.
  close(mkstemp(path));
  vec<Lit> none;
  // Literals false at level 0 are left out, so (-x1 | -x2 | x3) is written as -1 -2.
  s.toDimacs(path, none);
  FILE* f = std::fopen(path, "r");
  std::string text;
  for (int ch; (ch = std::fgetc(f)) != EOF;) text.push_back((char)ch);
  std::fclose(f);
  std::remove(path);
  EXPECT_EQ(text, "p cnf 2 2\n1 2 0\n-1 -2 0\n");  // x3 is false at level 0

  // Problem clauses in list order, appended on every call; the trail holds
  // the level-0 unit.
  vec<const Clause*> out;
  const vec<Lit>* trail = nullptr;
  s.getClauses(out, trail);
  s.getClauses(out, trail);
  ASSERT_EQ(out.size(), 4);
  EXPECT_EQ(out[0]->size(), 2);
  EXPECT_EQ(out[1]->size(), 3);
  EXPECT_EQ(out[2], out[0]);
  ASSERT_EQ(trail, &s.trail);
  ASSERT_EQ(trail->size(), 1);
  EXPECT_EQ(toInt((*trail)[0]), 7);
}

TEST(MinisatEdgesDeathTest, DimacsToUnwritableFile) {
  Solver s;
  vec<Lit> none;
  // A path that cannot be opened ends the process with exit code 1 and an error naming the file.
  EXPECT_EXIT(s.toDimacs("/nonexistent-dir/out.cnf", none), testing::ExitedWithCode(1),
              "could not open file /nonexistent-dir/out.cnf");
}

// help writes to stderr, so that is the stream captured.
std::string help_of(Option& o, bool verbose = false) {
  testing::internal::CaptureStderr();
  o.help(verbose);
  return testing::internal::GetCapturedStderr();
}

TEST(MinisatOptions, TableAndHelpLines) {
  vec<Option*>& list = Option::getOptionList();
  std::vector<std::string> names;
  for (int i = 0; i < list.size(); i++) names.push_back(list[i]->key);
  EXPECT_EQ(names, (std::vector<std::string>{"var-decay", "cla-decay", "rnd-freq", "rnd-seed", "ccmin-mode",
                                             "phase-saving", "rnd-init", "luby", "rfirst", "rinc", "gc-frac",
                                             "asymm", "rcheck", "elim", "grow", "cl-lim", "sub-lim",
                                             "simp-gc-frac"}));
  struct Case {
    Option* option;
    const char* line;
  };
  const Case cases[] = {
      {&opt_random_seed, "  -rnd-seed     = <double> (   0 ..  inf) (default: 9.16483e+07)\n"},
      {&opt_random_var_freq, "  -rnd-freq     = <double> [   0 ..    1] (default: 0)\n"},
      {&opt_grow, "  -grow         = <int32>  [imin .. imax] (default: 0)\n"},
      {&opt_clause_lim, "  -cl-lim       = <int32>  [  -1 .. imax] (default: 20)\n"},
      {&opt_luby_restart, "  -luby, -no-luby                         (default: on)\n"},
  };
  // Each line shows the key padded to a column, then the type, then the range, with round brackets
  // for an excluded bound and square ones for an included bound, then the default.
  for (const Case& tc : cases) EXPECT_EQ(help_of(*tc.option), tc.line);
  // Verbose help adds the description between blank lines.
  EXPECT_EQ(help_of(opt_use_elim, true),
            "  -elim, -no-elim                         (default: on)\n\n        Perform variable elimination.\n\n");

  Solver s;
  EXPECT_EQ(s.var_decay, 0.95);
  EXPECT_EQ(s.restart_first, 100);
  EXPECT_TRUE(s.luby_restart);
  EXPECT_EQ(s.min_learnts_lim, 0);
}

TEST(MinisatOptions, ParsingOneArgument) {
  EXPECT_TRUE(opt_luby_restart.parse("-no-luby"));
  EXPECT_FALSE(opt_luby_restart.setting);
  EXPECT_TRUE(opt_luby_restart.parse("-luby"));
  EXPECT_TRUE(opt_luby_restart.setting);
  // parse returns false when the argument does not name the option exactly. "-rfirst" without
  // "=value" is also refused.
  EXPECT_FALSE(opt_luby_restart.parse("-lubyx"));
  EXPECT_FALSE(opt_restart_first.parse("-rfirst"));
  EXPECT_TRUE(opt_random_var_freq.parse("-rnd-freq=1"));
  EXPECT_EQ(opt_random_var_freq.setting, 1.0);
  // The options are globals shared with every later test, so changed settings are put back by
  // hand.
  opt_random_var_freq.setting = 0;
  // Trailing text after the number is accepted and ignored.
  EXPECT_TRUE(opt_restart_first.parse("-rfirst=250x"));
  EXPECT_EQ(opt_restart_first.setting, 250);
  opt_restart_first.setting = 100;
}

TEST(MinisatOptionsDeathTest, RejectedValuesEndTheProgram) {
  struct Case {
    Option* option;
    const char* arg;
    const char* message;
  };
  const Case cases[] = {
      {&opt_restart_first, "-rfirst=0", "ERROR! value <0> is too small for option \"rfirst\"."},
      {&opt_restart_first, "-rfirst=abc", "ERROR! value <abc> is too small for option \"rfirst\"."},
      {&opt_restart_first, "-rfirst=4294967297", "ERROR! value <4294967297> is too large for option \"rfirst\"."},
      {&opt_grow, "-grow=-2147483649", "ERROR! value <-2147483649> is too small for option \"grow\"."},
      {&opt_restart_inc, "-rinc=1", "ERROR! value <1> is too small for option \"rinc\"."},
      {&opt_restart_inc, "-rinc=x", "ERROR! value <x> is too small for option \"rinc\"."},
      {&opt_var_decay, "-var-decay=1", "ERROR! value <1> is too large for option \"var-decay\"."},
  };
  // A value that fails to parse as a number is reported as too small, like one below the lower
  // bound.
  for (const Case& tc : cases) EXPECT_EXIT(tc.option->parse(tc.arg), testing::ExitedWithCode(1), tc.message);

  int argc = 3;
  char a0[] = "prog", a1[] = "-foo", a2[] = "x";
  char* argv[] = {a0, a1, a2, nullptr};
  EXPECT_EXIT(parseOptions(argc, argv, true), testing::ExitedWithCode(1),
              "ERROR! Unknown flag \"foo\". Use '--help' for help.");
  // Non-strict parsing keeps unknown arguments in argv, so argc stays 3.
  parseOptions(argc, argv, false);
  EXPECT_EQ(argc, 3);
  char h[] = "--help";
  char* hv[] = {a0, h, nullptr};
  int hc = 2;
  // --help prints the option table and exits with code 0.
  EXPECT_EXIT(parseOptions(hc, hv), testing::ExitedWithCode(0), "CORE OPTIONS:");
}

TEST(MinisatSystem, PeakMemoryInWholeMegabytes) {
  double peak = memUsedPeak();
  EXPECT_GT(peak, 0.0);
  // The peak figure has no fractional part; memUsed is only required to be positive.
  EXPECT_EQ(peak, std::floor(peak));
  EXPECT_GT(memUsed(), 0.0);
}

}  // namespace

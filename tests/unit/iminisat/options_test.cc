/*
 * Checks IMinisat's global option table: its key order, the defaults a new Solver copies, the
 * parsing of a single argument, the process exit on values out of range, parseOptions removing the
 * arguments it uses from argv, and the help screen. Settings are globals shared by every test in
 * the process, so each test that parses saves the settings it touches and writes them back before
 * returning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/iminisat/Options.hh"
#include "engines/iminisat/Solver.hh"

using namespace IMinisat;

namespace {

// Reads the keys in the order the global list holds them.
std::vector<std::string> keys() {
  std::vector<std::string> out;
  vec<Option*>& list = Option::getOptionList();
  for (int i = 0; i < list.size(); i++) out.push_back(list[i]->key);
  return out;
}

TEST(EngineOptions, TableOrderDefaultsAndSolverCopies) {
  std::vector<std::string> expected = {"asymm",     "rcheck",    "elim",       "grow",         "cl-lim",
                                       "sub-lim",   "simp-gc-frac", "incremental", "var-decay", "cla-decay",
                                       "rnd-freq",  "rnd-seed",  "ccmin-mode", "phase-saving", "rnd-init",
                                       "rfirst",    "rinc",      "gc-frac",    "min-learnts"};
  EXPECT_EQ(keys(), expected);

  // A new Solver takes the current settings, so this relies on no earlier test leaving a changed
  // value behind.
  Solver s;
  EXPECT_TRUE(s.incremental);
  EXPECT_DOUBLE_EQ(s.var_decay, 0.8);
  EXPECT_DOUBLE_EQ(s.clause_decay, 0.999);
  EXPECT_DOUBLE_EQ(s.random_seed, 91648253);
  EXPECT_EQ(s.ccmin_mode, 2);
  EXPECT_EQ(s.phase_saving, 2);
  EXPECT_DOUBLE_EQ(s.garbage_frac, 0.2);
  // Restart and reduction constants of the engine.
  EXPECT_DOUBLE_EQ(s.lbd_restart_factor, 0.8);
  EXPECT_DOUBLE_EQ(s.trail_block_factor, 1.4);
  EXPECT_EQ(s.lbd_queue.limit, 50);
  EXPECT_EQ(s.trail_queue.limit, 5000);
  EXPECT_EQ(s.reduce_interval, 2000);
  EXPECT_EQ(s.reduce_inc, 300);
  EXPECT_EQ(s.reduce_special_inc, 1000);
  EXPECT_EQ(s.lbd_frozen_limit, 30);
  EXPECT_EQ(s.conflict_limit, -1);
  EXPECT_EQ(s.propagation_limit, -1);
}

TEST(EngineOptions, ParseOneArgument) {
  const int saved_rfirst = opt_restart_first.setting;
  const double saved_freq = opt_random_var_freq.setting;
  const bool saved_incr = opt_incremental.setting;

  // Rejected, in turn: text that is not a number, a missing leading dash, and a missing value.
  EXPECT_FALSE(opt_restart_first.parse("-rfirst=x"));
  EXPECT_FALSE(opt_restart_first.parse("rfirst=5"));
  EXPECT_FALSE(opt_restart_first.parse("-rfirst"));
  EXPECT_TRUE(opt_restart_first.parse("-rfirst=250"));
  EXPECT_EQ(opt_restart_first.setting, 250);
  EXPECT_TRUE(opt_random_var_freq.parse("-rnd-freq=0"));
  // Both 0 and 1 are accepted for rnd-freq. For var-decay, the death test below shows both ends
  // rejected.
  EXPECT_TRUE(opt_random_var_freq.parse("-rnd-freq=1"));
  EXPECT_DOUBLE_EQ(opt_random_var_freq.setting, 1.0);
  EXPECT_TRUE(opt_incremental.parse("-no-incremental"));
  EXPECT_FALSE(opt_incremental.setting);
  EXPECT_TRUE(opt_incremental.parse("-incremental"));
  EXPECT_TRUE(opt_incremental.setting);
  EXPECT_FALSE(opt_incremental.parse("-incremental=1"));
  // The name must match exactly: trailing text after "incremental" is rejected.
  EXPECT_FALSE(opt_incremental.parse("-no-incrementalx"));

  // Restores the globals so later Solvers start from the defaults.
  opt_restart_first.setting = saved_rfirst;
  opt_random_var_freq.setting = saved_freq;
  opt_incremental.setting = saved_incr;
}

TEST(EngineOptionsDeathTest, OutOfRangeValuesEndTheProcess) {
  // An out-of-range value does not make parse return false: the process exits with code 1 and the
  // message.
  EXPECT_EXIT(opt_restart_first.parse("-rfirst=0"), testing::ExitedWithCode(1),
              "ERROR! value <0> is too small for option \"rfirst\".");
  EXPECT_EXIT(opt_var_decay.parse("-var-decay=1"), testing::ExitedWithCode(1),
              "ERROR! value <1> is too large for option \"var-decay\".");
  EXPECT_EXIT(opt_var_decay.parse("-var-decay=0"), testing::ExitedWithCode(1), "too small");
}

TEST(EngineOptionsDeathTest, ParseOptionsVector) {
  // Non-strict: unknown arguments stay in order.
  char a0[] = "prog", a1[] = "-rfirst=7", a2[] = "file.cnf", a3[] = "-unknown", a4[] = "--helpme";
  char* argv[] = {a0, a1, a2, a3, a4, nullptr};
  int argc = 5;
  const int saved = opt_restart_first.setting;
  // argc falls from 5 to 3. -rfirst=7 and --helpme are removed, while file.cnf and -unknown keep
  // their order after prog.
  parseOptions(argc, argv, false);
  ASSERT_EQ(argc, 3);
  EXPECT_STREQ(argv[1], "file.cnf");
  EXPECT_STREQ(argv[2], "-unknown");
  EXPECT_EQ(opt_restart_first.setting, 7);
  opt_restart_first.setting = saved;

  char b0[] = "prog", b1[] = "-bogus";
  char* strict_argv[] = {b0, b1, nullptr};
  int strict_argc = 2;
  // In strict mode an unknown flag ends the process with code 1. The message names the flag
  // without its leading dash.
  EXPECT_EXIT(parseOptions(strict_argc, strict_argv, true), testing::ExitedWithCode(1),
              "ERROR! Unknown flag \"bogus\". Use '--help' for help.");
}

TEST(EngineOptionsDeathTest, HelpScreenOrder) {
  char a0[] = "prog", a1[] = "--help";
  char* argv[] = {a0, a1, nullptr};
  int argc = 2;
  // Sections CORE then SIMP; inside each: bool, double, int32, in the order
  // the sort leaves them.
  EXPECT_EXIT(parseOptions(argc, argv, false), testing::ExitedWithCode(0),
              "CORE OPTIONS:\n\n"
              "  -rnd-init, -no-rnd-init +\\(default: off\\)\n"
              "  -incremental, -no-incremental +\\(default: on\\)\n\n"
              "  -gc-frac [^\n]*\n"
              "  -rnd-seed [^\n]*\n"
              "  -rnd-freq [^\n]*\n"
              "  -cla-decay [^\n]*\n"
              "  -var-decay [^\n]*\n"
              "  -rinc [^\n]*\n\n"
              "  -ccmin-mode [^\n]*\n"
              "  -phase-saving [^\n]*\n"
              "  -rfirst [^\n]*\n"
              "  -min-learnts [^\n]*\n\n"
              "SIMP OPTIONS:\n\n"
              "  -elim, [^\n]*\n"
              "  -rcheck, [^\n]*\n"
              "  -asymm, [^\n]*\n\n"
              "  -simp-gc-frac [^\n]*\n\n"
              "  -sub-lim [^\n]*\n"
              "  -cl-lim [^\n]*\n"
              "  -grow         = <int32>  \\[imin .. imax\\] \\(default: 0\\)\n\n"
              "HELP OPTIONS:");
}

}  // namespace

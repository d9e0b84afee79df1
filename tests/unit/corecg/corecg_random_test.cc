// Core-guided base driven end to end on small random formulas: the optimum
// and the model must agree with brute force in every solving mode.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cg_fixture.hh"

namespace {

// One solving configuration. Every field except weighted and min_weight is copied into the
// formula's options; those two only shape the random instances.
struct Mode {
  const char* name;
  bool weighted;
  bool calc_bounds;
  bool stratified;
  int trim;
  int minz_mncl;
  int strat_dist;
  bool non_incr;
  // Modes written with eight initialisers keep 1 here; only the three "-w0" modes pass 0.
  LINT min_weight = 1;  // 0 lets weightless clauses sit next to heavier ones
};

}  // namespace

TEST(CoreGuidedRandom, OptimumMatchesBruteForce) {
  const Mode modes[] = {
      {"plain", false, false, false, 0, 0, 0, false},
      {"plain-w", true, false, false, 0, 0, 0, false},
      {"bounds", false, true, false, 0, 0, 0, false},
      {"bounds-w", true, true, false, 0, 0, 0, false},
      {"trim-minimise-w", true, true, false, 2, 4, 0, false},
      {"trim-minimise-nonincr", false, false, false, 3, 4, 0, true},
      {"strat-ratio", true, false, true, 1, 0, 0, false},
      {"strat-distance", true, false, true, 0, 0, 30, false},
      {"strat-bounds", true, true, true, 0, 0, 0, false},
      {"bounds-w0", true, true, false, 0, 0, 0, false, 0},
      {"strat-ratio-w0", true, false, true, 1, 0, 0, false, 0},
      {"strat-bounds-w0", true, true, true, 0, 0, 0, false, 0},
  };
  for (const Mode& m : modes) {
    // Each mode restarts from the same seed, so a failure can be reproduced from the mode name and
    // round number alone.
    std::mt19937 rng(12345);
    for (int round = 0; round < 60; ++round) {
      Instance in = random_instance(rng, m.weighted, {3, 4, 4, 3, 7, 0, m.min_weight, 6});
      RecordingScope scope;
      Formula f(in.n);
      load_instance(f, in);
      f.opts.calc_bounds = m.calc_bounds;
      f.opts.stratified = m.stratified;
      f.opts.trim = m.trim;
      f.opts.minz_mncl = m.minz_mncl;
      f.opts.strat_dist = m.strat_dist;
      f.opts.non_incr = m.non_incr;
      ExactlyOnePerCoreCG a(f);
      // The solver's printed lines are captured and thrown away. GetCapturedStdout must follow
      // before the next round can capture again.
      testing::internal::CaptureStdout();
      bool ok = a.solve();
      testing::internal::GetCapturedStdout();
      // The label carries mode and round, so a mismatch points at one instance.
      expect_optimum(in, ok, a.cost, a.solution, std::string(m.name) + " round " + std::to_string(round));
    }
  }
}

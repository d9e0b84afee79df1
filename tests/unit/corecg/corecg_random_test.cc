// Core-guided base driven end to end on small random formulas: the optimum
// and the model must agree with brute force in every solving mode.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "cg_fixture.hh"

namespace {

struct Mode {
  const char* name;
  bool weighted;
  bool calc_bounds;
  bool stratified;
  int trim;
  int minz_mncl;
  int strat_dist;
  bool non_incr;
  LINT min_weight = 1;  // 0 lets weightless clauses sit next to heavier ones
};

struct Instance {
  ULINT n;
  std::vector<IntVector> hard, soft;
  IntVector w;
};

Instance random_instance(std::mt19937& rng, bool weighted, LINT min_weight) {
  Instance in;
  in.n = 3 + rng() % 4;
  auto lit = [&]() {
    LINT v = 1 + static_cast<LINT>(rng() % in.n);
    return (rng() & 1) ? v : -v;
  };
  auto clause = [&](int max_len) {
    IntVector c;
    int len = 1 + static_cast<int>(rng() % max_len);
    for (int i = 0; i < len; ++i) c.push_back(lit());
    return c;
  };
  int nhard = static_cast<int>(rng() % 4);
  for (int i = 0; i < nhard; ++i) in.hard.push_back(clause(3));
  int nsoft = 3 + static_cast<int>(rng() % 7);
  for (int i = 0; i < nsoft; ++i) {
    in.soft.push_back(clause(2));
    in.w.push_back(weighted ? min_weight + static_cast<LINT>(rng() % 6) : 1);
  }
  return in;
}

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
    std::mt19937 rng(12345);
    for (int round = 0; round < 60; ++round) {
      Instance in = random_instance(rng, m.weighted, m.min_weight);
      RecordingScope scope;
      Formula f(in.n);
      for (const IntVector& c : in.hard) f.add_hard(c);
      for (size_t i = 0; i < in.soft.size(); ++i) f.add_soft(in.soft[i], in.w[i]);
      f.opts.calc_bounds = m.calc_bounds;
      f.opts.stratified = m.stratified;
      f.opts.trim = m.trim;
      f.opts.minz_mncl = m.minz_mncl;
      f.opts.strat_dist = m.strat_dist;
      f.opts.non_incr = m.non_incr;
      FuMalikCG a(f);
      testing::internal::CaptureStdout();
      bool ok = a.solve();
      testing::internal::GetCapturedStdout();
      LINT opt = brute_optimum(in.hard, in.soft, in.w, in.n);
      std::string where = std::string(m.name) + " round " + std::to_string(round);
      if (opt < 0) {
        EXPECT_FALSE(ok) << where;
        continue;
      }
      ASSERT_TRUE(ok) << where;
      EXPECT_EQ(a.cost, opt) << where;
      EXPECT_EQ(brute_cost(in.hard, in.soft, in.w, model_bits(a.solution, in.n)), opt) << where;
    }
  }
}

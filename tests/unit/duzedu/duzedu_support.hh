#pragma once
// Helpers of the OLL algorithm tests: small WCNF formulas, a brute-force
// optimum, and runs of the algorithm on the test oracle with captured output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algorithms/ms_duzedu.hh"
#include "algorithms/ms_duzedu_strat.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "frontend/options.hh"
#include "support/fake_oracle.hh"

namespace duztest {

// The oracle of the randomised runs: the test oracle, or the real engine
// named by an environment variable (TV_DUZEDU_SOLVER unless given; for
// instance "glucose"), so the same formulas can be run through the real
// engines.
class OracleChoice {
 public:
  explicit OracleChoice(const char* env = "TV_DUZEDU_SOLVER") {
    const char* name = std::getenv(env);
    if (name != nullptr && *name != '\0') solver = name;
    else fake.reset(new FakeOracleScope());
  }
  void apply(Options& o) const {
    if (!solver.empty()) o.solver = solver;
  }
  std::string solver;
  std::unique_ptr<FakeOracleScope> fake;
};

struct Formula {
  unsigned nvars = 0;
  std::vector<IntVector> hard;
  std::vector<IntVector> soft;
  IntVector weights;
};

inline bool clause_sat(const IntVector& cl, unsigned mask) {
  for (LINT l : cl) {
    bool v = (mask >> (std::llabs(l) - 1)) & 1u;
    if ((l > 0) == v) return true;
  }
  return false;
}

// Optimum cost, or -1 when the hard clauses are unsatisfiable.
inline LINT brute_force(const Formula& f) {
  LINT best = -1;
  for (unsigned mask = 0; mask < (1u << f.nvars); ++mask) {
    bool ok = true;
    for (const auto& h : f.hard) ok = ok && clause_sat(h, mask);
    if (!ok) continue;
    LINT c = 0;
    for (size_t i = 0; i < f.soft.size(); ++i)
      if (!clause_sat(f.soft[i], mask)) c += f.weights[i];
    if (best < 0 || c < best) best = c;
  }
  return best;
}

inline LINT lit_true(const IntVector& model, LINT l) {
  size_t v = static_cast<size_t>(std::llabs(l));
  if (v >= model.size()) return false;
  return l > 0 ? model[v] > 0 : model[v] < 0;
}

// Random formula: `nv` variables, clauses of 1 to 3 distinct variables.
inline Formula random_formula(std::mt19937& rng, unsigned nv, unsigned nhard, unsigned nsoft, LINT max_w) {
  Formula f;
  f.nvars = nv;
  auto clause = [&]() {
    IntVector cl;
    unsigned len = 1 + rng() % 3;
    for (unsigned t = 0; t < len; ++t) {
      LINT v = 1 + static_cast<LINT>(rng() % nv);
      bool dup = false;
      for (LINT l : cl) dup = dup || std::llabs(l) == v;
      if (!dup) cl.push_back(rng() % 2 ? v : -v);
    }
    return cl;
  };
  for (unsigned i = 0; i < nhard; ++i) f.hard.push_back(clause());
  for (unsigned i = 0; i < nsoft; ++i) {
    f.soft.push_back(clause());
    f.weights.push_back(max_w <= 1 ? 1 : 1 + static_cast<LINT>(rng() % max_w));
  }
  return f;
}

// Sizes of the random formulas: variables, hard and soft clauses, and the
// largest weight (1: unweighted).
struct Shape {
  const char* name;
  unsigned nvars, nhard, nsoft;
  LINT max_w;
};

inline const Shape kShapes[] = {
    {"unweighted-soft-only", 4, 0, 8, 1},
    {"unweighted-hard", 6, 4, 9, 1},
    {"weighted-soft-only", 5, 0, 9, 9},
    {"weighted-hard", 6, 4, 10, 12},
    {"weighted-wide", 6, 2, 9, 40},
};

struct RunResult {
  bool optimum = false;
  LINT cost = 0;
  IntVector model;
  std::string out;  // standard output of the run
};

// Builds the algorithm with `make(hard, soft, weights, ids, opts, relax)`
// (returning a new MSAlgo) and solves.
template <class Make>
RunResult run_with(const Formula& f, Options opts, Make make) {
  ClauseSet hard, soft;
  for (const auto& h : f.hard) hard.create_clause(h);
  for (const auto& s : f.soft) soft.create_clause(s);
  IntVector w = f.weights;
  IDManager ids(f.nvars);
  IntVector none;
  set_zeroLit(0);  // a new identifier space
  RunResult r;
  testing::internal::CaptureStdout();
  {
    std::unique_ptr<MSAlgo> alg(make(hard, soft, w, ids, opts, none));
    r.optimum = alg->solve();
    r.cost = alg->cost;
    r.model = alg->solution;
  }
  r.out = testing::internal::GetCapturedStdout();
  set_zeroLit(0);
  return r;
}

// Builds the algorithm as the front end's factory would (the stratified
// variant for weighted formulas with --stratified) and solves.
inline RunResult run(const Formula& f, Options opts) {
  LINT sum = 0;
  for (LINT x : f.weights) sum += x;
  const bool weighted = sum != static_cast<LINT>(f.weights.size());
  return run_with(f, opts, [&](ClauseSet& h, ClauseSet& s, IntVector& w, IDManager& ids, Options& o,
                               IntVector& none) -> MSAlgo* {
    if (o.stratified && weighted) return new MSUDUZEDUS(h, s, w, ids, o, none);
    return new MSUDUZEDU(h, s, w, ids, o, none);
  });
}

// The run `r` agrees with the brute-force optimum `opt` of `f`: same verdict,
// same cost, and a model that satisfies the hard clauses and falsifies soft
// clauses of exactly that cost.
inline void check_run(const Formula& f, LINT opt, const RunResult& r, const std::string& what) {
  ASSERT_EQ(r.optimum, opt >= 0) << what;
  if (opt < 0) return;
  EXPECT_EQ(r.cost, opt) << what;
  for (const auto& h : f.hard) {
    bool sat = false;
    for (LINT l : h) sat = sat || lit_true(r.model, l);
    EXPECT_TRUE(sat) << what << ": model falsifies a hard clause";
  }
  LINT mc = 0;
  for (size_t i = 0; i < f.soft.size(); ++i) {
    bool sat = false;
    for (LINT l : f.soft[i]) sat = sat || lit_true(r.model, l);
    if (!sat) mc += f.weights[i];
  }
  EXPECT_EQ(mc, opt) << what << ": model cost";
}

// The run agrees with brute force (see check_run).
inline void check_against_brute_force(const Formula& f, const Options& opts, const std::string& what) {
  check_run(f, brute_force(f), run(f, opts), what);
}

}  // namespace duztest

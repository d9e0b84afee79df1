#pragma once
// Small random WCNF formulas, their optimum by brute force, runs of an
// algorithm on them, and the check of its answer against brute force, shared
// by the algorithm tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algorithms/framework/ms_base.hh"
#include "clset/basic_types.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "encodings/sorteriter_dd.hh"
#include "clset/options.hh"
#include "support/fake_oracle.hh"

namespace bftest {

// The oracle of the randomised runs: the test oracle, or the real engine
// named by the environment variable `env` (for instance "glucose"), so the
// same formulas can be run through the real engines.
class OracleChoice {
 public:
  explicit OracleChoice(const char* env) {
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

struct RunResult {
  bool optimum = false;
  LINT cost = 0;
  IntVector model;
  std::string out;  // standard output of the run
};

using Maker = std::function<MSAlgo*(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids)>;

// Hands the formula over as the front end does (hard and soft sets, weights,
// identifiers after the input variables), builds the algorithm with `make`,
// solves with standard output captured, and lets `inspect` look at the
// algorithm before it is deleted.
inline RunResult run_algorithm(const Formula& f, const Maker& make,
                               const std::function<void(MSAlgo&)>& inspect = nullptr) {
  ClauseSet hard, soft;
  for (const auto& h : f.hard) hard.create_clause(h);
  for (const auto& s : f.soft) soft.create_clause(s);
  IntVector w = f.weights;
  IDManager ids(f.nvars);
  set_zeroLit(0);  // a new identifier space
  RunResult r;
  testing::internal::CaptureStdout();
  std::unique_ptr<MSAlgo> alg(make(hard, soft, w, ids));
  if (alg != nullptr) {
    r.optimum = alg->solve();
    r.cost = alg->cost;
    r.model = alg->solution;
  }
  r.out = testing::internal::GetCapturedStdout();
  if (alg != nullptr && inspect) inspect(*alg);
  alg.reset();
  set_zeroLit(0);
  return r;
}

// Puts each soft clause of f on one of `nlevels` random levels and weighs a
// level one more than all lighter clauses together: a complete Boolean
// multilevel hierarchy.
inline void multilevel_weights(std::mt19937& rng, Formula& f, unsigned nlevels) {
  std::vector<unsigned> level(f.soft.size());
  for (auto& l : level) l = rng() % nlevels;
  LINT below = 0;
  for (unsigned l = 0; l < nlevels; ++l) {
    const LINT w = below + 1;
    for (size_t i = 0; i < level.size(); ++i) {
      if (level[i] != l) continue;
      f.weights[i] = w;
      below += w;
    }
  }
}

// Size of the random formulas of a test: variables, hard and soft clauses,
// largest weight (1: unweighted).
struct Shape {
  const char* name;
  unsigned nvars, nhard, nsoft;
  LINT max_w;
};

inline Formula random_formula(std::mt19937& rng, const Shape& s) {
  return random_formula(rng, s.nvars, s.nhard, s.nsoft, s.max_w);
}

// The answer of a run agrees with the optimum `opt` (-1: hard clauses
// unsatisfiable): same verdict, same cost, and a
// model that satisfies the hard clauses and falsifies soft clauses of exactly
// that cost.
inline void expect_cost(const Formula& f, LINT opt, bool optimum, LINT cost, const IntVector& model,
                        const std::string& what) {
  ASSERT_EQ(optimum, opt >= 0) << what;
  if (opt < 0) return;
  EXPECT_EQ(cost, opt) << what;
  for (const auto& h : f.hard) {
    bool sat = false;
    for (LINT l : h) sat = sat || lit_true(model, l);
    EXPECT_TRUE(sat) << what << ": model falsifies a hard clause";
  }
  LINT mc = 0;
  for (size_t i = 0; i < f.soft.size(); ++i) {
    bool sat = false;
    for (LINT l : f.soft[i]) sat = sat || lit_true(model, l);
    if (!sat) mc += f.weights[i];
  }
  EXPECT_EQ(mc, opt) << what << ": model cost";
}

// The same against the brute-force optimum of `f`.
inline void expect_optimum(const Formula& f, bool optimum, LINT cost, const IntVector& model,
                           const std::string& what) {
  expect_cost(f, brute_force(f), optimum, cost, model, what);
}

}  // namespace bftest

#pragma once
// Helpers of the OLL algorithm tests: runs of the algorithm on small formulas
// (tests/support/brute_force.hh) with captured output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algorithms/ms_duzedu.hh"
#include "algorithms/ms_duzedu_strat.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "clset/options.hh"
#include "support/brute_force.hh"
#include "support/fake_oracle.hh"

namespace duztest {

using bftest::Formula;
using bftest::lit_true;
using bftest::random_formula;

using bftest::brute_force;
using bftest::Shape;

// The oracle of the randomised runs; the environment variable (by default
// TV_DUZEDU_SOLVER) names a real engine.
class OracleChoice : public bftest::OracleChoice {
 public:
  explicit OracleChoice(const char* env = "TV_DUZEDU_SOLVER") : bftest::OracleChoice(env) {}
};

using bftest::RunResult;

// Sizes of the random formulas of the OLL-family tests.
inline const Shape kShapes[] = {
    {"unweighted-soft-only", 4, 0, 8, 1},
    {"unweighted-hard", 6, 4, 9, 1},
    {"weighted-soft-only", 5, 0, 9, 9},
    {"weighted-hard", 6, 4, 10, 12},
    {"weighted-wide", 6, 2, 9, 40},
};

// Builds the algorithm with `make(hard, soft, weights, ids, opts, relax)`
// (returning a new MSAlgo) and solves.
template <class Make>
RunResult run_with(const Formula& f, Options opts, Make make) {
  IntVector none;
  return bftest::run_algorithm(f, [&](ClauseSet& hard, ClauseSet& soft, IntVector& w, IDManager& ids) -> MSAlgo* {
    return make(hard, soft, w, ids, opts, none);
  });
}

// The run `r` agrees with the brute-force optimum `opt` of `f`.
inline void check_run(const Formula& f, LINT opt, const RunResult& r, const std::string& what) {
  bftest::expect_cost(f, opt, r.optimum, r.cost, r.model, what);
}

// Builds the algorithm as the front end's factory would (the stratified
// variant for weighted formulas with --stratified) and solves.
inline RunResult run(const Formula& f, Options opts) {
  LINT sum = 0;
  for (LINT x : f.weights) sum += x;
  const bool weighted = sum != static_cast<LINT>(f.weights.size());
  return bftest::run_algorithm(f, [&](ClauseSet& hard, ClauseSet& soft, IntVector& w, IDManager& ids) -> MSAlgo* {
    IntVector none;
    if (opts.stratified && weighted) return new MSUDUZEDUS(hard, soft, w, ids, opts, none);
    return new MSUDUZEDU(hard, soft, w, ids, opts, none);
  });
}

// The run agrees with brute force (verdict, cost and model).
inline void check_against_brute_force(const Formula& f, const Options& opts, const std::string& what) {
  RunResult r = run(f, opts);
  bftest::expect_optimum(f, r.optimum, r.cost, r.model, what);
}

// Runs the algorithm by hand so that its state can be inspected afterwards.
struct Solver {
  ClauseSet hard, soft;
  IntVector w, none;
  IDManager ids;
  Options opts;
  std::unique_ptr<MSUDUZEDU> alg;
  explicit Solver(const Formula& f, Options o, bool strat = false) : ids(f.nvars), opts(std::move(o)) {
    for (const auto& h : f.hard) hard.create_clause(h);
    for (const auto& s : f.soft) soft.create_clause(s);
    w = f.weights;
    set_zeroLit(0);
    if (strat) alg.reset(new MSUDUZEDUS(hard, soft, w, ids, opts, none));
    else alg.reset(new MSUDUZEDU(hard, soft, w, ids, opts, none));
  }
  ~Solver() { set_zeroLit(0); }
  bool has_hard(const IntVector& cl) const {
    return std::find(hard.clauses.begin(), hard.clauses.end(), cl) != hard.clauses.end();
  }
};

}  // namespace duztest

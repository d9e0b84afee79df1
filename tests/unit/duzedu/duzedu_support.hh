#pragma once
// Helpers of the OLL algorithm tests: runs of the algorithm on small formulas
// (tests/support/brute_force.hh) with captured output.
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
#include "support/brute_force.hh"
#include "support/fake_oracle.hh"

namespace duztest {

using bftest::Formula;
using bftest::lit_true;
using bftest::random_formula;

// The oracle of the randomised runs; TV_DUZEDU_SOLVER names a real engine.
class OracleChoice : public bftest::OracleChoice {
 public:
  OracleChoice() : bftest::OracleChoice("TV_DUZEDU_SOLVER") {}
};

using bftest::RunResult;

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

}  // namespace duztest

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

struct RunResult {
  bool optimum = false;
  LINT cost = 0;
  IntVector model;
  std::string out;  // standard output of the run
};

// Builds the algorithm as the front end's factory would (the stratified
// variant for weighted formulas with --stratified) and solves.
inline RunResult run(const Formula& f, Options opts) {
  ClauseSet hard, soft;
  for (const auto& h : f.hard) hard.create_clause(h);
  for (const auto& s : f.soft) soft.create_clause(s);
  IntVector w = f.weights;
  IDManager ids(f.nvars);
  IntVector none;
  LINT sum = 0;
  for (LINT x : w) sum += x;
  const bool weighted = sum != static_cast<LINT>(w.size());
  set_zeroLit(0);  // a new identifier space
  RunResult r;
  testing::internal::CaptureStdout();
  {
    std::unique_ptr<MSUDUZEDU> alg;
    if (opts.stratified && weighted) alg.reset(new MSUDUZEDUS(hard, soft, w, ids, opts, none));
    else alg.reset(new MSUDUZEDU(hard, soft, w, ids, opts, none));
    r.optimum = alg->solve();
    r.cost = alg->cost;
    r.model = alg->solution;
  }
  r.out = testing::internal::GetCapturedStdout();
  set_zeroLit(0);
  return r;
}

// The run agrees with brute force (verdict, cost and model).
inline void check_against_brute_force(const Formula& f, const Options& opts, const std::string& what) {
  RunResult r = run(f, opts);
  bftest::expect_optimum(f, r.optimum, r.cost, r.model, what);
}

}  // namespace duztest

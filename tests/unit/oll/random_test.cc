// Random small WCNF formulas, hard and soft, weighted and unweighted, solved
// by each of the four algorithms under the option sets that change their
// road, against brute force. TV_OLL_ROUNDS scales the number of formulas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "oll_support.hh"

namespace {

using olltest::Kind;

struct Config {
  const char* name;
  std::function<void(Options&)> set;
  bool incremental_only;  // only MSUOLLI and MSUOLLIK read the option
};

const Config kConfigs[] = {
    {"plain", [](Options&) {}, false},
    {"bounds+trim", [](Options& o) { o.calc_bounds = true; o.trim = 2; }, false},
    {"tot", [](Options& o) { o.card_enc = "tot"; }, false},
    {"tot+bounds", [](Options& o) { o.card_enc = "tot"; o.calc_bounds = true; }, false},
    {"stratified", [](Options& o) { o.stratified = true; }, false},
    // One level per weight, so clauses are hardened between many levels.
    {"strat-fine", [](Options& o) { o.stratified = true; o.strat_divty = 1000.0f; }, false},
    {"strat-fine+bounds",
     [](Options& o) {
       o.stratified = true;
       o.strat_divty = 1000.0f;
       o.calc_bounds = true;
       o.trim = 1;
     },
     false},
    {"complete-bmo", [](Options& o) { o.stratified = true; o.complete_bmo = true; }, false},
    {"complete-bmo+bounds", [](Options& o) { o.complete_bmo = true; o.calc_bounds = true; }, false},
    {"dyn-hard+strat+bounds", [](Options& o) { o.dyn_hard = o.stratified = o.calc_bounds = true; }, false},
    {"minimise", [](Options& o) { o.minz_mncl = 3; o.trim = 1; o.minz_mconf = 0; }, false},
    {"minimise-budget", [](Options& o) { o.minz_mncl = 5; o.trim = 1; o.minz_cbase = 1; o.minz_cincr = 2; }, false},
    // The base rebuilds the oracle at every trimming and minimisation call.
    {"non-incr", [](Options& o) { o.non_incr = true; o.trim = 1; o.calc_bounds = true; }, true},
    {"non-incr-strat",
     [](Options& o) {
       o.non_incr = true;
       o.trim = 1;
       o.stratified = true;
       o.strat_divty = 1000.0f;
     },
     true},
    {"non-incr-minimise", [](Options& o) { o.non_incr = true; o.trim = 1; o.minz_mncl = 4; o.complete_bmo = true; },
     true},
};

// The shared shapes, and one whose hard clauses are often unsatisfiable.
std::vector<duztest::Shape> shapes() {
  std::vector<duztest::Shape> all(std::begin(duztest::kShapes), std::end(duztest::kShapes));
  all.push_back({"often-unsat-hard", 3, 7, 5, 4});
  return all;
}

int rounds() {
  const char* r = std::getenv("TV_OLL_ROUNDS");
  return r != nullptr && std::atoi(r) > 0 ? std::atoi(r) : 8;
}

TEST(OllRandom, AgreesWithBruteForce) {
  duztest::OracleChoice oracle("TV_OLL_SOLVER");
  const int n = rounds();
  for (Kind k : olltest::kKinds) {
    for (const Config& c : kConfigs) {
      if (c.incremental_only && (k == olltest::OLL || k == olltest::OLL2)) continue;
      std::mt19937 rng(777);
      for (const duztest::Shape& s : shapes()) {
        for (int round = 0; round < n; ++round) {
          duztest::Formula f = duztest::random_formula(rng, s.nvars, s.nhard, s.nsoft, s.max_w);
          Options o;
          c.set(o);
          oracle.apply(o);
          const std::string what =
              std::string(olltest::kind_name(k)) + "/" + c.name + "/" + s.name + "/" + std::to_string(round);
          duztest::check_run(f, duztest::brute_force(f), olltest::run(k, f, o), what);
          if (HasFailure()) return;
        }
      }
    }
  }
}

// Weights that form a Boolean multilevel hierarchy, solved level by level
// with hardening between the levels.
TEST(OllRandom, CompleteMultilevelWeights) {
  duztest::OracleChoice oracle("TV_OLL_SOLVER");
  std::mt19937 rng(99);
  const LINT ladder[] = {1, 3, 10, 40};
  for (int round = 0; round < 2 * rounds(); ++round) {
    duztest::Formula f = duztest::random_formula(rng, 4, round % 3, 7, 1);
    for (auto& w : f.weights) w = ladder[rng() % 4];
    for (Kind k : olltest::kKinds) {
      Options o;
      o.stratified = o.complete_bmo = true;
      o.calc_bounds = round % 2 == 0;
      oracle.apply(o);
      duztest::check_run(f, duztest::brute_force(f), olltest::run(k, f, o),
                         std::string(olltest::kind_name(k)) + "/bmo/" + std::to_string(round));
      if (HasFailure()) return;
    }
  }
}

}  // namespace

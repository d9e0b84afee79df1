// Random small WCNF formulas (unweighted and weighted, with and without hard
// clauses, some with unsatisfiable hard clauses) solved by "msu1", "cgr",
// "cgri" and "crolliti" under the options that change their road, against
// brute force. TV_MSUCGR_SOLVER names a real engine to run them on instead
// of the test oracle; TV_MSUCGR_ROUNDS scales the number of formulas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "mc_support.hh"

namespace {

const char* const kAlgos[] = {"msu1", "cgr", "cgri", "crolliti"};

struct Config {
  const char* name;
  std::function<void(Options&)> set;
  bool only_crolliti = false;
};

const Config kConfigs[] = {
    {"default", [](Options&) {}},
    {"calc-bounds", [](Options& o) { o.calc_bounds = true; }},
    {"stratified", [](Options& o) { o.stratified = true; }},
    {"stratified-fine", [](Options& o) { o.stratified = true; o.strat_divty = 1000.0f; o.calc_bounds = true; }},
    {"complete-bmo", [](Options& o) { o.complete_bmo = true; }},
    {"dyn-hard", [](Options& o) { o.dyn_hard = o.stratified = o.calc_bounds = true; }},
    {"trim-2", [](Options& o) { o.trim = 2; }},
    {"urm-0", [](Options& o) { o.urm = 0; o.calc_bounds = true; }},
    {"urm-1", [](Options& o) { o.urm = 1; }},
    {"max-cgr-0", [](Options& o) { o.max_cgr = 0; }},
    {"max-cgr-3", [](Options& o) { o.max_cgr = 3; o.trim = 1; }},
    {"max-cgr-10", [](Options& o) { o.max_cgr = 10; o.stratified = true; }},
    {"max-cgr--1", [](Options& o) { o.max_cgr = -1; o.urm = 1; }},
    {"competition",
     [](Options& o) {
       o.stratified = o.complete_bmo = o.calc_bounds = true;
       o.trim = 5;
     }},
    {"squeeze", [](Options& o) { o.squeeze = true; o.max_cgr = 2; }, true},
    {"non-incr", [](Options& o) { o.non_incr = true; o.trim = 1; o.calc_bounds = true; o.max_cgr = 3; }},
    {"non-incr-strat",
     [](Options& o) {
       o.non_incr = true;
       o.trim = 1;
       o.stratified = true;
       o.strat_divty = 1000.0f;
     },
     true},
};

// Hard clauses on few variables are unsatisfiable now and then.
const bftest::Shape kShapes[] = {
    {"unweighted-soft-only", 4, 0, 8, 1},
    {"unweighted-hard", 5, 5, 8, 1},
    {"weighted-soft-only", 5, 0, 8, 9},
    {"weighted-hard", 5, 5, 9, 12},
    {"weighted-few-vars", 3, 4, 7, 40},
};

int rounds(int quick) {
  const char* s = std::getenv("TV_MSUCGR_ROUNDS");
  return (s != nullptr && std::atoi(s) > 0) ? std::atoi(s) : quick;
}

TEST(MsuCgrRandom, AgreesWithBruteForce) {
  bftest::OracleChoice oracle("TV_MSUCGR_SOLVER");
  const int n = rounds(30);
  for (const char* algo : kAlgos) {
    for (const Config& c : kConfigs) {
      if (c.only_crolliti && std::string(algo) != "crolliti") continue;
      std::mt19937 rng(4242);
      for (const bftest::Shape& s : kShapes) {
        for (int round = 0; round < n; ++round) {
          bftest::Formula f = bftest::random_formula(rng, s);
          Options o;
          c.set(o);
          oracle.apply(o);
          mctest::check(algo, f, o, std::string(c.name) + "/" + s.name + "/" + std::to_string(round));
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

// Weights that form a Boolean multilevel hierarchy (each above the sum of all
// lighter ones) take the level-by-level driver, with hardening and a rebuilt
// oracle between the levels; --non-incr rebuilds it inside the levels too.
TEST(MsuCgrRandom, CompleteMultilevelWeights) {
  bftest::OracleChoice oracle("TV_MSUCGR_SOLVER");
  const int n = rounds(30);
  for (const char* algo : kAlgos) {
    std::mt19937 rng(77);
    for (int round = 0; round < n; ++round) {
      bftest::Formula f = bftest::random_formula(rng, 4, round % 3, 8, 1);
      bftest::multilevel_weights(rng, f, 3);
      for (int variant = 0; variant < 3; ++variant) {
        Options o;
        o.complete_bmo = true;
        o.calc_bounds = variant == 1;
        o.non_incr = variant == 2;
        o.trim = variant == 2 ? 1 : 0;
        oracle.apply(o);
        mctest::check(algo, f, o, "bmo/" + std::to_string(variant) + "/" + std::to_string(round));
        if (HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace

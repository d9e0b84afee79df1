// Random small WCNF formulas, hard and soft, weighted and unweighted, solved
// under the option sets that change the algorithm's road, against brute force.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "duzedu_support.hh"

namespace {

struct Config {
  const char* name;
  std::function<void(Options&)> set;
};

const Config kConfigs[] = {
    {"plain", [](Options&) {}},
    {"bounds+trim", [](Options& o) { o.calc_bounds = true; o.trim = 2; }},
    {"sortn+squeeze", [](Options& o) { o.card_enc = "sortn"; o.squeeze = true; }},
    {"totsort8+psave", [](Options& o) { o.card_enc = "totsort8"; o.psave = 1; o.calc_bounds = true; }},
    {"forced-phases", [](Options& o) { o.psave = 2; o.calc_bounds = true; o.squeeze = true; }},
    {"minimise", [](Options& o) { o.minz_mncl = 3; o.trim = 1; o.minz_mconf = 0; }},
    {"minimise-budget", [](Options& o) { o.minz_mncl = 5; o.trim = 1; o.minz_cbase = 1; o.minz_cincr = 2; }},
    // What the front end's configuration sets for formulas with hard clauses
    // or weights.
    {"competition",
     [](Options& o) {
       o.stratified = true;
       o.complete_bmo = true;
       o.calc_bounds = true;
       o.trim = 5;
       o.squeeze = true;
     }},
    // Every stratification level on its own, so sums and split clauses are
    // set aside and hardened between steps.
    {"strat-fine", [](Options& o) { o.stratified = true; o.strat_divty = 1000.0f; o.calc_bounds = true; }},
    {"strat-fine-plain", [](Options& o) { o.stratified = true; o.strat_divty = 1000.0f; }},
    {"strat-distance", [](Options& o) { o.stratified = true; o.strat_dist = 20; }},
    {"complete-bmo", [](Options& o) { o.stratified = true; o.complete_bmo = true; }},
    {"dyn-hard+strat+bounds", [](Options& o) { o.dyn_hard = o.stratified = o.calc_bounds = true; o.trim = 1; }},
    // Oracle rebuilt from the hard set and the active soft clauses at every
    // trimming and minimisation call.
    {"non-incr", [](Options& o) { o.non_incr = true; o.trim = 1; o.calc_bounds = true; }},
    {"non-incr-strat",
     [](Options& o) {
       o.non_incr = true;
       o.trim = 1;
       o.stratified = true;
       o.strat_divty = 1000.0f;
     }},
    {"non-incr-bmo",
     [](Options& o) {
       o.non_incr = true;
       o.trim = 1;
       o.stratified = true;
       o.complete_bmo = true;
     }},
    {"non-incr-minimise",
     [](Options& o) {
       o.non_incr = true;
       o.trim = 1;
       o.minz_mncl = 4;
       o.stratified = true;
       o.strat_divty = 1000.0f;
     }},
};

TEST(DuzeduRandom, AgreesWithBruteForce) {
  duztest::OracleChoice oracle;
  for (const Config& c : kConfigs) {
    std::mt19937 rng(12345);
    for (const duztest::Shape& s : duztest::kShapes) {
      for (int round = 0; round < 30; ++round) {
        duztest::Formula f = duztest::random_formula(rng, s.nvars, s.nhard, s.nsoft, s.max_w);
        Options o;
        c.set(o);
        oracle.apply(o);
        // Forced phases exist only in the Glucose adapters.
        if (o.psave == 2 && !oracle.solver.empty() && oracle.solver.rfind("glucose", 0) != 0) continue;
        duztest::check_against_brute_force(f, o, std::string(c.name) + "/" + s.name + "/" + std::to_string(round));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Weights that form a Boolean multilevel hierarchy (each above the sum of all
// lighter ones), solved level by level with hardening between the levels.
TEST(DuzeduRandom, CompleteMultilevelWeights) {
  duztest::OracleChoice oracle;
  std::mt19937 rng(99);
  const LINT ladder[] = {1, 3, 10, 40};
  for (int round = 0; round < 25; ++round) {
    duztest::Formula f = duztest::random_formula(rng, 4, round % 3, 7, 1);
    for (auto& w : f.weights) w = ladder[rng() % 4];
    for (bool non_incr : {false, true}) {
      Options o;
      o.stratified = o.complete_bmo = o.calc_bounds = true;
      o.non_incr = non_incr;
      o.trim = 1;
      oracle.apply(o);
      duztest::check_against_brute_force(f, o, "bmo/" + std::to_string(round));
    }
  }
}

}  // namespace

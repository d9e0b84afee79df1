// Random small WCNF formulas (unweighted and weighted, with and without hard
// clauses, some with unsatisfiable hard clauses) solved by "msu3", "binc",
// "prgbc", "bcd", "bcd2", "prgbcd" and "prgbcd2" under the options that change
// their road, against brute force.
// TV_MSU3_SOLVER names a real engine to run them on instead of the test
// oracle; TV_MSU3_ROUNDS sets the number of formulas a shape (default 12,
// 3 in the sanitizer build: still every encoding).
#include <gtest/gtest.h>

#include <iostream>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "../msu_cgr/mc_support.hh"
#include "dyn_hard_check.hh"
#include "support/run_guard.hh"
#include "support/sweep.hh"

namespace {

const char* const kAlgos[] = {"msu3", "binc", "prgbc", "bcd", "bcd2", "prgbcd", "prgbcd2"};

struct Config {
  const char* name;
  std::function<void(Options&)> set;
};

const Config kConfigs[] = {
    {"default", [](Options&) {}},
    {"calc-bounds", [](Options& o) { o.calc_bounds = true; }},
    {"dyn-hard", [](Options& o) { o.dyn_hard = true; }},
    {"dyn-hard-bounds", [](Options& o) { o.dyn_hard = o.calc_bounds = true; }},
    {"stratified", [](Options& o) { o.stratified = true; }},
    {"stratified-bounds", [](Options& o) { o.stratified = o.calc_bounds = true; o.strat_divty = 1000.0f; }},
    {"complete-bmo", [](Options& o) { o.complete_bmo = true; }},
    {"biased", [](Options& o) { o.biased = true; }},
    {"trim-2", [](Options& o) { o.trim = 2; }},
    {"prog-geom", [](Options& o) { o.prog_geom = true; }},
    {"prog-geom-3-bounds", [](Options& o) { o.prog_geom = true; o.prog_base = 3; o.calc_bounds = true; }},
    {"supp-msu3", [](Options& o) { o.supp_algo = "msu3"; }},
    {"supp-msu3-dyn", [](Options& o) { o.supp_algo = "msu3"; o.dyn_hard = o.calc_bounds = true; }},
    {"card-tot", [](Options& o) { o.card_enc = "tot"; }},
    {"no-rub-bounds", [](Options& o) { o.no_rub = true; o.calc_bounds = true; }},
    {"biased-dyn-hard-bounds", [](Options& o) { o.biased = o.dyn_hard = o.calc_bounds = true; }},
    {"merge-max-geom", [](Options& o) { o.prog_merge = "max"; o.prog_geom = true; }},
    {"merge-max-arith", [](Options& o) { o.prog_merge = "max"; }},
    {"merge-next-geom-bounds", [](Options& o) { o.prog_merge = "next"; o.prog_geom = o.calc_bounds = true; }},
    {"merge-next-strat", [](Options& o) { o.prog_merge = "next"; o.stratified = true; }},
};

// Hard clauses on few variables are unsatisfiable now and then.
const bftest::Shape kShapes[] = {
    {"unweighted-soft-only", 4, 0, 8, 1},
    {"unweighted-hard", 5, 5, 8, 1},
    {"weighted-soft-only", 5, 0, 8, 9},
    {"weighted-hard", 5, 5, 9, 12},
    {"weighted-few-vars", 3, 4, 7, 40},
};

const char* const kPbEncodings[] = {"sortn", "seqc", "bdd"};

// Each run of these tiny formulas takes well below a second; a search that
// no longer ends (a broken bound encoding) fails here instead of hanging.
constexpr std::chrono::seconds kRunLimit{30};

int rounds(int quick) {
  const char* s = std::getenv("TV_MSU3_ROUNDS");
  return (s != nullptr && std::atoi(s) > 0) ? std::atoi(s) : sweep::quick(quick);
}

TEST(Msu3Random, AgreesWithBruteForce) {
  bftest::OracleChoice oracle("TV_MSU3_SOLVER");
  const int n = rounds(12);
  guardtest::RunGuard guard(kRunLimit);
  for (const char* algo : kAlgos) {
    for (const Config& c : kConfigs) {
      std::mt19937 rng(3131);
      for (const bftest::Shape& s : kShapes) {
        for (int round = 0; round < n; ++round) {
          Options o;
          c.set(o);
          // The arithmetic progression steps by 1 from 0: lighter weights keep
          // its number of steps (each one a rebuilt oracle) small.
          bftest::Shape sh = s;
          if (std::string(algo) == "prgbc" && !o.prog_geom) sh.max_w = std::min<LINT>(sh.max_w, 9);
          bftest::Formula f = bftest::random_formula(rng, sh);
          o.pb_enc = kPbEncodings[round % 3];
          oracle.apply(o);
          const std::string what =
              std::string(algo) + "/" + c.name + "/" + s.name + "/" + o.pb_enc + "/" + std::to_string(round);
          guard.start(what);
          mctest::check(algo, f, o, what);
          guard.stop();
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

// Dynamic hardening with stratification: formulas of a few weight levels
// (1/10/100/1000, or many small weights) and more clauses than the shapes
// above, so that several levels are solved in turn and clauses are hardened
// between them on bounds that later levels raise.
// The test oracle's plain search is too slow for the weighted constraints of
// these sizes: a real engine runs them (TV_MSU3_SOLVER names another one).
TEST(Msu3Random, DynamicHardeningOverWeightLevels) {
  const char* engine = std::getenv("TV_MSU3_SOLVER");
  const int n = rounds(12);
  guardtest::RunGuard guard(kRunLimit);
  const Config configs[] = {
      {"strat-bounds", [](Options& o) { o.stratified = o.calc_bounds = true; }},
      {"strat", [](Options& o) { o.stratified = true; }},
      {"strat-bounds-bmo", [](Options& o) { o.stratified = o.calc_bounds = o.complete_bmo = true; }},
      {"strat-bounds-trim", [](Options& o) { o.stratified = o.calc_bounds = true; o.trim = 1; }},
  };
  const LINT kLevels[] = {1, 10, 100, 1000};
  for (const char* algo : kAlgos) {
    for (const Config& c : configs) {
      std::mt19937 rng(4242);
      for (int round = 0; round < n; ++round) {
        bftest::Formula f = bftest::random_formula(rng, 9, 4, 26, 12);
        // Every other formula takes its weights from four levels.
        if (round % 2 == 0) {
          for (LINT& w : f.weights) w = kLevels[rng() % 4];
        }
        // The arithmetic progression steps by 1 from 0: only the bounds phase
        // keeps its number of steps small on the heavy levels.
        if (std::string(algo) == "prgbc" && round % 2 == 0 && !std::string(c.name).starts_with("strat-bounds")) continue;
        Options o;
        c.set(o);
        o.dyn_hard = true;
        o.pb_enc = kPbEncodings[round % 3];
        if (engine != nullptr && *engine != '\0') o.solver = engine;
        const std::string what = std::string(algo) + "/dyn-hard-" + c.name + "/" + std::to_string(round);
        guard.start(what);
        bftest::RunResult r = mctest::run(algo, f, o, [&](MSAlgo& a) { dhtest::expect_hardening_keeps_optima(f, a, what); });
        bftest::expect_optimum(f, r.optimum, r.cost, r.model, std::string(algo) + "/" + what);
        guard.stop();
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Weights that form a Boolean multilevel hierarchy take the level-by-level
// driver, which keeps each level's last constraint for the levels below. The
// larger shape has hard clauses in every round, so the construction probe
// runs, and room for it to beat the bounds phase on the heaviest level while
// it falsifies lighter clauses.
TEST(Msu3Random, CompleteMultilevelWeights) {
  struct LevelShape {
    unsigned nvars, nhard, nsoft, nlevels;  // nhard 0: 0, 1 and 2 hard clauses in turn
  };
  const LevelShape shapes[] = {{4, 0, 8, 3}, {5, 3, 10, 4}};
  bftest::OracleChoice oracle("TV_MSU3_SOLVER");
  const int n = rounds(12);
  guardtest::RunGuard guard(kRunLimit);
  for (const char* algo : kAlgos) {
    for (const LevelShape& s : shapes) {
      std::mt19937 rng(77);
      for (int round = 0; round < n; ++round) {
        bftest::Formula f = bftest::random_formula(rng, s.nvars, s.nhard != 0 ? s.nhard : round % 3, s.nsoft, 1);
        bftest::multilevel_weights(rng, f, s.nlevels);
        // Plain, bounds phase, dynamic hardening, both.
        for (int variant = 0; variant < 4; ++variant) {
          Options o;
          o.complete_bmo = true;
          o.calc_bounds = (variant & 1) != 0;
          o.dyn_hard = (variant & 2) != 0;
          o.pb_enc = "seqc";
          oracle.apply(o);
          const std::string what = std::string(algo) + "/bmo/" + std::to_string(s.nlevels) + "-levels/" +
                                   std::to_string(variant) + "/" + std::to_string(round);
          guard.start(what);
          mctest::check(algo, f, o, what);
          guard.stop();
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

}  // namespace

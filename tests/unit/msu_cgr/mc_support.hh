#pragma once
// Helpers of the tests of MSU1, CGR, CGRI and MSUCRDUZEDU: runs through the
// front end's factory (competition mode off) on small formulas, and a direct
// construction for the tests that look at single steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "algorithms/framework/ms_base.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "encodings/sorteriter_dd.hh"
#include "clset/options.hh"
#include "frontend/solve.hh"
#include "support/brute_force.hh"

namespace mctest {

using bftest::RunResult;

// Builds the algorithm `name` as the front end's factory does and solves.
inline RunResult run(const std::string& name, const bftest::Formula& f, Options opts,
                     const std::function<void(MSAlgo&)>& inspect = nullptr) {
  opts.algorithm = name;
  opts.comp_mode = false;
  return bftest::run_algorithm(
      f, [&](ClauseSet& hard, ClauseSet& soft, IntVector& w, IDManager& ids) { return init_oracle(hard, soft, w, ids, opts); },
      inspect);
}

inline void check(const std::string& name, const bftest::Formula& f, const Options& opts, const std::string& what) {
  RunResult r = run(name, f, opts);
  bftest::expect_optimum(f, r.optimum, r.cost, r.model, name + "/" + what);
}

// A formula and the run context of an algorithm built directly by a test.
struct Scenario {
  ClauseSet hard, soft;
  IntVector weights;
  std::unique_ptr<IDManager> ids;
  Options opts;
  IntVector none;

  Scenario(LINT first_free_id, std::vector<IntVector> softs, IntVector w = {}, std::vector<IntVector> hards = {})
      : ids(new IDManager(first_free_id)) {
    for (auto& c : softs) soft.create_clause(c);
    for (auto& c : hards) hard.create_clause(c);
    weights = w.empty() ? IntVector(softs.size(), 1) : w;
    opts.solver = "fake";
  }
  template <class Algo>
  std::unique_ptr<Algo> make() {
    return std::unique_ptr<Algo>(new Algo(hard, soft, weights, *ids, opts, none));
  }
};

}  // namespace mctest

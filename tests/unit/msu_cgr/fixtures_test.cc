// Fixed small formulas that once led an algorithm astray, each run by every
// algorithm it concerns and compared with brute force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mc_support.hh"

namespace {

struct Fixture {
  const char* name;
  bftest::Formula f;
  Options opts;
};

Options stratified_fine_bounds() {
  Options o;
  o.stratified = true;
  o.strat_divty = 1000.0f;  // one level per step
  o.calc_bounds = true;
  return o;
}

Options complete_bmo() {
  Options o;
  o.complete_bmo = true;
  return o;
}

const Fixture kFixtures[] = {
    // A later stratification step must price its bounds-phase model on the
    // clauses as given: relaxed and unit-core clauses no longer show their
    // cost through their blocking variables.
    {"strat-bounds-after-relaxation",
     {5,
      {{-3}, {-3}, {5, 2}, {-2, -4}, {-1}},
      {{2}, {-4}, {1}, {-1, -2}, {3}, {4}, {-4, 3}, {-2}, {4, 1, -5}},
      {4, 4, 8, 3, 4, 9, 9, 12, 6}},
     stratified_fine_bounds()},
    // A step settled by its bounds phase leaves cores resolved in the clause
    // sets: the next step must not start on the oracle from before.
    {"strat-step-settled-by-bounds",
     {5,
      {{2, 1, 3}, {-3, 1}, {-1, -2}, {-2}, {4, 5}},
      {{-4}, {2}, {1, -3}, {2, 5}, {4}, {5, 3}, {-2, 3}, {1, -5, 4}, {4}},
      {3, 12, 12, 7, 12, 2, 11, 10, 6}},
     stratified_fine_bounds()},
    // One weight level: the multilevel driver clears `weighted`, yet every
    // core still costs the level's weight.
    {"one-level-multilevel", {2, {}, {{1}, {-1}, {2}, {-2, 1}, {-2}}, {4, 4, 4, 4, 4}}, complete_bmo()},
    {"two-level-multilevel", {3, {{1, 2}}, {{-1}, {-2}, {3}, {-3}, {1, -3}}, {7, 7, 2, 2, 2}}, complete_bmo()},
};

TEST(MsuCgrFixtures, AgreeWithBruteForce) {
  FakeOracleScope scope;
  for (const Fixture& fx : kFixtures) {
    for (const char* algo : {"msu1", "cgr", "cgri", "crolliti"}) mctest::check(algo, fx.f, fx.opts, fx.name);
  }
}

}  // namespace

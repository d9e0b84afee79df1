// The pricing loop shared by the algorithms: where a clause's own literals
// end (a variable equal to, above or without a limit) and where the sum stops
// (equal to, above or without a stop value).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "algorithms/framework/model_pricing.hh"

namespace {

using cgutil::PricedClause;
using cgutil::PricingCutoff;

// Model over variables 1..4: 1 and 3 true, 2 and 4 false.
const IntVector kModel{0, 1, -1, 1, -1};

LINT price(const std::vector<IntVector>& clauses, const IntVector& weights, const PricingCutoff& cut) {
  return cgutil::falsified_weight(kModel, clauses.size(), cut,
                                  [&](ULINT i) { return PricedClause{&clauses[i], weights[i]}; });
}

TEST(ModelPricing, VariableLimit) {
  // (2 3): its only true literal is over variable 3.
  const std::vector<IntVector> clauses{{2, 3}};
  struct Row {
    ULINT var_limit;
    LINT cost;
  };
  const Row rows[] = {
      {3, 5},            // limit equal to the variable: 3 is not an own literal
      {2, 5},            // limit below: the scan ends before 2
      {4, 0},            // limit above: 3 is an own literal and true
      {~ULINT{0}, 0},    // no limit
  };
  for (const Row& r : rows) {
    PricingCutoff cut;
    cut.var_limit = r.var_limit;
    EXPECT_EQ(price(clauses, {5}, cut), r.cost) << "limit " << r.var_limit;
  }
}

TEST(ModelPricing, StopValue) {
  // Falsified: (2) weight 3, (4) weight 4, (-1) weight 2; (1) is satisfied.
  const std::vector<IntVector> clauses{{2}, {1}, {4}, {-1}};
  const IntVector weights{3, 7, 4, 2};
  struct Row {
    std::optional<LINT> stop_at;
    LINT result;
  };
  const Row rows[] = {
      {std::nullopt, 9},  // no stop: every clause priced
      {7, 7},             // the sum reaches the stop value exactly: it ends there
      {5, 7},             // passed on the way: the sum as it stands, above it
      {10, 9},            // never reached: the whole sum, below it
  };
  for (const Row& r : rows) {
    PricingCutoff cut;
    cut.stop_at = r.stop_at;
    EXPECT_EQ(price(clauses, weights, cut), r.result) << "stop " << r.stop_at.value_or(-1);
  }
}

TEST(ModelPricing, SkippedClausesAndSaturation) {
  const std::vector<IntVector> clauses{{2}, {4}};
  // A null clause does not count; sums stick at the 64-bit limit.
  EXPECT_EQ(cgutil::falsified_weight(kModel, 2, PricingCutoff{},
                                     [&](ULINT i) { return i == 0 ? PricedClause{} : PricedClause{&clauses[i], 6}; }),
            6);
  EXPECT_EQ(price(clauses, {kMaxLINT, 1}, PricingCutoff{}), kMaxLINT);
}

}  // namespace

#pragma once
// The soft clauses as an algorithm received them, to price a model: MSU1
// and CGR relax, rewrite and split their soft clauses as they go, so the
// clause sets no longer tell what a model costs once the first core is in.
#include <vector>

#include "algorithms/framework/model_pricing.hh"
#include "algorithms/framework/ms_basecg.hh"

class InputSoftClauses {
 public:
  // Takes each soft clause up to its blocking variable, with its weight.
  void capture(const ClauseSet& soft, const IntVector& bvars, const IntVector& weights) {
    lits_.clear();
    wghts_.clear();
    for (ULINT i = 0; i < bvars.size() && i < soft.size() && i < weights.size(); ++i) {
      IntVector cl;
      for (LINT l : soft[i]) {
        if (l == bvars[i]) break;
        cl.push_back(l);
      }
      lits_.push_back(cl);
      wghts_.push_back(weights[i]);
    }
  }
  // The oracle's model becomes the algorithm's solution; returns its cost.
  LINT price_oracle_model(MSAlgo& a) const {
    a.solution = a.oracle->solver->get_model();
    return cost(a.solution);
  }
  // Weight of the captured clauses that the model (by variable) falsifies.
  LINT cost(const IntVector& model) const {
    // Every literal of a captured clause is its own: no variable limit.
    return cgutil::falsified_weight(model, lits_.size(), cgutil::PricingCutoff{},
                                    [this](ULINT i) { return cgutil::PricedClause{&lits_[i], wghts_[i]}; });
  }

 private:
  std::vector<IntVector> lits_;
  IntVector wghts_;
};

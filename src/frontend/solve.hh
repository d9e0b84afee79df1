#pragma once
// From the input store to the result lines: hard/soft split, competition
// configuration, algorithm factory, solve and printing.
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "clset/options.hh"
#include "frontend/simple_clset.hh"

class MSAlgo;

extern LINT empty_cost;

bool process_clset(SimpleClauseSet& input, ClauseSet& hard, ClauseSet& soft, IntVector& weights);
void choose_compet15_config(ClauseSet& hard, ClauseSet& soft, IntVector& weights, Options& opts);
void choose_compet_config(ClauseSet& hard, ClauseSet& soft, IntVector& weights, Options& opts);
void choose_duzedu_config(Options& opts);
// Builds the algorithm that opts.algorithm names; null for a name that
// matches no algorithm (solve reports it).
MSAlgo* init_oracle(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& idm, Options& opts);
// Test seam: when set, init_oracle builds every algorithm through this function
// instead of by name.
using AlgoBuilder = MSAlgo* (*)(ClauseSet&, ClauseSet&, IntVector&, IDManager&, Options&);
extern AlgoBuilder algorithm_builder_override;
void solve(SimpleClauseSet& input, IDManager& idm, Options& opts);

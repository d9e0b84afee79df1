// PrefCInc: the growing totalizer over the core variables and the checks of
// PrefC kept in step with it.
#include "algorithms/ms_prefc_inc.hh"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <unordered_set>

namespace {

// Clamps k to [0, UINT32_MAX - 1] for the totalizer calls, so a negative cost becomes 0 and c + 1
// in update_encoding cannot wrap; for example, k = -2 gives 0.
unsigned as_bound(LINT k) { return static_cast<unsigned>(std::clamp<LINT>(k, 0, static_cast<LINT>(UINT32_MAX - 1))); }

}  // namespace

// Both option checks end the whole process with status 1 before any solving, so this class runs
// only with --calc-bounds and the itot encoding.
PrefCInc::PrefCInc(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                   IntVector& given)
    : PrefC(hard, soft, weights, ids, options, given) {
  alg_kind = 12;
  tag = " (pref-c-inc) ";
  tot_root = nullptr;
  core_vars.clear();
  if (!opts.calc_bounds) {
    std::cout << "c" << tag << "error: " << "bound need to be computed!" << std::endl;
    std::exit(1);
  }
  if (opts.card_enc != "itot") {
    std::cout << "c" << tag << "error: " << "only iterative totalizer is supported!" << std::endl;
    std::exit(1);
  }
}

PrefCInc::~PrefCInc() { free_tottree(tot_root); }

// The positive literals that disjoint_core_bound leaves in `a` are the relaxation variables of the
// core clauses; they replace core_vars and become the totalizer's inputs.
LINT PrefCInc::compute_lb() {
  IntVector a;
  const LINT n = disjoint_core_bound(a);
  if (!hard_sat) return n;
  core_vars.clear();
  for (LINT l : a)
    if (l > 0) core_vars.push_back(l);
  if (verbose && !core_vars.empty())
    std::cout << "c" << tag << "lb computation: " << core_vars.size() << " core vars;" << std::endl;
  sat_calls += 1;
  return n;
}

// Unlike PrefC, the falsified clauses leave the assumptions and are also appended to core_vars, in
// the order of relax_assumptions.
LINT PrefCInc::recompute_ub(IntVector& model) {
  std::vector<LINT> falsified;
  const LINT c = falsified_cost(model, &falsified);
  if (!relax_assumptions.empty()) {
    const std::unordered_set<LINT> s(falsified.begin(), falsified.end());
    IntVector kept;
    size_t moved = 0;
    for (LINT l : relax_assumptions) {
      const LINT v = l < 0 ? -l : l;
      if (s.count(v) != 0) {
        core_vars.push_back(v);
        ++moved;
      } else {
        kept.push_back(l);
      }
    }
    relax_assumptions.swap(kept);
    if (verbose && moved > 0)
      std::cout << "c" << tag << "mcs computation: " << core_vars.size() << " core vars;" << std::endl;
  }
  return c;
}

void PrefCInc::create_encoding(LINT k) {
  (void)k;
  std::cout << "c" << tag << "using itot encoding;" << std::endl;
  ClauseSet set;
  // k is ignored: the tree over core_vars is built for the current lb.
  create_itot(lb, core_vars, set);
  give_to_oracle(set);
}

void PrefCInc::create_itot(LINT k, IntVector& inputs, ClauseSet& set) {
  free_tottree(tot_root);
  tot_root = totiter_TONew(id_mgr, set, inputs, as_bound(k));
  bound_outputs.clear();
  // bound_outputs stays empty when no tree was built, so set_cost_assumption then yields no
  // assumption.
  if (tot_root != nullptr) bound_outputs.assign(tot_root->vars.begin(), tot_root->vars.end());
}

// Without a tree there is nothing to extend. Otherwise bound_outputs is refreshed so that
// set_cost_assumption can find an output for the new cost.
void PrefCInc::extend_to_cost() {
  if (tot_root == nullptr) return;
  ClauseSet set;
  totiter_TOIncr(id_mgr, set, tot_root, as_bound(cost));
  bound_outputs.assign(tot_root->vars.begin(), tot_root->vars.end());
  give_to_oracle(set);
}

bool PrefCInc::call_oracle() {
  // An output for `cost` is missing when cost equals or exceeds the number of outputs; for
  // example, cost 3 with outputs 0..2. The tree is then grown and the assumption rebuilt, since it
  // was empty before.
  if (cost >= 0 && static_cast<ULINT>(cost) >= bound_outputs.size()) {
    extend_to_cost();
    set_cost_assumption();
  }
  for (;;) {
    IntVector a = cost_assumption;
    a.insert(a.end(), relax_assumptions.begin(), relax_assumptions.end());
    if (oracle->call(a)) {
      sat_calls += 1;
      return true;
    }
    const std::vector<LINT> vars = core_relax_vars();
    const bool pure = !core_holds_cost_output();
    // The core's soft clauses that are still assumed; a variable that is
    // already counted (the output of a one-input tree) must not join twice.
    const std::unordered_set<LINT> assumed_core(vars.begin(), vars.end());
    IntVector moved, kept;
    // A literal -r moves when r is in the core; for example, with core {r5, o} and assumptions
    // {-r5, -r7}, -r5 moves and -r7 stays.
    for (LINT l : relax_assumptions) (assumed_core.count(-l) != 0 ? moved : kept).push_back(l);
    if (moved.empty()) return false;
    relax_assumptions.swap(kept);
    IntVector joined;
    const std::unordered_set<LINT> moved_vars(moved.begin(), moved.end());
    // Only variables that were still assumed join, in core order, so no input enters the tree
    // twice.
    for (LINT v : vars)
      if (moved_vars.count(-v) != 0) joined.push_back(v);
    update_encoding(joined);
    core_vars.insert(core_vars.end(), joined.begin(), joined.end());
    if (verbose) std::cout << "c" << tag << "           " << core_vars.size() << " core vars; ";
    // As in PrefC: the cost rises only where the core refutes it.
    const bool raise = cost <= disjoint_cores;
    if (pure) disjoint_cores += 1;
    unsat_calls += 1;
    if (raise) {
      if (increment_cost()) return true;
    } else {
      if (verbose) std::cout << "interval: [" << lb << ", " << ub << "];" << std::endl;
      // update_encoding replaced the root, so the old assumption names an output of the previous
      // tree; it must be taken again from the new outputs.
      set_cost_assumption();
    }
  }
}

void PrefCInc::update_encoding(IntVector& new_vars) {
  if (new_vars.empty()) return;
  const unsigned c = as_bound(cost);
  ClauseSet set;
  TotTree* t = totiter_TONew(id_mgr, set, new_vars, c);
  if (tot_root == nullptr) {
    tot_root = t;
  } else {
    totiter_TOIncr(id_mgr, set, tot_root, c);
    totiter_TOIncr(id_mgr, set, t, c);
    TotTree* root = new TotTree();
    root->nof_input = t->nof_input + tot_root->nof_input;
    // The merged root gets at most c + 1 outputs; for example, 4 old inputs, 2 new and cost 3 give
    // min(6, 4) = 4.
    const unsigned m = std::min<unsigned>(root->nof_input, c + 1);
    for (unsigned i = 0; i < m; ++i) root->vars.push_back(id_mgr.new_id());
    root->left = tot_root;
    root->right = t;
    totiter_UANew(id_mgr, set, root->vars, m, root->left->vars, root->right->vars);
    tot_root = root;
  }
  bound_outputs.assign(tot_root->vars.begin(), tot_root->vars.end());
  give_to_oracle(set);
}

bool PrefCInc::increment_cost() {
  cost += 1;
  lb = cost;
  mark_tested(cost);
  if (verbose) std::cout << "interval: [" << lb << ", " << ub << "];" << std::endl;
  if (cost >= ub) return true;
  // The tree is extended before the assumption is set, so the output for the raised cost exists.
  extend_to_cost();
  set_cost_assumption();
  return false;
}

// MSUDUZEDUS: bounds per level, switching levels on, and filing what a core
// makes lighter than the current level.
#include "algorithms/ms_duzedu_strat.hh"

#include <algorithm>
#include <iostream>

MSUDUZEDUS::MSUDUZEDUS(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                       IntVector& relax)
    : MSUDUZEDU(hard, soft, weights, ids, options, relax) {}

MSUDUZEDUS::~MSUDUZEDUS() = default;

bool MSUDUZEDUS::pair_cmp2(const std::pair<LINT, IntVector>& a, const std::pair<LINT, IntVector>& b) {
  return a.first > b.first;
}

LINT MSUDUZEDUS::compute_bounds() {
  const LINT d = compute_disj_cores();
  if (d == -1) return -1;
  set_bounds(d, compute_ub());
  // "No core" is told by the list, not by the bound: cores of weightless
  // clauses add nothing to it.
  if (disj_cores.empty()) {
    if (lb == 0) {
      if (ub == 0) process_disj_cores();
      return 1;
    }
    if (solved_under(assumps)) return 1;
    unsat_calls += 1;
  }
  // Bounds that do not meet leave the cores to the core loop (a lower bound
  // of 0 from cores of weightless clauses proves nothing about the optimum).
  if (lb != ub) {
    process_disj_cores();
    if (dyn_hard_on) do_dyn_hardening();
    return 0;
  }
  process_disj_cores();
  return 1;
}

void MSUDUZEDUS::turn_on_clauses(ULINT end, ULINT& next) {
  for (ULINT i = next; i <= end && i < levels.size(); ++i) {
    for (LINT item : levels[i].second) {
      if (item < 0) {
        sum_assumps.push_back(item);
      } else if (static_cast<ULINT>(item) < assumps.size()) {
        assumps[static_cast<ULINT>(item)] = -bvars[static_cast<ULINT>(item)];
      }
    }
    next = i + 1;
  }
}

void MSUDUZEDUS::update_stratified_weights() {
  if (curr_level >= levels.size()) return;
  std::sort(levels.begin() + static_cast<long>(curr_level), levels.end(), pair_cmp2);
}

void MSUDUZEDUS::insert_inactive(LINT item, LINT weight) {
  const ULINT at = find_inactive_weight(weight);
  if (at != 4294967295ULL) {
    levels[at].second.push_back(item);
    return;
  }
  levels.emplace_back(weight, IntVector{item});
}

ULINT MSUDUZEDUS::find_inactive_weight(LINT weight) {
  if (levels.empty() || curr_level >= levels.size()) return 4294967295ULL;
  long long lo = static_cast<long long>(curr_level);
  long long hi = static_cast<long long>(levels.size()) - 1;
  while (lo <= hi) {
    const long long mid = lo + (hi - lo) / 2;
    const LINT w = levels[static_cast<ULINT>(mid)].first;
    if (weight == w) return static_cast<ULINT>(mid);
    if (weight < w) lo = mid + 1;
    else hi = mid - 1;
  }
  return 4294967295ULL;
}

void MSUDUZEDUS::relax_harden_split(IntVector& lits) { relax_core_items(lits, true); }

// Core-guided base: core extraction, trimming, splitting and deletion-based
// minimisation under growing conflict budgets.
#include <algorithm>
#include <unordered_set>

#include "algorithms/framework/ms_basecg.hh"

namespace {
IntVector negated(const IntVector& v) {
  IntVector out;
  out.reserve(v.size());
  for (LINT x : v) out.push_back(-x);
  return out;
}

// Puts `key` back at position j; the element that was moved into j returns
// to the end of the list.
void put_back(IntVector& a, ULINT j, LINT key) {
  if (j < a.size()) {
    a.push_back(a[j]);
    a[j] = key;
  } else {
    a.push_back(key);
  }
}
}  // namespace

void MSAlgoCG::calc_unsat_core() {
  core.clear();
  IntVector c = oracle->solver->get_unsat_core();
  if (c.size() >= 2 && opts.trim != 0) trim_unsat_core(&c);
  // A variable that is no blocking variable names no soft clause: skipped.
  ULINT idx = 0;
  for (LINT v : c) {
    if (clause_of(v, idx)) core.push_back(idx);
  }
}

LINT MSAlgoCG::calc_unsat_core_w() {
  core.clear();
  IntVector c = oracle->solver->get_unsat_core();
  if (c.size() >= 2 && opts.trim != 0) trim_unsat_core(&c);
  LINT min = kMaxLINT;
  ULINT idx = 0;
  for (LINT v : c) {
    if (!clause_of(v, idx)) continue;
    core.push_back(idx);
    min = std::min(min, wghts[idx]);
  }
  if (core.empty()) return 0;
  split_unsat_core(min);
  return min;
}

ULINT MSAlgoCG::split_unsat_core(LINT& min) {
  for (ULINT c : core) {
    if (c >= wghts.size() || wghts[c] <= min) continue;
    LINT nb = id_mgr.new_id();
    IntVector copy = soft_cls[c];
    for (LINT& l : copy) {
      if (l == bvars[c] || l == -bvars[c]) l = (l < 0) ? -nb : nb;
    }
    bvars.push_back(nb);
    ind2cl_map[static_cast<ULINT>(nb)] = soft_cls.size();
    soft_cls.create_clause(copy);
    wghts.push_back(wghts[c] - min);
    wghts[c] = min;
    active.push_back(true);
    assumps.push_back(-nb);
    split_flag = true;
  }
  return core.size();
}

void MSAlgoCG::trim_unsat_core(IntVector* ocore) {
  IntVector a = negated(*ocore);
  for (int r = 0; r < opts.trim && a.size() >= 2; ++r) {
    if (opts.non_incr) reinit_oracle();
    // Only an unsatisfiable answer carries a core; any other answer would
    // leave an empty one, which callers read as unsatisfiable hard clauses.
    if (sat_call(a, -1) != SAT_False) break;
    *ocore = oracle->solver->get_unsat_core();
    if (ocore->size() == a.size()) break;
    a = negated(*ocore);
  }
  if ((opts.minz_fail == 0 || minz_fails < opts.minz_fail) && opts.minz_mncl != 0) minimize_unsat_core(ocore);
}

void MSAlgoCG::minimize_unsat_core(IntVector* ocore) {
  const LINT mncl = opts.minz_mncl;
  const LINT mconf = opts.minz_mconf;
  const LINT cincr = opts.minz_cincr;
  // Kept in 64 bits: the budget only ever takes values below mconf, so the
  // product of two 32-bit values cannot overflow here.
  LINT budget = (mconf != 0) ? static_cast<LINT>(opts.minz_cbase) : -1;

  IntVector a = negated(*ocore);
  if (weighted) std::sort(a.begin(), a.end(), [this](LINT x, LINT y) { return assump_cmp(x, y); });
  if (budget >= mconf) {
    minz_fails += 1;
    return;
  }
  LINT found = 0;
  std::unordered_set<LINT> necessary;
  while (true) {
    ULINT j = 0;
    while (found < mncl && j < a.size()) {
      LINT key = a[j];
      if (necessary.count(key) != 0) {
        ++j;
        continue;
      }
      if (opts.non_incr) reinit_oracle();
      a[j] = a.back();
      a.pop_back();
      int r = sat_call(a, budget);
      if (r == SAT_True) {
        necessary.insert(key);
        put_back(a, j, key);
        found += 1;
        ++j;
      } else if (r == SAT_False) {
        *ocore = oracle->solver->get_unsat_core();
        std::unordered_set<LINT> in_core(ocore->begin(), ocore->end());
        IntVector kept(a.begin(), a.begin() + static_cast<long>(j));
        for (ULINT k = j; k < a.size(); ++k) {
          if (in_core.count(-a[k]) != 0) kept.push_back(a[k]);
        }
        a.swap(kept);
      } else {
        oracle->last_result = 2;
        put_back(a, j, key);
        ++j;
      }
    }
    if (ocore->size() == necessary.size() || mconf == 0) return;
    // Another pass only with a strictly larger budget below the limit; a
    // budget that cannot grow (factor 0 or 1, base 0, negative values) ends
    // the minimisation as if the limit had been reached.
    LINT next = budget * cincr;
    if (next > budget && next < mconf) {
      budget = next;
      continue;
    }
    minz_fails += 1;
    return;
  }
}

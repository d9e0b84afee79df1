// MSUOLL2: sum clauses as soft clauses, and their relaxation.
#include "algorithms/ms_oll2.hh"

#include <algorithm>

MSUOLL2::MSUOLL2(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                 IntVector& relax)
    : MSUOLL(hard, soft, weights, ids, options, relax) {
  alg_kind = 18;
  tag = " (msu-oll2) ";
  // Sum bounds travel as the blocking variables of their sum clauses, inside the one assumption
  // list, so no second list goes to the oracle.
  sums_assumed = false;
  core_sz_label = " core sz:";
}

// The sorter's outputs are resized to the input count, one output per possible count of true
// inputs.
IntVector MSUOLL2::build_sum(IntVector& lits) {
  IntVector outs = create_sorter(id_mgr, hard_cls, lits);
  outs.resize(lits.size());
  return outs;
}

// The new clause takes index soft_cls.size() from before the push, and assuming -b makes it demand
// -o; bound_infos maps o back to that index, its sum and its position.
void MSUOLL2::assume_output(LINT o, unsigned s, unsigned k, LINT w) {
  const LINT b = id_mgr.new_id();
  const unsigned index = static_cast<unsigned>(soft_cls.size());
  soft_cls.create_clause(IntVector{-o, b});
  wghts.push_back(w);
  bvars.push_back(b);
  active.push_back(true);
  assumps.push_back(-b);
  ind2cl_map[static_cast<ULINT>(b)] = index;
  bound_infos[o] = BoundInfo{s, k, index};
  sum_cls.insert(index);
}

void MSUOLL2::relax_harden_split(IntVector& lits) {
  lits.clear();
  for (ULINT j = 0; j < core.size(); ++j) {
    const ULINT idx = core[j];
    if (sum_cls.count(static_cast<unsigned>(idx)) == 0) {
      if (!relax_soft_member(j, lits)) return;
      continue;
    }
    // A sum clause: its output joins the new sum and the next output of its
    // sum gets the core's weight.
    const LINT o = -soft_cls[idx][0];
    const BoundInfo bi = bound_infos[o];
    lits.push_back(o);
    move_bound_to_next_output(bi.sum_id, bi.out_idx, core_min);
    // Example: weight 5 with core_min 3 leaves 2 on the clause; weight 3 leaves 0, so the clause
    // is switched off and dropped from the sum bookkeeping.
    const LINT d = wghts[idx] - core_min;
    if (d != 0) {
      wghts[idx] = d;
    } else {
      active[idx] = false;
      give_clause(IntVector{assumps[idx]});
      bound_infos.erase(o);
      sum_cls.erase(static_cast<unsigned>(idx));
    }
  }
}

LINT MSUOLL2::output_weight(LINT o) { return wghts[bound_infos[o].cl_idx]; }

void MSUOLL2::set_output_weight(LINT o, LINT w) { wghts[bound_infos[o].cl_idx] = w; }

void MSUOLL2::reset() {
  sum_cls.clear();
  MSUOLL::reset();
}

// MSUOLLIK: k-bounded sums.
#include "algorithms/ms_ollik.hh"

#include <algorithm>
#include <iostream>

MSUOLLIK::MSUOLLIK(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                   IntVector& relax)
    : MSUOLLI(hard, soft, weights, ids, options, relax) {
  alg_kind = 17;
  tag = " (msu-ollik) ";
}

// Example: core_min 2, cost 5, ub 9 gives (2 - 5 + 9) / 2 = 3; ub 5 with cost 5 gives num 2 and
// quotient 1. A ub of kMaxLINT counts as no bound.
ULINT MSUOLLIK::h_top(LINT core_min, LINT cost, LINT ub, ULINT n) {
  if (ub == kMaxLINT || core_min <= 0) return n;
  // (core_min - cost + ub) / core_min in 128 bits: no overflow.
  const __int128 num = static_cast<__int128>(core_min) - cost + ub;
  if (num < core_min) return n;
  const __int128 q = num / core_min;
  return q > static_cast<__int128>(kMaxLINT) ? static_cast<ULINT>(kMaxLINT) : static_cast<ULINT>(q);
}

unsigned MSUOLLIK::max_rhs(ULINT htop, ULINT n) {
  // Clamped to [2, n]: hTop 1 over 5 inputs gives 2, hTop 9 gives 5, and n below 2 gives n.
  return static_cast<unsigned>(std::min<ULINT>(std::max<ULINT>(htop, 2), n));
}

IntVector MSUOLLIK::build_sum(IntVector& lits) {
  const ULINT htop = h_top(core_min, cost, ub, lits.size());
  const unsigned rhs = max_rhs(htop, lits.size());
  if (verbose) {
    std::cout << "c hTop:" << htop << "(u:" << ub << ",l:" << cost << ",m:" << core_min << ")" << " maxRHS:" << rhs
              << std::endl;
  }
  ClauseSet local;
  IntVector outs = create_sorterk(id_mgr, local, lits, rhs);
  // The output list is cut to rhs, the outputs the cap leaves usable.
  outs.resize(rhs);
  for (const IntVector& cl : local) give_clause(cl);
  return outs;
}

// With verbose on, prints the progress line; it does nothing else.
void MSUOLLIK::disj_core_done() {
  if (verbose) print_progress_line();
}

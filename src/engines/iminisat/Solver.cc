// The IMinisat CDCL search: construction, clause handling, propagation,
// analysis, restarts and clause-database reduction.
#include "engines/iminisat/Solver.hh"

#include <cmath>
#include <cstdio>

namespace IMinisat {

Solver::Solver() : incremental(opt_incremental), reduce_interval(2000) {
  reduce_interval = reduce_first;
  trail_queue.init((int)trail_queue_size);
  lbd_queue.init((int)lbd_queue_size);
}

Solver::~Solver() {}

#include "engines/iminisat/switches.inc"
#include "engines/minisat-family/solver_core.inc"
#include "engines/minisat-family/switches_end.inc"

ClauseRef Solver::propagate_incr() { return propagateImpl<true>(); }

// ------------------------------------------------------------------ search

lbool Solver::search() {
  search_calls++;
  vec<Lit> learnt_clause;
  int backtrack_level;
  unsigned lbd;
  unsigned size_without_selectors;

  for (;;) {
    ClauseRef confl = incremental ? propagate_incr() : propagate();
    if (confl != ClauseRef_Undef) {
      conflicts++;
      if (conflicts % 5000 == 0 && var_decay < 0.95) var_decay += 0.01;
      if (decisionLevel() == 0) return l_False;

      trail_queue.push((unsigned)trail.size());
      if (trailBlocksRestart()) lbd_queue.reset();

      learnt_clause.clear();
      analyze(confl, learnt_clause, backtrack_level, lbd, size_without_selectors);
      lbd_queue.push(lbd);
      sum_lbd += (float)lbd;
      cancelUntil(backtrack_level);

      ClauseRef cr = learnClause(learnt_clause);
      if (cr != ClauseRef_Undef) {
        arena[cr].setLbd(lbd);
        arena[cr].setSizeWithoutSelectors(size_without_selectors);
      }
      var_bump *= 1 / var_decay;
      clause_bump *= 1 / clause_decay;

      countConflictForReport();
    } else {
      // LBD restart: the recent clauses are worse than the run's average.
      if (lbdRestartDue()) {
        lbd_queue.reset();
        progress_estimate = progressEstimate();
        int lvl = 0;
        if (incremental) lvl = assumptions.size() < decisionLevel() ? assumptions.size() : decisionLevel();
        cancelUntil(lvl);
        return l_Undef;
      }

      if (decisionLevel() == 0 && !simplify()) return l_False;

      if (conflicts >= reduce_cycle * (uint64_t)reduce_interval) {
        reduce_cycle = conflicts / (uint64_t)reduce_interval + 1;
        reduceDB();
        reduce_interval += reduce_inc;
      }

      lbool decided = decide();
      if (decided != l_Undef) return decided;
    }
  }
}

lbool Solver::solve_() {
  model.clear();
  conflict.clear();
  if (!ok) return l_False;

  solve_calls++;
  const bool saved_incremental = incremental;
  if (incremental) {
    // Only the variables of earlier assumptions carry a flag: clearing just
    // those keeps a call's set-up in proportion to its assumptions.
    for (int i = 0; i < flagged_vars.size(); i++) assumption_flags[flagged_vars[i]] = 0;
    flagged_vars.clear();
    for (int i = 0; i < assumptions.size(); i++) {
      assumption_flags[var(assumptions[i])] = 1;
      flagged_vars.push(var(assumptions[i]));
    }
    if (assumptions.size() == 0) incremental = false;
  }
  // Every decision level can be counted by an LBD computation: levels go up
  // to one per assumption plus one per variable.
  level_stamps.growTo(var_count + assumptions.size() + 1, 0u);
  startSearchReport();

  lbool status = l_Undef;
  while (status == l_Undef) {
    status = search();
    if (interrupted) break;
    if (conflict_limit >= 0 && conflicts >= (uint64_t)conflict_limit) break;
    if (propagation_limit >= 0 && propagations >= (uint64_t)propagation_limit) break;
  }

  printSearchFooter();
  storeResult(status);
  incremental = saved_incremental;
  cancelUntil(0);
  return status;
}

}  // namespace IMinisat

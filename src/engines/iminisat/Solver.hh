#pragma once
// IMinisat::Solver: CDCL SAT engine with two watched literals, first-UIP
// learning with minimisation, VSIDS, phase saving, per-variable user
// polarity, LBD-driven restarts with trail blocking, LBD-based learnt-clause
// reduction and an incremental mode for calls under assumptions.
#include <cstdio>

#include "engines/iminisat/Options.hh"
#include "engines/iminisat/SolverTypes.hh"

namespace IMinisat {

using Var = int;
constexpr Var var_Undef = -1;

class Solver {
 public:
  Solver();
  virtual ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

#include "engines/iminisat/switches.inc"
#include "engines/minisat-family/solver_decl.inc"
#include "engines/minisat-family/switches_end.inc"

  // ---- restarts by LBD, reduction by LBD, incremental mode
  double lbd_restart_factor = 0.8;  // K
  double trail_block_factor = 1.4;  // R
  double lbd_queue_size = 50;
  double trail_queue_size = 5000;
  vec<char> assumption_flags;
  vec<Var> flagged_vars;  // the variables whose assumption flag is set
  bool incremental;
  int reduce_first = 2000;
  int reduce_inc = 300;
  int reduce_special_inc = 1000;
  int reduce_interval;
  int lbd_frozen_limit = 30;
  uint64_t reduce_cycle = 1;
  uint64_t lbd_stamp = 0;
  BoundedQueue trail_queue;
  BoundedQueue lbd_queue;
  float sum_lbd = 0;
  vec<unsigned> level_stamps;
  vec<Lit> last_level_lits;
  vec<Lit> selector_lits;

  ClauseRef propagate_incr();
  lbool search();
  lbool solve_();

  void analyze(ClauseRef confl, vec<Lit>& out_learnt, int& out_btlevel, unsigned& out_lbd,
               unsigned& out_size_without_selectors);
  void reduceDB();
  unsigned computeLBD(const Clause& c);
  unsigned computeLBD(const vec<Lit>& lits, int end);
  template <class Lits>
  unsigned countLevels(const Lits& lits, bool skip_selectors, unsigned limit);
  bool isSelector(Var v) const { return incremental && assumption_flags[v]; }
  // Restart: the recent learnt clauses' LBDs, scaled by K, are worse than
  // the run's average.
  bool lbdRestartDue() const {
    return lbd_queue.full() &&
           (float)((double)lbd_queue.average() * lbd_restart_factor) > sum_lbd / (float)conflicts;
  }
  // Restart blocking: after 10000 conflicts, a trail much longer than the
  // recent average empties the LBD queue.
  bool trailBlocksRestart() const {
    return conflicts > 10000 && lbd_queue.full() &&
           (double)trail.size() > trail_block_factor * (double)trail_queue.average();
  }
};

}  // namespace IMinisat

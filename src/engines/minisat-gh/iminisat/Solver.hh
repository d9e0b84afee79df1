/*
 * Declares a solver whose state is mostly public vectors indexed by variable or literal, so
 * callers and the inline helpers read and write it directly. An assignment goes through
 * uncheckedEnqueue, which stores the value, records reason and level in var_info and pushes the
 * literal onto trail. decisionLevel is the number of entries in level_starts, and each entry is
 * the trail size when its level opened, so a level's assignments are the trail from that entry
 * onward. Clauses live in arena and are named by ClauseRef. checkGarbage weighs the arena's wasted
 * words against garbage_frac to decide when to call garbageCollect.
 */
#pragma once
// IMinisat::Solver: CDCL SAT engine with two watched literals, first-UIP
// learning with minimisation, VSIDS, phase saving, per-variable user
// polarity, LBD-driven restarts with trail blocking, LBD-based learnt-clause
// reduction and an incremental mode for calls under assumptions.
#include <cstdio>

#include "engines/minisat-gh/iminisat/Options.hh"
#include "engines/minisat-gh/iminisat/SolverTypes.hh"

namespace IMinisat {

using Var = int;
constexpr Var var_Undef = -1;

class Solver {
 public:
  Solver();
  virtual ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  // Filled by uncheckedEnqueue: reason is the clause that forced the literal, or ClauseRef_Undef
  // when none was given, and level is the decision level current at assignment.
  struct VarInfo {
    ClauseRef reason;
    int level;
  };
  struct ShrinkFrame {
    uint32_t i;
    Lit l;
  };
  // Ranks x before y when x's activity is greater. It keeps only a reference, so activity must
  // outlive any heap built with this comparator.
  struct VarOrderLt {
    const vec<double>& activity;
    bool operator()(Var x, Var y) const { return activity[x] > activity[y]; }
    explicit VarOrderLt(const vec<double>& act) : activity(act) {}
  };

  // ---- results and settings
  vec<lbool> model;
  LSet conflict;
  int verbosity = 0;
  double var_decay;
  double clause_decay;
  double random_var_freq;
  double random_seed;
  int ccmin_mode;
  int phase_saving;
  bool random_polarity = false;
  bool rnd_init_act;
  double garbage_frac;
  int min_learnts_lim;
  double learnt_limit_factor = 1.0 / 3.0;
  double learnt_limit_growth = 1.1;
  int report_interval_start = 100;
  double report_interval_growth = 1.5;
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

  // ---- statistics
  uint64_t solve_calls = 0, search_calls = 0, decisions = 0, random_decisions = 0, propagations = 0,
           conflicts = 0;
  uint64_t decision_vars = 0, original_clauses = 0, learnt_clauses = 0, original_literals = 0,
           learnt_literals = 0, analyzed_literals = 0, learnt_literals_total = 0;

  // ---- solver state
  vec<ClauseRef> clauses;
  vec<ClauseRef> learnts;
  vec<Lit> trail;
  vec<int> level_starts;
  vec<Lit> assumptions;
  vec<double> activity;
  vec<lbool> values;
  vec<char> saved_phase;
  vec<lbool> user_phase;
  vec<char> decision_var;
  vec<VarInfo> var_info;
  OccLists<Lit, vec<Watcher>, WatcherDeleted, MkIndexLit> watches;
  Heap<VarOrderLt> decision_heap;
  bool ok = true;
  double clause_bump = 1.0;
  double var_bump = 1.0;
  int propagation_head = 0;
  int simplified_assigns = -1;
  int64_t simplify_budget = 0;
  double progress_estimate = 0;
  bool purge_satisfied_originals = true;
  int var_count = 0;
  ClauseAllocator arena;
  BoundedQueue trail_queue;
  BoundedQueue lbd_queue;
  float sum_lbd = 0;
  vec<unsigned> level_stamps;
  vec<Lit> last_level_lits;
  vec<Var> released_vars;
  vec<Var> reusable_vars;
  vec<char> seen;
  vec<ShrinkFrame> shrink_stack;
  vec<Lit> to_clear;
  vec<Lit> selector_lits;
  vec<Lit> add_buffer;
  double learnt_limit = 0;
  double report_interval = 0;
  int report_countdown = 0;
  int64_t conflict_limit = -1;
  int64_t propagation_limit = -1;
  bool interrupted = false;

  // ---- variables and clauses
  Var newVar(lbool upol = l_Undef, bool dvar = true);
  void releaseVar(Lit l);
  bool addClause_(vec<Lit>& ps);
  void attachClause(ClauseRef cr);
  void detachClause(ClauseRef cr, bool strict = false);
  void removeClause(ClauseRef cr);
  bool satisfied(const Clause& c) const;
  // A clause is locked when it is the recorded reason for its true first literal. The test
  // compares addresses inside arena, so it only holds while the reference resolves in the current
  // arena.
  bool locked(const Clause& c) const {
    return value(c[0]) == l_True && reason(var(c[0])) != ClauseRef_Undef &&
           &arena[reason(var(c[0]))] == &c;
  }
  void setDecisionVar(Var v, bool b);

  // ---- assignment
  lbool value(Var x) const { return values[x]; }
  // XOR with sign turns a variable's value into the value of its negative literal; for a positive
  // literal, sign is 0 and the value passes through unchanged.
  lbool value(Lit p) const { return values[var(p)] ^ sign(p); }
  ClauseRef reason(Var x) const { return var_info[x].reason; }
  int level(Var x) const { return var_info[x].level; }
  // Level 0 means no entries. Each newDecisionLevel pushes the trail size at which the new level's
  // assignments begin.
  int decisionLevel() const { return level_starts.size(); }
  void newDecisionLevel() { level_starts.push(trail.size()); }
  // Nothing here checks that p is unassigned; the caller must ensure it. The level is read before
  // the push, so p gets the level that is current at the call.
  void uncheckedEnqueue(Lit p, ClauseRef from = ClauseRef_Undef) {
    values[var(p)] = lbool((uint8_t)sign(p));
    var_info[var(p)] = VarInfo{from, decisionLevel()};
    trail.push(p);
  }
  int nVars() const { return var_count; }
  int nAssigns() const { return trail.size(); }

  // ---- search
  void cancelUntil(int level);
  Lit pickBranchLit();
  ClauseRef propagate();
  ClauseRef propagate_incr();
  lbool search();
  lbool solve_();
  bool simplify();
  void removeSatisfied(vec<ClauseRef>& cs);
  void rebuildOrderHeap();
  bool implies(const vec<Lit>& assumps, vec<Lit>& out);
  double progressEstimate() const;

  // ---- conflict analysis and learnt-clause reduction
  void analyze(ClauseRef confl, vec<Lit>& out_learnt, int& out_btlevel, unsigned& out_lbd,
               unsigned& out_size_without_selectors);
  void analyzeFinal(Lit p, LSet& out_conflict);
  bool litRedundant(Lit p);
  void reduceDB();
  unsigned computeLBD(const Clause& c);
  unsigned computeLBD(const vec<Lit>& lits, int end);
  template <class Lits>
  unsigned countLevels(const Lits& lits, bool skip_selectors, unsigned limit);
  void varBumpActivity(Var v);
  void claBumpActivity(Clause& c);
  // The && short-circuits, so assumption_flags is read only in incremental mode and need not cover
  // every variable otherwise.
  bool isSelector(Var v) const { return incremental && assumption_flags[v]; }

  // ---- memory
  void relocAll(ClauseAllocator& to);
  virtual void garbageCollect();
  void checkGarbage(double gf) {
    // Collects only when wasted words strictly exceed the fraction gf of the arena size. With size
    // 1000 and gf 0.2, 201 wasted words collect and 200 do not.
    if ((double)arena.wasted() > (double)arena.size() * gf) garbageCollect();
  }
  void checkGarbage() { checkGarbage(garbage_frac); }

  // ---- reporting
  void toDimacs(const char* file, const vec<Lit>& assumps);
  void toDimacs(FILE* f, const vec<Lit>& assumps);
  void toDimacs(FILE* f, Clause& c, vec<Var>& map, Var& max);
  void printStats() const;

  // ---- random numbers
  static double drand(double& seed) {
    seed *= 1389796;
    int q = (int)(seed / 2147483647);
    seed -= (double)q * 2147483647;
    return seed / 2147483647;
  }
  // Truncates drand's fraction times size. For example, 0.75 with size 8 gives 6.
  static int irand(double& seed, int size) { return (int)(drand(seed) * size); }

 private:
  template <bool Incremental>
  ClauseRef propagateImpl();
};

}  // namespace IMinisat

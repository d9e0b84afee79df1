#pragma once
// MSAlgoCG: the base of every core-guided MaxSAT algorithm. Every soft clause
// gets a fresh blocking variable that is assumed false while the clause takes
// part in a SAT call. The base runs an upper-bound probe when it is built,
// chooses between normal, stratified and complete-BMO solving, extracts,
// trims, splits and minimises cores, computes lower and upper bounds, and
// provides two simple core loops. Subclasses supply the relaxation of cores.
#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "algorithms/framework/ms_base.hh"

// A weight level: a weight and the items of that weight (soft-clause indices;
// subclasses may file other items here too).
using WeightLevel = std::pair<LINT, IntVector>;
// Core as soft-clause indices.
using CoreIndices = std::vector<ULINT>;
// Blocking variable (or other key) to soft-clause index.
using IndexMap = std::unordered_map<ULINT, ULINT>;

class MSAlgoCG : public MSAlgo {
 public:
  // `given` is empty when the front end builds the algorithm; otherwise it
  // holds blocking variables that already sit in the soft clauses.
  MSAlgoCG(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
           IntVector& given);
  ~MSAlgoCG() override;

  // ---- virtual operations, in table order ----

  // Picks complete-BMO, stratified or normal solving. True when an optimum
  // was found, false when the hard clauses are unsatisfiable.
  bool solve() override;
  // Builds a new oracle: hard clauses, active soft clauses, phase hints. The
  // caller deletes any previous oracle first.
  void init_oracle() override;
  // Bounds (when enabled), then one core loop.
  virtual bool solve_normal();
  // Solves weight level by weight level, heaviest first.
  virtual bool solve_stratified();
  // Solves a complete Boolean multilevel hierarchy one level at a time.
  virtual bool solve_complete_bmo();
  // Clears cost and counters and rebuilds the oracle.
  virtual void reset();
  // Hook between stratification steps (empty here).
  virtual void reset_stratified();
  // Deletion-based minimisation of an oracle core (positive blocking vars).
  virtual void minimize_unsat_core(IntVector* ocore);
  // Disjoint-core lower bound and model upper bound. 1 solved, -1 hard
  // clauses unsatisfiable, 0 continue with the core loop.
  virtual LINT compute_bounds();
  // Weight of the soft clauses falsified by the oracle's model; stores the
  // model in `solution`.
  virtual LINT compute_ub();
  // Subclass: relax every core of `disj_cores`.
  virtual void process_disj_cores() = 0;
  // Handles the current core; false when it is empty.
  virtual bool process_unsat_core(bool bound);
  // Subclass: relax the clauses of `core`.
  virtual void relax_unsat_core() = 0;
  // Subclass: add the bound over the relaxation variables.
  virtual void bound_unsat_cores(bool in_loop) = 0;
  // Unweighted core loop.
  virtual bool solve_loop(bool bound);
  // Weighted core loop (cost grows by the core's minimum weight).
  virtual bool solve_loop_w(bool bound);
  // Fills `core` from the oracle's core (trimmed when enabled).
  virtual void calc_unsat_core();
  // As calc_unsat_core, then splits heavier clauses; returns the core's
  // minimum weight (0 for an empty core).
  virtual LINT calc_unsat_core_w();
  // Splits every core clause heavier than `min`; returns the core size.
  virtual ULINT split_unsat_core(LINT& min);
  // Rebuilds `levels` from `wghts`, heaviest first.
  virtual void mk_stratified_weights();
  // Hook after a stratification step (empty here).
  virtual void update_stratified_weights();
  // Diversity criterion: merges levels into the step while the lighter ones
  // hold few clauses on average; sets `curr_wght`.
  virtual void compute_wght_lb(ULINT& level, float ratio);
  // Distance criterion (percent): merges levels whose weight lies close to
  // the running average; sets `curr_wght`.
  virtual void compute_wght_lb(ULINT& level, int distance);
  // Switches on the levels from `next` up to `last`; advances `next`.
  virtual void turn_on_clauses(ULINT last, ULINT& next);
  // Hardens switched-on clauses heavier than all levels after `level`.
  virtual void harden_clauses(ULINT& level, ULINT& next, ULINT nassumps);
  // Hardens every switched-on active clause.
  virtual void harden_simple();
  // Hook for dynamic hardening (empty here).
  virtual void do_dyn_hardening();

  // ---- non-virtual operations ----

  // Core of one clause: the clause's literals become hard negative units.
  void remove_unit_core();
  // Shrinks an oracle core by re-solving under it, then minimises it.
  void trim_unsat_core(IntVector* ocore);
  // Collects disjoint cores; returns their summed minimum weights, or -1
  // when a core is empty.
  LINT compute_disj_cores();
  // True when every level outweighs all lighter levels together.
  bool check_complete_bmo();
  // Assumption order for minimisation: lighter clause first, then literal.
  // A literal whose variable is no known blocking variable weighs 0.
  bool assump_cmp(LINT a, LINT b) const;
  // (weight, index) pairs, heaviest first.
  static bool pair_cmp(const std::pair<LINT, ULINT>& x, const std::pair<LINT, ULINT>& y);

  // ---- dumps of the working formula and the core (debugging aids) ----

  // One clause line with (resp. without) its weight; unless `all`, literals
  // of variable `skip` are left out.
  void dump_clause(std::ostream& os, IntVector& clause, int skip, unsigned long weight, bool all);
  void dump_clause_plain(std::ostream& os, IntVector& clause, int skip, bool all);
  // Hard clauses and every active soft clause (with `all`, also `lits` as
  // units), as WCNF (resp. CNF).
  void dump_formula(std::ostream& os, IntVector& lits, bool all);
  void dump_formula_plain(std::ostream& os, IntVector& lits, bool all);
  // Hard clauses and the active soft clauses whose blocking variables are in
  // `lits`, as WCNF (resp. CNF).
  void dump_active_formula(std::ostream& os, IntVector& lits, bool all);
  void dump_active_formula_plain(std::ostream& os, IntVector& lits, bool all);
  // "c core found:" and the core's indices, on standard output.
  void dump_core();

  // ---- fields, in declaration order ----

  IntVector assumps;                   // per soft clause: -b switched on, +b off
  IntVector bvars;                     // per soft clause: its blocking variable
  IndexMap ind2cl_map;                 // blocking variable -> soft-clause index
  IndexMap aux_map;                    // for subclasses; empty in the base
  std::vector<bool> active;            // per soft clause: still soft, given to the oracle
  CoreIndices core;                    // soft-clause indices of the current core
  std::vector<CoreIndices> disj_cores; // cores found by compute_disj_cores
  ULINT nrelaxed = 0;                  // cores of two or more clauses relaxed
  bool dyn_hard_on = false;            // dynamic hardening on (option and weighted)
  int minz_fails = 0;                  // minimisations that ran out of budget
  std::vector<WeightLevel> levels;     // weight levels, heaviest first
  bool split_flag = false;             // a core clause was split
  LINT curr_wght = 0;                  // weight bound of the current step
  ULINT curr_level = 0;                // index of the current level

 protected:
  // What the normal solve does when the bounds phase leaves cores to relax:
  // kRebuild bounds them, rebuilds the oracle and runs the loop that fits
  // the formula (weighted or not); kSameOracle goes straight on with
  // solve_loop(true) on the oracle the bounds phase used, for subclasses
  // whose one loop handles every formula and its bound itself.
  enum class AfterBounds { kRebuild, kSameOracle };
  // Bounds phase (when enabled and no variables were given), then the core
  // loop; solve_normal of the base is the kRebuild form.
  bool solve_normal_as(AfterBounds after);
  // True while stratified or multilevel solving runs (steps follow steps).
  bool in_steps = false;
  // Soft-clause index of blocking variable |v| into `idx`; false when |v|
  // is no known blocking variable.
  bool clause_of(LINT v, ULINT& idx) const;
  // Makes soft clause j hard in the hard set and retires it.
  void harden_soft_clause(ULINT j);
  // Prints the progress line of the core loops.
  void print_progress();
  // Clears what the cores of a step left behind and sets topw from the
  // active soft clauses (the part of a reset that every variant shares).
  void reset_step_state();
  // A formula dump over the hard clauses and the active soft clauses among
  // `softs` (with `all`, `lits` follow as units).
  void dump_selected(std::ostream& os, IntVector& lits, bool all, bool plain, const CoreIndices& softs);
  CoreIndices all_soft_indices() const;
  // Soft clauses of the blocking variables in lits, looked up without
  // entering anything into ind2cl_map.
  CoreIndices soft_indices_of(const IntVector& lits) const;
  // Weight of the soft clauses 0 .. n - 1 (with `active_only`, the active
  // ones) whose blocking variable `solution` sets true and whose own
  // literals it falsifies; needs a blocking variable.
  LINT blocked_weight(ULINT n, bool active_only) const;
  // Sets the bounds from the cores' weight `d` and the upper bound `u`, and
  // takes the refined global upper bound when it is better.
  void set_bounds(LINT d, LINT u);
};

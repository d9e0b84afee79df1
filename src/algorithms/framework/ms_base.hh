#pragma once
// MSAlgo: the abstract root of every MaxSAT algorithm, and SATOracle, the
// algorithm's holder of one incremental SAT oracle.
#include <string>
#include <vector>

#include "clset/basic_types.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "clset/weights.hh"
#include "clset/options.hh"
#include "oracles/solver_ll_factory.hh"
#include "oracles/solver_ll_wrapper.hh"

// Soft weights make a formula weighted when they do not sum to their number
// (never with no soft clause).
bool is_weighted(const IntVector& weights);

class SATOracle;

// Small helpers of the algorithms.
namespace cgutil {
// Value of literal l under a model indexed by variable: > 0 true, < 0 false,
// 0 when the model has no entry for the variable.
inline LINT lit_value(const IntVector& model, LINT l) {
  ULINT v = static_cast<ULINT>(l < 0 ? -l : l);
  if (v >= model.size()) return 0;
  return l < 0 ? -model[v] : model[v];
}
// Additions and products of weights that stick at the 64-bit limits.
LINT sat_add(LINT a, LINT b);
LINT sat_mul(LINT a, LINT b);
// Phase hint for |lit| (sign of lit) when its variable is at most max_var,
// the largest variable the engine was given.
void set_phase_if_known(SATSolverLowLevelWrapper* solver, LINT lit, ULINT max_var);
// New oracle holder with a factory and the adapter named by the options;
// no clauses yet.
SATOracle* new_oracle(IDManager& ids, Options& opts);
}  // namespace cgutil

class SATOracle {
 public:
  SATOracle() = default;
  ~SATOracle();
  SATOracle(const SATOracle&) = delete;
  SATOracle& operator=(const SATOracle&) = delete;

  bool call();                      // one SAT call without assumptions
  bool call(IntVector& assumptions);  // one SAT call under assumptions
  void model(IntVector& out);
  void set_polty(IntVector lits);
  void set_polty_hard(IntVector lits);

  int last_result = 2;  // 2 no call yet, 1 satisfiable, 0 otherwise
  SATSolverLLFactory* factory = nullptr;      // owned
  SATSolverLowLevelWrapper* solver = nullptr;  // owned through the factory
};

class MSAlgo {
 public:
  virtual ~MSAlgo();
  MSAlgo(const MSAlgo&) = delete;
  MSAlgo& operator=(const MSAlgo&) = delete;

  // True when an optimum was found (cost and solution filled); false when the
  // hard clauses are unsatisfiable.
  virtual bool solve() = 0;
  // Builds a new oracle with the current hard and soft clauses and the phase hints.
  virtual void init_oracle();
  // Deletes the current oracle (if any) and builds a new one.
  void reinit_oracle();
  // Appends to out the clauses that allow at most k of lits to be true, with
  // the encoding named by the card_enc option; k = 1 always uses the bitwise
  // at-most-one encoding. An unknown name ends the run.
  void encode_atmost(IDManager& ids, ClauseSet& out, IntVector& lits, LINT k);

  SATOracle* oracle = nullptr;
  ClauseSet& hard_cls;
  ClauseSet& soft_cls;
  IDManager& id_mgr;
  Options& opts;
  ULINT nvars = 0;
  IntVector rvars;
  IntVector phase_lits;
  IntVector rub_phases;
  IntVector rub_model;
  LINT rub = kMaxLINT;
  bool hard_sat = true;
  IntVector wghts;
  LINT topw = 1;
  LINT cost = 0;
  LINT ub = kMaxLINT;
  LINT lb = 0;
  bool use_bounds = false;
  bool verbose = false;
  bool weighted = false;
  ULINT nhard = 0;
  int pb_code = 0;
  int alg_kind = 0;
  std::string tag;
  bool has_rvars = false;
  ULINT sat_calls = 0;
  ULINT unsat_calls = 0;
  IntVector solution;

 protected:
  MSAlgo(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& idm, Options& options)
      : hard_cls(hard), soft_cls(soft), id_mgr(idm), opts(options), wghts(weights) {}
  // Deletes an oracle in the documented order: reset the adapter, delete it
  // through the factory, delete the factory, free the holder.
  static void delete_oracle(SATOracle*& o);
  // Replaces the oracle by a new one (cgutil::new_oracle) holding the hard
  // clauses, the soft clauses (with soft_on, only those whose entry is set)
  // and the phase hints of phase_lits.
  void build_oracle(const std::vector<bool>* soft_on);
  // The construction steps the searching bases share: the fields, the
  // relaxation or blocking variables `given` by the caller, the upper-bound
  // probe (unless disabled, given variables, or no hard clause) and pb_code.
  void init_search_state(IntVector& given);
  // One SAT call under `lits` with the given conflict limit; returns the
  // adapter's answer code and sets the oracle's last result.
  int sat_call(IntVector& lits, LINT max_conflicts);
  // One oracle call under lits (no conflict limit); a satisfiable answer is
  // counted and its model becomes the solution. True when satisfiable.
  bool solved_under(IntVector& lits);
  // The soft-guided upper-bound probe: one call on the hard clauses with
  // phases from the soft clauses; sets rub, rub_model and rub_phases, or
  // hard_sat false.
  void probe_upper_bound();
};

#pragma once
// FakeOracle: a small, slow but obviously correct incremental SAT oracle for
// unit tests of the algorithm framework and the algorithms. It implements the
// whole SATSolverLowLevelWrapper protocol on top of a plain DPLL search, so an
// algorithm can run end to end on small formulas without a real engine.
//
//   * Clauses are stored as given (a selector id != 0 adds (-id OR lits)).
//   * solve() answers SAT_True (8192) or SAT_False (8193) under the current
//     assumptions; with max_conflicts >= 0 it gives up with SAT_NoAnswer (0)
//     once the search has met more than max_conflicts conflicts (a loose
//     budget: it counts DPLL backtracks). force_no_answer makes every solve()
//     give up at once.
//   * After SAT, `model` has nvars()+1 entries (entry 0 is 0, entry v is +1 or
//     -1); every variable gets a value. Free choices follow set_phase /
//     set_phase_hard hints, else `default_phase` (-1: false).
//   * After UNSAT, `unsat_core` holds the variables of a subset of the
//     assumptions that is unsatisfiable together with the clauses and
//     irredundant (no assumption can be dropped), each variable once, in
//     assumption order. It is empty when the clauses alone are unsatisfiable.
//   * nvars() is the largest variable of any clause or assumption so far.
//   * `ops` logs the name of every protocol operation called, in order, and
//     `solve_calls`, `last_assumptions`, `phases`, `hard_phases` let a test
//     check what the caller did.
//
// Plugging it in:
//   * Directly: `FakeOracle o(idm);` and call the interface.
//   * Through a factory: `factory.instance = new FakeOracle(idm);` before the
//     first instance_ptr(), which then returns the cached fake.
//   * Everywhere (an algorithm building its own oracles by solver name): keep a
//     `FakeOracleScope scope;` alive in the test; every SATSolverLLFactory then
//     builds a FakeOracle, whatever the solver name, and
//     `FakeOracle::last_built` points at the newest one.
//
// Formulas should stay small (a few hundred clauses, a few dozen decisions).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_types.hh"
#include "clset/vid_manager.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_ll_factory.hh"
#include "oracles/solver_ll_wrapper.hh"

class FakeOracle : public SATSolverLowLevelWrapper {
 public:
  explicit FakeOracle(IDManager& idm) : SATSolverLowLevelWrapper(idm) { ++live_instances; }
  ~FakeOracle() override { --live_instances; }

  using SATSolverLowLevelWrapper::add_clause;
  using SATSolverLowLevelWrapper::add_final_clause;
  using SATSolverLowLevelWrapper::get_model;
  using SATSolverLowLevelWrapper::get_unsat_core;

  // --- protocol -----------------------------------------------------------
  void init_run() override {
    ops.push_back("init_run");
    model.clear();
    unsat_core.clear();
    run_active = true;
  }

  int solve() override {
    ops.push_back("solve");
    ++solve_calls;
    last_assumptions = assumptions;
    model.clear();
    unsat_core.clear();
    if (force_no_answer) return SAT_NoAnswer;
    conflicts = 0;
    std::vector<signed char> val;
    Outcome r = search(assumptions, val);
    if (r == Outcome::Unknown) return SAT_NoAnswer;
    if (r == Outcome::Sat) {
      if (compute_model) {
        model.assign(static_cast<size_t>(max_var) + 1, 0);
        for (ULINT v = 1; v <= max_var; ++v) model[v] = val[v] > 0 ? 1 : -1;
      }
      return SAT_True;
    }
    if (compute_core) build_core();
    return SAT_False;
  }

  void reset_run() override {
    ops.push_back("reset_run");
    assumptions.clear();
    model.clear();
    unsat_core.clear();
    run_active = false;
  }

  void reset_solver() override {
    ops.push_back("reset_solver");
    clauses.clear();
    max_var = 0;
    phases.clear();
    hard_phases.clear();
    assumptions.clear();
    model.clear();
    unsat_core.clear();
    run_active = false;
  }

  LINT nvars() override { return static_cast<LINT>(max_var); }
  LINT ncls() override { return static_cast<LINT>(clauses.size()); }

  void set_phase(ULINT var, LINT sign) override {
    ops.push_back("set_phase");
    phases[var] = sign < 0 ? -1 : 1;
  }
  void set_phase_hard(ULINT var, LINT sign) override {
    ops.push_back("set_phase_hard");
    hard_phases[var] = sign < 0 ? -1 : 1;
  }
  void unset_phase_hard(ULINT var) override {
    ops.push_back("unset_phase_hard");
    hard_phases.erase(var);
  }
  void set_max_conflicts(LINT n) override {
    ops.push_back("set_max_conflicts");
    max_conflicts = n;
  }
  void set_random_seed(ULINT) override {}

  void set_assumption(ULINT var, LINT flag) override {
    ops.push_back("set_assumption");
    LINT lit = flag != 0 ? static_cast<LINT>(var) : -static_cast<LINT>(var);
    note_var(lit);
    assumptions.push_back(lit);
  }
  void set_assumptions(IntVector& lits) override {
    ops.push_back("set_assumptions");
    for (LINT l : lits) {
      note_var(l);
      assumptions.push_back(l);
    }
  }
  void clear_assumptions() override {
    ops.push_back("clear_assumptions");
    assumptions.clear();
  }

  void add_clause(ULINT id, IntVector& lits) override {
    IntVector cl;
    if (id != 0) cl.push_back(-static_cast<LINT>(id));
    cl.insert(cl.end(), lits.begin(), lits.end());
    for (LINT l : cl) note_var(l);
    clauses.push_back(std::move(cl));
  }
  void add_clause(ULINT id, BasicClause* cl) override {
    IntVector lits = cl->cl_lits();
    add_clause(id, lits);
  }

  void freeze_var(ULINT) override {}
  void unfreeze_var(ULINT) override {}
  void* get_raw_solver_ptr() override { return this; }

  // --- inspection ---------------------------------------------------------
  std::vector<IntVector> clauses;
  IntVector assumptions;
  IntVector last_assumptions;       // assumptions of the latest solve()
  std::map<ULINT, LINT> phases;       // set_phase hints (-1 / +1)
  std::map<ULINT, LINT> hard_phases;  // set_phase_hard hints (-1 / +1)
  std::vector<std::string> ops;       // protocol operations, in call order
  ULINT max_var = 0;
  ULINT solve_calls = 0;
  LINT conflicts = 0;  // conflicts of the latest search
  LINT default_phase = -1;
  bool force_no_answer = false;

  static inline int live_instances = 0;
  static inline FakeOracle* last_built = nullptr;

 private:
  enum class Outcome { Sat, Unsat, Unknown };

  void note_var(LINT l) {
    ULINT v = static_cast<ULINT>(l < 0 ? -l : l);
    if (v > max_var) max_var = v;
  }

  static LINT lit_val(const std::vector<signed char>& val, LINT l) {
    signed char v = val[static_cast<size_t>(l < 0 ? -l : l)];
    return l < 0 ? -v : v;
  }

  // Unit propagation to a fixpoint; false on a conflict.
  bool propagate(std::vector<signed char>& val) const {
    bool changed = true;
    while (changed) {
      changed = false;
      for (const IntVector& cl : clauses) {
        LINT unit = 0;
        int free_lits = 0;
        bool sat = false;
        for (LINT l : cl) {
          LINT v = lit_val(val, l);
          if (v > 0) {
            sat = true;
            break;
          }
          if (v == 0 && l != unit) {
            ++free_lits;
            unit = l;
          }
        }
        if (sat) continue;
        if (free_lits == 0) return false;
        if (free_lits == 1) {
          val[static_cast<size_t>(unit < 0 ? -unit : unit)] = unit < 0 ? -1 : 1;
          changed = true;
        }
      }
    }
    return true;
  }

  LINT preferred(ULINT v) const {
    auto h = hard_phases.find(v);
    if (h != hard_phases.end()) return h->second;
    auto p = phases.find(v);
    if (p != phases.end()) return p->second;
    return default_phase < 0 ? -1 : 1;
  }

  Outcome dpll(std::vector<signed char>& val) {
    if (!propagate(val)) {
      ++conflicts;
      return Outcome::Unsat;
    }
    ULINT pick = 0;
    for (ULINT v = 1; v <= max_var && pick == 0; ++v)
      if (val[v] == 0) pick = v;
    if (pick == 0) return Outcome::Sat;
    LINT first = preferred(pick);
    for (LINT s : {first, -first}) {
      if (max_conflicts >= 0 && conflicts > max_conflicts) return Outcome::Unknown;
      std::vector<signed char> copy = val;
      copy[pick] = static_cast<signed char>(s);
      Outcome r = dpll(copy);
      if (r != Outcome::Unsat) {
        if (r == Outcome::Sat) val = copy;
        return r;
      }
    }
    return Outcome::Unsat;
  }

  // Decides the clauses under the given assumptions; val holds the model on Sat.
  Outcome search(const IntVector& assume, std::vector<signed char>& val) {
    val.assign(static_cast<size_t>(max_var) + 1, 0);
    for (LINT a : assume) {
      LINT cur = lit_val(val, a);
      if (cur < 0) return Outcome::Unsat;
      val[static_cast<size_t>(a < 0 ? -a : a)] = a < 0 ? -1 : 1;
    }
    return dpll(val);
  }

  // Shrinks the assumptions to an irredundant unsatisfiable subset.
  void build_core() {
    IntVector core = assumptions;
    LINT saved_limit = max_conflicts;
    max_conflicts = -1;
    std::vector<signed char> val;
    for (size_t i = core.size(); i-- > 0;) {
      IntVector trial = core;
      trial.erase(trial.begin() + static_cast<long>(i));
      if (search(trial, val) == Outcome::Unsat) core = std::move(trial);
    }
    max_conflicts = saved_limit;
    for (LINT a : core) {
      LINT v = a < 0 ? -a : a;
      if (std::find(unsat_core.begin(), unsat_core.end(), v) == unsat_core.end()) unsat_core.push_back(v);
    }
  }
};

// While alive, every SATSolverLLFactory builds a FakeOracle instead of an
// adapter chosen by solver name.
class FakeOracleScope {
 public:
  FakeOracleScope() {
    FakeOracle::last_built = nullptr;
    SATSolverLLFactory::builder_override = &build;
  }
  ~FakeOracleScope() {
    SATSolverLLFactory::builder_override = nullptr;
    FakeOracle::last_built = nullptr;
  }
  FakeOracleScope(const FakeOracleScope&) = delete;
  FakeOracleScope& operator=(const FakeOracleScope&) = delete;

  static SATSolverLowLevelWrapper* build(IDManager& idm, SATSolverConfig&) {
    FakeOracle::last_built = new FakeOracle(idm);
    return FakeOracle::last_built;
  }
};

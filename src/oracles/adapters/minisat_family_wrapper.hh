#pragma once
// Incremental oracle adapter over a MiniSat-family engine (IMinisat,
// MinisatGH), as a template over a traits class T describing the engine:
//   T::Solver, T::SimpSolver, T::Lit, T::lbool, T::LitVec   engine types
//   T::mkLit(v, neg), T::var(p), T::l_true, T::l_false, T::l_undef
//   T::OOM, T::out_of_memory(), T::variable_out_of_range(v)
//   T::run_verbosity(v), T::reset_verbosity(v)   engine verbosity that
//       init_run and reset_solver set for the adapter's verbosity v
//   T::kReadsEngineState   get_activity, get_polarity and get_solver_clauses
//       read the engine (otherwise they end the run as the interface does)
// Optional traits members (the Minisat engine uses them):
//   T::kSavedPhaseSteering   true: the engine has no user polarity; new
//       variables get their first phase through newVar(sign, dvar) and
//       set_phase writes the saved phase, which phase saving later replaces
//   T::timing_line(v, start)  prints the line before (start) or after a SAT
//       call for the adapter's verbosity v instead of the usual lines
// and the engine class S (T::Solver or T::SimpSolver).
//
// Program literal l maps to the engine literal 2|l| (+1 when l < 0); engine
// variable v is program variable v, and variable 0 exists but is never used.
// A clause with selector id is added as (-id OR lits). Decisions are steered
// through the engine's per-variable user polarity (or its saved phase): every
// variable the adapter creates is decided true first unless set_phase says
// otherwise.
#include <cstdint>
#include <string>
#include <type_traits>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "clset/tool_abort.hh"
#include "oracles/clause_export.hh"
#include "oracles/engine_adapter.hh"

namespace minisat_family_detail {

// "the <name> SAT solver ran out of memory."
[[noreturn]] void out_of_memory(const char* name);
// "variable <var> is too large for the <name> SAT solver (largest: ...)."
[[noreturn]] void variable_out_of_range(const char* name, ULINT var);

}  // namespace minisat_family_detail

template <class T, class S>
class MinisatFamilyLowLevelWrapper : public EngineAdapter {
 protected:
  static constexpr bool kSimpClass = std::is_base_of_v<typename T::SimpSolver, S>;
  static constexpr bool kSavedPhaseSteering = [] {
    if constexpr (requires { T::kSavedPhaseSteering; })
      return T::kSavedPhaseSteering;
    else
      return false;
  }();
  using Lit = typename T::Lit;
  using lbool = typename T::lbool;

  // The memory guard with this engine's out-of-memory error.
  template <class F>
  static auto guarded(F&& f) -> decltype(f()) {
    return engine_adapter::guarded<T>(f);
  }

 public:
  explicit MinisatFamilyLowLevelWrapper(IDManager& imgr) : EngineAdapter(imgr) {
    solver = guarded([] { return new S(); });
    is_simp = dynamic_cast<typename T::SimpSolver*>(static_cast<typename T::Solver*>(solver)) != nullptr;
  }

  ~MinisatFamilyLowLevelWrapper() override {
    delete solver;
    solver = nullptr;
    assump_buf.clear(true);
    lits_buf.clear(true);
  }

  int solve() override {
    timing_line(true);
    lbool ans = guarded([this] {
      if (max_conflicts == -1) {
        solver->conflict_limit = -1;
        solver->propagation_limit = -1;
      } else {
        solver->conflict_limit = static_cast<int64_t>(solver->conflicts) + max_conflicts;
      }
      assump_buf.copyTo(solver->assumptions);
      return run_engine();
    });
    const int res = engine_adapter::answer_code<T>(ans);
    timing_line(false);
    if (res == SAT_True && compute_model) handle_sat_outcome();
    if (res == SAT_False && compute_core) handle_unsat_outcome();
    return res;
  }

  void reset_run() override {
    clear_run_state();
    solver->verbosity = 0;
  }

  void reset_solver() override {
    if (solver != nullptr) {
      delete solver;
      solver = nullptr;
      solver = guarded([] { return new S(); });
      configure_engine();
      solver->verbosity = T::reset_verbosity(verbosity);
    }
    clear_run_state();
  }

  LINT nvars() override { return solver->var_count; }

  LINT ncls() override {
    return static_cast<LINT>(static_cast<uint32_t>(solver->original_clauses + solver->learnt_clauses));
  }

  // Hints on a variable the engine does not have are ignored: the callers
  // only name variables of clauses they added.
  void set_phase(ULINT var, LINT sign) override {
    if (var >= static_cast<ULINT>(solver->var_count)) return;
    if constexpr (kSavedPhaseSteering)
      solver->saved_phase[static_cast<int>(var)] = sign < 0 ? 1 : 0;
    else
      solver->user_phase[static_cast<int>(var)] = sign >= 0 ? T::l_false : T::l_true;
  }

  void set_phase_hard(ULINT var, LINT sign) override {
    tool_abort("set_phase_hard() is not implemented in this solver.");
  }

  void unset_phase_hard(ULINT var) override { tool_abort("set_phase_hard() is not implemented in this solver."); }

  void set_random_seed(ULINT seed) override { solver->random_seed = engine_adapter::engine_seed(seed); }

  // An assumption on a variable the engine does not have yet creates it: the
  // engine reads the value of every assumption.
  void set_assumption(ULINT var, LINT flag) override {
    guarded([&] {
      update_maxvid(var);
      assump_buf.push(T::mkLit(static_cast<int>(var), flag == 0));
    });
  }

  void set_assumptions(IntVector& lits) override {
    engine_adapter::append_assumptions<T>(
        assump_buf, lits, [this](ULINT v) { update_maxvid(v); },
        [](int v, bool neg) { return T::mkLit(v, neg); });
  }

  void clear_assumptions() override { assump_buf.clear(); }

  void add_clause(ULINT id, IntVector& lits) override { _add_clause(id, lits.begin(), lits.end()); }

  void add_clause(ULINT id, BasicClause* cl) override { _add_clause(id, cl->begin(), cl->end()); }

  bool is_preprocessing() override { return is_simp; }

  int preprocess(bool turn_off) override {
    solver->verbosity = verbosity >= 6 ? 5 : 0;
    bool ok = guarded([&] {
      if constexpr (kSimpClass) {
        if (is_simp) return solver->eliminate(turn_off);
      }
      return solver->simplify();
    });
    return ok ? 0 : SAT_False;
  }

  void freeze_var(ULINT var) override {
    if constexpr (kSimpClass) {
      if (is_simp && var < static_cast<ULINT>(solver->var_count)) solver->frozen[static_cast<int>(var)] = 1;
    }
  }

  void unfreeze_var(ULINT var) override {
    if constexpr (kSimpClass) {
      if (is_simp && var < static_cast<ULINT>(solver->var_count)) {
        guarded([&] {
          solver->frozen[static_cast<int>(var)] = 0;
          if (solver->simp_enabled) solver->updateElimHeap(static_cast<int>(var));
        });
      }
    }
  }

  // The engine's original clauses, then its decision-level-0 assignments as
  // unit clauses, in DIMACS literals, and the empty clause when the engine
  // is inconsistent (it stores no clause that shows it). Every listed clause
  // is read whatever its flags: after preprocess(false) the MinisatGH engine
  // still lists the clauses it removed (until its next compaction), so they
  // can appear; the Minisat engine drops them from its list. Either way the
  // export is implied by the input and satisfiable exactly when it is.
  void get_solver_clauses(BasicClauseSet& set) override {
    if constexpr (T::kReadsEngineState) {
      IntVector lits;
      guarded([&] {
        for (int i = 0; i < solver->clauses.size(); i++) {
          const auto& c = solver->arena[solver->clauses[i]];
          lits.clear();
          for (int k = 0; k < c.size(); k++) lits.push_back(dimacs_lit(c[k]));
          clause_export::add_to_set(set, lits);
        }
        const int units = solver->level_starts.size() > 0 ? solver->level_starts[0] : solver->trail.size();
        for (int i = 0; i < units; i++) {
          lits.assign(1, dimacs_lit(solver->trail[i]));
          clause_export::add_to_set(set, lits);
        }
        if (!solver->ok) {
          lits.clear();
          clause_export::add_to_set(set, lits);
        }
      });
    } else {
      SATSolverLowLevelWrapper::get_solver_clauses(set);
    }
  }

  double get_activity(ULINT var) override {
    if constexpr (T::kReadsEngineState) {
      if (var >= static_cast<ULINT>(solver->var_count)) return -1.0;
      return solver->activity[static_cast<int>(var)];
    } else {
      return SATSolverLowLevelWrapper::get_activity(var);
    }
  }

  // The engine's saved phase; the user polarity of set_phase is not read.
  int get_polarity(ULINT var) override {
    if constexpr (T::kReadsEngineState) {
      if (var >= static_cast<ULINT>(solver->var_count)) return 0;
      return solver->saved_phase[static_cast<int>(var)] == 1 ? -1 : 1;
    } else {
      return SATSolverLowLevelWrapper::get_polarity(var);
    }
  }

  void* get_raw_solver_ptr() override { return solver; }

  S* solver = nullptr;
  bool is_simp = false;
  typename T::LitVec lits_buf;
  typename T::LitVec assump_buf;

 protected:
  void configure_engine() override {
    solver->verbosity = T::run_verbosity(verbosity);
    solver->random_polarity = (phase_mode == 0);
  }

  void clear_run_state() {
    assump_buf.clear();
    run_active = false;
    model.clear();
    unsat_core.clear();
  }

  static Lit engine_lit(LINT l) { return T::mkLit(static_cast<int>(engine_adapter::lit_var(l)), l < 0); }

  static LINT dimacs_lit(Lit p) {
    const LINT v = T::var(p);
    return T::sign(p) ? -v : v;
  }

  // Creates engine variables up to v.
  void update_maxvid(ULINT v) {
    if (v > engine_adapter::kMaxEngineVar) T::variable_out_of_range(v);
    if (v >= static_cast<ULINT>(solver->var_count)) engine_adapter::check_var_memory<T>(v);
    if constexpr (kSavedPhaseSteering) {
      while (static_cast<ULINT>(solver->var_count) <= v) solver->newVar(phase_mode == -1, true);
    } else {
      const lbool upol = phase_mode == -1 ? T::l_true : T::l_false;
      while (static_cast<ULINT>(solver->var_count) <= v) solver->newVar(upol, true);
    }
  }

  void timing_line(bool start) const {
    if constexpr (requires { T::timing_line(verbosity, start); })
      T::timing_line(verbosity, start);
    else if (start)
      report_call_start();
    else
      report_call_done();
  }

  template <class It>
  void _add_clause(ULINT id, It first, It last) {
    guarded([&] {
      if (id != 0) {
        update_maxvid(id);
        lits_buf.push(T::mkLit(static_cast<int>(id), true));
        if constexpr (kSimpClass) {
          if (is_simp) solver->frozen[static_cast<int>(id)] = 1;
        }
      }
      for (It it = first; it != last; ++it) {
        const LINT l = *it;
        update_maxvid(engine_adapter::lit_var(l));
        lits_buf.push(engine_lit(l));
      }
      lits_buf.copyTo(solver->add_buffer);
      solver->addClause_(solver->add_buffer);
      lits_buf.clear();
    });
  }

  lbool run_engine() {
    if constexpr (kSimpClass) {
      return is_simp ? solver->solve_(false, false) : solver->solve_(true, false);
    } else {
      return solver->solve_();
    }
  }

  void handle_sat_outcome() { engine_adapter::copy_model<T>(model, solver->var_count, solver->model); }

  void handle_unsat_outcome() { engine_adapter::copy_core<T>(unsat_core, solver->conflict); }
};

// The traits of an engine namespace NS whose adapter reports errors under
// NAME. Declares struct TRAITS; the caller adds the verbosity rules and
// kReadsEngineState.
#define TV_MINISAT_FAMILY_TRAITS_BODY(NS, NAME)                                                         \
  using Solver = NS::Solver;                                                                              \
  using SimpSolver = NS::SimpSolver;                                                                      \
  using Lit = NS::Lit;                                                                                    \
  using lbool = NS::lbool;                                                                                \
  using LitVec = NS::vec<NS::Lit>;                                                                        \
  using OOM = NS::OutOfMemoryException;                                                                   \
  static constexpr NS::lbool l_true = NS::l_True;                                                         \
  static constexpr NS::lbool l_false = NS::l_False;                                                       \
  static Lit mkLit(int v, bool neg) { return NS::mkLit(v, neg); }                                         \
  static int var(Lit p) { return NS::var(p); }                                                            \
  static bool sign(Lit p) { return NS::sign(p); }                                                         \
  [[noreturn]] static void out_of_memory() { minisat_family_detail::out_of_memory(NAME); }                \
  [[noreturn]] static void variable_out_of_range(ULINT v) { minisat_family_detail::variable_out_of_range(NAME, v); }

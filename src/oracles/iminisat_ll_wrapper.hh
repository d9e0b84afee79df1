/*
 * The adapter owns one engine object, created in the constructor and replaced by reset_solver. It
 * feeds that engine through two literal buffers: assumptions gather in assump_buf until solve()
 * copies them into the engine, and each clause is assembled in lits_buf and then copied into the
 * engine's add buffer. Engine calls that can allocate run under guarded, so an engine
 * out-of-memory exception or std::bad_alloc ends the run with this engine's message. Engine
 * variables are created on demand by update_maxvid as clauses, selectors and assumptions name
 * them, and after solve() a model or core is copied out only when compute_model or compute_core
 * asks for it.
 */
#pragma once
// Incremental oracle adapters over the IMinisat engine:
//   "iminisat"   IMinisatLowLevelWrapperTmpl<IMinisat::Solver>
//   "iminisats"  IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>
// Program literal l maps to the engine literal 2|l| (+1 when l < 0); engine
// variable v is program variable v, and variable 0 exists but is never used.
// A clause with selector id is added as (-id OR lits). Decisions are steered
// through the engine's per-variable user polarity: every variable the adapter
// creates is decided true first unless set_phase says otherwise.
#include <cstdint>
#include <type_traits>

#include "clset/basic_clause.hh"
#include "engines/minisat-gh/iminisat/SimpSolver.hh"
#include "engines/minisat-gh/iminisat/Solver.hh"
#include "frontend/tool_abort.hh"
#include "oracles/engine_adapter.hh"

namespace iminisat_adapter_detail {

[[noreturn]] void out_of_memory();
[[noreturn]] void variable_out_of_range(ULINT var);

// The engine as the shared adapter helpers see it.
struct Engine {
  using OOM = IMinisat::OutOfMemoryException;
  static constexpr IMinisat::lbool l_true = IMinisat::l_True;
  static constexpr IMinisat::lbool l_false = IMinisat::l_False;
  static int var(IMinisat::Lit p) { return IMinisat::var(p); }
  // Both error functions are noreturn, so guarded and update_maxvid never continue after them.
  [[noreturn]] static void out_of_memory() { iminisat_adapter_detail::out_of_memory(); }
};

}  // namespace iminisat_adapter_detail

// S is IMinisat::Solver or a class derived from it; the calls that exist only on SimpSolver are
// compiled only when kSimpClass holds.
template <class S>
class IMinisatLowLevelWrapperTmpl : public EngineAdapter {
 protected:
  static constexpr bool kSimpClass = std::is_base_of_v<IMinisat::SimpSolver, S>;

  using E = iminisat_adapter_detail::Engine;

  // The memory guard with this engine's out-of-memory error.
  template <class F>
  static auto guarded(F&& f) -> decltype(f()) {
    return engine_adapter::guarded<E>(f);
  }

 public:
  explicit IMinisatLowLevelWrapperTmpl(IDManager& imgr) : EngineAdapter(imgr) {
    solver = guarded([] { return new S(); });
    // A runtime check next to the compile-time kSimpClass; for S = SimpSolver both are true, and
    // the simplification paths require both.
    is_simp = dynamic_cast<IMinisat::SimpSolver*>(static_cast<IMinisat::Solver*>(solver)) != nullptr;
  }

  ~IMinisatLowLevelWrapperTmpl() override {
    delete solver;
    solver = nullptr;
    // clear(true) also frees the buffers' storage, not only their contents.
    assump_buf.clear(true);
    lits_buf.clear(true);
  }

  int solve() override {
    report_call_start();
    IMinisat::lbool ans = guarded([this] {
      // A max_conflicts of -1 lifts both engine limits; otherwise the conflict limit is relative
      // to the engine's count so far, e.g. 1200 conflicts plus a budget of 500 gives a limit of
      // 1700, and the propagation limit is left as it was.
      if (max_conflicts == -1) {
        solver->conflict_limit = -1;
        solver->propagation_limit = -1;
      } else {
        solver->conflict_limit = static_cast<int64_t>(solver->conflicts) + max_conflicts;
      }
      // The engine's assumptions are replaced on each call from assump_buf, which keeps them
      // across calls until clear_assumptions, reset_run or reset_solver.
      assump_buf.copyTo(solver->assumptions);
      return run_engine();
    });
    const int res = engine_adapter::answer_code<E>(ans);
    report_call_done();
    // On no answer nothing is copied out; model and core keep what init_run or clear_run_state
    // left, which is empty.
    if (res == SAT_True && compute_model) handle_sat_outcome();
    if (res == SAT_False && compute_core) handle_unsat_outcome();
    return res;
  }

  void reset_run() override {
    clear_run_state();
    // This overrides the engine verbosity set by configure_engine until the next init_run.
    solver->verbosity = 0;
  }

  void reset_solver() override {
    // A new engine loses every added clause and created variable; configure_engine reapplies the
    // run settings to it.
    if (solver != nullptr) {
      delete solver;
      solver = nullptr;
      solver = guarded([] { return new S(); });
      configure_engine();
    }
    clear_run_state();
  }

  // The count includes the unused variable 0.
  LINT nvars() override { return solver->var_count; }

  LINT ncls() override {
    // The sum is cut to 32 bits before it is widened back to LINT.
    return static_cast<LINT>(static_cast<uint32_t>(solver->original_clauses + solver->learnt_clauses));
  }

  // Hints on a variable the engine does not have are ignored: the callers
  // only name variables of clauses they added.
  void set_phase(ULINT var, LINT sign) override {
    if (var >= static_cast<ULINT>(solver->var_count)) return;
    // Uses the same encoding as update_maxvid: l_False makes the variable decided true first, and
    // l_True makes it decided false first.
    solver->user_phase[static_cast<int>(var)] = sign >= 0 ? IMinisat::l_False : IMinisat::l_True;
  }

  void set_phase_hard(ULINT var, LINT sign) override {
    tool_abort("set_phase_hard() is not implemented in this solver.");
  }

  void unset_phase_hard(ULINT var) override { tool_abort("set_phase_hard() is not implemented in this solver."); }

  void set_random_seed(ULINT seed) override {
    // Seed 0 gives the fixed engine seed; any other seed is scaled by 2^-64, e.g. 2^63 gives 0.5.
    solver->random_seed = engine_adapter::engine_seed(seed);
  }

  // An assumption on a variable the engine does not have yet creates it: the
  // engine reads the value of every assumption.
  void set_assumption(ULINT var, LINT flag) override {
    guarded([&] {
      update_maxvid(var);
      // A flag of 0 makes the negative literal; update_maxvid runs first so the engine has the
      // variable before solve() reads it.
      assump_buf.push(IMinisat::mkLit(static_cast<int>(var), flag == 0));
    });
  }

  void set_assumptions(IntVector& lits) override {
    engine_adapter::append_assumptions<iminisat_adapter_detail::Engine>(
        assump_buf, lits, [this](ULINT v) { update_maxvid(v); },
        [](int v, bool neg) { return IMinisat::mkLit(v, neg); });
  }

  // Keeps the buffer's storage for the next round of assumptions.
  void clear_assumptions() override { assump_buf.clear(); }

  void add_clause(ULINT id, IntVector& lits) override { _add_clause(id, lits.begin(), lits.end()); }

  void add_clause(ULINT id, BasicClause* cl) override { _add_clause(id, cl->begin(), cl->end()); }

  bool is_preprocessing() override { return is_simp; }

  int preprocess(bool turn_off) override {
    // The engine prints only from adapter verbosity 6 on, and then at its level 5.
    solver->verbosity = verbosity >= 6 ? 5 : 0;
    bool ok = guarded([&] {
      // Elimination runs only on a simplifying engine; otherwise simplify() is used. A false
      // result means the clauses are unsatisfiable and maps to SAT_False, while 0 means no
      // conflict was found.
      if constexpr (kSimpClass) {
        if (is_simp) return solver->eliminate(turn_off);
      }
      return solver->simplify();
    });
    return ok ? 0 : SAT_False;
  }

  void freeze_var(ULINT var) override {
    if constexpr (kSimpClass) {
      // Variables the engine does not have yet are skipped.
      if (is_simp && var < static_cast<ULINT>(solver->var_count)) solver->frozen[static_cast<int>(var)] = 1;
    }
  }

  void unfreeze_var(ULINT var) override {
    if constexpr (kSimpClass) {
      if (is_simp && var < static_cast<ULINT>(solver->var_count)) {
        guarded([&] {
          solver->frozen[static_cast<int>(var)] = 0;
          // Puts the variable back among the elimination candidates when simplification is still
          // on.
          if (solver->simp_enabled) solver->updateElimHeap(static_cast<int>(var));
        });
      }
    }
  }

  void* get_raw_solver_ptr() override { return solver; }

  S* solver = nullptr;
  bool is_simp = false;
  IMinisat::vec<IMinisat::Lit> lits_buf;
  IMinisat::vec<IMinisat::Lit> assump_buf;

 protected:
  void configure_engine() override {
    // The engine prints only from adapter verbosity 20 on.
    solver->verbosity = verbosity > 19 ? 1 : 0;
    // phase_mode 0 turns on the engine's random polarity; the inherited default is 2.
    solver->random_polarity = (phase_mode == 0);
  }

  // Clears what one run set up, while the engine keeps its clauses and variables.
  void clear_run_state() {
    assump_buf.clear();
    run_active = false;
    model.clear();
    unsat_core.clear();
  }

  static IMinisat::Lit engine_lit(LINT l) {
    return IMinisat::mkLit(static_cast<int>(engine_adapter::lit_var(l)), l < 0);
  }

  // Creates engine variables up to v.
  void update_maxvid(ULINT v) {
    // Checked before any variable is made, so e.g. v = 2^30 ends the run with the engine
    // unchanged.
    if (v > engine_adapter::kMaxEngineVar) iminisat_adapter_detail::variable_out_of_range(v);
    // The memory check runs only when new variables are actually needed.
    if (v >= static_cast<ULINT>(solver->var_count)) engine_adapter::check_var_memory<iminisat_adapter_detail::Engine>(v);
    // phase_mode -1 makes new variables false-first; every other mode makes them true-first.
    const IMinisat::lbool upol = phase_mode == -1 ? IMinisat::l_True : IMinisat::l_False;
    while (static_cast<ULINT>(solver->var_count) <= v) solver->newVar(upol, true);
  }

  template <class It>
  void _add_clause(ULINT id, It first, It last) {
    guarded([&] {
      // Id 0 adds a permanent clause with no selector. For id 9 and lits {3,-4}, the engine gets
      // (-9 OR 3 OR -4), with codes 19, 6 and 9; the selector is frozen so elimination keeps it.
      if (id != 0) {
        update_maxvid(id);
        lits_buf.push(IMinisat::mkLit(static_cast<int>(id), true));
        if constexpr (kSimpClass) {
          if (is_simp) solver->frozen[static_cast<int>(id)] = 1;
        }
      }
      for (It it = first; it != last; ++it) {
        const LINT l = *it;
        update_maxvid(engine_adapter::lit_var(l));
        lits_buf.push(engine_lit(l));
      }
      // lits_buf is cleared only after the engine has taken the clause, so each call starts with
      // an empty buffer.
      lits_buf.copyTo(solver->add_buffer);
      solver->addClause_(solver->add_buffer);
      lits_buf.clear();
    });
  }

  IMinisat::lbool run_engine() {
    if constexpr (kSimpClass) {
      return is_simp ? solver->solve_(false, false) : solver->solve_(true, false);
    } else {
      return solver->solve_();
    }
  }

  // The model is indexed by program variable, and entry 0 stays 0.
  void handle_sat_outcome() { engine_adapter::copy_model<E>(model, solver->var_count, solver->model); }

  // Core entries are variables, not literals, appended after anything already present; init_run
  // and clear_run_state empty it first.
  void handle_unsat_outcome() { engine_adapter::copy_core<E>(unsat_core, solver->conflict); }
};

// Keeps includers from instantiating the template themselves; iminisat_ll_wrapper.cc instantiates
// it once.
extern template class IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;
extern template class IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>;

using IMinisatLowLevelWrapper = IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;
using IMinisatSLowLevelWrapper = IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>;

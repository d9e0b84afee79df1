#pragma once
// Incremental oracle adapters over the IMinisat engine:
//   "iminisat"   IMinisatLowLevelWrapperTmpl<IMinisat::Solver>
//   "iminisats"  IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>
// Program literal l maps to the engine literal 2|l| (+1 when l < 0); engine
// variable v is program variable v, and variable 0 exists but is never used.
// A clause with selector id is added as (-id OR lits). Decisions are steered
// through the engine's per-variable user polarity: every variable the adapter
// creates is decided true first unless set_phase says otherwise.
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <type_traits>

#include "clset/basic_clause.hh"
#include "engines/minisat-gh/iminisat/SimpSolver.hh"
#include "engines/minisat-gh/iminisat/Solver.hh"
#include "frontend/tool_abort.hh"
#include "oracles/solver_ll_wrapper.hh"

namespace iminisat_adapter_detail {

// The largest variable whose negative literal code fits a 32-bit code.
constexpr ULINT kMaxEngineVar = (1ULL << 30) - 1;

double user_cpu_time();
[[noreturn]] void out_of_memory();
[[noreturn]] void variable_out_of_range(ULINT var);

}  // namespace iminisat_adapter_detail

template <class S>
class IMinisatLowLevelWrapperTmpl : public SATSolverLowLevelWrapper {
 protected:
  static constexpr bool kSimpClass = std::is_base_of_v<IMinisat::SimpSolver, S>;

  // Runs f; an exhausted engine or adapter allocation ends the run with a
  // clear error instead of an uncaught exception.
  template <class F>
  static auto guarded(F&& f) -> decltype(f()) {
    try {
      return f();
    } catch (const IMinisat::OutOfMemoryException&) {
      iminisat_adapter_detail::out_of_memory();
    } catch (const std::bad_alloc&) {
      iminisat_adapter_detail::out_of_memory();
    }
  }

 public:
  explicit IMinisatLowLevelWrapperTmpl(IDManager& imgr) : SATSolverLowLevelWrapper(imgr) {
    solver = guarded([] { return new S(); });
    is_simp = dynamic_cast<IMinisat::SimpSolver*>(static_cast<IMinisat::Solver*>(solver)) != nullptr;
  }

  ~IMinisatLowLevelWrapperTmpl() override {
    delete solver;
    solver = nullptr;
    assump_buf.clear(true);
    lits_buf.clear(true);
  }

  void init_run() override {
    run_active = true;
    model.clear();
    unsat_core.clear();
    configure_engine();
  }

  int solve() override {
    if (verbosity > 9) {
      std::printf("c Running SAT solver ...CPU Time: %g\n", iminisat_adapter_detail::user_cpu_time());
      std::fflush(stdout);
    }
    IMinisat::lbool ans = guarded([this] {
      if (max_conflicts == -1) {
        solver->conflict_limit = -1;
        solver->propagation_limit = -1;
      } else {
        solver->conflict_limit = static_cast<int64_t>(solver->conflicts) + max_conflicts;
      }
      assump_buf.copyTo(solver->assumptions);
      return run_engine();
    });
    int res = SAT_NoAnswer;
    if (ans == IMinisat::l_True) {
      res = SAT_True;
    } else if (ans == IMinisat::l_False) {
      res = SAT_False;
    }
    if (verbosity > 9) {
      std::printf("c Done running SAT solver ... CPU Time: %g\n", iminisat_adapter_detail::user_cpu_time());
      std::fflush(stdout);
    }
    if (res == SAT_True && compute_model) handle_sat_outcome();
    if (res == SAT_False && compute_core) handle_unsat_outcome();
    return res;
  }

  void reset_run() override {
    assump_buf.clear();
    run_active = false;
    model.clear();
    unsat_core.clear();
    solver->verbosity = 0;
  }

  void reset_solver() override {
    if (solver != nullptr) {
      delete solver;
      solver = nullptr;
      solver = guarded([] { return new S(); });
      configure_engine();
    }
    assump_buf.clear();
    run_active = false;
    model.clear();
    unsat_core.clear();
  }

  LINT nvars() override { return solver->var_count; }

  LINT ncls() override {
    return static_cast<LINT>(static_cast<uint32_t>(solver->original_clauses + solver->learnt_clauses));
  }

  // Hints on a variable the engine does not have are ignored: the callers
  // only name variables of clauses they added.
  void set_phase(ULINT var, LINT sign) override {
    if (var >= static_cast<ULINT>(solver->var_count)) return;
    solver->user_phase[static_cast<int>(var)] = sign >= 0 ? IMinisat::l_False : IMinisat::l_True;
  }

  void set_phase_hard(ULINT var, LINT sign) override {
    tool_abort("set_phase_hard() is not implemented in this solver.");
  }

  void unset_phase_hard(ULINT var) override { tool_abort("set_phase_hard() is not implemented in this solver."); }

  void set_random_seed(ULINT seed) override {
    solver->random_seed = seed == 0 ? 0.131008300313 : static_cast<double>(seed) * 0x1p-64;
  }

  // An assumption on a variable the engine does not have yet creates it: the
  // engine reads the value of every assumption.
  void set_assumption(ULINT var, LINT flag) override {
    guarded([&] {
      update_maxvid(var);
      assump_buf.push(IMinisat::mkLit(static_cast<int>(var), flag == 0));
    });
  }

  void set_assumptions(IntVector& lits) override {
    for (LINT l : lits) set_assumption(static_cast<ULINT>(l < 0 ? -l : l), l >= 0 ? 1 : 0);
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

  void* get_raw_solver_ptr() override { return solver; }

  S* solver = nullptr;
  bool is_simp = false;
  IMinisat::vec<IMinisat::Lit> lits_buf;
  IMinisat::vec<IMinisat::Lit> assump_buf;

 protected:
  void configure_engine() {
    solver->verbosity = verbosity > 19 ? 1 : 0;
    solver->random_polarity = (phase_mode == 0);
  }

  static IMinisat::Lit engine_lit(LINT l) {
    ULINT v = static_cast<ULINT>(l < 0 ? -l : l);
    return IMinisat::mkLit(static_cast<int>(v), l < 0);
  }

  // Creates engine variables up to v.
  void update_maxvid(ULINT v) {
    if (v > iminisat_adapter_detail::kMaxEngineVar) iminisat_adapter_detail::variable_out_of_range(v);
    const IMinisat::lbool upol = phase_mode == -1 ? IMinisat::l_True : IMinisat::l_False;
    while (static_cast<ULINT>(solver->var_count) <= v) solver->newVar(upol, true);
  }

  template <class It>
  void _add_clause(ULINT id, It first, It last) {
    guarded([&] {
      if (id != 0) {
        update_maxvid(id);
        lits_buf.push(IMinisat::mkLit(static_cast<int>(id), true));
        if constexpr (kSimpClass) {
          if (is_simp) solver->frozen[static_cast<int>(id)] = 1;
        }
      }
      for (It it = first; it != last; ++it) {
        const LINT l = *it;
        update_maxvid(static_cast<ULINT>(l < 0 ? -l : l));
        lits_buf.push(engine_lit(l));
      }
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

  void handle_sat_outcome() {
    const int n = solver->var_count;
    guarded([&] { model.resize(static_cast<size_t>(n), 0); });
    for (int i = 1; i < n; i++) model[i] = solver->model[i] == IMinisat::l_True ? 1 : -1;
  }

  void handle_unsat_outcome() {
    const IMinisat::LSet& confl = solver->conflict;
    guarded([&] {
      for (int i = 0; i < confl.size(); i++) unsat_core.push_back(IMinisat::var(confl[i]));
    });
  }
};

extern template class IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;
extern template class IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>;

using IMinisatLowLevelWrapper = IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;
using IMinisatSLowLevelWrapper = IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>;

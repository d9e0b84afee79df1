#pragma once
// Incremental oracle adapters over the two Glucose engine builds:
//   "glucose"    Glucose30LowLevelWrapperTmpl<Glucose::Solver>
//   "glucoses"   Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver>
//   "glucose-i"  Glucose30iLowLevelWrapperTmpl<Glucose30i::Solver>
//   "glucoses-i" Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>
// Program literal l maps to the engine literal 2|l| (+1 when l < 0); engine
// variable v is program variable v, and variable 0 exists but is never used.
// A clause with selector id is added as (-id OR lits); with a simplifying
// engine the selector is frozen so that elimination keeps it.
#include <type_traits>

#include "clset/basic_clause.hh"
#include "engines/glucose/Glucose.hh"
#include "engines/glucose/Glucose30i.hh"
#include "clset/tool_abort.hh"
#include "oracles/engine_adapter.hh"

namespace glucose_adapter_detail {

// End the run: the engine ran out of memory.
[[noreturn]] void out_of_memory();
// End the run: a variable beyond what the engine can represent.
[[noreturn]] void variable_out_of_range(ULINT var);

// What an adapter needs to know about the engine build of class S.
template <class S>
struct EngineBuild;

template <>
struct EngineBuild<Glucose::Solver> {
  using Solver = Glucose::Solver;
  using Simp = Glucose::SimpSolver;
  using OOM = Glucose::OutOfMemoryException;
  using Lit = Glucose::Lit;
  using LitVec = Glucose::vec<Glucose::Lit>;
  static Lit lit(int v, bool neg) { return Glucose::mkLit(v, neg); }
  static int var(Lit p) { return Glucose::var(p); }
  static constexpr Glucose::lbool l_true = Glucose::l_True;
  static constexpr Glucose::lbool l_false = Glucose::l_False;
  static constexpr Glucose::lbool l_undef = Glucose::l_Undef;
  [[noreturn]] static void out_of_memory() { glucose_adapter_detail::out_of_memory(); }
};
template <>
struct EngineBuild<Glucose::SimpSolver> : EngineBuild<Glucose::Solver> {};

template <>
struct EngineBuild<Glucose30i::Solver> {
  using Solver = Glucose30i::Solver;
  using Simp = Glucose30i::SimpSolver;
  using OOM = Glucose30i::OutOfMemoryException;
  using Lit = Glucose30i::Lit;
  using LitVec = Glucose30i::vec<Glucose30i::Lit>;
  static Lit lit(int v, bool neg) { return Glucose30i::mkLit(v, neg); }
  static int var(Lit p) { return Glucose30i::var(p); }
  static constexpr Glucose30i::lbool l_true = Glucose30i::l_True;
  static constexpr Glucose30i::lbool l_false = Glucose30i::l_False;
  static constexpr Glucose30i::lbool l_undef = Glucose30i::l_Undef;
  [[noreturn]] static void out_of_memory() { glucose_adapter_detail::out_of_memory(); }
};
template <>
struct EngineBuild<Glucose30i::SimpSolver> : EngineBuild<Glucose30i::Solver> {};

}  // namespace glucose_adapter_detail

template <class S>
class Glucose30LowLevelWrapperTmpl : public EngineAdapter {
 protected:
  using B = glucose_adapter_detail::EngineBuild<S>;
  using Simp = typename B::Simp;
  using Lit = typename B::Lit;
  using LitVec = typename B::LitVec;
  static constexpr bool kSimpClass = std::is_base_of_v<Simp, S>;

  // The memory guard with this engine's out-of-memory error.
  template <class F>
  static auto guarded(F&& f) -> decltype(f()) {
    return engine_adapter::guarded<B>(f);
  }

 public:
  explicit Glucose30LowLevelWrapperTmpl(IDManager& imgr) : EngineAdapter(imgr) {
    solver = guarded([] { return new S(); });
    is_simp = dynamic_cast<Simp*>(static_cast<typename B::Solver*>(solver)) != nullptr;
  }

  ~Glucose30LowLevelWrapperTmpl() override {
    delete solver;
    solver = nullptr;
    assump_buf.clear(true);
    lits_buf.clear(true);
  }

  int solve() override { return run_solve(true); }

  void reset_run() override {
    clear_run_state();
    solver->verbosity = 0;
  }

  void reset_solver() override {
    if (solver != nullptr) {
      replace_engine();
      configure_engine();
    }
    clear_run_state();
  }

  LINT nvars() override { return solver->nVars(); }

  LINT ncls() override { return static_cast<int>(solver->nClauses() + solver->nLearnts()); }

  // Hints on a variable the engine does not have yet create it, so the hint
  // is kept instead of being written past the engine's tables.
  void set_phase(ULINT var, LINT sign) override {
    update_maxvid(var);
    solver->savedPolarity[static_cast<int>(var)] = sign < 0 ? 1 : 0;
  }

  void set_phase_hard(ULINT var, LINT sign) override {
    update_maxvid(var);
    solver->userPolarity[static_cast<int>(var)] = sign >= 0 ? B::l_false : B::l_true;
  }

  void unset_phase_hard(ULINT var) override {
    if (var >= static_cast<ULINT>(solver->nVars())) return;  // nothing is forced there
    solver->userPolarity[static_cast<int>(var)] = B::l_undef;
  }

  void set_random_seed(ULINT seed) override {
    solver->random_seed = engine_adapter::engine_seed(seed);
  }

  void set_max_problem_var(ULINT n) override {
    solver->setIncrementalMode();
    solver->initNbInitialVars(static_cast<int>(n));
  }

  // An assumption on a variable the engine does not have yet creates it: the
  // engine reads the value of every assumption.
  void set_assumption(ULINT var, LINT flag) override {
    update_maxvid(var);
    guarded([&] { assump_buf.push(B::lit(static_cast<int>(var), flag == 0)); });
  }

  void set_assumptions(IntVector& lits) override {
    engine_adapter::append_assumptions<B>(
        assump_buf, lits, [this](ULINT v) { update_maxvid(static_cast<LINT>(v)); }, B::lit);
  }

  void clear_assumptions() override { assump_buf.clear(); }

  void add_clause(ULINT id, IntVector& lits) override { _add_clause(id, lits.begin(), lits.end()); }

  void add_clause(ULINT id, BasicClause* cl) override { _add_clause(id, cl->begin(), cl->end()); }

  bool is_preprocessing() override { return is_simp; }

  int preprocess(bool turn_off) override {
    solver->verbosity = verbosity >= 6 ? 5 : 0;
    bool ok = guarded([&] {
      if constexpr (kSimpClass) {
        if (is_simp) return static_cast<Simp*>(solver)->eliminate(turn_off);
      }
      return solver->simplify();
    });
    return ok ? 0 : SAT_False;
  }

  void freeze_var(ULINT var) override {
    if constexpr (kSimpClass) {
      if (!is_simp) return;
      update_maxvid(var);
      static_cast<Simp*>(solver)->frozen[static_cast<int>(var)] = 1;
    }
  }

  void unfreeze_var(ULINT var) override {
    if constexpr (kSimpClass) {
      if (!is_simp) return;
      if (var >= static_cast<ULINT>(solver->nVars())) return;  // never frozen
      Simp* s = static_cast<Simp*>(solver);
      int v = static_cast<int>(var);
      s->frozen[v] = 0;
      if (s->simp_enabled) guarded([&] { s->updateElimHeap(v); });
    }
  }

  double get_activity(ULINT var) override {
    if (var < static_cast<ULINT>(solver->nVars())) return solver->activity[static_cast<int>(var)];
    return -1.0;
  }

  int get_polarity(ULINT var) override {
    if (var < static_cast<ULINT>(solver->nVars())) return solver->savedPolarity[static_cast<int>(var)] == 1 ? -1 : 1;
    return 0;
  }

  void* get_raw_solver_ptr() override { return solver; }

  // Creates engine variables until var exists; every new variable is a
  // decision variable, decided true first unless phase_mode is -1.
  void update_maxvid(LINT v) {
    if (v < 0 || static_cast<ULINT>(v) > engine_adapter::kMaxEngineVar)
      glucose_adapter_detail::variable_out_of_range(static_cast<ULINT>(v));
    if (v < solver->nVars()) return;
    engine_adapter::check_var_memory<B>(static_cast<ULINT>(v));
    bool sign = phase_mode == -1;
    guarded([&] {
      while (v >= solver->nVars()) solver->S::newVar(sign, true);
    });
  }

  template <class It>
  void _add_clause(ULINT id, It first, It last) {
    if (id != 0) {
      update_maxvid(static_cast<LINT>(id));
      guarded([&] { lits_buf.push(B::lit(static_cast<int>(id), true)); });
      if constexpr (kSimpClass) {
        if (is_simp) static_cast<Simp*>(solver)->frozen[static_cast<int>(id)] = 1;
      }
    }
    for (It it = first; it != last; ++it) {
      LINT l = *it;
      LINT v = l < 0 ? -l : l;
      update_maxvid(v);
      guarded([&] { lits_buf.push(B::lit(static_cast<int>(v), l < 0)); });
    }
    guarded([&] {
      lits_buf.copyTo(solver->addBuffer);
      solver->S::addClause_(solver->addBuffer);
    });
    lits_buf.clear();
  }

  void handle_sat_outcome() { engine_adapter::copy_model<B>(model, solver->nVars(), solver->model); }

  void handle_unsat_outcome() { engine_adapter::copy_core<B>(unsat_core, solver->conflict); }

 protected:
  void configure_engine() override {
    solver->verbosity = verbosity > 19 ? 1 : 0;
    if (verbosity > 19) solver->reportInterval = 1000;
    solver->randomPolarity = phase_mode == 0;
  }

  void replace_engine() {
    delete solver;
    solver = nullptr;
    solver = guarded([] { return new S(); });
  }

  void clear_run_state() {
    assump_buf.clear();
    run_active = false;
    model.clear();
    unsat_core.clear();
  }

  // One SAT call under assump_buf and max_conflicts; engine_stats adds the
  // engine's statistics block after the timing lines from verbosity 20 on.
  int run_solve(bool engine_stats) {
    report_call_start();
    auto ans = guarded([this] {
      if (max_conflicts == -1) {
        solver->conflict_budget = -1;
        solver->propagation_budget = -1;
      } else {
        solver->conflict_budget = static_cast<int64_t>(solver->conflicts) + max_conflicts;
      }
      assump_buf.copyTo(solver->assumptions);
      if constexpr (kSimpClass) {
        return static_cast<Simp*>(solver)->solve_(!is_simp, false);
      } else {
        return solver->solve_();
      }
    });
    const int res = engine_adapter::answer_code<B>(ans);
    report_call_done();
    if (engine_stats && verbosity > 19) solver->printIncrementalStats();
    if (res == SAT_True && compute_model) handle_sat_outcome();
    if (res == SAT_False && compute_core) handle_unsat_outcome();
    return res;
  }

 public:
  S* solver = nullptr;
  bool is_simp = false;
  LitVec lits_buf;
  LitVec assump_buf;
};

template <class S>
class Glucose30iLowLevelWrapperTmpl : public Glucose30LowLevelWrapperTmpl<S> {
 public:
  using Glucose30LowLevelWrapperTmpl<S>::Glucose30LowLevelWrapperTmpl;
};

#pragma once
// Non-incremental oracle adapters over the PicoSAT engines with proof traces:
//   "picosat"     PicosatLowLevelNonIncrWrapper over Picosat954TR, one manager per engine
//   "picosat935"  Picosat935LowLevelNonIncrWrapper over the global build (picosat935_llni_wrapper.hh)
// Both share PicosatLowLevelNonIncrWrapperTmpl; E says how to reach the
// engine. A clause's index is the engine's number of it, and an
// unsatisfiable core is the engine's clausal core read through cl_table.
#include <functional>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"
#include "oracles/solver_llni_wrapper.hh"

template <class E>
class PicosatLowLevelNonIncrWrapperTmpl : public SATSolverLowLevelNonIncrWrapper {
 public:
  using SATSolverLowLevelNonIncrWrapper::SATSolverLowLevelNonIncrWrapper;
  ~PicosatLowLevelNonIncrWrapperTmpl() override { release(); }

  void init_solver() override {
    if constexpr (!E::kGlobal) release();  // a manager of an earlier formula goes first
    solver = E::create();
    E::enable_trace_generation(solver);
    mark_solver_ready();
    cl_table.clear();
    const LINT v = verbosity - 10;
    E::set_verbosity(solver, v < 0 ? 0 : static_cast<int>(v));
    set_default_phase();
  }
  void init_run() override { open_run(); }
  void reset_run() override { close_run(); }
  void reset_solver() override {
    release();
    solver_ready = false;
    cl_table.clear();
  }

  int solve() override {
    need_engine();
    set_default_phase();
    report_sat_call(true);
    const int res = E::sat(solver, -1);
    report_sat_call(false);
    if (res == 10) {
      if (compute_model) {
        const LINT n = nvars();
        model.resize(static_cast<size_t>(n), 0);
        for (LINT i = 1; i < n; ++i) model[static_cast<size_t>(i)] = E::deref(solver, static_cast<int>(i));
      }
      return SAT_True;
    }
    if (res == 20) {
      if (compute_core) {
        for (size_t i = 0; i < cl_table.size(); ++i)
          if (cl_table[i] != nullptr && E::coreclause(solver, static_cast<int>(i)) != 0)
            unsat_core.push_back(cl_table[i]);
      }
      return SAT_False;
    }
    return SAT_Unknown;
  }

  LINT nvars() override {
    need_engine();
    return E::variables(solver) + 1;
  }
  LINT ncls() override {
    need_engine();
    return E::added_original_clauses(solver);
  }
  void set_phase(ULINT var, LINT sign) override {
    need_engine();
    if (sign == 0) return;
    E::set_default_phase_lit(solver, picosat_adapter::engine_var(var), sign > 0 ? 1 : -1);
  }
  void set_max_conflicts(LINT) override { tool_abort("set_max_conflicts() is not implemented in this solver."); }
  void set_random_seed(ULINT seed) override {
    need_engine();
    E::set_seed(solver, static_cast<unsigned>(seed));
  }

  int add_clause(BasicClause* clause) override {
    refuse_addition_if_running(E::kRefusal);
    const int index = add_literals(clause->cl_lits());
    record_clause(cl_table, index, clause);
    return index;
  }
  int add_clause(BasicClause* clause, std::function<bool(LINT)> test) override {
    refuse_addition_if_running(E::kRefusal);
    IntVector kept;
    for (LINT l : *clause)
      if (!test(l)) kept.push_back(l);
    const int index = add_literals(kept);
    record_clause(cl_table, index, clause);
    return index;
  }
  int add_clause(IntVector& lits) override {
    refuse_addition_if_running(E::kRefusal);
    return add_literals(lits);
  }
  void add_clauses(BasicClauseSet& set) override {
    for (BasicClause* cl : set) add_clause(cl);
  }

  // A file that cannot be opened ends the run with its name instead of
  // handing the engine a null stream.
  void print_cnf(const char* path) override {
    need_engine();
    FILE* f = picosat_adapter::open_for_print(path);
    E::print(solver, f);
    std::fclose(f);
  }
  void remove_learned(int percent) override {
    need_engine();
    E::remove_learned(solver, static_cast<unsigned>(percent));
  }
  void cleanup_solver() override {
    need_engine();
    E::reset_phases(solver);
    E::reset_scores(solver);
  }
  virtual void set_phase_hard(ULINT, LINT) { tool_abort("set_phase_hard() is not implemented in this solver."); }
  virtual void unset_phase_hard(ULINT) { tool_abort("set_phase_hard() is not implemented in this solver."); }

  typename E::Handle solver = nullptr;
  std::vector<BasicClause*> cl_table;  // clause object by engine index

 protected:
  bool holds_engine() const { return E::kGlobal ? solver_ready : solver != nullptr; }
  // Engine calls before init_solver end the run instead of reaching no engine.
  void need_engine() const {
    if (!holds_engine()) tool_abort(E::kNoEngine);
  }
  void release() {
    if (holds_engine()) E::destroy(solver);
    solver = nullptr;
  }
  void set_default_phase() {
    if (phase_mode != 3) E::set_global_default_phase(solver, phase_mode == 2 ? 3 : static_cast<int>(phase_mode));
  }
  // Every literal is checked before the first reaches the engine: one the
  // engine's 32-bit int cannot hold ends the run instead of naming another
  // variable.
  int add_literals(const IntVector& lits) {
    need_engine();
    for (LINT l : lits) picosat_adapter::engine_lit(l);
    for (LINT l : lits) E::add(solver, static_cast<int>(l));
    return E::add(solver, 0);
  }
};

// How the "picosat" adapter reaches Picosat954TR.
struct Picosat954TRNonIncrEngine {
  using Handle = void*;
  static constexpr bool kGlobal = false;
  static constexpr const char* kRefusal = "picosat(ni) wrapper does not support clause addition after solve()";
  static constexpr const char* kNoEngine = "picosat(ni) wrapper used before init_solver()";
  static Handle create();
  static void destroy(Handle h);
  static void enable_trace_generation(Handle h);
  static int sat(Handle h, int limit);
  static int deref(Handle h, int lit);
  static int coreclause(Handle h, int i);
  static int variables(Handle h);
  static int added_original_clauses(Handle h);
  static void set_default_phase_lit(Handle h, int lit, int phase);
  static void set_global_default_phase(Handle h, int phase);
  static void set_seed(Handle h, unsigned seed);
  static void set_verbosity(Handle h, int v);
  static int add(Handle h, int lit);
  static void print(Handle h, FILE* f);
  static void remove_learned(Handle h, unsigned percent);
  static void reset_phases(Handle h);
  static void reset_scores(Handle h);
};

class PicosatLowLevelNonIncrWrapper : public PicosatLowLevelNonIncrWrapperTmpl<Picosat954TRNonIncrEngine> {
 public:
  explicit PicosatLowLevelNonIncrWrapper(IDManager& imgr);
  void* get_raw_solver_ptr() override { return solver; }
};

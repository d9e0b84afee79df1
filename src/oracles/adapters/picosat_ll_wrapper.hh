/*
 * Incremental oracle adapters over PicoSAT: PicosatLowLevelWrapperTmpl implements the
 * EngineAdapter calls on top of an engine policy E, a set of static functions over an opaque
 * Handle, and Picosat954AdapterEngine is the policy that gives every adapter its own Picosat954
 * manager. Clauses go straight to the engine as they are added, with an optional selector literal,
 * while assumptions wait in assump_buf until solve() hands them over, runs the engine and reads
 * back the model or the failed assumptions. reset_run() clears the per-run buffers and
 * reset_solver() replaces the engine. The picosat_adapter helpers reject literals the engine's int
 * cannot hold before any reaches it.
 */
#pragma once
// Incremental oracle adapters over the PicoSAT engines:
//   "picosat"     PicosatLowLevelWrapper over Picosat954, one manager per adapter
//   "picosat935"  Picosat935LowLevelWrapper over the global build (picosat935_ll_wrapper.hh)
// Both share PicosatLowLevelWrapperTmpl; E says how to reach the engine.
#include <string>
#include <vector>

#include "clset/basic_clause.hh"
#include "oracles/engine_adapter.hh"

namespace picosat_adapter {

// The engine literal of a program literal (variable): one the engine's
// 32-bit int cannot hold ends the run instead of naming another variable.
int engine_lit(LINT lit);
// Range check for a variable; used for selector identifiers, phases and assumptions.
int engine_var(ULINT var);

// Opens path for writing; a file that cannot be opened ends the run.
FILE* open_for_print(const char* path);

}  // namespace picosat_adapter

// How the "picosat" adapter reaches Picosat954.
struct Picosat954AdapterEngine {
  using Handle = void*;
  // False: every adapter owns a handle, and a null handle means no engine.
  static constexpr bool kGlobal = false;
  static Handle create();
  static void destroy(Handle h);
  static void assume(Handle h, int lit);
  static int sat(Handle h, int limit);
  static int deref(Handle h, int lit);
  static int failed_assumption(Handle h, int lit);
  static int variables(Handle h);
  static int added_original_clauses(Handle h);
  static void set_default_phase_lit(Handle h, int lit, int phase);
  static void set_global_default_phase(Handle h, int phase);
  static void set_seed(Handle h, unsigned seed);
  static void set_verbosity(Handle h, int v);
  static void add(Handle h, int lit);
  static void remove_learned(Handle h, unsigned percent);
  static void reset_phases(Handle h);
  static void reset_scores(Handle h);
};

// E supplies static calls taking E::Handle; E::kGlobal says whether the engine exists without a
// handle.
template <class E>
class PicosatLowLevelWrapperTmpl : public EngineAdapter {
 public:
  // The engine exists from construction, so clauses can be added right away.
  explicit PicosatLowLevelWrapperTmpl(IDManager& imgr) : EngineAdapter(imgr) { solver = E::create(); }
  ~PicosatLowLevelWrapperTmpl() override {
    if (solver_live()) E::destroy(solver);
  }

  // The buffered assumptions are handed over again on every call; assump_buf is emptied only by
  // reset_run or clear_assumptions. A limit of -1 means no decision limit.
  int solve() override {
    for (int lit : assump_buf) E::assume(solver, lit);
    report_call_start();
    int res = E::sat(solver, -1);
    report_call_done();
    if (res == 10) {
      if (compute_model) {
        int n = static_cast<int>(nvars());
        // n is the engine's variable count plus one, so model[v] is the value of variable v, and
        // entry 0 stays 0.
        model.resize(static_cast<size_t>(n), 0);
        for (int i = 1; i < n; ++i) model[i] = E::deref(solver, i);
      }
      return SAT_True;
    }
    if (res == 20) {
      if (compute_core) {
        for (int lit : assump_buf) {
          // Failed assumptions enter unsat_core as variables: a failed -4 is recorded as 4.
          if (E::failed_assumption(solver, lit)) unsat_core.push_back(lit < 0 ? -static_cast<LINT>(lit) : lit);
        }
      }
      return SAT_False;
    }
    // Any other answer, such as the engine stopping at a limit, is reported as unknown.
    return SAT_Unknown;
  }

  void reset_run() override {
    assump_buf.clear();
    run_active = false;
    model.clear();
    unsat_core.clear();
  }

  // Gives a live adapter a new, empty engine; all added clauses are dropped, and then the per-run
  // state is cleared.
  void reset_solver() override {
    if (solver_live()) {
      E::destroy(solver);
      solver = E::create();
    }
    reset_run();
  }

  // One more than the engine's variable count, so that indices run from 1 to the highest variable.
  LINT nvars() override { return E::variables(solver) + 1; }
  LINT ncls() override { return E::added_original_clauses(solver); }

  void set_phase(ULINT var, LINT sign) override {
    // A sign of 0 leaves the phase unchanged; any positive sign means 1, any negative -1.
    if (sign == 0) return;
    E::set_default_phase_lit(solver, picosat_adapter::engine_var(var), sign > 0 ? 1 : -1);
  }
  void set_phase_hard(ULINT, LINT) override { tool_abort("set_phase_hard() is not implemented in this solver."); }
  void unset_phase_hard(ULINT) override { tool_abort("set_phase_hard() is not implemented in this solver."); }
  void set_max_conflicts(LINT) override { tool_abort("set_max_conflicts() is not implemented in this solver."); }
  // The seed is cut to unsigned, as the engine takes it.
  void set_random_seed(ULINT seed) override { E::set_seed(solver, static_cast<unsigned>(seed)); }

  void set_assumption(ULINT var, LINT positive) override {
    const int v = picosat_adapter::engine_var(var);
    // A nonzero positive assumes the variable true, zero assumes it false.
    assump_buf.push_back(positive != 0 ? v : -v);
  }
  void set_assumptions(IntVector& lits) override {
    for (LINT l : lits) assump_buf.push_back(picosat_adapter::engine_lit(l));
  }
  void clear_assumptions() override { assump_buf.clear(); }

  void add_clause(ULINT id, IntVector& lits) override { add_lits(id, lits.begin(), lits.end()); }
  void add_clause(ULINT id, BasicClause* cl) override { add_lits(id, cl->begin(), cl->end()); }

  void remove_learned(int percent) override { E::remove_learned(solver, static_cast<unsigned>(percent)); }
  void cleanup_solver() override {
    E::reset_phases(solver);
    E::reset_scores(solver);
  }

  const std::vector<int>& assumptions() const { return assump_buf; }

 protected:
  // The engine's verbosity is the adapter's minus 10, never below 0: 12 gives 2. phase_mode 3
  // keeps the engine's own default phase, 2 is passed as 3, and other values go through unchanged.
  void configure_engine() override {
    const int v = static_cast<int>(verbosity) - 10;
    E::set_verbosity(solver, v < 0 ? 0 : v);
    if (phase_mode != 3) E::set_global_default_phase(solver, phase_mode == 2 ? 3 : static_cast<int>(phase_mode));
  }

  // A nonzero id becomes selector literal -id in front of the clause: id 7 with {1, -2} gives -7 1
  // -2 0, so the clause binds only while 7 is assumed true.
  template <class It>
  void add_lits(ULINT id, It begin, It end) {
    // Every literal is checked before the first one reaches the engine.
    const int sel = id != 0 ? -picosat_adapter::engine_var(id) : 0;
    for (It it = begin; it != end; ++it) picosat_adapter::engine_lit(*it);
    if (sel != 0) E::add(solver, sel);
    for (It it = begin; it != end; ++it) E::add(solver, static_cast<int>(*it));
    E::add(solver, 0);
  }

  // A global engine counts as live without a handle; otherwise only a non-null handle does.
  bool solver_live() const { return E::kGlobal || solver != nullptr; }

  typename E::Handle solver = nullptr;
  // Assumptions as engine literals, kept until reset_run or clear_assumptions.
  std::vector<int> assump_buf;
};

class PicosatLowLevelWrapper : public PicosatLowLevelWrapperTmpl<Picosat954AdapterEngine> {
 public:
  explicit PicosatLowLevelWrapper(IDManager& imgr);
  void* get_raw_solver_ptr() override;
};


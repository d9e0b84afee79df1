// PicosatWrapperNonIncr: active and inactive clause sets, loaded into a fresh
// global PicoSAT engine by every solve.
#include "oracles/adapters/picosat_wrapper_nonincr.hh"

#include "clset/basic_clause_set.hh"
#include "clset/tool_abort.hh"
#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat_bridge.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"

// Does nothing while an engine is held. Trace generation is switched on before any clause is
// loaded, as the clausal core needs. A fresh engine counts as unloaded.
void PicosatWrapperNonIncr::make_engine() {
  if (engine_held) return;
  ::picosat_init();
  if (core_flag) ::picosat_enable_trace_generation();
  engine_held = true;
  engine_loaded = false;
}

// Calling this twice resets the engine only once.
void PicosatWrapperNonIncr::drop_engine() {
  if (engine_held) ::picosat_reset();
  engine_held = false;
  engine_loaded = false;
}

void PicosatWrapperNonIncr::init_all() {
  make_engine();
  model.clear();
  unsat_core.clear();
  cl_by_index.clear();
  active.clear();
}

// Unlike init_all, this keeps the active clauses, so the next solve loads the same set.
void PicosatWrapperNonIncr::init_run() {
  make_engine();
  model.clear();
  unsat_core.clear();
  cl_by_index.clear();
}

void PicosatWrapperNonIncr::reset_all() {
  drop_engine();
  model.clear();
  unsat_core.clear();
  cl_by_index.clear();
  active.clear();
}

void PicosatWrapperNonIncr::reset_run() {
  drop_engine();
  model.clear();
  unsat_core.clear();
  cl_by_index.clear();
}

// An engine that an earlier solve loaded is renewed first, as reset_run and
// init_run would: its clause numbers would not match cl_by_index (wrong
// cores), and the earlier answer's model and core go with it.
int PicosatWrapperNonIncr::solve() {
  if (engine_loaded) {
    drop_engine();
    make_engine();
    model.clear();
    unsat_core.clear();
  }
  // Every solve numbers the active clauses anew. cl_by_index gets one slot per active clause, and
  // load_and_record fills it while raising top to the largest variable seen, which then bounds the
  // model. engine_loaded is set before loading, so the next solve renews this engine.
  max_var = 0;
  cl_by_index.assign(active.size(), nullptr);
  ULINT top = 0;
  engine_loaded = true;
  for (BasicClause* cl : active) picosat_bridge::load_and_record(cl, cl_by_index, top);
  max_var = static_cast<LINT>(top);
  ::picosat_set_global_default_phase(1);
  const int res = ::picosat_sat(-1);
  // Without the core flag no trace exists, so an unsatisfiable answer leaves the core empty.
  if (res == 20) {
    if (core_flag) handle_unsat_outcome();
    return SAT_False;
  }
  if (res == 10) {
    handle_sat_outcome();
    return SAT_True;
  }
  tool_abort("Invalid SAT solver outcome. Contact author.");
}

void PicosatWrapperNonIncr::get_model(IntVector& out) {
  if (&out != &model) out = model;
}
void PicosatWrapperNonIncr::get_unsat_core(std::vector<BasicClause*>& out) {
  if (&out != &unsat_core) out = unsat_core;
}

void PicosatWrapperNonIncr::add_clauses(BasicClauseSet& set) {
  for (BasicClause* cl : set) add_clause(cl);
}

// The clause ends up in the active set whether or not it was there before.
void PicosatWrapperNonIncr::replace_clause(BasicClause* cl) {
  del_clause(cl);
  add_clause(cl);
}

// A clause held in neither set simply becomes active. One already active stays there once.
void PicosatWrapperNonIncr::activate_clause(BasicClause* cl) {
  inactive.erase(cl);
  active.insert(cl);
}

void PicosatWrapperNonIncr::deactivate_clause(BasicClause* cl) {
  active.erase(cl);
  inactive.insert(cl);
}

void PicosatWrapperNonIncr::activate_all_clauses() {
  // Moves every held-back clause into the active set in one step.
  active.insert(inactive.begin(), inactive.end());
  inactive.clear();
}

void PicosatWrapperNonIncr::deactivate_all_clauses() {
  inactive.insert(active.begin(), active.end());
  active.clear();
}

void PicosatWrapperNonIncr::set_literal_phase(LINT lit, int phase) {
  ::picosat_set_default_phase_lit(picosat_adapter::engine_lit(lit), phase);
}

// A file that cannot be opened ends the run with its name.
void PicosatWrapperNonIncr::print_cnf(const char* path) { picosat_bridge::print_cnf(path); }

void PicosatWrapperNonIncr::handle_sat_outcome() { picosat_bridge::fill_model(model, static_cast<ULINT>(max_var)); }

void PicosatWrapperNonIncr::handle_unsat_outcome() { picosat_bridge::collect_core(cl_by_index, unsat_core); }

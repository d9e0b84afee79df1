// PicosatWrapperIncr: clauses with selectors on the global PicoSAT build.
#include "oracles/adapters/picosat_wrapper_incr.hh"

#include <cstdlib>
#include <string>

#include "clset/basic_clause_set.hh"
#include "clset/tool_abort.hh"
#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat_bridge.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"

// Seed 0 makes runs repeatable. max_var restarts with the fresh engine because it bounds the model
// read after a satisfiable answer.
void PicosatWrapperIncr::init_all() {
  ::picosat_init();
  ::picosat_set_seed(0);
  ::picosat_set_global_default_phase(2);
  ::picosat_set_verbosity(0);
  max_var = 0;
  model.clear();
  unsat_core.clear();
}

void PicosatWrapperIncr::init_run() {
  model.clear();
  unsat_core.clear();
}

void PicosatWrapperIncr::reset_run() { init_run(); }

void PicosatWrapperIncr::reset_all() {
  ::picosat_reset();
  model.clear();
  unsat_core.clear();
  cl_map.clear();
}

// PicoSAT keeps assumptions only for the next picosat_sat call, so every solve passes the stored
// literal of each held clause again first. The limit -1 leaves the search unbounded. 20 and 10 are
// PicoSAT's unsatisfiable and satisfiable answers.
int PicosatWrapperIncr::solve() {
  transmit_assumptions();
  ::picosat_set_global_default_phase(2);
  const int res = ::picosat_sat(-1);
  if (res == 20) {
    handle_unsat_outcome();
    return SAT_False;
  }
  if (res == 10) {
    handle_sat_outcome();
    return SAT_True;
  }
  picosat_bridge::invalid_outcome();
}

// Exact copies: a longer out loses its tail.
void PicosatWrapperIncr::get_model(IntVector& out) {
  if (&out != &model) out = model;
}
void PicosatWrapperIncr::get_unsat_core(std::vector<BasicClause*>& out) {
  if (&out != &unsat_core) out = unsat_core;
}

void PicosatWrapperIncr::picosat_add_clause(BasicClause* cl) {
  for (LINT l : *cl) picosat_adapter::engine_lit(l);
  for (LINT l : *cl) {
    ::picosat_add(static_cast<int>(l));
    const LINT v = l < 0 ? -l : l;
    if (v > max_var) max_var = v;
  }
  ::picosat_add(0);
}

// Adds cl with one extra literal at its end. max_var is raised over every literal, so the model
// that handle_sat_outcome reads reaches the selectors too.
void PicosatWrapperIncr::picosat_add_clause(BasicClause* cl, LINT extra) {
  for (LINT l : *cl) picosat_adapter::engine_lit(l);
  picosat_adapter::engine_lit(extra);
  for (LINT l : *cl) {
    ::picosat_add(static_cast<int>(l));
    const LINT v = l < 0 ? -l : l;
    if (v > max_var) max_var = v;
  }
  ::picosat_add(static_cast<int>(extra));
  const LINT v = extra < 0 ? -extra : extra;
  if (v > max_var) max_var = v;
  ::picosat_add(0);
}

void PicosatWrapperIncr::picosat_add_unit_clause(LINT lit) {
  ::picosat_add(picosat_adapter::engine_lit(lit));
  ::picosat_add(0);
}

// The engine gets cl or s, and the map stores -s. Assuming -s makes the clause bind, while s true
// satisfies it. Example: a new id 7 and clause (1 -2) give the engine (1 -2 7) and the entry -7.
void PicosatWrapperIncr::add_clause(BasicClause* cl) {
  const LINT s = idmgr.new_id();
  picosat_add_clause(cl, s);
  cl_map.emplace(cl, -s);  // a clause already held keeps its entry
}

void PicosatWrapperIncr::add_clauses(BasicClauseSet& set) {
  for (BasicClause* cl : set) add_clause(cl);
}

// del_clause retires the old selector and a fresh one is taken, so the clause comes back active. A
// clause the wrapper does not hold ends the run in del_clause.
void PicosatWrapperIncr::replace_clause(BasicClause* cl) {
  del_clause(cl);
  add_clause(cl);
}

LINT& PicosatWrapperIncr::held(BasicClause* cl, const char* op) {
  auto it = cl_map.find(cl);
  if (it == cl_map.end()) tool_abort((std::string("picosat wrapper: ") + op + "() on a clause it does not hold").c_str());
  return it->second;
}

// Asserting the positive selector as a unit satisfies the clause for good, so it no longer
// constrains any later solve. Its entry goes too, so it is no longer assumed.
void PicosatWrapperIncr::del_clause(BasicClause* cl) {
  const LINT lit = held(cl, "del_clause");
  picosat_add_unit_clause(lit < 0 ? -lit : lit);
  cl_map.erase(cl);
}

// The negative selector as a unit forces the clause's own literals for good. With the entry gone,
// nothing can switch the clause off again.
void PicosatWrapperIncr::make_clause_final(BasicClause* cl) {
  const LINT lit = held(cl, "make_clause_final");
  picosat_add_unit_clause(lit < 0 ? lit : -lit);
  cl_map.erase(cl);
}

void PicosatWrapperIncr::del_all_clauses() {
  // Each held clause is retired the same way del_clause does it, by its positive selector as a
  // unit.
  for (auto& [cl, lit] : cl_map) picosat_add_unit_clause(lit < 0 ? -lit : lit);
  cl_map.clear();
}

// Both flip the clause between active (-s) and inactive (+s).
void PicosatWrapperIncr::activate_clause(BasicClause* cl) {
  LINT& lit = held(cl, "activate_clause");
  lit = -lit;
}

void PicosatWrapperIncr::deactivate_clause(BasicClause* cl) {
  LINT& lit = held(cl, "deactivate_clause");
  lit = -lit;
}

void PicosatWrapperIncr::activate_all_clauses() {
  for (auto& entry : cl_map) activate_clause(entry.first);
}

void PicosatWrapperIncr::deactivate_all_clauses() {
  for (auto& entry : cl_map) deactivate_clause(entry.first);
}

void PicosatWrapperIncr::add_final_clause(BasicClause* cl) { picosat_add_clause(cl); }

void PicosatWrapperIncr::add_final_clauses(BasicClauseSet& set) {
  for (BasicClause* cl : set) add_final_clause(cl);
}

void PicosatWrapperIncr::set_literal_phase(LINT lit, int phase) {
  ::picosat_set_default_phase_lit(picosat_adapter::engine_lit(lit), phase);
}

// A file that cannot be opened ends the run with its name.
void PicosatWrapperIncr::print_cnf(const char* path) { picosat_bridge::print_cnf(path); }

void PicosatWrapperIncr::transmit_assumptions() {
  for (auto& entry : cl_map) ::picosat_assume(static_cast<int>(entry.second));
}

void PicosatWrapperIncr::handle_sat_outcome() { picosat_bridge::fill_model(model, static_cast<ULINT>(max_var)); }

// Appends; the core is emptied only by init_all, init_run, reset_all and
// reset_run.
void PicosatWrapperIncr::compute_unsat_core() {
  // A held clause enters the core when the engine reports its stored literal as a failed
  // assumption of the last unsatisfiable solve.
  for (auto& entry : cl_map)
    if (::picosat_failed_assumption(static_cast<int>(entry.second)) != 0) unsat_core.push_back(entry.first);
}

// PicosatIncrementalWrapper: one global PicoSAT engine across calls; each
// call loads its clauses for good and solves under its own assumptions.
#include "oracles/adapters/picosat_incr_wrapper.hh"

#include <cstdio>

#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"
#include "oracles/clause_export.hh"
#include "oracles/engine_adapter.hh"

void PicosatIncrementalWrapper::init(bool trace_on) {
  clset = nullptr;
  assumptions = nullptr;
  output = nullptr;
  max_var = 0;
  ::picosat_init();
  // The flag follows this engine: left on from an earlier init(true), a core
  // set would make the engine refuse the clausal core it does not keep.
  trace = trace_on;
  if (trace_on) ::picosat_enable_trace_generation();
  ::picosat_set_seed(0);
  ::picosat_set_global_default_phase(def_phase);
  ::picosat_set_verbosity(static_cast<int>(verbosity));
}

void PicosatIncrementalWrapper::reset() {
  ::picosat_reset();
  clset = nullptr;
  assumptions = nullptr;
  output = nullptr;
  cl_by_index.clear();
}

void PicosatIncrementalWrapper::transmit_assumptions() {
  for (LINT l : *assumptions) picosat_adapter::engine_lit(l);
  for (LINT l : *assumptions) ::picosat_assume(static_cast<int>(l));
}

// Literals over variables above the importance threshold are deferred as they
// are loaded. The engine numbers the clause after those of earlier calls.
void PicosatIncrementalWrapper::load(BasicClause* cl) {
  for (LINT l : *cl) picosat_adapter::engine_lit(l);
  for (LINT l : *cl) {
    ::picosat_add(static_cast<int>(l));
    const ULINT v = engine_adapter::lit_var(l);
    if (v > max_var) max_var = v;
    if (static_cast<LINT>(v) > imp_threshold) ::picosat_set_less_important_lit(static_cast<int>(l));
  }
  const size_t index = static_cast<size_t>(::picosat_add(0));
  if (cl_by_index.size() <= index) cl_by_index.resize(index + 1, nullptr);
  cl_by_index[index] = cl;
}

void PicosatIncrementalWrapper::transmit_clauses_set() {
  cl_by_index.reserve(cl_by_index.size() + clset->size());
  for (BasicClause* cl : *clset) load(cl);
}

void PicosatIncrementalWrapper::transmit_clauses_vect() {
  cl_by_index.reserve(cl_by_index.size() + cl_list->size());
  for (BasicClause* cl : *cl_list) load(cl);
}

void PicosatIncrementalWrapper::handle_sat_outcome() { picosat_bridge::fill_model(*output, max_var); }

void PicosatIncrementalWrapper::get_core_assumptions() {
  for (LINT l : *assumptions)
    if (::picosat_failed_assumption(picosat_adapter::engine_lit(l)) == 1) output->push_back(l);
}

void PicosatIncrementalWrapper::handle_unsat_outcome() {
  if (assumptions != nullptr && !assumptions->empty()) get_core_assumptions();
  if (trace && core_set != nullptr) get_core_clauses();
}

void PicosatIncrementalWrapper::get_core_clauses() {
  for (size_t i = 0; i < cl_by_index.size(); ++i) {
    if (::picosat_coreclause(static_cast<int>(i)) != 1 || cl_by_index[i] == nullptr) continue;
    clause_export::take_into_set(*core_set, cl_by_index[i]);
  }
}

namespace {
void timing_line(const char* what) {
  std::printf("c %sCPU Time: %g\n", what, engine_adapter::user_cpu_time());
  std::fflush(stdout);
}
}  // namespace

// The engine call and the answer of both solve forms; the list form also
// writes the start line, sets the default phase and drops learned clauses.
int PicosatIncrementalWrapper::run_engine(bool list_based) {
  if (list_based) {
    if (verbosity > 0) timing_line("Running SAT solver ...");
    ::picosat_set_global_default_phase(1);
  }
  ::picosat_set_seed(0);
  const int res = ::picosat_sat(-1);
  if (verbosity > 0) timing_line("Done running SAT solver ...");
  if (res == 20) {
    handle_unsat_outcome();
  } else if (res == 10) {
    handle_sat_outcome();
  } else {
    picosat_bridge::invalid_outcome();
  }
  if (list_based) ::picosat_remove_learned(removed_learned_share(output->size()));
  ::picosat_reset_scores();
  ::picosat_reset_phases();
  assumptions = nullptr;
  output = nullptr;
  return res;
}

int PicosatIncrementalWrapper::solve(BasicClauseSet& clauses, IntVector& assumps, IntVector& out) {
  clset = &clauses;
  assumptions = &assumps;
  output = &out;
  transmit_clauses_set();
  transmit_assumptions();
  const int res = run_engine(false);
  clset = nullptr;
  return res;
}

int PicosatIncrementalWrapper::solve(BasicClauseSet& clauses, IntVector& assumps, IntVector& out,
                                     BasicClauseSet& core) {
  core_set = &core;
  const int res = solve(clauses, assumps, out);
  core_set = nullptr;
  return res;
}

int PicosatIncrementalWrapper::solve(std::vector<BasicClause*>& clauses, IntVector& assumps, IntVector& out) {
  cl_list = &clauses;
  assumptions = &assumps;
  output = &out;
  transmit_clauses_vect();
  transmit_assumptions();
  const int res = run_engine(true);
  cl_list = nullptr;
  return res;
}

int PicosatIncrementalWrapper::solve(std::vector<BasicClause*>& clauses, IntVector& assumps, IntVector& out,
                                     BasicClauseSet& core) {
  core_set = &core;
  const int res = solve(clauses, assumps, out);
  core_set = nullptr;
  return res;
}

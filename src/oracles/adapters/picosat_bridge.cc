// The loading and reading steps that the PicoSAT bridges share, and the
// one-shot bridge PicosatWrapper.
#include "oracles/adapters/picosat_bridge.hh"

#include <cstdio>
#include <cstdlib>

#include "clset/tool_abort.hh"
#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"

namespace picosat_bridge {

// Every literal is range-checked before the first picosat_add, so an oversized literal ends the
// run without leaving a half-loaded clause in the engine. The closing picosat_add(0) returns the
// engine's index of the clause.
int load_clause(const BasicClause& cl, ULINT& max_var) {
  for (LINT l : cl) picosat_adapter::engine_lit(l);
  for (LINT l : cl) {
    ::picosat_add(static_cast<int>(l));
    // Tracks the largest variable: for clause {3, -5} with max_var at 4, max_var becomes 5.
    const ULINT v = static_cast<ULINT>(l < 0 ? -l : l);
    if (v > max_var) max_var = v;
  }
  return ::picosat_add(0);
}

// The engine's index can lie past the end of by_index. For index 4 with two entries, the vector
// grows to five, and entries 2 and 3 stay null until their clauses arrive.
void load_and_record(BasicClause* cl, std::vector<BasicClause*>& by_index, ULINT& max_var) {
  const size_t index = static_cast<size_t>(load_clause(*cl, max_var));
  if (by_index.size() <= index) by_index.resize(index + 1, nullptr);
  by_index[index] = cl;
}

// The literal is range-checked before the engine is queried.
bool is_decision_lit(LINT lit) { return ::picosat_decision_lit(picosat_adapter::engine_lit(lit)) != 0; }

// Traces are switched on right after init, before any clause is added; the clausal core and the
// extended trace read in a run depend on them.
void init_engine_with_traces() {
  ::picosat_init();
  ::picosat_enable_trace_generation();
}

void set_run_phase() { ::picosat_set_global_default_phase(1); }

// Only grows, never shrinks; entry 0 stays unused because variables start at 1. For n = 5 a vector
// of three becomes six entries.
void grow_to(IntVector& v, ULINT n) {
  if (v.size() < n + 1) v.resize(n + 1, 0);
}

void fill_model(IntVector& model, ULINT max_var) {
  grow_to(model, max_var);
  for (ULINT v = 1; v <= max_var; ++v) model[v] = ::picosat_deref(static_cast<int>(v));
}

void fill_levels(IntVector& levels, ULINT max_var) {
  grow_to(levels, max_var);
  for (ULINT v = 1; v <= max_var; ++v) levels[v] = ::picosat_deref_level(static_cast<int>(v));
}

// Appends in the engine's index order, so the core follows the load order of the run.
void collect_core(const std::vector<BasicClause*>& by_index, std::vector<BasicClause*>& core) {
  for (size_t i = 0; i < by_index.size(); ++i)
    if (::picosat_coreclause(static_cast<int>(i)) != 0) core.push_back(by_index[i]);
}

// The file is closed here, so each call writes a complete file.
void print_cnf(const char* path) {
  FILE* f = picosat_adapter::open_for_print(path);
  ::picosat_print(f);
  std::fclose(f);
}

// For prefix "out" and count 3 the file is "out-f3.txt".
void write_trace(const char* prefix, LINT count) {
  const std::string name = std::string(prefix) + "-f" + stringit(static_cast<long>(count)) + ".txt";
  FILE* f = picosat_adapter::open_for_print(name.c_str());
  ::picosat_write_extended_trace(f);
  std::fclose(f);
}

// Exits with status 3 after the error line and does not return.
void invalid_outcome() {
  Error("Invalid SAT solver outcome. Contact author.");
  std::exit(3);
}

BasicClauseSet& need_clauses(BasicClauseSet* set) {
  if (set == nullptr) tool_abort("picosat bridge run without a clause set");
  return *set;
}

}  // namespace picosat_bridge

// Each call builds a fresh engine through start_run and resets it at the end. No clauses or
// learned state carry over, and the global engine is free for the next user. An answer of 20 fills
// the core and then writes a trace; 10 fills the model.
int PicosatWrapper::run_sat_solver() {
  BasicClauseSet& set = picosat_bridge::need_clauses(clset);
  picosat_bridge::start_run(set.begin(), set.end(), set.size(), cl_by_index, max_var);
  const int res = ::picosat_sat(-1);
  if (res == 20) {
    compute_unsat_core();
    if (trace_prefix != nullptr) print_trace();
  } else if (res == 10) {
    if (model != nullptr) picosat_bridge::fill_model(*model, max_var);
  } else {
    picosat_bridge::invalid_outcome();
  }
  ::picosat_reset();
  return res;
}

// The count is raised before writing, so the first file is numbered 1.
void PicosatWrapper::print_trace() {
  ++trace_count;
  picosat_bridge::write_trace(trace_prefix, trace_count);
}

void PicosatWrapper::compute_unsat_core() {
  if (core != nullptr) picosat_bridge::collect_core(cl_by_index, *core);
}

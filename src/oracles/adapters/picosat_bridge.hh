#pragma once
// PicoSAT bridges over the global build: PicosatWrapper solves one clause set
// per call on a fresh engine and can write the proof of an unsatisfiable
// answer to a numbered trace file. Also the helpers of the bridges: Error,
// stringit and BadConversion, and the loading and reading steps they share.
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "clset/basic_types.hh"
#include "clset/runtime_msgs.hh"

// The error line of the bridges and the clause-pointer wrappers: the sub-tool
// name, " ERROR: " and the message. The caller ends the process itself.
template <class T>
void Error(T message) {
  std::cout << XRT::get_stname() << " ERROR: " << message << '\n' << std::flush;
}

class BadConversion : public std::runtime_error {
 public:
  explicit BadConversion(const std::string& s) : std::runtime_error(s) {}
};

// A number in decimal, as in trace-file names.
template <class T>
std::string stringit(const T& value) {
  std::ostringstream out;
  if (!(out << value)) throw BadConversion("stringify(double)");
  return out.str();
}

namespace picosat_bridge {

// Hands the clause's literals to the engine and closes it; the engine's index
// of the clause. max_var grows to the largest |literal|. A literal the
// engine's 32-bit int cannot hold ends the run before any reaches the engine.
int load_clause(const BasicClause& cl, ULINT& max_var);
// load_clause, then the clause is entry `index` of by_index (grown with nulls).
void load_and_record(BasicClause* cl, std::vector<BasicClause*>& by_index, ULINT& max_var);
// The start of a one-shot run: a fresh engine with traces on, the clauses of
// [begin, end) (n of them) loaded and recorded, the global default phase 1.
void init_engine_with_traces();
void set_run_phase();
template <class It>
void start_run(It begin, It end, size_t n, std::vector<BasicClause*>& by_index, ULINT& max_var) {
  init_engine_with_traces();
  by_index.assign(n, nullptr);
  max_var = 0;
  for (It it = begin; it != end; ++it) load_and_record(*it, by_index, max_var);
  set_run_phase();
}
// Whether the engine decided the literal's variable.
bool is_decision_lit(LINT lit);
// Grows v to n + 1 entries (new entries 0) when shorter.
void grow_to(IntVector& v, ULINT n);
// model[v] = value of v for v = 1..max_var.
void fill_model(IntVector& model, ULINT max_var);
// levels[v] = decision level of v for v = 1..max_var.
void fill_levels(IntVector& levels, ULINT max_var);
// Appends the clauses of by_index that the engine's clausal core holds.
void collect_core(const std::vector<BasicClause*>& by_index, std::vector<BasicClause*>& core);
// The engine's clauses in DIMACS form into the file at path; a file that
// cannot be opened ends the run with its name.
void print_cnf(const char* path);
// The extended trace into prefix-f<count>.txt; same for a file that cannot be
// opened.
void write_trace(const char* prefix, LINT count);
// The error line for an engine answer other than 10 or 20, then status 3.
[[noreturn]] void invalid_outcome();
// The clause set of a run; a run without one ends with a clear error.
BasicClauseSet& need_clauses(BasicClauseSet* set);

}  // namespace picosat_bridge

class PicosatWrapper {
 public:
  void init() {}
  void reset() { cl_by_index.clear(); }
  bool is_dvar(LINT lit) { return picosat_bridge::is_decision_lit(lit); }
  void print_cnf(const char* path) { picosat_bridge::print_cnf(path); }
  void get_var_levels(IntVector& levels) { picosat_bridge::fill_levels(levels, max_var); }
  // One run over clset on a fresh engine: 10 or 20.
  int run_sat_solver();
  void print_trace();
  void compute_unsat_core();

  // Set by the creator before the first run; a null model or core is not
  // filled.
  BasicClauseSet* clset = nullptr;
  IntVector* model = nullptr;
  std::vector<BasicClause*>* core = nullptr;
  std::vector<BasicClause*> cl_by_index;  // the clause the engine numbered i in this run
  ULINT max_var = 0;
  const char* trace_prefix = nullptr;  // null: no trace files
  LINT trace_count = 0;                // number of the last trace file
};

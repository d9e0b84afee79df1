// Out-of-line parts of the adapter of "minisat" and "minisats".
#include "oracles/adapters/minisat_ll_wrapper.hh"

#include <string>

#include "clset/open_line.hh"
#include "clset/tool_abort.hh"

// Both base specialisations are compiled here; the header declares them extern so that other units
// reuse them.
template class MinisatFamilyLowLevelWrapper<Minisat22AdapterTraits, Minisat::Solver>;
template class MinisatFamilyLowLevelWrapper<Minisat22AdapterTraits, Minisat::SimpSolver>;

void Minisat22AdapterTraits::timing_line(LINT verbosity, bool start) {
  if (start ? verbosity <= 19 : verbosity <= 9) return;
  end_open_line();
  std::printf("c %sCPU Time: %g\n", start ? "Running SAT solver ..." : "Done running SAT solver... ",
              engine_adapter::user_cpu_time());
  std::fflush(stdout);
}

namespace minisat22_detail {

void check_ids(const char* op, const IntVector& ids, const BasicClauseSet& set) {
  // Extra identifiers are allowed; only a shortfall ends the run.
  if (ids.size() < set.size()) {
    std::string msg = std::string(op) + "(): fewer selector identifiers (" + std::to_string(ids.size()) +
                      ") than clauses (" + std::to_string(set.size()) + ").";
    tool_abort(msg.c_str());
  }
}

FILE* open_cnf(const char* path) {
  // Mode "w" truncates an existing file.
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) {
    std::string msg = std::string("cannot open file '") + path + "' for writing the CNF.";
    tool_abort(msg.c_str());
  }
  return f;
}

}  // namespace minisat22_detail

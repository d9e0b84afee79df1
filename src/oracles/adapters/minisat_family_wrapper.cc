// Out-of-line parts of the adapter base shared by the MiniSat-family engines.
#include "oracles/adapters/minisat_family_wrapper.hh"

#include <string>

namespace minisat_family_detail {

void out_of_memory(const char* name) {
  std::string msg = std::string("the ") + name + " SAT solver ran out of memory.";
  tool_abort(msg.c_str());
}

void variable_out_of_range(const char* name, ULINT var) {
  std::string msg = "variable " + std::to_string(var) + " is too large for the " + name +
                    " SAT solver (largest: " + std::to_string(engine_adapter::kMaxEngineVar) + ").";
  tool_abort(msg.c_str());
}

}  // namespace minisat_family_detail

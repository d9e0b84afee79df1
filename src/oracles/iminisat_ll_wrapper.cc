/*
 * Defines the two errors that end the run for the IMinisat adapters, and instantiates the adapter
 * template once each for IMinisat::Solver and IMinisat::SimpSolver, matching the extern
 * declarations of the header.
 */
#include "oracles/iminisat_ll_wrapper.hh"

#include <string>

namespace iminisat_adapter_detail {

void out_of_memory() { tool_abort("the iminisat SAT solver ran out of memory."); }

// For example, var 2000000000 is above kMaxEngineVar (2^30-1 = 1073741823), and the message names
// both numbers.
void variable_out_of_range(ULINT var) {
  std::string msg = "variable " + std::to_string(var) + " is too large for the iminisat SAT solver (largest: " +
                    std::to_string(engine_adapter::kMaxEngineVar) + ").";
  tool_abort(msg.c_str());
}

}  // namespace iminisat_adapter_detail

template class IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;
template class IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>;

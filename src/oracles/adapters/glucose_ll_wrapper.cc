// Out-of-line parts of the adapter of "glucose", "glucoses", "glucose-i" and "glucoses-i".
#include "oracles/adapters/glucose_ll_wrapper.hh"

#include <string>

namespace glucose_adapter_detail {

void out_of_memory() { tool_abort("out of memory in the Glucose SAT engine"); }

void variable_out_of_range(ULINT var) {
  std::string msg = "variable " + std::to_string(var) + " is beyond the largest variable of the Glucose SAT engine (" +
                    std::to_string(engine_adapter::kMaxEngineVar) + ")";
  tool_abort(msg.c_str());
}

}  // namespace glucose_adapter_detail

// The four adapters are built here once.
template class Glucose30LowLevelWrapperTmpl<Glucose::Solver>;
template class Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver>;
template class Glucose30iLowLevelWrapperTmpl<Glucose30i::Solver>;
template class Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>;

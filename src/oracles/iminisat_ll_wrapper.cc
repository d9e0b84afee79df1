#include "oracles/iminisat_ll_wrapper.hh"

#include <sys/resource.h>

#include <string>

namespace iminisat_adapter_detail {

double user_cpu_time() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec) + static_cast<double>(ru.ru_utime.tv_usec) / 1000000.0;
}

void out_of_memory() { tool_abort("the iminisat SAT solver ran out of memory."); }

void variable_out_of_range(ULINT var) {
  std::string msg = "variable " + std::to_string(var) + " is too large for the iminisat SAT solver (largest: " +
                    std::to_string(kMaxEngineVar) + ").";
  tool_abort(msg.c_str());
}

}  // namespace iminisat_adapter_detail

template class IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;
template class IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>;

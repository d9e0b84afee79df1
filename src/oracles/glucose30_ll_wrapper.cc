/*
 * Holds the out-of-line helpers of the Glucose adapters, which are user CPU timing and the two
 * errors that end the run. It also instantiates the four adapter templates once, for the plain and
 * simplifying engines of Glucose and Glucose30i.
 */
#include "oracles/glucose30_ll_wrapper.hh"

#include <sys/resource.h>

#include <string>

namespace glucose_adapter_detail {

// Adds the seconds and microseconds of user time; for example 2 s and 500000 µs give 2.5.
double user_cpu_time() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec) + static_cast<double>(ru.ru_utime.tv_usec) / 1000000.0;
}

void out_of_memory() { tool_abort("out of memory in the Glucose SAT engine"); }

// The message is assembled in a std::string first because tool_abort is handed a C string.
void variable_out_of_range(ULINT var) {
  std::string msg = "variable " + std::to_string(var) + " is beyond the largest variable of the Glucose SAT engine (" +
                    std::to_string(kMaxEngineVar) + ")";
  tool_abort(msg.c_str());
}

}  // namespace glucose_adapter_detail

// The four adapters are built here once.
template class Glucose30LowLevelWrapperTmpl<Glucose::Solver>;
template class Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver>;
template class Glucose30iLowLevelWrapperTmpl<Glucose30i::Solver>;
template class Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>;

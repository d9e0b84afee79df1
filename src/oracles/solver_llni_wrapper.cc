// Out-of-line helpers of the non-incremental oracle interface: the timing
// lines around an engine call.
#include "oracles/solver_llni_wrapper.hh"

#include <cstdio>

#include "clset/open_line.hh"
#include "oracles/engine_adapter.hh"

void SATSolverLowLevelNonIncrWrapper::report_sat_call(bool start) const {
  if (verbosity <= 9) return;
  end_open_line();
  std::printf("c %sCPU Time: %g\n", start ? "Running SAT solver ..." : "Done running SAT solver ... ",
              engine_adapter::user_cpu_time());
  std::fflush(stdout);
}

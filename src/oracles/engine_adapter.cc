// Shared adapter machinery: run bookkeeping, the memory guard for new engine
// variables, and copying models and cores out of an engine.
#include "oracles/engine_adapter.hh"

#include <sys/resource.h>

#include <cstdio>

#include "clset/open_line.hh"

namespace engine_adapter {

double user_cpu_time() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec) + static_cast<double>(ru.ru_utime.tv_usec) / 1000000.0;
}

}  // namespace engine_adapter

void EngineAdapter::report_call_start() const {
  if (verbosity > 9) {
    end_open_line();
    std::printf("c Running SAT solver ...CPU Time: %g\n", engine_adapter::user_cpu_time());
    std::fflush(stdout);
  }
}

void EngineAdapter::report_call_done() const {
  if (verbosity > 9) {
    end_open_line();
    std::printf("c Done running SAT solver ... CPU Time: %g\n", engine_adapter::user_cpu_time());
    std::fflush(stdout);
  }
}

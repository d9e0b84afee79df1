// SATSolverFactory: the clause-pointer wrappers by solver name and mode. No
// such wrapper is part of this build, so every name ends the run.
#include "oracles/solver_factory.hh"

#include <string>

#include "clset/tool_abort.hh"

namespace {

[[noreturn]] void not_available(const char* name) {
  std::string msg = std::string("SAT solver '") + name + "' is not available in this build";
  tool_abort(msg.c_str());
}

}  // namespace

SATSolverWrapper* SATSolverFactory::instance(SATSolverConfig& config) {
  if (cached != nullptr) return cached;
  return keep_new(config, [&config]() -> SATSolverWrapper* {
    if (config.get_incr_mode()) {
      if (config.chk_sat_solver("picosat")) not_available("picosat");  // PicosatWrapperIncr
      // The name is accepted here but no clause-pointer wrapper exists for it.
      if (config.chk_sat_solver("minisat")) tool_abort("SAT solver 'minisat' has no clause-pointer wrapper");
      tool_abort("Invalid incremental SAT solver selection in factory");
    }
    if (!config.chk_sat_solver("picosat")) tool_abort("Invalid non-incremental SAT solver selection in factory");
    not_available("picosat");  // PicosatWrapperNonIncr
  });
}

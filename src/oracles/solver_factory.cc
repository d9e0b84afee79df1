// SATSolverFactory: the clause-pointer wrappers by solver name and mode.
#include "oracles/solver_factory.hh"

#include "clset/tool_abort.hh"
#include "oracles/adapters/picosat_wrapper_incr.hh"
#include "oracles/adapters/picosat_wrapper_nonincr.hh"

SATSolverWrapper* SATSolverFactory::instance(SATSolverConfig& config) {
  if (cached != nullptr) return cached;
  return keep_new(config, [this, &config]() -> SATSolverWrapper* {
    if (config.get_incr_mode()) {
      if (config.chk_sat_solver("picosat")) return new PicosatWrapperIncr(idmgr);
      // The name is accepted here but no clause-pointer wrapper exists for it.
      if (config.chk_sat_solver("minisat")) tool_abort("SAT solver 'minisat' has no clause-pointer wrapper");
      tool_abort("Invalid incremental SAT solver selection in factory");
    }
    if (!config.chk_sat_solver("picosat")) tool_abort("Invalid non-incremental SAT solver selection in factory");
    return new PicosatWrapperNonIncr(idmgr);
  });
}

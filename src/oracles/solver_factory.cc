#include "oracles/solver_factory.hh"

#include <string>

#include "clset/tool_abort.hh"

SATSolverFactory::Builder SATSolverFactory::builder_override = nullptr;

namespace {

[[noreturn]] void not_available(const char* name) {
  std::string msg = std::string("SAT solver '") + name + "' is not available in this build";
  tool_abort(msg.c_str());
}

}  // namespace

SATSolverFactory::~SATSolverFactory() {
  delete cached;
  cached = nullptr;
}

SATSolverWrapper* SATSolverFactory::instance(SATSolverConfig& config) {
  if (cached != nullptr) return cached;

  SATSolverWrapper* wrapper = nullptr;
  if (builder_override != nullptr) {
    wrapper = builder_override(idmgr, config);
  } else if (config.get_incr_mode()) {
    if (config.chk_sat_solver("picosat")) not_available("picosat");  // PicosatWrapperIncr
    // The name is accepted here but no clause-pointer wrapper exists for it.
    if (config.chk_sat_solver("minisat")) tool_abort("SAT solver 'minisat' has no clause-pointer wrapper");
    tool_abort("Invalid incremental SAT solver selection in factory");
  } else {
    if (!config.chk_sat_solver("picosat")) tool_abort("Invalid non-incremental SAT solver selection in factory");
    not_available("picosat");  // PicosatWrapperNonIncr
  }
  cached = wrapper;
  cached->verbosity = config.get_verbosity();
  return cached;
}

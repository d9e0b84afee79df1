#include "oracles/solver_llni_factory.hh"

#include <string>

#include "frontend/tool_abort.hh"

SATSolverLLNIFactory::Builder SATSolverLLNIFactory::builder_override = nullptr;

namespace {

// The solver names, in the order they are tested; none of their adapters is
// part of this build yet.
const char* const kSolvers[] = {
    "minisat-hmuc",  // MinisatHMUCLowLevelNonIncrWrapper
    "picosat",       // PicosatLowLevelNonIncrWrapper
    "picosat935",    // Picosat935LowLevelNonIncrWrapper
};

}  // namespace

SATSolverLLNIFactory::~SATSolverLLNIFactory() {
  delete instance;
  instance = nullptr;
}

SATSolverLowLevelNonIncrWrapper* SATSolverLLNIFactory::instance_ptr(SATSolverConfig& config) {
  if (instance != nullptr) return instance;
  if (config.get_incr_mode()) tool_abort("Invalid SAT solver selection in factory: must be non-incremental.");

  SATSolverLowLevelNonIncrWrapper* adapter = nullptr;
  if (builder_override != nullptr) {
    adapter = builder_override(idmgr, config);
  } else {
    for (const char* name : kSolvers) {
      if (!config.chk_sat_solver(name)) continue;
      std::string msg = std::string("SAT solver '") + name + "' is not available in this build";
      tool_abort(msg.c_str());
    }
    tool_abort("Invalid SAT solver selection in factory: unsupported solver.");
  }
  instance = adapter;
  instance->verbosity = static_cast<LINT>(config.get_verbosity());
  return instance;
}

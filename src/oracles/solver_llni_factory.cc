#include "oracles/solver_llni_factory.hh"

#include <string>

#include "clset/tool_abort.hh"
#include "oracles/adapters/minisat_hmuc_llni_wrapper.hh"
#include "oracles/factory_entry.hh"

SATSolverLLNIFactory::Builder SATSolverLLNIFactory::builder_override = nullptr;

namespace {

using SolverEntry = FactoryEntry<SATSolverLowLevelNonIncrWrapper>;

// The solver names, in the order they are tested.
const SolverEntry kSolvers[] = {
    {"minisat-hmuc", make_adapter<SATSolverLowLevelNonIncrWrapper, MinisatHMUCLowLevelNonIncrWrapper>},
    {"picosat", nullptr},     // PicosatLowLevelNonIncrWrapper
    {"picosat935", nullptr},  // Picosat935LowLevelNonIncrWrapper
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
    adapter = build_from_table(kSolvers, config, idmgr, "Invalid SAT solver selection in factory: unsupported solver.");
  }
  instance = adapter;
  instance->verbosity = static_cast<LINT>(config.get_verbosity());
  return instance;
}

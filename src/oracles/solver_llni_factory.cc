// SATSolverLLNIFactory: the table of non-incremental solver names and the
// adapter class each one builds.
#include "oracles/solver_llni_factory.hh"

#include "clset/tool_abort.hh"
#include "oracles/adapters/minisat_hmuc_llni_wrapper.hh"
#include "oracles/adapters/picosat935_llni_wrapper.hh"
#include "oracles/adapters/picosat_llni_wrapper.hh"
#include "oracles/factory_entry.hh"

namespace {

using SolverEntry = FactoryEntry<SATSolverLowLevelNonIncrWrapper>;

// The solver names, in the order they are tested.
const SolverEntry kSolvers[] = {
    {"minisat-hmuc", make_adapter<SATSolverLowLevelNonIncrWrapper, MinisatHMUCLowLevelNonIncrWrapper>},
    {"picosat", make_adapter<SATSolverLowLevelNonIncrWrapper, PicosatLowLevelNonIncrWrapper>},
    {"picosat935", make_adapter<SATSolverLowLevelNonIncrWrapper, Picosat935LowLevelNonIncrWrapper>},
};

}  // namespace

SATSolverLowLevelNonIncrWrapper* SATSolverLLNIFactory::instance_ptr(SATSolverConfig& config) {
  if (instance != nullptr) return instance;
  if (config.get_incr_mode()) tool_abort("Invalid SAT solver selection in factory: must be non-incremental.");
  return keep_new(config, [&] {
    return build_from_table(kSolvers, config, idmgr, "Invalid SAT solver selection in factory: unsupported solver.");
  });
}

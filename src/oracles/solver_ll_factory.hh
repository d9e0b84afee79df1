#pragma once
// Maps a solver name to a new adapter and owns it (one adapter per factory).
#include "clset/vid_manager.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_ll_wrapper.hh"

class SATSolverLLFactory {
 public:
  explicit SATSolverLLFactory(IDManager& imgr) : idmgr(imgr) {}
  virtual ~SATSolverLLFactory();
  SATSolverLLFactory(const SATSolverLLFactory&) = delete;
  SATSolverLLFactory& operator=(const SATSolverLLFactory&) = delete;

  // The cached adapter, or a new one for the configured solver name. Ends the
  // run through tool_abort for a name that matches no adapter.
  SATSolverLowLevelWrapper* instance_ptr(SATSolverConfig& config);
  SATSolverLowLevelWrapper& instance_ref(SATSolverConfig& config) { return *instance_ptr(config); }

  // Test seam: when set, every new adapter is built by this function instead
  // of by solver name (unit tests plug in a small reference oracle).
  using Builder = SATSolverLowLevelWrapper* (*)(IDManager&, SATSolverConfig&);
  static Builder builder_override;

  IDManager& idmgr;
  SATSolverLowLevelWrapper* instance = nullptr;
};

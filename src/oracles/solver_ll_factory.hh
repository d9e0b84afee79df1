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

  SATSolverLowLevelWrapper* instance_ptr(SATSolverConfig& config);
  SATSolverLowLevelWrapper& instance_ref(SATSolverConfig& config) { return *instance_ptr(config); }

  IDManager& idmgr;
  SATSolverLowLevelWrapper* instance = nullptr;
};

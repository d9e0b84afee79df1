#pragma once
// Maps a solver name and the incremental mode to a new clause-pointer
// wrapper and owns it (one wrapper per factory).
#include "clset/vid_manager.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_wrapper.hh"

class SATSolverFactory {
 public:
  explicit SATSolverFactory(IDManager& imgr) : idmgr(imgr) {}
  virtual ~SATSolverFactory();
  SATSolverFactory(const SATSolverFactory&) = delete;
  SATSolverFactory& operator=(const SATSolverFactory&) = delete;

  // The cached wrapper, or a new one for the configured solver name and mode.
  // Ends the run through tool_abort for a name that has no wrapper.
  SATSolverWrapper* instance(SATSolverConfig& config);

  // Test seam: when set, every new wrapper is built by this function instead
  // of by solver name.
  using Builder = SATSolverWrapper* (*)(IDManager&, SATSolverConfig&);
  static Builder builder_override;

  IDManager& idmgr;
  SATSolverWrapper* cached = nullptr;
};

#pragma once
// Maps a solver name to a new non-incremental adapter and owns it (one
// adapter per factory). The factory makes no engine: the caller calls
// init_solver before adding clauses.
#include "clset/vid_manager.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_llni_wrapper.hh"

class SATSolverLLNIFactory {
 public:
  explicit SATSolverLLNIFactory(IDManager& imgr) : idmgr(imgr) {}
  virtual ~SATSolverLLNIFactory();
  SATSolverLLNIFactory(const SATSolverLLNIFactory&) = delete;
  SATSolverLLNIFactory& operator=(const SATSolverLLNIFactory&) = delete;

  // The cached adapter, or a new one for the configured solver name. Ends the
  // run through tool_abort for an incremental configuration or a name that
  // matches no adapter.
  SATSolverLowLevelNonIncrWrapper* instance_ptr(SATSolverConfig& config);

  // Test seam: when set, every new adapter is built by this function instead
  // of by solver name.
  using Builder = SATSolverLowLevelNonIncrWrapper* (*)(IDManager&, SATSolverConfig&);
  static Builder builder_override;

  IDManager& idmgr;
  SATSolverLowLevelNonIncrWrapper* instance = nullptr;
};

#pragma once
// SATSolverSLSFactory: builds the one stochastic-local-search oracle (over
// the UBCSAT engine, whose state is process-wide) and caches it.
#include "oracles/adapters/ubcsat12_sls_wrapper.hh"
#include "oracles/solver_config.hh"

class SATSolverSLSFactory {
 public:
  explicit SATSolverSLSFactory(IDManager& imgr) : idmgr(imgr) {}
  SATSolverSLSFactory(const SATSolverSLSFactory&) = delete;
  SATSolverSLSFactory& operator=(const SATSolverSLSFactory&) = delete;

  // The cached wrapper, or a new one with the configuration's verbosity.
  // Throws std::logic_error while another wrapper lives. The factory does
  // not own the wrapper: its user destroys it.
  Ubcsat12SLSWrapper* instance_ptr(SATSolverConfig& config);

  IDManager& idmgr;
  Ubcsat12SLSWrapper* cached = nullptr;
};

#pragma once
// SATSolverFactory: maps a solver name and the incremental mode to a new
// clause-pointer wrapper and owns it (one wrapper per factory, kept in
// `cached`).
#include "oracles/factory_base.hh"
#include "oracles/solver_wrapper.hh"

class SATSolverFactory : public OracleFactoryBase<SATSolverWrapper, FactoryCachedSlot<SATSolverWrapper>> {
 public:
  using OracleFactoryBase::OracleFactoryBase;

  // The cached wrapper, or a new one for the configured solver name and mode.
  // Ends the run through tool_abort for a name that has no wrapper.
  SATSolverWrapper* instance(SATSolverConfig& config);
};

#pragma once
// SATSolverLLNIFactory: maps a solver name to a new non-incremental adapter
// and owns it (one adapter per factory, kept in `instance`). The factory
// makes no engine: the caller calls init_solver before adding clauses.
#include "oracles/factory_base.hh"
#include "oracles/solver_llni_wrapper.hh"

class SATSolverLLNIFactory : public OracleFactoryBase<SATSolverLowLevelNonIncrWrapper,
                                                      FactoryInstanceSlot<SATSolverLowLevelNonIncrWrapper>> {
 public:
  using OracleFactoryBase::OracleFactoryBase;

  // The cached adapter, or a new one for the configured solver name. Ends the
  // run through tool_abort for an incremental configuration or a name that
  // matches no adapter.
  SATSolverLowLevelNonIncrWrapper* instance_ptr(SATSolverConfig& config);
};

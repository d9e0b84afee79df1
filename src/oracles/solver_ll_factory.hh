#pragma once
// SATSolverLLFactory: maps a solver name to a new incremental adapter and
// owns it (one adapter per factory, kept in `instance`).
#include <vector>

#include "oracles/factory_base.hh"
#include "oracles/solver_ll_wrapper.hh"

class SATSolverLLFactory
    : public OracleFactoryBase<SATSolverLowLevelWrapper, FactoryInstanceSlot<SATSolverLowLevelWrapper>> {
 public:
  using OracleFactoryBase::OracleFactoryBase;

  // The cached adapter, or a new one for the configured solver name. Ends the
  // run through tool_abort for a name that matches no adapter.
  SATSolverLowLevelWrapper* instance_ptr(SATSolverConfig& config);
  SATSolverLowLevelWrapper& instance_ref(SATSolverConfig& config) { return *instance_ptr(config); }

  // The solver names it knows, in the order of its table.
  static std::vector<const char*> solver_names();
};

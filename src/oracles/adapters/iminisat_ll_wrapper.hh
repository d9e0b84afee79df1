#pragma once
// Incremental oracle adapters over the IMinisat engine:
//   "iminisat"   IMinisatLowLevelWrapperTmpl<IMinisat::Solver>
//   "iminisats"  IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>
// The MiniSat-family adapter (minisat_family_wrapper.hh) with IMinisat's
// verbosity rule; activities, polarities and clauses are not exported.
#include "engines/iminisat/SimpSolver.hh"
#include "engines/iminisat/Solver.hh"
#include "oracles/adapters/minisat_family_wrapper.hh"

struct IMinisatAdapterTraits {
  TV_MINISAT_FAMILY_TRAITS_BODY(IMinisat, "iminisat")
  // Engine statistics from verbosity 20 on, also for a replaced engine.
  static int run_verbosity(LINT v) { return v > 19 ? 1 : 0; }
  static int reset_verbosity(LINT v) { return run_verbosity(v); }
  static constexpr bool kReadsEngineState = false;
};

template <class S>
class IMinisatLowLevelWrapperTmpl : public MinisatFamilyLowLevelWrapper<IMinisatAdapterTraits, S> {
 public:
  using MinisatFamilyLowLevelWrapper<IMinisatAdapterTraits, S>::MinisatFamilyLowLevelWrapper;
};

extern template class MinisatFamilyLowLevelWrapper<IMinisatAdapterTraits, IMinisat::Solver>;
extern template class MinisatFamilyLowLevelWrapper<IMinisatAdapterTraits, IMinisat::SimpSolver>;

using IMinisatLowLevelWrapper = IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;
using IMinisatSLowLevelWrapper = IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>;

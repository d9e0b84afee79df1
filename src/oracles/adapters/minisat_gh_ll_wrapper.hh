#pragma once
// Incremental oracle adapters over the MinisatGH engine:
//   "minisat-gh"   MinisatGHLowLevelWrapperTmpl<MinisatGH::Solver>
//   "minisat-ghs"  MinisatGHLowLevelWrapperTmpl<MinisatGH::SimpSolver>
// The MiniSat-family adapter (minisat_family_wrapper.hh) that also exports
// the engine's activities, saved phases and clauses.
#include "engines/minisat-gh/SimpSolver.hh"
#include "engines/minisat-gh/Solver.hh"
#include "oracles/adapters/minisat_family_wrapper.hh"

struct MinisatGHAdapterTraits {
  TV_MINISAT_FAMILY_TRAITS_BODY(MinisatGH, "minisat-gh")
  // Engine statistics from verbosity 21 on; a replaced engine prints them
  // from verbosity 6 on until the next run.
  static int run_verbosity(LINT v) { return v >= 21 ? 5 : 0; }
  static int reset_verbosity(LINT v) { return v >= 6 ? 5 : 0; }
  static constexpr bool kReadsEngineState = true;
};

template <class S>
class MinisatGHLowLevelWrapperTmpl : public MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, S> {
 public:
  using MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, S>::MinisatFamilyLowLevelWrapper;
};

extern template class MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, MinisatGH::Solver>;
extern template class MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, MinisatGH::SimpSolver>;

using MinisatGHLowLevelWrapper = MinisatGHLowLevelWrapperTmpl<MinisatGH::Solver>;
using MinisatGHSLowLevelWrapper = MinisatGHLowLevelWrapperTmpl<MinisatGH::SimpSolver>;

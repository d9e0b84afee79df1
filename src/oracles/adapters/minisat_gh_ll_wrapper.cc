// Out-of-line parts of the adapter of "minisat-gh" and "minisat-ghs".
#include "oracles/adapters/minisat_gh_ll_wrapper.hh"

template class MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, MinisatGH::Solver>;
template class MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, MinisatGH::SimpSolver>;

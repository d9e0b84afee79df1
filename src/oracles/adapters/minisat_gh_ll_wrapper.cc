#include "oracles/adapters/minisat_gh_ll_wrapper.hh"

template class MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, MinisatGH::Solver>;
template class MinisatFamilyLowLevelWrapper<MinisatGHAdapterTraits, MinisatGH::SimpSolver>;

// Out-of-line parts of the adapters of "iminisat" and "iminisats".
#include "oracles/adapters/iminisat_ll_wrapper.hh"

template class MinisatFamilyLowLevelWrapper<IMinisatAdapterTraits, IMinisat::Solver>;
template class MinisatFamilyLowLevelWrapper<IMinisatAdapterTraits, IMinisat::SimpSolver>;

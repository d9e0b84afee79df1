// Out-of-line parts of the basic Glucose adapter (reached by no solver name; see its header).
#include "oracles/adapters/glucose_basic_ll_wrapper.hh"

// The reduced Glucose adapter over both engine classes, compiled once here.

template class Glucose22LowLevelWrapperTmpl<Glucose::Solver>;
template class Glucose22LowLevelWrapperTmpl<Glucose::SimpSolver>;

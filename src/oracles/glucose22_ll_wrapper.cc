/*
 * Instantiates the adapter template once each for Glucose::Solver and Glucose::SimpSolver.
 */
#include "oracles/glucose22_ll_wrapper.hh"

template class Glucose22LowLevelWrapperTmpl<Glucose::Solver>;
template class Glucose22LowLevelWrapperTmpl<Glucose::SimpSolver>;

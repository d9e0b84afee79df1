// Out-of-line parts of the incremental adapter of "minisat-hmuc".
#include "oracles/adapters/minisat_hmuc_ll_wrapper.hh"

#include "clset/tool_abort.hh"

template class MinisatFamilyLowLevelWrapper<MinisatHMUCAdapterTraits, MinisatHMUC::SimpSolver>;

namespace {
// Ends the run before the base builds an engine.
IDManager& refuse(IDManager& imgr) {
  tool_abort("minisat-hmuc incremental wrapper is broken (assumptions are not supported in the solver)");
  return imgr;
}
}  // namespace

MinisatHMUCLowLevelWrapper::MinisatHMUCLowLevelWrapper(IDManager& imgr) : MinisatFamilyLowLevelWrapper(refuse(imgr)) {}

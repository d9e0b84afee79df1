// Out-of-line parts of the incremental adapter of "minisat-hmuc".
#include "oracles/adapters/minisat_hmuc_ll_wrapper.hh"

#include <cstdio>

#include "clset/tool_abort.hh"
#include "oracles/engine_adapter.hh"

template class MinisatFamilyLowLevelWrapper<MinisatHMUCAdapterTraits, MinisatHMUC::SimpSolver>;

namespace {
// Ends the run before the base builds an engine.
IDManager& refuse(IDManager& imgr) {
  tool_abort("minisat-hmuc incremental wrapper is broken (assumptions are not supported in the solver)");
  return imgr;
}
}  // namespace

MinisatHMUCLowLevelWrapper::MinisatHMUCLowLevelWrapper(IDManager& imgr) : MinisatFamilyLowLevelWrapper(refuse(imgr)) {}

int MinisatHMUCLowLevelWrapper::preprocess(bool turn_off) {
  std::printf("WARN: preprocessing in minisat-hmuc has not been tested\n");
  std::fflush(stdout);
  solver->verbosity = verbosity >= 6 ? 5 : 0;
  const bool ok = guarded([&] { return solver->eliminate(turn_off); });
  return ok ? 0 : SAT_False;
}

// A variable beyond the engine's range is refused rather than cut to a
// wrong literal.
void MinisatHMUCLowLevelWrapper::set_assumption(ULINT var, LINT positive) {
  if (var > engine_adapter::kMaxEngineVar) MinisatHMUCAdapterTraits::variable_out_of_range(var);
  guarded([&] { assump_buf.push(MinisatHMUC::mkLit(static_cast<int>(var), positive == 0)); });
}

void MinisatHMUCLowLevelWrapper::set_assumptions(IntVector& lits) {
  for (LINT l : lits) set_assumption(engine_adapter::lit_var(l), l >= 0 ? 1 : 0);
}

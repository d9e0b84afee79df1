// PicosatWrapperExt: one run that answers a model with the decision level of
// every variable.
#include "oracles/adapters/picosat_wrapper_ext.hh"

#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"

int PicosatWrapperExt::run_sat_solver() {
  BasicClauseSet& set = picosat_bridge::need_clauses(clset);
  picosat_bridge::start_run(set.begin(), set.end(), set.size(), cl_by_index, max_var);
  const int res = ::picosat_sat(-1);
  if (res == 10) {
    if (model != nullptr) picosat_bridge::fill_model(*model, max_var);
    if (levels != nullptr) picosat_bridge::fill_levels(*levels, max_var);
  } else if (res != 20) {
    picosat_bridge::invalid_outcome();
  }
  ::picosat_reset();
  return res;
}

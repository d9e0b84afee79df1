// The "picosat935" non-incremental adapter: how it reaches the global build,
// and the instance counter that keeps it to one live adapter.
#include "oracles/adapters/picosat935_llni_wrapper.hh"

#include "engines/picosat/picosat/picosat.hh"

namespace {
int _instance_count = 0;
}  // namespace

using E = PicosatGlobalNonIncrEngine;
E::Handle E::create() {
  ::picosat_init();
  return nullptr;
}
void E::destroy(Handle) { ::picosat_reset(); }
void E::enable_trace_generation(Handle) { ::picosat_enable_trace_generation(); }
int E::sat(Handle, int limit) { return ::picosat_sat(limit); }
int E::deref(Handle, int lit) { return ::picosat_deref(lit); }
int E::coreclause(Handle, int i) { return ::picosat_coreclause(i); }
int E::variables(Handle) { return ::picosat_variables(); }
int E::added_original_clauses(Handle) { return ::picosat_added_original_clauses(); }
void E::set_default_phase_lit(Handle, int lit, int phase) { ::picosat_set_default_phase_lit(lit, phase); }
void E::set_global_default_phase(Handle, int phase) { ::picosat_set_global_default_phase(phase); }
void E::set_seed(Handle, unsigned seed) { ::picosat_set_seed(seed); }
void E::set_verbosity(Handle, int v) { ::picosat_set_verbosity(v); }
int E::add(Handle, int lit) { return ::picosat_add(lit); }
void E::print(Handle, FILE* f) { ::picosat_print(f); }
void E::remove_learned(Handle, unsigned percent) { ::picosat_remove_learned(percent); }
void E::reset_phases(Handle) { ::picosat_reset_phases(); }
void E::reset_scores(Handle) { ::picosat_reset_scores(); }

Picosat935LowLevelNonIncrWrapper::Picosat935LowLevelNonIncrWrapper(IDManager& imgr)
    : PicosatLowLevelNonIncrWrapperTmpl(imgr) {
  if (_instance_count != 0) tool_abort("picosat935(ni) solver is non-reentrant, cannot have more than one instance.");
  _instance_count = 1;
}

Picosat935LowLevelNonIncrWrapper::~Picosat935LowLevelNonIncrWrapper() { _instance_count--; }

template class PicosatLowLevelNonIncrWrapperTmpl<PicosatGlobalNonIncrEngine>;

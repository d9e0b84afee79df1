// The "picosat935" adapter over the global PicoSAT build, with the instance
// counter that keeps it to one live adapter.
#include "oracles/adapters/picosat935_ll_wrapper.hh"

#include "engines/picosat/picosat/picosat.hh"

namespace {
int _instance_count = 0;
}  // namespace

using E = PicosatGlobalAdapterEngine;
E::Handle E::create() {
  if (_instance_count != 0) tool_abort("picosat935(ni) solver is non-reentrant, cannot have more than one instance.");
  _instance_count = 1;
  ::picosat_init();
  return nullptr;
}
void E::destroy(Handle) {
  ::picosat_reset();
  _instance_count--;
}
void E::assume(Handle, int lit) { ::picosat_assume(lit); }
int E::sat(Handle, int limit) { return ::picosat_sat(limit); }
int E::deref(Handle, int lit) { return ::picosat_deref(lit); }
int E::failed_assumption(Handle, int lit) { return ::picosat_failed_assumption(lit); }
int E::variables(Handle) { return ::picosat_variables(); }
int E::added_original_clauses(Handle) { return ::picosat_added_original_clauses(); }
void E::set_default_phase_lit(Handle, int lit, int phase) { ::picosat_set_default_phase_lit(lit, phase); }
void E::set_global_default_phase(Handle, int phase) { ::picosat_set_global_default_phase(phase); }
void E::set_seed(Handle, unsigned seed) { ::picosat_set_seed(seed); }
void E::set_verbosity(Handle, int v) { ::picosat_set_verbosity(v); }
void E::add(Handle, int lit) { ::picosat_add(lit); }
void E::remove_learned(Handle, unsigned percent) { ::picosat_remove_learned(percent); }
void E::reset_phases(Handle) { ::picosat_reset_phases(); }
void E::reset_scores(Handle) { ::picosat_reset_scores(); }

Picosat935LowLevelWrapper::Picosat935LowLevelWrapper(IDManager& imgr) : PicosatLowLevelWrapperTmpl(imgr) {}

// A file that cannot be opened ends the run with its name instead of handing
// the engine a null stream.
void Picosat935LowLevelWrapper::print_cnf(const char* path) {
  FILE* f = picosat_adapter::open_for_print(path);
  ::picosat_print(f);
  std::fclose(f);
}

template class PicosatLowLevelWrapperTmpl<PicosatGlobalAdapterEngine>;

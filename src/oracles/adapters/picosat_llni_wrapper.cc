// The "picosat" non-incremental adapter: how it reaches Picosat954TR.
#include "oracles/adapters/picosat_llni_wrapper.hh"

#include "engines/picosat/picosat-tr/picosat-tr.hh"

namespace {
// The opaque handle is the Picosat954TR manager itself.
Picosat954TR::PicoSAT* mgr(void* h) { return static_cast<Picosat954TR::PicoSAT*>(h); }
}  // namespace

using E = Picosat954TRNonIncrEngine;
// Each create gives a separate Picosat954TR manager; the members below forward one call each to
// it.
E::Handle E::create() { return Picosat954TR::picosat_init(); }
void E::destroy(Handle h) { Picosat954TR::picosat_reset(mgr(h)); }
void E::enable_trace_generation(Handle h) { Picosat954TR::picosat_enable_trace_generation(mgr(h)); }
int E::sat(Handle h, int limit) { return Picosat954TR::picosat_sat(mgr(h), limit); }
int E::deref(Handle h, int lit) { return Picosat954TR::picosat_deref(mgr(h), lit); }
int E::coreclause(Handle h, int i) { return Picosat954TR::picosat_coreclause(mgr(h), i); }
int E::variables(Handle h) { return Picosat954TR::picosat_variables(mgr(h)); }
int E::added_original_clauses(Handle h) { return Picosat954TR::picosat_added_original_clauses(mgr(h)); }
void E::set_default_phase_lit(Handle h, int lit, int phase) {
  Picosat954TR::picosat_set_default_phase_lit(mgr(h), lit, phase);
}
void E::set_global_default_phase(Handle h, int phase) {
  Picosat954TR::picosat_set_global_default_phase(mgr(h), phase);
}
void E::set_seed(Handle h, unsigned seed) { Picosat954TR::picosat_set_seed(mgr(h), seed); }
void E::set_verbosity(Handle h, int v) { Picosat954TR::picosat_set_verbosity(mgr(h), v); }
// Returns the engine's answer to picosat_add. For the closing 0 that answer is the clause's index,
// which the adapter uses as the key of cl_table.
int E::add(Handle h, int lit) { return Picosat954TR::picosat_add(mgr(h), lit); }
// The caller opens and closes the stream; this call only writes the engine's clauses to it.
void E::print(Handle h, FILE* f) { Picosat954TR::picosat_print(mgr(h), f); }
void E::remove_learned(Handle h, unsigned percent) { Picosat954TR::picosat_remove_learned(mgr(h), percent); }
void E::reset_phases(Handle h) { Picosat954TR::picosat_reset_phases(mgr(h)); }
void E::reset_scores(Handle h) { Picosat954TR::picosat_reset_scores(mgr(h)); }

// All setup is left to the template; the engine is created only by init_solver.
PicosatLowLevelNonIncrWrapper::PicosatLowLevelNonIncrWrapper(IDManager& imgr)
    : PicosatLowLevelNonIncrWrapperTmpl(imgr) {}

// Explicit instantiation: the template's members for Picosat954TR are compiled in this unit.
template class PicosatLowLevelNonIncrWrapperTmpl<Picosat954TRNonIncrEngine>;

// The "picosat" adapter over Picosat954 and the literal and file checks that
// both PicoSAT adapters share.
#include "oracles/adapters/picosat_ll_wrapper.hh"

#include <climits>
#include <string>

#include "engines/picosat/picosat/picosat.hh"

namespace picosat_adapter {

// Accepts literals in [-INT_MAX, INT_MAX]. The message takes the magnitude through unsigned long
// long so the negation cannot overflow: -3000000000 gives "variable 3000000000 is too large".
int engine_lit(LINT lit) {
  if (lit > INT_MAX || lit < -static_cast<LINT>(INT_MAX)) {
    tool_abort(("variable " + std::to_string(lit < 0 ? -static_cast<unsigned long long>(lit) : static_cast<unsigned long long>(lit)) + " is too large")
                   .c_str());
  }
  return static_cast<int>(lit);
}

// The same bound for an unsigned variable: anything above INT_MAX ends the run.
int engine_var(ULINT var) {
  if (var > static_cast<ULINT>(INT_MAX)) {
    tool_abort(("variable " + std::to_string(var) + " is too large")
                   .c_str());
  }
  return static_cast<int>(var);
}

// Ends the run with the path in the message instead of returning null.
FILE* open_for_print(const char* path) {
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) tool_abort(("cannot open file '" + std::string(path) + "' for writing").c_str());
  return f;
}

}  // namespace picosat_adapter

namespace {
// The opaque handle is the Picosat954 manager itself.
Picosat954::PicoSAT* mgr(void* h) { return static_cast<Picosat954::PicoSAT*>(h); }
}  // namespace

using E = Picosat954AdapterEngine;
// Each create gives a separate Picosat954 manager; the members below forward one call each to it.
E::Handle E::create() { return Picosat954::picosat_init(); }
void E::destroy(Handle h) { Picosat954::picosat_reset(mgr(h)); }
void E::assume(Handle h, int lit) { Picosat954::picosat_assume(mgr(h), lit); }
int E::sat(Handle h, int limit) { return Picosat954::picosat_sat(mgr(h), limit); }
int E::deref(Handle h, int lit) { return Picosat954::picosat_deref(mgr(h), lit); }
int E::failed_assumption(Handle h, int lit) { return Picosat954::picosat_failed_assumption(mgr(h), lit); }
int E::variables(Handle h) { return Picosat954::picosat_variables(mgr(h)); }
int E::added_original_clauses(Handle h) { return Picosat954::picosat_added_original_clauses(mgr(h)); }
void E::set_default_phase_lit(Handle h, int lit, int phase) {
  Picosat954::picosat_set_default_phase_lit(mgr(h), lit, phase);
}
void E::set_global_default_phase(Handle h, int phase) { Picosat954::picosat_set_global_default_phase(mgr(h), phase); }
void E::set_seed(Handle h, unsigned seed) { Picosat954::picosat_set_seed(mgr(h), seed); }
void E::set_verbosity(Handle h, int v) { Picosat954::picosat_set_verbosity(mgr(h), v); }
void E::add(Handle h, int lit) { Picosat954::picosat_add(mgr(h), lit); }
void E::remove_learned(Handle h, unsigned percent) { Picosat954::picosat_remove_learned(mgr(h), percent); }
void E::reset_phases(Handle h) { Picosat954::picosat_reset_phases(mgr(h)); }
void E::reset_scores(Handle h) { Picosat954::picosat_reset_scores(mgr(h)); }

// The engine is created in the base constructor.
PicosatLowLevelWrapper::PicosatLowLevelWrapper(IDManager& imgr) : PicosatLowLevelWrapperTmpl(imgr) {}

// Exposes the Picosat954 manager as an untyped pointer.
void* PicosatLowLevelWrapper::get_raw_solver_ptr() { return solver; }

// Explicit instantiation: the template's members for this engine are compiled in this unit.
template class PicosatLowLevelWrapperTmpl<Picosat954AdapterEngine>;

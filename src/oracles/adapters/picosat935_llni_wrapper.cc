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
int E::coreclause(Handle, int i) { return ::picosat_coreclause(i); }
int E::add(Handle, int lit) { return ::picosat_add(lit); }
void E::print(Handle, FILE* f) { ::picosat_print(f); }

Picosat935LowLevelNonIncrWrapper::Picosat935LowLevelNonIncrWrapper(IDManager& imgr)
    : PicosatLowLevelNonIncrWrapperTmpl(imgr) {
  if (_instance_count != 0) tool_abort("picosat935(ni) solver is non-reentrant, cannot have more than one instance.");
  _instance_count = 1;
}

Picosat935LowLevelNonIncrWrapper::~Picosat935LowLevelNonIncrWrapper() { _instance_count--; }

template class PicosatLowLevelNonIncrWrapperTmpl<PicosatGlobalNonIncrEngine>;

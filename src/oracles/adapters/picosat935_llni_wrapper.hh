#pragma once
// The "picosat935" non-incremental oracle adapter over the global PicoSAT
// build, whose state is one per process: only one such adapter may live at a
// time (a counter of its own, apart from the incremental adapter's).
#include "oracles/adapters/picosat935_ll_wrapper.hh"
#include "oracles/adapters/picosat_llni_wrapper.hh"

// How the "picosat935" non-incremental adapter reaches the global build: the
// incremental adapter's engine calls, with its own create and destroy (no
// instance counting there: the constructor counts), an add that returns the
// clause index, and the calls for proof traces and printing.
struct PicosatGlobalNonIncrEngine : PicosatGlobalAdapterEngine {
  static constexpr const char* kRefusal = "picosat935(ni) wrapper does not support clause addition after solve()";
  static constexpr const char* kNoEngine = "picosat935(ni) wrapper used before init_solver()";
  static Handle create();
  static void destroy(Handle);
  static void enable_trace_generation(Handle);
  static int coreclause(Handle, int i);
  static int add(Handle, int lit);
  static void print(Handle, FILE* f);
};

class Picosat935LowLevelNonIncrWrapper : public PicosatLowLevelNonIncrWrapperTmpl<PicosatGlobalNonIncrEngine> {
 public:
  // Ends the run when another "picosat935(ni)" adapter lives.
  explicit Picosat935LowLevelNonIncrWrapper(IDManager& imgr);
  ~Picosat935LowLevelNonIncrWrapper() override;
};

#pragma once
// The "picosat935" non-incremental oracle adapter over the global PicoSAT
// build, whose state is one per process: only one such adapter may live at a
// time (a counter of its own, apart from the incremental adapter's).
#include "oracles/adapters/picosat_llni_wrapper.hh"

// How the "picosat935" adapter reaches the global build (no handle).
struct PicosatGlobalNonIncrEngine {
  using Handle = void*;
  static constexpr bool kGlobal = true;
  static constexpr const char* kRefusal = "picosat935(ni) wrapper does not support clause addition after solve()";
  static constexpr const char* kNoEngine = "picosat935(ni) wrapper used before init_solver()";
  static Handle create();
  static void destroy(Handle);
  static void enable_trace_generation(Handle);
  static int sat(Handle, int limit);
  static int deref(Handle, int lit);
  static int coreclause(Handle, int i);
  static int variables(Handle);
  static int added_original_clauses(Handle);
  static void set_default_phase_lit(Handle, int lit, int phase);
  static void set_global_default_phase(Handle, int phase);
  static void set_seed(Handle, unsigned seed);
  static void set_verbosity(Handle, int v);
  static int add(Handle, int lit);
  static void print(Handle, FILE* f);
  static void remove_learned(Handle, unsigned percent);
  static void reset_phases(Handle);
  static void reset_scores(Handle);
};

class Picosat935LowLevelNonIncrWrapper : public PicosatLowLevelNonIncrWrapperTmpl<PicosatGlobalNonIncrEngine> {
 public:
  // Ends the run when another "picosat935(ni)" adapter lives.
  explicit Picosat935LowLevelNonIncrWrapper(IDManager& imgr);
  ~Picosat935LowLevelNonIncrWrapper() override;
};

#pragma once
// The "picosat935" incremental oracle adapter over the global PicoSAT build,
// whose state is one per process: only one adapter may live at a time.
#include "oracles/adapters/picosat_ll_wrapper.hh"

// How the "picosat935" adapter reaches the global build (no handle).
struct PicosatGlobalAdapterEngine {
  using Handle = void*;
  static constexpr bool kGlobal = true;
  // create refuses a second live adapter; destroy counts it out again.
  static Handle create();
  static void destroy(Handle);
  static void assume(Handle, int lit);
  static int sat(Handle, int limit);
  static int deref(Handle, int lit);
  static int failed_assumption(Handle, int lit);
  static int variables(Handle);
  static int added_original_clauses(Handle);
  static void set_default_phase_lit(Handle, int lit, int phase);
  static void set_global_default_phase(Handle, int phase);
  static void set_seed(Handle, unsigned seed);
  static void set_verbosity(Handle, int v);
  static void add(Handle, int lit);
  static void remove_learned(Handle, unsigned percent);
  static void reset_phases(Handle);
  static void reset_scores(Handle);
};

class Picosat935LowLevelWrapper : public PicosatLowLevelWrapperTmpl<PicosatGlobalAdapterEngine> {
 public:
  explicit Picosat935LowLevelWrapper(IDManager& imgr);
  void print_cnf(const char* path) override;
};

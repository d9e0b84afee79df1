// The global PicoSAT build: plain C functions over the one process-wide
// solver (no manager argument).
#pragma once

#include <cstddef>
#include <cstdio>

extern "C" {

// Allocator hooks: each gets the manager pointer first, and the resize and free hooks also get the
// block's current size, so an allocator can work without keeping its own size records.
typedef void* (*picosat_malloc)(void* mgr, size_t bytes);
typedef void* (*picosat_realloc)(void* mgr, void* ptr, size_t old, size_t bytes);
typedef void (*picosat_free)(void* mgr, void* ptr, size_t bytes);

void picosat_init(void);
void picosat_reset(void);
void picosat_set_new(void* mgr, picosat_malloc fun);
void picosat_set_resize(void* mgr, picosat_realloc fun);
void picosat_set_delete(void* mgr, picosat_free fun);
const char* picosat_copyright(void);
void picosat_adjust(int max_idx);
int picosat_inc_max_var(void);
void picosat_set_verbosity(int new_verbosity_level);
void picosat_set_output(FILE* out);
void picosat_set_prefix(const char* str);
void picosat_set_seed(unsigned random_number_generator_seed);
void picosat_measure_all_calls(void);
int picosat_variables(void);
int picosat_added_original_clauses(void);
int picosat_res(void);
int picosat_inconsistent(void);
unsigned long long picosat_max_bytes_allocated(void);
double picosat_seconds(void);
double picosat_time_stamp(void);
int picosat_changed(void);
int picosat_toplevel(void);
int picosat_haveados(void);
void picosat_add_ado_lit(int lit);
void picosat_enter(void);
void picosat_leave(void);
void picosat_print(FILE* file);
void picosat_stats(void);
// The format attribute lets GCC and Clang check calls as printf: argument 2 is the format string
// and the values start at argument 3, so a mismatched conversion or a missing value is reported at
// compile time.
void picosat_message(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
// Literals are signed ints throughout: the sign of each argument gives the polarity and the
// magnitude gives the variable index.
int picosat_add(int lit);
int picosat_deref(int lit);
int picosat_deref_toplevel(int lit);
int picosat_deref_level(int lit);
int picosat_decision_lit(int lit);
int picosat_sat(int decision_limit);
void picosat_assume(int lit);
int picosat_failed_assumption(int lit);
void picosat_reset_phases(void);
void picosat_reset_scores(void);
void picosat_remove_learned(unsigned percentage);
void picosat_set_global_default_phase(int phase);
void picosat_set_default_phase_lit(int lit, int phase);
void picosat_set_more_important_lit(int lit);
void picosat_set_less_important_lit(int lit);
void picosat_enable_trace_generation(void);
void picosat_set_incremental_rup_file(FILE* file, int variables, int clauses);
int picosat_corelit(int lit);
int picosat_coreclause(int i);
int picosat_usedlit(int lit);
// Each writer takes its destination stream per call rather than using the stream set with
// picosat_set_output.
void picosat_write_clausal_core(FILE* file);
void picosat_write_compact_trace(FILE* file);
void picosat_write_extended_trace(FILE* file);
void picosat_write_rup_trace(FILE* file);

}  // extern "C"

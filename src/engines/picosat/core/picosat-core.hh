// The PicoSAT engine: records, manager, internal operations and the handle
// API of one build. No include guard: a build header defines PICOSAT_NS and
// PICOSAT_BUILD (0 the global build, 1 Picosat954, 2 Picosat954TR) and
// includes this file; the one engine source is compiled once per build.
//
// Literals are kept as indices into the literal table (2v positive, 2v+1
// negative; 0 is no literal), variables as indices into the variable tables,
// so that nothing refers into a table that may move when it grows.

#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace PICOSAT_NS {

// What sets the builds apart.
namespace build {
constexpr bool kGlobal = PICOSAT_BUILD == 0;
constexpr bool kImplStacks = PICOSAT_BUILD == 1;  // binary clauses outside the clause tables
constexpr bool kTrace = PICOSAT_BUILD != 1;       // trace support compiled in
constexpr bool kContexts = PICOSAT_BUILD != 0;    // contexts, glue, probing, saved originals
constexpr bool kGlue = PICOSAT_BUILD != 0;
constexpr bool kProbing = PICOSAT_BUILD != 0;
constexpr bool kVisits = PICOSAT_BUILD != 0;
constexpr uint32_t kUnderflow = PICOSAT_BUILD == 0 ? 0 : 1;  // smallest result of mulflt
}  // namespace build

// 32-bit software float: exponent (bias 128) in bits 24..31, mantissa below
// an implicit bit 2^24. The words order like the values.
typedef uint32_t Flt;
constexpr Flt FLTMAX = 0xffffffffu;

Flt base2flt(uint32_t m, int e);
Flt addflt(Flt a, Flt b);
Flt mulflt(Flt a, Flt b);
Flt ascii2flt(const char* str);

typedef uint32_t LitIdx;  // index into the literal table; 0 = none

enum State { RESET = 0, READY = 1, SAT = 2, UNSAT = 3, UNKNOWN = 4 };

// Flag bits of Var: the handle builds' order, and the global build's own.
namespace vflag {
constexpr uint32_t mark = 1u << 0;
constexpr uint32_t resolved_var = 1u << 1;
constexpr uint32_t phase = 1u << 2;
constexpr uint32_t phase_saved = 1u << 3;
constexpr uint32_t used = 1u << 4;
constexpr uint32_t failed = 1u << 5;
constexpr uint32_t internal = build::kGlobal ? 0 : 1u << 6;
constexpr uint32_t user_phase_set = build::kGlobal ? 0 : 1u << 7;
constexpr uint32_t user_phase = build::kGlobal ? 0 : 1u << 8;
constexpr uint32_t partial_mark = build::kGlobal ? 0 : 1u << 13;
constexpr uint32_t core_var = build::kGlobal ? 1u << 6 : (PICOSAT_BUILD == 2 ? 1u << 14 : 0);
// Subset enumeration (handle builds): literals of the MSS just computed, and
// of every MCS that the HUMUS collected.
constexpr uint32_t mss_seen_pos = build::kGlobal ? 0 : 1u << 9;
constexpr uint32_t mss_seen_neg = build::kGlobal ? 0 : 1u << 10;
constexpr uint32_t humus_seen_pos = build::kGlobal ? 0 : 1u << 11;
constexpr uint32_t humus_seen_neg = build::kGlobal ? 0 : 1u << 12;
}  // namespace vflag

// Flag bits of Cls and the place of the glue.
namespace cflag {
constexpr uint32_t learned = build::kGlobal ? 1u << 0 : 1u << 1;
constexpr uint32_t collect = build::kGlobal ? 1u << 1 : 1u << 0;
constexpr uint32_t locked = 1u << 2;
constexpr uint32_t used_cls = build::kTrace ? (build::kGlobal ? 1u << 4 : 1u << 3) : 0;
constexpr uint32_t collected = build::kTrace ? (build::kGlobal ? 1u << 6 : 1u << 4) : 0;
constexpr uint32_t core = build::kTrace ? 1u << 5 : 0;
constexpr uint32_t glue_shift = PICOSAT_BUILD == 2 ? 6 : 4;
constexpr uint32_t glue_mask = 33554431u;
}  // namespace cflag

// A variable's reason: 0 for a decision, a clause address, or (Picosat954)
// the odd word 2i+1 for a forcing by the binary implication of literal i.
typedef uintptr_t Reason;

struct Var {
    uint32_t flags;
    uint32_t level;
    Reason reason;
};

struct Rnk {
    Flt score;
    uint32_t pos : 30;  // position in the heap, 0 = not in it
    uint32_t more_important : 1;
    uint32_t less_important : 1;
};

// A clause record; its literals follow the record, then the activity of a
// learned clause of more than two literals.
struct alignas(8) Cls {
    uint32_t size;
    uint32_t flags;
    Cls* next[2];
};

inline LitIdx* clits(Cls* c) { return reinterpret_cast<LitIdx*>(c + 1); }
inline Flt* cactivity(Cls* c) { return reinterpret_cast<Flt*>(clits(c) + c->size); }
inline bool learned(const Cls* c) { return (c->flags & cflag::learned) != 0; }
inline uint32_t glue(const Cls* c) { return (c->flags >> cflag::glue_shift) & cflag::glue_mask; }

// A scratch clause of two literals inside the manager.
struct ScratchCls {
    Cls c;
    LitIdx lits[2];
};
static_assert(sizeof(Cls) == 24, "literals follow the record directly");

// Binary clauses of a literal in Picosat954: the other literals.
struct ImplStack {
    LitIdx* start;
    uint32_t count;
    uint32_t log_capacity;
};

// The chain record of a learned clause while tracing: a core flag in the top
// bit of the first word, and the ascending antecedent clause indices as
// differences in 7-bit groups (bit 7 marks a continued number), ending in 0.
struct Zhain {
    uint32_t ref_core;
    void* unused;
    uint8_t bytes[];
};
constexpr uint32_t kZhainCore = 1u << 31;

// A growable array whose storage goes through the memory layer.
template <typename T>
struct Stk {
    T* start;
    uint32_t count;
    uint32_t capacity;
};

typedef void* (*picosat_malloc)(void* mgr, size_t bytes);
typedef void* (*picosat_realloc)(void* mgr, void* ptr, size_t old, size_t bytes);
typedef void (*picosat_free)(void* mgr, void* ptr, size_t bytes);

struct PicoSAT {
    // State and output
    int state;
    int defaultphase;
    int last_sat_call_result;
    FILE* out;
    char* prefix;
    int verbosity;

    // Variables and literals
    uint32_t level;
    uint32_t max_var;
    uint32_t size_vars;
    int8_t* lits;  // value of each literal: 1 TRUE, -1 FALSE, 0 UNDEF
    Var* vars;
    Rnk* rnks;
    Flt* jwh;
    Cls** htps;
    Cls** dhtps;
    ImplStack* impls;  // Picosat954
    Cls** implcls;     // the other builds: binary clause records per literal
    ScratchCls binary_reason;
    ScratchCls binary_conflict;

    // Trail, assumptions and contexts
    Stk<LitIdx> trail;
    uint32_t ttail;
    uint32_t ttail2;
    uint32_t adecidelevel;
    Stk<LitIdx> als;
    uint32_t alstail;
    Stk<LitIdx> context_lits;
    LitIdx failed_assumption;
    int extracted_all_failed_assumptions;

    // Decision heap (variable indices; slot 0 unused) and clauses
    Stk<uint32_t> heap;
    Stk<Cls*> oclauses;
    Stk<Cls*> lclauses;
    Stk<int> saved_original_lits;
    int save_originals;
    int partial;
    int trace;
    int ocore;
    Cls* mtcls;
    Cls* conflict;

    // Work stacks
    Stk<LitIdx> added;
    Stk<uint32_t> marked;
    Stk<uint32_t> dfs;
    Stk<Cls*> resolved;
    Stk<uint8_t> level_seen;
    Stk<uint32_t> levels_marked;

    // Scores and increments
    Flt vinc, lscore, ilvinc, ifvinc, cinc, lcinc, fcinc;

    // Random generator, memory and time
    uint32_t srng;
    uint64_t current_bytes;
    uint64_t max_bytes;
    uint64_t recycled;
    double seconds;
    double probing_seconds;
    double entered;
    uint32_t nentered;
    int measurealltimeinlib;
    char* rline[2];
    int szrline;
    int rcount;
    double levelsum;

    // Statistics and limits
    uint32_t iterations;
    int reports;
    int lastrheader;
    uint32_t calls, decisions, restarts, simps, fsimplify, isimplify, reductions;
    uint32_t lreduce, lreduceadjustcnt, lreduceadjustinc, llocked, lrestart;
    uint64_t lsimplify;
    uint64_t propagations;
    uint64_t propagation_limit;
    uint32_t fixed;
    uint32_t failed_literals;
    int probing;
    uint32_t conflicts;
    uint32_t contexts_pushed;
    uint32_t noclauses, nlclauses, olits, llits;
    uint32_t oadded, ladded, loadded, addedclauses;
    uint32_t vused;
    uint32_t llitsadded;
    uint64_t visits;
    uint32_t minimizedllits, nonminimizedllits;
    uint64_t flips;
    uint32_t sdflips;
    uint32_t saved_max_var;
    uint32_t min_flipped;

    // Restarts, probing and contexts
    uint32_t lubycnt, lubymaxdelta, waslubymaxdelta;
    uint32_t probe_rounds;
    uint64_t probe_next;
    Stk<LitIdx> probe_candidates;
    Stk<uint32_t> popped_context_vars;
    Stk<uint32_t> free_context_vars;
    Stk<int> failed_assumptions_list;

    // Trace data and the incremental RUP file
    Stk<uint8_t> buffer;
    Stk<Zhain*> zhains;
    FILE* rup;
    int rupvariables, rupclauses, rupstarted;

    // Results of the subset operations (handle builds), zero-terminated
    // arrays of external literals; the sizes count allocated entries.
    int* mus_result;
    uint32_t mus_result_size;
    int* mss_result;
    uint32_t mss_result_size;
    int* mcs_result;
    uint32_t mcs_result_count;
    uint32_t mcs_result_size;
    int* humus_result;
    uint32_t humus_result_size;

    // Allocator
    void* emgr;
    picosat_malloc enew;
    picosat_realloc eresize;
    picosat_free edelete;
};

// Literal helpers.
inline LitIdx posLit(uint32_t v) { return 2 * v; }
inline LitIdx negLit(LitIdx l) { return l ^ 1; }
inline uint32_t litVar(LitIdx l) { return l / 2; }
inline int lit2int(LitIdx l) { return (l & 1) ? -int(l / 2) : int(l / 2); }
inline bool isTagged(Reason r) { return (r & 1) != 0; }
inline Cls* reasonCls(Reason r) { return isTagged(r) ? nullptr : reinterpret_cast<Cls*>(r); }

// Memory layer.
void* picosat_new(PicoSAT* ps, size_t bytes);
void* resize(PicoSAT* ps, void* ptr, size_t old, size_t bytes);
void picosat_delete(PicoSAT* ps, void* ptr, size_t bytes);
void enlarge(PicoSAT* ps, uint32_t new_size_vars);
size_t clsBytes(const PicoSAT* ps, uint32_t size, bool learnedcls);

// State checks: one line on standard error, then abort.
[[noreturn]] void abort_with(const char* msg);
void check_ready(PicoSAT* ps);
void check_sat_state(PicoSAT* ps);
void check_unsat_state(PicoSAT* ps);
void check_sat_or_unsat_or_unknown_state(PicoSAT* ps);

// Score heap and Jeroslow-Wang scores.
int cmp_rnk(PicoSAT* ps, uint32_t a, uint32_t b);
void hup(PicoSAT* ps, uint32_t var);
void hdown(PicoSAT* ps, uint32_t var);
void heap_push(PicoSAT* ps, uint32_t var);
void incjwh(PicoSAT* ps, Cls* c);
int cmp_inverse_jwh_rnk(PicoSAT* ps, uint32_t a, uint32_t b);

// Assignment and backtracking.
void assign(PicoSAT* ps, LitIdx lit, Reason reason);
void assign_forced(PicoSAT* ps, LitIdx lit, Reason reason);
Cls* var2reason(PicoSAT* ps, uint32_t var);
void undo(PicoSAT* ps, uint32_t new_level);
void reset_incremental_usage(PicoSAT* ps);

// Clause addition.
LitIdx import_lit(PicoSAT* ps, int lit, int reject_internal);
void add_lit(PicoSAT* ps, LitIdx lit);
void simplify_and_add_original_clause(PicoSAT* ps);
Cls* add_simplified_clause(PicoSAT* ps, int learnedcls);
void connect_head_tail(PicoSAT* ps, LitIdx lit, Cls* c);

// Propagation and conflict analysis.
void bcp(PicoSAT* ps);
void backtrack(PicoSAT* ps);

// Decisions, restarts, reduction and top-level simplification.
LitIdx decide_phase(PicoSAT* ps, LitIdx lit);
uint32_t luby(uint32_t i);
void inc_lrestart(PicoSAT* ps, int skip);
void restart(PicoSAT* ps);
void reduce(PicoSAT* ps, unsigned percentage);
uint64_t collect_clauses(PicoSAT* ps);
void simplify(PicoSAT* ps);
int satisfied(PicoSAT* ps);

// Trace recording and cores.
void record_chain(PicoSAT* ps);
void set_trace_index(PicoSAT* ps, Cls* c);
void rup_learned(PicoSAT* ps, Cls* c);
void release_zhains(PicoSAT* ps);
int core(PicoSAT* ps);

// Reports.
void report(PicoSAT* ps, int level, char type);
void relemhead(PicoSAT* ps, const char* name, int fp, double val);
void rheader(PicoSAT* ps);
void vmessage(PicoSAT* ps, int level, const char* fmt, va_list ap);

// The API of the build on a manager. The global build exposes these with
// plain names and no manager argument (see picosat.hh) over its single
// manager, global_manager(); its picosat_init returns that manager.
PicoSAT* picosat_init();
#if PICOSAT_BUILD == 0
PicoSAT* global_manager();
void picosat_set_new(void* mgr, picosat_malloc fun);
void picosat_set_resize(void* mgr, picosat_realloc fun);
void picosat_set_delete(void* mgr, picosat_free fun);
int picosat_toplevel(PicoSAT* ps);
int picosat_deref_level(PicoSAT* ps, int lit);
int picosat_decision_lit(PicoSAT* ps, int lit);
#else
PicoSAT* picosat_minit(void* mgr, picosat_malloc pnew, picosat_realloc presize, picosat_free pdelete);
void picosat_set_propagation_limit(PicoSAT* ps, unsigned long long limit);
unsigned long long picosat_propagations(PicoSAT* ps);
unsigned long long picosat_visits(PicoSAT* ps);
unsigned picosat_decisions(PicoSAT* ps);
void picosat_save_original_clauses(PicoSAT* ps);
int picosat_push(PicoSAT* ps);
int picosat_pop(PicoSAT* ps);
int picosat_context(PicoSAT* ps);
int picosat_failed_context(PicoSAT* ps, int lit);
const int* picosat_failed_assumptions(PicoSAT* ps);
int picosat_deref_partial(PicoSAT* ps, int lit);
void picosat_simplify(PicoSAT* ps);
// Subset operations on the assumptions (picosat-subsets.inc).
const int* picosat_mus_assumptions(PicoSAT* ps, void* callback_state, void (*callback)(void*, const int*), int fix);
const int* picosat_maximal_satisfiable_subset_of_assumptions(PicoSAT* ps);
const int* picosat_next_maximal_satisfiable_subset_of_assumptions(PicoSAT* ps);
const int* picosat_next_minimal_correcting_subset_of_assumptions(PicoSAT* ps);
const int* picosat_humus(PicoSAT* ps, void (*callback)(void* callback_state, int nmcs, int nhumus),
                         void* callback_state);
void release_subset_results(PicoSAT* ps);
#endif
int picosat_sat(PicoSAT* ps, int decision_limit);
void picosat_assume(PicoSAT* ps, int lit);
int picosat_failed_assumption(PicoSAT* ps, int lit);
void picosat_reset_phases(PicoSAT* ps);
void picosat_reset_scores(PicoSAT* ps);
void picosat_remove_learned(PicoSAT* ps, unsigned percentage);
void picosat_set_global_default_phase(PicoSAT* ps, int phase);
void picosat_set_default_phase_lit(PicoSAT* ps, int lit, int phase);
void picosat_set_more_important_lit(PicoSAT* ps, int lit);
void picosat_set_less_important_lit(PicoSAT* ps, int lit);
int picosat_enable_trace_generation(PicoSAT* ps);
void picosat_set_incremental_rup_file(PicoSAT* ps, FILE* file, int variables, int clauses);
int picosat_corelit(PicoSAT* ps, int lit);
int picosat_coreclause(PicoSAT* ps, int i);
int picosat_usedlit(PicoSAT* ps, int lit);
void picosat_write_clausal_core(PicoSAT* ps, FILE* file);
void picosat_write_compact_trace(PicoSAT* ps, FILE* file);
void picosat_write_extended_trace(PicoSAT* ps, FILE* file);
void picosat_write_rup_trace(PicoSAT* ps, FILE* file);
void picosat_reset(PicoSAT* ps);
const char* picosat_copyright();
void picosat_adjust(PicoSAT* ps, int max_idx);
int picosat_inc_max_var(PicoSAT* ps);
void picosat_set_verbosity(PicoSAT* ps, int new_verbosity_level);
void picosat_set_output(PicoSAT* ps, FILE* out);
void picosat_set_prefix(PicoSAT* ps, const char* str);
void picosat_set_seed(PicoSAT* ps, unsigned random_number_generator_seed);
void picosat_measure_all_calls(PicoSAT* ps);
int picosat_variables(PicoSAT* ps);
int picosat_added_original_clauses(PicoSAT* ps);
int picosat_res(PicoSAT* ps);
int picosat_inconsistent(PicoSAT* ps);
unsigned long long picosat_max_bytes_allocated(PicoSAT* ps);
double picosat_seconds(PicoSAT* ps);
double picosat_time_stamp();
int picosat_changed(PicoSAT* ps);
int picosat_haveados();
[[noreturn]] void picosat_add_ado_lit(PicoSAT* ps, int lit);
void picosat_enter(PicoSAT* ps);
void picosat_leave(PicoSAT* ps);
void picosat_print(PicoSAT* ps, FILE* file);
void picosat_stats(PicoSAT* ps);
void picosat_message(PicoSAT* ps, int level, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
int picosat_add(PicoSAT* ps, int lit);
int picosat_deref(PicoSAT* ps, int lit);
int picosat_deref_toplevel(PicoSAT* ps, int lit);

}  // namespace PICOSAT_NS

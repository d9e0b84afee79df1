/*
 * Wraps each of the three PicoSAT builds (PicosatGlobal, Picosat954, Picosat954TR) in a traits
 * struct of static forwarders, so one typed test body can drive any of them through TypeParam. The
 * macro gives each struct constants that let tests choose build-specific branches at compile time.
 * Handle<B> adds the operations that exist only in the two handle builds. The helpers below work
 * on top of these traits: add_clause and clause_ints convert between signed int literals and
 * engine clauses. Capture turns whatever a manager writes to a stream into a string, and
 * ExpectUsageError turns an expected abort message into a death-test pattern.
 */
#pragma once
// Lets one typed test run on the three PicoSAT builds. Every build is reached
// through its handle functions; the global build's handle is its single
// manager (the plain C functions forward to it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engines/picosat/picosat-tr/picosat-tr.hh"
#include "engines/picosat/picosat/picosat.hh"

// Each expansion defines a traits struct for one build. kBuild is its ID: 0 is the global build,
// which alone sets kGlobal, and 1 is the only build with kImplStacks. kName is the namespace
// spelled as text. Every member is a static one-line forwarder to the same-named routine in NS.
// That includes internal routines such as resize, report and the heap operations, so tests can
// call them directly. import_lit and assign pass 1 and 0 as their last arguments.
#define TV_PICOSAT_TRAITS(Name, NS, ID)                                                        \
    struct Name {                                                                              \
        static constexpr int kBuild = ID;                                                      \
        static constexpr bool kGlobal = ID == 0;                                               \
        static constexpr bool kImplStacks = ID == 1;                                           \
        static constexpr const char* kName = #NS;                                              \
        using PicoSAT = NS::PicoSAT;                                                           \
        using Cls = NS::Cls;                                                                   \
        using Flt = NS::Flt;                                                                   \
        using LitIdx = NS::LitIdx;                                                             \
        static Flt base2flt(uint32_t m, int e) { return NS::base2flt(m, e); }                  \
        static Flt addflt(Flt a, Flt b) { return NS::addflt(a, b); }                           \
        static Flt mulflt(Flt a, Flt b) { return NS::mulflt(a, b); }                           \
        static Flt ascii2flt(const char* s) { return NS::ascii2flt(s); }                       \
        static PicoSAT* init() { return NS::picosat_init(); }                                  \
        static void reset(PicoSAT* ps) { NS::picosat_reset(ps); }                              \
        static void adjust(PicoSAT* ps, int n) { NS::picosat_adjust(ps, n); }                  \
        static int inc_max_var(PicoSAT* ps) { return NS::picosat_inc_max_var(ps); }            \
        static int add(PicoSAT* ps, int lit) { return NS::picosat_add(ps, lit); }              \
        static int variables(PicoSAT* ps) { return NS::picosat_variables(ps); }                \
        static int added_original_clauses(PicoSAT* ps) {                                       \
            return NS::picosat_added_original_clauses(ps);                                     \
        }                                                                                      \
        static int res(PicoSAT* ps) { return NS::picosat_res(ps); }                            \
        static int inconsistent(PicoSAT* ps) { return NS::picosat_inconsistent(ps); }          \
        static unsigned long long max_bytes(PicoSAT* ps) {                                     \
            return NS::picosat_max_bytes_allocated(ps);                                        \
        }                                                                                      \
        static double seconds(PicoSAT* ps) { return NS::picosat_seconds(ps); }                 \
        static int changed(PicoSAT* ps) { return NS::picosat_changed(ps); }                    \
        static void print(PicoSAT* ps, FILE* f) { NS::picosat_print(ps, f); }                  \
        static void stats(PicoSAT* ps) { NS::picosat_stats(ps); }                              \
        static void set_output(PicoSAT* ps, FILE* f) { NS::picosat_set_output(ps, f); }        \
        static void set_prefix(PicoSAT* ps, const char* s) { NS::picosat_set_prefix(ps, s); }  \
        static void set_verbosity(PicoSAT* ps, int v) { NS::picosat_set_verbosity(ps, v); }    \
        static int deref(PicoSAT* ps, int lit) { return NS::picosat_deref(ps, lit); }          \
        static int deref_toplevel(PicoSAT* ps, int lit) {                                      \
            return NS::picosat_deref_toplevel(ps, lit);                                        \
        }                                                                                      \
        static void* mem_new(PicoSAT* ps, size_t n) { return NS::picosat_new(ps, n); }        \
        static void* mem_resize(PicoSAT* ps, void* p, size_t o, size_t n) {                   \
            return NS::resize(ps, p, o, n);                                                    \
        }                                                                                      \
        static LitIdx import_lit(PicoSAT* ps, int lit) { return NS::import_lit(ps, lit, 1); } \
        static void add_lit(PicoSAT* ps, LitIdx l) { NS::add_lit(ps, l); }                     \
        static Cls* add_simplified_clause(PicoSAT* ps, int learned) {                          \
            return NS::add_simplified_clause(ps, learned);                                     \
        }                                                                                      \
        static void assign(PicoSAT* ps, LitIdx l) { NS::assign(ps, l, 0); }                    \
        static void undo(PicoSAT* ps, uint32_t level) { NS::undo(ps, level); }                 \
        static void bcp(PicoSAT* ps) { NS::bcp(ps); }                                          \
        static void backtrack(PicoSAT* ps) { NS::backtrack(ps); }                              \
        static Cls* var2reason(PicoSAT* ps, uint32_t v) { return NS::var2reason(ps, v); }      \
        static void report(PicoSAT* ps, int level, char type) { NS::report(ps, level, type); } \
        static void rheader(PicoSAT* ps) { NS::rheader(ps); }                                  \
        static void relemhead(PicoSAT* ps, const char* n, int fp, double v) {                  \
            NS::relemhead(ps, n, fp, v);                                                       \
        }                                                                                      \
        static int cmp_rnk(PicoSAT* ps, uint32_t a, uint32_t b) { return NS::cmp_rnk(ps, a, b); } \
        static void hup(PicoSAT* ps, uint32_t v) { NS::hup(ps, v); }                           \
        static void hdown(PicoSAT* ps, uint32_t v) { NS::hdown(ps, v); }                       \
        static void incjwh(PicoSAT* ps, Cls* c) { NS::incjwh(ps, c); }                         \
        static LitIdx* clits(Cls* c) { return NS::clits(c); }                                  \
        static uint32_t glue(const Cls* c) { return NS::glue(c); }                             \
        static bool learned(const Cls* c) { return NS::learned(c); }                           \
        static int lit2int(LitIdx l) { return NS::lit2int(l); }                                \
        static int sat(PicoSAT* ps, int limit) { return NS::picosat_sat(ps, limit); }          \
        static void assume(PicoSAT* ps, int lit) { NS::picosat_assume(ps, lit); }              \
        static int failed_assumption(PicoSAT* ps, int lit) {                                   \
            return NS::picosat_failed_assumption(ps, lit);                                     \
        }                                                                                      \
        static void reset_phases(PicoSAT* ps) { NS::picosat_reset_phases(ps); }                \
        static void reset_scores(PicoSAT* ps) { NS::picosat_reset_scores(ps); }                \
        static void remove_learned(PicoSAT* ps, unsigned p) { NS::picosat_remove_learned(ps, p); } \
        static void set_global_default_phase(PicoSAT* ps, int p) {                             \
            NS::picosat_set_global_default_phase(ps, p);                                       \
        }                                                                                      \
        static void set_default_phase_lit(PicoSAT* ps, int l, int p) {                         \
            NS::picosat_set_default_phase_lit(ps, l, p);                                       \
        }                                                                                      \
        static void set_more_important_lit(PicoSAT* ps, int l) {                               \
            NS::picosat_set_more_important_lit(ps, l);                                         \
        }                                                                                      \
        static void set_less_important_lit(PicoSAT* ps, int l) {                               \
            NS::picosat_set_less_important_lit(ps, l);                                         \
        }                                                                                      \
        static void set_seed(PicoSAT* ps, unsigned s) { NS::picosat_set_seed(ps, s); }         \
        static void reduce(PicoSAT* ps, unsigned p) { NS::reduce(ps, p); }                     \
        static void simplify(PicoSAT* ps) { NS::simplify(ps); }                                \
        static uint32_t luby(uint32_t i) { return NS::luby(i); }                               \
        static void restart(PicoSAT* ps) { NS::restart(ps); }                                  \
        static LitIdx decide_phase(PicoSAT* ps, LitIdx l) { return NS::decide_phase(ps, l); }  \
    };

// The IDs given here decide the flags: the global namespace gets 0, the 954 build gets 1 and the
// TR build gets 2. AllBuilds feeds suites that run on all three, and HandleBuilds feeds suites
// that use Handle and so need a per-handle manager.
TV_PICOSAT_TRAITS(GlobalBuild, PicosatGlobal, 0)
TV_PICOSAT_TRAITS(Build954, Picosat954, 1)
TV_PICOSAT_TRAITS(Build954TR, Picosat954TR, 2)
#undef TV_PICOSAT_TRAITS

using AllBuilds = ::testing::Types<GlobalBuild, Build954, Build954TR>;
using HandleBuilds = ::testing::Types<Build954, Build954TR>;

// The operations of the two handle builds only (contexts, propagation limit,
// partial assignment, simplification on request).
template <class B>
struct Handle;
// Specialized only for the two handle builds, so naming Handle<GlobalBuild> fails to compile. That
// keeps handle-only calls out of global-build instances. Each member forwards to the same-named
// public routine of NS.
#define TV_PICOSAT_HANDLE(Name, NS)                                                              \
    template <>                                                                                  \
    struct Handle<Name> {                                                                        \
        using PicoSAT = NS::PicoSAT;                                                             \
        static int push(PicoSAT* ps) { return NS::picosat_push(ps); }                            \
        static int pop(PicoSAT* ps) { return NS::picosat_pop(ps); }                              \
        static int context(PicoSAT* ps) { return NS::picosat_context(ps); }                      \
        static int failed_context(PicoSAT* ps, int l) { return NS::picosat_failed_context(ps, l); } \
        static const int* failed_assumptions(PicoSAT* ps) { return NS::picosat_failed_assumptions(ps); } \
        static int deref_partial(PicoSAT* ps, int l) { return NS::picosat_deref_partial(ps, l); } \
        static void simplify(PicoSAT* ps) { NS::picosat_simplify(ps); }                          \
        static void set_propagation_limit(PicoSAT* ps, unsigned long long l) {                   \
            NS::picosat_set_propagation_limit(ps, l);                                            \
        }                                                                                        \
        static void save_original_clauses(PicoSAT* ps) { NS::picosat_save_original_clauses(ps); } \
    };
TV_PICOSAT_HANDLE(Build954, Picosat954)
TV_PICOSAT_HANDLE(Build954TR, Picosat954TR)
#undef TV_PICOSAT_HANDLE

struct BuildNames {
    // The index gtest passes is ignored, so each typed instance is labelled with its namespace
    // name (kName) rather than a number.
    template <class T>
    static std::string GetName(int) {
        return T::kName;
    }
};

// The fixture is empty. Tests reach the build only through TypeParam and create and reset their
// own managers.
template <class B>
class PicosatTest : public ::testing::Test {};

// Switches on the saving of original clauses (handle builds).
template <class B>
void save_originals(typename B::PicoSAT* ps) {
    // For the global build neither branch is taken, so the call compiles but does nothing.
    if constexpr (B::kBuild == 1) {
        Picosat954::picosat_save_original_clauses(ps);
    } else if constexpr (B::kBuild == 2) {
        Picosat954TR::picosat_save_original_clauses(ps);
    }
}

// Adds a clause of signed literals; returns the closing call's result.
template <class B>
int add_clause(typename B::PicoSAT* ps, std::initializer_list<int> lits) {
    // Sends each literal and then the terminating 0. Whatever the closing add returns is passed
    // through; PrintAndMovingTables expects the clause's zero-based index there.
    for (int l : lits) B::add(ps, l);
    return B::add(ps, 0);
}

// Everything a manager writes to a stream, read back as text.
struct Capture {
    // The temporary stream is opened when the object is built and closed by the destructor, so a
    // Capture must outlive any manager output pointed at it.
    FILE* file = tmpfile();
    ~Capture() { fclose(file); }
    // Flushes first so the manager's buffered writes reach the file. It then reads from the start
    // and seeks back to the end, so the next writes append. Repeated calls therefore return
    // everything written so far, which the header counting in ReportHeaderAndLines relies on.
    std::string text() {
        fflush(file);
        std::string s;
        rewind(file);
        int ch;
        while ((ch = fgetc(file)) != EOF) s.push_back(char(ch));
        fseek(file, 0, SEEK_END);
        return s;
    }
};

// Every usage error writes one line on standard error and aborts.
template <class B>
void ExpectUsageError(const std::function<void()>& fn, const char* message) {
    // Builds an anchored pattern, escaping only the characters in the set *().[]\. For example,
    // "*** picosat: API usage: zero 'picosat_malloc' argument" becomes \*\*\* picosat: API usage:
    // zero 'picosat_malloc' argument, and the parenthesis-free quotes pass unchanged.
    std::string pattern = "^";
    for (const char* p = message; *p != 0; p++) {
        if (strchr("*().[]\\", *p) != nullptr) pattern += '\\';
        pattern += *p;
    }
    // The raw message is streamed into the failure text, so a mismatch shows the expected line
    // unescaped.
    EXPECT_DEATH(fn(), pattern + "$") << message;
}

// The literals of a clause in external form.
template <class B>
std::vector<int> clause_ints(typename B::Cls* c) {
    // Reads exactly c->size literals from clits(c) and converts each to its signed external form
    // with lit2int.
    std::vector<int> res;
    for (uint32_t j = 0; j < c->size; j++) res.push_back(B::lit2int(B::clits(c)[j]));
    return res;
}

// tv_satbench [-h] [-q] [-e NAME] FILE
// Loads the formula into the chosen engine, solves it and prints
// "s SATISFIABLE" or "s UNSATISFIABLE" (or "s UNKNOWN"), then
// "c time <seconds>" (parse + solve, CPU time) on standard output.
// Every model is checked against the input clauses: one that falsifies a
// clause ends the run with "ERROR: the model does not satisfy the formula:
// ..." and status 5, before any answer line. The file is read by trelvan's
// own reader, so input that trelvan rejects ends the run with trelvan's
// message and status (malformed input "PARSE ERROR! ..." on standard error
// and status 3, an empty file "ERROR: Invalid file format. ..." and status
// 5), as do a WCNF formula and a variable count of the format line that no
// literal can reach (status 3). A file that cannot be read to its end ends
// the run with "ERROR: cannot read FILE: ..." and status 5, and so do a
// result that cannot be written (on standard error) and a core that fails
// its check. An engine that runs out of memory ends the run its own way:
// with an "ERROR: " line and status 5, or, the PicoSAT and Lingeling builds,
// with their own message (an abort, status 134 in the shell, or status 1).
// Status 2 is left to usage errors and a file that cannot be opened. The
// engine name is checked before the file is read.
//
// Engine names:
// - every solver name of the oracle factory ("glucose" by default,
//   "glucose-i", "iminisat", "minisat", ...): the engine is driven through
//   its adapter as the algorithms drive it (clauses, one call without a
//   conflict limit). A name the factory does not know ends with its
//   "ERROR: ..." line and status 5, before the file is read.
// - the engine-direct modes "glucose-direct", "glucose-i-direct",
//   "iminisat-direct" (every variable is decided true first, as the
//   "iminisat" oracle sets it up) and "iminisat-ps" (the engine's own saved
//   phases decide), likewise "minisat-gh-direct" and "minisat-gh-ps" over
//   the MinisatGH engine, and "minisat-direct" (the Minisat engine) and
//   "minisats-direct" (its simplifying solver: eliminate, then solve) with
//   the engine's own initial phase (false first), "minisat-abbr-direct"
//   (the MinisatAbbr engine, no selectors) and "minisat-hmuc-direct" (the
//   MinisatHMUC simplifying solver, every clause an interesting constraint as
//   the "minisat-hmuc" non-incremental oracle adds them, with the core
//   extracted after an unsatisfiable answer), "pbcore" (the pseudo-Boolean
//   translator's own SAT core through its Solver wrapper), "satelite" (the
//   translator's second SAT solver, with occurrence lists of the original
//   clauses: subsumption and variable elimination, models extended),
//   "picosat-tr-direct" (the Picosat954TR engine, traces off, its own default
//   phases), and "picosat-ni" and "picosat935-ni" (the non-incremental
//   factory's "picosat" and "picosat935" adapters: every clause a clause
//   object with its index, one solve, the model checked, and after an
//   unsatisfiable answer the core checked against the input and shown
//   unsatisfiable by the Glucose engine).
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/output_check.hh"
#include "engines/glucose/Glucose.hh"
#include "engines/glucose/Glucose30i.hh"
#include "engines/lingeling/lglib.hh"
#include "engines/picosat/picosat-tr/picosat-tr.hh"
#include "core_check.hh"
#include "engines/iminisat/Solver.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_ll_factory.hh"
#include "oracles/solver_llni_factory.hh"
#include "engines/minisat-gh/Solver.hh"
#include "engines/minisat-abbr/Solver.hh"
#include "engines/minisat-hmuc/SimpSolver.hh"
#include "engines/minisat/SimpSolver.hh"
#include "frontend/fmt_reader.hh"
#include "pbtranslator/minisat.hh"
#include "pbtranslator/sat_elite.hh"

namespace {

double cpu_seconds() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1e6 + (double)ru.ru_stime.tv_sec +
           (double)ru.ru_stime.tv_usec / 1e6;
}

[[noreturn]] void fail(const std::string& msg) {
    std::fprintf(stderr, "tv_satbench: %s\n", msg.c_str());
    std::exit(2);
}

// A run that failed (input that cannot be read, a wrong model, a core that
// fails its check): an "ERROR: " line on standard output and status 5.
[[noreturn]] void fault(const std::string& msg) {
    std::fprintf(stdout, "ERROR: %s\n", msg.c_str());
    std::fflush(stdout);
    std::_Exit(5);
}

struct Cnf {
    int nvars = 0;
    std::vector<int> lits;  // clauses, each closed by 0
};

// A file that cannot be read to its end (a directory, a damaged or cut gzip
// stream) is a fault, never the end of the formula.
[[noreturn]] void read_fault(gzFile in, const std::string& name, int read_errno) {
    int code = 0;
    std::string why = gzerror(in, &code);
    if (code == Z_ERRNO) {
        why = std::strerror(read_errno);
    } else if (why.compare(0, name.size() + 2, name + ": ") == 0) {
        why.erase(0, name.size() + 2);  // zlib puts the file name in front
    }
    fault("cannot read " + name + ": " + why);
}

// The formula through the solver's own reader: what trelvan rejects ends here
// with trelvan's message and status, a WCNF formula included ("PARSE ERROR!
// Unexpected format: wcnf", status 3). The variables are those of the format
// line, or up to the largest in a clause when that is larger; each of them is
// made in the engine, so a count it cannot name is malformed input.
Cnf read_cnf(const char* name) {
    gzFile in = gzopen(name, "rb");
    if (in == nullptr) fail(std::string("cannot open ") + name);
    const std::string file = name;
    SimpleClauseSet store;
    read_formula_from(in, store, true, [&file](gzFile gz, int read_errno) { read_fault(gz, file, read_errno); });
    gzclose(in);
    if (store.declared_vars < 0 || store.declared_vars >= kMaxLiteralMagnitude) {
        std::fprintf(stderr, "PARSE ERROR! Variable count out of range: %lld\n", store.declared_vars);
        std::exit(3);
    }
    Cnf cnf;
    cnf.nvars = static_cast<int>(store.declared_vars);
    size_t size = 0;
    for (const ClauseData& cl : store.clauses) size += cl.lits.size() + 1;
    cnf.lits.reserve(size);
    for (ClauseData& cl : store.clauses) {
        for (LINT l : cl.lits) {
            const int lit = static_cast<int>(l);  // the reader keeps literals below 2^30
            if (std::abs(lit) > cnf.nvars) cnf.nvars = std::abs(lit);
            cnf.lits.push_back(lit);
        }
        cnf.lits.push_back(0);
        IntVector().swap(cl.lits);
    }
    return cnf;
}

// The test build tv_satbench_negated reads every model negated, so that its
// test can hand this check a wrong model from every engine, and hands the
// clausal-core check an empty core, which is satisfiable.
#ifdef TV_SATBENCH_NEGATED_MODEL
constexpr bool kNegateModel = true;
#else
constexpr bool kNegateModel = false;
#endif
#ifdef TV_SATBENCH_EMPTY_CORE
constexpr bool kEmptyCore = true;
#else
constexpr bool kEmptyCore = false;
#endif

// The one check of every model, whatever engine found it: value(v) tells
// whether variable v (counted from 1) is true. A clause that the model
// falsifies ends the run before any answer is printed.
template <class Value>
void check_model(const Cnf& cnf, Value value) {
    bool clause_sat = false;
    size_t clause = 0;
    for (int l : cnf.lits) {
        if (l == 0) {
            ++clause;
            if (!clause_sat) {
                fault("the model does not satisfy the formula: clause " + std::to_string(clause) + " is false");
            }
            clause_sat = false;
        } else if ((value(std::abs(l)) != kNegateModel) == (l > 0)) {
            clause_sat = true;
        }
    }
}

int report(bool sat, bool unsat) {
    if (sat) {
        std::printf("s SATISFIABLE\n");
        return 10;
    }
    if (unsat) {
        std::printf("s UNSATISFIABLE\n");
        return 20;
    }
    std::printf("s UNKNOWN\n");
    return 0;
}

template <class S>
void new_var(S& s) {
    s.newVar(true, true);
}
IMinisat::lbool iminisat_polarity = IMinisat::l_False;
void new_var(IMinisat::Solver& s) { s.newVar(iminisat_polarity, true); }
MinisatGH::lbool minisatgh_polarity = MinisatGH::l_False;
void new_var(MinisatGH::Solver& s) { s.newVar(minisatgh_polarity, true); }

template <class S, class Vec, class LitT>
int run(const Cnf& cnf, bool quiet, LitT (*mk)(int, bool)) {
    S s;
    for (int v = 0; v < cnf.nvars; v++) new_var(s);
    Vec ps;
    bool ok = true;
    for (size_t i = 0; i < cnf.lits.size() && ok; i++) {
        int l = cnf.lits[i];
        if (l == 0) {
            ok = s.addClause_(ps);
            ps.clear();
        } else
            ps.push(mk(std::abs(l) - 1, l < 0));
    }
    auto res = ok ? s.solve_() : decltype(s.solve_())((uint8_t)1);
    const bool sat = res == decltype(res)((uint8_t)0);
    if (sat) check_model(cnf, [&](int v) { return s.model[v - 1] == decltype(res)((uint8_t)0); });
    int code = report(sat, res == decltype(res)((uint8_t)1));
    if (!quiet) std::printf("c conflicts %llu\n", (unsigned long long)s.conflicts);
    return code;
}

Glucose::Lit mk_glucose(int v, bool neg) { return Glucose::mkLit(v, neg); }
Glucose30i::Lit mk_glucose_i(int v, bool neg) { return Glucose30i::mkLit(v, neg); }

int run_glucose(const Cnf& cnf, bool q) {
    return Glucose::guardOutOfMemory(
        [&] { return run<Glucose::Solver, Glucose::vec<Glucose::Lit>>(cnf, q, mk_glucose); },
        [](const char* m) { fault(m); });
}
int run_glucose_i(const Cnf& cnf, bool q) {
    return Glucose30i::guardOutOfMemory(
        [&] { return run<Glucose30i::Solver, Glucose30i::vec<Glucose30i::Lit>>(cnf, q, mk_glucose_i); },
        [](const char* m) { fault(m); });
}

IMinisat::Lit mk_iminisat(int v, bool neg) { return IMinisat::mkLit(v, neg); }
int run_iminisat_with(const Cnf& cnf, bool q, IMinisat::lbool polarity) {
    iminisat_polarity = polarity;
    try {
        return run<IMinisat::Solver, IMinisat::vec<IMinisat::Lit>>(cnf, q, mk_iminisat);
    } catch (const IMinisat::OutOfMemoryException&) {
        fault("iminisat: out of memory");
    }
}
int run_iminisat(const Cnf& cnf, bool q) { return run_iminisat_with(cnf, q, IMinisat::l_False); }
int run_iminisat_ps(const Cnf& cnf, bool q) { return run_iminisat_with(cnf, q, IMinisat::l_Undef); }

MinisatGH::Lit mk_minisatgh(int v, bool neg) { return MinisatGH::mkLit(v, neg); }
int run_minisatgh_with(const Cnf& cnf, bool q, MinisatGH::lbool polarity) {
    minisatgh_polarity = polarity;
    try {
        return run<MinisatGH::Solver, MinisatGH::vec<MinisatGH::Lit>>(cnf, q, mk_minisatgh);
    } catch (const MinisatGH::OutOfMemoryException&) {
        fault("minisat-gh: out of memory");
    }
}
int run_minisatgh(const Cnf& cnf, bool q) { return run_minisatgh_with(cnf, q, MinisatGH::l_False); }
int run_minisatgh_ps(const Cnf& cnf, bool q) { return run_minisatgh_with(cnf, q, MinisatGH::l_Undef); }

Minisat::Lit mk_minisat(int v, bool neg) { return Minisat::mkLit(v, neg); }
// S::solve_() of the simplifying solver eliminates first.
template <class S>
int run_minisat(const Cnf& cnf, bool q) {
    try {
        return run<S, Minisat::vec<Minisat::Lit>>(cnf, q, mk_minisat);
    } catch (const Minisat::OutOfMemoryException&) {
        fault("minisat: out of memory");
    }
}

MinisatAbbr::Lit mk_minisat_abbr(int v, bool neg) { return MinisatAbbr::mkLit(v, neg); }
int run_minisat_abbr(const Cnf& cnf, bool q) {
    try {
        return run<MinisatAbbr::Solver, MinisatAbbr::vec<MinisatAbbr::Lit>>(cnf, q, mk_minisat_abbr);
    } catch (const MinisatAbbr::OutOfMemoryException&) {
        fault("minisat-abbr: out of memory");
    }
}

// Every clause an ic clause; a clause that makes the engine inconsistent is
// the core. Solved without further simplification.
int run_minisat_hmuc(const Cnf& cnf, bool quiet) {
    try {
        MinisatHMUC::SimpSolver s;
        for (int v = 0; v < cnf.nvars; v++) s.newVar(true, true);
        bool root_unsat = false;
        for (size_t i = 0; i < cnf.lits.size() && !root_unsat; i++) {
            int l = cnf.lits[i];
            if (l != 0) {
                s.add_buffer.push(MinisatHMUC::mkLit(std::abs(l) - 1, l < 0));
                continue;
            }
            const uint32_t before = s.ic_uid;
            s.addClause_(s.add_buffer, true);
            s.add_buffer.clear();
            if (!s.ok) {
                root_unsat = true;
                const uint32_t uid = s.ic_uid != before ? before : s.ic_uid++;
                s.CreateResolVertex(uid);
                s.AddConflictingIc(uid);
            }
        }
        MinisatHMUC::lbool res = MinisatHMUC::l_False;
        if (!root_unsat) {
            s.assumptions.clear();
            res = s.solve_(false, false);
        }
        const bool sat = res == MinisatHMUC::l_True;
        if (sat) check_model(cnf, [&](int v) { return s.model[v - 1] == MinisatHMUC::l_True; });
        MinisatHMUC::vec<uint32_t> core;
        if (res == MinisatHMUC::l_False) s.GetUnsatCore(core);
        int code = report(sat, res == MinisatHMUC::l_False);
        if (!quiet) {
            std::printf("c conflicts %llu\n", (unsigned long long)s.conflicts);
            if (res == MinisatHMUC::l_False) std::printf("c core size %d\n", core.size());
        }
        return code;
    } catch (const MinisatHMUC::OutOfMemoryException&) {
        fault("minisat-hmuc: out of memory");
    }
}

// The adapter of a solver name of the oracle factory, built before the file
// is read: the factory ends the run (its "ERROR: " line, status 5) for a name
// it does not know.
struct FactorySolver {
    std::string name;  // the configuration borrows it
    IDManager ids;
    SATSolverLLFactory factory{ids};
    OracleConfig config{2, name};
    SATSolverLowLevelWrapper& solver;
    explicit FactorySolver(const char* engine) : name(engine), solver(factory.instance_ref(config)) {}
};

// Through the adapter: the input variables keep their numbers, each clause
// goes in with an identifier of 0 (final), and one call runs without
// assumptions or conflict limit.
int run_adapter(const Cnf& cnf, bool quiet, FactorySolver& fs) {
    fs.ids.last_id = cnf.nvars;
    SATSolverLowLevelWrapper& s = fs.solver;
    IntVector clause;
    for (int l : cnf.lits) {
        if (l != 0) {
            clause.push_back(l);
            continue;
        }
        s.add_clause(0, clause);
        clause.clear();
    }
    s.init_run();
    s.clear_assumptions();
    // A new adapter has no conflict limit (-1); some adapters refuse
    // set_max_conflicts altogether, so it is called only to set a real limit.
    const LINT conflict_limit = -1;
    if (conflict_limit != -1) s.set_max_conflicts(conflict_limit);
    const int res = s.solve();
    if (res == SAT_True) {
        const IntVector& model = s.get_model();
        check_model(cnf, [&](int v) { return static_cast<size_t>(v) < model.size() && model[v] > 0; });
    }
    int code = report(res == SAT_True, res == SAT_False);
    if (!quiet) std::printf("c oracle answer %d\n", res);
    return code;
}

// Through the non-incremental factory's adapter of `name`: each clause a
// clause object (indices checked), one solve, the model checked against the
// input and an unsatisfiable core checked by check_clausal_core.
struct NonIncrementalConfig : OracleConfig {
    using OracleConfig::OracleConfig;
    bool get_incr_mode() override { return false; }
};

int run_adapter_ni(const Cnf& cnf, bool quiet, const std::string& name) {
    IDManager ids(cnf.nvars);
    SATSolverLLNIFactory factory(ids);
    NonIncrementalConfig config(2, name);
    SATSolverLowLevelNonIncrWrapper* s = factory.instance_ptr(config);
    s->init_solver();
    std::vector<std::unique_ptr<BasicClause>> objs;
    IntVector clause;
    for (int l : cnf.lits) {
        if (l != 0) {
            clause.push_back(l);
            continue;
        }
        objs.push_back(std::make_unique<BasicClause>(clause, (LINT)objs.size()));
        if (s->add_clause(objs.back().get()) != (int)objs.size() - 1) fault("unexpected clause index");
        clause.clear();
    }
    s->init_run();
    const int res = s->solve();
    if (res == SAT_True) {
        const IntVector& model = s->get_model();
        check_model(cnf, [&](int v) { return static_cast<size_t>(v) < model.size() && model[v] > 0; });
    }
    size_t core_size = 0;
    if (res == SAT_False) {
        const std::vector<BasicClause*>& core = s->get_unsat_core();
        core_size = core.size();
        const std::string why = check_clausal_core(kEmptyCore ? std::vector<BasicClause*>() : core, objs);
        if (!why.empty()) fault(why);
    }
    int code = report(res == SAT_True, res == SAT_False);
    if (!quiet) {
        std::printf("c oracle answer %d\n", res);
        if (res == SAT_False) std::printf("c core size %zu\n", core_size);
    }
    s->reset_run();
    s->reset_solver();
    return code;
}
int run_picosat_ni(const Cnf& cnf, bool q) { return run_adapter_ni(cnf, q, "picosat"); }
int run_picosat935_ni(const Cnf& cnf, bool q) { return run_adapter_ni(cnf, q, "picosat935"); }

// Lingeling through its own interface; "lgl-nosimp" switches inprocessing
// off as the adapter does.
int run_lgl_with(const Cnf& cnf, bool q, bool simplify) {
    using namespace LingelingALA;
    LGL* lgl = lglinit();
    if (!simplify) lglsetopt(lgl, "simplify", 0);
    for (int l : cnf.lits) lgladd(lgl, l);
    int res = lglsat(lgl);
    if (res == 10) check_model(cnf, [&](int v) { return lglderef(lgl, v) > 0; });
    int code = report(res == 10, res == 20);
    if (!q) std::printf("c conflicts %lld\n", (long long)lglgetconfs(lgl));
    lglrelease(lgl);
    return code;
}
int run_lgl(const Cnf& cnf, bool q) { return run_lgl_with(cnf, q, true); }
int run_lgl_nosimp(const Cnf& cnf, bool q) { return run_lgl_with(cnf, q, false); }

// The translator's SAT core: clauses through its wrapper, one call without
// assumptions.
int run_pbcore(const Cnf& cnf, bool quiet) {
    try {
        pbtrans::Solver s(new pbtrans::MiniSat::Solver());
        for (int v = 0; v < cnf.nvars; v++) s.newVar();
        pbtrans::vec<pbtrans::Lit> ps;
        for (size_t i = 0; i < cnf.lits.size() && s.okay(); i++) {
            int l = cnf.lits[i];
            if (l == 0) {
                s.addClause(ps);
                ps.clear();
            } else
                ps.push(pbtrans::mkLit(std::abs(l) - 1, l < 0));
        }
        const bool sat = s.okay() && s.solve();
        if (sat) check_model(cnf, [&](int v) { return s.model()[v - 1] == pbtrans::l_True; });
        int code = report(sat, !sat);
        if (!quiet) std::printf("c conflicts %lld\n", (long long)s.stats().conflicts);
        delete s.minisat;
        return code;
    } catch (const pbtrans::OutOfMemoryException&) {
        fault("pbcore: out of memory");
    }
}

// The Picosat954TR engine through its own interface, traces off.
int run_picosat_tr(const Cnf& cnf, bool q) {
    using namespace Picosat954TR;
    PicoSAT* ps = picosat_init();
    for (int l : cnf.lits) picosat_add(ps, l);
    int res = picosat_sat(ps, -1);
    if (res == 10) check_model(cnf, [&](int v) { return picosat_deref(ps, v) > 0; });
    int code = report(res == 10, res == 20);
    if (!q) std::printf("c conflicts %u\n", ps->conflicts);
    picosat_reset(ps);
    return code;
}

// The translator's second SAT solver, driven directly.
int run_satelite(const Cnf& cnf, bool quiet) {
    try {
        pbtrans::SatELite::Solver s;
        for (int v = 0; v < cnf.nvars; v++) s.newVar();
        s.setOccurMode(pbtrans::SatELite::occur_original);
        pbtrans::vec<pbtrans::Lit> ps;
        for (size_t i = 0; i < cnf.lits.size() && s.ok; i++) {
            int l = cnf.lits[i];
            if (l == 0) {
                s.addClause(ps);
                ps.clear();
            } else
                ps.push(pbtrans::mkLit(std::abs(l) - 1, l < 0));
        }
        const bool sat = s.ok && s.solve();
        if (sat) check_model(cnf, [&](int v) { return s.model[v - 1] == pbtrans::l_True; });
        int code = report(sat, !sat);
        if (!quiet) std::printf("c conflicts %lld\n", (long long)s.conflicts);
        return code;
    } catch (const pbtrans::OutOfMemoryException&) {
        fault("satelite: out of memory");
    }
}

struct Engine {
    const char* name;
    int (*run)(const Cnf&, bool);
};
const Engine engines[] = {
    {"glucose-direct", run_glucose},
    {"glucose-i-direct", run_glucose_i},
    {"iminisat-direct", run_iminisat},
    {"iminisat-ps", run_iminisat_ps},
    {"minisat-gh-direct", run_minisatgh},
    {"minisat-gh-ps", run_minisatgh_ps},
    {"minisat-direct", run_minisat<Minisat::Solver>},
    {"minisats-direct", run_minisat<Minisat::SimpSolver>},
    {"minisat-abbr-direct", run_minisat_abbr},
    {"lgl", run_lgl},
    {"lgl-nosimp", run_lgl_nosimp},
    {"minisat-hmuc-direct", run_minisat_hmuc},
    {"pbcore", run_pbcore},
    {"picosat-tr-direct", run_picosat_tr},
    {"satelite", run_satelite},
    {"picosat-ni", run_picosat_ni},
    {"picosat935-ni", run_picosat935_ni},
};

const char* const kUsage = "usage: tv_satbench [-h] [-q] [-e NAME] FILE";

// A list of names in lines of at most 79 columns, indented under the text
// of the options.
void print_names(const std::vector<const char*>& names) {
    size_t column = 10;
    std::printf("          ");
    for (const char* n : names) {
        const size_t width = std::strlen(n) + 1;
        if (column + width > 79) {
            std::printf("\n          ");
            column = 10;
        }
        std::printf(" %s", n);
        column += width;
    }
    std::printf("\n");
}

void print_help() {
    std::printf("%s\n", kUsage);
    std::printf(
        "Solves the DIMACS CNF formula in FILE (plain or gzip) with one SAT engine,\n"
        "checks a model against the formula and ends with status 10 (satisfiable),\n"
        "20 (unsatisfiable) or 0 (no answer).\n"
        "  -e NAME  a solver name of the oracle factory (default glucose), one of\n");
    print_names(SATSolverLLFactory::solver_names());
    std::printf("           or an engine-direct mode, one of\n");
    std::vector<const char*> direct;
    for (const Engine& e : engines) direct.push_back(e.name);
    print_names(direct);
    std::printf(
        "  -q       no statistics lines\n"
        "  -h       this text\n");
}

}  // namespace

int main(int argc, char** argv) {
    const char* engine = "glucose";
    const char* file = nullptr;
    bool quiet = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-h") == 0) {
            print_help();
            exit_if_output_failed();
            return 0;
        }
        if (std::strcmp(argv[i], "-e") == 0 && i + 1 < argc)
            engine = argv[++i];
        else if (std::strcmp(argv[i], "-q") == 0)
            quiet = true;
        else if (file == nullptr)
            file = argv[i];
        else
            fail(kUsage);
    }
    if (file == nullptr) fail(kUsage);
    const Engine* chosen = nullptr;
    for (const Engine& e : engines)
        if (std::strcmp(e.name, engine) == 0) chosen = &e;

    double start = cpu_seconds();
    // The name first: one that no engine answers to ends the run before the
    // file is read.
    std::unique_ptr<FactorySolver> adapter;
    if (chosen == nullptr) adapter = std::make_unique<FactorySolver>(engine);
    Cnf cnf = read_cnf(file);
    int code = chosen != nullptr ? chosen->run(cnf, quiet) : run_adapter(cnf, quiet, *adapter);
    adapter.reset();
    std::printf("c time %.3f\n", cpu_seconds() - start);
    exit_if_output_failed();
    return code;
}

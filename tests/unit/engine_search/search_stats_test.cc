// The search of every CDCL engine pinned by its statistics: after solving a
// fixed instance the numbers of conflicts, decisions and propagations are
// exact. The engines are deterministic, so the table changes only when the
// search changes on purpose (a new heuristic, a fixed fault); a speed-up
// must leave it untouched. TV_PRINT_SEARCH_STATS=1 prints the rows found,
// in the form of the table, for updating it after an intended change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/glucose/Glucose.hh"
#include "engines/glucose/Glucose30i.hh"
#include "engines/iminisat/Solver.hh"
#include "engines/minisat-gh/Solver.hh"

namespace {

struct Cnf {
    int nvars = 0;
    std::vector<std::vector<int>> clauses;
};

Cnf read_cnf(const std::string& name) {
    // Built by appending: GCC 12 at -O2 warns falsely on the inlined concatenation.
    std::string path = TV_TEST_DATA_DIR;
    path += "/search/";
    path += name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << name;
    Cnf cnf;
    std::string line;
    std::vector<int> clause;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == 'c') continue;
        std::istringstream ls(line);
        if (line[0] == 'p') {
            std::string p, fmt;
            ls >> p >> fmt >> cnf.nvars;
            continue;
        }
        int l;
        while (ls >> l) {
            if (l == 0) {
                cnf.clauses.push_back(clause);
                clause.clear();
            } else {
                clause.push_back(l);
            }
        }
    }
    return cnf;
}

// How an instance is posed to the engine.
// - Plain: the clauses, one call without assumptions.
// - Relaxed: every third clause gets a fresh relaxation variable b (C or b),
//   as the MaxSAT algorithms add soft clauses; a first call assumes every b
//   false, a second call (same engine) only every other b. This runs the
//   incremental mode: selector literals in propagation and analysis, and the
//   assumption flags of one call replaced by those of the next.
enum class Mode { Plain, Relaxed };

struct Stats {
    uint64_t conflicts, decisions, propagations;
    bool operator==(const Stats&) const = default;
};

template <class S, class Lit, class MkLit, class NewVar, class Vec>
Stats solve_cnf(S& s, const Cnf& cnf, Mode mode, MkLit mk, NewVar new_var, Vec ps) {
    auto lit = [&](int l) { return mk(std::abs(l) - 1, l < 0); };
    for (int v = 0; v < cnf.nvars; v++) new_var(s);
    std::vector<int> relax;
    for (size_t i = 0; i < cnf.clauses.size(); i++) {
        ps.clear();
        for (int l : cnf.clauses[i]) ps.push(lit(l));
        if (mode == Mode::Relaxed && i % 3 == 0) {
            new_var(s);
            relax.push_back(s.nVars());
            ps.push(lit(s.nVars()));
        }
        if (!s.addClause_(ps)) break;
    }
    if (mode == Mode::Plain) {
        s.solve_();
    } else {
        for (int round = 0; round < 2; round++) {
            s.assumptions.clear();
            for (size_t k = 0; k < relax.size(); k += 1 + round) s.assumptions.push(lit(-relax[k]));
            s.solve_();
        }
    }
    return Stats{(uint64_t)s.conflicts, (uint64_t)s.decisions, (uint64_t)s.propagations};
}


Stats run_engine(const std::string& engine, const Cnf& cnf, Mode mode) {
    if (engine == "Glucose") {
        Glucose::Solver s;
        return solve_cnf<Glucose::Solver, Glucose::Lit>(
            s, cnf, mode, Glucose::mkLit, [](Glucose::Solver& x) { x.newVar(true, true); },
            Glucose::vec<Glucose::Lit>());
    }
    if (engine == "Glucose30i") {
        Glucose30i::Solver s;
        if (mode == Mode::Relaxed) s.setIncrementalMode();
        return solve_cnf<Glucose30i::Solver, Glucose30i::Lit>(
            s, cnf, mode, Glucose30i::mkLit, [](Glucose30i::Solver& x) { x.newVar(true, true); },
            Glucose30i::vec<Glucose30i::Lit>());
    }
    if (engine == "IMinisat") {
        IMinisat::Solver s;
        s.incremental = mode == Mode::Relaxed;
        return solve_cnf<IMinisat::Solver, IMinisat::Lit>(
            s, cnf, mode, IMinisat::mkLit, [](IMinisat::Solver& x) { x.newVar(IMinisat::l_Undef, true); },
            IMinisat::vec<IMinisat::Lit>());
    }
    MinisatGH::Solver s;
    return solve_cnf<MinisatGH::Solver, MinisatGH::Lit>(
        s, cnf, mode, MinisatGH::mkLit, [](MinisatGH::Solver& x) { x.newVar(MinisatGH::l_Undef, true); },
        MinisatGH::vec<MinisatGH::Lit>());
}

struct Row {
    const char* engine;
    const char* instance;
    Mode mode;
    Stats stats;
};

// clang-format off
const Row kTable[] = {
#include "search_stats_table.inc"
};
// clang-format on

class EngineSearch : public ::testing::TestWithParam<std::string> {};

TEST_P(EngineSearch, StatisticsMatchTheTable) {
    const bool print = std::getenv("TV_PRINT_SEARCH_STATS") != nullptr;
    int rows = 0;
    for (const Row& r : kTable) {
        if (GetParam() != r.engine) continue;
        rows++;
        const Stats got = run_engine(r.engine, read_cnf(r.instance), r.mode);
        if (print)
            std::printf("    {\"%s\", \"%s\", Mode::%s, {%llu, %llu, %llu}},\n", r.engine, r.instance,
                        r.mode == Mode::Plain ? "Plain" : "Relaxed", (unsigned long long)got.conflicts,
                        (unsigned long long)got.decisions, (unsigned long long)got.propagations);
        EXPECT_EQ(got.conflicts, r.stats.conflicts) << r.engine << " " << r.instance;
        EXPECT_EQ(got.decisions, r.stats.decisions) << r.engine << " " << r.instance;
        EXPECT_EQ(got.propagations, r.stats.propagations) << r.engine << " " << r.instance;
    }
    EXPECT_GE(rows, 10);
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineSearch,
                         ::testing::Values("Glucose", "Glucose30i", "IMinisat", "MinisatGH"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace

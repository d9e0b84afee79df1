/*
 * Bridges the DIMACS integers the tests use and each engine's own literal and solver types, and
 * checks answers by trying every assignment. A test writes a Formula as signed integers, load
 * creates the variables and adds the clauses through add_clause, and solve_with sets the
 * assumptions before calling solve_. brute_force_sat then gives the expected answer for the same
 * clauses and units. The trait structs are the only link between the shared helpers and a
 * namespace, so one helper body serves both builds.
 */
#pragma once
// Lets one typed test run against both engine namespaces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engines/glucose/Glucose.hh"
#include "engines/glucose/Glucose30i.hh"

// lit maps DIMACS d to variable |d|-1, negated when d < 0, so -3 becomes variable 2 with the sign
// set; dimacs reverses this, giving -3 back. incremental_build lets a typed test pick the
// expectation that differs between builds.
#define TV_ENGINE_TRAITS(Name, NS, incr)                                              \
    struct Name {                                                                     \
        using Solver = NS::Solver;                                                    \
        using Lit = NS::Lit;                                                          \
        using lbool = NS::lbool;                                                      \
        template <class T>                                                            \
        using vec = NS::vec<T>;                                                       \
        using OOM = NS::OutOfMemoryException;                                         \
        static constexpr bool incremental_build = incr;                               \
        static Lit lit(int dimacs) { return NS::mkLit(std::abs(dimacs) - 1, dimacs < 0); } \
        static int dimacs(Lit p) { return (NS::var(p) + 1) * (NS::sign(p) ? -1 : 1); } \
        static lbool True() { return NS::l_True; }                                    \
        static lbool False() { return NS::l_False; }                                  \
        static lbool Undef() { return NS::l_Undef; }                                  \
    };

// The macro is removed right after its two uses so the name does not leak into files that include
// this header.
TV_ENGINE_TRAITS(PlainEngine, Glucose, false)
TV_ENGINE_TRAITS(IncrEngine, Glucose30i, true)
#undef TV_ENGINE_TRAITS

using BothEngines = ::testing::Types<PlainEngine, IncrEngine>;

// Typed-test name generator: each instantiation is reported by its build ("Glucose" or
// "Glucose30i") rather than by its index in BothEngines.
struct EngineNames {
    template <class T>
    static std::string GetName(int) {
        return T::incremental_build ? "Glucose30i" : "Glucose";
    }
};

// A formula in DIMACS literals over variables 1..nvars.
struct Formula {
    int nvars = 0;
    std::vector<std::vector<int>> clauses;
};

// Whether the formula plus the given unit literals has a model (exhaustive).
inline bool brute_force_sat(const Formula& f, const std::vector<int>& units = {}) {
    // Tries all 2^nvars assignments, with bit i-1 of m giving variable i; with nvars 3, m = 5
    // (binary 101) makes variables 1 and 3 true. nvars must stay below the bit width of unsigned
    // long for the shift.
    for (unsigned long m = 0; m < (1ul << f.nvars); m++) {
        auto val = [&](int l) {
            bool b = (m >> (std::abs(l) - 1)) & 1;
            return l > 0 ? b : !b;
        };
        bool ok = true;
        // A false unit rejects this assignment, and the clause loop below is then skipped because
        // ok is already false.
        for (int u : units)
            if (!val(u)) ok = false;
        // Stops at the first clause with no true literal; an empty clause is never satisfied, and
        // with no clauses and no units the first assignment already counts as a model.
        for (size_t i = 0; ok && i < f.clauses.size(); i++) {
            bool sat = false;
            for (int l : f.clauses[i]) sat = sat || val(l);
            ok = sat;
        }
        if (ok) return true;
    }
    return false;
}

// Random clauses of 1 to maxlen literals (duplicates and tautologies allowed).
inline std::vector<int> random_clause(std::mt19937& rng, int nvars, int minlen, int maxlen) {
    std::vector<int> c;
    // The length is uniform in [minlen, maxlen], each variable uniform in 1..nvars, and the sign
    // comes from the low bit of the next draw.
    int len = std::uniform_int_distribution<int>(minlen, maxlen)(rng);
    for (int k = 0; k < len; k++) {
        int v = std::uniform_int_distribution<int>(1, nvars)(rng);
        c.push_back(rng() % 2 ? v : -v);
    }
    return c;
}

template <class E>
bool add_clause(typename E::Solver& s, const std::vector<int>& c) {
    typename E::template vec<typename E::Lit> ps;
    for (int l : c) ps.push(E::lit(l));
    // Passes back addClause_'s result; load ignores it.
    return s.addClause_(ps);
}

template <class E>
void load(typename E::Solver& s, const Formula& f) {
    while (s.nVars() < f.nvars) s.newVar(true, true);
    for (const auto& c : f.clauses) add_clause<E>(s, c);
}

template <class E>
typename E::lbool solve_with(typename E::Solver& s, const std::vector<int>& assumps) {
    // Clears the previous call's assumptions so each solve uses only the list given.
    s.assumptions.clear();
    for (int l : assumps) s.assumptions.push(E::lit(l));
    return s.solve_();
}

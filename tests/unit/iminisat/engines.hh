/*
 * Wraps each engine namespace in a traits struct with the same member names. One typed test body
 * can then reach Solver, SimpSolver, Lit, lbool, the clause types, the literal helpers and the
 * process limits of either IMinisat or MinisatGH through its type parameter. The two structs
 * differ in incremental_engine, true only for IMinisat, and in name, which MinisatEngineNames
 * gives gtest as each instance's suffix. mode_flag adds one overload per Solver type that returns
 * that engine's own boolean switch by reference, so a test can flip it.
 */
#pragma once
// Lets one typed test run against both MiniSat-family engine namespaces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engines/iminisat/SimpSolver.hh"
#include "engines/iminisat/Solver.hh"
#include "engines/iminisat/System.hh"
#include "engines/minisat-gh/SimpSolver.hh"
#include "engines/minisat-gh/Solver.hh"
#include "engines/minisat-gh/System.hh"

// #NS turns the namespace token into text, so name is "IMinisat" or "MinisatGH". lit hands an
// integer code straight to NS::toLit, code is its inverse through NS::toInt, and byte builds an
// lbool from a raw byte value.
#define TV_MINISAT_ENGINE(Name, NS, incr)                                   \
  struct Name {                                                             \
    using Solver = NS::Solver;                                              \
    using SimpSolver = NS::SimpSolver;                                      \
    using Lit = NS::Lit;                                                    \
    using lbool = NS::lbool;                                                \
    using Clause = NS::Clause;                                              \
    using ClauseRef = NS::ClauseRef;                                        \
    template <class T>                                                      \
    using vec = NS::vec<T>;                                                 \
    static constexpr bool incremental_engine = incr;                        \
    static constexpr const char* name = #NS;                                \
    static Lit lit(int code) { return NS::toLit(code); }                    \
    static Lit mk(int v, bool neg = false) { return NS::mkLit(v, neg); }    \
    static int code(Lit p) { return NS::toInt(p); }                         \
    static lbool byte(uint8_t b) { return lbool(b); }                       \
    static lbool True() { return NS::l_True; }                              \
    static lbool False() { return NS::l_False; }                            \
    static lbool Undef() { return NS::l_Undef; }                            \
    static double memUsed() { return NS::memUsed(); }                       \
    static double memUsedPeak() { return NS::memUsedPeak(); }               \
    static void limitTime(uint32_t s) { NS::limitTime(s); }                 \
    static void limitMemory(uint64_t m) { NS::limitMemory(m); }             \
  };

TV_MINISAT_ENGINE(IMinisatEngine, IMinisat, true)
TV_MINISAT_ENGINE(MinisatGHEngine, MinisatGH, false)
#undef TV_MINISAT_ENGINE

using MinisatEngines = ::testing::Types<IMinisatEngine, MinisatGHEngine>;

struct MinisatEngineNames {
  // Ignores the index and returns the namespace text, so test names read IMinisatEngine-free.
  template <class T>
  static std::string GetName(int) {
    return T::name;
  }
};

// The engine's own mode switch: incremental mode in IMinisat, Luby restarts
// in MinisatGH.
inline bool& mode_flag(IMinisat::Solver& s) { return s.incremental; }
// Returns a reference, so assigning through it changes the solver itself. Overloads are picked by
// the Solver type, so a call with any other type does not compile.
inline bool& mode_flag(MinisatGH::Solver& s) { return s.luby_restart; }

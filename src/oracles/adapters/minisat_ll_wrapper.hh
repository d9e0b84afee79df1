#pragma once
// Incremental oracle adapters over the Minisat engine:
//   "minisat"   Minisat22LowLevelWrapperTmpl<Minisat::Solver>
//   "minisats"  Minisat22LowLevelWrapperTmpl<Minisat::SimpSolver>
// The MiniSat-family adapter (minisat_family_wrapper.hh), steering decisions
// through the engine's saved phase, with its own timing lines, a DIMACS dump
// and selector operations that walk the whole clause set.
#include <cstdio>

#include "engines/minisat/SimpSolver.hh"
#include "engines/minisat/Solver.hh"
#include "oracles/adapters/minisat_family_wrapper.hh"

struct Minisat22AdapterTraits {
  TV_MINISAT_FAMILY_TRAITS_BODY(Minisat, "minisat")
  // Engine progress output from verbosity 21 on, also for a replaced engine.
  static int run_verbosity(LINT v) { return v >= 21 ? 5 : 0; }
  static int reset_verbosity(LINT v) { return run_verbosity(v); }
  static constexpr bool kReadsEngineState = true;
  static constexpr bool kSavedPhaseSteering = true;
  // "c Running SAT solver ..." above verbosity 19, "c Done running SAT
  // solver..." above 9, each with the process's CPU time.
  static void timing_line(LINT verbosity, bool start);
};

namespace minisat22_detail {

// Ends the run when ids has fewer identifiers than set has clauses.
void check_ids(const char* op, const IntVector& ids, const BasicClauseSet& set);
// Opens path for writing or ends the run naming it.
FILE* open_cnf(const char* path);

}  // namespace minisat22_detail

template <class S>
class Minisat22LowLevelWrapperTmpl : public MinisatFamilyLowLevelWrapper<Minisat22AdapterTraits, S> {
  using Base = MinisatFamilyLowLevelWrapper<Minisat22AdapterTraits, S>;

 public:
  using Base::Base;

  // Also brings the engine back to decision level 0 without assumptions.
  void reset_run() override {
    Base::reset_run();
    this->solver->cancelUntil(0);
    this->solver->assumptions.clear();
  }

  // The i-th identifier guards the i-th clause in the set's iteration order.
  void add_clauses(IntVector& ids, BasicClauseSet& set) override {
    minisat22_detail::check_ids("add_clauses", ids, set);
    size_t i = 0;
    for (BasicClause* cl : set) this->add_clause(static_cast<ULINT>(ids[i++]), cl);
  }

  void del_clauses(IntVector& ids, BasicClauseSet& set) override {
    minisat22_detail::check_ids("del_clauses", ids, set);
    for (size_t i = 0; i < set.size(); ++i) this->del_clause(static_cast<ULINT>(ids[i]), static_cast<BasicClause*>(nullptr));
  }

  // The engine's problem in DIMACS, with the current assumptions as units.
  void print_cnf(const char* path) override {
    FILE* f = minisat22_detail::open_cnf(path);
    this->guarded([&] { this->solver->toDimacs(f, this->assump_buf); });
    std::fclose(f);
  }
};

extern template class MinisatFamilyLowLevelWrapper<Minisat22AdapterTraits, Minisat::Solver>;
extern template class MinisatFamilyLowLevelWrapper<Minisat22AdapterTraits, Minisat::SimpSolver>;

using Minisat22LowLevelWrapper = Minisat22LowLevelWrapperTmpl<Minisat::Solver>;
using Minisat22SLowLevelWrapper = Minisat22LowLevelWrapperTmpl<Minisat::SimpSolver>;

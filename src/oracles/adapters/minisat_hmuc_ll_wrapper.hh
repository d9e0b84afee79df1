#pragma once
// Incremental oracle adapter "minisat-hmuc" over MinisatHMUC::SimpSolver.
// The engine ignores assumptions, so the adapter cannot serve incremental
// calls: building it ends the run. It is the MiniSat-family adapter over that
// engine otherwise (clauses go in as background clauses).
#include "engines/minisat-hmuc/SimpSolver.hh"
#include "engines/minisat-hmuc/Solver.hh"
#include "oracles/adapters/minisat_family_wrapper.hh"

struct MinisatHMUCAdapterTraits {
  TV_MINISAT_FAMILY_TRAITS_BODY(MinisatHMUC, "minisat-hmuc")
  static int run_verbosity(LINT v) { return v >= 21 ? 5 : 0; }
  static int reset_verbosity(LINT v) { return v >= 6 ? 5 : 0; }
  static constexpr bool kReadsEngineState = false;
  static constexpr bool kSavedPhaseSteering = true;
};

class MinisatHMUCLowLevelWrapper
    : public MinisatFamilyLowLevelWrapper<MinisatHMUCAdapterTraits, MinisatHMUC::SimpSolver> {
 public:
  // Ends the run: "minisat-hmuc incremental wrapper is broken (assumptions
  // are not supported in the solver)".
  explicit MinisatHMUCLowLevelWrapper(IDManager& imgr);

  // The variable elimination of the engine, after a warning line.
  int preprocess(bool turn_off) override;
  // Appends the assumption literal; no variable is created.
  void set_assumption(ULINT var, LINT positive) override;
  void set_assumptions(IntVector& lits) override;
};

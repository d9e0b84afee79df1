#pragma once
// A reduced adapter over the Glucose engine, reached by no solver name:
//   Glucose22LowLevelWrapperTmpl<Glucose::Solver>
//   Glucose22LowLevelWrapperTmpl<Glucose::SimpSolver>
// It works as the "glucose" adapter but has no forced polarities, activities,
// polarity queries or problem-size switch, prints no engine statistics, and
// switches the engine's verbosity to 5 at high adapter verbosities.
// No factory table builds it; it stays because the Glucose adapter tests
// (tests/unit/glucose_adapter) run every case over it as a second variant:
// it is the one subclass that overrides the Glucose adapter's extension
// points (configure_engine, run_solve without engine statistics), and the
// tests check its narrower set of operations end the run.
#include "clset/tool_abort.hh"
#include "oracles/adapters/glucose_ll_wrapper.hh"

template <class S>
class Glucose22LowLevelWrapperTmpl : public Glucose30LowLevelWrapperTmpl<S> {
  using Base = Glucose30LowLevelWrapperTmpl<S>;

 public:
  using Base::Base;

  int solve() override { return this->run_solve(false); }

  void reset_solver() override {
    if (this->solver != nullptr) {
      this->replace_engine();
      this->solver->verbosity = this->verbosity >= 6 ? 5 : 0;
      this->solver->randomPolarity = this->phase_mode == 0;
    }
    this->clear_run_state();
  }

  void set_phase_hard(ULINT, LINT) override { tool_abort("set_phase_hard() is not implemented in this solver."); }
  void unset_phase_hard(ULINT) override { tool_abort("set_phase_hard() is not implemented in this solver."); }
  void set_max_problem_var(ULINT n) override { SATSolverLowLevelWrapper::set_max_problem_var(n); }
  double get_activity(ULINT var) override { return SATSolverLowLevelWrapper::get_activity(var); }
  int get_polarity(ULINT var) override { return SATSolverLowLevelWrapper::get_polarity(var); }

 protected:
  void configure_engine() override {
    this->solver->verbosity = this->verbosity >= 21 ? 5 : 0;
    this->solver->randomPolarity = this->phase_mode == 0;
  }
};

#pragma once
// Incremental oracle adapter over the MinisatAbbr engine:
//   "minisat-abbr"  MinisatAbbrLowLevelWrapperTmpl<MinisatAbbr::Solver>
// The MiniSat-family adapter (minisat_family_wrapper.hh) with these
// differences: each non-zero clause id is marked as a selector in the
// engine; program variables map to engine variables of their own, since the
// engine makes abbreviation variables between them; nvars() counts the
// program variables named so far (maxvid + 1); the model covers those only.
#include <cstdint>
#include <vector>

#include "engines/minisat-abbr/SimpSolver.hh"
#include "engines/minisat-abbr/Solver.hh"
#include "oracles/adapters/minisat_family_wrapper.hh"

struct MinisatAbbrAdapterTraits {
  TV_MINISAT_FAMILY_TRAITS_BODY(MinisatAbbr, "minisat-abbr")
  // Engine progress output from verbosity 21 on; a replaced engine's from 6.
  static int run_verbosity(LINT v) { return v >= 21 ? 5 : 0; }
  static int reset_verbosity(LINT v) { return v >= 6 ? 5 : 0; }
  static constexpr bool kReadsEngineState = false;
  static constexpr bool kSavedPhaseSteering = true;
};

namespace minisatabbr_detail {

// Prints the engine's contract when an adapter is built, before its engine.
struct ConstructionWarning {
  ConstructionWarning();
};

// "WARN: preprocessing in minisat-abbr has not been tested"
void preprocess_warning();

}  // namespace minisatabbr_detail

template <class S>
class MinisatAbbrLowLevelWrapperTmpl : private minisatabbr_detail::ConstructionWarning,
                                       public MinisatFamilyLowLevelWrapper<MinisatAbbrAdapterTraits, S> {
  using Base = MinisatFamilyLowLevelWrapper<MinisatAbbrAdapterTraits, S>;
  using T = MinisatAbbrAdapterTraits;

 public:
  explicit MinisatAbbrLowLevelWrapperTmpl(IDManager& imgr) : Base(imgr) {}

  int solve() override {
    const bool want_model = this->compute_model;
    const bool want_core = this->compute_core;
    this->compute_model = false;
    this->compute_core = false;
    const int res = Base::solve();
    this->compute_model = want_model;
    this->compute_core = want_core;
    if (res == SAT_True && want_model) copy_model();
    if (res == SAT_False && want_core) copy_core();
    return res;
  }

  void reset_solver() override {
    Base::reset_solver();
    engine_var.clear();
    program_var.clear();
  }

  LINT nvars() override { return static_cast<LINT>(maxvid + 1); }

  // Hints on a variable the engine does not have are ignored.
  void set_phase(ULINT var, LINT sign) override {
    if (var >= engine_var.size()) return;
    this->solver->saved_phase[engine_var[var]] = sign < 0 ? 1 : 0;
  }

  void set_assumption(ULINT var, LINT flag) override {
    this->guarded([&] { this->assump_buf.push(T::mkLit(map_var(var), flag == 0)); });
  }

  // Each assumption through the variable map (the family's batched form
  // would take program variables for engine variables).
  void set_assumptions(IntVector& lits) override { EngineAdapter::set_assumptions(lits); }

  void add_clause(ULINT id, IntVector& lits) override { add(id, lits.begin(), lits.end()); }
  void add_clause(ULINT id, BasicClause* cl) override { add(id, cl->begin(), cl->end()); }

  int preprocess(bool turn_off) override {
    minisatabbr_detail::preprocess_warning();
    return Base::preprocess(turn_off);
  }

  // The largest program variable named so far.
  ULINT maxvid = 0;

 private:
  // engine_var[v]: the engine variable of program variable v; program_var[e]:
  // the program variable of engine variable e (0 for the engine's own).
  std::vector<int> engine_var;
  std::vector<ULINT> program_var;

  // The engine variable of program variable v, creating the program's
  // variables up to v.
  int map_var(ULINT v) {
    if (v > engine_adapter::kMaxEngineVar) T::variable_out_of_range(v);
    while (engine_var.size() <= v) {
      const int e = this->solver->newVar(this->phase_mode == -1, true);
      engine_var.push_back(e);
      if (program_var.size() <= static_cast<size_t>(e)) program_var.resize(static_cast<size_t>(e) + 1, 0);
      program_var[static_cast<size_t>(e)] = engine_var.size() - 1;
    }
    if (v > maxvid) maxvid = v;
    return engine_var[v];
  }

  template <class It>
  void add(ULINT id, It first, It last) {
    this->guarded([&] {
      if (id != 0) {
        const int s = map_var(id);
        this->solver->setSelector(s);
        this->lits_buf.push(T::mkLit(s, true));
      }
      for (It it = first; it != last; ++it) {
        const LINT l = *it;
        this->lits_buf.push(T::mkLit(map_var(engine_adapter::lit_var(l)), l < 0));
      }
      this->lits_buf.copyTo(this->solver->add_buffer);
      this->solver->addClause_(this->solver->add_buffer);
      this->lits_buf.clear();
    });
  }

  // Entries 1..maxvid: +1 true, -1 false, 0 for a variable the engine lacks
  // (after reset_solver).
  void copy_model() {
    const LINT n = this->nvars();
    this->guarded([&] { this->model.assign(static_cast<size_t>(n), 0); });
    const auto& values = this->solver->model;
    for (LINT i = 1; i < n; ++i) {
      if (static_cast<size_t>(i) >= engine_var.size()) break;
      const int e = engine_var[static_cast<size_t>(i)];
      if (e < values.size()) this->model[static_cast<size_t>(i)] = values[e] == T::l_true ? 1 : -1;
    }
  }

  void copy_core() {
    const auto& conflict = this->solver->conflict;
    this->guarded([&] {
      for (int i = 0; i < conflict.size(); ++i) {
        const int e = T::var(conflict[i]);
        this->unsat_core.push_back(static_cast<LINT>(program_var[static_cast<size_t>(e)]));
      }
    });
  }
};

extern template class MinisatFamilyLowLevelWrapper<MinisatAbbrAdapterTraits, MinisatAbbr::Solver>;

using MinisatAbbrLowLevelWrapper = MinisatAbbrLowLevelWrapperTmpl<MinisatAbbr::Solver>;

#pragma once
// Decides clause sets under fixed literals with a real SAT engine (one
// incremental oracle per clause set, one call per assignment), for encodings
// that neither propagation nor a plain search decide quickly.
#include <string>

#include "algorithms/framework/ms_base.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "oracles/solver_config.hh"

namespace enctest {

class EngineCheck {
 public:
  EngineCheck(const ClauseSet& cls, long long last_var, const std::string& solver = "iminisat") : ids_(last_var) {
    oracle_.factory = new SATSolverLLFactory(ids_);
    OracleConfig config(0, solver);
    oracle_.solver = oracle_.factory->instance_ptr(config);
    for (const IntVector& cl : cls) {
      if (cl.empty()) has_empty_ = true;  // unsatisfiable whatever is fixed
      IntVector c = cl;
      if (!c.empty()) oracle_.solver->add_final_clause(c);
    }
  }
  // True when the clauses are satisfiable together with the fixed literals.
  bool sat(IntVector fixed) { return !has_empty_ && oracle_.call(fixed); }

 private:
  IDManager ids_;
  SATOracle oracle_;
  bool has_empty_ = false;
};

}  // namespace enctest

#pragma once
// SATSolverLowLevelWrapper: the one incremental SAT-oracle interface through
// which every algorithm drives a SAT engine. Literals are DIMACS-style signed
// 64-bit integers; solve() answers 8192 (SAT), 8193 (UNSAT) or another code
// (no answer within the budget). The operations it shares with the
// non-incremental interface live in SATSolverWrapperCommon.
#include "clset/basic_types.hh"
#include "clset/vid_manager.hh"
#include "oracles/solver_wrapper_common.hh"

class BasicClause;
class BasicClauseSet;

constexpr int SAT_True = 8192;
constexpr int SAT_False = 8193;
constexpr int SAT_Unknown = 8194;  // no answer (Lingeling and PicoSAT adapters)
constexpr int SAT_NoAnswer = 0;    // no answer (MiniSat-family and Glucose adapters)

class SATSolverLowLevelWrapper : public SATSolverWrapperCommon<IntVector> {
 public:
  explicit SATSolverLowLevelWrapper(IDManager& imgr) : SATSolverWrapperCommon(imgr) {}

  virtual void set_phase_hard(ULINT var, LINT sign) = 0;
  virtual void unset_phase_hard(ULINT var) = 0;
  virtual void set_max_problem_var(ULINT n) {}
  virtual void set_assumption(ULINT var, LINT flag) = 0;
  virtual void set_assumptions(IntVector& lits) = 0;
  virtual void clear_assumptions() = 0;
  virtual void add_clause(ULINT id, IntVector& lits) = 0;
  virtual void add_clause(ULINT id, BasicClause* cl) = 0;
  virtual void add_clauses(IntVector& ids, BasicClauseSet& set);
  virtual void add_final_clause(BasicClause* cl) { add_clause(0, cl); }
  virtual void add_final_clause(IntVector& lits) { add_clause(0, lits); }
  virtual void del_clause(ULINT id, IntVector& lits) { del_clause(id, static_cast<BasicClause*>(nullptr)); }
  virtual void del_clause(ULINT id, BasicClause* cl);
  virtual void del_clauses(IntVector& ids, BasicClauseSet& set);
  virtual void make_clause_final(ULINT id, BasicClause* cl);
  virtual int preprocess(bool turn_off = false);
  virtual int get_polarity(ULINT var);

  LINT phase_mode = 2;
};

#pragma once
// MinisatAbbr::Solver: the Minisat engine for callers that give each clause
// at most one selector literal and solve under assumptions on the selectors.
// Every variable is ordinary, a selector (marked by the caller) or an
// abbreviation (made by the engine). All assumptions sit on decision level 1;
// the selector-like part of a learnt clause is kept apart, and two or more
// selector-like literals are replaced by one abbreviation literal that stands
// for their disjunction. Final conflicts list the failed assumptions.
#include <cstdio>

#include "engines/minisat22/minisat-abbr/Options.hh"
#include "engines/minisat22/minisat-abbr/SolverTypes.hh"

namespace MinisatAbbr {
#include "engines/minisat22/minisat-abbr/switches.inc"

using Var = int;
constexpr Var var_Undef = -1;

class Solver {
 public:
  Solver();
  virtual ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

#include "engines/minisat-gh/common/solver_decl.inc"
#include "engines/minisat-gh/common/solver_search_decl.inc"

  enum VarKind : char { kOrdinary = 0, kSelector = 1, kAbbreviation = 2 };

  // After a final conflict, drop the learnt clauses whose selector took no
  // part and recycle the abbreviation variables that took no part.
  bool recycle_abbr_vars = false;
  vec<char> var_kind;  // VarKind per variable (missing entries: ordinary)
  vec<int> abbr_slot;  // entry of abbr_defs of an abbreviation variable
  vec<vec<Lit>> abbr_defs;
  vec<Var> free_abbr_vars;
  // Unit clauses found while the assumptions held; made facts when level 1
  // is left.
  vec<Lit> pending_facts;
  uint64_t learnt_clause_literals = 0;
  uint32_t learnt_clauses_made = 0;
  uint64_t abbr_vars_in_use_sum = 0;
  uint64_t abbreviated_selectors = 0;
  uint32_t abbreviations = 0;

  // Marks v as a selector; clauses added afterwards keep it apart.
  void setSelector(Var v);
  VarKind kind(Var v) const { return v < var_kind.size() ? (VarKind)var_kind[v] : kOrdinary; }
  bool isOrdinary(Var v) const { return kind(v) == kOrdinary; }
  bool isAbbr(Var v) const { return kind(v) == kAbbreviation; }
  // The definition of abbreviation variable v.
  vec<Lit>& abbrDef(Var v) { return abbr_defs[abbr_slot[v]]; }

  bool initVarAdd(vec<Lit>& assumps);
  ClauseRef initVarWithClause(vec<ClauseRef>& cs);
  void analyzeFinal(ClauseRef confl, LSet& out);
  void analyze(ClauseRef confl, vec<Lit>& out_learnt, vec<Lit>& selectors, int& out_btlevel);
  bool litRedundant(Lit p, uint32_t abstract_levels, vec<Lit>& selectors);
  void recupSetSelector(Var v, LSet& out, vec<Lit>& expand);
  void assignValue(Lit p);

 private:
  // A selector-like variable set on level 1 without a trail entry (an
  // assumption or an abbreviation value).
  bool isLevelOneMark(Var v) const {
    return !isOrdinary(v) && values[v] != l_Undef && level(v) == 1 && reason(v) == ClauseRef_Undef;
  }
  void markSelector(Clause& c);
  void setLevelOne(Lit p) {
    values[var(p)] = lbool((uint8_t)sign(p));
    var_info[var(p)] = VarInfo{ClauseRef_Undef, 1};
  }
  // Makes p a fact: level 0 with a trail entry, whatever the decision level.
  void enqueueFact(Lit p) {
    values[var(p)] = lbool((uint8_t)sign(p));
    var_info[var(p)] = VarInfo{ClauseRef_Undef, 0};
    trail.push(p);
  }
  void recordLearnt(vec<Lit>& lits, vec<Lit>& selectors);
  void finalLiteral(Lit q, LSet& out, vec<Lit>& expand, vec<Var>& abbrs);
  // Leaves level 1: keeps the facts found meanwhile and clears every other
  // value set since the call began.
  void undoLevelOne();
};

#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatAbbr

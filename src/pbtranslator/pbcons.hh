#pragma once
// PbCons: the bridge between program literals (64-bit DIMACS ids, the run's
// IDManager, the ClauseSet of an encoder) and the translator. Each program
// literal of a constraint becomes a named translator variable of its own; the
// translated clauses come back with fresh ids for the translator's auxiliary
// variables, in the order they are first met.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "clset/basic_clause_set.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "pbtranslator/pb_solver.hh"

// The relation of add_pb_constraint: 0 "<", 1 "<=", 2 "=", 3 ">=", any other
// value ">".
enum pb_inequality : int { PB_LT = 0, PB_LE = 1, PB_EQ = 2, PB_GE = 3, PB_GT = 4 };

// Orders program literals by variable (x and -x are equivalent).
struct AbsLitLess {
  static unsigned long long magnitude(long long x) {
    return x < 0 ? 0ull - (unsigned long long)x : (unsigned long long)x;
  }
  bool operator()(long long a, long long b) const { return magnitude(a) < magnitude(b); }
};

class PbCons {
 public:
  BasicClauseSet clause_set;
  IDManager own_ids;
  pbtrans::PbSolver pb_solver;
  // Translator variable -> the program literal it stands for.
  std::map<int, long long> var_to_id;
  long long top_id = 0;

  PbCons() { clause_set.registry = ClauseRegistry::clreg_instance; }
  PbCons(const PbCons&) = delete;
  PbCons& operator=(const PbCons&) = delete;

  // Adds sum(coefs[i] * lits[i]) ineq rhs to the store.
  void add_pb_constraint(std::vector<long long>& lits, std::vector<long long>& coefs, long long rhs,
                         pb_inequality ineq);
  static int get_inequality_id(pb_inequality& ineq);

  // The program literal of p; an unmapped (auxiliary) variable gets the next
  // id of ids.
  long long make_lit(IDGenerator& ids, pbtrans::Lit& p);
  void add_literal(IDGenerator& ids, pbtrans::Lit& p, std::vector<long long>& out) { out.push_back(make_lit(ids, p)); }

  // Appends the translator's clauses to out: the facts fixed at the top level
  // as units, then the clauses, each sorted by variable without adjacent
  // repeats. A store found unsatisfiable gives one empty clause instead.
  template <class IDM, class CS>
  void add_clauses(IDM& ids, CS& out) {
    read_out(ids, [&](std::vector<long long>& lits, bool unit) {
      if (unit) {
        out.create_unit_clause(lits[0]);
      } else {
        std::sort(lits.begin(), lits.end(), AbsLitLess());
        remove_duplicates(lits);
        out.create_clause(lits);
      }
    });
  }
  // The same into a BasicClauseSet, every clause with the set's top weight.
  void add_clauses(IDManager& ids, BasicClauseSet& set);

  // Drops adjacent equal literals of a list sorted by variable; a literal
  // next to its negation is reported as a comment line.
  static void remove_duplicates(std::vector<long long>& lits);
  // Enters the clause (sorted, without repeats) into set with the weight; a
  // clause registered with the same literals is reused.
  static BasicClause* add_clause(BasicClauseSet& set, std::vector<long long>& lits, long long weight);
  // Prints set as weighted DIMACS text (clauses of weight > 0).
  static void show_formula(IDManager& ids, BasicClauseSet& set);

  static std::string int_to_string(long long x);
  static long long string_to_int(const std::string& s);

 private:
  // Hands every exported unit and clause, as program literals, to emit.
  template <class IDM, class Emit>
  void read_out(IDM& ids, Emit emit) {
    pbtrans::MiniSat::Solver* core = pb_solver.sat_solver.minisat;
    if (core == nullptr) return;
    core->simplifyDB();
    std::vector<long long> lits;
    if (!pb_solver.ok_flag) {
      emit(lits, false);
      return;
    }
    pbtrans::vec<pbtrans::Clause*> clauses;
    pbtrans::vec<pbtrans::Lit> units;
    core->exportClauses(clauses, units);
    for (int i = 0; i < units.size(); i++) {
      lits.assign(1, make_lit(ids, units[i]));
      emit(lits, true);
    }
    for (int i = 0; i < clauses.size(); i++) {
      lits.clear();
      pbtrans::Clause& c = *clauses[i];
      for (int k = 0; k < c.size(); k++) add_literal(ids, c[k], lits);
      emit(lits, false);
    }
  }
};

// Core-guided base: dumps of the working formula and of the current core.
#include <iostream>

#include "algorithms/framework/ms_basecg.hh"

namespace {

// Used as the skip value for hard clauses, so no variable of ordinary size matches it in the skip
// test below.
constexpr int kNoSkip = 2147483647;  // hard clauses: nothing left out

// Variable of a literal, so that the skip test matches the skipped variable in either sign.
ULINT var_of(LINT l) { return static_cast<ULINT>(l < 0 ? -l : l); }

}  // namespace

// One WCNF line: the weight, then the literals and the closing 0 as dump_clause_plain writes them.
void MSAlgoCG::dump_clause(std::ostream& os, IntVector& clause, int skip, unsigned long weight, bool all) {
  os << weight << " ";
  dump_clause_plain(os, clause, skip, all);
}

void MSAlgoCG::dump_clause_plain(std::ostream& os, IntVector& clause, int skip, bool all) {
  for (LINT l : clause) {
    // With `all` every literal is written; otherwise the literals of variable `skip` are dropped.
    // dump_selected passes the clause's blocking variable here, and skip 7 drops both 7 and -7.
    if (all || var_of(l) != static_cast<ULINT>(skip)) os << l << " ";
  }
  os << "0" << std::endl;
}

void MSAlgoCG::dump_selected(std::ostream& os, IntVector& lits, bool all, bool plain, const CoreIndices& softs) {
  const unsigned long top = static_cast<unsigned long>(topw);
  // The clause count covers all soft and hard clauses, whichever soft clauses are written below,
  // and leaves out the unit lines that `all` adds.
  os << (plain ? "p cnf " : "p wcnf ") << id_mgr.last() << " " << soft_cls.size() + hard_cls.size();
  if (!plain) os << " " << top;
  os << std::endl;
  auto line = [&](IntVector& cl, int skip, unsigned long w) {
    if (plain) dump_clause_plain(os, cl, skip, all);
    else dump_clause(os, cl, skip, w, all);
  };
  for (IntVector& cl : hard_cls) line(cl, kNoSkip, top);
  // Inactive clauses are left out, because harden_soft_clause has already copied them into the
  // hard clauses.
  for (ULINT i : softs) {
    if (active[i]) line(soft_cls[i], static_cast<int>(bvars[i]), static_cast<unsigned long>(wghts[i]));
  }
  // With `all` each literal of lits is also written as a unit clause, weighted top in the WCNF
  // form.
  if (all) {
    for (LINT l : lits) {
      if (!plain) os << top << " ";
      os << l << " 0" << std::endl;
    }
  }
}

CoreIndices MSAlgoCG::all_soft_indices() const {
  CoreIndices idx(soft_cls.size());
  for (ULINT i = 0; i < idx.size(); ++i) idx[i] = i;
  return idx;
}

CoreIndices MSAlgoCG::soft_indices_of(const IntVector& lits) const {
  CoreIndices idx;
  for (LINT l : lits) {
    ULINT i = 0;
    if (clause_of(l, i)) idx.push_back(i);  // other variables name no soft clause
  }
  return idx;
}

void MSAlgoCG::dump_formula(std::ostream& os, IntVector& lits, bool all) {
  dump_selected(os, lits, all, false, all_soft_indices());
}

void MSAlgoCG::dump_formula_plain(std::ostream& os, IntVector& lits, bool all) {
  dump_selected(os, lits, all, true, all_soft_indices());
}

void MSAlgoCG::dump_active_formula(std::ostream& os, IntVector& lits, bool all) {
  dump_selected(os, lits, all, false, soft_indices_of(lits));
}

void MSAlgoCG::dump_active_formula_plain(std::ostream& os, IntVector& lits, bool all) {
  dump_selected(os, lits, all, true, soft_indices_of(lits));
}

void MSAlgoCG::dump_core() {
  std::cout << "c core found:";
  for (ULINT i : core) std::cout << " " << i;
  std::cout << std::endl;
}

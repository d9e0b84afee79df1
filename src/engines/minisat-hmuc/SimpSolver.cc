// MinisatHMUC::SimpSolver: the MiniSat-family preprocessing body with this
// engine's switches, and the engine's own clause addition, which lists
// interesting-constraint (ic) clauses and replaces clauses by derived ic ones.
#include "engines/minisat-hmuc/SimpSolver.hh"

#include <cstdio>

namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/simp_solver_impl.inc"
#include "engines/minisat-family/switches_end.inc"

bool SimpSolver::addClause_(vec<Lit>& ps, bool ic, vec<uint32_t>* parents) {
  int before = clauses.size();
  int units_before = unit_ic_clauses.size();
  if (use_rcheck && implied(ps)) return true;
  if (!Solver::addClause_(ps, ic, parents)) return false;
  if (!simp_enabled) return true;
  if (clauses.size() == before + 1) {
    subsume_queue.insert(clauses.last());
    listClause(clauses.last());
  }
  // The clause itself as a one-literal ic clause, and those that level-0
  // propagation made during the call; they join the queue when gathered.
  for (int i = units_before; i < unit_ic_clauses.size(); i++) listClause(unit_ic_clauses[i]);
  return true;
}

void SimpSolver::listClause(ClauseRef cr) {
  const Clause& c = arena[cr];
  for (int i = 0; i < c.size(); i++) {
    Var v = var(c[i]);
    occ_lists[v].push(cr);
    occ_count[toInt(c[i])]++;
    touched[v] = 1;
    touched_count++;
    if (elim_heap.contains(v)) elim_heap.increase(v);
  }
}

void SimpSolver::clausesOf(Var v, vec<ClauseRef>& out) {
  out.clear();
  const vec<ClauseRef>& cls = occ_lists.lookup(v);
  for (int i = 0; i < cls.size(); i++)
    if (arena[cls[i]].mark() == 0) out.push(cls[i]);
  const int listed = out.size();
  for (int i = 0; i < unit_ic_clauses.size(); i++) {
    ClauseRef cr = unit_ic_clauses[i];
    const Clause& c = arena[cr];
    if (c.mark() != 0 || c.size() != 1 || var(c[0]) != v) continue;
    bool known = false;
    for (int k = 0; k < listed && !known; k++) known = out[k] == cr;
    if (!known) out.push(cr);
  }
}

bool SimpSolver::replaceByDerived(ClauseRef cr, Lit l) {
  vec<uint32_t> parents;
  conflicting_ics.copyTo(parents);
  conflicting_ics.clear();
  vec<Lit> lits;
  {
    const Clause& c = arena[cr];
    if (c.ic()) parents.push(c.uid());
    for (int k = 0; k < c.size(); k++)
      if (c[k] != l) lits.push(c[k]);
  }
  if (!addClause_(lits, true, &parents)) return false;
  removeClause(cr);
  return true;
}
}  // namespace MinisatHMUC

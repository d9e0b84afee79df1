// The translator's small CDCL core: clause records, watches, propagation and
// the clause interface the translator fills.
#include "pbtranslator/minisat.hh"

#include <initializer_list>

namespace pbtrans {

// The literals start right after the header word, so one allocation holds the header, one 32-bit
// word per literal and, for a learnt clause, one extra word for the activity; a learnt clause of
// three literals gives words = 4 and a block of five words.
Clause* Clause::make(const vec<Lit>& ps, bool learnt) {
  size_t words = (size_t)ps.size() + (learnt ? 1 : 0);
  Clause* c = static_cast<Clause*>(xmalloc(sizeof(uint32_t) * (words + 1)));
  c->header = ((uint32_t)ps.size() << 1) | (uint32_t)learnt;
  for (int i = 0; i < ps.size(); i++) (*c)[i] = ps[i];
  if (learnt) c->setActivity(0.0f);
  return c;
}

namespace MiniSat {

void removeWatch(vec<LitClauseUnion>& ws, LitClauseUnion e) { pbtrans::remove(ws, e); }

// conflict_bin is a two-literal clause made once. propagate overwrites its literals at each binary
// conflict and returns it, so a returned binary conflict stays valid only until the next one.
Solver::Solver() : order(values, activity) {
  vec<Lit> undef;
  undef.push(lit_Undef);
  undef.push(lit_Undef);
  conflict_bin = Clause::make(undef, false);
}

// Clauses are freed without touching their watch entries (free_only), since the watch lists go
// away with the solver.
Solver::~Solver() {
  for (int i = 0; i < learnt_clauses.size(); i++) remove(learnt_clauses[i], true);
  for (int i = 0; i < clauses.size(); i++) remove(clauses[i], true);
  Clause::destroy(conflict_bin);
}

// Each variable gets two watch lists, one per literal. Room for every variable is reserved on the
// trail, which holds a variable at most once, so the trail never reallocates while propagation
// pushes onto it.
int Solver::newVar(bool dvar) {
  int v = nVars();
  watches.push();
  watches.push();
  reason.push(LitClauseUnion());
  values.push(l_Undef);
  level.push(-1);
  activity.push(0);
  polarity.push((char)l_Undef.toInt());
  order.newVar(v, dvar);
  var_mark.push(0);
  trail.capacity(v + 1);
  return v;
}

// A negative var_step_growth switches bumping off. Past 1e100, every activity and the step are
// scaled by 1e-100, which keeps their order; the heap is then told that v rose.
void Solver::varBumpActivity(Lit p) {
  if (var_step_growth < 0) return;
  int v = var(p);
  if ((activity[v] += var_step) > 1e100) {
    for (int i = 0; i < nVars(); i++) activity[i] *= 1e-100;
    var_step *= 1e-100;
  }
  order.update(v);
}

// Clause activity is a float, so it rescales at a lower threshold: past 1e20, every learnt
// activity and the step shrink by 1e-20.
void Solver::claBumpActivity(Clause* c) {
  float a = (float)(c->activity() + clause_step);
  c->setActivity(a);
  if (a > 1e20) {
    for (int i = 0; i < learnt_clauses.size(); i++)
      learnt_clauses[i]->setActivity((float)(learnt_clauses[i]->activity() * 1e-20));
    clause_step *= 1e-20;
  }
}

// Works on a copy, so the caller's vector is untouched. An already satisfied problem clause
// returns true with out null. False literals are dropped, so {a, b} with b false leaves the unit
// a, which is enqueued rather than stored.
bool Solver::newClause(const vec<Lit>& ps_, bool learnt, Clause*& out) {
  out = nullptr;
  vec<Lit> ps;
  ps_.copyTo(ps);
  if (!learnt) {
    for (int i = 0; i < ps.size();) {
      lbool v = value(ps[i]);
      if (v == l_True) return true;
      if (v == l_False) {
        ps[i] = ps.last();
        ps.pop();
      } else {
        i++;
      }
    }
    // Sorting puts equal literals side by side for the duplicate pass. A literal equal to the
    // negation of the one kept before it makes the clause a tautology, which is accepted without
    // being stored.
    double seed = 91648253.0;
    sort(ps.data, ps.size(), LessThan_default<Lit>(), seed);
    Lit prev = lit_Undef;
    int i, j;
    for (i = j = 0; i < ps.size(); i++) {
      if (ps[i] == neg(prev)) return true;
      if (ps[i] != prev) ps[j++] = prev = ps[i];
    }
    ps.shrink(i - j);
  }
  // An empty clause means the set is unsatisfiable. A single literal is asserted at the current
  // level, and false comes back when it is already false.
  if (ps.size() == 0) return false;
  if (ps.size() == 1) return enqueue(ps[0]);

  Clause* c = Clause::make(ps, learnt);
  // For a learnt clause the literal of highest level moves to position 1, so the second watch is
  // on the literal that becomes unassigned first on backtracking; position 0 keeps the asserting
  // literal.
  if (learnt) {
    int max_i = 1;
    for (int i = 2; i < c->size(); i++)
      if (level[var((*c)[i])] > level[var((*c)[max_i])]) max_i = i;
    Lit tmp = (*c)[1];
    (*c)[1] = (*c)[max_i];
    (*c)[max_i] = tmp;
    claBumpActivity(c);
    for (int i = 0; i < c->size(); i++) varBumpActivity((*c)[i]);
    stats.n_learnts++;
    stats.n_learnt_lits += c->size();
  } else {
    stats.n_clauses++;
    stats.n_clause_lits += c->size();
  }
  attach(c);
  out = c;
  return true;
}

// Watches sit on the lists of the negated first two literals, the literals whose becoming true
// falsifies a watched one. A binary clause stores only its other literal there, so propagating it
// needs no clause access.
void Solver::attach(Clause* c) {
  Clause& cl = *c;
  if (cl.size() == 2) {
    watches[neg(cl[0])].push(LitClauseUnion::fromLit(cl[1]));
    watches[neg(cl[1])].push(LitClauseUnion::fromLit(cl[0]));
  } else {
    watches[neg(cl[0])].push(LitClauseUnion::fromClause(c));
    watches[neg(cl[1])].push(LitClauseUnion::fromClause(c));
  }
}

// An assigned literal is left alone: true when it agrees, false on a clash. Otherwise it is set at
// the current level with its reason and queued on the trail for propagate.
bool Solver::enqueue(Lit p, LitClauseUnion from) {
  lbool v = value(p);
  if (v != l_Undef) return v == l_True;
  int x = var(p);
  values[x] = lbool(!sign(p));
  level[x] = decisionLevel();
  reason[x] = from;
  trail.push(p);
  return true;
}

// Opens a new decision level that starts at the current end of the trail.
bool Solver::assume(Lit p) {
  level_starts.push(trail.size());
  return enqueue(p);
}

// Undoes every assignment above level lvl, newest first, and returns decision variables to the
// heap. The remaining trail was fully propagated, so prop_head moves to its end.
void Solver::cancelUntil(int lvl) {
  if (decisionLevel() <= lvl) return;
  int start = level_starts[lvl];
  for (int c = trail.size() - 1; c >= start; c--) {
    int x = var(trail[c]);
    values[x] = l_Undef;
    reason[x] = LitClauseUnion();
    order.undo(x);
  }
  trail.shrink(trail.size() - start);
  level_starts.shrink(level_starts.size() - lvl);
  prop_head = trail.size();
}

// Takes each queued true literal p and visits the entries watching its negation, compacting the
// list in place: i reads, j writes, and an entry moved to another list is not written back.
Clause* Solver::propagate() {
  Clause* confl = nullptr;
  while (prop_head < trail.size() && confl == nullptr) {
    Lit p = trail[prop_head++];
    Lit false_lit = neg(p);
    vec<LitClauseUnion>& ws = watches[p];
    int i = 0, j = 0;
    const int n = ws.size();
    while (i < n) {
      LitClauseUnion w = ws[i++];
      if (w.isLit()) {
        ws[j++] = w;
        // The reason of a binary implication is the other literal, now false.
        if (!enqueue(w.lit(), LitClauseUnion::fromLit(false_lit))) {
          (*conflict_bin)[0] = w.lit();
          (*conflict_bin)[1] = false_lit;
          confl = conflict_bin;
          break;
        }
        continue;
      }
      Clause& c = *w.clause();
      // Keeps the false literal at position 1, so position 0 is the candidate for implication.
      if (c[0] == false_lit) {
        c[0] = c[1];
        c[1] = false_lit;
      }
      if (value(c[0]) == l_True) {
        ws[j++] = w;
        continue;
      }
      bool moved = false;
      // The new watch is any non-false literal past the first two. Its list is never ws, since
      // c[k] is not false while false_lit is, so ws is not reallocated.
      for (int k = 2; k < c.size(); k++) {
        if (value(c[k]) != l_False) {
          c[1] = c[k];
          c[k] = false_lit;
          watches[neg(c[1])].push(w);
          moved = true;
          break;
        }
      }
      // No replacement was found: the clause is unit on c[0] or, when c[0] is false, conflicting.
      if (moved) continue;
      ws[j++] = w;
      if (!enqueue(c[0], w)) {
        confl = &c;
        break;
      }
    }
    if (confl != nullptr) {
      // The rest of the list stays unexamined.
      while (i < n) ws[j++] = ws[i++];
      // The remaining queued literals are dropped as consumed; a backtrack resets prop_head
      // anyway.
      prop_head = trail.size();
    }
    ws.shrink(n - j);
  }
  return confl;
}

// Watch removal mirrors attach, and the statistics count only stored clauses.
void Solver::remove(Clause* c, bool free_only) {
  if (!free_only) {
    Clause& cl = *c;
    if (cl.size() == 2) {
      removeWatch(watches[neg(cl[0])], LitClauseUnion::fromLit(cl[1]));
      removeWatch(watches[neg(cl[1])], LitClauseUnion::fromLit(cl[0]));
    } else {
      removeWatch(watches[neg(cl[0])], LitClauseUnion::fromClause(c));
      removeWatch(watches[neg(cl[1])], LitClauseUnion::fromClause(c));
    }
  }
  if (c->learnt()) {
    stats.n_learnts--;
    stats.n_learnt_lits -= c->size();
  } else {
    stats.n_clauses--;
    stats.n_clause_lits -= c->size();
  }
  Clause::destroy(c);
}

bool Solver::simplify(const Clause* c) const {
  for (int i = 0; i < c->size(); i++)
    if (value((*c)[i]) == l_True) return true;
  return false;
}

// A conflict in this propagation clears ok for good. When nothing was added to the trail since the
// last pass, no clause can have become satisfied, so the scan is skipped.
void Solver::simplifyDB() {
  if (!ok) return;
  if (propagate() != nullptr) {
    ok = false;
    return;
  }
  if (trail.size() == simplified_at) return;
  simplified_at = trail.size();
  // Satisfied clauses are freed with their watches. Reasons of level-0 facts may go too; analyze
  // and removable never follow a reason at level 0.
  for (vec<Clause*>* cs : {&clauses, &learnt_clauses}) {
    int i, j;
    for (i = j = 0; i < cs->size(); i++) {
      if (simplify((*cs)[i]))
        remove((*cs)[i]);
      else
        (*cs)[j++] = (*cs)[i];
    }
    cs->shrink(i - j);
  }
}

void Solver::exportClauses(vec<Clause*>& out, vec<Lit>& units) {
  // Facts found by propagation are exported too: the clauses that forced
  // them may already be gone as satisfied.
  for (int v = 0; v < nVars(); v++)
    if (values[v] != l_Undef && level[v] == 0) units.push(mkLit(v, values[v] == l_False));
  for (int i = 0; i < clauses.size(); i++) out.push(clauses[i]);
}

// max_var is the highest variable used plus one, and variables print as var + 1, so the negated
// unit on variable 4 prints as "-5 0". Learnt clauses are not written.
bool Solver::exportClauses(const char* filename) {
  vec<Clause*> cs;
  vec<Lit> units;
  exportClauses(cs, units);
  int max_var = 0;
  for (int i = 0; i < units.size(); i++)
    if (var(units[i]) + 1 > max_var) max_var = var(units[i]) + 1;
  for (int i = 0; i < cs.size(); i++)
    for (int k = 0; k < cs[i]->size(); k++)
      if (var((*cs[i])[k]) + 1 > max_var) max_var = var((*cs[i])[k]) + 1;

  FILE* f = std::fopen(filename, "wb");
  if (f == nullptr) return false;
  std::fprintf(f, "p cnf %d %d\n", max_var, units.size() + cs.size());
  for (int i = 0; i < units.size(); i++) std::fprintf(f, "%d 0\n", sign(units[i]) ? -(var(units[i]) + 1) : var(units[i]) + 1);
  for (int i = 0; i < cs.size(); i++) {
    for (int k = 0; k < cs[i]->size(); k++) {
      Lit p = (*cs[i])[k];
      std::fprintf(f, "%s%d ", sign(p) ? "-" : "", var(p) + 1);
    }
    std::fprintf(f, "0\n");
  }
  // A write error or a failing close both give false.
  bool written = !std::ferror(f);
  return std::fclose(f) == 0 && written;
}

}  // namespace MiniSat

// newClause leaves the storing to the caller. Once ok is false, every later clause is refused.
bool Solver::addClause(const vec<Lit>& ps) {
  if (minisat == nullptr) return eliteAddClause(ps);
  MiniSat::Solver& s = *minisat;
  if (!s.ok) return false;
  Clause* c;
  s.ok = s.newClause(ps, false, c);
  if (c != nullptr) s.clauses.push(c);
  return s.ok;
}

}  // namespace pbtrans

// The MinisatAbbr CDCL search: construction, clause handling, propagation,
// analysis, restarts and clause-database reduction.
#include "engines/minisat-abbr/Solver.hh"

#include <sys/resource.h>
#include <sys/time.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engines/minisat-abbr/System.hh"

namespace MinisatAbbr {
#include "engines/minisat-abbr/switches.inc"
#include "engines/minisat-family/solver_core.inc"
#include "engines/minisat-family/solver_analyze.inc"
#include "engines/minisat-family/solver_dimacs.inc"
#include "engines/minisat-family/solver_search.inc"

// ------------------------------------------------------------- selectors

void Solver::setSelector(Var v) {
  // Entries added by growTo default to kOrdinary, so any variable not marked here counts as
  // ordinary.
  var_kind.growTo(v + 1, (char)kOrdinary);
  var_kind[v] = (char)kSelector;
}

void Solver::markSelector(Clause& c) {
  // The scan runs from the end, so the recorded position is that of the last non-ordinary literal.
  // A clause with none is flagged no_selector.
  for (int i = c.size() - 1; i >= 0; i--)
    if (!isOrdinary(var(c[i]))) {
      c.set_no_selector(false);
      c.set_selector_pos(i);
      return;
    }
  c.set_no_selector(true);
}

// ------------------------------------------------------- conflict analysis

void Solver::analyze(ClauseRef confl, vec<Lit>& out_learnt, vec<Lit>& selectors, int& out_btlevel) {
  // open counts current-level literals not yet resolved away. The first round reads the whole
  // conflict clause; later rounds skip index 0, which holds the literal the reason clause implied.
  int open = 0;
  Lit p = lit_Undef;
  out_learnt.push();  // room for the asserting literal
  int index = trail.size() - 1;

  do {
    Clause& c = arena[confl];
    if (c.learnt()) claBumpActivity(c);
    for (int j = (p == lit_Undef) ? 0 : 1; j < c.size(); j++) {
      Lit q = c[j];
      Var v = var(q);
      // Level-0 literals are left out altogether. Only ordinary variables gain activity.
      if (seen[v] || level(v) == 0) continue;
      if (isOrdinary(v)) varBumpActivity(v);
      seen[v] = 1;
      // Lower-level literals marked as level-one marks go to the selector part instead of the
      // learnt clause.
      if (level(v) >= decisionLevel())
        open++;
      else if (isLevelOneMark(v))
        selectors.push(q);
      else
        out_learnt.push(q);
    }
    // Walks the trail backwards to the latest literal marked seen, which is the next one to
    // resolve on.
    while (!seen[var(trail[index--])]) {
    }
    p = trail[index + 1];
    confl = reason(var(p));
    seen[var(p)] = 0;
    open--;
  } while (open > 0);
  // Slot 0, reserved at the start, receives the negated first unique implication point.
  out_learnt[0] = ~p;

  // Always recursive minimisation; selector-like literals met on the way
  // join the selector part.
  out_learnt.copyTo(to_clear);
  uint32_t abstract_levels = 0;
  int i, j;
  for (i = 1; i < out_learnt.size(); i++) abstract_levels |= levelSignature(var(out_learnt[i]));
  // Decision literals, which have no reason, are always kept. Any other literal is dropped when
  // litRedundant shows its reasons are covered.
  for (i = j = 1; i < out_learnt.size(); i++)
    if (reason(var(out_learnt[i])) == ClauseRef_Undef || !litRedundant(out_learnt[i], abstract_levels, selectors))
      out_learnt[j++] = out_learnt[i];
  analyzed_literals += (uint64_t)out_learnt.size();
  out_learnt.shrink(i - j);
  learnt_literals_total += (uint64_t)out_learnt.size();

  // Level 1 holds the assumptions: a unit ordinary part goes back there.
  out_btlevel = out_learnt.size() == 1 ? 1 : placeBacktrackLiteral(out_learnt);
  for (int k = 0; k < to_clear.size(); k++) seen[var(to_clear[k])] = 0;
  for (int k = 0; k < selectors.size(); k++) seen[var(selectors[k])] = 0;
}

// Depth-first search through reason clauses, skipping index 0 of each. A literal already seen or
// on level 0 is covered. A level-one mark is moved into selectors. An implied literal whose level
// signature meets abstract_levels is explored. Anything else fails the test.
bool Solver::litRedundant(Lit p, uint32_t abstract_levels, vec<Lit>& selectors) {
  redundancy_stack.clear();
  redundancy_stack.push(p);
  // top and sel_top record the sizes at entry. On failure, only the marks and entries added during
  // this call are undone.
  const int top = to_clear.size();
  const int sel_top = selectors.size();
  while (redundancy_stack.size() > 0) {
    const Clause& c = arena[reason(var(redundancy_stack.last()))];
    redundancy_stack.pop();
    for (int i = 1; i < c.size(); i++) {
      Lit q = c[i];
      Var v = var(q);
      if (seen[v] || level(v) == 0) continue;
      if (isLevelOneMark(v)) {
        seen[v] = 1;
        selectors.push(q);
      } else if (reason(v) != ClauseRef_Undef && (levelSignature(v) & abstract_levels) != 0) {
        seen[v] = 1;
        redundancy_stack.push(q);
        to_clear.push(q);
      } else {
        for (int k = top; k < to_clear.size(); k++) seen[var(to_clear[k])] = 0;
        to_clear.shrink(to_clear.size() - top);
        for (int k = sel_top; k < selectors.size(); k++) seen[var(selectors[k])] = 0;
        selectors.shrink(selectors.size() - sel_top);
        return false;
      }
    }
  }
  return true;
}

void Solver::recordLearnt(vec<Lit>& lits, vec<Lit>& selectors) {
  learnt_clauses_made++;
  // Without selectors, a unit clause becomes a fact. A longer clause is stored without a selector
  // and its literal 0 is enqueued with the clause as reason.
  if (selectors.size() == 0) {
    learnt_clause_literals += (uint64_t)lits.size();
    if (lits.size() == 1) {
      enqueueFact(lits[0]);
      return;
    }
    ClauseRef cr = arena.alloc(lits, true);
    arena[cr].set_no_selector(true);
    learnts.push(cr);
    attachClause(cr);
    claBumpActivity(arena[cr]);
    uncheckedEnqueue(lits[0], cr);
    return;
  }
  // The +1 counts the selector or abbreviation literal about to be appended.
  learnt_clause_literals += (uint64_t)lits.size() + 1;
  if (selectors.size() == 1) {
    lits.push(selectors[0]);
  } else {
    // Several selectors are replaced by one abbreviation variable whose definition is the selector
    // list. The variable is reused from free_abbr_vars when possible, else created with kind
    // kAbbreviation and its own slot in abbr_defs.
    Var a;
    if (free_abbr_vars.size() > 0) {
      a = free_abbr_vars.last();
      free_abbr_vars.pop();
    } else {
      a = newVar(true, false);
      var_kind.growTo(a + 1, (char)kOrdinary);
      var_kind[a] = (char)kAbbreviation;
      abbr_slot.growTo(a + 1, -1);
      abbr_slot[a] = abbr_defs.size();
      abbr_defs.push();
    }
    selectors.copyTo(abbrDef(a));
    // The negated abbreviation is put on level one and its positive literal becomes the clause's
    // last literal, which selector_pos then names.
    setLevelOne(mkLit(a, true));
    lits.push(mkLit(a));
    abbreviations++;
    abbreviated_selectors += (uint64_t)selectors.size();
  }
  ClauseRef cr = arena.alloc(lits, true);
  arena[cr].set_no_selector(false);
  arena[cr].set_selector_pos(lits.size() - 1);
  learnts.push(cr);
  attachClause(cr);
  claBumpActivity(arena[cr]);
  uncheckedEnqueue(lits[0], cr);
}

// ----------------------------------------------------------- abbreviations

void Solver::assignValue(Lit p) {
  // Derives an abbreviation's value from its definition and shortens the definition on the way. An
  // empty definition makes the negation a fact.
  const Var a = var(p);
  if (value(a) != l_Undef) return;
  const Lit pos = mkLit(a);
  vec<Lit>& def = abbrDef(a);
  if (def.size() == 0) {
    enqueueFact(~pos);
    return;
  }
  int i = 0;
  int j = 0;
  bool holds = false;
  while (i < def.size()) {
    if (value(a) != l_Undef) break;  // set through a nested definition
    Lit q = def[i];
    lbool val = value(q);
    // An unassigned nested abbreviation is evaluated first. The same index is then read again, now
    // with a value.
    if (val == l_Undef && isAbbr(var(q))) {
      assignValue(q);
      continue;
    }
    if (val == l_False) {
      // False literals stay in the definition unless they are false on level 0, which drops them
      // for good.
      if (level(var(q)) != 0) def[j++] = q;
      i++;
      continue;
    }
    // A literal true on level 0 makes the abbreviation permanently true.
    if (val == l_True && level(var(q)) == 0) {
      def.clear();
      enqueueFact(pos);
      return;
    }
    // True on level 1, or a selector that is neither assumed nor fixed: the
    // abbreviated clauses do not take part in this call.
    holds = true;
    break;
  }
  while (i < def.size()) def[j++] = def[i++];
  def.shrink(def.size() - j);
  if (value(a) != l_Undef) return;
  // For example, the definition {s1 false on level 1, s2 false on level 0} shrinks to {s1}.
  // Nothing holds, so the negated abbreviation goes on level one.
  if (holds)
    setLevelOne(pos);
  else if (def.size() == 0)
    enqueueFact(~pos);
  else
    setLevelOne(~pos);
}

// A literal met by the final conflict: a fact is left out, an implied
// literal is expanded, an abbreviation is expanded later, and what remains is
// an assumption (reported as the clause holds it, the negated assumption).
void Solver::finalLiteral(Lit q, LSet& out, vec<Lit>& expand, vec<Var>& abbrs) {
  Var v = var(q);
  if (level(v) == 0) return;
  if (reason(v) != ClauseRef_Undef)
    expand.push(q);
  else if (isAbbr(v))
    abbrs.push(v);
  else
    out.insert(q);
}

void Solver::recupSetSelector(Var v, LSet& out, vec<Lit>& expand) {
  // seen value 2 marks an abbreviation whose definition is fully expanded, so each one is walked
  // at most once.
  if (seen[v] == 2) return;
  vec<Lit>& def = abbrDef(v);
  for (int i = 0; i < def.size(); i++) {
    Lit q = def[i];
    Var u = var(q);
    if (!isAbbr(u)) {
      if (seen[u] == 0) {
        // Definition literals are not abbreviations, so the empty list passed to finalLiteral
        // never receives anything.
        seen[u] = 2;
        vec<Var> none;
        finalLiteral(q, out, expand, none);
      }
    } else if (seen[u] != 2) {
      seen[u] = 1;
      recupSetSelector(u, out, expand);
    }
  }
  seen[v] = 2;
}

// Starting from the conflict clause, every literal met for the first time is classified. Implied
// literals are expanded through their reason clauses in LIFO order. Once none remain, pending
// abbreviations are expanded in the order met, which may yield new implied literals. out collects
// the assumptions.
void Solver::analyzeFinal(ClauseRef confl, LSet& out) {
  out.clear();
  vec<Lit> expand;
  vec<Var> abbrs;
  int abbrs_done = 0;
  const Clause* c = &arena[confl];
  for (;;) {
    for (int i = 0; i < c->size(); i++) {
      Lit q = (*c)[i];
      if (seen[var(q)] != 0) continue;
      seen[var(q)] = 1;
      finalLiteral(q, out, expand, abbrs);
    }
    if (expand.size() > 0) {
      Lit r = expand.last();
      expand.pop();
      c = &arena[reason(var(r))];
      continue;
    }
    while (abbrs_done < abbrs.size() && expand.size() == 0) {
      Var v = abbrs[abbrs_done++];
      if (seen[v] != 2) recupSetSelector(v, out, expand);
    }
    if (expand.size() == 0) break;
    Lit r = expand.last();
    expand.pop();
    c = &arena[reason(var(r))];
  }

  // Without recycling, only the seen flags are reset.
  if (!recycle_abbr_vars) {
    for (Var v = 0; v < var_count; v++) seen[v] = 0;
    return;
  }
  // A fact keeps its variable: its value would outlive a new definition.
  auto recyclable = [&](Var v) {
    // An abbreviation qualifies when this analysis never met it and it is not fixed on level 0.
    return isAbbr(v) && seen[v] == 0 && !(value(v) != l_Undef && level(v) == 0);
  };
  // Only learnt clauses go (a problem clause is kept for later calls that
  // assume its selector), and with them every use of a recycled variable.
  int i, j;
  for (i = j = 0; i < learnts.size(); i++) {
    Clause& lc = arena[learnts[i]];
    const Var s = lc.no_selector() ? var_Undef : var(lc[lc.selector_pos()]);
    // A learnt clause goes when its selector is recyclable, or is a non-abbreviation selector
    // assigned above level 0 that the final conflict never met.
    const bool unused = s != var_Undef && (recyclable(s) || (!isAbbr(s) && value(s) != l_Undef &&
                                                             level(s) != 0 && seen[s] == 0));
    if (unused)
      removeClause(learnts[i]);
    else
      learnts[j++] = learnts[i];
  }
  learnts.shrink(i - j);
  // The free list is rebuilt from scratch, and each recycled variable's definition is cleared
  // before reuse.
  free_abbr_vars.clear();
  for (Var v = 0; v < var_count; v++)
    if (recyclable(v)) {
      abbrDef(v).clear();
      free_abbr_vars.push(v);
    }
  for (Var v = 0; v < var_count; v++) seen[v] = 0;
}

// ------------------------------------------------------------ assumptions

ClauseRef Solver::initVarWithClause(vec<ClauseRef>& cs) {
  // Compacts cs in place with i and j and returns the first conflicting clause found, or
  // ClauseRef_Undef. Clauses without a selector pass unchanged. Abbreviation selectors are
  // evaluated first so that their value is known.
  int i, j;
  for (i = j = 0; i < cs.size(); i++) {
    const ClauseRef cr = cs[i];
    Clause& c = arena[cr];
    if (c.no_selector()) {
      cs[j++] = cr;
      continue;
    }
    const Lit s = c[c.selector_pos()];
    const Var v = var(s);
    if (isAbbr(v)) assignValue(s);
    if (value(v) == l_Undef) {
      // Neither assumed nor fixed: kept for calls that assume it.
      cs[j++] = cr;
      continue;
    }
    if (level(v) != 0) {
      cs[j++] = cr;
      // On level one, only a binary clause with a false selector literal needs work: its other
      // literal is implied, or the clause is in conflict.
      if (value(s) != l_False || c.size() != 2) continue;
      const int other = c.selector_pos() == 0 ? 1 : 0;
      const Lit o = c[other];
      if (value(o) == l_Undef) {
        // The implied literal is moved to slot 0, because reason clauses are read with the implied
        // literal at index 0.
        if (other == 1) {
          c[1] = c[0];
          c[0] = o;
          c.set_selector_pos(1);
        }
        uncheckedEnqueue(o, cr);
      } else if (value(o) == l_False) {
        // Before the early return, the unprocessed tail is copied down so cs stays compact.
        for (i++; i < cs.size(); i++) cs[j++] = cs[i];
        cs.shrink(i - j);
        return cr;
      }
      continue;
    }
    if (value(s) != l_False) {
      // The selector is off for good.
      removeClause(cr);
      continue;
    }
    // The selector is on for good: an ordinary clause from now on.
    detachClause(cr, true);
    int k, n;
    // A clause whose selector is fixed loses its level-0-false literals, the selector literal
    // among them.
    for (k = n = 0; k < c.size(); k++)
      if (!(value(c[k]) == l_False && level(var(c[k])) == 0)) c[n++] = c[k];
    c.shrink(k - n);
    c.set_no_selector(true);
    if (n == 0) {
      cs[j++] = cr;
      for (i++; i < cs.size(); i++) cs[j++] = cs[i];
      cs.shrink(i - j);
      return cr;
    }
    if (n == 1) {
      const Lit l = c[0];
      if (value(l) == l_Undef) {
        enqueueFact(l);
      } else if (level(var(l)) != 0) {
        // Holds a value from level 1: becomes a fact when level 1 is left.
        pending_facts.push(l);
        if (value(l) == l_False) {
          cs[j++] = cr;
          for (i++; i < cs.size(); i++) cs[j++] = cs[i];
          cs.shrink(i - j);
          return cr;
        }
      }
      // A unit clause is freed, so a variable it was reason for first has that reason cleared.
      if (reason(var(l)) == cr) var_info[var(l)].reason = ClauseRef_Undef;
      c.mark(1);
      arena.free(cr);
      continue;
    }
    cs[j++] = cr;
    attachClause(cr);
  }
  cs.shrink(i - j);
  return ClauseRef_Undef;
}

bool Solver::initVarAdd(vec<Lit>& assumps) {
  // Opens level 1 for the assumptions. An assumption already true is skipped.
  newDecisionLevel();
  for (int i = 0; i < assumps.size(); i++) {
    const Lit p = assumps[i];
    if (value(p) == l_True) continue;  // a fact, or assumed twice
    if (value(p) == l_False) {
      conflict.clear();
      conflict.insert(~p);
      // False on level 1: the opposite literal is assumed as well.
      if (level(var(p)) != 0) conflict.insert(p);
      undoLevelOne();
      return false;
    }
    if (isOrdinary(var(p)))
      uncheckedEnqueue(p);  // propagated by the search
    else
      setLevelOne(p);
  }
  // Problem clauses are processed before learnt ones, and the first conflict found is analysed
  // into conflict.
  ClauseRef r = initVarWithClause(clauses);
  if (r == ClauseRef_Undef) r = initVarWithClause(learnts);
  if (r == ClauseRef_Undef) return true;
  analyzeFinal(r, conflict);
  undoLevelOne();
  return false;
}

void Solver::undoLevelOne() {
  // Returns to level 1 and unassigns everything assigned there. Level-0 facts found on that part
  // of the trail are collected and enqueued again after the trail is cut. Ordinary decision
  // variables return to the heap.
  if (decisionLevel() > 1) cancelUntil(1);
  if (decisionLevel() == 1) {
    const int start = level_starts[0];
    vec<Lit> facts;
    for (int c = trail.size() - 1; c >= start; c--) {
      const Var x = var(trail[c]);
      if (level(x) == 0) facts.push(trail[c]);
      values[x] = l_Undef;
      if (isOrdinary(x) && decision_var[x] && !decision_heap.contains(x)) decision_heap.insert(x);
    }
    propagation_head = start;
    trail.shrink(trail.size() - start);
    level_starts.clear();
    for (int k = 0; k < facts.size(); k++) enqueueFact(facts[k]);
  }
  // Non-ordinary variables set on level one through setLevelOne are reset here as well.
  for (Var v = 0; v < var_count; v++)
    if (!isOrdinary(v) && level(v) != 0) values[v] = l_Undef;
  for (int k = 0; k < pending_facts.size(); k++) {
    const Lit l = pending_facts[k];
    // Pending facts are enqueued now. A pending fact that is already false leaves the solver
    // unsatisfiable.
    if (value(l) == l_Undef)
      enqueueFact(l);
    else if (value(l) == l_False)
      ok = false;
  }
  pending_facts.clear();
}

// ------------------------------------------------------------------ search

lbool Solver::search(int conflicts_allowed) {
  search_calls++;
  int conflict_count = 0;
  vec<Lit> learnt_clause;
  vec<Lit> selectors;
  int backtrack_level;

  for (;;) {
    ClauseRef confl = propagate();
    if (confl != ClauseRef_Undef) {
      conflicts++;
      conflict_count++;
      // A conflict on level 1 or below means no decision beyond the assumptions is involved, so
      // the final conflict is analysed and l_False returned.
      if (decisionLevel() <= 1) {
        abbr_vars_in_use_sum += (uint64_t)(abbr_defs.size() - free_abbr_vars.size());
        analyzeFinal(confl, conflict);
        return l_False;
      }
      learnt_clause.clear();
      selectors.clear();
      analyze(confl, learnt_clause, selectors, backtrack_level);
      cancelUntil(backtrack_level);
      recordLearnt(learnt_clause, selectors);
      // Growing the bump amounts has the same effect as decaying every activity.
      var_bump *= 1 / var_decay;
      clause_bump *= 1 / clause_decay;
      if (--report_countdown == 0) {
        report_interval *= report_interval_growth;
        report_countdown = (int)report_interval;
        learnt_limit *= learnt_limit_growth;
      }
    } else {
      // A negative conflicts_allowed sets no bound. On stopping, the search returns to level 1, so
      // the assumptions stay assigned.
      if ((conflicts_allowed >= 0 && conflict_count >= conflicts_allowed) || limitReached()) {
        progress_estimate = progressEstimate();
        cancelUntil(1);
        return l_Undef;
      }
      // reduceDB runs when the learnt clauses outnumber the assigned literals by learnt_limit or
      // more.
      if ((double)(learnts.size() - nAssigns()) >= learnt_limit) reduceDB();
      decisions++;
      Lit next = pickBranchLit();
      if (next == lit_Undef) {
        abbr_vars_in_use_sum += (uint64_t)(abbr_defs.size() - free_abbr_vars.size());
        return l_True;
      }
      newDecisionLevel();
      uncheckedEnqueue(next);
    }
  }
}

lbool Solver::solve_() {
  model.clear();
  conflict.clear();
  if (!ok) return l_False;
  if (!initVarAdd(assumptions)) {
    // An empty conflict means unsatisfiable without assumptions, which ends every later call.
    if (conflict.size() == 0) ok = false;
    return l_False;
  }
  solve_calls++;
  learnt_limit = (double)original_clauses * learnt_limit_factor;
  report_interval = report_interval_start;
  report_countdown = report_interval_start;

  lbool status = l_Undef;
  // Each round is one restart, bounded by restartInterval of the round number.
  for (int k = 0; status == l_Undef; k++) {
    status = search(restartInterval(k));
    if (limitReached()) break;
  }

  if (status == l_True) {
    model.growTo(var_count);
    // Abbreviation variables are reported as true in the model.
    for (Var v = 0; v < var_count; v++) model[v] = isAbbr(v) ? l_True : value(v);
  } else if (status == l_False && conflict.size() == 0) {
    ok = false;
  }
  // Level one is undone on every exit after a successful initVarAdd, so the next call starts from
  // level 0.
  undoLevelOne();
  return status;
}

#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatAbbr

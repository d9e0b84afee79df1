// The MinisatHMUC CDCL search: construction, clause handling, propagation,
// analysis, restarts and clause-database reduction.
#include "engines/minisat-hmuc/Solver.hh"

#include <sys/resource.h>
#include <sys/time.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engines/minisat-hmuc/System.hh"

namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/solver_core.inc"
#include "engines/minisat-family/solver_analyze.inc"
#include "engines/minisat-family/solver_dimacs.inc"
#include "engines/minisat-family/solver_search.inc"

// level_conflicts keeps, for each open decision level, the value of search_conflicts when that
// level opened. The 0 pushed here stands for level 0, so the local-restart test in search can
// always index it by decisionLevel().
Solver::Solver()
    : luby_restart(opt_luby_restart), restart_first(opt_restart_first), restart_inc(opt_restart_inc) {
  level_conflicts.push(0);
}

Solver::~Solver() {}

// ------------------------------------------------------------ ic clauses

ClauseRef Solver::newIcClause(const vec<Lit>& ps, bool learnt) {
  // The counter stops before the all-ones value, which UpdateFalsifiedClause reads as no uid, so
  // uids never wrap round and each ic clause gets a uid of its own.
  if (ic_uid == 0xFFFFFFFFu) throw OutOfMemoryException();
  return arena.alloc(ps, learnt, true, ic_uid++);
}

// Returns false only when the solver becomes unsatisfiable; a clause that normalizeClause drops
// returns true without being stored. Background units are enqueued and propagated at level 0 at
// once. Ic units are only listed in unit_ic_clauses, because search enqueues them at level 1.
// Background clauses of two or more literals get no resolution-graph vertex.
bool Solver::addClause_(vec<Lit>& ps, bool ic, vec<uint32_t>* parents) {
  if (!ok) return false;
  if (!normalizeClause(ps)) return true;
  if (ps.size() == 0) {
    ok = false;
    // Only an empty background clause sets background_unsat, which makes GetUnsatCore return an
    // empty core because no ic clause took part.
    if (!ic) background_unsat = true;
    return false;
  }
  ClauseRef cr;
  if (ps.size() == 1) {
    if (!ic) {
      uncheckedEnqueue(ps[0]);
      ok = (propagate() == ClauseRef_Undef);
      if (!ok) background_unsat = true;  // level 0 holds background facts only
      return ok;
    }
    cr = newIcClause(ps, false);
    unit_ic_clauses.push(cr);
  } else {
    cr = ic ? newIcClause(ps, false) : arena.alloc(ps, false);
    clauses.push(cr);
    attachClause(cr);
    if (!ic) return true;
  }
  // Without explicit parents the vertex takes the uids gathered so far in conflicting_ics.
  resolution_graph.AddNewResolution(arena[cr].uid(), cr, parents != nullptr ? *parents : conflicting_ics);
  return true;
}

// Unit clauses are never attached, so only clauses of two or more literals are detached. A locked
// clause's reason is cleared so the trail does not point at freed memory. Mark 2 skips the graph
// update; replaceByUnitIc uses it to hand the uid on to a new clause. Mark 1 makes reduceDB drop
// the entry from learnts.
void Solver::removeClause(ClauseRef cr) {
  Clause& c = arena[cr];
  if (c.size() >= 2) detachClause(cr);
  if (locked(c)) var_info[var(c[0])].reason = ClauseRef_Undef;
  if (c.ic() && c.mark() != 2) {
    resolution_graph.DecreaseReference(c.uid());
    resolution_graph.uid_table[c.uid()].clause_ref = ClauseRef_Undef;
  }
  c.mark(1);
  arena.free(cr);
}

// The unit reuses the old uid, so the vertex and its parent list stay. Mark 2 keeps removeClause
// from lowering the reference count, and the table entry is then pointed at the unit.
void Solver::replaceByUnitIc(Lit p, ClauseRef cr) {
  const uint32_t uid = arena[cr].uid();
  vec<Lit> one;
  one.push(p);
  ClauseRef unit = arena.alloc(one, false, true, uid);
  arena[cr].mark(2);
  removeClause(cr);
  resolution_graph.uid_table[uid].clause_ref = unit;
  unit_ic_clauses.push(unit);
}

void Solver::impliedByClause(Lit p, ClauseRef cr) {
  if (opt_post_ic_imp && arena[cr].ic())
    postponed_ic_implications.push(PostponedImplication{p, cr});
  else
    uncheckedEnqueue(p, cr);
}

// Implications by ic clauses may wait until every other implication is made
// ("post-ic-imp"); they are taken in order once the queue runs empty.
ClauseRef Solver::propagate() {
  // Each pass runs ordinary propagation to a fixpoint, then enqueues at most one postponed ic
  // implication and repeats. For postponed a then b, where propagating a makes b true, b is
  // skipped. A postponed literal that has become false yields its ic clause as the conflict.
  postponed_ic_implications.clear();
  int next = 0;
  for (;;) {
    ClauseRef confl = propagateImpl<false>();
    if (confl != ClauseRef_Undef) return confl;
    bool assigned = false;
    while (!assigned && next < postponed_ic_implications.size()) {
      PostponedImplication e = postponed_ic_implications[next++];
      if (value(e.lit) == l_True) continue;
      if (value(e.lit) == l_False) return e.cr;
      uncheckedEnqueue(e.lit, e.cr);
      assigned = true;
    }
    if (!assigned) return ClauseRef_Undef;
  }
}

// Non-ic clauses always qualify. An ic clause qualifies only with opt_ic_simplify, and its uid
// then joins conflicting_ics, so whatever is derived from it counts it as a parent.
bool Solver::redundancyThrough(const Clause& c) {
  if (!c.ic()) return true;
  if (!opt_ic_simplify) return false;
  conflicting_ics.push(c.uid());
  return true;
}

void Solver::CreateResolVertex(uint32_t uid) { resolution_graph.AddNewResolution(uid, ClauseRef_Undef, conflicting_ics); }

// Also sets ok back to true, so a later solve_ is not refused at its first check.
void Solver::AddConflictingIc(uint32_t uid) {
  conflicting_ics.push(uid);
  ok = true;
}

// Resolves every literal above level 0 out of the conflict, collecting the
// uids of the ic clauses met. Only level 1 is above level 0 here, and it has
// no decision.
void Solver::CreateUnsatCore(ClauseRef confl) {
  // The first pass reads every literal of the conflict; later passes skip index 0, the literal the
  // reason implied. Level-0 variables are never marked. Every marked variable is met again on the
  // trail and unmarked, so seen is all zero on return.
  if (decisionLevel() == 0) return;
  int pending = 0;
  Lit p = lit_Undef;
  int index = trail.size() - 1;
  ClauseRef cr = confl;
  for (;;) {
    if (cr != ClauseRef_Undef) {
      const Clause& c = arena[cr];
      if (c.ic()) conflicting_ics.push(c.uid());
      for (int j = (p == lit_Undef) ? 0 : 1; j < c.size(); j++) {
        Var v = var(c[j]);
        if (!seen[v] && level(v) > 0) {
          seen[v] = 1;
          pending++;
        }
      }
    }
    if (pending == 0) break;
    while (!seen[var(trail[index])]) index--;
    p = trail[index--];
    cr = reason(var(p));
    seen[var(p)] = 0;
    pending--;
  }
}

// visited is shared across the whole loop, so a uid reached from several conflicting ics is
// expanded and reported once.
void Solver::GetUnsatCore(vec<uint32_t>& core) {
  core.clear();
  if (background_unsat) return;
  Set<uint32_t> visited;
  for (int i = 0; i < conflicting_ics.size(); i++) {
    uint32_t u = conflicting_ics[i];
    if (visited.has(u)) continue;
    visited.insert(u);
    resolution_graph.GetOriginalParentsUids(u, core, visited);
  }
}

// ------------------------------------------------------- cone operations

ClauseRef Solver::clauseOfUid(const char* operation, uint32_t uid) const {
  // Faults only on uids beyond the table. A uid whose clause was removed, or one with a vertex and
  // no clause, returns ClauseRef_Undef.
  if (!resolution_graph.hasEntry(uid)) uidFault(operation, uid);
  return resolution_graph.uid_table[uid].clause_ref;
}

// All uids are checked before GetClausesCones changes the list. The backtrack to level 0 follows
// because level 1 and above may rest on clauses that are about to be detached or removed.
void Solver::prepareCone(const char* operation, vec<uint32_t>& uids) {
  for (int i = 0; i < uids.size(); i++) clauseOfUid(operation, uids[i]);
  resolution_graph.GetClausesCones(uids);
  if (decisionLevel() > 0) cancelUntil(0);
}

// Units get mark 2, so the unit loop in search skips them. Longer clauses get mark 1 so that
// watches.cleanAll drops their watchers; the mark() == 0 test keeps a clause from being detached
// twice. The second loop resets the longer clauses to mark 0, leaving them stored but unwatched
// until BindClauses.
void Solver::UnbindClauses(vec<uint32_t>& uids) {
  prepareCone("UnbindClauses", uids);
  for (int i = 0; i < uids.size(); i++) {
    ClauseRef cr = clauseOfUid("UnbindClauses", uids[i]);
    if (cr == ClauseRef_Undef) continue;
    Clause& c = arena[cr];
    if (c.size() == 1) {
      c.mark(2);
    } else if (c.mark() == 0) {
      detachClause(cr);
      c.mark(1);
    }
  }
  watches.cleanAll();
  for (int i = 0; i < uids.size(); i++) {
    ClauseRef cr = clauseOfUid("UnbindClauses", uids[i]);
    if (cr != ClauseRef_Undef && arena[cr].size() >= 2) arena[cr].mark(0);
  }
}

// Mark 0 first, so that units carrying mark 2 from UnbindClauses still lower their graph reference
// in removeClause.
void Solver::RemoveClauses(vec<uint32_t>& uids) {
  prepareCone("RemoveClauses", uids);
  for (int i = 0; i < uids.size(); i++) {
    ClauseRef cr = clauseOfUid("RemoveClauses", uids[i]);
    if (cr == ClauseRef_Undef) continue;
    arena[cr].mark(0);
    removeClause(cr);
  }
}

// Mode 0 only reattaches. Mode 1 turns clauses whose live vertex has no parents into background
// clauses, and mode 2 turns the uids in bound_ics into background clauses. A turned clause is
// copied before removeClause frees it, then rebuilt without its root-false literals. Example: (a ∨
// b ∨ c) with a false at level 0 becomes (b ∨ c); with c also false, b is enqueued at level 0.
void Solver::BindClauses(vec<uint32_t>& uids) {
  const int mode = opt_bind_as_orig;
  if (mode == 2) {
    for (int i = 0; i < uids.size(); i++) clauseOfUid("BindClauses", uids[i]);
    resolution_graph.GetAllIcUids(bound_ics, uids);
  }
  prepareCone("BindClauses", uids);
  vec<Lit> lits;
  for (int i = 0; i < uids.size(); i++) {
    const uint32_t u = uids[i];
    ClauseRef cr = clauseOfUid("BindClauses", u);
    if (cr == ClauseRef_Undef) continue;
    Clause& c = arena[cr];
    c.mark(0);
    bool bind = (mode == 1 && resolution_graph.isLive(u) && resolution_graph.parentCount(u) == 0) ||
                (mode == 2 && bound_ics.has(u));
    if (!bind) {
      if (c.size() >= 2) attachClause(cr);
      continue;
    }
    const bool learnt = c.learnt();
    lits.clear();
    for (int k = 0; k < c.size(); k++) lits.push(c[k]);
    removeClause(cr);
    bool satisfied_at_root = false;
    redundancy_stack.clear();
    for (int k = 0; k < lits.size(); k++) {
      if (value(lits[k]) == l_True) satisfied_at_root = true;
      if (value(lits[k]) == l_Undef) redundancy_stack.push(lits[k]);
    }
    if (satisfied_at_root) continue;
    if (redundancy_stack.size() == 0) {
      ok = false;
      background_unsat = true;  // a bound clause is a background clause
      return;
    }
    if (redundancy_stack.size() == 1) {
      uncheckedEnqueue(redundancy_stack[0]);
    } else {
      ClauseRef nr = arena.alloc(redundancy_stack, learnt);
      clauses.push(nr);
      attachClause(nr);
    }
  }
}

// DIMACS form: variables count from 1, negative literals carry a minus sign, and each clause ends
// with 0.
void Solver::printClause(FILE* f, const Clause& c) const {
  for (int i = 0; i < c.size(); i++) std::fprintf(f, "%s%d ", sign(c[i]) ? "-" : "", var(c[i]) + 1);
  std::fprintf(f, "0\n");
}

// The LBD of lits. Levels can exceed the variable count (empty levels,
// pseudo levels), so the stamp table grows with the highest level met.
unsigned Solver::calculateDecisionLevels(const vec<Lit>& lits) {
  // A level counts once per call because its stamp is set to the current conflicts value. Example:
  // literals at levels 3, 3 and 5 give 2.
  unsigned count = 0;
  for (int i = 0; i < lits.size(); i++) {
    int lv = level(var(lits[i]));
    if (lv >= level_stamps.size()) level_stamps.growTo(lv + 1, 0);
    if (level_stamps[lv] != conflicts) {
      level_stamps[lv] = conflicts;
      count++;
    }
  }
  return count;
}

// search decides the negations of these literals, the one whose index equals the current decision
// level. A literal already true opens an empty level; one already false drops the list.
void Solver::UpdateFalsifiedClause(uint32_t uid) {
  falsified_lits.clear();
  if (uid == 0xFFFFFFFFu || !resolution_graph.hasEntry(uid)) return;
  ClauseRef cr = resolution_graph.uid_table[uid].clause_ref;
  if (cr == ClauseRef_Undef) return;
  const Clause& c = arena[cr];
  for (int i = 0; i < c.size(); i++) falsified_lits.push(c[i]);
}

// ------------------------------------------------------------------ search

ClauseRef Solver::storeLearnt(const vec<Lit>& lits, const vec<uint32_t>* parents) {
  // Non-null parents make the clause an ic clause with a fresh uid and a vertex. In glucose_mode
  // the activity word holds the LBD, and reduceDB sorts by that word.
  ClauseRef cr = parents != nullptr ? newIcClause(lits, true) : arena.alloc(lits, true);
  learnts.push(cr);
  attachClause(cr);
  if (glucose_mode)
    arena[cr].setActivity((float)calculateDecisionLevels(lits));
  else
    claBumpActivity(arena[cr]);
  if (parents != nullptr) resolution_graph.AddNewResolution(arena[cr].uid(), cr, *parents);
  return cr;
}

// The ic-as-dec step: the conflict is analysed again from a pseudo level
// opened at the last literal an ic clause implied; that second clause is
// stored (as an ic clause with the uids its analysis met, so cores stay
// complete) and the first clause's asserting literal is decided instead of
// implied. The first clause is not stored, so the step alone can meet the
// same conflict over and over without end. Progress rule: while the literal
// a step decided is still the decision of its level, conflicts take the
// ordinary learning path, which stores every learnt clause. Between two steps
// there is therefore at least one ordinary learnt clause (or a restart), and
// an ordinary learnt clause is never one the database already watches, so
// the search ends as the default search does.
bool Solver::icAsDecStep(ClauseRef confl, const vec<Lit>& l1, int b1) {
  // level_starts[d - 1] is the trail index of level d's decision. The search goes back to the
  // latest ic-implied literal above it. That literal and everything after it move to level d + 1,
  // and the literal loses its reason so it serves as the pseudo decision.
  const int d = decisionLevel();
  const int start = level_starts[d - 1];  // the decision of level d
  int pseudo = -1;
  for (int t = trail.size() - 1; t > start; t--) {
    ClauseRef r = reason(var(trail[t]));
    if (r != ClauseRef_Undef && arena[r].ic()) {
      pseudo = t;
      break;
    }
  }
  if (pseudo < 0) return false;
  const ClauseRef pseudo_reason = reason(var(trail[pseudo]));
  for (int t = trail.size() - 1; t >= pseudo; t--) var_info[var(trail[t])].level = d + 1;
  var_info[var(trail[pseudo])].reason = ClauseRef_Undef;
  level_starts.push(pseudo);
  level_conflicts.push(search_conflicts);

  // The second clause depends on the ic clauses its own analysis meets.
  const int first_uid = conflicting_ics.size();
  vec<Lit> l2;
  int unused_level;
  analyze(confl, l2, unused_level);
  if (l2.size() < 2) {
    // Nothing to store: undo the pseudo level and learn the first clause.
    level_starts.pop();
    level_conflicts.pop();
    for (int t = trail.size() - 1; t >= pseudo; t--) var_info[var(trail[t])].level = d;
    var_info[var(trail[pseudo])].reason = pseudo_reason;
    // Trims conflicting_ics back to the uids of the first analysis.
    conflicting_ics.shrink(conflicting_ics.size() - first_uid);
    return false;
  }
  vec<uint32_t> parents;
  for (int i = first_uid; i < conflicting_ics.size(); i++) parents.push(conflicting_ics[i]);
  storeLearnt(l2, parents.size() > 0 ? &parents : nullptr);

  // opt_full_bck jumps to the first clause's backtrack level; otherwise only one level is undone.
  cancelUntil(opt_full_bck ? b1 : d - 1);
  newDecisionLevel();
  ic_as_dec_lit = opt_dec_l1 ? l1[0] : l2[0];
  ic_as_dec_level = decisionLevel();
  uncheckedEnqueue(ic_as_dec_lit);
  return true;
}

// conflicting_ics is cleared per call and after each conflict, so it holds the ic uids of the
// current derivation only. At level 0, level 1 is opened and each active unit ic clause is
// enqueued with itself as reason; an already false one is the conflict.
lbool Solver::search(int conflicts_allowed) {
  search_calls++;
  search_conflicts = 0;
  vec<Lit> learnt_clause;
  int backtrack_level;
  conflicting_ics.clear();

  for (;;) {
    if (interrupted) return l_Undef;
    ClauseRef confl = ClauseRef_Undef;
    if (decisionLevel() == 0) {
      if (!simplify()) return l_False;
      newDecisionLevel();
      for (int k = 0; k < unit_ic_clauses.size() && confl == ClauseRef_Undef; k++) {
        const Clause& c = arena[unit_ic_clauses[k]];
        if (c.mark() != 0 || value(c[0]) == l_True) continue;
        if (value(c[0]) == l_False) {
          confl = unit_ic_clauses[k];
        } else {
          uncheckedEnqueue(c[0], unit_ic_clauses[k]);
          confl = propagate();
        }
      }
    }
    if (confl == ClauseRef_Undef) confl = propagate();

    if (confl != ClauseRef_Undef) {
      conflicts++;
      search_conflicts++;
      if (decisionLevel() == 1) {
        CreateUnsatCore(confl);
        return l_False;
      }
      if (decisionLevel() == 0) return l_False;
      learnt_clause.clear();
      analyze(confl, learnt_clause, backtrack_level);
      // A learnt clause that met any ic clause depends on it and must be stored as an ic clause. A
      // dependent unit stays at level 1; an independent unit becomes a level-0 fact.
      const bool depends = conflicting_ics.size() > 0;
      bool stepped = opt_ic_as_dec && learnt_clause.size() >= 2 && depends && !arena[confl].ic() &&
                     !icAsDecPending() && icAsDecStep(confl, learnt_clause, backtrack_level);
      if (stepped) {
      } else if (learnt_clause.size() == 1 && depends) {
        if (decisionLevel() > 1) cancelUntil(1);
        ClauseRef cr = newIcClause(learnt_clause, false);
        unit_ic_clauses.push(cr);
        resolution_graph.AddNewResolution(arena[cr].uid(), cr, conflicting_ics);
        uncheckedEnqueue(learnt_clause[0], cr);
      } else if (learnt_clause.size() == 1) {
        cancelUntil(0);
        uncheckedEnqueue(learnt_clause[0]);
      } else {
        cancelUntil(backtrack_level);
        ClauseRef cr = storeLearnt(learnt_clause, depends ? &conflicting_ics : nullptr);
        uncheckedEnqueue(learnt_clause[0], cr);
      }
      // Raising the bump increments has the same effect as decaying all activities.
      var_bump *= 1 / var_decay;
      if (!glucose_mode) clause_bump *= 1 / clause_decay;
      countConflictForReport();
      conflicting_ics.clear();
      continue;
    }

    // With opt_local_restart the restart waits until the current level has itself seen
    // conflicts_allowed conflicts. Example: limit 100, search_conflicts 120, level opened at 50:
    // 70 < 100, so the search goes on. Backtracking stops at level 1 so the ic units stay.
    bool stop = false;
    if (conflicts_allowed >= 0 && search_conflicts >= conflicts_allowed)
      stop = !opt_local_restart || search_conflicts - level_conflicts[decisionLevel()] >= conflicts_allowed;
    if (stop || limitReached()) {
      progress_estimate = progressEstimate();
      if (decisionLevel() > 1) cancelUntil(1);
      return l_Undef;
    }
    if ((double)(learnts.size() - nAssigns()) >= learnt_limit) reduceDB();

    Lit next = lit_Undef;
    while (decisionLevel() < falsified_lits.size()) {
      Lit q = ~falsified_lits[decisionLevel()];
      if (value(q) == l_True) {
        newDecisionLevel();
      } else if (value(q) == l_False) {
        falsified_lits.clear();
      } else {
        next = q;
        break;
      }
    }
    if (next == lit_Undef) {
      decisions++;
      next = pickBranchLit();
      if (next == lit_Undef) return l_True;
    }
    newDecisionLevel();
    uncheckedEnqueue(next);
    if (interrupted) return l_Undef;
  }
}

// The model is copied before cancelUntil(0) clears the assignment.
lbool Solver::solve_() {
  model.clear();
  conflict.clear();
  if (!ok) return l_False;
  level_stamps.growTo(var_count, 0);
  solve_calls++;
  startSearchReport();

  lbool status = l_Undef;
  for (int k = 0;; k++) {
    status = search(restartInterval(k));
    if (interrupted) {
      if (status == l_Undef) return l_Undef;
      break;
    }
    if (limitReached() || status != l_Undef) break;
  }

  printSearchFooter();
  if (status == l_True) {
    model.growTo(var_count);
    for (Var v = 0; v < var_count; v++) model[v] = value(v);
  }
  cancelUntil(0);
  return status;
}

namespace {
// Two-literal clauses last; the others by decreasing extra word (activity
// or LBD), ties by increasing size.
struct ReduceDBLt {
  // Two clauses of size 2 compare false both ways, so they count as equal.
  const ClauseAllocator& ca;
  bool operator()(ClauseRef x, ClauseRef y) const {
    const Clause& a = ca[x];
    const Clause& b = ca[y];
    if (a.size() > 2 && b.size() == 2) return true;
    if (a.size() == 2) return false;
    if (b.size() == 2) return false;
    return a.activity() > b.activity() || (a.activity() == b.activity() && a.size() < b.size());
  }
};
}  // namespace

void Solver::reduceDB() {
  if (learnts.size() > 0) {
    // Unlocked, unmarked clauses of more than two literals are removed when they fall in the first
    // half of the sorted list or when their extra word is below limit. Freed entries carrying mark
    // 1 are only dropped from the list.
    const double limit = clause_bump / learnts.size();
    sort(learnts, ReduceDBLt{arena});
    const int half = learnts.size() / 2;
    int i, j;
    for (i = j = 0; i < learnts.size(); i++) {
      Clause& c = arena[learnts[i]];
      if (c.mark() == 1) continue;
      if (c.mark() == 0 && c.size() > 2 && !locked(c) && (i < half || c.activity() < limit))
        removeClause(learnts[i]);
      else
        learnts[j++] = learnts[i];
    }
    learnts.shrink(i - j);
  }
  // Garbage collection of the arena comes first; compaction of the resolution graph follows.
  checkGarbage();
  shrinkGraphIfWasteful();
}

#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatHMUC

/*
 * Runs IMinisat's search. solve_ flags the current assumption variables, sizes level_stamps for
 * LBD counting and calls search until it returns a result, or an interrupt or a conflict or
 * propagation limit stops it. search alternates propagation, conflict analysis with learning and
 * backjumping, LBD-based restarts, periodic reduceDB, one decision level per assumption and
 * pickBranchLit. Clauses live in arena and are found through watcher lists. removeClause marks and
 * frees a clause, and garbageCollect moves the live ones to a fresh arena through relocAll.
 */
#include "engines/minisat-gh/iminisat/Solver.hh"

#include <cmath>
#include <cstdio>

namespace IMinisat {

Solver::Solver()
    : var_decay(opt_var_decay),
      clause_decay(opt_clause_decay),
      random_var_freq(opt_random_var_freq),
      random_seed(opt_random_seed),
      ccmin_mode(opt_ccmin_mode),
      phase_saving(opt_phase_saving),
      rnd_init_act(opt_rnd_init_act),
      garbage_frac(opt_garbage_frac),
      min_learnts_lim(opt_min_learnts_lim),
      incremental(opt_incremental),
      reduce_interval(2000),
      watches(WatcherDeleted(arena)),
      decision_heap(VarOrderLt(activity)) {
  // reduce_first sets when search first calls reduceDB. The two queues get the lengths over which
  // search averages recent trail sizes and LBDs.
  reduce_interval = reduce_first;
  trail_queue.init((int)trail_queue_size);
  lbd_queue.init((int)lbd_queue_size);
}

Solver::~Solver() {}

// ------------------------------------------------------- variables, clauses

Var Solver::newVar(lbool upol, bool dvar) {
  // An index queued by simplify after releaseVar is reused before var_count grows. growTo leaves
  // existing entries alone, so every per-variable entry is reset explicitly for it.
  Var v;
  if (reusable_vars.size() > 0) {
    v = reusable_vars.last();
    reusable_vars.pop();
  } else {
    v = var_count++;
  }
  watches.init(mkLit(v, false));
  watches.init(mkLit(v, true));
  values.growTo(v + 1, l_Undef);
  values[v] = l_Undef;
  var_info.growTo(v + 1);
  var_info[v] = VarInfo{ClauseRef_Undef, 0};
  activity.growTo(v + 1, 0.0);
  activity[v] = rnd_init_act ? drand(random_seed) * 0.00001 : 0;
  seen.growTo(v + 1, 0);
  seen[v] = 0;
  level_stamps.push(0);
  saved_phase.growTo(v + 1, 1);
  saved_phase[v] = 1;
  user_phase.growTo(v + 1, l_Undef);
  user_phase[v] = upol;
  decision_var.growTo(v + 1, 0);
  trail.capacity(v + 1);
  assumption_flags.push(0);
  setDecisionVar(v, dvar);
  return v;
}

// decision_vars moves only on a real change, so setting the same flag twice counts once. Clearing
// the flag leaves v in decision_heap, where pickBranchLit skips it.
void Solver::setDecisionVar(Var v, bool b) {
  if (b && !decision_var[v])
    decision_vars++;
  else if (!b && decision_var[v])
    decision_vars--;
  decision_var[v] = b;
  if (decision_var[v] && !decision_heap.contains(v)) decision_heap.insert(v);
}

// Only an unassigned literal is released: the unit clause l makes it true. An already assigned
// literal is ignored.
void Solver::releaseVar(Lit l) {
  if (value(l) == l_Undef) {
    add_buffer.clear();
    add_buffer.push(l);
    addClause_(add_buffer);
    released_vars.push(var(l));
  }
}

bool Solver::addClause_(vec<Lit>& ps) {
  if (!ok) return false;
  // Sorting puts repeats and the two literals of a variable side by side, so one pass finds them.
  // A true literal or a complementary pair drops the clause (returns true), while false literals
  // and repeats are cut from ps in place. E.g. [a, a, b] with b false becomes the unit a, enqueued
  // and propagated at once.
  sort(ps);
  Lit p = lit_Undef;
  int i, j;
  for (i = j = 0; i < ps.size(); i++) {
    if (value(ps[i]) == l_True || ps[i] == ~p) return true;
    if (value(ps[i]) != l_False && ps[i] != p) ps[j++] = p = ps[i];
  }
  ps.shrink(i - j);

  if (ps.size() == 0) {
    ok = false;
    return false;
  }
  if (ps.size() == 1) {
    uncheckedEnqueue(ps[0]);
    ok = (propagate() == ClauseRef_Undef);
    return ok;
  }
  ClauseRef cr = arena.alloc(ps, false);
  clauses.push(cr);
  attachClause(cr);
  return true;
}

// A clause is watched on its first two literals, so it needs at least two. Each watcher sits in
// the list of a watched literal's negation, which propagate scans when that negation becomes true,
// and carries the other watch as blocker.
void Solver::attachClause(ClauseRef cr) {
  const Clause& c = arena[cr];
  watches[~c[0]].push(Watcher(cr, c[1]));
  watches[~c[1]].push(Watcher(cr, c[0]));
  if (c.learnt()) {
    learnt_clauses++;
    learnt_literals += (uint64_t)c.size();
  } else {
    original_clauses++;
    original_literals += (uint64_t)c.size();
  }
}

// The lazy form only smudges both lists and leaves their cleaning to a later cleanAll, which
// propagate and relocAll call.
void Solver::detachClause(ClauseRef cr, bool strict) {
  const Clause& c = arena[cr];
  if (strict) {
    remove(watches[~c[0]], Watcher(cr, c[1]));
    remove(watches[~c[1]], Watcher(cr, c[0]));
  } else {
    watches.smudge(~c[0]);
    watches.smudge(~c[1]);
  }
  if (c.learnt()) {
    learnt_clauses--;
    learnt_literals -= (uint64_t)c.size();
  } else {
    original_clauses--;
    original_literals -= (uint64_t)c.size();
  }
}

void Solver::removeClause(ClauseRef cr) {
  Clause& c = arena[cr];
  detachClause(cr);
  // A clause that is the reason for c[0] gives up that role first, so no reason points into freed
  // memory. Mark 1 is what relocAll and ClauseDeleted treat as removed.
  if (locked(c)) var_info[var(c[0])].reason = ClauseRef_Undef;
  c.mark(1);
  arena.free(cr);
}

bool Solver::satisfied(const Clause& c) const {
  // In incremental mode only the two watched positions are checked, so a clause true only through
  // a later literal stays.
  if (incremental) return value(c[0]) == l_True || value(c[1]) == l_True;
  for (int i = 0; i < c.size(); i++)
    if (value(c[i]) == l_True) return true;
  return false;
}

// ------------------------------------------------------------- assignment

void Solver::cancelUntil(int lvl) {
  // Undoes every trail entry from index level_starts[lvl] on, which is the start of level lvl + 1.
  // E.g. with trail size 10, level_starts [3, 6] and lvl 1, indices 6 to 9 go and level_starts
  // becomes [3]. phase_saving 2 saves every undone sign, 1 saves only those past the topmost
  // level's start, and 0 saves none.
  if (decisionLevel() <= lvl) return;
  for (int c = trail.size() - 1; c >= level_starts[lvl]; c--) {
    Var x = var(trail[c]);
    values[x] = l_Undef;
    if (phase_saving > 1 || (phase_saving == 1 && c > level_starts.last())) saved_phase[x] = sign(trail[c]);
    if (decision_var[x] && !decision_heap.contains(x)) decision_heap.insert(x);
  }
  propagation_head = level_starts[lvl];
  trail.shrink(trail.size() - level_starts[lvl]);
  level_starts.shrink(level_starts.size() - lvl);
}

Lit Solver::pickBranchLit() {
  Var next = var_Undef;
  // With probability random_var_freq a random heap entry is tried without removing it. After that,
  // entries are popped until an unassigned decision variable appears, which discards assigned ones
  // lazily. An empty heap returns lit_Undef.
  if (drand(random_seed) < random_var_freq && !decision_heap.empty()) {
    next = decision_heap[irand(random_seed, decision_heap.size())];
    if (value(next) == l_Undef && decision_var[next]) random_decisions++;
  }
  while (next == var_Undef || value(next) != l_Undef || !decision_var[next]) {
    if (decision_heap.empty()) return lit_Undef;
    next = decision_heap.popTop();
  }
  if (user_phase[next] != l_Undef) return mkLit(next, user_phase[next] == l_True);
  if (random_polarity) return mkLit(next, drand(random_seed) < 0.5);
  return mkLit(next, saved_phase[next]);
}

template <bool Incremental>
ClauseRef Solver::propagateImpl() {
  ClauseRef confl = ClauseRef_Undef;
  int num_props = 0;
  watches.cleanAll();
  // While the assumptions are being set, a clause avoids watching an
  // unassigned assumption literal when it has another choice.
  const bool setting_assumptions = Incremental && incremental && assumptions.size() >= decisionLevel();

  while (propagation_head < trail.size()) {
    Lit p = trail[propagation_head++];
    vec<Watcher>& ws = watches.lookup(p);
    Watcher* i;
    Watcher* j;
    Watcher* end;
    num_props++;

    // Watchers are compacted in place: i reads and j writes back those that stay. A watcher moved
    // to another list is not written back, and the shrink after the loop drops the gap.
    for (i = j = ws.data, end = i + ws.size(); i != end;) {
      Lit blocker = i->blocker;
      if (value(blocker) == l_True) {
        *j++ = *i++;
        continue;
      }
      ClauseRef cr = i->cref;
      Clause& c = arena[cr];
      Lit false_lit = ~p;
      // The false watch is kept at position 1, so c[0] is the other watch and the literal that may
      // be implied.
      if (c[0] == false_lit) {
        c[0] = c[1];
        c[1] = false_lit;
      }
      i++;

      Lit first = c[0];
      Watcher w(cr, first);
      if (first != blocker && value(first) == l_True) {
        *j++ = w;
        continue;
      }

      int chosen = -1;
      if (!setting_assumptions) {
        for (int k = 2; k < c.size(); k++)
          if (value(c[k]) != l_False) {
            chosen = k;
            break;
          }
      } else {
        // While assumption levels are being set, an unassigned assumption literal becomes the new
        // watch only if no other non-false literal exists. In that case the last such literal seen
        // is taken.
        int passed_over = -1;
        for (int k = 2; k < c.size(); k++) {
          lbool val = value(c[k]);
          if (val == l_False) continue;
          if (val == l_Undef && assumption_flags[var(c[k])]) {
            passed_over = k;
            continue;
          }
          chosen = k;
          break;
        }
        if (chosen < 0) chosen = passed_over;
      }
      if (chosen >= 0) {
        c[1] = c[chosen];
        c[chosen] = false_lit;
        watches[~c[1]].push(w);
        continue;
      }

      *j++ = w;
      // No replacement was found, so every literal but c[0] is false. If c[0] is false too, cr is
      // the conflict: the queue stops and the remaining watchers are kept unchanged. Otherwise
      // c[0] is implied with reason cr.
      if (value(first) == l_False) {
        confl = cr;
        propagation_head = trail.size();
        while (i < end) *j++ = *i++;
      } else {
        uncheckedEnqueue(first, cr);
      }
    }
    ws.shrink((int)(i - j));
  }
  propagations += (uint64_t)num_props;
  simplify_budget -= num_props;
  return confl;
}

ClauseRef Solver::propagate() { return propagateImpl<false>(); }
ClauseRef Solver::propagate_incr() { return propagateImpl<true>(); }

// ------------------------------------------------------------------ search

lbool Solver::search() {
  search_calls++;
  vec<Lit> learnt_clause;
  int backtrack_level;
  unsigned lbd;
  unsigned size_without_selectors;

  for (;;) {
    ClauseRef confl = incremental ? propagate_incr() : propagate();
    if (confl != ClauseRef_Undef) {
      conflicts++;
      // var_decay rises by 0.01 every 5000 conflicts while below 0.95; e.g. 0.8 becomes 0.81 at
      // conflict 5000. Because var_bump grows by 1 / var_decay, a higher decay makes earlier bumps
      // fade more slowly.
      if (conflicts % 5000 == 0 && var_decay < 0.95) var_decay += 0.01;
      if (decisionLevel() == 0) return l_False;

      trail_queue.push((unsigned)trail.size());
      // A trail much longer than its recent average empties the LBD queue, which holds off the LBD
      // restart until the queue fills again. This applies only after 10000 conflicts.
      if (conflicts > 10000 && lbd_queue.full() &&
          (double)trail.size() > trail_block_factor * (double)trail_queue.average())
        lbd_queue.reset();

      learnt_clause.clear();
      analyze(confl, learnt_clause, backtrack_level, lbd, size_without_selectors);
      lbd_queue.push(lbd);
      sum_lbd += (float)lbd;
      cancelUntil(backtrack_level);

      // A unit learnt clause is asserted at level 0 with no reason. A longer one keeps the LBD and
      // selector-free size from analyze, is watched and asserts literal 0 with itself as reason.
      if (learnt_clause.size() == 1) {
        uncheckedEnqueue(learnt_clause[0]);
      } else {
        ClauseRef cr = arena.alloc(learnt_clause, true);
        Clause& c = arena[cr];
        c.setLbd(lbd);
        c.setSizeWithoutSelectors(size_without_selectors);
        learnts.push(cr);
        attachClause(cr);
        claBumpActivity(arena[cr]);
        uncheckedEnqueue(learnt_clause[0], cr);
      }
      var_bump *= 1 / var_decay;
      clause_bump *= 1 / clause_decay;

      if (--report_countdown == 0) {
        report_interval *= report_interval_growth;
        report_countdown = (int)report_interval;
        learnt_limit *= learnt_limit_growth;
        if (verbosity >= 1) {
          int facts = decisionLevel() == 0 ? trail.size() : level_starts[0];
          std::printf("| %9d | %7d %8d %8d | %8d %8d %6.0f | %6.3f %% |\n", (int)conflicts,
                      (int)decision_vars - facts, (int)original_clauses, (int)original_literals,
                      (int)learnt_limit, (int)learnt_clauses,
                      learnt_clauses == 0 ? 0.0 : (double)learnt_literals / (double)learnt_clauses,
                      progressEstimate() * 100);
        }
      }
    } else {
      // LBD restart: the recent clauses are worse than the run's average.
      if (lbd_queue.full() &&
          (float)((double)lbd_queue.average() * lbd_restart_factor) > sum_lbd / (float)conflicts) {
        // E.g. with lbd_restart_factor 0.8, a recent average of 10 gives 8, which exceeds an
        // overall average of 6, so the search restarts.
        lbd_queue.reset();
        progress_estimate = progressEstimate();
        int lvl = 0;
        // In incremental mode the assumption levels are kept: backtracking goes only down to
        // min(assumptions.size(), decisionLevel()).
        if (incremental) lvl = assumptions.size() < decisionLevel() ? assumptions.size() : decisionLevel();
        cancelUntil(lvl);
        return l_Undef;
      }

      if (decisionLevel() == 0 && !simplify()) return l_False;

      // E.g. with reduce_interval 2000 and reduce_cycle 1, reduceDB runs at 2000 conflicts and
      // reduce_cycle becomes 2. If reduce_inc were 300, the next run would come at 4600, or later
      // if reduceDB itself raised the interval.
      if (conflicts >= reduce_cycle * (uint64_t)reduce_interval) {
        reduce_cycle = conflicts / (uint64_t)reduce_interval + 1;
        reduceDB();
        reduce_interval += reduce_inc;
      }

      Lit next = lit_Undef;
      // Each assumption gets its own level, in order. One that is already true opens an empty
      // level. A false one ends the call with its failed assumptions in conflict, and lit_Undef
      // ends assumption handling.
      while (decisionLevel() < assumptions.size()) {
        Lit p = assumptions[decisionLevel()];
        if (p == lit_Undef) break;
        if (value(p) == l_True) {
          newDecisionLevel();
        } else if (value(p) == l_False) {
          analyzeFinal(~p, conflict);
          return l_False;
        } else {
          next = p;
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
    }
  }
}

double Solver::progressEstimate() const {
  if (var_count == 0) return 0;
  // The assignments of level i count with weight F^i; e.g. with 10 variables, 2 at level 0 and 3
  // at level 1, the estimate is (2 + 0.3) / 10 = 0.23.
  double progress = 0;
  double F = 1.0 / var_count;
  for (int i = 0; i <= decisionLevel(); i++) {
    int beg = i == 0 ? 0 : level_starts[i - 1];
    int end = i == decisionLevel() ? trail.size() : level_starts[i];
    progress += std::pow(F, i) * (end - beg);
  }
  return progress / var_count;
}

lbool Solver::solve_() {
  model.clear();
  conflict.clear();
  if (!ok) return l_False;

  solve_calls++;
  const bool saved_incremental = incremental;
  if (incremental) {
    // Only the variables of earlier assumptions carry a flag: clearing just
    // those keeps a call's set-up in proportion to its assumptions.
    for (int i = 0; i < flagged_vars.size(); i++) assumption_flags[flagged_vars[i]] = 0;
    flagged_vars.clear();
    for (int i = 0; i < assumptions.size(); i++) {
      assumption_flags[var(assumptions[i])] = 1;
      flagged_vars.push(var(assumptions[i]));
    }
    // With no assumptions the call runs the plain code paths, and incremental is restored before
    // returning.
    if (assumptions.size() == 0) incremental = false;
  }
  // Every decision level can be counted by an LBD computation: levels go up
  // to one per assumption plus one per variable.
  level_stamps.growTo(var_count + assumptions.size() + 1, 0u);

  learnt_limit = (double)original_clauses * learnt_limit_factor;
  if (learnt_limit < min_learnts_lim) learnt_limit = min_learnts_lim;
  report_interval = report_interval_start;
  report_countdown = report_interval_start;

  if (verbosity >= 1) {
    std::printf("============================[ Search Statistics ]==============================\n");
    std::printf("| Conflicts |          ORIGINAL         |          LEARNT          | Progress |\n");
    std::printf("|           |    Vars  Clauses Literals |    Limit  Clauses Lit/Cl |          |\n");
    std::printf("===============================================================================\n");
  }

  lbool status = l_Undef;
  while (status == l_Undef) {
    status = search();
    if (interrupted) break;
    // Both limits are compared with totals over all calls, not with this call's counts.
    if (conflict_limit >= 0 && conflicts >= (uint64_t)conflict_limit) break;
    if (propagation_limit >= 0 && propagations >= (uint64_t)propagation_limit) break;
  }

  if (verbosity >= 1)
    std::printf("===============================================================================\n");

  if (status == l_True) {
    model.growTo(var_count);
    for (Var v = 0; v < var_count; v++) model[v] = value(v);
  } else if (status == l_False && conflict.size() == 0) {
    ok = false;
  }
  incremental = saved_incremental;
  cancelUntil(0);
  return status;
}

// ---------------------------------------------------------- simplification

void Solver::removeSatisfied(vec<ClauseRef>& cs) {
  int i, j;
  for (i = j = 0; i < cs.size(); i++) {
    Clause& c = arena[cs[i]];
    if (satisfied(c)) {
      removeClause(cs[i]);
    } else {
      // Kept clauses lose false literals beyond the two watch positions. The last literal fills
      // the gap, and k steps back so it is tested too.
      for (int k = 2; k < c.size(); k++)
        if (value(c[k]) == l_False) {
          c[k] = c[c.size() - 1];
          c.pop();
          k--;
        }
      cs[j++] = cs[i];
    }
  }
  cs.shrink(i - j);
}

void Solver::rebuildOrderHeap() {
  vec<Var> vs;
  for (Var v = 0; v < var_count; v++)
    if (decision_var[v] && value(v) == l_Undef) vs.push(v);
  decision_heap.build(vs);
}

bool Solver::simplify() {
  if (!ok || propagate() != ClauseRef_Undef) {
    ok = false;
    return false;
  }
  // simplify is skipped when no new fact arrived since its last run, or while the propagation
  // budget is unspent. The budget is then reset to the total literal count.
  if (nAssigns() == simplified_assigns || simplify_budget > 0) return true;

  removeSatisfied(learnts);
  if (purge_satisfied_originals) {
    removeSatisfied(clauses);
    // Trail entries of released variables are dropped, using seen as a temporary mark, and their
    // indices become reusable by newVar. propagation_head moves to the end because the remaining
    // facts are already propagated.
    if (released_vars.size() > 0) {
      for (int i = 0; i < released_vars.size(); i++) seen[released_vars[i]] = 1;
      int i, j;
      for (i = j = 0; i < trail.size(); i++)
        if (seen[var(trail[i])] == 0) trail[j++] = trail[i];
      trail.shrink(i - j);
      propagation_head = trail.size();
      for (int k = 0; k < released_vars.size(); k++) seen[released_vars[k]] = 0;
      for (int k = 0; k < released_vars.size(); k++) reusable_vars.push(released_vars[k]);
      released_vars.clear();
    }
  }
  checkGarbage();
  rebuildOrderHeap();

  simplified_assigns = nAssigns();
  simplify_budget = (int64_t)(original_literals + learnt_literals);
  return true;
}

bool Solver::implies(const vec<Lit>& assumps, vec<Lit>& out) {
  // Opens one level over the current ones and enqueues the assumptions not yet true. out gets only
  // what propagation adds: e.g. with a, b and the clause (¬a ∨ ¬b ∨ c), out is [c]. A false
  // assumption or a conflict returns false and leaves out unchanged. The call ends with
  // cancelUntil(0).
  newDecisionLevel();
  for (int i = 0; i < assumps.size(); i++) {
    Lit a = assumps[i];
    if (value(a) == l_False) {
      cancelUntil(0);
      return false;
    }
    if (value(a) == l_Undef) uncheckedEnqueue(a);
  }
  int trail_before = trail.size();
  bool result = true;
  if (propagate() == ClauseRef_Undef) {
    out.clear();
    for (int j = trail_before; j < trail.size(); j++) out.push(trail[j]);
  } else {
    result = false;
  }
  cancelUntil(0);
  return result;
}

// --------------------------------------------------------------- compaction

void Solver::relocAll(ClauseAllocator& to) {
  watches.cleanAll();
  for (Var v = 0; v < var_count; v++)
    for (int s = 0; s < 2; s++) {
      vec<Watcher>& ws = watches[mkLit(v, s)];
      for (int j = 0; j < ws.size(); j++) arena.relocate(ws[j].cref, to);
    }

  for (int i = 0; i < trail.size(); i++) {
    Var v = var(trail[i]);
    ClauseRef r = reason(v);
    // A reason is moved if its clause was already moved through a watcher or still locks its
    // assignment. Any other reason reference is left as it is.
    if (r != ClauseRef_Undef && (arena[r].reloced() || locked(arena[r]))) arena.relocate(var_info[v].reason, to);
  }

  int i, j;
  for (i = j = 0; i < learnts.size(); i++)
    if (arena[learnts[i]].mark() != 1) {
      arena.relocate(learnts[i], to);
      learnts[j++] = learnts[i];
    }
  learnts.shrink(i - j);

  for (i = j = 0; i < clauses.size(); i++)
    if (arena[clauses[i]].mark() != 1) {
      arena.relocate(clauses[i], to);
      clauses[j++] = clauses[i];
    }
  clauses.shrink(i - j);
}

void Solver::garbageCollect() {
  // The new arena is sized to the live words (size minus wasted, or 0). extra_word_always is
  // copied so clauses keep their layout, and handOver makes the new arena the solver's arena.
  ClauseAllocator to(arena.size() > arena.wasted() ? arena.size() - arena.wasted() : 0);
  to.extra_word_always = arena.extra_word_always;
  relocAll(to);
  if (verbosity >= 2)
    std::printf("|  Garbage collection:   %12d bytes => %12d bytes             |\n",
                (int)(arena.size() * sizeof(uint32_t)), (int)(to.size() * sizeof(uint32_t)));
  to.handOver(arena);
}

}  // namespace IMinisat

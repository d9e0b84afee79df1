// Conflict analysis, LBD bookkeeping, final conflicts and the reduction of
// the learnt-clause database.
#include "engines/minisat-gh/iminisat/Solver.hh"

namespace IMinisat {

// Once an activity passes 1e100, every activity and var_bump are scaled by 1e-100 together, which
// keeps their order and the weight of later bumps. v's heap position is then updated for its
// larger key.
void Solver::varBumpActivity(Var v) {
  if ((activity[v] += var_bump) > 1e100) {
    for (Var x = 0; x < var_count; x++) activity[x] *= 1e-100;
    var_bump *= 1e-100;
  }
  if (decision_heap.contains(v)) decision_heap.decrease(v);
}

// Clause activities are floats, hence the lower limit. Scaling all learnt clauses and clause_bump
// together keeps the order that reduceDB breaks ties by.
void Solver::claBumpActivity(Clause& c) {
  float act = c.activity() + (float)clause_bump;
  c.setActivity(act);
  if (act > 1e20) {
    for (int i = 0; i < learnts.size(); i++) {
      Clause& l = arena[learnts[i]];
      l.setActivity(l.activity() * 1e-20f);
    }
    clause_bump *= 1e-20;
  }
}

// Number of distinct decision levels among lits. With skip_selectors,
// selector literals do not count and the scan stops after `limit` others.
template <class Lits>
unsigned Solver::countLevels(const Lits& lits, bool skip_selectors, unsigned limit) {
  // Bumping lbd_stamp makes every older mark stale, so level_stamps never needs clearing; e.g.
  // levels 3, 3 and 5 give 2.
  lbd_stamp++;
  const uint32_t stamp = (uint32_t)lbd_stamp;
  unsigned n = 0;
  auto stamp_level = [&](Var v) {
    int l = level(v);
    if (level_stamps[l] != stamp) {
      level_stamps[l] = stamp;
      n++;
    }
  };
  if (skip_selectors) {
    unsigned counted = 0;
    for (int i = 0; i < lits.size() && counted < limit; i++) {
      Var v = var(lits[i]);
      if (assumption_flags[v]) continue;
      counted++;
      stamp_level(v);
    }
  } else {
    for (int i = 0; i < lits.size(); i++) stamp_level(var(lits[i]));
  }
  return n;
}

unsigned Solver::computeLBD(const Clause& c) {
  // Selectors are skipped only in incremental mode, and only if the clause has some non-selector
  // literal.
  return countLevels(c, incremental && c.size() > 0 && c.sizeWithoutSelectors() != 0, c.sizeWithoutSelectors());
}

// end is the number of non-selector literals of lits (never negative).
unsigned Solver::computeLBD(const vec<Lit>& lits, int end) {
  return countLevels(lits, incremental, static_cast<unsigned>(end));
}

void Solver::analyze(ClauseRef confl, vec<Lit>& out_learnt, int& out_btlevel, unsigned& out_lbd,
                     unsigned& out_size_without_selectors) {
  int pending = 0;
  Lit p = lit_Undef;
  out_learnt.push();  // room for the asserting literal
  selector_lits.clear();
  int index = trail.size() - 1;

  do {
    Clause& c = arena[confl];
    if (c.learnt()) claBumpActivity(c);
    // A learnt clause met again gets a fresh LBD, kept only when it drops by at least two (n + 1 <
    // lbd). If the old LBD was at most lbd_frozen_limit, the clause is spared by the next
    // reduceDB.
    if (c.learnt() && c.lbd() > 2) {
      unsigned n = computeLBD(c);
      if (n + 1 < c.lbd()) {
        if (c.lbd() <= (unsigned)lbd_frozen_limit) c.setProtect();
        c.setLbd(n);
      }
    }

    for (int j = (p == lit_Undef) ? 0 : 1; j < c.size(); j++) {
      Lit q = c[j];
      Var v = var(q);
      if (seen[v] || level(v) == 0) continue;
      // Selectors get no bump. Those below the current level wait in selector_lits and are
      // appended after all the other literals.
      const bool selector = isSelector(v);
      if (!selector) varBumpActivity(v);
      seen[v] = 1;
      if (level(v) >= decisionLevel()) {
        pending++;
        if (!selector && reason(v) != ClauseRef_Undef && arena[reason(v)].learnt()) last_level_lits.push(q);
      } else if (selector) {
        selector_lits.push(q);
      } else {
        out_learnt.push(q);
      }
    }

    // The next literal to resolve on is the latest marked one on the trail. Clearing its mark
    // ensures it is taken once, and pending reaching 0 leaves p as the first UIP.
    while (!seen[var(trail[index--])]) {
    }
    p = trail[index + 1];
    confl = reason(var(p));
    seen[var(p)] = 0;
    pending--;
  } while (pending > 0);
  out_learnt[0] = ~p;
  for (int i = 0; i < selector_lits.size(); i++) out_learnt.push(selector_lits[i]);

  // to_clear records every marked variable, including those minimisation drops and those
  // litRedundant adds, so all marks are reset at the end.
  out_learnt.copyTo(to_clear);

  int i, j;
  // Mode 2 drops a literal when litRedundant derives it from the others through reason clauses.
  // Mode 1 drops it only if every other literal of its reason is marked or at level 0. Decisions
  // always stay, and any other mode keeps everything.
  if (ccmin_mode == 2) {
    for (i = j = 1; i < out_learnt.size(); i++)
      if (reason(var(out_learnt[i])) == ClauseRef_Undef || !litRedundant(out_learnt[i]))
        out_learnt[j++] = out_learnt[i];
  } else if (ccmin_mode == 1) {
    for (i = j = 1; i < out_learnt.size(); i++) {
      Var x = var(out_learnt[i]);
      if (reason(x) == ClauseRef_Undef) {
        out_learnt[j++] = out_learnt[i];
      } else {
        const Clause& c = arena[reason(x)];
        for (int k = 1; k < c.size(); k++)
          if (!seen[var(c[k])] && level(var(c[k])) > 0) {
            out_learnt[j++] = out_learnt[i];
            break;
          }
      }
    }
  } else {
    i = j = out_learnt.size();
  }
  analyzed_literals += (uint64_t)out_learnt.size();
  out_learnt.shrink(i - j);
  learnt_literals_total += (uint64_t)out_learnt.size();

  if (out_learnt.size() == 1) {
    out_btlevel = 0;
  } else {
    // The highest-level literal after position 0 moves to position 1 so it is watched, and its
    // level is the backjump level. E.g. levels 2, 5 and 3 at positions 1 to 3 swap positions 1 and
    // 2 and give out_btlevel 5.
    int max_i = 1;
    for (int k = 2; k < out_learnt.size(); k++)
      if (level(var(out_learnt[k])) > level(var(out_learnt[max_i]))) max_i = k;
    Lit tmp = out_learnt[max_i];
    out_learnt[max_i] = out_learnt[1];
    out_learnt[1] = tmp;
    out_btlevel = level(var(tmp));
  }

  if (incremental) {
    // Counts unflagged literals from the start up to the first flagged literal after position 0;
    // e.g. [~p, a, b, s1, s2] with s1 and s2 flagged gives 3.
    unsigned n = 0;
    for (int k = 0; k < out_learnt.size(); k++) {
      if (!assumption_flags[var(out_learnt[k])])
        n++;
      else if (k > 0)
        break;
    }
    out_size_without_selectors = n;
  } else {
    out_size_without_selectors = (unsigned)out_learnt.size();
  }

  out_lbd = computeLBD(out_learnt, (int)out_size_without_selectors);

  for (int k = 0; k < last_level_lits.size(); k++) {
    Var v = var(last_level_lits[k]);
    if (arena[reason(v)].lbd() < out_lbd) varBumpActivity(v);
  }
  last_level_lits.clear();

  for (int k = 0; k < to_clear.size(); k++) seen[var(to_clear[k])] = 0;
}

bool Solver::litRedundant(Lit p) {
  enum { kUndef = 0, kSource = 1, kRemovable = 2, kFailed = 3 };
  // Depth-first search over reason clauses without recursion. seen holds kSource for the learnt
  // clause's literals and caches kRemovable or kFailed verdicts for later calls.
  const Clause* c = &arena[reason(var(p))];
  shrink_stack.clear();

  for (uint32_t i = 1;; i++) {
    if (i < (uint32_t)c->size()) {
      Lit l = (*c)[(int)i];
      Var v = var(l);
      if (level(v) == 0 || seen[v] == kSource || seen[v] == kRemovable) continue;
      // A decision or a known failure means p cannot be dropped. Every undecided literal on the
      // path is marked kFailed so later searches stop early.
      if (reason(v) == ClauseRef_Undef || seen[v] == kFailed) {
        shrink_stack.push(ShrinkFrame{0, p});
        for (int k = 0; k < shrink_stack.size(); k++) {
          Lit q = shrink_stack[k].l;
          if (seen[var(q)] == kUndef) {
            seen[var(q)] = kFailed;
            to_clear.push(q);
          }
        }
        return false;
      }
      // The frame keeps the resume point in the parent clause. Setting i to 0 makes the loop's
      // increment skip the child's implied literal.
      shrink_stack.push(ShrinkFrame{i, p});
      i = 0;
      p = l;
      c = &arena[reason(v)];
    } else {
      if (seen[var(p)] == kUndef) {
        seen[var(p)] = kRemovable;
        to_clear.push(p);
      }
      if (shrink_stack.size() == 0) break;
      i = shrink_stack.last().i;
      p = shrink_stack.last().l;
      c = &arena[reason(var(p))];
      shrink_stack.pop();
    }
  }
  return true;
}

void Solver::analyzeFinal(Lit p, LSet& out_conflict) {
  // At level 0 no assumption is involved, so the conflict is p alone. Otherwise marks spread
  // backwards through reason clauses down to the start of level 1, and each marked literal with no
  // reason is an assumption whose negation joins the conflict.
  out_conflict.clear();
  out_conflict.insert(p);
  if (decisionLevel() == 0) return;

  seen[var(p)] = 1;
  for (int i = trail.size() - 1; i >= level_starts[0]; i--) {
    Var x = var(trail[i]);
    if (!seen[x]) continue;
    if (reason(x) == ClauseRef_Undef) {
      out_conflict.insert(~trail[i]);
    } else {
      const Clause& c = arena[reason(x)];
      for (int j = 1; j < c.size(); j++)
        if (level(var(c[j])) > 0) seen[var(c[j])] = 1;
    }
    seen[x] = 0;
  }
  seen[var(p)] = 0;
}

namespace {
struct ReduceDBLt {
  const ClauseAllocator& ca;
  explicit ReduceDBLt(const ClauseAllocator& a) : ca(a) {}
  // Puts the most removable clauses first: longer clauses before binaries, then higher LBD, then
  // lower activity.
  bool operator()(ClauseRef x, ClauseRef y) const {
    const Clause& a = ca[x];
    const Clause& b = ca[y];
    if (a.size() > 2 && b.size() == 2) return true;
    if (b.size() > 2 && a.size() == 2) return false;
    if (a.size() == 2 && b.size() == 2) return false;
    if (a.lbd() > b.lbd()) return true;
    if (a.lbd() < b.lbd()) return false;
    return a.activity() < b.activity();
  }
};
}  // namespace

void Solver::reduceDB() {
  sort(learnts, ReduceDBLt(arena));
  // With no learnt clause there is nothing to remove and no clause to judge
  // the schedule by.
  if (learnts.size() > 0) {
    // After sorting, index size/2 is the median and the last clause the best. Each low LBD there
    // pushes the next reduction back by reduce_special_inc.
    if (arena[learnts[learnts.size() / 2]].lbd() <= 3) reduce_interval += reduce_special_inc;
    if (arena[learnts.last()].lbd() <= 5) reduce_interval += reduce_special_inc;
  }

  int limit = learnts.size() / 2;
  int i, j;
  for (i = j = 0; i < learnts.size(); i++) {
    Clause& c = arena[learnts[i]];
    // Only the first half is a candidate, and clauses of LBD up to 2, protected ones and reasons
    // stay. Each protected clause extends the limit by one and loses its protection. E.g. with 10
    // learnts and index 1 protected, indices 0 to 5 are candidates.
    if (c.lbd() > 2 && !c.protect() && !locked(c) && i < limit) {
      removeClause(learnts[i]);
    } else {
      if (c.protect()) limit++;
      c.clearProtect();
      learnts[j++] = learnts[i];
    }
  }
  learnts.shrink(i - j);
  checkGarbage();
}

}  // namespace IMinisat

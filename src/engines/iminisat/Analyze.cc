// Conflict analysis, LBD bookkeeping, final conflicts and the reduction of
// the learnt-clause database.
#include "engines/iminisat/Solver.hh"

namespace IMinisat {

#include "engines/minisat-family/solver_analyze.inc"

// Number of distinct decision levels among lits. With skip_selectors,
// selector literals do not count and the scan stops after `limit` others.
template <class Lits>
unsigned Solver::countLevels(const Lits& lits, bool skip_selectors, unsigned limit) {
  // Each call takes a fresh stamp, so level_stamps never needs clearing: a level is counted only
  // when its entry does not yet hold this call's stamp. The table must have an entry for every
  // level that occurs.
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
  // With selectors skipped, at most `limit` non-selector literals are looked at. For example, with
  // limit 3 and lits [s, a, b, c, d], where s is flagged, only the levels of a, b and c are
  // counted.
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
  // Selectors are left out only in incremental mode and when the clause has some non-selector
  // literal; otherwise every literal's level counts.
  return countLevels(c, incremental && c.size() > 0 && c.sizeWithoutSelectors() != 0, c.sizeWithoutSelectors());
}

// end is the number of non-selector literals of lits (never negative).
unsigned Solver::computeLBD(const vec<Lit>& lits, int end) {
  // The first `end` non-selector literals of lits are counted; with incremental off, every literal
  // counts.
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
    // The LBD of a learnt clause met in a conflict is recomputed under the current assignment. It
    // is lowered only when it drops by two or more, so 7 becomes 5 but stays 7 when it would be 6.
    // A lowered clause whose old LBD was at most lbd_frozen_limit is protected through the next
    // reduceDB.
    if (c.learnt() && c.lbd() > 2) {
      unsigned n = computeLBD(c);
      if (n + 1 < c.lbd()) {
        if (c.lbd() <= (unsigned)lbd_frozen_limit) c.setProtect();
        c.setLbd(n);
      }
    }

    // Once p is set, c[0] of its reason clause is p itself, which is being resolved away, so the
    // scan starts at 1.
    for (int j = (p == lit_Undef) ? 0 : 1; j < c.size(); j++) {
      Lit q = c[j];
      Var v = var(q);
      if (seen[v] || level(v) == 0) continue;
      const bool selector = isSelector(v);
      if (!selector) varBumpActivity(v);
      seen[v] = 1;
      // Literals of the current level are counted in pending and resolved away later. Lower-level
      // selectors are kept apart so that they can go after all ordinary literals. Only
      // non-selector literals whose reason is a learnt clause are remembered for the bump after
      // the LBD is known.
      if (level(v) >= decisionLevel()) {
        pending++;
        if (!selector && reason(v) != ClauseRef_Undef && arena[reason(v)].learnt()) last_level_lits.push(q);
      } else if (selector) {
        selector_lits.push(q);
      } else {
        out_learnt.push(q);
      }
    }

    // Walks the trail backwards to the next marked variable; index ends one below it, hence
    // trail[index + 1].
    while (!seen[var(trail[index--])]) {
    }
    p = trail[index + 1];
    confl = reason(var(p));
    seen[var(p)] = 0;
    // The loop stops when one current-level literal is left, the first UIP; its negation fills the
    // slot pushed at the start.
    pending--;
  } while (pending > 0);
  out_learnt[0] = ~p;
  for (int i = 0; i < selector_lits.size(); i++) out_learnt.push(selector_lits[i]);

  // The literals are copied before minimisation, which can drop some of them, so that every seen
  // flag set above is still reset at the end.
  out_learnt.copyTo(to_clear);

  minimizeLearnt(out_learnt);
  out_btlevel = placeBacktrackLiteral(out_learnt);

  if (incremental) {
    unsigned n = 0;
    // Counts leading non-selector literals up to the first selector after position 0. A selector
    // at position 0 is neither counted nor ends the scan.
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

  // A current-level variable whose learnt reason has a lower LBD than the new clause gets a second
  // activity bump.
  for (int k = 0; k < last_level_lits.size(); k++) {
    Var v = var(last_level_lits[k]);
    if (arena[reason(v)].lbd() < out_lbd) varBumpActivity(v);
  }
  last_level_lits.clear();

  for (int k = 0; k < to_clear.size(); k++) seen[var(to_clear[k])] = 0;
}

namespace {
// Orders learnt clauses with the most removable first: clauses longer than two before binary ones
// (two binaries compare equal), then higher LBD first, then lower activity first.
struct ReduceDBLt {
  const ClauseAllocator& ca;
  explicit ReduceDBLt(const ClauseAllocator& a) : ca(a) {}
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
    // After sorting, learnts.size()/2 is the median and last() the most kept clause. Good LBDs
    // there (at most 3 and at most 5) each delay the next reduction by reduce_special_inc
    // conflicts.
    if (arena[learnts[learnts.size() / 2]].lbd() <= 3) reduce_interval += reduce_special_inc;
    if (arena[learnts.last()].lbd() <= 5) reduce_interval += reduce_special_inc;
  }

  // Only the first half are candidates. Binary clauses and clauses with LBD up to 2 are kept, as
  // are locked clauses. Each protected clause met extends the candidate range by one: with 10
  // clauses the limit is 5, and a protected clause at position 2 moves it to 6. Protection is
  // cleared, so it holds for one reduction only.
  int limit = learnts.size() / 2;
  int i, j;
  for (i = j = 0; i < learnts.size(); i++) {
    Clause& c = arena[learnts[i]];
    if (c.lbd() > 2 && !c.protect() && !locked(c) && i < limit) {
      removeClause(learnts[i]);
    } else {
      if (c.protect()) limit++;
      c.clearProtect();
      learnts[j++] = learnts[i];
    }
  }
  // i - j is the number of clauses removed in the loop.
  learnts.shrink(i - j);
  checkGarbage();
}

}  // namespace IMinisat

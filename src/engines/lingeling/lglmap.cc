// Renumbering of the internal variables: after variables were fixed, merged
// or eliminated the free ones get the consecutive indices from 2 on (in their
// order, or by the FORCE ordering), and every per-variable array, clause,
// watch, assumption and external link is rewritten through one map.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <cmath>

namespace LingelingALA {

namespace {

// Maps a literal through a variable map and keeps its sign, so with map[5] = 3 the literal -5
// becomes -3. Because map[1] is 1 and fixed variables map to their value, a mapped literal of 1 or
// -1 is a constant, and 0 means the variable is gone.
inline int lglmaplit(const int* map, int lit) { return lit < 0 ? -map[-lit] : map[lit]; }

// In the redundant clause stacks a word of at least HEADER that is not REMOVED is a clause header,
// not a literal, so it must not be mapped.
bool lglheaderword(int word) { return word >= HEADER && word != REMOVED; }

// Map entries of fixed and equivalent variables (after the free ones).
void lglmapnonfree(LGL* lgl, int* map) {
  // Only non-free entries are written; free entries keep the new index already set. This runs once
  // after the initial numbering and again after FORCE, so that equivalent variables follow the
  // final numbers of their representatives.
  for (int idx = 2; idx < lgl->nvars; idx++) {
    const AVar* av = lgl->avars + idx;
    // A fixed variable maps to its value, +1 or -1, so its literals map to the constant true or
    // false.
    if (lgl->vals[idx]) {
      map[idx] = lgl->vals[idx];
    } else if (av->type == EQUIVAR) {
      // The representative comes from repr, or is the variable itself when no repr array exists; a
      // variable that is its own representative is dropped (0).
      int r = lgl->repr ? lglptrjmp(lgl->repr, idx) : idx;
      // Mapping the representative literal keeps the sign of the equivalence, so an equivalent
      // variable's literals become its representative's new literals.
      map[idx] = r == idx ? 0 : lglmaplit(map, r);
    } else if (av->type != FREEVAR) {
      // Eliminated and other non-free types are dropped.
      map[idx] = 0;
    }
  }
}

// FORCE: places every free variable at the average center of its clauses,
// repeatedly, and renumbers the free variables in that order.
void lglforce(LGL* lgl, int* map, int free) {
  // With fewer than two free variables there is nothing to order, and the mincut below would
  // divide by nv - 1 = 0.
  if (free < 2) return;
  Stats* s = lgl->stats;
  // If FORCE ran before in this solver, only one round is made (the break after renumbering).
  const bool before = s->frcs.count > 0;
  lglstart(lgl, &lgl->times->force);
  ScopedStk vars(lgl);
  // A map entry above 1 is a free variable's new index.
  for (int idx = 2; idx < lgl->nvars; idx++)
    if (lglabs(map[idx]) > 1 && !lgl->vals[idx] && lgl->avars[idx].type == FREEVAR)
      lglpushstk(lgl, &vars, idx);
  const size_t slots = (size_t)lgl->nvars;
  ScopedArr<double> sum(lgl, slots), center(lgl, slots);
  ScopedArr<int> cnt(lgl, slots), pos(lgl, slots);
  // The huge start value means the first round can never meet the convergence test.
  double prev = 2147483647.0;
  int ld = 0;
  while ((1 << ld) < free) ld++;
  for (int r = 1;; r++) {
    s->frcs.count++;
    for (const int* v = vars.start; v < vars.top; v++)
      pos[(size_t)*v] = map[*v], sum[(size_t)*v] = 0, cnt[(size_t)*v] = 0;
    double span = 0;
    int64_t clauses = 0;
    // The clause center is the mean position of its variables, and every variable of the clause
    // adds that center to its sum; positions 2, 5 and 11 give center 6 and add 9 to span.
    auto clause = [&](const int* lits, int n) {
      double c = 0;
      int lo = INT32_MAX, hi = 0;
      for (int i = 0; i < n; i++) {
        int p = pos[(size_t)lglabs(lits[i])];
        c += p;
        lo = std::min(lo, p);
        hi = std::max(hi, p);
      }
      c /= n;
      for (int i = 0; i < n; i++) {
        size_t v = (size_t)lglabs(lits[i]);
        sum[v] += c;
        cnt[v]++;
      }
      span += hi - lo;
      clauses++;
    };
    for (int idx = 2; idx < lgl->nvars; idx++)
      lglforvarwchs(lgl, idx, [&](int lit, const int* w) {
        int tag = w[0] & MASKCS;
        if (w[0] & REDCS) return;
        // Only irredundant binary and ternary clauses are counted, and only from their smallest
        // variable, so each one enters once.
        if (tag == BINCS && idx < lglabs(w[0] >> 4)) {
          int lits[2] = {lit, w[0] >> 4};
          clause(lits, 2);
        } else if (tag == TRNCS && idx < lglabs(w[0] >> 4) && idx < lglabs(w[1])) {
          int lits[3] = {lit, w[0] >> 4, w[1]};
          clause(lits, 3);
        }
      });
    // Large irredundant clauses lie zero-terminated in irr; p += n lands on the terminator and the
    // loop step moves past it.
    for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
      if (!*p || *p == REMOVED) continue;
      int n = 0;
      while (p[n]) n++;
      clause(p, n);
      p += n;
    }
    for (const int* p = vars.start; p < vars.top; p++) {
      const size_t v = (size_t)*p;
      // A variable with no clauses gets center 0 and sorts to the front.
      center[v] = cnt[v] ? sum[v] / cnt[v] : 0;
    }
    int nv = lglcntstk(&vars);
    // mincut is the total span spread over the nv - 1 gaps between neighbouring positions; the log
    // line's span is the average span per clause.
    double mincut = span / (nv - 1), perclause = clauses ? span / (double)clauses : 0;
    int64_t m = (int64_t)mincut;
    if (s->frcs.count == 1) s->frcs.mincutmin = s->frcs.mincutmax = m;
    s->frcs.mincutmin = std::min(s->frcs.mincutmin, m);
    s->frcs.mincutmax = std::max(s->frcs.mincutmax, m);
    lglprt(lgl, 1, "[force-%lld] mincut %.1f, span %.1f, %d variables, %lld clauses",
           (long long)s->frcs.count, mincut, perclause, nv, (long long)clauses);
    // Ties on center fall back to the old position and then the index, so the order is total and
    // repeatable.
    std::sort(vars.start, vars.top, [&](int a, int b) {
      double ca = center[(size_t)a], cb = center[(size_t)b];
      if (ca != cb) return ca < cb;
      if (pos[(size_t)a] != pos[(size_t)b]) return pos[(size_t)a] < pos[(size_t)b];
      return a < b;
    });
    int next = 2;
    // The sorted order becomes the new numbering from 2 on, and these are the positions of the
    // next round.
    for (const int* v = vars.start; v < vars.top; v++) map[*v] = next++;
    if (before) break;
    // Stops after at least force.val rounds and about ld rounds once mincut no longer drops by 1%;
    // for example, prev 100 and mincut 99.5 stops, since 99.5 >= 99.
    if (r >= lgl->opts->force.val && r + 1 >= ld && mincut >= prev * 0.99) break;
    prev = mincut;
  }
  lglstop(lgl);
}

// The decision queue through the map: variables no longer free leave it,
// links and line heads are renamed, empty lines are released.
void lglmapqueue(LGL* lgl, const int* map, QVar* nq) {
  // Runs on every old variable that is still on a line before the lines are rebuilt.
  for (int idx = 2; idx < lgl->nvars; idx++)
    if (lgl->qvars[idx].line) lglqline(lgl, idx);
  QLine* l = lgl->qtop;
  // The lines are walked from the top; lower is saved first because an emptied line is moved to
  // the free list.
  while (l) {
    QLine* lower = l->lower;
    int first = 0, last = 0;
    // The old links are read through lgl->qvars, which still holds the old numbering, and the new
    // list is built in nq under the new indices.
    for (int v = l->first; v; v = lgl->qvars[v].next) {
      int m = map[v];
      // Variables that are no longer free leave the queue.
      if (m < 2 || lgl->vals[v] || lgl->avars[v].type != FREEVAR) continue;
      QVar* q = nq + m;
      q->line = l;
      q->prev = last;
      q->next = 0;
      if (last)
        nq[last].next = m;
      else
        first = m;
      last = m;
    }
    l->first = l->search = first;
    l->last = last;
    // An emptied line is unlinked from both neighbours and pushed onto qfree, which is chained
    // through its higher field.
    if (!first) {
      if (l->higher)
        l->higher->lower = l->lower;
      else
        lgl->qtop = l->lower;
      if (l->lower)
        l->lower->higher = l->higher;
      else
        lgl->qbottom = l->higher;
      l->higher = lgl->qfree;
      lgl->qfree = l;
      lgl->nqlines--;
      lgl->stats->queue.del++;
    }
    l = lower;
  }
  lgl->qsearch = lgl->qtop;
}

}  // namespace

void lglmap(LGL* lgl) {
  const int oldn = lgl->nvars;
  // Entries 0 and 1 are reserved, so with no real variables there is nothing to map.
  if (oldn <= 2) return;
  // After backtracking to level 0 every assignment left is a unit, so the trail can be dropped
  // below.
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  int* map = (int*)lglnew(lgl, (size_t)oldn * sizeof(int));
  map[0] = 0;
  // Index 1 stands for the constant true, so literals mapped to +1 or -1 stay constants.
  map[1] = 1;
  int free = 0;
  for (int idx = 2; idx < oldn; idx++)
    if (!lgl->vals[idx] && lgl->avars[idx].type == FREEVAR) map[idx] = 2 + free++;
  lglmapnonfree(lgl, map);
  // FORCE runs only when reorderonmap is set and the force option is positive.
  if (lgl->reorderonmap && lgl->opts->force.val > 0) {
    lglforce(lgl, map, free);
    lglmapnonfree(lgl, map);
  }
  // n counts the two reserved entries, so the new arrays have exactly free + 2 slots.
  const int n = free + 2;
  // The trail: every assignment is at level 0 and is dropped.
  lgl->trail.top = lgl->trail.start;
  lgl->next = lgl->next2 = 0;
  lgl->flushed = 0;  // the flushed units went with the trail
  lgl->conf.lit = lgl->conf.rsn[0] = lgl->conf.rsn[1] = 0;
  // Per-variable arrays for the free variables.
  auto* vals = (signed char*)lglnew(lgl, (size_t)n);
  auto* i2e = (int*)lglnew(lgl, (size_t)n * sizeof(int));
  auto* doms = (int*)lglnew(lgl, 2 * (size_t)n * sizeof(int));
  auto* dvars = (DVar*)lglnew(lgl, (size_t)n * sizeof(DVar));
  auto* avars = (AVar*)lglnew(lgl, (size_t)n * sizeof(AVar));
  auto* jwh = (Flt*)lglnew(lgl, 2 * (size_t)n * sizeof(Flt));
  auto* qvars = (QVar*)lglnew(lgl, (size_t)n * sizeof(QVar));
  // Entries 0 and 1 are copied unchanged.
  for (int idx = 0; idx < 2; idx++) {
    i2e[idx] = lgl->i2e[idx];
    avars[idx] = lgl->avars[idx];
    dvars[idx] = lgl->dvars[idx];
  }
  for (int idx = 2; idx < oldn; idx++) {
    int m = map[idx];
    // The old arrays are still in place here. A variable that is not kept has both watch lists
    // emptied.
    if (m < 2 || lgl->vals[idx] || lgl->avars[idx].type != FREEVAR) {
      for (int sign = -1; sign <= 1; sign += 2) lglshrinkhts(lgl, lglhts(lgl, sign * idx), 0);
      continue;
    }
    i2e[m] = lgl->i2e[idx];
    dvars[m] = lgl->dvars[idx];
    avars[m] = lgl->avars[idx];
    // The assumed bits are rebuilt from the assumption stack below, and trail positions are stale
    // because the trail is empty.
    avars[m].assumed = 0;
    avars[m].mark = 0;
    avars[m].trail = 0;
    // jwh holds one value per literal, so both polarities are moved.
    jwh[lglulit(m)] = lgl->jwh[lglulit(idx)];
    jwh[lglulit(-m)] = lgl->jwh[lglulit(-idx)];
  }
  if (lgl->queueenabled) lglmapqueue(lgl, map, qvars);
  // The old arrays are freed by their capacity szvars; the new ones are exactly n long, so szvars
  // becomes n.
  const size_t o = (size_t)lgl->szvars;
  lgldel(lgl, lgl->vals, o);
  lgldel(lgl, lgl->i2e, o * sizeof(int));
  lgldel(lgl, lgl->doms, 2 * o * sizeof(int));
  lgldel(lgl, lgl->dvars, o * sizeof(DVar));
  lgldel(lgl, lgl->avars, o * sizeof(AVar));
  lgldel(lgl, lgl->jwh, 2 * o * sizeof(Flt));
  lgldel(lgl, lgl->qvars, o * sizeof(QVar));
  lgl->vals = vals;
  lgl->i2e = i2e;
  lgl->doms = doms;
  lgl->dvars = dvars;
  lgl->avars = avars;
  lgl->jwh = jwh;
  lgl->qvars = qvars;
  lgl->szvars = lgl->nvars = n;
  // Fixed and equivalent variables have no entries any more, so their current counts are zero.
  lgl->stats->fixed.current = 0;
  lgl->stats->equiv.current = 0;
  // Clauses.
  for (int* p = lgl->irr.start; p < lgl->irr.top; p++)
    if (*p && *p != REMOVED) *p = lglmaplit(map, *p);
  for (int glue = 0; glue < MAXGLUE; glue++)
    for (int* p = lgl->red[glue].start; p < lgl->red[glue].top; p++)
      if (*p && *p != REMOVED && !lglheaderword(*p)) *p = lglmaplit(map, *p);
  // External records.
  for (int eidx = 1; eidx <= lgl->maxext; eidx++) {
    ExtVar* e = lgl->ext + eidx;
    if (e->equiv) lglerepr(lgl, eidx);
  }
  for (int eidx = 1; eidx <= lgl->maxext; eidx++) {
    ExtVar* e = lgl->ext + eidx;
    // Only imported variables that are not equivalent hold an internal literal in repr.
    if (e->imported && !e->equiv) e->repr = lglmaplit(map, e->repr);
  }
  // Failed literal and assumptions.
  if (lglabs(lgl->failed) > 1) lgl->failed = lglmaplit(map, lgl->failed);
  int* q = lgl->assume.start;
  // The stack is compacted in place. Assumptions mapped to true or to a dropped variable vanish,
  // and one mapped to false makes failed -1 if it is unset. A duplicate with the same sign is
  // caught by mark; for example, {5, 5, -7} with 5→3 and 7→4 gives {3, -4}.
  for (const int* p = lgl->assume.start; p < lgl->assume.top; p++) {
    int m = lglmaplit(map, *p);
    if (m == 1 || !m) continue;
    if (m == -1) {
      if (!lgl->failed) lgl->failed = -1;
      continue;
    }
    AVar* av = lglavar(lgl, m);
    if (av->mark == lglsgn(m)) continue;
    av->mark = lglsgn(m);
    // assumed keeps bit 1 for a positive and bit 2 for a negative assumption.
    av->assumed |= m < 0 ? 2 : 1;
    *q++ = m;
  }
  lgl->assume.top = q;
  for (const int* p = lgl->assume.start; p < lgl->assume.top; p++) lglavar(lgl, *p)->mark = 0;
  // Watches.
  for (int idx = 2; idx < n; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      HTS* hts = lglhts(lgl, sign * idx);
      int* w = lglhts2wchs(lgl, hts);
      // Only binary, ternary and large watches carry a literal above the low four bits. A large
      // watch's second word is a clause index and a ternary's is a literal; occurrence entries
      // hold indices and are skipped.
      for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
        int tag = w[i] & MASKCS;
        if (tag != BINCS && tag != TRNCS && tag != LRGCS) continue;
        int lit = lglmaplit(map, w[i] >> 4);
        // The shift goes through unsigned so that negative literals survive it; the low four bits,
        // tag and redundancy, are kept.
        w[i] = (int)((unsigned)lit << 4) | (w[i] & 15);
        if (tag == TRNCS) w[i + 1] = lglmaplit(map, w[i + 1]);
      }
    }
  lgldel(lgl, map, (size_t)oldn * sizeof(int));
  // repr was sized for the old numbering and all equivalences are now resolved through map.
  if (lgl->repr) {
    lgldel(lgl, lgl->repr, (size_t)oldn * sizeof(int));
    lgl->repr = nullptr;
  }
  // The trail is empty, so every remaining variable is unassigned.
  lgl->unassigned = free;
}

}  // namespace LingelingALA

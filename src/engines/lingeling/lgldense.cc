// Dense occurrence mode of the Lingeling engine: every irredundant large
// clause listed under each of its literals, irredundant occurrence counts per
// literal, and the elimination schedule, a min-heap of variables by count.
#include "engines/lingeling/lglib_private.hh"

#include <cstring>

namespace LingelingALA {

namespace {

// Passes that keep their own occurrence counts: no counting, no scheduling.
bool lglowncounts(const LGL* lgl) { return lgl->cgrclsring || lgl->basicprobing || lgl->gaussing; }

// The do-not-schedule mark of the running pass (elimination first).
unsigned lglrunningmark(const LGL* lgl) {
  // When several pass flags are set, the elimination mark takes precedence.
  if (lgl->eliminating) return DONOTELM;
  if (lgl->blocking) return DONOTBLK;
  if (lgl->cceing) return DONOTCCE;
  return 0;
}

bool lglmarked(LGL* lgl, int idx) {
  unsigned mark = lglrunningmark(lgl);
  // With no pass running the mark is zero and nothing counts as marked.
  return mark && (lgl->avars[idx].passes & mark);
}

// Lower score means fewer occurrences of both signs and an earlier place in the heap.
void lglescore(LGL* lgl, EVar* ev) { ev->score = ev->occ[0] + ev->occ[1]; }

// Moves idx toward the root while its score is strictly below its parent's, so among equal scores
// the one already higher stays.
void lgleup(LGL* lgl, int idx) {
  int* heap = lgl->esched.start;
  EVar* ev = lgl->evars + idx;
  int pos = ev->pos;
  while (pos > 0) {
    int ppos = (pos - 1) / 2, parent = heap[ppos];
    EVar* pv = lgl->evars + parent;
    if (ev->score >= pv->score) break;  // ties stay
    heap[pos] = parent;
    pv->pos = pos;
    pos = ppos;
  }
  heap[pos] = idx;
  ev->pos = pos;
}

// The active variables: all less the two reserved slots and those removed.
int lglactive(LGL* lgl) {
  if (!lgl->nvars) return 0;
  const Stats* s = lgl->stats;
  // Example: nvars 102 with 5 fixed, 10 eliminated and 3 merged gives 82 active variables.
  return lgl->nvars - 2 - s->fixed.current - s->elm.eliminated - s->equiv.current;
}

double lglpct(double a, double b) { return b > 0 ? 100.0 * a / b : 0; }

}  // namespace

// Moves the variable toward the leaves while its score exceeds the smaller child's; the right
// child is taken only when strictly smaller.
void lgledown(LGL* lgl, int lit) {
  int idx = lglabs(lit);
  int* heap = lgl->esched.start;
  const int size = lglcntstk(&lgl->esched);
  EVar* ev = lgl->evars + idx;
  int pos = ev->pos;
  for (;;) {
    int cpos = 2 * pos + 1;
    if (cpos >= size) break;
    int child = heap[cpos];
    EVar* cv = lgl->evars + child;
    if (cpos + 1 < size) {
      int other = heap[cpos + 1];
      EVar* ov = lgl->evars + other;
      if (ov->score < cv->score) cpos++, child = other, cv = ov;
    }
    if (ev->score <= cv->score) break;
    heap[pos] = child;
    cv->pos = pos;
    pos = cpos;
  }
  heap[pos] = idx;
  ev->pos = pos;
}

// Variables that are frozen, no longer free, marked while donotsched is set, or already in the
// heap (pos >= 0) are skipped.
void lglesched(LGL* lgl, int lit) {
  if (lgl->cgrclsring) return;
  int idx = lglabs(lit);
  if (lglifrozen(lgl, idx)) return;
  if (lgl->avars[idx].type != FREEVAR) return;
  if (lgl->donotsched && lglmarked(lgl, idx)) return;
  EVar* ev = lgl->evars + idx;
  if (ev->pos >= 0) return;
  ev->pos = lglcntstk(&lgl->esched);
  lglpushstk(lgl, &lgl->esched, idx);
  lgleup(lgl, idx);
  lgledown(lgl, idx);
}

void lglincocc(LGL* lgl, int lit) {
  if (lglowncounts(lgl)) return;
  EVar* ev = lglevar(lgl, lit);
  int old = ev->score;
  // occ[0] counts positive and occ[1] negative occurrences; the score only grows here, so only a
  // move down can be needed.
  ev->occ[lit < 0]++;
  lglescore(lgl, ev);
  if (ev->pos < 0)
    lglesched(lgl, lit);
  else if (ev->score > old)
    lgledown(lgl, lit);
}

void lgldecocc(LGL* lgl, int lit) {
  if (lglowncounts(lgl)) return;
  EVar* ev = lglevar(lgl, lit);
  ev->occ[lit < 0]--;
  // Counts of variables that are no longer free are still kept, but such variables are not
  // rescheduled.
  if (lglavar(lgl, lit)->type != FREEVAR) return;
  int old = ev->score;
  lglescore(lgl, ev);
  if (ev->pos < 0)
    lglesched(lgl, lit);
  else if (ev->score < old)
    lgleup(lgl, lglabs(lit));
  else if (ev->score > old)
    lgledown(lgl, lit);
}

// Needs a nonempty heap: removes the root, moves the last entry into its place and sifts it down,
// which is skipped when the root was the only entry.
int lglpopesched(LGL* lgl) {
  Stk* s = &lgl->esched;
  int res = s->start[0];
  lgl->evars[res].pos = -1;
  int last = *--s->top;
  if (!lglmtstk(s) && last != res) {
    s->start[0] = last;
    lgl->evars[last].pos = 0;
    lgledown(lgl, last);
  }
  return res;
}

void lgldense(LGL* lgl) {
  Stats* s = lgl->stats;
  s->dense.count++;
  const int nvars = lgl->nvars;
  size_t bytes = (size_t)(nvars > 0 ? nvars : 0) * sizeof(EVar);
  lgl->evars = bytes ? (EVar*)lglnew(lgl, bytes) : nullptr;
  // Every variable starts with pos -1, outside the heap.
  for (int idx = 2; idx < nvars; idx++) lgl->evars[idx].pos = -1;
  const bool count = !lglowncounts(lgl);
  for (int idx = 2; idx < nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      int lit = sign * idx;
      HTS* hts = lglhts(lgl, lit);
      if (!hts->count) continue;
      int* w = lglhts2wchs(lgl, hts);
      int *eow = w + hts->count, *p = w, *q = w;
      while (p < eow) {
        int wch = *p++, tag = wch & MASKCS, red = wch & REDCS;
        if (tag == BINCS || tag == OCCS) {
          *q++ = wch;
          if (tag == BINCS && !red && count) {
            int other = wch >> 4;
            // Each irredundant binary is counted only from the list of its smaller variable, so
            // once per clause.
            if (lglabs(other) >= idx) lglincocc(lgl, lit), lglincocc(lgl, other);
          }
          continue;
        }
        int second = *p++;
        if (tag == LRGCS && red) continue;  // unwatched until the next collection
        *q++ = wch;
        *q++ = second;
        if (tag == TRNCS && !red && count) {
          int o1 = wch >> 4, o2 = second;
          // An irredundant ternary is counted only when idx is its smallest variable.
          if (lglabs(o1) >= idx && lglabs(o2) >= idx)
            lglincocc(lgl, o2), lglincocc(lgl, lit), lglincocc(lgl, o1);
        }
      }
      lglshrinkhts(lgl, hts, (int)(q - w));
    }
  // Clauses in irr are zero-terminated; a REMOVED word is skipped alone, and each literal of a
  // live clause gets an OCCS watch holding the clause offset shifted left by four.
  for (int i = 0; i < lglcntstk(&lgl->irr);) {
    const int* c = lgl->irr.start + i;
    if (*c == REMOVED) {
      i++;
      continue;
    }
    int size = 0;
    for (const int* p = c; *p; p++) {
      int lit = *p;
      lglpushwch(lgl, lglhts(lgl, lit), (int)((unsigned)i << 4) | OCCS);
      if (count) lglincocc(lgl, lit);
      size++;
    }
    i += size + 1;
  }
  // Free variables not yet in the heap are scheduled, except when a pass with its own counts or
  // CCE runs.
  if (!lgl->cgrclsring && !lgl->basicprobing && !lgl->cceing && !lgl->gaussing)
    for (int idx = 2; idx < nvars; idx++) {
      if (lgl->evars[idx].pos >= 0 || lglifrozen(lgl, idx)) continue;
      if (lgl->donotsched && lglmarked(lgl, idx)) continue;
      lglesched(lgl, idx);
    }
  lgl->dense = 2;
  if (lgl->notfullyconnected) lgl->notfullyconnected = 0;
  if (lgl->opts->verbose.val >= 1) {
    int scheduled = lglcntstk(&lgl->esched);
    double pct = lglpct(scheduled, (double)nvars - 2);
    if (lgl->eliminating)
      lglprt(lgl, 1, "[%s-%d] scheduled %d variables %.0f%%", "elim", s->elm.elims, scheduled, pct);
    else if (lgl->blocking)
      lglprt(lgl, 1, "[%s-%d] scheduled %d variables %.0f%%", "block", s->blk.bces, scheduled, pct);
    else
      lglprt(lgl, 2, "[%s-%d] scheduled %d variables %.0f%%", "dense", s->dense.count, scheduled,
             pct);
  }
}

void lglsparse(LGL* lgl) {
  lgl->stats->dense.sparse++;
  const int nvars = lgl->nvars;
  for (int idx = 2; idx < nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      HTS* hts = lglhts(lgl, sign * idx);
      if (!hts->count) continue;
      int* w = lglhts2wchs(lgl, hts);
      int *eow = w + hts->count, *p = w, *q = w;
      while (p < eow) {
        int wch = *p++, tag = wch & MASKCS;
        if (tag == OCCS) continue;
        *q++ = wch;
        // Binary watches take one word, all others two.
        if (tag != BINCS) *q++ = *p++;
      }
      lglshrinkhts(lgl, hts, (int)(q - w));
    }
  if (lgl->evars) lgldel(lgl, lgl->evars, (size_t)nvars * sizeof(EVar));
  lgl->evars = nullptr;
  lglrelstk(lgl, &lgl->esched);
  lgl->dense = 0;
  // Undoes lgldense: OCCS watches, counts and the heap are dropped.
  lgl->notfullyconnected = 1;
}

int lgleschedrem(LGL* lgl, int thisround) {
  const unsigned mark = lglrunningmark(lgl);
  int count = 0;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    // Counts free, unfrozen variables the running pass has not yet marked.
    if (lglifrozen(lgl, idx) || lgl->avars[idx].type != FREEVAR) continue;
    if (mark && (lgl->avars[idx].passes & mark)) continue;
    count++;
  }
  const Stats* s = lgl->stats;
  const char* name = lgl->eliminating ? "elim" : lgl->blocking ? "block" : "cce";
  int round = lgl->eliminating ? s->elm.elims : lgl->blocking ? s->blk.bces : s->cce.count;
  if (count) {
    lglprt(lgl, 1, "[%s-%d] %d variables %.0f%% %s time", name, round, count,
           lglpct(count, lglactive(lgl)),
           thisround ? "will be scheduled this" : "remain to be tried next");
  } else {
    lglprt(lgl, 1, "[%s-%d] no untried remaining variables left", name, round);
    // With none left, the running pass's mark is cleared from all variables so the next round can
    // try every one again.
    for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes &= ~mark;
  }
  return count;
}

void lglsetdonotesched(LGL* lgl, int cleared) {
  unsigned marks = 0;
  if (lgl->eliminating) marks |= DONOTELM;
  if (lgl->blocking) marks |= DONOTBLK;
  if (lgl->cceing) marks |= DONOTCCE;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    AVar* av = lgl->avars + idx;
    // cleared removes the running passes' marks; otherwise every variable outside the heap, or all
    // of them without evars, is marked.
    if (cleared)
      av->passes &= ~marks;
    else if (!lgl->evars || lgl->evars[idx].pos < 0)
      av->passes |= marks;
  }
}

}  // namespace LingelingALA

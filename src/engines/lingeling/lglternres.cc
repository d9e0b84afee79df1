// Ternary resolution: pairs of ternary clauses clashing on one variable and
// sharing one or two further literals give redundant binary or ternary
// resolvents. Variables done are marked so that a later run resumes.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

namespace {

bool lgltrnfree(LGL* lgl, int idx) {
  return lgl->avars[idx].type == FREEVAR && !lglval(lgl, idx);
}

// Adds the redundant clause of two or three literals and queues them.
void lgltrnadd(LGL* lgl, int a, int b, int c) {
  lgl->clause.top = lgl->clause.start;
  lglpushstk(lgl, &lgl->clause, a);
  lglpushstk(lgl, &lgl->clause, b);
  if (c) lglpushstk(lgl, &lgl->clause, c);
  lglpushstk(lgl, &lgl->clause, 0);
  lgladdcls(lgl, REDCS, 0, 0);
  lgl->clause.top = lgl->clause.start;
  lglwrktouch(lgl, a);
  lglwrktouch(lgl, b);
  if (c) lglwrktouch(lgl, c);
}

// The free variables with and without the ternary-resolution mark.
void lgltrncount(LGL* lgl, int* marked, int* unmarked) {
  *marked = *unmarked = 0;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    if (!lgltrnfree(lgl, idx)) continue;
    if (lgl->avars[idx].passes & PASSTRN)
      (*marked)++;
    else
      (*unmarked)++;
  }
}

void lgltrnclrmarks(LGL* lgl) {
  for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes &= ~PASSTRN;
}

double lgltrnpct(LGL* lgl, int n) {
  int slots = lgl->nvars - 2;
  return slots > 0 ? 100.0 * n / slots : 0;
}

}  // namespace

void lglternreslit(LGL* lgl, int lit) {
  Stats* s = lgl->stats;
  const int64_t limit = lgl->limits->trnr.steps;
  // Watch lists are addressed by position: adding a resolvent may move them
  // in the arena (their lengths stay, the resolvents avoid lit's variable).
  for (int i = 0; i < lglhts(lgl, lit)->count;
       i += lglwchsize(lglhts2wchs(lgl, lglhts(lgl, lit))[i])) {
    if (s->trnr.steps >= limit) return;
    s->trnr.steps++;
    const int* pw = lglhts2wchs(lgl, lglhts(lgl, lit)) + i;
    if ((pw[0] & MASKCS) != TRNCS) continue;
    const int w = pw[0] >> 4, d = pw[1];
    if (lglval(lgl, w) || lglval(lgl, d)) continue;
    for (int k = 0; k < lglhts(lgl, -lit)->count;
         k += lglwchsize(lglhts2wchs(lgl, lglhts(lgl, -lit))[k])) {
      if (s->trnr.steps >= limit) return;
      s->trnr.steps++;
      const int* nw = lglhts2wchs(lgl, lglhts(lgl, -lit)) + k;
      if ((nw[0] & MASKCS) != TRNCS) continue;
      const int j = nw[0] >> 4, l = nw[1];
      if (lglval(lgl, j) || lglval(lgl, l)) continue;
      if ((j == w && l == d) || (j == d && l == w)) {
        if (lglhasbin(lgl, j, l)) continue;
        s->trnr.bin++;
        lgltrnadd(lgl, j, l, 0);
        continue;
      }
      int n;
      if (w == j || w == l) {
        if (d == j || d == l) continue;
        n = d;
      } else if (d == j || d == l) {
        n = w;
      } else {
        continue;  // a resolvent of four literals
      }
      if (n == -j || n == -l) continue;
      if (lglhastrn(lgl, j, l, n)) continue;
      s->trnr.trn++;
      lgltrnadd(lgl, j, l, n);
    }
  }
}

int lglternres(LGL* lgl) {
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  lglstart(lgl, &lgl->times->ternres);
  lgl->ternresing = 1;
  lgl->simp++;
  s->trnr.count++;
  const int run = s->trnr.count;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lgl->limits->trnr.steps =
      lglpasslimit(lgl, "ternres", run, o->trnreleff.val, o->trnrmineff.val, o->trnrmaxeff.val,
                   lgl->limits->trnr.pen, 4 * s->irr.lits.cur, o->ternresrtc.val, s->trnr.steps);
  const int64_t limit = lgl->limits->trnr.steps;
  lglwrkinit(lgl, 1, 1);
  int marked, unmarked;
  lgltrncount(lgl, &marked, &unmarked);
  if (lgl->nvars < 3) {
    lglprt(lgl, 1, "[ternres-%d] all %d free variables schedulable", run, 0);
  } else if (!unmarked || !marked) {
    if (!unmarked) lgltrnclrmarks(lgl);
    lglprt(lgl, 1, "[ternres-%d] all %d free variables schedulable", run, marked + unmarked);
  } else {
    lglprt(lgl, 1, "[ternres-%d] %d schedulable variables %.0f%%", run, unmarked,
           lgltrnpct(lgl, unmarked));
  }
  // Marked variables stay out of the initial schedule only; resolvents
  // queue their variables again.
  lgl->donotsched = 1;
  lglrandidxtrav(lgl);
  lgl->donotsched = 0;
  const int oldbin = s->trnr.bin, oldtrn = s->trnr.trn;
  while (s->trnr.steps < limit) {
    if (lglterminate(lgl)) break;
    if (!lglsyncunits(lgl)) break;
    int idx = lglwrknext(lgl);
    if (!idx) {
      lglprt(lgl, 2, "[ternres-%d] saturated", run);
      break;
    }
    s->trnr.steps++;
    if (!lgltrnfree(lgl, idx)) continue;
    lgl->avars[idx].passes |= PASSTRN;
    lglternreslit(lgl, idx);
    lglternreslit(lgl, -idx);
  }
  const int bin = s->trnr.bin - oldbin, trn = s->trnr.trn - oldtrn, added = bin + trn;
  lglprt(lgl, 1, "[ternres-%d] %d ternary resolvents (%d bin, %d trn)", run, added, bin, trn);
  lglupdpen(&lgl->limits->trnr.pen, added > 0);
  lgl->ternresing = 0;
  lgl->simp--;
  lgltrncount(lgl, &marked, &unmarked);
  if (unmarked) {
    lglprt(lgl, 1, "[ternres-%d] %d variables remain %.0f%% (%d retained)", run, unmarked,
           lgltrnpct(lgl, unmarked), marked);
  } else {
    lglprt(lgl, 1, "[ternres-%d] fully completed ternary resolution", run);
    lgltrnclrmarks(lgl);
  }
  lglrep(lgl, added ? 1 : 2, 'T');
  lglwrkreset(lgl);
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

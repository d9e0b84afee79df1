// Clause operations shared by the elimination passes of the Lingeling engine:
// removing all clauses of a literal, flushing top-level units into the clause
// store, eliminated variables with their extension-stack entries, pure literals.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

namespace {

// Copies lit's watch list into 'copy' and empties the list, so that the
// clauses can then be removed with the ordinary removal functions (which find
// nothing left to remove in lit's own list).
void lglsnapshot(LGL* lgl, int lit, Stk* copy) {
  HTS* hts = lglhts(lgl, lit);
  const int count = hts->count;
  for (int i = 0; i < count; i++) lglpushstk(lgl, copy, lglhts2wchs(lgl, hts)[i]);
  lglshrinkhts(lgl, hts, 0);
}

void lglchargeflush(LGL* lgl) {
  if (lgl->blocking) lgl->stats->blk.steps++;
  if (lgl->eliminating) lgl->stats->elm.steps++;
}

// Adds the binary or ternary clause of the given literals with redundancy red.
void lgladdsmall(LGL* lgl, int red, int a, int b, int c) {
  lgl->clause.top = lgl->clause.start;
  lglpushstk(lgl, &lgl->clause, a);
  lglpushstk(lgl, &lgl->clause, b);
  if (c) lglpushstk(lgl, &lgl->clause, c);
  lglpushstk(lgl, &lgl->clause, 0);
  lgladdcls(lgl, red ? REDCS : 0, 0, 0);
  lgl->clause.top = lgl->clause.start;
}

bool lgllrgremoved(LGL* lgl, int red, int lidx) {
  return *lglidx2lits(lgl, red, lidx) == REMOVED;
}

// A large clause with a false unit after propagation: satisfied clauses go, two or three unassigned literals become a binary or ternary
// clause, more are shortened in place and watched again.
void lglflushlrg(LGL* lgl, int red, int lidx) {
  if (lgllrgremoved(lgl, red, lidx)) return;
  int* lits = lglidx2lits(lgl, red, lidx);
  int size = 0, unassigned = 0, sat = 0;
  for (; lits[size]; size++) {
    int val = lglval(lgl, lits[size]);
    if (val > 0) sat = 1;
    if (!val) unassigned++;
  }
  if (sat) {
    lglrmlcls(lgl, lidx, red);
    return;
  }
  if (unassigned < 2) return;  // propagation leaves none; never drop an unsatisfied clause
  if (unassigned <= 3) {
    int u[3] = {0, 0, 0}, n = 0;
    for (int i = 0; i < size; i++)
      if (!lglval(lgl, lits[i])) u[n++] = lits[i];
    lglrmlcls(lgl, lidx, red);
    lgladdsmall(lgl, red, u[0], u[1], u[2]);
    return;
  }
  const int glue = red ? lidx & MAXGLUE : 0;
  const bool watched = !red || glue < MAXGLUE;
  if (watched) {
    lglrmlwch(lgl, lits[0], red, lidx);
    lglrmlwch(lgl, lits[1], red, lidx);
  }
  int* q = lits;
  for (int i = 0; i < size; i++) {
    int lit = lits[i];
    if (!lglval(lgl, lit)) {
      *q++ = lit;
      continue;
    }
    if (!red && lgl->dense) {
      lglrmlocc(lgl, lit, 0, lidx);
      lgldecocc(lgl, lit);
    }
  }
  const int removed = size - (int)(q - lits);
  *q++ = 0;
  while (q <= lits + size) *q++ = REMOVED;
  if (!red) lgl->stats->irr.lits.cur -= removed;
  if (watched) {
    lglwchlrg(lgl, lits[0], lits[1], red, lidx);
    lglwchlrg(lgl, lits[1], lits[0], red, lidx);
  }
}

}  // namespace

void lglblockinglit(LGL* lgl, int ilit) {
  int elit = lglsgn(ilit) * lgl->i2e[lglabs(ilit)];
  ExtVar* e = lgl->ext + lglabs(elit);
  unsigned bit = elit < 0 ? 2u : 1u;
  if (e->blocking & bit) return;
  e->blocking |= bit;
  lgl->stats->blk.lits++;
}

int lglflushclauses(LGL* lgl, int lit) {
  Stk copy{};
  lglsnapshot(lgl, lit, &copy);
  int res = 0;
  for (const int* p = copy.start; p < copy.top; p += lglwchsize(*p)) {
    lglchargeflush(lgl);
    int wch = *p, tag = wch & MASKCS, red = wch & REDCS;
    if (tag == BINCS) {
      lglrmbcls(lgl, lit, wch >> 4, red);
    } else if (tag == TRNCS) {
      lglrmtcls(lgl, lit, wch >> 4, p[1], red);
    } else {
      int lidx = tag == OCCS ? wch >> 4 : p[1];
      if (tag == OCCS) red = 0;
      if (lgllrgremoved(lgl, red, lidx)) continue;
      lglrmlcls(lgl, lidx, red);
    }
    if (!red) res++;
  }
  lglrelstk(lgl, &copy);
  return res;
}

int lglflush(LGL* lgl) {
  if (lgl->mt) return 0;
  if (lgl->flushed >= lglcntstk(&lgl->trail)) return 1;
  if (!lglbcp(lgl)) {
    lgl->mt = 1;
    return 0;
  }
  if (!lglsyncunits(lgl)) return 0;
  Stk copy{};
  while (lgl->flushed < lglcntstk(&lgl->trail)) {
    int unit = lgl->trail.start[lgl->flushed++];
    lglflushclauses(lgl, unit);
    copy.top = copy.start;
    lglsnapshot(lgl, -unit, &copy);
    for (const int* p = copy.start; p < copy.top; p += lglwchsize(*p)) {
      int wch = *p, tag = wch & MASKCS, red = wch & REDCS;
      if (tag == BINCS) {
        lglrmbcls(lgl, -unit, wch >> 4, red);
      } else if (tag == TRNCS) {
        int a = wch >> 4, b = p[1];
        lglrmtcls(lgl, -unit, a, b, red);
        if (!lglval(lgl, a) && !lglval(lgl, b)) lgladdsmall(lgl, red, a, b, 0);
      } else if (tag == OCCS) {
        lglflushlrg(lgl, 0, wch >> 4);
      } else {
        lglflushlrg(lgl, red, p[1]);
      }
    }
  }
  lglrelstk(lgl, &copy);
  return !lgl->mt;
}

void lgleliminated(LGL* lgl, int pivot) {
  int idx = lglabs(pivot);
  lgl->avars[idx].type = ELIMVAR;
  lgl->stats->elm.eliminated++;
  lglflushclauses(lgl, idx);
  lglflushclauses(lgl, -idx);
  lgl->ext[lgl->i2e[idx]].eliminated = 1;
}

void lglepusheliminated(LGL* lgl, int pivot) {
  int idx = lglabs(pivot);
  int w = lglocc(lgl, pivot) < lglocc(lgl, -pivot) ? pivot : -pivot;
  HTS* hts = lglhts(lgl, w);
  for (int i = 0; i < hts->count;) {
    const int* p = lglhts2wchs(lgl, hts) + i;
    int wch = *p, tag = wch & MASKCS, red = wch & REDCS;
    i += lglwchsize(wch);
    if (red || tag == LRGCS) continue;
    lglepush(lgl, 0);
    lglepush(lgl, w);
    if (tag == BINCS) {
      lglepush(lgl, wch >> 4);
    } else if (tag == TRNCS) {
      lglepush(lgl, wch >> 4);
      lglepush(lgl, p[1]);
    } else {
      for (const int* l = lglidx2lits(lgl, 0, wch >> 4); *l; l++)
        if (*l != w) lglepush(lgl, *l);
    }
  }
  lglepush(lgl, 0);
  lglepush(lgl, -w);
  lgleliminated(lgl, idx);
}

int lglpurelit(LGL* lgl, int lit) {
  Stats* s = lgl->stats;
  s->blk.pure++;
  int res = lglflushclauses(lgl, lit);
  if (lgl->blocking) s->blk.steps += res;
  lglepusheliminated(lgl, lit);
  return res;
}

}  // namespace LingelingALA

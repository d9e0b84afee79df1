// Covered clause elimination of the Lingeling engine: each irredundant clause
// is extended by asymmetric and covered literal addition and removed when the
// extension is subsumed (asymmetric tautology) or blocked; the witnesses of
// covering and blocking steps go onto the extension stack.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <climits>

namespace LingelingALA {

namespace {

// The workspace of one round: the extended clause E (its tail holds the
// candidate covered literals during covered literal addition), the pending
// extension clauses of the clause under inspection (0, witness, others), and
// per variable the number of active variables at its last failed-literal probe.
struct CWork {
  Stk ext, pending;
  int* stamps;
};

// One clause as seen from a watch entry: its literals and, for a large
// clause, its index in the irredundant clause stack (else -1).
struct CceCls {
  int size, lidx;
  int small[3];
  const int* lits;
};

bool lglccelimhit(LGL* lgl) { return lgl->stats->cce.steps >= lgl->limits->cce.steps; }

int lglcceactive(LGL* lgl) {
  if (!lgl->nvars) return 0;
  const Stats* s = lgl->stats;
  return lgl->nvars - 2 - s->fixed.current - s->elm.eliminated - s->equiv.current;
}

// The irredundant clause of the watch entry at p in lit's list; false for
// redundant entries and the two-watch entries of large clauses.
bool lglccecls(LGL* lgl, int lit, const int* p, CceCls* c) {
  const int wch = *p, tag = wch & MASKCS;
  if ((wch & REDCS) || tag == LRGCS) return false;
  c->lidx = -1;
  c->small[0] = lit;
  c->small[1] = wch >> 4;
  c->lits = c->small;
  if (tag == BINCS) {
    c->size = 2;
  } else if (tag == TRNCS) {
    c->small[2] = p[1];
    c->size = 3;
  } else {
    c->lidx = wch >> 4;
    c->lits = lglidx2lits(lgl, 0, c->lidx);
    for (c->size = 0; c->lits[c->size]; c->size++)
      ;
  }
  return true;
}

// Whether d is the clause c itself (same index, or the same literals for
// binary and ternary clauses).
bool lglccesame(const CceCls& c, const CceCls& d) {
  if (c.lidx >= 0 || d.lidx >= 0) return c.lidx == d.lidx;
  if (c.size != d.size) return false;
  for (int i = 0; i < c.size; i++) {
    bool found = false;
    for (int j = 0; !found && j < d.size; j++) found = c.lits[i] == d.lits[j];
    if (!found) return false;
  }
  return true;
}

// Marks of E (bits 1 and 2) and of the clause under inspection during
// covered literal addition (bits 4 and 8).
inline unsigned lglebit(int lit) { return lit < 0 ? 2u : 1u; }
inline unsigned lglcbit(int lit) { return lit < 0 ? 8u : 4u; }
inline bool lglinext(LGL* lgl, int lit) { return lglavar(lgl, lit)->mark & lglebit(lit); }

void lglpushext(LGL* lgl, CWork* w, int lit) {
  lglavar(lgl, lit)->mark |= lglebit(lit);
  lglpushstk(lgl, &w->ext, lit);
}

// Pending extension clause: 0, the witness, the other literals of E[0, n).
void lglccepending(LGL* lgl, CWork* w, int witness, int n) {
  lglpushstk(lgl, &w->pending, 0);
  lglpushstk(lgl, &w->pending, witness);
  for (int i = 0; i < n; i++)
    if (w->ext.start[i] != witness) lglpushstk(lgl, &w->pending, w->ext.start[i]);
}

enum CceOutcome { CCEKEEP, CCEATE, CCEABCE, CCELIMIT, CCEEXTENDED };

// Asymmetric literal addition from E[*next] on. Returns CCEATE when E is
// subsumed by an irredundant clause other than c, CCELIMIT at the limit.
int lglala(LGL* lgl, CWork* w, const CceCls& c, int* next) {
  Stats* s = lgl->stats;
  while (*next < lglcntstk(&w->ext)) {
    const int x = w->ext.start[(*next)++];
    HTS* hts = lglhts(lgl, x);
    for (int i = 0; i < hts->count;) {
      const int* p = lglhts2wchs(lgl, hts) + i;
      i += lglwchsize(*p);
      s->cce.steps++;
      if (lglccelimhit(lgl)) return CCELIMIT;
      CceCls d;
      if (!lglccecls(lgl, x, p, &d) || lglccesame(c, d)) continue;
      int outside = 0, last = 0;
      bool useless = false;
      for (int k = 0; !useless && outside < 2 && k < d.size; k++) {
        int y = d.lits[k];
        if (lglinext(lgl, y)) continue;
        if (lglinext(lgl, -y))
          useless = true;
        else
          outside++, last = y;
      }
      if (useless || outside > 1) continue;
      if (!outside) return CCEATE;
      lglpushext(lgl, w, -last);
    }
  }
  return CCEKEEP;
}

// Covered literal addition on the next literal of E from *next on whose
// variable is not frozen. Returns CCEEXTENDED when E was extended, CCEKEEP
// when no literal extends it, CCELIMIT at the limit and CCEATE when E became
// a tautology.
int lglcla(LGL* lgl, CWork* w, int* next) {
  Stats* s = lgl->stats;
  while (*next < lglcntstk(&w->ext)) {
    const int d = w->ext.start[(*next)++];
    if (lglifrozen(lgl, d)) continue;
    const int esize = lglcntstk(&w->ext);
    bool any = false;
    HTS* hts = lglhts(lgl, -d);
    for (int i = 0; i < hts->count;) {
      const int* p = lglhts2wchs(lgl, hts) + i;
      i += lglwchsize(*p);
      s->cce.steps++;
      if (lglccelimhit(lgl)) {
        w->ext.top = w->ext.start + esize;
        return CCELIMIT;
      }
      CceCls dc;
      if (!lglccecls(lgl, -d, p, &dc)) continue;
      bool taut = false;
      for (int k = 0; !taut && k < dc.size; k++) taut = dc.lits[k] != -d && lglinext(lgl, -dc.lits[k]);
      if (taut) continue;
      if (!any) {
        any = true;
        for (int k = 0; k < dc.size; k++) {
          int y = dc.lits[k];
          if (y != -d && !lglinext(lgl, y)) lglpushstk(lgl, &w->ext, y);
        }
      } else {
        for (int k = 0; k < dc.size; k++) lglavar(lgl, dc.lits[k])->mark |= lglcbit(dc.lits[k]);
        int* q = w->ext.start + esize;
        for (const int* r = q; r < w->ext.top; r++)
          if (lglavar(lgl, *r)->mark & lglcbit(*r)) *q++ = *r;
        w->ext.top = q;
        for (int k = 0; k < dc.size; k++) lglavar(lgl, dc.lits[k])->mark &= ~lglcbit(dc.lits[k]);
      }
      if (lglcntstk(&w->ext) == esize) break;  // empty intersection
    }
    if (!any || lglcntstk(&w->ext) == esize) {
      w->ext.top = w->ext.start + esize;
      continue;
    }
    lglccepending(lgl, w, d, esize);
    bool taut = false;
    for (int k = esize; k < lglcntstk(&w->ext); k++) {
      int y = w->ext.start[k];
      if (lglinext(lgl, -y)) taut = true;
      lglavar(lgl, y)->mark |= lglebit(y);
    }
    return taut ? CCEATE : CCEEXTENDED;
  }
  return CCEKEEP;
}

// Asymmetric blocked clause test: the first literal t of E (variable not
// frozen) on which E is blocked gets the pending clause 0, t, E's others.
int lglabce(LGL* lgl, CWork* w) {
  Stats* s = lgl->stats;
  const int esize = lglcntstk(&w->ext);
  for (int e = 0; e < esize; e++) {
    const int t = w->ext.start[e];
    if (lglifrozen(lgl, t)) continue;
    bool blocked = true;
    HTS* hts = lglhts(lgl, -t);
    for (int i = 0; blocked && i < hts->count;) {
      const int* p = lglhts2wchs(lgl, hts) + i;
      i += lglwchsize(*p);
      s->cce.steps++;
      if (lglccelimhit(lgl)) return CCELIMIT;
      CceCls d;
      if (!lglccecls(lgl, -t, p, &d)) continue;
      bool clash = false;
      for (int k = 0; !clash && k < d.size; k++) clash = d.lits[k] != -t && lglinext(lgl, -d.lits[k]);
      blocked = clash;
    }
    if (!blocked) continue;
    lglccepending(lgl, w, t, esize);
    return CCEABCE;
  }
  return CCEKEEP;
}

// Extends clause c and tells whether it can go.
int lglccetry(LGL* lgl, CWork* w, const CceCls& c) {
  const Opts* o = lgl->opts;
  const bool cla = o->block.val && o->cce.val >= 3;
  const bool abce = o->block.val && o->cce.val >= 2;
  w->ext.top = w->ext.start;
  w->pending.top = w->pending.start;
  for (int k = 0; k < c.size; k++) lglpushext(lgl, w, c.lits[k]);
  int ala = 0, used = 0, res = CCEKEEP;
  for (;;) {
    res = lglala(lgl, w, c, &ala);
    if (res != CCEKEEP || !cla) break;
    int extended = lglcla(lgl, w, &used);
    if (extended != CCEEXTENDED) {
      res = extended;
      break;
    }
  }
  if (res == CCEKEEP && abce) res = lglabce(lgl, w);
  for (const int* p = w->ext.start; p < w->ext.top; p++) lglavar(lgl, *p)->mark = 0;
  w->ext.top = w->ext.start;
  return res;
}

// Pushes the pending extension clauses, marking their witnesses.
void lglccepush(LGL* lgl, CWork* w) {
  const int* p = w->pending.start;
  while (p < w->pending.top) {
    lglepush(lgl, 0);
    p++;
    lglblockinglit(lgl, *p);
    while (p < w->pending.top && *p) lglepush(lgl, *p++);
  }
  w->pending.top = w->pending.start;
}

void lglccelit(LGL* lgl, CWork* w, int lit) {
  Stats* s = lgl->stats;
  const int idx = lglabs(lit);
  if (lgl->avars[idx].type != FREEVAR || lglval(lgl, lit)) return;
  if (lglcceactive(lgl) < w->stamps[idx]) {
    const int failed = s->prb.failed, lifted = s->prb.lifted;
    s->cce.probed++;
    lglbasicprobelit(lgl, -lit);
    s->cce.failed += s->prb.failed - failed;
    s->cce.lifted += s->prb.lifted - lifted;
    if (lgl->mt || !lglflush(lgl)) return;
    w->stamps[idx] = lglcceactive(lgl);
    if (lgl->avars[idx].type != FREEVAR || lglval(lgl, lit)) return;
  }
  HTS* hts = lglhts(lgl, lit);
  for (int i = 0; i < hts->count;) {
    const int* p = lglhts2wchs(lgl, hts) + i;
    i += lglwchsize(*p);
    s->cce.steps++;
    if (lglccelimhit(lgl)) return;
    CceCls c;
    if (!lglccecls(lgl, lit, p, &c)) continue;
    bool smallest = true;
    for (int k = 0; smallest && k < c.size; k++) smallest = lglabs(c.lits[k]) >= idx;
    if (!smallest) continue;
    const int res = lglccetry(lgl, w, c);
    if (res == CCELIMIT) return;
    if (res == CCEKEEP) {
      w->pending.top = w->pending.start;
      continue;
    }
    // Remove c: first its witnesses, then the clause itself.
    lglccepush(lgl, w);
    if (res == CCEATE)
      s->cce.ate++;
    else
      s->cce.abce++;
    s->cce.eliminated++;
    const int move = lgl->opts->move.val;
    if (c.size == 2) {
      int a = c.lits[0], b = c.lits[1];
      lglrmbcls(lgl, a, b, 0);
      if (move >= 1) lglmvbcls(lgl, a, b);
    } else if (c.size == 3) {
      int a = c.lits[0], b = c.lits[1], d = c.lits[2];
      lglrmtcls(lgl, a, b, d, 0);
      if (move >= 2) lglmvtcls(lgl, a, b, d);
    } else {
      lglrmlcls(lgl, c.lidx, 0);
    }
    return;
  }
}

}  // namespace

int lglcce(LGL* lgl) {
  if (lgl->mt) return 0;
  Stats* s = lgl->stats;
  Limits* lim = lgl->limits;
  const Opts* o = lgl->opts;
  lglstart(lgl, &lgl->times->cce);
  s->cce.count++;
  const int round = s->cce.count;
  lgl->simp = 1;
  lgl->cceing = 1;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lglgc(lgl);
  // Collection may renumber the variables: the stamps follow it.
  CWork& w = *(CWork*)lglnew(lgl, sizeof(CWork));
  const int nstamps = lgl->nvars > 0 ? lgl->nvars : 0;
  if (nstamps) {
    w.stamps = (int*)lglnew(lgl, (size_t)nstamps * sizeof(int));
    for (int idx = 2; idx < nstamps; idx++) w.stamps[idx] = INT_MAX;
  }
  if (!lgl->frozen) lglfreezer(lgl);
  bool partial = false;
  if (lgl->cceall && lgl->ccerem && lgleschedrem(lgl, 1)) {
    partial = true;
    lgl->donotsched = 1;
  } else {
    lglprt(lgl, 1, "[cce-%d] scheduling all variables this time", round);
  }
  lgldense(lgl);
  lgl->donotsched = 0;
  PassBudget b = lglpassbudget(lgl, o->ccereleff.val, o->ccemineff.val, o->ccemaxeff.val,
                               lim->cce.pen, s->irr.lits.cur);
  if (o->block.val && !lim->blkrun.incomplete)
    b.limit = b.limit > INT64_MAX / 2 ? INT64_MAX : 2 * b.limit;
  if (b.floored)
    lglprt(lgl, 1, "[cce-%d] limit of %lld steps based on %d irredundant literals", round,
           (long long)b.limit, (int)std::min<int64_t>(s->irr.lits.cur, INT_MAX));
  else
    lglprt(lgl, 1, "[cce-%d] limit of %lld steps penalty %d = %d + %d", round, (long long)b.limit,
           b.pen + b.szpen, b.pen, b.szpen);
  lim->cce.steps = s->cce.steps > INT64_MAX - b.limit ? INT64_MAX : s->cce.steps + b.limit;
  const int oldirr = s->irr.clauses.cur;
  while (!lgl->mt && !lglmtstk(&lgl->esched) && !lglccelimhit(lgl)) {
    int v = lglpopesched(lgl);
    lgl->avars[v].passes |= DONOTCCE;
    int l = lglocc(lgl, -v) < lglocc(lgl, v) ? -v : v;
    lglccelit(lgl, &w, l);
    if (lgl->mt) break;
    lglccelit(lgl, &w, -l);
    s->cce.steps++;
  }
  const int left = lglcntstk(&lgl->esched);
  if (!left)
    lglprt(lgl, 1, "[cce-%d] fully completed covered clause elimination", round);
  else if (partial)
    lgleschedrem(lgl, 0);
  else
    lglprt(lgl, 1, "[cce-%d] incomplete covered clause elimination %d not tried %.0f%%", round,
           left, lgl->nvars > 2 ? 100.0 * left / (lgl->nvars - 2) : 0.0);
  lglsetdonotesched(lgl, !left);
  lglsparse(lgl);
  lglgc(lgl);
  lglrelstk(lgl, &w.ext);
  lglrelstk(lgl, &w.pending);
  if (w.stamps) lgldel(lgl, w.stamps, (size_t)nstamps * sizeof(int));
  lgldel(lgl, &w, sizeof(CWork));
  lgl->ccerem = left > 0;
  lgl->cceall = !partial && left > 0;
  lglprt(lgl, 1, "[cce-%d] transition to [ all %d rem %d ] state", round, lgl->cceall,
         lgl->ccerem);
  const int eliminated = oldirr - s->irr.clauses.cur;
  lglprt(lgl, 1, "[cce-%d] eliminated %d covered clauses", round, eliminated);
  lglupdpen(&lim->cce.pen, eliminated > 0);
  lgl->cceing = 0;
  lgl->simp = 0;
  lglrep(lgl, eliminated > 0 ? 1 : 2, 'E');
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

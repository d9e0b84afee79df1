// Assignment, propagation, backtracking, unit synchronisation and conflict
// analysis (learning, minimisation, on-the-fly strengthening) of the
// Lingeling engine.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace LingelingALA {

/*------------------------------------------------------------------------*/
// Assignment, propagation and backtracking.

namespace {

// The dominator slot of a literal: the decision, or the last literal that is not implied through
// binary clauses, whose chain of binary implications reaches it.
int* lgldom(LGL* lgl, int lit) { return lgl->doms + lglulit(lit); }

// Returns the glue of a redundant large reason, read from the low bits of its clause index, and -1
// for every other reason.
int lglredclass(int r0, int r1) {
  return (r0 & MASKCS) == LRGCS && (r0 & REDCS) ? (r1 & MAXGLUE) : -1;
}

}  // namespace

// Puts lit on the trail with its reason words and its level, and keeps the dominator, phase,
// level-0 bookkeeping and locked-clause count that propagation and analysis rely on.
void lglassign(LGL* lgl, int lit, int r0, int r1) {
  int idx = lglabs(lit);
  AVar* av = lgl->avars + idx;
  int pos = lglcntstk(&lgl->trail);
  av->trail = pos;
  // The trail data array doubles when full, from 0 to 1, 2, 4 and so on.
  if (pos >= lgl->sztds) {
    int64_t n = lgl->sztds ? 2 * (int64_t)lgl->sztds : 1;
    lgl->tds = (TD*)lglrsz(lgl, lgl->tds, (size_t)lgl->sztds * sizeof(TD), (size_t)n * sizeof(TD));
    lgl->sztds = (int)n;
  }
  TD* td = lgl->tds + pos;
  *lgldom(lgl, lit) = (r0 & MASKCS) == BINCS ? *lgldom(lgl, -(r0 >> 4)) : lit;
  lgl->vals[idx] = lit < 0 ? -1 : 1;
  // Outside simplification, and while neither flip countdown nor phaseneg is positive, the saved
  // phase is updated; agility decays by 1/100000 per assignment and gains 10000 on each phase
  // flip.
  if (!lgl->simp && lgl->flips.countdown <= 0 && lgl->phaseneg <= 0) {
    int val = lglsgn(lit);
    lgl->agility -= lgl->agility / 100000;
    if (av->phase != val) lgl->agility += 10000;
    av->phase = val;
  }
  td->level = lgl->level;
  if (lgl->level) {
    td->rsn[0] = r0;
    td->rsn[1] = r1;
  } else {
    Stats* s = lgl->stats;
    // An equivalent variable keeps its type and leaves the equivalence count; any other variable
    // becomes fixed.
    if (av->type == EQUIVAR)
      s->equiv.current--;
    else
      av->type = FIXEDVAR;
    s->fixed.current++;
    s->fixed.sum++;
    s->prgss++;
    s->irrprgss++;
    // A unit's reason is the unit word of the literal itself, so it is neither a decision nor a
    // clause reason.
    td->rsn[0] = (int)((unsigned)lit << 4) | UNITCS;
    td->rsn[1] = 0;
    if (lgl->cbs && lgl->cbs->units.produce.fun)
      lgl->cbs->units.produce.fun(lgl->cbs->units.produce.state, lglsgn(lit) * lgl->i2e[idx]);
  }
  lglpushstk(lgl, &lgl->trail, lit);
  // The first assumption whose negation becomes true is recorded as failed.
  if (!lgl->failed && lglisassumed(lgl, -lit)) lgl->failed = -lit;
  lgl->unassigned--;
  td->lrglue = 0;
  int glue = lglredclass(r0, r1);
  // A redundant large reason with glue strictly between 0 and MAXGLUE, above level 0, is locked
  // until lglunassign releases it.
  if (glue >= 0) {
    lgl->stats->lir[glue].forcing++;
    if (lgl->level && glue > 0 && glue < MAXGLUE) {
      lgl->locked++;
      td->lrglue = 1;
    }
  }
  HTS* hts = lglhts(lgl, -lit);
  // The watches of -lit are the next to be visited when lit is propagated.
  if (hts->offset) __builtin_prefetch(lglhts2wchs(lgl, hts));
}

// Opens a new level with a control entry; reason words 0, 0 mark a decision.
void lgliassume(LGL* lgl, int lit) {
  lgl->level++;
  lglpushstk(lgl, &lgl->control, lglmkctrl(lit, false));
  lglassign(lgl, lit, 0, 0);
}

namespace {

int64_t* lglvisits(LGL* lgl) {
  Stats* s = lgl->stats;
  // Counts go to lookahead, simplification or search, in that order of precedence.
  return lgl->lkhdmode ? &s->visits.lkhd : lgl->simp ? &s->visits.simp : &s->visits.search;
}

int64_t* lglprops(LGL* lgl) {
  Stats* s = lgl->stats;
  return lgl->lkhdmode ? &s->props.lkhd : lgl->simp ? &s->props.simp : &s->props.search;
}

void lglsetconf(LGL* lgl, int lit, int r0, int r1) {
  lgl->conf.lit = lit;
  lgl->conf.rsn[0] = r0;
  lgl->conf.rsn[1] = r1;
}

bool lglelimvar(LGL* lgl, int lit) { return lglavar(lgl, lit)->type == ELIMVAR; }

// Searches a replacement watch for a large clause whose second literal lits[1]
// just became false. Found: the literal is the new second literal and the
// scanned ones moved one position on; otherwise the clause is unchanged.
int lglfindwatch(LGL* lgl, int* lits) {
  // Traced on [a, b, c, d, e] with b false: if c is not false, the clause becomes [a, c, b, d, e]
  // and c is returned. If c, d and e are all false, the rotation is undone by the swaps and 0 is
  // returned.
  int prev = lits[1], other = 0, *r;
  for (r = lits + 2; (other = *r); r++) {
    *r = prev;
    prev = other;
    if (lglval(lgl, other) >= 0) break;
  }
  if (other) {
    lits[1] = other;
    return other;
  }
  for (int* s = r - 1; s >= lits + 2; s--) std::swap(*s, prev);
  return 0;
}

// Lazy hyper-binary resolution: the closest common dominator of the negated
// false literals of a clause that forces u, or 0.
int lglhbrdom(LGL* lgl, const int* lits, int size, int u) {
  // The false literals above level 0 other than u must share one dominator, or 0 is returned. Then
  // the common ancestor of their true negations is folded with lglca; it is also 0 when no such
  // literal exists.
  int dom = 0, res = 0;
  for (int i = 0; i < size; i++) {
    int lit = lits[i];
    if (lit == u || !lglevel(lgl, lit)) continue;
    int d = *lgldom(lgl, -lit);
    if (dom && d != dom) return 0;
    dom = d;
  }
  for (int i = 0; i < size; i++) {
    int lit = lits[i];
    if (lit == u || !lglevel(lgl, lit)) continue;
    res = res ? lglca(lgl, res, -lit) : -lit;
    if (!res) return 0;
  }
  return res;
}

// Outcomes of visiting a large clause from the list of its false literal.
enum { LRGKEEP, LRGMOVED, LRGUNIT, LRGCONF };

// Moves pointers into the arena after it moved by delta words.
void lglrebase(int64_t delta, std::initializer_list<int**> ptrs) {
  // Pointers into the watch stack must follow a reallocation made while a list is walked.
  if (delta)
    for (int** p : ptrs) *p += delta;
}

// Visits the large-clause entry (blocking literal, lidx) just copied to
// q[-2], q[-1] while the list w..eow of the false literal lit is compacted;
// its blocking literal is not true. The other watch o either is true (it
// becomes the blocking literal), or the clause is watched by a replacement
// (the entry is dropped and the pointers follow an arena move), or o is
// forced or false (conflict recorded).
int lglvisitlrg(LGL* lgl, int lit, int* other, int*& w, int*& eow, int*& p, int*& q) {
  int* entry = q - 2;
  int blit = entry[0], lidx = entry[1], red = blit & REDCS;
  int* lits = lglidx2lits(lgl, red, lidx);
  // The false literal lit is moved to position 1, so lits[0] is the other watch.
  if (lits[0] == lit) std::swap(lits[0], lits[1]);
  int o = lits[0], oval = lglval(lgl, o);
  *other = o;
  // A true other watch becomes the blocking literal, so the clause can later be skipped without
  // being read.
  if (o != (blit >> 4) && oval > 0) {
    entry[0] = (int)((unsigned)o << 4) | red | LRGCS;
    return LRGKEEP;
  }
  int* old = lgl->wchs->stk.start;
  // A replacement watch may grow the watch stack, so the walking pointers are rebased; q -= 2
  // drops lit's entry.
  if (int u = lglfindwatch(lgl, lits)) {
    lglwchlrg(lgl, u, o, red, lidx);
    lglrebase(lglptrdelta(lgl->wchs->stk.start, old), {&w, &eow, &p, &q});
    q -= 2;
    return LRGMOVED;
  }
  if (oval < 0) {
    lglsetconf(lgl, lit, red | LRGCS, lidx);
    if (red) lgl->stats->lir[lidx & MAXGLUE].conflicts++;
    return LRGCONF;
  }
  return oval > 0 ? LRGKEEP : LRGUNIT;
}

// Propagation outside the search loop: binary clauses first through next2,
// then the other watches through next, with lazy hyper-binary resolution.
class Bcp {
 public:
  explicit Bcp(LGL* lgl) : lgl_(lgl) {}

  int run() {
    LGL* lgl = lgl_;
    int props = 0;
    while (!lgl->conf.lit) {
      if (lgl->next2 < lglcntstk(&lgl->trail)) {
        binary(-lgl->trail.start[lgl->next2++]);
      } else if (lgl->next < lglcntstk(&lgl->trail)) {
        props++;
        others(-lgl->trail.start[lgl->next++]);
      } else {
        break;
      }
    }
    *lglprops(lgl) += props;
    // Returns 1 when no conflict was found.
    return !lgl->conf.lit;
  }

 private:
  LGL* lgl_;
  int deadoccs_ = 0;  // irredundant large clauses removed by lazy hyper-binary resolution

  // Only binary watches are visited. Ternary and large entries take two words, so their second
  // word is skipped; single-word entries of other tags are passed over.
  void binary(int lit) {
    LGL* lgl = lgl_;
    HTS* hts = lglhts(lgl, lit);
    int64_t visits = 0;
    for (int i = 0; i < hts->count && !lgl->conf.lit; i++) {
      int wch = lglhts2wchs(lgl, hts)[i];
      int tag = wch & MASKCS;
      if (tag == TRNCS || tag == LRGCS) {
        i++;
        continue;
      }
      if (tag != BINCS) continue;
      visits++;
      int other = wch >> 4, val = lglval(lgl, other);
      // Binary clauses with an eliminated variable are ignored.
      if (val > 0 || lglelimvar(lgl, other)) continue;
      if (val < 0)
        lglsetconf(lgl, lit, wch, 0);
      else
        lglassign(lgl, other, (int)((unsigned)lit << 4) | (wch & REDCS) | BINCS, 0);
    }
    *lglvisits(lgl) += visits;
  }

  bool lhbr() const {
    // Lazy hyper-binary resolution needs a level above 0, simplification mode, the lhbr option,
    // and no cgrclsring in progress.
    return lgl_->level > 0 && lgl_->simp && lgl_->opts->lhbr.val && !lgl_->cgrclsring;
  }

  // Assigns u forced by the clause; with lazy hyper-binary resolution through
  // a binary resolvent. Returns true when the clause was subsumed and removed
  // (lit's entry is then dropped by the caller).
  bool force(int lit, int u, int* lits, int size, int red, int r0, int r1, int lidx) {
    LGL* lgl = lgl_;
    // With a dominator, the binary clause (-dom or u) is a resolvent that implies u directly.
    int dom = lhbr() ? lglhbrdom(lgl, lits, size, u) : 0;
    if (!dom) {
      lglassign(lgl, u, r0, r1);
      return false;
    }
    bool subsumed = false;
    // If -dom is in the clause, the resolvent subsumes it and the clause is removed; the new
    // binary then keeps the clause's redundancy instead of being redundant.
    for (int i = 0; i < size; i++) subsumed |= lits[i] == -dom;
    Stats* s = lgl->stats;
    int binred = REDCS;
    if (subsumed) {
      binred = red;
      if (size == 3) {
        // A ternary here is {lit, o1, o2}, so only the other two watches are removed, and lit's
        // own entry is dropped by the caller.
        lglrmtwch(lgl, lits[1], lit, lits[2], red);
        lglrmtwch(lgl, lits[2], lit, lits[1], red);
        lgldeclscnt(lgl, 3, red, 0);
        if (!red && lgl->dense)
          for (int i = 0; i < 3; i++) lgldecocc(lgl, lits[i]);
      } else {
        int other = lits[0] == lit ? lits[1] : lits[0];
        int glue = red ? lidx & MAXGLUE : 0;
        lglrmlwch(lgl, other, red, lidx);
        if (!red && lgl->dense) {
          // The occurrence entry in the list being walked is purged after it.
          for (int i = 0; i < size; i++) {
            if (lits[i] != lit) lglrmlocc(lgl, lits[i], 0, lidx);
            lgldecocc(lgl, lits[i]);
          }
          deadoccs_++;
        }
        if (red) lits[-1] = REMOVED;
        // The terminator is overwritten too (i <= size); a redundant clause also loses its header
        // word.
        for (int i = 0; i <= size; i++) lits[i] = REMOVED;
        lgldeclscnt(lgl, size, red, glue);
      }
      s->hbr.sub++;
    }
    if (binred)
      s->red.bin++;
    else
      lglincirr(lgl, 2);
    if (!binred && lgl->dense) lglincocc(lgl, u), lglincocc(lgl, -dom);
    lglwchbin(lgl, u, -dom, binred);
    // lit's watch list is being walked, so its new binary watch is queued in pending and added
    // after the walk.
    if (-dom == lit) {
      lglpushstk(lgl, &lgl->pending, lit);
      lglpushstk(lgl, &lgl->pending, u);
      lglpushstk(lgl, &lgl->pending, binred);
    } else
      lglwchbin(lgl, -dom, u, binred);
    // u is now forced by -dom, so u's dominator becomes dom's.
    lglassign(lgl, u, (int)((unsigned)-dom << 4) | binred | BINCS, 0);
    s->hbr.count++;
    if (size == 3)
      s->hbr.trn++;
    else
      s->hbr.lrg++;
    return subsumed;
  }

  // Walks lit's watch list with a read pointer p and a write pointer q, so dropped entries close
  // up; after a conflict the rest is copied unchanged and the list is cut to its new length.
  void others(int lit) {
    LGL* lgl = lgl_;
    HTS* hts = lglhts(lgl, lit);
    int64_t visits = 0;
    if (hts->count) {
      int* w = lglhts2wchs(lgl, hts);
      int *eow = w + hts->count, *p = w, *q = w;
      while (p < eow && !lgl->conf.lit) {
        int blit = *p++;
        int tag = blit & MASKCS, red = blit & REDCS;
        *q++ = blit;
        // Occurrence entries are kept as they are.
        if (tag == OCCS) continue;
        visits++;
        if (tag == BINCS) {
          int other = blit >> 4, val = lglval(lgl, other);
          // Here only redundant binary clauses are skipped on an eliminated literal.
          if (val > 0 || (red && lglelimvar(lgl, other))) continue;
          if (val < 0)
            lglsetconf(lgl, lit, blit, 0);
          else
            lglassign(lgl, other, (int)((unsigned)lit << 4) | red | BINCS, 0);
          continue;
        }
        int second = *p++;
        *q++ = second;
        if (tag == TRNCS) {
          int o1 = blit >> 4, o2 = second;
          int v1 = lglval(lgl, o1), v2 = lglval(lgl, o2);
          // A ternary clause that is satisfied, or has two unassigned literals, forces nothing.
          if (v1 > 0 || v2 > 0 || (!v1 && !v2)) continue;
          if (red && (lglelimvar(lgl, o1) || lglelimvar(lgl, o2))) continue;
          if (v1 < 0 && v2 < 0) {
            lglsetconf(lgl, lit, blit, o2);
            continue;
          }
          // u is the unassigned literal and f the other false one; f becomes the second reason
          // word.
          int u = v1 ? o2 : o1, f = v1 ? o1 : o2;
          int lits[3] = {lit, o1, o2};
          int* old = lgl->wchs->stk.start;
          bool subsumed = force(lit, u, lits, 3, red, (int)((unsigned)lit << 4) | red | TRNCS, f, 0);
          lglrebase(lglptrdelta(lgl->wchs->stk.start, old), {&w, &eow, &p, &q});
          if (subsumed) q -= 2;
          continue;
        }
        // Large clause.
        int lidx = second;
        int bval = lglval(lgl, blit >> 4);
        if (bval > 0) continue;
        int* lits = lglidx2lits(lgl, red, lidx);
        // A clause index larger than MAXLIDX at lits[0] marks a removed clause, so its entry is
        // dropped.
        if (lits[0] > MAXLIDX) {
          q -= 2;
          continue;
        }
        if (red && haselim(lits)) continue;
        int o;
        if (lglvisitlrg(lgl, lit, &o, w, eow, p, q) != LRGUNIT) continue;
        int size = 0;
        while (lits[size]) size++;
        int* old = lgl->wchs->stk.start;
        bool subsumed = force(lit, o, lits, size, red, red | LRGCS, lidx, lidx);
        lglrebase(lglptrdelta(lgl->wchs->stk.start, old), {&w, &eow, &p, &q});
        if (subsumed) q -= 2;
      }
      while (p < eow) *q++ = *p++;
      lglshrinkhts(lgl, hts, (int)(q - w));
    }
    *lglvisits(lgl) += visits;
    purgedeadoccs(lit);
    // The resolvents watched by the list just walked are added after it.
    for (int i = 0; i + 2 < lglcntstk(&lgl->pending); i += 3) {
      const int* x = lgl->pending.start + i;
      lglwchbin(lgl, x[0], x[1], x[2]);
    }
    lgl->pending.top = lgl->pending.start;
  }

  // Drops the occurrence entries of irredundant clauses that lazy
  // hyper-binary resolution removed while lit's list was walked.
  void purgedeadoccs(int lit) {
    // Each removed irredundant clause left one occurrence entry in lit's list; at most deadoccs_
    // of them are searched for and removed, then the count is reset.
    LGL* lgl = lgl_;
    while (deadoccs_ > 0) {
      HTS* hts = lglhts(lgl, lit);
      const int* w = lglhts2wchs(lgl, hts);
      int dead = -1;
      for (int i = 0; i < hts->count && dead < 0; i += lglwchsize(w[i]))
        if ((w[i] & MASKCS) == OCCS && lgl->irr.start[w[i] >> 4] == REMOVED) dead = w[i] >> 4;
      if (dead < 0) break;
      lglrmlocc(lgl, lit, 0, dead);
      deadoccs_--;
    }
    deadoccs_ = 0;
  }

  bool haselim(const int* lits) {
    for (const int* l = lits; *l; l++)
      if (lglelimvar(lgl_, *l)) return true;
    return false;
  }

};

}  // namespace

int lglbcp(LGL* lgl) { return Bcp(lgl).run(); }

// Propagation of the search loop: every watch of a literal in one pass.
int lglbcpsearch(LGL* lgl) {
  int props = 0;
  int64_t visits = 0;
  while (!lgl->conf.lit && !(lgl->failed && lgl->level) && lgl->next < lglcntstk(&lgl->trail)) {
    int lit = -lgl->trail.start[lgl->next++];
    props++;
    HTS* hts = lglhts(lgl, lit);
    if (!hts->count) continue;
    int* w = lglhts2wchs(lgl, hts);
    int *eow = w + hts->count, *p = w, *q = w;
    while (p < eow) {
      int blit = *p++;
      int tag = blit & MASKCS, red = blit & REDCS;
      *q++ = blit;
      visits++;
      if (tag == BINCS) {
        int other = blit >> 4, val = lglval(lgl, other);
        if (val > 0) continue;
        if (val < 0) {
          lglsetconf(lgl, lit, blit, 0);
          break;
        }
        lglassign(lgl, other, (int)((unsigned)lit << 4) | red | BINCS, 0);
        continue;
      }
      int second = *p++;
      *q++ = second;
      if (tag == TRNCS) {
        int o1 = blit >> 4, o2 = second;
        int v1 = lglval(lgl, o1);
        if (v1 > 0) continue;
        int v2 = lglval(lgl, o2);
        if (v2 > 0 || (!v1 && !v2)) continue;
        if (v1 < 0 && v2 < 0) {
          lglsetconf(lgl, lit, blit, o2);
          break;
        }
        if (v1)
          lglassign(lgl, o2, (int)((unsigned)lit << 4) | red | TRNCS, o1);
        else
          lglassign(lgl, o1, (int)((unsigned)lit << 4) | red | TRNCS, o2);
        continue;
      }
      if (tag != LRGCS || lglval(lgl, blit >> 4) > 0) continue;
      int o, visit = lglvisitlrg(lgl, lit, &o, w, eow, p, q);
      if (visit == LRGCONF) break;
      // The unit's reason is the large clause through its index.
      if (visit == LRGUNIT) lglassign(lgl, o, red | LRGCS, second);
    }
    while (p < eow) *q++ = *p++;
    lglshrinkhts(lgl, hts, (int)(q - w));
  }
  lgl->stats->visits.search += visits;
  lgl->stats->props.search += props;
  lgl->next2 = lgl->next;
  return !lgl->conf.lit;
}

// Finds a common ancestor of two true literals in the binary implication graph by a breadth-first
// search backwards from both, each reached literal tagged with its side. The first literal reached
// from one side that the other side already tagged is returned, or 0 if none is. For example,
// equal literals return a; a and -a return 0; a level-0 literal yields the other one.
int lglca(LGL* lgl, int a, int b) {
  if (!a) return b;
  if (!b || a == b) return a;
  if (a == -b) return 0;
  if (!lglevel(lgl, a)) return b;
  if (!lglevel(lgl, b)) return a;
  // Marks: bit (side * 2 + polarity) of the dominator marks.
  auto bit = [](int lit, int side) { return 1u << (2 * side + (lit < 0)); };
  Stk* stk = &lgl->castk;  // pairs of literal and side
  stk->top = stk->start;
  int res = 0;
  lglavar(lgl, a)->dommarks |= bit(a, 0);
  lglavar(lgl, b)->dommarks |= bit(b, 1);
  lglpushstk(lgl, stk, a);
  lglpushstk(lgl, stk, 0);
  lglpushstk(lgl, stk, b);
  lglpushstk(lgl, stk, 1);
  for (int i = 0; i < lglcntstk(stk) && !res; i += 2) {
    int lit = stk->start[i], s = stk->start[i + 1];
    HTS* hts = lglhts(lgl, lit);
    const int* w = lglhts2wchs(lgl, hts);
    for (int j = 0; j < hts->count && !res; j += lglwchsize(w[j])) {
      if ((w[j] & MASKCS) != BINCS) continue;
      // A binary watch of lit holds (lit or y), so x = -y implies lit; only true literals above
      // level 0 are followed.
      int x = -(w[j] >> 4);
      if (lglval(lgl, x) <= 0 || !lglevel(lgl, x)) continue;
      unsigned marks = lglavar(lgl, x)->dommarks;
      if (marks & bit(x, s)) continue;
      if (marks & bit(x, !s)) {
        res = x;
        break;
      }
      lglavar(lgl, x)->dommarks |= bit(x, s);
      lglpushstk(lgl, stk, x);
      lglpushstk(lgl, stk, s);
    }
  }
  // All tags are cleared before returning, so the next call starts clean.
  for (int i = 0; i < lglcntstk(stk); i += 2) lglavar(lgl, stk->start[i])->dommarks = 0;
  stk->top = stk->start;
  return res;
}

void lglunassign(LGL* lgl, int lit) {
  int idx = lglabs(lit);
  lgl->vals[idx] = 0;
  lgl->unassigned++;
  lglqunassign(lgl, idx);
  TD* td = lgltd(lgl, lit);
  int r0 = td->rsn[0], r1 = td->rsn[1];
  // Only redundant large reasons above level 0 need more work: releasing the lock and trimming the
  // reason-only stack.
  if (td->level <= 0 || lglredclass(r0, r1) < 0) return;
  if (td->lrglue) lgl->locked--;
  // Reasons of glue MAXGLUE live in red[MAXGLUE], and the stack is cut back to where this clause
  // starts. This relies on literals being unassigned in reverse trail order.
  if ((r1 & MAXGLUE) != MAXGLUE) return;
  Stk* stk = &lgl->red[MAXGLUE];
  stk->top = lglidx2lits(lgl, 1, r1);
  int size = lglszstk(stk);
  // Capacity halves when it is at least 1048577 words and at most an eighth is used; for example,
  // 2^21 words with at most 262144 used shrink to 2^20.
  if (size >= 1048577 && lglcntstk(stk) <= size / 8) lglshrstk(lgl, stk, size / 2);
}

void lglbacktrack(LGL* lgl, int level) {
  // A failed literal assigned above the target level no longer holds; -1 is kept.
  if (lgl->failed && lgl->failed != -1 && lglevel(lgl, lgl->failed) > level) lgl->failed = 0;
  while (!lglmtstk(&lgl->trail)) {
    int lit = lgl->trail.top[-1];
    if (lglevel(lgl, lit) <= level) break;
    lgl->trail.top--;
    lglunassign(lgl, lit);
  }
  if (level < lgl->alevel) {
    lgl->alevel = level;
    lgl->assumed = 0;
  }
  lgl->level = level;
  // Control keeps one entry per level, entry 0 belonging to level 0.
  lgl->control.top = lgl->control.start + level + 1;
  lgl->conf.lit = lgl->conf.rsn[0] = lgl->conf.rsn[1] = 0;
  // The kept trail is taken as already propagated.
  lgl->next = lgl->next2 = lglcntstk(&lgl->trail);
}

int lglsyncunits(LGL* lgl) {
  if (lgl->mt) return 0;
  Cbs* cbs = lgl->cbs;
  if (!cbs || !cbs->units.consume.fun) return 1;
  const Stats* s = lgl->stats;
  int64_t work = s->props.search + s->props.simp + s->props.lkhd + s->trd.steps + s->unhd.steps +
                 s->elm.steps;
  // Importing runs only after the work counters pass the limit, and the next import is due syncint
  // steps later.
  if (work < lgl->limits->sync) return 1;
  lgl->limits->sync = work + lgl->opts->syncint.val;
  int *from = nullptr, *to = nullptr;
  cbs->units.consume.fun(cbs->units.consume.state, &from, &to);
  if (from == to) return 1;
  auto produce = cbs->units.produce.fun;
  // Producing is switched off during the import, so imported units are not handed back out through
  // lglassign's callback.
  cbs->units.produce.fun = nullptr;
  int count = 0;
  for (const int* p = from; p < to && !lgl->mt; p++) {
    int ilit = lglimport(lgl, *p);
    // An imported literal of 1 is already true; -1 is false and makes the formula unsatisfiable.
    if (ilit == 1) continue;
    if (ilit == -1) {
      if (lgl->level > 0) lglbacktrack(lgl, 0);
      lgl->mt = 1;
      break;
    }
    int val = lglval(lgl, ilit);
    if (val && !lglevel(lgl, ilit)) {
      if (val > 0) continue;
      if (lgl->level > 0) lglbacktrack(lgl, 0);
      lgl->mt = 1;
      break;
    }
    // Variables that are no longer free take no unit.
    if (lglavar(lgl, ilit)->type != FREEVAR) continue;
    if (lgl->level > 0) lglbacktrack(lgl, 0);
    lglunit(lgl, ilit);
    count++;
  }
  cbs->units.produce.fun = produce;
  if (cbs->units.consumed.fun) cbs->units.consumed.fun(cbs->units.consumed.state, count);
  if (lgl->mt) return 0;
  // Propagation runs only if a unit was added.
  if (!count) return 1;
  if (!lglbcp(lgl)) {
    lgl->mt = 1;
    return 0;
  }
  return 1;
}

/*------------------------------------------------------------------------*/
// Conflict analysis.

namespace {

int& lglctrl(LGL* lgl, int level) { return lgl->control.start[level]; }

// A decision is the only trail entry with a zero first reason word.
bool lgldecision(const TD* td) { return !td->rsn[0]; }

// Bumps the activity of a redundant large clause used in the analysis.
void lglbumpcls(LGL* lgl, int r0, int r1) {
  if ((r0 & MASKCS) != LRGCS || !(r0 & REDCS)) return;
  int glue = r1 & MAXGLUE;
  lgl->stats->lir[glue].resolved++;
  if (glue == MAXGLUE) return;
  int* header = lglidx2lits(lgl, REDCS, r1) - 1;
  // The header before the literals is an activity counter. It only grows while at most 2147483645,
  // so it stops at 2147483646 and never overflows; reaching that value makes a rescore due.
  if (*header <= 2147483645 && ++*header == 2147483646) lgl->rescoredue = 1;
}

}  // namespace

// Marks the variable once and ignores level 0. Returns 1 for a current-level literal, which the
// analysis counts in n. A literal of a lower level goes into the learned clause, and its level is
// flagged and pushed once, so levels ends up holding the glue.
int lglpull(LGL* lgl, int lit) {
  AVar* av = lglavar(lgl, lit);
  if (av->mark) return 0;
  int level = lglevel(lgl, lit);
  if (!level) return 0;
  av->mark = 1;
  lglpushstk(lgl, &lgl->seen, lit);
  if (level == lgl->level) return 1;
  lglpushstk(lgl, &lgl->clause, lit);
  int& ctrl = lglctrl(lgl, level);
  if (!lglctrlseen(ctrl)) {
    ctrl = lglmkctrl(lglctrllit(ctrl), true);
    lglpushstk(lgl, &lgl->levels, level);
  }
  return 0;
}

// The test of the minimization search. A marked literal or one at level 0 costs nothing (0). A
// non-decision at a level of the clause is pushed for exploring (0) unless poisoned. A decision,
// or a literal of a level absent from the clause, is poisoned and blocks (1).
int lglpoison(LGL* lgl, int lit, Stk* stk) {
  AVar* av = lglavar(lgl, lit);
  if (av->mark) return 0;
  const TD* td = lgltd(lgl, lit);
  if (!td->level) return 0;
  if (!lgldecision(td) && lglctrlseen(lglctrl(lgl, td->level))) {
    if (av->poison) return 1;
    av->mark = 1;
    lglpushstk(lgl, &lgl->seen, lit);
    lglpushstk(lgl, stk, lit);
    lgl->stats->poison.searches++;
    return 0;
  }
  if (!av->poison) {
    av->poison = 1;
    lglpushstk(lgl, &lgl->poisoned, lit);
  } else {
    lgl->stats->poison.hits++;
  }
  return 1;
}

void lglrescore(LGL* lgl) {
  lgl->stats->coll.rescored++;
  for (int glue = 0; glue < MAXGLUE; glue++)
    for (int* p = lgl->red[glue].start; p < lgl->red[glue].top; p++)
      if (*p >= HEADER && *p != REMOVED) *p = (*p - 134217726) / 2 + HEADER;
  lgl->rescoredue = 0;
}

namespace {

// Whether the false literal x of the learned clause is implied by the other
// literals of the clause through its reasons (depth-first search).
bool lglminimizable(LGL* lgl, int x) {
  const TD* td = lgltd(lgl, x);
  // A decision has no reason to derive it from.
  if (lgldecision(td)) return false;
  Stk* stk = &lgl->minstk;
  stk->top = stk->start;
  size_t seenbefore = (size_t)lglcntstk(&lgl->seen);
  bool failed = false;
  auto examine = [&](int r0, int r1, int implied) {
    lglforantecedent(lgl, r0, r1, [&](int lit) {
      if (!failed && lit != implied && lglpoison(lgl, lit, stk)) failed = true;
    });
  };
  examine(td->rsn[0], td->rsn[1], -x);
  while (!failed && !lglmtstk(stk)) {
    int lit = *--stk->top;
    const TD* t = lgltd(lgl, lit);
    examine(t->rsn[0], t->rsn[1], -lit);
  }
  stk->top = stk->start;
  // On success the marks stay on seen, so later queries treat these literals as derivable.
  if (!failed) return true;
  // Undo the marks of this search; literals whose reason holds a poisoned
  // literal become poisoned themselves.
  int* start = lgl->seen.start + seenbefore;
  for (int* p = lgl->seen.top; p > start; p--) {
    int lit = p[-1];
    AVar* av = lglavar(lgl, lit);
    av->mark = 0;
    const TD* t = lgltd(lgl, lit);
    bool poisoned = false;
    lglforantecedent(lgl, t->rsn[0], t->rsn[1], [&](int other) {
      if (other != -lit && lglavar(lgl, other)->poison) poisoned = true;
    });
    if (poisoned && !av->poison) {
      av->poison = 1;
      lglpushstk(lgl, &lgl->poisoned, lit);
    }
  }
  lgl->seen.top = start;
  return false;
}

void lglminimize(LGL* lgl) {
  lglstart(lgl, &lgl->times->mincls);
  int* lits = lgl->clause.start;
  // The clause stack holds the other literals, then the UIP, then 0.
  int size = lglcntstk(&lgl->clause) - 2;  // without the UIP and the 0
  lgl->stats->learned.litsbefore += size + 1;
  int* q = lits;
  // Literals derivable from the others are dropped in place, and the order of the rest is kept.
  for (int i = 0; i < size; i++)
    if (!lglminimizable(lgl, lits[i])) *q++ = lits[i];
  int uip = lits[size];
  *q++ = uip;
  *q++ = 0;
  lgl->clause.top = q;
  // Poison only lives for one minimization.
  for (int* p = lgl->poisoned.start; p < lgl->poisoned.top; p++) lglavar(lgl, *p)->poison = 0;
  lgl->poisoned.top = lgl->poisoned.start;
  lglstop(lgl);
}

// Clears the marks of the analysis (the learned clause stays).
void lglanaclean(LGL* lgl) {
  for (int* p = lgl->seen.start; p < lgl->seen.top; p++) lglavar(lgl, *p)->mark = 0;
  lgl->seen.top = lgl->seen.start;
  for (int* p = lgl->levels.start; p < lgl->levels.top; p++) {
    int& ctrl = lglctrl(lgl, *p);
    ctrl = lglmkctrl(lglctrllit(ctrl), false);
  }
  lgl->levels.top = lgl->levels.start;
}

}  // namespace

namespace {

// A clause met in the analysis, read from its first literal and its reason
// (or conflict) words: binary and ternary clauses are copied, large ones are
// read in their clause stack, so the analysis allocates nothing.
struct OtfsCls {
  int kind = 0, red = 0, lidx = 0, size = 0;
  int small[3] = {0, 0, 0};
  const int* big = nullptr;  // the literals of a large clause in its stack
  // Large clauses are read in place; binary and ternary ones are held as copies.
  const int* lits() const { return big ? big : small; }
  int operator[](int i) const { return lits()[i]; }
};

OtfsCls lglotfscls(LGL* lgl, int lit, int r0, int r1) {
  OtfsCls res;
  res.kind = r0 & MASKCS;
  res.red = r0 & REDCS;
  if (res.kind == LRGCS) {
    res.lidx = r1;
    res.big = lglidx2lits(lgl, res.red, r1);
    while (res.big[res.size]) res.size++;
  } else {
    // For binary and ternary reasons the first literal is not in the reason words, so it is added.
    res.small[res.size++] = lit;
    res.small[res.size++] = r0 >> 4;
    if (res.kind == TRNCS) res.small[res.size++] = r1;
  }
  return res;
}

// Whether the clause may be strengthened on the fly: no literal fixed at level
// 0 and not a reason-only clause.
bool lglotfsok(LGL* lgl, const OtfsCls& c) {
  // Clauses of glue MAXGLUE, the reason-only ones, are not strengthened.
  if (c.kind == LRGCS && c.red && (c.lidx & MAXGLUE) == MAXGLUE) return false;
  const int* l = c.lits();
  for (int i = 0; i < c.size; i++)
    if (!lglevel(lgl, l[i]) || !lglval(lgl, l[i])) return false;
  return true;
}

void lglotfsdel(LGL* lgl, const OtfsCls& c) {
  // small is only read for binary and ternary clauses; large ones are removed by index.
  const int* l = c.small;
  if (c.kind == BINCS)
    lglrmbcls(lgl, l[0], l[1], c.red);
  else if (c.kind == TRNCS)
    lglrmtcls(lgl, l[0], l[1], l[2], c.red);
  else
    lglrmlcls(lgl, c.lidx, c.red);
  if (c.red)
    lgl->stats->otfs.sub.red++;
  else
    lgl->stats->otfs.sub.irr++;
}

// Removes the pivot from the clause. The result describes the strengthened
// clause with its literal of highest level first (kind 1 for a unit); a large
// result is read in place.
OtfsCls lglotfsstr(LGL* lgl, const OtfsCls& c, int pivot) {
  Stats* s = lgl->stats;
  if (c.red) {
    s->otfs.str.red++;
    s->prgss++;
  } else {
    s->otfs.str.irr++;
    s->irrprgss++;
  }
  auto higher = [lgl](int a, int b) { return lglevel(lgl, a) > lglevel(lgl, b); };
  OtfsCls res;
  res.red = c.red;
  if (c.kind == BINCS || c.kind == TRNCS) {
    for (int i = 0; i < c.size; i++)
      if (c.small[i] != pivot) res.small[res.size++] = c.small[i];
  }
  // Without the pivot a binary clause becomes a unit on its remaining literal.
  if (c.kind == BINCS) {
    lglrmbcls(lgl, c.small[0], c.small[1], c.red);
    res.kind = UNITCS;
    return res;
  }
  if (c.kind == TRNCS) {
    lglrmtcls(lgl, c.small[0], c.small[1], c.small[2], c.red);
    // The literal of the higher level goes first, so it is the one the clause implies.
    if (higher(res.small[1], res.small[0])) std::swap(res.small[0], res.small[1]);
    if (c.red)
      s->red.bin++;
    else
      lglincirr(lgl, 2);
    lglwchbin(lgl, res.small[0], res.small[1], c.red);
    lglwchbin(lgl, res.small[1], res.small[0], c.red);
    res.kind = BINCS;
    return res;
  }
  int* lits = lglidx2lits(lgl, c.red, c.lidx);
  int size = c.size, glue = c.red ? c.lidx & MAXGLUE : 0;
  lglrmlwch(lgl, lits[0], c.red, c.lidx);
  lglrmlwch(lgl, lits[1], c.red, c.lidx);
  // The pivot is dropped in place, and the slot freed after the terminator is marked REMOVED.
  int* q = lits;
  for (int i = 0; i < size; i++)
    if (lits[i] != pivot) *q++ = lits[i];
  *q = 0;
  q[1] = REMOVED;
  if (!c.red) s->irr.lits.cur--;
  size--;
  // Two selection passes move the two highest-level literals to the front, where they are watched.
  for (int pos = 0; pos < 2; pos++)
    for (int i = pos + 1; i < size; i++)
      if (higher(lits[i], lits[pos])) std::swap(lits[i], lits[pos]);
  // With four literals or more the clause stays large under the same index and is watched again.
  if (size >= 4) {
    res.big = lits;
    res.size = size;
    lglwchlrg(lgl, lits[0], lits[1], c.red, c.lidx);
    lglwchlrg(lgl, lits[1], lits[0], c.red, c.lidx);
    res.kind = LRGCS;
    res.lidx = c.lidx;
    return res;
  }
  // Three literals remain; the large clause is wiped, including its terminator and the freed slot,
  // and replaced by a ternary clause.
  for (int i = 0; i < size; i++) res.small[res.size++] = lits[i];
  if (c.red) lits[-1] = REMOVED;
  for (int i = 0; i <= size + 1; i++) lits[i] = REMOVED;
  if (c.red) {
    s->red.lrg--;
    s->lir[glue].clauses--;
    s->red.trn++;
  }
  const int* l = res.small;
  lglwchtrn(lgl, l[0], l[1], l[2], c.red);
  lglwchtrn(lgl, l[1], l[0], l[2], c.red);
  lglwchtrn(lgl, l[2], l[0], l[1], c.red);
  res.kind = TRNCS;
  return res;
}

// The reason words under which the first literal of the clause is implied.
void lglotfsreason(const OtfsCls& c, int* r0, int* r1) {
  switch (c.kind) {
    case UNITCS:
      *r0 = (int)((unsigned)c.small[0] << 4) | UNITCS, *r1 = 0;
      break;
    case BINCS:
      *r0 = (int)((unsigned)c.small[1] << 4) | c.red | BINCS, *r1 = 0;
      break;
    case TRNCS:
      *r0 = (int)((unsigned)c.small[1] << 4) | c.red | TRNCS, *r1 = c.small[2];
      break;
    default:
      *r0 = c.red | LRGCS, *r1 = c.lidx;
      break;
  }
}

// Ends an analysis: level-0 report, due rescore, timer.
int lglanaend(LGL* lgl) {
  if (!lgl->level && !lgl->simp) {
    lgl->stats->tops.iterations++;
    lglrep(lgl, 1, 'i');
  }
  if (lgl->rescoredue) lglrescore(lgl);
  lglstop(lgl);
  // Always returns 1.
  return 1;
}

}  // namespace

int lglana(LGL* lgl) {
  // Returns 0 when already unsatisfiable or an assumption failed, and 1 when there is no conflict;
  // a conflict at level 0 means unsatisfiable.
  if (lgl->mt || lgl->failed) return 0;
  if (!lgl->conf.lit) return 1;
  if (!lgl->level) {
    lgl->mt = 1;
    return 0;
  }
  if (lgl->flips.countdown > 0) lgl->flips.countdown--;
  if (lgl->phaseneg > 0) lgl->phaseneg--;
  lglstart(lgl, &lgl->times->analysis);
  Stats* s = lgl->stats;
  s->confs++;
  int u;
RESTART:
  int clit = lgl->conf.lit, cr0 = lgl->conf.rsn[0], cr1 = lgl->conf.rsn[1];
  int r0 = cr0, r1 = cr1;
  // n counts the marked current-level literals that are still unresolved.
  int n = lglpull(lgl, clit);
  int pending = 0, resolved = 0, confcount = 0;
  for (;;) {
    lglbumpcls(lgl, r0, r1);
    // For binary and ternary clauses the first literal is not among the antecedents, so it is
    // counted here.
    int count = (r0 & MASKCS) == LRGCS ? 0 : 1;  // the implied or conflict literal
    lglforantecedent(lgl, r0, r1, [&](int lit) {
      n += lglpull(lgl, lit);
      count += lglevel(lgl, lit) > 0;
    });
    if (!resolved) confcount = count;
    int len = n + lglcntstk(&lgl->clause);
    // If the resolvent, with len literals, is smaller than the antecedent's count of literals
    // above level 0, the resolvent is that clause without its pivot. At the first resolution it
    // may also be the conflict clause without its pivot.
    if (resolved && lgl->opts->otfs.val && (len < count || (resolved == 1 && len < confcount))) {
      // On-the-fly strengthening: the resolvent subsumes the antecedent
      // (without its pivot) and, at the first resolution, maybe the conflict.
      OtfsCls ante = lglotfscls(lgl, pending, r0, r1);
      OtfsCls conf = lglotfscls(lgl, clit, cr0, cr1);
      bool strante = len < count, strconf = resolved == 1 && len < confcount;
      if (lglotfsok(lgl, ante) && lglotfsok(lgl, conf)) {
        // pending is already off the trail, so only its value is cleared.
        lglunassign(lgl, pending);
        OtfsCls str;
        if (strante && strconf) {
          // When both clauses can be strengthened, one is deleted. A redundant antecedent is
          // dropped and the conflict is strengthened; otherwise the conflict is dropped and the
          // antecedent strengthened.
          if (ante.red) {
            lglotfsdel(lgl, ante);
            str = lglotfsstr(lgl, conf, -pending);
          } else {
            lglotfsdel(lgl, conf);
            str = lglotfsstr(lgl, ante, pending);
          }
        } else if (strante) {
          str = lglotfsstr(lgl, ante, pending);
        } else {
          str = lglotfsstr(lgl, conf, -pending);
        }
        int first = str[0];
        // d is the level where the strengthened clause becomes unit; a unit clause gives 0.
        int d = str.kind == UNITCS ? 0 : lglevel(lgl, str[1]);
        if (str.kind == LRGCS) lglbumpcls(lgl, str.red | LRGCS, str.lidx);
        lglbumplits(lgl);
        lglanaclean(lgl);
        lgl->clause.top = lgl->clause.start;
        int sr0, sr1;
        lglotfsreason(str, &sr0, &sr1);
        // If the second literal is below the current level, the clause drives: backtrack to d and
        // assign its first literal with it as reason.
        if (d < lgl->level) {
          s->otfs.driving++;
          lglbacktrack(lgl, d);
          lglassign(lgl, first, sr0, sr1);
          return lglanaend(lgl);
        }
        // Otherwise two literals of the clause are false on the current level, so it becomes the
        // new conflict and the analysis starts over.
        s->otfs.restarting++;
        if (lgl->rescoredue) lglrescore(lgl);
        lgl->conf.lit = first;
        lgl->conf.rsn[0] = sr0;
        lgl->conf.rsn[1] = sr1;
        goto RESTART;
      }
    }
    if (pending) lglunassign(lgl, pending);
    resolved++;
    // Pop the trail down to the latest marked literal.
    for (;;) {
      // Unmarked literals are unassigned as they are popped; the marked one u stays assigned until
      // it is resolved.
      u = *--lgl->trail.top;
      if (lglavar(lgl, u)->mark) break;
      lglunassign(lgl, u);
    }
    // The last open current-level literal is the first UIP.
    if (n == 1) break;
    n--;
    const TD* td = lgltd(lgl, u);
    r0 = td->rsn[0];
    r1 = td->rsn[1];
    pending = u;
  }
  if (!lgldecision(lgltd(lgl, u))) s->learned.uips++;
  lglunassign(lgl, u);
  // The negated UIP goes last, the layout lglminimize expects.
  lglpushstk(lgl, &lgl->clause, -u);
  lglpushstk(lgl, &lgl->clause, 0);
  // The glue is the number of distinct lower levels in the clause.
  int glue = lglcntstk(&lgl->levels);
  s->learned.clauses++;
  s->learned.gluesum += glue;
  lglbumplits(lgl);
  lglminimize(lgl);
  int jump = 0;
  // The backjump goes to the highest lower level in the clause, or 0 for a unit.
  for (int* p = lgl->levels.start; p < lgl->levels.top; p++) jump = std::max(jump, *p);
  lglanaclean(lgl);
  lglbacktrack(lgl, jump);
  int size = lglcntstk(&lgl->clause) - 1;
  s->learned.litsafter += size;
  s->glues.sum += glue;
  s->glues.count++;
  lgladdcls(lgl, REDCS, glue, 1);
  lgl->clause.top = lgl->clause.start;
  return lglanaend(lgl);
}

}  // namespace LingelingALA

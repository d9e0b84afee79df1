// Clause store of the Lingeling engine: watch lists in the watch-stack arena,
// adding and removing clauses, reduction of learned clauses, garbage
// collection, compaction and defragmentation.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace LingelingALA {

/*------------------------------------------------------------------------*/
// Watch lists in the watch-stack arena.

namespace {

// Returns 0 for n up to 1, otherwise one more than lglfloorld(n - 1). lglshrinkhts and lgldefrag
// use it as the block class of a list with n entries, so the class they free matches the class
// they allocate.
int lglceilld(int n) { return n <= 1 ? 0 : lglfloorld(n - 1) + 1; }

// Returns a block of 2^k words, its first word taking the head of its list.
void lglfreeblock(LGL* lgl, int offset, int k) {
  Wchs* w = lgl->wchs;
  // The freed block's first word stores the previous head of class k, so each free list is
  // threaded through the arena itself. INT_MAX in w->start[k] marks an empty list, as
  // lglallocblock checks.
  w->stk.start[offset] = w->start[k];
  w->start[k] = offset;
  w->free++;
}

// A block of 2^k zeroed words: from the free list of its class or carved at
// the top of the arena. Reports by how many words the arena moved.
int lglallocblock(LGL* lgl, int k, int64_t* moved) {
  Wchs* w = lgl->wchs;
  int res = w->start[k];
  // A free block of this class is reused first. Only its link word needs clearing, because callers
  // zero the used words of a block before handing it to lglfreeblock.
  if (res != INT_MAX) {
    w->start[k] = w->stk.start[res];
    w->stk.start[res] = 0;
    w->free--;
    return res;
  }
  int size = 1 << k;
  int* old = w->stk.start;
  // The new block starts where the old INT_MAX sentinel stood. For example, with 9 words (sentinel
  // at 8) and k = 2, words 8..11 become the block, the sentinel moves to 12 and top to 13.
  res = lglcntstk(&w->stk) - 1;  // the old sentinel
  while ((int64_t)lglszstk(&w->stk) < (int64_t)res + size + 1) lglenlstk(lgl, &w->stk);
  // A reallocated arena moves every list. The delta is reported so that callers holding pointers
  // into the arena can adjust them.
  if (w->stk.start != old)
    *moved = lglptrdelta(w->stk.start, old);
  memset(w->stk.start + res, 0, (size_t)size * sizeof(int));
  w->stk.start[res + size] = INT_MAX;
  w->stk.top = w->stk.start + res + size + 1;
  return res;
}

}  // namespace

// Appends one word to a list. The list grows in place while the word after its last entry is zero.
// A nonzero word there (another list's data or the INT_MAX sentinel) forces a move to a larger
// block. The return value is the arena move from lglallocblock, or 0 if none.
int64_t lglpushwch(LGL* lgl, HTS* hts, int wch) {
  int64_t res = 0;
  int* arena = lgl->wchs->stk.start;
  lgl->stats->wchs.pushed++;
  if (arena[hts->offset + hts->count]) {
    int count = hts->count;
    // The old block is freed as class lglfloorld(count), so the new class is the one computed for
    // twice that count. An empty list asks for class 0.
    int k = count ? lglfloorld(2 * count) : 0;
    int offset = lglallocblock(lgl, k, &res);
    // The arena pointer is reread because lglallocblock may have reallocated the stack.
    arena = lgl->wchs->stk.start;
    if (count) {
      memcpy(arena + offset, arena + hts->offset, (size_t)count * sizeof(int));
      // The old words are cleared before the block is freed. Reuse through lglallocblock only
      // clears the link word, and growth in place relies on zero words after a list.
      memset(arena + hts->offset, 0, (size_t)count * sizeof(int));
      lglfreeblock(lgl, hts->offset, lglfloorld(count));
    }
    hts->offset = offset;
    lgl->stats->wchs.enlarged++;
  }
  arena[hts->offset + hts->count++] = wch;
  return res;
}

// A binary watch is one word: the other literal shifted left by 4, with the tag and the redundancy
// flag in the low bits.
int64_t lglwchbin(LGL* lgl, int lit, int other, int red) {
  return lglpushwch(lgl, lglhts(lgl, lit), (int)((unsigned)other << 4) | (red ? REDCS : 0) | BINCS);
}

// A ternary watch takes two words: the first other literal in the tagged word, the second other
// literal plainly in the next. The two arena moves are summed.
int64_t lglwchtrn(LGL* lgl, int lit, int other1, int other2, int red) {
  HTS* hts = lglhts(lgl, lit);
  int64_t res = lglpushwch(lgl, hts, (int)((unsigned)other1 << 4) | (red ? REDCS : 0) | TRNCS);
  return res + lglpushwch(lgl, hts, other2);
}

// A large watch keeps the blocking literal in the tagged word and the clause index in the
// following word.
int64_t lglwchlrg(LGL* lgl, int lit, int blit, int red, int lidx) {
  HTS* hts = lglhts(lgl, lit);
  int64_t res = lglpushwch(lgl, hts, (int)((unsigned)blit << 4) | (red ? REDCS : 0) | LRGCS);
  return res + lglpushwch(lgl, hts, lidx);
}

// Shrinking only: a larger or equal count is ignored. The vacated words are zeroed so that later
// pushes find room to grow and freed blocks stay zero. An emptied list returns its whole block and
// gets offset 0.
void lglshrinkhts(LGL* lgl, HTS* hts, int newcount) {
  int old = hts->count;
  if (newcount >= old) return;
  int* w = lglhts2wchs(lgl, hts);
  memset(w + newcount, 0, (size_t)(old - newcount) * sizeof(int));
  hts->count = newcount;
  if (newcount) return;
  lglfreeblock(lgl, hts->offset, lglceilld(old));
  hts->offset = 0;
}

namespace {

// Removes the first entry of lit's list that the predicate accepts.
template <typename Match>
void lglrmwch(LGL* lgl, int lit, Match match) {
  HTS* hts = lglhts(lgl, lit);
  int* w = lglhts2wchs(lgl, hts);
  int* eow = w + hts->count;
  int* p = w;
  while (p < eow && !match(p)) p += lglwchsize(*p);
  if (p >= eow) return;
  int size = lglwchsize(*p);
  // The tail after the match moves down over it. lglshrinkhts then zeroes the words left free at
  // the end.
  memmove(p, p + size, (size_t)(eow - p - size) * sizeof(int));
  // The cost grows with the list length. For example, with 40 entries and rmincpen 4 it is 40 >> 4
  // plus 1, giving 3 steps, charged to blocking or elimination, whichever is running.
  int64_t steps = (hts->count >> lgl->opts->rmincpen.val) + 1;
  if (lgl->blocking)
    lgl->stats->blk.steps += steps;
  else if (lgl->eliminating)
    lgl->stats->elm.steps += steps;
  lglshrinkhts(lgl, hts, hts->count - size);
}

}  // namespace

void lglrmbwch(LGL* lgl, int lit, int other, int red) {
  const int wch = (int)((unsigned)other << 4) | (red ? REDCS : 0) | BINCS;
  // The whole word is compared, so the redundancy flag must match as well as the literal.
  lglrmwch(lgl, lit, [wch](const int* p) { return *p == wch; });
}

void lglrmtwch(LGL* lgl, int lit, int other1, int other2, int red) {
  lglrmwch(lgl, lit, [=](const int* p) {
    // The tag and redundancy bits must match, and the two other literals may appear in either
    // order.
    if ((*p & (MASKCS | REDCS)) != (TRNCS | (red ? REDCS : 0))) return false;
    int a = *p >> 4, b = p[1];
    return (a == other1 && b == other2) || (a == other2 && b == other1);
  });
}

void lglrmlwch(LGL* lgl, int lit, int red, int lidx) {
  lglrmwch(lgl, lit, [=](const int* p) {
    // Only the tag, the redundancy bit and the clause index in the second word decide the match.
    // The blocking literal is ignored, since it may differ between the two watches.
    return (*p & (MASKCS | REDCS)) == (LRGCS | (red ? REDCS : 0)) && p[1] == lidx;
  });
}

void lglrmlocc(LGL* lgl, int lit, int red, int lidx) {
  // Occurrence entries are single words carrying the clause index with the OCCS tag. The red
  // argument plays no part.
  const int wch = (int)((unsigned)lidx << 4) | OCCS;
  (void)red;
  lglrmwch(lgl, lit, [wch](const int* p) { return *p == wch; });
}

/*------------------------------------------------------------------------*/
// Clause store.

int* lglidx2lits(LGL* lgl, int red, int lidx) {
  // For a redundant index, the bits kept by & MAXGLUE choose the class stack and the rest, shifted
  // down by 4, is the first literal's position. For example, (100 << 4) | 3 gives red[3] at word
  // 100. Irredundant indices are plain positions in irr.
  if (red) return lgl->red[lidx & MAXGLUE].start + (lidx >> 4);
  return lgl->irr.start + lidx;
}

void lglincirr(LGL* lgl, int size) {
  // Units and empty clauses are not counted. Current and peak values are tracked for both clauses
  // and literals.
  if (size < 2) return;
  auto& irr = lgl->stats->irr;
  if (++irr.clauses.cur > irr.clauses.max) irr.clauses.max = irr.clauses.cur;
  irr.lits.cur += size;
  if (irr.lits.cur > irr.lits.max) irr.lits.max = irr.lits.cur;
}

void lgldeclscnt(LGL* lgl, int size, int red, int glue) {
  Stats* s = lgl->stats;
  if (red) {
    if (size == 2)
      s->red.bin--;
    else if (size == 3)
      s->red.trn--;
    else {
      s->red.lrg--;
      // Only redundant large clauses are also counted per glue class in lir.
      s->lir[glue].clauses--;
    }
  } else {
    s->irr.clauses.cur--;
    s->irr.lits.cur -= size;
    s->irrprgss++;
  }
}

// Finds the smallest res with pen << res at least the number of irredundant literals, capped at
// sizemaxpen. For example, with pen 1000 and 5000 literals, 1000, 2000 and 4000 are below, so res
// is 3.
int lglszpen(LGL* lgl) {
  int64_t lits = lgl->stats->irr.lits.cur, pen = lgl->opts->sizepen.val;
  int res = 0, max = lgl->opts->sizemaxpen.val;
  while (res < max && (pen << res) < lits) res++;
  return res;
}

void lglrmbcls(LGL* lgl, int a, int b, int red) {
  lglrmbwch(lgl, a, b, red);
  lglrmbwch(lgl, b, a, red);
  lgldeclscnt(lgl, 2, red, 0);
  // In dense mode irredundant clauses also have occurrence counters, which drop with the clause.
  if (!red && lgl->dense) lgldecocc(lgl, a), lgldecocc(lgl, b);
}

void lglrmtcls(LGL* lgl, int a, int b, int c, int red) {
  // Each of the three literals watches the other two, so three entries go.
  lglrmtwch(lgl, a, b, c, red);
  lglrmtwch(lgl, b, a, c, red);
  lglrmtwch(lgl, c, a, b, red);
  lgldeclscnt(lgl, 3, red, 0);
  if (!red && lgl->dense) lgldecocc(lgl, a), lgldecocc(lgl, b), lgldecocc(lgl, c);
}

void lglrmlcls(LGL* lgl, int lidx, int red) {
  int glue = red ? lidx & MAXGLUE : 0;
  int* lits = lglidx2lits(lgl, red, lidx);
  // The length is found by scanning to the terminating zero.
  int size = 0;
  while (lits[size]) size++;
  // Class MAXGLUE clauses are never watched (lgladdcls only watches classes below it), so there
  // are no watches to remove for them.
  if (!red || glue < MAXGLUE) {
    lglrmlwch(lgl, lits[0], red, lidx);
    lglrmlwch(lgl, lits[1], red, lidx);
  }
  if (!red && lgl->dense)
    for (int i = 0; i < size; i++) {
      lglrmlocc(lgl, lits[i], 0, lidx);
      lgldecocc(lgl, lits[i]);
    }
  // The header before the first literal is also overwritten, so header scans in lglreducewindow,
  // lglcount and lglgclrg no longer see the clause.
  if (red && glue < MAXGLUE) lits[-1] = REMOVED;
  // The terminator becomes REMOVED too, so scans over the stacks skip the whole clause word by
  // word.
  for (int i = 0; i <= size; i++) lits[i] = REMOVED;
  // lgladdcls never counted class MAXGLUE clauses in red.lrg, so no counter is lowered here.
  if (red && glue == MAXGLUE) return;
  if (red) {
    Stats* s = lgl->stats;
    if (size == 2)
      s->red.bin--;
    else if (size == 3)
      s->red.trn--;
    else
      s->red.lrg--;
    s->lir[glue].clauses--;
  } else {
    lgldeclscnt(lgl, size, 0, 0);
  }
}

// Simplifies the clause on the clause stack in place and returns 1 if it is trivially satisfied.
// Literal 1 or a literal fixed true satisfies it; -1 and fixed-false literals are dropped;
// duplicates are dropped through the variable mark; a complementary pair satisfies it. For
// example, [3, -5, 3, 0] becomes [3, -5, 0], and [3, -3, 0] returns 1.
int lglsimpcls(LGL* lgl) {
  int *start = lgl->clause.start, *q = start, *p, lit, res = 0;
  for (p = start; (lit = *p); p++) {
    if (lit == 1) {
      res = 1;
      break;
    }
    if (lit == -1) continue;
    int val = lglfixedval(lgl, lit);
    if (val > 0) {
      res = 1;
      break;
    }
    if (val < 0) continue;
    AVar* av = lglavar(lgl, lit);
    if (av->mark == lglsgn(lit)) continue;
    if (av->mark == -lglsgn(lit)) {
      res = 1;
      break;
    }
    av->mark = lglsgn(lit);
    *q++ = lit;
  }
  *q = 0;
  // The result stays zero-terminated, and top lies one past the zero, as lgladdcls expects when it
  // computes the size.
  lgl->clause.top = q + 1;
  // Only kept literals were marked; the literal that stopped the scan never was. So clearing
  // start..q resets every mark.
  for (p = start; p < q; p++) lglavar(lgl, *p)->mark = 0;
  return res;
}

namespace {

// The rank of a literal for watching: unassigned literals first, then true
// ones, then false ones by decreasing level.
int lglwatchrank(LGL* lgl, int lit) {
  int val = lglval(lgl, lit);
  if (!val) return INT_MAX;
  if (val > 0) return INT_MAX - 1;
  // False literals rank by level, so a literal falsified later ranks above one falsified earlier.
  return lglevel(lgl, lit);
}

// Moves the literals best to watch to the first two positions; a literal is
// only replaced by one of strictly higher rank.
void lglorder(LGL* lgl, int* lits, int size) {
  // Two rounds of selection. A tie keeps the earlier literal. For example, [-a at level 2, b
  // unassigned, -c at level 5] becomes b, -c, -a.
  for (int pos = 0; pos < 2 && pos < size; pos++) {
    int best = pos, rank = lglwatchrank(lgl, lits[pos]);
    for (int i = pos + 1; i < size; i++) {
      int r = lglwatchrank(lgl, lits[i]);
      if (r > rank) best = i, rank = r;
    }
    std::swap(lits[pos], lits[best]);
  }
}

}  // namespace

int lglunit(LGL* lgl, int lit) {
  // The reason word packs the literal itself with the UNITCS tag. An assigned literal is left
  // alone. The result 0 is what lgladdcls returns for units.
  if (!lglval(lgl, lit)) lglassign(lgl, lit, (int)((unsigned)lit << 4) | UNITCS, 0);
  return 0;
}

// Maps a glue to a class. Glues up to gluekeep get class 0. Beyond that, the excess g is taken as
// is (scale 1), as its rounded-up square root (scale 2), or as lglceilld(g) + 1. Results above
// MAXGLUE - 1 become MAXGLUE. For example, with keep 2 and glue 11, g is 9, giving 9 or 3.
int lglglue2class(LGL* lgl, int glue) {
  int keep = lgl->opts->gluekeep.val;
  if (glue <= keep) return 0;
  int64_t g = (int64_t)glue - keep;
  int64_t res;
  switch (lgl->opts->gluescale.val) {
    case 1:
      res = g;
      break;
    case 2:
      // Very large excesses go straight to MAXGLUE without bisecting.
      if (g > 2147395599) {
        res = MAXGLUE;
      } else {
        int64_t lo = 0, hi = 46341;  // ceil(sqrt g) by bisection
        while (lo < hi) {
          int64_t mid = (lo + hi) / 2;
          if (mid * mid >= g)
            hi = mid;
          else
            lo = mid + 1;
        }
        res = lo;
      }
      break;
    default:
      res = lglceilld((int)g) + 1;
      break;
  }
  return res > MAXGLUE - 1 ? MAXGLUE : (int)res;
}

namespace {

// The class whose stack can take another clause of the given size.
int lglfitclass(LGL* lgl, int glue, int size) {
  // A class fits if one more clause of this size keeps its stack within MAXLIDX words, so every
  // packed index stays representable.
  auto fits = [&](int g) { return (int64_t)lglcntstk(&lgl->red[g]) + 1 <= MAXLIDX - size; };
  if (fits(glue)) return glue;
  // The search goes to higher classes first, then lower ones down to 1. Classes 0 and MAXGLUE are
  // only tried as the requested class or at the end.
  if (glue < MAXGLUE) {
    for (int g = glue + 1; g < MAXGLUE; g++)
      if (fits(g)) return g;
    for (int g = glue - 1; g >= 1; g--)
      if (fits(g)) return g;
  }
  // If MAXGLUE is full too, the solver backtracks to level 0 before checking it once more. If it
  // still does not fit, the solver stops with an error.
  if (!fits(MAXGLUE) && lgl->level > 0) lglbacktrack(lgl, 0);
  if (fits(MAXGLUE)) return MAXGLUE;
  lgldie(lgl, "number of redundant large clause literals exhausted");
}

}  // namespace

// Adds the clause on the clause stack and returns its large-clause index, or 0 for empty, unit,
// binary and ternary clauses. An empty clause sets mt. With force, a redundant clause that is unit
// under the current assignment assigns its one open literal with this clause as the reason.
int lgladdcls(LGL* lgl, int red, int glue, int force) {
  Stats* s = lgl->stats;
  int* lits = lgl->clause.start;
  // The stack ends with the zero terminator, which is not a literal.
  int size = lglcntstk(&lgl->clause) - 1;
  s->prgss++;
  if (!red) {
    s->irr.clauses.add++;
    s->irrprgss++;
    if (lgl->eliminating) s->elm.steps += size + 1;
  }
  if (size <= 0) {
    lgl->mt = 1;
    return 0;
  }
  if (size == 1) return lglunit(lgl, lits[0]);
  const int redcs = red ? REDCS : 0;
  if (size == 2) {
    int a = lits[0], b = lits[1];
    if (red)
      s->red.bin++;
    else
      lglincirr(lgl, 2);
    lglwchbin(lgl, a, b, redcs);
    lglwchbin(lgl, b, a, redcs);
    if (!red && lgl->dense) lglincocc(lgl, a), lglincocc(lgl, b);
    if (red && force) {
      // Forcing assigns the other literal only when exactly one side is false and the other is
      // unassigned.
      if (lglval(lgl, a) < 0 && !lglval(lgl, b))
        lglassign(lgl, b, (int)((unsigned)a << 4) | REDCS | BINCS, 0);
      else if (lglval(lgl, b) < 0 && !lglval(lgl, a))
        lglassign(lgl, a, (int)((unsigned)b << 4) | REDCS | BINCS, 0);
    }
    return 0;
  }
  // Ordering matters most for large clauses, where only lits[0] and lits[1] are watched. For
  // ternary clauses it fixes the order tried when forcing.
  lglorder(lgl, lits, size);
  if (size == 3) {
    int a = lits[0], b = lits[1], c = lits[2];
    if (red)
      s->red.trn++;
    else
      lglincirr(lgl, 3);
    lglwchtrn(lgl, a, b, c, redcs);
    lglwchtrn(lgl, b, a, c, redcs);
    lglwchtrn(lgl, c, a, b, redcs);
    if (!red && lgl->dense) lglincocc(lgl, a), lglincocc(lgl, b), lglincocc(lgl, c);
    if (red && force) {
      // Each row puts one literal first and the other two after it. The first row whose lead is
      // unassigned and whose other two are false gives the implication.
      const int t[3][3] = {{a, b, c}, {b, a, c}, {c, a, b}};
      for (const auto& x : t)
        if (!lglval(lgl, x[0]) && lglval(lgl, x[1]) < 0 && lglval(lgl, x[2]) < 0) {
          lglassign(lgl, x[0], (int)((unsigned)x[1] << 4) | REDCS | TRNCS, x[2]);
          break;
        }
    }
    return 0;
  }
  int lidx;
  if (!red) {
    lidx = lglcntstk(&lgl->irr);
    // The bound is checked before any push, so a clause that would pass MAXLIDX is never half
    // stored.
    if ((int64_t)lidx + size > MAXLIDX)
      lgldie(lgl, "number of irredundant large clause literals exhausted");
    for (int i = 0; i < size; i++) lglpushstk(lgl, &lgl->irr, lits[i]);
    lglpushstk(lgl, &lgl->irr, 0);
    lglwchlrg(lgl, lits[0], lits[1], 0, lidx);
    lglwchlrg(lgl, lits[1], lits[0], 0, lidx);
    lglincirr(lgl, size);
    if (lgl->dense)
      for (int i = 0; i < size; i++) {
        // In dense mode every literal also gets an occurrence entry and a counter increment.
        lglpushwch(lgl, lglhts(lgl, lits[i]), (int)((unsigned)lidx << 4) | OCCS);
        lglincocc(lgl, lits[i]);
      }
    return lidx;
  }
  int glueclass = lglglue2class(lgl, glue);
  // Glue statistics use the class from the glue, before lglfitclass may move the clause to another
  // class.
  s->glue.scaledsum += glueclass;
  if (glueclass == MAXGLUE) s->glue.maxred++;
  glueclass = lglfitclass(lgl, glueclass, size);
  lits = lgl->clause.start;  // a backtrack above leaves the clause in place
  Stk* stk = &lgl->red[glueclass];
  // The header goes just before the first literal, so idx - 1 addresses it. Each header starts at
  // HEADER, and its excess over HEADER is the clause's activity.
  lglpushstk(lgl, stk, HEADER);
  int idx = lglcntstk(stk);
  for (int i = 0; i < size; i++) lglpushstk(lgl, stk, lits[i]);
  lglpushstk(lgl, stk, 0);
  // For example, first literal at 37 in class 2 gives (37 << 4) | 2 = 594, which lglidx2lits
  // decodes back.
  lidx = (int)((unsigned)idx << 4) | glueclass;
  s->lir[glueclass].added++;
  s->lir[glueclass].clauses++;
  if (force) {
    int unit = 0, nonfalse = 0;
    // The last non-false literal seen is kept. It becomes the forced unit only if it is the single
    // non-false literal and is unassigned.
    for (int i = 0; i < size; i++)
      if (lglval(lgl, lits[i]) >= 0) unit = lits[i], nonfalse++;
    if (nonfalse == 1 && !lglval(lgl, unit)) lglassign(lgl, unit, REDCS | LRGCS, lidx);
  }
  // Class MAXGLUE clauses are stored without watches and without counting in red.lrg.
  if (glueclass < MAXGLUE) {
    lglwchlrg(lgl, lits[0], lits[1], REDCS, lidx);
    lglwchlrg(lgl, lits[1], lits[0], REDCS, lidx);
    int* header = stk->start + idx - 1;
    // The activity header is raised once on insertion, and the increment stops at the bound so it
    // cannot overflow.
    if (*header <= 2147483645) (*header)++;
    s->red.lrg++;
  }
  return lidx;
}

// Collects one literal of an incoming clause at a time. A zero ends the clause, which is
// simplified and, unless satisfied, added as a forced redundant clause. The clause stack is then
// emptied.
void lglfjradd(LGL* lgl, int elit, int glue) {
  lglpushstk(lgl, &lgl->clause, elit ? lglimport(lgl, elit) : 0);
  if (elit) return;
  if (!lglsimpcls(lgl)) lgladdcls(lgl, REDCS, glue, 1);
  lgl->clause.top = lgl->clause.start;
}

/*------------------------------------------------------------------------*/
// Clause reduction, garbage collection and compaction.

int lglreducetarget(int limit, int count) {
  // Returns how many clauses to remove. Up to 1.5 times the limit, half go; above that, limit/2
  // are kept. For example, with limit 1000, 1200 clauses give 600 and 2000 clauses give 1500.
  if (3 * (int64_t)limit / 2 >= count) return count / 2;
  return count - limit / 2;
}

void lglboundredl(LGL* lgl) {
  Limits* lim = lgl->limits;
  const Opts* o = lgl->opts;
  if (o->redlbound.val) {
    int64_t I = ((int64_t)lgl->stats->irr.clauses.cur + 99) / 100;
    lglprt(lgl, 2, "preliminary reduce limit %d before bounding", lim->redl);
    int64_t minrel = o->redlminrel.val * I, minabs = o->redlminabs.val;
    lglprt(lgl, 2, "minrel = %d, minabs = %d", (int)std::min<int64_t>(minrel, INT_MAX), (int)minabs);
    // The lower bound used is the smaller of the relative and absolute minimum, and the limit is
    // only raised to it.
    if (minrel < minabs) {
      if (lim->redl < minrel) {
        lim->redl = (int)minrel;
        lglprt(lgl, 2, "relative minimum reduce limit %d hit", lim->redl);
      }
    } else if (lim->redl < minabs) {
      lim->redl = (int)minabs;
      lglprt(lgl, 2, "absolute minimum reduce limit of %d hit", lim->redl);
    }
    // The relative maximum grows by redlmininc each time it is the one applied, because relmax is
    // incremented in that branch.
    int64_t maxrel = (int64_t)lim->relmax * o->redlmininc.val + o->redlmaxrel.val * I;
    int64_t maxabs = o->redlmaxabs.val;
    lglprt(lgl, 2, "maxrel = %d, maxabs = %d", (int)std::min<int64_t>(maxrel, INT_MAX), (int)maxabs);
    if (maxrel < maxabs) {
      lim->relmax++;
      if (lim->redl > maxrel) {
        lim->redl = (int)maxrel;
        lglprt(lgl, 2, "relative maximum reduce limit %d hit", lim->redl);
      }
    } else if (lim->redl > maxabs) {
      lim->redl = (int)maxabs;
      lglprt(lgl, 2, "absolute maximum reduce limit of %d hit", lim->redl);
    }
  }
  lglprt(lgl, 2, "new reduce limit of %d redundant clauses after %lld conflicts", lim->redl,
         (long long)lgl->stats->confs);
}

namespace {

// Whether a word of a redundant stack starts a clause (its activity header).
inline bool lglisheader(int word) { return word >= HEADER && word != REMOVED; }

// Rewrites reasons and watches of redundant large clauses of the classes
// marked in 'moved' through the per-class maps from old to new first-literal
// index (-1 = deleted).
void lglremapred(LGL* lgl, const bool* moved, int* const* maps) {
  // Maps are indexed by first-literal position divided by 6. A stored large clause takes at least
  // a header, four literals and a terminator, 6 words in all, so no two first literals share a
  // slot.
  auto mapped = [&](int lidx) {
    int cls = lidx & MAXGLUE;
    int res = maps[cls][(lidx >> 4) / 6];
    return res < 0 ? -1 : (int)((unsigned)res << 4) | cls;
  };
  // Reasons of large redundant clauses in moved classes are rewritten to the new index.
  // Assignments at level 0 keep their reason words.
  for (int* p = lgl->trail.start; p < lgl->trail.top; p++) {
    TD* td = lgltd(lgl, *p);
    if (!td->level) continue;
    int r0 = td->rsn[0];
    if ((r0 & MASKCS) != LRGCS || !(r0 & REDCS) || !moved[td->rsn[1] & MAXGLUE]) continue;
    td->rsn[1] = mapped(td->rsn[1]);
  }
  for (int idx = 2; idx < lgl->nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      HTS* hts = lglhts(lgl, sign * idx);
      if (!hts->count) continue;
      int* w = lglhts2wchs(lgl, hts);
      int *eow = w + hts->count, *p = w, *q = w;
      while (p < eow) {
        int wch = *p++;
        int tag = wch & MASKCS;
        // Binary and occurrence entries are one word and pass unchanged. All other entries take
        // two words.
        if (tag == BINCS || tag == OCCS) {
          *q++ = wch;
          continue;
        }
        int other = *p++;
        if (tag == LRGCS && (wch & REDCS) && moved[other & MAXGLUE]) {
          int nidx = mapped(other);
          // Watches of deleted clauses are dropped by not copying them. lglshrinkhts then zeroes
          // the freed tail.
          if (nidx < 0) continue;
          other = nidx;
        }
        *q++ = wch;
        *q++ = other;
      }
      lglshrinkhts(lgl, hts, (int)(q - w));
    }
}

// Integer square root rounded up, by bisection.
int64_t lglceilsqrt(int64_t x) {
  // Finds the smallest lo with lo * lo at least x. For example, 10 gives 4 and 9 gives 3.
  int64_t lo = 0, hi = 3037000500ll;
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (mid * mid >= x)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// A reduction candidate: activity (header minus HEADER), length, class and position of its first
// literal.
struct RedCand {
  int act, size, cls, pos;
};

// One scratch array per glue class, each released on every way out.
template <typename T, size_t... K>
std::array<ScopedArr<T>, sizeof...(K)> lglperglue(LGL* lgl, std::index_sequence<K...>) {
  // Builds one scoped array per index of the sequence. K only sets the count and is discarded.
  return {((void)K, ScopedArr<T>(lgl))...};
}

// Deletes the redundant large clauses of the classes in 'window' that are
// neither reasons nor kept: of the candidates of the classes in 'cand', in
// the order of their activity, the first 'target' go.
void lglreducewindow(LGL* lgl, const bool* window, const bool* cand, int target) {
  Stats* s = lgl->stats;
  // Per class in the window and per slot of 6 words: the new position of the
  // clause starting in the slot (-1 = deleted) and whether it is kept.
  auto maps = lglperglue<int>(lgl, std::make_index_sequence<MAXGLUE + 1>());
  auto keep = lglperglue<char>(lgl, std::make_index_sequence<MAXGLUE + 1>());
  bool any = false;
  for (int k = 1; k < MAXGLUE; k++) {
    if (!window[k]) continue;
    any = true;
    Stk* stk = &lgl->red[k];
    // The stack capacity is cut to its count before the slot maps are sized from it.
    lglshrstk(lgl, stk, lglcntstk(stk));
    const size_t slots = (size_t)(lglcntstk(stk) + 5) / 6;
    maps[k].resize(slots);
    // Every slot starts as deleted, so a clause that is not copied below reads as removed in
    // lglremapred.
    for (int& m : maps[k]) m = -1;
    keep[k].resize(slots);
  }
  if (!any) return;
  // Reasons survive.
  for (int* p = lgl->trail.start; p < lgl->trail.top; p++) {
    const TD* td = lgltd(lgl, *p);
    int r0 = td->rsn[0];
    // A clause is kept if it is the reason of an assignment above level 0.
    if (!td->level || (r0 & MASKCS) != LRGCS || !(r0 & REDCS)) continue;
    int k = td->rsn[1] & MAXGLUE;
    if (window[k]) keep[k][(td->rsn[1] >> 4) / 6] = 1;
  }
  ScopedArr<RedCand> cands(lgl);
  for (int k = 1; k < MAXGLUE; k++) {
    if (!cand[k]) continue;
    Stk* stk = &lgl->red[k];
    for (int i = 0; i < lglcntstk(stk); i++) {
      int word = stk->start[i];
      if (!lglisheader(word)) continue;
      int size = 0;
      while (stk->start[i + 1 + size]) size++;
      cands.push({word - HEADER, size, k, i + 1});
      i += size + 1;
    }
  }
  // The least active clauses come first. Ties put longer clauses, then higher classes, then
  // earlier positions first, so those go before the others.
  std::sort(cands.begin(), cands.end(), [](const RedCand& a, const RedCand& b) {
    if (a.act != b.act) return a.act < b.act;
    if (a.size != b.size) return a.size > b.size;
    if (a.cls != b.cls) return a.cls > b.cls;
    return a.pos < b.pos;
  });
  // Candidates from position target on are kept; the first target are left to delete unless they
  // are reasons. Window classes not marked in cand have no candidates, so only their reasons
  // survive.
  for (size_t i = (size_t)std::max(target, 0); i < cands.count(); i++)
    keep[cands[i].cls][cands[i].pos / 6] = 1;
  int64_t deleted = 0;
  for (int k = 1; k < MAXGLUE; k++) {
    if (!window[k]) continue;
    Stk* stk = &lgl->red[k];
    int *q = stk->start, n = lglcntstk(stk);
    int64_t del = 0;
    for (int i = 0; i < n; i++) {
      int word = stk->start[i];
      if (!lglisheader(word)) continue;
      int size = 0;
      while (stk->start[i + 1 + size]) size++;
      // Slots come from the old first-literal position, the same key used for reasons and for
      // lglremapred.
      size_t slot = (size_t)(i + 1) / 6;
      if (keep[k][slot]) {
        *q++ = word;
        // The map stores the new first-literal position, just after the copied header.
        maps[k][slot] = (int)(q - stk->start);
        // memmove copes with overlap, since q never passes the read position.
        memmove(q, stk->start + i + 1, (size_t)size * sizeof(int));
        q += size;
        *q++ = 0;
      } else {
        del++;
      }
      i += size + 1;
    }
    stk->top = q;
    s->lir[k].clauses -= del;
    s->lir[k].reduced += del;
    deleted += del;
    lglshrstk(lgl, stk, lglcntstk(stk));
  }
  s->red.lrg -= (int)deleted;
  int* mapped[MAXGLUE + 1];
  // Classes outside the window keep empty maps, and lglremapred only reads the maps of window
  // classes.
  for (int k = 0; k <= MAXGLUE; k++) mapped[k] = maps[k].data();
  lglremapred(lgl, window, mapped);
}

}  // namespace

void lglreduce(LGL* lgl) {
  lglstart(lgl, &lgl->times->reduce);
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  Limits* lim = lgl->limits;
  s->reduced.count++;
  int64_t sum = 0, cnt = 0;
  for (int k = 0; k <= MAXGLUE; k++) sum += k * s->lir[k].clauses, cnt += s->lir[k].clauses;
  // A and S are ten times the glue-class mean and the rounded-up standard deviation. For example,
  // 3 clauses in class 2 and 1 in class 6 give sum 12, A = 30, variance sum 3·100 + 900 = 1200,
  // 1200 / 4 = 300, S = 18, printed as 3.0 and 1.8.
  int64_t A = cnt ? sum * 10 / cnt : 0, S = 0;
  if (cnt) {
    int64_t var = 0;
    for (int k = 1; k <= MAXGLUE; k++) var += s->lir[k].clauses * (10 * k - A) * (10 * k - A);
    S = lglceilsqrt(var / cnt);
  }
  lglprt(lgl, 2, "[needacts-%d] existing clauses glue average %.1f", s->reduced.count, A / 10.0);
  lglprt(lgl, 2, "[needacts-%d] existing clauses glue standard deviation %.1f", s->reduced.count,
         S / 10.0);
  // With acts 2 the choice is automatic: activities are used when glues are high on average or
  // their spread lies outside the bounds. Other values force one mode.
  bool acts = o->acts.val == 2 ? (A > o->actavgmax.val || S <= o->actstdmin.val ||
                                  S > o->actstdmax.val)
                               : o->acts.val != 0;
  if (acts) {
    s->reduced.acts++;
    lglprt(lgl, 2, "[needacts-%d] using primarily activities for reduction", s->reduced.count);
  } else {
    lglprt(lgl, 2, "[needacts-%d] using primarily glues for reduction", s->reduced.count);
  }
  int r = lim->redl;
  // Locked clauses are excluded from the count that sets the target.
  int c = s->red.lrg - lgl->locked;
  int target = lglreducetarget(r, c);
  int M = -1;
  // M is the highest nonempty class below MAXGLUE; class MAXGLUE is never reduced here.
  for (int k = MAXGLUE - 1; k >= 0 && M < 0; k--)
    if (s->lir[k].clauses > 0) M = k;
  bool window[MAXGLUE + 1] = {}, cand[MAXGLUE + 1] = {};
  if (M >= 0 && target > 0) {
    if (acts) {
      for (int k = 1; k <= M; k++) window[k] = cand[k] = true;
    } else {
      // Whole top classes go while each is smaller than the remaining target; the class where it
      // stops is thinned by activity. For example, with target 500 and classes 5, 4 and 3 holding
      // 200, 150 and 400, classes 5 and 4 go entirely and class 3 loses 150.
      int k = M;
      while (k > 1 && s->lir[k].clauses < target) {
        window[k] = true;
        target -= (int)s->lir[k].clauses;
        k--;
      }
      if (k < 1) k = 1;
      window[k] = cand[k] = true;
    }
  }
  lglreducewindow(lgl, window, cand, target);
  // The next limit.
  if (o->redfixed.val) {
    lglrep(lgl, 1, '-');
  } else {
    int maxcls = -1;
    // Here class MAXGLUE counts too when choosing how fast the limit grows.
    for (int k = MAXGLUE; k >= 0 && maxcls < 0; k--)
      if (s->lir[k].clauses > 0) maxcls = k;
    int64_t inc;
    if (maxcls >= 4) {
      inc = 2 * (int64_t)o->redlinc.val;
      s->reduced.dbl++;
      s->reduced.arith++;
      lglprt(lgl, 2, "double arithmetic increase of reduce limit");
    } else {
      // The increase is redlexpfac percent of the old limit, rounded up and at least 1. For
      // example, 10 percent of 2000 gives 200.
      inc = std::max<int64_t>(((int64_t)o->redlexpfac.val * r + 99) / 100, 1);
      s->reduced.exp++;
      lglprt(lgl, 2, "exponential increase of reduce limit");
    }
    lim->redl = (int)std::min<int64_t>((int64_t)lim->redl + inc, INT_MAX);
    // The limit grows until it reaches the outer limit redlout. Then it is reset to redlinit, and
    // a new outer limit comes from the Luby, inner-outer or arithmetic scheme chosen by reduce.
    if (o->reduce.val < 2 || lim->redl < lim->redlout) {
      lglboundredl(lgl);
      lglrep(lgl, 1, '-');
    } else {
      s->reduced.reset++;
      lim->redl = o->redlinit.val;
      lglboundredl(lgl);
      int64_t base = (int64_t)lim->redl << o->redldoutfac.val, out;
      if (o->reduce.val == 2)
        out = lglubyrec(lgl, s->reduced.reset) * base;
      else if (o->reduce.val == 3)
        out = lglinoutinner(s->reduced.reset, o->redinoutinc.val) * base;
      else
        out = std::max<int64_t>(lim->redl, (int64_t)lim->redlout + o->redloutinc.val);
      lim->redlout = (int)std::min<int64_t>(out, INT_MAX);
      lglrep(lgl, 1, '/');
    }
  }
  lglstop(lgl);
}

void lglflushcache(LGL* lgl) {
  REQINIT();
  TRAPI("flush");
  // A clone is flushed first, even when this solver is already inconsistent.
  if (lgl->clone) lglflushcache(lgl->clone);
  if (lgl->mt) return;
  Limits* lim = lgl->limits;
  lim->redl = lgl->opts->redlinit.val;
  lglboundredl(lgl);
  // The reduction runs with a limit bounded from redlinit, so its target is computed from that
  // small limit.
  lglreduce(lgl);
  lim->redl = lgl->opts->redlinit.val;
  lglboundredl(lgl);
  // Afterwards the outer limit is twice the bounded initial limit.
  lim->redlout = (int)std::min<int64_t>(2 * (int64_t)lim->redl, INT_MAX);
  lglprt(lgl, 1, "[flush-cache] new limit %d", lim->redl);
}

// Recomputes all clause counters from the stored clauses.
void lglcount(LGL* lgl) {
  Stats* s = lgl->stats;
  int irrcls = 0, redbin = 0, redtrn = 0;
  int64_t irrlits = 0;
  for (int idx = 2; idx < lgl->nvars; idx++)
    lglforvarwchs(lgl, idx, [&](int, const int* w) {
      int tag = w[0] & MASKCS, red = w[0] & REDCS;
      // Binary and ternary clauses are counted once, from the watch of their smallest variable
      // index.
      if (tag == BINCS && idx < lglabs(w[0] >> 4)) {
        if (red)
          redbin++;
        else
          irrcls++, irrlits += 2;
      } else if (tag == TRNCS && idx < lglabs(w[0] >> 4) && idx < lglabs(w[1])) {
        if (red)
          redtrn++;
        else
          irrcls++, irrlits += 3;
      }
    });
  for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
    // Deleted clauses are REMOVED word by word, and zeros end clauses, so both are skipped singly.
    if (*p == REMOVED || !*p) continue;
    int size = 0;
    while (p[size]) size++;
    irrcls++;
    irrlits += size;
    // p lands on the terminator, and the loop increment then steps past it.
    p += size;
  }
  int redlrg = 0;
  for (int k = 0; k <= MAXGLUE; k++) {
    int n = 0;
    const Stk* stk = &lgl->red[k];
    for (const int* p = stk->start; p < stk->top; p++)
      if (lglisheader(*p)) n++;
    s->lir[k].clauses = n;
    // As in lgladdcls, class MAXGLUE is counted in lir but left out of red.lrg.
    if (k < MAXGLUE) redlrg += n;
  }
  s->irr.clauses.cur = irrcls;
  s->irr.lits.cur = irrlits;
  s->red.bin = redbin;
  s->red.trn = redtrn;
  s->red.lrg = redlrg;
}

namespace {

bool lglgone(LGL* lgl, int lit) {
  // A clause with a true literal or a literal of an eliminated variable is treated as satisfied
  // and dropped.
  return lglval(lgl, lit) > 0 || lglavar(lgl, lit)->type == ELIMVAR;
}

// Collection step a: binary and ternary watches without fixed literals.
void lglgcwchs(LGL* lgl) {
  ScopedStk bins(lgl), trns(lgl);
  for (int idx = 2; idx < lgl->nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      int lit = sign * idx;
      HTS* hts = lglhts(lgl, lit);
      if (!hts->count) continue;
      // Assigned or eliminated literals lose their whole list.
      if (lglval(lgl, lit) || lglavar(lgl, lit)->type == ELIMVAR) {
        lglshrinkhts(lgl, hts, 0);
        continue;
      }
      bins.top = bins.start;
      trns.top = trns.start;
      int* w = lglhts2wchs(lgl, hts);
      for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
        int tag = w[i] & MASKCS, red = w[i] & REDCS;
        if (tag == BINCS) {
          if (!lglgone(lgl, w[i] >> 4)) lglpushstk(lgl, &bins, w[i]);
        } else if (tag == TRNCS) {
          int o1 = w[i] >> 4, o2 = w[i + 1];
          if (lglgone(lgl, o1) || lglgone(lgl, o2)) continue;
          // A ternary clause with a false other literal becomes a binary watch on the remaining
          // one. The other literals' lists convert their copies in the same way.
          if (lglval(lgl, o1) < 0) {
            lglpushstk(lgl, &bins, (int)((unsigned)o2 << 4) | red | BINCS);
          } else if (lglval(lgl, o2) < 0) {
            lglpushstk(lgl, &bins, (int)((unsigned)o1 << 4) | red | BINCS);
          } else {
            lglpushstk(lgl, &trns, w[i]);
            lglpushstk(lgl, &trns, o2);
          }
        }
      }
      // Binary watches are written back before ternary ones, in place over the old list, which is
      // never shorter.
      int n = 0;
      for (const int* p = bins.start; p < bins.top; p++) w[n++] = *p;
      for (const int* p = trns.start; p < trns.top; p++) w[n++] = *p;
      lglshrinkhts(lgl, hts, n);
    }
}

// Collection step b for one stack of large clauses (headers when red).
void lglgclrg(LGL* lgl, Stk* stk, int red, int cls) {
  int *start = stk->start, *q = start, n = lglcntstk(stk);
  ScopedStk lits(lgl), rest(lgl);  // the remaining literals, the false-phase ones
  for (int i = 0; i < n; i++) {
    int word = start[i], header = 0;
    // Deleted words are REMOVED. In irredundant stacks a stray zero is skipped too. In redundant
    // stacks only headers start a clause.
    if (word == REMOVED || (!red && !word)) continue;
    if (red) {
      if (!lglisheader(word)) continue;
      header = word;
      i++;
    }
    lits.top = lits.start;
    bool sat = false;
    for (; start[i]; i++) {
      int lit = start[i];
      if (lglgone(lgl, lit)) sat = true;
      else if (!lglval(lgl, lit)) lglpushstk(lgl, &lits, lit);
    }
    if (sat) continue;
    int size = lglcntstk(&lits);
    const int* l = lits.start;
    if (!size) {
      lgl->mt = 1;
      continue;
    }
    if (size == 1) {
      lglunit(lgl, l[0]);
      continue;
    }
    const int redcs = red ? REDCS : 0;
    if (size == 2) {
      lglwchbin(lgl, l[0], l[1], redcs);
      lglwchbin(lgl, l[1], l[0], redcs);
      continue;
    }
    if (size == 3) {
      lglwchtrn(lgl, l[0], l[1], l[2], redcs);
      lglwchtrn(lgl, l[1], l[0], l[2], redcs);
      lglwchtrn(lgl, l[2], l[0], l[1], redcs);
      continue;
    }
    // A stable split puts literals whose saved phase makes them true first, so lits[0] and
    // lits[1], which get the watches, are the likeliest to be true.
    if (lgl->opts->sortlits.val) {
      // Literals true in their saved phase first, both parts in their order.
      int* t = lits.start;
      rest.top = rest.start;
      for (const int* p = lits.start; p < lits.top; p++)
        if (lglavar(lgl, *p)->phase == lglsgn(*p))
          *t++ = *p;
        else
          lglpushstk(lgl, &rest, *p);
      for (const int* p = rest.start; p < rest.top; p++) *t++ = *p;
    }
    if (red) *q++ = header;
    // The write position never exceeds the read position, since clauses only lose words, so
    // copying in place is sound.
    int lidx = (int)(q - start);
    for (const int* p = lits.start; p < lits.top; p++) *q++ = *p;
    *q++ = 0;
    int wlidx = red ? (int)((unsigned)lidx << 4) | cls : lidx;
    lglwchlrg(lgl, l[0], l[1], redcs, wlidx);
    lglwchlrg(lgl, l[1], l[0], redcs, wlidx);
  }
  stk->top = q;
  lglshrstk(lgl, stk, lglcntstk(stk));
}

}  // namespace

// Removes satisfied clauses and false literals everywhere. Steps a and b repeat with propagation
// until collection yields no new unit to propagate.
void lglgc(LGL* lgl) {
  if (lgl->mt) return;
  // Nothing is done when the watches are complete, no collection was forced and no variable was
  // fixed since the last run.
  if (!lgl->notfullyconnected && !lgl->forcegc &&
      lgl->stats->fixed.sum == lgl->limits->gcfixed)
    return;
  lglstart(lgl, &lgl->times->gc);
  lglrep(lgl, 2, 'g');
  lgl->stats->coll.gcs++;
  // Collection needs level 0, where assigned values are fixed.
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  // Units not propagated yet are propagated first: step a empties the watch
  // lists of assigned literals, which would lose their propagation.
  if (!lglbcp(lgl)) lgl->mt = 1;
  while (!lgl->mt) {
    lglgcwchs(lgl);
    lglgclrg(lgl, &lgl->irr, 0, 0);
    for (int k = 0; k < MAXGLUE; k++) lglgclrg(lgl, &lgl->red[k], 1, k);
    lgl->notfullyconnected = 0;
    if (lgl->mt) break;
    int n = lglcntstk(&lgl->trail);
    // The loop ends when both propagation positions have reached the trail end, that is, when
    // collection created no new units.
    if (lgl->next2 == n && lgl->next == n) break;
    if (!lglbcp(lgl)) {
      lgl->mt = 1;
      break;
    }
  }
  lglcount(lgl);
  // Variables are remapped only when the solver is consistent, not in dense mode, and class
  // MAXGLUE holds no clauses.
  if (!lgl->mt && !lgl->dense && lglmtstk(&lgl->red[MAXGLUE])) lglmap(lgl);
  lglcompact(lgl);
  lgl->forcegc = 0;
  // Recording the fixed count lets the next call skip when nothing new was fixed.
  lgl->limits->gcfixed = lgl->stats->fixed.sum;
  lglrep(lgl, 2, 'c');
  lglstop(lgl);
}

// Cuts stack capacities to their counts, defragments the watch arena when the queue is enabled,
// and releases scratch stacks completely.
void lglcompact(LGL* lgl) {
  for (Stk* s : {&lgl->eassume, &lgl->assume, &lgl->clause, &lgl->extend, &lgl->trail,
                 &lgl->control, &lgl->cassume, &lgl->eclause, &lgl->acopy})
    lglshrstk(lgl, s, lglcntstk(s));
  if (lgl->queueenabled) lgldefrag(lgl);
  lglshrstk(lgl, &lgl->wchs->stk, lglcntstk(&lgl->wchs->stk));
  lglshrstk(lgl, &lgl->irr, lglcntstk(&lgl->irr));
  for (int k = 0; k < MAXGLUE; k++) lglshrstk(lgl, &lgl->red[k], lglcntstk(&lgl->red[k]));
  lglrelstk(lgl, &lgl->seen);
  lglrelstk(lgl, &lgl->poisoned);
  lglrelstk(lgl, &lgl->levels);
  lglrelstk(lgl, &lgl->minstk);
  lglrelstk(lgl, &lgl->pending);
  lglrelstk(lgl, &lgl->castk);
}

void lgldefrag(LGL* lgl) {
  lglstart(lgl, &lgl->times->defrag);
  lgl->stats->wchs.defrags++;
  Wchs* w = lgl->wchs;
  // A copy of the arena is needed because lists are rewritten into the same stack in a new order.
  ScopedArr<int> old(lgl);  // the arena as it was
  old.assign(w->stk.start, w->stk.top);
  for (int& start : w->start) start = INT_MAX;
  w->free = 0;
  // Word 0 stays in place, and offset 0 is used for empty lists.
  w->stk.top = w->stk.start + 1;
  auto place = [&](int lit) {
    HTS* hts = lglhts(lgl, lit);
    if (!hts->count) {
      hts->offset = 0;
      return;
    }
    // Each list gets a power-of-two block of class lglceilld(count), padded with zeros, matching
    // the class lglshrinkhts frees later.
    int size = 1 << lglceilld(hts->count);
    int offset = lglcntstk(&w->stk);
    for (int i = 0; i < size; i++)
      lglpushstk(lgl, &w->stk, i < hts->count ? old[(size_t)hts->offset + i] : 0);
    hts->offset = offset;
  };
  ScopedArr<char> done(lgl, (size_t)lgl->nvars);
  // Lists are placed in queue order, from the bottom line upward and within a line from last via
  // prev. Variables not reached this way are placed afterwards.
  for (QLine* l = lgl->qbottom; l; l = l->higher)
    for (int v = l->last; v; v = lgl->qvars[v].prev) {
      place(v);
      place(-v);
      done[(size_t)v] = 1;
    }
  for (int v = 2; v < lgl->nvars; v++)
    if (!done[(size_t)v]) place(v), place(-v);
  // A new INT_MAX sentinel closes the arena, as lglallocblock and lglpushwch expect.
  lglpushstk(lgl, &w->stk, INT_MAX);
  lglshrstk(lgl, &w->stk, lglcntstk(&w->stk));
  // The next defragmentation is due after defragint more pushes.
  lgl->limits->defrag = lgl->stats->wchs.pushed + lgl->opts->defragint.val;
  lglrep(lgl, 2, 'F');
  lglstop(lgl);
}

}  // namespace LingelingALA

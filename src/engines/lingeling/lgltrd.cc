// Transitive reduction of the binary implication graph (a binary clause is
// dropped when another path of binary clauses implies it), and the marked
// seen stack the bounded passes share.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <numeric>

namespace LingelingALA {

void lglpushnmarkseen(LGL* lgl, int lit) {
  lglpushstk(lgl, &lgl->seen, lit);
  lglavar(lgl, lit)->mark = lglsgn(lit);
}

void lglpopnunmarkseen(LGL* lgl) {
  while (!lglmtstk(&lgl->seen)) lglavar(lgl, *--lgl->seen.top)->mark = 0;
}

namespace {

// Searches breadth first from -a over binary clauses for another path to b.
// Returns 1 when (a | b) is transitive, -1 when -a failed, 0 otherwise.
int lgltrdsearch(LGL* lgl, int a, int b, int red, int64_t limit) {
  Stats* s = lgl->stats;
  lglpushnmarkseen(lgl, -a);
  bool direct = true, bmarked = false;
  int res = 0;
  for (int i = 0; !res && i < lglcntstk(&lgl->seen); i++) {
    if (s->trd.steps >= limit) break;
    s->trd.steps++;
    int p = lgl->seen.start[i];
    if (lglval(lgl, p)) continue;
    HTS* hts = lglhts(lgl, -p);
    const int* w = lglhts2wchs(lgl, hts);
    for (int j = 0; j < hts->count; j += lglwchsize(w[j])) {
      int wch = w[j];
      if ((wch & MASKCS) != BINCS) continue;
      if (!red && (wch & REDCS)) continue;
      int c = wch >> 4;
      if (c == a) continue;
      if (c == b) {
        if (p == -a && direct) {
          // The clause itself: b is marked (not searched from) so that
          // reaching -b shows -a failed.
          direct = false;
          if (!lglavar(lgl, b)->mark) {
            lglavar(lgl, b)->mark = lglsgn(b);
            bmarked = true;
          }
          continue;
        }
        res = 1;
        break;
      }
      int mark = lglavar(lgl, c)->mark;
      if (mark == -lglsgn(c)) {
        res = -1;
        break;
      }
      if (!mark) lglpushnmarkseen(lgl, c);
    }
  }
  lglpopnunmarkseen(lgl);
  if (bmarked) lglavar(lgl, b)->mark = 0;
  return res;
}

// Tests the binary clauses of one literal a: removes at most one transitive
// clause, or makes a a unit when -a failed.
void lgltrdlit(LGL* lgl, int a, int64_t limit) {
  Stats* s = lgl->stats;
  HTS* hts = lglhts(lgl, a);
  if (lglval(lgl, a) || !hts->count) return;
  s->trd.nodes++;
  for (int i = 0; i < hts->count && s->trd.steps < limit; i += lglwchsize(lglhts2wchs(lgl, hts)[i])) {
    int wch = lglhts2wchs(lgl, hts)[i];
    if ((wch & MASKCS) != BINCS) continue;
    int b = wch >> 4, red = wch & REDCS;
    if (lglabs(b) < lglabs(a)) continue;
    s->trd.edges++;
    int res = lgltrdsearch(lgl, a, b, red, limit);
    if (res < 0) {
      s->trd.failed++;
      lglunit(lgl, a);
      if (!lglbcp(lgl)) lgl->mt = 1;
      return;
    }
    if (res > 0) {
      s->trd.removed++;
      s->irrprgss++;
      lglrmbwch(lgl, a, b, red);
      lglrmbwch(lgl, b, a, red);
      if (red) {
        s->red.bin--;
      } else {
        s->irr.clauses.cur--;
        s->irr.lits.cur -= 2;
        s->prgss++;
      }
      return;
    }
  }
}

}  // namespace

// A start and a step coprime to n (n > 0) drawn from the generator.
void lglrandomwalk(LGL* lgl, unsigned n, unsigned* start, unsigned* step) {
  *start = lglrand(lgl) % n;
  unsigned d = lglrand(lgl) % n;
  if (!d) d = 1;
  while (std::gcd(d, n) > 1)
    if (++d == n) d = 1;
  *step = d;
}

int lgltrd(LGL* lgl) {
  if (lgl->nvars < 3) return 1;
  Stats* s = lgl->stats;
  s->trd.count++;
  lglstart(lgl, &lgl->times->transred);
  lgl->simp++;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  int64_t changes = s->irrprgss;
  int64_t limit = lglpasslimit(lgl, "transred", s->trd.count, lgl->opts->trdreleff.val,
                               lgl->opts->trdmineff.val, lgl->opts->trdmaxeff.val,
                               lgl->limits->trd.pen, s->irr.lits.cur, 0, s->trd.steps);
  lgl->limits->trd.steps = limit;
  unsigned n = 2 * (unsigned)lgl->nvars - 4, pos, step;
  lglrandomwalk(lgl, n, &pos, &step);
  unsigned first = pos;
  do {
    if (lgl->mt || s->trd.steps >= limit || lglterminate(lgl) || !lglsyncunits(lgl)) break;
    int lit = (int)(pos + 4) / 2;
    if (pos & 1) lit = -lit;
    lgltrdlit(lgl, lit, limit);
    pos = (pos + step) % n;
  } while (pos != first);
  bool productive = s->irrprgss > changes;
  lglupdpen(&lgl->limits->trd.pen, productive);
  lgl->simp--;
  lglrep(lgl, productive ? 1 : 2, 't');
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

// Truth-table elimination of the Lingeling engine: a pivot whose clauses
// mention at most 'smallvevars' other variables is eliminated through the
// truth table of its existential quantification and an irredundant prime CNF.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <cstring>

namespace LingelingALA {

// Bits of a cover position in a CNF handle; the tests lower it.
int lglsmallposbits = 20;

namespace {

// Word patterns that lglvarfun uses for truth-table variables 0 to 5 and the cofactor functions
// use to select positions. Variables 6 to 11 select whole words of a Fun instead of bits.
constexpr uint64_t kBase[6] = {0xaaaaaaaaaaaaaaaaull, 0xccccccccccccccccull,
                               0xf0f0f0f0f0f0f0f0ull, 0xff00ff00ff00ff00ull,
                               0xffff0000ffff0000ull, 0xffffffff00000000ull};
// Used by lglsmalltopvar to compare each bit with its partner 2^k positions higher for variables 0
// to 4.
constexpr uint64_t kMask[5] = {0x5555555555555555ull, 0x3333333333333333ull,
                               0x0f0f0f0f0f0f0f0full, 0x00ff00ff00ff00ffull,
                               0x0000ffff0000ffffull};
// This handle relies on the 0 that lgltrysmallve pushes at position 0 of the cover array.
constexpr int64_t kFalseCnf = (int64_t)1 << 32;  // one clause, the empty one at 0
constexpr int64_t kOverflow = -1;                // a cover position did not fit

bool lglisconst(const Fun f, uint64_t word) {
  for (int i = 0; i < 64; i++)
    if (f[i] != word) return false;
  return true;
}

// The projection of truth-table variable k.
void lglvarfun(int k, Fun res) {
  // An assignment is the index word * 64 + bit. For k of 6 or more, word i is all ones exactly
  // when bit k - 6 of i is set, so variable 7 holds in words 2, 3, 6, 7 and so on.
  for (int i = 0; i < 64; i++)
    res[i] = k <= 5 ? kBase[k] : (((i >> (k - 6)) & 1) ? ~0ull : 0ull);
}

}  // namespace

// Maps a literal to a signed truth-table index kept in its mark. Because m2i starts with a 0,
// marks begin at 1 and 0 still means unmarked: the pivot gets 1 and others 2 upward. Once the next
// index would exceed smallvevars + 1, it returns 0. Each newly marked variable goes on elmvars so
// its mark can be cleared later.
int lgls2m(LGL* lgl, int ilit) {
  EWork* e = lgl->elm;
  AVar* av = lglavar(lgl, ilit);
  if (!av->mark) {
    int idx = lglcntstk(&e->m2i);
    if (idx > lgl->opts->smallvevars.val + 1) return 0;
    av->mark = idx;
    lglpushstk(lgl, &e->m2i, lglabs(ilit));
    lglpushstk(lgl, &lgl->elmvars, lglabs(ilit));
  }
  return lglsgn(ilit) * av->mark;
}

void lgls2fun(int mlit, Fun res) {
  // Index m stands for truth-table variable |m| - 2, so index 2 is variable 0.
  lglvarfun(lglabs(mlit) - 2, res);
  if (mlit < 0)
    for (int i = 0; i < 64; i++) res[i] = ~res[i];
}

// Returns the lowest variable from min upward that f depends on, found by comparing f with itself
// with that variable flipped. When none up to 10 differs it answers 11 without testing it. With
// min above 10 it returns min, which lglsmallipos treats as overflow once min exceeds 11.
int lglsmalltopvar(const Fun f, int min) {
  for (int k = min; k <= 10; k++) {
    if (k <= 4) {
      for (int i = 0; i < 64; i++)
        if (((f[i] >> (1 << k)) & kMask[k]) != (f[i] & kMask[k])) return k;
    } else if (k == 5) {
      for (int i = 0; i < 64; i++)
        if ((uint32_t)(f[i] >> 32) != (uint32_t)f[i]) return k;
    } else {
      const int d = 1 << (k - 6);
      for (int i = 0; i < 64; i++)
        if (!(i & d) && f[i] != f[i + d]) return k;
    }
  }
  return min > 10 ? min : 11;
}

// Copies the values where x is 1 onto the matching positions where x is 0, so the result no longer
// depends on x. For word variables, gathering the words in tmp first lets res be the same array as
// f.
void lglposcofactorfun(const Fun f, int x, Fun res) {
  if (x <= 5) {
    const int shift = 1 << x;
    for (int i = 0; i < 64; i++) {
      uint64_t kept = f[i] & kBase[x];
      res[i] = kept | (kept >> shift);
    }
  } else {
    const int d = 1 << (x - 6);
    uint64_t tmp[64];
    for (int i = 0; i < 64; i++) tmp[i] = f[i | d];
    memcpy(res, tmp, sizeof tmp);
  }
}

// Mirror of the positive cofactor: the values where x is 0 overwrite those where x is 1.
void lglnegcofactorfun(const Fun f, int x, Fun res) {
  if (x <= 5) {
    const int shift = 1 << x;
    for (int i = 0; i < 64; i++) {
      uint64_t kept = f[i] & ~kBase[x];
      res[i] = kept | (kept << shift);
    }
  } else {
    const int d = 1 << (x - 6);
    uint64_t tmp[64];
    for (int i = 0; i < 64; i++) tmp[i] = f[i & ~d];
    memcpy(res, tmp, sizeof tmp);
  }
}

// A handle keeps the clause count in its upper 32 bits and the start in the cover array in its low
// 20 bits. A clause is a mask with bit 2k for the positive and bit 2k + 1 for the negative literal
// of variable k, and the negative wins when both are set. A zero count evaluates to constant true.
void lglsmallevalcnf(const Stk* cls, int64_t cnf, Fun res) {
  for (int i = 0; i < 64; i++) res[i] = ~0ull;
  const int count = (int)(cnf >> 32), start = (int)(cnf & 0xfffff);
  for (int c = 0; c < count; c++) {
    const int mask = cls->start[start + c];
    Fun d, v;
    for (int i = 0; i < 64; i++) d[i] = 0;
    for (int k = 0; k < 12; k++) {
      if (mask & (1 << (2 * k + 1)))
        lgls2fun(-(k + 2), v);
      else if (mask & (1 << (2 * k)))
        lgls2fun(k + 2, v);
      else
        continue;
      for (int i = 0; i < 64; i++) d[i] |= v[i];
    }
    for (int i = 0; i < 64; i++) res[i] &= d[i];
  }
}

// An irredundant prime CNF between the bounds l and u (l implies the result,
// the result implies u), as a handle into the cover clause array.
int64_t lglsmallipos(LGL* lgl, const Fun u, const Fun l, int min) {
  // The first test wins when both bounds are constant: handle 0, no clauses, is true.
  if (lglisconst(u, ~0ull)) return 0;
  if (lglisconst(l, 0)) return kFalseCnf;
  Stats* s = lgl->stats;
  s->elm.ipos++;
  // Each call charges 12 steps to the elimination step count.
  s->elm.steps += 12;
  const int x = std::min(lglsmalltopvar(u, min), lglsmalltopvar(l, min));
  if (x > 11) return kOverflow;  // constant bounds end the recursion before
  Fun u0, u1, l0, l1, tmp, e0, e1;
  lglnegcofactorfun(u, x, u0);
  lglposcofactorfun(u, x, u1);
  lglnegcofactorfun(l, x, l0);
  lglposcofactorfun(l, x, l1);
  // Clauses for the x false branch get literal x appended, so they only constrain assignments with
  // x false. The x true branch works the same way with the negation of x.
  for (int i = 0; i < 64; i++) tmp[i] = u0[i] | ~l1[i];
  const int64_t c0 = lglsmallipos(lgl, tmp, l0, min + 1);
  if (c0 == kOverflow) return kOverflow;
  for (int i = 0; i < 64; i++) tmp[i] = u1[i] | ~l0[i];
  const int64_t c1 = lglsmallipos(lgl, tmp, l1, min + 1);
  if (c1 == kOverflow) return kOverflow;
  EWork* e = lgl->elm;
  lglsmallevalcnf(&e->cls, c0, e0);
  lglsmallevalcnf(&e->cls, c1, e1);
  // The shared part must cover both lower cofactors. Its upper bound is loosened wherever a branch
  // CNF is already false.
  Fun unew, lnew;
  for (int i = 0; i < 64; i++) {
    unew[i] = (u0[i] | ~e0[i]) & (u1[i] | ~e1[i]);
    lnew[i] = l0[i] | l1[i];
  }
  const int64_t cstar = lglsmallipos(lgl, unew, lnew, min + 1);
  if (cstar == kOverflow) return kOverflow;
  const int64_t start = lglcntstk(&e->cls);
  const int64_t n0 = c0 >> 32, n1 = c1 >> 32, nstar = cstar >> 32;
  const int64_t count = n0 + n1 + nstar;
  // New clauses go above everything the recursive calls appended, so the sub-handles stay
  // readable. Their start must fit the bits a handle keeps: with lglsmallposbits at 20, start
  // 1048576 is rejected.
  if (count && start >= ((int64_t)1 << lglsmallposbits)) return kOverflow;
  auto append = [&](int64_t h, int64_t n, int bit) {
    const int first = (int)(h & 0xfffff);
    for (int64_t c = 0; c < n; c++) lglpushstk(lgl, &e->cls, e->cls.start[first + c] | bit);
  };
  append(c1, n1, 1 << (2 * x + 1));
  append(c0, n0, 1 << (2 * x));
  append(cstar, nstar, 0);
  return (count << 32) | start;
}

// Fills res with the conjunction of the irredundant clauses in the watch list of lit that are not
// large, with lit dropped and assigned literals left out. Returns 0 as soon as a variable exceeds
// the map limit, leaving res incomplete.
int lglinitsmallve(LGL* lgl, int lit, Fun res) {
  Stats* s = lgl->stats;
  if (!lgls2m(lgl, lit)) return 0;
  for (int i = 0; i < 64; i++) res[i] = ~0ull;
  HTS* hts = lglhts(lgl, lit);
  for (int i = 0; i < hts->count;) {
    const int* p = lglhts2wchs(lgl, hts) + i;
    int wch = *p, tag = wch & MASKCS, red = wch & REDCS;
    i += lglwchsize(wch);
    if (red || tag == LRGCS) continue;
    s->elm.steps++;
    int tmp[3] = {0, 0, 0};
    const int* c = tmp;
    // A binary clause packs its other literal into wch >> 4, and a ternary keeps its second in the
    // next word. Otherwise wch >> 4 indexes a zero-terminated literal list, and the zeros in tmp
    // terminate the short cases.
    if (tag == BINCS) {
      tmp[0] = wch >> 4;
    } else if (tag == TRNCS) {
      tmp[0] = wch >> 4, tmp[1] = p[1];
    } else {
      c = lglidx2lits(lgl, 0, wch >> 4);
    }
    Fun cls, v;
    for (int k = 0; k < 64; k++) cls[k] = 0;
    for (; *c; c++) {
      int other = *c;
      if (other == lit || lglval(lgl, other)) continue;
      int m = lgls2m(lgl, other);
      if (!m) return 0;
      lgls2fun(m, v);
      for (int k = 0; k < 64; k++) cls[k] |= v[k];
    }
    // A clause whose other literals are all assigned stays zero and makes res constant false.
    for (int k = 0; k < 64; k++) res[k] &= cls[k];
    s->elm.steps++;
    s->elm.copies++;
  }
  return 1;
}

int lgltrysmallve(LGL* lgl, int pivot) {
  EWork* e = lgl->elm;
  Stats* s = lgl->stats;
  // m2i[0] makes marks start at 1, and cls[0] is the empty clause that kFalseCnf points at.
  lglpushstk(lgl, &e->m2i, 0);
  lglpushstk(lgl, &e->cls, 0);
  int res = 0;
  Fun fpos, fneg;
  auto literal = [&](int k, int neg) {
    int ilit = e->m2i.start[k + 2];
    return neg ? -ilit : ilit;
  };
  // With pivot false, the clauses containing pivot reduce to fpos and the others are satisfied;
  // with pivot true, the same holds for fneg. Their union is the pivot quantified away, and
  // passing r as both bounds asks for exactly that function.
  if (lglinitsmallve(lgl, pivot, fpos) && lglinitsmallve(lgl, -pivot, fneg)) {
    Fun r;
    for (int i = 0; i < 64; i++) r[i] = fpos[i] | fneg[i];
    const int64_t h = lglsmallipos(lgl, r, r, 0);
    if (h != kOverflow) {
      const int count = (int)(h >> 32), start = (int)(h & 0xfffff);
      int units = 0;
      for (int c = 0; c < count; c++) {
        const int mask = e->cls.start[start + c];
        // A single-bit mask is a unit: mask 8 is bit 3, the negation of variable 1.
        if (!mask || (mask & (mask - 1))) continue;
        int k = __builtin_ctz((unsigned)mask);
        lglunit(lgl, literal(k / 2, k & 1));
        units++;
      }
      s->elm.tried++;
      // Eliminates only if the non-unit clauses of the cover do not outnumber the pivot
      // occurrences. For example, 3 + 2 occurrences against 6 clauses with one unit gives 5 >= 5.
      if (lglocc(lgl, pivot) + lglocc(lgl, -pivot) >= count - units) {
        lglepusheliminated(lgl, pivot);
        for (int c = 0; c < count && !lgl->mt; c++) {
          const int mask = e->cls.start[start + c];
          lgl->clause.top = lgl->clause.start;
          bool sat = false;
          // Each clause is added without its false literals and dropped if any literal is true.
          for (int k = 0; k < 12 && !sat; k++) {
            int bits = (mask >> (2 * k)) & 3;
            if (!bits) continue;
            int ilit = literal(k, bits & 2);
            int val = lglval(lgl, ilit);
            if (val > 0) sat = true;
            else if (!val) lglpushstk(lgl, &lgl->clause, ilit);
          }
          if (!sat) {
            s->elm.steps++;
            s->elm.resolutions++;
            lglpushstk(lgl, &lgl->clause, 0);
            lgladdcls(lgl, 0, 0, 0);
          }
          lgl->clause.top = lgl->clause.start;
        }
        s->elm.small++;
        res = 1;
      } else if (units) {
        res = 1;
      } else {
        s->elm.failed++;
      }
    }
  }
  // These resets run on every path, including a refused map, so the next pivot starts with empty
  // stacks and cleared marks.
  e->m2i.top = e->m2i.start;
  e->cls.top = e->cls.start;
  for (const int* p = lgl->elmvars.start; p < lgl->elmvars.top; p++) lgl->avars[*p].mark = 0;
  lgl->elmvars.top = lgl->elmvars.start;
  return res;
}

}  // namespace LingelingALA

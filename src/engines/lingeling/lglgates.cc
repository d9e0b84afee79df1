// Gates of the congruence closure: the gate table with its per-variable gate
// lists, the extraction of units, equivalences and AND, XOR and ITE gates from
// the irredundant clauses, and the primitives recording what the pass learns.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <utility>

namespace LingelingALA {

// The representative of a literal; a variable fixed at the top level counts
// as the constant of its value.
int lglcgrepr(LGL* lgl, int lit) {
  // Without a repr table every literal is its own representative. Indices up to 1 are the
  // constants, so only a real variable is looked up as fixed. Its nonzero value is then returned
  // in place of the literal, which makes a top-level unit act as the constant ±1.
  int r = lgl->repr ? lglptrjmp(lgl->repr, lit) : lit;
  if (lglabs(r) > 1) {
    int val = lglfixedval(lgl, r);
    if (val) return val;
  }
  return r;
}

namespace {

// Charges one extraction step; false when the limit was reached before.
bool lglcgestep(LGL* lgl) {
  Stats* s = lgl->stats;
  // The limit is tested before charging. With a limit of 3 the first three calls succeed and every
  // later call fails without raising the count.
  if (s->cgr.esteps >= lgl->cgr->elim) return false;
  s->cgr.esteps++;
  return true;
}

// True when the representative is one of the constants ±1.
bool lglcgconst(LGL* lgl, int lit) { return lglabs(lglcgrepr(lgl, lit)) == 1; }

// Counts the gate kind both in the pass and in the global statistics; any other tag is not
// counted.
void lglcgcount(LGL* lgl, int tag) {
  CgrWork* cw = lgl->cgr;
  Stats* s = lgl->stats;
  if (tag == ANDTAG) cw->extracted.ands++, s->cgr.extracted.ands++;
  if (tag == XORTAG) cw->extracted.xors++, s->cgr.extracted.xors++;
  if (tag == ITETAG) cw->extracted.ites++, s->cgr.extracted.ites++;
}

}  // namespace

// Appends the gate index to the list of the literal's variable. Constants keep no list, and no
// duplicate check is done here.
void lglcgreg(LGL* lgl, int lit, int gidx) {
  int idx = lglabs(lit);
  if (idx <= 1) return;
  lglpushstk(lgl, lgl->cgr->gates + idx, gidx);
}

// Doubles the gate table when it is full (capacity 0, 1, 2, 4, ...), so a Gat pointer taken
// earlier is only valid until the next call. The new gate is zeroed, counted and listed under its
// output's variable.
Gat* lglnewgate(LGL* lgl, int tag, int lhs, int size) {
  CgrWork* cw = lgl->cgr;
  if (cw->ngates == cw->szgtab) {
    int n = cw->szgtab ? 2 * cw->szgtab : 1;
    cw->gtab = (Gat*)lglrsz(lgl, cw->gtab, (size_t)cw->szgtab * sizeof(Gat), (size_t)n * sizeof(Gat));
    cw->szgtab = n;
  }
  int gidx = cw->ngates++;
  cw->extracted.gates++;
  lgl->stats->cgr.extracted.all++;
  Gat* g = cw->gtab + gidx;
  *g = Gat{};
  int r = lglcgrepr(lgl, lhs);
  // The output is stored as its representative unless that is a constant. In that case the literal
  // itself is kept, since constants have no gate list.
  g->lhs = lglabs(r) > 1 ? r : lhs;
  lglcgreg(lgl, g->lhs, gidx);
  lglavar(lgl, g->lhs)->passes |= PASSHASGATE;
  // The tag goes in the low three bits and the size above them, so size 2 gives 16 plus the tag.
  g->tagsize = (unsigned)tag | ((unsigned)size << 3);
  return g;
}

// Returns 0 when an equal gate is already listed and 1 after adding one. Inputs become
// representatives ordered by variable index, so (a, b) and (b, a) give the same gate.
int lglnewbingate(LGL* lgl, int tag, int lhs, int a, int b) {
  a = lglcgrepr(lgl, a);
  b = lglcgrepr(lgl, b);
  if (lglabs(b) < lglabs(a)) std::swap(a, b);
  // For XOR the negations are moved off the output and the first input without changing the gate.
  // Output -5 with inputs -3 and 7 becomes output 5 with inputs 3 and 7, and output 5 with inputs
  // -3 and 7 becomes inputs 3 and -7.
  if (tag == XORTAG) {
    if (lhs < 0) lhs = -lhs, a = -a;
    if (a < 0) a = -a, b = -b;
  }
  CgrWork* cw = lgl->cgr;
  int o = lglcgrepr(lgl, lhs);
  // The existing gates of this output sit in the list of its representative's variable, or of lhs
  // when the representative is a constant.
  const Stk* list = cw->gates + lglabs(lglabs(o) > 1 ? o : lhs);
  for (const int* p = list->start; p < list->top; p++) {
    const Gat* h = cw->gtab + *p;
    // Gates with a cleared output, another kind or another size are skipped. Outputs and inputs
    // are compared through their current representatives, since merges can change them after a
    // gate is made.
    if (!h->lhs || lglgtag(h) != tag || lglgsize(h) != 2) continue;
    if (lglcgrepr(lgl, h->lhs) != o) continue;
    int x = lglcgrepr(lgl, h->in.lits[0]), y = lglcgrepr(lgl, h->in.lits[1]);
    if ((x == a && y == b) || (x == b && y == a)) return 0;
  }
  Gat* g = lglnewgate(lgl, tag, lhs, 2);
  g->in.lits[0] = a;
  g->in.lits[1] = b;
  // lglnewgate has just taken the last index.
  int gidx = cw->ngates - 1;
  lglcgreg(lgl, a, gidx);
  // Registering two inputs of one variable would list the gate twice.
  if (lglabs(b) != lglabs(a)) lglcgreg(lgl, b, gidx);
  lglcgcount(lgl, tag);
  return 1;
}

// A large gate keeps a pointer to the zero-terminated clause and the output as given. It is listed
// under the representative of each clause literal outside the output's variable, and callers pass
// the number of inputs as size.
void lglnewlrgate(LGL* lgl, int tag, int lhs, int* cls, int size) {
  Gat* g = lglnewgate(lgl, tag, lhs, size);
  g->in.big.cls = cls;
  g->in.big.olhs = lhs;
  int gidx = lgl->cgr->ngates - 1;
  for (const int* p = cls; *p; p++)
    if (lglabs(*p) != lglabs(lhs)) lglcgreg(lgl, lglcgrepr(lgl, *p), gidx);
  lglcgcount(lgl, tag);
}

// Makes a and b equivalent. Equal or opposite representatives need nothing. A constant side is
// moved into b, and the other variable is pointed at it with a's sign. Otherwise lglcmprepr
// decides which side merges into the other, a is made positive, and a's gates move into b's list.
void lglcgmerge(LGL* lgl, int a, int b) {
  a = lglcgrepr(lgl, a);
  b = lglcgrepr(lgl, b);
  if (a == b || a == -b) return;
  if (lglabs(a) == 1) std::swap(a, b);
  if (lglabs(a) == 1) return;
  if (lglabs(b) == 1) {
    // For a = -4 and b = 1 this stores -1 for variable 4, so -4 becomes true like b.
    lgl->repr[lglabs(a)] = lglsgn(a) * b;
    return;
  }
  if (lglcmprepr(lgl, a, b) < 0) std::swap(a, b);
  if (a < 0) a = -a, b = -b;
  lglimerge(lgl, a, b);
  CgrWork* cw = lgl->cgr;
  Stk* from = cw->gates + a;
  Stk* to = cw->gates + lglabs(b);
  // GATELISTED marks the gates already in b's list, so a gate found in both lists is moved only
  // once. The flag is cleared from the whole merged list afterwards.
  for (const int* p = to->start; p < to->top; p++) cw->gtab[*p].tagsize |= GATELISTED;
  for (const int* p = from->start; p < from->top; p++) {
    Gat* g = cw->gtab + *p;
    if (g->tagsize & GATELISTED) continue;
    g->tagsize |= GATELISTED;
    lglpushstk(lgl, to, *p);
  }
  for (const int* p = to->start; p < to->top; p++) cw->gtab[*p].tagsize &= ~GATELISTED;
  // a's gates are now found through b. A non-empty list flags b as having gates, and b is touched
  // in the worklist when one exists.
  lglrelstk(lgl, from);
  if (!lglmtstk(to)) lglavar(lgl, b)->passes |= PASSHASGATE;
  if (lgl->wrk) lglwrktouch(lgl, lglabs(b));
}

// Makes o equal to l. Returns 1 when that contradicts what is known (they are already opposite, or
// the needed unit fails) and 0 otherwise. A constant side turns the other into a unit, so with c =
// -1 the unit is -f.
int lglcgmergelhsrhs(LGL* lgl, int o, int l) {
  int c = lglcgrepr(lgl, o), f = lglcgrepr(lgl, l);
  if (c == f) return 0;
  if (c == -f) return 1;
  if (lglabs(c) == 1) return !lglcgunit(lgl, c > 0 ? f : -f);
  if (lglabs(f) == 1) return !lglcgunit(lgl, f > 0 ? c : -c);
  lglcgmerge(lgl, c, f);
  return 0;
}

// Returns 1 on success, and 0 with lgl->mt set when the unit is already false or propagation
// conflicts. Each literal the propagation assigns has its representative's variable pointed at the
// constant that makes that representative true. This writes into lgl->repr, so that table must
// exist.
int lglcgunit(LGL* lgl, int lit) {
  int r = lglcgrepr(lgl, lit);
  if (r == 1) return 1;
  if (r == -1) {
    lgl->mt = 1;
    return 0;
  }
  int before = lglcntstk(&lgl->trail);
  lglunit(lgl, r);
  if (!lglbcp(lgl)) {
    lgl->mt = 1;
    return 0;
  }
  for (int i = before; i < lglcntstk(&lgl->trail); i++) {
    int t = lgl->trail.start[i];
    int q = lglptrjmp(lgl->repr, t);
    if (q == 1) continue;
    // A representative that is the false constant or fixed false contradicts the newly true
    // literal.
    if (q == -1 || lglfixedval(lgl, q) < 0) {
      lgl->mt = 1;
      return 0;
    }
    lgl->repr[lglabs(q)] = lglsgn(q);
  }
  return 1;
}

// Scans the irredundant clauses on a's watches, re-reading the watch list each round. A binary (a,
// g) yields the unit a together with (a, -g), or a equal to -g together with (-a, -g). A ternary
// (a, x, y) with (-a, -x) and (-a, -y) yields an AND gate on a, as does a large clause with (-a,
// -q) for every other literal q. Returns 0 on the step limit, termination or a conflict.
int lglcgextractands(LGL* lgl, int a) {
  if (lglval(lgl, a) || lglcgconst(lgl, a)) return 1;
  const Opts* o = lgl->opts;
  Stats* s = lgl->stats;
  CgrWork* cw = lgl->cgr;
  ScopedStk others(lgl);
  for (int i = 0;;) {
    HTS* hts = lglhts(lgl, a);
    if (i >= hts->count) break;
    const int* w = lglhts2wchs(lgl, hts) + i;
    int wch = w[0], tag = wch & MASKCS, red = wch & REDCS;
    i += lglwchsize(wch);
    if (!lglcgestep(lgl)) return 0;
    // LRGCS entries are skipped; irredundant large clauses are handled through their OCCS entries.
    if (red || tag == LRGCS) continue;
    if (tag == BINCS) {
      int g = wch >> 4;
      if (lglval(lgl, g) || (!o->cgrexteq.val && !o->cgrextunits.val)) continue;
      int h = lglcgrepr(lgl, a), m = lglcgrepr(lgl, -g);
      // a already stands for a constant, so nothing is left to extract from it.
      if (lglabs(h) == 1) return 1;
      if (h == m) continue;
      if (!lglcgestep(lgl) || lglterminate(lgl)) return 0;
      // h = 1 means the unit already holds.
      if (o->cgrextunits.val && h != 1 && lglhasbin(lgl, a, -g)) {
        cw->extracted.units++;
        s->cgr.units++;
        if (h == -1) {
          lgl->mt = 1;
          return 0;
        }
        return lglcgunit(lgl, h);
      }
      if (o->cgrexteq.val && lglhasbin(lgl, -a, -g)) {
        cw->extracted.eqs++;
        s->cgr.eqs++;
        // a already equals g, so making it equal to -g is a conflict.
        if (m == -h) {
          lgl->mt = 1;
          return 0;
        }
        lglcgmerge(lgl, m, h);
      }
    } else if (tag == TRNCS) {
      int x = wch >> 4, y = w[1];
      if (!lglcgestep(lgl)) return 0;
      if (!lglhasbin(lgl, -a, -y)) continue;
      if (!lglcgestep(lgl)) return 0;
      if (!lglhasbin(lgl, -a, -x)) continue;
      lglnewbingate(lgl, ANDTAG, a, y, x);
    } else if (tag == OCCS) {
      int* c = lgl->irr.start + (wch >> 4);
      if (*c == REMOVED) continue;
      others.top = others.start;
      for (const int* p = c; *p; p++)
        if (*p != a) lglpushstk(lgl, &others, *p);
      bool all = true;
      for (const int* q = others.start; q < others.top; q++) {
        if (!lglcgestep(lgl)) return 0;
        if (!lglhasbin(lgl, -a, -*q)) {
          all = false;
          break;
        }
      }
      // The gate's size is the number of other literals.
      if (all) lglnewlrgate(lgl, ANDTAG, a, c, lglcntstk(&others));
    }
  }
  return 1;
}

namespace {

// Whether the watch list of 'first' holds an irredundant large clause all of
// whose literals carry their sign mark; one step per entry. Sets *stop when
// the step limit was reached.
bool lglcgfindmarked(LGL* lgl, int first, bool* stop) {
  HTS* hts = lglhts(lgl, first);
  const int* w = lglhts2wchs(lgl, hts);
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    if (!lglcgestep(lgl)) {
      *stop = true;
      return false;
    }
    if ((w[i] & MASKCS) != OCCS) continue;
    const int* c = lgl->irr.start + (w[i] >> 4);
    if (*c == REMOVED) continue;
    bool all = true;
    // Marks are 1 for a positive and 2 for a negative literal, so a literal of the wrong sign
    // fails.
    for (const int* p = c; *p && all; p++) all = lglavar(lgl, *p)->mark == (*p > 0 ? 1 : 2);
    if (all) return true;
  }
  return false;
}

}  // namespace

// Finds XORs with output a. For a clause on a's watches, every sign pattern with an even number of
// negations relative to it must also be present. Ternaries are checked with lglhastrn and large
// clauses through marking. With the option off it returns 1 at once.
int lglcgextractxors(LGL* lgl, int a) {
  const Opts* o = lgl->opts;
  if (!o->cgrextxor.val) return 1;
  if (lglval(lgl, a) || lglcgconst(lgl, a)) return 1;
  ScopedStk lits(lgl), pat(lgl);  // the output first, then the inputs
  for (int i = 0;;) {
    HTS* hts = lglhts(lgl, a);
    if (i >= hts->count) break;
    const int* w = lglhts2wchs(lgl, hts) + i;
    int wch = w[0], tag = wch & MASKCS, red = wch & REDCS;
    i += lglwchsize(wch);
    if (!lglcgestep(lgl)) return 0;
    if (red) continue;
    if (tag == TRNCS) {
      int x = wch >> 4, y = w[1];
      // Only a clause whose two other literals are positive starts the check. The XOR's other
      // three clauses each hold a negated input, so they are not tried again.
      if (x < 0 || y < 0) continue;
      if (!lglcgestep(lgl)) return 0;
      if (!lglhastrn(lgl, a, -x, -y)) continue;
      if (!lglcgestep(lgl)) return 0;
      if (!lglhastrn(lgl, -a, x, -y)) continue;
      if (!lglcgestep(lgl)) return 0;
      if (!lglhastrn(lgl, -a, -x, y)) continue;
      lglnewbingate(lgl, XORTAG, a, x, y);
    } else if (tag == OCCS) {
      int* c = lgl->irr.start + (wch >> 4);
      if (*c == REMOVED) continue;
      lits.top = lits.start;
      lglpushstk(lgl, &lits, a);
      bool positive = true;
      for (const int* p = c; *p; p++)
        if (*p != a) positive &= *p > 0, lglpushstk(lgl, &lits, *p);
      // n counts the inputs, lits[0] being the output.
      const int n = lglcntstk(&lits) - 1;
      if (!positive || n > o->cgrmaxority.val) continue;
      // Every other sign pattern with the same parity of negations: the
      // negated subset of the inputs counts up, the output's sign follows.
      bool all = true, stop = false;
      // For n = 3 there are 7 masks. Mask 5 negates inputs 0 and 2, an even count, so a keeps its
      // sign; mask 1 negates only input 0 and therefore negates a.
      for (uint32_t mask = 1; all && mask < (1u << n); mask++) {
        int flip = __builtin_popcount(mask) & 1;
        pat.top = pat.start;
        lglpushstk(lgl, &pat, flip ? -a : a);
        for (int j = 0; j < n; j++)
          lglpushstk(lgl, &pat, (mask >> j & 1) ? -lits.start[j + 1] : lits.start[j + 1]);
        for (const int* l = pat.start; l < pat.top; l++) lglavar(lgl, *l)->mark = *l > 0 ? 1 : 2;
        // The pattern is searched on the watches of its output literal. stop tells the step limit
        // apart from a missing clause.
        all = lglcgfindmarked(lgl, pat.start[0], &stop);
        for (const int* l = pat.start; l < pat.top; l++) lglavar(lgl, *l)->mark = 0;
        if (stop) return 0;
      }
      if (all) lglnewlrgate(lgl, XORTAG, a, c, n);
    }
  }
  return 1;
}

// Finds if-then-else gates with output a from pairs of irredundant ternaries (a, s, o) and (-a, s,
// -o): when s is false, a equals -o. A pair whose s is -v gives the then-value for condition v,
// and one whose s is v gives the else-value.
int lglcgextractites(LGL* lgl, int a) {
  if (lglval(lgl, a) || lglcgconst(lgl, a)) return 1;
  struct Pair {
    int first, second;
  };
  ScopedArr<Pair> trns(lgl), pairs(lgl);
  {
    HTS* hts = lglhts(lgl, a);
    const int* w = lglhts2wchs(lgl, hts);
    for (int i = 0; i < hts->count; i += lglwchsize(w[i]))
      if ((w[i] & MASKCS) == TRNCS && !(w[i] & REDCS)) trns.push({w[i] >> 4, w[i + 1]});
  }
  for (auto [x, y] : trns)
    for (int l : {x, y}) lglavar(lgl, l)->mark |= l > 0 ? 1 : 2;
  auto marked = [&](int l) { return (lglavar(lgl, l)->mark & (l > 0 ? 1 : 2)) != 0; };
  bool stop = false;
  for (auto [x, y] : trns) {
    if (marked(-x)) {
      if (!lglcgestep(lgl)) {
        stop = true;
        break;
      }
      if (lglhastrn(lgl, -a, x, -y)) pairs.push({x, y});
    }
    if (marked(-y)) {
      if (!lglcgestep(lgl)) {
        stop = true;
        break;
      }
      if (lglhastrn(lgl, -a, -x, y)) pairs.push({y, x});
    }
  }
  for (auto [x, y] : trns) lglavar(lgl, x)->mark = lglavar(lgl, y)->mark = 0;
  if (stop) return 0;
  // Sorts by the variable of the first literal, negative before positive, so pairs of one
  // condition are adjacent with the then-pairs first.
  std::sort(pairs.begin(), pairs.end(), [](const auto& p, const auto& q) {
    if (lglabs(p.first) != lglabs(q.first)) return lglabs(p.first) < lglabs(q.first);
    if (p.first != q.first) return p.first < q.first;
    return p.second < q.second;
  });
  CgrWork* cw = lgl->cgr;
  for (size_t i = 0; i < pairs.count();) {
    size_t j = i;
    const int v = lglabs(pairs[i].first);
    while (j < pairs.count() && lglabs(pairs[j].first) == v) j++;
    // Negative first literals sort first: pairs (-v, t') then (v, e').
    for (size_t p = i; p < j && pairs[p].first < 0; p++)
      for (size_t q = i; q < j; q++) {
        if (pairs[q].first < 0) continue;
        if (!lglcgestep(lgl)) return 0;
        int c = lglcgrepr(lgl, v);
        // Example: pairs (-4, 7) and (4, -9) give condition 4, then-value -7 and else-value 9,
        // each taken through representatives.
        int t = lglcgrepr(lgl, -pairs[p].second), e = lglcgrepr(lgl, -pairs[q].second);
        // Both branches agree, so a equals t. A conflict ends the scan with lgl->mt set and 1
        // returned, because callers read mt.
        if (t == e) {
          if (lglcgmergelhsrhs(lgl, a, t)) {
            lgl->mt = 1;
            return 1;
          }
          if (lgl->mt) return 1;
          continue;
        }
        if (t == -e) continue;
        int out = lglcgrepr(lgl, a);
        if (lglabs(out) == 1) return 1;
        // Normalizes to a positive output and condition: negating the output negates both
        // branches, and negating the condition swaps them.
        if (out < 0) out = -out, t = -t, e = -e;
        if (c < 0) c = -c, std::swap(t, e);
        bool dup = false;
        const Stk* list = cw->gates + out;
        // An ITE with the same output, condition and branches under current representatives is not
        // added again.
        for (const int* g = list->start; g < list->top && !dup; g++) {
          const Gat* h = cw->gtab + *g;
          dup = h->lhs && lglgtag(h) == ITETAG && lglcgrepr(lgl, h->lhs) == out &&
                lglcgrepr(lgl, h->in.lits[0]) == c && lglcgrepr(lgl, h->in.lits[1]) == t &&
                lglcgrepr(lgl, h->in.lits[2]) == e;
        }
        if (dup) continue;
        // The gate is made with size 2, and its three input slots hold condition, then and else.
        Gat* g = lglnewgate(lgl, ITETAG, out, 2);
        g->in.lits[0] = c;
        g->in.lits[1] = t;
        g->in.lits[2] = e;
        int gidx = cw->ngates - 1;
        lglcgreg(lgl, c, gidx);
        lglcgreg(lgl, t, gidx);
        lglcgreg(lgl, e, gidx);
        lglcgcount(lgl, ITETAG);
      }
    i = j;
  }
  return 1;
}

// Runs the extractions on both signs of variable idx: ANDs first, then XORs, then ITEs. Returns 0
// only when the step limit or termination stops it without an empty clause. A conflict and a
// skipped variable (not free, assigned, or marked PASSCGR) give 1.
int lglcgextractidx(LGL* lgl, int idx) {
  const AVar* av = lgl->avars + idx;
  if (av->type != FREEVAR || lglval(lgl, idx) || (av->passes & PASSCGR)) return 1;
  if (lgl->stats->cgr.esteps >= lgl->cgr->elim || lglterminate(lgl)) return 0;
  if (lgl->mt) return 1;
  const Opts* o = lgl->opts;
  for (int sign = 1; sign >= -1; sign -= 2)
    if (o->cgrextand.val) {
      if (!lglcgextractands(lgl, sign * idx)) return lgl->mt ? 1 : 0;
      if (lgl->mt) return 1;
    }
  for (int sign = 1; sign >= -1; sign -= 2) {
    if (!lglcgextractxors(lgl, sign * idx)) return lgl->mt ? 1 : 0;
    if (lgl->mt) return 1;
  }
  for (int sign = 1; sign >= -1; sign -= 2)
    if (o->cgrextite.val) {
      if (!lglcgextractites(lgl, sign * idx)) return lgl->mt ? 1 : 0;
      if (lgl->mt) return 1;
    }
  return 1;
}

}  // namespace LingelingALA

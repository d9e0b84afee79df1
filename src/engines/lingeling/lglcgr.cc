// Congruence closure pass: gates are extracted, gates of one kind over equal
// inputs get equivalent outputs, gates with constant or repeated inputs are
// simplified, and the clauses are rewritten over the representatives found.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <climits>

namespace LingelingALA {

namespace {

// Counts the variables still active: all indices minus the two lowest, which every loop here skips
// by starting at 2, and minus the fixed, eliminated and equivalent ones. Gives 0 when there are no
// variables.
int lglcgactive(LGL* lgl) {
  if (!lgl->nvars) return 0;
  const Stats* s = lgl->stats;
  return lgl->nvars - 2 - s->fixed.current - s->elm.eliminated - s->equiv.current;
}

// Percentage guarded against a zero or negative denominator, e.g. a = 3, b = 12 gives 25 and b = 0
// gives 0.
double lglcgpct(double a, double b) { return b > 0 ? 100.0 * a / b : 0; }

// True only for a variable of type FREEVAR that has no value assigned yet.
bool lglcgfree(LGL* lgl, int idx) {
  return lgl->avars[idx].type == FREEVAR && !lglval(lgl, idx);
}

// Bumps both the counters of this run (in the CgrWork) and the overall statistics. A tag other
// than AND, XOR or ITE only counts towards the total.
void lglcgcountsimp(LGL* lgl, int tag) {
  CgrWork* cw = lgl->cgr;
  Stats* s = lgl->stats;
  cw->simplified.all++, s->cgr.simplified.all++;
  if (tag == ANDTAG) cw->simplified.ands++, s->cgr.simplified.ands++;
  if (tag == XORTAG) cw->simplified.xors++, s->cgr.simplified.xors++;
  if (tag == ITETAG) cw->simplified.ites++, s->cgr.simplified.ites++;
}

// Same double counting as for simplifications, here for gates whose outputs were merged by a
// match.
void lglcgcountmatch(LGL* lgl, int tag) {
  CgrWork* cw = lgl->cgr;
  Stats* s = lgl->stats;
  cw->matched.all++, s->cgr.matched.all++;
  if (tag == ANDTAG) cw->matched.ands++, s->cgr.matched.ands++;
  if (tag == XORTAG) cw->matched.xors++, s->cgr.matched.xors++;
  if (tag == ITETAG) cw->matched.ites++, s->cgr.matched.ites++;
}

// The inputs of a gate with more than two inputs (the base clause without
// the output's variable).
template <typename Fun>
void lglcgbiginputs(const Gat* g, Fun fun) {
  // The base clause ends at a 0 literal. Both polarities of the output variable are skipped, so
  // only the input literals reach fun.
  for (const int* p = g->in.big.cls; *p; p++)
    if (lglabs(*p) != lglabs(g->in.big.olhs)) fun(*p);
}

// Kills the gate (counted as simplified) and makes o equal to l.
int lglcgeq(LGL* lgl, Gat* g, int o, int l) {
  // Setting lhs to 0 is what lglsimpgate and lglcgrlit read as a dead gate. A failing merge makes
  // the formula inconsistent. Always returns 1, so callers restart on the changed representatives.
  lglcgcountsimp(lgl, lglgtag(g));
  g->lhs = 0;
  if (lglcgmergelhsrhs(lgl, o, l)) lgl->mt = 1;
  return 1;
}

// Kills the gate and replaces it by o = AND(-x, -y), folding constants and
// repeated conjuncts.
int lglcgandgate(LGL* lgl, Gat* g, int o, int x, int y) {
  // Conjuncts are the negated arguments, with 1 for true and -1 for false. For example, x = 5 and
  // y = -5 give p = -5 and q = 5, a complementary pair, so o becomes false (-1).
  int p = -x, q = -y;
  if (p == -1 || q == -1 || p == -q) return lglcgeq(lgl, g, o, -1);
  if (p == 1 && q == 1) return lglcgeq(lgl, g, o, 1);
  if (p == 1) return lglcgeq(lgl, g, o, q);
  if (q == 1 || p == q) return lglcgeq(lgl, g, o, p);
  lglcgcountsimp(lgl, lglgtag(g));
  g->lhs = 0;
  // Binary AND gates keep the negated conjuncts as inputs (lglsimpgate reads conjunct
  // -in.lits[k]), so x and y are passed unchanged.
  lglnewbingate(lgl, ANDTAG, o, x, y);
  return 1;
}

// Kills the gate and replaces it by the XOR gate o = NOT (x XOR y).
int lglcgxorgate(LGL* lgl, Gat* g, int o, int x, int y) {
  // Only the gate kind changes here. No constants are folded, so callers use this just when
  // neither input is constant.
  lglcgcountsimp(lgl, lglgtag(g));
  g->lhs = 0;
  lglnewbingate(lgl, XORTAG, o, x, y);
  return 1;
}

}  // namespace

// Rewrites the gate when the representatives of its inputs make its output constant or equal to
// one input. Returns 1 whenever the gate was killed or replaced, so callers must rescan; returns 0
// for a dead gate, an inconsistent formula or no change. A binary AND with two equal conjuncts is
// not folded here.
int lglsimpgate(LGL* lgl, Gat* g) {
  if (!g->lhs || lgl->mt) return 0;
  const int tag = lglgtag(g), size = lglgsize(g);
  const int out = g->lhs;
  if (tag == ANDTAG && size == 2) {
    int p = lglcgrepr(lgl, -g->in.lits[0]), q = lglcgrepr(lgl, -g->in.lits[1]);
    if (p == 1 && q == 1) return lglcgeq(lgl, g, out, 1);
    if (p == -1 || q == -1 || p == -q) return lglcgeq(lgl, g, out, -1);
    if (p == 1) return lglcgeq(lgl, g, out, q);
    if (q == 1) return lglcgeq(lgl, g, out, p);
    return 0;
  }
  // A large AND gate collects the non-constant conjunct representatives, and a false conjunct sets
  // f. Bits 1 and 2 mark the positive and negative polarity. Finding the opposite bit already set
  // means a complementary pair, so the output is false. left counts distinct conjuncts: a, a, b
  // gives 2 and the gate stays, while a, a gives 1 and the output becomes a.
  if (tag == ANDTAG) {
    ScopedStk conj(lgl);
    bool f = false;
    lglcgbiginputs(g, [&](int in) {
      int c = lglcgrepr(lgl, -in);
      if (c == -1) f = true;
      if (lglabs(c) > 1) lglpushstk(lgl, &conj, c);
    });
    int left = 0, last = 0;
    for (const int* p = conj.start; p < conj.top; p++) {
      const int c = *p;
      int& mark = lglavar(lgl, c)->mark;
      int bit = c > 0 ? 1 : 2;
      if (mark & (3 - bit)) f = true;
      if (!(mark & bit)) left++, last = c;
      mark |= bit;
    }
    // The marks are cleared before any return because the mark field is shared with other passes
    // and must be zero again afterwards.
    for (const int* p = conj.start; p < conj.top; p++) lglavar(lgl, *p)->mark = 0;
    if (f) return lglcgeq(lgl, g, out, -1);
    if (!left) return lglcgeq(lgl, g, out, 1);
    if (left == 1) return lglcgeq(lgl, g, out, last);
    return 0;
  }
  // A binary XOR is left alone. A large XOR is folded only when every input is constant. parity
  // starts at 1 and flips on each true input: no true input gives output 1, one true input gives
  // -1, two give 1.
  if (tag == XORTAG) {
    if (size == 2) return 0;
    bool all = true;
    int parity = 1;
    lglcgbiginputs(g, [&](int in) {
      int r = lglcgrepr(lgl, in);
      if (lglabs(r) > 1) all = false;
      if (r == 1) parity ^= 1;
    });
    if (!all) return 0;
    return lglcgeq(lgl, g, out, parity ? 1 : -1);
  }
  // ITE with condition c, then-branch t and else-branch e, all as representatives. These cases
  // make the output equal to a branch, to the condition or to its negation.
  int c = lglcgrepr(lgl, g->in.lits[0]), t = lglcgrepr(lgl, g->in.lits[1]),
      e = lglcgrepr(lgl, g->in.lits[2]);
  if (t == e) return lglcgeq(lgl, g, out, t);
  if (c == 1) return lglcgeq(lgl, g, out, t);
  if (c == -1) return lglcgeq(lgl, g, out, e);
  if (t == 1 && e == -1) return lglcgeq(lgl, g, out, c);
  if (t == -1 && e == 1) return lglcgeq(lgl, g, out, -c);
  // If the output is already constant, the gate is kept. Otherwise the remaining shapes become
  // binary gates. For example, e == c or e == -1 leaves c AND t, passed as the negations -c and
  // -t.
  const int o = lglcgrepr(lgl, out);
  if (lglabs(o) == 1) return 0;
  if (c == e || e == -1) return lglcgandgate(lgl, g, o, -c, -t);
  if (c == t || t == 1) return lglcgandgate(lgl, g, -o, c, e);
  if (e == 1 || e == -c) return lglcgandgate(lgl, g, -o, -c, t);
  if (t == -e) return lglcgxorgate(lgl, g, o, c, t);
  if (t == -1 || c == -t) return lglcgandgate(lgl, g, o, c, -e);
  return 0;
}

// Compares the sets of distinct non-constant conjunct representatives of two large AND gates. Pass
// one marks the conjuncts of g1 with bits 1 and 2 and counts them in d1. Pass two requires every
// conjunct of g2 to be marked and counts distinct ones with bits 4 and 8 in d2. Subset plus equal
// counts means the sets are equal, e.g. {a, b} against a, a, b gives d1 = d2 = 2. Only variables
// marked first go onto the marked stack, which is enough to clear every bit.
int lglmatchlrgandaux(LGL* lgl, Gat* g1, Gat* g2) {
  ScopedStk marked(lgl);
  int d1 = 0, d2 = 0;
  bool res = true;
  lglcgbiginputs(g1, [&](int in) {
    int c = lglcgrepr(lgl, -in);
    if (lglabs(c) == 1) return;
    int& mark = lglavar(lgl, c)->mark;
    int bit = c > 0 ? 1 : 2;
    if (!mark) lglpushstk(lgl, &marked, c);
    if (!(mark & bit)) d1++;
    mark |= bit;
  });
  lglcgbiginputs(g2, [&](int in) {
    if (!res) return;
    int c = lglcgrepr(lgl, -in);
    if (lglabs(c) == 1) return;
    int& mark = lglavar(lgl, c)->mark;
    int bit = c > 0 ? 1 : 2;
    if (!(mark & bit)) {
      res = false;
      return;
    }
    if (!(mark & (bit << 2))) d2++;
    mark |= bit << 2;
  });
  for (const int* p = marked.start; p < marked.top; p++) lglavar(lgl, *p)->mark = 0;
  return res && d1 == d2;
}

namespace {

// The sort key of a gate (see lglcgrlit).
int lglcgkey(LGL* lgl, const Gat* g) {
  const int tag = lglgtag(g), size = lglgsize(g);
  if (tag == ITETAG) return lglabs(lglcgrepr(lgl, g->in.lits[0]));
  int best = INT_MAX;
  auto consider = [&](int in) {
    int r = lglcgrepr(lgl, in);
    if (lglabs(r) == 1) return;
    if (best == INT_MAX || lglabs(r) < lglabs(best) || (lglabs(r) == lglabs(best) && r < best))
      best = r;
  };
  if (size == 2) {
    consider(g->in.lits[0]);
    consider(g->in.lits[1]);
  } else {
    lglcgbiginputs(g, consider);
  }
  if (tag == XORTAG && best != INT_MAX) best = lglabs(best);
  return best;
}

// The parity of a list of XOR inputs toggled into the marks: negations and
// true constants count; each non-constant variable toggles its mark.
int lglcgxortoggle(LGL* lgl, int in, Stk* touched) {
  // A variable's mark goes 0, 1, 2, 1, 2 as it occurs 1, 2, 3, 4 times: 1 means an odd count, 2 an
  // even but nonzero count. The return value adds a negative literal or a true constant to the
  // parity. For example, a in one gate and -a in the other ends with mark 2 and parity 1, which
  // means opposite outputs.
  int r = lglcgrepr(lgl, in);
  if (lglabs(r) == 1) return r == 1;
  int& mark = lglavar(lgl, r)->mark;
  if (!mark) lglpushstk(lgl, touched, lglabs(r));
  mark ^= 1;
  if (!mark) mark = 2;  // cancelled, but still remembered as touched
  else if (mark == 3) mark = 1;
  return r < 0;
}

// Whether the two gates (same tag and size, simplified) have equivalent
// outputs: 1 equal, -1 opposite, 0 no match.
int lglcgmatch(LGL* lgl, Gat* g1, Gat* g2) {
  // ITE gates match with equal conditions and equal or negated branches, or with complementary
  // conditions and swapped branches. Binary AND gates need the same unordered pair and never give
  // -1. Binary XOR gates need the same variable pair, and the sign parity decides the result: (a,
  // b) against (-a, b) gives -1.
  const int tag = lglgtag(g1), size = lglgsize(g1);
  if (tag == ITETAG) {
    int c1 = lglcgrepr(lgl, g1->in.lits[0]), t1 = lglcgrepr(lgl, g1->in.lits[1]),
        e1 = lglcgrepr(lgl, g1->in.lits[2]);
    int c2 = lglcgrepr(lgl, g2->in.lits[0]), t2 = lglcgrepr(lgl, g2->in.lits[1]),
        e2 = lglcgrepr(lgl, g2->in.lits[2]);
    if (c1 == c2) {
      if (t1 == t2 && e1 == e2) return 1;
      if (t1 == -t2 && e1 == -e2) return -1;
    } else if (c1 == -c2) {
      if (t1 == e2 && e1 == t2) return 1;
      if (t1 == -e2 && e1 == -t2) return -1;
    }
    return 0;
  }
  if (size == 2) {
    int a1 = lglcgrepr(lgl, g1->in.lits[0]), b1 = lglcgrepr(lgl, g1->in.lits[1]);
    int a2 = lglcgrepr(lgl, g2->in.lits[0]), b2 = lglcgrepr(lgl, g2->in.lits[1]);
    if (tag == ANDTAG) return (a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2);
    int parity = (a1 < 0) ^ (b1 < 0) ^ (a2 < 0) ^ (b2 < 0);
    a1 = lglabs(a1), b1 = lglabs(b1), a2 = lglabs(a2), b2 = lglabs(b2);
    if (!((a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2))) return 0;
    return parity ? -1 : 1;
  }
  if (tag == ANDTAG) return lglmatchlrgandaux(lgl, g1, g2);
  // For large XOR gates, every variable must occur an even number of times over both gates (no
  // mark left at 1). The accumulated parity then gives the sign.
  ScopedStk touched(lgl);
  int parity = 0;
  lglcgbiginputs(g1, [&](int in) { parity ^= lglcgxortoggle(lgl, in, &touched); });
  lglcgbiginputs(g2, [&](int in) { parity ^= lglcgxortoggle(lgl, in, &touched); });
  bool cancels = true;
  for (const int* p = touched.start; p < touched.top; p++) {
    if (lgl->avars[*p].mark == 1) cancels = false;
    lgl->avars[*p].mark = 0;
  }
  if (!cancels) return 0;
  return parity ? -1 : 1;
}

// True once the closure step counter has reached the limit set for this run.
bool lglcgclimit(LGL* lgl) { return lgl->stats->cgr.csteps >= lgl->cgr->clim; }

}  // namespace

// Runs congruence closure on the gates listed under idx. Returns 0 only when the formula became
// inconsistent, and 1 otherwise, including when the step limit stops the work. Any simplification
// or merge that changes idx's own representative jumps back to RESTART, which rebuilds the gate
// list from scratch. The loop ends only through return.
int lglcgrlit(LGL* lgl, int lit) {
  CgrWork* cw = lgl->cgr;
  Stats* s = lgl->stats;
  const int idx = lglabs(lit);
  ScopedStk gates(lgl);  // the live gates of idx, sorted by kind and key
  for (;;) {
  RESTART:
    if (lgl->mt) return 0;
    // Nothing is left to do once idx is assigned, not free, or equivalent to a constant.
    if (!lglcgfree(lgl, idx) || lglabs(lglcgrepr(lgl, idx)) == 1) return 1;
    Stk* list = cw->gates + idx;
    // Compacts the stored gate list of idx in place, dropping dead gates (lhs 0), so later calls
    // scan fewer entries.
    int* q = list->start;
    for (const int* p = list->start; p < list->top; p++)
      if (cw->gtab[*p].lhs) *q++ = *p;
    list->top = q;
    gates.top = gates.start;
    for (const int* p = list->start; p < list->top; p++) lglpushstk(lgl, &gates, *p);
    // Every gate is simplified before its key is computed, since keys read the current
    // representatives.
    for (const int* p = gates.start; p < gates.top; p++) {
      if (lglcgclimit(lgl)) return 1;
      s->cgr.csteps++;
      if (lglsimpgate(lgl, cw->gtab + *p)) goto RESTART;
    }
    for (const int* p = gates.start; p < gates.top; p++)
      cw->gtab[*p].key = lglcgkey(lgl, cw->gtab + *p);
    // Sorting by tag, size, key and then index puts repeated gate indices next to each other, so
    // unique removes them. Candidate pairs form contiguous groups.
    std::sort(gates.start, gates.top, [cw](int a, int b) {
      const Gat *g = cw->gtab + a, *h = cw->gtab + b;
      if (lglgtag(g) != lglgtag(h)) return lglgtag(g) < lglgtag(h);
      if (lglgsize(g) != lglgsize(h)) return lglgsize(g) < lglgsize(h);
      if (g->key != h->key) return g->key < h->key;
      return a < b;
    });
    gates.top = std::unique(gates.start, gates.top);
    const int n = lglcntstk(&gates);
    for (int i = 0; i < n;) {
      const Gat* first = cw->gtab + gates.start[i];
      int j = i + 1;
      while (j < n) {
        const Gat* g = cw->gtab + gates.start[j];
        if (lglgtag(g) != lglgtag(first) || lglgsize(g) != lglgsize(first) || g->key != first->key)
          break;
        j++;
      }
      for (int a = i; a < j; a++)
        for (int b = a + 1; b < j; b++) {
          if (lglcgclimit(lgl)) return 1;
          s->cgr.csteps++;
          Gat* g1 = cw->gtab + gates.start[a];
          // Once g1 is dead or its output is constant, it can match nothing more, so the rest of
          // its row is skipped.
          if (!g1->lhs || lglabs(lglcgrepr(lgl, g1->lhs)) == 1) break;
          Gat* g2 = cw->gtab + gates.start[b];
          if (!g2->lhs || lglabs(lglcgrepr(lgl, g2->lhs)) == 1) continue;
          // Both gates are simplified again right before matching, because earlier merges in this
          // group may have changed their inputs.
          if (lglsimpgate(lgl, g2)) goto RESTART;
          g1 = cw->gtab + gates.start[a];
          if (lglsimpgate(lgl, g1)) goto RESTART;
          g1 = cw->gtab + gates.start[a];
          g2 = cw->gtab + gates.start[b];
          int sign = lglcgmatch(lgl, g1, g2);
          if (!sign) continue;
          int w = lglcgrepr(lgl, g1->lhs), u = lglcgrepr(lgl, g2->lhs);
          // Outputs already equal in the right sign need no merge. Outputs that are already
          // opposite while the gates match are a contradiction.
          if (w == sign * u) continue;
          if (w == -sign * u) {
            lgl->mt = 1;
            return 0;
          }
          lglcgcountmatch(lgl, lglgtag(g1));
          lglcgmerge(lgl, w, sign * u);
          // A merge involving idx changes what idx's gates look like, so the scan starts over.
          if (lglabs(w) == idx || lglabs(u) == idx) goto RESTART;
        }
      i = j;
    }
    return 1;
  }
}

namespace {

// Visits the indices 0 to L-1 in the order given by lglrandomwalk (start plus repeated step, taken
// modulo L), skipping indices 0 and 1. It stops when extraction returns 0, the formula becomes
// inconsistent, or the walk is back at start. Then the run's extraction statistics are printed.
void lglcgrextract(LGL* lgl, int run) {
  CgrWork* cw = lgl->cgr;
  unsigned L = (unsigned)std::max(lgl->nvars, 2), start, step;
  lglrandomwalk(lgl, L, &start, &step);
  unsigned q = start;
  do {
    if (q >= 2 && (!lglcgextractidx(lgl, (int)q) || lgl->mt)) break;
    q += step;
    if (q >= L) q -= L;
  } while (q != start);
  int withgates = 0;
  for (int idx = 2; idx < lgl->nvars; idx++)
    if (lgl->avars[idx].passes & PASSHASGATE) withgates++;
  const double gates = cw->extracted.gates;
  if (cw->extracted.units) lglprt(lgl, 2, "[extract-%d] extracted %d units", run, cw->extracted.units);
  if (cw->extracted.eqs)
    lglprt(lgl, 2, "[extract-%d] extracted %d equivalences", run, cw->extracted.eqs);
  if (cw->extracted.gates)
    lglprt(lgl, 2, "[extract-%d] extracted %d gates for %d variables %.0f%%", run,
           cw->extracted.gates, withgates, lglcgpct(withgates, lglcgactive(lgl)));
  if (cw->extracted.ands)
    lglprt(lgl, 2, "[extract-%d] %d and gates %.0f%% of all extracted gates", run,
           cw->extracted.ands, lglcgpct(cw->extracted.ands, gates));
  if (cw->extracted.xors)
    lglprt(lgl, 2, "[extract-%d] %d xor gates %.0f%% of all extracted gates", run,
           cw->extracted.xors, lglcgpct(cw->extracted.xors, gates));
  if (cw->extracted.ites)
    lglprt(lgl, 2, "[extract-%d] %d ite gates %.0f%% of all extracted gates", run,
           cw->extracted.ites, lglcgpct(cw->extracted.ites, gates));
}

// Takes variables from the work queue and closes both polarities of each until a termination
// request, the step limit, an empty queue or an inconsistent formula. The negative polarity is
// skipped if the positive one used up the budget.
void lglcgrclose(LGL* lgl, int run) {
  CgrWork* cw = lgl->cgr;
  while (!lgl->mt) {
    if (lglterminate(lgl)) break;
    if (lglcgclimit(lgl)) break;
    int v = lglwrknext(lgl);
    if (!v) break;
    if (!lglcgrlit(lgl, v) || lgl->mt) break;
    if (!lglcgclimit(lgl) && (!lglcgrlit(lgl, -v) || lgl->mt)) break;
  }
  const double matched = cw->matched.all;
  if (cw->simplified.all)
    lglprt(lgl, 2, "[closure-%d] simplified %d gates", run, cw->simplified.all);
  if (cw->simplified.ands)
    lglprt(lgl, 2, "[closure-%d] simplified %d and gates", run, cw->simplified.ands);
  if (cw->simplified.xors)
    lglprt(lgl, 2, "[closure-%d] simplified %d xor gates", run, cw->simplified.xors);
  if (cw->simplified.ites)
    lglprt(lgl, 2, "[closure-%d] simplified %d ite gates", run, cw->simplified.ites);
  if (cw->matched.all) lglprt(lgl, 2, "[closure-%d] matched %d gates", run, cw->matched.all);
  if (cw->matched.ands)
    lglprt(lgl, 2, "[closure-%d] matched %d and gates %.0f%%", run, cw->matched.ands,
           lglcgpct(cw->matched.ands, matched));
  if (cw->matched.xors)
    lglprt(lgl, 2, "[closure-%d] matched %d xor gates %.0f%%", run, cw->matched.xors,
           lglcgpct(cw->matched.xors, matched));
  if (cw->matched.ites)
    lglprt(lgl, 2, "[closure-%d] matched %d ite gates %.0f%%", run, cw->matched.ites,
           lglcgpct(cw->matched.ites, matched));
}

// Closure-done marks: every variable, less those still queued.
void lglcgrmarkdone(LGL* lgl) {
  for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes |= PASSCGR;
  WorkQ* q = lgl->wrk;
  // Entries from head onward are still queued, and zero entries are skipped.
  for (int i = q->head; i < lglcntstk(&q->queue); i++) {
    int key = q->queue.start[i];
    if (key) lgl->avars[lglabs(key)].passes &= ~PASSCGR;
  }
}

// The per-variable gate lists were allocated with lgl->nvars entries, so this must run before
// lglsparse changes that count.
void lglcgrfree(LGL* lgl) {
  CgrWork* cw = lgl->cgr;
  for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes &= ~PASSHASGATE;
  if (cw->gates) {
    for (int idx = 0; idx < lgl->nvars; idx++) lglrelstk(lgl, cw->gates + idx);
    lgldel(lgl, cw->gates, (size_t)lgl->nvars * sizeof(Stk));
    cw->gates = nullptr;
  }
  lgldel(lgl, cw->gtab, (size_t)cw->szgtab * sizeof(Gat));
  cw->gtab = nullptr;
  cw->szgtab = cw->ngates = 0;
}

// Variables whose representative is a constant become top-level units, then
// every clause is rewritten over the representatives (the cleaning repeats
// until no unit is left to apply) and the variables are renumbered.
void lglcgrrewrite(LGL* lgl) {
  CgrWork* cw = lgl->cgr;
  for (int idx = 2; idx < lgl->nvars && !lgl->mt; idx++) {
    // lglptrjmp follows the representative chain to its end. A result of ±1 means the variable
    // equals a constant.
    int r = lglptrjmp(lgl->repr, idx);
    if (lglabs(r) != 1) continue;
    int lit = r > 0 ? idx : -idx;
    int val = lglval(lgl, lit);
    // A representative constant that contradicts the variable's current value makes the formula
    // inconsistent.
    if (val < 0) lgl->mt = 1;
    else if (!val && lgl->avars[idx].type == FREEVAR) lglpushstk(lgl, &cw->units, lit);
  }
  if (lgl->mt) return;
  for (const int* p = cw->units.start; p < cw->units.top; p++) lglunit(lgl, *p);
  lgldcpdis(lgl);
  lgldcpcln(lgl);
  lgldcpcon(lgl);
  lglcompact(lgl);
  lglmap(lgl);
  if (lgl->mt) return;
  // A failing propagation of the new units marks the formula empty.
  if (!lglbcp(lgl)) {
    lgl->mt = 1;
    return;
  }
  lglcount(lgl);
  lglgc(lgl);
}

}  // namespace

// Returns 0 exactly when the formula is inconsistent. The pass runs in this order: level 0,
// collection, propagation, extraction, closure, cleanup, rewriting. With no variable above the two
// reserved indices, the pass is skipped.
int lglcgrclsr(LGL* lgl) {
  if (lgl->nvars <= 2) return !lgl->mt;
  lglstart(lgl, &lgl->times->cgrclsr);
  Stats* s = lgl->stats;
  Limits* lim = lgl->limits;
  const Opts* o = lgl->opts;
  const int before = lglcgactive(lgl);
  s->cgr.count++;
  const int run = s->cgr.count;
  lgl->simp++;
  lgl->cgrclsring = 1;
  CgrWork* cw = (CgrWork*)lglnew(lgl, sizeof(CgrWork));
  lgl->cgr = cw;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lglgc(lgl);
  if (!lgl->mt && !lglbcp(lgl)) lgl->mt = 1;  // extraction reads a propagated formula
  if (!lgl->mt) {
    if (!lgl->frozen) lglfreezer(lgl);
    lgldense(lgl);
    const int nvars = lgl->nvars;
    lgl->repr = (int*)lglnew(lgl, (size_t)nvars * sizeof(int));
    int64_t budget = lglpasslimit(lgl, "cgrclsr", run, o->cgreleff.val, o->cgrmineff.val,
                                  o->cgrmaxeff.val, lim->cgr.pen, s->irr.lits.cur / 2, 0, 0,
                                  LIMTXT_PENALTY);
    // Extraction and closure have separate step limits. Closure gets twice the budget on top of
    // the current count.
    cw->elim = s->cgr.esteps + budget;
    // The check saturates the limit at INT64_MAX instead of overflowing. For example, budget 1000
    // and csteps 5000 give clim 7000.
    cw->clim = budget > INT64_MAX / 2 - s->cgr.csteps ? INT64_MAX : s->cgr.csteps + 2 * budget;
    lim->cgr.steps = cw->clim;
    int unmarked = 0, marked = 0;
    for (int idx = 2; idx < nvars; idx++)
      if (lglcgfree(lgl, idx)) (lgl->avars[idx].passes & PASSCGR) ? marked++ : unmarked++;
    // When no free variable is unmarked, every PASSCGR mark is cleared so this run can schedule
    // all variables again.
    if (unmarked && marked) {
      lglprt(lgl, 1, "[cgrclsr-%d] %d schedulable variables %.0f%%", run, unmarked,
             lglcgpct(unmarked, before));
    } else {
      if (!unmarked)
        for (int idx = 2; idx < nvars; idx++) lgl->avars[idx].passes &= ~PASSCGR;
      lglprt(lgl, 1, "[cgrclsr-%d] all %d free variables schedulable", run, unmarked + marked);
    }
    lglwrkinit(lgl, 1, 1);
    lgl->donotsched = 1;
    lglrandidxtrav(lgl);
    lgl->donotsched = 0;
    // The gate lists are sized after lgldense, and extraction must fill them before closure reads
    // them.
    cw->gates = (Stk*)lglnew(lgl, (size_t)nvars * sizeof(Stk));
    lglcgrextract(lgl, run);
    if (!lgl->mt) lglcgrclose(lgl, run);
    lglcgrmarkdone(lgl);
    lglwrkreset(lgl);
    lglcgrfree(lgl);
    lglsparse(lgl);
    if (!lgl->mt) lglcgrrewrite(lgl);
  }
  lglrelstk(lgl, &cw->units);
  if (lgl->repr) {
    lgldel(lgl, lgl->repr, (size_t)lgl->nvars * sizeof(int));
    lgl->repr = nullptr;
  }
  const int after = lglcgactive(lgl);
  // Clamped to zero so the penalty update and the report never see a negative count.
  const int removed = before > after ? before - after : 0;
  lglupdpen(&lim->cgr.pen, removed > 0);
  lgldel(lgl, cw, sizeof(CgrWork));
  lgl->cgr = nullptr;
  lgl->simp--;
  lgl->cgrclsring = 0;
  int unmarked = 0, marked = 0;
  for (int idx = 2; idx < lgl->nvars; idx++)
    if (lglcgfree(lgl, idx)) (lgl->avars[idx].passes & PASSCGR) ? marked++ : unmarked++;
  // Once no free variable is left unmarked, the marks are cleared so the next run again starts
  // with all variables.
  if (unmarked) {
    lglprt(lgl, 1, "[cgrclsr-%d] %d variables remain %.0f%% (%d retained)", run, unmarked,
           lglcgpct(unmarked, after), marked);
  } else {
    lglprt(lgl, 1, "[cgrclsr-%d] fully completed congruence closure", run);
    for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes &= ~PASSCGR;
  }
  lglprt(lgl, removed ? 1 : 2, "[cgrclsr-%d] removed %d variables", run, removed);
  // Reported at level 1 only when variables were removed, and at level 2 otherwise.
  lglrep(lgl, removed ? 1 : 2, 'C');
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

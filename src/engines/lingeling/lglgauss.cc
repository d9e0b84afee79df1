// Gaussian elimination: XOR constraints are extracted from their clauses,
// variables are eliminated among them, and the resulting units, binary
// equivalences and ternary XORs are exported as irredundant clauses.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>

namespace LingelingALA {

namespace {

Gauss* lglgs(LGL* lgl) { return lgl->gauss; }

// The run number is the count of Gaussian passes started so far.
int lglgaussrun(LGL* lgl) { return (int)lgl->stats->gauss.extractions; }

// A saturating sum: steps 10 and limit INT64_MAX give INT64_MAX instead of overflowing.
int64_t lglgaussadd(int64_t steps, int64_t limit) {
  return steps > INT64_MAX - limit ? INT64_MAX : steps + limit;
}

// Whether the literal carries the mark of its sign.
bool lglgaussmarked(LGL* lgl, int lit) { return lglavar(lgl, lit)->mark == lglsgn(lit); }

// Searches the watches of the least watched literal of the marked clause for
// a clause all of whose literals are marked (one extraction step per watch).
bool lglgaussfind(LGL* lgl, const int* cls, int n) {
  Stats* s = lgl->stats;
  Gauss* g = lglgs(lgl);
  // The literal with the fewest watches (plus occurrences when lgl->evars is set) gives the
  // shortest scan, and ties keep the earlier literal. Every literal of cls is marked, so binary
  // and ternary watches need only their other literals checked.
  int best = 0, bestcount = INT_MAX;
  for (int j = 0; j < n; j++) {
    const int lit = cls[j];
    int count = lglhts(lgl, lit)->count;
    if (lgl->evars) count += lglocc(lgl, lit);
    if (count < bestcount) best = lit, bestcount = count;
  }
  HTS* hts = lglhts(lgl, best);
  const int* w = lglhts2wchs(lgl, hts);
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    // The step limit also returns false, so callers test the limit to tell the two cases apart.
    if (s->gauss.extrsteps >= g->extrlim) return false;
    s->gauss.extrsteps++;
    const int tag = w[i] & MASKCS;
    if (tag == BINCS) {
      if (lglgaussmarked(lgl, w[i] >> 4)) return true;
    } else if (tag == TRNCS) {
      if (lglgaussmarked(lgl, w[i] >> 4) && lglgaussmarked(lgl, w[i + 1])) return true;
    } else if (tag == OCCS) {
      // Irredundant large clauses through their occurrences (their watches
      // name the same clauses).
      bool all = true;
      for (const int* p = lglidx2lits(lgl, 0, w[i] >> 4); all && *p; p++)
        all = lglgaussmarked(lgl, *p);
      if (all) return true;
    }
  }
  return false;
}

// Appends the variable to the elimination order when it occurs in an XOR.
int lglgaussorderidx(LGL* lgl, int idx) {
  Gauss* g = lglgs(lgl);
  // Variables without XOR occurrences stay out of the order. The result is always 1.
  if (!lglmtstk(&g->occs[idx])) lglpushstk(lgl, &g->order, idx);
  return 1;
}

// Removes every entry equal to pos from the variable's list and keeps the rest in order.
void lglgaussrmocc(LGL* lgl, int idx, int pos) {
  Stk* occs = lglgs(lgl)->occs + idx;
  int* q = occs->start;
  for (int* p = occs->start; p < occs->top; p++)
    if (*p != pos) *q++ = *p;
  occs->top = q;
}

// Squeezes deleted XORs out of the stack (occurrences disconnected).
void lglgaussgc(LGL* lgl) {
  // XORs are stored flat as variable indices above 1 followed by a parity of 0 or 1, with deleted
  // slots set to REMOVEDXOR. Compaction moves positions, so the occurrence lists are dropped
  // before and rebuilt after.
  Gauss* g = lglgs(lgl);
  Stats* s = lgl->stats;
  s->gauss.gcs++;
  lglprt(lgl, 2, "[gauss-%d] collecting %d garbage out of %d", lglgaussrun(lgl), g->garbage,
         lglcntstk(&g->xors));
  lglgaussdisconnect(lgl);
  int* q = g->xors.start;
  for (const int* p = g->xors.start; p < g->xors.top; p++)
    if (*p != REMOVEDXOR) *q++ = *p;
  g->xors.top = q;
  lglshrstk(lgl, &g->xors, lglcntstk(&g->xors));
  lglgaussconnect(lgl);
  g->garbage = 0;
}

// Replaces the XOR at position xpos by its sum with the pivot (given by its
// variables and parity). Returns false when the sum is an empty XOR of
// parity 1.
bool lglgaussaddpivot(LGL* lgl, int xpos, const Stk* pvars, int pparity) {
  // Marks toggled once per summand make variables in both XORs cancel. XOR {3, 5} with parity 1
  // plus pivot {5, 7} with parity 0 gives {3, 7} with parity 1. A non-empty sum is appended at the
  // stack's end with fresh occurrences; an empty one is dropped.
  Gauss* g = lglgs(lgl);
  Stats* s = lgl->stats;
  ScopedStk xvars(lgl), sum(lgl);
  int* x = g->xors.start + xpos;
  int n = 0;
  for (; x[n] > 1; n++) lglpushstk(lgl, &xvars, x[n]);
  const int parity = x[n] ^ pparity;
  const Stk* summands[] = {&xvars, pvars};
  for (const Stk* vars : summands)
    for (const int* v = vars->start; v < vars->top; v++) lgl->avars[*v].mark ^= 1;
  for (int i = 0; i <= n; i++) x[i] = REMOVEDXOR;
  // The n variables and the parity slot become garbage.
  g->garbage += n + 1;
  for (const int* v = xvars.start; v < xvars.top; v++) {
    s->gauss.elimsteps++;
    lglgaussrmocc(lgl, *v, xpos);
  }
  for (const Stk* vars : summands)
    for (const int* v = vars->start; v < vars->top; v++)
      if (lgl->avars[*v].mark) {
        lgl->avars[*v].mark = 0;
        lglpushstk(lgl, &sum, *v);
      }
  for (const Stk* vars : summands)
    for (const int* v = vars->start; v < vars->top; v++) lgl->avars[*v].mark = 0;
  // An empty sum of parity 0 is dropped as true; parity 1 is a contradiction.
  if (lglmtstk(&sum)) return !parity;
  const int pos = lglcntstk(&g->xors);
  for (const int* v = sum.start; v < sum.top; v++) lglpushstk(lgl, &g->xors, *v);
  lglpushstk(lgl, &g->xors, parity);
  s->gauss.elimsteps++;
  for (const int* v = sum.start; v < sum.top; v++) lglpushstk(lgl, &g->occs[*v], pos);
  return true;
}

// Eliminates variables in the order; returns false when terminated.
bool lglgausselim(LGL* lgl) {
  Gauss* g = lglgs(lgl);
  Stats* s = lgl->stats;
  // The remaining order is sorted by current occurrence count, fewest first, before the first
  // pick. It is sorted again after each elimination, since adding pivots changes the counts.
  bool sortdue = true;
  // The pivot's variables (a copy: the sums are pushed onto the XOR stack)
  // and the other XORs of the variable.
  ScopedStk pvars(lgl), others(lgl);
  while (g->next < lglcntstk(&g->order) && s->gauss.elimsteps < g->elimlim && !lgl->mt) {
    if (lglterminate(lgl)) return false;
    if (sortdue) {
      int* start = g->order.start + g->next;
      int* end = g->order.top;
      std::sort(start, end, [&](int a, int b) {
        int ca = lglcntstk(&g->occs[a]), cb = lglcntstk(&g->occs[b]);
        return ca != cb ? ca < cb : a < b;
      });
      const int sorted = (int)(end - start);
      s->gauss.elimsteps += sorted;
      lglprt(lgl, 3, "[gauss-%d] sorted %d remaining variables", lglgaussrun(lgl), sorted);
      sortdue = false;
    }
    const int v = g->order.start[g->next++];
    const int occs = lglcntstk(&g->occs[v]);
    if (!occs) {
      // Status 2 means no XOR left, 1 means a single XOR or eliminated, and 3 means no usable
      // pivot. A non-zero status keeps XORs containing that variable from serving as later pivots.
      g->status[v] = 2;
      continue;
    }
    if (occs == 1) {
      g->status[v] = 1;
      continue;
    }
    // Collects when garbage exceeds half the stack plus 9999, for example more than 24999 slots on
    // a stack of 30000. This happens before occs[v] is read, since collection moves positions.
    if (g->garbage > lglcntstk(&g->xors) / 2 + 9999) lglgaussgc(lgl);
    int pivot = -1, pivotlen = INT_MAX;
    for (const int* p = g->occs[v].start; p < g->occs[v].top; p++) {
      s->gauss.elimsteps++;
      const int* x = g->xors.start + *p;
      bool unprocessed = true;
      int len = 0;
      for (; x[len] > 1; len++)
        if (g->status[x[len]]) unprocessed = false;
      // The pivot is the shortest XOR of v with no already processed variable; ties keep the
      // first.
      if (unprocessed && len < pivotlen) pivot = *p, pivotlen = len;
    }
    if (pivot < 0) {
      g->status[v] = 3;
      continue;
    }
    pvars.top = pvars.start;
    for (int i = 0; i < pivotlen; i++) lglpushstk(lgl, &pvars, g->xors.start[pivot + i]);
    const int pparity = g->xors.start[pivot + pivotlen];
    // others is a copy because each addition removes the old position from the occurrences of v.
    others.top = others.start;
    for (const int* p = g->occs[v].start; p < g->occs[v].top; p++)
      if (*p != pivot) lglpushstk(lgl, &others, *p);
    for (const int* xpos = others.start; xpos < others.top; xpos++)
      if (!lglgaussaddpivot(lgl, *xpos, &pvars, pparity)) {
        lgl->mt = 1;
        break;
      }
    g->status[v] = 1;
    sortdue = true;
  }
  return true;
}

// Adds the irredundant binary clause unless present; 1 when added.
int lglgaussexp2(LGL* lgl, int a, int b) {
  if (lglhasbin(lgl, a, b)) return 0;
  lgl->clause.top = lgl->clause.start;
  lglpushstk(lgl, &lgl->clause, a);
  lglpushstk(lgl, &lgl->clause, b);
  lglpushstk(lgl, &lgl->clause, 0);
  lgladdcls(lgl, 0, 0, 0);
  lgl->clause.top = lgl->clause.start;
  return 1;
}

// Exports the remaining XORs of at most three unassigned variables.
void lglgaussexport(LGL* lgl) {
  Gauss* g = lglgs(lgl);
  Stats* s = lgl->stats;
  lglgaussdisconnect(lgl);
  ScopedStk vars(lgl);
  for (int i = 0; i < lglcntstk(&g->xors) && !lgl->mt;) {
    if (g->xors.start[i] == REMOVEDXOR) {
      i++;
      continue;
    }
    vars.top = vars.start;
    int parity = 0;
    // The closing slot, 0 or 1, is the required parity of the XOR's variables.
    for (;; i++) {
      const int v = g->xors.start[i];
      if (v <= 1) {
        parity ^= v;
        i++;
        break;
      }
      const int val = lglval(lgl, v);
      if (val > 0) parity ^= 1;  // a true variable flips the parity
      if (!val) lglpushstk(lgl, &vars, v);
    }
    const int u = lglcntstk(&vars);
    if (!u) {
      // With all variables assigned, a leftover parity of 1 means the assignment violates the XOR.
      if (parity) lgl->mt = 1;
    } else if (u == 1) {
      // A single variable must equal the parity.
      lglunit(lgl, parity ? vars.start[0] : -vars.start[0]);
      s->gauss.units++;
    } else if (u == 2) {
      // The XOR is d xor c = parity. With parity 1, x = -c and the clauses (-d, -c) and (d, c)
      // make d = -c; with parity 0 they make d = c.
      const int d = vars.start[0], c = vars.start[1], x = parity ? -c : c;
      int added = lglgaussexp2(lgl, -d, x);
      added += lglgaussexp2(lgl, d, -x);
      if (added) s->gauss.binaries++;
    } else if (u == 3 && lgl->opts->gaussexptrn.val) {
      // These are the four clauses with an even number of negations relative to (d, c, y); with
      // parity 1 the first is (d, c, v) for the third variable v. The counter rises once per XOR
      // that added any new clause.
      const int d = vars.start[0], c = vars.start[1], y = parity ? vars.start[2] : -vars.start[2];
      int added = lglgaussexp3(lgl, d, c, y);
      added += lglgaussexp3(lgl, d, -c, -y);
      added += lglgaussexp3(lgl, -d, c, -y);
      added += lglgaussexp3(lgl, -d, -c, y);
      if (added) s->gauss.ternaries++;
    }
  }
  // Propagates the exported units; a conflict marks the formula unsatisfiable.
  if (!lgl->mt && !lglbcp(lgl)) lgl->mt = 1;
}

// The compaction a collection applies to the variables (free and unassigned
// ones keep their order from index 2); 0 for the others. 'map' has one zeroed
// entry per variable.
void lglgaussmapof(LGL* lgl, int* map) {
  // For variables 2 (free), 3 (assigned) and 4 (free) this gives map[2] = 2 and map[4] = 3, while
  // map[3] stays 0.
  int next = 2;
  for (int idx = 2; idx < lgl->nvars; idx++)
    if (!lgl->vals[idx] && lgl->avars[idx].type == FREEVAR) map[idx] = next++;
}

// Renames the XOR variables after a collection renumbered them; an XOR
// with a variable that lost its index is dropped (dropping is sound).
void lglgaussremap(LGL* lgl, const int* map) {
  Gauss* g = lglgs(lgl);
  int* q = g->xors.start;
  const int* p = g->xors.start;
  // Compacts in place, since q never passes p. Each XOR is copied renamed together with its
  // parity, and rewinding q to the XOR's start drops it.
  while (p < g->xors.top) {
    int* start = q;
    bool keep = true;
    for (; *p > 1; p++) {
      int m = map[*p];
      if (!m) keep = false;
      *q++ = m;
    }
    *q++ = *p++;
    if (!keep) q = start;
  }
  g->xors.top = q;
}

}  // namespace

void lglsetgausslim(LGL* lgl) {
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  Gauss* g = lglgs(lgl);
  // The limit is derived from the effort options, the penalty, half the irredundant literal count
  // and the extraction steps so far.
  int64_t lim = lglpasslimit(lgl, "gauss", lglgaussrun(lgl), o->gaussreleff.val,
                             o->gaussmineff.val, o->gaussmaxeff.val, lgl->limits->gauss.pen,
                             s->irr.lits.cur / 2, 0, s->gauss.extrsteps, LIMTXT_PENALTY);
  // The budget left for extraction is also granted to elimination on top of its own step count,
  // saturating at INT64_MAX. A second call before elimination measures that budget from the steps
  // spent by then.
  const int64_t budget = lim == INT64_MAX ? INT64_MAX : lim - s->gauss.extrsteps;
  g->extrlim = lim;
  g->elimlim = lglgaussadd(s->gauss.elimsteps, budget);
  lgl->limits->gauss.steps = lim;
}

// Returns 1 after storing the clause's XOR and 0 when the clause is not one. False literals are
// dropped, and a true one rejects the clause. e is the parity of the negative literals, and the
// stored parity is 1 - e, so (3, -5) with (-3, 5) is stored as variables 3 and 5 with parity 0.
int lglgaussextractxor(LGL* lgl, const int* clause) {
  Gauss* g = lglgs(lgl);
  Stats* s = lgl->stats;
  const int extrall = lgl->opts->gaussextrall.val, maxor = lgl->opts->gaussmaxor.val;
  ScopedStk lits(lgl);
  int e = 0, negs = 0;
  for (const int* p = clause; *p; p++) {
    const int lit = *p, val = lglval(lgl, lit);
    if (val > 0) return 0;
    if (val < 0) continue;
    if (lit < 0) {
      e ^= 1;
      if (++negs > 1 && !extrall) return 0;
    }
    lglpushstk(lgl, &lits, lit);
    if (lglcntstk(&lits) > maxor) return 0;
  }
  const int n = lglcntstk(&lits);
  if (n < 2) return 0;
  // Without gaussextrall, each of an XOR's clauses with one negation negates a different variable.
  // Only the clause negating the largest variable is accepted, so the XOR is not extracted once
  // per such clause.
  if (!extrall && negs == 1) {
    int largest = lits.start[0];
    for (const int* p = lits.start; p < lits.top; p++)
      if (lglabs(*p) > lglabs(largest)) largest = *p;
    if (largest > 0) return 0;
  }
  // Every other clause of the XOR: an even, non-zero number of the
  // positions negated, in decreasing order of the mask of negated ones.
  ScopedArr<int> cls(lgl, (size_t)n);
  // For n = 3 the masks are 6, 5 and 3. A variable occurring twice already carries a mark, which
  // fails the pattern.
  for (unsigned mask = (1u << n) - 1; mask; mask--) {
    if (__builtin_popcount(mask) & 1) continue;
    bool ok = true;
    for (int j = 0; j < n; j++) {
      const int lit = (mask >> j & 1) ? -lits.start[j] : lits.start[j];
      cls[(size_t)j] = lit;
      AVar* av = lglavar(lgl, lit);
      if (av->mark) ok = false;
      else av->mark = lglsgn(lit);
    }
    if (ok) ok = lglgaussfind(lgl, cls.data(), n);
    for (int j = 0; j < n; j++) lglavar(lgl, cls[(size_t)j])->mark = 0;
    // The limit is tested again because lglgaussfind also returns false when it is reached.
    if (!ok || s->gauss.extrsteps >= g->extrlim) return 0;
  }
  // Stored as the absolute variable indices followed by the parity.
  for (const int* p = lits.start; p < lits.top; p++) lglpushstk(lgl, &g->xors, lglabs(*p));
  lglpushstk(lgl, &g->xors, 1 - e);
  s->gauss.extracted++;
  s->gauss.sizesum += n;
  if (n > s->gauss.max) s->gauss.max = n;
  return 1;
}

// With gaussextrall 0 each binary and ternary clause is tried once, from its
// literal of smallest variable index: the other literals' variable indices
// are compared with lit's variable index, whatever the sign of lit.
int lglgaussextractsmallit(LGL* lgl, int lit) {
  // Returns 0 once the extraction limit is reached and 1 otherwise. Satisfied literals and empty
  // watch lists need no work, and large clauses are left to the irredundant scan in lglgauss.
  Gauss* g = lglgs(lgl);
  Stats* s = lgl->stats;
  if (s->gauss.extrsteps >= g->extrlim) return 0;
  if (lglval(lgl, lit) > 0) return 1;
  HTS* hts = lglhts(lgl, lit);
  if (!hts->count) return 1;
  const int extrall = lgl->opts->gaussextrall.val, idx = lglabs(lit);
  const int* w = lglhts2wchs(lgl, hts);
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    if (s->gauss.extrsteps >= g->extrlim) return 0;
    const int tag = w[i] & MASKCS;
    int cls[4] = {lit, 0, 0, 0};
    if (tag == BINCS) {
      cls[1] = w[i] >> 4;
      if (!extrall && lglabs(cls[1]) < idx) continue;
    } else if (tag == TRNCS) {
      cls[1] = w[i] >> 4;
      cls[2] = w[i + 1];
      if (!extrall && (lglabs(cls[1]) < idx || lglabs(cls[2]) < idx)) continue;
    } else {
      continue;
    }
    lglgaussextractxor(lgl, cls);
  }
  return 1;
}

void lglgaussconnect(LGL* lgl) {
  Gauss* g = lglgs(lgl);
  Stats* s = lgl->stats;
  const int nvars = lgl->nvars;
  // Expects no occurrence lists, as after lglgaussdisconnect, and allocates one empty list per
  // variable. Each live XOR's start position goes into the lists of its variables.
  g->occs = (Stk*)lglnew(lgl, (size_t)nvars * sizeof(Stk));
  for (int i = 0; i < nvars; i++) g->occs[i] = Stk{};
  int64_t occurrences = 0;
  for (int i = 0; i < lglcntstk(&g->xors);) {
    if (g->xors.start[i] == REMOVEDXOR) {
      i++;
      continue;
    }
    s->gauss.elimsteps++;
    const int pos = i;
    for (; g->xors.start[i] > 1; i++) {
      lglpushstk(lgl, &g->occs[g->xors.start[i]], pos);
      occurrences++;
    }
    i++;
  }
  int vars = 0;
  for (int idx = 2; idx < nvars; idx++)
    if (!lglmtstk(&g->occs[idx])) vars++;
  lglprt(lgl, 2, "[gauss-%d] connected %lld occurrences of %d variables (average %.1f)",
         lglgaussrun(lgl), (long long)occurrences, vars,
         vars ? (double)occurrences / vars : 0.0);
}

void lglgaussdisconnect(LGL* lgl) {
  Gauss* g = lglgs(lgl);
  // Does nothing when not connected, so repeated calls are harmless.
  if (!g->occs) return;
  const int nvars = lgl->nvars;
  for (int i = 0; i < nvars; i++) lglrelstk(lgl, &g->occs[i]);
  lgldel(lgl, g->occs, (size_t)nvars * sizeof(Stk));
  g->occs = nullptr;
}

int lglgaussexp3(LGL* lgl, int a, int b, int c) {
  if (lglhastrn(lgl, a, b, c)) return 0;
  lgl->clause.top = lgl->clause.start;
  lglpushstk(lgl, &lgl->clause, a);
  lglpushstk(lgl, &lgl->clause, b);
  lglpushstk(lgl, &lgl->clause, c);
  lglpushstk(lgl, &lgl->clause, 0);
  lgladdcls(lgl, 0, 0, 0);
  lgl->clause.top = lgl->clause.start;
  return 1;
}

// Sets up a zeroed Gauss state, backtracks to the top level and collects. It then extracts XORs
// (binaries and ternaries over the literals, large clauses by scanning the irredundant stack),
// eliminates, exports and frees the state. Returns 0 when the formula became unsatisfiable.
int lglgauss(LGL* lgl) {
  Stats* s = lgl->stats;
  lglstart(lgl, &lgl->times->gauss);
  lgl->gaussing = 1;
  lgl->simp++;
  s->gauss.extractions++;
  const int run = lglgaussrun(lgl);
  Gauss* g = (Gauss*)lglnew(lgl, sizeof(Gauss));
  *g = Gauss{};
  lgl->gauss = g;
  lglsetgausslim(lgl);
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lglgc(lgl);
  const int oldunits = s->gauss.units, oldbins = s->gauss.binaries,
            oldtrns = s->gauss.ternaries;
  bool terminated = false;
  if (!lgl->mt) {
    const int64_t oldextracted = s->gauss.extracted, oldsizes = s->gauss.sizesum;
    lgldense(lgl);
    lglrandlitrav(lgl, lglgaussextractsmallit);
    // Each irredundant clause is a zero-terminated run, and REMOVED slots are stepped over one at
    // a time.
    for (int i = 0; i < lglcntstk(&lgl->irr) && s->gauss.extrsteps < g->extrlim;) {
      if (lgl->irr.start[i] == REMOVED) {
        i++;
        continue;
      }
      const int start = i;
      while (lgl->irr.start[i]) i++;
      i++;
      lglgaussextractxor(lgl, lgl->irr.start + start);
    }
    const int64_t extracted = s->gauss.extracted - oldextracted;
    lglprt(lgl, 1, "[gauss-%d] extracted %lld xors of average arity %.1f", run,
           (long long)extracted,
           extracted ? (double)(s->gauss.sizesum - oldsizes) / (double)extracted : 0.0);
    lglsparse(lgl);
    // The collection may renumber the variables the XORs name.
    const int oldnvars = lgl->nvars;
    // The map is taken before lglgc renumbers the variables and applied only when their number
    // changed.
    ScopedArr<int> map(lgl, (size_t)oldnvars);
    lglgaussmapof(lgl, map.data());
    lglgc(lgl);
    if (lgl->nvars != oldnvars) lglgaussremap(lgl, map.data());
    lglshrstk(lgl, &g->xors, lglcntstk(&g->xors));
  }
  if (!lgl->mt && !lglmtstk(&g->xors)) {
    const int nvars = lgl->nvars;
    lglgaussconnect(lgl);
    unsigned pos, step;
    // A random walk over the variable indices seeds the elimination order. Indices 0 and 1 are
    // skipped, and the walk stops on returning to its start.
    lglrandomwalk(lgl, (unsigned)nvars, &pos, &step);
    const unsigned first = pos;
    do {
      if (pos >= 2) lglgaussorderidx(lgl, (int)pos);
      pos = (pos + step) % (unsigned)nvars;
    } while (pos != first);
    g->status = (signed char*)lglnew(lgl, (size_t)nvars);
    for (int i = 0; i < nvars; i++) g->status[i] = 0;
    // Limits are reset so elimination gets its budget from the steps spent by now.
    lglsetgausslim(lgl);
    terminated = !lglgausselim(lgl);
    if (!terminated && !lgl->mt) {
      lglgaussexport(lgl);
      if (!lgl->mt && s->gauss.extrsteps < g->extrlim && s->gauss.elimsteps < g->elimlim)
        lglprt(lgl, 1, "[gauss-%d] fully completed", run);
    }
  }
  lglgaussdisconnect(lgl);
  if (g->status) lgldel(lgl, g->status, (size_t)lgl->nvars);
  lglrelstk(lgl, &g->xors);
  lglrelstk(lgl, &g->order);
  lgldel(lgl, g, sizeof(Gauss));
  lgl->gauss = nullptr;
  const int units = s->gauss.units - oldunits, bins = s->gauss.binaries - oldbins,
            trns = s->gauss.ternaries - oldtrns;
  // New units or binary equivalences can be taken up by decomposition.
  if (!lgl->mt && (units || bins) && !lglterminate(lgl)) lgldecomp(lgl);
  if (lgl->mt)
    lglprt(lgl, 1, "[gauss-%d] proved unsatisfiability", run);
  else
    lglprt(lgl, 1, "[gauss-%d] exported %d unary, %d binary and %d ternary equations", run,
           units, bins, trns);
  // The penalty is updated by whether anything was exported.
  lglupdpen(&lgl->limits->gauss.pen, units + bins + trns > 0);
  lglrep(lgl, 1, 'G');
  lgl->gaussing = 0;
  lgl->simp--;
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

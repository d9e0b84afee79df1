// Traversals of the Lingeling engine's current formula in external literals
// (root-level units, equivalences, irredundant and redundant clauses, all of
// them) and printing of the irredundant formula in DIMACS form.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

namespace {

// Common preparation: propagate the root-level assignments (unless only
// collecting garbage), collect garbage, and stay at level 0. Propagation runs
// at level 0, so a conflict found there really makes the formula inconsistent.
// Returns whether the formula is consistent.
bool lgltravprep(LGL* lgl, bool propagate) {
  if (lgl->mt) return false;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  if (propagate && !lglbcp(lgl)) {
    lgl->mt = 1;
    return false;
  }
  lglgc(lgl);
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  return !lgl->mt;
}

int lglexport(LGL* lgl, int ilit) { return lglsgn(ilit) * lgl->i2e[lglabs(ilit)]; }

// The binary and ternary clauses of the watch lists with the given redundancy,
// each once (from the literal of its smallest variable).
template <typename Fun>
void lgltravsmall(LGL* lgl, bool red, bool onlyfree, Fun fun) {
  for (int idx = 2; idx < lgl->nvars; idx++) {
    if (onlyfree && lgl->vals[idx]) continue;
    for (int sign = -1; sign <= 1; sign += 2) {
      int lit = sign * idx;
      HTS* hts = lglhts(lgl, lit);
      const int* w = lglhts2wchs(lgl, hts);
      for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
        int tag = w[i] & MASKCS;
        if (tag != BINCS && tag != TRNCS) continue;
        if (((w[i] & REDCS) != 0) != red) continue;
        int other = w[i] >> 4;
        if (lglabs(other) < idx) continue;
        int other2 = tag == TRNCS ? w[i + 1] : 0;
        if (other2 && lglabs(other2) < idx) continue;
        fun(lglexport(lgl, lit));
        fun(lglexport(lgl, other));
        if (other2) fun(lglexport(lgl, other2));
        fun(0);
      }
    }
  }
}

// The irredundant clauses (the callback gets literals and a closing 0).
template <typename Fun>
void lglictrav(LGL* lgl, Fun fun) {
  if (!lgltravprep(lgl, true)) {
    fun(0);
    return;
  }
  lgltravsmall(lgl, false, false, fun);
  int open = 0;
  for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
    int word = *p;
    if (word >= HEADER || (!word && !open)) continue;
    fun(word ? lglexport(lgl, word) : 0);
    open = word ? open + 1 : 0;
  }
}

// Root-level units, reported as external literals.
template <typename Fun>
void lgliutrav(LGL* lgl, Fun fun) {
  if (!lgltravprep(lgl, true)) return;
  for (int eidx = 1; eidx <= lgl->maxext; eidx++) {
    int ilit = lglimport(lgl, eidx);
    if (!ilit) continue;
    if (lglabs(ilit) == 1) {
      fun(ilit > 0 ? eidx : -eidx);
      continue;
    }
    int val = lglfixedval(lgl, ilit);
    if (val) fun(val > 0 ? eidx : -eidx);
  }
}

// Equivalent external variables with their representatives.
template <typename Fun>
void lglietrav(LGL* lgl, Fun fun) {
  if (!lgltravprep(lgl, true)) return;
  for (int eidx = 1; eidx <= lgl->maxext; eidx++) {
    int ilit = lglimport(lgl, eidx);
    if (lglabs(ilit) <= 1 || lglfixedval(lgl, ilit)) continue;
    int repr = lglerepr(lgl, eidx);
    if (repr != eidx) fun(eidx, repr);
  }
}

}  // namespace

void lglutrav(LGL* lgl, void* state, void (*trav)(void*, int)) {
  REQINIT();
  lgliutrav(lgl, [&](int unit) { trav(state, unit); });
}

void lgletrav(LGL* lgl, void* state, void (*trav)(void*, int, int)) {
  REQINIT();
  lglietrav(lgl, [&](int lit, int repr) { trav(state, lit, repr); });
}

void lglctrav(LGL* lgl, void* state, void (*trav)(void*, int)) {
  REQINIT();
  lglictrav(lgl, [&](int lit) { trav(state, lit); });
}

void lglrtrav(LGL* lgl, void* state, void (*trav)(void*, int, int)) {
  REQINIT();
  if (!lgltravprep(lgl, false)) return;
  lgltravsmall(lgl, true, true, [&](int lit) { trav(state, lit, 0); });
  for (int glue = 0; glue < MAXGLUE; glue++) {
    const Stk* stk = &lgl->red[glue];
    for (const int* p = stk->start; p < stk->top; p++) {
      if (*p < HEADER || *p == REMOVED) continue;
      for (p++; p < stk->top && *p; p++) trav(state, lglexport(lgl, *p), 0);
      trav(state, 0, 0);
    }
  }
}

void lgltravall(LGL* lgl, void* state, void (*trav)(void*, int)) {
  if (!lgl) lglapierr(nullptr, "lglutrav", "uninitialized manager");
  lgliutrav(lgl, [&](int unit) {
    trav(state, unit);
    trav(state, 0);
  });
  lglietrav(lgl, [&](int lit, int repr) {
    trav(state, -lit);
    trav(state, repr);
    trav(state, 0);
    trav(state, lit);
    trav(state, -repr);
    trav(state, 0);
  });
  lglictrav(lgl, [&](int lit) { trav(state, lit); });
}

void lglprint(LGL* lgl, FILE* file) {
  if (!lgl) lglapierr(nullptr, "lglctrav", "uninitialized manager");
  int count = 0;
  lglictrav(lgl, [&](int lit) { count += !lit; });
  fprintf(file, "p cnf %d %d\n", lglmaxvar(lgl), count);
  lglictrav(lgl, [&](int lit) {
    if (lit)
      fprintf(file, "%d ", lit);
    else
      fputs("0\n", file);
  });
}

}  // namespace LingelingALA

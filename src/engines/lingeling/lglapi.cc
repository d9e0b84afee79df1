// Incremental interface of the Lingeling engine: variables, freezing, adding
// clauses, assumptions, results, failed literals, the search loop and the
// solving entry points (sat, simp, multiple targets).
#include "engines/lingeling/lglib_private.hh"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace LingelingALA {

/*------------------------------------------------------------------------*/
// Variables.

// Follows the equivalence chain of an external literal to its end and points
// every record on the way directly at it.
int lglerepr(LGL* lgl, int elit) {
  // The first pass finds the end of the chain, flipping the sign on each negative step. The second
  // pass points every record straight at that end with its own sign. For example, with ext[5].repr
  // = -7 and ext[7].repr = 9, the call for -5 gives 9 and sets ext[5].repr to -9.
  int res = elit;
  const ExtVar* e;
  while ((e = lgl->ext + lglabs(res))->equiv) res = res < 0 ? -e->repr : e->repr;
  int tmp = elit;
  ExtVar* f;
  while ((f = lgl->ext + lglabs(tmp))->equiv) {
    int next = tmp < 0 ? -f->repr : f->repr;
    f->repr = tmp < 0 ? -res : res;
    tmp = next;
  }
  return res;
}

namespace {

// Grows the external table so that index v fits. The capacity is doubled in
// 64 bits; where doubling would leave the int range, v + 1 is used instead.
void lglenlext(LGL* lgl, int v) {
  // The capacity starts at 2 and doubles until v fits; old 8 and v 20 give 16, then 32. Beyond
  // INT_MAX exactly v + 1 entries are kept.
  int64_t old = lgl->szext, res = old ? 2 * old : 2;
  while (res <= v) res *= 2;
  if (res > INT_MAX) res = (int64_t)v + 1;
  lgl->ext = (ExtVar*)lglrsz(lgl, lgl->ext, (size_t)old * sizeof(ExtVar),
                             (size_t)res * sizeof(ExtVar));
  lgl->szext = res;
}

}  // namespace

// Resizes every per-variable array to n entries; doms and jwh hold two entries per variable.
void lglrszvars(LGL* lgl, int n) {
  size_t o = (size_t)lgl->szvars, m = (size_t)n;
  lgl->vals = (signed char*)lglrsz(lgl, lgl->vals, o, m);
  lgl->i2e = (int*)lglrsz(lgl, lgl->i2e, o * sizeof(int), m * sizeof(int));
  lgl->doms = (int*)lglrsz(lgl, lgl->doms, 2 * o * sizeof(int), 2 * m * sizeof(int));
  lgl->dvars = (DVar*)lglrsz(lgl, lgl->dvars, o * sizeof(DVar), m * sizeof(DVar));
  lgl->avars = (AVar*)lglrsz(lgl, lgl->avars, o * sizeof(AVar), m * sizeof(AVar));
  lgl->jwh = (Flt*)lglrsz(lgl, lgl->jwh, 2 * o * sizeof(Flt), 2 * m * sizeof(Flt));
  lgl->qvars = (QVar*)lglrsz(lgl, lgl->qvars, o * sizeof(QVar), m * sizeof(QVar));
  lgl->szvars = n;
}

// Grows the external table on demand. A new highest external variable resets lgl->frozen. The
// equivalence chain is followed first, so merged literals share their representative's internal
// variable, with the sign applied. Internal indices start at 2 and the arrays double from 4.
int lglimport(LGL* lgl, int elit) {
  int v = lglabs(elit);
  if (v >= lgl->szext) lglenlext(lgl, v);
  if (v > lgl->maxext) {
    lgl->maxext = v;
    lgl->frozen = 0;
  }
  int repr = lglerepr(lgl, elit);
  ExtVar* e = lgl->ext + lglabs(repr);
  if (e->imported) return repr < 0 ? -e->repr : e->repr;
  // With no variable yet the first index is 2; internal literal ±1 is handled as a constant by
  // lglivalue.
  int idx = lgl->nvars ? lgl->nvars : 2;
  if (idx > MAXVAR) lgldie(lgl, "more than %d variables", MAXVAR - 1);
  if (lgl->nvars == lgl->szvars) lglrszvars(lgl, lgl->nvars ? 2 * lgl->nvars : 4);
  lgl->nvars = idx + 1;
  lgl->dvars[idx] = DVar{};
  lgl->avars[idx] = AVar{};
  lgl->jwh[2 * idx] = lgl->jwh[2 * idx + 1] = FLTMIN;
  lglqsched(lgl, idx);
  lgl->unassigned++;
  lgl->allphases = 0;
  e->imported = 1;
  e->repr = idx;
  lgl->i2e[idx] = lglabs(repr);
  return repr < 0 ? -idx : idx;
}

// Frozen means a nonzero freeze count or a temporary freeze.
int lglifrozen(LGL* lgl, int ilit) {
  const ExtVar* e = lgl->ext + lgl->i2e[lglabs(ilit)];
  return e->frozen || e->tmpfrozen;
}

namespace {

// The states in which freezing and melting are accepted by lglfreezeentry.
constexpr int NOTSEARCHING = UNUSED | OPTSET | USED | RESET | SATISFIED | UNSATISFIED | FAILED |
                             LOOKED | UNKNOWN | EXTENDED;

int lglifixed(LGL* lgl, int elit) {
  // Unimported variables are reported as not fixed. An internal literal ±1 is the constant itself.
  if (lglabs(elit) > lgl->maxext) return 0;
  int ilit = lglimport(lgl, elit);
  if (lglabs(ilit) == 1) return ilit;
  return lglfixedval(lgl, ilit);
}

int lglirepr(LGL* lgl, int elit) {
  // Zero and unimported literals are returned unchanged.
  if (!elit || lglabs(elit) > lgl->maxext) return elit;
  // The chain ends at an external literal; external variable 1 is an
  // ordinary variable and shows as a representative like any other.
  int res = lglerepr(lgl, elit);
  return res ? res : elit;
}

}  // namespace

namespace {

// The frame of a traced query without argument: the call and result lines of
// the trace around the computation.
// The checking clone repeats the query through 'self' and must agree.
template <typename Fun>
int lglquery(LGL* lgl, const char* fun, const char* trace, int (*self)(LGL*), Fun compute) {
  // Writes the call and the result to the API trace. When a clone exists, the same query is run on
  // it and its answer is checked against this one.
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s", trace);
  int res = compute();
  TRAPI("return %d", res);
  if (lgl->clone) lglchkcloneres(lgl, fun, self(lgl->clone), res);
  return res;
}

}  // namespace

int lglmaxvar(LGL* lgl) {
  return lglquery(lgl, __func__, "maxvar", lglmaxvar, [=] { return lgl->maxext; });
}

int lglincvar(LGL* lgl) {
  // Returns the new external variable maxext + 1, already imported.
  return lglquery(lgl, __func__, "incvar", lglincvar, [=] {
    int res = lgl->maxext + 1;
    lglimport(lgl, res);
    return res;
  });
}

namespace {

// Whether using the external literal again would give wrong answers. A
// merged variable stands for its representative, so the whole equivalence
// chain is walked (without compressing it) and every record on the way is
// checked, the representative's included: its variable was eliminated, or
// the literal's negation there is the witness of a clause that went to the
// extension stack ('both' checks both witnesses, for a frozen variable may
// later be used in either sign).
int lglremovedchain(LGL* lgl, int elit, bool both) {
  // The walk does not compress the chain. Blocking bit 1 belongs to the negative literal and bit 2
  // to the positive one, matching lglsignbit.
  if (lglabs(elit) > lgl->maxext) return 0;
  for (int lit = elit;;) {
    const ExtVar* e = lgl->ext + lglabs(lit);
    if (e->eliminated || (e->blocking & (both ? 3u : lit < 0 ? 1u : 2u))) return 1;
    if (!e->equiv) return 0;
    lit = lit < 0 ? -e->repr : e->repr;
  }
}

// The common entry of freezing and melting: trace line, checks of the literal
// and the state, and the external record of the imported literal.
ExtVar* lglfreezeentry(LGL* lgl, const char* fun, const char* trace, const char* zeromsg,
                       const char* states, int elit) {
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s %d", trace, elit);
  if (elit == INT_MIN) lglapierr(lgl, fun, "invalid literal %d", elit);
  if (!elit) lglapierr(lgl, fun, "%s", zeromsg);
  if (!(lgl->state & NOTSEARCHING)) lglapierr(lgl, fun, "!(%s)", states);
  // The literal is imported before its record is returned, so the record exists even for a
  // variable not yet used.
  lglimport(lgl, elit);
  return lgl->ext + lglabs(elit);
}

}  // namespace

void lglfreeze(LGL* lgl, int elit) {
  ExtVar* e = lglfreezeentry(lgl, __func__, "freeze", "can not freeze zero literal",
                             "UNUSED|OPTSET|USED|RESET|SATISFIED|UNSATISFIED|FAILED|LOOKED| "
                             "UNKNOWN|EXTENDED",
                             elit);
  // Freezing is counted, so each freeze needs its own melt. The count stops at INT_MAX, and the
  // call is repeated on the clone.
  ABORTIF(e->melted, "freezing melted literal %d", elit);
  ABORTIF(lglremovedchain(lgl, elit, true), "freezing literal %d of a removed variable", elit);
  ABORTIF(e->frozen == INT_MAX, "literal %d frozen too often", elit);
  e->frozen++;
  lgl->frozen = 0;
  lgl->stats->calls.freeze++;
  if (lgl->clone) lglfreeze(lgl->clone, elit);
}

void lglmelt(LGL* lgl, int elit) {
  ExtVar* e = lglfreezeentry(lgl, __func__, "melt", "can not melt zero literal",
                             "UNUSED|OPTSET|USED|RESET| SATISFIED|UNSATISFIED|FAILED|UNKNOWN|LOOKED| "
                             "EXTENDED",
                             elit);
  // A count at zero cannot be melted further.
  ABORTIF(!e->frozen, "can not melt fully unfrozen literal %d", elit);
  e->frozen--;
  lgl->frozen = 0;
  lgl->stats->calls.melt++;
  if (lgl->clone) lglmelt(lgl->clone, elit);
}

void lglmeltall(LGL* lgl) {
  REQINIT();
  int melted = 0;
  // Clears every freeze count and melted flag up to maxext and reports how many variables were
  // frozen.
  for (int idx = 1; idx <= lgl->maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    e->melted = 0;
    if (!e->frozen) continue;
    e->frozen = 0;
    melted++;
  }
  lgl->frozen = 0;
  lglprt(lgl, 1, "[meltall] melted %d frozen literals", melted);
  if (lgl->clone) lglmeltall(lgl->clone);
}

namespace {

// The frame of a traced query on one external literal: the call and result
// lines of the trace, and the literal checks (zero is refused with the given
// message when there is one).
template <typename Fun>
int lglelitquery(LGL* lgl, const char* fun, const char* trace, const char* zeromsg, int elit,
                 int (*self)(LGL*, int), Fun compute) {
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s %d", trace, elit);
  if (elit == INT_MIN) lglapierr(lgl, fun, "invalid literal %d", elit);
  // Zero is accepted only when no message is given; lglrepr passes none.
  if (!elit && zeromsg) lglapierr(lgl, fun, "%s", zeromsg);
  int res = compute();
  TRAPI("return %d", res);
  if (lgl->clone) lglchkcloneres(lgl, fun, elit, self(lgl->clone, elit), res);
  return res;
}

}  // namespace

int lglfixed(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "fixed", "can not deref zero literal", elit, lglfixed,
                      [=] { return lglifixed(lgl, elit); });
}

int lglrepr(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "repr", nullptr, elit, lglrepr, [=] { return lglirepr(lgl, elit); });
}

int lglitgone(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "litgone", "can not check zero literal for being gone", elit, lglitgone,
                      [=] {
                        // A literal is gone when it is unimported, fixed, merged into another
                        // literal, or eliminated.
                        return (int)(lglabs(elit) > lgl->maxext || lglifixed(lgl, elit) ||
                                     lglirepr(lgl, elit) != elit ||
                                     lgl->ext[lglabs(elit)].eliminated);
                      });
}

int lglitcanbemelted(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "litcanbemelted", "can not check zero literal for being frozen",
                      elit, lglitcanbemelted, [=] {
                        // A literal can be melted only while it is still its own representative,
                        // unfixed, frozen and not marked melted.
                        if (lglabs(elit) > lgl->maxext || lglifixed(lgl, elit) ||
                            lglirepr(lgl, elit) != elit)
                          return 0;
                        const ExtVar* e = lgl->ext + lglabs(elit);
                        return (int)(e->frozen && !e->melted);
                      });
}

/*------------------------------------------------------------------------*/
// Adding clauses, assumptions and reading results.

namespace {

// Value of an internal literal, the constants included.
int lglivalue(LGL* lgl, int ilit) {
  // Internal ±1 are the constants true and false.
  if (ilit == 1) return 1;
  if (ilit == -1) return -1;
  return lglval(lgl, ilit);
}

// Model value of an external variable: the stored value, else through its
// internal literal (none is false).
int lglderefext(LGL* lgl, int eidx) {
  const ExtVar* e = lgl->ext + eidx;
  if (e->val) return e->val;
  // A variable that has no stored value and no internal literal counts as false.
  if (!e->repr) return -1;
  return lglivalue(lgl, e->repr);
}

// Model value of an external literal (variables above 'maxext' are false).
int lglderefelit(LGL* lgl, int elit) {
  int v = lglabs(elit);
  // Variables above maxext are false, so their negative literals are true.
  if (v > lgl->maxext) return elit < 0 ? 1 : -1;
  int res = lglderefext(lgl, v);
  return elit < 0 ? -res : res;
}

// Sign bits: 1 for a positive literal, 2 for a negative one, as in the assumed and failed masks.
inline int lglsignbit(int lit) { return lit < 0 ? 2 : 1; }

void lglused(LGL* lgl) {
  if (lgl->state & (UNUSED | OPTSET)) lgl->state = USED;
}

}  // namespace

void lglresetifdone(LGL* lgl) {
  // States above USED, other than RESET, still hold the assumptions and results of the last call;
  // these are dropped before new input.
  if (lgl->state > USED && lgl->state != RESET) lglreset(lgl);
}

// Whether the external literal may no longer be used in clauses and
// assumptions. A removed variable cannot be brought back (only one side of
// an eliminated variable is kept), so using it is a usage error.
int lglremovedlit(LGL* lgl, int elit) { return lglremovedchain(lgl, elit, false); }

// A nonzero literal is imported and pushed both as an external and as an internal literal. Zero
// closes the clause: sizes are counted, and each variable gets the rounded mean of the clause's
// variable indices. For 1, 2, 4 that is (7·10/3 + 5)/10 = 2.
void lgleadd(LGL* lgl, int elit) {
  lglresetifdone(lgl);
  auto& f = lgl->stats->features;
  if (elit) {
    int ilit = lglimport(lgl, elit);
    if (lglabs(elit) > f.vars) f.vars = lglabs(elit);
    f.litstotal++;
    if (elit > 0)
      f.litspos++;
    else
      f.litsneg++;
    lglpushstk(lgl, &lgl->eclause, elit);
    lglpushstk(lgl, &lgl->clause, ilit);
    return;
  }
  f.clstotal++;
  int k = lglcntstk(&lgl->eclause);
  if (k == 1)
    f.clsunit++;
  else if (k == 2)
    f.clsbin++;
  else if (k == 3)
    f.clstrn++;
  else if (k > 3)
    f.clslrg++;
  if (k) {
    int64_t sum = 0;
    for (const int* p = lgl->eclause.start; p < lgl->eclause.top; p++) sum += lglabs(*p);
    int64_t add = (sum * 10 / k + 5) / 10;
    for (const int* p = lgl->eclause.start; p < lgl->eclause.top; p++) {
      ExtVar* e = lgl->ext + lglabs(*p);
      e->sum += add;
      e->occs++;
    }
  }
  lgl->eclause.top = lgl->eclause.start;
  lglpushstk(lgl, &lgl->clause, 0);
  // When lglsimpcls returns 0, the clause is added, and addedlits grows by its literals plus the
  // terminating zero.
  if (!lglsimpcls(lgl)) {
    int size = lglcntstk(&lgl->clause) - 1;
    lgladdcls(lgl, 0, 0, 1);
    lgl->addedlits += 1 + size;
  }
  lgl->clause.top = lgl->clause.start;
}

void lgladd(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("add %d", elit);
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  ABORTIF(lgl->forked, "can not add literal to forked instance");
  ABORTIF(elit && lglremovedlit(lgl, elit), "adding literal %d of a removed variable", elit);
  lgl->stats->calls.add++;
  lgleadd(lgl, elit);
  lglused(lgl);
  if (lgl->clone) lgladd(lgl->clone, elit);
}

// The external literal is recorded once per sign. The internal literal is queued only while it is
// not already true and is not the constant false. A false assumption becomes lgl->failed if none
// is recorded yet, so the constant false gives -1.
void lgleassume(LGL* lgl, int elit) {
  lglresetifdone(lgl);
  int ilit = lglimport(lgl, elit);
  ExtVar* e = lgl->ext + lglabs(elit);
  if (!(e->assumed & lglsignbit(elit))) {
    e->assumed |= lglsignbit(elit);
    lglpushstk(lgl, &lgl->eassume, elit);
  }
  int val = lglivalue(lgl, ilit);
  if (val <= 0 && ilit != -1) {
    AVar* av = lglavar(lgl, ilit);
    if (!(av->assumed & lglsignbit(ilit))) {
      av->assumed |= lglsignbit(ilit);
      lglpushstk(lgl, &lgl->assume, ilit);
    }
  }
  if (val < 0 && !lgl->failed) lgl->failed = ilit;
  lglused(lgl);
}

void lglassume(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("assume %d", elit);
  ABORTIF(lgl->forked, "can not assume literal in forked instance");
  ABORTIF(!elit, "can not assume invalid literal 0");
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  ABORTIF(lglabs(elit) <= lgl->maxext && lgl->ext[lglabs(elit)].melted,
          "assuming melted literal %d", elit);
  ABORTIF(lglremovedlit(lgl, elit), "assuming literal %d of a removed variable", elit);
  lgl->stats->calls.assume++;
  lgleassume(lgl, elit);
  if (lgl->clone) lglassume(lgl->clone, elit);
}

void lglcassume(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("cassume %d", elit);
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  lgl->stats->calls.cassume++;
  ABORTIF(elit && lglabs(elit) <= lgl->maxext && lgl->ext[lglabs(elit)].melted,
          "assuming melted literal %d", elit);
  lglused(lgl);
  if (lgl->clone) lglcassume(lgl->clone, elit);
}

namespace {

// The current external assumptions, kept aside before a clause resets them.
void lglcopyeassume(LGL* lgl, Stk* copy) {
  for (const int* p = lgl->eassume.start; p < lgl->eassume.top; p++) lglpushstk(lgl, copy, *p);
}

}  // namespace

// Adding a clause resets the state, which empties the assumption stack. The copy keeps the
// assumptions so that the clause of their negations can be added and all of them assumed again. An
// inconsistent formula leaves nothing to do.
void lglnegass(LGL* lgl) {
  REQINIT();
  TRAPI("negass");
  if (lgl->mt) {
    if (lgl->clone) lglnegass(lgl->clone);
    return;
  }
  ScopedStk copy(lgl);
  lglcopyeassume(lgl, &copy);
  for (const int* p = copy.start; p < copy.top; p++) lgleadd(lgl, -*p);
  lgleadd(lgl, 0);
  for (const int* p = copy.start; p < copy.top; p++) lgleassume(lgl, *p);
  lglused(lgl);
  if (lgl->clone) lglnegass(lgl->clone);
}

// Each assumption becomes a unit clause; after the first clause has reset the state, the
// assumptions are not assumed again.
void lglfixate(LGL* lgl) {
  REQINIT();
  TRAPI("fixate");
  if (lgl->mt) {
    if (lgl->clone) lglfixate(lgl->clone);
    return;
  }
  ScopedStk copy(lgl);
  lglcopyeassume(lgl, &copy);
  for (const int* p = copy.start; p < copy.top; p++) {
    lgleadd(lgl, *p);
    lgleadd(lgl, 0);
  }
  lglused(lgl);
  if (lgl->clone) lglfixate(lgl->clone);
}

// Undoes a call: back to level 0, assumption and failed bits cleared on both sides (for a merged
// literal also on its representative), the model values erased, and the state set to RESET.
void lglreset(LGL* lgl) {
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  while (!lglmtstk(&lgl->eassume)) {
    int elit = *--lgl->eassume.top;
    ExtVar* e = lgl->ext + lglabs(elit);
    e->assumed &= ~lglsignbit(elit);
    if (e->failed) {
      e->failed = 0;
      if (e->equiv) {
        int repr = lglerepr(lgl, elit);
        lgl->ext[lglabs(repr)].failed = 0;
      }
    }
  }
  while (!lglmtstk(&lgl->assume)) {
    int ilit = *--lgl->assume.top;
    AVar* av = lglavar(lgl, ilit);
    av->assumed &= ~lglsignbit(ilit);
    av->failed &= ~lglsignbit(ilit);
  }
  lgl->cassume.top = lgl->cassume.start;
  lgl->ncassume[0] = lgl->ncassume[1] = 0;
  lgl->failed = 0;
  lgl->assumed = 0;
  for (int idx = 1; idx <= lgl->maxext; idx++) lgl->ext[idx].val = 0;
  lgl->state = RESET;
}

void lglepush(LGL* lgl, int ilit) {
  // Internal literals become external ones with the same sign; 0 stays 0, where it separates
  // groups on the extension stack.
  int elit = ilit ? lglsgn(ilit) * lgl->i2e[lglabs(ilit)] : 0;
  lglpushstk(lgl, &lgl->extend, elit);
}

// Values are built in three passes. Representative variables take their internal value, and
// unassigned counts as false. Merged variables copy their representative's value, sign applied.
// Then the extension stack is replayed from the top down.
void lglextend(LGL* lgl) {
  const int maxext = lgl->maxext;
  for (int idx = 1; idx <= maxext; idx++) lgl->ext[idx].val = 0;
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    if (!e->imported || e->equiv) continue;
    e->val = lglivalue(lgl, e->repr) >= 1 ? 1 : -1;
  }
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    if (!e->imported || !e->equiv) continue;
    int repr = lglerepr(lgl, idx);
    int val = lglderefext(lgl, lglabs(repr));
    e->val = repr < 0 ? -val : val;
  }
  const int* start = lgl->extend.start;
  const int* p = lgl->extend.top;
  while (p > start) {
    const int* end = p;
    while (p > start && p[-1]) p--;
    // p[0] .. end[-1] is the group after its 0: witness first.
    const int* group = p;
    if (p > start) p--;  // the 0
    if (group == end) continue;
    bool sat = false;
    // Every literal of the group except the witness, at position 0, is checked. When none is true
    // and the witness is not true, the witness is made true.
    for (const int* q = end - 1; q > group && !sat; q--) {
      int lit = *q;
      if (lglabs(lit) > maxext) continue;
      sat = lglderefelit(lgl, lit) > 0;
    }
    int witness = *group;
    if (!sat && lglderefelit(lgl, witness) <= 0 && lglabs(witness) <= maxext)
      lgl->ext[lglabs(witness)].val = lglsgn(witness);
  }
  // Counts variables whose earlier nonzero value differs now; a variable without an earlier value
  // never counts.
  int changed = 0;
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    if (e->oldval && e->oldval != e->val) changed++;
    e->oldval = e->val;
  }
  lgl->changed = changed;
  lgl->state = EXTENDED;
}

int lglderef(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("deref %d", elit);
  ABORTIF(!elit, "can not deref zero literal");
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  REQUIRE(SATISFIED | EXTENDED, "SATISFIED | EXTENDED");
  lgl->stats->calls.deref++;
  // The model is extended lazily, on the first deref after a satisfiable call; unimported literals
  // are false.
  if (lgl->state != EXTENDED) lglextend(lgl);
  int res = lglabs(elit) > lgl->maxext ? -1 : lglderefelit(lgl, elit);
  TRAPI("return %d", res);
  if (lgl->clone) lglchkcloneres(lgl, __func__, elit, lglderef(lgl->clone, elit), res);
  return res;
}

int lglchanged(LGL* lgl) {
  return lglquery(lgl, __func__, "changed", lglchanged, [=] {
    if (!(lgl->state & EXTENDED)) lglapierr(lgl, "lglchanged", "!(%s)", "EXTENDED");
    return lgl->changed;
  });
}

int lglinconsistent(LGL* lgl) {
  return lglquery(lgl, __func__, "inconsistent", lglinconsistent, [=] { return lgl->mt; });
}

namespace {

// The failed assumptions of the last unsatisfiable call.
void lglanafailed(LGL* lgl) {
  if (lgl->mt) return;
  // A failed value of -1 comes from an assumption of the constant false. The first external
  // assumption that evaluates false gets the failed bit.
  if (lgl->failed == -1) {
    for (const int* p = lgl->eassume.start; p < lgl->eassume.top; p++) {
      int ilit = lglimport(lgl, *p);
      if (lglivalue(lgl, ilit) < 0) {
        lgl->ext[lglabs(*p)].failed |= lglsignbit(*p);
        break;
      }
    }
    return;
  }
  int failed = lgl->failed;
  if (!failed) return;
  AVar* fav = lglavar(lgl, failed);
  // When both signs were assumed, both are failed together.
  if (fav->assumed == 3) {
    fav->failed = 3;
  } else {
    // Starts from the true negation of the failed assumption and follows reasons backwards.
    // Implied literals are queued in seen, and reasonless literals above level 0, the assumptions,
    // go into clause. Each collected literal's negation is marked failed, and the collected
    // literals are learnt as a redundant clause.
    int t = -failed;
    lgl->clause.top = lgl->clause.start;
    lgl->seen.top = lgl->seen.start;
    lglpushstk(lgl, &lgl->clause, t);
    lglavar(lgl, t)->mark = 1;
    lglpushstk(lgl, &lgl->seen, t);
    for (int i = 0; i < lglcntstk(&lgl->seen); i++) {
      int lit = lgl->seen.start[i];
      const TD* td = lgltd(lgl, lit);
      if (!td->level || !td->rsn[0]) continue;
      lglforantecedent(lgl, td->rsn[0], td->rsn[1], [&](int other) {
        if (other == lit) return;
        AVar* av = lglavar(lgl, other);
        if (av->mark || !lglevel(lgl, other)) return;
        av->mark = 1;
        const TD* otd = lgltd(lgl, other);
        if (otd->rsn[0])
          lglpushstk(lgl, &lgl->seen, -other);
        else
          lglpushstk(lgl, &lgl->clause, other);
      });
    }
    for (const int* p = lgl->clause.start; p < lgl->clause.top; p++) {
      int a = -*p;
      lglavar(lgl, a)->failed |= lglsignbit(a);
      lglavar(lgl, a)->mark = 0;
    }
    int size = lglcntstk(&lgl->clause);
    lglpushstk(lgl, &lgl->clause, 0);
    lglprt(lgl, 2, "[analyze-final] learned clause with size %d out of %d", size,
           lglcntstk(&lgl->eassume));
    lgladdcls(lgl, REDCS, size, 0);
    lgl->clause.top = lgl->clause.start;
    for (const int* p = lgl->seen.start; p < lgl->seen.top; p++) lglavar(lgl, *p)->mark = 0;
    lgl->seen.top = lgl->seen.start;
  }
  // External assumptions are mapped through their representatives to internal literals; an
  // internal failed bit marks the external literal and its representative.
  for (const int* p = lgl->eassume.start; p < lgl->eassume.top; p++) {
    int elit = *p;
    ExtVar* e = lgl->ext + lglabs(elit);
    if (e->failed & lglsignbit(elit)) continue;
    int repr = e->equiv ? lglerepr(lgl, elit) : elit;
    ExtVar* r = lgl->ext + lglabs(repr);
    int ilit = r->repr ? (repr < 0 ? -r->repr : r->repr) : 0;
    if (lglabs(ilit) <= 1) continue;
    if (!(lglavar(lgl, ilit)->failed & lglsignbit(ilit))) continue;
    e->failed |= lglsignbit(elit);
    if (e->equiv) r->failed |= lglsignbit(repr);
  }
}

}  // namespace

int lglfailed(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("failed %d", elit);
  ABORTIF(!elit, "can not check zero failed literal");
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  REQUIRE(UNSATISFIED | FAILED, "UNSATISFIED | FAILED");
  ABORTIF(lglabs(elit) > lgl->maxext, "can not check unimported failed literal");
  ABORTIF(!(lgl->ext[lglabs(elit)].assumed & lglsignbit(elit)),
          "can not check unassumed failed literal");
  lgl->stats->calls.failed++;
  // The analysis runs once; the FAILED state keeps later queries from repeating it.
  if (lgl->state == UNSATISFIED) {
    lglstart(lgl, &lgl->times->all);
    lglanafailed(lgl);
    lgl->state = FAILED;
    lglstop(lgl);
  }
  int res = (lgl->ext[lglabs(elit)].failed & lglsignbit(elit)) != 0;
  TRAPI("return %d", res);
  if (lgl->clone) lglchkcloneres(lgl, __func__, elit, lglfailed(lgl->clone, elit), res);
  return res;
}

void lglsetphases(LGL* lgl) {
  REQINIT();
  TRAPI("setphases");
  REQUIRE(SATISFIED | EXTENDED, "SATISFIED | EXTENDED");
  if (lgl->state != EXTENDED) lglextend(lgl);
  // Makes the model the user phase of each internal variable, signed as its internal literal;
  // constants are skipped.
  for (int eidx = 1; eidx <= lgl->maxext; eidx++) {
    int val = lglderefext(lgl, eidx);
    int ilit = lglimport(lgl, eidx);
    if (lglabs(ilit) <= 1) continue;
    lglavar(lgl, ilit)->usr = (ilit < 0 ? -val : val);
  }
  if (lgl->clone) lglsetphases(lgl->clone);
}

/*------------------------------------------------------------------------*/
// Search loop and solving entry points.

int64_t lglwork(LGL* lgl) {
  // Total work, counted as propagations and the steps of three simplifications; this is what the
  // termination polling is measured in.
  const Stats* s = lgl->stats;
  return s->props.search + s->props.simp + s->props.lkhd + s->trd.steps + s->unhd.steps +
         s->elm.steps;
}

int lglterminate(LGL* lgl) {
  Cbs* cbs = lgl->cbs;
  // The callback is asked only once work reaches limits->term, which lglsetup sets to -1, so the
  // first check asks at once. A nonzero answer sticks in term.done; otherwise the next ask waits
  // termint more work.
  if (!cbs || !cbs->term.fun) return 0;
  if (cbs->term.done) return cbs->term.done;
  int64_t work = lglwork(lgl);
  if (work < lgl->limits->term) return 0;
  int res = cbs->term.fun(cbs->term.state);
  if (res) {
    cbs->term.done = res;
    return res;
  }
  lgl->limits->term = work + lgl->opts->termint.val;
  return 0;
}

namespace {

bool lglfailedatalevel(LGL* lgl) { return lgl->failed && lgl->level == lgl->alevel; }

// Level-0 propagation of the driver; a conflict makes the formula inconsistent.
int lglinitprop(LGL* lgl) {
  // Returns 20 when the formula is inconsistent or an assumption fails at the assumption level,
  // else 0.
  if (lgl->mt || lglfailedatalevel(lgl)) return 20;
  if (!lglbcp(lgl)) {
    lglana(lgl);
    if (lgl->conf.lit && !lgl->mt) lgl->mt = 1;
    if (lgl->conf.lit || lgl->mt) return 20;
  }
  if (lglfailedatalevel(lgl)) return 20;
  return 0;
}

// Enables the queue (the first time with the decision-order bias) and runs
// the search loop.
int lglsearch(LGL* lgl, Lim* lim) {
  if (!lgl->queueenabled) {
    // The first enabling of the queue, before any conflict, runs lglcutwidth before every variable
    // is scheduled.
    if (!lgl->stats->confs) lglcutwidth(lgl);
    lglqschedall(lgl);
  }
  lglrep(lgl, 1, 's');
  lgl->searching = 1;
  lglstart(lgl, &lgl->times->search);
  int res = lgloop(lgl, lim);
  lglstop(lgl);
  lgl->searching = 0;
  return res;
}

// Warns about "LGL..." environment entries that name no option.
void lglcheckenv(LGL* lgl) {
  for (char** p = environ; *p; p++) {
    const char* entry = *p;
    // The rest of the name up to '=' is lowercased: LGLVERBOSE=2 is checked as "verbose". apitrace
    // is accepted besides the options.
    if (strncmp(entry, "LGL", 3)) continue;
    std::string name;
    for (const char* c = entry + 3; *c && *c != '='; c++) name += (char)tolower((unsigned char)*c);
    if (name == "apitrace" || lglfindopt(lgl, name.c_str())) continue;
    lglwrn(lgl, "invalid 'LGL...' environment '%s'", entry);
  }
}

// Set-up at the first search of the instance.
void lglsetup(LGL* lgl) {
  Limits* lim = lgl->limits;
  const Opts* o = lgl->opts;
  lim->defrag = lgl->stats->wchs.pushed + o->defragint.val;
  lim->redl = o->redlinit.val;
  lglboundredl(lgl);
  // The second reduce limit is twice the first, capped at INT_MAX.
  lim->redlout = (int)std::min<int64_t>(2 * (int64_t)lim->redl, INT_MAX);
  lim->prgss = lim->passes[0] = lim->passes[1] = lim->term = -1;
  lim->fliplim = o->flipint.val;
  lgl->phaseneg = o->phaseneginit.val;
  lglincrestartl(lgl, 0);
  unsigned seed = (unsigned)o->seed.val;
  // Both generator words are derived from the seed option.
  lgl->rngz = (unsigned)(-2 * seed - 1) * 1000632769u;
  lgl->rngw = (2 * seed + 1) * 2019164533u;
  unsigned interval = (unsigned)o->randecint.val;
  // The first random decision comes after interval/2 up to interval/2 + interval - 1 decisions.
  lim->randecs = interval / 2 + lglrand(lgl) % interval;
  lglcheckenv(lgl);
}

}  // namespace

// Returns 10 for satisfiable, 20 for unsatisfiable and 0 when a limit or termination stopped it;
// the state is set to match. The optional simplification round runs only on an instance that has
// had none yet.
int lglisat(LGL* lgl, Lim* lim, int rounds) {
  // The set-up belongs to the first search, also when a look-ahead ran before.
  if (!lgl->setup) {
    lglsetup(lgl);
    lgl->setup = 1;
  }
  if (lgl->state != RESET && lgl->state > USED) lglreset(lgl);
  lgl->state = SEARCHING;
  if (lgl->szvars != lgl->nvars && lgl->nvars) lglrszvars(lgl, lgl->nvars);
  lglshrstk(lgl, &lgl->irr, lglcntstk(&lgl->irr));
  lglrep(lgl, 1, '*');
  lgl->limits->simppen = lgl->opts->simpen.val;
  lglstart(lgl, &lgl->times->preprocessing);
  int res = lglinitprop(lgl);
  if (!res && !lglterminate(lgl) && lgl->opts->simplify.val && !lgl->simprounds &&
      lglsimplimhit(lgl)) {
    int percent;
    if (!lglsimpround(lgl, &percent)) res = 20;
    lglupdprepint(lgl, percent);
    if (!res && lglfailedatalevel(lgl)) res = 20;
  }
  lglstop(lgl);
  if (!res) res = lglsearch(lgl, lim);
  // Each forced round propagates, simplifies unless termination was asked for, and searches again;
  // the first result ends the rounds.
  for (int round = 0; !res && round < rounds; round++) {
    lglprt(lgl, 1, "next forced simplification iteration %d", round);
    lgl->limits->simppen = lgl->opts->simpen.val;
    if ((res = lglinitprop(lgl))) break;
    if (!lglterminate(lgl)) {
      int percent;
      if (!lglsimpround(lgl, &percent)) res = 20;
      lglupdprepint(lgl, 101);
      if (res || lglfailedatalevel(lgl)) {
        res = 20;
        break;
      }
    }
    res = lglsearch(lgl, lim);
  }
  const int compact = lgl->opts->compact.val;
  // compact 2 compacts after every call, 1 only after calls that are not satisfiable.
  if (compact == 2 || (compact == 1 && res != 10)) lglcompact(lgl);
  if (res == 10) {
    lgl->state = SATISFIED;
    lglrep(lgl, 1, '1');
  } else if (res == 20) {
    lgl->state = UNSATISFIED;
    lglrep(lgl, 1, '0');
  } else {
    lgl->state = UNKNOWN;
    lglrep(lgl, 1, '?');
  }
  if (lgl->opts->verbose.val >= 1 && lgl->stats->reported) {
    if (!(lgl->stats->reported % 23))
      lglprt(lgl, 1, "%s", "");
    else if (lgl->tid <= 0)
      lglrephead(lgl);
  }
  // A satisfiable result is extended right away, so deref needs no work.
  if (res == 10) lglextend(lgl);
  return res;
}

int lgloop(LGL* lgl, Lim* lim) {
  Stats* s = lgl->stats;
  for (;;) {
    if (!lglbcpsearch(lgl)) {
      // The failed marker is cleared before a conflict is analysed.
      lgl->failed = 0;
      if (!lglana(lgl)) return 20;
      continue;
    }
    // An assumption left failed above level 0 ends the call as unsatisfiable after analysis.
    if (lgl->failed && lgl->level) {
      lglana(lgl);
      return 20;
    }
    if (lgl->opts->simplify.val && lglsimplimhit(lgl)) {
      int percent;
      int ok = lglsimpround(lgl, &percent);
      lglupdprepint(lgl, percent);
      if (!ok) return 20;
    }
    if (lgl->cbs && lgl->cbs->term.fun) {
      // Termination, like the decision and conflict limits below, returns 0 for an unknown result.
      if (lgl->cbs->term.done) return 0;
      if (lglterminate(lgl)) return 0;
    }
    if (!lglsyncunits(lgl)) return 20;
    if (lglfailedatalevel(lgl)) return 20;
    if (lgl->opts->reduce.val && s->red.lrg - lgl->locked >= lgl->limits->redl) lglreduce(lgl);
    // Defragmentation needs enough pushed watches and a large enough share of free entries; for
    // example 30 free with 200 variables gives (3000 + 99)/200 = 15.
    if (s->wchs.pushed >= lgl->limits->defrag && lgl->nvars > 0 && lgl->queueenabled &&
        ((int64_t)lgl->wchs->free * 100 + 99) / lgl->nvars >= lgl->opts->defragfree.val)
      lgldefrag(lgl);
    if (lim) {
      if (lim->decs >= 0 && s->decs.decisions >= lim->decs) {
        lglprt(lgl, 1, "[limits] decision limit %lld hit at %lld decisions", (long long)lim->decs,
               (long long)s->decs.decisions);
        return 0;
      }
      if (lim->confs >= 0 && s->confs >= lim->confs) {
        lglprt(lgl, 1, "[limits] conflict limit %lld hit at %lld conflicts", (long long)lim->confs,
               (long long)s->confs);
        return 0;
      }
    }
    if (lglrestartdue(lgl)) {
      lglrestart(lgl);
      continue;
    }
    // lgldecide returning nonzero means every variable is assigned.
    if (lgldecide(lgl)) return 10;
  }
}

namespace {

constexpr int64_t LLMAX = INT64_MAX;

// Conflict limit of a call from option 'clim' (-1 = none).
int64_t lglclimit(LGL* lgl) {
  int64_t clim = lgl->opts->clim.val, confs = lgl->stats->confs;
  if (clim < 0) {
    lglprt(lgl, 1, "[limits] no conflict limit");
    return -1;
  }
  // The limit saturates at INT64_MAX instead of overflowing.
  int64_t res = confs > LLMAX - clim ? LLMAX : confs + clim;
  lglprt(lgl, 1, "[limits] conflict limit %lld after %lld conflicts", (long long)res,
         (long long)confs);
  return res;
}

}  // namespace

int lglsat(LGL* lgl) {
  REQINIT();
  TRAPI("sat");
  // A clause still open, without its terminating zero, is a usage error.
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lgl->stats->calls.sat++;
  lglstart(lgl, &lgl->times->all);
  Lim lim = {lglclimit(lgl), -1};
  int64_t delay = lgl->opts->simpdelay.val;
  // A positive simpdelay can only move the next simplification later, never earlier.
  if (delay <= 0) {
    lglprt(lgl, 1, "[limits] simplification not delayed since 'simpdelay == 0'");
  } else {
    int64_t d = lgl->stats->confs + delay;
    if (lgl->limits->simpconfs < d) {
      lgl->limits->simpconfs = d;
      lglprt(lgl, 1, "[limits] simplification delayed by %lld to %lld conflicts",
             (long long)delay, (long long)d);
    } else {
      lglprt(lgl, 1, "[limits] simplification conflict limit already exceeds delay");
    }
  }
  int res = lglisat(lgl, &lim, 0);
  lglstop(lgl);
  TRAPI("return %d", res);
  if (lgl->clone) lglchkcloneres(lgl, __func__, lglsat(lgl->clone), res);
  return res;
}

int lglsimp(LGL* lgl, int rounds) {
  REQINIT();
  TRAPI("simp %d", rounds);
  ABORTIF(rounds < 0, "negative number of simplification iterations");
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lgl->stats->calls.simp++;
  lglstart(lgl, &lgl->times->all);
  // With a conflict limit of 0 and the current decision count as the decision limit, the search
  // stops at the first limit check of lgloop; only preprocessing and the forced rounds do work.
  Lim lim = {0, lgl->stats->decs.decisions};
  int res = lglisat(lgl, &lim, rounds);
  lglstop(lgl);
  TRAPI("return %d", res);
  if (lgl->clone) lglchkcloneres(lgl, __func__, rounds, lglsimp(lgl->clone, rounds), res);
  return res;
}

/*------------------------------------------------------------------------*/
// Multiple targets.

int lglmosat(LGL* lgl, void* state, int (*report)(void*, int, int), int* targets) {
  // The targets list ends with 0. Each round reports targets that are fixed false (-1) or true in
  // the last model (1); report returning 0 stops the call. The next unsettled, unfixed target is
  // then assumed and solved under a conflict budget that grows by mocint each round. Returns 1
  // when every target is settled.
  REQINIT();
  TRAPI("mosat");
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lglstart(lgl, &lgl->times->all);
  Stats* s = lgl->stats;
  s->calls.mosat++;
  const long long call = s->calls.mosat;
  int n = 0;
  while (targets[n]) n++;
  ScopedArr<char> settled(lgl, (size_t)n);
  const int64_t clim = lgl->opts->clim.val;
  const int64_t overall = clim < 0 ? -1 : s->confs + clim;
  int64_t interval = lgl->opts->mocint.val;
  lglprt(lgl, 1, "[mosat-%lld] given %d targets", call, n);
  int res = 0, remain = n, stopped = 0, lastsat = 0, pick = n ? n - 1 : 0;
  if (lgl->mt) {
    // With an inconsistent formula only an empty target list counts as done.
    res = !n;
  } else {
    for (int round = 1;; round++) {
      for (int i = 0; i < n && !stopped; i++) {
        if (settled[(size_t)i]) continue;
        int t = targets[i], value = 0;
        if (lglfixed(lgl, t) < 0)
          value = -1;
        else if (lastsat && lgl->state == EXTENDED && lglderefelit(lgl, t) > 0)
          value = 1;
        if (!value) continue;
        settled[(size_t)i] = 1;
        remain--;
        if (!report(state, t, value)) stopped = 1;
      }
      lglprt(lgl, 1, "[mosat-%lld-%d] %d targets remain out of %d (%.0f%%)", call, round, remain,
             n, n ? 100.0 * remain / n : 0.0);
      if (!remain) {
        res = 1;
        break;
      }
      // Nothing more can be reported once the caller asked to stop.
      if (stopped) break;
      if (overall >= 0 && s->confs > overall) break;
      int next = -1;
      // Round-robin after the last pick: with n 4 and pick 3 the order is 0, 1, 2, 3.
      for (int k = 1; k <= n && next < 0; k++) {
        int i = (pick + k) % n;
        if (!settled[(size_t)i] && !lglfixed(lgl, targets[i])) next = i;
      }
      // Every unsettled target is fixed true without a model to report it.
      if (next < 0) break;
      pick = next;
      // Targets are assumed: the caller freezes them, as for lglassume.
      const int t = targets[pick];
      ABORTIF(lglabs(t) <= lgl->maxext && lgl->ext[lglabs(t)].melted, "assuming melted literal %d", t);
      ABORTIF(lglremovedlit(lgl, t), "assuming literal %d of a removed variable", t);
      lgleassume(lgl, t);
      // The budget is the current interval, or clim when that is smaller: clim 100 and interval
      // 300 give 100.
      int64_t add = clim >= 0 && clim < interval ? clim : interval;
      Lim lim = {s->confs > INT64_MAX - add ? INT64_MAX : s->confs + add, -1};
      lglprt(lgl, 1, "[limits] conflict limit %lld after %lld conflicts", (long long)lim.confs,
             (long long)s->confs);
      lastsat = lglisat(lgl, &lim, 0) == 10;
      interval += lgl->opts->mocint.val;
      if (lgl->mt) break;
    }
  }
  lglprt(lgl, 1, "[mosat-%lld] solved %d targets out of %d, %d remain", call, n - remain, n,
         remain);
  lglstop(lgl);
  TRAPI("return %d", res);
  return res;
}

}  // namespace LingelingALA

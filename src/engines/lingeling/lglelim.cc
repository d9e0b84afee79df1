// Bounded variable elimination of the Lingeling engine: the round over the
// elimination schedule, and per pivot backward subsumption, strengthening,
// blocked-clause removal, resolvent counting and clause distribution.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>

namespace LingelingALA {

namespace {

// Maps a local literal to its slot in the per-literal stacks: 2*|m|, plus one when negative. So m
// = 3 gives 6 and m = -3 gives 7, and the pivot, local variable 1, owns slots 2 and 3. Every stack
// indexed this way gets two entries per local variable.
inline int lglul(int m) { return 2 * lglabs(m) + (m < 0); }
// Pointer to element i of the stack, used to update per-literal counters in place.
inline int* lglat(Stk* s, int i) { return s->start + i; }

// Counts the variables that are neither fixed, eliminated nor equivalent. Two further indices are
// subtracted, and zero is returned before any variable exists. lglelim compares the values before
// and after a round to measure progress.
int lglactivevars(LGL* lgl) {
  if (!lgl->nvars) return 0;
  const Stats* s = lgl->stats;
  return lgl->nvars - 2 - s->fixed.current - s->elm.eliminated - s->equiv.current;
}

// The budget is exhausted once the step counter reaches the limit; lglelim sets that limit per
// round, and INT64_MAX disables it.
bool lglelmlimhit(LGL* lgl) { return lgl->stats->elm.steps >= lgl->limits->elm.steps; }

// The local literal of an internal literal; a new local variable on first use.
int lgli2m(LGL* lgl, int ilit) {
  EWork* e = lgl->elm;
  AVar* av = lglavar(lgl, ilit);
  // A zero mark means the variable has no local number yet. The number is the current size of m2i,
  // and lglelmsetup pushes a zero into m2i first, so numbers start at 1 and the pivot, mapped
  // first, gets 1.
  if (!av->mark) {
    av->mark = lglcntstk(&e->m2i);
    lglpushstk(lgl, &e->m2i, lglabs(ilit));
    // Recorded so that lglelmcleanup can reset the mark of every mapped variable afterwards.
    lglpushstk(lgl, &lgl->elmvars, lglabs(ilit));
    // Two zero slots per new variable keep lglul(m) of both signs in range for all four
    // per-literal stacks.
    for (Stk* s : {&e->lsigs, &e->occs, &e->noccs, &e->mark})
      for (int k = 0; k < 2; k++) lglpushstk(lgl, s, 0);
  }
  // The mark is the positive local number, so the sign is taken over from ilit.
  return lglsgn(ilit) * av->mark;
}

// Inverse of lgli2m: m2i holds the internal variable of each local number, and the sign of m is
// applied again.
int lglm2i(LGL* lgl, int m) { return lglsgn(m) * lgl->elm->m2i.start[lglabs(m)]; }

// Copies the irredundant clauses of lit into the workspace, lit first.
int lglecls(LGL* lgl, int lit) {
  EWork* e = lgl->elm;
  Stats* s = lgl->stats;
  int res = 0;
  HTS* hts = lglhts(lgl, lit);
  int tmp[3];
  // Walks lit's watch list; each entry spans lglwchsize words, so i moves past the entry before it
  // is examined.
  for (int i = 0; i < hts->count;) {
    const int* p = lglhts2wchs(lgl, hts) + i;
    int wch = *p, tag = wch & MASKCS, red = wch & REDCS;
    i += lglwchsize(wch);
    // Redundant clauses and LRGCS entries are skipped, so large irredundant clauses are read only
    // through the remaining entries, whose index addresses the irredundant clause store.
    if (red || tag == LRGCS) continue;
    const int* c;
    int n;
    if (tag == BINCS) {
      // Binary and ternary clauses are rebuilt in tmp: the other literal sits above the four tag
      // bits, and the third literal of a ternary is in the following word.
      tmp[0] = lit, tmp[1] = wch >> 4, n = 2, c = tmp;
    } else if (tag == TRNCS) {
      tmp[0] = lit, tmp[1] = wch >> 4, tmp[2] = p[1], n = 3, c = tmp;
    } else {
      // Large clauses are zero-terminated; n becomes their length.
      c = lglidx2lits(lgl, 0, wch >> 4);
      for (n = 0; c[n]; n++)
        ;
    }
    s->elm.steps++;
    s->elm.copies++;
    res++;
    // The signature ORs one bit per kept literal, bit (lglul(local) - 2) mod 32. Local literal 2
    // sets bit 2 and -2 sets bit 3, while 18 wraps to bit 2 as well. Lit itself and false literals
    // are left out, and size counts lit plus the kept literals. This first loop also creates the
    // local numbers that append then uses.
    unsigned sig = 0;
    int size = 1;
    for (int k = 0; k < n; k++) {
      int l = c[k];
      if (l == lit || lglval(lgl, l) < 0) continue;
      size++;
      sig |= 1u << ((lglul(lgli2m(lgl, l)) - 2) & 31);
    }
    // Appends one literal and links it at the head of the literal's occurrence list: next keeps
    // the former head and occs the new position, so a list runs from the last copied clause back
    // to 0. Every position also stores the clause signature and size, and the literal's count and
    // OR of signatures grow.
    auto append = [&](int m) {
      int pos = lglcntstk(&e->lits);
      lglpushstk(lgl, &e->lits, m);
      lglpushstk(lgl, &e->next, *lglat(&e->occs, lglul(m)));
      *lglat(&e->occs, lglul(m)) = pos;
      lglpushstk(lgl, &e->csigs, (int)sig);
      lglpushstk(lgl, &e->sizes, size);
      (*lglat(&e->noccs, lglul(m)))++;
      *lglat(&e->lsigs, lglul(m)) |= (int)sig;
    };
    // The literal of lit goes first, so for the pivot every clause starts with 1 or -1. The
    // pivot's occurrence lists therefore hold clause start positions, which lglbacksub relies on.
    append(lgli2m(lgl, lit));
    for (int k = 0; k < n; k++) {
      int l = c[k];
      if (l == lit || lglval(lgl, l) < 0) continue;
      append(lgli2m(lgl, l));
    }
    // One zero ends the clause in all four parallel stacks, keeping them aligned position by
    // position.
    for (Stk* st : {&e->lits, &e->next, &e->csigs, &e->sizes}) lglpushstk(lgl, st, 0);
    // count totals the clauses copied for both sides.
    e->count++;
  }
  return res;
}

// Walks the live clauses of the positions [from, to): fn(start, index among
// the live clauses) returns false to stop; the index is advanced unless
// fn asks not to through 'advance'.
template <typename Fn>
void lglelmwalk(LGL* lgl, int from, int to, Fn fn) {
  EWork* e = lgl->elm;
  int i = 0;
  // Clauses are consecutive runs of nonzero literals, each ended by a zero; pos jumps past the
  // terminator of each.
  for (int pos = from; pos < to;) {
    int start = pos;
    while (e->lits.start[pos]) pos++;
    pos++;
    // Removed clauses keep their terminator but start with REMOVED. They are passed over and not
    // counted, so i is the index among live clauses only, in the same order in which lglelrmcls
    // counts watch entries.
    if (e->lits.start[start] == REMOVED) continue;
    // A callback that removed the clause clears advance, since the next live clause then takes
    // over the removed one's index.
    bool advance = true;
    if (!fn(start, i, advance)) return;
    if (advance) i++;
  }
}

// Positive clauses were copied first, so every position below neglidx belongs to the positive
// side.
bool lglpositive(LGL* lgl, int c) { return c < lgl->elm->neglidx; }

// Removes the clause at position c from the workspace and the matching clause from the store. lit
// is the local pivot literal of its side, and index is the clause's number among the live clauses
// of that side.
void lglelrmcls(LGL* lgl, int lit, int c, int index) {
  EWork* e = lgl->elm;
  // Every literal loses one occurrence and is overwritten with REMOVED; the terminator stays, so
  // walks can still step over the clause.
  for (int pos = c; e->lits.start[pos]; pos++) {
    int m = e->lits.start[pos];
    (*lglat(&e->noccs, lglul(m)))--;
    e->lits.start[pos] = REMOVED;
    e->csigs.start[pos] = 0;
  }
  // The store clause is found by counting the entries in the pivot literal's watch list that
  // lglecls copies (irredundant, not LRGCS) and that are still present; the entry at position
  // index is deleted. This holds only while the workspace order matches the watch list order,
  // which is why lglelmwalk does not count removed clauses.
  int ilit = lglm2i(lgl, lit);
  HTS* hts = lglhts(lgl, ilit);
  int live = 0;
  for (int i = 0; i < hts->count;) {
    const int* p = lglhts2wchs(lgl, hts) + i;
    int wch = *p, tag = wch & MASKCS, red = wch & REDCS;
    i += lglwchsize(wch);
    if (red || tag == LRGCS) continue;
    if (live++ < index) continue;
    if (tag == BINCS)
      lglrmbcls(lgl, ilit, wch >> 4, 0);
    else if (tag == TRNCS)
      lglrmtcls(lgl, ilit, wch >> 4, p[1], 0);
    else
      lglrmlcls(lgl, wch >> 4, 0);
    // Exactly one clause is removed per call.
    return;
  }
}

// The index of clause c among the live clauses of its side.
int lglelmindex(LGL* lgl, int c) {
  EWork* e = lgl->elm;
  // Positive clauses start at 1, since position 0 is the leading zero from lglelmsetup. The walk
  // stops at c, and the result stays -1 when c is not a live clause of that side.
  int from = lglpositive(lgl, c) ? 1 : e->neglidx, res = -1;
  lglelmwalk(lgl, from, c + 1, [&](int start, int i, bool&) {
    if (start == c) res = i;
    return start != c;
  });
  return res;
}

// Tests clause c against the clauses of one pivot literal. Without strengthen, it looks for
// another clause of the same side that subsumes c. With strengthen, it looks for a clause of the
// other side contained in c with the pivot flipped, so resolving them gives c without the pivot.
// Returns 1 at the first hit.
int lglbacksub(LGL* lgl, int c, int strengthen) {
  EWork* e = lgl->elm;
  Stats* s = lgl->stats;
  const int side = lglpositive(lgl, c) ? 1 : -1;
  // Subsumption candidates contain the same pivot literal as c; strengthening candidates contain
  // the opposite one.
  const int plit = strengthen ? -side : side;
  const int count = *lglat(&e->noccs, lglul(plit));
  // Subsumption needs a clause besides c itself, while strengthening needs just one clause of the
  // other side.
  if (count < (strengthen ? 1 : 2)) return 0;
  const unsigned csig = (unsigned)e->csigs.start[c];
  if (csig & ~(unsigned)*lglat(&e->lsigs, lglul(plit))) return 0;
  const int csize = e->sizes.start[c];
  int res = 0, marked = 0;
  // Candidates come from the pivot literal's occurrence list, whose entries are clause starts
  // because the pivot is copied first in every clause.
  for (int d = *lglat(&e->occs, lglul(plit)); d && !res; d = e->next.start[d]) {
    s->elm.steps++;
    if (d == c || e->lits.start[d] == REMOVED) continue;
    // A candidate with more literals than c, or with a signature bit c lacks, cannot be contained
    // in c.
    if (e->sizes.start[d] > csize) continue;
    if ((unsigned)e->csigs.start[d] & ~csig) continue;
    if (strengthen)
      s->elm.strchks++;
    else
      s->elm.subchks++;
    // The literals of c are marked once, at the first candidate that passes the filters. In
    // strengthen mode the pivot is marked flipped so that it matches the candidate's pivot.
    if (!marked) {
      for (int pos = c; e->lits.start[pos]; pos++) {
        int m = e->lits.start[pos];
        if (strengthen && lglabs(m) == 1) m = -m;
        *lglat(&e->mark, lglul(m)) = 1;
      }
      marked = 1;
    }
    res = 1;
    // d is contained in c when each of its literals is marked.
    for (int pos = d; res && e->lits.start[pos]; pos++)
      res = *lglat(&e->mark, lglul(e->lits.start[pos])) != 0;
    // A strengthening partner of the same size as c differs from c only in the pivot. The
    // resolvent subsumes it too, so it is removed here as well: c = (p, a, b) and d = (-p, a, b)
    // both give (a, b).
    if (res && strengthen && e->sizes.start[d] == csize) {
      int index = lglelmindex(lgl, d);
      lglelrmcls(lgl, -side, d, index);
    }
  }
  // Clears the marks set above.
  if (marked)
    for (int pos = c; e->lits.start[pos] != 0; pos++) {
      int m = e->lits.start[pos];
      if (m == REMOVED) break;
      if (strengthen && lglabs(m) == 1) m = -m;
      *lglat(&e->mark, lglul(m)) = 0;
    }
  return res;
}

// Stores, at the variable index of each literal of c except the pivot, the literal's sign when val
// is nonzero and zero otherwise. A mark equal to minus a literal's sign therefore means that
// literal clashes with c.
void lglmarkvars(LGL* lgl, int c, int val) {
  EWork* e = lgl->elm;
  for (int pos = c; e->lits.start[pos]; pos++) {
    int m = e->lits.start[pos];
    if (lglabs(m) != 1) e->mark.start[lglabs(m)] = val ? lglsgn(m) : 0;
  }
}

// Removes blocked clauses of one side, checking the clauses in [from, to) against the other side's
// clauses in [ofrom, oto). A clause is blocked on the pivot when every clause of the other side
// holds the negation of one of its other literals.
void lglelmfrelit(LGL* lgl, int side, int from, int to, int ofrom, int oto) {
  EWork* e = lgl->elm;
  Stats* s = lgl->stats;
  // The other side's live clause count, read once before any removal.
  const int c = *lglat(&e->noccs, lglul(-side));
  // Blocked clauses are removed only when both options are set; otherwise only the check runs.
  const bool remove = lgl->opts->block.val && lgl->opts->elmblk.val;
  lglelmwalk(lgl, from, to, [&](int start, int index, bool& advance) {
    if (lgl->eliminating) s->elm.steps++;
    int64_t sum = 0;
    for (int pos = start; e->lits.start[pos]; pos++) {
      int m = e->lits.start[pos];
      if (lglabs(m) != 1) sum += *lglat(&e->noccs, lglul(-m));
    }
    // A cheap filter: the full check runs only when the negations of the clause's non-pivot
    // literals occur, taken together, in at least the other side's count minus one clauses.
    if (sum >= c - 1) {
      lglmarkvars(lgl, start, 1);
      bool blocked = true;
      // Walks the other side until a clause without a clash appears. blocked ends true only if
      // every clause clashed, which includes a side with no live clause.
      lglelmwalk(lgl, ofrom, oto, [&](int d, int, bool&) {
        s->elm.steps++;
        s->elm.resolutions++;
        bool clash = false;
        for (int pos = d; !clash && e->lits.start[pos]; pos++) {
          int m = e->lits.start[pos];
          if (lglabs(m) != 1) clash = e->mark.start[lglabs(m)] == -lglsgn(m);
        }
        blocked = clash;
        return clash;
      });
      lglmarkvars(lgl, start, 0);
      if (blocked && remove) {
        s->elm.blocked++;
        int plit = side * e->pivot;
        // The extension stack receives 0, this side's pivot literal and the other literals as
        // internal literals, the same layout lglelimlit uses for the clauses it saves.
        lglepush(lgl, 0);
        lglepush(lgl, plit);
        for (int pos = start; e->lits.start[pos]; pos++) {
          int m = e->lits.start[pos];
          if (lglabs(m) != 1) lglepush(lgl, lglm2i(lgl, m));
        }
        lglelrmcls(lgl, side, start, index);
        lglblockinglit(lgl, plit);
        // The removed clause's index passes to the next live clause.
        advance = false;
      }
    }
    // The walk ends once the step limit is hit.
    return !lglelmlimhit(lgl);
  });
}

// The resolvent of c and d (without the pivot) in the resolvent buffer;
// false when it is a tautology.
bool lglresolve(LGL* lgl, int c, int d) {
  EWork* e = lgl->elm;
  // The resolvent keeps only d's literals not already in c. Its length plus c's size minus the
  // pivot is the full resolvent size, and a literal of d that clashes with c makes the resolvent a
  // tautology.
  lgl->resolvent.top = lgl->resolvent.start;
  lglmarkvars(lgl, c, 1);
  bool taut = false;
  for (int pos = d; !taut && e->lits.start[pos]; pos++) {
    int m = e->lits.start[pos];
    if (lglabs(m) == 1) continue;
    int mark = e->mark.start[lglabs(m)];
    if (mark == -lglsgn(m)) taut = true;
    else if (mark != lglsgn(m)) lglpushstk(lgl, &lgl->resolvent, m);
  }
  lglmarkvars(lgl, c, 0);
  return !taut;
}

// Number of literals at c, pivot included.
int lglclssize(LGL* lgl, int c) {
  int res = 0;
  for (int pos = c; lgl->elm->lits.start[pos]; pos++) res++;
  return res;
}

}  // namespace

// Resets all workspace stacks to empty without freeing them. It also clears the local number of
// each mapped variable, so the next pivot starts numbering afresh.
void lglelmcleanup(LGL* lgl) {
  EWork* e = lgl->elm;
  for (Stk* s : {&e->lits, &e->next, &e->csigs, &e->lsigs, &e->sizes, &e->occs, &e->noccs,
                 &e->mark, &e->m2i})
    s->top = s->start;
  for (const int* p = lgl->elmvars.start; p < lgl->elmvars.top; p++) lgl->avars[*p].mark = 0;
  lgl->elmvars.top = lgl->elmvars.start;
  e->pivot = e->npocc = e->count = e->neglidx = 0;
}

// Frees all workspace memory at the end of a round; lgl->elm is null afterwards.
void lglelmrelease(LGL* lgl) {
  EWork* e = lgl->elm;
  for (Stk* st : {&e->lits, &e->next, &e->cls, &e->csigs, &e->lsigs, &e->sizes, &e->occs,
                  &e->noccs, &e->mark, &e->m2i})
    lglrelstk(lgl, st);
  lglrelstk(lgl, &lgl->elmvars);
  lglrelstk(lgl, &lgl->resolvent);
  lgldel(lgl, e, sizeof(EWork));
  lgl->elm = nullptr;
}

// Builds the workspace for pivot v: a zero at position 0 of each stack, the pivot as local
// variable 1, the positive clauses, then the negative ones starting at neglidx.
void lglelmsetup(LGL* lgl, int v) {
  EWork* e = lgl->elm;
  e->pivot = v;
  // m2i[0] stays 0, so local numbers start at 1.
  lglpushstk(lgl, &e->m2i, 0);
  // Position 0 of the clause stacks is a zero, so no clause starts at 0 and 0 can end an
  // occurrence list.
  for (Stk* st : {&e->lits, &e->next, &e->csigs, &e->sizes}) lglpushstk(lgl, st, 0);
  for (Stk* st : {&e->lsigs, &e->occs, &e->noccs, &e->mark})
    for (int k = 0; k < 2; k++) lglpushstk(lgl, st, 0);
  lgli2m(lgl, v);
  lglecls(lgl, v);
  // count is zero after allocation or lglelmcleanup, so npocc becomes the number of positive
  // clauses.
  e->npocc = e->count;
  e->neglidx = lglcntstk(&e->lits);
  lglecls(lgl, -v);
}

// Decides whether eliminating the pivot keeps the clause count down. n starts at the number of
// live clauses of the pivot and loses one per non-tautological resolvent. The result is -1 when n
// would drop below zero or the step limit is reached; otherwise it is the remaining margin.
// Example: 3 positive and 2 negative clauses give n = 5, five resolvents bring it to 0, and a
// sixth gives -1.
int64_t lglelmcount(LGL* lgl) {
  EWork* e = lgl->elm;
  Stats* s = lgl->stats;
  const int neg = e->neglidx, end = lglcntstk(&e->lits);
  int64_t n = (int64_t)*lglat(&e->noccs, lglul(1)) + *lglat(&e->noccs, lglul(-1));
  // When the limit is already hit on entry, keep is set at once, so at most one resolution is
  // tried and the result is -1.
  bool keep = lglelmlimhit(lgl);
  lglelmwalk(lgl, 1, neg, [&](int c, int, bool&) {
    lglelmwalk(lgl, neg, end, [&](int d, int, bool&) {
      s->elm.steps++;
      s->elm.resolutions++;
      if (!lglresolve(lgl, c, d)) return true;
      int size = lglclssize(lgl, c) - 1 + lglcntstk(&lgl->resolvent);
      // A resolvent of size one is a unit. Its literal is either the only one in the resolvent
      // buffer or, when the buffer is empty, the only non-pivot literal of c. Instead of costing a
      // clause, it adds the store occurrences of that literal to n.
      if (size == 1) {
        int m = lglcntstk(&lgl->resolvent) ? lgl->resolvent.start[0] : 0;
        if (!m)
          for (int pos = c; e->lits.start[pos]; pos++)
            if (lglabs(e->lits.start[pos]) != 1) m = e->lits.start[pos];
        n += lglocc(lgl, lglm2i(lgl, m));
      } else {
        n--;
      }
      if (n < 0 || lglelmlimhit(lgl)) keep = true;
      return !keep;
    });
    return !keep;
  });
  return keep ? -1 : n;
}

namespace {

// Tries to eliminate v in stages: the entry checks, subsumption and strengthening, blocked clause
// removal, the resolvent count and, when the count allows it, replacing v's clauses by their
// resolvents.
void lglelimlit(LGL* lgl, int v) {
  EWork* e = lgl->elm;
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  // Only free variables without a value are tried.
  if (lgl->avars[v].type != FREEVAR || lglval(lgl, v)) return;
  // Either literal occurring more than elmocclim times rules v out, as does any clause that fails
  // lglchkoccs4elmlit.
  if (lglocc(lgl, v) > o->elmocclim.val || lglocc(lgl, -v) > o->elmocclim.val) return;
  if (!lglchkoccs4elmlit(lgl, v) || !lglchkoccs4elmlit(lgl, -v)) return;
  // With the option on, the small elimination goes first, and its success ends the attempt.
  if (o->smallve.val && lgltrysmallve(lgl, v)) return;
  lglelmsetup(lgl, v);
  const int neg = e->neglidx;
  auto end = [&] { return lglcntstk(&e->lits); };
  // Backward subsumption and strengthening, positive side first.
  for (int mode = 0; mode < 2 && !lglelmlimhit(lgl); mode++) {
    bool unit = false;
    for (int side = 1; side >= -1 && !unit; side -= 2) {
      int from = side > 0 ? 1 : neg, to = side > 0 ? neg : end();
      lglelmwalk(lgl, from, to, [&](int c, int index, bool& advance) {
        s->elm.steps++;
        if (lglelmlimhit(lgl)) return false;
        if (!lglbacksub(lgl, c, mode)) return true;
        // A subsumed clause is simply dropped, and its index passes to the next live clause.
        if (!mode) {
          s->elm.subsumed++;
          lglelrmcls(lgl, side, c, index);
          advance = false;
          return true;
        }
        // The strengthened clause is c without the pivot. It is built from internal literals, c is
        // removed from workspace and store, and the new clause is added as irredundant outside the
        // workspace.
        s->elm.strengthened++;
        lgl->clause.top = lgl->clause.start;
        for (int pos = c; e->lits.start[pos]; pos++) {
          int m = e->lits.start[pos];
          if (lglabs(m) != 1) lglpushstk(lgl, &lgl->clause, lglm2i(lgl, m));
        }
        lglpushstk(lgl, &lgl->clause, 0);
        int size = lglcntstk(&lgl->clause) - 1;
        lglelrmcls(lgl, side, c, index);
        advance = false;
        lgladdcls(lgl, 0, 0, 0);
        lgl->clause.top = lgl->clause.start;
        // A strengthened clause of at most one literal ends both modes.
        if (size <= 1) unit = true;
        return !unit;
      });
    }
    // After a unit or an empty formula, v is not eliminated this time; the workspace is cleared
    // and the attempt ends.
    if (unit || lgl->mt) {
      lglelmcleanup(lgl);
      return;
    }
  }
  if (!lglelmlimhit(lgl)) {
    // Blocked clauses are removed from the positive side against the negative one, then the other
    // way round, each only within the step limit.
    lglelmfrelit(lgl, 1, 1, neg, neg, end());
    if (!lglelmlimhit(lgl)) lglelmfrelit(lgl, -1, neg, end(), 1, neg);
  }
  // Copying the clauses is charged at one step per clause.
  s->elm.steps += e->count;
  if (lglelmcount(lgl) < 0) {
    lglelmcleanup(lgl);
    return;
  }
  // Clause distribution.
  int npos = *lglat(&e->noccs, lglul(1)), nneg = *lglat(&e->noccs, lglul(-1));
  // All clauses of v leave the store, while the workspace keeps their copies for building the
  // resolvents.
  lglflushclauses(lgl, v);
  lglflushclauses(lgl, -v);
  const int wside = npos < nneg ? 1 : -1;
  const int w = wside * v;
  // Each clause of the saved side goes to the extension stack as 0, w and its other literals,
  // followed by 0 and -w.
  lglelmwalk(lgl, wside > 0 ? 1 : neg, wside > 0 ? neg : end(), [&](int c, int, bool&) {
    lglepush(lgl, 0);
    lglepush(lgl, w);
    for (int pos = c; e->lits.start[pos]; pos++) {
      int m = e->lits.start[pos];
      if (lglabs(m) != 1) lglepush(lgl, lglm2i(lgl, m));
    }
    return true;
  });
  lglepush(lgl, 0);
  lglepush(lgl, -w);
  // Adds every resolvent of a positive and a negative clause, stopping once the formula becomes
  // empty.
  lglelmwalk(lgl, 1, neg, [&](int c, int, bool&) {
    lglelmwalk(lgl, neg, end(), [&](int d, int, bool&) {
      if (lgl->mt) return false;
      lgl->clause.top = lgl->clause.start;
      bool drop = false;
      for (int k = 0; k < 2 && !drop; k++)
        for (int pos = k ? d : c; !drop && e->lits.start[pos]; pos++) {
          int m = e->lits.start[pos];
          if (lglabs(m) == 1) continue;
          int ilit = lglm2i(lgl, m), val = lglval(lgl, ilit);
          // A true literal satisfies the resolvent, which is dropped; false literals are left out.
          if (val > 0) drop = true;
          if (val) continue;
          AVar* av = lglavar(lgl, ilit);
          // Marks in the sign bits of 'dommarks' are free here: search marks
          // are only used below level 0.
          unsigned bit = ilit < 0 ? 2u : 1u, obit = ilit < 0 ? 1u : 2u;
          // Bit 1 marks a positive and bit 2 a negative occurrence. The opposite bit means a
          // tautology; the same bit means a duplicate, which is not pushed again.
          if (av->dommarks & obit) drop = true;
          else if (!(av->dommarks & bit)) {
            av->dommarks |= bit;
            lglpushstk(lgl, &lgl->clause, ilit);
          }
        }
      // Marks are set only on pushed literals, so clearing those clears all of them.
      for (const int* p = lgl->clause.start; p < lgl->clause.top; p++)
        lglavar(lgl, *p)->dommarks = 0;
      if (!drop) {
        lglpushstk(lgl, &lgl->clause, 0);
        lgladdcls(lgl, 0, 0, 0);
      }
      lgl->clause.top = lgl->clause.start;
      return true;
    });
    return !lgl->mt;
  });
  // v becomes eliminated; lgleliminated also removes any clause of v still left in the store.
  lgleliminated(lgl, v);
  s->elm.large++;
  lglelmcleanup(lgl);
}

}  // namespace

// Returns 0 when an irredundant clause of lit has a literal occurring more than elmocclim times,
// or when a large clause has more than elmclslim literals. Binary and ternary clauses are checked
// only on their other literals.
int lglchkoccs4elmlit(LGL* lgl, int lit) {
  const Opts* o = lgl->opts;
  const int occlim = o->elmocclim.val, clslim = o->elmclslim.val;
  HTS* hts = lglhts(lgl, lit);
  for (int i = 0; i < hts->count;) {
    const int* p = lglhts2wchs(lgl, hts) + i;
    int wch = *p, tag = wch & MASKCS, red = wch & REDCS;
    i += lglwchsize(wch);
    if (red || tag == LRGCS) continue;
    if (tag == BINCS) {
      if (lglocc(lgl, wch >> 4) > occlim) return 0;
    } else if (tag == TRNCS) {
      if (lglocc(lgl, wch >> 4) > occlim || lglocc(lgl, p[1]) > occlim) return 0;
    } else {
      const int* c = lglidx2lits(lgl, 0, wch >> 4);
      int size = 0;
      for (; c[size]; size++)
        if (lglocc(lgl, c[size]) > occlim) return 0;
      if (size > clslim) return 0;
    }
  }
  return 1;
}

// One elimination round: it sets up the workspace, schedule and step limit, and tries scheduled
// variables until a stop condition holds. Afterwards it releases the workspace and updates state
// and statistics. Returns 0 when the formula became empty.
int lglelim(LGL* lgl) {
  Stats* s = lgl->stats;
  Limits* lim = lgl->limits;
  lglstart(lgl, &lgl->times->elim);
  s->elm.elims++;
  lgl->simp = 1;
  lgl->eliminating = 1;
  // lglnew zero-fills, so every workspace stack starts empty.
  lgl->elm = (EWork*)lglnew(lgl, sizeof(EWork));
  // Elimination works at decision level 0.
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  const int oldactive = lglactivevars(lgl);
  const int64_t oldprgss = s->prgss;
  lglgc(lgl);
  if (!lgl->frozen) lglfreezer(lgl);
  const int round = s->elm.elims;
  bool partial = false;
  // A previous run that scheduled all variables but left some untried lets this round continue
  // from the remaining schedule. donotsched is set only across lgldense.
  if (lgl->elmall && lim->elmrun.incomplete && lgleschedrem(lgl, 1)) {
    partial = true;
    lgl->donotsched = 1;
  } else {
    lglprt(lgl, 1, "[elim-%d] scheduling all variables this time", round);
  }
  lgldense(lgl);
  lgl->donotsched = 0;
  // With elmrtc set the round has no step limit; otherwise lglpasslimit derives one from the
  // effort options, the penalty and the current irredundant literals.
  if (lgl->opts->elmrtc.val) {
    lim->elm.steps = INT64_MAX;
    lglprt(lgl, 1, "[elim-%d] no limit", round);
  } else {
    lim->elm.steps = lglpasslimit(lgl, "elim", round, lgl->opts->elmreleff.val,
                                  lgl->opts->elmineff.val, lgl->opts->elmaxeff.val, lim->elm.pen,
                                  s->irr.lits.cur, 0, s->elm.steps, LIMTXT_STEPS | LIMTXT_PENALTY);
  }
  // The loop also stops once the irredundant clause stack reaches smallirr percent of MAXLIDX,
  // capped at INT32_MAX; a setting of 50 allows half of MAXLIDX.
  const int64_t irrlim = std::min<int64_t>(
      (int64_t)lgl->opts->smallirr.val * MAXLIDX / 100, INT32_MAX);
  int oldeliminated = s->elm.eliminated;
  while (!lgl->mt && lglcntstk(&lgl->irr) < irrlim && !lglterminate(lgl) &&
         !lglmtstk(&lgl->esched) && !lglelmlimhit(lgl)) {
    int v = lglpopesched(lgl);
    // The variable is marked DONOTELM before the attempt, whatever the outcome.
    lgl->avars[v].passes |= DONOTELM;
    lglelimlit(lgl, v);
    // Units derived by the attempt are propagated and flushed before the next pivot; an empty
    // formula ends the loop.
    if (!lglflush(lgl)) break;
  }
  // Variables still scheduled were not tried; a partial round hands them back through
  // lgleschedrem.
  int left = lglcntstk(&lgl->esched);
  if (left) {
    if (partial)
      lgleschedrem(lgl, 0);
    else
      lglprt(lgl, 1, "[elim-%d] incomplete variable elimination %d not tried %.0f%%", round, left,
             lgl->nvars > 2 ? 100.0 * left / (lgl->nvars - 2) : 0.0);
  } else {
    lglprt(lgl, 1, "[elim-%d] fully completed variable elimination", round);
  }
  lglsetdonotesched(lgl, !left);
  lglelmrelease(lgl);
  lglsparse(lgl);
  lglgc(lgl);
  // The next round continues with the remaining schedule only if this one scheduled all variables
  // and left some untried.
  lim->elmrun.incomplete = left > 0;
  lgl->elmall = !partial && left > 0;
  lglprt(lgl, 1, "[elim-%d] transition to [ all %d rem %d ] state", round, lgl->elmall,
         lim->elmrun.incomplete);
  const int newactive = lglactivevars(lgl);
  // Progress counts the variables that stopped being active, while the penalty follows whether the
  // general progress counter moved.
  s->irrprgss += oldactive - newactive;
  lim->elmrun.prgss = s->irrprgss;
  bool progress = s->prgss > oldprgss;
  lglupdpen(&lim->elm.pen, progress);
  int eliminated = s->elm.eliminated - oldeliminated;
  lglprt(lgl, 1, "[elim-%d] eliminated %d = %.0f%% variables out of %d", round, eliminated,
         oldactive > 0 ? 100.0 * eliminated / oldactive : 0.0, oldactive);
  lglrep(lgl, progress ? 1 : 2, 'e');
  lgl->eliminating = 0;
  lgl->simp = 0;
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

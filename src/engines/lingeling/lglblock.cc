// Blocked clause elimination of the Lingeling engine: the round over the
// elimination schedule with pure literals, the blocked clauses of one literal
// (each pushed onto the extension stack with its blocking literal), and
// moving removed binary and ternary clauses back as redundant clauses.
#include "engines/lingeling/lglib_private.hh"

#include <climits>
#include <utility>

namespace LingelingALA {

namespace {

// Step budget check shared by the candidate scan, the removal loops and the main round; the limit
// is set per round in lglblock.
bool lglblklimhit(LGL* lgl) { return lgl->stats->blk.steps >= lgl->limits->blk.steps; }

// Words in the watch list of a literal.
int lglwchcount(LGL* lgl, int lit) { return lglhts(lgl, lit)->count; }

// Adds the clause in lgl->clause as redundant (glue 0) unless an irredundant
// clause subsumes it, and empties the clause stack.
void lglmvcls(LGL* lgl) {
  if (!lglsimpleprobeclausexists(lgl)) lgladdcls(lgl, REDCS, 0, 0);
  lgl->clause.top = lgl->clause.start;
}

}  // namespace

// Returns 1 if an irredundant binary, ternary or large clause watched by one literal of the
// zero-terminated clause in lgl->clause is a subset of it, else 0; clauses of fewer than two
// literals always give 0.
int lglsimpleprobeclausexists(LGL* lgl) {
  int* c = lgl->clause.start;
  int size = 0;
  while (c[size]) size++;
  if (size < 2) return 0;
  int best = 0;
  for (int i = 1; i < size; i++)
    if (lglwchcount(lgl, c[i]) < lglwchcount(lgl, c[best])) best = i;
  // Moves the literal with the shortest watch list to the front so the scan below is as short as
  // possible; this reorders the caller's clause in place.
  std::swap(c[0], c[best]);
  const int lit = c[0];
  HTS* hts = lglhts(lgl, lit);
  const int* w = lglhts2wchs(lgl, hts);
  // Binary and ternary clauses are compared directly; for size 3, a binary watch matching either
  // other literal already subsumes.
  if (size <= 3) {
    for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
      int wch = w[i], tag = wch & MASKCS, other = wch >> 4;
      if (wch & REDCS) continue;
      if (tag == BINCS) {
        for (int k = 1; k < size; k++)
          if (other == c[k]) return 1;
      } else if (tag == TRNCS && size == 3) {
        int other2 = w[i + 1];
        if ((other == c[1] && other2 == c[2]) || (other == c[2] && other2 == c[1])) return 1;
      }
    }
    return 0;
  }
  // Larger clauses: mark by sign and look for an irredundant clause of the
  // front literal whose other literals are all marked.
  for (int k = 0; k < size; k++) lglavar(lgl, c[k])->mark |= c[k] < 0 ? 2 : 1;
  auto marked = [&](int l) { return (lglavar(lgl, l)->mark & (l < 0 ? 2 : 1)) != 0; };
  int res = 0;
  for (int i = 0; !res && i < hts->count; i += lglwchsize(w[i])) {
    int wch = w[i], tag = wch & MASKCS;
    if (wch & REDCS) continue;
    if (tag == BINCS) {
      res = marked(wch >> 4);
    } else if (tag == TRNCS) {
      res = marked(wch >> 4) && marked(w[i + 1]);
    } else {
      // Large clauses are reached through an index held either in the watch word itself or in the
      // word after it, depending on the tag.
      int lidx = tag == OCCS ? wch >> 4 : w[i + 1];
      res = 1;
      for (const int* p = lglidx2lits(lgl, 0, lidx); res && *p; p++) res = marked(*p);
    }
  }
  // All marks are cleared again, so callers never see stale marks.
  for (int k = 0; k < size; k++) lglavar(lgl, c[k])->mark = 0;
  return res;
}

// Rebuilds lgl->clause as the binary clause (a b) and adds it as redundant; any earlier stack
// content is discarded.
void lglmvbcls(LGL* lgl, int a, int b) {
  lgl->clause.top = lgl->clause.start;
  lglpushstk(lgl, &lgl->clause, a);
  lglpushstk(lgl, &lgl->clause, b);
  lglpushstk(lgl, &lgl->clause, 0);
  lglmvcls(lgl);
  lgl->stats->moved.bin++;
}

void lglmvtcls(LGL* lgl, int a, int b, int c) {
  lgl->clause.top = lgl->clause.start;
  lglpushstk(lgl, &lgl->clause, a);
  lglpushstk(lgl, &lgl->clause, b);
  lglpushstk(lgl, &lgl->clause, c);
  lglpushstk(lgl, &lgl->clause, 0);
  lglmvcls(lgl);
  lgl->stats->moved.trn++;
}

// Eliminates clauses containing lit that are blocked on lit; returns how many were removed.
int lglblocklit(LGL* lgl, int lit, Stk* bins, Stk* trns, Stk* lrgs) {
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  const int occlim = o->blkocclim.val, clslim = o->blkclslim.val;
  // Assigned or frozen literals are never blocking; literals whose watch list exceeds blkocclim
  // are skipped to bound cost.
  if (lglval(lgl, lit) || lglifrozen(lgl, lit)) return 0;
  if (lglwchcount(lgl, lit) > occlim) return 0;
  HTS* hts = lglhts(lgl, lit);
  for (int i = 0; i < hts->count && !lglblklimhit(lgl);) {
    const int* p = lglhts2wchs(lgl, hts) + i;
    const int wch = *p, tag = wch & MASKCS;
    i += lglwchsize(wch);
    s->blk.steps++;
    // Redundant clauses and LRGCS watches are skipped, so large clauses are taken only through
    // their other watch kind.
    if ((wch & REDCS) || tag == LRGCS) continue;
    // Mark the other literals of the candidate.
    bool candidate = true;
    if (tag == BINCS) {
      int other = wch >> 4;
      // A partner literal over the occurrence limit rejects the clause before anything is marked,
      // so nothing needs unmarking.
      if (lglwchcount(lgl, other) > occlim) continue;
      lglpushnmarkseen(lgl, other);
    } else if (tag == TRNCS) {
      int other = wch >> 4, other2 = p[1];
      if (lglwchcount(lgl, other) > occlim) continue;
      lglpushnmarkseen(lgl, other);
      if (lglwchcount(lgl, other2) > occlim)
        candidate = false;
      else
        lglpushnmarkseen(lgl, other2);
    } else {
      int size = 0;
      for (const int* q = lglidx2lits(lgl, 0, wch >> 4); candidate && *q; q++) {
        if (*q == lit) continue;
        // A large candidate is rejected once it has more than blkclslim literals besides lit;
        // literals seen up to that point stay marked until the pop below.
        if (lglwchcount(lgl, *q) > occlim || ++size > clslim)
          candidate = false;
        else
          lglpushnmarkseen(lgl, *q);
      }
    }
    if (candidate) {
      s->blk.steps++;
      // Every resolvent on lit must be a tautology.
      HTS* nhts = lglhts(lgl, -lit);
      // Resolves against each irredundant clause of -lit; the candidate survives only if every
      // resolvent has a clashing pair, and the loop stops at the first one that does not.
      for (int j = 0; candidate && j < nhts->count;) {
        const int* d = lglhts2wchs(lgl, nhts) + j;
        const int dwch = *d, dtag = dwch & MASKCS;
        j += lglwchsize(dwch);
        if ((dwch & REDCS) || dtag == LRGCS) continue;
        s->blk.steps++;
        s->blk.res++;
        auto clash = [&](int l) { return lglavar(lgl, l)->mark == -lglsgn(l); };
        bool fine = false;
        if (dtag == BINCS) {
          fine = clash(dwch >> 4);
        } else if (dtag == TRNCS) {
          fine = clash(dwch >> 4) || clash(d[1]);
        } else {
          const int* q = lglidx2lits(lgl, 0, dwch >> 4);
          int size = 0;
          for (; *q; q++) size++;
          // Large clauses of -lit longer than blkclslim are not inspected and therefore count as
          // non-tautological.
          if (size <= clslim)
            for (q = lglidx2lits(lgl, 0, dwch >> 4); !fine && *q; q++)
              fine = *q != -lit && clash(*q);
        }
        candidate = fine;
      }
    }
    // Seen marks are removed for every clause, whether or not it turned out to be blocked.
    lglpopnunmarkseen(lgl);
    if (!candidate) continue;
    if (tag == BINCS) {
      lglpushstk(lgl, bins, wch >> 4);
    } else if (tag == TRNCS) {
      lglpushstk(lgl, trns, wch >> 4);
      lglpushstk(lgl, trns, p[1]);
    } else {
      lglpushstk(lgl, lrgs, wch >> 4);
    }
  }
  // Remove the candidates: binary, then ternary, then large clauses.
  int res = 0;
  // move at least 1 re-adds removed binaries as redundant clauses, at least 2 also ternaries;
  // large clauses are never re-added.
  const int move = o->move.val;
  while (!lglmtstk(bins) && !lglblklimhit(lgl)) {
    s->blk.steps++;
    int other = *--bins->top;
    lglrmbcls(lgl, lit, other, 0);
    // Each entry on the extension stack is a 0 separator, the blocking literal lit, then the
    // clause's other literals.
    lglepush(lgl, 0);
    lglepush(lgl, lit);
    lglepush(lgl, other);
    if (move >= 1) lglmvbcls(lgl, lit, other);
    res++;
  }
  while (!lglmtstk(trns) && !lglblklimhit(lgl)) {
    s->blk.steps++;
    int third = *--trns->top, second = *--trns->top;
    lglrmtcls(lgl, lit, second, third, 0);
    lglepush(lgl, 0);
    lglepush(lgl, lit);
    lglepush(lgl, second);
    lglepush(lgl, third);
    if (move >= 2) lglmvtcls(lgl, lit, second, third);
    res++;
  }
  // If the step limit stops any removal loop, the remaining candidates are dropped when the stacks
  // are reset below.
  while (!lglmtstk(lrgs) && !lglblklimhit(lgl)) {
    s->blk.steps++;
    int lidx = *--lrgs->top;
    lglepush(lgl, 0);
    lglepush(lgl, lit);
    for (const int* q = lglidx2lits(lgl, 0, lidx); *q; q++)
      if (*q != lit) lglepush(lgl, *q);
    lglrmlcls(lgl, lidx, 0);
    res++;
  }
  s->blk.removed += res;
  // lglblockinglit is called only when at least one clause was removed.
  if (res) lglblockinglit(lgl, lit);
  bins->top = bins->start;
  trns->top = trns->start;
  lrgs->top = lrgs->start;
  return res;
}

int lglblock(LGL* lgl) {
  Stats* s = lgl->stats;
  Limits* lim = lgl->limits;
  lglstart(lgl, &lgl->times->block);
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lgl->blocking = 1;
  lgl->simp = 1;
  s->blk.bces++;
  const int round = s->blk.bces;
  lglgc(lgl);
  // The freezer runs only if no frozen state exists yet.
  if (!lgl->frozen) lglfreezer(lgl);
  bool partial = false;
  // A partial round happens only when the last round covered all variables but was incomplete and
  // lgleschedrem(lgl, 1) returns nonzero; donotsched is set for the lgldense call and reset right
  // after.
  if (lgl->blkall && lim->blkrun.incomplete && lgleschedrem(lgl, 1)) {
    partial = true;
    lgl->donotsched = 1;
  } else {
    lglprt(lgl, 1, "[block-%d] scheduling all variables this time", round);
  }
  lgldense(lgl);
  lgl->donotsched = 0;
  // With blkrtc set the round has no step limit; otherwise the limit is derived from the relative,
  // minimum and maximum effort options, the penalty and the current irredundant literal count.
  if (lgl->opts->blkrtc.val) {
    lim->blk.steps = INT64_MAX;
    lglprt(lgl, 1, "[block-%d] no limit", round);
  } else {
    lim->blk.steps = lglpasslimit(lgl, "block", round, lgl->opts->blkreleff.val,
                                  lgl->opts->blkmineff.val, lgl->opts->blkmaxeff.val,
                                  lim->blk.pen, s->irr.lits.cur, 0, s->blk.steps,
                                  LIMTXT_STEPS | LIMTXT_PENALTY);
  }
  Stk bins{}, trns{}, lrgs{};
  int total = 0;
  while (!lglterminate(lgl) && !lglblklimhit(lgl) && !lglmtstk(&lgl->esched)) {
    int v = lglpopesched(lgl);
    // DONOTBLK is set for every popped variable, including those skipped below.
    lgl->avars[v].passes |= DONOTBLK;
    if (lgl->avars[v].type != FREEVAR || lglval(lgl, v)) continue;
    if (!lglifrozen(lgl, v)) {
      // An unfrozen variable with no occurrences in one polarity makes the other polarity pure,
      // handled by lglpurelit instead of the blocked clause test.
      if (!lglocc(lgl, v)) {
        total += lglpurelit(lgl, -v);
        continue;
      }
      if (!lglocc(lgl, -v)) {
        total += lglpurelit(lgl, v);
        continue;
      }
    }
    total += lglblocklit(lgl, v, &bins, &trns, &lrgs);
    total += lglblocklit(lgl, -v, &bins, &trns, &lrgs);
  }
  const int left = lglcntstk(&lgl->esched);
  if (!left)
    lglprt(lgl, 1, "[block-%d] fully completed blocked clause elimination", round);
  else if (partial)
    lgleschedrem(lgl, 0);
  else
    lglprt(lgl, 1, "[block-%d] incomplete blocked clause elimination %d not tried %.0f%%", round,
           left, lgl->nvars > 2 ? 100.0 * left / (lgl->nvars - 2) : 0.0);
  lglsetdonotesched(lgl, !left);
  lglsparse(lgl);
  lglgc(lgl);
  lglrelstk(lgl, &bins);
  lglrelstk(lgl, &trns);
  lglrelstk(lgl, &lrgs);
  lim->blkrun.incomplete = left > 0;
  // The next round schedules all variables only if this round was not partial and still left
  // variables untried.
  lgl->blkall = !partial && left > 0;
  lglprt(lgl, 1, "[block-%d] transition to [ all %d rem %d ] state", round, lgl->blkall,
         lim->blkrun.incomplete);
  lgl->blocking = 0;
  lgl->simp = 0;
  s->irrprgss += total;
  lim->blkrun.prgss = s->irrprgss;
  // The penalty is updated according to whether any clause or pure literal was eliminated.
  lglupdpen(&lim->blk.pen, total != 0);
  lglprt(lgl, 1, "[block-%d] eliminated %d blocked clauses", round, total);
  lglrep(lgl, total ? 1 : 2, 'k');
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

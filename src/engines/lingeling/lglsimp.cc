// Inprocessing driver of the Lingeling engine: when a round is due, the round
// itself (the passes in their fixed order) and the limits after it, with the
// effort limit rule and penalty update that every bounded pass uses. The
// passes go in files of their own, called from lglisimp.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <climits>

namespace LingelingALA {

// Decides whether an inprocessing round is due. With inprocessing switched off it returns 1 only
// while simprounds is still zero, so a single round runs. Otherwise it returns 0 until the
// conflict count reaches simpconfs, then counts the hit and logs it under the number of the coming
// round, simprounds + 1.
int lglsimplimhit(LGL* lgl) {
  if (!lgl->opts->inprocessing.val) return !lgl->simprounds;
  Stats* s = lgl->stats;
  if (s->confs < lgl->limits->simpconfs) return 0;
  s->simp.clim++;
  lglprt(lgl, 1, "[simplification-%d] limit hit at %lld conflicts", lgl->simprounds + 1,
         (long long)s->confs);
  if (lgl->limits->simppen > 0)
    lglprt(lgl, 1, "[simplification-%d] simplification penalty of %d", lgl->simprounds + 1,
           lgl->limits->simppen);
  else
    lglprt(lgl, 1, "[simplification-%d] no simplification penalty", lgl->simprounds + 1);
  return 1;
}

// Sets the limits after a round, where 'percent' is the share of variables that round removed. The
// conflict interval cinc grows by cintinc divided by percent / 2 + 1, so rounds that removed more
// add less: 0 or 1 percent adds all of cintinc, 10 percent adds a sixth of it, and above 100
// nothing is added.
void lglupdprepint(LGL* lgl, int percent) {
  Limits* lim = lgl->limits;
  const int round = lgl->simprounds;
  if (percent > 100) {
    lglprt(lgl, 1, "[simplification-%d] no increase of limit increments", round);
  } else {
    int a = percent / 2 + 1;
    if (percent < 2)
      lglprt(lgl, 1, "[simplification-%d] no reduction of limit increments", round);
    else
      lglprt(lgl, 1, "[simplification-%d] limit increments divided by %d", round, a);
    if (lgl->opts->simplify.val) {
      int64_t inc = lgl->opts->cintinc.val / a;
      lim->cinc += inc;
      lglprt(lgl, 1, "[simplification-%d] arithmetic increase of conflict limit interval by %lld",
             round, (long long)inc);
    } else {
      lglprt(lgl, 1, "[simplification-%d] limit does not change", round);
    }
  }
  // The next round falls due cinc conflicts from now, whether or not cinc grew.
  lim->simpconfs = lgl->stats->confs + lim->cinc;
  int64_t c = lgl->addedlits;
  // The irredundant limit is addedlits raised by irrlim percent, rounded up, and at least one
  // above addedlits: addedlits 1000 with irrlim 10 gives (110000 + 99) / 100 = 1100, and addedlits
  // 0 gives 1.
  lim->irr = std::max((c * (lgl->opts->irrlim.val + 100) + 99) / 100, c + 1);
  lglprt(lgl, 2, "[irrlim] %lld", (long long)lim->irr);
  lglprt(lgl, 1, "[simplification-%d] new irredundant limit %lld", round, (long long)lim->irr);
  lglprt(lgl, 1, "[simplification-%d] new conflict limit %lld", round,
         (long long)lim->simpconfs);
  lim->prgss = lgl->stats->prgss;
  // Each limit update lowers the simplification penalty by one, never below zero.
  if (lim->simppen > 0) {
    lim->simppen--;
    lglprt(lgl, 1, "[simplification-%d] simplification penalty reduced to %d", round,
           lim->simppen);
  }
}

// Derives a pass budget from search effort: releff per mille of the search visits, raised to at
// least mineff and then lowered to maxeff unless maxeff is negative. The budget is halved once per
// point of pass plus size penalty, so 100 per mille of 1000000 visits gives 100000, and penalties
// 2 + 1 leave 12500.
PassBudget lglpassbudget(LGL* lgl, int releff, int mineff, int maxeff, int pen,
                         int64_t floorbase) {
  PassBudget res{};
  int64_t base = (int64_t)releff * lgl->stats->visits.search / 1000;
  base = std::max<int64_t>(base, mineff);
  if (maxeff >= 0) base = std::min<int64_t>(base, maxeff);
  res.pen = pen;
  res.szpen = lglszpen(lgl);
  // The shift is capped at 62 so a large penalty yields 0 instead of an undefined shift of a
  // 64-bit value.
  int shift = std::min(pen + res.szpen, 62);
  res.limit = base >> shift;
  // The floor is floorbase halved once per point of simplification penalty, with negative
  // penalties read as zero. A smaller budget is lifted to it and marked floored: floorbase 20000
  // under penalty 1 lifts a budget of 8000 to 10000.
  int simppen = std::min(std::max(lgl->limits->simppen, 0), 62);
  int64_t floor = floorbase >> simppen;
  if (res.limit < floor) {
    res.limit = floor;
    res.floored = 1;
  }
  return res;
}

// Returns the step count at which the pass must stop, steps plus the budget, and logs how that
// budget came about. With rtc set there is no bound, and the txt flags only choose the message
// wording.
int64_t lglpasslimit(LGL* lgl, const char* pass, int run, int releff, int mineff, int maxeff,
                     int pen, int64_t floorbase, int rtc, int64_t steps, int txt) {
  if (rtc) {
    lglprt(lgl, 1, "[%s-%d] no limit (run to completion)", pass, run);
    return INT64_MAX;
  }
  PassBudget b = lglpassbudget(lgl, releff, mineff, maxeff, pen, floorbase);
  const char* of = (txt & LIMTXT_STEPS) ? "of " : "";
  const char* unit = (txt & LIMTXT_STEPS) ? " steps" : "";
  if (b.floored) {
    // The literal count is clamped so it fits the %d conversion.
    int irrlits = (int)std::min<int64_t>(lgl->stats->irr.lits.cur, INT_MAX);
    lglprt(lgl, 1, "[%s-%d] limit %s%lld%s based on %d irredundant %s", pass, run, of,
           (long long)b.limit, unit, irrlits, (txt & LIMTXT_LITEARLS) ? "litearls" : "literals");
  } else {
    lglprt(lgl, 1, "[%s-%d] limit %s%lld%s %spenalty %d = %d + %d", pass, run, of,
           (long long)b.limit, unit, (txt & LIMTXT_PENALTY) ? "" : "with ", b.pen + b.szpen,
           b.pen, b.szpen);
  }
  // Saturates at INT64_MAX instead of overflowing when steps is already near the top.
  return steps > INT64_MAX - b.limit ? INT64_MAX : steps + b.limit;
}

// Success lowers a pass penalty by one down to zero. Failure raises it only while it is at most 3,
// so a penalty starting at 0 stays within 0 to 4.
void lglupdpen(int* pen, bool success) {
  if (success) {
    if (*pen > 0) (*pen)--;
  } else if (*pen <= 3) {
    (*pen)++;
  }
}

// Fewer irredundant clause words than 'smallirr' percent of the largest
// clause index.
int lglsmall(LGL* lgl) {
  // The percentage of MAXLIDX is capped at INT_MAX before it is compared with the stack size.
  int64_t lim = (int64_t)lgl->opts->smallirr.val * MAXLIDX / 100;
  lim = std::min<int64_t>(lim, INT_MAX);
  return lglcntstk(&lgl->irr) < lim;
}

// The inprocessing round: the passes in their fixed order, each switched on
// by its option, with termination polls between them. Returns 0 exactly
// when the formula became inconsistent; a termination request returns 1.
int lglisimp(LGL* lgl) {
  const Opts* o = lgl->opts;
  if (!o->simplify.val) return 1;
  // The size test is taken once, before any pass, so every pass gated on it sees the size the
  // formula had when the round began.
  const int small = lglsmall(lgl);
  if (o->ternres.val && lgl->nvars > 2) {
    if (!lglternres(lgl) || lgl->mt) return 0;
  }
  if (lglterminate(lgl)) return 1;
  if (o->gauss.val && small) {
    if (lgl->mt) return 0;
    if (lgl->nvars > 2 && (!lglgauss(lgl) || lgl->mt)) return 0;
  }
  if (lglterminate(lgl)) return 1;
  if (o->decompose.val && (!lgldecomp(lgl) || lgl->mt)) return 0;
  if (lglterminate(lgl)) return 1;
  if (o->probe.val && o->prbasic.val) {
    // The probe timer is stopped before the result is checked, so an inconsistent outcome does not
    // leave the timer running.
    lglstart(lgl, &lgl->times->probe);
    int ok = lglbasicprobe(lgl);
    lglstop(lgl);
    if (!ok || lgl->mt) return 0;
  }
  if (lglterminate(lgl)) return 1;
  if (o->cgrclsr.val && small && (!lglcgrclsr(lgl) || lgl->mt)) return 0;
  if (lglterminate(lgl)) return 1;
  if (o->lift.val && (!lgllift(lgl) || lgl->mt)) return 0;
  if (lglterminate(lgl)) return 1;
  if (o->cliff.val && (!lglcliff(lgl) || lgl->mt)) return 0;
  if (lglterminate(lgl)) return 1;
  // The return value of lglcard is not used; an inconsistency it causes shows up at the next mt
  // test.
  if (o->card.val) lglcard(lgl);
  if (o->unhide.val && (!lglunhide(lgl) || lgl->mt)) return 0;
  if (lglterminate(lgl)) return 1;
  if (o->transred.val && (!lgltrd(lgl) || lgl->mt)) return 0;
  if (lglterminate(lgl)) return 1;
  const Limits* lim = lgl->limits;
  // Blocked clause removal and variable elimination rerun only when their last run was cut short
  // or the irredundant progress count has passed the one they recorded.
  if (o->block.val && small && lgl->nvars > 2 && !lgl->mt &&
      (lim->blkrun.incomplete || lim->blkrun.prgss < lgl->stats->irrprgss))
    lglblock(lgl);
  if (lglterminate(lgl)) return 1;
  if (o->cce.val && small && (!lglcce(lgl) || lgl->mt)) return 0;
  if (lglterminate(lgl)) return 1;
  if (o->elim.val && small && lgl->nvars > 2 && !lgl->mt &&
      (lim->elmrun.incomplete || lim->elmrun.prgss < lgl->stats->irrprgss)) {
    if (!lglelim(lgl) || lgl->mt) return 0;
  }
  if (lglterminate(lgl)) return 1;
  if (o->card.val) lglcard(lgl);
  if (lgl->mt) return 0;
  // The closing collection is forced and may reorder variables while mapping. reorderonmap is
  // cleared right after, so later collections keep the order.
  lgl->forcegc = 1;
  lgl->reorderonmap = 1;
  lglgc(lgl);
  lgl->reorderonmap = 0;
  if (lgl->mt) return 0;
  if (lglterminate(lgl)) return 1;
  // Phases are recomputed when not all are set or a flush was requested. Defragmentation is
  // skipped once termination is requested or the queue is disabled.
  if (!lgl->allphases || lgl->flushphases) lglphase(lgl);
  if (!lglterminate(lgl) && lgl->queueenabled) lgldefrag(lgl);
  return 1;
}

// One inprocessing round with its removal message; the percentage of removed
// variables is returned through 'percent'.
int lglsimpround(LGL* lgl, int* percent) {
  int before = lglnvars(lgl);
  // The round counter is advanced before the passes, so their messages and the later limit update
  // carry this round's number.
  lgl->simprounds++;
  lgl->stats->simp.count++;
  lglstart(lgl, &lgl->times->inprocessing);
  int res = lglisimp(lgl);
  lglstop(lgl);
  // The percentage is truncated and guarded against zero variables and growth: 7 removed out of
  // 200 gives 3, and a round that removed none or added variables gives 0.
  int removed = before - lglnvars(lgl);
  *percent = before && removed > 0 ? (int)((int64_t)removed * 100 / before) : 0;
  lglprt(lgl, 1, "[simplification-%d] removed %d variables %d%%", lgl->simprounds, removed,
         *percent);
  return res;
}

}  // namespace LingelingALA

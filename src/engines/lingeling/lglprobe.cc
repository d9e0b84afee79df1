// Basic failed-literal probing: each scheduled variable is assumed in both
// phases at level 1; a conflict gives a failed literal (the negation of its
// dominator becomes a unit) and literals implied by both phases are lifted.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

namespace {

// Marks the unmarked variables of the given false literals assigned above
// level 0 (seen stack); returns how many were marked.
int lglprbmark(LGL* lgl, int lit) {
  // Level-0 literals are units and need no resolution.
  if (!lglevel(lgl, lit)) return 0;
  AVar* av = lglavar(lgl, lit);
  if (av->mark) return 0;
  av->mark = 1;
  lglpushstk(lgl, &lgl->seen, lglabs(lit));
  return 1;
}

}  // namespace

// Finds the first unique implication point of a level-1 conflict. open counts the marked variables
// still on the trail; popping the trail resolves each marked literal through its reason until only
// one is left open. That literal is the dominator and is returned. Every popped literal is
// unassigned, including the result, and the function returns 0 if the trail empties first.
int lglprbana(LGL* lgl) {
  int open = lglprbmark(lgl, lgl->conf.lit);
  lglforantecedent(lgl, lgl->conf.rsn[0], lgl->conf.rsn[1],
                   [&](int o) { open += lglprbmark(lgl, o); });
  int res = 0;
  while (!res && !lglmtstk(&lgl->trail)) {
    int lit = *--lgl->trail.top;
    TD* td = lgltd(lgl, lit);
    int r0 = td->rsn[0], r1 = td->rsn[1];
    bool marked = lglavar(lgl, lit)->mark != 0;
    if (marked && open == 1) {
      lglunassign(lgl, lit);
      res = lit;
      break;
    }
    if (marked) {
      open--;
      lglforantecedent(lgl, r0, r1, [&](int o) { open += lglprbmark(lgl, o); });
    }
    lglunassign(lgl, lit);
  }
  while (!lglmtstk(&lgl->seen)) lglavar(lgl, *--lgl->seen.top)->mark = 0;
  return res;
}

// Reports whether lit has a clause that is binary under the current assignment: a binary clause
// with an unassigned other literal, a ternary with one false and one unassigned literal, or a
// large clause with no true and exactly one unassigned literal besides lit. With prbasic set to 1,
// variables whose two literals both have one are not scheduled.
int lglhasbins(LGL* lgl, int lit) {
  HTS* hts = lglhts(lgl, lit);
  const int* w = lglhts2wchs(lgl, hts);
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    int tag = w[i] & MASKCS;
    if (tag == BINCS) {
      if (!lglval(lgl, w[i] >> 4)) return 1;
    } else if (tag == TRNCS) {
      int v1 = lglval(lgl, w[i] >> 4), v2 = lglval(lgl, w[i + 1]);
      if ((!v1 && v2 < 0) || (v1 < 0 && !v2)) return 1;
    } else if (tag == LRGCS) {
      const int* lits = lglidx2lits(lgl, w[i] & REDCS, w[i + 1]);
      int unassigned = 0;
      bool sat = false;
      for (const int* p = lits; *p && !sat; p++) {
        if (*p == lit) continue;
        int val = lglval(lgl, *p);
        if (val > 0) sat = true;
        if (!val) unassigned++;
      }
      if (!sat && unassigned == 1) return 1;
    }
  }
  return 0;
}

// Probes both phases at a new level. If both propagate, the literals implied by both are lifted as
// units. If either phase conflicts, the negation of its dominator becomes the unit.
void lglbasicprobelit(LGL* lgl, int probe) {
  Stats* s = lgl->stats;
  ScopedStk units(lgl), implied(lgl);
  bool failed = true;
  s->prb.probed++;
  lgliassume(lgl, probe);
  if (lglbcp(lgl)) {
    // The probe's own trail slot is skipped; only literals it implied are recorded.
    int start = lglavar(lgl, probe)->trail + 1;
    for (const int* p = lgl->trail.start + start; p < lgl->trail.top; p++)
      lglpushstk(lgl, &implied, *p);
    lglbacktrack(lgl, 0);
    s->prb.probed++;
    lgliassume(lgl, -probe);
    if (lglbcp(lgl)) {
      failed = false;
      for (const int* p = implied.start; p < implied.top; p++)
        if (lglval(lgl, *p) > 0) {
          s->prb.lifted++;
          lglpushstk(lgl, &units, *p);
        }
      lglbacktrack(lgl, 0);
    } else {
      int dom = lglprbana(lgl);
      lglbacktrack(lgl, 0);
      lglpushstk(lgl, &units, -dom);
    }
  } else {
    int dom = lglprbana(lgl);
    lglbacktrack(lgl, 0);
    lglpushstk(lgl, &units, -dom);
  }
  // A failed probe gives one unit (counted as failed), otherwise the units
  // are the lifted literals (counted above).
  for (int i = lglcntstk(&units); i-- > 0 && !lgl->mt;) {
    int unit = units.start[i], val = lglval(lgl, unit);
    if (val > 0) continue;
    if (val < 0 || !unit) {
      lgl->mt = 1;
      break;
    }
    lglunit(lgl, unit);
    if (failed) s->prb.failed++;
    if (!lglbcp(lgl)) lgl->mt = 1;
  }
}

namespace {

// Clears the probed marks of all variables.
void lglclrprobed(LGL* lgl) {
  for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes &= ~PASSPRB;
}

bool lglisfree(LGL* lgl, int idx) {
  return lgl->avars[idx].type == FREEVAR && !lglval(lgl, idx);
}

double lglpct(double a, double b) { return b ? 100.0 * a / b : 0; }

}  // namespace

int lglbasicprobe(LGL* lgl) {
  // Returns 1, meaning not unsatisfiable, without probing when there are no variables or probing
  // is off.
  if (!lgl->nvars || !lgl->opts->probe.val) return 1;
  Stats* s = lgl->stats;
  lglstart(lgl, &lgl->times->prbasic);
  s->prb.basic++;
  const int run = s->prb.basic;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lgl->probing = lgl->basicprobing = 1;
  // While simp is raised, propagation counts go to props.simp, which the limit below is checked
  // against, and lazy hyper-binary resolution is allowed.
  lgl->simp++;
  int64_t limit = lglpasslimit(lgl, "basicprobe", run, lgl->opts->prbasicreleff.val,
                               lgl->opts->prbasicmineff.val, lgl->opts->prbasicmaxeff.val,
                               lgl->limits->prb.pen, s->irr.lits.cur / 2, 0, s->props.simp,
                               LIMTXT_PENALTY | LIMTXT_LITEARLS);
  lgl->limits->prb.steps = limit;
  const int before = lglnvars(lgl), oldfailed = s->prb.failed, oldlifted = s->prb.lifted,
            oldhbrs = s->hbr.count;
  ScopedStk sched(lgl);
  int rounds = 0;
  for (int round = 0; !lgl->mt; round++) {
    rounds = round;
    sched.top = sched.start;
    for (int idx = 2; idx < lgl->nvars; idx++) {
      if (!lglisfree(lgl, idx)) continue;
      if (lgl->opts->prbasic.val == 1 && lglhasbins(lgl, idx) && lglhasbins(lgl, -idx)) continue;
      lglpushstk(lgl, &sched, idx);
    }
    if (lglmtstk(&sched)) {
      lglprt(lgl, 2, "[basicprobe-%d-%d] no potential probes found", run, round);
      break;
    }
    // If every candidate was probed before, the marks are cleared so that all of them run again;
    // otherwise only the unprobed ones are kept. For example, 10 candidates with 4 marked leave 6.
    size_t all = (size_t)lglcntstk(&sched), n = 0;
    bool allmarked = true;
    for (const int* p = sched.start; p < sched.top; p++)
      allmarked &= (lgl->avars[*p].passes & PASSPRB) != 0;
    if (allmarked)
      for (const int* p = sched.start; p < sched.top; p++) lgl->avars[*p].passes &= ~PASSPRB;
    for (const int* p = sched.start; p < sched.top; p++)
      if (!(lgl->avars[*p].passes & PASSPRB)) sched.start[n++] = *p;
    sched.top = sched.start + n;
    if (!n) break;
    if (n < all)
      lglprt(lgl, 2, "[basicprobe-%d-%d] scheduled %d probes %.0f%%", run, round, (int)n,
             lglpct((double)n, lglnvars(lgl)));
    else
      lglprt(lgl, 2, "[basicprobe-%d-%d] scheduled all %d potential probes", run, round, (int)n);
    unsigned pos, step;
    // Each visited slot is zeroed, so the walk ends when it meets a slot it already visited.
    lglrandomwalk(lgl, (unsigned)n, &pos, &step);
    const int rfailed = s->prb.failed, rlifted = s->prb.lifted, rhbrs = s->hbr.count;
    bool complete = false, stop = false, limithit = false;
    while (!complete && !stop) {
      if (lgl->mt) {
        stop = true;
      } else if (s->props.simp >= limit) {
        limithit = stop = true;
      } else if (lglterminate(lgl) || !lglsyncunits(lgl)) {
        stop = true;
      } else {
        int idx = sched.start[pos];
        sched.start[pos] = 0;
        pos = (pos + step) % (unsigned)n;
        if (idx) {
          lgl->avars[idx].passes |= PASSPRB;
          // An earlier probe in this round may have fixed or replaced the variable.
          if (lglisfree(lgl, idx)) lglbasicprobelit(lgl, idx);
        } else {
          complete = true;
        }
      }
    }
    if (limithit) {
      int remain = 0;
      for (const int* p = sched.start; p < sched.top; p++)
        if (*p && lglisfree(lgl, *p)) remain++;
      lglprt(lgl, 2, "[basicprobe-%d-%d] %d probes remain %.0f%% after last round", run, round,
             remain, lglpct(remain, lglnvars(lgl)));
    }
    if (stop) break;
    int failed = s->prb.failed - rfailed, lifted = s->prb.lifted - rlifted,
        hbrs = s->hbr.count - rhbrs;
    lglprt(lgl, 2, "[basicprobe-%d-%d] %d sched %.0f%%, %d failed, %d lifted, %d hbrs", run,
           round, (int)n, lglpct((double)n, lglnvars(lgl)), failed, lifted, hbrs);
    // A finished round clears the probe marks before the next one.
    lglclrprobed(lgl);
    if (round >= lgl->opts->prbasicroundlim.val) {
      lglprt(lgl, 2, "[basicprobe-%d-%d] round limit %d hit", run, round,
             lgl->opts->prbasicroundlim.val);
      break;
    }
    if (!failed && !lifted && !hbrs) {
      lglprt(lgl, 2, "[basicprobe-%d-%d] fully completed probing", run, round);
      lglclrprobed(lgl);
      break;
    }
    // New binary clauses may close equivalences: merge them before the next round.
    if (hbrs && !lgldecomp(lgl)) {
      lgl->mt = 1;
      break;
    }
  }
  const int removed = before - lglnvars(lgl);
  // The penalty is updated according to whether any variable was removed.
  lglupdpen(&lgl->limits->prb.pen, removed > 0);
  lgl->probing = lgl->basicprobing = 0;
  lgl->simp--;
  const int failed = s->prb.failed - oldfailed, lifted = s->prb.lifted - oldlifted,
            units = failed + lifted, hbrs = s->hbr.count - oldhbrs;
  lglprt(lgl, units ? 1 : 2, "[basicprobe-%d-%d] %d units = %d failed (%.0f%%) + %d lifted (%.0f%%)",
         run, rounds, units, failed, lglpct(failed, units), lifted, lglpct(lifted, units));
  const bool found = removed > 0 || hbrs > 0;
  lglprt(lgl, found ? 1 : 2, "[basicprobe-%d-%d] removed %d variables, found %d hbrs", run,
         rounds, found ? removed : 0, found ? hbrs : 0);
  lglrep(lgl, found ? 1 : 2, 'p');
  lglstop(lgl);
  // Returns 0 only when the empty clause was found.
  return !lgl->mt;
}

}  // namespace LingelingALA

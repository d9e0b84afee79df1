// Decisions of the Lingeling engine: decision queue, bumping, restarts,
// random decisions, phases, initial phases, look-ahead and the
// decision-order bias from the cut width.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <initializer_list>
#include <numeric>
#include <string>

namespace LingelingALA {

/*------------------------------------------------------------------------*/
// Decision queue, decisions, phases and restarts.

unsigned lglrand(LGL* lgl) {
  // Two 16-bit multiply-with-carry generators; the result is z shifted up by 16 plus w.
  unsigned z = lgl->rngz, w = lgl->rngw;
  z = 36969u * (z & 65535u) + (z >> 16);
  w = 18000u * (w & 65535u) + (w >> 16);
  lgl->rngz = z;
  lgl->rngw = w;
  return (z << 16) + w;
}

namespace {

// The live line a (possibly merged) line was merged into; compresses the path.
QLine* lglqlive(QLine* l) {
  // A live line is merged into itself, as lglnewqline sets it; after the walk, every line on the
  // path points straight at it.
  QLine* r = l;
  while (r->merged != r) r = r->merged;
  while (l != r) {
    QLine* n = l->merged;
    l->merged = r;
    l = n;
  }
  return r;
}

QLine* lglnewqline(LGL* lgl, int prior) {
  // Lines freed by lglbumplits are reused from the qfree chain, which is linked through higher.
  QLine* l = lgl->qfree;
  if (l)
    lgl->qfree = l->higher;
  else
    l = (QLine*)lglnew(lgl, sizeof(QLine));
  *l = QLine{prior, 0, 0, 0, nullptr, nullptr, nullptr};
  l->merged = l;
  lgl->nqlines++;
  lgl->stats->queue.nw++;
  return l;
}

// Links a new line just below 'above' (on top when 'above' is null).
void lgllinkqline(LGL* lgl, QLine* l, QLine* above) {
  // Priorities grow toward qtop; a line linked with a null 'above' becomes the new top.
  QLine* below = above ? above->lower : lgl->qtop;
  l->higher = above;
  l->lower = below;
  if (above)
    above->lower = l;
  else
    lgl->qtop = l;
  if (below)
    below->higher = l;
  else
    lgl->qbottom = l;
}

void lglunlinkqvar(LGL* lgl, QLine* l, int v) {
  // The variables of a line form a list through qvars prev/next, with 0 ending it; the line's
  // search cursor moves past a removed variable.
  QVar* q = lgl->qvars + v;
  if (q->prev)
    lgl->qvars[q->prev].next = q->next;
  else
    l->first = q->next;
  if (q->next)
    lgl->qvars[q->next].prev = q->prev;
  else
    l->last = q->prev;
  if (l->search == v) l->search = q->next;
  q->prev = q->next = 0;
}

void lglappendqvar(LGL* lgl, QLine* l, int v) {
  QVar* q = lgl->qvars + v;
  q->prev = l->last;
  q->next = 0;
  if (l->last)
    lgl->qvars[l->last].next = v;
  else
    l->first = v;
  l->last = v;
  // A line without a cursor starts searching at the new variable.
  if (!l->search) l->search = v;
  q->line = l;
}

void lglfreeqchain(LGL* lgl, QLine* l) {
  while (l) {
    QLine* n = l->higher;
    lgldel(lgl, l, sizeof(QLine));
    l = n;
  }
}

// Frees the merged lines after pointing every variable at its live line.
void lglqflushmerged(LGL* lgl) {
  // Variables are redirected to live lines before the merged lines are freed, since their line
  // pointers may point at merged ones.
  for (int v = 2; v < lgl->nvars; v++)
    if (lgl->qvars[v].line) lgl->qvars[v].line = lglqlive(lgl->qvars[v].line);
  lgl->stats->queue.collected += lgl->nqmerged;
  lgl->stats->queue.gcs++;
  lglfreeqchain(lgl, lgl->qmerged);
  lgl->qmerged = nullptr;
  lgl->nqmerged = 0;
}

void lglqlog(LGL* lgl) {
  if (lgl->opts->log.val <= 4) return;
  for (QLine* l = lgl->qtop; l; l = l->lower) {
    fprintf(lgl->out, "c queue[%d]", l->prior);
    for (int v = l->first; v; v = lgl->qvars[v].next) fprintf(lgl->out, " %d", v);
    fputc('\n', lgl->out);
  }
  fflush(lgl->out);
}

}  // namespace

QLine* lglqline(LGL* lgl, int idx) {
  QVar* q = lgl->qvars + idx;
  // Stores the live line back into qvars, so later lookups are short.
  return q->line ? (q->line = lglqlive(q->line)) : nullptr;
}

void lglqrelease(LGL* lgl) {
  // Live lines are freed from the bottom up, then the free and merged chains.
  QLine* l = lgl->qbottom;
  while (l) {
    QLine* n = l->higher;
    lgldel(lgl, l, sizeof(QLine));
    l = n;
  }
  lglfreeqchain(lgl, lgl->qfree);
  lglfreeqchain(lgl, lgl->qmerged);
  lgl->qtop = lgl->qbottom = lgl->qsearch = lgl->qfree = lgl->qmerged = nullptr;
  lgl->nqmerged = lgl->nqlines = 0;
}

void lglqsched(LGL* lgl, int idx) {
  if (!lgl->queueenabled) return;
  QLine* l = lgl->qbottom;
  // New variables go into a priority-0 bottom line, created when the queue is empty or its bottom
  // line has a higher priority; the first line ever created also becomes qsearch.
  if (!l || l->prior) {
    bool first = !l;
    l = lglnewqline(lgl, 0);
    lgllinkqline(lgl, l, lgl->qbottom);
    if (first) lgl->qsearch = l;
  }
  QVar* q = lgl->qvars + idx;
  // With a negative bias a variable is appended at the end of the line; otherwise it goes in front
  // and becomes the search cursor.
  if (lgl->bias < 0) {
    bool empty = !l->first;
    lglappendqvar(lgl, l, idx);
    // The exhausted cursor of a non-empty line stays exhausted rather than jumping to the appended
    // variable.
    if (!empty && l->search == idx) l->search = 0;
  } else {
    q->prev = 0;
    q->next = l->first;
    if (l->first)
      lgl->qvars[l->first].prev = idx;
    else
      l->last = idx;
    l->first = idx;
    l->search = idx;
    q->line = l;
  }
}

void lglqschedall(LGL* lgl) {
  lgl->queueenabled = 1;
  for (int idx = 2; idx < lgl->nvars; idx++) lglqsched(lgl, idx);
  lglprt(lgl, 1, "[queue-schedule-all-variables]");
}

void lglqunassign(LGL* lgl, int idx) {
  if (!lgl->queueenabled) return;
  QLine* l = lglqline(lgl, idx);
  if (!l) return;
  // An unassigned variable makes its line searchable from the start again, and qsearch moves up to
  // that line if its priority is higher.
  l->search = l->first;
  if (!lgl->qsearch || l->prior > lgl->qsearch->prior) lgl->qsearch = l;
}

void lglbumplits(LGL* lgl) {
  if (!lgl->queueenabled) return;
  lglstart(lgl, &lgl->times->bump);
  Stats* s = lgl->stats;
  const int inc = lgl->opts->queueinc.val;
  for (int* p = lgl->seen.start; p < lgl->seen.top; p++) {
    // Each variable in seen moves to the line of its priority plus queueinc, capped at INT_MAX.
    // For 5 + 10 = 15, the first line upward with priority at least 15 is used, or a new one is
    // linked below it (on top when there is none).
    int v = lglabs(*p);
    QLine* f = lglqline(lgl, v);
    int h = (int)std::min<int64_t>((int64_t)f->prior + inc, INT_MAX);
    if (h > s->queue.mp) {
      s->queue.mp = h;
      lglprt(lgl, 2, "[queue] maximum priority %d", h);
    }
    QLine* t = f;
    while (t && t->prior < h) t = t->higher;
    if (!t || t->prior != h) {
      QLine* l = lglnewqline(lgl, h);
      lgllinkqline(lgl, l, t);
      t = l;
    }
    lglunlinkqvar(lgl, f, v);
    lglappendqvar(lgl, t, v);
    // qsearch rises to the new line when the variable is unassigned and the line outranks the
    // current qsearch.
    if (!lgl->vals[v] && (!lgl->qsearch || lgl->qsearch->prior < h)) lgl->qsearch = t;
    // An emptied line is unlinked and kept on qfree; qsearch drops to the line below it.
    if (!f->first) {
      if (f->higher)
        f->higher->lower = f->lower;
      else
        lgl->qtop = f->lower;
      if (f->lower)
        f->lower->higher = f->higher;
      else
        lgl->qbottom = f->higher;
      if (lgl->qsearch == f) lgl->qsearch = f->lower;
      f->higher = lgl->qfree;
      lgl->qfree = f;
      lgl->nqlines--;
      s->queue.del++;
    }
  }
  s->queue.deprioritized++;
  s->queue.lines += lgl->nqlines;
  const int64_t factor = lgl->opts->queuefactor.val;
  // Priorities decay by queuefactor per mille, rounded up: 15 with factor 900 gives 14, so with a
  // positive factor a nonzero priority stays at least 1.
  for (QLine* l = lgl->qbottom; l; l = l->higher)
    if (l->prior > 0) l->prior = (int)(((int64_t)l->prior * factor + 999) / 1000);
  // Decay can leave a line no higher than the one below it. Such a line's variables are put before
  // those of the lower line, and the line goes onto qmerged with merged pointing at the lower one,
  // since qvars may still refer to it.
  for (QLine* l = lgl->qbottom; l;) {
    QLine* next = l->higher;
    QLine* lower = l->lower;
    if (lower && lower->prior >= l->prior) {
      if (l->first) {
        lgl->qvars[l->last].next = lower->first;
        if (lower->first)
          lgl->qvars[lower->first].prev = l->last;
        else
          lower->last = l->last;
        lower->first = l->first;
      }
      if (l->search) lower->search = l->search;
      if (lgl->qsearch == l) lgl->qsearch = lower;
      lower->higher = next;
      if (next)
        next->lower = lower;
      else
        lgl->qtop = lower;
      l->merged = lower;
      l->higher = lgl->qmerged;
      lgl->qmerged = l;
      lgl->nqlines--;
      s->queue.merged++;
      // Past queuemergelim merged lines, all variables are redirected and the merged lines are
      // freed.
      if (++lgl->nqmerged >= lgl->opts->queuemergelim.val) lglqflushmerged(lgl);
    }
    l = next;
  }
  lglqlog(lgl);
  lglstop(lgl);
}

int lglqnext(LGL* lgl) {
  // Scans from qsearch downward, skipping assigned variables. The cursors and qsearch keep their
  // place, so each call resumes where the last one stopped; the result is 0 when every line is
  // exhausted.
  QLine* l = lgl->qsearch;
  while (l) {
    int v = l->search;
    while (v && lgl->vals[v]) v = lgl->qvars[v].next;
    l->search = v;
    if (v) return v;
    l = l->lower;
    lgl->qsearch = l;
  }
  return 0;
}

int64_t lglubyrec(LGL* lgl, int64_t i) {
  (void)lgl;
  // The Luby sequence without recursion. i = 2^k - 1 gives 2^(k-1); otherwise i drops by 2^(k-1) -
  // 1 for the k with 2^(k-1) <= i < 2^k - 1. For example, 5 becomes 2, then 1, so the result is 1.
  for (;;) {
    int k;
    for (k = 1; k < 32; k++)
      if (i == (1ll << k) - 1) return 1ll << (k - 1);
    for (k = 1; !((1ll << (k - 1)) <= i && i < (1ll << k) - 1); k++)
      ;
    i = i - (1ll << (k - 1)) + 1;
  }
}

// The inner value of the inner/outer sequence after n steps with the relative
// increment 'inc' in percent.
int lglinoutinner(int64_t n, int inc) {
  // inner grows by inc percent, rounded up, until it would reach outer; it then restarts at 1 and
  // outer grows. With inc 100, n = 1 to 7 gives 1, 1, 2, 1, 2, 4, 1.
  int64_t inner = 1, outer = 1;
  for (int64_t i = 0; i < n; i++) {
    int64_t g = ((inc + 100) * inner + 99) / 100;
    if (g < outer) {
      inner = g;
    } else {
      inner = 1;
      outer = ((inc + 100) * outer + 99) / 100;
      if (outer > INT_MAX) outer = INT_MAX;
    }
  }
  return (int)inner;
}

void lglincrestartl(LGL* lgl, int skipped) {
  Limits* lim = lgl->limits;
  Stats* s = lgl->stats;
  const int mode = lgl->opts->restart.val;
  const int64_t interval = lgl->opts->restartint.val;
  // Mode 1 restarts every restartint conflicts, mode 2 scales that interval by the Luby sequence
  // and mode 3 by the inner/outer sequence; any other mode leaves the limit unchanged.
  if (mode == 1) {
    lim->rstconfs = s->confs + interval;
    lglrep(lgl, 1, 'R');
    return;
  }
  int64_t delta;
  if (mode == 2) {
    lim->luby++;
    s->luby.count++;
    delta = interval * lglubyrec(lgl, lim->luby);
  } else if (mode == 3) {
    lim->inout++;
    s->inout.count++;
    s->inout.steps += lim->inout;
    delta = interval * lglinoutinner(lim->inout, lgl->opts->rstinoutinc.val);
  } else {
    return;
  }
  if (delta > INT_MAX) delta = INT_MAX;
  lim->rstconfs = s->confs + delta;
  if (lim->newmax)
    lglrep(lgl, skipped + 1, skipped ? 'N' : 'R');
  else
    lglrep(lgl, 2, skipped ? 'n' : 'r');
  // newmax records whether this interval was the largest so far, which selects the report level on
  // the next call.
  lim->newmax = delta > lim->maxdelta;
  if (delta > lim->maxdelta) lim->maxdelta = (int)delta;
}

namespace {

// Whether some assumption is still to be decided in this call.
bool lglassumptionpending(LGL* lgl) {
  if (lglmtstk(&lgl->assume)) return false;
  // Assumptions are pending while some are not yet decided or the search sits exactly at the
  // assumption level.
  return lgl->assumed < lglcntstk(&lgl->assume) || lgl->level == lgl->alevel;
}

}  // namespace

int lglrestartdue(LGL* lgl) {
  return lgl->opts->restart.val && lgl->level > 0 && !lglassumptionpending(lgl) &&
         lgl->stats->confs >= lgl->limits->rstconfs;
}

void lglrestart(LGL* lgl) {
  lglstart(lgl, &lgl->times->restart);
  Stats* s = lgl->stats;
  int skipped = 0;
  // At or above the agility threshold set by the agile option the restart is skipped, but the next
  // limit is still set.
  if (lgl->agility >= (uint64_t)lgl->opts->agile.val * 10000000ull) {
    s->restarts.skipped++;
    skipped = 1;
  } else {
    // Restarts never go below the assumption level.
    int target = lgl->alevel;
    // Trail reuse keeps leading levels while their decisions are assumptions or rank at least as
    // high as the next queue variable. Decisions with priorities 9, 7, 3 and a next variable of
    // priority 5, for example, keep two levels.
    if (lgl->opts->restart.val > 1 && lgl->unassigned > 0) {
      int next = lglqnext(lgl);
      int prior = next ? lglqline(lgl, next)->prior : INT_MIN;
      int kept = 0;
      for (int level = 1; level <= lgl->level; level++) {
        int dec = lglctrllit(lgl->control.start[level]);
        if (!lglisassumed(lgl, dec) && lglqline(lgl, lglabs(dec))->prior < prior) break;
        kept = level;
      }
      if (kept > 0) lglprt(lgl, 2, "reuse trail level %d from current level %d", kept, lgl->level);
      if (kept > lgl->alevel) {
        s->restarts.kept++;
        s->restarts.keptsum += (int64_t)kept * 100 / lgl->level;
        target = kept;
      }
    }
    // A restart with nothing to undo counts as skipped.
    if (target < lgl->level) {
      lglbacktrack(lgl, target);
      s->restarts.count++;
    } else {
      s->restarts.skipped++;
    }
  }
  lglincrestartl(lgl, skipped);
  lglstop(lgl);
}

namespace {

// A random unassigned variable (there is one).
int lglrandomvar(LGL* lgl) {
  Limits* lim = lgl->limits;
  const unsigned interval = (unsigned)lgl->opts->randecint.val;
  // The next random decision is due interval/2 plus a random amount below interval decisions
  // later.
  lim->randecs = lgl->stats->decs.decisions + interval / 2 + lglrand(lgl) % interval;
  const unsigned m = (unsigned)(lgl->nvars - 2);
  // Starts at a random index; if that one is taken, a step h coprime to the m candidates walks
  // through every index, so an unassigned one is found.
  unsigned g = lglrand(lgl) % m;
  if (!lgl->vals[g + 2]) return (int)g + 2;
  unsigned h = lglrand(lgl) % m;
  if (!h) h = 1;
  while (std::gcd(h, m) != 1) h = h + 1 >= m ? 1 : h + 1;
  do g = (g + h) % m;
  while (lgl->vals[g + 2]);
  return (int)g + 2;
}

}  // namespace

int lgldecide(LGL* lgl) {
  // 10 reports that every variable is assigned.
  if (!lgl->unassigned) return 10;
  // Assumptions are decided first, each on its own level, and alevel records the level of the last
  // one; constant or already assigned ones are skipped.
  while (lgl->assumed < lglcntstk(&lgl->assume)) {
    int lit = lgl->assume.start[lgl->assumed++];
    if (lglabs(lit) == 1 || lglval(lgl, lit)) continue;
    lgl->alevel = lgl->level + 1;
    lgliassume(lgl, lit);
    return 0;
  }
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  int idx;
  // A random variable is picked once decisions reach randecs, if random decisions are enabled and
  // variables exist.
  if (o->randec.val && s->decs.decisions >= lgl->limits->randecs && lgl->nvars > 2) {
    idx = lglrandomvar(lgl);
    s->decs.random++;
  } else {
    lglstart(lgl, &lgl->times->decide);
    idx = lglqnext(lgl);
    lglstop(lgl);
    if (!idx) {
      // Only reached when the queue is off (a search without set-up).
      for (idx = 2; idx < lgl->nvars && lgl->vals[idx]; idx++)
        ;
    }
  }
  AVar* av = lgl->avars + idx;
  int lit;
  // A phase fixed by lglsetphase wins. Otherwise phaseneg forces negative; failing that, the saved
  // phase is used, or the phase option, the stored bias or the jwh score, and that choice is
  // saved.
  if (av->usr) {
    lit = av->usr > 0 ? idx : -idx;
  } else {
    if (lgl->phaseneg > 0) {
      lit = -idx;
    } else {
      int p = av->phase;
      if (!p) {
        p = o->phase.val ? o->phase.val : av->bias ? av->bias : lglsetjwhbias(lgl, idx);
        av->phase = p;
      }
      lit = p > 0 ? idx : -idx;
    }
    // A running flip phase negates the decision. Otherwise, at or above the assumption level (only
    // exactly at it with fliptop), decisions are counted up to fliplim, and the next one starts a
    // flip phase of flipdur decisions.
    if (lgl->flips.countdown > 0) {
      lit = -lit;
      s->decs.flipped++;
    } else if (lgl->phaseneg <= 0 && o->flipping.val && lgl->level >= lgl->alevel &&
               (!o->fliptop.val || lgl->level == lgl->alevel)) {
      if (lgl->flips.count < lgl->limits->fliplim) {
        lgl->flips.count++;
      } else {
        s->decs.flipphases++;
        lgl->limits->fliplim = o->flipint.val;
        lgl->flips.count = 0;
        lgl->flips.countdown = o->flipdur.val;
        if (lgl->flips.countdown) {
          lit = -lit;
          s->decs.flipped++;
        }
      }
    }
  }
  s->decs.decisions++;
  s->heightsum += lgl->level;
  lgliassume(lgl, lit);
  return 0;
}

namespace {

// The entry of the three phase functions: literal checks, trace and import.
int lglphaseentry(LGL* lgl, const char* fun, const char* trace, int elit) {
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s %d", trace, elit);
  // INT_MIN is rejected because it has no negation as an int, and 0 because it is no literal.
  if (elit == INT_MIN) lglapierr(lgl, fun, "invalid literal %d", elit);
  if (!elit) lglapierr(lgl, fun, "invalid literal argument");
  return lglimport(lgl, elit);
}

}  // namespace

void lglsetphase(LGL* lgl, int elit) {
  int ilit = lglphaseentry(lgl, __func__, "setphase", elit);
  // Constant literals get no phase; the call is also forwarded to a checking clone.
  if (lglabs(ilit) > 1) lglavar(lgl, ilit)->usr = lglsgn(ilit);
  if (lgl->clone) lglsetphase(lgl->clone, elit);
}

void lglresetphase(LGL* lgl, int elit) {
  int ilit = lglphaseentry(lgl, __func__, "resetphase", elit);
  if (lglabs(ilit) > 1) lglavar(lgl, ilit)->usr = 0;
  if (lgl->clone) lglresetphase(lgl->clone, elit);
}

/*------------------------------------------------------------------------*/
// Initial phases, look-ahead and decision-order bias.

namespace {

// Scores are indexed by lglulit of the literal.
inline Flt* lgljwhscore(LGL* lgl, int lit) { return lgl->jwh + lglulit(lit); }

void lgljwhinc(LGL* lgl, int lit, Flt w) {
  Flt* s = lgljwhscore(lgl, lit);
  *s = lgladdflt(*s, w);
}

bool lglfreevar(LGL* lgl, int idx) {
  return lgl->avars[idx].type == FREEVAR && !lgl->vals[idx];
}

// Calls fun(lit, other...) once per irredundant binary and ternary clause
// (from the literal of smallest variable index) and per large clause.
template <typename Bin, typename Trn, typename Lrg>
void lglforirr(LGL* lgl, Bin bin, Trn trn, Lrg lrg) {
  // The watches give each binary or ternary clause once, from its literal of smallest variable
  // index; large clauses come from the irredundant stack.
  for (int idx = 2; idx < lgl->nvars; idx++)
    lglforvarwchs(lgl, idx, [&](int lit, const int* w) {
      int tag = w[0] & MASKCS;
      if (w[0] & REDCS) return;
      if (tag == BINCS && idx < lglabs(w[0] >> 4)) bin(lit, w[0] >> 4);
      if (tag == TRNCS && idx < lglabs(w[0] >> 4) && idx < lglabs(w[1])) trn(lit, w[0] >> 4, w[1]);
    });
  for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
    if (*p == REMOVED || !*p) continue;
    const int* c = p;
    while (*p) p++;
    lrg(c);
  }
}

}  // namespace

void lgljwh(LGL* lgl) {
  // Every score starts at FLTMIN, and satisfied clauses add nothing. A clause with u unassigned
  // literals adds lglflt(-u, 1) to each of them; binary clauses use u = 2 whatever their values.
  for (int i = 0; i < 2 * lgl->nvars; i++) lgl->jwh[i] = FLTMIN;
  lglforirr(
      lgl,
      [&](int a, int b) {
        if (lglval(lgl, a) > 0 || lglval(lgl, b) > 0) return;
        Flt w = lglflt(-2, 1);
        lgljwhinc(lgl, a, w);
        lgljwhinc(lgl, b, w);
      },
      [&](int a, int b, int c) {
        if (lglval(lgl, a) > 0 || lglval(lgl, b) > 0 || lglval(lgl, c) > 0) return;
        int u = !lglval(lgl, a) + !lglval(lgl, b) + !lglval(lgl, c);
        Flt w = lglflt(-u, 1);
        lgljwhinc(lgl, a, w);
        lgljwhinc(lgl, b, w);
        lgljwhinc(lgl, c, w);
      },
      [&](const int* c) {
        int u = 0;
        for (const int* p = c; *p; p++) {
          int val = lglval(lgl, *p);
          if (val > 0) return;
          if (!val) u++;
        }
        Flt w = lglflt(-u, 1);
        for (const int* p = c; *p; p++)
          if (!lglval(lgl, *p)) lgljwhinc(lgl, *p, w);
      });
}

int lglsetjwhbias(LGL* lgl, int idx) {
  AVar* av = lgl->avars + idx;
  // A saved phase is returned unchanged. Otherwise the sign with the larger score wins, ties going
  // negative, and the statistics count only changes of bias.
  if (av->phase) return av->phase;
  int res = *lgljwhscore(lgl, idx) > *lgljwhscore(lgl, -idx) ? 1 : -1;
  if (res != av->bias) {
    av->bias = res;
    Stats* s = lgl->stats;
    s->phases.set++;
    if (res > 0)
      s->phases.pos++;
    else
      s->phases.neg++;
  }
  return res;
}

void lglphase(LGL* lgl) {
  lglstart(lgl, &lgl->times->phase);
  // Saved phases of free variables are dropped once; if none was set, all phases count as known.
  if (lgl->flushphases) {
    int reset = 0;
    for (int idx = 2; idx < lgl->nvars; idx++) {
      AVar* av = lgl->avars + idx;
      if (av->type != FREEVAR || !av->phase) continue;
      av->phase = 0;
      reset++;
    }
    lglprt(lgl, 1, "[flushphases] %d saved phases reset", reset);
    lgl->flushphases = 0;
    if (!reset) lgl->allphases = 1;
  }
  // When the phase option is 0, scores are computed only if some free variable lacks a saved
  // phase.
  if (!lgl->opts->phase.val) {
    int idx;
    for (idx = 2; idx < lgl->nvars; idx++)
      if (lgl->avars[idx].type == FREEVAR && !lgl->avars[idx].phase) break;
    if (idx >= lgl->nvars) {
      lgl->allphases = 1;
    } else {
      lgl->allphases = 0;
      Stats* s = lgl->stats;
      s->phases.computed++;
      lgljwh(lgl);
      int64_t pos = s->phases.pos, neg = s->phases.neg;
      for (idx = 2; idx < lgl->nvars; idx++) lglsetjwhbias(lgl, idx);
      pos = s->phases.pos - pos;
      neg = s->phases.neg - neg;
      double all = (double)(pos + neg);
      lglprt(lgl, 1, "[phase-%lld] phase bias: %lld positive %.0f%%, %lld negative %.0f%%",
             (long long)s->phases.computed, (long long)pos, all ? 100.0 * pos / all : 0.0,
             (long long)neg, all ? 100.0 * neg / all : 0.0);
    }
  }
  lglstop(lgl);
}

int lgljwhlook(LGL* lgl) {
  lgljwh(lgl);
  // With no variables there is no look-ahead literal.
  if (lgl->nvars < 3) return 0;
  int best = 0;
  Flt bestscore = FLTMIN;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    // Only unassigned free variables not marked blocking are candidates.
    if (!lglfreevar(lgl, idx) || lgl->ext[lgl->i2e[idx]].blocking) continue;
    Flt p = *lgljwhscore(lgl, idx), n = *lgljwhscore(lgl, -idx), score;
    int cand;
    // A variable whose negative score alone is FLTMAX ranks highest and yields its negative
    // literal. Otherwise the score is p*n + p + n, and the sign with the larger score is taken.
    if (p != FLTMAX && n == FLTMAX) {
      score = FLTMAX;
      cand = -idx;
    } else {
      score = p == FLTMAX ? FLTMAX : lgladdflt(lgladdflt(lglmulflt(p, n), p), n);
      cand = n < p ? idx : -idx;
    }
    if (!best || score > bestscore) best = cand, bestscore = score;
  }
  if (!best) return 0;
  lglprt(lgl, 1, "[jwhlook] best look-ahead %d score %s", best, lglfltstr(bestscore).c_str());
  // The chosen variable's melted flag is cleared.
  lgl->ext[lgl->i2e[lglabs(best)]].melted = 0;
  return best;
}

namespace {

// Look-ahead by literal occurrences in irredundant clauses.
int lgllislook(LGL* lgl) {
  // Counts occurrences of unassigned literals in irredundant clauses that are not yet satisfied.
  ScopedArr<int64_t> occs(lgl, (size_t)2 * lgl->nvars);
  auto count = [&](int lit) {
    if (!lglval(lgl, lit)) occs[(size_t)lglulit(lit)]++;
  };
  auto sat = [&](std::initializer_list<int> lits) {
    for (int lit : lits)
      if (lglval(lgl, lit) > 0) return true;
    return false;
  };
  lglforirr(
      lgl,
      [&](int a, int b) {
        if (!sat({a, b})) count(a), count(b);
      },
      [&](int a, int b, int c) {
        if (!sat({a, b, c})) count(a), count(b), count(c);
      },
      [&](const int* c) {
        for (const int* p = c; *p; p++)
          if (lglval(lgl, *p) > 0) return;
        for (const int* p = c; *p; p++) count(*p);
      });
  int best = 0;
  int64_t bestscore = 0;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    if (!lglfreevar(lgl, idx) || lgl->ext[lgl->i2e[idx]].blocking) continue;
    int64_t p = occs[(size_t)lglulit(idx)], n = occs[(size_t)lglulit(-idx)];
    // With p = 3 and n = 2 the score is 3 * 3 + 2 = 11; the sign with more occurrences is chosen,
    // ties going negative.
    int64_t score = p * (n + 1) + n;
    if (!best || score > bestscore) best = p > n ? idx : -idx, bestscore = score;
  }
  if (!best) return 0;
  lglprt(lgl, 1, "[lislook] best look-ahead %ld score %d", (long)best, (int)bestscore);
  lgl->ext[lgl->i2e[lglabs(best)]].melted = 0;
  return best;
}

}  // namespace

int lglookahead(LGL* lgl) {
  REQINIT();
  TRAPI("lkhd");
  ABORTIF(!lglmtstk(&lgl->eassume) && (lgl->state <= USED || lgl->state == RESET),
          "imcompatible with 'lglassume'");
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lglstart(lgl, &lgl->times->all);
  lglstart(lgl, &lgl->times->lookahead);
  lglresetifdone(lgl);
  lgl->lkhdmode = 1;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  int res = 0;
  // A level-0 conflict makes the instance inconsistent, and the result stays 0.
  if (!lgl->mt && !lglbcp(lgl)) lgl->mt = 1;
  if (!lgl->mt) {
    // The lkhd option selects the jwh look-ahead, otherwise the occurrence count; the internal
    // literal is exported through i2e.
    int ilit = lgl->opts->lkhd.val ? lgljwhlook(lgl) : lgllislook(lgl);
    if (ilit) res = lglsgn(ilit) * lgl->i2e[lglabs(ilit)];
  }
  lgl->lkhdmode = 0;
  lgl->state = LOOKED;
  lglstop(lgl);
  // The two stops match the two timers started above.
  lglstop(lgl);
  TRAPI("return %d", res);
  if (lgl->clone) lglchkcloneres(lgl, __func__, lglookahead(lgl->clone), res);
  return res;
}

int lglcutwidth(LGL* lgl) {
  const int n = lgl->nvars;
  if (n < 3) return 0;
  lglstart(lgl, &lgl->times->cutwidth);
  const int bias = lgl->opts->bias.val, old = lgl->bias;
  int64_t res = 0;
  // Any bias option other than 2 is taken as it is.
  if (bias != 2) {
    lgl->bias = bias;
  } else {
    ScopedArr<int> pending(lgl, (size_t)n);
    int64_t running = 0, sum = 0;
    int max = 0, min4 = INT_MAX, min10 = INT_MAX, pos4 = 0, pos10 = 0;
    // These are windows over the middle half and the middle 80 percent of the variables, offset by
    // 2 because indices start there; n = 102 gives 27..77 for the half.
    const int lo4 = (n + 1) / 4 + 2, hi4 = (3 * n - 3) / 4 + 2;
    const int lo10 = (n + 7) / 10 + 2, hi10 = (9 * n - 9) / 10 + 2;
    // For each variable i in order, every clause literal of a higher variable j adds one edge to
    // the running cut, removed again when j is reached, so width is the number of edges crossing
    // the cut after i.
    auto cross = [&](int i, int lit) {
      int j = lglabs(lit);
      if (j <= i) return;
      running++;
      pending[(size_t)j]++;
    };
    for (int i = 2; i < n; i++) {
      lglforvarwchs(lgl, i, [&](int lit, const int* w) {
        int tag = w[0] & MASKCS;
        if (w[0] & REDCS) return;
        if (tag == BINCS) {
          cross(i, w[0] >> 4);
        } else if (tag == TRNCS) {
          cross(i, w[0] >> 4);
          cross(i, w[1]);
        } else if (tag == LRGCS) {
          for (const int* p = lglidx2lits(lgl, 0, w[1]); *p; p++)
            if (*p != lit) cross(i, *p);
        }
      });
      running -= pending[(size_t)i];
      int width = (int)std::min<int64_t>(running, INT_MAX);
      if (width > max) max = width;
      sum += width;
      if (i >= lo4 && i <= hi4 && width < min4) min4 = width, pos4 = i;
      if (i >= lo10 && i <= hi10 && width < min10) min10 = width, pos10 = i;
    }
    // The average width is the return value.
    res = sum / n;
    if (min4 == INT_MAX) min4 = 0;
    if (min10 == INT_MAX) min10 = 0;
    lglprt(lgl, 1, "[cut-width] %d, max %d, min4 %d at %.0f%%, min10 %d at %.0f%%", (int)res, max,
           min4, 100.0 * pos4 / n, min10, 100.0 * pos10 / n);
    // Both minima left of the middle m set the bias to -1 and both right of it set it to 1; mixed
    // positions keep the old bias.
    const int m = (n + 2) / 2;
    if (pos4 < m && pos10 < m)
      lgl->bias = -1;
    else if (pos4 > m && pos10 > m)
      lgl->bias = 1;
  }
  lglprt(lgl, 1, "[decision-order] bias %d, old %d", lgl->bias, old);
  lglstop(lgl);
  return (int)res;
}

}  // namespace LingelingALA

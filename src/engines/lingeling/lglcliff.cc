// Cliffing (lifting over clauses): every unassigned literal of a clause is
// assumed in turn; what all of them imply is a unit, and a failing literal
// gives the unit of its dominator.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

namespace {

// Assumes b at level 1. Returns false after a failed literal (its unit is
// then assigned and propagated at level 0).
bool lglcliffdecide(LGL* lgl, int b) {
  Stats* s = lgl->stats;
  s->cliff.decisions++;
  // Opens a new decision level for b; when propagation succeeds, the literals implied by b stay on
  // the trail so that lglcliffclause can collect them before it backtracks.
  lgliassume(lgl, b);
  if (lglbcp(lgl)) return true;
  // On conflict, lglprbana gives the literal whose negation becomes a level-0 unit; it is taken
  // before backtracking, while the conflict is still present.
  int dom = lglprbana(lgl);
  lglbacktrack(lgl, 0);
  s->cliff.failed++;
  // No such literal, or one whose negation is already false at level 0, leaves the instance
  // inconsistent.
  if (!dom || lglval(lgl, -dom) < 0) {
    lgl->mt = 1;
  } else {
    lglunit(lgl, -dom);
    if (!lglbcp(lgl)) lgl->mt = 1;
  }
  return false;
}

// Cliffs one clause (a copy of its literals).
void lglcliffclause(LGL* lgl, const Stk* cls) {
  Stats* s = lgl->stats;
  for (const int* p = cls->start; p < cls->top; p++)
    if (lglval(lgl, *p) > 0) return;
  Stk* implied = &lgl->cliff->lits;
  // The shared scratch stack collects the candidate implied literals of this clause.
  implied->top = implied->start;
  bool first = true;
  for (const int* c = cls->start; c < cls->top; c++) {
    const int b = *c;
    if (lglval(lgl, b) < 0) continue;
    if (lglval(lgl, b) > 0) return;  // made true by a unit found here
    // A failed literal changed level 0 (its unit was propagated), so the intersection gathered so
    // far is dropped and the clause is left for now.
    if (!lglcliffdecide(lgl, b)) {
      implied->top = implied->start;
      return;
    }
    if (first) {
      // Trail entries after b's own slot are exactly what assuming b implied; b itself is skipped.
      const int* p = lgl->trail.start + lglavar(lgl, b)->trail + 1;
      for (; p < lgl->trail.top; p++) lglpushstk(lgl, implied, *p);
      first = false;
    } else {
      // Each later literal shrinks the set in place to what is still true under its own
      // assumption. For example, {x, y, z} from the first literal, with y, z and w true now,
      // leaves {y, z}.
      int* q = implied->start;
      for (const int* p = implied->start; p < implied->top; p++)
        if (lglval(lgl, *p) > 0) *q++ = *p;
      implied->top = q;
    }
    // Each literal is assumed from level 0 on its own.
    lglbacktrack(lgl, 0);
    if (lglmtstk(implied)) return;
  }
  // No literal was assumed, since each was false at level 0.
  if (first) return;
  // Every unassigned literal of the clause implies what is left, and false ones cannot satisfy it,
  // so each survivor holds in every model and becomes a unit. Units added earlier in this loop may
  // already have assigned it.
  for (const int* p = implied->start; p < implied->top && !lgl->mt; p++) {
    const int lit = *p;
    s->cliff.lifted++;
    const int val = lglval(lgl, lit);
    if (val > 0) continue;
    if (val < 0) {
      lgl->mt = 1;
      break;
    }
    lglunit(lgl, lit);
    if (!lglbcp(lgl)) lgl->mt = 1;
  }
  implied->top = implied->start;
}

}  // namespace

int lglcliffclauses(LGL* lgl, Stk* clauses) {
  Stats* s = lgl->stats;
  // The result is 0 when the step budget runs out or the instance became inconsistent, and 1 after
  // the whole stack has been walked.
  const int64_t limit = lgl->limits->cliff.steps;
  ScopedStk cls(lgl);
  // Clauses are copied out first: the stack may be the irredundant one.
  for (int i = 0; i < lglcntstk(clauses);) {
    if (clauses->start[i] == REMOVED) {
      i++;
      continue;
    }
    cls.top = cls.start;
    while (clauses->start[i]) lglpushstk(lgl, &cls, clauses->start[i++]);
    i++;
    // Each clause costs one step of the budget shared with lglclifflit, checked before the clause
    // is cliffed.
    if (s->cliff.steps >= limit) return 0;
    s->cliff.steps++;
    lglcliffclause(lgl, &cls);
    if (lgl->mt) return 0;
  }
  return 1;
}

int lglclifflit(LGL* lgl, int lit) {
  // Only variables of type FREEVAR are cliffed; the others count as done.
  if (lglavar(lgl, lit)->type != FREEVAR) return 1;
  Stats* s = lgl->stats;
  if (s->cliff.steps >= lgl->limits->cliff.steps) return 0;
  s->cliff.steps++;
  Stk* clauses = &lgl->cliff->clauses;
  clauses->top = clauses->start;
  const int idx = lglabs(lit);
  HTS* hts = lglhts(lgl, lit);
  const int* w = lglhts2wchs(lgl, hts);
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    const int tag = w[i] & MASKCS;
    if (tag == TRNCS) {
      const int x = w[i] >> 4, y = w[i + 1];
      // A ternary clause is watched from all three literals. Taking it only where lit has the
      // smallest variable index collects it once: (3, -5, 7) is taken only from 3.
      if (lglabs(x) < idx || lglabs(y) < idx) continue;
      lglpushstk(lgl, clauses, lit);
      lglpushstk(lgl, clauses, x);
      lglpushstk(lgl, clauses, y);
      lglpushstk(lgl, clauses, 0);
    } else if (tag == LRGCS) {
      const int* lits = lglidx2lits(lgl, w[i] & REDCS, w[i + 1]);
      // A large clause is gathered only from the watch of its first literal.
      if (lits[0] != lit) continue;
      for (const int* p = lits; *p; p++) lglpushstk(lgl, clauses, *p);
      lglpushstk(lgl, clauses, 0);
    }
  }
  int res = lglcliffclauses(lgl, clauses);
  clauses->top = clauses->start;
  return res && !lgl->mt;
}

int lglcliff(LGL* lgl) {
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  lglstart(lgl, &lgl->times->cliff);
  s->cliff.count++;
  const int run = s->cliff.count;
  lgl->cliffing = 1;
  lgl->simp++;
  Cliff* cliff = (Cliff*)lglnew(lgl, sizeof(Cliff));
  *cliff = Cliff{};
  lgl->cliff = cliff;
  // Cliffing assumes at level 1, starting from level 0.
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lgl->limits->cliff.steps =
      lglpasslimit(lgl, "cliff", run, o->cliffreleff.val, o->cliffmineff.val, o->cliffmaxeff.val,
                   lgl->limits->cliff.pen, 2 * s->irr.lits.cur, 0, s->cliff.steps,
                   LIMTXT_STEPS | LIMTXT_PENALTY);
  const int oldfailed = s->cliff.failed, oldlifted = s->cliff.lifted;
  // Literals come first, in the order of lglrandlitrav. The irredundant clauses follow only if
  // that pass returned nonzero and the instance is still consistent.
  if (!lgl->mt && lglrandlitrav(lgl, lglclifflit) && !lgl->mt) lglcliffclauses(lgl, &lgl->irr);
  const int failed = s->cliff.failed - oldfailed, lifted = s->cliff.lifted - oldlifted;
  lglprt(lgl, 1, "[cliff-%d] failed %d, lifted %d", run, failed, lifted);
  // The scratch block exists only during this call; lgl->cliff is null afterwards.
  lglrelstk(lgl, &cliff->lits);
  lglrelstk(lgl, &cliff->clauses);
  lgldel(lgl, cliff, sizeof(Cliff));
  lgl->cliff = nullptr;
  lgl->cliffing = 0;
  lgl->simp--;
  const bool productive = failed + lifted > 0;
  // The penalty is updated according to whether any literal failed or was lifted in this run.
  lglupdpen(&lgl->limits->cliff.pen, productive);
  lglrep(lgl, productive ? 1 : 2, 'K');
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

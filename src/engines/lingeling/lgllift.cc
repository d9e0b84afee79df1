// Double look-ahead lifting: each probe variable is assumed in both phases,
// and inside each phase a second-level probe in both phases; literals implied
// by both outer phases become units, inner conflicts add binary clauses, and
// equivalences holding in both outer phases are merged.
#include "engines/lingeling/lglib_private.hh"

#include <utility>

namespace LingelingALA {

namespace {

// Links the classes of a and b (a == b is to hold) in repr: the root that
// compares larger points to the other. Returns the variable whose entry was
// written, 0 when already linked, -1 when the classes are opposite.
// Active variables already lifted in the current cycle and those not yet.
std::pair<int, int> lgllftmarks(LGL* lgl) {
  int marked = 0, unmarked = 0;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    if (lgl->avars[idx].type != FREEVAR || lglval(lgl, idx)) continue;
    if (lgl->avars[idx].passes & PASSLIFT)
      marked++;
    else
      unmarked++;
  }
  return {marked, unmarked};
}

int lgllftlink(LGL* lgl, int* repr, int a, int b) {
  int ra = lglptrjmp(repr, a), rb = lglptrjmp(repr, b);
  if (ra == rb) return 0;
  if (ra == -rb) return -1;
  if (lglabs(ra) == 1) std::swap(ra, rb);
  if (lglabs(rb) != 1 && lglcmprepr(lgl, ra, rb) < 0) std::swap(ra, rb);
  repr[lglabs(ra)] = lglsgn(ra) * rb;
  return lglabs(ra);
}

// The state of one lifting run, allocated through the memory manager.
class Lift {
 public:
  explicit Lift(LGL* lgl)
      : lgl_(lgl), s_(lgl->stats), n_((size_t)lgl->nvars), phase_{{lgl, n_}, {lgl, n_}},
        glb_(lgl, n_), touched_{ScopedStk(lgl), ScopedStk(lgl)}, sched_(lgl), copy_(lgl) {}
  int run();

 private:
  LGL* lgl_;
  Stats* s_;
  size_t n_;
  ScopedArr<int> phase_[2];  // positive and negative outer phase
  ScopedArr<int> glb_;       // equivalences holding in both phases
  ScopedStk touched_[2];     // the entries set in each phase array
  ScopedStk sched_, copy_;   // the probe schedule and a trail copy

  void clear() {
    for (int side = 0; side < 2; side++) {
      Stk* touched = &touched_[side];
      for (const int* v = touched->start; v < touched->top; v++) phase_[side][(size_t)*v] = 0;
      touched->top = touched->start;
    }
  }

  void record(int side, int lit) {
    int idx = lglabs(lit);
    if (!phase_[side][(size_t)idx]) lglpushstk(lgl_, &touched_[side], idx);
    phase_[side][(size_t)idx] = lglsgn(lit);
  }
  void failed();
  // One outer phase: 0 done, -1 the outer literal failed (handled).
  int outer(int side, int x, int* y);
  void combine();
  void merge();
  bool propagate() {
    if (!lglbcp(lgl_)) return false;
    return true;
  }
};

// The outer literal (or what the conflict's dominator is) failed at level 1.
void Lift::failed() {
  LGL* lgl = lgl_;
  int dom = lglprbana(lgl);
  s_->lift.units++;
  lglbacktrack(lgl, 0);
  if (!dom || lglval(lgl, -dom) < 0) {
    lgl->mt = 1;
    return;
  }
  lglunit(lgl, -dom);
  if (!lglbcp(lgl)) lgl->mt = 1;
}

int Lift::outer(int side, int x, int* y) {
  LGL* lgl = lgl_;
  const int lit = side ? -x : x;
  lglbacktrack(lgl, 0);
  s_->lift.level1++;
  const int t = lglcntstk(&lgl->trail);
  lgliassume(lgl, lit);
  if (!propagate()) {
    failed();
    return -1;
  }
  if (!*y || lglval(lgl, *y)) *y = lglinnerprobe(lgl, t, &sched_, nullptr);
  bool recordall = true;
  if (*y) {
    const int inner = *y;
    s_->lift.level2++;
    lgliassume(lgl, inner);
    if (propagate()) {
      copy_.top = copy_.start;
      for (const int* p = lgl->trail.start + t; p < lgl->trail.top; p++)
        lglpushstk(lgl, &copy_, *p);
      lglbacktrack(lgl, 1);
      s_->lift.level2++;
      lgliassume(lgl, -inner);
      if (propagate()) {
        for (const int* p = copy_.start; p < copy_.top; p++) {
          const int o = *p;
          int val = lglval(lgl, o);
          if (val > 0) {
            record(side, o);
          } else if (val < 0 && o != inner) {
            // o and y are equivalent under the outer literal.
            int written = lgllftlink(lgl, phase_[side].data(), o, inner);
            if (written > 0) lglpushstk(lgl, &touched_[side], written);
          }
        }
        recordall = false;
      } else {
        lglbacktrack(lgl, 1);
        lgladdliftbincls(lgl, -lit, inner);
      }
    } else {
      lglbacktrack(lgl, 1);
      lgladdliftbincls(lgl, -lit, -inner);
    }
    if (recordall && !propagate()) {
      failed();
      return -1;
    }
  }
  if (recordall)
    for (const int* p = lgl->trail.start + t; p < lgl->trail.top; p++) record(side, *p);
  lglbacktrack(lgl, 0);
  return 0;
}

void Lift::combine() {
  LGL* lgl = lgl_;
  for (int side = 0; side < 2 && !lgl->mt; side++) {
    ScopedArr<int>& me = phase_[side];
    ScopedArr<int>& other = phase_[!side];
    const Stk* touched = &touched_[side];
    for (const int* p = touched->start; p < touched->top; p++) {
      const int v = *p;
      int e = me[(size_t)v];
      if (!e) continue;
      if (lglabs(e) == 1) {
        if (lglval(lgl, v)) continue;
        if (lglptrjmp(other.data(), v) != e) continue;
        int unit = e * v;
        s_->lift.units++;
        lglunit(lgl, unit);
      } else {
        if (lglptrjmp(glb_.data(), v) == lglptrjmp(glb_.data(), e)) continue;
        int rv = lglptrjmp(other.data(), v), re = lglptrjmp(other.data(), e);
        if (rv != re) continue;
        if (!lgllftlink(lgl, glb_.data(), v, e)) lgl->mt = 1;
      }
    }
  }
  clear();
  if (!lgl->mt && !lglbcp(lgl)) lgl->mt = 1;
}

int Lift::run() {
  LGL* lgl = lgl_;
  const int run = s_->lift.count;
  int64_t limit = lglpasslimit(lgl, "lift", run, lgl->opts->lftreleff.val,
                               lgl->opts->lftmineff.val, lgl->opts->lftmaxeff.val,
                               lgl->limits->lft.pen, s_->irr.lits.cur / 4, 0, s_->visits.simp);
  lgl->limits->lft.steps = limit;
  auto [marked, unmarked] = lgllftmarks(lgl);
  if (unmarked && marked) {
    lglprt(lgl, 1, "[lift-%d] using %d probes %.0f%%", run, unmarked,
           100.0 * unmarked / (marked + unmarked));
  } else {
    for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes &= ~PASSLIFT;
    lglprt(lgl, 1, "[lift-%d] using all %d probes", run, marked + unmarked);
  }
  for (int idx = 2; idx < lgl->nvars; idx++)
    if (lgl->avars[idx].type == FREEVAR && !lglval(lgl, idx) &&
        !(lgl->avars[idx].passes & PASSLIFT))
      lglpushstk(lgl, &sched_, idx);
  if (lglmtstk(&sched_)) return !lgl->mt;
  unsigned n = (unsigned)lglcntstk(&sched_), pos, step;
  lglrandomwalk(lgl, n, &pos, &step);
  const unsigned first = pos;
  do {
    if (lgl->mt || s_->visits.simp >= limit || lglterminate(lgl) || !lglsyncunits(lgl)) break;
    int x = sched_.start[pos];
    pos = (pos + step) % n;
    lgl->avars[x].passes |= PASSLIFT;
    if (lglval(lgl, x)) continue;
    int y = 0;
    if (outer(0, x, &y) < 0 || lgl->mt || outer(1, x, &y) < 0) {
      clear();
      continue;
    }
    combine();
  } while (pos != first);
  clear();
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  if (!lgl->mt) merge();
  if (lgl->mt && lgl->repr) {
    lgldel(lgl, lgl->repr, (size_t)lgl->nvars * sizeof(int));
    lgl->repr = nullptr;
  }
  return !lgl->mt;
}

// Merges the equivalences found in both outer phases: classes with an
// assigned member become that constant, every other member is merged into
// its class's root.
void Lift::merge() {
  LGL* lgl = lgl_;
  int* glb = glb_.data();
  const int n = lgl->nvars;
  for (int v = 2; v < n; v++) lglptrjmp(glb, v);
  for (int v = 2; v < n && !lgl->mt; v++) {
    const int val = lglval(lgl, v);
    if (!val) continue;
    const int r = lglptrjmp(glb, v);
    if (r == -val)
      lgl->mt = 1;
    else if (lglabs(r) != 1)
      glb[lglabs(r)] = lglsgn(r) * val;
  }
  for (int v = 2; v < n && !lgl->mt; v++) {
    const int r = lglptrjmp(glb, v);
    if (r == v || lglabs(r) == 1 || lgl->avars[v].type != FREEVAR) continue;
    lglimerge(lgl, v, r);
    s_->lift.eqs++;
  }
}

}  // namespace

int lglrandomprobe(LGL* lgl, Stk* stk) {
  int n = lglcntstk(stk);
  if (!n) return 0;
  int res = stk->start[lglrand(lgl) % (unsigned)n];
  return lglval(lgl, res) ? 0 : res;
}

int lglinnerprobe(LGL* lgl, int trailpos, Stk* schedule, Stk* candidates) {
  Stk cands = {nullptr, nullptr, nullptr};
  Stk* c = candidates ? candidates : &cands;
  for (const int* p = lgl->trail.start + trailpos; p < lgl->trail.top; p++) {
    HTS* hts = lglhts(lgl, -*p);
    const int* w = lglhts2wchs(lgl, hts);
    for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
      if ((w[i] & MASKCS) != TRNCS) continue;
      int o1 = w[i] >> 4, o2 = w[i + 1];
      if (lglval(lgl, o1) > 0 || lglval(lgl, o2) > 0) continue;
      for (int o : {o1, o2}) {
        AVar* av = lglavar(lgl, o);
        if (av->mark) continue;
        av->mark = 1;
        lglpushstk(lgl, c, lglabs(o));
      }
    }
  }
  int res = lglrandomprobe(lgl, c);
  for (const int* p = c->start; p < c->top; p++) lglavar(lgl, *p)->mark = 0;
  c->top = c->start;
  lglrelstk(lgl, &cands);
  if (!res && schedule) res = lglrandomprobe(lgl, schedule);
  return res;
}

void lgladdliftbincls(LGL* lgl, int a, int b) {
  Stats* s = lgl->stats;
  lglwchbin(lgl, a, b, 0);
  lglwchbin(lgl, b, a, 0);
  lglincirr(lgl, 2);
  s->lift.impls++;
  s->prgss++;
  s->irrprgss++;
  // At level 1 one literal is false already: the other follows at once.
  int fa = lglval(lgl, a) < 0, fb = lglval(lgl, b) < 0;
  if (fa && !lglval(lgl, b))
    lglassign(lgl, b, (int)((unsigned)a << 4) | BINCS, 0);
  else if (fb && !lglval(lgl, a))
    lglassign(lgl, a, (int)((unsigned)b << 4) | BINCS, 0);
}

int lgliftaux(LGL* lgl) {
  if (!lgl->repr) lgl->repr = (int*)lglnew(lgl, (size_t)lgl->nvars * sizeof(int));
  Lift lift(lgl);
  return lift.run();
}

int lgllift(LGL* lgl) {
  if (lgl->nvars <= 2) return !lgl->mt;
  Stats* s = lgl->stats;
  const int before = lglnvars(lgl);
  lglstart(lgl, &lgl->times->lift);
  s->lift.count++;
  const int run = s->lift.count;
  lgl->lifting = 1;
  lgl->simp++;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  if (!lglbcp(lgl)) {
    lgl->mt = 1;
  } else {
    lglgc(lgl);
    if (!lgl->frozen) lglfreezer(lgl);
    // The merged equivalences rewrite the clauses and renumber the variables.
    if (!lgl->mt && lgliftaux(lgl) && lglsynceqs(lgl)) {
      lgldcpdis(lgl);
      lgldcpcln(lgl);
      lgldcpcon(lgl);
      lglcompact(lgl);
      lglmap(lgl);
      if (!lgl->mt && lglbcp(lgl)) {
        lglcount(lgl);
        lglgc(lgl);
      } else {
        lgl->mt = 1;
      }
    }
    if (lgl->repr) {
      lgldel(lgl, lgl->repr, (size_t)lgl->nvars * sizeof(int));
      lgl->repr = nullptr;
    }
  }
  const int removed = before - lglnvars(lgl);
  lglupdpen(&lgl->limits->lft.pen, removed != 0);
  lgl->lifting = 0;
  lgl->simp--;
  auto [marked, unmarked] = lgllftmarks(lgl);
  if (unmarked) {
    const int remaining = lglnvars(lgl);
    lglprt(lgl, 1, "[lift-%d] %d variables remain %.0f%% (%d retained)", run, unmarked,
           remaining ? 100.0 * unmarked / remaining : 0.0, marked);
  } else {
    lglprt(lgl, 1, "[lift-%d] fully completed lifting", run);
    for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes &= ~PASSLIFT;
  }
  lglprt(lgl, removed > 0 ? 1 : 2, "[lift-%d] removed %d variables", run, removed > 0 ? removed : 0);
  lglrep(lgl, removed > 0 ? 1 : 2, '^');
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

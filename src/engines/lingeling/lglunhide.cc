// Unhiding: depth-first stamping of the binary implication graph, then
// units, failed literals, transitive binary clauses, hidden tautologies,
// hidden literals and (optionally) hidden binary resolvents from the stamps.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>

namespace LingelingALA {

namespace {

const DFPR& lgldf(const DFPR* dfpr, int lit) { return dfpr[lglulit(lit)]; }

}  // namespace

// True when b's stamp interval lies strictly inside a's: b was discovered after a and finished
// before it, so b is in a's depth-first subtree and a implies b. Example: a [2,9], b [4,5] gives
// 1, while a literal compared with itself gives 0. A literal without a discovered stamp never
// implies or is implied.
int lglunhimpl(const DFPR* dfpr, int a, int b) {
  const DFPR &x = lgldf(dfpr, a), &y = lgldf(dfpr, b);
  if (!x.discovered || !y.discovered) return 0;
  return x.discovered < y.discovered && y.finished < x.finished;
}

// Also tries the contrapositive, because each binary clause (-x | y) gives both the edge x→y and
// the edge -y→-x: a implies b when -b's interval strictly encloses -a's.
int lglunhimplies2(const DFPR* dfpr, int a, int b) {
  return lglunhimpl(dfpr, a, b) || lglunhimpl(dfpr, -b, -a);
}

// Inclusive variant where equal intervals count too. After stamping, all members of a component
// share one discovered and one finished stamp, so equivalent literals imply each other here, and
// any discovered literal implies itself.
int lglunhimplincl(const DFPR* dfpr, int a, int b) {
  const DFPR &x = lgldf(dfpr, a), &y = lgldf(dfpr, b);
  if (!x.discovered || !y.discovered) return 0;
  return y.discovered >= x.discovered && x.finished >= y.finished;
}

int lglunhimplies2incl(const DFPR* dfpr, int a, int b) {
  return lglunhimplincl(dfpr, a, b) || lglunhimplincl(dfpr, -b, -a);
}

// Lowest common ancestor in the depth-first forest. It starts from the earlier discovered literal
// and climbs parents until an interval finishing no earlier than the other's is found. Returns 0
// when the climb passes a root (parent 0). Example: a [3,6] with parent p [1,10], and b [7,8]: a
// finishes before 8 and p does not, so p is returned.
int lglunhlca(LGL* lgl, const DFPR* dfpr, int a, int b) {
  (void)lgl;
  if (a == b) return a;
  int p = a, other = b;
  if (lgldf(dfpr, b).discovered < lgldf(dfpr, a).discovered) p = b, other = a;
  const int fin = lgldf(dfpr, other).finished;
  while (p && lgldf(dfpr, p).finished < fin) p = lgldf(dfpr, p).parent;
  return p;
}

// Whether lit's list holds a binary (lit | o) whose o is neither true nor already discovered, that
// is, whether -lit still has an edge left to explore. With irronly, redundant binaries are
// ignored.
int lglunhdhasbins(LGL* lgl, const DFPR* dfpr, int lit, int irronly) {
  HTS* hts = lglhts(lgl, lit);
  const int* w = lglhts2wchs(lgl, hts);
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    if ((w[i] & MASKCS) != BINCS) continue;
    if (irronly && (w[i] & REDCS)) continue;
    int o = w[i] >> 4;
    if (lglval(lgl, o) > 0 || lgldf(dfpr, o).discovered) continue;
    return 1;
  }
  return 0;
}


namespace {

// Kinds of work-stack items, in this order.
enum Wrag { ENTER = 0, EDGE = 1, RETURN = 2, LEAVE = 3 };

// One work-stack item: kind, literal, second literal, redundant edge,
// removed (its clause was deleted while the item was pending).
struct Wtk {
  // Two packed 32-bit words: the kind with the literal, and the flags with the other literal, so
  // both literals must fit in 30 signed bits.
  unsigned wrag : 2;
  signed int lit : 30;
  unsigned red : 1, removed : 1;
  signed int other : 30;
};
static_assert(sizeof(Wtk) == 8, "work-stack items take 8 bytes");

// Extended stamping: observed time, and whether the literal still roots its
// component.
struct DFOPF {
  int observed, rootflag;
};

// The state of one unhiding run, allocated through the memory manager.
class Unhide {
 public:
  explicit Unhide(LGL* lgl)
      : lgl_(lgl), s_(lgl->stats), dfpr_(lgl), ext_(lgl), work_(lgl), drop_(lgl), comp_(lgl),
        units_(lgl), copy_(lgl) {}
  int run();
  // Duplicates dropped and one stamping done: the stamps.
  const DFPR* stampsonly(int irronly) {
    // Runs only duplicate removal and one stamping. The returned stamps belong to this object and
    // live as long as it does.
    irronly_ = irronly;
    dedup();
    stamping();
    return dfpr();
  }

 private:
  LGL* lgl_;
  Stats* s_;
  // Step budget from lglpasslimit; budget() compares the shared unhide step counter against it,
  // and lglunhideglue reads the same limit through lgl->limits.
  int64_t limit_ = 0;
  // irronly_ leaves redundant binaries out of the graph. stamp_ is the running clock for the
  // discovered, finished and observed stamps. rootstamp_ is the stamp of the current search's
  // root, which bounds the failed-literal test to that search.
  int irronly_ = 0, round_ = 0, stamp_ = 0, rootstamp_ = 0;
  bool stop_ = false;  // interrupted: the run ends
  int visited_ = 0;     // literals discovered in this round
  ScopedArr<DFPR> dfpr_;   // stamps per literal
  ScopedArr<DFOPF> ext_;   // extended stamps per literal
  ScopedArr<Wtk> work_;    // the work stack of one search
  ScopedArr<char> drop_;   // dropped watches of one literal (duplicates)
  ScopedStk comp_, units_;  // the open component, failed literals found
  ScopedStk copy_;          // the watches of one literal

  DFPR& df(int lit) { return dfpr_[(size_t)lglulit(lit)]; }
  DFOPF& ex(int lit) { return ext_[(size_t)lglulit(lit)]; }
  const DFPR* dfpr() const { return dfpr_.data(); }
  bool budget() const { return s_->unhd.steps < limit_; }

  void pushwtk(Wrag wrag, int lit, int other, int red) {
    Wtk w;
    w.wrag = wrag;
    w.lit = lit;
    w.other = other;
    w.red = red ? 1 : 0;
    w.removed = 0;
    work_.push(w);
  }

  // A Fisher-Yates pass over the items pushed since 'from', so the edges of one literal are
  // explored in random order. Items below 'from' keep their place.
  void shuffle(size_t from) {
    for (size_t i = from; i + 1 < work_.count(); i++) {
      size_t j = i + lglrand(lgl_) % (work_.count() - i);
      std::swap(work_[i], work_[j]);
    }
  }

  // Assigns a derived unit at level 0 and propagates; false on a conflict.
  bool unit(int lit) {
    LGL* lgl = lgl_;
    int val = lglval(lgl, lit);
    // A true literal needs nothing. A false one means the derived unit contradicts level 0, so the
    // formula is marked inconsistent.
    if (val > 0) return true;
    if (val < 0) {
      lgl->mt = 1;
      return false;
    }
    lglunit(lgl, lit);
    if (!lglbcp(lgl)) lgl->mt = 1;
    return !lgl->mt;
  }

  // The clause has a watch in both literals' lists; both are removed, and the counters drop by one
  // clause of two literals.
  void rmbin(int a, int b, int red) {
    lglrmbwch(lgl_, a, b, red);
    lglrmbwch(lgl_, b, a, red);
    lgldeclscnt(lgl_, 2, red, 0);
    s_->irrprgss++;
  }

  void dedup();
  void stamp(int root);
  bool stamping();
  bool stampunits();
  bool binandtrn();
  bool ternary(int l, int d, int e, int red);
};

// Drops duplicate binaries from each literal's list, always keeping an irredundant copy over
// redundant ones. Pass 0 marks irredundant partners and drops repeated irredundant copies and
// redundant copies already marked. Pass 1 checks the remaining redundant copies against those
// marks and against each other. Example: red (l|o), irr (l|o), red (l|o) keeps only the
// irredundant one.
void Unhide::dedup() {
  LGL* lgl = lgl_;
  for (int idx = 2; idx < lgl->nvars; idx++)
    for (int l : {-idx, idx}) {
      HTS* hts = lglhts(lgl, l);
      if (!hts->count) continue;
      int* w = lglhts2wchs(lgl, hts);
      ScopedArr<char>& drop = drop_;
      drop.clear();
      drop.resize((size_t)hts->count);
      auto droppable = [&](int i, int o, int red) {
        drop[(size_t)i] = 1;
        // Each clause is watched from both of its variables' lists, so the counters change only
        // when it is seen from the list of the larger variable, and a duplicate counts once.
        if (lglabs(o) >= idx) return;
        lgldeclscnt(lgl, 2, red, 0);
        s_->irrprgss++;
      };
      // A literal and its negation are told apart: bit 1 marks o, bit 2 -o.
      auto bit = [](int o) { return o < 0 ? 2 : 1; };
      for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
          if ((w[i] & MASKCS) != BINCS) continue;
          int o = w[i] >> 4, red = w[i] & REDCS;
          AVar* av = lglavar(lgl, o);
          if (pass == 1 && (!red || drop[(size_t)i])) continue;
          if (av->mark & bit(o)) {
            droppable(i, o, red);
          } else if (pass == 1 || !red) {
            if (!av->mark) lglpushstk(lgl, &lgl->seen, o);
            av->mark |= bit(o);
          }
        }
      // Marks are cleared before the next list. The compaction walks every word, so the second
      // word of a ternary watch moves with its first.
      lglpopnunmarkseen(lgl);
      int n = 0;
      for (int i = 0; i < hts->count; i++)
        if (!drop[(size_t)i]) w[n++] = w[i];
      lglshrinkhts(lgl, hts, n);
    }
}

// Iterative depth-first search from root over the binary implication graph. ENTER stamps a literal
// and pushes its edges. EDGE descends, or, with extended stamping, detects transitive edges and
// failed literals. RETURN passes down lower discovery stamps like a low-link. LEAVE closes a
// component.
void Unhide::stamp(int root) {
  LGL* lgl = lgl_;
  const bool extended = lgl->opts->unhdextstamp.val != 0;
  work_.clear();
  pushwtk(ENTER, root, 0, 0);
  bool first = true;
  while (!work_.empty()) {
    Wtk w = work_.back();
    work_.pop();
    s_->unhd.steps++;
    if (w.removed) continue;
    const int m = w.lit;
    if (w.wrag == ENTER) {
      // The literal is reached again, so only its observed stamp is refreshed; the transitive-edge
      // test reads it.
      if (df(m).discovered) {
        ex(m).observed = stamp_;
        continue;
      }
      stamp_++;
      df(m).discovered = stamp_;
      ex(m).observed = stamp_;
      visited_++;
      // Only the search root records itself as root; every literal entered later gets the root
      // from its EDGE.
      if (first) {
        df(m).root = m;
        rootstamp_ = stamp_;
        first = false;
      }
      pushwtk(LEAVE, m, 0, 0);
      ex(m).rootflag = 1;
      lglpushstk(lgl, &comp_, m);
      // Edges from m come from binary clauses (-m | r), found in the list of -m; assigned targets
      // are skipped.
      HTS* hts = lglhts(lgl, -m);
      const int* ws = lglhts2wchs(lgl, hts);
      // Batch 0 pushes edges to undiscovered targets and batch 1 edges to discovered ones. The
      // latter are pushed last, so they are popped first, and the observed stamps of known
      // literals are refreshed before new subtrees grow.
      for (int batch = 0; batch < 2; batch++) {
        size_t from = work_.count();
        for (int i = 0; i < hts->count; i += lglwchsize(ws[i])) {
          if ((ws[i] & MASKCS) != BINCS) continue;
          int red = ws[i] & REDCS;
          if (irronly_ && red) continue;
          int r = ws[i] >> 4;
          if (lglval(lgl, r)) continue;
          if ((df(r).discovered != 0) != (batch == 1)) continue;
          pushwtk(EDGE, m, r, red);
        }
        shuffle(from);
      }
    } else if (w.wrag == EDGE) {
      const int o = w.other;
      // RETURN goes below any ENTER of o, so it is popped only after o's subtree is finished.
      pushwtk(RETURN, m, o, w.red);
      // o was observed after m got its stamp, so another path from m already reached it and the
      // edge m→o is transitive. Only redundant edges are removed, or any edge when only
      // irredundant binaries are stamped.
      if (extended && (w.red || irronly_) && ex(o).observed > df(m).discovered) {
        // o is reached from m by another path: the clause is transitive.
        work_.pop();
        s_->unhd.tauts.stamp++;
        if (w.red) s_->unhd.tauts.red++;
        rmbin(-m, o, w.red);
        // The same clause also gives the edge -o→-m. Pending items for either edge are flagged as
        // removed and skipped when popped.
        for (Wtk& x : work_)
          if (x.wrag == EDGE && x.red == w.red &&
              ((x.lit == -o && x.other == -m) || (x.lit == m && x.other == o)))
            x.removed = 1;
        continue;
      }
      // -o was observed during this search. Climbing from m to the deepest ancestor discovered no
      // later than that observation gives f, whose search reached -o and now o, so -f is queued as
      // a unit.
      if (extended && ex(-o).observed && ex(-o).observed >= rootstamp_) {
        int f = m;
        while (f && df(f).discovered > ex(-o).observed) f = df(f).parent;
        if (f) {
          lglpushstk(lgl, &units_, -f);
          s_->unhd.failed.stamp++;
        }
        // While -o is still open, the edge is not followed: its RETURN is dropped and o is not
        // entered.
        if (df(-o).discovered && !df(-o).finished) {
          work_.pop();
          continue;
        }
      }
      if (df(o).discovered) continue;
      df(o).parent = m;
      df(o).root = root;
      pushwtk(ENTER, o, 0, 0);
    } else if (w.wrag == RETURN) {
      const int o = w.other;
      // Low-link step: an open o discovered before m puts m into o's component, so m takes o's
      // discovered stamp and stops being a component root. Without extended stamping this never
      // happens, and every literal forms its own component.
      if (extended && !df(o).finished && df(o).discovered < df(m).discovered) {
        df(m).discovered = df(o).discovered;
        ex(m).rootflag = 0;
      }
      ex(o).observed = stamp_;
    } else if (ex(m).rootflag) {
      stamp_++;
      int size = 0, other;
      do {
        other = *--comp_.top;
        df(other).discovered = df(m).discovered;
        df(other).finished = stamp_;
        ex(other).rootflag = 0;
        size++;
      } while (other != m);
      if (size > 1) {
        s_->unhd.sccs++;
        s_->unhd.sumsccsizes += size;
      }
    }
  }
  // Units queued as failed literals are assigned only after the search, latest first, stopping at
  // the first conflict; the queue is then emptied.
  for (int i = lglcntstk(&units_); i-- > 0;)
    if (!unit(units_.start[i])) break;
  units_.top = units_.start;
}

bool Unhide::stamping() {
  LGL* lgl = lgl_;
  dfpr_.clear();
  // Two stamp slots per variable, one per sign, are set up anew each round.
  dfpr_.resize(2 * (size_t)lgl->nvars);
  ext_.clear();
  ext_.resize(2 * (size_t)lgl->nvars);
  stamp_ = visited_ = 0;
  // Positions 0..n-1 map to literals: pos 0 → 2, pos 1 → -2, pos 2 → 3. This covers variables
  // 2..nvars-1 in both signs, and the coprime step visits each position once per pass.
  unsigned n = 2 * (unsigned)lgl->nvars - 4, start, step;
  lglrandomwalk(lgl, n, &start, &step);
  int roots = 0, searches = 0, nobins = 0;
  for (int pass = 0; pass < 2 && !stop_ && !lgl->mt; pass++) {
    unsigned pos = start;
    do {
      if (lglterminate(lgl)) {
        stop_ = true;
        break;
      }
      if (!lglsyncunits(lgl)) {
        lgl->mt = 1;
        break;
      }
      s_->unhd.steps++;
      int k = (int)(pos + 4) / 2;
      if (pos & 1) k = -k;
      pos = (pos + step) % n;
      if (lglval(lgl, k) || df(k).discovered) continue;
      // Pass 0 starts only at roots: -k has no open binary, so by the contrapositive no edge leads
      // into k. Pass 1 searches from any literal still undiscovered. Both passes skip literals
      // without outgoing edges.
      if (pass == 0 && lglunhdhasbins(lgl, dfpr(), k, irronly_)) continue;
      if (!lglunhdhasbins(lgl, dfpr(), -k, irronly_)) {
        if (pass == 0) nobins++;
        continue;
      }
      if (pass == 0)
        roots++;
      else
        searches++;
      stamp(k);
    } while (pos != start && !lgl->mt);
    if (pass == 0) {
      int vars = 0;
      for (int idx = 2; idx < lgl->nvars; idx++) vars += !lglval(lgl, idx);
      const int all = lgl->nvars - 2, lits = 2 * vars;
      auto pct = [](double a, double b) { return b ? 100.0 * a / b : 0.0; };
      lglprt(lgl, 2, "[unhd-%d-%d] %d unassigned variables out of %d (%.0f%%)", s_->unhd.count,
             round_, vars, all, pct(vars, all));
      lglprt(lgl, 2, "[unhd-%d-%d] %d root literals out of %d (%.0f%%)", s_->unhd.count, round_,
             roots, lits, pct(roots, lits));
      lglprt(lgl, 2, "[unhd-%d-%d] %d additional non-root searches out of %d (%.0f%%)",
             s_->unhd.count, round_, searches, lits, pct(searches, lits));
      lglprt(lgl, 2, "[unhd-%d-%d] %d literals not in F2 out of %d (%.0f%%)", s_->unhd.count,
             round_, nobins, lits, pct(nobins, lits));
      lglprt(lgl, 2, "[unhd-%d-%d] %d visited literals out of %d (%.0f%%)", s_->unhd.count,
             round_, visited_, lits, pct(visited_, lits));
      lglprt(lgl, 2, "[unhd-%d-%d] %.2f average number visited literals per search",
             s_->unhd.count, round_, roots ? (double)visited_ / roots : 0.0);
    }
  }
  // False when interrupted, inconsistent, or when no search ran, which ends the run.
  return !stop_ && !lgl->mt && roots + searches > 0;
}

bool Unhide::stampunits() {
  LGL* lgl = lgl_;
  for (int idx = 2; idx < lgl->nvars && !lgl->mt; idx++)
    for (int j : {-idx, idx}) {
      if (lglval(lgl, j) || !df(j).discovered) continue;
      int u = 0;
      // j implying -j, inclusively so that a component holding both counts too, makes -j a unit,
      // and the reverse makes j one.
      if (lglunhimplincl(dfpr(), j, -j))
        u = -j;
      else if (lglunhimplincl(dfpr(), -j, j))
        u = j;
      if (!u) continue;
      s_->unhd.failed.lits++;
      if (!unit(u)) return false;
    }
  return !lgl->mt;
}

// The root of a literal's tree when it is unassigned, else 0.
#define ROOTOF(lit) (lglval(lgl, df(lit).root) ? 0 : df(lit).root)

// Works on the ternary (l | d | e) in this order. First, l becomes a unit when d and e both imply
// l. Next, a failed literal: -l, -d and -e share a tree, and their common ancestor x falsifies the
// clause, so -x is a unit. Then the clause is removed when -l implies d or e, or shortened when d
// or e implies l. Last, an optional binary resolvent. Returns false only when a unit conflicts.
bool Unhide::ternary(int l, int d, int e, int red) {
  LGL* lgl = lgl_;
  const DFPR* f = dfpr();
  if (lglunhimplies2incl(f, d, l) && lglunhimplies2incl(f, e, l)) {
    s_->unhd.units.trn++;
    return unit(l);
  }
  int r = ROOTOF(-l);
  if (r && r == df(-d).root && r == df(-e).root) {
    int x = lglunhlca(lgl, f, lglunhlca(lgl, f, -l, -d), -e);
    if (x) {
      s_->unhd.failed.trn++;
      return unit(-x);
    }
  }
  // Irredundant clauses are removed or shortened only in rounds that stamp irredundant binaries
  // alone.
  if (!red && !irronly_) return true;
  if (lglunhimplies2incl(f, -l, d) || lglunhimplies2incl(f, -l, e)) {
    s_->unhd.tauts.trn++;
    if (red) s_->unhd.tauts.red++;
    lglrmtcls(lgl, l, d, e, red);
    s_->irrprgss++;
    return true;
  }
  int hidden = 0;
  if (lglunhimplies2incl(f, e, l))
    hidden = e;
  else if (lglunhimplies2incl(f, d, l))
    hidden = d;
  // With hidden implying l, (l | d | e) is equivalent to (l | other), and the ternary is replaced
  // by that binary.
  if (hidden) {
    int other = hidden == e ? d : e;
    s_->unhd.str.trn++;
    if (red) s_->unhd.str.red++;
    lglrmtcls(lgl, l, d, e, red);
    lglwchbin(lgl, l, other, red);
    lglwchbin(lgl, other, l, red);
    if (red)
      s_->red.bin++;
    else
      lglincirr(lgl, 2);
    s_->irrprgss++;
    return true;
  }
  // x must imply -l and -e. It is either their common ancestor in r's tree, or the root r itself
  // when r implies -e, since the root implies -l through its tree. The swaps make d the literal
  // left over.
  if (!lgl->opts->unhdhbr.val || !r) return true;
  int x = 0;
  if (r == df(-e).root) {
    x = lglunhlca(lgl, f, -l, -e);
  } else if (r == df(-d).root) {
    x = lglunhlca(lgl, f, -l, -d);
    std::swap(d, e);
  } else if (lglunhimplincl(f, r, -e)) {
    x = r;
  } else if (lglunhimplincl(f, r, -d)) {
    x = r;
    std::swap(d, e);
  }
  // Skipped when x shares a variable with the clause or already implies d.
  if (!x || lglabs(x) == lglabs(l) || lglabs(x) == lglabs(d) || lglabs(x) == lglabs(e)) return true;
  if (lglunhimplincl(f, x, d)) return true;
  // x implies -l and -e, so the clause forces d: add (-x | d).
  lglwchbin(lgl, -x, d, REDCS);
  lglwchbin(lgl, d, -x, REDCS);
  s_->red.bin++;
  s_->unhd.hbrs.trn++;
  s_->unhd.hbrs.red++;
  return true;
}

// For each stamped literal l, works through a copy of its list, because removing and adding
// clauses changes the live list. Work on that list stops after a unit was found.
bool Unhide::binandtrn() {
  LGL* lgl = lgl_;
  Stk& copy = copy_;
  for (int idx = 2; idx < lgl->nvars && !lgl->mt; idx++)
    for (int l : {-idx, idx}) {
      if (lgl->mt) return false;
      if (lglval(lgl, l) || !df(l).discovered) continue;
      HTS* hts = lglhts(lgl, l);
      const int* w = lglhts2wchs(lgl, hts);
      copy.top = copy.start;
      for (int i = 0; i < hts->count; i++) lglpushstk(lgl, &copy, w[i]);
      const int* c = copy.start;
      const int n = lglcntstk(&copy);
      bool unitfound = false;
      for (int i = 0; i < n && !unitfound && !lgl->mt; i += lglwchsize(c[i])) {
        int tag = c[i] & MASKCS, red = c[i] & REDCS;
        if (tag == BINCS) {
          int d = c[i] >> 4;
          if (lglval(lgl, d)) continue;
          const DFPR* f = dfpr();
          // (l | d) with d implying l forces l: -l implies d, and d implies l.
          if (lglunhimplies2(f, d, l)) {
            s_->unhd.units.bin++;
            unitfound = true;
            unit(l);
            continue;
          }
          // -l and -d lie in one tree, so their common ancestor implies both and falsifies the
          // clause; its negation is a unit.
          int r = ROOTOF(-l);
          if (r && r == df(-d).root) {
            int x = lglunhlca(lgl, f, -l, -d);
            if (x) {
              s_->unhd.failed.bin++;
              unitfound = true;
              unit(-x);
              continue;
            }
          }
          // -l implies d through the stamps, so the binary is transitive. Tree edges between the
          // two are excluded, because there the implication comes from this clause itself.
          if ((red || irronly_) && df(d).parent != -l && df(l).parent != -d &&
              lglunhimpl(f, -l, d)) {
            s_->unhd.tauts.bin++;
            if (red) s_->unhd.tauts.red++;
            rmbin(l, d, red);
          }
        } else if (tag == TRNCS) {
          int d = c[i] >> 4, e = c[i + 1];
          if (lglval(lgl, d) || lglval(lgl, e)) continue;
          // A change in the fixed-literal sum shows that ternary() assigned a unit.
          int64_t fixed = s_->fixed.sum;
          ternary(l, d, e, red);
          if (s_->fixed.sum != fixed) unitfound = true;
        }
      }
    }
  return !lgl->mt;
}

// Repeats rounds of dedup, stamping, stamp units, binaries and ternaries, then large clauses. It
// stops at the round limit, when any step fails, when the budget runs out, or after too many
// unproductive rounds. irronly_ starts set on odd runs, alternates each round, and stays set when
// there are no redundant binaries.
int Unhide::run() {
  LGL* lgl = lgl_;
  Stats* s = s_;
  const int run = s->unhd.count;
  irronly_ = !s->red.bin || (run & 1);
  limit_ = lglpasslimit(lgl, "unhide", run, lgl->opts->unhdreleff.val,
                        lgl->opts->unhdmineff.val, lgl->opts->unhdmaxeff.val,
                        lgl->limits->unhd.pen, s->irr.lits.cur, 0, s->unhd.steps);
  lgl->limits->unhd.steps = limit_;
  const auto& u = s->unhd;
  // Counters before the run; the final report prints the differences.
  const int units0 = u.units.bin + u.units.trn + u.units.lrg,
            failed0 = u.failed.stamp + u.failed.lits + u.failed.bin + u.failed.trn + u.failed.lrg,
            tauts0 = u.tauts.stamp + u.tauts.bin + u.tauts.trn + u.tauts.lrg,
            hbrs0 = u.hbrs.trn + u.hbrs.lrg, lits0 = u.str.trn + u.str.lrg;
  int64_t roundstart = -1;
  int noprogress = 0, rounds = 0;
  while (!lgl->mt && !stop_ && rounds < lgl->opts->unhdroundlim.val) {
    // An unproductive round adds to noprogress; once noprogress has reached the option's value,
    // the next unproductive round ends the run. Example: with the option at 1, the second
    // unproductive round stops it.
    if (rounds > 0 && s->irrprgss == roundstart) {
      if (noprogress >= lgl->opts->unhdlnpr.val) break;
      noprogress++;
    }
    roundstart = s->irrprgss;
    round_ = ++rounds;
    s->unhd.rounds++;
    lglgc(lgl);
    if (lgl->nvars < 3 || lgl->mt) break;
    dedup();
    if (!stamping()) break;
    if (!stampunits()) break;
    if (!binandtrn()) break;
    // Large clauses go first through the irredundant stack (glue -1), then each redundant glue
    // stack; an incomplete pass ends the run.
    bool complete = lglunhideglue(lgl, dfpr(), -1, irronly_);
    for (int glue = 0; complete && glue < MAXGLUE; glue++)
      complete = lglunhideglue(lgl, dfpr(), glue, irronly_);
    if (!complete || !budget() || lgl->mt) break;
    irronly_ = !s->red.bin || !irronly_;
  }
  lglprt(lgl, 1, "[unhide-%d-%d] %d units, %d failed, %d tauts, %d hbrs, %d literals", run, rounds,
         u.units.bin + u.units.trn + u.units.lrg - units0,
         u.failed.stamp + u.failed.lits + u.failed.bin + u.failed.trn + u.failed.lrg - failed0,
         u.tauts.stamp + u.tauts.bin + u.tauts.trn + u.tauts.lrg - tauts0,
         u.hbrs.trn + u.hbrs.lrg - hbrs0, u.str.trn + u.str.lrg - lits0);
  return !lgl->mt;
}

}  // namespace

// Exports one stamping for other passes; out must hold 2 * nvars entries. Stamping itself may
// still remove transitive binaries and assign units.
void lglunhdstamps(LGL* lgl, int irronly, DFPR* out) {
  if (lgl->nvars < 3) return;
  lgl->simp++;
  Unhide u(lgl);
  const DFPR* res = u.stampsonly(irronly);
  std::copy(res, res + 2 * (size_t)lgl->nvars, out);
  lgl->simp--;
}

int lglunhide(LGL* lgl) {
  if (lgl->nvars < 3) return 1;
  Stats* s = lgl->stats;
  const int64_t changes = s->irrprgss;
  s->unhd.count++;
  lgl->simp++;
  lglstart(lgl, &lgl->times->unhide);
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  Unhide(lgl).run();
  // Productive means irredundant progress grew, and the penalty feeds the next pass limit.
  const bool productive = s->irrprgss > changes;
  lglupdpen(&lgl->limits->unhd.pen, productive);
  lgl->simp--;
  lglrep(lgl, productive ? 1 : 2, 'u');
  lglstop(lgl);
  return !lgl->mt;
}

// Simplifies every large clause of one stack with the stamps. Glue -1 selects the irredundant
// stack; any other value selects the redundant stack of that glue. Returns 0 on termination,
// exhausted budget or conflict, which the caller treats as incomplete.
int lglunhideglue(LGL* lgl, const DFPR* dfpr, int glue, int irronly) {
  Stats* s = lgl->stats;
  const int red = glue >= 0 ? REDCS : 0;
  Stk* stk = red ? &lgl->red[glue] : &lgl->irr;
  auto df = [dfpr](int lit) -> const DFPR& { return dfpr[lglulit(lit)]; };
  ScopedStk lits(lgl), kept(lgl), now(lgl);  // the clause, its unassigned and remaining literals
  // Stamp intervals in sorted order: by discovery, enclosing ones first, and
  // in the order they were added ('pos') among equal intervals.
  struct Ent {
    int discovered, finished, lit, pos;
  };
  auto stampsorted = [](ScopedArr<Ent>& ents) {
    std::sort(ents.begin(), ents.end(), [](const Ent& x, const Ent& y) {
      if (x.discovered != y.discovered) return x.discovered < y.discovered;
      if (x.finished != y.finished) return x.finished > y.finished;
      return x.pos < y.pos;
    });
  };
  ScopedArr<Ent> ents(lgl);
  ScopedArr<const Ent*> open(lgl);  // the enclosing intervals of the current one
  ScopedArr<char> drop(lgl);        // per kept literal: dropped as hidden literal
  for (int i = 0; i < lglcntstk(stk); i++) {
    int word = stk->start[i];
    if (word == REMOVED || !word) continue;
    if (red && word >= HEADER) continue;
    const int start = i;
    lits.top = lits.start;
    while (stk->start[i]) lglpushstk(lgl, &lits, stk->start[i++]);
    s->unhd.steps++;
    if (lglterminate(lgl)) return 0;
    if (!lglsyncunits(lgl)) {
      lgl->mt = 1;
      return 0;
    }
    if (s->unhd.steps >= lgl->limits->unhd.steps) return 0;
    // The clause index the removal and watch functions take: for redundant clauses, the start
    // position shifted by 4 bits with the glue in the low bits.
    const int lidx = red ? (int)((unsigned)start << 4) | glue : start;
    bool sat = false;
    kept.top = kept.start;
    for (const int* p = lits.start; p < lits.top; p++) {
      int val = lglval(lgl, *p);
      if (val > 0) sat = true;
      if (!val) lglpushstk(lgl, &kept, *p);
    }
    const int* const K = kept.start;
    // j counts kept literals whose negation is stamped, and l those stamped themselves. Each check
    // below needs at least two stamped literals.
    int k = lglcntstk(&kept), j = 0, l = 0;
    for (int p = 0; p < k; p++) {
      j += df(-K[p]).discovered != 0;
      l += df(K[p]).discovered != 0;
    }
    bool taut = false;
    int newunit = 0;
    drop.clear();
    drop.resize((size_t)k);
    if (!sat && j + l > 1) {
      // Failed literal by a common root of the negations.
      int r = j == k && k ? df(-K[0]).root : 0;
      // Only when every negation is stamped and all share one unassigned root. The common ancestor
      // x of all negations implies each of them and falsifies the clause, so -x becomes the unit.
      if (r && !lglval(lgl, r)) {
        bool same = true;
        for (int p = 0; p < k; p++) same = same && df(-K[p]).root == r;
        if (same) {
          int x = -K[0];
          for (int p = 0; p < k; p++) x = x ? lglunhlca(lgl, dfpr, x, -K[p]) : 0;
          if (x) {
            newunit = -x;
            s->unhd.failed.lrg++;
          }
        }
      }
      // Hidden tautology: -a implies b for literals a, b of the clause.
      if (!newunit && (red || irronly) && j > 1 && l > 1) {
        // Intervals of the kept literals and their negations, enclosing ones first. open holds the
        // negation intervals enclosing the current entry. A clause literal inside one of them is
        // implied by the negation of another clause literal.
        ents.clear();
        for (int p = 0; p < k; p++) {
          const int lit = K[p];
          const int n = (int)ents.count();
          if (df(-lit).discovered) ents.push({df(-lit).discovered, df(-lit).finished, -lit, n});
          if (df(lit).discovered)
            ents.push({df(lit).discovered, df(lit).finished, lit, (int)ents.count()});
        }
        stampsorted(ents);
        s->unhd.steps++;
        open.clear();
        for (const Ent& e : ents) {
          while (!open.empty() && open.back()->finished < e.finished) open.pop();
          bool negated = std::find(K, K + k, -e.lit) != K + k;
          bool member = std::find(K, K + k, e.lit) != K + k;
          if (member && !open.empty()) {
            taut = true;
            break;
          }
          if (negated) open.push(&e);
        }
        if (taut) {
          s->unhd.tauts.lrg++;
          if (red) s->unhd.tauts.red++;
        }
      }
      // Hidden literals: b is dropped when b implies another literal a,
      // first through -a implying -b, then through b implying a.
      if (!newunit && !taut) {
        for (int kind = 0; kind < 2; kind++) {
          if ((kind == 0 && j < 2) || (kind == 1 && l < 2)) continue;
          ents.clear();
          for (int p = 0; p < k; p++) {
            if (drop[(size_t)p]) continue;
            int x = kind == 0 ? -K[p] : K[p];
            if (df(x).discovered)
              ents.push({df(x).discovered, df(x).finished, p, (int)ents.count()});
          }
          stampsorted(ents);
          s->unhd.steps++;
          if (kind == 0) {
            // Entries inside an earlier entry's subtree: -a implies -b.
            open.clear();
            // open keeps only top-level entries, and every entry nested in one is dropped. Equal
            // intervals of one component keep only the first added, through the pos tie-break.
            for (const Ent& e : ents) {
              while (!open.empty() && open.back()->finished < e.finished) open.pop();
              if (!open.empty())
                drop[(size_t)e.lit] = 1;
              else
                open.push(&e);
            }
          } else {
            // An entry with a later entry inside its subtree implies it.
            for (size_t p = 0; p + 1 < ents.count(); p++)
              if (ents[p + 1].finished <= ents[p].finished) drop[(size_t)ents[p].lit] = 1;
          }
        }
        for (char d : drop)
          if (d) {
            s->unhd.str.lrg++;
            if (red) s->unhd.str.red++;
          }
      }
      // Hidden binary resolvent: the negations fall into two trees; w implies
      // the negations of one group and v those of the other, so w and v
      // together falsify the clause: (-w | -v).
      bool dropped = std::find(drop.begin(), drop.end(), 1) != drop.end();
      // Needs three or more literals. The negations are grouped by root, an unstamped negation
      // being its own root, and at most two groups are allowed.
      if (!newunit && !taut && !dropped && k >= 3 && lgl->opts->unhdhbr.val) {
        int t = 0, u = 0, w = 0, v = 0;
        bool fits = true;
        for (int p = 0; p < k; p++) {
          const int lit = K[p];
          int r = df(-lit).root ? df(-lit).root : -lit;
          if (!t || r == t) {
            t = r;
            w = w ? lglunhlca(lgl, dfpr, w, -lit) : -lit;
            // Without a common ancestor, the group's root stands in.
            if (!w) w = t;
          } else if (!u || r == u) {
            u = r;
            v = v ? lglunhlca(lgl, dfpr, v, -lit) : -lit;
            if (!v) v = u;
          } else {
            fits = false;
            break;
          }
        }
        // Added only for unassigned w and v of different variables, and only when neither the
        // roots nor w and v already imply the binary.
        if (fits && u && !lglval(lgl, w) && !lglval(lgl, v) && lglabs(w) != lglabs(v) &&
            !lglunhimplies2incl(dfpr, t, -u) && !lglunhimplies2incl(dfpr, w, -v)) {
          lglwchbin(lgl, -w, -v, REDCS);
          lglwchbin(lgl, -v, -w, REDCS);
          s->red.bin++;
          s->unhd.hbrs.lrg++;
          s->unhd.hbrs.red++;
        }
      }
    }
    if (newunit) {
      // The clause stays: the unit does not make it redundant by itself.
      int val = lglval(lgl, newunit);
      // With the comma operator, an unassigned unit is assigned and then propagated, while a false
      // one is a conflict at once.
      if (val < 0 || (!val && (lglunit(lgl, newunit), !lglbcp(lgl)))) {
        lgl->mt = 1;
        return 0;
      }
      continue;
    }
    now.top = now.start;
    for (int p = 0; p < k; p++)
      if (!drop[(size_t)p]) lglpushstk(lgl, &now, K[p]);
    // Nothing changed: the clause is neither satisfied nor tautological, and no literal is false
    // or dropped.
    if (!sat && !taut && lglcntstk(&now) == lglcntstk(&lits)) continue;
    // Remove the old clause; a shrunken one comes back in its new size.
    const int* first = lglidx2lits(lgl, red, lidx);
    // A redundant clause's header is read before removal and restored if the clause is rewritten
    // in place.
    const int header = red ? first[-1] : 0;
    lglrmlcls(lgl, lidx, red);
    s->irrprgss++;
    if (sat || taut) continue;
    const int size = lglcntstk(&now);
    const int* N = now.start;
    // Every literal false gives the empty clause, a conflict; a single remaining literal becomes a
    // unit and is propagated.
    if (size <= 1) {
      if (!size || lglval(lgl, N[0]) < 0) {
        lgl->mt = 1;
        return 0;
      }
      lglunit(lgl, N[0]);
      if (!lglbcp(lgl)) {
        lgl->mt = 1;
        return 0;
      }
    } else if (size == 2) {
      // Clauses shrunk to two or three literals move to the watch lists and are counted at their
      // new size.
      lglwchbin(lgl, N[0], N[1], red);
      lglwchbin(lgl, N[1], N[0], red);
      if (red)
        s->red.bin++;
      else
        lglincirr(lgl, 2);
    } else if (size == 3) {
      lglwchtrn(lgl, N[0], N[1], N[2], red);
      lglwchtrn(lgl, N[1], N[0], N[2], red);
      lglwchtrn(lgl, N[2], N[0], N[1], red);
      if (red)
        s->red.trn++;
      else
        lglincirr(lgl, 3);
    } else {
      // Rewritten in place (the freed tail stays marked removed), watched again.
      int* q = lglidx2lits(lgl, red, lidx);
      if (red) q[-1] = header;
      for (int p = 0; p < size; p++) *q++ = N[p];
      *q = 0;
      // The first two literals become the watched pair.
      lglwchlrg(lgl, N[0], N[1], red, lidx);
      lglwchlrg(lgl, N[1], N[0], red, lidx);
      if (red) {
        s->red.lrg++;
        s->lir[glue].clauses++;
      } else {
        lglincirr(lgl, size);
      }
    }
  }
  return !lgl->mt;
}

}  // namespace LingelingALA

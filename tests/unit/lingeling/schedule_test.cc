// Decision queue, restart schedules, reduction, collection, initial phases,
// decision-order bias, look-ahead and multiple targets.
#include "core_util.hh"
#include "solve_util.hh"

namespace {

using core_util::add_clause;
using core_util::make_instance;
using solve_util::add;
using solve_util::brute_sat;
using solve_util::Formula;
using solve_util::random_clause;
using namespace lgl_util;

TEST(LglSchedule, LubySequence) {
  const int64_t want[] = {1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8};
  for (int i = 1; i <= 15; i++) EXPECT_EQ(lglubyrec(nullptr, i), want[i - 1]) << i;
  EXPECT_EQ(lglubyrec(nullptr, 31), 16);
  EXPECT_EQ(lglubyrec(nullptr, 32), 1);
}

TEST(LglSchedule, RestartDeltas) {
  struct Case {
    int mode, interval;
    std::vector<int64_t> deltas;
  };
  const Case cases[] = {
      {3, 1, {1, 1, 3, 1, 3, 7, 1, 3, 7, 15, 1, 3, 7, 15, 32}},
      {3, 5, {5, 5, 15, 5, 15, 35}},
      {2, 5, {5, 5, 10, 5, 5, 10, 20}},
      {1, 7, {7, 7, 7}},
  };
  for (const Case& c : cases) {
    Instance in;
    lglsetopt(in.lgl, "restart", c.mode);
    lglsetopt(in.lgl, "restartint", c.interval);
    for (size_t i = 0; i < c.deltas.size(); i++) {
      lglincrestartl(in.lgl, 0);
      EXPECT_EQ(in.lgl->limits->rstconfs, c.deltas[i]) << "mode " << c.mode << " step " << i;
    }
  }
}

// Priorities of the queue lines from the bottom up, with their variables.
std::vector<std::pair<int, std::vector<int>>> queue_lines(LGL* lgl) {
  std::vector<std::pair<int, std::vector<int>>> res;
  for (QLine* l = lgl->qbottom; l; l = l->higher) {
    std::vector<int> vars;
    for (int v = l->first; v; v = lgl->qvars[v].next) vars.push_back(v);
    res.push_back({l->prior, vars});
  }
  return res;
}

void bump(LGL* lgl, std::vector<int> vars) {
  for (int v : vars) lglpushstk(lgl, &lgl->seen, v);
  lglbumplits(lgl);
  lgl->seen.top = lgl->seen.start;
}

TEST(LglSchedule, BumpDecayAndMerge) {
  LGL* lgl = make_instance(4);  // variables 2..5
  lgl->bias = -1;               // new variables at the end of the bottom line
  lglqschedall(lgl);
  using Lines = std::vector<std::pair<int, std::vector<int>>>;
  EXPECT_EQ(queue_lines(lgl), (Lines{{0, {2, 3, 4, 5}}}));
  bump(lgl, {3});  // 0 + 20, decayed to 17
  EXPECT_EQ(queue_lines(lgl), (Lines{{0, {2, 4, 5}}, {17, {3}}}));
  bump(lgl, {3, 4});  // 37 -> 31 (the line of 17 empties), 20 -> 17
  EXPECT_EQ(queue_lines(lgl), (Lines{{0, {2, 5}}, {17, {4}}, {31, {3}}}));
  EXPECT_EQ(lgl->stats->queue.mp, 37);
  // A line of priority 1 keeps it; equal neighbours merge, the upper
  // line's variables in front.
  lgl->qtop->prior = 2;
  lgl->qtop->lower->prior = 1;
  bump(lgl, {});
  EXPECT_EQ(queue_lines(lgl), (Lines{{0, {2, 5}}, {1, {4}}, {2, {3}}}));
  EXPECT_EQ(lgl->stats->queue.merged, 0);
  lgl->qtop->prior = 1;
  bump(lgl, {});
  EXPECT_EQ(queue_lines(lgl), (Lines{{0, {2, 5}}, {1, {3, 4}}}));
  EXPECT_EQ(lgl->stats->queue.merged, 1);
  // The next decision is the first unassigned variable of the top line.
  EXPECT_EQ(lglqnext(lgl), 3);
  lglassign(lgl, 3, 0, 0);
  EXPECT_EQ(lglqnext(lgl), 4);
  lglassign(lgl, 4, 0, 0);
  EXPECT_EQ(lglqnext(lgl), 2);
  lglrelease(lgl);
}

// Variables added after every queued variable was fixed are decided, whether
// they go to the front or the end of the bottom line.
TEST(LglSchedule, NewVariablesAfterAnExhaustedQueue) {
  for (int bias : {-1, 1}) {
    Instance in;
    lglsetopt(in.lgl, "bias", bias);
    add(in.lgl, {1});
    add(in.lgl, {2});
    EXPECT_EQ(lglsat(in.lgl), 10);
    add(in.lgl, {3, 4});
    EXPECT_NE(lglqnext(in.lgl), 0) << bias;
    EXPECT_EQ(lglsat(in.lgl), 10);
    EXPECT_EQ(lglgetdecs(in.lgl), 1);
  }
}

// A restart keeps the decisions whose variables rank at least as high as the
// next decision; a high agility skips it.
TEST(LglSchedule, RestartReusesTheTrail) {
  LGL* lgl = make_instance(5);  // variables 2..6
  Output out;
  lglsetout(lgl, out.file());
  lglsetopt(lgl, "log", 5);
  lglqschedall(lgl);
  bump(lgl, {2});     // 17
  bump(lgl, {2, 3});  // 2 at 31, 3 at 17
  bump(lgl, {4});     // 2 at 26, 4 at 17, 3 at 15
  out.take();
  bump(lgl, {});
  EXPECT_EQ(out.take(), "c queue[22] 2\nc queue[15] 4\nc queue[13] 3\nc queue[0] 6 5\n");
  lglsetopt(lgl, "log", -1);
  for (int lit : {2, 4, -5}) lgliassume(lgl, lit);
  lgl->limits->rstconfs = 0;
  lgl->agility = 0;
  lglrestart(lgl);
  EXPECT_EQ(lgl->level, 2);  // 2 and 4 rank at least as high as 3, 5 does not
  EXPECT_EQ(lgl->stats->restarts.count, 1);
  EXPECT_EQ(lgl->stats->restarts.kept, 1);
  EXPECT_EQ(lgl->stats->restarts.keptsum, 66);
  lgl->agility = 1000000000;
  lglrestart(lgl);
  EXPECT_EQ(lgl->level, 2);
  EXPECT_EQ(lgl->stats->restarts.skipped, 1);
  lglsetopt(lgl, "restart", 1);
  lgl->agility = 0;
  lglrestart(lgl);
  EXPECT_EQ(lgl->level, 0);  // fixed restarts do not reuse the trail
  lglrelease(lgl);
}

// Defragmentation lays the lists out in queue order from the bottom line up,
// last variable of a line first, each in a power-of-two block; propagation
// works on the new layout.
TEST(LglSchedule, DefragmentationLayout) {
  std::mt19937 rng(13);
  const int n = 12;
  LGL* lgl = make_instance(n);
  core_util::Formula f;
  for (int i = 0; i < 40; i++) {
    f.push_back(core_util::random_clause(rng, n, 2 + (int)(rng() % 4)));
    add_clause(lgl, f.back());
  }
  lglqschedall(lgl);
  bump(lgl, {5, 7});
  lgldefrag(lgl);
  const Wchs* w = lgl->wchs;
  EXPECT_EQ(w->free, 0);
  for (int start : w->start) EXPECT_EQ(start, INT_MAX);
  int expected = 1;
  for (QLine* l = lgl->qbottom; l; l = l->higher)
    for (int v = l->last; v; v = lgl->qvars[v].prev)
      for (int lit : {v, -v}) {
        const HTS* h = lglhts(lgl, lit);
        if (!h->count) continue;
        EXPECT_EQ(h->offset, expected) << lit;
        int size = 1;
        while (size < h->count) size *= 2;
        for (int i = h->count; i < size; i++) EXPECT_EQ(w->stk.start[h->offset + i], 0);
        expected += size;
      }
  EXPECT_EQ(lglcntstk(&w->stk), expected + 1);
  EXPECT_EQ(w->stk.top[-1], INT_MAX);
  for (int round = 0; round < 20; round++) {
    std::vector<int> dec = {core_util::random_clause(rng, n, 1)[0]};
    std::set<int> want;
    bool ok = core_util::unit_propagate(f, dec, want);
    lgliassume(lgl, dec[0]);
    EXPECT_EQ(lglbcpsearch(lgl) != 0, ok);
    if (ok) {
      EXPECT_EQ(core_util::trail_of(lgl), want);
    }
    lglbacktrack(lgl, 0);
  }
  lglrelease(lgl);
}

TEST(LglSchedule, ReduceTargets) {
  EXPECT_EQ(lglreducetarget(1000, 1000), 500);
  EXPECT_EQ(lglreducetarget(1000, 3000), 2500);
  EXPECT_EQ(lglreducetarget(1000, 1500), 750);
  EXPECT_EQ(lglreducetarget(1000, 1501), 1001);
}

// Learned clauses of one class over variables 2..n+1, all of size 4.
void add_learned(LGL* lgl, std::mt19937& rng, int n, int glue, int count) {
  for (int i = 0; i < count; i++) add_clause(lgl, core_util::random_clause(rng, n, 4), 1, glue);
}

TEST(LglSchedule, ReductionKeepsReasonsAndClassZero) {
  for (int redfixed = 0; redfixed <= 1; redfixed++) {
    std::mt19937 rng(3);
    const int n = 20;
    LGL* lgl = make_instance(n);
    lglsetopt(lgl, "redfixed", redfixed);
    add_learned(lgl, rng, n, 0, 30);   // class 0
    add_learned(lgl, rng, n, 3, 200);  // class 2
    // A reason: decide the negations of three literals of one learned clause.
    int lidx = add_clause(lgl, {2, 3, 4, 5}, 1, 3);
    for (int lit : {-2, -3, -4}) lgliassume(lgl, lit);
    ASSERT_TRUE(lglbcp(lgl));
    ASSERT_EQ(lglval(lgl, 5), 1);
    const TD* td = lgltd(lgl, 5);
    ASSERT_EQ(td->rsn[1], lidx);
    lgl->limits->redl = 100;
    int before = lgl->stats->red.lrg;
    lglreduce(lgl);
    EXPECT_EQ(lgl->stats->lir[0].clauses, 30);
    EXPECT_EQ(lgl->stats->red.lrg, before - lglreducetarget(100, before - lgl->locked));
    // The reason moved with its clause.
    const int* lits = lglidx2lits(lgl, 1, lgltd(lgl, 5)->rsn[1]);
    std::vector<int> got(lits, lits + 4);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(lgl->limits->redl == 100, redfixed == 1);
    lglbacktrack(lgl, 0);
    lglrelease(lgl);
  }
}

// The reason clause is the first deletion candidate (longest clause of the
// class, added first): only the protection of reasons keeps it.
TEST(LglSchedule, ReductionKeepsAReasonThatIsTheFirstCandidate) {
  std::mt19937 rng(3);
  const int n = 20;
  LGL* lgl = make_instance(n + 6);  // the reason over variables the others miss
  const std::vector<int> reason = {22, 23, 24, 25, 26, 27};
  int lidx = add_clause(lgl, reason, 1, 3);
  add_learned(lgl, rng, n, 3, 200);
  for (int lit : {-22, -23, -24, -25, -26}) lgliassume(lgl, lit);
  ASSERT_TRUE(lglbcp(lgl));
  ASSERT_EQ(lglval(lgl, 27), 1);
  ASSERT_EQ(lgltd(lgl, 27)->rsn[1], lidx);
  lgl->limits->redl = 100;
  int before = lgl->stats->red.lrg;
  lglreduce(lgl);
  EXPECT_LT(lgl->stats->red.lrg, before);
  const int* lits = lglidx2lits(lgl, 1, lgltd(lgl, 27)->rsn[1]);
  std::vector<int> got(lits, lits + reason.size());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, reason);
  EXPECT_EQ(lits[reason.size()], 0);
  lglbacktrack(lgl, 0);
  lglrelease(lgl);
}

// By activity: the least active clauses go first, among equal activities the
// longer ones.
TEST(LglSchedule, ReductionByActivity) {
  for (bool equal : {false, true}) {
    std::mt19937 rng(5);
    const int n = 12;
    LGL* lgl = make_instance(n);
    lglsetopt(lgl, "acts", 1);
    for (int i = 0; i < 10; i++) {
      int size = i % 2 ? 5 : 4;
      int lidx = add_clause(lgl, core_util::random_clause(rng, n, size), 1, 3);
      lglidx2lits(lgl, 1, lidx)[-1] = HEADER + (equal ? 1 : i);
    }
    lgl->limits->redl = 10;  // target 5 of 10
    lglreduce(lgl);
    std::vector<int> acts, sizes;
    const Stk* stk = &lgl->red[2];
    for (const int* p = stk->start; p < stk->top; p++) {
      if (*p < HEADER) continue;
      acts.push_back(*p - HEADER);
      int size = 0;
      while (p[1 + size]) size++;
      sizes.push_back(size);
    }
    if (equal)
      EXPECT_EQ(sizes, (std::vector<int>{4, 4, 4, 4, 4}));
    else
      EXPECT_EQ(acts, (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(lgl->stats->lir[2].reduced, 5);
    EXPECT_EQ(lgl->stats->reduced.acts, 1);
    lglrelease(lgl);
  }
}

TEST(LglSchedule, CollectionRemovesFixedLiterals) {
  std::mt19937 rng(4);
  for (int round = 0; round < 20; round++) {
    const int n = 10;
    LGL* lgl = make_instance(n);
    core_util::Formula f;
    for (int i = 0; i < 30; i++) f.push_back(core_util::random_clause(rng, n, 2 + (int)(rng() % 4)));
    for (const auto& c : f) add_clause(lgl, c);
    add_learned(lgl, rng, n, 2, 10);
    add_clause(lgl, {2});
    add_clause(lgl, {-3});
    if (!lglbcp(lgl)) {
      lglrelease(lgl);
      continue;
    }
    lglgc(lgl);
    if (lgl->mt) {
      lglrelease(lgl);
      continue;
    }
    auto clean = [&](const int* lits) {
      for (const int* p = lits; *p; p++) EXPECT_EQ(lglval(lgl, *p), 0) << "round " << round;
    };
    for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
      clean(p);
      while (*p) p++;
    }
    for (int g = 0; g < MAXGLUE; g++)
      for (const int* p = lgl->red[g].start; p < lgl->red[g].top; p++) {
        ASSERT_GE(*p, HEADER);
        clean(p + 1);
        p++;
        while (*p) p++;
      }
    for (int v = 2; v < lgl->nvars; v++)  // the collection renumbered the variables
      for (int lit : {v, -v}) {
        const HTS* h = lglhts(lgl, lit);
        if (lglval(lgl, lit)) {
          EXPECT_EQ(h->count, 0);
        }
        const int* w = lglhts2wchs(lgl, h);
        for (int i = 0; i < h->count; i++) {
          int tag = w[i] & MASKCS;
          EXPECT_EQ(lglval(lgl, w[i] >> 4), 0);
          if (tag == TRNCS) {
            EXPECT_EQ(lglval(lgl, w[i + 1]), 0);
          }
          if (tag == TRNCS || tag == LRGCS) i++;
        }
      }
    lglrelease(lgl);
  }
}

TEST(LglPhases, SettingThePhaseOptionFlushes) {
  Instance in;
  lglsetopt(in.lgl, "phase", 0);
  EXPECT_EQ(in.lgl->flushphases, 0);
  lglsetopt(in.lgl, "phase", 1);
  EXPECT_EQ(in.lgl->flushphases, 1);
}

TEST(LglPhases, InitialPhasesFromScores) {
  Instance in;
  LGL* lgl = in.lgl;
  // 1 only negative, 2 only positive, 3 balanced in clauses of equal sizes.
  add(lgl, {-1, 2, 3});
  add(lgl, {-1, 2, -3});
  add(lgl, {-1, 4});
  lglphase(lgl);
  auto bias = [&](int e) { return (int)lglavar(lgl, lglimport(lgl, e))->bias; };
  EXPECT_EQ(bias(1), -1);
  EXPECT_EQ(bias(2), 1);
  EXPECT_EQ(bias(3), -1);
  EXPECT_EQ(bias(4), 1);
  EXPECT_EQ(lgl->stats->phases.computed, 1);
  // With a fixed default phase no scores are computed.
  Instance fixed;
  lglsetopt(fixed.lgl, "phase", 1);
  add(fixed.lgl, {-1, 2});
  lglphase(fixed.lgl);
  EXPECT_EQ(fixed.lgl->stats->phases.computed, 0);
}

TEST(LglPhases, DecisionOrderBias) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetopt(lgl, "verbose", 1);
  add(lgl, {1, 2, 3});
  add(lgl, {-2, 4});
  in.out.take();
  lglsetopt(lgl, "bias", 0);
  EXPECT_EQ(lglcutwidth(lgl), 0);
  EXPECT_EQ(in.out.take(), "c [decision-order] bias 0, old 1\n");
  EXPECT_EQ(lgl->bias, 0);
  lglsetopt(lgl, "bias", 2);
  lglcutwidth(lgl);
  auto lines = lines_of(in.out.take());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("c [cut-width] ", 0), 0u);
  EXPECT_EQ(lines[1].rfind("c [decision-order] bias ", 0), 0u);
}

TEST(LglLookahead, ReturnsALiteralOfTheFormula) {
  std::mt19937 rng(8);
  for (int lkhd = 0; lkhd <= 1; lkhd++)
    for (int round = 0; round < 30; round++) {
      Instance in;
      lglsetopt(in.lgl, "lkhd", lkhd);
      const int n = 8;
      std::set<int> vars;
      for (int i = 0; i < 12; i++) {
        auto c = random_clause(rng, n, 2 + (int)(rng() % 3));
        for (int lit : c) vars.insert(std::abs(lit));
        add(in.lgl, c);
      }
      int lit = lglookahead(in.lgl);
      if (lglinconsistent(in.lgl)) {
        EXPECT_EQ(lit, 0);
      } else if (lit) {
        EXPECT_TRUE(vars.count(std::abs(lit))) << lit;
      }
      EXPECT_EQ(in.lgl->state, LOOKED);
      EXPECT_NE(lglsat(in.lgl), 0);  // solving goes on afterwards
    }
  Instance empty;
  EXPECT_EQ(lglookahead(empty.lgl), 0);
  // A search after a look-ahead still gets the limits of a first search.
  add(empty.lgl, {1, 2});
  EXPECT_EQ(lglookahead(empty.lgl), 1);
  EXPECT_EQ(lglsat(empty.lgl), 10);
  EXPECT_EQ(empty.lgl->limits->redl, 1000);
  EXPECT_EQ(empty.lgl->limits->fliplim, 2);
}

TEST(LglLookaheadDeath, UsageErrors) {
  EXPECT_DEATH(lglookahead(nullptr), "uninitialized manager");
  EXPECT_DEATH(
      {
        LGL* lgl = lglinit();
        lglassume(lgl, 1);
        lglookahead(lgl);
      },
      "imcompatible with 'lglassume'");
  EXPECT_DEATH(
      {
        LGL* lgl = lglinit();
        lgladd(lgl, 1);
        lglookahead(lgl);
      },
      "clause terminating zero missing");
}

struct Reports {
  std::vector<std::pair<int, int>> got;
  int stop_after = -1;
  static int report(void* state, int target, int value) {
    auto* r = static_cast<Reports*>(state);
    r->got.push_back({target, value});
    return (int)r->got.size() != r->stop_after;
  }
};

TEST(LglMosat, TargetValuesAgreeWithTheFormula) {
  {
    Instance in;
    add(in.lgl, {1, 2});
    Reports r;
    int none[] = {0};
    EXPECT_EQ(lglmosat(in.lgl, &r, Reports::report, none), 1);
    EXPECT_TRUE(r.got.empty());
  }
  std::mt19937 rng(6);
  for (int round = 0; round < 60; round++) {
    const int n = 8;
    Formula f;
    Instance in;
    for (int i = 0; i < 16; i++) {
      f.push_back(random_clause(rng, n, 2 + (int)(rng() % 2)));
      add(in.lgl, f.back());
    }
    std::vector<int> targets;
    for (int i = 0; i < 4; i++) targets.push_back(random_clause(rng, n, 1)[0]);
    for (int t : targets) lglfreeze(in.lgl, t);  // targets are assumed
    targets.push_back(0);
    Reports r;
    int res = lglmosat(in.lgl, &r, Reports::report, targets.data());
    for (auto [t, value] : r.got) {
      if (value > 0)
        EXPECT_TRUE(brute_sat(f, n, {t})) << round;
      else
        EXPECT_FALSE(brute_sat(f, n, {t})) << round;
    }
    if (res) {
      EXPECT_EQ(r.got.size(), targets.size() - 1);
    }
    if (!brute_sat(f, n)) {
      EXPECT_TRUE(r.got.empty() || lglinconsistent(in.lgl));
    }
  }
}

// A target that inprocessing melted cannot be assumed: a usage error, as for
// lglassume, instead of a call that never settles it.
TEST(LglMosatDeath, MeltedTargetIsAUsageError) {
  auto run = [] {
    Instance in;
    lglsetopt(in.lgl, "plain", 1);
    lglsetopt(in.lgl, "elim", 1);
    add(in.lgl, {1, 2});
    add(in.lgl, {-1, 3});
    lglsimp(in.lgl, 1);
    Reports r;
    int targets[] = {1, 0};
    lglmosat(in.lgl, &r, Reports::report, targets);
  };
  EXPECT_DEATH(run(), "lglmosat': assuming melted literal 1");
}

TEST(LglMosat, TargetsFixedTrueWithoutAModelEndTheCall) {
  Instance in;
  add(in.lgl, {1});
  add(in.lgl, {2, 3});
  Reports r;
  int targets[] = {1, 0};
  EXPECT_EQ(lglmosat(in.lgl, &r, Reports::report, targets), 0);
  EXPECT_TRUE(r.got.empty());
}

TEST(LglMosat, StopRequestEndsTheCall) {
  Instance in;
  add(in.lgl, {1, 2});
  add(in.lgl, {-3});
  Reports r;
  r.stop_after = 1;
  int targets[] = {3, 1, 2, 0};
  EXPECT_EQ(lglmosat(in.lgl, &r, Reports::report, targets), 0);
  EXPECT_EQ(r.got, (std::vector<std::pair<int, int>>{{3, -1}}));
}

}  // namespace

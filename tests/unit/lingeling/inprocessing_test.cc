// The inprocessing driver and the helpers its passes share: step order,
// effort limits, penalties, polls, report lines, work queue, random
// traversals, presence tests, recount and freezer; the differential harness
// over the default passes.
#include "diff_harness.hh"

namespace {

using namespace solve_util;

// An instance with its clauses added (variables 1..n imported).
void load(LGL* lgl, const Formula& f) {
  for (const Clause& c : f) add(lgl, c);
}

TEST(LglDriver, SimplifyZeroChangesNothing) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{1, 2}, {-1, 2}, {-2, 3, 4}, {1, -3}, {-1, -2}});
  lglsetopt(lgl, "simplify", 0);
  // A copy of all statistics before the call; with simplify 0, lglisimp must return 1 without
  // collecting, decomposing, computing phases, changing clause or variable counts or printing.
  Stats before = *lgl->stats;
  int nvars = lgl->nvars;
  EXPECT_EQ(lglisimp(lgl), 1);
  EXPECT_EQ(lgl->nvars, nvars);
  EXPECT_EQ(lgl->stats->coll.gcs, before.coll.gcs);
  EXPECT_EQ(lgl->stats->dcps.count, before.dcps.count);
  EXPECT_EQ(lgl->stats->phases.computed, before.phases.computed);
  EXPECT_EQ(lgl->stats->irr.clauses.cur, before.irr.clauses.cur);
  EXPECT_EQ(in.out.take(), "");
}

TEST(LglDriver, SmallTestUsesIrredundantWords) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{1, 2, 3, 4}});
  // A single four-literal clause counts as small; with smallirr 0 the same instance does not.
  EXPECT_EQ(lglsmall(lgl), 1);
  lglsetopt(lgl, "smallirr", 0);
  EXPECT_EQ(lglsmall(lgl), 0);
}

TEST(LglDriver, StepOrderDecompositionCollectionPhases) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{-1, 2}, {-2, 1}, {1, 3, 4}, {-3, -4, 2}});
  // Only decomposition, so that free variables remain for the phases.
  lglsetopt(lgl, "plain", 1);
  lglsetopt(lgl, "decompose", 1);
  lglsetopt(lgl, "verbose", 2);
  // take empties the captured output, so only the lines of the following call are searched.
  in.out.take();
  EXPECT_EQ(lglisimp(lgl), 1);
  std::string out = in.out.take();
  size_t phase = out.find("[phase-1] phase bias:");
  size_t gc = out.find("\nc g ");
  ASSERT_NE(phase, std::string::npos) << out;
  ASSERT_NE(gc, std::string::npos) << out;
  // The garbage collection line after decomposition must come before the phase line.
  EXPECT_LT(gc, phase) << out;
  EXPECT_EQ(lgl->stats->phases.computed, 1);
  // After a search every free variable has a saved phase: step 30 is skipped.
  lglsetopt(lgl, "verbose", 0);
  EXPECT_EQ(lglsat(lgl), 10);
  lglsetopt(lgl, "verbose", 2);
  in.out.take();
  EXPECT_EQ(lglisimp(lgl), 1);
  EXPECT_EQ(in.out.take().find("[phase-"), std::string::npos);
  EXPECT_TRUE(lgl->allphases);
}

TEST(LglDriver, PendingPhaseFlushRunsAtStepThirty) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{1, 2}, {-1, 3}, {2, 3, 4}});
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglisimp(lgl), 1);
  ASSERT_TRUE(lgl->allphases);
  lglsetopt(lgl, "verbose", 1);
  lglsetopt(lgl, "phase", 1);
  in.out.take();
  // With allphases set, the phase option makes this lglisimp print '[flushphases]' and leave
  // flushphases at 0.
  EXPECT_EQ(lglisimp(lgl), 1);
  std::string out = in.out.take();
  EXPECT_NE(out.find("[flushphases] "), std::string::npos) << out;
  EXPECT_EQ(lgl->flushphases, 0);
}

// The effort limit rule on a table of cases.
TEST(LglDriver, EffortLimitRule) {
  struct Case {
    int64_t visits, irrlits;
    int releff, mineff, maxeff, pen, simppen;
    int64_t floorbase, limit;
    int floored;
  } cases[] = {
      {1000000, 10, 10, 0, -1, 0, 4, 0, 10000, 0},         // releff per mille
      {1000000, 10, 10, 50000, -1, 0, 4, 0, 50000, 0},     // minimum effort
      {1000000, 10, 10, 0, 3000, 0, 4, 0, 3000, 0},        // maximum effort
      {1000000, 10, 10, 0, -1, 2, 4, 0, 2500, 0},          // pass penalty
      {1000000, 10, 10, 0, -1, 0, 4, 1600000, 100000, 1},  // floor wins
      {1000000, 10, 10, 0, -1, 0, 0, 9000, 10000, 0},      // floor below
      {1000000, 3000, 10, 0, -1, 1, 4, 0, 1250, 0},        // size penalty 2 (+1)
  };
  // Worked cases: 10 per mille of 1000000 visits is 10000; a minimum of 50000 or a maximum of 3000
  // replaces it; pen 2 gives 10000 / 4 = 2500; the floor base 1600000 under simppen 4 gives
  // 100000, which beats 10000 and sets floored, while 9000 under simppen 0 stays below it; with
  // 3000 irredundant literals the size penalty 2 adds to pen 1, giving 10000 / 8 = 1250.
  for (const Case& c : cases) {
    Instance in;
    LGL* lgl = in.lgl;
    // sizepen is fixed at 1000 so only the row with 3000 irredundant literals gets a size penalty.
    lglsetopt(lgl, "sizepen", 1000);
    lgl->stats->visits.search = c.visits;
    lgl->stats->irr.lits.cur = c.irrlits;
    lgl->limits->simppen = c.simppen;
    PassBudget b = lglpassbudget(lgl, c.releff, c.mineff, c.maxeff, c.pen, c.floorbase);
    EXPECT_EQ(b.limit, c.limit) << c.visits << " " << c.mineff << " " << c.pen;
    EXPECT_EQ(b.floored, c.floored) << c.limit;
  }
}

TEST(LglDriver, LimitMessagesAndRunToCompletion) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetopt(lgl, "verbose", 1);
  lgl->stats->visits.search = 1000000;
  lgl->stats->irr.lits.cur = 12;
  lgl->limits->simppen = 0;
  // The result is the base plus the limit: 10 per mille of 1000000 halved by penalty 1 gives 5000,
  // plus 100.
  EXPECT_EQ(lglpasslimit(lgl, "ternres", 3, 10, 0, -1, 1, 48, 0, 100), 100 + 5000);
  EXPECT_EQ(in.out.take(), "c [ternres-3] limit 5000 with penalty 1 = 1 + 0\n");
  // With releff 0 the limit 48 is reported as based on the 12 irredundant literals, plus base 7.
  EXPECT_EQ(lglpasslimit(lgl, "ternres", 4, 0, 0, -1, 0, 48, 0, 7), 7 + 48);
  EXPECT_EQ(in.out.take(), "c [ternres-4] limit 48 based on 12 irredundant literals\n");
  // The 1 before the base lifts the limit to INT64_MAX.
  EXPECT_EQ(lglpasslimit(lgl, "ternres", 5, 0, 0, -1, 0, 48, 1, 7), INT64_MAX);
  EXPECT_EQ(in.out.take(), "c [ternres-5] no limit (run to completion)\n");
}

TEST(LglDriver, PenaltiesMoveByOneWithinZeroToFour) {
  struct Case {
    int pen;
    bool success;
    int after;
  } cases[] = {{0, true, 0}, {3, true, 2}, {4, true, 3}, {0, false, 1},
               {3, false, 4}, {4, false, 4}};
  for (const Case& c : cases) {
    int pen = c.pen;
    lglupdpen(&pen, c.success);
    EXPECT_EQ(pen, c.after) << c.pen << " " << c.success;
  }
}

int stop_now(void*) { return 1; }

TEST(LglDriver, TerminationStopsAtFirstPollAndKeepsFormula) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; round++) {
    int n = 8 + round % 5;
    Formula f = diff_harness::random_formula(rng, n, round % 3);
    LGL* lgl = lglinit();
    load(lgl, f);
    lglseterm(lgl, stop_now, nullptr);
    int gcs = lgl->stats->coll.gcs, dcps = lgl->stats->dcps.count;
    // A terminate hook that always answers 1 makes lglisimp return 1 before any collection or
    // decomposition.
    EXPECT_EQ(lglisimp(lgl), 1);
    EXPECT_EQ(lgl->stats->coll.gcs, gcs);
    EXPECT_EQ(lgl->stats->dcps.count, dcps);
    // Both the hook and its done flag are cleared so the following solve runs to the end; it must
    // still agree with brute force, so the formula survived.
    lgl->cbs->term.fun = nullptr;
    lgl->cbs->term.done = 0;
    solve_and_check(lgl, f, n, {}, "after termination " + std::to_string(round));
    lglrelease(lgl);
  }
}

// Random traversal: records the visited literals.
std::vector<int> visited;
// Appends each visited literal to the global list and returns 1 on every visit.
int record(LGL*, int lit) {
  visited.push_back(lit);
  return 1;
}

// Sets a generator state whose walk over L positions has step 1; returns
// the start.
unsigned step_one_state(LGL* lgl, unsigned L) {
  for (unsigned s = 1;; s++) {
    // Each try seeds the generator and draws start and step modulo L, then restores the state so
    // the next two draws repeat them; it stops at the first step of 0 or 1.
    lgl->rngz = s * 2654435761u;
    lgl->rngw = s * 40503u + 1;
    unsigned z = lgl->rngz, w = lgl->rngw;
    unsigned start = lglrand(lgl) % L, step = lglrand(lgl) % L;
    lgl->rngz = z;
    lgl->rngw = w;
    if (step <= 1) return start;
  }
}

TEST(LglWork, RandomTraversals) {
  Instance in;
  LGL* lgl = in.lgl;
  // With no variables, or with nvars 1, there is nothing to visit and the result is 0.
  EXPECT_EQ(lglrandlitrav(lgl, record), 0);  // no slots
  lgl->nvars = 1;
  EXPECT_EQ(lglrandlitrav(lgl, record), 0);
  lgl->nvars = 0;
  load(lgl, {{1}});
  ASSERT_EQ(lgl->nvars, 3);
  visited.clear();
  EXPECT_EQ(lglrandlitrav(lgl, record), 1);
  std::sort(visited.begin(), visited.end());
  // Importing 1 gives internal variable 2, visited in both signs.
  EXPECT_EQ(visited, (std::vector<int>{-2, 2}));
  load(lgl, {{2, 3, 4}});
  ASSERT_EQ(lgl->nvars, 6);
  unsigned start = step_one_state(lgl, 12);
  visited.clear();
  EXPECT_EQ(lglrandlitrav(lgl, record), 1);
  std::vector<int> expected;
  // With step 1 the walk reads positions start, start + 1, ... modulo 12; positions below 4 belong
  // to variables 0 and 1 and are skipped, and q maps to variable q / 2, negated for odd q, so q =
  // 5 gives -2.
  for (unsigned i = 0; i < 12; i++) {
    unsigned q = (start + i) % 12;
    if (q >= 4) expected.push_back(q & 1 ? -(int)(q / 2) : (int)(q / 2));
  }
  EXPECT_EQ(visited, expected);
}

TEST(LglWork, TouchTwiceLeavesOneLiveSlot) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{1, 2, 3}});
  lglwrkinit(lgl, 0, 1);
  lglwrktouch(lgl, 3);
  lglwrktouch(lgl, -2);
  lglwrktouch(lgl, 3);
  WorkQ* q = lgl->wrk;
  // The second touch of 3 clears its first slot to 0 and appends a new one, so three slots remain
  // with 3 at position 2; next skips the cleared slot and returns 0 when empty.
  EXPECT_EQ(lglcntstk(&q->queue), 3);
  EXPECT_EQ(q->queue.start[0], 0);
  EXPECT_EQ(q->pos[3], 2);
  EXPECT_EQ(lglwrknext(lgl), -2);
  EXPECT_EQ(lglwrknext(lgl), 3);
  EXPECT_EQ(lglwrknext(lgl), 0);
  lglwrkreset(lgl);
  EXPECT_EQ(lgl->wrk, nullptr);
  // LIFO with variable keys.
  lglwrkinit(lgl, 1, 0);
  // The random index traversal touches every variable, so the queue yields 2, 3 and 4 in some
  // order.
  lglrandidxtrav(lgl);
  std::vector<int> got;
  for (int v; (v = lglwrknext(lgl));) got.push_back(v);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<int>{2, 3, 4}));
  lglwrkreset(lgl);
}

TEST(LglWork, CompactsWhenFewerThanHalfAreLive) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{1, 2, 3, 4, 5, 6, 7}});
  lglwrkinit(lgl, 1, 1);
  for (int v = 2; v <= 8; v++) lglwrktouch(lgl, v);
  for (int v = 2; v <= 7; v++) EXPECT_EQ(lglwrknext(lgl), v);
  WorkQ* q = lgl->wrk;
  EXPECT_EQ(q->count, 1);
  // Marking 8 fixed makes the compaction drop it: only 3 remains, at position 0, and 8's position
  // becomes -1.
  lgl->avars[8].type = FIXEDVAR;  // its key is dropped by the compaction
  lglwrktouch(lgl, 3);            // 2 live of 7 slots: compact
  EXPECT_EQ(q->head, 0);
  ASSERT_EQ(lglcntstk(&q->queue), 1);
  EXPECT_EQ(q->queue.start[0], 3);
  EXPECT_EQ(q->pos[3], 0);
  EXPECT_EQ(q->pos[8], -1);
  EXPECT_EQ(q->count, 1);
  EXPECT_EQ(lglwrknext(lgl), 3);
  EXPECT_EQ(lglwrknext(lgl), 0);
  // The variable type is restored before the queue is reset.
  lgl->avars[8].type = FREEVAR;
  lglwrkreset(lgl);
}

TEST(LglWork, PresenceTests) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{1, 2}, {3, 4, 5}, {1, 6, 7, 8}});
  auto i = [&](int e) { return lglimport(lgl, e); };
  // Presence of binary and ternary clauses ignores literal order.
  EXPECT_TRUE(lglhasbin(lgl, i(1), i(2)));
  EXPECT_TRUE(lglhasbin(lgl, i(2), i(1)));
  EXPECT_FALSE(lglhasbin(lgl, i(1), i(-2)));
  EXPECT_TRUE(lglhastrn(lgl, i(3), i(4), i(5)));
  EXPECT_TRUE(lglhastrn(lgl, i(5), i(3), i(4)));
  EXPECT_FALSE(lglhastrn(lgl, i(3), i(4), i(-5)));
  EXPECT_TRUE(lglhastrn(lgl, i(1), i(2), i(9)));   // only the binary clause
  EXPECT_TRUE(lglhastrn(lgl, i(9), i(2), i(1)));
  EXPECT_FALSE(lglhastrn(lgl, i(1), i(6), i(7)));  // large clauses do not count
}

TEST(LglWork, RecountReproducesCounts) {
  std::mt19937 rng(3);
  LGL* lgl = lglinit();
  Formula f;
  for (int i = 0; i < 60; i++) f.push_back(random_clause(rng, 30, 2 + i % 5));
  load(lgl, f);
  lglsetopt(lgl, "simplify", 0);
  lglsetopt(lgl, "clim", 200);
  lglsat(lgl);
  Stats s = *lgl->stats;
  // Five counters are overwritten with -5, so lglcount must rebuild each from the clauses after a
  // bounded search with simplification off.
  lgl->stats->irr.clauses.cur = lgl->stats->red.bin = lgl->stats->red.lrg = -5;
  lgl->stats->irr.lits.cur = lgl->stats->red.trn = -5;
  lglcount(lgl);
  EXPECT_EQ(lgl->stats->irr.clauses.cur, s.irr.clauses.cur);
  EXPECT_EQ(lgl->stats->irr.lits.cur, s.irr.lits.cur);
  EXPECT_EQ(lgl->stats->red.bin, s.red.bin);
  EXPECT_EQ(lgl->stats->red.trn, s.red.trn);
  EXPECT_EQ(lgl->stats->red.lrg, s.red.lrg);
  lglrelease(lgl);
}

TEST(LglWork, FreezerMarksAssumedAndFrozenRepresentatives) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{1, 2, 3, 4, 5, 6}});
  lglfreeze(lgl, 1);
  lglassume(lgl, -2);
  lglassume(lgl, 1);
  // 5 is merged into 6 externally; the frozen 5 makes 6 kept too.
  lglfreeze(lgl, 5);
  lgl->ext[5].equiv = 1;
  lgl->ext[5].repr = -6;
  ASSERT_EQ(lgl->frozen, 0);
  lglfreezer(lgl);
  // The frozen flag is set, assumed 2 and the representative 6 become temporarily frozen, 1 and 5
  // are already frozen, and only 3 and 4 are melted.
  EXPECT_EQ(lgl->frozen, 1);
  std::vector<int> tmp, melted;
  for (int v = 1; v <= 6; v++) {
    if (lgl->ext[v].tmpfrozen) tmp.push_back(v);
    if (lgl->ext[v].melted) melted.push_back(v);
  }
  EXPECT_EQ(tmp, (std::vector<int>{2, 6}));
  EXPECT_EQ(melted, (std::vector<int>{3, 4}));
}

TEST(LglHarness, DefaultPassesAgreeWithBruteForce) {
  diff_harness::check_passes({{"decompose", 1}}, sweep::size(60, 600));
}

// Each pass alone (and its variants), with and without lazy hyper-binary
// resolution, against brute force.
TEST(LglHarness, SinglePassesAgreeWithBruteForce) {
  using diff_harness::OptionList;
  const OptionList rows[] = {
      {{"probe", 1}, {"prbasic", 1}},
      {{"probe", 1}, {"prbasic", 2}},
      {{"lift", 1}},
      {{"transred", 1}},
      {{"unhide", 1}},
      {{"unhide", 1}, {"unhdhbr", 1}},
      {{"unhide", 1}, {"unhdextstamp", 0}},
      {{"elim", 1}, {"smallve", 0}},
      {{"elim", 1}, {"smallve", 1}, {"smallvevars", 4}},
      {{"elim", 1}, {"smallve", 1}, {"smallvevars", 12}},
      {{"elim", 1}, {"elmblk", 0}},
      {{"elim", 1}, {"elmblk", 1}, {"elmrtc", 1}},
      {{"elim", 1}, {"elmrtc", 0}},
      // Tiny budgets: every pass stops early and must leave a sound state.
      {{"probe", 1}, {"prbasicmineff", 0}, {"prbasicreleff", 1}},
      {{"lift", 1}, {"lftmineff", 0}, {"lftreleff", 1}},
      {{"transred", 1}, {"trdmineff", 0}, {"trdreleff", 1}},
      {{"unhide", 1}, {"unhdmineff", 0}, {"unhdreleff", 1}},
      {{"elim", 1}, {"elmineff", 0}, {"elmreleff", 1}},
  };
  // Each row and lhbr value gets its own seed, so every run sees different formulas; the first
  // failing configuration ends the test, named by the scoped trace.
  unsigned seed = 10;
  for (const OptionList& row : rows)
    for (int lhbr = 0; lhbr <= 1; lhbr++) {
      OptionList options = row;
      options.push_back({"lhbr", lhbr});
      SCOPED_TRACE(::testing::PrintToString(options));
      diff_harness::check_passes(options, sweep::size(40, 400), seed++);
      if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace

namespace {

using namespace solve_util;

// Probing reached through lglsimp: a failed literal and a lifted unit show
// through lglfixed and the statistics lines.
TEST(LglHarness, ProbingThroughSimplification) {
  struct Case {
    Formula f;
    int lit, value;
    const char* stats;
  };
  // In the first case 1 implies both 2 and -2, so it fails and is fixed false; in the second 3
  // follows from both values of 1, so it is lifted and fixed true.
  const Case cases[] = {
      {{{-1, 2}, {-1, -2}, {3, 4}}, 1, -1, " probed, 1 failed, 0 lifted"},
      {{{-1, 3}, {1, 3}, {2, 4}}, 3, 1, " probed, 0 failed, 1 lifted"},
  };
  for (const Case& k : cases) {
    LGL* lgl = lglinit();
    lglsetopt(lgl, "plain", 1);
    lglsetopt(lgl, "probe", 1);
    lglsetopt(lgl, "prbasic", 2);
    for (const Clause& c : k.f) add(lgl, c);
    // One round of lglsimp is expected to return 0 here; output is then redirected so the
    // statistics lines can be searched.
    EXPECT_EQ(lglsimp(lgl, 1), 0);
    EXPECT_EQ(lglfixed(lgl, k.lit), k.value);
    Output out;
    lglsetout(lgl, out.file());
    lglstats(lgl);
    std::string text = out.take();
    EXPECT_NE(text.find(k.stats), std::string::npos) << text;
    EXPECT_NE(text.find("hbrs:"), std::string::npos) << text;
    lglrelease(lgl);
  }
}

}  // namespace

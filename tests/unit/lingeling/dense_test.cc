// Dense occurrence mode of the Lingeling engine: occurrence counts kept by
// the clause store, the elimination schedule heap, leaving dense mode, the
// resumable round marks, and the shared flushing operations.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "elim_support.hh"
#include "engines/lingeling/lglib_internal.hh"
#include "lgl_util.hh"

namespace {

using namespace LingelingALA;
using namespace elim_support;

TEST(LglDense, BinaryAndTernaryClausesCountOnce) {
  LGL* lgl = lglinit();
  int a = I(lgl, 1), b = I(lgl, 2), c = I(lgl, 3), d = I(lgl, 4), e = I(lgl, 5);
  // Only large clauses get occurrence entries; binary and ternary clauses are counted through
  // their watches, each once per literal.
  addcls(lgl, {a, b});
  addcls(lgl, {a, -b, c});
  addcls(lgl, {-a, b, c, d, e});
  // The redundant ternary adds nothing to any count, which the numbers below show.
  addcls(lgl, {a, b, c}, 1);  // redundant: never counted
  lgldense(lgl);
  // a is in (a v b) and (a v -b v c), -a only in the large clause: 2 and 1.
  EXPECT_EQ(lglocc(lgl, a), 2);
  EXPECT_EQ(lglocc(lgl, -a), 1);
  EXPECT_EQ(lglocc(lgl, b), 2);
  EXPECT_EQ(lglocc(lgl, -b), 1);
  EXPECT_EQ(lglocc(lgl, c), 2);
  // c has 2 positive and no negative occurrences, and its score comes out as 2.
  EXPECT_EQ(lglevar(lgl, c)->score, 2);
  // e is only in the large clause, so it has one occurrence entry.
  EXPECT_EQ(count_tag(lgl, e, OCCS, 0), 1);
  expect_dense_consistent(lgl, "dense");
  // Dense mode is left before release.
  lglsparse(lgl);
  lglrelease(lgl);
}

// Adding and removing clauses in dense mode keeps counts and occurrence
// entries in step: binary, ternary and large, irredundant and redundant.
TEST(LglDense, StoreKeepsCountsOnAddAndRemove) {
  std::mt19937 rng(5);
  LGL* lgl = lglinit();
  const int n = 30;
  std::vector<int> v(n + 1);
  for (int i = 1; i <= n; i++) v[i] = I(lgl, i);
  // Draws a random variable among the n with a random sign.
  auto lit = [&] { int x = v[1 + rng() % n]; return rng() % 2 ? x : -x; };
  // Draws until the clause has the asked number of distinct variables.
  auto clause = [&](int size) {
    std::vector<int> c;
    while ((int)c.size() < size) {
      int l = lit();
      bool dup = false;
      for (int o : c) dup |= lglabs(o) == lglabs(l);
      if (!dup) c.push_back(l);
    }
    return c;
  };
  // Records a large clause with its index so that it can be removed later.
  struct Added { std::vector<int> lits; int lidx; };
  std::vector<Added> large;
  for (int i = 0; i < 60; i++) addcls(lgl, clause(2 + i % 5));
  lgldense(lgl);
  expect_dense_consistent(lgl, "after lgldense");
  for (int i = 0; i < 40; i++) {
    auto c = clause(2 + i % 5);
    // Every seventh clause is redundant; only irredundant clauses of four or more literals are
    // kept for removal.
    int lidx = addcls(lgl, c, i % 7 == 0);
    if (c.size() >= 4 && i % 7) large.push_back({c, lidx});
  }
  expect_dense_consistent(lgl, "after adds");
  // Removes every other recorded large clause.
  for (size_t i = 0; i < large.size(); i += 2) lglrmlcls(lgl, large[i].lidx, 0);
  expect_dense_consistent(lgl, "after large removals");
  for (int k = 0; k < 6; k++) {
    int x = lit();
    int binary = 0, ternary[2] = {0, 0};
    // Takes the first irredundant binary and ternary watch of x; the partner literal is the word
    // shifted right by 4, and a ternary's third literal is the next word.
    forwchs(lgl, x, [&](const int* w) {
      if ((*w & MASKCS) == BINCS && !(*w & REDCS) && !binary) binary = *w >> 4;
      if ((*w & MASKCS) == TRNCS && !(*w & REDCS) && !ternary[0]) ternary[0] = *w >> 4, ternary[1] = w[1];
    });
    if (binary) lglrmbcls(lgl, x, binary, 0);
    if (ternary[0]) lglrmtcls(lgl, x, ternary[0], ternary[1], 0);
  }
  expect_dense_consistent(lgl, "after small removals");
  // Flushes the clauses of three random literals.
  for (int k = 0; k < 3; k++) lglflushclauses(lgl, lit());
  expect_dense_consistent(lgl, "after flushing literals");
  lglsparse(lgl);
  lglrelease(lgl);
}

// Lazy hyper-binary resolution removes an irredundant large clause that the
// new binary clause subsumes; its occurrence entries go with it, also the one
// in the list being walked.
TEST(LglDense, HyperBinarySubsumptionPurgesOccurrences) {
  LGL* lgl = lglinit();
  int d = I(lgl, 1), x = I(lgl, 2), y = I(lgl, 3), u = I(lgl, 4), z = I(lgl, 5);
  addcls(lgl, {-d, -x});
  addcls(lgl, {-d, -y});
  // With d true, -x and -y follow from the binaries, and the large clause then forces u.
  addcls(lgl, {-d, x, y, u});  // -d watched first: visited when d is decided
  addcls(lgl, {u, z});
  lgldense(lgl);
  // simp is set only around the propagation and cleared after backtracking.
  lgl->simp = 1;
  lgliassume(lgl, d);
  ASSERT_TRUE(lglbcp(lgl));
  // The forced u yields the binary (-d v u), which subsumes the large clause, and u is true.
  EXPECT_EQ(lgl->stats->hbr.sub, 1);
  EXPECT_EQ(lglval(lgl, u), 1);
  lglbacktrack(lgl, 0);
  lgl->simp = 0;
  // The only large clause is gone, so no occurrence entry is left anywhere, also in the list being
  // walked.
  EXPECT_EQ(count_all_tag(lgl, OCCS, 0), 0);
  // The binary (-d v u) replaces the large clause, leaving two occurrences of u.
  EXPECT_EQ(lglocc(lgl, u), 2);  // (u, -d) and (u, z)
  expect_dense_consistent(lgl, "after hyper-binary subsumption");
  lglsparse(lgl);
  lglrelease(lgl);
}

struct SchedCase {
  const char* name;
  int kind;  // 0 plain, 1 frozen, 2 fixed, 3 marked
  bool scheduled;
};

TEST(LglDense, VariableWithoutOccurrencesIsScheduledOnTop) {
  const SchedCase cases[] = {
      {"plain", 0, true}, {"frozen", 1, false}, {"fixed", 2, false}, {"marked", 3, false}};
  for (const auto& c : cases) {
    LGL* lgl = lglinit();
    // x occurs in no clause, so its occurrence count and score are 0.
    int a = I(lgl, 1), b = I(lgl, 2), x = I(lgl, 3);
    addcls(lgl, {a, b});
    addcls(lgl, {a, -b});
    if (c.kind == 1) lglfreeze(lgl, 3);
    // A fixed variable gets its unit and the FIXEDVAR type before dense mode starts.
    if (c.kind == 2) unit(lgl, x), lgl->avars[x].type = FIXEDVAR;
    if (c.kind == 3) {
      lgl->eliminating = 1;
      // Under donotsched a variable carrying DONOTELM stays out of the schedule.
      lgl->donotsched = 1;
      lgl->avars[x].passes |= DONOTELM;
    }
    lgldense(lgl);
    lgl->donotsched = 0;
    // A position of 0 or more means the variable is in the heap.
    EXPECT_EQ(lglevar(lgl, x)->pos >= 0, c.scheduled) << c.name;
    if (c.scheduled) {
      EXPECT_EQ(lglevar(lgl, x)->score, 0) << c.name;
      // With score 0 the unused variable sits at the root of the heap.
      EXPECT_EQ(lgl->esched.start[0], x) << c.name;
    }
    lglsparse(lgl);
    lgl->eliminating = 0;
    lglrelease(lgl);
  }
}

TEST(LglDense, EqualScoresNeverSwap) {
  LGL* lgl = lglinit();
  for (int i = 1; i <= 6; i++) I(lgl, i);
  lgldense(lgl);
  std::vector<int> heap(lgl->esched.start, lgl->esched.top);
  // Six variables with no clauses all have score 0, so the heap keeps index order 2..7.
  EXPECT_EQ(heap, (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(lglpopesched(lgl), 2);
  heap.assign(lgl->esched.start, lgl->esched.top);
  // Popping 2 moves the last entry 7 to the root, and with equal scores it is not sifted down.
  EXPECT_EQ(heap, (std::vector<int>{7, 3, 4, 5, 6}));  // the last one stays at the root
  // One more occurrence gives 7 a higher score, so it sinks and 3 becomes the root: lower scores
  // sit on top.
  lglincocc(lgl, 7);
  EXPECT_EQ(lgl->esched.start[0], 3);
  lglsparse(lgl);
  lglrelease(lgl);
}

TEST(LglDense, SparseDropsEntriesUntilCollectionRewatches) {
  LGL* lgl = lglinit();
  int a = I(lgl, 1), b = I(lgl, 2), c = I(lgl, 3), d = I(lgl, 4);
  addcls(lgl, {a, b, c, d});
  addcls(lgl, {-a, -b, c, d}, 1);
  // Only the redundant large clause counts here, watched by two of its literals.
  EXPECT_EQ(count_all_tag(lgl, LRGCS, REDCS), 2);
  lgldense(lgl);
  // Dense mode drops the redundant large watches and gives each of the four literals of the
  // irredundant clause an occurrence entry.
  EXPECT_EQ(count_all_tag(lgl, LRGCS, REDCS), 0);
  EXPECT_EQ(count_all_tag(lgl, OCCS, 0), 4);
  EXPECT_EQ(lgl->dense, 2);
  lglsparse(lgl);
  EXPECT_EQ(count_all_tag(lgl, OCCS, 0), 0);
  EXPECT_EQ(lgl->evars, nullptr);
  EXPECT_EQ(lgl->dense, 0);
  // Leaving dense mode sets notfullyconnected: the redundant watches stay missing until
  // collection.
  EXPECT_TRUE(lgl->notfullyconnected);
  EXPECT_EQ(count_all_tag(lgl, LRGCS, REDCS), 0);
  lglgc(lgl);
  EXPECT_FALSE(lgl->notfullyconnected);
  // Collection rewatches both large clauses, two watches each.
  EXPECT_EQ(count_all_tag(lgl, LRGCS, REDCS), 2);
  EXPECT_EQ(count_all_tag(lgl, LRGCS, 0), 2);
  lglrelease(lgl);
}

TEST(LglDense, NoUntriedVariablesClearsTheMarks) {
  lgl_util::Instance inst;
  LGL* lgl = inst.lgl;
  lglsetopt(lgl, "verbose", 1);
  for (int i = 1; i <= 3; i++) I(lgl, i);
  lgl->eliminating = 1;
  // With 4 eliminations so far, the messages carry the prefix [elim-4].
  lgl->stats->elm.elims = 4;
  for (int idx = 2; idx < lgl->nvars; idx++) lgl->avars[idx].passes |= DONOTELM;
  // With every variable marked nothing is left untried: the call returns 0 and clears all marks.
  EXPECT_EQ(lgleschedrem(lgl, 1), 0);
  EXPECT_NE(inst.out.take().find("[elim-4] no untried remaining variables left"), std::string::npos);
  for (int idx = 2; idx < lgl->nvars; idx++) EXPECT_FALSE(lgl->avars[idx].passes & DONOTELM);
  lgl->avars[3].passes |= DONOTELM;
  // Only variable 3 is marked, so 2 of 3 variables remain: 2 / 3 is 66.7 percent, printed as 67%.
  EXPECT_EQ(lgleschedrem(lgl, 0), 2);
  EXPECT_NE(inst.out.take().find("[elim-4] 2 variables 67% remain to be tried next time"),
            std::string::npos);
  lgl->eliminating = 0;
}

// An elimination round that runs out of steps leaves its untried variables to
// the next round, which schedules only those.
TEST(LglDense, PartialRoundResumesWithUntriedVariables) {
  lgl_util::Instance inst;
  LGL* lgl = inst.lgl;
  lglsetopt(lgl, "verbose", 1);
  // A zero minimum and a small maximum of steps let the round stop early.
  lglsetopt(lgl, "elmineff", 0);
  lglsetopt(lgl, "elmaxeff", 30);
  lglsetopt(lgl, "smallve", 0);
  const int n = 40;
  for (int i = 1; i < n; i++) {
    // Each i gives the ternary (i v i+1 v i%7+1) and the binary (-i v -(i+1)).
    lgladd(lgl, i), lgladd(lgl, i + 1), lgladd(lgl, (i % 7) + 1), lgladd(lgl, 0);
    lgladd(lgl, -i), lgladd(lgl, -(i + 1)), lgladd(lgl, 0);
  }
  lgl->limits->simppen = 24;  // no floor under the step limit
  // Starting with no steps leaves the round incomplete, and the first report must say so.
  lgl->limits->elm.steps = 0;
  lglelim(lgl);
  std::string first = inst.out.take();
  EXPECT_NE(first.find("[elim-1] scheduling all variables this time"), std::string::npos);
  EXPECT_NE(first.find("[elim-1] incomplete variable elimination"), std::string::npos);
  EXPECT_NE(first.find("[elim-1] transition to [ all 1 rem 1 ] state"), std::string::npos);
  // Counts the free variables the first round left unmarked, that is, untried.
  int untried = 0;
  for (int idx = 2; idx < lgl->nvars; idx++)
    untried += lgl->avars[idx].type == FREEVAR && !(lgl->avars[idx].passes & DONOTELM);
  ASSERT_GT(untried, 0);
  lglsetopt(lgl, "elmrtc", 1);
  lglelim(lgl);
  std::string second = inst.out.take();
  char want[80];
  // The second round must name exactly that count, both when announcing and when scheduling.
  snprintf(want, sizeof want, "[elim-2] %d variables", untried);
  EXPECT_NE(second.find(want), std::string::npos) << second;
  EXPECT_NE(second.find("will be scheduled this time"), std::string::npos);
  snprintf(want, sizeof want, "[elim-2] scheduled %d variables", untried);
  EXPECT_NE(second.find(want), std::string::npos) << second;
  EXPECT_NE(second.find("[elim-2] transition to [ all 0 rem 0 ] state"), std::string::npos);
}

/*------------------------------------------------------------------------*/
// Flushing units and pure literals.

TEST(LglFlush, FlushedTrailReturnsWithoutPropagating) {
  LGL* lgl = lglinit();
  int a = I(lgl, 1), b = I(lgl, 2);
  addcls(lgl, {-a, b});
  unit(lgl, a);
  // The flush propagates a through (-a v b), so b becomes true.
  EXPECT_EQ(lglflush(lgl), 1);
  EXPECT_EQ(lglval(lgl, b), 1);
  const int64_t props = lgl->stats->props.simp + lgl->stats->props.search;
  // flushed now equals the trail length: every trail literal is handled.
  EXPECT_EQ(lgl->flushed, lglcntstk(&lgl->trail));
  EXPECT_EQ(lglflush(lgl), 1);
  // A second flush finds nothing new and adds no propagations in simplification or search.
  EXPECT_EQ(lgl->stats->props.simp + lgl->stats->props.search, props);
  lglrelease(lgl);
}

struct FlushCase {
  const char* name;
  std::vector<int> clause;  // external literals; 1 becomes the unit
  int red;
  bool other_true;          // a clause (-1, 2) makes literal 2 true
  int bin, trn, lrg;        // clauses of that redundancy left over 2..6
  int modes;                // 1 sparse, 2 dense, 3 both: propagation moves the watch of
                            // a false literal in sparse mode, so large clauses show in dense
};

TEST(LglFlush, ClausesWithAFalseUnitShrinkOrGo) {
  const FlushCase cases[] = {
      {"ternary becomes binary", {-1, 3, 4}, 0, false, 1, 0, 0, 3},
      {"redundant ternary becomes redundant binary", {-1, 3, 4}, 1, false, 1, 0, 0, 3},
      {"ternary with a true literal goes", {-1, 2, 3}, 0, true, 0, 0, 0, 3},
      {"large becomes ternary", {-1, 3, 4, 5}, 0, false, 0, 1, 0, 2},
      {"large becomes binary", {-1, -6, 3, 4}, 0, false, 1, 0, 0, 2},
      {"large shortened in place", {-1, 2, 3, 4, 5}, 0, false, 0, 0, 1, 2},
  };
  for (const auto& c : cases) {
    for (int dense = 0; dense < 2; dense++) {
      // Bit 1 of modes allows the sparse run and bit 2 the dense run.
      if (!(c.modes & (1 << dense))) continue;
      LGL* lgl = lglinit();
      for (int i = 1; i <= 6; i++) I(lgl, i);
      std::vector<int> lits;
      for (int e : c.clause) lits.push_back(I(lgl, e));
      addcls(lgl, lits, c.red);
      if (c.other_true) addcls(lgl, {I(lgl, -1), I(lgl, 2)});
      addcls(lgl, {I(lgl, -1), I(lgl, 6)});  // makes -6 false, 6 true
      if (dense) lgldense(lgl);
      // Unit 1 makes -1 false in every clause of the case.
      unit(lgl, I(lgl, 1));
      ASSERT_EQ(lglflush(lgl), 1);
      const int red = c.red ? REDCS : 0;
      int bin = 0, trn = 0, lrg = 0;
      // Counts watches of the chosen redundancy over both signs of variables 2..6; binaries are
      // watched twice, ternaries three times and large clauses twice, hence the divisions.
      for (int e = 2; e <= 6; e++)
        for (int lit : {I(lgl, e), I(lgl, -e)}) {
          bin += count_tag(lgl, lit, BINCS, red);
          trn += count_tag(lgl, lit, TRNCS, red);
          lrg += count_tag(lgl, lit, LRGCS, red);
        }
      std::string name = std::string(c.name) + (dense ? " (dense)" : "");
      EXPECT_EQ(bin / 2, c.bin) << name;
      EXPECT_EQ(trn / 3, c.trn) << name;
      EXPECT_EQ(lrg / 2, c.lrg) << name;
      // No clause with the false literal -1 is left in its watch list.
      EXPECT_EQ(lglhts(lgl, I(lgl, -1))->count, 0) << name;
      if (c.lrg) {
        // The shortened clause (2 v 3 v 4 v 5) is the only large irredundant one, with 4 literals.
        EXPECT_EQ(lgl->stats->irr.lits.cur, 4) << name;
      }
      if (dense) {
        expect_dense_consistent(lgl, name.c_str());
        lglsparse(lgl);
      }
      lglrelease(lgl);
    }
  }
}

TEST(LglFlush, PureLiteralLeavesOnlyItsUnit) {
  LGL* lgl = lglinit();
  int p = I(lgl, 1), a = I(lgl, 2), b = I(lgl, 3), c = I(lgl, 4);
  addcls(lgl, {-p, a});
  addcls(lgl, {-p, b, c});
  addcls(lgl, {-p, a, b, c});
  lgldense(lgl);
  // p occurs only negatively, so -p is pure and all three of its clauses go.
  EXPECT_EQ(lglpurelit(lgl, -p), 3);
  // The extension stack gets a 0 separator and then the witness, external literal -1.
  EXPECT_EQ(std::vector<int>(lgl->extend.start, lgl->extend.top), (std::vector<int>{0, -1}));
  EXPECT_TRUE(lgl->ext[1].eliminated);
  EXPECT_EQ(lgl->avars[p].type, ELIMVAR);
  // The three clauses were the whole formula, so none is left.
  EXPECT_EQ(lgl->stats->irr.clauses.cur, 0);
  expect_dense_consistent(lgl, "pure literal");
  lglsparse(lgl);
  lglrelease(lgl);
}

TEST(LglFlush, WitnessPolarityCountsOnce) {
  LGL* lgl = lglinit();
  int a = I(lgl, 1);
  lglblockinglit(lgl, a);
  // Marking the same polarity again does not count it twice.
  lglblockinglit(lgl, a);
  EXPECT_EQ(lgl->stats->blk.lits, 1);
  lglblockinglit(lgl, -a);
  EXPECT_EQ(lgl->stats->blk.lits, 2);
  // Both polarities are now recorded, giving the value 3.
  EXPECT_EQ(lgl->ext[1].blocking, 3u);
  lglrelease(lgl);
}

}  // namespace

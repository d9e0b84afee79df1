// Blocked and covered clause elimination of the Lingeling engine: the
// differential harness with their options, random formulas with the passes
// called directly (answers, models, witnesses never frozen), and small
// fixtures of blocking, pure literals, moving, asymmetric tautologies,
// asymmetric blocking and the probing schedule.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../../support/sweep.hh"
#include "diff_harness.hh"
#include "elim_support.hh"
#include "engines/lingeling/lglib_internal.hh"
#include "lgl_util.hh"

namespace {

using namespace LingelingALA;
using elim_support::I;
using Cnf = std::vector<std::vector<int>>;
using Opts = std::vector<std::pair<const char*, int>>;

// An instance whose variables are all frozen except the given free ones, so
// that only those are scheduled.
struct PassRun {
  LGL* lgl;
  std::vector<int> free;
  PassRun(std::vector<int> freevars, const Opts& opts = {}) : lgl(lglinit()), free(std::move(freevars)) {
    for (const auto& o : opts) lglsetopt(lgl, o.first, o.second);
  }
  ~PassRun() { lglrelease(lgl); }
  void cls(const std::vector<int>& c) {
    for (int lit : c) {
      lgladd(lgl, lit);
      if (std::find(free.begin(), free.end(), std::abs(lit)) == free.end())
        lglfreeze(lgl, std::abs(lit));
    }
    lgladd(lgl, 0);
  }
  std::vector<int> extension() const { return {lgl->extend.start, lgl->extend.top}; }
  int irr() const { return lgl->stats->irr.clauses.cur; }
};

// The extension stack as groups: witness first, the other literals sorted.
Cnf groups(const std::vector<int>& ext) {
  Cnf res;
  for (int lit : ext) {
    if (!lit)
      res.emplace_back();
    else
      res.back().push_back(lit);
  }
  for (auto& g : res) std::sort(g.begin() + 1, g.end());
  return res;
}

bool satisfied(LGL* lgl, const Cnf& cnf) {
  for (const auto& c : cnf) {
    bool sat = false;
    for (int lit : c) sat |= lglderef(lgl, lit) > 0;
    if (!sat) return false;
  }
  return true;
}

/*------------------------------------------------------------------------*/
// Differential harness.

TEST(LglBlockCce, HarnessWithBlockedClauseOptions) {
  unsigned seed = 11;
  for (int move = 0; move <= 2; move++)
    for (int rtc = 0; rtc <= 1; rtc++) {
      SCOPED_TRACE("move " + std::to_string(move) + " blkrtc " + std::to_string(rtc));
      diff_harness::check_passes({{"block", 1}, {"move", move}, {"blkrtc", rtc}},
                                 sweep::size(25, 250), seed++);
      if (HasFailure()) return;
    }
}

TEST(LglBlockCce, HarnessWithCoveredClauseLevels) {
  const std::vector<diff_harness::OptionList> rows = {
      {{"cce", 1}}, {{"cce", 2}, {"block", 1}}, {{"cce", 3}, {"block", 1}}, {{"cce", 3}},
      {{"cce", 3}, {"block", 1}, {"ccemineff", 0}, {"ccereleff", 0}, {"blkmineff", 0}, {"blkreleff", 0}}};
  unsigned seed = 31;
  for (const auto& row : rows) {
    SCOPED_TRACE("cce " + std::to_string(row[0].second) + " with " +
                 std::to_string(row.size() - 1) + " more");
    diff_harness::check_passes(row, sweep::size(25, 250), seed++);
    if (HasFailure()) return;
  }
}

/*------------------------------------------------------------------------*/
// Random formulas of 30 to 80 variables, the pass called directly: same
// answer as a plain instance, models extended over removed clauses, and
// every witness on the extension stack neither frozen nor assumed.

Cnf random_cnf(std::mt19937& rng, int vars, int clauses) {
  Cnf res;
  std::uniform_int_distribution<int> var(1, vars), len(1, 100), sign(0, 1);
  for (int i = 0; i < clauses; i++) {
    int l = len(rng);
    int size = l <= 20 ? 2 : l <= 75 ? 3 : 4 + l % 4;
    std::vector<int> c;
    for (int k = 0; k < size; k++) {
      int v = var(rng);
      c.push_back(sign(rng) ? v : -v);
    }
    res.push_back(c);
  }
  return res;
}

TEST(LglBlockCce, RandomFormulasKeepAnswersAndWitnessesAreNeverFrozen) {
  struct Row {
    const char* name;
    bool block;
    Opts opts;
  };
  const std::vector<Row> rows = {
      {"block move 0", true, {{"move", 0}}},       {"block move 1", true, {{"move", 1}}},
      {"block move 2", true, {{"move", 2}}},       {"block blkrtc 1", true, {{"blkrtc", 1}}},
      {"cce 1", false, {{"cce", 1}}},              {"cce 2", false, {{"cce", 2}}},
      {"cce 3", false, {{"cce", 3}}},              {"cce 3 move 2", false, {{"cce", 3}, {"move", 2}}},
      // Tiny budgets: rounds stop early and the next ones resume.
      {"block tiny", true, {{"blkmineff", 0}, {"blkreleff", 0}}},
      {"cce tiny", false, {{"ccemineff", 0}, {"ccereleff", 0}}},
  };
  const int rounds = sweep::size(25, 250);
  const auto start = std::chrono::steady_clock::now();
  for (const auto& row : rows) {
    int removed = 0, witnesses = 0, sat = 0, unsat = 0, incomplete = 0;
    for (int seed = 0; seed < rounds; seed++) {
      ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "time guard";
      std::mt19937 rng(seed * 104729 + 7);
      int vars = 30 + seed % 51;
      // Sparse formulas, where many clauses are blocked, and denser ones.
      int clauses = vars * (seed % 2 ? 42 : 25) / 10;
      Cnf cnf = random_cnf(rng, vars, clauses);
      LGL* ref = lglinit();
      for (const auto& c : cnf) {
        for (int lit : c) lgladd(ref, lit);
        lgladd(ref, 0);
      }
      const int expected = lglsat(ref);
      lglrelease(ref);
      LGL* lgl = lglinit();
      for (const auto& o : row.opts) lglsetopt(lgl, o.first, o.second);
      for (const auto& c : cnf) {
        for (int lit : c) lgladd(lgl, lit);
        lgladd(lgl, 0);
      }
      std::vector<int> frozen;
      for (int v = 1 + seed % 5; v <= vars; v += 5) lglfreeze(lgl, v), frozen.push_back(v);
      const int assumed = seed % 3 ? 0 : (seed % 7 == 0 ? 1 : -1) * (2 + seed % (vars - 1));
      if (assumed) lglassume(lgl, assumed);
      const int before = lgl->stats->irr.clauses.cur;
      int ok = 1;
      for (int k = 0; ok && k < 3; k++) {
        ok = row.block ? lglblock(lgl) : lglcce(lgl);
        incomplete += row.block ? lgl->limits->blkrun.incomplete : lgl->ccerem;
      }
      removed += before - lgl->stats->irr.clauses.cur;
      const std::vector<int> ext(lgl->extend.start, lgl->extend.top);
      for (size_t i = 0; i + 1 < ext.size(); i++) {
        if (ext[i]) continue;
        int w = std::abs(ext[i + 1]);
        witnesses++;
        EXPECT_EQ(std::find(frozen.begin(), frozen.end(), w), frozen.end())
            << row.name << " seed " << seed << ": frozen witness " << w;
        EXPECT_NE(w, std::abs(assumed)) << row.name << " seed " << seed << ": assumed witness";
      }
      if (assumed) lglassume(lgl, assumed);
      const int res = lglsat(lgl);
      if (!assumed) {
        EXPECT_EQ(res, expected) << row.name << " seed " << seed;
        if (!ok) {
          EXPECT_EQ(res, 20) << row.name << " seed " << seed;
        }
      }
      if (res == 10) {
        sat++;
        EXPECT_TRUE(satisfied(lgl, cnf)) << row.name << " seed " << seed;
        if (assumed) {
          EXPECT_GT(lglderef(lgl, assumed), 0) << row.name << " seed " << seed;
        }
      } else {
        unsat++;
      }
      lglrelease(lgl);
      if (HasFailure()) return;
    }
    EXPECT_GT(removed, 0) << row.name;
    if (std::string(row.name) != "cce 1") {
      EXPECT_GT(witnesses, 0) << row.name;
    }
    EXPECT_GT(sat, 0) << row.name;
    EXPECT_GT(unsat, 0) << row.name;
    if (std::string(row.name).find("tiny") != std::string::npos) {
      EXPECT_GT(incomplete, 0) << row.name << ": no round stopped early";
    }
  }
}

/*------------------------------------------------------------------------*/
// Blocked clauses.

// (1 a b) is blocked on 1 by (-1 -a); binary clauses (1 x) fill the watch
// list of 1 to the given number of words (the ternary clause takes two).
TEST(LglBlockCce, WatchListLongerThan2000WordsNeverBlocks) {
  for (int words : {2000, 2001}) {
    PassRun r({1});
    const int a = 2, b = 3;
    r.cls({1, a, b});
    r.cls({-1, -a});
    for (int i = 0; i < words - 2; i++) r.cls({1, 10 + i});
    EXPECT_EQ(lglhts(r.lgl, I(r.lgl, 1))->count, words);
    ASSERT_TRUE(lglblock(r.lgl));
    EXPECT_EQ(r.lgl->stats->blk.removed, words <= 2000 ? 1 : 0) << words << " words";
    EXPECT_EQ(lglsat(r.lgl), 10);
  }
}

// Without clauses of one polarity every clause of the other disappears and
// only the unit of the pure literal reaches the extension stack.
TEST(LglBlockCce, PureLiteralLeavesOnlyItsUnit) {
  for (int sign : {1, -1}) {
    PassRun r({1});
    const Cnf cnf = {{sign, 2}, {sign, 3, 4}, {sign, 5, 6, 7, 8}, {-2, -3}};
    for (const auto& c : cnf) r.cls(c);
    ASSERT_TRUE(lglblock(r.lgl));
    EXPECT_EQ(r.irr(), 1) << "sign " << sign;
    EXPECT_EQ(r.extension(), (std::vector<int>{0, sign})) << "sign " << sign;
    EXPECT_EQ(r.lgl->stats->blk.pure, 1);
    EXPECT_TRUE(r.lgl->ext[1].eliminated);
    EXPECT_EQ(lglsat(r.lgl), 10);
    EXPECT_TRUE(satisfied(r.lgl, cnf));
  }
}

// (1 2), (1 3 4) and (1 5 6 7) are blocked on 1 by (-1 -2 -3 -5) and
// (-1 8 -2 -3 -5), which is then blocked on -1 by (1 -8); the moved clauses
// stay redundant, and (1 -8) keeps 1 from becoming pure.
TEST(LglBlockCce, MoveKeepsBlockedBinaryAndTernaryClauses) {
  struct Case {
    int move, bin, trn;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 1, 1}}) {
    PassRun r({1}, {{"move", c.move}});
    const Cnf cnf = {{1, 2}, {1, 3, 4}, {1, 5, 6, 7}, {-1, -2, -3, -5}, {-1, 8, -2, -3, -5}, {1, -8}};
    for (const auto& cl : cnf) r.cls(cl);
    ASSERT_TRUE(lglblock(r.lgl));
    EXPECT_EQ(r.irr(), 2) << "move " << c.move;
    EXPECT_EQ(r.lgl->stats->blk.removed, 4) << "move " << c.move;
    EXPECT_EQ(r.lgl->stats->red.bin, c.bin) << "move " << c.move;
    EXPECT_EQ(r.lgl->stats->red.trn, c.trn) << "move " << c.move;
    EXPECT_EQ(r.lgl->stats->red.lrg, 0) << "move " << c.move;
    EXPECT_EQ(groups(r.extension()), (Cnf{{1, 2}, {1, 3, 4}, {1, 5, 6, 7}, {-1, -5, -3, -2, 8}}));
    EXPECT_EQ(lglsat(r.lgl), 10);
    EXPECT_TRUE(satisfied(r.lgl, cnf));
  }
}

// A removed clause with an irredundant duplicate or subsuming clause is not
// added back as redundant.
TEST(LglBlockCce, MovedClauseWithIrredundantCopyIsNotAdded) {
  struct Case {
    std::vector<int> cls;
    bool added;
  };
  const std::vector<Case> cases = {{{1, 2}, false},    {{2, 1}, false},    {{1, 3}, true},
                                   {{3, 4, 5}, false}, {{5, 3, 4}, false}, {{1, 2, 3}, false},
                                   {{3, 4, 6}, true}};
  for (const auto& c : cases) {
    PassRun r({});
    r.cls({1, 2});
    r.cls({3, 4, 5});
    LGL* lgl = r.lgl;
    int bin = lgl->stats->red.bin, trn = lgl->stats->red.trn;
    int64_t moved = lgl->stats->moved.bin + lgl->stats->moved.trn;
    if (c.cls.size() == 2)
      lglmvbcls(lgl, I(lgl, c.cls[0]), I(lgl, c.cls[1]));
    else
      lglmvtcls(lgl, I(lgl, c.cls[0]), I(lgl, c.cls[1]), I(lgl, c.cls[2]));
    int added = lgl->stats->red.bin - bin + lgl->stats->red.trn - trn;
    EXPECT_EQ(added, c.added ? 1 : 0) << "clause of " << c.cls.size() << " starting " << c.cls[0];
    EXPECT_EQ(lgl->stats->moved.bin + lgl->stats->moved.trn, moved + 1);
    EXPECT_TRUE(lglmtstk(&lgl->clause));
  }
}

TEST(LglBlockCce, NoLimitMessageShowsTheRound) {
  lgl_util::Instance in;
  lglsetopt(in.lgl, "verbose", 1);
  lglsetopt(in.lgl, "blkrtc", 1);
  for (const auto& c : Cnf{{1, 2}, {-1, 3}, {-2, -3}}) {
    for (int lit : c) lgladd(in.lgl, lit);
    lgladd(in.lgl, 0);
  }
  lglfreeze(in.lgl, 3);
  lglblock(in.lgl);
  lgladd(in.lgl, 3);
  lgladd(in.lgl, 0);
  lglblock(in.lgl);
  const std::string out = in.out.take();
  EXPECT_NE(out.find("[block-1] no limit\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[block-2] no limit\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("run to completion"), std::string::npos) << out;
}

/*------------------------------------------------------------------------*/
// Covered clauses.

// (1 2) is an asymmetric tautology through (1 4) and (-4 2); (6 7) is
// blocked on 6, which only the asymmetric blocked clause test removes.
TEST(LglBlockCce, AsymmetricTautologiesOnlyAtLevelOne) {
  struct Case {
    int level, ate, abce;
    std::vector<int> ext;
  };
  const Cnf cnf = {{1, 2}, {1, 4}, {-4, 2}, {-1, 5}, {6, 7}};
  for (const Case& c : {Case{1, 1, 0, {}}, Case{2, 1, 1, {0, 6, 7}}, Case{3, 1, 1, {0, 6, 7}}}) {
    PassRun r({1, 6}, {{"cce", c.level}, {"block", 1}});
    for (const auto& cl : cnf) r.cls(cl);
    ASSERT_TRUE(lglcce(r.lgl));
    const Stats* s = r.lgl->stats;
    EXPECT_EQ(s->cce.ate, c.ate) << "cce " << c.level;
    EXPECT_EQ(s->cce.abce, c.abce) << "cce " << c.level;
    EXPECT_EQ(s->cce.eliminated, c.ate + c.abce) << "cce " << c.level;
    EXPECT_EQ(r.irr(), 5 - c.ate - c.abce) << "cce " << c.level;
    EXPECT_EQ(r.extension(), c.ext) << "cce " << c.level;
    EXPECT_EQ(lglsat(r.lgl), 10);
    EXPECT_TRUE(satisfied(r.lgl, cnf));
  }
}

// (1 2 3) is subsumed by (1 2): removed without a witness at every level.
TEST(LglBlockCce, SubsumedClauseGoesWithoutWitness) {
  for (int level = 1; level <= 3; level++) {
    PassRun r({1}, {{"cce", level}, {"block", 1}});
    const Cnf cnf = {{1, 2}, {1, 2, 3}, {-1, 4}};
    for (const auto& cl : cnf) r.cls(cl);
    ASSERT_TRUE(lglcce(r.lgl));
    EXPECT_EQ(r.irr(), 2) << "cce " << level;
    EXPECT_EQ(r.lgl->stats->cce.ate, 1) << "cce " << level;
    EXPECT_TRUE(r.extension().empty()) << "cce " << level;
    EXPECT_EQ(lglsat(r.lgl), 10);
    EXPECT_TRUE(satisfied(r.lgl, cnf));
  }
}

// Asymmetric literal addition reaches a binary or ternary clause again
// through its other literals; it must not subsume itself.
TEST(LglBlockCce, SmallClauseIsNotItsOwnSubsumer) {
  for (const Cnf& cnf : {Cnf{{1, 2}, {-1, -2}}, Cnf{{1, 2, 3}, {-1, -2, -3}}}) {
    PassRun r({1, 2, 3}, {{"cce", 1}});
    for (const auto& cl : cnf) r.cls(cl);
    ASSERT_TRUE(lglcce(r.lgl));
    EXPECT_EQ(r.lgl->stats->cce.eliminated, 0) << cnf[0].size() << " literals";
    EXPECT_EQ(r.irr(), 2);
  }
}

// A variable is probed once, and again only when the number of active
// variables dropped since: in the second case probing 2 lifts the unit 5,
// which shortens (1 -5 6) and brings 1 back into the schedule.
TEST(LglBlockCce, ProbedAgainOnlyAfterActiveVariablesDropped) {
  struct Case {
    Cnf cnf;
    int64_t probed;
  };
  const std::vector<Case> cases = {
      {{{1, 3}, {-1, -3}, {2, 3, 6}, {-2, -3, 6}}, 2},
      {{{1, 3}, {-1, -3}, {1, -5, 6}, {2, 5}, {-2, 5}, {2, 3, 6}, {-2, 3, 6}}, 3}};
  for (const auto& c : cases) {
    PassRun r({1, 2}, {{"cce", 1}});
    for (const auto& cl : c.cnf) r.cls(cl);
    ASSERT_TRUE(lglcce(r.lgl));
    EXPECT_EQ(r.lgl->stats->cce.probed, c.probed) << c.cnf.size() << " clauses";
    EXPECT_EQ(r.lgl->stats->cce.eliminated, 0);
    EXPECT_EQ(lglsat(r.lgl), 10);
    EXPECT_TRUE(satisfied(r.lgl, c.cnf));
  }
}


/*------------------------------------------------------------------------*/
// Counters of one round on fixed random formulas, so that any change of the
// schedule, the limits or the tests shows.

TEST(LglBlockCce, StatisticsOnFixedFormulas) {
  struct Row {
    unsigned seed;
    int vars, clauses;
    bool block;
    Opts opts;
    int64_t removed, pure, res, steps;  // blocked: removed, pure, resolutions, steps
  };
  const std::vector<Row> rows = {
      {1, 60, 150, true, {}, 4, 11, 254, 1020},
      {2, 80, 300, true, {{"move", 0}}, 1, 0, 896, 2782},
      {3, 40, 120, true, {{"blkocclim", 3}}, 0, 1, 0, 27},
      // covered: eliminated, asymmetric tautologies, asymmetric blocked, steps
      {1, 60, 150, false, {}, 70, 20, 50, 14821},
      {2, 80, 200, false, {{"cce", 2}}, 49, 19, 30, 19976},
      {5, 50, 110, false, {{"cce", 1}}, 5, 5, 0, 3587},
  };
  for (const auto& row : rows) {
    std::mt19937 rng(row.seed);
    Cnf cnf = random_cnf(rng, row.vars, row.clauses);
    LGL* lgl = lglinit();
    for (const auto& o : row.opts) lglsetopt(lgl, o.first, o.second);
    for (const auto& c : cnf) {
      for (int lit : c) lgladd(lgl, lit);
      lgladd(lgl, 0);
    }
    for (int v = 1; v <= row.vars; v += 9) lglfreeze(lgl, v);
    const Stats* s = lgl->stats;
    std::vector<int64_t> got;
    if (row.block) {
      lglblock(lgl);
      got = {s->blk.removed, s->blk.pure, s->blk.res, s->blk.steps};
    } else {
      lglcce(lgl);
      got = {s->cce.eliminated, s->cce.ate, s->cce.abce, s->cce.steps};
    }
    EXPECT_EQ(got, (std::vector<int64_t>{row.removed, row.pure, row.res, row.steps}))
        << "seed " << row.seed << (row.block ? " block" : " cce");
    lglrelease(lgl);
  }
}

// A round that runs out of steps leaves the untried variables for the next
// round, which schedules only those.
TEST(LglBlockCce, StoppedRoundResumesWithUntriedVariables) {
  for (const char* pass : {"block", "cce"}) {
    lgl_util::Instance in;
    lglsetopt(in.lgl, "verbose", 1);
    lglsetopt(in.lgl, pass[0] == 'b' ? "blkmineff" : "ccemineff", 0);
    lglsetopt(in.lgl, pass[0] == 'b' ? "blkreleff" : "ccereleff", 0);
    std::mt19937 rng(3);
    for (const auto& c : random_cnf(rng, 200, 500)) {
      for (int lit : c) lgladd(in.lgl, lit);
      lgladd(in.lgl, 0);
    }
    for (int round = 1; round <= 2; round++) pass[0] == 'b' ? lglblock(in.lgl) : lglcce(in.lgl);
    const std::string out = in.out.take(), p = std::string("[") + pass;
    EXPECT_NE(out.find(p + "-1] scheduling all variables this time"), std::string::npos) << out;
    EXPECT_NE(out.find(p + "-1] transition to [ all 1 rem 1 ] state"), std::string::npos) << out;
    EXPECT_NE(out.find("will be scheduled this time"), std::string::npos) << out;
    EXPECT_EQ(out.find(p + "-2] scheduling all variables this time"), std::string::npos) << out;
  }
}

}  // namespace

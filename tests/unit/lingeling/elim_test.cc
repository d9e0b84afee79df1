// Variable elimination of the Lingeling engine called directly: random
// formulas against a plain instance (answers, models over eliminated
// variables, frozen and assumed variables kept), and small fixtures of the
// elimination steps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../../support/sweep.hh"
#include "elim_support.hh"
#include "engines/lingeling/lglib_internal.hh"
#include "lgl_util.hh"

namespace {

using namespace LingelingALA;
using namespace elim_support;
using Cnf = std::vector<std::vector<int>>;

// Draws clause sizes from one roll l of 1..100: 1 gives a unit, 2..15 a binary, 16..70 a ternary,
// 71..90 four literals and 91..100 gives 4 + l % 5, so l = 93 yields seven. Variables are drawn
// independently, so a clause may repeat a variable or hold both of its literals.
Cnf random_cnf(std::mt19937& rng, int vars, int clauses) {
  Cnf res;
  std::uniform_int_distribution<int> var(1, vars), len(1, 100), sign(0, 1);
  for (int i = 0; i < clauses; i++) {
    int l = len(rng);
    int size = l <= 1 ? 1 : l <= 15 ? 2 : l <= 70 ? 3 : l <= 90 ? 4 : 4 + l % 5;
    std::vector<int> c;
    for (int k = 0; k < size; k++) {
      int v = var(rng);
      c.push_back(sign(rng) ? v : -v);
    }
    res.push_back(c);
  }
  return res;
}

void add(LGL* lgl, const Cnf& cnf) {
  for (const auto& c : cnf) {
    for (int lit : c) lgladd(lgl, lit);
    lgladd(lgl, 0);
  }
}

bool satisfied(LGL* lgl, const Cnf& cnf) {
  for (const auto& c : cnf) {
    bool sat = false;
    for (int lit : c) sat |= lglderef(lgl, lit) > 0;
    if (!sat) return false;
  }
  return true;
}

struct ElimRow {
  const char* name;
  std::vector<std::pair<const char*, int>> opts;
};

const std::vector<ElimRow>& elim_rows() {
  static const std::vector<ElimRow> rows = {
      {"defaults", {}},
      {"smallve0", {{"smallve", 0}}},
      {"elmblk0", {{"elmblk", 0}}},
      {"elmrtc1", {{"elmrtc", 1}}},
      {"smallvevars4", {{"smallvevars", 4}}},
      {"block0", {{"block", 0}}},
  };
  return rows;
}

TEST(LglElim, RandomFormulasKeepAnswersAndExtendModels) {
  const int rounds = sweep::size(60, 600);
  int eliminated = 0, sat = 0, unsat = 0, small = 0, large = 0, subsumed = 0, strengthened = 0,
      blocked = 0;
  for (const auto& row : elim_rows()) {
    for (int seed = 0; seed < rounds; seed++) {
      // Each seed fixes its formula, so a failure names a reproducible case. vars runs from 20 to
      // 59 and the clause ratio from 2.5 to 4.4; seed 5 gives 25 variables and 25 * 30 / 10 = 75
      // clauses.
      std::mt19937 rng(seed * 7919 + 13);
      int vars = 20 + seed % 40;
      int clauses = vars * (25 + seed % 20) / 10;
      Cnf cnf = random_cnf(rng, vars, clauses);
      LGL* ref = lglinit();
      add(ref, cnf);
      int expected = lglsat(ref);
      lglrelease(ref);
      LGL* lgl = lglinit();
      for (const auto& o : row.opts) lglsetopt(lgl, o.first, o.second);
      add(lgl, cnf);
      std::vector<int> frozen, assumed;
      // Every third seed freezes 1, 8, 15, ...; seeds with seed % 4 == 1 assume one positive
      // variable, for seed 5 with 25 variables that is 6. Both are set before lglelim, which must
      // keep these variables.
      if (seed % 3 == 0)
        for (int v = 1; v <= vars; v += 7) lglfreeze(lgl, v), frozen.push_back(v);
      if (seed % 4 == 1) assumed = {seed % vars + 1};
      for (int a : assumed) lglassume(lgl, a);
      // A zero result means elimination found the formula inconsistent, which the solve below must
      // then confirm with 20.
      int ok = lglelim(lgl);
      for (int v : frozen) EXPECT_FALSE(lgl->ext[v].eliminated) << row.name << " " << seed;
      for (int a : assumed) EXPECT_FALSE(lgl->ext[a].eliminated) << row.name << " " << seed;
      // Statistics add up over all rows and seeds; the checks at the end only require each
      // elimination path to have been taken somewhere.
      eliminated += lgl->stats->elm.eliminated;
      small += lgl->stats->elm.small, large += lgl->stats->elm.large;
      subsumed += lgl->stats->elm.subsumed, strengthened += lgl->stats->elm.strengthened;
      blocked += lgl->stats->elm.blocked;
      for (int a : assumed) lglassume(lgl, a);
      int res = lglsat(lgl);
      // Under an assumption the answer may differ from the unassumed reference, so it is compared
      // only without one.
      if (assumed.empty()) {
        EXPECT_EQ(res, expected) << row.name << " seed " << seed;
        if (!ok) {
          EXPECT_EQ(res, 20) << row.name << " seed " << seed;
        }
      }
      if (res == 10) {
        sat++;
        // The check runs over the original clauses, so eliminated variables need values that
        // satisfy their removed clauses.
        EXPECT_TRUE(satisfied(lgl, cnf)) << row.name << " seed " << seed;
        for (int a : assumed) EXPECT_GT(lglderef(lgl, a), 0);
      } else {
        unsat++;
      }
      lglrelease(lgl);
    }
  }
  EXPECT_GT(eliminated, 0);
  EXPECT_GT(sat, 0);
  EXPECT_GT(unsat, 0);
  EXPECT_GT(small, 0);
  EXPECT_GT(large, 0);
  EXPECT_GT(subsumed, 0);
  EXPECT_GT(strengthened, 0);
  EXPECT_GT(blocked, 0);
}

/*------------------------------------------------------------------------*/
// Fixtures: every variable but the pivot (external 1) is frozen, so that
// only the pivot can go.

struct ElimRun {
  LGL* lgl;
  explicit ElimRun(const std::vector<std::pair<const char*, int>>& opts = {}) : lgl(lglinit()) {
    for (const auto& o : opts) lglsetopt(lgl, o.first, o.second);
  }
  ~ElimRun() { lglrelease(lgl); }
  void cls(const std::vector<int>& c) {
    for (int lit : c) {
      lgladd(lgl, lit);
      if (lglabs(lit) != 1) lglfreeze(lgl, lglabs(lit));
    }
    lgladd(lgl, 0);
  }
  bool pivot_gone() { return lgl->ext[1].eliminated; }
  // Copies the extension stack from start to top; the fixtures compare it literally, separators 0
  // included.
  std::vector<int> extension() { return {lgl->extend.start, lgl->extend.top}; }
};

TEST(LglElim, OccurrenceAndClauseSizeLimits) {
  struct Case {
    const char* name;
    int occs, size;
    bool gone;
  };
  const Case cases[] = {{"1000 occurrences", 1000, 2, true},
                        {"1001 occurrences", 1001, 2, false},
                        {"clause of 1000 literals", 1, 1000, true},
                        {"clause of 1001 literals", 1, 1001, false}};
  for (const auto& c : cases) {
    ElimRun r;
    // Every clause gets fresh variables from next, so the clauses share only the pivot and the
    // single negative clause below resolves against each positive one. The cases place both the
    // occurrence bound and the clause-size bound between 1000 and 1001.
    int next = 2;
    for (int i = 0; i < c.occs; i++) {
      std::vector<int> cls = {1};
      for (int k = 1; k < c.size; k++) cls.push_back(next++);
      r.cls(cls);
    }
    r.cls({-1, next});
    EXPECT_TRUE(lglelim(r.lgl)) << c.name;
    EXPECT_EQ(r.pivot_gone(), c.gone) << c.name;
    EXPECT_EQ(lglsat(r.lgl), 10) << c.name;
  }
}

TEST(LglElim, UnitResolventRaisesTheAllowance) {
  ElimRun r;
  r.cls({1, 2});
  r.cls({1, 3, 4});
  r.cls({-1, 2});
  r.cls({-1, 5, 6});
  LGL* lgl = r.lgl;
  // The elimination setup is driven by hand: flag, work area, dense mode and an unbounded step
  // limit before lglelmsetup, undone in reverse order after the count.
  lgl->eliminating = 1;
  lgl->elm = (EWork*)lglnew(lgl, sizeof(EWork));
  lgldense(lgl);
  lgl->limits->elm.steps = INT64_MAX;
  lglelmsetup(lgl, I(lgl, 1));
  // Four clauses, three resolvents of two or more literals, the unit (2)
  // with two occurrences: 4 - 3 + 2.
  EXPECT_EQ(lglelmcount(lgl), 3);
  lglelmcleanup(lgl);
  lglelmrelease(lgl);
  lglsparse(lgl);
  lgl->eliminating = 0;
}

TEST(LglElim, EqualSidesPushTheNegativeSide) {
  for (int smallve = 0; smallve < 2; smallve++) {
    ElimRun r({{"smallve", smallve}});
    r.cls({1, 2});
    r.cls({1, 3});
    r.cls({-1, 4});
    r.cls({-1, 5});
    EXPECT_TRUE(lglelim(r.lgl));
    EXPECT_TRUE(r.pivot_gone());
    EXPECT_EQ(r.lgl->stats->elm.small, smallve);
    // The extension holds the two negative clauses, each after a 0 with the pivot literal first,
    // then the unit 1; the stack is the same for both settings, while elm.small shows that only
    // smallve 1 took the truth-table path.
    EXPECT_EQ(r.extension(), (std::vector<int>{0, -1, 4, 0, -1, 5, 0, 1})) << smallve;
    EXPECT_EQ(lglsat(r.lgl), 10);
  }
}

TEST(LglElim, StrengthenedUnitAbandonsThePivot) {
  ElimRun r({{"smallve", 0}});
  // {1, 2} and {-1, 2} resolve to the unit 2, which is fixed; the test then requires every trail
  // literal to be flushed.
  r.cls({1, 2});
  r.cls({-1, 2});
  r.cls({1, 3, 4});
  EXPECT_TRUE(lglelim(r.lgl));
  EXPECT_GE(r.lgl->stats->elm.strengthened, 1);
  EXPECT_EQ(lglfixed(r.lgl, 2), 1);
  EXPECT_EQ(r.lgl->flushed, lglcntstk(&r.lgl->trail));
  EXPECT_EQ(lglsat(r.lgl), 10);
  EXPECT_GT(lglderef(r.lgl, 2), 0);
}

TEST(LglElim, OneStrengtheningStepForEqualClauses) {
  ElimRun r({{"smallve", 0}});
  // The two clauses differ only in the pivot, so one strengthening step turns them into the single
  // binary {2, 3}, watched once from each literal.
  r.cls({1, 2, 3});
  r.cls({-1, 2, 3});
  LGL* lgl = r.lgl;
  EXPECT_TRUE(lglelim(lgl));
  EXPECT_EQ(lgl->stats->elm.strengthened, 1);
  int a = I(lgl, 2), b = I(lgl, 3);  // after the renumbering of the collection
  EXPECT_EQ(count_tag(lgl, a, BINCS, 0), 1);
  EXPECT_EQ(count_tag(lgl, b, BINCS, 0), 1);
  EXPECT_EQ(lgl->stats->irr.clauses.cur, 1);
  EXPECT_EQ(lglsat(lgl), 10);
}

/*------------------------------------------------------------------------*/
// Truth-table elimination.

uint64_t bit(const Fun f, int a) { return (f[a / 64] >> (a % 64)) & 1; }

TEST(LglSmallVe, TablesAgreeWithBitwiseEvaluation) {
  std::mt19937_64 rng(11);
  Fun f, g, v;
  for (int vars = 1; vars <= 12; vars++)
    for (int round = 0; round < 4; round++) {
      // A random function of the first 'vars' variables.
      std::vector<uint64_t> table((size_t)1 << vars);
      for (auto& t : table) t = rng() & 1;
      // Round 0 replaces the random table by one that is true only at row 0.
      if (round == 0) table.assign(table.size(), 0), table[0] = 1;
      // Index a is masked to its low vars bits, so f ignores variables vars and above; with vars
      // 3, row 13 reads table[5].
      for (int a = 0; a < 4096; a++) {
        if (a % 64 == 0) f[a / 64] = 0;
        f[a / 64] |= table[a & ((1 << vars) - 1)] << (a % 64);
      }
      int top = 11;
      // The outer loop continues after each break, so top ends as the lowest x in 0..10 whose flip
      // changes f, or 11 if none does.
      for (int x = 10; x >= 0; x--)
        for (int a = 0; a < 4096; a++)
          if (bit(f, a) != bit(f, a ^ (1 << x))) {
            top = x;
            break;
          }
      EXPECT_EQ(lglsmalltopvar(f, 0), top) << vars;
      for (int x = 0; x < 12; x++) {
        // Literal x + 2 stands for variable x of the table: its function is bit x of the row, its
        // negation the complement, sampled every seventh row.
        lgls2fun(x + 2, v);
        for (int a = 0; a < 4096; a += 7) ASSERT_EQ(bit(v, a), (uint64_t)((a >> x) & 1)) << x;
        lgls2fun(-(x + 2), v);
        for (int a = 0; a < 4096; a += 7) ASSERT_EQ(bit(v, a), (uint64_t)(1 - ((a >> x) & 1)));
        lglposcofactorfun(f, x, g);
        for (int a = 0; a < 4096; a++) ASSERT_EQ(bit(g, a), bit(f, a | (1 << x))) << vars << " " << x;
        lglnegcofactorfun(f, x, g);
        for (int a = 0; a < 4096; a++) ASSERT_EQ(bit(g, a), bit(f, a & ~(1 << x))) << vars << " " << x;
      }
      // The cover of f evaluates back to f.
      LGL* lgl = lglinit();
      lgl->elm = (EWork*)lglnew(lgl, sizeof(EWork));
      // The work area is allocated by hand and the cover stack starts with a 0 before lglsmallipos
      // fills it; both are freed by hand below.
      lglpushstk(lgl, &lgl->elm->cls, 0);
      int64_t h = lglsmallipos(lgl, f, f, 0);
      ASSERT_GE(h, 0);
      lglsmallevalcnf(&lgl->elm->cls, h, g);
      for (int i = 0; i < 64; i++) ASSERT_EQ(g[i], f[i]) << vars << " round " << round;
      lglrelstk(lgl, &lgl->elm->cls);
      lgldel(lgl, lgl->elm, sizeof(EWork));
      lgl->elm = nullptr;
      lglrelease(lgl);
    }
}

TEST(LglSmallVe, NeighbourLimitAndPositionBound) {
  struct Case {
    const char* name;
    int neighbours, posbits;
    int small, large;
  };
  const Case cases[] = {{"12 neighbours", 12, 20, 1, 0},
                        {"13 neighbours", 13, 20, 0, 1},
                        {"cover position out of bound", 12, 1, 0, 1}};
  for (const auto& c : cases) {
    ElimRun r;
    std::vector<int> pos = {1}, neg = {-1};
    // Neighbours 2, 4, ... go to the positive clause and 3, 5, ... to the negative one, so 12
    // neighbours are variables 2..13; {1, 2, 4} adds no new one.
    for (int k = 0; k < c.neighbours; k++) (k % 2 ? neg : pos).push_back(k + 2);
    r.cls(pos);
    r.cls(neg);
    r.cls({1, 2, 4});
    // lglsmallposbits is a global, so it is restored right after the call to keep later cases at
    // 20.
    lglsmallposbits = c.posbits;
    EXPECT_TRUE(lglelim(r.lgl)) << c.name;
    lglsmallposbits = 20;
    EXPECT_TRUE(r.pivot_gone()) << c.name;
    EXPECT_EQ(r.lgl->stats->elm.small, c.small) << c.name;
    EXPECT_EQ(r.lgl->stats->elm.large, c.large) << c.name;
    EXPECT_EQ(lglsat(r.lgl), 10) << c.name;
  }
}

TEST(LglSmallVe, PurePivotPushesOnlyItsUnit) {
  ElimRun r;
  r.cls({1, 2});
  r.cls({1, 3, 4});
  EXPECT_TRUE(lglelim(r.lgl));
  EXPECT_TRUE(r.pivot_gone());
  EXPECT_EQ(r.lgl->stats->elm.small, 1);
  EXPECT_EQ(r.extension(), (std::vector<int>{0, 1}));
  EXPECT_EQ(r.lgl->stats->irr.clauses.cur, 0);
}

TEST(LglSmallVe, ImpliedUnitIsAssignedWhenTheBoundFails) {
  ElimRun r;
  // Every resolvent contains 2, and {1, 2} with {-1, 2} gives the unit itself, so 2 is fixed while
  // the pivot stays.
  for (int lit : {2, 3, 4, 5}) r.cls({1, lit});
  for (int lit : {2, 6, 7, 8}) r.cls({-1, lit});
  EXPECT_TRUE(lglelim(r.lgl));
  EXPECT_EQ(lglfixed(r.lgl, 2), 1);
  EXPECT_FALSE(r.pivot_gone());
  EXPECT_EQ(r.lgl->stats->elm.small, 0);
  EXPECT_EQ(lglsat(r.lgl), 10);
}

TEST(LglSmallVe, FalseCoverMakesTheFormulaInconsistent) {
  ElimRun r;
  // The four clauses exclude every assignment of 1 and 2, so the cover is false, lglelim returns 0
  // and sets mt.
  r.cls({1, 2});
  r.cls({1, -2});
  r.cls({-1, 2});
  r.cls({-1, -2});
  EXPECT_FALSE(lglelim(r.lgl));
  EXPECT_TRUE(r.lgl->mt);
  EXPECT_EQ(r.lgl->stats->elm.small, 1);
  EXPECT_EQ(lglsat(r.lgl), 20);
}

}  // namespace

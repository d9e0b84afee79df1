// Conflict analysis on random formulas against brute force.
#include "core_util.hh"

namespace {

using namespace core_util;

// The clause that forced a literal, read from its reason.
Clause reason_clause(LGL* lgl, int lit) {
  const TD* td = lgltd(lgl, lit);
  int r0 = td->rsn[0], r1 = td->rsn[1];
  // The low bits of the first reason word tag its kind. Binary and ternary reasons keep the other
  // literal shifted left by four bits, and a ternary reason keeps its third literal in the second
  // word. A large reason names its stack by the redundant bit and its clause index by the second
  // word, and its literals run up to a zero.
  switch (r0 & MASKCS) {
    case UNITCS:
      return {lit};
    case BINCS:
      return {lit, r0 >> 4};
    case TRNCS:
      return {lit, r0 >> 4, r1};
    default: {
      Clause c;
      for (const int* p = lglidx2lits(lgl, r0 & REDCS, r1); *p; p++) c.push_back(*p);
      return c;
    }
  }
}

// Every clause of the store: binary and ternary watches (each once from its
// first literal's list), irredundant and redundant large clauses.
Formula all_clauses(LGL* lgl, int n) {
  Formula res;
  // Internal variables run from 2 to n+1, so n = 4 visits variables 2 to 5.
  for (int v = 2; v <= n + 1; v++)
    for (int lit : {v, -v}) {
      const HTS* h = lglhts(lgl, lit);
      const int* w = lglhts2wchs(lgl, h);
      for (int i = 0; i < h->count; i++) {
        int tag = w[i] & MASKCS;
        if (tag == BINCS) res.push_back({lit, w[i] >> 4});
        if (tag == TRNCS) res.push_back({lit, w[i] >> 4, w[i + 1]});
        // Ternary and large watches take two words, so the index skips the second word.
        if (tag == TRNCS || tag == LRGCS) i++;
      }
    }
  // Zero ends a clause; REMOVED markers and header words at or above HEADER are not literals and
  // are skipped.
  auto scan = [&](const Stk& stk) {
    Clause c;
    for (const int* p = stk.start; p < stk.top; p++) {
      if (*p == REMOVED || *p >= HEADER) continue;
      if (*p) {
        c.push_back(*p);
      } else {
        res.push_back(c);
        c.clear();
      }
    }
  };
  scan(lgl->irr);
  // The glue stacks run from 0 to MAXGLUE inclusive.
  for (int g = 0; g <= MAXGLUE; g++) scan(lgl->red[g]);
  return res;
}

// After analysis, every scratch stack must be empty, no variable may keep a mark or poison, and no
// control frame may still be flagged as seen.
void expect_clean(LGL* lgl, int n) {
  EXPECT_TRUE(lglmtstk(&lgl->seen));
  EXPECT_TRUE(lglmtstk(&lgl->clause));
  EXPECT_TRUE(lglmtstk(&lgl->levels));
  EXPECT_TRUE(lglmtstk(&lgl->poisoned));
  for (int v = 2; v <= n + 1; v++) {
    EXPECT_EQ(lgl->avars[v].mark, 0) << v;
    EXPECT_EQ(lgl->avars[v].poison, 0u) << v;
  }
  for (int* p = lgl->control.start; p < lgl->control.top; p++) EXPECT_FALSE(lglctrlseen(*p));
}

void check_analysis(int otfs) {
  std::mt19937 rng(7);
  int learned = 0, minimized = 0, units = 0;
  int64_t strengthened = 0;
  for (int round = 0; round < rounds(200); round++) {
    // rng() % 7 gives 0..6, so n lies between 4 and 10.
    int n = 4 + (int)(rng() % 7);
    LGL* lgl = make_instance(n);
    lglsetopt(lgl, "otfs", otfs);
    Formula f;
    // The clause count lies between 2n and 5n-1, for example 8 to 19 when n = 4.
    int m = 2 * n + (int)(rng() % (3 * n));
    for (int i = 0; i < m; i++) f.push_back(random_clause(rng, n, 3 + (int)(rng() % 2)));
    for (const Clause& c : f) add_clause(lgl, c);
    for (int step = 0; step < 50 && !lgl->mt; step++) {
      // A search without a conflict decides a random unassigned variable with a random sign. The
      // step loop ends when every variable is assigned or the instance became empty.
      if (lglbcpsearch(lgl)) {
        std::vector<int> free;
        for (int v = 2; v <= n + 1; v++)
          if (!lglval(lgl, v)) free.push_back(v);
        if (free.empty()) break;
        lgliassume(lgl, free[rng() % free.size()] * (rng() % 2 ? 1 : -1));
        continue;
      }
      // The level and the counters are read before analysis so that only their changes are
      // compared.
      int level = lgl->level;
      int64_t gluesum = lgl->stats->learned.gluesum;
      int64_t before = lgl->stats->learned.litsbefore, after = lgl->stats->learned.litsafter;
      int64_t driving = lgl->stats->otfs.driving;
      int res = lglana(lgl);
      // A conflict at level 0 makes analysis return 0 and mark the instance empty.
      if (!level) {
        EXPECT_EQ(res, 0);
        EXPECT_TRUE(lgl->mt);
        break;
      }
      ASSERT_EQ(res, 1);
      expect_clean(lgl, n);
      // The last trail literal is the one forced by the new clause, and its reason gives that
      // clause back.
      int asserted = lgl->trail.top[-1];
      Clause c = reason_clause(lgl, asserted);
      ASSERT_TRUE(implied(f, n, c)) << "round " << round;
      std::set<int> levels;
      for (int lit : c) {
        if (lit == asserted) continue;
        ASSERT_EQ(lglval(lgl, lit), -1);
        levels.insert(lglevel(lgl, lit));
      }
      EXPECT_EQ(lglval(lgl, asserted), 1);
      EXPECT_LT(lgl->level, level);
      // The glue is the number of other levels in the clause. Minimization may remove literals
      // whose levels it had already counted, so a shrunk clause only bounds the glue from below.
      int glue = (int)(lgl->stats->learned.gluesum - gluesum);
      bool shrunk = lgl->stats->learned.litsbefore - before > lgl->stats->learned.litsafter - after;
      if (lgl->stats->otfs.driving > driving) {
        EXPECT_EQ(glue, 0);  // a strengthened clause drives, nothing is learned
      } else if (shrunk) {
        EXPECT_GE(glue, (int)levels.size());
      } else {
        EXPECT_EQ(glue, (int)levels.size());
      }
      // The new level is at least the highest level among the other literals, so the clause forces
      // its literal there.
      if (!levels.empty()) {
        EXPECT_GE(lgl->level, *levels.rbegin());
      }
      learned++;
      minimized += shrunk;
      units += c.size() == 1;
    }
    // Strengthened and learned clauses stay implied by the formula.
    for (const Clause& d : all_clauses(lgl, n)) ASSERT_TRUE(implied(f, n, d)) << "round " << round;
    Stats* st = lgl->stats;
    // Strengthenings and subsumptions are summed so that their total can be required to be zero
    // when otfs is off.
    strengthened += st->otfs.str.red + st->otfs.str.irr + st->otfs.sub.red + st->otfs.sub.irr;
    lglrelease(lgl);
  }
  EXPECT_GT(learned, 100);
  EXPECT_GT(minimized, 0);
  EXPECT_GT(units, 0);
  if (otfs)
    EXPECT_GT(strengthened, 0);
  else
    EXPECT_EQ(strengthened, 0);
}

TEST(LglAnalysis, LearnedClausesAreImpliedAndAsserting) { check_analysis(0); }
TEST(LglAnalysis, OnTheFlyStrengthenedClausesAreImplied) { check_analysis(1); }

TEST(LglAnalysis, NothingToAnalyse) {
  LGL* lgl = make_instance(3);
  // Together, (2 3) and (2 -3) imply the unit 2.
  add_clause(lgl, {2, 3});
  add_clause(lgl, {2, -3});
  EXPECT_EQ(lglana(lgl), 1);  // no conflict
  lgliassume(lgl, -2);
  EXPECT_FALSE(lglbcpsearch(lgl));
  // With a failed assumption pending, analysis returns 0 without marking the instance empty.
  lgl->failed = 4;  // a pending failed assumption
  EXPECT_EQ(lglana(lgl), 0);
  EXPECT_FALSE(lgl->mt);
  lgl->failed = 0;
  EXPECT_EQ(lglana(lgl), 1);
  EXPECT_EQ(lgl->level, 0);
  EXPECT_EQ(lglval(lgl, 2), 1);  // learned unit with a unit reason
  // The unit reason holds literal 2 shifted by four bits plus the UNITCS tag.
  EXPECT_EQ(lgltd(lgl, 2)->rsn[0], 2 * 16 + UNITCS);
  add_clause(lgl, {-2, 4});
  add_clause(lgl, {-2, -4});
  // Literal 2 is already fixed, so (-2 4) and (-2 -4) conflict at level 0.
  EXPECT_FALSE(lglbcpsearch(lgl));
  EXPECT_EQ(lglana(lgl), 0);  // conflict at level 0
  EXPECT_TRUE(lgl->mt);
  lglrelease(lgl);
}

TEST(LglAnalysis, GlueCountsOtherLevels) {
  // Decisions 2, 3, 4 on three levels and 5 on the fourth, which forces 6
  // through (-5 6) and falsifies (-2 -3 -4 -5 -6).
  LGL* lgl = make_instance(6);
  lglsetopt(lgl, "otfs", 0);
  add_clause(lgl, {-5, 6});
  add_clause(lgl, {-2, -3, -4, -5, -6});
  for (int lit : {2, 3, 4, 5}) {
    lgliassume(lgl, lit);
    lglbcpsearch(lgl);
  }
  ASSERT_NE(lgl->conf.lit, 0);
  EXPECT_EQ(lglana(lgl), 1);
  // The learned clause is (-2 -3 -4 -5), and its other literals sit on levels 1, 2 and 3, which
  // gives glue 3.
  EXPECT_EQ(lgl->stats->learned.gluesum, 3);
  EXPECT_EQ(lgl->stats->learned.uips, 0);  // the UIP is the decision 5
  EXPECT_EQ(lgl->level, 3);
  EXPECT_EQ(lglval(lgl, 5), -1);
  Clause c = reason_clause(lgl, -5);
  std::sort(c.begin(), c.end());
  EXPECT_EQ(c, (Clause{-5, -4, -3, -2}));
  lglrelease(lgl);
}

// The same conflict with on-the-fly strengthening: the resolvent on 6 subsumes
// the conflicting clause, which loses -6 and drives -5 itself.
TEST(LglAnalysis, StrengthenedConflictDrives) {
  LGL* lgl = make_instance(6);
  add_clause(lgl, {-5, 6});
  // The index is kept so that the clause can be read back from the irredundant stack after it is
  // shortened.
  int lidx = add_clause(lgl, {-2, -3, -4, -5, -6});
  for (int lit : {2, 3, 4, 5}) {
    lgliassume(lgl, lit);
    lglbcpsearch(lgl);
  }
  ASSERT_NE(lgl->conf.lit, 0);
  EXPECT_EQ(lglana(lgl), 1);
  EXPECT_EQ(lgl->stats->otfs.str.irr, 1);
  EXPECT_EQ(lgl->stats->otfs.driving, 1);
  EXPECT_EQ(lgl->stats->learned.clauses, 0);
  EXPECT_EQ(lgl->stats->red.bin + lgl->stats->red.trn + lgl->stats->red.lrg, 0);
  EXPECT_EQ(lgl->level, 3);
  EXPECT_EQ(lglval(lgl, 5), -1);
  const int* lits = lglidx2lits(lgl, 0, lidx);
  Clause c(lits, lits + 4);
  std::sort(c.begin(), c.end());
  EXPECT_EQ(c, (Clause{-5, -4, -3, -2}));
  // The clause shrinks in place: a zero follows its four literals and REMOVED fills the freed
  // slot. The irredundant literal count becomes 6, which is 2 for (-5 6) plus 4.
  EXPECT_EQ(lits[4], 0);
  EXPECT_EQ(lits[5], REMOVED);
  EXPECT_EQ(lgl->stats->irr.lits.cur, 6);
  expect_clean(lgl, 6);
  lglrelease(lgl);
}

TEST(LglAnalysis, RescoreHalvesActivities) {
  LGL* lgl = make_instance(5);
  int a = add_clause(lgl, {2, 3, 4, 5}, 1, 2);
  int b = add_clause(lgl, {-2, 3, -4, 5}, 1, 2);
  // The header word sits just before a clause's first literal.
  int* ha = lglidx2lits(lgl, 1, a) - 1;
  int* hb = lglidx2lits(lgl, 1, b) - 1;
  EXPECT_EQ(*ha, HEADER + 1);
  *hb = HEADER + 4;
  lglrescore(lgl);
  EXPECT_EQ(*ha, HEADER + 1);
  // Rescoring turns an activity of 4 into 2, while an activity of 1 stays 1.
  EXPECT_EQ(*hb, HEADER + 2);
  lglrelease(lgl);
}

}  // namespace

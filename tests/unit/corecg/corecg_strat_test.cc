// Core-guided base: weight levels, stratified solving, hardening and complete
// Boolean multilevel optimisation.
#include <gtest/gtest.h>

#include <string>

#include "cg_fixture.hh"

namespace {
// One soft unit clause (v) per weight, v = 1, 2, ...
void unit_softs(Formula& f, const IntVector& weights) {
  LINT v = 1;
  for (LINT w : weights) f.add_soft({v++}, w);
}
}  // namespace

// Levels come out heaviest first, and each level lists 0-based clause indices: weights {1,3,1,2,3}
// give 3 → {1,4}, 2 → {3}, 1 → {0,2}.
TEST(WeightLevels, LevelsAndCompleteBmoCheck) {
  RecordingScope scope;
  {
    Formula f(5);
    unit_softs(f, {1, 3, 1, 2, 3});
    ExactlyOnePerCoreCG a(f);
    a.mk_stratified_weights();
    ASSERT_EQ(a.levels.size(), 3u);
    EXPECT_EQ(a.levels[0].first, 3);
    EXPECT_EQ(a.levels[1].first, 2);
    EXPECT_EQ(a.levels[2].first, 1);
    // Order inside a level is not fixed, so the index lists are sorted before comparing.
    IntVector l0 = a.levels[0].second, l2 = a.levels[2].second;
    std::sort(l0.begin(), l0.end());
    std::sort(l2.begin(), l2.end());
    EXPECT_EQ(l0, (IntVector{1, 4}));
    EXPECT_EQ(a.levels[1].second, IntVector{3});
    EXPECT_EQ(l2, (IntVector{0, 2}));
  }
  struct Case {
    IntVector w;
    bool bmo;
    std::string line;
  };
  // Each distinct weight must exceed the total weight of all lighter clauses. {8,4,2,1} holds
  // (8>7, 4>3, 2>1); {3,2,1} fails (3 = 2+1); in {9,4,4} the equal 4s share one level. {5,0} is
  // expected to fail although 5 > 0.
  const Case cases[] = {
      {{8, 4, 2, 1}, true, "c (test-cg) complete-bmo instance detected: 4 opt levels\n"},
      {{3, 2, 1}, false, "c (test-cg) complete-bmo is violated\n"},
      {{1, 1, 2}, false, "c (test-cg) complete-bmo is violated\n"},
      {{5, 0}, false, "c (test-cg) complete-bmo is violated\n"},
      {{9, 4, 4}, true, "c (test-cg) complete-bmo instance detected: 2 opt levels\n"},
  };
  for (const Case& c : cases) {
    Formula f(c.w.size());
    unit_softs(f, c.w);
    // At verbosity 1 the check prints its verdict line.
    f.opts.verb = 1;
    ExactlyOnePerCoreCG a(f);
    StdoutCapture captured;
    EXPECT_EQ(a.check_complete_bmo(), c.bmo);
    EXPECT_EQ(captured.text(), c.line);
  }
  Formula f(3);
  unit_softs(f, {8, 4, 2});
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  EXPECT_TRUE(a.check_complete_bmo());
  EXPECT_EQ(captured.text(), "");  // silent at verbosity 0
}

TEST(WeightLevels, MergeCriteria) {
  RecordingScope scope;
  struct Case {
    IntVector w;  // one clause per entry
    bool by_distance;
    float ratio;
    int distance;
    ULINT start;
    ULINT level;
    LINT wght;
    std::string out;
  };
  // Weights {3,2,2,1,1,1} give levels 3 (clause 0), 2 (clauses 1, 2) and 1 (clauses 3 to 5).
  const Case cases[] = {
      // levels 3 (1 clause), 2 (2), 1 (3): 5 clauses / 2 lighter levels > 1.5
      {{3, 2, 2, 1, 1, 1}, false, 1.5f, 0, 0, 0, 3, ""},
      {{3, 2, 2, 1, 1, 1}, false, 1.5f, 0, 1, 1, 2, ""},
      {{3, 2, 2, 1, 1, 1}, false, 1.5f, 0, 2, 2, 1, ""},
      {{3, 2, 2, 1, 1, 1}, false, 3.0f, 0, 0, 2, 1, ""},
      {{3, 2, 2, 1, 1, 1}, false, 1.5f, 0, 3, 3, 0, ""},
      // a level heavier than all lighter clauses together
      {{8, 4, 2, 1}, false, 2.0f, 0, 0, 0, 8, "c (test-cg) partial BMO detected\n"},
      // non-positive ratio: merge while the mean level size stays small
      {{3, 2, 2, 1, 1, 1}, false, -1.5f, 0, 0, 2, 1, ""},
      {{3, 2, 2, 1, 1, 1}, false, -3.0f, 0, 0, 3, 1, ""},
      {{3, 2, 2, 1, 1, 1}, false, -1.2f, 0, 0, 1, 2, ""},
      // distance in percent from the running average weight
      {{100, 95, 50}, true, 0, 10, 0, 1, 95, ""},
      {{100, 95, 50}, true, 0, 60, 0, 2, 50, ""},
      {{100, 95, 50}, true, 0, 1, 0, 0, 100, ""},
      {{100, 95, 50}, true, 0, 10, 5, 5, 0, ""},
  };
  for (const Case& c : cases) {
    Formula f(c.w.size());
    unit_softs(f, c.w);
    ExactlyOnePerCoreCG a(f);
    a.mk_stratified_weights();
    // compute_wght_lb advances level to the last level merged into the step and sets curr_wght to
    // its weight. For example, ratio 3.0 from level 0 ends at level 2 with weight 1, and a start
    // past the last level leaves it there with weight 0.
    ULINT level = c.start;
    StdoutCapture captured;
    // The overload is picked by the argument type: the int distance or the float ratio.
    if (c.by_distance) a.compute_wght_lb(level, c.distance);
    else a.compute_wght_lb(level, c.ratio);
    EXPECT_EQ(captured.text(), c.out);
    EXPECT_EQ(level, c.level) << c.ratio << " " << c.distance << " " << c.start;
    EXPECT_EQ(a.curr_wght, c.wght) << c.ratio << " " << c.distance << " " << c.start;
  }
}

TEST(WeightLevels, TurnOnMovesForward) {
  RecordingScope scope;
  Formula f(4);
  unit_softs(f, {3, 2, 2, 1});  // blocking variables 5..8
  ExactlyOnePerCoreCG a(f);
  a.mk_stratified_weights();
  // Flipping every assumption marks all clauses as switched off, so switching on shows as a sign
  // turning back to negative.
  for (LINT& x : a.assumps) x = -x;
  ULINT next = 0;
  // The first argument is the last level index to switch on. From next 0 with index 1, levels 0
  // and 1 (clauses 0, 1, 2, blocking variables 5, 6, 7) go on and next becomes 2. Index 7 stops at
  // the level count, 3.
  a.turn_on_clauses(1, next);
  EXPECT_EQ(next, 2u);
  EXPECT_EQ(a.assumps, (IntVector{-5, -6, -7, 8}));
  a.turn_on_clauses(1, next);
  EXPECT_EQ(next, 2u);
  EXPECT_EQ(a.assumps, (IntVector{-5, -6, -7, 8}));
  a.turn_on_clauses(7, next);
  EXPECT_EQ(next, 3u);
  EXPECT_EQ(a.assumps, (IntVector{-5, -6, -7, -8}));
}

TEST(Stratification, StepsPrintOptimumAndEmptyLine) {
  RecordingScope scope;
  Formula f(3);
  const std::vector<IntVector> softs{{1}, {-1}, {2}, {-2}, {3}, {-3}};
  const IntVector w{3, 2, 2, 1, 1, 1};
  for (size_t i = 0; i < softs.size(); ++i) f.add_soft(softs[i], w[i]);
  f.opts.stratified = true;
  f.opts.strat_divty = 2.0f;  // 3 levels: ratio 1.5, each level a step of its own
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  // After the weight-3 level one clause is satisfiable, so the optimum is 0. Adding the 2s makes
  // {1} and {-1} conflict at cost 2. The last step adds no optimum line.
  EXPECT_EQ(captured.text(),
            "c (test-cg) strat. ratio: 1.5\n"
            "c (test-cg) curr optimum: 0\n"
            "\n"
            "c (test-cg) curr optimum: 2\n"
            "\n");
  // 4 = 2 for variable 1 (it loses either 3 or 2) + 1 for variable 2 + 1 for variable 3.
  EXPECT_EQ(a.cost, 4);
  EXPECT_EQ(brute_cost({}, softs, w, model_bits(a.solution, 3)), 4);
}

TEST(Stratification, PartialBmoAndVerboseLines) {
  RecordingScope scope;
  Formula f(4);
  unit_softs(f, {8, 4, 2, 1});
  f.opts.stratified = true;
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  // Levels 8, 4 and 2 each outweigh all lighter clauses together, so each step reports partial
  // BMO. Level 1 has nothing lighter and prints no such line.
  EXPECT_EQ(captured.text(),
            "c (test-cg) strat. ratio: 2\n"
            "c (test-cg) partial BMO detected\n"
            "c (test-cg) stratif. weight lb: 8\n"
            "c (test-cg) curr optimum: 0\n"
            "\n"
            "c (test-cg) partial BMO detected\n"
            "c (test-cg) stratif. weight lb: 4\n"
            "c (test-cg) curr optimum: 0\n"
            "\n"
            "c (test-cg) partial BMO detected\n"
            "c (test-cg) stratif. weight lb: 2\n"
            "c (test-cg) curr optimum: 0\n"
            "\n"
            "c (test-cg) stratif. weight lb: 1\n");
  EXPECT_EQ(a.cost, 0);
  EXPECT_EQ(model_bits(a.solution, 4), 15u);
}

TEST(Stratification, DistanceCriterion) {
  RecordingScope scope;
  Formula f(3);
  unit_softs(f, {100, 95, 50});
  f.opts.stratified = true;
  f.opts.strat_dist = 10;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  // Distance 10 merges 100 and 95 into one step and leaves 50 for a second step, which prints no
  // optimum line.
  EXPECT_EQ(captured.text(),
            "c (test-cg) strat. distance: 10\n"
            "c (test-cg) curr optimum: 0\n"
            "\n");
}

// A step whose weight bound is 0 is still solved: otherwise no model would be
// computed and unsatisfiable hard clauses would go unnoticed.
TEST(Stratification, ZeroWeightLevelStillSolved) {
  RecordingScope scope;
  {
    Formula f(1);
    f.add_soft({1}, 5);
    f.add_soft({-1}, 0);
    f.opts.stratified = true;
    ExactlyOnePerCoreCG a(f);
    StdoutCapture captured;
    ASSERT_TRUE(a.solve());
    EXPECT_EQ(captured.text(), "c (test-cg) strat. ratio: 1\n");
    EXPECT_EQ(a.cost, 0);
    ASSERT_GE(a.solution.size(), 2u);
    // Setting variable 1 true satisfies the weight-5 clause and falsifies only the weight-0 one,
    // so cost 0 requires solution[1] positive.
    EXPECT_GT(a.solution[1], 0);
  }
  // Every soft weight is 0 and the two hard units contradict each other; only solving the
  // zero-weight step reports the formula unsatisfiable.
  Formula f(1);
  f.add_hard({1});
  f.add_hard({-1});
  f.add_soft({1}, 0);
  f.add_soft({-1}, 0);
  f.add_soft({1}, 0);
  f.opts.stratified = true;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  EXPECT_FALSE(a.solve());
  // The text is read only to end the capture.
  captured.text();
}

TEST(Stratification, HardeningAgainstLighterLevels) {
  RecordingScope scope;
  struct Case {
    LINT curr;
    bool switched_on;
    ULINT hardened;
    std::string out;
  };
  // curr_wght 7 exceeds the 6 still to come, so the switched-on 9 and 7 clauses are hardened.
  // Clauses that are switched off are not hardened, and at curr_wght 6 nothing is tried and
  // nothing is printed.
  const Case cases[] = {
      {7, true, 2, "c (test-cg) hardened: 2\n"},
      {7, false, 0, "c (test-cg) hardened: 0\n"},
      {6, true, 0, ""},
  };
  for (const Case& c : cases) {
    Formula f(4);
    // The levels are 9 (clause 0), 7 (clause 1) and 3 (clauses 2 and 3).
    unit_softs(f, {9, 7, 3, 3});  // blocking variables 5..8; levels 9, 7, 3 (x2)
    f.opts.verb = 1;
    ExactlyOnePerCoreCG a(f);
    a.mk_stratified_weights();
    if (!c.switched_on) {
      a.assumps[0] = -a.assumps[0];
      a.assumps[1] = -a.assumps[1];
    }
    a.curr_wght = c.curr;
    // level 1 is the weight-7 level. next 2 is the first level not yet switched on, whose clauses
    // leave 3 + 3 = 6 weight still to come.
    ULINT level = 1, next = 2;
    StdoutCapture captured;
    a.harden_clauses(level, next, a.assumps.size());
    EXPECT_EQ(captured.text(), c.out);
    EXPECT_EQ(f.hard.size(), 2 * c.hardened);
    if (c.hardened == 2) {
      // Each hardened clause becomes two hard clauses, the clause with its blocking variable and
      // that variable negated, and it leaves the active set.
      EXPECT_EQ(f.hard.clauses, (std::vector<IntVector>{{1, 5}, {-5}, {2, 6}, {-6}}));
      EXPECT_EQ(a.active, (std::vector<bool>{false, false, true, true}));
    }
  }
}

TEST(CompleteBmo, LevelsSolvedInTurn) {
  RecordingScope scope;
  Formula f(2);
  const std::vector<IntVector> softs{{1}, {2}, {-1}};
  const IntVector w{4, 2, 1};
  for (size_t i = 0; i < softs.size(); ++i) f.add_soft(softs[i], w[i]);
  f.opts.complete_bmo = true;
  f.opts.stratified = true;
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  // Weights 4 > 2 + 1 and 2 > 1 form three levels. Levels 4 and 2 are each satisfied and then
  // hardened, so x1 is fixed true and the last clause {-1} fails alone as a one-clause core.
  EXPECT_EQ(captured.text(),
            "c (test-cg) complete-bmo instance detected: 3 opt levels\n"
            "\n"
            "c (test-cg) curr weight: 4 (1 clauses)\n"
            "c (test-cg) curr optimum: 0\n"
            "c (test-cg) hardened: 1\n"
            "\n"
            "c (test-cg) curr weight: 2 (1 clauses)\n"
            "c (test-cg) curr optimum: 0\n"
            "c (test-cg) hardened: 1\n"
            "\n"
            "c (test-cg) curr weight: 1 (1 clauses)\n"
            "c (test-cg) curr cost: 1; core sz: 1\n");
  EXPECT_FALSE(a.weighted);
  EXPECT_EQ(a.cost, 1);
  EXPECT_EQ(brute_cost({}, softs, w, model_bits(a.solution, 2)), 1);
  EXPECT_EQ(a.topw, 2);  // reset counts only the clause still soft
}

// A level solved by meeting bounds still relaxes its cores: hardening the
// level afterwards must not turn its unsatisfiable core hard.
TEST(CompleteBmo, LevelSolvedByBoundsKeepsCoresRelaxed) {
  RecordingScope scope;
  Formula f(2);
  f.add_hard({-1});
  f.add_soft({1}, 4);
  f.add_soft({2}, 1);
  f.opts.complete_bmo = true;
  f.opts.calc_bounds = true;
  ExactlyOnePerCoreCG a(f);
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(a.disj_processed, 1);
  // The hard clause forces x1 false, so the weight-4 clause always fails; the optimum 4 keeps x2
  // true.
  EXPECT_EQ(a.cost, 4);
  EXPECT_EQ(brute_cost({{-1}}, {{1}, {2}}, {4, 1}, model_bits(a.solution, 2)), 4);
}

TEST(CompleteBmo, ViolatedHierarchyFallsBack) {
  RecordingScope scope;
  Formula f(3);
  unit_softs(f, {3, 2, 1});
  f.opts.complete_bmo = true;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  // 3 is not above 2 + 1, so the complete-BMO check fails. With stratification off, the solve runs
  // weighted in a single step.
  EXPECT_EQ(captured.text(), "");  // neither BMO nor stratified: normal solve
  EXPECT_TRUE(a.weighted);
  EXPECT_EQ(a.cost, 0);
}

// A weight-0 level merged into a step must not end stratification before the
// heavier levels of that step are switched on.
TEST(Stratification, WeightlessLastLevelKeepsHeavierLevels) {
  RecordingScope scope;
  const std::vector<IntVector> hard{{2}, {-1}, {4}};
  const std::vector<IntVector> softs{{4}, {3, -2}, {1, 5}, {3, -1}, {5}, {-5, 1}, {-5}};
  const IntVector w{3, 2, 2, 3, 2, 2, 0};
  Formula f(5);
  for (const IntVector& c : hard) f.add_hard(c);
  for (size_t i = 0; i < softs.size(); ++i) f.add_soft(softs[i], w[i]);
  f.opts.stratified = true;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  captured.text();
  // The hard clauses fix x1 false and x2, x4 true. x3 true satisfies {3,-2}. With x5 true only
  // {-5,1} (weight 2) and the weight-0 {-5} fail; with x5 false, {1,5} and {5} fail for 4.
  EXPECT_EQ(a.cost, 2);
  EXPECT_EQ(brute_cost(hard, softs, w, model_bits(a.solution, 5)), 2);
}

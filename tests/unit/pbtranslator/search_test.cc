// Search of the translator's SAT core: answers against brute force with and
// without assumptions, conflict analysis, learnt clauses and their reduction,
// the restart budgets and the progress table, and fixed search statistics.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pbt_support.hh"
#include "support/sweep.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

Lit pos(int v) { return mkLit(v); }
Lit ngt(int v) { return mkLit(v, true); }

bool addAll(MiniSat::Solver& s, const Cnf& cnf) {
  for (const auto& c : cnf) {
    vec<Lit> ps;
    for (Lit p : c) ps.push(p);
    Clause* cl;
    if (!s.ok) return false;
    s.ok = s.newClause(ps, false, cl);
    if (cl != nullptr) s.clauses.push(cl);
  }
  return s.ok;
}

Cnf randomCnf(std::mt19937& rng, int nvars, int nclauses, int width) {
  Cnf cnf;
  for (int i = 0; i < nclauses; i++) {
    std::vector<Lit> c;
    int w = width <= 2 ? 1 + (int)(rng() % (unsigned)width) : 2 + (int)(rng() % (unsigned)(width - 1));
    for (int k = 0; k < w; k++) c.push_back(mkLit((int)(rng() % (unsigned)nvars), rng() & 1));
    cnf.push_back(c);
  }
  return cnf;
}

void expectModel(const MiniSat::Solver& s, const Cnf& cnf, const std::vector<Lit>& assumps) {
  auto val = [&](Lit p) { return (s.model[var(p)] ^ sign(p)) == l_True; };
  for (Lit p : assumps) ASSERT_TRUE(val(p)) << "assumption " << p;
  for (const auto& c : cnf) {
    bool sat = false;
    for (Lit p : c) sat = sat || val(p);
    ASSERT_TRUE(sat);
  }
}

TEST(PbtSearch, RandomCnfAgreesWithBruteForce) {
  std::mt19937 rng(4711);
  int sat_seen = 0, unsat_seen = 0;
  const int total = sweep::size(rounds(120), rounds(600));
  for (int round = 0; round < total; round++) {
    const int n = 6 + (int)(rng() % 15);  // 6..20
    Cnf cnf = randomCnf(rng, n, (int)(n * (1.5 + (rng() % 300) / 100.0)), 4);
    MiniSat::Solver s;
    for (int v = 0; v < n; v++) s.newVar();
    addAll(s, cnf);
    // The same core answers several calls, with and without assumptions.
    for (int call = 0; call < 4; call++) {
      std::vector<Lit> assumps;
      if (call > 0)
        for (int k = 0; k < call; k++) assumps.push_back(mkLit((int)(rng() % (unsigned)n), rng() & 1));
      vec<Lit> as;
      for (Lit p : assumps) as.push(p);
      const bool want = bruteSat(cnf, n, assumps);
      ASSERT_EQ(s.solve(as), want) << "round " << round << " call " << call;
      ASSERT_EQ(s.decisionLevel(), 0);
      if (want) {
        expectModel(s, cnf, assumps);
        sat_seen++;
      } else {
        unsat_seen++;
      }
    }
  }
  EXPECT_GT(sat_seen, total / 6);
  EXPECT_GT(unsat_seen, total / 6);
}

TEST(PbtSearch, EdgeCases) {
  {
    // An empty clause set: a model without values.
    MiniSat::Solver s;
    vec<Lit> none;
    EXPECT_TRUE(s.solve(none));
    EXPECT_EQ(s.model.size(), 0);
  }
  {
    // An assumption already false at level 0: false at once, back at level 0.
    MiniSat::Solver s;
    for (int v = 0; v < 3; v++) s.newVar();
    addAll(s, {{ngt(0)}, {pos(1), pos(2)}});
    vec<Lit> as;
    as.push(pos(1));
    as.push(pos(0));
    const int64_t decisions = s.stats.decisions;
    EXPECT_FALSE(s.solve(as));
    EXPECT_EQ(s.decisionLevel(), 0);
    EXPECT_EQ(s.stats.decisions, decisions);
    EXPECT_TRUE(s.ok);
    // Without the assumption the clauses stay satisfiable.
    as.clear();
    EXPECT_TRUE(s.solve(as));
  }
  {
    // Unsatisfiable under an assumption, which leaves ok set.
    MiniSat::Solver s;
    for (int v = 0; v < 2; v++) s.newVar();
    addAll(s, {{ngt(0), pos(1)}, {ngt(0), ngt(1)}});
    vec<Lit> as;
    as.push(pos(0));
    EXPECT_FALSE(s.solve(as));
    EXPECT_TRUE(s.ok);
  }
}

TEST(PbtSearch, UnsatisfiableClausesStayUnsatisfiable) {
  // The refutation ends with a conflict among level-0 facts; every later
  // call, with or without assumptions, must still answer false.
  Cnf cnf = pigeonhole(3);
  MiniSat::Solver s;
  for (int v = 0; v < 4 * 3; v++) s.newVar();
  addAll(s, cnf);
  vec<Lit> none;
  ASSERT_FALSE(s.solve(none));
  EXPECT_FALSE(s.ok);
  EXPECT_FALSE(s.solve(none));
  vec<Lit> as;
  as.push(ngt(0));
  EXPECT_FALSE(s.solve(as));
}

TEST(PbtSearch, RecordedUnitIsAFactWithoutClause) {
  MiniSat::Solver s;
  for (int v = 0; v < 3; v++) s.newVar();
  vec<Lit> unit;
  unit.push(ngt(2));
  s.record(unit);
  EXPECT_EQ(s.learnt_clauses.size(), 0);
  EXPECT_EQ(s.stats.n_learnts, 0);
  EXPECT_EQ(s.value(ngt(2)), l_True);
  EXPECT_TRUE(s.reason[2].isNull());
  EXPECT_EQ(s.level[2], 0);
}

TEST(PbtSearch, RecordPutsTheHighestLevelSecondAndAsserts) {
  MiniSat::Solver s;
  for (int v = 0; v < 5; v++) s.newVar();
  s.assume(ngt(1));  // level 1
  s.assume(ngt(3));  // level 2
  s.assume(ngt(2));  // level 3
  s.cancelUntil(2);
  vec<Lit> learnt;
  fill(learnt, {pos(0), pos(1), pos(3)});
  s.record(learnt);
  ASSERT_EQ(s.learnt_clauses.size(), 1);
  Clause& c = *s.learnt_clauses[0];
  EXPECT_EQ(c[0], pos(0));
  EXPECT_EQ(c[1], pos(3));  // level 2 beats level 1
  EXPECT_EQ(s.value(pos(0)), l_True);
  EXPECT_TRUE(s.reason[0] == MiniSat::LitClauseUnion::fromClause(&c));
  EXPECT_GT(c.activity(), 0.0f);
}

TEST(PbtSearch, ReduceDBKeepsBinaryAndLockedClauses) {
  MiniSat::Solver s;
  for (int v = 0; v < 12; v++) s.newVar();
  struct Row {
    std::vector<Lit> lits;
    float activity;
    bool kept;
  };
  // clause_step 1 and six clauses: limit 1/6. The sorted order is the four
  // long clauses by activity, then the binary ones; the first half (three)
  // goes unless locked, the rest only below the limit.
  const std::vector<Row> rows = {
      {{pos(0), pos(1), pos(2)}, 0.50f, false},  // sorted 2: first half
      {{pos(3), pos(4), pos(5)}, 0.10f, false},  // sorted 1: first half
      {{pos(6), pos(7)}, 0.0f, true},            // binary
      {{pos(8), pos(9), pos(10)}, 0.05f, true},  // sorted 0, locked
      {{pos(1), pos(5), pos(9)}, 0.90f, true},   // sorted 3: above the limit
      {{pos(2), pos(11)}, 0.0f, true},           // binary
  };
  std::vector<Clause*> made;
  for (const Row& r : rows) {
    vec<Lit> ps;
    for (Lit p : r.lits) ps.push(p);
    Clause* c;
    ASSERT_TRUE(s.newClause(ps, true, c));
    c->setActivity(r.activity);
    s.learnt_clauses.push(c);
    made.push_back(c);
  }
  // Clause 3 becomes the reason of its first literal.
  s.assume(ngt(9));
  s.enqueue((*made[3])[0], MiniSat::LitClauseUnion::fromClause(made[3]));
  s.clause_step = 1.0;
  s.reduceDB();
  std::vector<Clause*> want;
  for (size_t i = 0; i < rows.size(); i++)
    if (rows[i].kept) want.push_back(made[i]);
  std::vector<Clause*> got;
  for (int i = 0; i < s.learnt_clauses.size(); i++) got.push_back(s.learnt_clauses[i]);
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
  EXPECT_EQ(s.stats.n_learnts, 4);
  // Binary learnt clauses gather at the end of the sorted list.
  EXPECT_EQ(s.learnt_clauses[2]->size(), 2);
  EXPECT_EQ(s.learnt_clauses[3]->size(), 2);
  s.cancelUntil(0);
}

TEST(PbtSearch, ProgressEstimate) {
  MiniSat::Solver empty;
  EXPECT_EQ(empty.progressEstimate(), 0.0);  // no variable: no division by zero
  MiniSat::Solver s;
  for (int v = 0; v < 4; v++) s.newVar();
  s.enqueue(pos(0));  // level 0: weight 1
  s.assume(pos(1));   // level 1: weight 1/4
  EXPECT_DOUBLE_EQ(s.progressEstimate(), (1.0 + 0.25) / 4);
  s.cancelUntil(0);
}

TEST(PbtSearch, NegativeGrowthFreezesActivities) {
  MiniSat::Solver s;
  for (int v = 0; v < 3; v++) s.newVar();
  s.var_step_growth = -1;
  s.varBumpActivity(pos(1));
  EXPECT_EQ(s.activity[1], 0.0);
  s.var_step_growth = 1;
  s.varBumpActivity(pos(1));
  EXPECT_EQ(s.activity[1], 1.0);
}

TEST(PbtSearch, AnalyzeFindsTheFirstUipAndMinimises) {
  // Level 1: a. Level 2: b, then c from (~b v c), d from (~a v ~c v d), and
  // the conflict (~c v ~d v ~b). The first UIP is b; c and d resolve away
  // and a stays: the learnt clause is (~b v ~a) with backtrack level 1.
  MiniSat::Solver s;
  for (int v = 0; v < 4; v++) s.newVar();
  Cnf cnf = {{ngt(1), pos(2)}, {ngt(0), ngt(2), pos(3)}, {ngt(2), ngt(3), ngt(1)}};
  addAll(s, cnf);
  s.assume(pos(0));
  ASSERT_EQ(s.propagate(), nullptr);
  s.assume(pos(1));
  Clause* confl = s.propagate();
  ASSERT_NE(confl, nullptr);
  vec<Lit> learnt;
  int bt = -1;
  s.analyze(confl, learnt, bt);
  ASSERT_EQ(learnt.size(), 2);
  EXPECT_EQ(learnt[0], ngt(1));
  EXPECT_EQ(learnt[1], ngt(0));
  EXPECT_EQ(bt, 1);
  for (int v = 0; v < 4; v++) EXPECT_EQ(s.var_mark[v], 0) << v;
}

TEST(PbtSearch, RestartBudgetsAndProgressTable) {
  Cnf cnf = pigeonhole(7);
  MiniSat::Solver s;
  for (int v = 0; v < 8 * 7; v++) s.newVar();
  addAll(s, cnf);
  s.verbosity = 1;
  vec<Lit> none;
  testing::internal::CaptureStdout();
  const bool sat = s.solve(none);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(sat);
  ASSERT_EQ(out.rfind("c ==================================[MINISAT+]==================================\n", 0), 0u);
  EXPECT_NE(out.find("c | Conflicts | Original         | Learnt                           | Progress |\n"),
            std::string::npos);
  EXPECT_NE(out.find("c |           | Clauses Literals |     Max Clauses Literals     LPC |          |\n"),
            std::string::npos);
  // One row per restart: the conflicts before it and the learnt budget.
  std::vector<int> conflicts, budgets;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    int c, nc, nl, mx;
    if (std::sscanf(line.c_str(), "c | %d | %d %d | %d", &c, &nc, &nl, &mx) == 4) {
      conflicts.push_back(c);
      budgets.push_back(mx);
    }
  }
  ASSERT_GE(conflicts.size(), 4u);
  EXPECT_EQ(conflicts[0], 0);
  const double want[3] = {100, 150, 225};
  for (int k = 0; k < 3; k++) {
    int ran = conflicts[k + 1] - conflicts[k];
    EXPECT_GE(ran, want[k]) << "restart " << k;
    EXPECT_LT(ran, want[k] + 10) << "restart " << k;
  }
  // Learnt budget: a third of the problem clauses, then times 1.1.
  const int clauses = 8 + 7 * 28;
  EXPECT_EQ(budgets[0], clauses / 3);
  EXPECT_EQ(budgets[1], (int)((clauses / 3) * 1.1));
  EXPECT_EQ(out.substr(out.size() - 81),
            "c ==============================================================================\n");
  EXPECT_EQ(s.stats.starts, (int64_t)conflicts.size());
  EXPECT_EQ(s.decisionLevel(), 0);
}

TEST(PbtSearch, NothingPrintedAtVerbosityZero) {
  Cnf cnf = pigeonhole(5);
  MiniSat::Solver s;
  for (int v = 0; v < 6 * 5; v++) s.newVar();
  addAll(s, cnf);
  vec<Lit> none;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(s.solve(none));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(PbtSearch, SmallBudgetRunsReduceBeforeDecisions) {
  // Two problem clauses: a learnt budget of 0 from the first restart on, so
  // reduceDB runs often; the answers stay right.
  std::mt19937 rng(99);
  for (int round = 0; round < 30; round++) {
    MiniSat::Solver s;
    const int n = 12;
    for (int v = 0; v < n; v++) s.newVar();
    Cnf cnf = randomCnf(rng, n, 2, 3);
    addAll(s, cnf);
    vec<Lit> none;
    ASSERT_TRUE(s.solve(none));
    expectModel(s, cnf, {});
  }
}

TEST(PbtSearch, FixedInstanceStatistics) {
  // Search statistics on fixed random 3-SAT instances: any change of the
  // heuristics, the restarts or the reduction shows here.
  struct Row {
    unsigned seed;
    int vars, clauses;
    bool sat;
    int64_t conflicts, decisions, starts;
  };
  const Row rows[] = {
      {1, 60, 255, false, 58, 70, 1},
      {2, 60, 240, true, 14, 24, 1},
      {3, 80, 340, true, 122, 166, 2},
      {4, 80, 360, false, 225, 264, 2},
      {5, 120, 500, true, 340, 476, 3},
      {6, 150, 640, true, 529, 694, 4},
      {7, 200, 860, false, 17756, 21227, 12},
  };
  for (const Row& r : rows) {
    std::mt19937 rng(r.seed);
    Cnf cnf;
    for (int i = 0; i < r.clauses; i++) {
      std::vector<Lit> c;
      for (int k = 0; k < 3; k++) c.push_back(mkLit((int)(rng() % (unsigned)r.vars), rng() & 1));
      cnf.push_back(c);
    }
    MiniSat::Solver s;
    for (int v = 0; v < r.vars; v++) s.newVar();
    addAll(s, cnf);
    vec<Lit> none;
    bool sat = s.solve(none);
    EXPECT_EQ(sat, r.sat) << r.seed;
    EXPECT_EQ(s.stats.conflicts, r.conflicts) << r.seed;
    EXPECT_EQ(s.stats.decisions, r.decisions) << r.seed;
    EXPECT_EQ(s.stats.starts, r.starts) << r.seed;
    if (sat) expectModel(s, cnf, {});
  }
}

}  // namespace

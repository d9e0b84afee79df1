// The simplifying engine of both Glucose builds, checked against brute force on
// small random formulas: answers, models extended over eliminated variables,
// failed assumptions, incremental sequences, and the preprocessing steps.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engines/glucose/Glucose.hh"
#include "engines/glucose/Glucose30i.hh"

namespace {

using Cnf = std::vector<std::vector<int>>;  // DIMACS literals over 1..n

template <class S>
struct Eng;
template <>
struct Eng<Glucose::SimpSolver> {
  using Lit = Glucose::Lit;
  static Lit lit(int d) { return Glucose::mkLit(d > 0 ? d : -d, d < 0); }
  static int dimacs(Lit p) { return Glucose::sign(p) ? -Glucose::var(p) : Glucose::var(p); }
  using LitVec = Glucose::vec<Lit>;
  static constexpr Glucose::lbool T = Glucose::l_True, F = Glucose::l_False, U = Glucose::l_Undef;
};
template <>
struct Eng<Glucose30i::SimpSolver> {
  using Lit = Glucose30i::Lit;
  static Lit lit(int d) { return Glucose30i::mkLit(d > 0 ? d : -d, d < 0); }
  static int dimacs(Lit p) { return Glucose30i::sign(p) ? -Glucose30i::var(p) : Glucose30i::var(p); }
  using LitVec = Glucose30i::vec<Lit>;
  static constexpr Glucose30i::lbool T = Glucose30i::l_True, F = Glucose30i::l_False, U = Glucose30i::l_Undef;
};

// Satisfiable under the fixed literals? Brute force over variables 1..n.
bool brute_sat(const Cnf& cnf, int n, const std::vector<int>& fixed = {}) {
  for (unsigned m = 0; m < (1u << n); ++m) {
    auto val = [&](int d) {
      bool t = (m >> ((d > 0 ? d : -d) - 1)) & 1u;
      return d > 0 ? t : !t;
    };
    bool ok = true;
    for (int d : fixed) ok = ok && val(d);
    for (size_t i = 0; ok && i < cnf.size(); ++i) {
      bool sat = false;
      for (int d : cnf[i]) sat = sat || val(d);
      ok = sat;
    }
    if (ok) return true;
  }
  return false;
}

Cnf random_cnf(std::mt19937& rng, int n, int m, int maxlen) {
  Cnf cnf;
  std::uniform_int_distribution<int> var(1, n), len(1, maxlen), coin(0, 1);
  for (int i = 0; i < m; ++i) {
    std::vector<int> c;
    int k = len(rng);
    for (int j = 0; j < k; ++j) c.push_back(coin(rng) ? var(rng) : -var(rng));
    cnf.push_back(c);
  }
  return cnf;
}

template <class S>
class SimpSolverTest : public ::testing::Test {
 protected:
  using E = Eng<S>;

  // Engine with variables 0..n (0 unused, as the adapters do).
  static void make_vars(S& s, int n) {
    while (s.nVars() <= n) s.newVar(false, true);
  }
  static bool add(S& s, const std::vector<int>& c) {
    typename E::LitVec ps;
    for (int d : c) ps.push(E::lit(d));
    return s.addClause_(ps);
  }
  static void assume(S& s, const std::vector<int>& a) {
    s.assumptions.clear();
    for (int d : a) s.assumptions.push(E::lit(d));
  }
  static bool model_satisfies(S& s, const Cnf& cnf) {
    for (const auto& c : cnf) {
      bool sat = false;
      for (int d : c) sat = sat || s.modelValue(E::lit(d)) == E::T;
      if (!sat) return false;
    }
    return true;
  }
  // Checks one answer of s against brute force under the assumptions a.
  static void check_answer(S& s, decltype(E::T) res, const Cnf& cnf, int n, const std::vector<int>& a) {
    bool expect = brute_sat(cnf, n, a);
    ASSERT_EQ(res == E::T, expect);
    if (expect) {
      ASSERT_TRUE(model_satisfies(s, cnf));
      for (int d : a) ASSERT_TRUE(s.modelValue(E::lit(d)) == E::T);
    } else {
      ASSERT_TRUE(res == E::F);
      // The failed assumptions alone already refute the formula.
      std::vector<int> core;
      for (int i = 0; i < s.conflict.size(); ++i) {
        int d = -E::dimacs(s.conflict[i]);
        ASSERT_NE(std::find(a.begin(), a.end(), d), a.end()) << "core literal is no assumption";
        core.push_back(d);
      }
      ASSERT_FALSE(brute_sat(cnf, n, core));
    }
  }
};

using Engines = ::testing::Types<Glucose::SimpSolver, Glucose30i::SimpSolver>;
TYPED_TEST_SUITE(SimpSolverTest, Engines);

TYPED_TEST(SimpSolverTest, DefaultsFromOptions) {
  TypeParam s;
  EXPECT_FALSE(s.use_asymm);
  EXPECT_FALSE(s.use_rcheck);
  EXPECT_TRUE(s.use_elim);
  EXPECT_EQ(s.grow, 0);
  EXPECT_EQ(s.clause_lim, 20);
  EXPECT_EQ(s.subsumption_lim, 1000);
  EXPECT_TRUE(s.simp_enabled);
  EXPECT_FALSE(s.remove_satisfied);
  EXPECT_TRUE(s.ca.extra_clause_field);
}

// Random formulas under several preprocessing settings: the answer matches
// brute force and every model, extended over the eliminated variables,
// satisfies the original clauses.
TYPED_TEST(SimpSolverTest, RandomFormulasMatchBruteForce) {
  using T = TestFixture;
  struct Config {
    bool asymm, rcheck;
    int grow, cl_lim;
    double gc_frac;
  };
  const Config configs[] = {
      {false, false, 0, 20, 0.5},
      {true, false, 0, 20, 0.5},
      {false, true, 2, -1, 0.5},
      {true, true, 5, 3, 1e-9},  // collections inside the elimination loop
  };
  std::mt19937 rng(12345);
  int eliminated_total = 0;
  for (const Config& cfg : configs) {
    for (int round = 0; round < 120; ++round) {
      int n = 3 + round % 8;
      Cnf cnf = random_cnf(rng, n, n + round % (2 * n), 3);
      TypeParam s;
      s.use_asymm = cfg.asymm;
      s.use_rcheck = cfg.rcheck;
      s.grow = cfg.grow;
      s.clause_lim = cfg.cl_lim;
      s.simp_garbage_frac = cfg.gc_frac;
      T::make_vars(s, n);
      for (const auto& c : cnf) T::add(s, c);
      auto res = s.solve_(true, round % 2 == 0);
      T::check_answer(s, res, cnf, n, {});
      for (int v = 1; v <= n; ++v) eliminated_total += s.eliminated[v];
    }
  }
  EXPECT_GT(eliminated_total, 300);  // elimination really took place
}

// Assumptions: frozen during the call's preprocessing (never eliminated),
// unfrozen afterwards; failed assumptions form a core.
TYPED_TEST(SimpSolverTest, AssumptionsSurvivePreprocessingAndGiveCores) {
  using T = TestFixture;
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> coin(0, 1);
  int unsat_seen = 0;
  for (int round = 0; round < 200; ++round) {
    int n = 4 + round % 6;
    Cnf cnf = random_cnf(rng, n, n * 2 + round % 5, 3);
    TypeParam s;
    T::make_vars(s, n);
    for (const auto& c : cnf) T::add(s, c);
    std::vector<int> a;
    for (int v = 1; v <= n; ++v)
      if (coin(rng) && coin(rng)) a.push_back(coin(rng) ? v : -v);
    T::assume(s, a);
    auto res = s.solve_(true, false);
    for (int d : a) {
      int v = d > 0 ? d : -d;
      EXPECT_FALSE(s.eliminated[v]);
      EXPECT_FALSE(s.frozen[v]);
      // Unfrozen again, an open variable is a candidate of the next pass.
      if (s.okay() && s.value(v) == TestFixture::E::U) {
        EXPECT_TRUE(s.elim_heap.inHeap(v));
      }
    }
    T::check_answer(s, res, cnf, n, a);
    if (res == TestFixture::E::F && s.conflict.size() > 0) ++unsat_seen;
  }
  EXPECT_GT(unsat_seen, 10);
}

// Clauses arrive in batches; each batch is followed by calls with random
// assumptions. Later clauses only use variables that are still there, as the
// adapters guarantee by freezing. Answers match a fresh brute-force solve.
TYPED_TEST(SimpSolverTest, IncrementalSequencesMatchFreshSolve) {
  using T = TestFixture;
  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> coin(0, 1);
  for (int round = 0; round < 60; ++round) {
    int n = 5 + round % 6;
    TypeParam s;
    T::make_vars(s, n);
    Cnf all;
    bool simp = round % 3 != 0;
    for (int batch = 0; batch < 4; ++batch) {
      for (auto& c : random_cnf(rng, n, n, 3)) {
        bool uses_eliminated = false;
        for (int d : c) uses_eliminated = uses_eliminated || s.eliminated[d > 0 ? d : -d];
        if (uses_eliminated) continue;
        all.push_back(c);
        T::add(s, c);
      }
      for (int call = 0; call < 3; ++call) {
        std::vector<int> a;
        for (int v = 1; v <= n; ++v)
          if (!s.eliminated[v] && coin(rng) && coin(rng) && coin(rng)) a.push_back(coin(rng) ? v : -v);
        T::assume(s, a);
        auto res = s.solve_(simp, false);
        T::check_answer(s, res, all, n, a);
      }
    }
  }
}

// {v, a} and {-v, b}: one resolvent {a, b}; v is eliminated, the clause of the
// smaller side (pos, on a tie) and the unit record of -v are stored, and the
// model extension sets v from a.
TYPED_TEST(SimpSolverTest, EliminationRecordsAndModelExtension) {
  using T = TestFixture;
  using E = typename TestFixture::E;
  TypeParam s;
  T::make_vars(s, 3);
  const int v = 1, a = 2, b = 3;
  s.frozen[0] = s.frozen[a] = s.frozen[b] = 1;
  T::add(s, {a, v});
  T::add(s, {-v, b});
  ASSERT_TRUE(s.eliminate(false));
  ASSERT_TRUE(s.eliminated[v]);
  ASSERT_FALSE(s.decision[v]);
  std::vector<uint32_t> expect = {(uint32_t)E::lit(v).x, (uint32_t)E::lit(a).x, 2, (uint32_t)E::lit(-v).x, 1};
  ASSERT_EQ(s.elim_clauses.size(), (int)expect.size());
  for (int i = 0; i < s.elim_clauses.size(); ++i) EXPECT_EQ(s.elim_clauses[i], expect[i]);
  ASSERT_EQ(s.nClauses(), 1);  // the resolvent {a, b}

  T::assume(s, {-a});
  ASSERT_TRUE(s.solve_(false, false) == E::T);
  EXPECT_TRUE(s.modelValue(E::lit(v)) == E::T);
  EXPECT_TRUE(s.modelValue(E::lit(b)) == E::T);
  T::assume(s, {a, -b});
  ASSERT_TRUE(s.solve_(false, false) == E::T);
  EXPECT_TRUE(s.modelValue(E::lit(v)) == E::F);
}

TYPED_TEST(SimpSolverTest, EliminationLimits) {
  using T = TestFixture;
  // v occurs with two long clauses: the resolvent has 22 literals.
  auto build = [](TypeParam& s) {
    T::make_vars(s, 23);
    std::vector<int> p = {1}, q = {-1};
    for (int i = 2; i <= 12; ++i) p.push_back(i);
    for (int i = 13; i <= 23; ++i) q.push_back(i);
    for (int i = 2; i <= 23; ++i) s.frozen[i] = 1;
    T::add(s, p);
    T::add(s, q);
  };
  TypeParam limited;
  build(limited);
  ASSERT_TRUE(limited.eliminate(false));
  EXPECT_FALSE(limited.eliminated[1]);
  TypeParam unlimited;
  unlimited.clause_lim = -1;
  build(unlimited);
  ASSERT_TRUE(unlimited.eliminate(false));
  EXPECT_TRUE(unlimited.eliminated[1]);

  // Three clauses with v and two with -v give six resolvents: more than the
  // five clauses they replace, unless the step may grow by one.
  for (int grow : {0, 1}) {
    TypeParam g;
    g.grow = grow;
    T::make_vars(g, 6);
    for (int i = 2; i <= 6; ++i) g.frozen[i] = 1;
    g.frozen[0] = 1;
    T::add(g, {1, 2});
    T::add(g, {1, 3});
    T::add(g, {1, 4});
    T::add(g, {-1, 5});
    T::add(g, {-1, 6});
    ASSERT_TRUE(g.eliminate(false));
    EXPECT_EQ(g.eliminated[1], grow == 1);
  }

  // Frozen variables stay; a tautological pair produces no clause.
  TypeParam s;
  T::make_vars(s, 3);
  s.frozen[1] = 1;
  T::add(s, {1, 2});
  T::add(s, {-1, 3});
  ASSERT_TRUE(s.eliminate(false));
  EXPECT_FALSE(s.eliminated[1]);
  TypeParam t;
  T::make_vars(t, 2);
  T::add(t, {1, 2});
  T::add(t, {-1, -2});
  t.frozen[2] = 1;
  ASSERT_TRUE(t.eliminate(false));
  EXPECT_TRUE(t.eliminated[1]);
  EXPECT_EQ(t.nClauses(), 0);
}

TYPED_TEST(SimpSolverTest, SubsumptionAndStrengthening) {
  using T = TestFixture;
  using E = typename TestFixture::E;
  TypeParam s;
  s.use_elim = false;
  T::make_vars(s, 4);
  T::add(s, {1, 2});
  T::add(s, {1, 2, 3});     // subsumed
  T::add(s, {-1, 2, 4});    // strengthened to {2, 4}
  T::add(s, {3, 4});
  ASSERT_TRUE(s.eliminate(false));
  ASSERT_EQ(s.nClauses(), 3);
  bool found_24 = false;
  for (int i = 0; i < s.clauses.size(); ++i) {
    const auto& c = s.ca[s.clauses[i]];
    if (c.size() == 2 && ((c[0] == E::lit(2) && c[1] == E::lit(4)) || (c[0] == E::lit(4) && c[1] == E::lit(2))))
      found_24 = true;
    EXPECT_NE(c.size(), 3);
  }
  EXPECT_TRUE(found_24);

  // A unit at level 0 subsumes and strengthens through the trail.
  TypeParam u;
  u.use_elim = false;
  T::make_vars(u, 3);
  T::add(u, {1, 2, 3});
  T::add(u, {-1, 2, 3});
  T::add(u, {1});
  ASSERT_TRUE(u.eliminate(false));
  ASSERT_EQ(u.nClauses(), 1);
  EXPECT_EQ(u.ca[u.clauses[0]].size(), 2);

  // Strengthening down to a conflict makes the formula unsatisfiable.
  TypeParam w;
  w.use_elim = false;
  T::make_vars(w, 2);
  T::add(w, {1, 2});
  T::add(w, {-1, 2});
  T::add(w, {1, -2});
  T::add(w, {-1, -2});
  EXPECT_FALSE(w.eliminate(false));
  EXPECT_FALSE(w.okay());
  EXPECT_TRUE(w.solve_(false, false) == E::F);
}

// After eliminate(true) the engine is a plain solver again: clauses may be
// added (over surviving variables) and answers stay right.
TYPED_TEST(SimpSolverTest, TurnOffKeepsWorking) {
  using T = TestFixture;
  std::mt19937 rng(99);
  for (int round = 0; round < 40; ++round) {
    int n = 6 + round % 4;
    TypeParam s;
    T::make_vars(s, n);
    Cnf cnf = random_cnf(rng, n, n * 2, 3);
    for (const auto& c : cnf) T::add(s, c);
    if (!s.eliminate(true)) {
      EXPECT_FALSE(brute_sat(cnf, n));
      continue;
    }
    EXPECT_FALSE(s.simp_enabled);
    EXPECT_TRUE(s.remove_satisfied);
    EXPECT_FALSE(s.ca.extra_clause_field);
    for (auto& c : random_cnf(rng, n, n, 3)) {
      bool uses_eliminated = false;
      for (int d : c) uses_eliminated = uses_eliminated || s.eliminated[d > 0 ? d : -d];
      if (uses_eliminated) continue;
      cnf.push_back(c);
      T::add(s, c);
    }
    int extra = s.newVar(false, true);  // variables can still be created
    EXPECT_EQ(extra, n + 1);
    auto res = s.solve_(true, false);
    T::check_answer(s, res, cnf, n, {});
  }
}

TYPED_TEST(SimpSolverTest, ImpliedAndRedundancyCheck) {
  using T = TestFixture;
  using E = typename TestFixture::E;
  TypeParam s;
  T::make_vars(s, 3);
  T::add(s, {1, 2});
  T::add(s, {-2, 3});
  typename E::LitVec c;
  c.push(E::lit(1));
  c.push(E::lit(3));
  EXPECT_TRUE(s.implied(c));  // {1, 3} follows by resolution
  EXPECT_EQ(s.decisionLevel(), 0);
  T::add(s, {3});
  typename E::LitVec d;
  d.push(E::lit(3));
  d.push(E::lit(2));
  EXPECT_FALSE(s.implied(d));  // a literal already true at level 0

  TypeParam r;
  r.use_rcheck = true;
  T::make_vars(r, 3);
  T::add(r, {1, 2});
  T::add(r, {-2, 3});
  T::add(r, {1, 3});  // implied: not added
  EXPECT_EQ(r.nClauses(), 2);
}

TYPED_TEST(SimpSolverTest, ClauseQueueWrapsAndGrows) {
  typename TypeParam::ClauseQueue q;
  EXPECT_EQ(q.size(), 0);
  std::vector<uint32_t> ref;
  uint32_t next = 0;
  std::mt19937 rng(5);
  for (int step = 0; step < 500; ++step) {
    if (ref.empty() || rng() % 3 != 0) {
      q.insert(next);
      ref.push_back(next++);
    } else {
      ASSERT_EQ(q.peek(), ref.front());
      q.pop();
      ref.erase(ref.begin());
    }
    ASSERT_EQ(q.size(), (int)ref.size());
    ASSERT_GT(q.buf.size(), q.size());
    for (size_t i = 0; i < ref.size(); ++i) ASSERT_EQ(q[(int)i], ref[i]);
  }
  q.clear(true);
  EXPECT_EQ(q.size(), 0);
  EXPECT_EQ(q.buf.size(), 1);
}

}  // namespace

namespace {

// The incremental build treats every variable that has been an assumption as a
// selector for the rest of the engine's life: conflict analysis no longer bumps
// it, even in later calls without assumptions. The plain build bumps it.
template <class S, class LitVec, class MkLit>
double selector_activity_after_conflicts(MkLit mk) {
  S s;
  while (s.nVars() < 4) s.newVar(false, true);
  s.assumptions.push(mk(1, false));
  s.solve_();  // variable 1 has now been an assumption
  s.assumptions.clear();
  int signs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (auto& sg : signs) {
    LitVec ps;
    ps.push(mk(1, true));
    ps.push(mk(2, sg[0] != 0));
    ps.push(mk(3, sg[1] != 0));
    s.addClause_(ps);
  }
  s.solve_();
  EXPECT_GT(s.conflicts, 0u);
  return s.activity[1];
}

TEST(IncrementalBuild, AssumedVariablesStaySelectors) {
  double incr = selector_activity_after_conflicts<Glucose30i::Solver, Glucose30i::vec<Glucose30i::Lit>>(
      [](int v, bool neg) { return Glucose30i::mkLit(v, neg); });
  EXPECT_EQ(incr, 0.0);
  double plain = selector_activity_after_conflicts<Glucose::Solver, Glucose::vec<Glucose::Lit>>(
      [](int v, bool neg) { return Glucose::mkLit(v, neg); });
  EXPECT_GT(plain, 0.0);
}

}  // namespace

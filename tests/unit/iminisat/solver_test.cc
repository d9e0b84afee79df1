// Behaviour both MiniSat-family engines share, as typed tests over IMinisat
// and MinisatGH, then what only IMinisat does (incremental mode, LBD
// schedules).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "cnf_util.hh"
#include "engines.hh"

using cnf_util::Formula;

namespace {

struct Setting {
  const char* name;
  int ccmin_mode;
  int phase_saving;
  double random_var_freq;
  bool random_polarity;
  bool mode;          // IMinisat: incremental mode; MinisatGH: Luby restarts
  uint8_t user_phase;  // byte of the polarity given to every new variable
};

const Setting kSettings[] = {
    {"default", 2, 2, 0.0, false, true, 2},
    {"basic-min-limited-phase", 1, 1, 0.0, false, true, 2},
    {"no-min-no-phase-random", 0, 0, 0.3, true, true, 2},
    {"mode-off", 2, 2, 0.0, false, false, 2},
    {"user-polarity-true", 2, 2, 0.05, false, true, 1},
    {"user-polarity-false", 1, 2, 0.0, false, false, 0},
};

template <class S>
void apply(S& s, const Setting& st) {
  s.ccmin_mode = st.ccmin_mode;
  s.phase_saving = st.phase_saving;
  s.random_var_freq = st.random_var_freq;
  s.random_polarity = st.random_polarity;
  mode_flag(s) = st.mode;
}

template <class E, class S>
void ensure_vars(S& s, int n, typename E::lbool upol) {
  while (s.nVars() < n) s.newVar(upol, true);
}
template <class E, class S>
void ensure_vars(S& s, int n) {
  ensure_vars<E>(s, n, E::Undef());
}

template <class E, class S>
bool add_clause(S& s, const cnf_util::Clause& c) {
  s.add_buffer.clear();
  for (int l : c) s.add_buffer.push(E::lit(l));
  return s.addClause_(s.add_buffer);
}

template <class E, class S>
uint32_t model_bits(const S& s, int n) {
  uint32_t a = 0;
  for (int v = 0; v < n; v++)
    if (s.model[v] == E::True()) a |= 1u << v;
  return a;
}

// Checks one answer of s on formula f (n variables) under assumptions.
template <class E, class S>
void check_answer(const S& s, typename E::lbool res, const Formula& f, int n, const std::vector<int>& assumps) {
  if (res == E::True()) {
    ASSERT_EQ(s.model.size(), s.nVars());
    uint32_t a = model_bits<E>(s, n);
    ASSERT_TRUE(cnf_util::satisfies(f, a));
    for (int l : assumps) ASSERT_TRUE(cnf_util::lit_true(l, a)) << "assumption violated";
    ASSERT_EQ(s.conflict.size(), 0);
  } else {
    ASSERT_TRUE(res == E::False());
    ASSERT_FALSE(cnf_util::brute_sat(f, n, assumps));
    // The core: negations of assumptions that alone refute the formula.
    std::vector<int> core;
    for (int i = 0; i < s.conflict.size(); i++) {
      int neg = E::code(~s.conflict[i]);
      ASSERT_NE(std::find(assumps.begin(), assumps.end(), neg), assumps.end()) << "core literal not assumed";
      core.push_back(neg);
    }
    ASSERT_FALSE(cnf_util::brute_sat(f, n, core));
    if (core.empty()) {
      ASSERT_FALSE(s.ok);
    }
    ASSERT_EQ(s.model.size(), 0);
  }
}

template <class E>
bool model_satisfies(const typename E::Solver& s, const Formula& f) {
  for (auto& c : f) {
    bool sat = false;
    for (int l : c) sat = sat || (s.model[l >> 1] ^ (bool)(l & 1)) == E::True();
    if (!sat) return false;
  }
  return true;
}

std::string read_file(FILE* f) {
  std::rewind(f);
  std::string out;
  int ch;
  while ((ch = std::fgetc(f)) != EOF) out.push_back((char)ch);
  return out;
}

template <class E>
class EngineSolver : public ::testing::Test {};
TYPED_TEST_SUITE(EngineSolver, MinisatEngines, MinisatEngineNames);

// Random formulas in two batches with calls in between, under every setting.
// The preprocessing engine keeps every variable frozen (assumptions may name
// any of them) and preprocesses after each batch.
template <class E, class S>
void random_calls_all_settings() {
  for (const Setting& st : kSettings) {
    SCOPED_TRACE(st.name);
    std::mt19937 rng(1234);
    for (int round = 0; round < 70; round++) {
      const int n = 3 + (int)(rng() % 10);
      const int m = 2 + (int)(rng() % (4 * n));
      Formula f = cnf_util::random_formula(rng, n, m, 1, 4);
      S s;
      apply(s, st);
      ensure_vars<E>(s, n, E::byte(st.user_phase));
      if constexpr (std::is_same_v<S, typename E::SimpSolver>)
        for (int v = 0; v < n; v++) s.setFrozen(v, true);
      Formula added;
      size_t half = f.size() / 2;
      for (int batch = 0; batch < 2; batch++) {
        size_t from = batch == 0 ? 0 : half, to = batch == 0 ? half : f.size();
        for (size_t i = from; i < to; i++) {
          add_clause<E>(s, f[i]);
          added.push_back(f[i]);
        }
        constexpr bool simp = std::is_same_v<S, typename E::SimpSolver>;
        if constexpr (simp) s.eliminate(false);
        for (int call = 0; call < 3; call++) {
          std::vector<int> assumps;
          int k = (int)(rng() % 5);
          s.assumptions.clear();
          for (int i = 0; i < k; i++) {
            int l = 2 * (int)(rng() % n) + (int)(rng() % 2);
            assumps.push_back(l);
            s.assumptions.push(E::lit(l));
          }
          typename E::lbool res;
          if constexpr (simp)
            res = s.solve_(false, false);
          else
            res = s.solve_();
          ASSERT_NO_FATAL_FAILURE((check_answer<E>(s, res, added, n, assumps))) << "round " << round;
          ASSERT_EQ(mode_flag(s), st.mode);  // restored after the call
          ASSERT_EQ(s.decisionLevel(), 0);
        }
      }
    }
  }
}

TYPED_TEST(EngineSolver, RandomFormulasUnderAssumptionsAllSettings) {
  random_calls_all_settings<TypeParam, typename TypeParam::Solver>();
  random_calls_all_settings<TypeParam, typename TypeParam::SimpSolver>();
}

// Enough conflicts to go through restarts, reductions and compactions;
// satisfiable answers are checked, unsatisfiable ones must agree between two
// settings.
TYPED_TEST(EngineSolver, HarderFormulasAgreeAcrossSettings) {
  using E = TypeParam;
  std::mt19937 rng(99);
  uint64_t total_conflicts = 0;
  for (int inst = 0; inst < 6; inst++) {
    const int n = 150;
    Formula f = cnf_util::random_3sat(rng, n, 640);
    typename E::lbool answers[2];
    for (int k = 0; k < 2; k++) {
      typename E::Solver s;
      apply(s, kSettings[k == 0 ? 0 : 2]);
      if (!E::incremental_engine && inst >= 3) mode_flag(s) = false;  // geometric restarts
      s.garbage_frac = 0.05;  // compact often
      ensure_vars<E>(s, n);
      for (auto& c : f) add_clause<E>(s, c);
      // Assumptions keep IMinisat's incremental mode on for half of the calls.
      if (inst % 2 == 1) s.assumptions.push(E::lit(f[0][0]));
      auto res = s.solve_();
      answers[k] = res;
      total_conflicts += s.conflicts;
      if (res == E::True()) {
        ASSERT_TRUE(model_satisfies<E>(s, f));
      }
      if constexpr (E::incremental_engine) {
        // Decay schedule: +0.01 every 5000 conflicts up to 0.95.
        double expect = 0.8;
        for (uint64_t c = 5000; c <= s.conflicts && expect < 0.95; c += 5000) expect += 0.01;
        EXPECT_NEAR(s.var_decay, expect, 1e-9);
        if (s.conflicts >= 2100) {
          EXPECT_GE(s.reduce_interval, 2300);
        }
      } else {
        EXPECT_DOUBLE_EQ(s.var_decay, 0.95);  // no decay schedule
        EXPECT_GE(s.search_calls, 2u);
      }
      for (int i = 0; i < s.learnts.size(); i++) {
        const auto& c = s.arena[s.learnts[i]];
        ASSERT_NE(c.mark(), 1u);
        ASSERT_GE(c.size(), 2);
      }
    }
    EXPECT_TRUE(answers[0] == answers[1]) << "instance " << inst;
  }
  EXPECT_GT(total_conflicts, 5000u);
}

TYPED_TEST(EngineSolver, PigeonholeIsUnsatisfiableWithAndWithoutMinimisation) {
  using E = TypeParam;
  for (int mode = 0; mode <= 2; mode++) {
    int n;
    Formula f = cnf_util::pigeonhole(7, &n);
    typename E::Solver s;
    s.ccmin_mode = mode;
    ensure_vars<E>(s, n);
    for (auto& c : f) add_clause<E>(s, c);
    EXPECT_TRUE(s.solve_() == E::False());
    EXPECT_FALSE(s.ok);
    if (mode == 0) EXPECT_EQ(s.analyzed_literals, s.learnt_literals_total);
    else EXPECT_GT(s.analyzed_literals, s.learnt_literals_total);
    EXPECT_TRUE(s.solve_() == E::False());  // stays unsatisfiable
  }
}

TYPED_TEST(EngineSolver, ConflictAndPropagationLimitsLeaveSolverUsable) {
  using E = TypeParam;
  int n;
  Formula f = cnf_util::pigeonhole(8, &n);
  typename E::Solver s;
  ensure_vars<E>(s, n);
  for (auto& c : f) add_clause<E>(s, c);
  s.conflict_limit = (int64_t)s.conflicts + 100;
  auto res = s.solve_();
  EXPECT_TRUE(res == E::Undef());
  EXPECT_GE(s.conflicts, 100u);
  EXPECT_EQ(s.model.size(), 0);
  EXPECT_EQ(s.conflict.size(), 0);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.decisionLevel(), 0);

  // A limit already reached: IMinisat still runs one search up to its first
  // restart; MinisatGH stops before its first decision.
  s.conflict_limit = (int64_t)s.conflicts;
  uint64_t before = s.conflicts;
  EXPECT_TRUE(s.solve_() == E::Undef());
  if (E::incremental_engine)
    EXPECT_GE(s.conflicts, before + 1);
  else
    EXPECT_EQ(s.conflicts, before);
  EXPECT_EQ(s.decisionLevel(), 0);

  s.conflict_limit = -1;
  s.propagation_limit = (int64_t)s.propagations + 500;
  EXPECT_TRUE(s.solve_() == E::Undef());
  EXPECT_GE(s.propagations, (uint64_t)s.propagation_limit);
  EXPECT_EQ(s.decisionLevel(), 0);

  s.propagation_limit = -1;
  EXPECT_TRUE(s.solve_() == E::False());
}

TYPED_TEST(EngineSolver, AddClauseEdgeCases) {
  using E = TypeParam;
  typename E::Solver s;
  ensure_vars<E>(s, 4);
  EXPECT_TRUE(add_clause<E>(s, {0, 1, 4}));  // x0 or not x0: tautology
  EXPECT_EQ(s.clauses.size(), 0);
  EXPECT_TRUE(add_clause<E>(s, {2}));  // unit: assigned and propagated at once
  EXPECT_TRUE(s.value(1) == E::True());
  EXPECT_TRUE(add_clause<E>(s, {2, 6}));  // satisfied at level 0
  EXPECT_EQ(s.clauses.size(), 0);
  EXPECT_TRUE(add_clause<E>(s, {3, 4, 4, 6}));  // false and repeated literals dropped
  ASSERT_EQ(s.clauses.size(), 1);
  EXPECT_EQ(s.arena[s.clauses[0]].size(), 2);
  EXPECT_TRUE(add_clause<E>(s, {5}));  // propagates x3 true
  EXPECT_TRUE(s.value(3) == E::True());
  EXPECT_FALSE(add_clause<E>(s, {3, 7}));  // all literals false
  EXPECT_FALSE(s.ok);
  EXPECT_FALSE(add_clause<E>(s, {0}));
  EXPECT_TRUE(s.solve_() == E::False());

  typename E::Solver t;
  ensure_vars<E>(t, 3);
  add_clause<E>(t, {2, 4});
  add_clause<E>(t, {2, 5});
  EXPECT_FALSE(add_clause<E>(t, {3}));  // the unit propagates into a conflict
  EXPECT_FALSE(t.ok);

  typename E::Solver u;
  ensure_vars<E>(u, 1);
  EXPECT_FALSE(add_clause<E>(u, {}));  // the empty clause
  EXPECT_FALSE(u.ok);
}

TYPED_TEST(EngineSolver, AssumptionsAndPolarity) {
  using E = TypeParam;
  typename E::Solver s;
  ensure_vars<E>(s, 4, E::False());  // decided true first
  add_clause<E>(s, {3});              // x1 false at level 0
  add_clause<E>(s, {5, 7});           // not x2 or not x3
  s.assumptions.push(E::mk(1));
  s.assumptions.push(E::mk(0));
  EXPECT_TRUE(s.solve_() == E::False());
  ASSERT_EQ(s.conflict.size(), 1);
  EXPECT_EQ(s.conflict[0], E::mk(1, true));
  EXPECT_TRUE(s.ok);

  // A true assumption costs an empty level; free variables come out true.
  s.assumptions.clear();
  s.assumptions.push(E::mk(1, true));
  s.assumptions.push(E::mk(1, true));
  EXPECT_TRUE(s.solve_() == E::True());
  EXPECT_TRUE(s.model[0] == E::True());

  // The user polarity l_True decides a variable false.
  s.user_phase[0] = E::True();
  s.assumptions.clear();
  EXPECT_TRUE(s.solve_() == E::True());
  EXPECT_TRUE(s.model[0] == E::False());

  // Two failing assumptions: the core names only the one used.
  s.assumptions.clear();
  s.assumptions.push(E::mk(0));
  s.assumptions.push(E::mk(2));
  s.assumptions.push(E::mk(3));
  EXPECT_TRUE(s.solve_() == E::False());
  std::vector<int> core;
  for (int i = 0; i < s.conflict.size(); i++) core.push_back(E::code(s.conflict[i]));
  std::sort(core.begin(), core.end());
  EXPECT_EQ(core, (std::vector<int>{5, 7}));
  EXPECT_TRUE(s.ok);
}

TYPED_TEST(EngineSolver, ReleasedVariableIsReusedAfterSimplify) {
  using E = TypeParam;
  typename E::Solver s;
  ensure_vars<E>(s, 3);
  add_clause<E>(s, {0, 2});
  s.releaseVar(E::mk(2));
  EXPECT_TRUE(s.value(2) == E::True());
  s.simplify_budget = 0;
  EXPECT_TRUE(s.simplify());
  EXPECT_EQ(s.reusable_vars.size(), 1);
  EXPECT_EQ(s.trail.size(), 0);
  EXPECT_EQ(s.newVar(E::Undef(), true), 2);
  EXPECT_TRUE(s.value(2) == E::Undef());
  EXPECT_EQ(s.nVars(), 3);
  EXPECT_TRUE(s.solve_() == E::True());
}

// Repeated true assumptions open empty levels, so decision levels can pass
// the number of variables; conflicts there are still analysed.
TYPED_TEST(EngineSolver, DecisionLevelsBeyondTheVariableCount) {
  using E = TypeParam;
  typename E::Solver s;
  ensure_vars<E>(s, 4);
  add_clause<E>(s, {2, 4});  // b or c
  add_clause<E>(s, {2, 5});  // b or not c
  add_clause<E>(s, {3, 6});  // not b or d
  for (int i = 0; i < 40; i++) s.assumptions.push(E::mk(0));
  s.user_phase[1] = E::True();  // decide b false first: conflict far above level 4
  EXPECT_TRUE(s.solve_() == E::True());
  EXPECT_TRUE(s.model[1] == E::True());
  EXPECT_TRUE(s.model[3] == E::True());
  EXPECT_GE(s.conflicts, 1u);
}

TYPED_TEST(EngineSolver, DimacsDump) {
  using E = TypeParam;
  typename E::Solver s;
  ensure_vars<E>(s, 6);
  add_clause<E>(s, {2});         // x1 true
  add_clause<E>(s, {3, 8, 10});  // not x1 or x4 or x5: x1 dropped
  add_clause<E>(s, {2, 6});      // satisfied
  add_clause<E>(s, {10, 1, 9});  // x5 or not x0 or not x4
  if constexpr (E::incremental_engine) s.incremental = false;
  typename E::template vec<typename E::Lit> assumps;
  assumps.push(E::mk(3, true));  // only in the assumptions
  FILE* f = std::tmpfile();
  s.toDimacs(f, assumps);
  EXPECT_EQ(read_file(f), "p cnf 4 3\n-4 0\n1 2 0\n-3 -1 2 0\n");
  std::fclose(f);

  typename E::Solver t;
  ensure_vars<E>(t, 1);
  add_clause<E>(t, {0});
  add_clause<E>(t, {1});  // contradicts the unit
  typename E::template vec<typename E::Lit> none;
  f = std::tmpfile();
  t.toDimacs(f, none);
  EXPECT_EQ(read_file(f), "p cnf 1 2\n1 0\n-1 0\n");
  std::fclose(f);
}

template <class E>
class EngineSolverDeathTest : public ::testing::Test {};
TYPED_TEST_SUITE(EngineSolverDeathTest, MinisatEngines, MinisatEngineNames);

TYPED_TEST(EngineSolverDeathTest, DimacsToUnwritableFile) {
  using E = TypeParam;
  typename E::Solver s;
  typename E::template vec<typename E::Lit> none;
  EXPECT_EXIT(s.toDimacs("/nonexistent-dir/x.cnf", none), testing::ExitedWithCode(1),
              "could not open file /nonexistent-dir/x.cnf");
}

TYPED_TEST(EngineSolver, DimacsToNamedFileIsWritten) {
  using E = TypeParam;
  typename E::Solver s;
  ensure_vars<E>(s, 2);
  add_clause<E>(s, {0, 3});
  typename E::template vec<typename E::Lit> none;
  std::string path = ::testing::TempDir() + "tv_dimacs_" + E::name + ".cnf";
  s.toDimacs(path.c_str(), none);
  FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_file(f), "p cnf 2 1\n1 -2 0\n");
  std::fclose(f);
  std::remove(path.c_str());
}

TYPED_TEST(EngineSolver, StatsAndSystemUtilities) {
  using E = TypeParam;
  typename E::Solver s;
  testing::internal::CaptureStdout();
  s.printStats();  // zero counters must not divide by zero
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("restarts              : 0\n"), std::string::npos);
  EXPECT_NE(out.find("(0.00 % random)"), std::string::npos);
  EXPECT_NE(out.find("CPU time              : "), std::string::npos);

  EXPECT_GT(E::memUsedPeak(), 0.0);
  EXPECT_GT(E::memUsed(), 0.0);
  rlimit before_cpu, before_as, after_cpu, after_as;
  getrlimit(RLIMIT_CPU, &before_cpu);
  getrlimit(RLIMIT_AS, &before_as);
  testing::internal::CaptureStdout();
  E::limitTime(0);
  E::limitMemory(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  getrlimit(RLIMIT_CPU, &after_cpu);
  getrlimit(RLIMIT_AS, &after_as);
  EXPECT_EQ(before_cpu.rlim_cur, after_cpu.rlim_cur);
  EXPECT_EQ(before_as.rlim_cur, after_as.rlim_cur);
}

// The search table: a row every adjustment interval; Lit/Cl is 0 while there
// is no learnt clause.
TYPED_TEST(EngineSolver, SearchTableWithoutLearntClauses) {
  using E = TypeParam;
  typename E::Solver s;
  s.verbosity = 1;
  s.report_countdown = 1;
  s.learnt_limit = 10;
  s.report_interval = 100;
  testing::internal::CaptureStdout();
  s.countConflictForReport();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "|         0 |       0        0        0 |       11        0      0 |  0.000 % |\n");
  EXPECT_EQ(s.report_countdown, 150);
}

// ------------------------------------------------------------ SimpSolver

template <class E>
class EngineSimpSolver : public ::testing::Test {};
TYPED_TEST_SUITE(EngineSimpSolver, MinisatEngines, MinisatEngineNames);

TYPED_TEST(EngineSimpSolver, EliminationKeepsAnswersAndExtendsModels) {
  using E = TypeParam;
  std::mt19937 rng(4242);
  for (int round = 0; round < 160; round++) {
    const int n = 3 + (int)(rng() % 11);
    const int m = 2 + (int)(rng() % (4 * n));
    Formula f = cnf_util::random_formula(rng, n, m, 1, 4);
    typename E::SimpSolver s;
    s.use_asymm = round % 3 == 0;
    s.use_rcheck = round % 5 == 0;
    if (round % 7 == 0) s.clause_lim = -1;
    ensure_vars<E>(s, n, E::False());
    for (auto& c : f) add_clause<E>(s, c);

    // Variables used in assumptions later are frozen before preprocessing.
    std::vector<int> assumps;
    s.assumptions.clear();
    for (int i = 0; i < 2; i++) {
      int l = 2 * (int)(rng() % n) + (int)(rng() % 2);
      assumps.push_back(l);
      s.frozen[l >> 1] = 1;
    }
    const bool turn_off = round % 2 == 0;
    bool pre = s.eliminate(turn_off);
    if (cnf_util::brute_sat(f, n)) {
      EXPECT_TRUE(pre) << "round " << round;
    }
    if (pre) {
      EXPECT_EQ(s.simp_enabled, !turn_off);
    }
    for (int v = 0; v < n; v++)
      if (s.frozen[v]) {
        ASSERT_FALSE(s.isEliminated(v));
      }

    for (int call = 0; call < 2; call++) {
      s.assumptions.clear();
      std::vector<int> used;
      if (call == 1)
        for (int l : assumps) {
          s.assumptions.push(E::lit(l));
          used.push_back(l);
        }
      auto res = s.solve_(false, false);
      ASSERT_NO_FATAL_FAILURE((check_answer<E>(s, res, f, n, used))) << "round " << round;
    }
  }
}

TYPED_TEST(EngineSimpSolver, SolveWithSimplificationFreezesAssumptionsForTheCall) {
  using E = TypeParam;
  std::mt19937 rng(77);
  for (int round = 0; round < 80; round++) {
    const int n = 3 + (int)(rng() % 10);
    Formula f = cnf_util::random_formula(rng, n, 2 + (int)(rng() % (3 * n)), 1, 3);
    typename E::SimpSolver s;
    ensure_vars<E>(s, n);
    for (auto& c : f) add_clause<E>(s, c);
    s.frozen[0] = 1;
    std::vector<int> assumps = {2 * (int)(rng() % n) + (int)(rng() % 2)};
    s.assumptions.push(E::lit(assumps[0]));
    auto res = s.solve_(true, false);
    ASSERT_NO_FATAL_FAILURE((check_answer<E>(s, res, f, n, assumps))) << "round " << round;
    EXPECT_EQ(s.frozen[0], 1);  // frozen before: stays frozen
    if ((assumps[0] >> 1) != 0) {
      EXPECT_EQ(s.frozen[assumps[0] >> 1], 0);
    }
  }
}

TYPED_TEST(EngineSimpSolver, EliminatingOneVariable) {
  using E = TypeParam;
  typename E::SimpSolver s;
  ensure_vars<E>(s, 3);
  s.frozen[1] = s.frozen[2] = 1;
  add_clause<E>(s, {0, 2});  // x or a
  add_clause<E>(s, {1, 4});  // not x or b
  EXPECT_TRUE(s.eliminateVar(0));
  EXPECT_TRUE(s.isEliminated(0));
  std::vector<uint32_t> stack(s.elim_stack.data, s.elim_stack.data + s.elim_stack.size());
  EXPECT_EQ(stack, (std::vector<uint32_t>{0, 2, 2, 1, 1}));
  ASSERT_EQ(s.original_clauses, 1u);

  s.assumptions.push(E::mk(1, true));  // a false: x must be true
  EXPECT_TRUE(s.solve_(false, false) == E::True());
  EXPECT_TRUE(s.model[0] == E::True());
  s.assumptions.clear();
  s.assumptions.push(E::mk(1));  // a true: x defaults to false
  EXPECT_TRUE(s.solve_(false, false) == E::True());
  EXPECT_TRUE(s.model[0] == E::False());
}

// A clause whose third literal became true at level 0 is satisfied but not
// by its watched literals; asymmetric branching must leave the assignment alone.
TYPED_TEST(EngineSimpSolver, AsymmetricBranchingKeepsTopLevelFacts) {
  using E = TypeParam;
  typename E::SimpSolver s;
  s.use_asymm = true;
  ensure_vars<E>(s, 4);
  add_clause<E>(s, {0, 2, 4, 6});
  add_clause<E>(s, {4});  // x2 true
  ASSERT_TRUE(s.value(2) == E::True());
  EXPECT_TRUE(s.asymmVar(0));
  EXPECT_TRUE(s.value(2) == E::True());
  EXPECT_EQ(s.decisionLevel(), 0);
  EXPECT_EQ(s.trail.size(), 1);
  EXPECT_TRUE(s.solve_(false, false) == E::True());
  EXPECT_TRUE(s.model[2] == E::True());
}

TYPED_TEST(EngineSimpSolver, SubsumptionAndStrengthening) {
  using E = TypeParam;
  typename E::SimpSolver s;
  s.use_elim = false;
  ensure_vars<E>(s, 4);
  add_clause<E>(s, {0, 2});     // a or b
  add_clause<E>(s, {0, 2});     // duplicate: subsumed
  add_clause<E>(s, {1, 2, 4});  // not a or b or c: becomes b or c
  EXPECT_TRUE(s.eliminate(false));
  EXPECT_EQ(s.original_clauses, 2u);
  bool found = false;
  for (int i = 0; i < s.clauses.size(); i++) {
    const auto& c = s.arena[s.clauses[i]];
    if (c.mark() == 0 && c.size() == 2 && c[0] == E::mk(1) && c[1] == E::mk(2)) found = true;
  }
  EXPECT_TRUE(found);
  // A top-level unit removes the clauses it satisfies.
  add_clause<E>(s, {2});
  EXPECT_TRUE(s.eliminate(true));
  EXPECT_EQ(s.original_clauses, 0u);
  EXPECT_TRUE(s.solve_(false, false) == E::True());
}

// ------------------------------------------------------ IMinisat only

using namespace IMinisat;

TEST(IMinisatSolver, ReduceDBOnEmptyAndCraftedLearntLists) {
  Solver empty;
  empty.reduceDB();  // no learnt clause: nothing to read or remove
  EXPECT_EQ(empty.reduce_interval, 2000);

  Solver s;
  s.garbage_frac = 1e9;  // keep the clause references stable
  ensure_vars<IMinisatEngine>(s, 10);
  auto learnt = [&s](std::vector<int> lits, unsigned lbd, bool prot, float act) {
    vec<Lit> ps;
    for (int l : lits) ps.push(toLit(l));
    ClauseRef cr = s.arena.alloc(ps, true);
    s.arena[cr].setLbd(lbd);
    if (prot) s.arena[cr].setProtect();
    s.arena[cr].setActivity(act);
    s.learnts.push(cr);
    s.attachClause(cr);
    return cr;
  };
  ClauseRef bin = learnt({0, 2}, 2, false, 0);
  ClauseRef worst = learnt({4, 6, 8}, 9, false, 1);
  ClauseRef prot = learnt({4, 6, 10}, 8, true, 1);
  ClauseRef bad = learnt({4, 8, 10}, 8, false, 2);
  ClauseRef good = learnt({6, 8, 10}, 4, false, 5);
  ClauseRef low = learnt({12, 14, 16}, 2, false, 0);
  s.reduceDB();
  std::vector<ClauseRef> left(s.learnts.data, s.learnts.data + s.learnts.size());
  auto has = [&left](ClauseRef c) { return std::find(left.begin(), left.end(), c) != left.end(); };
  // Sorted: worst, prot, bad, good, low, bin; the limit 3 grows by one for
  // the protected clause, so worst, bad and good go.
  EXPECT_FALSE(has(worst));
  EXPECT_FALSE(has(bad));
  EXPECT_FALSE(has(good));
  EXPECT_TRUE(has(prot));
  EXPECT_TRUE(has(low));
  EXPECT_TRUE(has(bin));
  EXPECT_FALSE(s.arena[prot].protect());
  // Middle clause (good, lbd 4) is not <= 3; last clause (bin) is <= 5.
  EXPECT_EQ(s.reduce_interval, 3000);
  EXPECT_EQ(s.learnt_clauses, 3u);
}

// In incremental mode only the two watched literals count as satisfying.
TEST(IMinisatSolver, DimacsDumpInIncrementalMode) {
  Solver t;
  ensure_vars<IMinisatEngine>(t, 3);
  add_clause<IMinisatEngine>(t, {0, 2, 4});
  add_clause<IMinisatEngine>(t, {4});
  t.incremental = true;
  vec<Lit> none;
  FILE* f = std::tmpfile();
  t.toDimacs(f, none);
  EXPECT_EQ(read_file(f), "p cnf 3 1\n1 2 3 0\n");
  std::fclose(f);
}

}  // namespace

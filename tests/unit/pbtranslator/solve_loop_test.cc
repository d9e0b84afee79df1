// The translator's own solve loop: minimising a goal against brute force,
// the first-model command, no goal, the report line of each better model,
// and the debug printers.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "pbt_linear.hh"
#include "pbt_support.hh"
#include "pbtranslator/pb_solver.hh"
#include "pbtranslator/sat_elite.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

// One weighted literal: the coefficient, the variable index, and whether the literal is the
// variable's negation.
struct Term {
  int coef;
  int var;
  bool negated;
};
struct Constr {
  std::vector<Term> terms;
  int ineq;  // -2 "<", -1 "<=", 0 "=", 1 ">=", 2 ">"
  int rhs;
};
struct Problem {
  int nvars;
  std::vector<Constr> constrs;
  std::vector<Term> goal;
  bool has_goal;
};

// A term counts when its variable's bit in a differs from negated. For terms 2*x0 and 3*~x1 with a
// = 1: x0 is true and adds 2, x1 is false so ~x1 adds 3, giving a sum of 5.
bool holds(const Constr& c, uint32_t a) {
  long long sum = 0;
  for (const Term& t : c.terms) sum += ((((a >> t.var) & 1) != 0) != t.negated) ? t.coef : 0;
  switch (c.ineq) {
    case -2:
      return sum < c.rhs;
    case -1:
      return sum <= c.rhs;
    case 0:
      return sum == c.rhs;
    case 1:
      return sum >= c.rhs;
    default:
      return sum > c.rhs;
  }
}

long long goalValue(const Problem& p, uint32_t a) {
  long long sum = 0;
  for (const Term& t : p.goal) sum += ((((a >> t.var) & 1) != 0) != t.negated) ? t.coef : 0;
  return sum;
}

bool feasible(const Problem& p, uint32_t a) {
  for (const Constr& c : p.constrs)
    if (!holds(c, a)) return false;
  return true;
}

// The minimum goal value, or -1 without a model (no goal: 0 when feasible).
long long bruteMin(const Problem& p, bool& any) {
  any = false;
  long long best = 0;
  // Tries every assignment of nvars bits; nvars is at most 8 here, so at most 256 of them.
  for (uint32_t a = 0; a < (1u << p.nvars); a++) {
    if (!feasible(p, a)) continue;
    long long v = goalValue(p, a);
    // The first feasible assignment sets best and later ones only lower it; if none is feasible,
    // any stays false and best stays 0.
    if (!any || v < best) best = v;
    any = true;
  }
  return best;
}

Problem randomProblem(std::mt19937& rng) {
  Problem p;
  p.nvars = 3 + (int)(rng() % 6);  // 3..8
  const int m = 1 + (int)(rng() % 4);
  for (int i = 0; i < m; i++) {
    Constr c;
    const int k = 1 + (int)(rng() % (unsigned)p.nvars);
    int sum = 0;
    for (int j = 0; j < k; j++) {
      // Coefficients run from -5 to 5, variables may repeat, and a literal is negated one time in
      // three.
      Term t{(int)(rng() % 11) - 5, (int)(rng() % (unsigned)p.nvars), (rng() % 3) == 0};
      c.terms.push_back(t);
      sum += t.coef > 0 ? t.coef : -t.coef;
    }
    c.ineq = (int)(rng() % 5) - 2;
    // rhs lies between -sum/3 and sum - sum/3; for example sum 9 gives -3 to 6, so constraints
    // range from always true to impossible.
    c.rhs = (int)(rng() % (unsigned)(sum + 1)) - sum / 3;
    p.constrs.push_back(c);
  }
  // One problem in eight has no goal.
  p.has_goal = (rng() % 8) != 0;
  if (p.has_goal)
    for (int v = 0; v < p.nvars; v++)
      if (rng() % 4 != 0) p.goal.push_back({(int)(rng() % 11), v, (rng() % 4) == 0});  // weights 0..10
  return p;
}

void load(const Problem& p, PbSolver& S) {
  // Variables are named in order before any constraint, so mkLit(v) below refers to the v-th name.
  for (int v = 0; v < p.nvars; v++) S.getVar(("x" + std::to_string(v)).c_str());
  for (const Constr& c : p.constrs) {
    vec<Lit> ps;
    vec<Int> Cs;
    for (const Term& t : c.terms) {
      ps.push(mkLit(t.var, t.negated));
      Cs.push(t.coef);
    }
    S.addConstr(ps, Cs, c.rhs, c.ineq);
  }
  if (p.has_goal) {
    vec<Lit> ps;
    vec<Int> Cs;
    for (const Term& t : p.goal) {
      ps.push(mkLit(t.var, t.negated));
      Cs.push(t.coef);
    }
    S.addGoal(ps, Cs);
  }
}

// Packs the model into the bit layout that holds and goalValue read, with bit v for variable v.
uint32_t modelBits(const PbSolver& S, int nvars) {
  uint32_t a = 0;
  for (int v = 0; v < nvars; v++)
    if (S.model_values[v]) a |= 1u << v;
  return a;
}

// Random problems against brute force, on a store over the MiniSat core or
// over the SatELite core (with occurrence lists when occur is set).
void checkRandomProblems(bool satelite, unsigned seed, bool occur = false) {
  std::mt19937 rng(seed);
  int models = 0, none = 0;
  for (int round = 0; round < rounds(150); round++) {
    Problem p = randomProblem(rng);
    bool any;
    long long best = bruteMin(p, any);
    // cmd 0 minimises the goal; cmd 1 stops at the first model, so its value need only be at least
    // the minimum.
    for (int cmd : {0, 1}) {
      PbSolver S(satelite);
      // Set before load, so the constraints enter the core in occurrence mode.
      if (occur) S.sat_solver.satelite->setOccurMode(SatELite::occur_original);
      testing::internal::CaptureStdout();
      load(p, S);
      Int got = S.solve(cmd);
      std::string out = testing::internal::GetCapturedStdout();
      if (!any) {
        // -1 signals that no model exists.
        ASSERT_EQ(tolong(got), -1) << "round " << round;
        none++;
        continue;
      }
      ASSERT_EQ(S.model_values.size(), p.nvars);
      uint32_t a = modelBits(S, p.nvars);
      ASSERT_TRUE(feasible(p, a)) << "round " << round;
      if (!p.has_goal) {
        ASSERT_EQ(got, Int_MAX);
        continue;
      }
      // Whatever the command, the returned value must equal the goal at the returned model.
      ASSERT_EQ(tolong(got), goalValue(p, a)) << "round " << round << " cmd " << cmd;
      if (cmd == 0)
        ASSERT_EQ(tolong(got), best) << "round " << round;
      else
        ASSERT_GE(tolong(got), best);
      // Only minimisation reports its models.
      if (cmd == 1) {
        ASSERT_EQ(out.find("Found solution"), std::string::npos);
      }
      models++;
    }
  }
  EXPECT_GT(models, 50);
  EXPECT_GT(none, 5);
}

TEST(PbtSolveLoop, RandomProblemsReachTheBruteForceMinimum) { checkRandomProblems(false, 2024); }

TEST(PbtSolveLoop, SateliteCoreReachesTheBruteForceMinimum) { checkRandomProblems(true, 2025); }

TEST(PbtSolveLoop, SateliteCoreWithOccurrenceListsReachesTheBruteForceMinimum) {
  checkRandomProblems(true, 2026, true);
}

TEST(PbtSolveLoop, SateliteCoreFreezesTheGoal) {
  PbSolver S(true);
  ASSERT_EQ(S.sat_solver.minisat, nullptr);
  // The constraint is x0 + x1 >= 1 and the goal is 2*x0 + ~x2; the minimum, 0, takes x0 false, x1
  // true and x2 true.
  Problem p{3, {{{{1, 0, false}, {1, 1, false}}, 1, 1}}, {{2, 0, false}, {1, 2, true}}, true};
  testing::internal::CaptureStdout();
  load(p, S);
  Int got = S.solve(0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(tolong(got), 0);  // x1 false, x2 true, x3 true
  // Only the goal's variables, x0 and x2, are frozen; x1 appears only in the constraint.
  EXPECT_EQ(S.sat_solver.satelite->frozen[0], 1);
  EXPECT_EQ(S.sat_solver.satelite->frozen[1], 0);
  EXPECT_EQ(S.sat_solver.satelite->frozen[2], 1);
}

TEST(PbtSolveLoop, NoGoal) {
  for (bool satisfiable : {true, false}) {
    PbSolver S;
    // With two unit coefficients, x0 + x1 >= 3 cannot hold, so the unsatisfiable case gives -1.
    Problem p{2, {{{{1, 0, false}, {1, 1, false}}, 1, satisfiable ? 1 : 3}}, {}, false};
    testing::internal::CaptureStdout();
    load(p, S);
    Int got = S.solve(0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(tolong(got), satisfiable ? INT64_MAX : -1);
  }
}

TEST(PbtSolveLoop, ReportsEachBetterModelInBold) {
  PbSolver S;
  // x0 + x1 >= 1 with goal x0 + x1: the best value is 1.
  Problem p{2, {{{{1, 0, false}, {1, 1, false}}, 1, 1}}, {{1, 0, false}, {1, 1, false}}, true};
  testing::internal::CaptureStdout();
  load(p, S);
  Int got = S.solve(0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(tolong(got), 1);
  EXPECT_EQ(out.find("c Converting 1 PB-constraints to clauses...\n"), 0u) << out;
  const std::string last = "c \x1b[1mFound solution: 1\x1b[0m\n";
  ASSERT_GE(out.size(), last.size());
  EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
  // The tightening goal <= 0 made both literals false.
  EXPECT_FALSE(S.ok_flag);
  vec<Lit> ps;
  vec<Int> Cs;
  // get_goal hands back the goal as loaded: literal x0 first, and coefficient 1 on x1.
  S.get_goal(ps, Cs);
  ASSERT_EQ(ps.size(), 2);
  EXPECT_EQ(ps[0], mkLit(0));
  EXPECT_EQ(Cs[1], 1);
}

TEST(PbtSolveLoop, InconsistentStoreGivesMinusOne) {
  PbSolver S;
  // x0 >= 1 and x0 <= 0 cannot both hold.
  Problem p{2, {{{{1, 0, false}}, 1, 1}, {{{1, 0, false}}, -1, 0}}, {{1, 0, false}}, true};
  testing::internal::CaptureStdout();
  load(p, S);
  Int got = S.solve(0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(tolong(got), -1);
}

TEST(PbtDump, NameTableDoesNotOutliveItsSolver) {
  {
    PbSolver S;
    S.getVar("a");
    vec<Lit> ps;
    vec<Int> Cs;
    // addGoal points debug_names at this solver's names; destroying the solver resets it to
    // nullptr.
    S.addGoal(ps, Cs);
    EXPECT_EQ(debug_names, &S.var_names);
  }
  EXPECT_EQ(debug_names, nullptr);
}

TEST(PbtDump, Printers) {
  // An empty solve ends its report lines: the printers start a line.
  {
    PbSolver start;
    testing::internal::CaptureStdout();
    start.solve(0);
    testing::internal::GetCapturedStdout();
  }
  ASSERT_EQ(debug_names, nullptr);
  Formula g = mkAtom(mkLit(0)) & mkAtom(mkLit(1));
  ASSERT_TRUE(comp(g));
  PbSolver S;
  S.getVar("a");
  S.getVar("b");
  vec<lbool> assigns;
  assigns.push(l_True);
  assigns.push(l_Undef);
  // 1*x0 + 2*~x1 with lower bound 1 and no upper bound, printed as [1,+oo].
  OwnedLinear lin({{1, mkLit(0)}, {2, mkLit(1, true)}}, 1, kNoHi);
  vec<Lit> ps;
  vec<Int> Cs;
  ps.push(mkLit(0));
  ps.push(mkLit(1, true));
  Cs.push(3);
  Cs.push(-2);
  vec<Formula> fs;
  fs.push(mkAtom(mkLit(2, true)));
  fs.push(~g);

  struct Row {
    std::function<void()> print;
    std::string text;
  };
  // A formula prints as @ followed by its index, and its negation as ~@.
  const std::string gi = std::to_string(index(g));
  const std::vector<Row> rows = {
      {[] { dump(mkLit(3, true)); }, "~x3"},  // no name table yet
      {[] { dump(mkLit(0)); }, "x0"},
      {[] { dump(Int()); }, "-9223372036854775808"},
      {[] { dump(Int_MIN); }, "-oo"},
      {[] { dump(Int_MAX); }, "+oo"},
      {[] { dump(Int(-7)); }, "-7"},
      {[&] { dump(g); }, "@" + gi},
      {[&] { dump(~g); }, "~@" + gi},
      {[] { dump(mkAtom(mkLit(4, true))); }, "~v4"},
      {[&] {
         // Installs S's name table, so the rows after this one print x0 as a and x1 as b.
         vec<Lit> none;
         vec<Int> no_cs;
         S.addGoal(none, no_cs);  // names from here on
       },
       ""},
      {[] { dump(mkLit(1, true)); }, "~b"},
      {[] { dump(mkLit(5)); }, "@5"},  // a variable without a name
      {[&] { dump(ps, Cs); }, "3*a  -2*~b"},
      {[&] { dump(ps, Cs, assigns); }, "3*a:1  -2*~b:?"},
      {[&] { dump(fs, Cs); }, "3*~v2  -2*~@" + gi},
      {[&] { dump(*lin.c); }, "1*a  2*~b  in [1,+oo]"},
      {[&] { dump(*lin.c, assigns); }, "1*a:1  2*~b:?in [1,+oo]"},
      {[&] {
         // With x1 now true, ~b evaluates false and prints 0, where l_Undef printed ?.
         assigns[1] = l_True;
         dump(*lin.c, assigns);
       },
       "1*a:1  2*~b:0in [1,+oo]"},
  };
  // One line: "c " once, then every row's text.
  std::string want = "c ";
  testing::internal::CaptureStdout();
  for (const Row& r : rows) {
    r.print();
    want += r.text;
  }
  // The whole capture must equal the joined texts, so no row may add a line break of its own.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), want);
}

}  // namespace

// Traversals and printing of the formula, deep copies with the checking
// clone, copying models back, and forking and joining, against brute force.
#include "solve_util.hh"

namespace {

using namespace solve_util;

// The clauses a traversal reports, each sorted, in report order.
struct Collect {
  // The finished clauses, in the order the traversal reports them.
  Formula clauses;
  // Literals of the clause being reported, collected until a zero ends it.
  Clause current;
  // A nonzero literal is appended; a zero sorts and stores the clause, so reports 3, -1, 0 yield
  // {-1, 3}. A lone zero yields the empty clause.
  static void lit(void* state, int lit) {
    auto* c = static_cast<Collect*>(state);
    if (lit) {
      c->current.push_back(lit);
      return;
    }
    std::sort(c->current.begin(), c->current.end());
    c->clauses.push_back(c->current);
    c->current.clear();
  }
  // Redundant traversals also pass an activity value, which these tests expect to be zero; the
  // literal is then handled as in lit.
  static void red(void* state, int lit, int act) {
    EXPECT_EQ(act, 0);
    Collect::lit(state, lit);
  }
};

// Normalises a formula so that comparisons ignore both the literal order inside each clause and
// the clause order. It takes its argument by value, so the caller's formula keeps its order.
Formula sorted(Formula f) {
  for (Clause& c : f) std::sort(c.begin(), c.end());
  std::sort(f.begin(), f.end());
  return f;
}

TEST(LglTrav, ClausesAreReportedOnceEach) {
  LGL* lgl = lglinit();
  const Formula f = {{1, 2}, {-1, 3, 4}, {2, -3, 4, 5}};
  for (const Clause& c : f) add(lgl, c);
  Collect got;
  lglctrav(lgl, &got, Collect::lit);
  // Every reported clause ends with a zero, so no partial clause may be left over.
  EXPECT_TRUE(got.current.empty());
  EXPECT_EQ(sorted(got.clauses), sorted(f));
  lglrelease(lgl);
}

TEST(LglTrav, InconsistentFormulaGivesOneEmptyClause) {
  LGL* lgl = lglinit();
  add(lgl, {1});
  add(lgl, {-1});
  Collect got;
  lglctrav(lgl, &got, Collect::lit);
  // The clause traversal reports only the empty clause, while the unit traversal below reports
  // nothing at all.
  EXPECT_EQ(got.clauses, (Formula{{}}));
  Collect units;
  lglutrav(lgl, &units, Collect::lit);
  EXPECT_TRUE(units.current.empty() && units.clauses.empty());
  lglrelease(lgl);
}

TEST(LglTrav, UnitsAfterSolvingOnceEach) {
  LGL* lgl = lglinit();
  add(lgl, {5});
  add(lgl, {1, 2, -5});
  add(lgl, {-2, 7});
  // 10 means satisfiable; solving fixes the unit 5 at the top level.
  ASSERT_EQ(lglsat(lgl), 10);
  std::vector<int> units;
  // Only 5 is reported: 1, 2 and 7 are not forced by the formula.
  lglutrav(lgl, &units, [](void* s, int u) { static_cast<std::vector<int>*>(s)->push_back(u); });
  EXPECT_EQ(units, (std::vector<int>{5}));
  // Every external variable up to the largest one is imported now.
  for (int v = 1; v <= lglmaxvar(lgl); v++) EXPECT_TRUE(lgl->ext[v].imported) << v;
  // The satisfied clause over the unit is gone.
  Collect got;
  lglctrav(lgl, &got, Collect::lit);
  // The clause (1 2 -5) comes back as (1 2) because -5 is false under the unit.
  EXPECT_EQ(sorted(got.clauses), sorted({{1, 2}, {-2, 7}}));
  lglrelease(lgl);
}

TEST(LglTrav, PrintGivesHeaderAndClauses) {
  Instance in;
  // The API trace goes to the same capture as the printout, so the text holds both, in call order.
  lglwtrapi(in.lgl, in.out.file());
  add(in.lgl, {1, -9});
  add(in.lgl, {2, 3, 4});
  lglprint(in.lgl, in.out.file());
  std::string text = in.out.take();
  // The trace lines of the added literals and of lglmaxvar, then the formula.
  EXPECT_NE(text.find("maxvar\nreturn 9\np cnf 9 2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("1 -9 0\n"), std::string::npos) << text;
  // Some clause line ending in 0 must follow the header.
  EXPECT_NE(text.find("0\n", text.find("p cnf")), std::string::npos) << text;
  LGL* mt = lglinit();
  add(mt, {});
  Output out;
  lglprint(mt, out.file());
  // An instance holding only the empty clause prints a header with zero variables and one clause,
  // then a lone 0.
  EXPECT_EQ(out.take(), "p cnf 0 1\n0\n");
  lglrelease(mt);
}

TEST(LglTrav, RedundantTraversalSkipsGlueFifteen) {
  LGL* lgl = lglinit();
  // Importing 1 to 9 first gives each external variable an internal index before clauses are built
  // by hand.
  for (int v = 1; v <= 9; v++) lglimport(lgl, v);
  auto addred = [&](const Clause& ext, int glue) {
    // Builds the internal clause directly on the clause stack: it is emptied, filled with imported
    // literals and closed by 0, then added as redundant with the given glue. It is emptied again
    // for the next call.
    lgl->clause.top = lgl->clause.start;
    for (int lit : ext) lglpushstk(lgl, &lgl->clause, lglimport(lgl, lit));
    lglpushstk(lgl, &lgl->clause, 0);
    lgladdcls(lgl, REDCS, glue, 0);
    lgl->clause.top = lgl->clause.start;
  };
  addred({1, 2, 3, 4}, 2);
  addred({5, 6, 7, 8, 9}, 1000);  // the temporary class
  addred({-1, 5}, 0);
  // The glue-1000 clause lands in the class at MAXGLUE, which the redundant traversal leaves out.
  ASSERT_EQ(lglcntstk(&lgl->red[MAXGLUE]) > 0, true);
  Collect got;
  lglrtrav(lgl, &got, Collect::red);
  EXPECT_EQ(sorted(got.clauses), sorted({{1, 2, 3, 4}, {-1, 5}}));
  lglrelease(lgl);
}

TEST(LglTrav, AllWritesUnitsEquivalencesAndClauses) {
  LGL* lgl = lglinit();
  add(lgl, {3});
  add(lgl, {1, 2, 4});
  // The equivalence 6 = -4 in the external table.
  lglimport(lgl, 5);
  lglimport(lgl, 6);
  ExtVar* e = lgl->ext + 6;
  e->equiv = 1;
  e->repr = -4;
  Collect got;
  lgltravall(lgl, &got, Collect::lit);
  // Unit 3, the two binary clauses encoding 6 = -4, and the original clause; variable 5 has no
  // clauses and adds nothing.
  EXPECT_EQ(sorted(got.clauses), sorted({{3}, {-6, -4}, {4, 6}, {1, 2, 4}}));
  std::vector<std::pair<int, int>> eqs;
  // Each equivalent external variable is reported with its representative.
  lgletrav(lgl, &eqs, [](void* s, int l, int r) {
    static_cast<std::vector<std::pair<int, int>>*>(s)->push_back({l, r});
  });
  EXPECT_EQ(eqs, (std::vector<std::pair<int, int>>{{6, -4}}));
  lglrelease(lgl);
}

TEST(LglTravDeath, NullInstance) {
  const char* prefix = "\\*\\*\\* API usage error of 'lglib' in '";
  auto noop = [](void*, int) {};
  EXPECT_DEATH(lglctrav(nullptr, nullptr, noop), std::string(prefix) + "lglctrav': uninitialized");
  // The messages name the function that checks the instance, so lglprint fails inside lglctrav and
  // lgltravall fails inside lglutrav.
  EXPECT_DEATH(lglprint(nullptr, stdout), std::string(prefix) + "lglctrav': uninitialized");
  EXPECT_DEATH(lgltravall(nullptr, nullptr, noop), std::string(prefix) + "lglutrav': uninitialized");
}

/*------------------------------------------------------------------------*/
// Cloning.

TEST(LglClone, NullAndCopiesSolveLikeTheirSource) {
  EXPECT_EQ(lglclone(nullptr), nullptr);
  std::mt19937 rng(11);
  for (int round = 0; round < rounds(40); round++) {
    // Between 40 and 59 variables and about 4.2 random ternary clauses per variable.
    const int n = 40 + (int)(rng() % 20);
    LGL* lgl = lglinit();
    for (int i = 0; i < (int)(4.2 * n); i++) add(lgl, random_clause(rng, n, 3));
    // A random clim lets the first solve stop part way, so the copy is taken from a mid-search
    // state; clim is reset before cloning so both solvers continue under the same setting.
    lglsetopt(lgl, "clim", 30 + (int)(rng() % 50));
    lglsat(lgl);  // stopped part way (or finished)
    lglsetopt(lgl, "clim", -1);
    LGL* copy = lglclone(lgl);
    EXPECT_EQ(lglbytes(copy) > 0, true);
    // Three calls, each adding the same two assumptions to both solvers.
    for (int call = 0; call < 3; call++) {
      for (int k = 0; k < 2; k++) {
        int a = random_clause(rng, n, 1)[0];
        lglassume(lgl, a);
        lglassume(copy, a);
      }
      int res = lglsat(lgl);
      // Besides the answer, the conflict and search propagation counts must match, so the copy has
      // to search exactly like its source.
      ASSERT_EQ(lglsat(copy), res) << round;
      EXPECT_EQ(copy->stats->confs, lgl->stats->confs);
      EXPECT_EQ(copy->stats->props.search, lgl->stats->props.search);
      if (res == 10) {
        for (int v = 1; v <= n; v++) ASSERT_EQ(lglderef(copy, v), lglderef(lgl, v));
      }
    }
    lglrelease(copy);
    lglrelease(lgl);
  }
}

// Random interface sequences with the checking clone attached: a difference
// would end the process with the clone's message.
TEST(LglClone, CheckingCloneShadowsRandomSequences) {
  std::mt19937 rng(5);
  for (int round = 0; round < rounds(60); round++) {
    const int n = 4 + (int)(rng() % 15);
    LGL* lgl = lglinit();
    Formula f;
    // Freeze counts per variable, so lglmelt is only called on a literal that is currently frozen.
    std::vector<int> frozen((size_t)n + 1, 0);
    // Half of the rounds attach the checking clone from the start; step 5 attaches or replaces it
    // in every round.
    if (rng() % 2) lglchkclone(lgl);
    for (int step = 0; step < 40; step++) {
      if (step == 5) lglchkclone(lgl);  // replaces the clone in place
      int lit = random_clause(rng, n, 1)[0];
      // Cases 0-2 add a clause (about 30%), 3 assumes, 4 freezes, 5 melts, 6 sets a phase, 7 sets
      // the phase option, and 8-9 solve.
      switch (rng() % 10) {
        case 0:
        case 1:
        case 2: {
          Clause c = random_clause(rng, n, 2 + (int)(rng() % 3));
          add(lgl, c);
          f.push_back(c);
          break;
        }
        case 3:
          lglassume(lgl, lit);
          break;
        case 4:
          lglfreeze(lgl, lit);
          frozen[(size_t)std::abs(lit)]++;
          break;
        case 5:
          if (frozen[(size_t)std::abs(lit)]) {
            lglmelt(lgl, lit);
            frozen[(size_t)std::abs(lit)]--;
          }
          break;
        case 6:
          lglsetphase(lgl, lit);
          break;
        case 7:
          lglsetopt(lgl, "phase", (int)(rng() % 3) - 1);
          break;
        default: {
          // The pending assumptions are read from the external assumption stack. When the state is
          // neither RESET nor at most USED, the expected answer ignores them.
          std::vector<int> a(lgl->eassume.start, lgl->eassume.top);
          if (lgl->state != RESET && lgl->state > USED) a.clear();
          int res = lglsat(lgl);
          ASSERT_EQ(res, brute_sat(f, n, a) ? 10 : 20);
          // These queries run only so that the checking clone compares their results as well.
          if (res == 10)
            for (int v = 1; v <= n; v++) lglderef(lgl, v);
          else
            for (int x : a) lglfailed(lgl, x);
          lglfixed(lgl, lit);
          lglrepr(lgl, lit);
          lglinconsistent(lgl);
        }
      }
    }
    // Step 5 guarantees that a clone is attached by the end of each round.
    ASSERT_NE(lgl->clone, nullptr);
    lglrelease(lgl);
  }
}

TEST(LglCloneDeath, DifferenceIsReported) {
  auto run = [] {
    LGL* lgl = lglinit();
    add(lgl, {1, 2});
    lglchkclone(lgl);
    // Tampering with the clone makes the next query disagree, and the message reports both values.
    lgl->clone->maxext = 7;  // the clone no longer agrees
    lglmaxvar(lgl);
  };
  EXPECT_DEATH(run(), "lglmaxvar': lglmaxvar \\(lgl->clone\\) = 7 differs from lglmaxvar \\(lgl\\) = 2");
  auto arg = [] {
    LGL* lgl = lglinit();
    add(lgl, {1, 2});
    lglchkclone(lgl);
    // Marking variable 1 equivalent to -2 in the clone alone makes lglrepr disagree.
    lgl->clone->ext[1].equiv = 1;
    lgl->clone->ext[1].repr = -2;
    lglrepr(lgl, 1);
  };
  EXPECT_DEATH(arg(), "lglrepr \\(lgl->clone, 1\\) = -2 differs from lglrepr \\(lgl, 1\\) = 1");
}

TEST(LglClone, UncloneCopiesModelAndRefusesOtherVariables) {
  LGL* to = lglinit();
  add(to, {1, 2});
  add(to, {-1, 3});
  // A clone has the same variables as its source, which lglunclone requires.
  LGL* from = lglclone(to);
  add(from, {1});
  ASSERT_EQ(lglsat(from), 10);
  // The result of from is returned and its model is copied back, so to reaches EXTENDED: 1 is
  // true, and (-1 3) then forces 3.
  EXPECT_EQ(lglunclone(to, from), 10);
  EXPECT_EQ(to->state, EXTENDED);
  EXPECT_EQ(lglderef(to, 1), 1);
  EXPECT_EQ(lglderef(to, 3), 1);
  // An unsatisfiable source: the negated assumptions are added and solved.
  LGL* unsat = lglclone(to);
  add(unsat, {-3});
  add(unsat, {-2});
  ASSERT_EQ(lglsat(unsat), 20);
  lglassume(to, -3);
  EXPECT_EQ(lglunclone(to, unsat), 20);  // the clause (3) against the assumption -3
  EXPECT_EQ(lglfailed(to, -3), 1);
  // Without the assumption, to is still satisfiable and has 3 fixed.
  EXPECT_EQ(lglsat(to), 10);
  EXPECT_EQ(lglfixed(to, 3), 1);
  lglrelease(unsat);
  lglrelease(from);
  lglrelease(to);
  // The formulas in a and b use different variable sets (2 against 3), so the model can not be
  // copied.
  auto differ = [] {
    LGL* a = lglinit();
    add(a, {1, 2});
    LGL* b = lglinit();
    add(b, {1, 2, 3});
    lglsat(b);
    lglunclone(a, b);
  };
  EXPECT_DEATH(differ(), "'lglclass': can not clone assignments for different sets of variables");
  EXPECT_DEATH(lglunclone(lglinit(), nullptr), "uninitialized 'from' solver");
}

/*------------------------------------------------------------------------*/
// Forking and joining.

Formula random_formula(std::mt19937& rng, int n) {
  Formula f;
  // Between 0 and 4n clauses, each of width 1 to 3, so the formula may be empty.
  int m = (int)(rng() % (4 * n + 1));
  for (int i = 0; i < m; i++) f.push_back(random_clause(rng, n, 1 + (int)(rng() % 3)));
  return f;
}

TEST(LglFork, JoinAnswersLikeSolvingTheParent) {
  std::mt19937 rng(17);
  for (int round = 0; round < rounds(200); round++) {
    const int n = 3 + (int)(rng() % 12);
    Formula f = random_formula(rng, n);
    LGL* parent = lglinit();
    for (const Clause& c : f) add(parent, c);
    if (rng() % 2) lglsat(parent);  // learned clauses and units to copy
    std::vector<int> a;
    // Zero to three random assumption literals, which may repeat or contradict each other.
    for (int k = (int)(rng() % 4); k > 0; k--) a.push_back(random_clause(rng, n, 1)[0]);
    for (int lit : a) lglassume(parent, lit);
    const bool brute = rng() % 2, copyeqs = rng() % 2;
    LGL* child = brute ? lglbrutefork(parent, copyeqs) : lglfork(parent, copyeqs);
    EXPECT_TRUE(parent->forked);
    const bool sat = brute_sat(f, n, a);
    // The child holds the parent's clauses simplified by its units, not the
    // units: an assumption on a fixed variable may hold in the child only.
    // Its unsatisfiability is the parent's.
    const int cres = lglsat(child);
    if (cres == 20) {
      EXPECT_FALSE(sat) << round;
    }
    std::string where = "round " + std::to_string(round);
    // The join must give the parent's answer under its assumptions and must clear the forked flag.
    int res = lgljoin(parent, child);
    EXPECT_FALSE(parent->forked);
    ASSERT_EQ(res, sat ? 10 : 20) << where;
    if (res == 10) {
      for (const Clause& c : f) {
        bool ok = false;
        // The parent's model must satisfy each original clause and each assumption.
        for (int lit : c) ok = ok || lglderef(parent, lit) > 0;
        EXPECT_TRUE(ok) << where;
      }
      for (int lit : a) EXPECT_EQ(lglderef(parent, lit), 1) << where;
    } else if (!a.empty() && !lglinconsistent(parent)) {
      // The failed assumptions alone must already be unsatisfiable together with f.
      std::vector<int> failed;
      for (int lit : a)
        if (lglfailed(parent, lit)) failed.push_back(lit);
      EXPECT_FALSE(brute_sat(f, n, failed)) << where;
    }
    // The parent keeps working: one more clause (over variables inprocessing
    // kept) and call.
    Clause c = random_clause(rng, n, 2);
    if (!removed(parent, c)) {
      add(parent, c);
      f.push_back(c);
    }
    EXPECT_EQ(lglsat(parent), brute_sat(f, n) ? 10 : 20) << where;
    lglrelease(parent);
    // Stops after the first round with a failure, which keeps the output short.
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(LglFork, InconsistentParentGivesOnlyTheEmptyClause) {
  LGL* parent = lglinit();
  add(parent, {1, 2});
  add(parent, {-1});
  add(parent, {-2});
  LGL* child = lglfork(parent, 0);
  EXPECT_TRUE(lglinconsistent(child));
  Collect got;
  lglctrav(child, &got, Collect::lit);
  EXPECT_EQ(got.clauses, (Formula{{}}));
  // The child holds no irredundant clauses; its only content is the empty clause.
  EXPECT_EQ(lglcntstk(&child->irr), 0);
  EXPECT_EQ(lgljoin(parent, child), 20);
  lglrelease(parent);
}

TEST(LglFork, UnsatisfiableBruteChildAddsTheNegatedAssumptions) {
  LGL* parent = lglinit();
  // Without inprocessing, which may shorten the added clause to (-1 -2).
  lglsetopt(parent, "plain", 1);
  // Assuming 1 and 2 forces 3 and then 4, and (-4 -1) then conflicts with 1; the assumption 5
  // plays no part.
  add(parent, {-1, -2, 3});
  add(parent, {-3, 4});
  add(parent, {-4, -1});
  add(parent, {5, 6});
  lglassume(parent, 1);
  lglassume(parent, 2);
  lglassume(parent, 5);
  LGL* child = lglbrutefork(parent, 0);
  EXPECT_TRUE(child->brute);
  // The brute child copies all three assumptions.
  EXPECT_EQ(lglcntstk(&child->acopy), 3);
  ASSERT_EQ(lglsat(child), 20);
  EXPECT_EQ(lgljoin(parent, child), 20);
  // The redundant clause (-1 -2 -5) is in the parent: assuming 1, 2 and
  // 5 again fails at once, while 1 and 5 alone are fine.
  Collect got;
  lglrtrav(parent, &got, Collect::red);
  bool found = false;
  // The collected clause is sorted, so it is compared against {-5, -2, -1}.
  for (const Clause& c : got.clauses) found = found || c == Clause{-5, -2, -1};
  EXPECT_TRUE(found);
  // Assuming 5 alone leaves 1 and 2 free, so the parent is satisfiable.
  lglassume(parent, 5);
  EXPECT_EQ(lglsat(parent), 10);
  lglrelease(parent);
}

TEST(LglFork, UnsatisfiableChildWithoutAssumptionsMakesParentInconsistent) {
  LGL* parent = lglinit();
  // The four binary clauses over 1 and 2 are unsatisfiable without any assumption.
  for (const Clause& c : Formula{{1, 2}, {1, -2}, {-1, 2}, {-1, -2}}) add(parent, c);
  LGL* child = lglfork(parent, 1);
  ASSERT_EQ(lglsat(child), 20);
  EXPECT_EQ(lgljoin(parent, child), 20);
  // With no assumptions to blame, joining the child's unsatisfiability makes the parent
  // inconsistent.
  EXPECT_TRUE(lglinconsistent(parent));
  lglrelease(parent);
}

TEST(LglForkDeath, UsageErrors) {
  const char* prefix = "\\*\\*\\* API usage error of 'lglib' in '";
  auto twice = [] {
    LGL* lgl = lglinit();
    add(lgl, {1, 2});
    lglfork(lgl, 0);
    lglfork(lgl, 0);
  };
  // A second fork of an instance that is already forked is a usage error.
  EXPECT_DEATH(twice(), std::string(prefix) + "lglforkaux': can not fork twice yet");
  auto notforked = [] {
    LGL* lgl = lglinit();
    lgljoin(lgl, lglinit());
  };
  // Joining requires that the parent is in the forked state.
  EXPECT_DEATH(notforked(), std::string(prefix) + "lgljoin': expected forked state");
  auto nullchild = [] {
    LGL* lgl = lglinit();
    lglfork(lgl, 0);
    lgljoin(lgl, nullptr);
  };
  EXPECT_DEATH(nullchild(), std::string(prefix) + "lglreqinit': uninitialized manager");
  EXPECT_DEATH(lglresetforked(lglinit()), std::string(prefix) + "lglresetforked': not forked");
  EXPECT_DEATH(lglfork(nullptr, 0), std::string(prefix) + "lglfork': uninitialized manager");
  auto addforked = [] {
    LGL* lgl = lglinit();
    lglfork(lgl, 0);
    // Adding a literal while the instance is forked is refused.
    lgladd(lgl, 1);
  };
  EXPECT_DEATH(addforked(), "can not add literal to forked instance");
  // lglresetforked ends the forked state without joining.
  LGL* lgl = lglinit();
  LGL* child = lglfork(lgl, 0);
  lglresetforked(lgl);
  EXPECT_FALSE(lgl->forked);
  add(lgl, {1});
  EXPECT_EQ(lglsat(lgl), 10);
  // The child was never joined, so it is released separately.
  lglrelease(child);
  lglrelease(lgl);
}

}  // namespace

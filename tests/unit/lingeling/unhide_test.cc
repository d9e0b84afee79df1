// Unhiding: the implication queries on stamps against graph reachability,
// duplicate binary clauses, failed literals, hidden tautologies and hidden
// literals on small fixtures, and model preservation on random formulas.
#include "binpass_util.hh"

namespace {

using namespace binpass_util;

// Internal variable indices; the fixtures number them from 2, and the satisfiability check maps
// each literal back to its external number by moving it one step toward zero.
constexpr int a = 2, b = 3, c = 4, d = 5, x = 6;

// Both sides are sorted, so literal order does not matter; red chooses the redundant or the
// irredundant clause list.
bool has_clause(LGL* lgl, Clause want, bool red) {
  std::sort(want.begin(), want.end());
  for (Clause cl : clauses_of(lgl, red)) {
    std::sort(cl.begin(), cl.end());
    if (cl == want) return true;
  }
  return false;
}

// Reachability in the binary implication graph of the formula.
std::vector<std::vector<char>> reach(const Formula& f, int n) {
  // The table is indexed by lglulit of a literal; 2*(n+2) entries are meant to cover both signs of
  // the variables 2 to n+1.
  const int size = 2 * (n + 2);
  auto id = [](int lit) { return lglulit(lit); };
  std::vector<std::vector<int>> succ((size_t)size);
  for (const Clause& cl : f) {
    // Only the first two literals are read, so every clause must be binary: (l0 l1) gives the
    // edges -l0 to l1 and -l1 to l0.
    succ[(size_t)id(-cl[0])].push_back(cl[1]);
    succ[(size_t)id(-cl[1])].push_back(cl[0]);
  }
  std::vector<std::vector<char>> res((size_t)size, std::vector<char>((size_t)size, 0));
  // A depth-first search from each literal of each variable; res[s][q] is 1 when q is reachable
  // from s, and s reaches itself.
  for (int v = 2; v < n + 2; v++)
    for (int s : {-v, v}) {
      std::vector<int> todo = {s};
      res[(size_t)id(s)][(size_t)id(s)] = 1;
      while (!todo.empty()) {
        int p = todo.back();
        todo.pop_back();
        for (int q : succ[(size_t)id(p)])
          if (!res[(size_t)id(s)][(size_t)id(q)]) {
            res[(size_t)id(s)][(size_t)id(q)] = 1;
            todo.push_back(q);
          }
      }
    }
  return res;
}

TEST(Unhiding, StampQueriesAgreeWithReachability) {
  std::mt19937 rng(77);
  int checked = 0;
  for (int round = 0; round < rounds(40); round++)
    for (int ext = 0; ext <= 1; ext++) {
      // n lies between 30 and 80, and m below lies between n and n + n/2 clauses.
      int n = 30 + (int)(rng() % 51);
      LGL* lgl = make_instance(n);
      lglsetopt(lgl, "unhdextstamp", ext);
      Formula f;
      int m = n + (int)(rng() % (n / 2 + 1));
      for (int i = 0; i < m; i++) f.push_back(random_clause(rng, n, 2));
      for (const Clause& cl : f) add_clause(lgl, cl);
      // One stamp record for each internal literal, two per variable slot.
      std::vector<DFPR> st(2 * (size_t)lgl->nvars);
      lglunhdstamps(lgl, 1, st.data());
      auto r = reach(f, n);
      // reaches(p, q) is true when q is reachable from p, including p == q.
      auto reaches = [&](int p, int q) { return r[(size_t)lglulit(p)][(size_t)lglulit(q)] != 0; };
      std::vector<int> lits;
      for (int v = 2; v < n + 2; v++)
        if (!lglval(lgl, v))
          for (int l : {-v, v})
            if (st[(size_t)lglulit(l)].discovered) lits.push_back(l);
      for (int p : lits) {
        int parent = st[(size_t)lglulit(p)].parent;
        if (parent) {
          // A tree parent must reach its child in the graph.
          EXPECT_TRUE(reaches(parent, p));
        }
        for (int q : lits) {
          SCOPED_TRACE("round " + std::to_string(round) + " " + std::to_string(p) + " " +
                       std::to_string(q));
          // Each query is checked only one way: a true answer must be backed by reachability, and
          // a false answer is not checked.
          if (lglunhimpl(st.data(), p, q)) {
            EXPECT_TRUE(reaches(p, q));
          }
          if (lglunhimplincl(st.data(), p, q)) {
            EXPECT_TRUE(reaches(p, q));
          }
          if (lglunhimplies2(st.data(), p, q)) {
            EXPECT_TRUE(reaches(p, q));
          }
          if (lglunhimplies2incl(st.data(), p, q)) {
            EXPECT_TRUE(reaches(p, q));
          }
          // A zero result is not checked; any other result must reach both literals.
          int l = lglunhlca(lgl, st.data(), p, q);
          if (l) {
            EXPECT_TRUE(reaches(l, p));
            EXPECT_TRUE(reaches(l, q));
          }
          // Counts the positive lglunhimpl answers, so the final check rules out a run where every
          // query said no.
          checked += lglunhimpl(st.data(), p, q);
        }
      }
      expect_clean(lgl);
      lglrelease(lgl);
    }
  EXPECT_GT(checked, 1000);
}

TEST(Unhiding, ImplicationQueriesOnGivenStamps) {
  // a (1,8) above b (2,5) above c (3,4); d (6,7) a sibling of b.
  std::vector<DFPR> st(2 * 8);
  // a is the root with parent 0; the initializers follow DFPR's field order, with discovered first
  // and the parent third.
  st[(size_t)lglulit(a)] = {1, 8, 0, a};
  st[(size_t)lglulit(b)] = {2, 5, a, a};
  st[(size_t)lglulit(c)] = {3, 4, b, a};
  st[(size_t)lglulit(d)] = {6, 7, a, a};
  LGL* lgl = make_instance(5);
  // a's interval (1,8) strictly contains c's interval (3,4).
  EXPECT_TRUE(lglunhimpl(st.data(), a, c));
  EXPECT_FALSE(lglunhimpl(st.data(), c, a));
  // The plain query is strict, so a does not imply itself; the inclusive one below accepts
  // equality.
  EXPECT_FALSE(lglunhimpl(st.data(), a, a));
  EXPECT_TRUE(lglunhimplincl(st.data(), a, a));
  // The intervals (2,5) and (6,7) are disjoint, so there is no implication either way.
  EXPECT_FALSE(lglunhimpl(st.data(), b, d));
  EXPECT_FALSE(lglunhimpl(st.data(), a, x));  // x not discovered
  // c's chain runs c, b, a and d's parent is a, so their lowest common ancestor is a.
  EXPECT_EQ(lglunhlca(lgl, st.data(), c, d), a);
  EXPECT_EQ(lglunhlca(lgl, st.data(), c, b), b);
  EXPECT_EQ(lglunhlca(lgl, st.data(), c, c), c);
  lglrelease(lgl);
}

TEST(Unhiding, DuplicatesGoFirst) {
  // Every binary appears more than once: {-a, b} twice among the irredundant clauses, and both
  // binaries again as redundant copies added below.
  Inst r(4, {{-a, b}, {-a, b}, {-b, c}});
  add_clause(r.lgl, {-a, b}, 1);
  add_clause(r.lgl, {-b, c}, 1);
  EXPECT_EQ(lglunhide(r.lgl), 1);
  // For each literal, counts how often each partner occurs in a binary across both lists; after
  // unhiding, every partner found must occur once.
  for (int v = 2; v < r.lgl->nvars; v++)
    for (int lit : {-v, v}) {
      std::map<int, int> named;
      for (const Clause& cl : clauses_of(r.lgl, false))
        if (cl.size() == 2 && (cl[0] == lit || cl[1] == lit)) named[cl[0] == lit ? cl[1] : cl[0]]++;
      for (const Clause& cl : clauses_of(r.lgl, true))
        if (cl.size() == 2 && (cl[0] == lit || cl[1] == lit)) named[cl[0] == lit ? cl[1] : cl[0]]++;
      for (const auto& [other, count] : named) EXPECT_EQ(count, 1) << lit << " " << other;
    }
  // Two irredundant clauses remain and no redundant binary, so the redundant copies were dropped
  // rather than kept alongside.
  EXPECT_EQ(r.lgl->stats->irr.clauses.cur, 2);
  EXPECT_EQ(r.lgl->stats->red.bin, 0);
  expect_clean(r.lgl);
}

TEST(Unhiding, Fixtures) {
  struct Case {
    const char* name;
    Formula irr, red;
    int runs_before;  // run number parity selects irredundant-only mode
    int roundlim;
    Clause gone, present;
    int unit;
  };
  // With a as the failed literal, a implies b and -b, giving the unit -a. (a x) and (-x b) give
  // the chain -a, x, b, so (a b c) is implied. Since -a implies b, a is dropped from (a b c),
  // leaving (b c).
  const Case cases[] = {
      {"failed literal", {{-a, b}, {-a, -b}, {c, d}}, {}, 0, 5, {}, {}, -a},
      {"hidden tautology, irredundant-only", {{a, x}, {-x, b}, {a, b, c}}, {}, 1, 5, {a, b, c}, {a, x}, 0},
      {"hidden tautology, redundant", {{a, x}, {-x, b}, {c, d}}, {{a, b, c}, {a, x}}, 1, 1, {a, b, c}, {}, 0},
      {"irredundant kept outside irredundant-only", {{a, x}, {-x, b}, {a, b, c}}, {{a, x}}, 1, 1, {}, {a, b, c}, 0},
      {"hidden literal, ternary", {{-a, b}, {a, b, c}, {c, d}}, {}, 0, 5, {a, b, c}, {b, c}, 0},
      {"hidden literal, large", {{-a, b}, {a, b, c, d}, {c, x}}, {}, 0, 5, {a, b, c, d}, {b, c, d}, 0},
      {"hidden tautology, large", {{a, x}, {-x, b}, {a, b, c, d}}, {}, 0, 5, {a, b, c, d}, {a, x}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Inst r(5, k.irr);
    for (const Clause& cl : k.red) add_clause(r.lgl, cl, 1, 2);
    Formula f = k.irr;
    // Setting the run count chooses the run number, whose parity selects the mode.
    r.lgl->stats->unhd.count = k.runs_before;
    lglsetopt(r.lgl, "unhdroundlim", k.roundlim);
    // Models of the irredundant input, compared afterwards with the irredundant clauses that
    // remain.
    std::vector<uint32_t> before = models(f, 5);
    EXPECT_EQ(lglunhide(r.lgl), 1);
    if (!k.gone.empty()) {
      EXPECT_FALSE(has_clause(r.lgl, k.gone, false));
      EXPECT_FALSE(has_clause(r.lgl, k.gone, true));
    }
    if (!k.present.empty()) {
      // The strengthened or kept clause may sit in either list.
      EXPECT_TRUE(has_clause(r.lgl, k.present, false) || has_clause(r.lgl, k.present, true));
    }
    if (k.unit) {
      EXPECT_EQ(made_fixed(r.lgl, k.unit), 1);
    }
    // Each step must leave the irredundant part with exactly the same models over the 5 variables.
    EXPECT_EQ(models(clauses_of(r.lgl, false), 5), before);
    expect_clean(r.lgl);
  }
}

TEST(Unhiding, LiteralFailedByStampingBecomesAUnit) {
  // d implies b and c, which exclude each other: d fails. The tree of a is
  // stamped first and takes -b and -d, so that stamping the tree of d finds
  // the failure once, and no other step of unhiding derives -d: the unit
  // comes from the failed literals collected while stamping.
  const Formula f = {{-a, -b}, {-b, -c}, {b, -d}, {c, -d}};
  Inst r(4, f);
  lglsetopt(r.lgl, "unhdextstamp", 1);
  const std::vector<uint32_t> before = models(f, 4);
  EXPECT_EQ(lglunhide(r.lgl), 1);
  EXPECT_EQ(r.lgl->stats->unhd.failed.stamp, 1);
  EXPECT_EQ(made_fixed(r.lgl, -d), 1);
  EXPECT_EQ(models(clauses_of(r.lgl, false), 4), before);
  expect_clean(r.lgl);
  // 10 is the usual code for satisfiable.
  ASSERT_EQ(lglsat(r.lgl), 10);
  for (const Clause& cl : f) {
    bool sat = false;
    // lglderef takes external literals, one smaller in magnitude than these internal indices, and
    // each clause needs a true literal.
    for (int lit : cl) sat = sat || lglderef(r.lgl, lit < 0 ? lit + 1 : lit - 1) > 0;
    EXPECT_TRUE(sat) << ::testing::PrintToString(cl);
  }
}

TEST(Unhiding, RoundLimitZeroPrintsTheSummary) {
  Inst r(3, {{-a, b}, {-a, -b}}, 1);
  // With a round limit of 0 no round runs, so the failed literal a stays unfixed, yet the summary
  // line is still printed with all counts zero.
  lglsetopt(r.lgl, "unhdroundlim", 0);
  EXPECT_EQ(lglunhide(r.lgl), 1);
  EXPECT_EQ(made_fixed(r.lgl, a), 0);
  EXPECT_EQ(r.lgl->stats->unhd.rounds, 0);
  std::string text = r.out.take();
  EXPECT_NE(text.find("c [unhide-1-0] 0 units, 0 failed, 0 tauts, 0 hbrs, 0 literals\n"),
            std::string::npos)
      << text;
}

TEST(Unhiding, RandomFormulasKeepTheirModels) {
  std::mt19937 rng(91);
  for (int variant = 0; variant < 8; variant++)
    for (int round = 0; round < rounds(40); round++) {
      // n stays between 6 and 12, so enumerating models by brute force stays cheap.
      int n = 6 + (int)(rng() % 7);
      LGL* lgl = make_instance(n);
      // The three bits of variant switch three options, and the 8 variants cover every
      // combination.
      lglsetopt(lgl, "lhbr", variant & 1);
      lglsetopt(lgl, "unhdextstamp", (variant >> 1) & 1);
      lglsetopt(lgl, "unhdhbr", (variant >> 2) & 1);
      if (round % 4 == 3) {
        lglsetopt(lgl, "unhdmineff", (int)(rng() % 20));
        lglsetopt(lgl, "unhdreleff", 0);
      }
      // A random parity for the run count alternates between the two modes.
      lgl->stats->unhd.count = (int)(rng() % 2);
      Formula f = add_random_formula(lgl, rng, n, 2 + (int)(rng() % (3 * n)));
      std::vector<uint32_t> before = models(f, n);
      SCOPED_TRACE("variant " + std::to_string(variant) + " round " + std::to_string(round));
      // When mt is nonzero, unhiding is not called and res stays 0; the formula must then have no
      // models.
      int res = lgl->mt ? 0 : lglunhide(lgl);
      if (!res) {
        EXPECT_TRUE(before.empty());
      } else {
        EXPECT_EQ(models(clauses_of(lgl, false), n), before);
        // Redundant clauses need only follow from the input; they take no part in the model
        // comparison.
        for (const Clause& cl : clauses_of(lgl, true)) EXPECT_TRUE(implied(f, n, cl));
        expect_clean(lgl);
      }
      lglrelease(lgl);
    }
}

}  // namespace

namespace {

TEST(Unhiding, HiddenBinaryResolvents) {
  constexpr int l1 = 2, l2 = 3, d1 = 4, d2 = 5, xv = 6, yv = 7;
  struct Case {
    const char* name;
    Formula f;
    Clause resolvent;
    int trn, lrg;
  };
  const Case cases[] = {
      {"ternary", {{-xv, -l1}, {-xv, -d2}, {l1, d1, d2}}, {-xv, d1}, 1, 0},
      {"large", {{-xv, -l1}, {-xv, -l2}, {-yv, -d1}, {-yv, -d2}, {l1, l2, d1, d2}}, {-xv, -yv}, 0, 1},
  };
  for (const Case& k : cases)
    for (int hbr = 0; hbr <= 1; hbr++) {
      SCOPED_TRACE(std::string(k.name) + " " + std::to_string(hbr));
      Inst r(6, k.f);
      lglsetopt(r.lgl, "unhdhbr", hbr);
      lglsetopt(r.lgl, "unhdroundlim", 1);
      EXPECT_EQ(lglunhide(r.lgl), 1);
      // The resolvent is added as a redundant clause only when unhdhbr is on.
      EXPECT_EQ(has_clause(r.lgl, k.resolvent, true), hbr == 1);
      EXPECT_EQ(r.lgl->stats->unhd.hbrs.trn > 0, hbr && k.trn);
      EXPECT_EQ(r.lgl->stats->unhd.hbrs.lrg > 0, hbr && k.lrg);
      for (const Clause& cl : clauses_of(r.lgl, true)) EXPECT_TRUE(implied(k.f, 6, cl));
      expect_clean(r.lgl);
    }
}

}  // namespace

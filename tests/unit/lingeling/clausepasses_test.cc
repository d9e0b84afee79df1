// Ternary resolution, at-most-one detection, cliffing and Gaussian
// elimination: small fixtures called directly, and the differential harness
// with each pass switched on alone.
#include "binpass_util.hh"
#include "diff_harness.hh"

namespace {

using namespace binpass_util;

constexpr int a = 2, b = 3, c = 4, d = 5, e = 6;

bool has_clause(const Formula& f, Clause want) {
  std::sort(want.begin(), want.end());
  for (Clause cl : f) {
    std::sort(cl.begin(), cl.end());
    if (cl == want) return true;
  }
  return false;
}

// The clauses of x1 ^ ... ^ xn = parity over internal variables.
Formula xor_clauses(const std::vector<int>& vars, int parity) {
  Formula f;
  const int n = (int)vars.size();
  for (unsigned mask = 0; mask < (1u << n); mask++) {
    if ((int)(__builtin_popcount(mask) & 1) == parity) continue;
    Clause cl;
    for (int j = 0; j < n; j++) cl.push_back(mask >> j & 1 ? -vars[(size_t)j] : vars[(size_t)j]);
    f.push_back(cl);
  }
  return f;
}

Formula join(Formula f, const Formula& g) {
  f.insert(f.end(), g.begin(), g.end());
  return f;
}

// ---------------------------------------------------------------------------
// Ternary resolution.

TEST(TernaryResolution, Fixtures) {
  struct Case {
    const char* name;
    Formula f;
    Clause resolvent;  // the redundant resolvent added (empty: none)
  };
  const Case cases[] = {
      {"binary resolvent", {{a, b, c}, {-a, b, c}}, {b, c}},
      {"ternary resolvent", {{a, b, c}, {-a, b, d}}, {b, c, d}},
      {"four literals", {{a, b, c}, {-a, -b, d}}, {}},
      {"tautology", {{a, b, c}, {-a, -b, c}}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Inst r(4, k.f, 1);
    EXPECT_EQ(lglternres(r.lgl), 1);
    Formula red = clauses_of(r.lgl, true);
    if (k.resolvent.empty()) {
      EXPECT_TRUE(red.empty()) << ::testing::PrintToString(red);
      EXPECT_EQ(r.lgl->stats->trnr.bin + r.lgl->stats->trnr.trn, 0);
    } else {
      EXPECT_TRUE(has_clause(red, k.resolvent)) << ::testing::PrintToString(red);
      EXPECT_EQ(red.size(), 1u);
      EXPECT_EQ(r.lgl->stats->trnr.bin, k.resolvent.size() == 2 ? 1 : 0);
      EXPECT_EQ(r.lgl->stats->trnr.trn, k.resolvent.size() == 3 ? 1 : 0);
    }
    EXPECT_EQ(clauses_of(r.lgl, false).size(), k.f.size());
    std::string out = r.out.take();
    EXPECT_NE(out.find("[ternres-1] fully completed ternary resolution"), std::string::npos) << out;
    EXPECT_EQ(r.lgl->ternresing, 0);
    for (int v = 2; v < r.lgl->nvars; v++) EXPECT_EQ(r.lgl->avars[v].passes & PASSTRN, 0u);
    expect_clean(r.lgl);
  }
}

TEST(TernaryResolution, ExistingResolventsAreNotAddedAgain) {
  Inst r(4, {{a, b, c}, {-a, b, c}, {b, c}, {a, c, d}, {-a, c, d}});
  EXPECT_EQ(lglternres(r.lgl), 1);
  // (b | c) exists; (c | d) is new; (b | c | d) is subsumed by (b | c).
  EXPECT_EQ(r.lgl->stats->trnr.bin, 1);
  EXPECT_TRUE(has_clause(clauses_of(r.lgl, true), {c, d}));
}

// A budget too small for all variables leaves marks; the next run schedules
// only the unmarked variables and, once all are done, clears the marks.
// Blocks of three variables with three ternary clauses each: resolvents
// stay inside a block, two per block.
void add_blocks(LGL* lgl, int n) {
  for (int x = 2; x + 2 <= n + 1; x += 3) {
    add_clause(lgl, {x, x + 1, x + 2});
    add_clause(lgl, {-x, x + 1, x + 2});
    add_clause(lgl, {x, -(x + 1), x + 2});
  }
}

TEST(TernaryResolution, MarksMakeRunsResumable) {
  const int n = 39;
  Inst r(n, {}, 1);
  add_blocks(r.lgl, n);
  lglsetopt(r.lgl, "trnrmaxeff", 0);
  lglsetopt(r.lgl, "trnrmineff", 0);
  r.lgl->limits->simppen = 4;  // the budget is the floor, a sixteenth of 4 x 117 literals
  EXPECT_EQ(lglternres(r.lgl), 1);
  std::string out = r.out.take();
  EXPECT_NE(out.find("variables remain"), std::string::npos) << out;
  int marked = 0;
  for (int v = 2; v < r.lgl->nvars; v++) marked += (r.lgl->avars[v].passes & PASSTRN) != 0;
  EXPECT_GT(marked, 0);
  EXPECT_LT(marked, n);
  // The second run schedules only the unmarked variables: it takes fewer
  // steps than a complete run from scratch.
  lglsetopt(r.lgl, "ternresrtc", 1);
  const int64_t before = r.lgl->stats->trnr.steps;
  EXPECT_EQ(lglternres(r.lgl), 1);
  const int64_t resumed = r.lgl->stats->trnr.steps - before;
  out = r.out.take();
  EXPECT_NE(out.find("[ternres-2] " + std::to_string(n - marked) + " schedulable variables"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("[ternres-2] fully completed ternary resolution"), std::string::npos) << out;
  for (int v = 2; v < r.lgl->nvars; v++) EXPECT_EQ(r.lgl->avars[v].passes & PASSTRN, 0u);
  Inst fresh(n, {});
  add_blocks(fresh.lgl, n);
  lglsetopt(fresh.lgl, "ternresrtc", 1);
  EXPECT_EQ(lglternres(fresh.lgl), 1);
  EXPECT_LT(resumed, fresh.lgl->stats->trnr.steps);
  // Both end with the two resolvents of every block.
  for (LGL* lgl : {r.lgl, fresh.lgl}) {
    Formula red = clauses_of(lgl, true);
    EXPECT_EQ(red.size(), 26u);
    for (int x = 2; x + 2 <= n + 1; x += 3) {
      EXPECT_TRUE(has_clause(red, {x + 1, x + 2})) << x;
      EXPECT_TRUE(has_clause(red, {x, x + 2})) << x;
    }
    expect_clean(lgl);
  }
}

// ---------------------------------------------------------------------------
// At-most-one detection.

TEST(Cardinality, PairwiseExcludedLiterals) {
  struct Case {
    const char* name;
    Formula f;
    const char* message;
  };
  const Case cases[] = {
      {"three", {{-a, -b}, {-a, -c}, {-b, -c}},
       "[card] found 1 at-most-one constraints of average size 3.0"},
      {"two", {{-a, -b}, {b, c}}, "[card] found 0 at-most-one constraints of average size 0.0"},
      {"four and three",
       {{-a, -b}, {-a, -c}, {-a, -d}, {-b, -c}, {-b, -d}, {-c, -d}, {a, e}, {b, e}, {c, -e}},
       "[card] found 1 at-most-one constraints of average size 4.0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Inst r(5, k.f, 1);
    Formula before = clauses_of(r.lgl, false);
    lglcard(r.lgl);
    EXPECT_NE(r.out.take().find(k.message), std::string::npos);
    EXPECT_EQ(clauses_of(r.lgl, false), before);
    EXPECT_TRUE(clauses_of(r.lgl, true).empty());
    expect_clean(r.lgl);
  }
}

// ---------------------------------------------------------------------------
// Cliffing.

// Sets up the cliffing record around direct calls.
struct CliffScope {
  LGL* lgl;
  explicit CliffScope(LGL* l) : lgl(l) {
    lgl->cliff = (Cliff*)lglnew(lgl, sizeof(Cliff));
    *lgl->cliff = Cliff{};
    lgl->limits->cliff.steps = INT64_MAX;
  }
  ~CliffScope() {
    lglrelstk(lgl, &lgl->cliff->lits);
    lglrelstk(lgl, &lgl->cliff->clauses);
    lgldel(lgl, lgl->cliff, sizeof(Cliff));
    lgl->cliff = nullptr;
  }
  int clauses(const Formula& f) {
    Stk stk{};
    for (const Clause& cl : f) {
      for (int lit : cl) lglpushstk(lgl, &stk, lit);
      lglpushstk(lgl, &stk, 0);
    }
    int res = lglcliffclauses(lgl, &stk);
    lglrelstk(lgl, &stk);
    return res;
  }
};

TEST(Cliffing, LiftedAndFailedUnits) {
  {
    Inst r(3, {{a, b}, {-a, c}, {-b, c}});
    CliffScope cs(r.lgl);
    EXPECT_EQ(cs.clauses({{a, b}}), 1);
    EXPECT_EQ(lglfixedval(r.lgl, c), 1);
    EXPECT_EQ(r.lgl->stats->cliff.lifted, 1);
    EXPECT_EQ(r.lgl->stats->cliff.failed, 0);
    EXPECT_EQ(r.lgl->stats->cliff.decisions, 2);
    expect_clean(r.lgl);
  }
  {
    // a implies d, d implies e and -e: d is the dominator, -d the unit.
    Inst r(5, {{a, b}, {-a, d}, {-d, e}, {-d, -e}});
    CliffScope cs(r.lgl);
    EXPECT_EQ(cs.clauses({{a, b}}), 1);
    EXPECT_EQ(lglfixedval(r.lgl, -d), 1);
    EXPECT_EQ(lglfixedval(r.lgl, -a), 1);
    EXPECT_EQ(lglfixedval(r.lgl, b), 1);
    EXPECT_EQ(r.lgl->stats->cliff.failed, 1);
    expect_clean(r.lgl);
  }
  {
    // Only one literal implies c: nothing.
    Inst r(3, {{a, b}, {-a, c}});
    CliffScope cs(r.lgl);
    EXPECT_EQ(cs.clauses({{a, b}}), 1);
    EXPECT_EQ(lglfixedval(r.lgl, c), 0);
    EXPECT_EQ(r.lgl->stats->cliff.lifted, 0);
  }
  {
    // A used-up budget stops before the first clause.
    Inst r(3, {{a, b}, {-a, c}, {-b, c}});
    CliffScope cs(r.lgl);
    r.lgl->limits->cliff.steps = r.lgl->stats->cliff.steps;
    EXPECT_EQ(cs.clauses({{a, b}}), 0);
    EXPECT_EQ(lglfixedval(r.lgl, c), 0);
  }
}

TEST(Cliffing, PassCliffsTernaryAndLargeClauses) {
  // c follows from each literal of the ternary clause and of the large one.
  Inst r(9, {{a, b, d}, {-a, c}, {-b, c}, {-d, c}, {e, 7, 8, 9}, {-e, 10}, {-7, 10}, {-8, 10},
             {-9, 10}},
         1);
  EXPECT_EQ(lglcliff(r.lgl), 1);
  EXPECT_EQ(lglfixedval(r.lgl, c), 1);
  EXPECT_EQ(lglfixedval(r.lgl, 10), 1);
  std::string out = r.out.take();
  EXPECT_NE(out.find("[cliff-1] failed 0, lifted 2"), std::string::npos) << out;
  EXPECT_EQ(r.lgl->cliffing, 0);
  EXPECT_EQ(r.lgl->cliff, nullptr);
  expect_clean(r.lgl);
}

// ---------------------------------------------------------------------------
// Gaussian elimination.

// Sets up the Gauss record and occurrence mode around direct extraction calls.
struct GaussScope {
  LGL* lgl;
  explicit GaussScope(LGL* l, int extrall) : lgl(l) {
    lglsetopt(lgl, "gaussextrall", extrall);
    lgl->gaussing = 1;
    lgl->gauss = (Gauss*)lglnew(lgl, sizeof(Gauss));
    *lgl->gauss = Gauss{};
    lglsetgausslim(lgl);
    lgldense(lgl);
  }
  ~GaussScope() {
    lglsparse(lgl);
    lglrelstk(lgl, &lgl->gauss->xors);
    lgldel(lgl, lgl->gauss, sizeof(Gauss));
    lgl->gauss = nullptr;
    lgl->gaussing = 0;
    lglgc(lgl);
  }
  std::vector<int> xors() const {
    return std::vector<int>(lgl->gauss->xors.start, lgl->gauss->xors.top);
  }
};

TEST(Gauss, MaximumArityOption) {
  LGL* lgl = lglinit();
  EXPECT_TRUE(lglhasopt(lgl, "gaussmaxor"));
  int min = 0, max = 0;
  EXPECT_EQ(lglgetoptminmax(lgl, "gaussmaxor", &min, &max), 20);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(max, 64);
  lglrelease(lgl);
}

TEST(Gauss, ExtractsTheXorOfFourClauses) {
  for (int extrall : {0, 1}) {
    SCOPED_TRACE(extrall);
    Inst r(3, xor_clauses({a, b, c}, 1));
    GaussScope gs(r.lgl, extrall);
    const int base[] = {a, b, c, 0};
    EXPECT_EQ(lglgaussextractxor(r.lgl, base), 1);
    EXPECT_EQ(gs.xors(), (std::vector<int>{a, b, c, 1}));
    EXPECT_EQ(r.lgl->stats->gauss.extracted, 1);
    EXPECT_EQ(r.lgl->stats->gauss.max, 3);
    // A missing clause: no XOR.
    const int other[] = {a, b, -c, 0};
    EXPECT_EQ(lglgaussextractxor(r.lgl, other), 0);
  }
  {
    // One clause less: nothing.
    Formula f = xor_clauses({a, b, c}, 1);
    f.pop_back();
    Inst r(3, f);
    GaussScope gs(r.lgl, 1);
    const int base[] = {a, b, c, 0};
    EXPECT_EQ(lglgaussextractxor(r.lgl, base), 0);
    EXPECT_TRUE(gs.xors().empty());
  }
  {
    // A large XOR through the occurrences of its large clauses; the maximum
    // arity bounds it.
    Inst r(4, xor_clauses({a, b, c, d}, 0));
    GaussScope gs(r.lgl, 1);
    const int base[] = {-a, b, c, d, 0};
    EXPECT_EQ(lglgaussextractxor(r.lgl, base), 1);
    EXPECT_EQ(gs.xors(), (std::vector<int>{a, b, c, d, 0}));
    lglsetopt(r.lgl, "gaussmaxor", 3);
    EXPECT_EQ(lglgaussextractxor(r.lgl, base), 0);
  }
}

// With gaussextrall 0 each clause is tried once from the literal of its
// smallest variable, compared by variable index for both signs.
TEST(Gauss, ExtractOnceComparesVariableIndices) {
  struct Case {
    std::vector<int> vars;
    int parity;
    std::vector<int> visit;
    int extracted;
  };
  const std::vector<int> all = {a, -a, b, -b, c, -c};
  const Case cases[] = {
      {{a, b, c}, 0, {a}, 1},  {{a, b, c}, 0, {-c}, 0}, {{a, b, c}, 0, {-b}, 0},
      {{a, b, c}, 0, all, 1},  {{a, b, c}, 1, {a}, 1},  {{a, b, c}, 1, {-a}, 0},
      {{a, b, c}, 1, {-c}, 0}, {{a, b, c}, 1, all, 1},  {{a, b}, 0, {a}, 1},
      {{a, b}, 0, {-b}, 0},    {{a, b}, 0, all, 1},     {{a, b}, 1, {-b}, 0},
      {{a, b}, 1, all, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.vars) + " parity " + std::to_string(k.parity) +
                 " visiting " + ::testing::PrintToString(k.visit));
    Inst r(3, xor_clauses(k.vars, k.parity));
    GaussScope gs(r.lgl, 0);
    for (int lit : k.visit) EXPECT_EQ(lglgaussextractsmallit(r.lgl, lit), 1);
    EXPECT_EQ(r.lgl->stats->gauss.extracted, k.extracted);
    if (k.extracted) {
      std::vector<int> want = k.vars;
      want.push_back(k.parity);
      EXPECT_EQ(gs.xors(), want);
    }
  }
  // With gaussextrall 1 every clause is a base from each of its literals.
  Inst r(3, xor_clauses({a, b, c}, 1));
  GaussScope gs(r.lgl, 1);
  for (int lit : {a, -a, b, -b, c, -c}) lglgaussextractsmallit(r.lgl, lit);
  EXPECT_EQ(r.lgl->stats->gauss.extracted, 12);
}

TEST(Gauss, EliminationAndExport) {
  for (int extrall : {0, 1}) {
    SCOPED_TRACE(extrall);
    {
      // a ^ b ^ c = 1 and a ^ b = 0: c is a unit.
      Inst r(3, join(xor_clauses({a, b, c}, 1), xor_clauses({a, b}, 0)), 1);
      lglsetopt(r.lgl, "gaussextrall", extrall);
      EXPECT_EQ(lglgauss(r.lgl), 1);
      EXPECT_EQ(lglfixed(r.lgl, c - 1), 1);  // the following decomposition renumbers
      EXPECT_EQ(r.lgl->stats->gauss.units, 1);
      std::string out = r.out.take();
      EXPECT_NE(out.find("[gauss-1] exported 1 unary, 0 binary and 0 ternary equations"),
                std::string::npos)
          << out;
      if (!extrall) {
        EXPECT_NE(out.find("[gauss-1] extracted 2 xors of average arity 2.5"), std::string::npos)
            << out;
      }
      EXPECT_EQ(r.lgl->gaussing, 0);
      EXPECT_EQ(r.lgl->gauss, nullptr);
    }
    {
      // x ^ y = 1 and x ^ y = 0: inconsistent.
      Inst r(2, join(xor_clauses({a, b}, 1), xor_clauses({a, b}, 0)), 1);
      lglsetopt(r.lgl, "gaussextrall", extrall);
      EXPECT_EQ(lglgauss(r.lgl), 0);
      EXPECT_TRUE(r.lgl->mt);
      std::string out = r.out.take();
      EXPECT_NE(out.find("[gauss-1] proved unsatisfiability"), std::string::npos) << out;
    }
  }
}

// a ^ b ^ c = 1 and a ^ b ^ c ^ d ^ e = 0 sum to d ^ e = 1 (d and e occur
// once, so the first XOR is the pivot): the exported binary equation lets
// the following decomposition merge d and -e.
TEST(Gauss, ExportedEquationsAreMerged) {
  for (int extrall : {0, 1}) {
    SCOPED_TRACE(extrall);
    LGL* lgl = lglinit();
    Output out;
    lglsetout(lgl, out.file());
    lglsetopt(lgl, "plain", 1);
    lglsetopt(lgl, "gauss", 1);
    lglsetopt(lgl, "gaussextrall", extrall);
    lglsetopt(lgl, "verbose", 1);
    Formula f = join(xor_clauses({1, 2, 3}, 1), xor_clauses({1, 2, 3, 4, 5}, 0));
    for (const Clause& cl : f) {
      for (int lit : cl) lgladd(lgl, lit);
      lgladd(lgl, 0);
    }
    for (int v = 1; v <= 5; v++) lglfreeze(lgl, v);
    EXPECT_NE(lglsimp(lgl, 1), 20);
    EXPECT_EQ(lgl->stats->gauss.binaries, 1);
    const int rd = lglrepr(lgl, 4), re = lglrepr(lgl, 5);
    EXPECT_TRUE(rd == -re) << rd << " " << re;
    EXPECT_NE(out.take().find("[gauss-1] exported 0 unary, 1 binary and 0 ternary equations"),
              std::string::npos);
    EXPECT_EQ(lglsat(lgl), 10);
    for (const Clause& cl : f) {
      bool sat = false;
      for (int lit : cl) sat = sat || lglderef(lgl, lit) > 0;
      EXPECT_TRUE(sat);
    }
    lglrelease(lgl);
  }
}

// x1 ^ x2 = p (twice), x1 ^ x2 ^ x3 = q and x1 ^ x3 = r have the one
// solution x3 = p ^ q, x1 = r ^ x3, x2 = p ^ x1. A step budget too small
// to finish the elimination leaves XORs that share variables: the export
// assigns a unit first and then meets XORs over that variable, whose value
// must count in their parity (true flips it). Every parity row, with
// budgets that stop the elimination and with the full one.
TEST(Gauss, ExportCountsAssignedVariablesInTheParity) {
  const int x1 = 2, x2 = 3, x3 = 4;
  for (int row = 0; row < 8; row++) {
    const int p = row & 1, q = row >> 1 & 1, r = row >> 2 & 1;
    const int v3 = p ^ q, v1 = r ^ v3, v2 = p ^ v1;
    for (int budget : {20, 60, 100, 0}) {
      SCOPED_TRACE("parities " + std::to_string(p) + std::to_string(q) + std::to_string(r) +
                   " budget " + std::to_string(budget));
      Inst in(3,
              join(join(xor_clauses({x1, x2}, p), xor_clauses({x1, x2}, p)),
                   join(xor_clauses({x1, x2, x3}, q), xor_clauses({x1, x3}, r))),
              1);
      if (budget) {
        lglsetopt(in.lgl, "gaussmineff", budget);
        lglsetopt(in.lgl, "gaussreleff", 0);
        in.lgl->limits->simppen = 24;  // no floor under the budget
      }
      ASSERT_EQ(lglgauss(in.lgl), 1);
      const std::string out = in.out.take();
      EXPECT_EQ(out.find("[gauss-1] fully completed") == std::string::npos, budget != 0) << out;
      EXPECT_EQ(lglsat(in.lgl), 10);
      // The instance numbers xi internally as i + 1; outside it is i.
      EXPECT_EQ(lglderef(in.lgl, 1), v1 ? 1 : -1);
      EXPECT_EQ(lglderef(in.lgl, 2), v2 ? 1 : -1);
      EXPECT_EQ(lglderef(in.lgl, 3), v3 ? 1 : -1);
      if (budget) {
        EXPECT_GE(in.lgl->stats->gauss.units, 2);
      }
    }
  }
}

TEST(Gauss, UnsatisfiableXorsThroughSimplification) {
  LGL* lgl = lglinit();
  Output out;
  lglsetout(lgl, out.file());
  lglsetopt(lgl, "plain", 1);
  lglsetopt(lgl, "gauss", 1);
  lglsetopt(lgl, "verbose", 1);
  for (const Clause& cl : Formula{{1, 2}, {-1, -2}, {1, -2}, {-1, 2}}) {
    for (int lit : cl) lgladd(lgl, lit);
    lgladd(lgl, 0);
  }
  EXPECT_EQ(lglsimp(lgl, 1), 20);
  EXPECT_NE(out.take().find("[gauss-1] proved unsatisfiability"), std::string::npos);
  lglrelease(lgl);
}

// Chains of ternary XORs over 10 to 40 variables with a few units: the
// engine agrees with a brute force over the free chain start.
TEST(Gauss, XorChainsAgreeWithBruteForce) {
  std::mt19937 rng(11);
  for (int n = 10; n <= 40; n += 6)
    for (int round = 0; round < 4; round++) {
      SCOPED_TRACE("n=" + std::to_string(n) + " round " + std::to_string(round));
      // x[i+2] = x[i] ^ x[i+1] ^ p[i]: the first two variables decide all.
      std::vector<int> parity((size_t)n);
      Formula f;
      for (int i = 1; i + 2 <= n; i++) {
        parity[(size_t)i] = (int)(rng() % 2);
        for (const Clause& cl : xor_clauses({i, i + 1, i + 2}, parity[(size_t)i])) f.push_back(cl);
      }
      const int units = 1 + (int)(rng() % 3);
      for (int u = 0; u < units; u++) {
        int v = 3 + (int)(rng() % (n - 2));
        f.push_back({rng() % 2 ? v : -v});
      }
      bool expected = false;
      for (int start = 0; start < 4 && !expected; start++) {
        std::vector<int> val((size_t)n + 1);
        val[1] = start & 1;
        val[2] = start >> 1;
        for (int i = 1; i + 2 <= n; i++)
          val[(size_t)i + 2] = val[(size_t)i] ^ val[(size_t)i + 1] ^ parity[(size_t)i];
        bool ok = true;
        for (const Clause& cl : f)
          if (cl.size() == 1) ok = ok && (cl[0] > 0) == (val[(size_t)std::abs(cl[0])] == 1);
        expected = ok;
      }
      for (int plain : {0, 1}) {
        LGL* lgl = lglinit();
        if (plain) {
          lglsetopt(lgl, "plain", 1);
          lglsetopt(lgl, "gauss", 1);
        }
        lglsetopt(lgl, "seed", round);
        for (const Clause& cl : f) {
          for (int lit : cl) lgladd(lgl, lit);
          lgladd(lgl, 0);
        }
        int res = lglsat(lgl);
        EXPECT_EQ(res, expected ? 10 : 20) << "plain " << plain;
        if (res == 10)
          for (const Clause& cl : f) {
            bool sat = false;
            for (int lit : cl) sat = sat || lglderef(lgl, lit) > 0;
            EXPECT_TRUE(sat);
          }
        lglrelease(lgl);
      }
    }
}

// ---------------------------------------------------------------------------
// Pass statistics on fixed formulas: any change of a pass's rules shows.

// XOR constraints of 2 to 4 variables and ternary clauses over 1..n.
Formula fixed_formula(unsigned seed, int n) {
  std::mt19937 rng(seed);
  Formula f;
  for (int i = 0; i < n / 3; i++) {
    std::vector<int> vs;
    const int size = 2 + (int)(rng() % 3);
    while ((int)vs.size() < size) {
      int v = 1 + (int)(rng() % n);
      if (std::find(vs.begin(), vs.end(), v) == vs.end()) vs.push_back(v);
    }
    for (const Clause& cl : xor_clauses(vs, (int)(rng() % 2))) f.push_back(cl);
  }
  for (int i = 0; i < (seed == 3 ? 3 : 2) * n; i++) {
    Clause cl;
    for (int j = 0; j < 3; j++) {
      int v = 1 + (int)(rng() % n);
      cl.push_back(rng() % 2 ? v : -v);
    }
    f.push_back(cl);
  }
  return f;
}

TEST(ClausePassStatistics, FixedFormulas) {
  struct Row {
    const char* pass;
    unsigned seed;
    int res;
    std::vector<int64_t> stats;  // see 'stats' below
  };
  // Simplification with the pass alone, then the search.
  const Row rows[] = {
      {"ternres", 1u, 10, {8, 158, 39094, 2}},
      {"ternres", 2u, 10, {0, 42, 8700, 2}},
      {"ternres", 3u, 20, {1, 134, 37341, 2}},
      {"gauss", 1u, 10, {180, 0, 1, 1}},
      {"gauss", 2u, 10, {164, 0, 3, 1}},
      {"gauss", 3u, 20, {200, 0, 0, 0}},
      {"cliff", 1u, 10, {0, 0, 370, 429}},
      {"cliff", 2u, 10, {3, 0, 400, 386}},
      {"cliff", 3u, 20, {0, 1, 441, 440}},
  };
  // Read right after lglsimp, before any search: ternres: binary and ternary
  // resolvents, steps, runs; gauss: extracted XORs, exported units, binary
  // and ternary equations; cliff: lifted, failed, decisions, steps. The
  // answer comes from the search that follows.
  auto stats = [](const std::string& pass, const Stats* s) -> std::vector<int64_t> {
    if (pass == "ternres") return {s->trnr.bin, s->trnr.trn, s->trnr.steps, s->trnr.count};
    if (pass == "gauss")
      return {s->gauss.extracted, s->gauss.units, s->gauss.binaries, s->gauss.ternaries};
    return {s->cliff.lifted, s->cliff.failed, s->cliff.decisions, s->cliff.steps};
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.pass) + " seed " + std::to_string(row.seed));
    LGL* lgl = lglinit();
    lglsetopt(lgl, "plain", 1);
    lglsetopt(lgl, row.pass, 1);
    lglsetopt(lgl, "seed", (int)row.seed);
    for (const Clause& cl : fixed_formula(row.seed, 40)) {
      for (int lit : cl) lgladd(lgl, lit);
      lgladd(lgl, 0);
    }
    int res = lglsimp(lgl, 1);
    EXPECT_EQ(stats(row.pass, lgl->stats), row.stats);
    if (res != 20) res = lglsat(lgl);
    EXPECT_EQ(res, row.res);
    lglrelease(lgl);
  }
}

// ---------------------------------------------------------------------------
// The differential harness with each pass alone.

TEST(LglHarnessClausePasses, TernaryResolution) {
  diff_harness::check_passes({{"ternres", 1}}, sweep::size(40, 300), 52);
}

TEST(LglHarnessClausePasses, Cliffing) {
  diff_harness::check_passes({{"cliff", 1}}, sweep::size(40, 300), 53);
}

TEST(LglHarnessClausePasses, Cardinality) {
  diff_harness::check_passes({{"card", 1}}, sweep::size(20, 200), 54);
}

// Tiny budgets: every pass stops early and must leave a sound state.
TEST(LglHarnessClausePasses, TinyBudgets) {
  const diff_harness::OptionList settings[] = {
      {{"ternres", 1}, {"trnrmineff", 0}, {"trnreleff", 1}},
      {{"cliff", 1}, {"cliffmineff", 0}, {"cliffreleff", 1}},
      {{"gauss", 1}, {"gaussmineff", 0}, {"gaussreleff", 1}},
  };
  unsigned seed = 70;
  for (const auto& options : settings) {
    SCOPED_TRACE(::testing::PrintToString(options));
    diff_harness::check_passes(options, sweep::size(30, 200), seed++);
    if (HasFailure()) return;
  }
}

TEST(LglHarnessClausePasses, Gauss) {
  const diff_harness::OptionList settings[] = {
      {{"gauss", 1}, {"gaussextrall", 0}},
      {{"gauss", 1}, {"gaussextrall", 1}},
      {{"gauss", 1}, {"gaussexptrn", 0}},
      {{"gauss", 1}, {"gaussexptrn", 1}, {"gaussextrall", 0}},
      {{"gauss", 1}, {"gaussmaxor", 2}},
      {{"gauss", 1}, {"gaussmaxor", 3}, {"gaussextrall", 0}},
  };
  unsigned seed = 60;
  for (const auto& options : settings) {
    SCOPED_TRACE(::testing::PrintToString(options));
    diff_harness::check_passes(options, sweep::size(30, 200), seed++);
    if (HasFailure()) return;
  }
}

}  // namespace

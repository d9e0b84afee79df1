// The translator's second SAT solver with occurrence lists: answers and
// extended models against brute force, and the cases of subsumption,
// strengthening and variable elimination (limits, definitions, equivalences).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "pbt_process.hh"
#include "pbt_support.hh"
#include "pbtranslator/sat_elite.hh"
#include "support/sweep.hh"

namespace {

using namespace pbtrans;
using pbt_test::bruteSat;
using pbt_test::Cnf;
using SatELite::Clause;
using SatELite::Clause_NULL;

Lit pos(int v) { return mkLit(v); }
Lit ngt(int v) { return mkLit(v, true); }

vec<Lit>& fillv(vec<Lit>& out, const std::vector<Lit>& ls) {
  out.clear();
  for (Lit p : ls) out.push(p);
  return out;
}

// The live original clauses, each sorted.
Cnf liveClauses(const SatELite::Solver& s) {
  Cnf r;
  for (int i = 0; i < s.clauses.size(); i++) {
    Clause c = s.clauses[i];
    if (c == Clause_NULL) continue;
    std::vector<Lit> ls;
    for (int k = 0; k < c->size(); k++) ls.push_back((*c)[k]);
    std::sort(ls.begin(), ls.end());
    r.push_back(ls);
  }
  std::sort(r.begin(), r.end());
  return r;
}

void build(SatELite::Solver& s, int n, const Cnf& cnf, SatELite::OccurMode mode) {
  for (int v = 0; v < n; v++) s.newVar();
  s.setOccurMode(mode);
  vec<Lit> ps;
  for (const auto& c : cnf) s.addClause(fillv(ps, c));
}

void randomAgainstBruteForce(unsigned seed, int total) {
  std::mt19937 rng(seed);
  int sat_seen = 0, unsat_seen = 0, elim_seen = 0;
  for (int round = 0; round < total; round++) {
    const int n = 6 + (int)(rng() % 15);
    Cnf cnf;
    const int m = (int)(n * (1.5 + (rng() % 300) / 100.0));
    for (int i = 0; i < m; i++) {
      std::vector<Lit> c;
      int w = 2 + (int)(rng() % 3);
      for (int k = 0; k < w; k++) c.push_back(mkLit((int)(rng() % (unsigned)n), rng() & 1));
      cnf.push_back(c);
    }
    const auto mode = round % 2 ? SatELite::occur_all : SatELite::occur_original;
    SatELite::Solver s;
    build(s, n, cnf, mode);
    // The variables assumed later are frozen: elimination leaves them.
    std::vector<int> frozen;
    for (int v = 0; v < n; v++)
      if (rng() % 3 == 0) {
        s.frozen[v] = 1;
        frozen.push_back(v);
      }
    for (int call = 0; call < 4; call++) {
      std::vector<Lit> as;
      for (int k = 0; k < call && !frozen.empty(); k++)
        as.push_back(mkLit(frozen[rng() % frozen.size()], rng() & 1));
      vec<Lit> av;
      const bool was_ok = s.ok;
      const bool want = bruteSat(cnf, n, as);
      ASSERT_EQ(s.solve(fillv(av, as)), want) << "round " << round << " call " << call;
      ASSERT_EQ(s.decisionLevel(), 0);
      if (!was_ok) {
        ASSERT_FALSE(s.ok);  // false stays false
      }
      for (int v : frozen) ASSERT_FALSE(s.eliminated[v]);
      if (!want) {
        unsat_seen++;
        continue;
      }
      sat_seen++;
      ASSERT_EQ(s.model.size(), n);
      auto val = [&](Lit p) { return (s.model[var(p)] ^ sign(p)) == l_True; };
      for (Lit p : as) ASSERT_TRUE(val(p));
      for (const auto& c : cnf) {
        bool sat = false;
        for (Lit p : c) sat = sat || val(p);
        ASSERT_TRUE(sat) << "round " << round << " call " << call;
      }
    }
    for (int v = 0; v < n; v++) elim_seen += s.eliminated[v];
  }
  EXPECT_GT(sat_seen, total / 3);
  EXPECT_GT(unsat_seen, total / 3);
  EXPECT_GT(elim_seen, total);
}

TEST(PbtSatEliteSimp, RandomCnfWithOccurrenceListsAgreesWithBruteForce) {
  randomAgainstBruteForce(4242, sweep::size(150, 800));
}

// The same with asymmetric branching on (elimination retries and clause
// shortening by propagation).
TEST(PbtSatEliteSimp, RandomCnfWithAsymmetricBranchingAgreesWithBruteForce) {
  SatELite::opt_asym_branch = true;
  randomAgainstBruteForce(5151, sweep::size(150, 800));
  SatELite::opt_asym_branch = false;
}

TEST(PbtSatEliteSimp, AsymmetricBranchingShortensAClause) {
  // (a v c), then (a v b v c): on the second, assuming ~a propagates c, so
  // ~c fails; the walk gives (a v c), which then replaces it and, equal to
  // the first, deletes it.
  SatELite::opt_asym_branch = true;
  SatELite::Solver s;
  build(s, 3, {{pos(0), pos(2)}, {pos(0), pos(1), pos(2)}}, SatELite::occur_original);
  s.setupWatches();
  s.asymmetricBranching(pos(1));
  SatELite::opt_asym_branch = false;
  EXPECT_EQ(liveClauses(s), (Cnf{{pos(0), pos(2)}}));
}

// Larger instances near the threshold (40-60 variables): models checked.
TEST(PbtSatEliteSimp, LargerRandomModelsSatisfyTheOriginalClauses) {
  std::mt19937 rng(99);
  int sat_seen = 0;
  for (int round = 0; round < sweep::size(30, 200); round++) {
    const int n = 40 + (int)(rng() % 21);
    Cnf cnf;
    for (int i = 0; i < (int)(n * 4.0); i++) {
      std::vector<Lit> c;
      for (int k = 0; k < 3; k++) c.push_back(mkLit((int)(rng() % (unsigned)n), rng() & 1));
      cnf.push_back(c);
    }
    SatELite::Solver s;
    build(s, n, cnf, SatELite::occur_original);
    if (!s.solve()) continue;
    sat_seen++;
    for (const auto& c : cnf) {
      bool sat = false;
      for (Lit p : c) sat = sat || (s.model[var(p)] ^ sign(p)) == l_True;
      ASSERT_TRUE(sat) << "round " << round;
    }
  }
  EXPECT_GT(sat_seen, 0);
}

TEST(PbtSatEliteSimp, SubsumptionWhenAdding) {
  // (a v b v c) after (a v b): both kept until a round.
  {
    SatELite::Solver s;
    build(s, 3, {{pos(0), pos(1)}, {pos(0), pos(1), pos(2)}}, SatELite::occur_original);
    EXPECT_EQ(s.nClauses(), 2);
    s.simplifyBySubsumption(false);
    EXPECT_EQ(liveClauses(s), (Cnf{{pos(0), pos(1)}}));
  }
  // (a v b) after (a v b v c): the longer one goes at once.
  {
    SatELite::Solver s;
    build(s, 3, {{pos(0), pos(1), pos(2)}, {pos(0), pos(1)}}, SatELite::occur_original);
    EXPECT_EQ(liveClauses(s), (Cnf{{pos(0), pos(1)}}));
  }
}

// Literals 64 apart share their signature bit (x32 with x0, x33 with x1), so
// the signature test lets these clauses through and only the check of every
// single literal tells them apart. Each wide clause covers the bits of
// (x0 v x1), or of one of its flipped forms (-x0 v x1) and (x0 v -x1), and
// holds just the first or just the last of its literals.
TEST(PbtSatEliteSimp, SignatureCollisionsAreCheckedLiteralByLiteral) {
  const Cnf wide{{pos(1), pos(32), pos(40)},  {pos(0), pos(33), pos(40)},  {ngt(32), pos(1), pos(41)},
                 {ngt(0), pos(33), pos(41)},  {pos(32), ngt(1), pos(42)},  {pos(0), ngt(33), pos(42)}};
  SatELite::Solver s;
  Cnf all = wide;
  all.push_back({pos(0), pos(1), pos(43)});  // a true superset
  build(s, 44, all, SatELite::occur_original);
  vec<Lit> ps;
  Clause a = s.addClause(fillv(ps, {pos(0), pos(1)}));
  ASSERT_NE(a, Clause_NULL);
  Cnf want = wide;
  want.push_back({pos(0), pos(1)});
  for (auto& c : want) std::sort(c.begin(), c.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(liveClauses(s), want) << "adding (x0 v x1) deletes its superset only";

  vec<Clause> found;
  s.findSubsumed(a, found);
  EXPECT_EQ(found.size(), 0);
  for (int i = 0; i < s.clauses.size(); i++)
    if (s.clauses[i] != Clause_NULL && s.clauses[i] != a) {
      EXPECT_FALSE(s.isSubsumed(s.clauses[i])) << i;
      EXPECT_FALSE(SatELite::subset(a, s.clauses[i], s.var_mark)) << i;
    }
  int removed = 0;
  s.subsume1(a, &removed);
  EXPECT_EQ(removed, 0) << "no clause holds a flipped form of (x0 v x1)";
  EXPECT_EQ(liveClauses(s), want);
}

TEST(PbtSatEliteSimp, SelfSubsumingResolutionStrengthens) {
  SatELite::Solver s;
  build(s, 3, {{pos(0), pos(1)}, {ngt(0), pos(1), pos(2)}}, SatELite::occur_original);
  Clause c = s.clauses[0];
  const int id = s.clauses[1]->id;
  s.subsume1(c);
  EXPECT_EQ(liveClauses(s), (Cnf{{pos(0), pos(1)}, {pos(1), pos(2)}}));
  EXPECT_NE(s.clauses[id], Clause_NULL);  // same record, same id
  EXPECT_EQ(s.strengthened.size() > 0, true);
}

// A round over few added clauses looks, through each literal's first added
// clause, for the clauses that hold the negation of that literal and
// otherwise only literals of the added clause. b is taken by the added
// (b v e v f), so the older (a v b) is met only through -a of the added
// (-a v b v d), which it resolves down to (b v d).
TEST(PbtSatEliteSimp, OlderClauseStrengthensAnAddedOne) {
  SatELite::Solver s;
  build(s, 7, {{pos(0), pos(1)}, {pos(4), pos(6)}}, SatELite::occur_original);
  s.simplifyBySubsumption(false);  // the pass over every clause
  vec<Lit> ps;
  s.addClause(fillv(ps, {pos(1), pos(4), pos(5)}));
  s.addClause(fillv(ps, {ngt(0), pos(1), pos(3)}));
  ASSERT_EQ(s.added.size(), 2);
  s.simplifyBySubsumption(false);  // the pass over the added clauses
  EXPECT_EQ(liveClauses(s), (Cnf{{pos(0), pos(1)}, {pos(1), pos(3)}, {pos(1), pos(4), pos(5)}, {pos(4), pos(6)}}));
}

TEST(PbtSatEliteSimp, LevelZeroPropagationDeletesAndStrengthens) {
  SatELite::Solver s;
  build(s, 4, {{pos(0), pos(1)}, {ngt(0), pos(2), pos(3)}}, SatELite::occur_original);
  vec<Lit> u;
  s.addClause(fillv(u, {pos(0)}));
  s.propagateToplevel();
  EXPECT_EQ(liveClauses(s), (Cnf{{pos(2), pos(3)}}));
}

// Clauses: side clauses of variable 0 and filler clauses over fresh variables.
struct ElimRow {
  const char* name;
  int n;
  Cnf cnf;
  bool eliminated;
  lbool value;  // value of variable 0 afterwards (l_Error when eliminated)
};

TEST(PbtSatEliteSimp, EliminationCases) {
  std::vector<ElimRow> rows;
  for (int negs : {8, 7}) {
    // x in 8 clauses (x v y_i) and in negs clauses (-x v -y_1 .. -y_8 v z_j):
    // every resolvent is a tautology. 8 and 8 is over the limit; 8 and 7 is
    // considered and goes.
    Cnf cnf;
    for (int i = 0; i < 8; i++) cnf.push_back({pos(0), pos(1 + i)});
    for (int j = 0; j < negs; j++) {
      std::vector<Lit> c{ngt(0)};
      for (int i = 0; i < 8; i++) c.push_back(ngt(1 + i));
      c.push_back(pos(9 + j));
      cnf.push_back(c);
    }
    rows.push_back({negs == 8 ? "8 and 8" : "8 and 7", 17, cnf, negs == 7, negs == 7 ? l_Error : l_Undef});
  }
  {
    // Definition x = a & b: (-x v a), (-x v b), (x v -a v -b) and three
    // clauses with x: substituting adds at most as many clauses.
    Cnf cnf{{ngt(0), pos(1)}, {ngt(0), pos(2)}, {pos(0), ngt(1), ngt(2)},
            {pos(0), pos(3), pos(4)}, {pos(0), pos(5), pos(6)}, {pos(0), pos(7), pos(8)}};
    rows.push_back({"definition", 9, cnf, true, l_Error});
  }
  {
    // Equivalence x = o from (x v -o), (-x v o).
    Cnf cnf{{pos(0), ngt(1)}, {ngt(0), pos(1)}, {pos(0), pos(2), pos(3)}, {ngt(0), pos(4), pos(5)}};
    rows.push_back({"equivalence", 6, cnf, true, l_Error});
  }
  {
    // (-x v a), (-x v b), (-a v -b) and three clauses with x: x false.
    Cnf cnf{{ngt(0), pos(1)}, {ngt(0), pos(2)}, {ngt(1), ngt(2)},
            {pos(0), pos(3), pos(4)}, {pos(0), pos(5), pos(6)}, {pos(0), pos(7), pos(8)}};
    rows.push_back({"fixed false", 9, cnf, false, l_False});
  }
  for (const auto& r : rows) {
    SatELite::Solver s;
    build(s, r.n, r.cnf, SatELite::occur_original);
    EXPECT_EQ(s.maybeEliminate(0), r.eliminated || r.value != l_Undef) << r.name;
    s.propagateToplevel();
    EXPECT_EQ((bool)s.eliminated[0], r.eliminated) << r.name;
    EXPECT_TRUE(s.values[0] == r.value) << r.name;
    if (r.eliminated) {
      EXPECT_EQ(s.occurs[pos(0)].size() + s.occurs[ngt(0)].size(), 0) << r.name;
      EXPECT_TRUE(s.solve()) << r.name;
      for (const auto& c : r.cnf) {
        bool sat = false;
        for (Lit p : c) sat = sat || (s.model[var(p)] ^ sign(p)) == l_True;
        EXPECT_TRUE(sat) << r.name;
      }
    }
  }
}

TEST(PbtSatEliteSimp, EquivalenceReplacesTheVariable) {
  SatELite::Solver s;
  build(s, 6, {{pos(0), ngt(1)}, {ngt(0), pos(1)}, {pos(0), pos(2), pos(3)}, {ngt(0), pos(4), pos(5)}},
        SatELite::occur_original);
  ASSERT_TRUE(s.maybeEliminate(0));
  EXPECT_EQ(liveClauses(s), (Cnf{{pos(1), pos(2), pos(3)}, {ngt(1), pos(4), pos(5)}}));
}

TEST(PbtSatEliteSimp, LiteralLimitOfThreeAndThree) {
  // x in 3 positive and 3 negative clauses of 50 literals whose resolvents
  // are all tautologies: 300 literals in all is eliminated, 301 is not.
  for (int extra : {0, 1}) {
    SatELite::Solver s;
    const int k = 49;  // 6 clauses of 1 + k literals: 300 literals
    Cnf cnf;
    for (int c = 0; c < 3; c++) {
      std::vector<Lit> p{pos(0)}, q{ngt(0)};
      for (int i = 0; i < k; i++) {
        p.push_back(pos(1 + i));
        q.push_back(ngt(1 + i));
      }
      if (c == 0 && extra) p.push_back(pos(1 + k));
      p.push_back(pos(100 + c));  // keep the three clauses distinct
      q.push_back(pos(110 + c));
      p.erase(p.begin() + 1);     // back to 1 + k literals each
      q.erase(q.begin() + 1);
      cnf.push_back(p);
      cnf.push_back(q);
    }
    int lits = 0;
    for (auto& c : cnf) lits += (int)c.size();
    ASSERT_EQ(lits, 300 + extra);
    build(s, 120, cnf, SatELite::occur_original);
    EXPECT_EQ(s.maybeEliminate(0), extra == 0) << lits;
    EXPECT_EQ((bool)s.eliminated[0], extra == 0) << lits;
  }
}

TEST(PbtSatEliteSimp, FrozenVariableIsNotEliminated) {
  SatELite::Solver s;
  build(s, 3, {{pos(0), pos(1)}, {ngt(0), pos(2)}}, SatELite::occur_original);
  s.frozen[0] = 1;
  EXPECT_FALSE(s.maybeEliminate(0));
  s.frozen[0] = 0;
  EXPECT_TRUE(s.maybeEliminate(0));
  EXPECT_EQ(liveClauses(s), (Cnf{{pos(1), pos(2)}}));
}

}  // namespace

namespace {

using pbt_test::ChildResult;
using pbt_test::runChild;
using pbt_test::TempFile;

// Five variables: the second true, the fourth eliminated, the others in
// the clause (1 v -3 v 5).
void fiveVariables(SatELite::Solver& s) {
  build(s, 5, {{pos(0), ngt(2), pos(4)}}, SatELite::occur_original);
  s.enqueue(pos(1));
  s.eliminated[3] = 1;
  s.values[3] = l_Error;
}

TEST(PbtSatEliteSimp, SimplifiedFormulaAndVariableMap) {
  TempFile cnf, map;
  ChildResult r = runChild([&] {
    SatELite::Solver s;
    fiveVariables(s);
    SatELite::output_file = cnf.path.c_str();
    SatELite::varmap_file = map.path.c_str();
    s.writeSimplified();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(cnf.read(), "p cnf 3 1\nc\nc   #vars: 3   #clauses: 1   #literals: 3\nc\n1 -2 3 0\n");
  EXPECT_EQ(map.read(), "5 0\n2 0\n1 3 5 0\n");
}

TEST(PbtSatEliteSimp, OutputNames) {
  // "-": standard output.
  ChildResult r = runChild([&] {
    SatELite::Solver s;
    fiveVariables(s);
    SatELite::output_file = "-";
    s.writeSimplified();
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "p cnf 3 1\nc\nc   #vars: 3   #clauses: 1   #literals: 3\nc\n1 -2 3 0\n");
  // A name ending in ".bcnf": the binary format (header "BCNF", 3 variables).
  char dir[] = "/tmp/tv_pbt_bcnf_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string name = std::string(dir) + "/.bcnf";
  r = runChild([&] {
    SatELite::Solver s;
    fiveVariables(s);
    SatELite::output_file = name.c_str();
    s.writeSimplified();
  });
  EXPECT_EQ(r.status, 0);
  FILE* f = std::fopen(name.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char head[4];
  int32_t words[3];
  ASSERT_EQ(std::fread(head, 1, 4, f), 4u);
  ASSERT_EQ(std::fread(words, 4, 3, f), 3u);
  std::fclose(f);
  EXPECT_EQ(std::string(head, 4), "BCNF");
  EXPECT_EQ(words[1], 3);  // variables
  EXPECT_EQ(words[2], 1);  // clauses
  std::remove(name.c_str());
  rmdir(dir);
}

TEST(PbtSatEliteSimp, FailedOutputWriteEndsWithStatusOne) {
  for (int which = 0; which < 2; which++) {
    TempFile cnf;
    ChildResult r = runChild([&] {
      SatELite::Solver s;
      fiveVariables(s);
      SatELite::output_file = which == 0 ? "/dev/full" : cnf.path.c_str();
      SatELite::varmap_file = which == 0 ? nullptr : "/dev/full";
      s.writeSimplified();
    });
    EXPECT_EQ(r.status, 1) << which;
  }
}

}  // namespace

namespace {

TEST(PbtSatEliteSimp, ClauseReductionShortensAClause) {
  // (a v c) and (a v b v c), lists off: on the second, assuming ~a makes c
  // true, so ~c fails and the walk gives (a v c).
  SatELite::Solver s;
  build(s, 3, {{pos(0), pos(2)}, {pos(0), pos(1), pos(2)}}, SatELite::occur_off);
  testing::internal::CaptureStdout();
  s.clauseReduction();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("clauseReduction() -- BEGIN\n"), std::string::npos);
  EXPECT_NE(out.find("*"), std::string::npos);
  EXPECT_NE(out.find("clauseReduction() -- END\n"), std::string::npos);
  EXPECT_EQ(liveClauses(s), (Cnf{{pos(0), pos(2)}, {pos(0), pos(2)}}));
  EXPECT_TRUE(s.solve());
}

TEST(PbtSatEliteSimp, PerClauseHelpers) {
  SatELite::Solver s;
  build(s, 3, {{pos(0), pos(1), pos(2)}}, SatELite::occur_off);
  s.setupWatches();
  Clause c = s.clauses[0];
  vec<Lit> out;
  s.calcReason(c, pos(0), out);
  EXPECT_EQ(out.size(), 2);
  out.clear();
  s.calcReason(c, lit_Undef, out);
  ASSERT_EQ(out.size(), 3);
  EXPECT_EQ(out[0], ngt(0));
  // a false: the watch moves to c.
  s.assume(ngt(0));
  bool keep = true;
  EXPECT_TRUE(s.propagateClause(c, ngt(0), keep));
  EXPECT_FALSE(keep);
  EXPECT_EQ((*c)[1], pos(2));
  // c false too: b becomes a unit with c as its reason.
  s.assume(ngt(2));
  EXPECT_TRUE(s.propagateClause(c, ngt(2), keep));
  EXPECT_TRUE(keep);
  EXPECT_TRUE(s.value(pos(1)) == l_True);
  EXPECT_EQ(s.reason[1], c);
  s.cancelUntil(0);
}

TEST(PbtSatEliteSimp, CompressDbEndsTheProcess) {
  pbt_test::ChildResult r = pbt_test::runChild([] {
    SatELite::Solver s;
    build(s, 3, {{pos(0), pos(1), pos(2)}}, SatELite::occur_off);
    s.compressDB();
  });
  EXPECT_EQ(r.status, 0);
}

}  // namespace

// Equivalent-literal decomposition, rewriting clauses over representatives
// and renumbering: merges, contradictions, frozen representatives, the
// exchange through the lock hooks, the cleaning fixtures and the map.
#include <chrono>

#include "diff_harness.hh"

namespace {

using namespace solve_util;

// Adds each clause of the list in order through the shared add helper, so a test can load a whole
// formula in one call.
void load(LGL* lgl, const Formula& f) {
  for (const Clause& c : f) add(lgl, c);
}

// Assigns a literal at level 0 without propagating it.
void fix(LGL* lgl, int ilit) { lglassign(lgl, ilit, (int)((unsigned)ilit << 4) | UNITCS, 0); }

// Only decomposition among the passes.
LGL* decomp_only() {
  LGL* lgl = lglinit();
  // decompose is set after plain so that it stays on while the other passes stay off.
  lglsetopt(lgl, "plain", 1);
  lglsetopt(lgl, "decompose", 1);
  return lgl;
}

// External variable 1 is an ordinary representative: lglrepr and lglitgone
// show an equivalence to it.
TEST(LglDecomp, VariableOneShowsAsRepresentative) {
  LGL* lgl = decomp_only();
  // (-1 v -2) and (2 v 1) together say 2 = -1, so variable 1 becomes the representative of 2 with
  // a negative sign.
  load(lgl, {{-1, -2}, {2, 1}, {1, 3, 4}});
  EXPECT_EQ(lgldecomp(lgl), 1);
  EXPECT_EQ(lglrepr(lgl, 2), -1);
  EXPECT_EQ(lglrepr(lgl, -2), 1);
  EXPECT_EQ(lglrepr(lgl, 1), 1);
  // lglitgone is 1 for the merged literal and 0 for the representative that stays.
  EXPECT_EQ(lglitgone(lgl, 2), 1);
  EXPECT_EQ(lglitgone(lgl, 1), 0);
  lglrelease(lgl);
}

TEST(LglDecomp, TwoLiteralsMergeWithEqualModelValues) {
  for (int frozen = 0; frozen <= 1; frozen++) {
    LGL* lgl = decomp_only();
    // (-2 v 3) and (-3 v 2) make 2 = 3; the other three clauses keep 2, 3, 4 and 5 in use.
    Formula f = {{-2, 3}, {-3, 2}, {2, 4, 5}, {-4, -5, -3}, {1, 4}};
    load(lgl, f);
    // A frozen 3 must survive, so it becomes the representative instead of 2, as the next lines
    // expect.
    if (frozen) lglfreeze(lgl, 3);
    EXPECT_EQ(lgldecomp(lgl), 1);
    EXPECT_EQ(lgl->stats->dcps.equiv, 1);
    int repr = frozen ? 3 : 2;
    EXPECT_EQ(lglrepr(lgl, 2), repr);
    EXPECT_EQ(lglrepr(lgl, 3), repr);
    // Five variables less the merged one leave 4; the internal count also holds the two reserved
    // indices 0 and 1, so 4 + 2 = 6.
    EXPECT_EQ(lglnvars(lgl), 4);
    EXPECT_EQ(lgl->nvars, 6);
    // Each pass solves and checks the model against f, then adds the unit a to both the solver and
    // f so they stay in step.
    for (int a : {4, -4}) {
      EXPECT_EQ(solve_and_check(lgl, f, 5, {}, "merge"), 10);
      // The merged pair must get one value in every model the solver returns.
      EXPECT_EQ(lglderef(lgl, 2), lglderef(lgl, 3));
      Clause unit = {a};
      add(lgl, unit);
      f.push_back(unit);
    }
    lglrelease(lgl);
  }
}

TEST(LglDecomp, LiteralAndNegationInOneComponentIsUnsatisfiable) {
  LGL* lgl = decomp_only();
  // The binary implications give 1 -> 2 -> -1 and -1 -> 3 -> 1, so 1 and -1 fall in one component
  // and the formula has no model.
  load(lgl, {{-1, 2}, {-2, -1}, {1, 3}, {-3, 1}});
  // lgldecomp returns 0 and sets mt once it finds the empty clause.
  EXPECT_EQ(lgldecomp(lgl), 0);
  EXPECT_TRUE(lgl->mt);
  lglrelease(lgl);
  lgl = decomp_only();
  load(lgl, {{-1, 2}, {-2, -1}, {1, 3}, {-3, 1}});
  // A fresh instance reaches the same answer through lglsimp, which returns 20 for unsatisfiable
  // and must have run decomposition exactly once.
  EXPECT_EQ(lglsimp(lgl, 0), 20);
  EXPECT_EQ(lgl->stats->dcps.count, 1);
  lglrelease(lgl);
}

TEST(LglDecomp, NoBinaryClausesNoMerge) {
  LGL* lgl = decomp_only();
  // Without binary clauses there are no implication edges, so no variable merges and all three
  // clauses stay irredundant.
  load(lgl, {{1, 2, 3}, {-1, -2, -3}, {1, -2, 3, 4}});
  int nvars = lgl->nvars;
  EXPECT_EQ(lgldecomp(lgl), 1);
  EXPECT_EQ(lgl->stats->dcps.equiv, 0);
  EXPECT_EQ(lgl->nvars, nvars);
  EXPECT_EQ(lgl->stats->irr.clauses.cur, 3);
  lglrelease(lgl);
}

TEST(LglDecomp, ComponentEnteredAtNonRepresentativeMerges) {
  LGL* lgl = decomp_only();
  Formula f = {{-2, 3}, {-3, 4}, {-4, 2}, {2, 5, 6}, {-5, -6, -4}, {1, 5}};
  load(lgl, f);
  lglfreeze(lgl, 4);  // the search starts at variable 2, 4 is the representative
  EXPECT_EQ(lgldecomp(lgl), 1);
  EXPECT_EQ(lglrepr(lgl, 2), 4);
  EXPECT_EQ(lglrepr(lgl, 3), 4);
  EXPECT_EQ(lglrepr(lgl, 4), 4);
  // Assuming -4 forces the whole class 2 = 3 = 4 false, which lglderef reports as -1.
  EXPECT_EQ(solve_and_check(lgl, f, 6, {-4}, "entered at 2"), 10);
  EXPECT_EQ(lglderef(lgl, 2), -1);
  EXPECT_EQ(lglderef(lgl, 3), -1);
  lglrelease(lgl);
}

TEST(LglDecomp, ReportLineAtVerbosityOneWhenVariablesShrink) {
  Instance in;
  LGL* lgl = in.lgl;
  load(lgl, {{-1, 2}, {-2, 1}, {1, 3, 4}});
  lglsetopt(lgl, "verbose", 1);
  // Drops the output gathered so far so that only the decomposition's lines are searched.
  in.out.take();
  lgldecomp(lgl);
  // A round that merges variables prints its "c d " report already at verbosity 1.
  EXPECT_NE(in.out.take().find("\nc d "), std::string::npos);
  lgldecomp(lgl);  // nothing left to merge: the line needs verbosity 2
  EXPECT_EQ(in.out.take().find("c d "), std::string::npos);
}

// A shared equivalence array between instances.
struct Shared {
  // Indexed by external variable: a nonzero entry is the literal that variable equals, 0 means no
  // equivalence; 16 entries cover variables up to 15.
  int eqs[16] = {0};
  int locks = 0, imported = -1, exported = -1;
  // Counts each lock and hands the solver the shared array to read and write.
  static int* lock(void* s) {
    auto* sh = static_cast<Shared*>(s);
    sh->locks++;
    return sh->eqs;
  }
  // Records the counts the solver reports on unlocking, one for imported and one for exported
  // equivalences.
  static void unlock(void* s, int imported, int exported) {
    auto* sh = static_cast<Shared*>(s);
    sh->imported = imported;
    sh->exported = exported;
  }
};

TEST(LglDecomp, EquivalencesImportedAndExportedThroughLockHooks) {
  Shared sh;
  sh.eqs[4] = -5;  // 4 = -5 comes from elsewhere
  LGL* lgl = decomp_only();
  Formula f = {{-2, 3}, {-3, 2}, {2, 4, 5, 6}, {-4, -6, 3}, {1, 6}};
  load(lgl, f);
  lglsetlockeq(lgl, Shared::lock, &sh);
  lglsetunlockeq(lgl, Shared::unlock, &sh);
  EXPECT_EQ(lgldecomp(lgl), 1);
  // One decomposition takes the lock exactly once, reads the 4 = -5 entry and writes its own 2 = 3
  // back.
  EXPECT_EQ(sh.locks, 1);
  EXPECT_EQ(sh.imported, 1);
  EXPECT_EQ(sh.exported, 1);
  EXPECT_EQ(sh.eqs[3], 2);  // 2 = 3 exported
  // The imported 4 = -5 makes 4 the representative of 5 with a negative sign.
  EXPECT_EQ(lglrepr(lgl, 5), -4);
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglderef(lgl, 4), -lglderef(lgl, 5));
  lglrelease(lgl);

  Shared bad;
  // Together with the formula's 2 = 3 this entry makes 3 equal both 2 and -2, so decomposition
  // must end in the empty clause.
  bad.eqs[3] = -2;  // contradicts 2 = 3
  lgl = decomp_only();
  load(lgl, f);
  lglsetlockeq(lgl, Shared::lock, &bad);
  lglsetunlockeq(lgl, Shared::unlock, &bad);
  EXPECT_EQ(lgldecomp(lgl), 0);
  EXPECT_TRUE(lgl->mt);
  // An unsatisfiable round reports no imported and no exported equivalences.
  EXPECT_EQ(bad.imported, 0);
  EXPECT_EQ(bad.exported, 0);
  EXPECT_EQ(lglsat(lgl), 20);
  lglrelease(lgl);
}

TEST(LglDecomp, ChainCompression) {
  // A zero entry marks a representative; the other entries point to a literal, so 5 -> 2 -> -3 ->
  // -4.
  int repr[6] = {0, 0, -3, 4, 0, 2};  // 2 = -3, 3 = 4, 5 = 2
  // Following 5 gives 2, then -3, then -(repr[3]) = -4, and repr[4] is 0, so the walk stops at -4.
  EXPECT_EQ(lglptrjmp(repr, 5), -4);
  EXPECT_EQ(repr[5], -4);
  // The walk compresses the path: repr[2] is rewritten from -3 to -4, while repr[3] already points
  // straight to 4 and stays.
  EXPECT_EQ(repr[2], -4);
  EXPECT_EQ(repr[3], 4);
  // A negative literal follows its variable and flips the sign: -2 gives -(-4) = 4.
  EXPECT_EQ(lglptrjmp(repr, -2), 4);
  EXPECT_EQ(lglptrjmp(repr, 4), 4);
}

// Cleaning fixtures: units are assigned without propagation so that the
// clauses still hold the fixed literals when they are cleaned.
struct Dcp1 {
  LGL* lgl;
  explicit Dcp1(const Formula& f) : lgl(decomp_only()) { load(lgl, f); }
  ~Dcp1() { lglrelease(lgl); }
  // Maps an external literal to the internal one that the clause stacks and fixes use.
  int i(int e) { return lglimport(lgl, e); }
  void rewrite() {
    // A representative table with one int per internal variable is set up before the two calls;
    // after them the clauses sit on the dcp stacks, where the tests read them.
    lgl->repr = (int*)lglnew(lgl, (size_t)lgl->nvars * sizeof(int));
    lgldcpdis(lgl);
    lgldcpcln(lgl);
  }
  void finish() {
    lgldcpcon(lgl);
    // Frees the table with the same size it was allocated with and clears the pointer, so no later
    // call sees the freed table.
    lgldel(lgl, lgl->repr, (size_t)lgl->nvars * sizeof(int));
    lgl->repr = nullptr;
  }
  // The clauses of a stack, each with its literals sorted.
  std::vector<std::vector<int>> stk(const Stk& s) {
    // Starts with one open clause; each 0 closes and sorts it and opens the next, so {3, 2, 0, 5,
    // 4, 0} gives {{2, 3}, {4, 5}} once the open empty clause is popped.
    std::vector<std::vector<int>> res(1);
    for (const int* p = s.start; p < s.top; p++)
      if (*p)
        res.back().push_back(*p);
      else
        std::sort(res.back().begin(), res.back().end()), res.emplace_back();
    res.pop_back();
    return res;
  }
  // Wraps a single sorted clause so that it compares equal to what stk returns.
  std::vector<std::vector<int>> one(std::vector<int> c) {
    std::sort(c.begin(), c.end());
    return {c};
  }
};

TEST(LglDcp, TernaryLosingFalseLiteralBecomesBinary) {
  Dcp1 t({{1, 2, 3}, {4, 5, 6, 7}});
  // The fixed literal -3 makes 3 false, so (1 v 2 v 3) loses it during cleaning and becomes the
  // binary (1 v 2).
  fix(t.lgl, t.i(-3));
  t.rewrite();
  EXPECT_TRUE(t.lgl->dcp->irrtrn.start == t.lgl->dcp->irrtrn.top);
  EXPECT_EQ(t.stk(t.lgl->dcp->irrbin), t.one({t.i(1), t.i(2)}));
  t.finish();
  // Once the stacks are connected again the binary is found through the watches.
  EXPECT_TRUE(lglhasbin(t.lgl, t.i(1), t.i(2)));
}

TEST(LglDcp, RedundantLargeShrinkingToBinaryLosesHeader) {
  Dcp1 t({{1, 2, 3, 4, 5}});
  // The redundant clause (1 v 2 v 3 v 4) goes in with glue 3 straight through the clause stack,
  // which is reset afterwards.
  for (int e : {1, 2, 3, 4}) lglpushstk(t.lgl, &t.lgl->clause, t.i(e));
  lglpushstk(t.lgl, &t.lgl->clause, 0);
  lgladdcls(t.lgl, REDCS, 3, 0);
  t.lgl->clause.top = t.lgl->clause.start;
  int glue = -1;
  // The glue bucket that holds the clause is searched for rather than assumed to be red[3].
  for (int g = 0; g < MAXGLUE; g++)
    if (!lglmtstk(&t.lgl->red[g])) glue = g;
  ASSERT_GE(glue, 0);
  // With 3 and 4 false the clause keeps only 1 and 2, so it leaves its red stack and comes back as
  // a redundant binary.
  fix(t.lgl, t.i(-3));
  fix(t.lgl, t.i(-4));
  t.rewrite();
  EXPECT_TRUE(lglmtstk(&t.lgl->red[glue]));
  EXPECT_EQ(t.stk(t.lgl->dcp->redbin), t.one({t.i(1), t.i(2)}));
  t.finish();
  EXPECT_TRUE(lglmtstk(&t.lgl->red[glue]));
}

TEST(LglDcp, TautologyThroughRepresentative) {
  Dcp1 t({{1, 2}, {1, 3, 4}});
  t.rewrite();
  // The first rewrite is undone at once so that the second can run with a hand-made equivalence in
  // the table.
  lgldcpcon(t.lgl);
  // 2 = -1: (1 v 2) becomes a tautology, (1 v 3 v 4) stays.
  t.lgl->repr[t.i(2)] = -t.i(1);
  // The representative entry is set together with the EQUIVAR type before cleaning runs again.
  t.lgl->avars[t.i(2)].type = EQUIVAR;
  lgldcpdis(t.lgl);
  lgldcpcln(t.lgl);
  EXPECT_TRUE(lglmtstk(&t.lgl->dcp->irrbin));
  EXPECT_EQ(t.stk(t.lgl->dcp->irrtrn), t.one({t.i(1), t.i(3), t.i(4)}));
  // The variable is set back to FREEVAR before the table is freed.
  t.lgl->avars[t.i(2)].type = FREEVAR;
  t.finish();
}

TEST(LglDcp, CleaningRepeatsAfterUnits) {
  // The ternary clause gives the unit 1 in the first sweep, after the large
  // clause was cleaned; the second sweep removes -1 from it.
  Dcp1 t({{-1, 5, 6, 7}, {1, 2, 3}});
  fix(t.lgl, t.i(-2));
  fix(t.lgl, t.i(-3));
  t.rewrite();
  // Cleaning itself assigns the unit 1 from (1 v 2 v 3) with 2 and 3 false.
  EXPECT_EQ(lglval(t.lgl, t.i(1)), 1);
  // No large clause is left in the irredundant store: with -1 false the four-literal clause
  // shrinks to the ternary (5 v 6 v 7).
  EXPECT_TRUE(lglmtstk(&t.lgl->irr));
  EXPECT_EQ(t.stk(t.lgl->dcp->irrtrn), t.one({t.i(5), t.i(6), t.i(7)}));
  t.finish();
}

// Renumbering.
TEST(LglMap, IdentityWithoutRemovedVariables) {
  LGL* lgl = decomp_only();
  load(lgl, {{1, 2}, {-2, 3, 4}, {1, -3, 4, -5}});
  // Copies the tables before the map so that they can be compared after it.
  std::vector<int> i2e(lgl->i2e, lgl->i2e + lgl->nvars);
  std::vector<int> irr(lgl->irr.start, lgl->irr.top);
  int nvars = lgl->nvars;
  lglmap(lgl);
  EXPECT_EQ(lgl->nvars, nvars);
  // The first two slots are left out of the comparison; only the variables from index 2 on carry
  // names.
  EXPECT_EQ(std::vector<int>(lgl->i2e + 2, lgl->i2e + lgl->nvars),
            std::vector<int>(i2e.begin() + 2, i2e.end()));
  EXPECT_EQ(std::vector<int>(lgl->irr.start, lgl->irr.top), irr);
  EXPECT_EQ(lglsat(lgl), 10);
  lglrelease(lgl);
}

// Every per-variable table has free + 2 entries and every clause and watch
// names a variable below that.
void expect_compact(LGL* lgl, const std::string& where) {
  int n = lgl->nvars;
  // The tables must be trimmed to the live variables: size equals count and every variable is free
  // and unassigned.
  EXPECT_EQ(lgl->szvars, n) << where;
  EXPECT_EQ(lgl->unassigned, n - 2) << where;
  for (int idx = 2; idx < n; idx++) EXPECT_EQ(lgl->avars[idx].type, FREEVAR) << where;
  for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) EXPECT_LT(lglabs(*p), n) << where;
  // Covers every literal of internal variables 2..n-1, in both signs.
  for (int lit = -n + 1; lit < n; lit++) {
    if (lglabs(lit) < 2) continue;
    HTS* hts = lglhts(lgl, lit);
    const int* w = lglhts2wchs(lgl, hts);
    // Ternary and large watches take two words, the others one; a watch word holds its literal
    // shifted left by 4 above the tag bits.
    for (int i = 0; i < hts->count; i += (w[i] & MASKCS) == TRNCS || (w[i] & MASKCS) == LRGCS ? 2 : 1) {
      EXPECT_LT(lglabs(w[i] >> 4), n) << where;
      // Only a ternary watch carries a literal in its second word, so only that word is checked
      // against the variable count.
      if ((w[i] & MASKCS) == TRNCS) {
        EXPECT_LT(lglabs(w[i + 1]), n) << where;
      }
    }
  }
}

TEST(LglMap, CollectionRenumbersAndMapsAssumptions) {
  LGL* lgl = decomp_only();
  Formula f = {{1, 2, 7}, {-2, 3, 4}, {1, -3, 4, -7}, {2, 5, 6}};
  load(lgl, f);
  lglfreeze(lgl, 5);
  lglfreeze(lgl, 6);
  lglfreeze(lgl, 2);
  lglassume(lgl, 5);
  lglassume(lgl, -6);
  lglassume(lgl, 2);
  int before = lglnvars(lgl);
  // Both 5 and 6 become true at level 0, so the assumption 5 holds and -6 is false.
  fix(lgl, lglimport(lgl, 5));
  fix(lgl, lglimport(lgl, 6));
  lgl->failed = 0;  // the map itself must find the false assumption
  // forcegc makes lglgc collect now, so the map runs over the fixed variables.
  lgl->forcegc = 1;
  lglgc(lgl);
  // The two fixed variables leave the numbering.
  EXPECT_EQ(lglnvars(lgl), before - 2);
  expect_compact(lgl, "after collection");
  // The map drops both fixed assumptions, keeps 2 under its new index and sets failed to -1.
  ASSERT_EQ(lglcntstk(&lgl->assume), 1);
  EXPECT_EQ(lgl->assume.start[0], lglimport(lgl, 2));
  EXPECT_EQ(lgl->failed, -1);
  // The units go into f so that the second instance starts from them at load.
  f.push_back({5});
  f.push_back({6});
  EXPECT_EQ(lglfixed(lgl, 5), 1);
  lglrelease(lgl);
  // Through the interface: the fixed false assumption is the failed one.
  lgl = decomp_only();
  load(lgl, f);
  lglfreeze(lgl, 2);
  lglfreeze(lgl, 5);
  lglfreeze(lgl, 6);
  lgl->forcegc = 1;
  lglgc(lgl);
  expect_compact(lgl, "units at load");
  // Assuming -6 against the unit 6 gives 20 and marks -6 failed; 5 agrees with its unit and is
  // not.
  EXPECT_EQ(solve_and_check(lgl, f, 7, {5, -6, 2}, "fixed assumptions"), 20);
  EXPECT_TRUE(lglfailed(lgl, -6));
  EXPECT_FALSE(lglfailed(lgl, 5));
  EXPECT_EQ(solve_and_check(lgl, f, 7, {5, 2}, "fixed true assumption"), 10);
  lglrelease(lgl);
}

TEST(LglMap, DecompositionRenumbersEveryTable) {
  std::mt19937 rng(11);
  for (int round = 0; round < 30; round++) {
    // Rounds cycle through 10, 11 and 12 variables from a fixed seed, so every run sees the same
    // formulas.
    int n = 10 + round % 3;
    Formula f = diff_harness::random_formula(rng, n, 0);
    LGL* lgl = decomp_only();
    load(lgl, f);
    // Compactness is checked only when decomposition did not end in the empty clause; the answer
    // is checked either way.
    if (lgldecomp(lgl)) expect_compact(lgl, "round " + std::to_string(round));
    solve_and_check(lgl, f, n, {}, "round " + std::to_string(round));
    lglrelease(lgl);
  }
}

TEST(LglMap, ForceReordersOnRequest) {
  LGL* lgl = decomp_only();
  // The binaries link 1 through 9 in one chain, with one ternary over 1, 5 and 3.
  Formula f = {{1, 9}, {9, 2}, {2, 8}, {8, 3}, {3, 7}, {7, 4}, {4, 6}, {6, 5}, {1, 5, 3}};
  load(lgl, f);
  lglsetopt(lgl, "force", 2);
  // Asks the map itself to reorder, and is cleared right after so that no later map does.
  lgl->reorderonmap = 1;
  lglmap(lgl);
  lgl->reorderonmap = 0;
  EXPECT_GE(lgl->stats->frcs.count, 2);
  expect_compact(lgl, "force");
  EXPECT_EQ(solve_and_check(lgl, f, 9, {}, "force"), 10);
  lglrelease(lgl);
}

// Assumptions over frozen variables are pending while the first inprocessing
// round of a call merges those variables (equivalences of both signs) and
// renumbers: the assumption stack goes through the map entries of merged
// variables. Answers and failed assumptions agree with the reference search
// on 30 to 80 variables; a second call assumes again after a clause.
TEST(LglMap, AssumptionsThroughMergesAndRenumbering) {
  int merged = 0, sat = 0, unsat = 0;
  const int rounds = sweep::size(60, 600);
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < rounds; round++) {
    // Stops the sweep after 60 seconds instead of letting it run on.
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "time guard";
    // Each round seeds from its own index, so a failing round can be rerun alone.
    std::mt19937 rng(104723u * (unsigned)round + 5);
    // rng() % 51 gives 0..50, so n lies between 30 and 80.
    const int n = 30 + (int)(rng() % 51);
    auto lit = [&](int v) { return rng() % 2 ? v : -v; };
    Formula f;
    // Classes of equivalent literals, linked in a random order and sign.
    std::vector<int> vars(n);
    for (int v = 1; v <= n; v++) vars[(size_t)v - 1] = v;
    std::shuffle(vars.begin(), vars.end(), rng);
    // Neighbours in the shuffled order are made equivalent by two binaries with random signs;
    // skipping one link in three ends the current class.
    for (size_t i = 0; i + 1 < vars.size(); i++) {
      if (rng() % 3 == 0) continue;  // a class ends here
      const int a = lit(vars[i]), b = lit(vars[i + 1]);
      f.push_back({-a, b});
      f.push_back({a, -b});
    }
    for (int i = 0; i < n; i++) f.push_back(random_clause(rng, n, 3));
    LGL* lgl = lglinit();
    lglsetopt(lgl, "plain", 1);
    lglsetopt(lgl, "decompose", 1);
    lglsetopt(lgl, "simpdelay", 0);
    lglsetopt(lgl, "seed", (int)(rng() % 1000));
    load(lgl, f);
    std::vector<int> frozen;
    for (int v = 1; v <= n; v++)
      if (v == 1 || rng() % 2) lglfreeze(lgl, v), frozen.push_back(v);
    const std::string where = "round " + std::to_string(round) + " n=" + std::to_string(n);
    for (int call = 0; call < 2; call++) {
      std::vector<int> assumptions;
      // Each frozen variable is assumed with chance one in four, in a random sign.
      for (int v : frozen)
        if (rng() % 4 == 0) assumptions.push_back(lit(v));
      // The equivalence count before the call gives the merges of this call alone.
      const int64_t before = lgl->stats->dcps.equiv;
      const int res = solve_and_check(lgl, f, n, assumptions, where + " call " + std::to_string(call));
      merged += (int)(lgl->stats->dcps.equiv - before);
      (res == 10 ? sat : unsat)++;
      // The new binary goes into both the solver and f so that the second call and the oracle see
      // the same formula.
      Clause c = {lit(frozen[rng() % frozen.size()]), lit(frozen[rng() % frozen.size()])};
      add(lgl, c);
      f.push_back(c);
    }
    lglrelease(lgl);
    // A failing round ends the test so that one fault does not flood the output.
    if (HasFailure()) return;
  }
  // The sweep must have merged something and seen both answers, or it proved little.
  EXPECT_GT(merged, 0);
  EXPECT_GT(sat, 0);
  EXPECT_GT(unsat, 0);
}

TEST(LglHarness, DecompositionAgreesWithBruteForce) {
  // Runs the shared differential harness with decompose enabled and seed 49.
  diff_harness::check_passes({{"decompose", 1}}, sweep::size(80, 800), 49);
}

}  // namespace

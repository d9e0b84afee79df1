// Assignment, both propagation procedures, lazy hyper-binary resolution,
// dominators, backtracking and unit import.
#include <map>

#include "core_util.hh"

namespace {

using namespace core_util;

// Selects which of the two propagation routines propagate() runs, so every check can be repeated
// for both.
enum class Proc { bcp, search };

// Nonzero means no conflict; the tests compare it directly with the boolean from unit_propagate.
int propagate(LGL* lgl, Proc p) { return p == Proc::bcp ? lglbcp(lgl) : lglbcpsearch(lgl); }

Formula random_formula(std::mt19937& rng, int n) {
  Formula f;
  // Clause count lies in 2 .. 3n+1, e.g. n = 4 gives 2 to 13 clauses, each of 2 to 5 literals as
  // the size argument below picks.
  int m = 2 + (int)(rng() % (3 * n));
  for (int i = 0; i < m; i++) f.push_back(random_clause(rng, n, 2 + (int)(rng() % 4)));
  return f;
}

// Every watched large clause has exactly one entry in the lists of its first
// two literals and none elsewhere.
void expect_large_watches(LGL* lgl, int n) {
  // Each large-clause watch is keyed by its redundancy bit and the clause index stored in the word
  // after it, and collects every list literal it was found in.
  std::map<std::pair<int, int>, std::vector<int>> watchers;  // (red, lidx) -> lists
  for (int v = 2; v <= n + 1; v++)
    for (int lit : {v, -v}) {
      const HTS* h = lglhts(lgl, lit);
      const int* w = lglhts2wchs(lgl, h);
      for (int i = 0; i < h->count; i++) {
        int tag = w[i] & MASKCS;
        if (tag == LRGCS) watchers[{w[i] & REDCS, w[i + 1]}].push_back(lit);
        // Ternary and large watches take two words, binary ones one, so the second word is skipped
        // here.
        if (tag == TRNCS || tag == LRGCS) i++;
      }
    }
  auto check = [&](int red, const Stk& stk, int glue) {
    for (const int* p = stk.start; p < stk.top; p++) {
      // A word after a nonzero word below HEADER lies inside a clause, so only a clause's first
      // literal survives this filter.
      if (*p == REMOVED || *p >= HEADER || !*p || (p > stk.start && p[-1] && p[-1] < HEADER))
        continue;
      int idx = (int)(p - stk.start);
      // Redundant clauses pack the glue class in the low four bits of the index: position 3 in
      // red[5] gives 3 * 16 + 5 = 53.
      int lidx = red ? idx * 16 + glue : idx;
      std::vector<int> got = watchers[{red ? REDCS : 0, lidx}];
      std::sort(got.begin(), got.end());
      // The first two literals are the watched pair; both sides are sorted so list order does not
      // matter.
      std::vector<int> want = {std::min(p[0], p[1]), std::max(p[0], p[1])};
      EXPECT_EQ(got, want) << "clause at " << idx;
    }
  };
  check(0, lgl->irr, 0);
  // Each glue class keeps its own stack, so each is scanned with its own glue value.
  for (int g = 0; g < MAXGLUE; g++) check(1, lgl->red[g], g);
}

// Differential check: after each decision the trail is the unit-propagation
// closure of the decisions, and a conflict is found exactly when unit
// propagation finds one.
// With 'moving' every resize moves its block, so watch lists visited during
// propagation move with the arena.
void check_against_brute_force(Proc proc, bool lhbr, bool moving = false) {
  // A fixed seed per procedure makes any failing round reproducible.
  std::mt19937 rng(proc == Proc::bcp ? 11 : 12);
  int hbrs = 0;
  for (int round = 0; round < rounds(300); round++) {
    int n = 3 + (int)(rng() % 8);
    CountingMem mem;
    mem.moving = moving;
    LGL* lgl = make_instance(n, &mem);
    Formula f = random_formula(rng, n);
    for (const Clause& c : f) add_clause(lgl, c, (int)(rng() % 2), 1 + (int)(rng() % 20));
    // Setting simp is what lets propagation add hyper-binary resolvents, as the conditions test
    // below shows with simp 0.
    if (lhbr) lgl->simp = 1;
    std::vector<int> decisions;
    for (int level = 1; level <= n; level++) {
      std::vector<int> free;
      for (int v = 2; v <= n + 1; v++)
        if (!lglval(lgl, v)) free.push_back(v);
      // All variables are assigned, so no further decision is possible.
      if (free.empty()) break;
      int lit = free[rng() % free.size()] * (rng() % 2 ? 1 : -1);
      decisions.push_back(lit);
      lgliassume(lgl, lit);
      int ok = propagate(lgl, proc);
      std::set<int> expected;
      bool brute = unit_propagate(f, decisions, expected);
      ASSERT_EQ(ok, (int)brute) << "round " << round;
      if (!ok) {
        EXPECT_NE(lgl->conf.lit, 0);
        // After a conflict the trail is no longer a closure to compare with, so the decisions
        // stop.
        break;
      }
      ASSERT_EQ(trail_of(lgl), expected) << "round " << round;
    }
    // Every binary clause in the watch lists is implied by the formula.
    for (int v = 2; v <= n + 1; v++)
      for (int lit : {v, -v}) {
        const HTS* h = lglhts(lgl, lit);
        const int* w = lglhts2wchs(lgl, h);
        // The stride follows the entry kind, the same word layout as in expect_large_watches.
        for (int i = 0; i < h->count; i += ((w[i] & MASKCS) == BINCS ? 1 : 2)) {
          if ((w[i] & MASKCS) != BINCS) continue;
          // The other literal sits above the four tag bits; this covers resolvents added by lazy
          // hyper-binary resolution.
          ASSERT_TRUE(implied(f, n, {lit, w[i] >> 4}));
        }
      }
    expect_large_watches(lgl, n);
    // Resolvents are summed over all rounds, since one small random formula may yield none.
    hbrs += lgl->stats->hbr.count;
    lglrelease(lgl);
    // Every allocation through the counting allocator must be freed, with matching sizes.
    ASSERT_TRUE(mem.live.empty());
    ASSERT_EQ(mem.mismatches, 0u);
  }
  if (lhbr)
    EXPECT_GT(hbrs, 0);
  else
    EXPECT_EQ(hbrs, 0);
}

TEST(LglPropagation, BcpMatchesUnitPropagation) { check_against_brute_force(Proc::bcp, false); }
TEST(LglPropagation, SearchMatchesUnitPropagation) {
  check_against_brute_force(Proc::search, false);
}
TEST(LglPropagation, LazyHyperBinaryResolventsAreImplied) {
  check_against_brute_force(Proc::bcp, true);
}
TEST(LglPropagation, MovingArenaIsFollowed) {
  check_against_brute_force(Proc::bcp, true, true);
  check_against_brute_force(Proc::search, false, true);
}

TEST(LglPropagation, LazyHyperBinaryResolutionNeedsItsConditions) {
  // (-2 3) (-2 4) (-3 -4 5): deciding 2 forces 5 through the ternary clause,
  // whose false literals -3 and -4 are both dominated by 2.
  const struct {
    // Fields: the simp flag, the lhbr option, whether 2 is a level-0 unit instead of a decision,
    // and the expected resolvent count; only the first row meets every condition.
    int simp, lhbr, level0, hbrs;
  } cases[] = {{1, 1, 0, 1}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 0}};
  for (const auto& c : cases) {
    LGL* lgl = make_instance(4);
    lglsetopt(lgl, "lhbr", c.lhbr);
    add_clause(lgl, {-2, 3});
    add_clause(lgl, {-2, 4});
    add_clause(lgl, {-3, -4, 5});
    if (c.level0)
      add_clause(lgl, {2});
    else
      lgliassume(lgl, 2);
    lgl->simp = c.simp;
    EXPECT_TRUE(lglbcp(lgl));
    EXPECT_EQ(lglval(lgl, 5), 1);
    EXPECT_EQ(lgl->stats->hbr.count, c.hbrs);
    if (c.hbrs) {
      // The reason of 5 becomes the new redundant binary clause (-2 5), encoded as the other
      // literal times 16 plus its tags.
      EXPECT_EQ(lgltd(lgl, 5)->rsn[0], (-2) * 16 + REDCS + BINCS);
      EXPECT_EQ(lgl->stats->red.bin, 1);
      // 2 is the common dominator of the two false literals, which is why the resolvent uses -2.
      EXPECT_EQ(lglca(lgl, 3, 4), 2);
    }
    lglrelease(lgl);
  }
}

TEST(LglPropagation, TrueOtherWatchOnlyUpdatesTheBlockingLiteral) {
  for (Proc proc : {Proc::bcp, Proc::search}) {
    LGL* lgl = make_instance(4);
    int lidx = add_clause(lgl, {2, 3, 4, 5});
    int* lits = lglidx2lits(lgl, 0, lidx);
    // Trace: the clause is watched by 2 and 3; falsifying 3 swaps 4 into the watch position,
    // giving 2 4 3 5 and emptying the list of 3.
    lgliassume(lgl, -3);  // moves the watch from 3 to 4
    EXPECT_TRUE(propagate(lgl, proc));
    EXPECT_EQ(std::vector<int>(lits, lits + 4), (std::vector<int>{2, 4, 3, 5}));
    EXPECT_EQ(lglhts(lgl, 3)->count, 0);
    lgliassume(lgl, 4);
    EXPECT_TRUE(propagate(lgl, proc));
    // With the other watch 4 already true, the clause stays in the list of 2 and only the first
    // word of that watch changes to 4; 5 is neither assigned nor watched.
    lgliassume(lgl, -2);
    EXPECT_TRUE(propagate(lgl, proc));
    const HTS* h = lglhts(lgl, 2);
    // One large-clause watch fills two words.
    ASSERT_EQ(h->count, 2);
    EXPECT_EQ(lglhts2wchs(lgl, h)[0], 4 * 16 + LRGCS);
    EXPECT_EQ(std::vector<int>(lits, lits + 4), (std::vector<int>{4, 2, 3, 5}));
    EXPECT_EQ(lglhts(lgl, 5)->count, 0);
    EXPECT_EQ(lglval(lgl, 5), 0);
    lglrelease(lgl);
  }
}

TEST(LglPropagation, CommonDominator) {
  LGL* lgl = make_instance(4);
  add_clause(lgl, {-2, 3});
  add_clause(lgl, {-2, 4});
  lgliassume(lgl, 2);
  ASSERT_TRUE(lglbcp(lgl));
  lgliassume(lgl, 5);
  const struct {
    int a, b, res;
  } cases[] = {{3, -3, 0}, {3, 3, 3}, {0, 4, 4}, {4, 0, 4}, {3, 4, 2}, {4, 2, 2}, {3, 5, 0}};
  for (const auto& c : cases) EXPECT_EQ(lglca(lgl, c.a, c.b), c.res) << c.a << " " << c.b;
  // Marks set during each query are cleared before it returns.
  for (int v = 2; v <= 5; v++) EXPECT_EQ(lgl->avars[v].dommarks, 0u);
  // The dominator table holds 2 for 3, while the decision 5 dominates itself.
  EXPECT_EQ(lgl->doms[lglulit(3)], 2);
  EXPECT_EQ(lgl->doms[lglulit(5)], 5);
  lglrelease(lgl);
}

TEST(LglPropagation, BacktrackClearsConflictAndPointers) {
  LGL* lgl = make_instance(3);
  add_clause(lgl, {-2, 3});
  add_clause(lgl, {-2, -3});
  lgliassume(lgl, 4);
  EXPECT_TRUE(lglbcp(lgl));
  lgliassume(lgl, 2);
  EXPECT_FALSE(lglbcp(lgl));
  EXPECT_NE(lgl->conf.lit, 0);
  int trail = lglcntstk(&lgl->trail);
  // The pointers are zeroed so the next check shows that backtracking to the current level resets
  // them to the trail size and clears the conflict without unassigning.
  lgl->next = lgl->next2 = 0;
  lglbacktrack(lgl, 2);
  EXPECT_EQ(lgl->conf.lit, 0);
  EXPECT_EQ(lglcntstk(&lgl->trail), trail);
  EXPECT_EQ(lgl->next, trail);
  EXPECT_EQ(lgl->next2, trail);
  lglbacktrack(lgl, 1);
  // Only the level-1 decision 4 remains, leaving variables 2 and 3 unassigned.
  EXPECT_EQ(lglcntstk(&lgl->trail), 1);
  EXPECT_EQ(lglcntstk(&lgl->control), 2);
  EXPECT_EQ(lglval(lgl, 2), 0);
  EXPECT_EQ(lgl->unassigned, 2);
  lglrelease(lgl);
}

TEST(LglPropagation, ReasonOnlyClauseIsCutOffOnUnassignment) {
  LGL* lgl = make_instance(6);
  lglsetopt(lgl, "gluescale", 1);
  lgliassume(lgl, -2);
  lgliassume(lgl, -3);
  lgliassume(lgl, -4);
  int first = add_clause(lgl, {2, 3, 4, 5}, 1, 20, 1);
  // The glue class 15 sits in the low four bits of the returned index.
  ASSERT_EQ(first & 15, 15);
  EXPECT_EQ(lglval(lgl, 5), 1);
  EXPECT_EQ(lgltd(lgl, 5)->rsn[1], first);
  lgliassume(lgl, -6);
  int second = add_clause(lgl, {6, 7, 2, 3}, 1, 20, 1);
  EXPECT_EQ(lglval(lgl, 7), 1);
  // Two clauses of header, four literals and terminator fill 6 words each.
  EXPECT_EQ(lglcntstk(&lgl->red[15]), 12);
  // Backtracking to level 2 unassigns 5 and 7, the only assignments these clauses were reasons
  // for.
  lglbacktrack(lgl, 2);
  EXPECT_EQ(lglcntstk(&lgl->red[15]), 1);  // only the first header stays
  // No clause is left locked as a reason.
  EXPECT_EQ(lgl->locked, 0);
  (void)second;
  lglrelease(lgl);
}

// State shared by the three hooks: units offered, count reported consumed, consume calls and units
// produced.
struct Exchange {
  std::vector<int> units;
  int consumed = -1, calls = 0, produced = 0;
};

TEST(LglPropagation, SyncUnitsImportsThroughTheHooks) {
  LGL* lgl = make_instance(4);
  add_clause(lgl, {-4, 5});  // 3 implies 4
  Exchange x;
  x.units = {3, -2};
  lglsetconsumeunits(
      lgl,
      [](void* s, int** from, int** to) {
        auto* e = static_cast<Exchange*>(s);
        e->calls++;
        *from = e->units.data();
        *to = e->units.data() + e->units.size();
      },
      &x);
  lglsetconsumedunits(lgl, [](void* s, int n) { static_cast<Exchange*>(s)->consumed = n; }, &x);
  lglsetproduceunit(lgl, [](void* s, int) { static_cast<Exchange*>(s)->produced++; }, &x);
  // A level-1 decision, which the import must undo by returning to level 0.
  lgliassume(lgl, -5);
  EXPECT_EQ(lglsyncunits(lgl), 1);
  EXPECT_EQ(lgl->level, 0);
  // Both offered units were imported.
  EXPECT_EQ(x.consumed, 2);
  EXPECT_EQ(x.produced, 1);  // only for the propagated unit
  EXPECT_EQ(lglfixed(lgl, 3), 1);
  EXPECT_EQ(lglfixed(lgl, 4), 1);
  EXPECT_EQ(lglfixed(lgl, 2), -1);
  // Below the synchronisation limit the hook is not asked.
  EXPECT_EQ(lglsyncunits(lgl), 1);
  EXPECT_EQ(x.calls, 1);
  // A unit false at level 0 makes the formula inconsistent.
  lgl->limits->sync = 0;
  x.units = {-3};
  // -3 contradicts the fixed unit 3, so the call fails, marks the formula inconsistent, and keeps
  // failing afterwards.
  EXPECT_EQ(lglsyncunits(lgl), 0);
  EXPECT_TRUE(lgl->mt);
  EXPECT_EQ(lglsyncunits(lgl), 0);
  lglrelease(lgl);
}

TEST(LglPropagation, AssignmentSideEffects) {
  LGL* lgl = make_instance(3);
  std::vector<int> produced;
  lglsetproduceunit(lgl, [](void* s, int u) { static_cast<std::vector<int>*>(s)->push_back(u); },
                    &produced);
  add_clause(lgl, {-3});
  // The level-0 unit is reported through the hook as -2 while -3 was added.
  EXPECT_EQ(produced, std::vector<int>{-2});
  EXPECT_EQ(lgl->avars[3].type, (unsigned)FIXEDVAR);
  EXPECT_EQ(lgl->stats->fixed.current, 1);
  EXPECT_EQ(lglnvars(lgl), 2);
  // Assigning the negation of an assumption records it as failed once.
  lgl->avars[2].assumed = 1;  // 2 is assumed
  lgl->avars[4].assumed = 2;  // -4 is assumed
  lgliassume(lgl, -2);
  EXPECT_EQ(lgl->failed, 2);
  // 4 falsifies the assumption -4, but the failed literal stays the first one recorded.
  lgliassume(lgl, 4);
  EXPECT_EQ(lgl->failed, 2);
  // Assignments above level 0 are not produced.
  EXPECT_EQ(produced.size(), 1u);
  lglbacktrack(lgl, 0);
  EXPECT_EQ(lgl->failed, 0);
  lgliassume(lgl, 4);
  // After the reset, falsifying -4 is recorded as the failed assumption.
  EXPECT_EQ(lgl->failed, -4);
  lglrelease(lgl);
}

}  // namespace

// The watch-stack arena and the clause store.
#include "core_util.hh"

namespace {

using namespace core_util;

// Word count of the watch arena, including the final `INT_MAX` sentinel.
int arena_words(LGL* lgl) { return lglcntstk(&lgl->wchs->stk); }
int* arena(LGL* lgl) { return lgl->wchs->stk.start; }

// Words of a block beyond the list's count are zero and the arena ends in
// the sentinel.
void expect_arena_shape(LGL* lgl, const HTS* hts, int block) {
  // Words between the list's count and its block size must be zero, and the last arena word must
  // be the sentinel.
  for (int i = hts->count; i < block; i++) EXPECT_EQ(arena(lgl)[hts->offset + i], 0) << i;
  EXPECT_EQ(arena(lgl)[arena_words(lgl) - 1], INT_MAX);
}

// Pushing five words onto one list gives block sizes 1, 2, 4, 4 and 8 at offsets 1, 2, 4, 4 and 8.
// Each overflow moves the list to a block twice as large at the arena's end. That makes four
// enlargements, counting the first block.
TEST(LglWatches, BlocksDoubleAndAreRecycled) {
  LGL* lgl = make_instance(2);
  HTS* a = lglhts(lgl, 2);
  HTS* b = lglhts(lgl, -2);
  const struct {
    int offset, block;
  } steps[] = {{1, 1}, {2, 2}, {4, 4}, {4, 4}, {8, 8}};
  for (int i = 0; i < 5; i++) {
    lglpushwch(lgl, a, 100 + i);
    EXPECT_EQ(a->count, i + 1);
    EXPECT_EQ(a->offset, steps[i].offset) << i;
    expect_arena_shape(lgl, a, steps[i].block);
  }
  for (int i = 0; i < 5; i++) EXPECT_EQ(arena(lgl)[a->offset + i], 100 + i);
  // The moved-from blocks of 1, 2 and 4 words wait on their free lists.
  EXPECT_EQ(lgl->wchs->start[0], 1);
  EXPECT_EQ(lgl->wchs->start[1], 2);
  EXPECT_EQ(lgl->wchs->start[2], 4);
  EXPECT_EQ(lgl->wchs->free, 3);
  EXPECT_EQ(lgl->stats->wchs.pushed, 5);
  EXPECT_EQ(lgl->stats->wchs.enlarged, 4);
  // Emptying returns the block; the next append of any list reuses a block.
  lglshrinkhts(lgl, a, 0);
  EXPECT_EQ(a->offset, 0);
  EXPECT_EQ(lgl->wchs->start[3], 8);
  // A freed block's first word links to the next free block of that size; `INT_MAX` ends the list
  // and the rest of the block is zeroed.
  for (int i = 8; i < 16; i++) EXPECT_EQ(arena(lgl)[i], i == 8 ? INT_MAX : 0);
  int words = arena_words(lgl);
  // The new 1-word block comes from free list 0 at offset 1, so the arena does not grow and that
  // list becomes empty.
  lglpushwch(lgl, b, 7);
  EXPECT_EQ(b->offset, 1);
  EXPECT_EQ(arena_words(lgl), words);
  EXPECT_EQ(lgl->wchs->start[0], INT_MAX);
  lglrelease(lgl);
}

// A resize callback that always moves the block.
void* moving_resize(void*, void* ptr, size_t old, size_t bytes) {
  void* res = malloc(bytes);
  memcpy(res, ptr, std::min(old, bytes));
  free(ptr);
  return res;
}
void* plain_alloc(void*, size_t bytes) { return malloc(bytes); }
void plain_free(void*, void* ptr, size_t) { free(ptr); }

// `lglpushwch` returns how far the arena moved, in ints, or 0 if it stayed put. The test compares
// that with the actual pointer difference. The pushes alternate between literals 2 and -2, so list
// 2 receives the odd values of i.
TEST(LglWatches, ArenaMovesAreReported) {
  LGL* lgl = lglminit(nullptr, plain_alloc, moving_resize, plain_free);
  lglimport(lgl, 1);
  int moves = 0;
  for (int i = 0; i < 3000; i++) {
    intptr_t before = (intptr_t)arena(lgl);
    int64_t delta = lglpushwch(lgl, lglhts(lgl, i % 2 ? 2 : -2), 16 * (i + 1) + BINCS);
    intptr_t after = (intptr_t)arena(lgl);
    ASSERT_EQ(delta, (int64_t)(after - before) / (int64_t)sizeof(int)) << i;
    moves += delta != 0;
  }
  EXPECT_GT(moves, 3);
  // Both lists still hold their words in order.
  const HTS* h = lglhts(lgl, 2);
  ASSERT_EQ(h->count, 1500);
  // List 2 got i = 2j+1, so its j-th word is 16*(2j+2)+BINCS.
  for (int i = 0; i < h->count; i++) ASSERT_EQ(lglhts2wchs(lgl, h)[i], 16 * (2 * i + 2) + BINCS);
  lglrelease(lgl);
}

// The ternary clause sits in the watch list of each of its literals with two words. Removal must
// find it whichever of the six literal orders is passed.
TEST(LglStore, TernaryClauseRemovedInAnyOrder) {
  const int a = 2, b = -3, c = 4;
  const int orders[6][3] = {{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
  for (const auto& o : orders) {
    LGL* lgl = make_instance(3);
    add_clause(lgl, {a, b, c});
    for (int lit : {a, b, c}) EXPECT_EQ(lglhts(lgl, lit)->count, 2);
    EXPECT_EQ(lgl->stats->irr.clauses.cur, 1);
    EXPECT_EQ(lgl->stats->irr.lits.cur, 3);
    lglrmtcls(lgl, o[0], o[1], o[2], 0);
    for (int lit : {a, b, c}) EXPECT_EQ(lglhts(lgl, lit)->count, 0);
    EXPECT_EQ(lgl->stats->irr.clauses.cur, 0);
    EXPECT_EQ(lgl->stats->irr.lits.cur, 0);
    lglrelease(lgl);
  }
}

// Read from the rows: with gluescale 1, glue 14 and 15 keep their value and 20 caps at 15. With
// scale 2, glue 4 gives 2, 5 gives 3, 20 gives 5, 196 gives 14 and 197 gives 15. With gluekeep 3,
// glue 3 gives class 0 and glue 7 gives class 2.
TEST(LglStore, GlueClasses) {
  const struct {
    int scale, keep, glue, cls;
  } cases[] = {
      {2, 0, 20, 5},  {1, 0, 20, 15}, {1, 0, 14, 14}, {1, 0, 15, 15},   {3, 0, 20, 6},
      {2, 0, 1, 1},   {2, 0, 2, 2},   {2, 0, 4, 2},   {2, 0, 5, 3},     {2, 3, 3, 0},
      {2, 3, 7, 2},   {3, 0, 1, 1},   {3, 0, 2, 2},   {2, 0, 196, 14},  {2, 0, 197, 15},
      {2, 0, 2147395599, 15},         {2, 0, INT_MAX, 15},              {1, 2, 3, 1},
  };
  LGL* lgl = lglinit();
  for (const auto& c : cases) {
    // Both options are reset for every row, because all rows share one instance.
    lglsetopt(lgl, "gluescale", c.scale);
    lglsetopt(lgl, "gluekeep", c.keep);
    EXPECT_EQ(lglglue2class(lgl, c.glue), c.cls) << c.scale << " " << c.keep << " " << c.glue;
  }
  lglrelease(lgl);
}

TEST(LglStore, RedundantLargeClausesByClass) {
  LGL* lgl = make_instance(5);
  const Clause c = {2, -3, 4, -5, 6};
  int lidx = add_clause(lgl, c, 1, 20);  // class 5 with square-root scaling
  // The low four bits of the clause index carry the glue class.
  EXPECT_EQ(lidx & 15, 5);
  int* lits = lglidx2lits(lgl, 1, lidx);
  // A watched clause's header is HEADER+1, while the class-15 clause below has a bare HEADER. The
  // literals end in 0 and only the first two literals get watch words.
  EXPECT_EQ(lits[-1], HEADER + 1);
  EXPECT_EQ(std::vector<int>(lits, lits + 6), (std::vector<int>{2, -3, 4, -5, 6, 0}));
  EXPECT_EQ(lglhts(lgl, 2)->count, 2);
  EXPECT_EQ(lglhts(lgl, -3)->count, 2);
  EXPECT_EQ(lglhts(lgl, 4)->count, 0);
  EXPECT_EQ(lgl->stats->red.lrg, 1);
  EXPECT_EQ(lgl->stats->lir[5].clauses, 1);
  lglsetopt(lgl, "gluescale", 1);
  int lidx15 = add_clause(lgl, c, 1, 20);  // class 15: reason only, not watched
  EXPECT_EQ(lidx15 & 15, 15);
  EXPECT_EQ(lglidx2lits(lgl, 1, lidx15)[-1], HEADER);
  EXPECT_EQ(lglhts(lgl, 2)->count, 2);
  EXPECT_EQ(lgl->stats->red.lrg, 1);
  // A class-15 clause leaves the large redundant count and the watches unchanged and is counted in
  // `glue.maxred` instead.
  EXPECT_EQ(lgl->stats->glue.maxred, 1);
  lglrmlcls(lgl, lidx, 1);
  EXPECT_EQ(lgl->stats->red.lrg, 0);
  EXPECT_EQ(lgl->stats->lir[5].clauses, 0);
  EXPECT_EQ(lglhts(lgl, 2)->count, 0);
  // Removal overwrites the header and every word, terminator included, with REMOVED, and drops the
  // two watches.
  EXPECT_EQ(lits[-1], REMOVED);
  for (int i = 0; i < 6; i++) EXPECT_EQ(lits[i], REMOVED);
  lglrelease(lgl);
}

TEST(LglStore, CountsFollowAddAndRemove) {
  LGL* lgl = make_instance(6);
  Stats* s = lgl->stats;
  add_clause(lgl, {2, 3});
  add_clause(lgl, {2, -3, 4});
  int lidx = add_clause(lgl, {-2, 3, 5, 6});
  add_clause(lgl, {-5, -6}, 1, 2);
  add_clause(lgl, {5, -6, 7}, 1, 2);
  int rlidx = add_clause(lgl, {-4, 5, 6, 7}, 1, 3);
  EXPECT_EQ(s->irr.clauses.cur, 3);
  // Three irredundant clauses of 2, 3 and 4 literals make 9 literals.
  EXPECT_EQ(s->irr.lits.cur, 9);
  EXPECT_EQ(s->irr.clauses.add, 3);
  EXPECT_EQ(s->red.bin, 1);
  EXPECT_EQ(s->red.trn, 1);
  EXPECT_EQ(s->red.lrg, 1);
  EXPECT_EQ(s->lir[2].clauses, 1);  // ceil(sqrt 3)
  // The first irredundant large clause starts at index 0 of `irr`, stored as its literals followed
  // by 0.
  EXPECT_EQ(lidx, 0);
  EXPECT_EQ(std::vector<int>(lgl->irr.start, lgl->irr.top), (std::vector<int>{-2, 3, 5, 6, 0}));
  // Removals name the literals in an order different from insertion; the last argument says
  // whether the clause is redundant.
  lglrmbcls(lgl, 3, 2, 0);
  lglrmtcls(lgl, 4, 2, -3, 0);
  lglrmlcls(lgl, lidx, 0);
  lglrmbcls(lgl, -6, -5, 1);
  lglrmtcls(lgl, 7, -6, 5, 1);
  lglrmlcls(lgl, rlidx, 1);
  EXPECT_EQ(s->irr.clauses.cur, 0);
  EXPECT_EQ(s->irr.lits.cur, 0);
  EXPECT_EQ(s->red.bin + s->red.trn + s->red.lrg, 0);
  EXPECT_EQ(s->lir[2].clauses, 0);
  for (int v = 2; v <= 7; v++)
    for (int lit : {v, -v}) EXPECT_EQ(lglhts(lgl, lit)->count, 0) << lit;
  // Removed large clauses stay in `irr` as REMOVED words.
  for (int* p = lgl->irr.start; p < lgl->irr.top; p++) EXPECT_EQ(*p, REMOVED);
  // Empty and unit clauses.
  add_clause(lgl, {-4});
  EXPECT_EQ(lglfixed(lgl, 3), -1);
  EXPECT_FALSE(lgl->mt);
  add_clause(lgl, {});
  EXPECT_TRUE(lgl->mt);
  lglrelease(lgl);
}

// Duplicates are dropped and a tautology counts as satisfied. Literals false at level 0 are
// removed, and a true literal satisfies the clause. The rows show literal 1 acting as true and -1
// as false. {5,5} loses every literal and comes back unsatisfied and empty.
TEST(LglStore, SimplifyClause) {
  LGL* lgl = make_instance(4);
  add_clause(lgl, {-5});  // variable 5 false at level 0
  add_clause(lgl, {4});   // variable 4 true at level 0
  const struct {
    Clause in;
    int satisfied;
    Clause out;
  } cases[] = {
      {{2, -2}, 1, {}},     {{2, 2, 3}, 0, {2, 3}},  {{2, 5}, 0, {2}},  {{2, -5, 3}, 1, {}},
      {{2, 4}, 1, {}},      {{-1, 2, -1}, 0, {2}},   {{1, 2}, 1, {}},   {{3, -2, 3, 2}, 1, {}},
      {{5, 5}, 0, {}},      {{-3, 2, 5, -3}, 0, {-3, 2}},
  };
  for (const auto& c : cases) {
    // Rebuilds the zero-terminated clause on an emptied stack for each case.
    lgl->clause.top = lgl->clause.start;
    for (int lit : c.in) lglpushstk(lgl, &lgl->clause, lit);
    lglpushstk(lgl, &lgl->clause, 0);
    EXPECT_EQ(lglsimpcls(lgl), c.satisfied) << c.in.size();
    if (!c.satisfied) {
      Clause out(lgl->clause.start, lgl->clause.top - 1);
      EXPECT_EQ(out, c.out);
      EXPECT_EQ(lgl->clause.top[-1], 0);
    }
    // Simplification must clear every variable mark it set.
    for (int v = 2; v <= 5; v++) EXPECT_EQ(lgl->avars[v].mark, 0);
  }
  lglrelease(lgl);
}

// With sizepen 100 and sizemaxpen 3, the penalty counts doublings of the irredundant literal count
// past 100. So 101 gives 1, 201 gives 2 and 401 gives 3. It then stays capped at 3, even at 2^30.
TEST(LglStore, SizePenalty) {
  LGL* lgl = lglinit();
  lglsetopt(lgl, "sizepen", 100);
  lglsetopt(lgl, "sizemaxpen", 3);
  const struct {
    int64_t lits;
    int pen;
  } cases[] = {{0, 0}, {100, 0}, {101, 1}, {200, 1}, {201, 2}, {400, 2}, {401, 3}, {1 << 30, 3}};
  for (const auto& c : cases) {
    lgl->stats->irr.lits.cur = c.lits;
    EXPECT_EQ(lglszpen(lgl), c.pen) << c.lits;
  }
  lglrelease(lgl);
}

TEST(LglStoreDeath, IndicesExhausted) {
  LGL* lgl = make_instance(4);
  // Output goes to stderr because `EXPECT_EXIT` matches its pattern against stderr.
  lglsetout(lgl, stderr);
  // Stacks that claim to be full; nothing is written before the error.
  int buffer[8];
  // Builds an address the given number of words past `buffer`, so the stacks report huge sizes
  // without the memory behind them.
  auto far = [&](int64_t words) { return (int*)((intptr_t)buffer + (intptr_t)(words * sizeof(int))); };
  EXPECT_EXIT(
      {
        lgl->irr.start = buffer;
        lgl->irr.top = lgl->irr.end = far(MAXLIDX - 2);
        add_clause(lgl, {2, 3, 4, 5});
      },
      testing::ExitedWithCode(1),
      "internal error in 'lglib': number of irredundant large clause literals exhausted");
  EXPECT_EXIT(
      {
        for (int g = 0; g <= MAXGLUE; g++) {
          // Every glue class's redundant stack claims MAXLIDX words, so the redundant clause of
          // glue 3 cannot be indexed.
          lgl->red[g].start = buffer;
          lgl->red[g].top = lgl->red[g].end = far(MAXLIDX);
        }
        add_clause(lgl, {2, 3, 4, 5}, 1, 3);
      },
      testing::ExitedWithCode(1),
      "internal error in 'lglib': number of redundant large clause literals exhausted");
  lglrelease(lgl);
}

}  // namespace

/*
 * Unit tests for the engine's building blocks: growable vectors, three-valued bytes, sorting,
 * literal sets, the activity heap, the fixed-window queue, the word region allocator, the clause
 * layout and the per-literal watcher lists. Each test drives one type through normal use and its
 * edge cases, such as ties, empty input, 32-bit overflow and duplicate keys. Where an exact layout
 * or sequence matters, the expected values are spelled out literally, so that any change to growth
 * or bit packing shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <numeric>
#include <random>
#include <type_traits>
#include <vector>

#include "engines/iminisat/SolverTypes.hh"

using namespace IMinisat;

namespace {

TEST(EngineTypes, VecGrowthSequenceAndOverflow) {
  vec<int> v;
  std::vector<int> caps;
  // Records the capacity only when a push changes it, so the list holds the whole growth sequence
  // from an empty vector.
  for (int i = 0; i < 200; i++) {
    int before = v.cap;
    v.push(i);
    if (v.cap != before) caps.push_back(v.cap);
  }
  std::vector<int> expected = {2, 4, 8, 14, 22, 34, 52, 80, 122, 184, 278};
  EXPECT_EQ(caps, expected);
  for (int i = 0; i < 200; i++) ASSERT_EQ(v[i], i);

  vec<char> big;
  // A request for INT_MAX elements must throw and leave the capacity at 0, so a failed grow does
  // not corrupt the vector.
  EXPECT_THROW(big.capacity(INT_MAX), OutOfMemoryException);
  EXPECT_EQ(big.cap, 0);

  // New lbool slots read true until written.
  vec<lbool> vals;
  vals.growTo(3);
  EXPECT_TRUE(vals[2] == l_True);
}

TEST(EngineTypes, LboolBytes) {
  // Bytes 2 and 3 both compare as undefined, so xor with true can flip undefined's byte to 3 and
  // it still reads as undefined.
  EXPECT_TRUE(lbool((uint8_t)2) == lbool((uint8_t)3));
  EXPECT_TRUE((l_Undef ^ true) == l_Undef);
  EXPECT_EQ((l_Undef ^ true).byte(), 3);
  EXPECT_TRUE((l_True ^ true) == l_False);
  EXPECT_TRUE(lbool(true) == l_True);
  EXPECT_TRUE(lbool(false) == l_False);
  EXPECT_FALSE(l_True == l_Undef);
  // The value of a literal is the variable's byte xor its sign.
  EXPECT_TRUE((l_True ^ sign(~mkLit(4))) == l_False);
  // Keeps literals a distinct type, so a plain int cannot be passed where a literal is expected.
  static_assert(!std::is_same_v<IMinisat::Lit, int>);
}

TEST(EngineTypes, SortMatchesStdSort) {
  std::mt19937 rng(7);
  // Starting n at 0 also covers the empty and one-element cases.
  for (int n = 0; n < 60; n++) {
    for (int rep = 0; rep < 5; rep++) {
      vec<int> v;
      std::vector<int> ref;
      for (int i = 0; i < n; i++) {
        int x = (int)(rng() % 10);  // many ties
        v.push(x);
        ref.push_back(x);
      }
      sort(v);
      std::sort(ref.begin(), ref.end());
      for (int i = 0; i < n; i++) ASSERT_EQ(v[i], ref[i]) << "n=" << n;
    }
  }
}

TEST(EngineTypes, LSetKeepsInsertionOrderAndClearsOnlyMembers) {
  LSet s;
  s.insert(mkLit(40, true));  // code beyond the map grows it
  s.insert(mkLit(2));
  // A second insert of the same literal is ignored, so the size stays 2 and the first insertion
  // order is kept.
  s.insert(mkLit(40, true));
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0], mkLit(40, true));
  EXPECT_EQ(s[1], mkLit(2));
  s.clear();
  EXPECT_EQ(s.size(), 0);
  // Clearing must reset every flag, or a later insert of a former member would be wrongly skipped.
  for (int i = 0; i < s.flags.size(); i++) EXPECT_EQ(s.flags[i], 0);
  s.insert(mkLit(2));
  EXPECT_EQ(s.size(), 1);
}

TEST(EngineTypes, HeapPopsByActivityAndKeepsTies) {
  std::mt19937 rng(3);
  struct Lt {
    const std::vector<double>* act;
    // Ranks higher activity as smaller, so popTop returns the most active variable.
    bool operator()(int a, int b) const { return (*act)[a] > (*act)[b]; }
  };
  for (int rep = 0; rep < 20; rep++) {
    int n = 1 + (int)(rng() % 50);
    std::vector<double> act(n);
    for (double& a : act) a = (double)(rng() % 8);
    Heap<Lt> h(Lt{&act});
    if (rep % 2 == 0) {
      for (int i = 0; i < n; i++) h.insert(i);
    } else {
      vec<int> all;
      for (int i = 0; i < n; i++) all.push(i);
      h.build(all);
    }
    // Raise a few activities and repair their places.
    for (int k = 0; k < 5; k++) {
      int v = (int)(rng() % n);
      act[v] += 3;
      // Raising an activity can only move a variable toward the top, so percolateUp alone restores
      // the heap.
      h.percolateUp(h.indices[v]);
    }
    std::vector<double> popped;
    while (!h.empty()) {
      int v = h.popTop();
      EXPECT_FALSE(h.contains(v));
      popped.push_back(act[v]);
    }
    // Popped activities must not increase, so the reversed sequence is ascending.
    EXPECT_TRUE(std::is_sorted(popped.rbegin(), popped.rend()));
    EXPECT_EQ((int)popped.size(), n);
  }
  // Equal activities: the variable inserted first stays on top.
  std::vector<double> act(3, 1.0);
  Heap<Lt> h(Lt{&act});
  h.insert(2);
  h.insert(0);
  h.insert(1);
  EXPECT_EQ(h.popTop(), 2);
}

TEST(EngineTypes, BoundedQueueMatchesWindow) {
  BoundedQueue q;
  q.init(5);
  q.push(1);
  q.push(2);
  // The window holds 1 and 2, and (1 + 2) / 2 is 1.
  EXPECT_EQ(q.average(), 1u);  // integer division
  EXPECT_FALSE(q.full());

  std::mt19937 rng(11);
  std::deque<unsigned> window = {1, 2};
  for (int i = 0; i < 100; i++) {
    unsigned x = rng() % 100;
    q.push(x);
    window.push_back(x);
    // Mirrors a window of the last five pushes, the size given to init.
    if (window.size() > 5) window.pop_front();
    uint64_t sum = std::accumulate(window.begin(), window.end(), uint64_t{0});
    ASSERT_EQ(q.average(), (unsigned)(sum / window.size()));
    ASSERT_EQ(q.full(), window.size() == 5);
  }
  q.reset();
  EXPECT_FALSE(q.full());
  for (int i = 0; i < 4; i++) q.push(7);
  EXPECT_FALSE(q.full());
  q.push(7);
  EXPECT_TRUE(q.full());
  EXPECT_EQ(q.average(), 7u);
}

TEST(EngineTypes, RegionAllocatorCapacityAndOverflow) {
  RegionAllocator r;
  EXPECT_EQ(r.cap, 1114192u);
  RegionAllocator small(0);
  EXPECT_EQ(small.cap, 0u);
  small.capacity(9);
  // Growing from zero steps through 2, 4 and 8, which are too small for 9, and stops at 14.
  EXPECT_EQ(small.cap, 14u);  // 2, 4, 8, 14

  // An allocation that would take the size past 2^32 - 1 words throws.
  uint32_t saved = r.sz;
  // 0xFFFFFFF0 plus 0x20 words would wrap past 32 bits, so alloc must throw instead of wrapping.
  r.sz = 0xFFFFFFF0u;
  EXPECT_THROW(r.alloc(0x20), OutOfMemoryException);
  r.sz = saved;
  uint32_t ref = r.alloc(6);
  // A new allocation's reference is the size before it, here the restored size.
  EXPECT_EQ(ref, saved);
  EXPECT_EQ(r.size(), saved + 6);
}

TEST(EngineTypes, ClauseLayoutShrinkAndRelocation) {
  ClauseAllocator ca;
  vec<Lit> ps;
  ps.push(mkLit(1));
  ps.push(mkLit(33, true));
  ps.push(mkLit(5));
  ClauseRef orig = ca.alloc(ps, false);
  EXPECT_EQ(ca[orig].wordCount(), 6);  // three header words, no extra word
  EXPECT_EQ(ca.size(), 6u);

  ClauseRef lr = ca.alloc(ps, true);
  Clause& c = ca[lr];
  // A learnt clause takes one more word than the original, which holds the activity.
  EXPECT_EQ(c.wordCount(), 7);
  EXPECT_TRUE(c.learnt());
  EXPECT_EQ(c.lbd(), 0u);
  EXPECT_FALSE(c.protect());
  // Sets the largest lbd together with protect and mark, to check that no field overwrites
  // another.
  c.setLbd(0x3FFFFFF);
  c.setProtect();
  c.mark(0);
  EXPECT_EQ(c.lbd(), 0x3FFFFFFu);
  EXPECT_TRUE(c.learnt());
  EXPECT_TRUE(c.protect());
  c.setLbd(3);
  EXPECT_TRUE(c.protect());
  c.setSizeWithoutSelectors(2);
  c.setActivity(2.5f);
  c.pop();  // the activity word follows the last literal
  EXPECT_EQ(c.size(), 2);
  EXPECT_FLOAT_EQ(c.activity(), 2.5f);
  EXPECT_EQ(c.sizeWithoutSelectors(), 2u);

  ClauseAllocator to(0);
  to.extra_word_always = true;  // originals get an abstraction word
  ClauseRef nl = lr, no = orig;
  // relocate rewrites the reference in place to the clause's new address in the target.
  ca.relocate(nl, to);
  ca.relocate(no, to);
  ClauseRef again = lr;
  ca.relocate(again, to);
  EXPECT_EQ(again, nl);  // a moved clause is copied once
  EXPECT_EQ(to[nl].lbd(), 3u);
  EXPECT_TRUE(to[nl].protect());
  EXPECT_EQ(to[nl].sizeWithoutSelectors(), 2u);
  EXPECT_FLOAT_EQ(to[nl].activity(), 2.5f);
  EXPECT_FALSE(to[nl].reloced());
  EXPECT_TRUE(to[no].has_extra());
  // Each literal sets bit (var & 31): vars 1, 33 and 5 give bits 1, 1 and 5.
  EXPECT_EQ(to[no].abstraction(), (1u << 1) | (1u << (33 & 31)) | (1u << 5));
  EXPECT_EQ(to[no][1], mkLit(33, true));

  ca.free(orig);
  // Freeing the six-word original adds all six words to the wasted count.
  EXPECT_EQ(ca.wasted(), 6u);
}

TEST(EngineTypes, OccListsPurgeDirtyListsOnce) {
  ClauseAllocator ca;
  vec<Lit> ps;
  ps.push(mkLit(0));
  ps.push(mkLit(1));
  ClauseRef a = ca.alloc(ps), b = ca.alloc(ps), c = ca.alloc(ps);
  // Watcher lists keyed by literal; a watcher counts as deleted when its clause is marked.
  OccLists<Lit, vec<Watcher>, WatcherDeleted, MkIndexLit> ws{WatcherDeleted(ca)};
  ws.init(mkLit(3));
  ws[mkLit(3)].push(Watcher(a, mkLit(0)));
  ws[mkLit(3)].push(Watcher(b, mkLit(0)));
  ws[mkLit(3)].push(Watcher(c, mkLit(0)));
  ca[b].mark(1);
  // Smudging the same key twice records it only once.
  ws.smudge(mkLit(3));
  ws.smudge(mkLit(3));
  EXPECT_EQ(ws.dirty_keys.size(), 1);
  ws.dirty_keys.push(mkLit(3));  // a duplicate key is skipped
  EXPECT_EQ(ws[mkLit(3)].size(), 3);  // no purge on plain access
  // cleanAll drops only watchers of marked clauses, keeps the others in order and empties the
  // dirty list.
  ws.cleanAll();
  ASSERT_EQ(ws[mkLit(3)].size(), 2);
  EXPECT_EQ(ws[mkLit(3)][0].cref, a);
  EXPECT_EQ(ws[mkLit(3)][1].cref, c);
  EXPECT_EQ(ws.dirty_keys.size(), 0);

  vec<Watcher>& list = ws[mkLit(3)];
  remove(list, Watcher(a, lit_Undef));  // blockers are ignored
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].cref, c);
}

}  // namespace

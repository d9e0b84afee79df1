// The MinisatHMUC resolution graph and hash containers: reference counts and
// cascading frees, ancestry, cones, closures, compaction, rehashing, and the
// stop on a uid without a vertex.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engines/minisat-hmuc/ResolutionGraph.hh"

using namespace MinisatHMUC;

namespace {

// Clears v, refills it from the list and returns it, so a parent list can be built and passed in
// the same call.
vec<uint32_t>& fill(vec<uint32_t>& v, std::initializer_list<uint32_t> xs) {
  v.clear();
  for (uint32_t x : xs) v.push(x);
  return v;
}
// Copies the vec into a std::vector so that EXPECT_EQ can compare it with a literal and print it.
std::vector<uint32_t> items(const vec<uint32_t>& v) { return std::vector<uint32_t>(v.data, v.data + v.size()); }

// Vertices 1 and 2 without parents, 3 derived from (1, 2), 4 from (3).
struct Diamond : ::testing::Test {
  CResolutionGraph g;
  vec<uint32_t> ps;
  void SetUp() override {
    g.AddNewResolution(1, 10, fill(ps, {}));
    g.AddNewResolution(2, 20, fill(ps, {}));
    g.AddNewResolution(3, 30, fill(ps, {1, 2}));
    g.AddNewResolution(4, 40, fill(ps, {3}));
  }
  // Lists the child uids of u in the order the graph keeps them; a child added twice appears
  // twice.
  std::vector<uint32_t> children(uint32_t u) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < g.childCount(u); i++) out.push_back(g.child(u, i));
    return out;
  }
};

// Each vertex holds one reference of its own plus one for each child that names it as a parent, so
// 1 and 2 start at 2. The expected used words are 6 per vertex plus 1 per parent entry: 4 vertices
// and 3 parent entries give 27.
TEST_F(Diamond, ReferenceCountsAndCascadingFrees) {
  EXPECT_EQ(g.refCount(1), 2u);
  EXPECT_EQ(g.refCount(2), 2u);
  EXPECT_EQ(children(1), std::vector<uint32_t>{3});
  EXPECT_EQ(g.uid_table[3].clause_ref, 30u);
  EXPECT_EQ(g.usedWords(), 6u * 4 + 3);
  g.DecreaseReference(1);
  EXPECT_TRUE(g.isLive(1));
  EXPECT_EQ(g.refCount(1), 1u);
  // Drops only the vertex's own reference; 4 still names 3 as a parent.
  g.DecreaseReference(3);  // still held by 4
  EXPECT_TRUE(g.isLive(3));
  g.DecreaseReference(4);  // frees 4, then 3, then 1
  EXPECT_FALSE(g.isLive(4));
  EXPECT_FALSE(g.isLive(3));
  EXPECT_FALSE(g.isLive(1));
  EXPECT_TRUE(g.isLive(2));
  EXPECT_EQ(g.refCount(2), 1u);
  EXPECT_EQ(g.uid_table[3].clause_ref, 30u);  // only the vertex goes
  // The freed vertices count as waste at 6 plus their parent count: 4 has one parent (7), 3 has
  // two (8) and 1 has none (6).
  EXPECT_EQ(g.wastedWords(), 6u + 8 + 7);
}

// Naming 2 twice as a parent takes two references, raising its count from 2 to 4 and listing 5
// twice among its children; freeing 5 gives both references back.
TEST_F(Diamond, RepeatedParentTakesTwoReferences) {
  g.AddNewResolution(5, 50, fill(ps, {2, 2}));
  EXPECT_EQ(g.refCount(2), 4u);
  EXPECT_EQ(children(2), (std::vector<uint32_t>{3, 5, 5}));
  g.DecreaseReference(5);
  EXPECT_EQ(g.refCount(2), 2u);
}

// Walks from 4 up to the vertices without parents. The visited set is filled along the way, so a
// second walk with the same set adds nothing. A parentless uid is its own original parent.
TEST_F(Diamond, OriginalParents) {
  vec<uint32_t> out;
  Set<uint32_t> visited;
  visited.insert(4);
  g.GetOriginalParentsUids(4, out, visited);
  EXPECT_EQ(items(out), (std::vector<uint32_t>{1, 2}));
  out.clear();
  g.GetOriginalParentsUids(4, out, visited);  // everything visited already
  EXPECT_TRUE(items(out).empty());
  Set<uint32_t> fresh;
  g.GetOriginalParentsUids(2, out, fresh);
  EXPECT_EQ(items(out), std::vector<uint32_t>{2});
}

// A cone is the given uids in their order, duplicates kept, followed by live descendants not
// already listed. For example, {4, 2} gives 4 and 2, then 3 from 2; the 4 below 3 is already
// present.
TEST_F(Diamond, ConesAndClosures) {
  struct Case {
    std::initializer_list<uint32_t> given;
    std::vector<uint32_t> cone;
  };
  for (const Case& c : {Case{{1}, {1, 3, 4}}, Case{{1, 1}, {1, 1, 3, 4}}, Case{{4, 2}, {4, 2, 3}}}) {
    vec<uint32_t> uids;
    g.GetClausesCones(fill(uids, c.given));
    EXPECT_EQ(items(uids), c.cone);
  }
  g.AddNewResolution(5, 50, fill(ps, {4}));
  g.DecreaseReference(4);  // 4 lives on through 5
  g.DecreaseReference(5);  // now 4 and 5 are gone
  vec<uint32_t> uids;
  g.GetClausesCones(fill(uids, {1}));
  EXPECT_EQ(items(uids), (std::vector<uint32_t>{1, 3}));

  // 3 joins the closure only when both its parents, 1 and 2, are given; the given vec is left
  // unchanged.
  Set<uint32_t> both, one;
  g.GetAllIcUids(both, fill(uids, {1, 2}));
  EXPECT_TRUE(both.has(3));
  EXPECT_EQ(both.element_count, 3);
  EXPECT_EQ(items(uids), (std::vector<uint32_t>{1, 2}));
  g.GetAllIcUids(one, fill(uids, {1}));
  EXPECT_FALSE(one.has(3));
  EXPECT_EQ(one.element_count, 1);
}

// After 1, 3 and 4 are freed, only 2 (6 words) and 5 (7 words) remain. Shrink moves them down in
// the order of their place in the region, so 2 goes to 0 and 5 to 6. Parent links survive the
// move.
TEST_F(Diamond, ShrinkCompactsLiveVerticesInRegionOrder) {
  g.AddNewResolution(5, 50, fill(ps, {2}));
  g.DecreaseReference(1);
  g.DecreaseReference(3);
  g.DecreaseReference(4);  // frees 4, 3, 1
  std::vector<uint32_t> before{g.uid_table[2].vertex_ref, g.uid_table[5].vertex_ref};
  g.Shrink();
  EXPECT_EQ(g.uid_table[2].vertex_ref, 0u);
  EXPECT_EQ(g.uid_table[5].vertex_ref, 6u);
  EXPECT_LE(g.uid_table[5].vertex_ref, before[1]);
  EXPECT_EQ(g.usedWords(), 6u + 7);
  EXPECT_EQ(g.wastedWords(), 0u);
  EXPECT_EQ(g.parent(5, 0), 2u);
  EXPECT_EQ(children(2), (std::vector<uint32_t>{3, 5}));

  // A vertex for a small uid placed after a larger one keeps its words.
  g.AddNewResolution(1, 11, fill(ps, {5}));
  // The second Shrink drops the freed 7 and puts 2 at 0, 5 at 6 and 1 at 13 (6 + 7). 1 follows 5
  // because it was placed later, not because of its uid.
  g.DecreaseReference(2);  // 2 lives on through 5
  g.AddNewResolution(7, 70, fill(ps, {}));
  g.DecreaseReference(7);
  g.Shrink();
  EXPECT_EQ(g.parent(1, 0), 5u);
  EXPECT_EQ(g.parent(5, 0), 2u);
  EXPECT_EQ(g.uid_table[1].vertex_ref, 13u);
  EXPECT_EQ(g.usedWords(), 6u + 7 + 7);
}

// Each step frees the own reference of the previous vertex, so only its child keeps it alive.
// Freeing n then cascades down a chain a million vertices deep, after which every word is waste.
TEST(ResolutionGraph, LongChainsNeedNoDeepCallStack) {
  const uint32_t n = 1000000;
  CResolutionGraph g;
  vec<uint32_t> ps;
  g.AddNewResolution(1, 0, ps);
  for (uint32_t u = 2; u <= n; u++) {
    fill(ps, {u - 1});
    g.AddNewResolution(u, 0, ps);
    g.DecreaseReference(u - 1);
  }
  vec<uint32_t> out;
  Set<uint32_t> visited;
  g.GetOriginalParentsUids(n, out, visited);
  EXPECT_EQ(items(out), std::vector<uint32_t>{1});
  g.DecreaseReference(n);
  EXPECT_FALSE(g.isLive(1));
  EXPECT_EQ(g.wastedWords(), g.usedWords());
}

// A uid with no live vertex ends the process with an internal-error message, both in the ancestry
// walk and on a second free.
TEST(ResolutionGraphDeath, UidWithoutVertexStops) {
  CResolutionGraph g;
  vec<uint32_t> ps, out;
  g.AddNewResolution(1, 0, ps);
  Set<uint32_t> visited;
  EXPECT_DEATH(g.GetOriginalParentsUids(9, out, visited),
               "c MinisatHMUC internal error: GetOriginalParentsUids met uid 9, which has no live vertex");
  g.DecreaseReference(1);
  EXPECT_DEATH(g.DecreaseReference(1), "DecreaseReference met uid 1");
}

// The set grows when an insert would exceed its bucket count: 31 elements fit in 31 buckets, the
// 32nd moves to 73, and the 74th moves to 151. Every earlier key stays findable after each rehash.
TEST(HashSet, RehashesThroughThePrimes) {
  Set<uint32_t> s;
  EXPECT_FALSE(s.has(0));
  for (uint32_t k = 0; k < 31; k++) s.insert(k * 7);
  EXPECT_EQ(s.bucket_count, 31);
  s.insert(1000);  // the 32nd
  EXPECT_EQ(s.bucket_count, 73);
  for (uint32_t k = 32; k < 73; k++) s.insert(5000 + k);
  EXPECT_EQ(s.bucket_count, 73);
  s.insert(99999);  // the 74th
  EXPECT_EQ(s.bucket_count, 151);
  EXPECT_EQ(s.element_count, 74);
  for (uint32_t k = 0; k < 31; k++) EXPECT_TRUE(s.has(k * 7));
  EXPECT_TRUE(s.has(1000));
  EXPECT_FALSE(s.has(1001));
  EXPECT_EQ(nextBucketCount(691101253), 691101253u);
  EXPECT_EQ(nextBucketCount(0), 31u);
}

}  // namespace

// Value types of the engines: vector and arena growth, bounded queue, sorting,
// heap order, lazy watch-list cleaning and clause relocation.
#include <algorithm>

#include "engine_traits.hh"

namespace {

// Each vec growth adds half the capacity plus two, rounded down to even (8 → 14, 14 → 22). The
// region arena adds a half plus an eighth plus two, rounded down to even (14 → 24, 24 → 40).
TEST(GlucoseTypes, VectorAndArenaGrowthFollowTheirRules) {
    Glucose::vec<int> v;
    std::vector<int> caps;
    for (int i = 0; i < 60; i++) {
        int before = v.capacity();
        v.push(i);
        if (v.capacity() != before) caps.push_back(v.capacity());
    }
    EXPECT_EQ(caps, (std::vector<int>{2, 4, 8, 14, 22, 34, 52, 80}));
    for (int i = 0; i < 60; i++) ASSERT_EQ(v[i], i);

    Glucose::RegionAllocator ra(0);
    std::vector<uint32_t> acaps;
    for (int i = 0; i < 100; i++) {
        uint32_t before = ra.cap;
        ra.alloc(1);
        if (ra.cap != before) acaps.push_back(ra.cap);
    }
    EXPECT_EQ(acaps, (std::vector<uint32_t>{2, 4, 8, 14, 24, 40, 66, 108}));
    Glucose30i::ClauseAllocator engine_arena;
    // A default-constructed engine arena starts with a preset capacity, unlike ra(0).
    EXPECT_EQ(engine_arena.cap, 1114192u);
}

TEST(GlucoseTypes, VectorBeyondInt32LimitThrowsOutOfMemory) {
    Glucose::vec<char> v;
    // Each namespace throws its own exception type.
    EXPECT_THROW(v.capacity(INT_MAX), Glucose::OutOfMemoryException);
    Glucose30i::vec<char> w;
    EXPECT_THROW(w.capacity(INT_MAX), Glucose30i::OutOfMemoryException);
}

// The queue is valid only once it holds initSize values. The sum covers the last three, and getavg
// divides as integers: after 1 the window is 7, 9, 1, so the sum is 17 and the average 5. After 2,
// 3, 4, 100 it is 3 + 4 + 100 = 107.
TEST(GlucoseTypes, BoundedQueueKeepsMovingSum) {
    Glucose::bqueue<unsigned int> q;
    q.initSize(3);
    q.push(5);
    q.push(7);
    EXPECT_FALSE(q.isvalid());
    q.push(9);
    EXPECT_TRUE(q.isvalid());
    EXPECT_EQ(q.sum(), 21u);
    EXPECT_EQ(q.getavg(), 7u);
    q.push(1);
    EXPECT_EQ(q.sum(), 17u);
    EXPECT_EQ(q.getavg(), 5u);
    for (unsigned int x : {2u, 3u, 4u, 100u}) q.push(x);  // oldest values drop out in order
    EXPECT_EQ(q.sum(), 107u);
    q.fastclear();
    EXPECT_FALSE(q.isvalid());
    EXPECT_EQ(q.sum(), 0u);
}

TEST(GlucoseTypes, SortOrdersAnySize) {
    // Sizes 0 to 69 include the empty vector; only the values are compared, so order among equal
    // keys does not matter.
    std::mt19937 rng(3);
    for (int n = 0; n < 70; n++) {
        Glucose::vec<int> v;
        std::vector<int> ref;
        for (int i = 0; i < n; i++) {
            int x = (int)(rng() % 10);  // many equal keys
            v.push(x);
            ref.push_back(x);
        }
        Glucose::sort(v);
        std::sort(ref.begin(), ref.end());
        for (int i = 0; i < n; i++) ASSERT_EQ(v[i], ref[i]) << "n=" << n;
    }
}

TEST(GlucoseTypes, HeapPopsByActivityAndKeepsEqualEntriesInPlace) {
    Glucose::vec<double> act;
    for (double a : {1.0, 5.0, 5.0, 2.0, 5.0, 0.5}) act.push(a);
    struct Lt {
        const Glucose::vec<double>& a;
        // The comparison is reversed, so removeMin returns the highest activity first.
        bool operator()(int x, int y) const { return a[x] > a[y]; }
    };
    Glucose::Heap<Lt> h(Lt{act});
    for (int v = 0; v < 6; v++) h.insert(v);
    // Equal activities never move an entry: 1 stays the root ahead of 2 and 4.
    EXPECT_EQ(h[0], 1);
    std::vector<int> order;
    while (!h.empty()) order.push_back(h.removeMin());
    ASSERT_EQ(order.size(), 6u);
    for (size_t i = 1; i < order.size(); i++) EXPECT_GE(act[order[i - 1]], act[order[i]]);
    EXPECT_EQ(order[0], 1);
    EXPECT_FALSE(h.inHeap(3));
    // After every entry is removed, raising 5's activity to 10 and inserting it makes it the root
    // ahead of 0.
    act[5] = 10;
    h.insert(5);
    h.insert(0);
    EXPECT_EQ(h[0], 5);
}

TEST(GlucoseTypes, CleanAllDropsDeadWatchersOnceAndKeepsOrder) {
    using namespace Glucose;
    ClauseAllocator ca;
    vec<Lit> lits;
    std::vector<CRef> refs;
    for (int i = 0; i < 4; i++) {
        lits.clear();
        for (int k = 0; k < 3; k++) lits.push(mkLit(i + k));
        refs.push_back(ca.alloc(lits));
    }
    // A watcher counts as deleted when its clause is marked, which is the rule cleanAll applies.
    OccLists<Lit, vec<Watcher>, WatcherDeleted> ws{WatcherDeleted(ca)};
    Lit p = mkLit(0);
    ws.init(mkLit(5, true));
    for (CRef r : refs) ws[p].push(Watcher(r, mkLit(1)));
    ca[refs[1]].mark(1);
    ws.smudge(p);
    // A second smudge of the same literal adds no extra entry, so only p and mkLit(3) are dirty.
    ws.smudge(p);
    ws.smudge(mkLit(3));
    EXPECT_EQ(ws.dirties.size(), 2);
    // cleanAll drops only the watcher of the marked refs[1], keeps the others in order and empties
    // the dirty list.
    ws.cleanAll();
    ASSERT_EQ(ws[p].size(), 3);
    EXPECT_EQ(ws[p][0].cref, refs[0]);
    EXPECT_EQ(ws[p][1].cref, refs[2]);
    EXPECT_EQ(ws[p][2].cref, refs[3]);
    EXPECT_EQ(ws.dirties.size(), 0);
}

TEST(GlucoseTypes, RelocationKeepsLearntFieldsAndForwards) {
    using namespace Glucose30i;
    ClauseAllocator ca;
    vec<Lit> lits;
    for (int k = 0; k < 4; k++) lits.push(mkLit(k, k % 2));
    CRef learnt = ca.alloc(lits, true);
    ca[learnt].setLBD(7);
    ca[learnt].setActivity(2.5f);
    ca[learnt].setSizeWithoutSelectors(3);
    ca[learnt].setCanBeDel(false);
    CRef problem = ca.alloc(lits, false);
    // Only learnt clauses get the extra field in an arena without extra_clause_field.
    EXPECT_FALSE(ca[problem].has_extra());
    EXPECT_TRUE(ca[learnt].has_extra());
    EXPECT_TRUE(ca[learnt].canBeDel() == false);
    EXPECT_EQ(ca[learnt].lbd(), 7u);
    EXPECT_TRUE(ca[learnt].learnt());
    EXPECT_EQ(ca[learnt].mark(), 0u);

    ClauseAllocator to(0);
    to.extra_clause_field = true;  // problem clauses gain their abstraction
    CRef r1 = learnt, r2 = learnt, r3 = problem;
    ca.reloc(r1, to);
    // The clause already moved, so this call only redirects r2 to the same new reference.
    ca.reloc(r2, to);  // already relocated: only redirected
    ca.reloc(r3, to);
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(to[r1].lbd(), 7u);
    EXPECT_FLOAT_EQ(to[r1].activity(), 2.5f);
    EXPECT_EQ(to[r1].sizeWithoutSelectors(), 3u);
    EXPECT_FALSE(to[r1].canBeDel());
    EXPECT_TRUE(to[r3].has_extra());
    // The abstraction sets one bit per variable; variables 0 to 3 give 0xF.
    EXPECT_EQ(to[r3].abstraction(), 0xFu);
    for (int k = 0; k < 4; k++) {
        EXPECT_TRUE(to[r1][k] == lits[k]);
        EXPECT_TRUE(to[r3][k] == lits[k]);
    }
    // Each of the two clauses takes 8 arena units, four of them its literals and one the extra
    // field.
    EXPECT_EQ(to.size(), (uint32_t)(3 + 4 + 1) * 2);
}

}  // namespace

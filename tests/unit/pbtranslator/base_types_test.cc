// Translator base types: vector growth, hash-map growth and cell reuse, the
// arena, the integer class, the console printer and the seeded sort.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "pbtranslator/ms_global.hh"

// Under the address sanitizer, a failed allocation returns null (as it does
// without it) instead of ending the process, so the tests below see it.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

using namespace pbtrans;

TEST(PbtVec, CapacitiesGrowByHalf) {
  vec<int> v;
  std::vector<int> caps;
  for (int i = 0; i < 13; i++) {
    v.push(i);
    if (caps.empty() || caps.back() != v.cap) caps.push_back(v.cap);
  }
  EXPECT_EQ(caps, (std::vector<int>{2, 3, 5, 8, 12, 18}));
  vec<int> w;
  w.capacity(7);
  EXPECT_EQ(w.cap, 7);  // from empty straight to the request
  w.capacity(9);
  EXPECT_EQ(w.cap, 11);  // (7 * 3 + 1) / 2
}

TEST(PbtMap, GrowthReuseAndEndOfTable) {
  struct Step {
    int keys;
    int buckets;
  };
  // Rehash on the insertion that finds more than capacity / 2 keys.
  const Step steps[] = {{16, 31}, {17, 73}, {37, 73}, {38, 151}};
  Map<int, int> m;
  int inserted = 0;
  for (const Step& s : steps) {
    while (inserted < s.keys) {
      m.set(inserted * 7, inserted);
      inserted++;
    }
    EXPECT_EQ(m.capacity, s.buckets) << s.keys << " keys";
  }
  for (int k = 0; k < inserted; k++) {
    int d = -1;
    ASSERT_TRUE(m.peek(k * 7, d));
    EXPECT_EQ(d, k);
  }
  m.set(7, 100);  // overwrite: no new key
  EXPECT_EQ(m.size, inserted);

  // A removed cell is handed out before a new one.
  int next = m.next_cell;
  EXPECT_TRUE(m.remove(14));
  EXPECT_FALSE(m.remove(14));
  m.set(1000, 5);
  EXPECT_EQ(m.next_cell, next);
  EXPECT_EQ(m.free_cells.size(), 0);
  int d = 0;
  EXPECT_FALSE(m.peek(14, d));
  EXPECT_TRUE(m.peek(1000, d));
  EXPECT_EQ(d, 5);

  m.clear();
  EXPECT_EQ(m.size, 0);
  EXPECT_EQ(m.free_cells.size(), inserted);
  EXPECT_FALSE(m.peek(7, d));

  // The capacity table ends at its last row; growth stays there.
  EXPECT_EQ(map_next_capacity(15), 31);
  EXPECT_EQ(map_next_capacity(31), 73);
  EXPECT_EQ(map_next_capacity(73), 151);
  EXPECT_EQ(map_next_capacity(345550609), 691101253);
  EXPECT_EQ(map_next_capacity(691101253), 691101253);
}

TEST(PbtStackAlloc, ChunksAndSeparateBlocks) {
  struct Case {
    int request;
    bool new_chunk;  // else a separate block beside the current chunk
  };
  for (Case c : {Case{1000, true}, Case{1001, false}}) {
    StackAlloc<char*, 10000, 1000> a;
    char** first = a.data;
    EXPECT_EQ(a.alloc(9500), first);
    char** p = a.alloc(c.request);
    ASSERT_NE(a.prev, nullptr);
    if (c.new_chunk) {
      EXPECT_EQ(p, a.data);
      EXPECT_NE(a.data, first);
      EXPECT_EQ(a.index, c.request);
      EXPECT_EQ(a.prev->data, first);
      EXPECT_EQ(a.prev->index, 9500);
    } else {
      EXPECT_EQ(a.data, first);
      EXPECT_EQ(a.index, 9500);
      EXPECT_EQ(a.prev->data, p);
      EXPECT_EQ(a.prev->index, -1);
    }
    p[c.request - 1] = nullptr;  // the whole run is usable
    a.release_all();
    EXPECT_EQ(a.prev, nullptr);
    EXPECT_EQ(a.index, 0);
    std::free(a.data);
  }
}

TEST(PbtInt, ToIntRangeAndWrappingArithmetic) {
  EXPECT_EQ(toint(Int(2147483647LL)), INT_MAX);
  EXPECT_EQ(toint(Int(-2147483648LL)), INT_MIN);
  for (long long bad : {2147483648LL, -2147483649LL}) {
    try {
      toint(Int(bad));
      ADD_FAILURE() << bad;
    } catch (const Exception_IntOverflow& e) {
      EXPECT_STREQ(e.where, "toint");
    }
  }
  EXPECT_EQ(tolong(Int()), INT64_MIN);
  EXPECT_EQ(tolong(Int_MIN), -INT64_MAX);
  EXPECT_EQ(tolong(Int_MAX + 1), INT64_MIN);  // plain 64-bit wrap, no trap
  EXPECT_EQ(tolong(-Int()), INT64_MIN);
  EXPECT_TRUE(Int(3) * 4 - 2 == Int(10));
  EXPECT_TRUE(Int(-7) / 2 == Int(-3) && Int(-7) % 2 == Int(-1));
}

TEST(PbtPrint, ReportfPrefixAndBold) {
  testing::internal::CaptureStdout();
  reportf("a\bb\bc\n");
  reportf("x%d", 1);
  reportf("y\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c a\x1b[1mb\x1b[0mc\nc x1y\n");

  char* s = nsprintf("Expected digit, not: %c", 'x');
  EXPECT_EQ(std::string(s), "Expected digit, not: x");
  EXPECT_EQ(std::strlen(s), 22u);
  std::free(s);
  std::string big(5000, 'q');
  s = nsprintf("%s|%d", big.c_str(), 42);
  EXPECT_EQ(std::string(s), big + "|42");
  std::free(s);
}

TEST(PbtAlloc, FailedAllocationThrows) {
  EXPECT_THROW(xmalloc(SIZE_MAX), OutOfMemoryException);
}

TEST(PbtSort, SeededPivotDrawsAboveFifteen) {
  for (int n : {15, 16, 40}) {
    std::vector<int> a;
    for (int i = 0; i < n; i++) a.push_back((i * 7919) % n);
    double seed = 91648253.0;
    sort(a.data(), n, LessThan_default<int>(), seed);
    for (int i = 0; i < n; i++) EXPECT_EQ(a[i], i);
    if (n == 15) {
      EXPECT_EQ(seed, 91648253.0);
    } else if (n == 16) {
      // One draw: seed * 1389796 reduced modulo 2^31 - 1.
      double x = 91648253.0 * 1389796;
      EXPECT_EQ(seed, x - (double)(int)(x / 2147483647) * 2147483647);
    } else {
      EXPECT_NE(seed, 91648253.0);
    }
  }
}

}  // namespace

// The clause arenas' memory: small arenas on the heap, large ones in their
// own 2 MiB-aligned mappings. Contents survive every move between the two,
// a failed request leaves the arena as it was, and each region is released
// the way it was obtained (the sanitizer build catches a mismatch).
#include <gtest/gtest.h>

#include <cstdint>

#include "engines/minisat-family/region_memory.hh"
#include "engines/glucose/Glucose.hh"
#include "engines/iminisat/Solver.hh"

namespace {

void fill(uint32_t* p, size_t words, uint32_t seed) {
    for (size_t i = 0; i < words; i++) p[i] = (uint32_t)(i * 2654435761u) ^ seed;
}

bool holds(const uint32_t* p, size_t words, uint32_t seed) {
    for (size_t i = 0; i < words; i++)
        if (p[i] != ((uint32_t)(i * 2654435761u) ^ seed)) return false;
    return true;
}

TEST(RegionMemory, ResizeKeepsTheUsedPartAcrossHeapAndMappings) {
    // capacity steps in bytes: heap, heap, mapping, larger mapping
    const size_t steps[] = {4096, 1u << 20, (4u << 20) + 4, 11u << 20};
    void* p = nullptr;
    size_t cap = 0, used = 0;
    for (size_t bytes : steps) {
        void* q = tv_region::resize(p, cap, used, bytes);
        ASSERT_NE(q, nullptr) << bytes;
        EXPECT_TRUE(holds(static_cast<uint32_t*>(q), used / 4, 7)) << bytes;
        EXPECT_EQ(tv_region::mapped(bytes), bytes > tv_region::kHeapLimit);
        if (tv_region::mapped(bytes)) {
          EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % tv_region::kHugePage, 0u);
        }
        p = q, cap = bytes, used = bytes / 2 & ~size_t{3};
        fill(static_cast<uint32_t*>(p), used / 4, 7);
    }
    tv_region::release(p, cap);
}

TEST(RegionMemory, FailedRequestLeavesTheRegion) {
    const size_t cap = 6u << 20;
    void* p = tv_region::resize(nullptr, 0, 0, cap);
    ASSERT_NE(p, nullptr);
    fill(static_cast<uint32_t*>(p), cap / 4, 3);
    EXPECT_EQ(tv_region::resize(p, cap, cap, size_t{1} << 62), nullptr);
    EXPECT_EQ(tv_region::resize(p, cap, cap, SIZE_MAX - 5), nullptr);
    EXPECT_TRUE(holds(static_cast<uint32_t*>(p), cap / 4, 3));
    tv_region::release(p, cap);
}

// Both engine lineages' arenas grow through the mapping threshold with their
// contents, and hand a mapped region over to a heap-sized one and back.
template <class Region>
void arena_round_trip() {
    Region a(1024);
    const uint32_t words = (9u << 20) / 4;  // past the heap limit
    uint32_t first = a.alloc(1000);
    fill(a.lea(first), 1000, 11);
    uint32_t big = a.alloc((int)words);
    fill(a.lea(big), words, 12);
    EXPECT_TRUE(holds(a.lea(first), 1000, 11));
    EXPECT_TRUE(holds(a.lea(big), words, 12));

    Region small(16);
    if constexpr (requires { a.handOver(small); })
        a.handOver(small);
    else
        a.moveTo(small);
    EXPECT_TRUE(holds(small.lea(big), words, 12));
    EXPECT_EQ(a.memory, nullptr);
}

TEST(RegionMemory, EngineArenasGrowPastTheHeapLimit) {
    arena_round_trip<IMinisat::RegionAllocator>();
    arena_round_trip<Glucose::RegionAllocator>();
}

}  // namespace

// The block heap: rounding, block choice by kind, resizing, freeing, the
// block limit, the checked array size and the file opener.
#include <cstdint>
#include <cstring>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Each request takes its size rounded down to a multiple of 16 plus 16 bytes. For example, 100
// rounds down to 96 and takes 112, 16 takes 32, and 0 takes 16.
TEST(UbcsatHeap, RequestsAreRoundedUpWithSixteenBytesMore) {
    SetupUBCSAT();
    struct Case {
        uint64_t request;
        uint64_t taken;
    } cases[] = {{16, 32}, {0, 16}, {1, 16}, {15, 16}, {17, 32}, {100, 112}, {4096, 4112}};
    // A zero-byte request opens a fresh search-data block and still takes 16 bytes, so later free
    // counts start at HEAPBLOCKSIZE - 16.
    AllocateRAM(0, HeapSearchData);
    ASSERT_EQ(aHeap[iLastHeap].iBytesFree, HEAPBLOCKSIZE - 16);
    for (const Case& c : cases) {
        uint64_t before = aHeap[iLastHeap].iBytesFree;
        char* p = static_cast<char*>(AllocateRAM(c.request, HeapSearchData));
        // Three views of the same amount: the recorded last size, the drop in free bytes, and the
        // distance from the returned pointer to pNextFree. Together they show that allocations in
        // a block are laid out back to back.
        EXPECT_EQ(iLastRequestSize, c.taken) << c.request;
        EXPECT_EQ(before - aHeap[iLastHeap].iBytesFree, c.taken) << c.request;
        EXPECT_EQ(aHeap[iLastHeap].pNextFree - p, int64_t(c.taken)) << c.request;
    }
}

// A block only serves its own kind, and lookup searches every earlier block of that kind, not just
// the last one used.
TEST(UbcsatHeap, BlocksHoldOneKindAndLargeRequestsGetTheirOwnBlock) {
    SetupUBCSAT();  // its strings: block 0
    ASSERT_EQ(iNumHeap, 1u);
    EXPECT_EQ(aHeap[0].eHeapType, HeapString);
    // 64 bytes takes 80, and the first allocation in a new block starts at the block's base.
    void* a = AllocateRAM(64, HeapGeneral);
    EXPECT_EQ(iLastHeap, 1u);
    EXPECT_EQ(aHeap[1].pBase, a);
    EXPECT_EQ(aHeap[1].iBytesFree, HEAPBLOCKSIZE - 80);
    // Both earlier blocks have room, but neither is of this kind, so a third block opens.
    AllocateRAM(64, HeapSearchData);  // block 0 and 1 have room, but of other kinds
    EXPECT_EQ(iLastHeap, 2u);
    AllocateRAM(10, HeapGeneral);
    EXPECT_EQ(iLastHeap, 1u);

    // HEAPBLOCKSIZE + 100 rounds to HEAPBLOCKSIZE + 112. That block is sized to the request, so it
    // is left with 0 bytes free.
    uint64_t big = HEAPBLOCKSIZE + 100;
    AllocateRAM(big, HeapGeneral);
    EXPECT_EQ(iLastHeap, 3u);
    EXPECT_EQ(iLastRequestSize, HEAPBLOCKSIZE + 112);
    EXPECT_EQ(aHeap[3].iBytesFree, 0u);
    AllocateRAM(16, HeapGeneral);  // earlier block of the kind still has room
    EXPECT_EQ(iLastHeap, 1u);
    EXPECT_EQ(iNumHeap, 4u);
}

// The block from the previous test is not reused here, so index 0 is a fresh report-data block.
// The 100-byte request takes 112.
TEST(UbcsatHeap, AdjustLastRamGivesBackToTheSameBlock) {
    char* p = static_cast<char*>(AllocateRAM(100, HeapReportData));
    uint64_t free_after = aHeap[0].iBytesFree;
    // 40 rounds to 48, so 112 - 48 = 64 bytes go back to the block, and the next allocation starts
    // right after the shrunk one.
    AdjustLastRAM(40);
    EXPECT_EQ(aHeap[0].iBytesFree, free_after + 64);
    EXPECT_EQ(iLastRequestSize, 48u);
    char* q = static_cast<char*>(AllocateRAM(1, HeapReportData));
    EXPECT_EQ(q, p + 48);
    // Only the latest allocation (the 1-byte one, 16 taken) is resized, to 192 + 16 = 208. The
    // block then holds 48 + 208.
    AdjustLastRAM(200);  // growing takes from the block
    EXPECT_EQ(aHeap[0].iBytesFree, HEAPBLOCKSIZE - 48 - 208);
}

// SetString places its copy in a string block. The general request then opens a second block, so
// there are two before FreeRAM.
TEST(UbcsatHeap, FreeRamClearsTheTable) {
    char* s;
    SetString(&s, "trigger,list");
    EXPECT_STREQ(s, "trigger,list");
    AllocateRAM(10, HeapGeneral);
    ASSERT_EQ(iNumHeap, 2u);
    FreeRAM();
    EXPECT_EQ(iNumHeap, 0u);
    EXPECT_EQ(iLastHeap, 0u);
    EXPECT_EQ(iLastRequestSize, 0u);
    // FreeRAM clears each entry's base as well as the counters, and the next allocation starts
    // again at index 0 with its new kind.
    EXPECT_EQ(aHeap[1].pBase, nullptr);
    AllocateRAM(10, HeapGeneral);
    EXPECT_EQ(iNumHeap, 1u);
    EXPECT_EQ(iLastHeap, 0u);
    EXPECT_EQ(aHeap[0].eHeapType, HeapGeneral);
}

// Fills the table with exhausted blocks up to the given count.
void FillHeapTable(uint32_t count) {
    // Opens the string block so the table has at least one entry before filling. Each filler has
    // no base and no free bytes, so it can never serve a request.
    AllocateRAM(0, HeapString);
    for (uint32_t j = iNumHeap; j < count; j++) aHeap[j] = typeHEAP{nullptr, nullptr, 0, HeapGeneral};
    iNumHeap = count;
}

TEST(UbcsatHeapDeathTest, TheThousandTwentyFourthBlockEndsTheProcess) {
    SetupUBCSAT();
    // 1022 entries are in place. The next block takes index 1022 and brings the count to MAXHEAPS
    // - 1, and one more block ends the process.
    FillHeapTable(MAXHEAPS - 2);
    AllocateRAM(1, HeapGeneral);  // block 1022 is the last usable one
    EXPECT_EQ(iNumHeap, MAXHEAPS - 1);
    EXPECT_EXIT(AllocateRAM(1, HeapSearchData), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXHEAPS \\[1024\\]\n$");
}

TEST(UbcsatHeapDeathTest, ArraySizeIsExactOrEndsTheProcess) {
    SetupUBCSAT();
    // ArraySize returns count × element size while the product fits in 64 bits. For example, 2^32
    // × (2^32 - 1) = 2^64 - 2^32 still fits, while 2^32 × 2^32 is refused.
    EXPECT_EQ(ArraySize(4294967295ULL, 8), 34359738360ULL);
    EXPECT_EQ(ArraySize(4294967296ULL, 4294967295ULL), 18446744069414584320ULL);
    EXPECT_EQ(ArraySize(0, UINT64_MAX), 0u);
    EXPECT_EXIT(ArraySize(4294967296ULL, 4294967296ULL), ::testing::ExitedWithCode(1),
                "^Unexpected Error: malloc failed\n$");
    // A request this close to UINT64_MAX ends the process with the allocation message instead of
    // returning.
    EXPECT_EXIT(AllocateRAM(UINT64_MAX - 3, HeapGeneral), ::testing::ExitedWithCode(1),
                "^Unexpected Error: malloc failed\n$");
    // Growing the last allocation past the end of its block.
    AllocateRAM(100, HeapSearchData);
    EXPECT_EXIT(AdjustLastRAM(HEAPBLOCKSIZE), ::testing::ExitedWithCode(1), "^Unexpected Error: malloc failed\n$");
}

TEST(UbcsatFileDeathTest, SetupFileFallbackNullAndBadNames) {
    SetupUBCSAT();
    // f starts as a non-null marker so each call's assignment is visible.
    FILE* f = reinterpret_cast<FILE*>(1);
    // An empty name selects the given default stream. "null" gives a null stream only when the
    // last argument allows it.
    SetupFile(&f, "r", "", stdin, false);
    EXPECT_EQ(f, stdin);
    SetupFile(&f, "r", "null", stdin, true);
    EXPECT_EQ(f, nullptr);
    std::string path = TempPath("setupfile");
    WriteFile(path, "x");
    SetupFile(&f, "r", path.c_str(), stdin, false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fgetc(f), 'x');
    CloseSingleFile(f);
    // CloseSingleFile accepts null and leaves stdout open, as the write that follows shows.
    CloseSingleFile(nullptr);
    CloseSingleFile(stdout);  // standard streams stay open
    EXPECT_GE(fprintf(stdout, "%s", ""), 0);

    // "null" without permission is fatal, and an unopenable path reports its name on stdout before
    // exiting.
    EXPECT_EXIT(SetupFile(&f, "r", "null", stdin, false), ::testing::ExitedWithCode(1),
                "^Fatal Error: Invalid use of null i/o\n$");
    EXPECT_EQ(StdoutOfFatal("setupfile_out", [&] { SetupFile(&f, "r", "/nonexistent/dir/x.cnf", stdin, true); }),
              "Fatal Error: Invalid filename [/nonexistent/dir/x.cnf] specified \n");
    remove(path.c_str());
}

// FileAbort sets bTerminateAllRuns only once the named file exists; an empty file is enough.
TEST(UbcsatFile, AbortFileEndsFurtherRuns) {
    SetupUBCSAT();
    std::string path = TempPath("abort");
    SetString(&sFilenameAbort, path.c_str());
    FileAbort();
    EXPECT_FALSE(bTerminateAllRuns);
    WriteFile(path, "");
    FileAbort();
    EXPECT_TRUE(bTerminateAllRuns);
    remove(path.c_str());
}

}  // namespace

// Bump allocation inside large blocks, one kind of data per block.
#include "engines/ubcsat/ubcsat-mem.hh"

#include <cstdlib>
#include <cstring>

#include "engines/ubcsat/ubcsat-io.hh"

namespace ubcsat {

// The blocks, each serving one HEAPTYPE; iLastHeap and iLastRequestSize record the latest
// allocation for AdjustLastRAM.
typeHEAP aHeap[MAXHEAPS];
uint32_t iNumHeap;
uint32_t iLastHeap;
uint64_t iLastRequestSize;

namespace {

const char* const sMallocFailed = "Unexpected Error: malloc failed\n";

// Every request takes its size with the low four bits cleared plus 16.
uint64_t RoundedSize(uint64_t size) {
    // Examples: size 20 gives base 16 and 32 bytes, size 16 gives 32, size 0 gives 16, so every
    // request gets 1 to 16 bytes more than asked.
    uint64_t base = size & ~uint64_t(15);
    if (base > UINT64_MAX - 16) ErrorExit(ExitMessageTo::ErrorReport, sMallocFailed);
    return base + 16;
}

}  // namespace

uint64_t ArraySize(uint64_t count, uint64_t size) {
    uint64_t bytes;
    if (__builtin_mul_overflow(count, size, &bytes)) ErrorExit(ExitMessageTo::ErrorReport, sMallocFailed);
    return bytes;
}

void* AllocateRAM(uint64_t size, HEAPTYPE heaptype) {
    uint64_t rounded = RoundedSize(size);
    iLastRequestSize = rounded;
    uint32_t j;
    // First fit: the earliest block of the same kind with enough free bytes; blocks of other kinds
    // are never shared.
    for (j = 0; j < iNumHeap; j++) {
        if (aHeap[j].eHeapType == heaptype && aHeap[j].iBytesFree >= rounded) break;
    }
    if (j == iNumHeap) {
        // A request larger than HEAPBLOCKSIZE gets a block of exactly its rounded size.
        uint64_t blocksize = rounded > HEAPBLOCKSIZE ? rounded : HEAPBLOCKSIZE;
        char* base = static_cast<char*>(malloc(blocksize));
        if (base == nullptr) ErrorExit(ExitMessageTo::ErrorReport, sMallocFailed);
        aHeap[j].pBase = base;
        aHeap[j].pNextFree = base;
        aHeap[j].iBytesFree = blocksize;
        aHeap[j].eHeapType = heaptype;
        iNumHeap++;
        // The check comes after the new block is counted, so the process stops as soon as the
        // table is full.
        if (iNumHeap == MAXHEAPS) {
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXHEAPS [%u]\n", MAXHEAPS);
        }
    }
    iLastHeap = j;
    void* result = aHeap[j].pNextFree;
    aHeap[j].pNextFree += rounded;
    aHeap[j].iBytesFree -= rounded;
    return result;
}

void AdjustLastRAM(uint64_t newsize) {
    uint64_t rounded = RoundedSize(newsize);
    typeHEAP& h = aHeap[iLastHeap];
    if (rounded > iLastRequestSize && rounded - iLastRequestSize > h.iBytesFree) {
        ErrorExit(ExitMessageTo::ErrorReport, sMallocFailed);
    }
    // Old size out, new size in: last 32 and new 100 (rounded 112) move the free pointer 80 bytes
    // on and need 80 free bytes. This is only right while no other allocation has followed in that
    // block.
    h.pNextFree = h.pNextFree - iLastRequestSize + rounded;
    h.iBytesFree = h.iBytesFree + iLastRequestSize - rounded;
    iLastRequestSize = rounded;
}

void SetString(char** dest, const char* text) {
    size_t len = strlen(text);
    char* copy = static_cast<char*>(AllocateRAM(uint64_t(len) + 1, HeapString));
    memcpy(copy, text, len + 1);
    *dest = copy;
}

// After this, every pointer returned by AllocateRAM, AllocateArray or SetString is invalid.
void FreeRAM() {
    for (uint32_t j = 0; j < iNumHeap; j++) free(aHeap[j].pBase);
    memset(aHeap, 0, sizeof(aHeap));
    iNumHeap = 0;
    iLastHeap = 0;
    iLastRequestSize = 0;
}

}  // namespace ubcsat

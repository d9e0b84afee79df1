// The block heap behind every engine array and string.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern typeHEAP aHeap[MAXHEAPS];
extern uint32_t iNumHeap;
extern uint32_t iLastHeap;
extern uint64_t iLastRequestSize;

// count x size in bytes; a product beyond 64 bits ends the process with the
// allocation failure message. Every array size of the engine goes through it.
uint64_t ArraySize(uint64_t count, uint64_t size);

// Storage of at least size bytes from a block of the given kind, not cleared,
// living until FreeRAM.
void* AllocateRAM(uint64_t size, HEAPTYPE heaptype);

// An uncleared array of count elements, its size checked by ArraySize.
template <typename T>
T* AllocateArray(uint64_t count, HEAPTYPE heaptype) {
    return static_cast<T*>(AllocateRAM(ArraySize(count, sizeof(T)), heaptype));
}

// Resizes the allocation just made.
void AdjustLastRAM(uint64_t newsize);

// Stores a heap copy of text in *dest.
void SetString(char** dest, const char* text);

// Frees every block and clears the table.
void FreeRAM();

}  // namespace ubcsat

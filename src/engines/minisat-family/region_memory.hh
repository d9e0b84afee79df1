// Memory of the engines' clause arenas.
//
// A CDCL engine reads clauses at random places of its arena, and a large
// arena on 4 KiB pages turns most of those reads into TLB misses (each one
// a page-table walk, doubly expensive under a hypervisor). Arenas above a few
// MiB are therefore mapped on their own, aligned to 2 MiB and marked for
// transparent huge pages where the system offers them; smaller ones stay on
// the ordinary heap. Only where the bytes live changes: the contents, and so
// every decision of a search, are the same either way.
#ifndef TV_ENGINES_COMMON_REGION_MEMORY_HH
#define TV_ENGINES_COMMON_REGION_MEMORY_HH

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tv_region {

constexpr size_t kHugePage = size_t{2} << 20;
// Regions up to this size stay on the heap: the TLB covers them well enough
// with small pages, and engines made for tiny formulas stay cheap to create.
constexpr size_t kHeapLimit = size_t{4} << 20;

inline bool mapped(size_t bytes) { return bytes > kHeapLimit; }

inline size_t mapped_size(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// A zero-filled mapping of mapped_size(bytes) bytes starting on a 2 MiB
// boundary, or nullptr.
inline void* map_aligned(size_t bytes) {
  size_t size = mapped_size(bytes);
  if (size < bytes || size + kHugePage < size) return nullptr;
  void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t)(kHugePage - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  size_t tail = (start + size + kHugePage) - (aligned + size);
  if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  ::madvise(p, size, MADV_HUGEPAGE);  // advice only: without huge pages the region still works
#endif
  return p;
}

// Releases a region obtained from resize() with capacity `bytes`.
inline void release(void* p, size_t bytes) {
  if (p == nullptr) return;
  if (mapped(bytes))
    ::munmap(p, mapped_size(bytes));
  else
    std::free(p);
}

// Moves a region of capacity `old_bytes`, of which the first `used` bytes
// are kept, to one of capacity `new_bytes` (>= used). Returns nullptr and
// leaves the old region as it was when the memory cannot be had.
inline void* resize(void* old, size_t old_bytes, size_t used, size_t new_bytes) {
  if (!mapped(new_bytes)) {
    // Both on the heap (a region never shrinks out of a mapping).
    return std::realloc(old, new_bytes);
  }
  void* p = map_aligned(new_bytes);
  if (p == nullptr) return nullptr;
  if (old != nullptr && used > 0) std::memcpy(p, old, used);
  release(old, old_bytes);
  return p;
}

}  // namespace tv_region

#endif

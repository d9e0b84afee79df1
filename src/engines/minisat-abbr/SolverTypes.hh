#pragma once
// Value types of the MinisatAbbr engine: three-word clause header (flags,
// selector position, size) and no bounded queue.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engines/minisat-family/region_memory.hh"

#define TV_ENGINE_CLAUSE_HEADER_WORDS 3
#define TV_ENGINE_SELECTOR_LAYOUT 1
#define TV_ENGINE_BOUNDED_QUEUE 0
namespace MinisatAbbr {
#include "engines/minisat-family/engine_types.inc"
}  // namespace MinisatAbbr
#undef TV_ENGINE_CLAUSE_HEADER_WORDS
#undef TV_ENGINE_SELECTOR_LAYOUT
#undef TV_ENGINE_BOUNDED_QUEUE

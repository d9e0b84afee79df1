#pragma once
// Value types of the Minisat engine: one-word clause header (size packed
// into it) and no bounded queue.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engines/minisat-family/region_memory.hh"

#define TV_ENGINE_CLAUSE_HEADER_WORDS 1
#define TV_ENGINE_BOUNDED_QUEUE 0
namespace Minisat {
#include "engines/minisat-family/engine_types.inc"
}  // namespace Minisat
#undef TV_ENGINE_CLAUSE_HEADER_WORDS
#undef TV_ENGINE_BOUNDED_QUEUE

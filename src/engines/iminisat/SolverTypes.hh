#pragma once
// Value types of the IMinisat engine: three-word clause header (with LBD,
// protection bit and size without selectors) and the bounded queue of its
// restart policy.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engines/minisat-family/region_memory.hh"

#define TV_ENGINE_CLAUSE_HEADER_WORDS 3
#define TV_ENGINE_BOUNDED_QUEUE 1
namespace IMinisat {
#include "engines/minisat-family/engine_types.inc"
}  // namespace IMinisat
#undef TV_ENGINE_CLAUSE_HEADER_WORDS
#undef TV_ENGINE_BOUNDED_QUEUE

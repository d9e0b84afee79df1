#pragma once
// Value types of the MinisatHMUC engine: one-word clause header (size packed
// into it) and no bounded queue.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#define TV_ENGINE_CLAUSE_HEADER_WORDS 1
#define TV_ENGINE_BOUNDED_QUEUE 0
namespace MinisatHMUC {
#include "engines/minisat-gh/common/engine_types.inc"
}  // namespace MinisatHMUC
#undef TV_ENGINE_CLAUSE_HEADER_WORDS
#undef TV_ENGINE_BOUNDED_QUEUE

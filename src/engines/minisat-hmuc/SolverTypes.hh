#pragma once
// Value types of the MinisatHMUC engine: one-word clause header (size packed
// into it, with the ic flag), a uid word in ic clauses, no bounded queue.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engines/minisat-family/region_memory.hh"

#define TV_ENGINE_CLAUSE_HEADER_WORDS 1
#define TV_ENGINE_BOUNDED_QUEUE 0
#define TV_ENGINE_IC_CLAUSES 1
namespace MinisatHMUC {
#include "engines/minisat-family/engine_types.inc"
}  // namespace MinisatHMUC
#undef TV_ENGINE_CLAUSE_HEADER_WORDS
#undef TV_ENGINE_BOUNDED_QUEUE
#undef TV_ENGINE_IC_CLAUSES

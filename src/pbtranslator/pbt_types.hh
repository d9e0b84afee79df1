#pragma once
// The translator's value types, taken from the MiniSat-family body: Lit (a plain
// int), lbool, vec (growing by half), Heap and sort, all in namespace pbtrans.
// The one place where the translator includes the engines' type source.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#define TV_ENGINE_CLAUSE_HEADER_WORDS 0  // no clause arena, watch lists or LSet
#define TV_ENGINE_BOUNDED_QUEUE 0
#define TV_ENGINE_PLAIN_LIT 1
#define TV_ENGINE_VEC_GROW_HALF 1
namespace pbtrans {
#include "engines/minisat-family/engine_types.inc"
}  // namespace pbtrans
#undef TV_ENGINE_CLAUSE_HEADER_WORDS
#undef TV_ENGINE_BOUNDED_QUEUE
#undef TV_ENGINE_PLAIN_LIT
#undef TV_ENGINE_VEC_GROW_HALF

// No include guard (see engine.hh). Growable vector, sorting, the activity heap
// and the out-of-memory exception of one engine namespace: the MiniSat-family
// containers (engine_containers.inc) with the names Glucose's code uses.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace GLUCOSE_NS {

#define TV_ENGINE_GLUCOSE_NAMES 1
#include "engines/minisat-family/engine_containers.inc"
#undef TV_ENGINE_GLUCOSE_NAMES

}  // namespace GLUCOSE_NS

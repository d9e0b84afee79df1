// Memory figures of one Glucose namespace, from the MiniSat-family body; the
// peak figure is a whole number of megabytes.
#include "engines/glucose/core/build_ns.hh"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#define TV_ENGINE_WHOLE_MB_PEAK 1
#define TV_ENGINE_MEMORY_HELPERS_ONLY 1
namespace GLUCOSE_NS {
#include "engines/minisat-family/system_impl.inc"
}  // namespace GLUCOSE_NS
#undef TV_ENGINE_WHOLE_MB_PEAK
#undef TV_ENGINE_MEMORY_HELPERS_ONLY

// No include guard (see engine.hh). Process CPU time and memory use: the
// memory figures come from the MiniSat-family body (minisat-family/system_*.inc).
#include <sys/resource.h>
#include <sys/time.h>

#include <cstdint>

namespace GLUCOSE_NS {

// User CPU time of the process in seconds.
static inline double cpuTime() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1000000;
}

#define TV_ENGINE_MEMORY_HELPERS_ONLY 1  // of the process utilities only memUsed/memUsedPeak
#include "engines/minisat-family/system_decl.inc"
#undef TV_ENGINE_MEMORY_HELPERS_ONLY

}  // namespace GLUCOSE_NS

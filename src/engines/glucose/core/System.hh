// No include guard (see engine.hh). Process CPU time and memory use.
#include <sys/resource.h>
#include <sys/time.h>

namespace GLUCOSE_NS {

// User CPU time of the process in seconds.
static inline double cpuTime() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1000000;
}

// Current size of the process in megabytes (0 without /proc).
double memUsed();
// Peak virtual size in whole megabytes, or memUsed() when it is not available.
double memUsedPeak();

}  // namespace GLUCOSE_NS

// Memory figures and resource limits of the MinisatGH engine (the MiniSat-family
// system helpers in namespace MinisatGH).
#include "engines/minisat-gh/System.hh"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

// The peak memory figure is a whole number of megabytes in this engine.
#define TV_ENGINE_WHOLE_MB_PEAK 1
namespace MinisatGH {
#include "engines/minisat-family/system_impl.inc"
}  // namespace MinisatGH
#undef TV_ENGINE_WHOLE_MB_PEAK

// Memory figures and resource limits of the MinisatHMUC engine (the MiniSat-family
// system helpers in namespace MinisatHMUC).
#include "engines/minisat-hmuc/System.hh"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

// The peak memory figure is a whole number of megabytes in this engine.
#define TV_ENGINE_WHOLE_MB_PEAK 1
namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/system_impl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatHMUC
#undef TV_ENGINE_WHOLE_MB_PEAK

// Memory figures and resource limits of the IMinisat engine (the MiniSat-family
// system helpers in namespace IMinisat).
#include "engines/iminisat/System.hh"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#define TV_ENGINE_WHOLE_MB_PEAK 0
namespace IMinisat {
#include "engines/minisat-family/system_impl.inc"
}  // namespace IMinisat
#undef TV_ENGINE_WHOLE_MB_PEAK

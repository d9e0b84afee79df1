#pragma once
// Process utilities of the IMinisat engine: memory figures, FPU precision,
// resource limits and termination signals.
#include <cstdint>

namespace IMinisat {
#include "engines/minisat-family/system_decl.inc"
}  // namespace IMinisat

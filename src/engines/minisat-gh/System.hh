#pragma once
// Process utilities of the MinisatGH engine: memory figures, FPU precision,
// resource limits and termination signals.
#include <cstdint>

namespace MinisatGH {
#include "engines/minisat-family/system_decl.inc"
}  // namespace MinisatGH

#pragma once
// Memory figures of the Minisat engine's process.
#include <cstdint>

namespace Minisat {
#include "engines/minisat/switches.inc"
#include "engines/minisat-family/system_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace Minisat

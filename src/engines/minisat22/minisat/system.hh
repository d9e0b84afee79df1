#pragma once
// Memory figures of the Minisat engine's process.
#include <cstdint>

namespace Minisat {
#include "engines/minisat22/minisat/switches.inc"
#include "engines/minisat-gh/common/system_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace Minisat

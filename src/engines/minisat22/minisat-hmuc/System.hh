#pragma once
// Memory figures of the MinisatHMUC engine's process.
#include <cstdint>

namespace MinisatHMUC {
#include "engines/minisat22/minisat-hmuc/switches.inc"
#include "engines/minisat-gh/common/system_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatHMUC

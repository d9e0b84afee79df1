#pragma once
// Memory figures of the MinisatHMUC engine's process.
#include <cstdint>

namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/system_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatHMUC

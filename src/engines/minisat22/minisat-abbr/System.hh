#pragma once
// Memory figures of the MinisatAbbr engine's process.
#include <cstdint>

namespace MinisatAbbr {
#include "engines/minisat22/minisat-abbr/switches.inc"
#include "engines/minisat-gh/common/system_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatAbbr

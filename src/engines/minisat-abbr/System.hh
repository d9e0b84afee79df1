#pragma once
// Memory figures of the MinisatAbbr engine's process.
#include <cstdint>

namespace MinisatAbbr {
#include "engines/minisat-abbr/switches.inc"
#include "engines/minisat-family/system_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatAbbr

// The engine's reader of DIMACS "p cnf" and "p wcnf" instances into the
// instance globals, with the weights when the algorithm is weighted.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// Size of the line buffer and of a literal block (in literals).
constexpr uint32_t MAXCNFLINELEN = 16384;
constexpr uint32_t LITSPERBLOCK = 262144;

extern char sLine[MAXCNFLINELEN];

// Reads sFilenameIn (standard input for ""); every error ends the process
// with status 1 after its message.
void ReadCNF();

}  // namespace ubcsat

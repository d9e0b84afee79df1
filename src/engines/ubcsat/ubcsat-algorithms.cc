// The algorithm table.
#include "engines/ubcsat/ubcsat-internal.hh"

namespace ubcsat {

// The registrations of the algorithm families come with the families.
void AddAlgorithms() {}

// Registrations made only by the engine's own command-line entry.
void AddLocal() {}

}  // namespace ubcsat

// The data-trigger table.
#include "engines/ubcsat/ubcsat-internal.hh"

namespace ubcsat {

// The data triggers come with the search-state procedures they name.
void AddDataTriggers() {}

}  // namespace ubcsat

// The report table and the report triggers.
#include "engines/ubcsat/ubcsat-internal.hh"

namespace ubcsat {

// The reports, columns and statistics come with their printers.
void AddReports() {}

void AddReportTriggers() {}

}  // namespace ubcsat

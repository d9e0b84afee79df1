// The procedure lists of the event points.
#include "engines/ubcsat/ubcsat-loop.hh"

namespace ubcsat {

FXNPTR aActiveProcedures[NUMEVENTPOINTS][MAXFXNLIST];
uint32_t aNumActiveProcedures[NUMEVENTPOINTS];
uint32_t iRunProceduresLoop;

void ClearActiveProcedures() {
    for (uint32_t e = 0; e < NUMEVENTPOINTS; e++) aNumActiveProcedures[e] = 0;
}

}  // namespace ubcsat

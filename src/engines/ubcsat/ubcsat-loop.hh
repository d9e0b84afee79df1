// The 25 event points and their active procedures.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern FXNPTR aActiveProcedures[NUMEVENTPOINTS][MAXFXNLIST];
extern uint32_t aNumActiveProcedures[NUMEVENTPOINTS];
extern uint32_t iRunProceduresLoop;

// Calls the active procedures of an event point in order. The count is read
// again before every call, so a procedure added while the point runs also runs.
inline void RunProcedures(EVENTPOINT e) {
    if (aNumActiveProcedures[e] == 0) return;
    for (iRunProceduresLoop = 0; iRunProceduresLoop < aNumActiveProcedures[e]; iRunProceduresLoop++) {
        aActiveProcedures[e][iRunProceduresLoop]();
    }
}

void ClearActiveProcedures();

}  // namespace ubcsat

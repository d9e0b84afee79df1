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

// One complete command-line execution: set-up, all runs, final reports.
int ubcsatmain(int argc, char* argv[]);

// The event points of one execution after the set-up: the once-only points,
// all runs with their steps, and the final points. With readInstance the
// instance file is read right after the read-instance point.
void RunEventLoop(bool readInstance = false);

// The runs with their steps. The oracle adapter's solve (adapter set) skips
// the step and run calculations and ends at the first successful run.
void RunAllRuns(bool adapter);

// One step of a run: a restart or a flip between the step-start and
// termination-check points, the step calculation only when asked. When given,
// afterInit(context) is called on a restart between the state-info and
// post-init points.
void RunOneStep(bool stepCalculation, void (*afterInit)(void*) = nullptr, void* context = nullptr);

}  // namespace ubcsat

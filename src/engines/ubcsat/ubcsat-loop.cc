// The procedure lists of the event points and the engine's command-line entry.
#include "engines/ubcsat/ubcsat-loop.hh"

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-reader.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-time.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// Per event point, the procedures that RunProcedures calls in order; only the first
// aNumActiveProcedures[e] entries of a row are reached.
FXNPTR aActiveProcedures[NUMEVENTPOINTS][MAXFXNLIST];
uint32_t aNumActiveProcedures[NUMEVENTPOINTS];
uint32_t iRunProceduresLoop;

// Only the counts are reset; old pointers stay in aActiveProcedures but are no longer reached,
// because RunProcedures stops at the count.
void ClearActiveProcedures() {
    for (uint32_t e = 0; e < NUMEVENTPOINTS; e++) aNumActiveProcedures[e] = 0;
}

// Algorithms, parameters, reports and triggers are all registered before ParseAllParameters
// chooses among them, and activation follows the parse; the generator is seeded only afterwards,
// with whatever iSeed holds then.
int ubcsatmain(int argc, char* argv[]) {
    StartAbsoluteClock();
    InitSeed();
    SetupUBCSAT();
    AddAlgorithms();
    AddParameters();
    AddReports();
    AddDataTriggers();
    AddReportTriggers();
    AddLocal();

    ParseAllParameters(argc, argv);

    ActivateAlgorithmTriggers();
    ActivateReportTriggers();
    RandomSeed(iSeed);

    RunEventLoop(true);
    CheckReportsWritten();
    CleanExit();
    return 0;
}

void RunEventLoop(bool readInstance) {
    RunProcedures(StageSetup);
    RunProcedures(StageReadInstance);
    // No trigger reads the instance; the command line reads it here, while an
    // installed instance (tests, the oracle adapter) is left as it is.
    if (readInstance) ReadCNF();
    RunProcedures(StageInstanceReady);
    RunProcedures(StageCreateData);
    RunProcedures(StageCreateStateInfo);

    // Run and solution counters are reset here, so every call of RunEventLoop starts its runs from
    // zero.
    iRun = 0;
    iNumSolutionsFound = 0;
    bTerminateAllRuns = false;
    RunProcedures(StageBeforeRuns);
    StartTotalClock();

    RunAllRuns(false);

    StopTotalClock();
    RunProcedures(StageFinalCalculation);
    RunProcedures(StageFinalReports);
}

void RunAllRuns(bool adapter) {
    // iRun is raised before the run-start point, so the first run sees iRun 1 and at most iNumRuns
    // runs take place.
    while (iRun < iNumRuns && !bTerminateAllRuns) {
        iStep = 0;
        iRun++;
        bSolutionFound = false;
        bTerminateRun = false;
        // Setting bRestart makes the first step of each run initialize the assignment instead of
        // flipping.
        bRestart = true;
        RunProcedures(StageRunStart);
        StartRunClock();

        // iStep is raised inside RunOneStep, so with iCutoff 100 the steps 1 to 100 run, step 1
        // being the initialization.
        while (iStep < iCutoff && !bSolutionFound && !bTerminateRun) {
            RunOneStep(!adapter);
        }

        StopRunClock();
        if (!adapter) RunProcedures(StageRunCalculation);
        RunProcedures(StagePostRun);

        if (bSolutionFound) {
            iNumSolutionsFound++;
            // The equality test stops at exactly iFind solutions; with iFind 0 it never matches,
            // and only iNumRuns or bTerminateAllRuns end the runs.
            if (adapter || iNumSolutionsFound == iFind) bTerminateAllRuns = true;
        }
    }
}

// iFlipCandidate is cleared first, so it stays 0 unless a pick procedure sets it during this step.
void RunOneStep(bool stepCalculation, void (*afterInit)(void*), void* context) {
    iStep++;
    iFlipCandidate = 0;
    RunProcedures(StageStepStart);
    RunProcedures(StageRestartCheck);
    if (bRestart) {
        RunProcedures(StagePreInit);
        RunProcedures(StageInitVars);
        RunProcedures(StageInitStateInfo);
        // The callback sees the freshly built state, and the post-init procedures see whatever it
        // changed.
        if (afterInit != nullptr) afterInit(context);
        RunProcedures(StagePostInit);
        // Cleared only after the initialization, so a restart-check procedure that sets bRestart
        // again makes the next step initialize again.
        bRestart = false;
    } else {
        RunProcedures(StagePickCandidate);
        RunProcedures(StagePreFlip);
        RunProcedures(StageFlip);
        RunProcedures(StageUpdateStateInfo);
        RunProcedures(StagePostFlip);
    }
    RunProcedures(StagePostStep);
    if (stepCalculation) RunProcedures(StageStepCalculation);
    RunProcedures(StageTerminationCheck);
}

}  // namespace ubcsat

// Puts the engine's process-wide state back to its start before every test,
// so the tests also pass when one process runs them all (the engine keeps
// its registries, heap, random source and run state in globals).
#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;

// Value-initialises any global in place: numbers become 0, bools false and pointers null, so one
// helper serves every type in the lists below.
template <typename T>
void Zero(T& x) {
    x = T{};
}

// FreeRAM and CloseFileRandom run first, before the Zero calls below null the array pointers,
// counts and file names they are handed.
void ResetEngine() {
    FreeRAM();
    CloseFileRandom();
    // Draws go back to the Mersenne generator, and the call counter restarts at 0, so the draw
    // counts that tests check cover only their own picks.
    fxnRandUInt32 = mersenne::genrand_int32;
    fxnRandOrig = nullptr;
    iNumRandomCalls = 0;
    bCycleData = false;
    iCycleDataLen = 0;
    ClearActiveProcedures();
    // Only the item counts are cleared; the registration calls a test makes, such as
    // AddAlgorithms, fill these lists again from index 0.
    listTriggers.iNumItems = 0;
    listColumns.iNumItems = 0;
    listStats.iNumItems = 0;
    iNumReports = 0;
    iNumAlg = 0;
    pActiveAlgorithm = nullptr;
    iNumDynamicParms = 0;
    // One chained assignment empties all four parameter lists.
    parmAlg.iNumParms = parmHelp.iNumParms = parmIO.iNumParms = parmUBCSAT.iNumParms = 0;
    // Report pointers are nulled, not freed.
    for (typeREPORT** r : {&pRepHelp, &pRepErr, &pRepOut, &pRepStats, &pRepMobility, &pRepMobFixed,
                           &pRepMobFixedFreq}) {
        *r = nullptr;
    }
    Zero(iReportFalseHistCount), Zero(iReportDistHistCount), Zero(iLogDistStepsPerDecade);
    Zero(bReportPenaltyReNormBase), Zero(bReportPenaltyReNormFraction), Zero(iReportMobilityDisplay);
    Zero(iMobFixedWindow), Zero(bMobilityFixedIncludeStart), Zero(iMaxVarAgeFrequency), Zero(iAutoCorrMaxLen);
    Zero(fAutoCorrCutoff);
    Zero(iNumVars), Zero(iNumClauses), Zero(iNumLits), Zero(iMaxClauseLen), Zero(aClauseLen), Zero(pClauseLits);
    Zero(aClauseWeight), Zero(iTotalClauseWeight), Zero(iVARSTATELen);
    Zero(aVarValue), Zero(aVarInit), Zero(iNumFalse), Zero(iSumFalseWeight);
    Zero(iRun), Zero(iStep), Zero(iNumRuns), Zero(iCutoff), Zero(iFlipCandidate), Zero(bRestart);
    Zero(bSolutionFound), Zero(bTerminateRun), Zero(bTerminateAllRuns), Zero(iNumSolutionsFound), Zero(iFind);
    Zero(bWeighted), Zero(iTarget), Zero(iTargetWeight), Zero(iSeed), Zero(iNoImprove), Zero(fGlobalTimeOut);
    Zero(fTimeOut), Zero(iTimeResolution), Zero(iEarlyTermSteps), Zero(iEarlyTermQual), Zero(iEarlyTermQualWeight);
    Zero(iStrikes), Zero(bSolveMode), Zero(iFindUnique), Zero(iPeriodicRestart), Zero(iProbRestart);
    Zero(iStagnateRestart), Zero(sFilenameIn), Zero(sFilenameVarInit), Zero(iInitVarFlip), Zero(bVarInitGreedy);
    Zero(sFilenameParms), Zero(bReportEcho), Zero(bReportFlush), Zero(bReportClean), Zero(bReportCSV);
    Zero(bReportQuiet), Zero(sFilenameSoln), Zero(sFilenameAbort), Zero(sFilenameRandomData);
    Zero(sCommentString), Zero(sColSepString), Zero(sAlgName), Zero(sVarName);
    Zero(bClausePenaltyCreated), Zero(bKnownSolutions), Zero(bMobilityColNActive), Zero(bMobilityColXActive);
    Zero(iLastUnique), Zero(iVarFlipHistoryLen), Zero(iNumUniqueSolutions), Zero(vslKnownSoln), Zero(vslUnique);
    Zero(bHelpHeaderShown), Zero(bUseSystemTime), Zero(bUseAbsoluteTime);
}

// OnTestStart fires before each test body, so every test starts from the same globals whatever ran
// before it in the process.
class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetEngine(); }
};

// Installed before main runs the tests.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    // The value only exists so the lambda runs during static initialisation; Append hands the
    // listener to googletest, which owns it from then on.
    return true;
}();

}  // namespace

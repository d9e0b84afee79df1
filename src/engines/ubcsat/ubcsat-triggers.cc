// The triggers: creation, activation into the event points' procedure lists
// (with their dependencies and deactivations) and the data-trigger table.
#include "engines/ubcsat/ubcsat-triggers.hh"

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-loop.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-penalties.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

typeTRIGGER aTriggers[MAXITEMLIST];

void CreateTrigger(const char* name, EVENTPOINT eventpoint, FXNPTR procedure, const char* dependencies,
                   const char* deactivations) {
    // The trigger's fields go into the slot indexed by the current item count, and the name is
    // registered only afterwards. Registration order therefore decides the slot.
    typeTRIGGER& t = aTriggers[listTriggers.iNumItems];
    t.eEventPoint = eventpoint;
    t.pProcedure = procedure;
    // New triggers are neither active nor disabled; both flags change only through
    // ActivateTriggerID and DeActivateTriggerID.
    t.bActive = false;
    t.bDisabled = false;
    SetString(&t.sDependencyList, dependencies);
    SetString(&t.sDeactivateList, deactivations);
    AddItem(&listTriggers, name);
}

// A container gets a name and a member list but no slot fields or procedure of its own here.
void CreateContainerTrigger(const char* name, const char* members) { AddContainerItem(&listTriggers, name, members); }

void ActivateTriggerID(uint32_t id, const char* text) {
    typeTRIGGER& t = aTriggers[id];
    if (t.bActive) return;
    // The active flag is set before the dependency lists are walked, so a dependency chain that
    // leads back to this trigger stops here and does not recurse.
    t.bActive = true;
    // A disabled trigger is marked active but adds nothing. Whether a default is activated before
    // or after the trigger that deactivates it, it stays out of the lists.
    if (t.bDisabled) return;
    // Dependencies are activated before this trigger's procedure is added, so those at the same
    // event point come earlier in its list.
    ParseItemList(&listTriggers, t.sDependencyList, ActivateTriggerID);
    // Deactivations come after the dependencies, so they can remove parts that a dependency
    // container just pulled in; for example Flip+FalseClauseList drops UpdateFalseClauseList.
    ParseItemList(&listTriggers, t.sDeactivateList, DeActivateTriggerID);
    uint32_t e = t.eEventPoint;
    // A procedure already in this event point's list is not added a second time.
    for (uint32_t j = 0; j < aNumActiveProcedures[e]; j++) {
        if (aActiveProcedures[e][j] == t.pProcedure) return;
    }
    aActiveProcedures[e][aNumActiveProcedures[e]++] = t.pProcedure;
    // The check comes after the append, so the process ends as soon as a list reaches MAXFXNLIST
    // entries.
    if (aNumActiveProcedures[e] == MAXFXNLIST) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXFXNLIST [%u]\n", MAXFXNLIST);
    }
}

void DeActivateTriggerID(uint32_t id, const char* text) {
    typeTRIGGER& t = aTriggers[id];
    // Marks the trigger disabled even if it was never active, so a later activation adds nothing.
    t.bDisabled = true;
    if (t.bActive) {
        uint32_t e = t.eEventPoint;
        for (uint32_t j = 0; j < aNumActiveProcedures[e]; j++) {
            if (aActiveProcedures[e][j] == t.pProcedure) {
                // Later entries shift down one place, which keeps the run order of the rest of the
                // list.
                for (uint32_t k = j + 1; k < aNumActiveProcedures[e]; k++) {
                    aActiveProcedures[e][k - 1] = aActiveProcedures[e][k];
                }
                aNumActiveProcedures[e]--;
                break;
            }
        }
    }
    t.bActive = false;
}

void ActivateTriggers(const char* text) { ParseItemList(&listTriggers, text, ActivateTriggerID); }

void DeActivateTriggers(const char* text) { ParseItemList(&listTriggers, text, DeActivateTriggerID); }

void ActivateAlgorithmTriggers() {
    if (pActiveAlgorithm == nullptr) return;
    // Data triggers are activated before heuristic triggers, so any deactivation in the data list
    // has already disabled those names before the heuristic list is walked.
    ActivateTriggers(pActiveAlgorithm->sDataTriggers);
    ActivateTriggers(pActiveAlgorithm->sHeuristicTriggers);
}

// The registration order fixes each trigger's place in the registry.
void AddDataTriggers() {
    // Both run at StageCreateData, building the occurrence lists and the candidate list that later
    // stages read.
    CreateTrigger("LitOccurence", StageCreateData, CreateLitOccurence, "", "");
    CreateTrigger("CandidateList", StageCreateData, CreateCandidateList, "", "");
    // The file is read once before the runs. It depends on DefaultStateInfo, whose creation
    // allocates the aVarInit array it writes.
    CreateTrigger("InitVarsFromFile", StageBeforeRuns, InitVarsFromFile, "DefaultStateInfo", "");
    // Runs at the start of every run's initialisation. Its greedy mode reads aNumLitOcc and its
    // flips use aCandidateList, and DefaultProcedures includes both.
    CreateTrigger("DefaultInitVars", StageInitVars, DefaultInitVars, "DefaultStateInfo", "");
    CreateTrigger("CreateDefaultStateInfo", StageCreateStateInfo, CreateDefaultStateInfo, "", "");
    CreateTrigger("InitDefaultStateInfo", StageInitStateInfo, InitDefaultStateInfo, "", "");
    CreateContainerTrigger("DefaultStateInfo", "CreateDefaultStateInfo,InitDefaultStateInfo");
    CreateTrigger("DefaultFlip", StageFlip, DefaultFlip, "", "");
    CreateTrigger("DefaultFlipW", StageFlip, DefaultFlipW, "", "");
    CreateTrigger("CheckTermination", StageTerminationCheck, CheckTermination, "", "");
    // The two default sets differ only in the flip: DefaultFlipW also keeps the sum of false
    // weights.
    CreateContainerTrigger("DefaultProcedures",
                           "LitOccurence,CandidateList,DefaultStateInfo,DefaultInitVars,DefaultFlip,CheckTermination");
    CreateContainerTrigger("DefaultProceduresW",
                           "LitOccurence,CandidateList,DefaultStateInfo,DefaultInitVars,DefaultFlipW,CheckTermination");

    CreateTrigger("CreateFalseClauseList", StageCreateStateInfo, CreateFalseClauseList, "", "");
    // Depending on InitDefaultStateInfo puts that trigger earlier in the StageInitStateInfo list,
    // so the true-literal counts are rebuilt first.
    CreateTrigger("InitFalseClauseList", StageInitStateInfo, InitFalseClauseList, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateFalseClauseList", StageUpdateStateInfo, UpdateFalseClauseList, "", "");
    CreateContainerTrigger("FalseClauseList", "CreateFalseClauseList,InitFalseClauseList,UpdateFalseClauseList");
    // The combined flip pulls in the whole list container, then removes the plain flip and the
    // separate update, so one procedure does both at StageFlip.
    CreateTrigger("Flip+FalseClauseList", StageFlip, FlipFalseClauseList, "FalseClauseList",
                  "DefaultFlip,UpdateFalseClauseList");
    CreateTrigger("Flip+FalseClauseListW", StageFlip, FlipFalseClauseListW, "FalseClauseList",
                  "DefaultFlipW,UpdateFalseClauseList");

    CreateTrigger("CreateVarScore", StageCreateStateInfo, CreateVarScore, "", "");
    CreateTrigger("InitVarScore", StageInitStateInfo, InitVarScore, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateVarScore", StageUpdateStateInfo, UpdateVarScore, "", "");
    CreateContainerTrigger("VarScore", "CreateVarScore,InitVarScore,UpdateVarScore");
    // The same pattern as above: the score is kept by the flip itself, and DefaultFlip and the
    // separate update are removed.
    CreateTrigger("Flip+VarScore", StageFlip, FlipVarScore, "VarScore", "DefaultFlip,UpdateVarScore");

    CreateTrigger("CreateVarScoreW", StageCreateStateInfo, CreateVarScoreW, "", "");
    CreateTrigger("InitVarScoreW", StageInitStateInfo, InitVarScoreW, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateVarScoreW", StageUpdateStateInfo, UpdateVarScoreW, "", "");
    CreateContainerTrigger("VarScoreW", "CreateVarScoreW,InitVarScoreW,UpdateVarScoreW");
    CreateTrigger("Flip+VarScoreW", StageFlip, FlipVarScoreW, "VarScoreW", "DefaultFlipW,UpdateVarScoreW");

    // The combined make/break flips keep the false-clause list too, so they
    // create and initialise it and take the place of its update.
    CreateTrigger("CreateMakeBreak", StageCreateStateInfo, CreateMakeBreak, "", "");
    // Both init triggers depend on InitDefaultStateInfo, which is placed before them at
    // StageInitStateInfo.
    CreateTrigger("InitMakeBreak", StageInitStateInfo, InitMakeBreak, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateMakeBreak", StageUpdateStateInfo, UpdateMakeBreak, "", "");
    CreateContainerTrigger("MakeBreak", "CreateMakeBreak,InitMakeBreak,UpdateMakeBreak");
    CreateTrigger("Flip+MakeBreak", StageFlip, FlipMakeBreak, "MakeBreak,FalseClauseList",
                  "DefaultFlip,UpdateMakeBreak,UpdateFalseClauseList");

    CreateTrigger("CreateMakeBreakW", StageCreateStateInfo, CreateMakeBreakW, "", "");
    CreateTrigger("InitMakeBreakW", StageInitStateInfo, InitMakeBreakW, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateMakeBreakW", StageUpdateStateInfo, UpdateMakeBreakW, "", "");
    CreateContainerTrigger("MakeBreakW", "CreateMakeBreakW,InitMakeBreakW,UpdateMakeBreakW");
    CreateTrigger("Flip+MakeBreakW", StageFlip, FlipMakeBreakW, "MakeBreakW,FalseClauseList",
                  "DefaultFlipW,UpdateMakeBreakW,UpdateFalseClauseList");

    // The variables-in-false list builds on make/break: its create and init pull those in first.
    CreateTrigger("CreateVarInFalse", StageCreateStateInfo, CreateVarInFalse, "CreateMakeBreak", "");
    CreateTrigger("InitVarInFalse", StageInitStateInfo, InitVarInFalse, "InitMakeBreak", "");
    // Its update replaces UpdateMakeBreak instead of running beside it.
    CreateTrigger("UpdateVarInFalse", StageUpdateStateInfo, UpdateVarInFalse, "", "UpdateMakeBreak");
    CreateContainerTrigger("VarInFalse", "CreateVarInFalse,InitVarInFalse,UpdateVarInFalse");
    CreateTrigger("Flip+VarInFalse", StageFlip, FlipVarInFalse, "VarInFalse", "DefaultFlip,UpdateVarInFalse");

    CreateTrigger("CreateVarLastChange", StageCreateStateInfo, CreateVarLastChange, "", "");
    CreateTrigger("InitVarLastChange", StageInitStateInfo, InitVarLastChange, "", "");
    CreateTrigger("UpdateVarLastChange", StageUpdateStateInfo, UpdateVarLastChange, "", "");
    CreateContainerTrigger("VarLastChange", "CreateVarLastChange,InitVarLastChange,UpdateVarLastChange");

    // TrackChanges builds on VarScore in the same way: create and init depend on it, and the
    // update takes the place of UpdateVarScore.
    CreateTrigger("CreateTrackChanges", StageCreateStateInfo, CreateTrackChanges, "CreateVarScore", "");
    CreateTrigger("InitTrackChanges", StageInitStateInfo, InitTrackChanges, "InitVarScore", "");
    CreateTrigger("UpdateTrackChanges", StageUpdateStateInfo, UpdateTrackChanges, "", "UpdateVarScore");
    CreateContainerTrigger("TrackChanges", "CreateTrackChanges,InitTrackChanges,UpdateTrackChanges");
    CreateTrigger("Flip+TrackChanges", StageFlip, FlipTrackChanges, "TrackChanges",
                  "DefaultFlip,UpdateTrackChanges,UpdateVarScore");
    // The FCL variant also takes over the false-clause list update, so DefaultFlip, both updates
    // and UpdateFalseClauseList are all removed.
    CreateTrigger("Flip+TrackChanges+FCL", StageFlip, FlipTrackChangesFCL, "TrackChanges,FalseClauseList",
                  "DefaultFlip,UpdateTrackChanges,UpdateVarScore,UpdateFalseClauseList");

    CreateTrigger("CreateTrackChangesW", StageCreateStateInfo, CreateTrackChangesW, "CreateVarScoreW", "");
    CreateTrigger("InitTrackChangesW", StageInitStateInfo, InitTrackChangesW, "InitVarScoreW", "");
    CreateTrigger("UpdateTrackChangesW", StageUpdateStateInfo, UpdateTrackChangesW, "", "UpdateVarScoreW");
    CreateContainerTrigger("TrackChangesW", "CreateTrackChangesW,InitTrackChangesW,UpdateTrackChangesW");
    CreateTrigger("Flip+TrackChangesW", StageFlip, FlipTrackChangesW, "TrackChangesW",
                  "DefaultFlipW,UpdateTrackChangesW,UpdateVarScoreW");
    CreateTrigger("Flip+TrackChanges+FCL+W", StageFlip, FlipTrackChangesFCLW, "TrackChangesW,FalseClauseList",
                  "DefaultFlipW,UpdateTrackChangesW,UpdateVarScoreW,UpdateFalseClauseList");

    // DecPromVars chains on TrackChanges at every stage, and so on VarScore as well.
    CreateTrigger("CreateDecPromVars", StageCreateStateInfo, CreateDecPromVars, "CreateTrackChanges", "");
    CreateTrigger("InitDecPromVars", StageInitStateInfo, InitDecPromVars, "InitTrackChanges", "");
    CreateTrigger("UpdateDecPromVars", StageUpdateStateInfo, UpdateDecPromVars, "UpdateTrackChanges", "");
    CreateContainerTrigger("DecPromVars", "CreateDecPromVars,InitDecPromVars,UpdateDecPromVars");
    // This flip first pulls in the DecPromVars chain, including the TrackChanges create, init and
    // update. It then removes those three, so only the DecPromVars procedures and this flip stay
    // active for that chain.
    CreateTrigger("Flip+DecPromVars+FCL", StageFlip, FlipDecPromVarsFCL, "DecPromVars,FalseClauseList",
                  "DefaultFlip,UpdateTrackChanges,UpdateVarScore,UpdateFalseClauseList,CreateTrackChanges,"
                  "InitTrackChanges,UpdateTrackChanges");

    CreateTrigger("CreateDecPromVarsW", StageCreateStateInfo, CreateDecPromVarsW, "CreateTrackChangesW", "");
    CreateTrigger("InitDecPromVarsW", StageInitStateInfo, InitDecPromVarsW, "InitTrackChangesW", "");
    CreateTrigger("UpdateDecPromVarsW", StageUpdateStateInfo, UpdateDecPromVarsW, "UpdateTrackChangesW", "");
    CreateContainerTrigger("DecPromVarsW", "CreateDecPromVarsW,InitDecPromVarsW,UpdateDecPromVarsW");

    CreateTrigger("CreateBestScoreList", StageCreateStateInfo, CreateBestScoreList, "", "");
    CreateTrigger("InitBestScoreList", StageInitStateInfo, InitBestScoreList, "InitVarScore", "");
    CreateTrigger("UpdateBestScoreList", StageUpdateStateInfo, UpdateBestScoreList, "", "");
    // The container lists another container, TrackChanges, as a member, so activating it also
    // brings in VarScore through TrackChanges' dependencies.
    CreateContainerTrigger("BestScoreList", "TrackChanges,CreateBestScoreList,InitBestScoreList,UpdateBestScoreList");

    CreateTrigger("CreateClausePenaltyFL", StageCreateStateInfo, CreateClausePenaltyFL, "", "");
    CreateTrigger("InitClausePenaltyFL", StageInitStateInfo, InitClausePenaltyFL, "", "");
    CreateContainerTrigger("ClausePenaltyFL", "CreateClausePenaltyFL,InitClausePenaltyFL");
    // The weighted penalty init removes the unweighted one. A later dependency on
    // InitClausePenaltyFL, as from InitMakeBreakPenaltyFL, then adds nothing.
    CreateTrigger("InitClausePenaltyFLW", StageInitStateInfo, InitClausePenaltyFLW, "", "InitClausePenaltyFL");
    CreateTrigger("CreateMakeBreakPenaltyFL", StageCreateStateInfo, CreateMakeBreakPenaltyFL, "CreateClausePenaltyFL",
                  "");
    CreateTrigger("InitMakeBreakPenaltyFL", StageInitStateInfo, InitMakeBreakPenaltyFL, "InitClausePenaltyFL", "");
    CreateTrigger("UpdateMakeBreakPenaltyFL", StageUpdateStateInfo, UpdateMakeBreakPenaltyFL, "", "");
    CreateContainerTrigger("MakeBreakPenaltyFL",
                           "CreateMakeBreakPenaltyFL,InitMakeBreakPenaltyFL,UpdateMakeBreakPenaltyFL");
    // One flip keeps penalised make/break, the false-clause list and the variables-in-false list,
    // and removes the default flip and all three separate updates.
    CreateTrigger("Flip+MBPFL+FCL+VIF", StageFlip, FlipMBPFLandFCLandVIF, "MakeBreakPenaltyFL,FalseClauseList,VarInFalse",
                  "DefaultFlip,UpdateMakeBreakPenaltyFL,UpdateFalseClauseList,UpdateVarInFalse");
    CreateTrigger("Flip+MBPFL+FCL+VIF+W", StageFlip, FlipMBPFLandFCLandVIFandW,
                  "MakeBreakPenaltyFL,FalseClauseList,VarInFalse",
                  "DefaultFlipW,UpdateMakeBreakPenaltyFL,UpdateFalseClauseList,UpdateVarInFalse");

    // The integer-penalty set repeats the pattern of the FL set, with its own weighted init
    // replacing the plain one.
    CreateTrigger("CreateClausePenaltyINT", StageCreateStateInfo, CreateClausePenaltyINT, "", "");
    CreateTrigger("InitClausePenaltyINT", StageInitStateInfo, InitClausePenaltyINT, "", "");
    CreateContainerTrigger("ClausePenaltyINT", "CreateClausePenaltyINT,InitClausePenaltyINT");
    CreateTrigger("InitClausePenaltyINTW", StageInitStateInfo, InitClausePenaltyINTW, "", "InitClausePenaltyINT");
    CreateTrigger("CreateMakeBreakPenaltyINT", StageCreateStateInfo, CreateMakeBreakPenaltyINT,
                  "CreateClausePenaltyINT", "");
    CreateTrigger("InitMakeBreakPenaltyINT", StageInitStateInfo, InitMakeBreakPenaltyINT, "InitClausePenaltyINT", "");
    CreateTrigger("UpdateMakeBreakPenaltyINT", StageUpdateStateInfo, UpdateMakeBreakPenaltyINT, "", "");
    CreateContainerTrigger("MakeBreakPenaltyINT",
                           "CreateMakeBreakPenaltyINT,InitMakeBreakPenaltyINT,UpdateMakeBreakPenaltyINT");
    CreateTrigger("Flip+MBPINT+FCL+VIF", StageFlip, FlipMBPINTandFCLandVIF,
                  "MakeBreakPenaltyINT,FalseClauseList,VarInFalse",
                  "DefaultFlip,UpdateMakeBreakPenaltyINT,UpdateFalseClauseList,UpdateVarInFalse");
    CreateTrigger("Flip+MBPINT+FCL+VIF+W", StageFlip, FlipMBPINTandFCLandVIFandW,
                  "MakeBreakPenaltyINT,FalseClauseList,VarInFalse",
                  "DefaultFlipW,UpdateMakeBreakPenaltyINT,UpdateFalseClauseList,UpdateVarInFalse");

    // Run-level statistics are reset at StageRunStart and updated per step.
    CreateTrigger("InitNullFlips", StageRunStart, InitNullFlips, "", "");
    CreateTrigger("UpdateNullFlips", StageUpdateStateInfo, UpdateNullFlips, "", "");
    CreateContainerTrigger("NullFlips", "InitNullFlips,UpdateNullFlips");
    CreateTrigger("InitLocalMins", StageRunStart, InitLocalMins, "", "");
    CreateTrigger("UpdateLocalMins", StageUpdateStateInfo, UpdateLocalMins, "", "");
    CreateContainerTrigger("LocalMins", "InitLocalMins,UpdateLocalMins");
    CreateTrigger("LogDist", StageCreateData, CreateLogDist, "", "");
    CreateTrigger("InitBestFalse", StageRunStart, InitBestFalse, "", "");
    // The best false count is updated after each step. SaveBest, TrajBestLM, NoImprove and the
    // SQGrid update depend on it, so those rely on it being current.
    CreateTrigger("UpdateBestFalse", StagePostStep, UpdateBestFalse, "", "");
    CreateContainerTrigger("BestFalse", "InitBestFalse,UpdateBestFalse");
    CreateTrigger("CreateSaveBest", StageCreateStateInfo, CreateSaveBest, "", "");
    CreateTrigger("UpdateSaveBest", StagePostStep, UpdateSaveBest, "BestFalse", "");
    CreateContainerTrigger("SaveBest", "CreateSaveBest,UpdateSaveBest");
    CreateTrigger("StartFalse", StagePostStep, UpdateStartFalse, "", "");
    // Per-run figures at StageRunCalculation draw on the start and best counts, which their
    // dependencies activate.
    CreateTrigger("ImproveMean", StageRunCalculation, CalcImproveMean, "StartFalse,BestFalse", "");
    CreateTrigger("InitFirstLM", StageRunStart, InitFirstLM, "", "");
    CreateTrigger("UpdateFirstLM", StagePostStep, UpdateFirstLM, "", "");
    CreateContainerTrigger("FirstLM", "InitFirstLM,UpdateFirstLM");
    // The ratio needs the first local minimum together with the start and best counts, so all
    // three are pulled in.
    CreateTrigger("FirstLMRatio", StageRunCalculation, CalcFirstLMRatio, "FirstLM,StartFalse,BestFalse", "");
    CreateTrigger("UpdateTrajBestLM", StagePostStep, UpdateTrajBestLM, "BestFalse", "");
    CreateTrigger("CalcTrajBestLM", StageRunCalculation, CalcTrajBestLM, "BestFalse", "");
    CreateContainerTrigger("TrajBestLM", "UpdateTrajBestLM,CalcTrajBestLM");
    // The termination checks share StageTerminationCheck with CheckTermination; NoImprove needs
    // the best false count.
    CreateTrigger("NoImprove", StageTerminationCheck, CheckNoImprove, "BestFalse", "");
    CreateTrigger("EarlyTerm", StageTerminationCheck, CheckEarlyTerm, "", "");
    // Strikes is checked once after each run, not per step.
    CreateTrigger("Strikes", StagePostRun, CheckStrikes, "", "");
    CreateTrigger("StartSeed", StageRunStart, StartSeed, "", "");
    CreateTrigger("SetupCountRandom", StageBeforeRuns, SetupCountRandom, "", "");
    CreateTrigger("InitCountRandom", StageRunStart, InitCountRandom, "", "");
    // Random-number counting is set up once before the runs and reset at each run start.
    CreateContainerTrigger("CountRandom", "SetupCountRandom,InitCountRandom");
    CreateTrigger("CheckTimeout", StageTerminationCheck, CheckTimeout, "", "");
    CreateTrigger("CheckForRestarts", StageRestartCheck, CheckForRestarts, "", "");

    CreateTrigger("CreateFlipCounts", StageCreateStateInfo, CreateFlipCounts, "", "");
    CreateTrigger("InitFlipCounts", StageInitStateInfo, InitFlipCounts, "", "");
    CreateTrigger("UpdateFlipCounts", StageUpdateStateInfo, UpdateFlipCounts, "", "");
    CreateContainerTrigger("FlipCounts", "CreateFlipCounts,InitFlipCounts,UpdateFlipCounts");
    // The statistics triggers at StageRunCalculation pull in their count containers, so requesting
    // a statistic is enough to keep its counts.
    CreateTrigger("FlipCountStats", StageRunCalculation, FlipCountStats, "FlipCounts", "");
    CreateTrigger("CreateBiasCounts", StageCreateStateInfo, CreateBiasCounts, "", "");
    // Bias counts span four stages, from pre-initialisation to after the run, and also bring in
    // VarLastChange.
    CreateTrigger("PreInitBiasCounts", StagePreInit, PreInitBiasCounts, "", "");
    // Runs before each flip, so it sees the state before the chosen variable changes.
    CreateTrigger("UpdateBiasCounts", StagePreFlip, UpdateBiasCounts, "", "");
    CreateTrigger("FinalBiasCounts", StagePostRun, FinalBiasCounts, "", "");
    CreateContainerTrigger("BiasCounts",
                           "CreateBiasCounts,PreInitBiasCounts,UpdateBiasCounts,FinalBiasCounts,VarLastChange");
    CreateTrigger("BiasStats", StageRunCalculation, BiasStats, "BiasCounts", "");
    CreateTrigger("CreateUnsatCounts", StageCreateStateInfo, CreateUnsatCounts, "", "");
    CreateTrigger("InitUnsatCounts", StageInitStateInfo, InitUnsatCounts, "", "");
    CreateTrigger("UpdateUnsatCounts", StagePostStep, UpdateUnsatCounts, "", "");
    CreateContainerTrigger("UnsatCounts", "CreateUnsatCounts,InitUnsatCounts,UpdateUnsatCounts");
    CreateTrigger("UnsatCountStats", StageRunCalculation, UnsatCountStats, "UnsatCounts", "");
    CreateTrigger("CreateNumFalseCounts", StageCreateStateInfo, CreateNumFalseCounts, "", "");
    CreateTrigger("InitNumFalseCounts", StageInitStateInfo, InitNumFalseCounts, "", "");
    CreateTrigger("UpdateNumFalseCounts", StagePostStep, UpdateNumFalseCounts, "", "");
    CreateContainerTrigger("NumFalseCounts", "CreateNumFalseCounts,InitNumFalseCounts,UpdateNumFalseCounts");
    CreateTrigger("CreateDistanceCounts", StageCreateStateInfo, CreateDistanceCounts, "", "");
    CreateTrigger("InitDistanceCounts", StageInitStateInfo, InitDistanceCounts, "", "");
    CreateTrigger("UpdateDistanceCounts", StagePostStep, UpdateDistanceCounts, "", "");
    // The container also lists SolutionDistance, so distance counts come with the distance
    // tracking they read.
    CreateContainerTrigger("DistanceCounts",
                           "CreateDistanceCounts,InitDistanceCounts,UpdateDistanceCounts,SolutionDistance");
    // Registered a second time with the same values; lookups find the first.
    CreateTrigger("UnsatCountStats", StageRunCalculation, UnsatCountStats, "UnsatCounts", "");
    CreateTrigger("CreateClauseLast", StageCreateStateInfo, CreateClauseLast, "", "");
    CreateTrigger("InitClauseLast", StageInitStateInfo, InitClauseLast, "", "");
    CreateTrigger("UpdateClauseLast", StagePostStep, UpdateClauseLast, "", "");
    CreateContainerTrigger("ClauseLast", "CreateClauseLast,InitClauseLast,UpdateClauseLast");
    // The grid's creation needs the log distribution created at StageCreateData.
    CreateTrigger("CreateSQGrid", StageCreateStateInfo, CreateSQGrid, "LogDist", "");
    CreateTrigger("InitSQGrid", StageRunStart, InitSQGrid, "", "");
    CreateTrigger("UpdateSQGrid", StagePostStep, UpdateSQGrid, "BestFalse", "");
    CreateTrigger("FinishSQGrid", StagePostRun, FinishSQGrid, "", "");
    CreateContainerTrigger("SQGrid", "CreateSQGrid,InitSQGrid,UpdateSQGrid,FinishSQGrid");
    CreateTrigger("CreatePenaltyStats", StageCreateStateInfo, CreatePenaltyStats, "", "");
    CreateTrigger("InitPenaltyStats", StageRunStart, InitPenaltyStats, "", "");
    // Penalty statistics are updated at StageStepCalculation for each step and summed per run at
    // StageRunCalculation.
    CreateTrigger("UpdatePenaltyStatsStep", StageStepCalculation, UpdatePenaltyStatsStep, "", "");
    CreateTrigger("UpdatePenaltyStatsRun", StageRunCalculation, UpdatePenaltyStatsRun, "", "");
    CreateContainerTrigger("PenaltyStats",
                           "CreatePenaltyStats,InitPenaltyStats,UpdatePenaltyStatsStep,UpdatePenaltyStatsRun");

    // Flip history is created once before the runs; the mobility triggers chain on it stage by
    // stage.
    CreateTrigger("CreateVarFlipHistory", StageBeforeRuns, CreateVarFlipHistory, "", "");
    CreateTrigger("UpdateVarFlipHistory", StagePostStep, UpdateVarFlipHistory, "", "");
    CreateContainerTrigger("VarFlipHistory", "CreateVarFlipHistory,UpdateVarFlipHistory");
    CreateTrigger("CreateMobilityWindow", StageBeforeRuns, CreateMobilityWindow, "CreateVarFlipHistory", "");
    CreateTrigger("InitMobilityWindow", StageRunStart, InitMobilityWindow, "", "");
    // Each mobility update depends on the one it reads from: the window on the flip history, and
    // the fixed frequencies on the window.
    CreateTrigger("UpdateMobilityWindow", StagePostStep, UpdateMobilityWindow, "UpdateVarFlipHistory", "");
    CreateContainerTrigger("MobilityWindow", "CreateMobilityWindow,InitMobilityWindow,UpdateMobilityWindow");
    CreateTrigger("CreateMobilityFixedFrequencies", StageBeforeRuns, CreateMobilityFixedFrequencies,
                  "CreateMobilityWindow", "");
    CreateTrigger("InitMobilityFixedFrequencies", StageRunStart, InitMobilityFixedFrequencies, "InitMobilityWindow",
                  "");
    CreateTrigger("UpdateMobilityFixedFrequencies", StagePostStep, UpdateMobilityFixedFrequencies,
                  "UpdateMobilityWindow", "");
    CreateContainerTrigger("MobilityFixedFrequencies",
                           "CreateMobilityFixedFrequencies,InitMobilityFixedFrequencies,UpdateMobilityFixedFrequencies");
    CreateTrigger("CreateVarAgeFrequencies", StageBeforeRuns, CreateVarAgeFrequencies, "", "");
    CreateTrigger("InitVarAgeFrequencies", StageRunStart, InitVarAgeFrequencies, "", "");
    // Age frequencies are updated before each flip and bring in VarLastChange.
    CreateTrigger("UpdateVarAgeFrequencies", StagePreFlip, UpdateVarAgeFrequencies, "", "");
    CreateContainerTrigger("VarAgeFrequencies",
                           "CreateVarAgeFrequencies,InitVarAgeFrequencies,UpdateVarAgeFrequencies,VarLastChange");
    CreateTrigger("CreateAutoCorr", StageBeforeRuns, CreateAutoCorr, "", "");
    CreateTrigger("InitAutoCorr", StageRunStart, InitAutoCorr, "", "");
    CreateTrigger("UpdateAutoCorr", StagePostStep, UpdateAutoCorr, "", "");
    CreateTrigger("CalcAutoCorr", StageRunCalculation, CalcAutoCorr, "", "");
    CreateContainerTrigger("AutoCorr", "CreateAutoCorr,InitAutoCorr,UpdateAutoCorr,CalcAutoCorr");
    CreateTrigger("InitAutoCorrOne", StageRunStart, InitAutoCorrOne, "", "");
    CreateTrigger("UpdateAutoCorrOne", StagePostStep, UpdateAutoCorrOne, "", "");
    CreateTrigger("CalcAutoCorrOne", StageRunCalculation, CalcAutoCorrOne, "", "");
    CreateContainerTrigger("AutoCorrOne", "InitAutoCorrOne,UpdateAutoCorrOne,CalcAutoCorrOne");
    // The branching factors need the variable scores. The weighted one also pulls in
    // CheckWeighted, which runs at StageInstanceReady.
    CreateTrigger("BranchFactor", StagePostStep, BranchFactor, "VarScore", "");
    CreateTrigger("BranchFactorW", StagePostStep, BranchFactorW, "VarScoreW,CheckWeighted", "");
    CreateTrigger("InitStepsUpDownSide", StageRunStart, InitStepsUpDownSide, "", "");
    CreateTrigger("UpdateStepsUpDownSide", StagePostStep, UpdateStepsUpDownSide, "", "");
    CreateContainerTrigger("StepsUpDownSide", "InitStepsUpDownSide,UpdateStepsUpDownSide");
    // Shares StageInitVars with DefaultInitVars.
    CreateTrigger("NumRestarts", StageInitVars, NumRestarts, "", "");
    CreateTrigger("LoadKnownSolutions", StageCreateStateInfo, LoadKnownSolutions, "", "");
    CreateTrigger("CreateSolutionDistance", StageCreateStateInfo, CreateSolutionDistance, "", "");
    CreateTrigger("UpdateSolutionDistance", StagePostStep, UpdateSolutionDistance, "", "");
    // Solution distance needs the known solutions, which this container loads at
    // StageCreateStateInfo.
    CreateContainerTrigger("SolutionDistance", "CreateSolutionDistance,UpdateSolutionDistance,LoadKnownSolutions");
    CreateTrigger("InitFDCRun", StageRunStart, InitFDCRun, "", "");
    // The FDC update pulls in the distance update, and the container lists SolutionDistance and
    // LoadKnownSolutions too.
    CreateTrigger("UpdateFDCRun", StageUpdateStateInfo, UpdateFDCRun, "UpdateSolutionDistance", "");
    CreateTrigger("CalcFDCRun", StageRunCalculation, CalcFDCRun, "", "");
    CreateContainerTrigger("FDCRun", "InitFDCRun,UpdateFDCRun,CalcFDCRun,SolutionDistance,LoadKnownSolutions");
    // The random file is created at setup and closed at the final reports, so one handle spans all
    // runs.
    CreateTrigger("CreateFileRandom", StageSetup, CreateFileRandom, "", "");
    CreateTrigger("CloseFileRandom", StageFinalReports, CloseFileRandom, "", "");
    CreateContainerTrigger("FileRandom", "CreateFileRandom,CloseFileRandom");
    // FileAbort is checked after every run.
    CreateTrigger("FileAbort", StagePostRun, FileAbort, "", "");
    CreateTrigger("DynamicParms", StageInstanceReady, DynamicParms, "", "");
    CreateTrigger("FlushBuffers", StageRunStart, FlushBuffers, "", "");
    // CheckWeighted and DynamicParms run once the instance is ready, before the data stages.
    CreateTrigger("CheckWeighted", StageInstanceReady, CheckWeighted, "", "");
    CreateTrigger("CreateUniqueSolutions", StageCreateStateInfo, CreateUniqueSolutions, "", "");
    // Solutions found are compared per run at StageRunCalculation; ReportUniqueSolPrint reads the
    // iLastUnique value tracked here.
    CreateTrigger("UpdateUniqueSolutions", StageRunCalculation, UpdateUniqueSolutions, "", "");
    CreateContainerTrigger("UniqueSolutions", "CreateUniqueSolutions,UpdateUniqueSolutions");

    // Requesting VarsShareClauses pulls in LitOccurence, which is placed before it in the
    // StageCreateData list.
    CreateTrigger("VarsShareClauses", StageCreateData, CreateVarsShareClauses, "LitOccurence", "");
}

}  // namespace ubcsat

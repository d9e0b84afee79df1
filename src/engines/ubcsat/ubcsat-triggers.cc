// The triggers: creation, activation into the event points' procedure lists
// (with their dependencies and deactivations) and the data-trigger table.
#include "engines/ubcsat/ubcsat-triggers.hh"

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-loop.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

typeTRIGGER aTriggers[MAXITEMLIST];

void CreateTrigger(const char* name, EVENTPOINT eventpoint, FXNPTR procedure, const char* dependencies,
                   const char* deactivations) {
    typeTRIGGER& t = aTriggers[listTriggers.iNumItems];
    t.eEventPoint = eventpoint;
    t.pProcedure = procedure;
    t.bActive = false;
    t.bDisabled = false;
    SetString(&t.sDependencyList, dependencies);
    SetString(&t.sDeactivateList, deactivations);
    AddItem(&listTriggers, name);
}

void CreateContainerTrigger(const char* name, const char* members) { AddContainerItem(&listTriggers, name, members); }

void ActivateTriggerID(uint32_t id, const char* text) {
    typeTRIGGER& t = aTriggers[id];
    if (t.bActive) return;
    t.bActive = true;
    if (t.bDisabled) return;
    ParseItemList(&listTriggers, t.sDependencyList, ActivateTriggerID);
    ParseItemList(&listTriggers, t.sDeactivateList, DeActivateTriggerID);
    uint32_t e = t.eEventPoint;
    for (uint32_t j = 0; j < aNumActiveProcedures[e]; j++) {
        if (aActiveProcedures[e][j] == t.pProcedure) return;
    }
    aActiveProcedures[e][aNumActiveProcedures[e]++] = t.pProcedure;
    if (aNumActiveProcedures[e] == MAXFXNLIST) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXFXNLIST [%u]\n", MAXFXNLIST);
    }
}

void DeActivateTriggerID(uint32_t id, const char* text) {
    typeTRIGGER& t = aTriggers[id];
    t.bDisabled = true;
    if (t.bActive) {
        uint32_t e = t.eEventPoint;
        for (uint32_t j = 0; j < aNumActiveProcedures[e]; j++) {
            if (aActiveProcedures[e][j] == t.pProcedure) {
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
    ActivateTriggers(pActiveAlgorithm->sDataTriggers);
    ActivateTriggers(pActiveAlgorithm->sHeuristicTriggers);
}

// The registration order fixes each trigger's place in the registry; the
// triggers of further search-state procedures take their places among these
// as those procedures are added.
void AddDataTriggers() {
    CreateTrigger("LitOccurence", StageCreateData, CreateLitOccurence, "", "");
    CreateTrigger("CandidateList", StageCreateData, CreateCandidateList, "", "");
    CreateTrigger("InitVarsFromFile", StageBeforeRuns, InitVarsFromFile, "DefaultStateInfo", "");
    CreateTrigger("DefaultInitVars", StageInitVars, DefaultInitVars, "DefaultStateInfo", "");
    CreateTrigger("CreateDefaultStateInfo", StageCreateStateInfo, CreateDefaultStateInfo, "", "");
    CreateTrigger("InitDefaultStateInfo", StageInitStateInfo, InitDefaultStateInfo, "", "");
    CreateContainerTrigger("DefaultStateInfo", "CreateDefaultStateInfo,InitDefaultStateInfo");
    CreateTrigger("DefaultFlip", StageFlip, DefaultFlip, "", "");
    CreateTrigger("DefaultFlipW", StageFlip, DefaultFlipW, "", "");
    CreateTrigger("CheckTermination", StageTerminationCheck, CheckTermination, "", "");
    CreateContainerTrigger("DefaultProcedures",
                           "LitOccurence,CandidateList,DefaultStateInfo,DefaultInitVars,DefaultFlip,CheckTermination");
    CreateContainerTrigger("DefaultProceduresW",
                           "LitOccurence,CandidateList,DefaultStateInfo,DefaultInitVars,DefaultFlipW,CheckTermination");

    CreateTrigger("CreateFalseClauseList", StageCreateStateInfo, CreateFalseClauseList, "", "");
    CreateTrigger("InitFalseClauseList", StageInitStateInfo, InitFalseClauseList, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateFalseClauseList", StageUpdateStateInfo, UpdateFalseClauseList, "", "");
    CreateContainerTrigger("FalseClauseList", "CreateFalseClauseList,InitFalseClauseList,UpdateFalseClauseList");
    CreateTrigger("Flip+FalseClauseList", StageFlip, FlipFalseClauseList, "FalseClauseList",
                  "DefaultFlip,UpdateFalseClauseList");
    CreateTrigger("Flip+FalseClauseListW", StageFlip, FlipFalseClauseListW, "FalseClauseList",
                  "DefaultFlipW,UpdateFalseClauseList");

    CreateTrigger("CreateVarScore", StageCreateStateInfo, CreateVarScore, "", "");
    CreateTrigger("InitVarScore", StageInitStateInfo, InitVarScore, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateVarScore", StageUpdateStateInfo, UpdateVarScore, "", "");
    CreateContainerTrigger("VarScore", "CreateVarScore,InitVarScore,UpdateVarScore");
    CreateTrigger("Flip+VarScore", StageFlip, FlipVarScore, "VarScore", "DefaultFlip,UpdateVarScore");

    CreateTrigger("CreateVarScoreW", StageCreateStateInfo, CreateVarScoreW, "", "");
    CreateTrigger("InitVarScoreW", StageInitStateInfo, InitVarScoreW, "InitDefaultStateInfo", "");
    CreateTrigger("UpdateVarScoreW", StageUpdateStateInfo, UpdateVarScoreW, "", "");
    CreateContainerTrigger("VarScoreW", "CreateVarScoreW,InitVarScoreW,UpdateVarScoreW");
    CreateTrigger("Flip+VarScoreW", StageFlip, FlipVarScoreW, "VarScoreW", "DefaultFlipW,UpdateVarScoreW");

    // The combined make/break flips keep the false-clause list too, so they
    // create and initialise it and take the place of its update.
    CreateTrigger("CreateMakeBreak", StageCreateStateInfo, CreateMakeBreak, "", "");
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

    CreateTrigger("CreateVarInFalse", StageCreateStateInfo, CreateVarInFalse, "CreateMakeBreak", "");
    CreateTrigger("InitVarInFalse", StageInitStateInfo, InitVarInFalse, "InitMakeBreak", "");
    CreateTrigger("UpdateVarInFalse", StageUpdateStateInfo, UpdateVarInFalse, "", "UpdateMakeBreak");
    CreateContainerTrigger("VarInFalse", "CreateVarInFalse,InitVarInFalse,UpdateVarInFalse");
    CreateTrigger("Flip+VarInFalse", StageFlip, FlipVarInFalse, "VarInFalse", "DefaultFlip,UpdateVarInFalse");

    CreateTrigger("CreateVarLastChange", StageCreateStateInfo, CreateVarLastChange, "", "");
    CreateTrigger("InitVarLastChange", StageInitStateInfo, InitVarLastChange, "", "");
    CreateTrigger("UpdateVarLastChange", StageUpdateStateInfo, UpdateVarLastChange, "", "");
    CreateContainerTrigger("VarLastChange", "CreateVarLastChange,InitVarLastChange,UpdateVarLastChange");

    CreateTrigger("VarsShareClauses", StageCreateData, CreateVarsShareClauses, "LitOccurence", "");
}

}  // namespace ubcsat

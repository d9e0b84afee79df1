// The data-trigger table.
#include "engines/ubcsat/ubcsat-internal.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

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

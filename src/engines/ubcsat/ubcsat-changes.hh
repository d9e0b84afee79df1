// Change tracking: the record of the variables whose score changed in a
// step, the lists derived from it (promising decreasing variables, the
// variables sharing the best score) and the flips that keep them.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t* aChangeList;
extern uint32_t iNumChanges;
extern int32_t* aChangeOldScore;
extern uint64_t* aChangeLastStep;
extern uint32_t* aChangeListW;
extern uint32_t iNumChangesW;
extern int64_t* aChangeOldScoreWeight;
extern uint64_t* aChangeLastStepWeight;

extern uint32_t* aDecPromVarsList;
extern uint32_t iNumDecPromVars;
extern uint32_t* aDecPromVarsListW;
extern uint32_t iNumDecPromVarsW;

extern uint32_t* aBestScoreList;
extern uint32_t* aBestScoreListPos;
extern uint32_t iNumBestScoreList;
extern int32_t iBestScore;

void CreateTrackChanges();
void InitTrackChanges();
void UpdateTrackChanges();
void FlipTrackChanges();
void FlipTrackChangesFCL();
void CreateTrackChangesW();
void InitTrackChangesW();
void UpdateTrackChangesW();
void FlipTrackChangesW();
void FlipTrackChangesFCLW();

void CreateDecPromVars();
void InitDecPromVars();
void UpdateDecPromVars();
void CreateDecPromVarsW();
void InitDecPromVarsW();
void UpdateDecPromVarsW();
void FlipDecPromVarsFCL();

void CreateBestScoreList();
void InitBestScoreList();
void UpdateBestScoreList();

}  // namespace ubcsat

// Random walks (uninformed, conflict-directed, restarted every 3n steps,
// literal by literal with a flip probability) and the two derandomized
// algorithms, with the per-clause pick counts and literal positions.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t iClausePick;
extern uint32_t iLLLWalkClausePosition;
extern uint32_t iLLLWalkVarFlipProb;
extern uint32_t* aClausePickCount;
extern uint32_t* aNextClauseLit;
extern uint32_t iCountNovNoise0;
extern uint32_t iCountNovNoise1;

void PickURWalk();
void PickCRWalk();
void SchoeningRestart();
void InitLLLWalk();
void PickLLLWalk();
void PickDCRWalk();
void PickDANOVP();
void CreateClausePickCount();
void InitClausePickCount();
void UpdateClausePickCount();
void CreateNextClauseLit();
void InitNextClauseLit();
void UpdateNextClauseLit();
void InitAdaptNoveltyNoiseDet();
void AdaptNoveltyNoiseDet();

// The weighted walks, in the weighted table's places.
void AddRandomWeighted();

}  // namespace ubcsat

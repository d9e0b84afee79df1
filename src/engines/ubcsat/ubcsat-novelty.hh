// The Novelty family: the best variable of a drawn false clause unless it is
// the clause's most recently flipped one, with random walk, diversification,
// cached scores, look-ahead (Novelty+p), R-Novelty's margin rule and the
// adaptive noise of Adaptive Novelty+.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t iNovNoise;
extern uint32_t iNovWpDp;
extern double fAdaptPhi;
extern double fAdaptTheta;
extern uint32_t iInvTheta;
extern uint32_t iInvPhi;
extern uint64_t iLastAdaptStep;
extern uint32_t iLastAdaptNumFalse;
extern uint64_t iLastAdaptSumFalseWeight;
extern uint32_t* aIsLookAhead;
extern uint32_t* aLookAheadList;
extern int32_t* aLookAheadScoreChange;

void PickNovelty();
void PickNoveltyVarScore();
void PickNoveltyW();
void PickNoveltyPlus();
void PickNoveltyPlusVarScore();
void PickNoveltyPlusW();
void PickNoveltyPlusPlus();
void PickNoveltyPlusPlusW();
void PickNoveltyPlusPlusVarScore();
void PickNoveltyPlusPlusP();
void PickRNoveltyCore();
void PickRNovelty();
void PickRNoveltyPlus();
void PickNoveltyP();
void PickNoveltyPlusP();
int32_t BestLookAheadScore(uint32_t var);
void CreateLookAhead();
void InitLookAhead();
void InitAdaptNoveltyNoise();
void AdaptNoveltyNoise();
void AdaptNoveltyNoiseW();
void AdaptNoveltyNoiseAdjust();
void AdaptNoveltyNoiseAdjustW();

void AddNovelty();
void AddNoveltyPlus();
void AddNoveltyPlusPlus();
void AddNoveltyPlusP();
void AddAdaptNoveltyPlus();
void AddRNovelty();
void AddRNoveltyPlus();
// The weighted registrations, in the weighted table's places: "adaptnovelty+"
// first, then "novelty", "novelty+" and "novelty++".
void AddAdaptNoveltyPlusWeighted();
void AddNoveltyWeighted();

}  // namespace ubcsat

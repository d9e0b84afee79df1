// The configurable local search "jack": promising variables first, else a
// false clause whose literals are valued by a greedy property, a
// diversification property or their product, chosen by weights per clause
// length; its configuration, the property values and the per-literal and
// per-variable histories.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern double aGreedyWeights[4];
extern double aMixedWeights[4];
extern double aDivWeights[4];
extern double aSumGreedyMixedDivWeights[4];
extern uint32_t aUseGreedyBest[4];
extern uint32_t aUseMixedBest[4];
extern uint32_t aUseDivBest[4];
extern double aPropGWeights[9];
extern double fPropGWeightsSum;
extern double aPropDWeights[17];
extern double fPropDWeightsSum;
extern bool bJackUsePromising;
extern double fScorePos;
extern double fScoreNeg;
extern double fAgeDiv;
extern uint32_t iScoreRatioType;
extern uint32_t iAgeExp;
extern uint32_t iAgeGap;

extern uint64_t** pVarAgeHistory;
extern uint64_t* aVarAgeHistoryData;
extern uint32_t iVarAgeHistoryBufferLen;
extern uint64_t* aLitJackFlopCount;
extern uint64_t* aLitJackResetFlopCount;
extern double* aLitJackNormFlopCount;
extern uint32_t* aClauseLastFlipVar;
extern double* aJackGreedy;
extern double* aJackDiv;
extern uint32_t* aJackCandidates;

// The length class of a clause: 0 up to length 2, 1 for 3, 2 for 4 to 9,
// 3 from 10.
uint32_t JackLengthClass(uint32_t len);
// The property drawn by one random number over count weights summing to sum.
uint32_t JackRoulette(const double* weights, uint32_t count, double sum);
// The value of greedy or diversification property prop for the literal at
// position j of clause c.
double JackGreedyValue(uint32_t prop, uint32_t c, uint32_t j);
double JackDivValue(uint32_t prop, uint32_t c, uint32_t j);
// A variable's age plus its n most recent ages at flip time.
double VarAge(uint32_t var, uint32_t n);

void InitJackConfig();
void PickJack();
void CreateJackFlopCount();
void InitJackFlopCount();
void CreateJackScores();
void CreateClauseLastFlipVar();
void InitClauseLastFlipVar();
void CreateAgeHistory();
void InitAgeHistory();
void UpdateAgeHistory();

}  // namespace ubcsat

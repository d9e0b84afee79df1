// The WalkSAT family: draw a false clause, then flip the variable of the
// clause that breaks the fewest clauses (or least weight), with a random walk
// or a tabu rule; and the clause-choice and break helpers the Novelty family
// shares.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t iTabuTenure;
extern int64_t iBestScoreWeight;
extern uint32_t iWalkSATTabuClause;
extern uint64_t iCurVarAge;

// Clauses the flip of literal l's variable would make false (l lies in a
// false clause), counted or weighted.
uint32_t BreakCount(uint32_t lit);
uint64_t BreakWeight(uint32_t lit);

// A false clause drawn uniformly, or with a chance proportional to its weight.
uint32_t PickClauseUniform();
uint32_t PickClauseWCS();

// The variable of a random literal of a false clause drawn uniformly; 0
// without false clauses.
uint32_t RandomWalkVar();

// The least recently flipped variable of clause c (the first one on ties).
uint32_t OldestVarOfClause(uint32_t c);

void PickWalkSatSKC();
void PickWalkSatSKCW();
void PickWalkSatTabu();
void PickWalkSatTabuW();
// The tabu pick without null flips, and the age of the variable it flips.
void PickWalkSatTabuNoNull();
void UpdateCurVarAge();

void AddWalkSat();
void AddWalkSatTabu();
// The weighted registrations of the WalkSAT family, in the weighted table's places.
void AddWalkSatWeighted();
// The command line's own registration "walksat-tabu"/"nonull", and its
// column "agemean" with the statistic over it.
void AddWalkSatTabuNoNull();
void AddAgeStat();

}  // namespace ubcsat

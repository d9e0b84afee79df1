// Variable weighting: WalkSAT variants that break ties by how often (VW1) or
// how recently and often (VW2, with weights smoothed over the steps) a
// variable was flipped, and VW2 with randomly redrawn settings.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern double* aVW2Weights;
extern double fVW2WeightMean;
extern double fVW2Smooth;
extern double fVW2WeightFactor;
extern uint32_t iMaxExpProbability;
extern uint64_t iNextVW2AutoAdjustStep;
extern double fVW2AutoAdjustInterval;
extern const double VW2AutoSmooth[7];

void PickVW1();
void PickVW2();
void PickVW2Auto();
void CreateVW2Weights();
void InitVW2Weights();
void UpdateVW2Weights();
void InitVW2Auto();
void UpdateVW2Auto();
bool BoundedExpProbability(int64_t d);

void AddVW();

}  // namespace ubcsat

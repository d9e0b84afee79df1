// Scaling and probabilistic smoothing on double clause penalties: the SAPS,
// reactive SAPS and derandomised SAPS picks and penalty updates, and the
// weighted variants that start from (and smooth toward) the clause weights.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern double fAlpha;
extern double fRho;
extern uint32_t iPs;
extern double fPenaltyImprove;
extern uint32_t iRPs;
// RSAPS shares the adaptation step and false count of the adaptive noise.

void PickSAPS();
void PickSAPSNR();
void ScaleSAPS();
void SmoothSAPS();
void AdjustPenalties();
void PostFlipSAPS();
void PostFlipSAPSNR();
void InitRSAPS();
void PostFlipRSAPS();
void RSAPSAdaptSmooth();
void PostFlipSAPSWSmooth();
void SmoothSAPSWSmooth();

void AddSAPS();
// The weighted registrations "saps"/"winit" and "saps"/"wsmooth".
void AddSAPSWeighted();

}  // namespace ubcsat

// The G2WSat family: a decreasing promising variable when there is one,
// otherwise diversification or a Novelty-type base algorithm, each chosen by
// a parameter; and the adaptive form whose diversification follows the noise.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t iG2WsatPromisingSelectID;
extern uint32_t iG2WsatDiversificationSelectID;
extern uint32_t iG2WsatBaseAlgSelectID;
extern FXNPTR fxnG2WsatPromisingSelect;
extern FXNPTR fxnG2WsatDiversificationSelect;
extern FXNPTR fxnG2WsatBaseAlgSelect;

void ConfigureG2WSatGeneral();
void ConfigureG2WSatGeneralW();
void PickG2WSatGeneral();
void PickG2WSatGeneralW();

void PromisingSelectBest();
void PromisingSelectOldest();
void PromisingSelectOldestW();
void PromisingSelectLongest();
void DiversificationRandom();
void DiversificationOldest();
void DiversificationMinusOne();
void DiversificationMinusTwo();

void InitAdaptG2WSatNoise();
void AdaptG2WSatNoise();
void AdaptG2WSatNoiseW();

// The weighted registrations, in the weighted table's places.
void AddG2WSatWeighted();

}  // namespace ubcsat

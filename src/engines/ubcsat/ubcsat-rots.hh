// Robust tabu search (a best-improvement scan over all variables with a tabu
// tenure redrawn every n steps and two aspiration rules) and its iterated
// form, which alternates local-search and perturbation phases.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t iTabuTenureMedian;
extern uint32_t iTabuTenureInterval;
extern uint32_t iTabuTenureLow;
extern uint32_t iTabuTenureHigh;
extern uint32_t iLSTabuTenure, iLSTabuTenureLow, iLSTabuTenureHigh;
extern uint32_t iPerturbTabuTenure, iPerturbTabuTenureLow, iPerturbTabuTenureHigh;
extern uint32_t iIrotsEscapeSteps;
extern uint32_t iIrotsPerturbSteps;
extern uint32_t iIrotsNoise;
extern uint32_t iIrotsMode;
extern uint64_t iIrotsLSBestStep;
extern uint64_t iIrotsLSBestValue;
extern uint64_t iIrotsLSBestValueWeight;
extern uint64_t iIrotsSavedValue;
extern uint64_t iIrotsSavedValueWeight;
extern uint8_t* aIrotsBackup;

void CreateRoTS();
void InitRoTS();
void PickRoTS();
void PickRoTSW();
void InitIRoTSParms();
void InitIRoTS();
void PostStepIRoTS();
void CreateIRoTSBackup();
void IRoTSBackup();
void IRoTSRestore();

void AddRoTS();
void AddIRoTS();
// The weighted registrations, each in its place of the weighted table.
void AddIRoTSWeighted();
void AddRoTSWeighted();

}  // namespace ubcsat

// Clause penalties of the clause-weighting algorithms, in double (FL) and
// unsigned integer (INT) form, with the make and break penalties of every
// variable and the combined flips that keep them.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern double* aClausePenaltyFL;
extern double* aMakePenaltyFL;
extern double* aBreakPenaltyFL;
extern double fBasePenaltyFL;
extern double fTotalPenaltyFL;
extern uint32_t* aClausePenaltyINT;
extern uint32_t* aMakePenaltyINT;
extern uint32_t* aBreakPenaltyINT;
extern uint32_t iInitPenaltyINT;
extern uint32_t iBasePenaltyINT;
extern uint32_t iTotalPenaltyINT;
extern bool bClausePenaltyFLOAT;

void CreateClausePenaltyFL();
void InitClausePenaltyFL();
void InitClausePenaltyFLW();
void CreateMakeBreakPenaltyFL();
void InitMakeBreakPenaltyFL();
void UpdateMakeBreakPenaltyFL();
void FlipMBPFLandFCLandVIF();
void FlipMBPFLandFCLandVIFandW();

void CreateClausePenaltyINT();
void InitClausePenaltyINT();
void InitClausePenaltyINTW();
void CreateMakeBreakPenaltyINT();
void InitMakeBreakPenaltyINT();
void UpdateMakeBreakPenaltyINT();
void FlipMBPINTandFCLandVIF();
void FlipMBPINTandFCLandVIFandW();

}  // namespace ubcsat

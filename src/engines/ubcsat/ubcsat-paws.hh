// Additive clause weighting on integer penalties: the PAWS pick shared with
// DDFW, PAWS's scaling and smoothing with the list of raised clauses, and
// DDFW's transfer of weight from satisfied neighbours to false clauses.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t* aPenClauseList;
extern uint32_t* aPenClauseListPos;
extern uint32_t iNumPenClauseList;
extern uint32_t iPawsSmoothCounter;
extern uint32_t iPAWSMaxInc;
extern uint32_t iPAWSFlatMove;
extern uint32_t iDDFW_TL;
extern uint32_t iDDFWInitWeight;

void PickPAWS();
void ScalePAWS();
void SmoothPAWS();
void PostFlipPAWS();
void CreatePenClauseList();
void InitPenClauseList();
void SetupDDFW();
void DistributeDDFW();

void AddPAWS();
void AddDDFW();

}  // namespace ubcsat

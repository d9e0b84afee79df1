// PAWS and DDFW: the shared pick on the integer penalised score (a variable
// counted once per false clause it occurs in), PAWS's additive scaling and
// periodic smoothing, and DDFW's fixed-total weight distribution.
#include "engines/ubcsat/ubcsat-paws.hh"

#include <algorithm>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-help.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-penalties.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

uint32_t* aPenClauseList;
uint32_t* aPenClauseListPos;
uint32_t iNumPenClauseList;
uint32_t iPawsSmoothCounter;
uint32_t iPAWSMaxInc;
uint32_t iPAWSFlatMove;
uint32_t iDDFW_TL;
uint32_t iDDFWInitWeight;

// Every entry goes through AppendCandidate: the entries of one pick number at
// most the literal occurrences of the false clauses, and the list holds one
// entry per literal occurrence, so no instance overflows it.
void PickPAWS() {
    iNumCandidates = 0;
    iFlipCandidate = 0;
    if (iNumVarsInFalseList == 0) return;
    int32_t best = INT32_MAX;
    for (uint32_t j = 0; j < iNumVarsInFalseList; j++) {
        uint32_t v = aVarInFalseList[j];
        int32_t s = int32_t(aBreakPenaltyINT[v] - aMakePenaltyINT[v]);
        if (s > best) continue;
        if (s < best) {
            iNumCandidates = 0;
            best = s;
        }
        for (uint32_t k = 0; k < aMakeCount[v]; k++) AppendCandidate(v);
    }
    if (best < 0 || (best == 0 && RandomProb(iPAWSFlatMove))) {
        iFlipCandidate = iNumCandidates > 1 ? aCandidateList[RandomInt(iNumCandidates)] : aCandidateList[0];
    }
}

void ScalePAWS() {
    iTotalPenaltyINT += iNumFalse;
    for (uint32_t k = 0; k < iNumFalse; k++) {
        uint32_t c = aFalseList[k];
        aClausePenaltyINT[c]++;
        if (aClausePenaltyINT[c] == 2) {
            aPenClauseListPos[c] = iNumPenClauseList;
            aPenClauseList[iNumPenClauseList++] = c;
        }
        for (uint32_t j = 0; j < aClauseLen[c]; j++) aMakePenaltyINT[GetVar(pClauseLits[c][j])]++;
    }
}

// Walks the list from its end, so that the entry moved into a leaving
// clause's place has already been visited and every clause is lowered once.
void SmoothPAWS() {
    iTotalPenaltyINT -= iNumPenClauseList;
    for (uint32_t k = iNumPenClauseList; k-- > 0;) {
        uint32_t c = aPenClauseList[k];
        aClausePenaltyINT[c]--;
        if (aClausePenaltyINT[c] == 1) {
            uint32_t last = aPenClauseList[--iNumPenClauseList];
            aPenClauseList[k] = last;
            aPenClauseListPos[last] = k;
        }
        if (aNumTrueLit[c] == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) aMakePenaltyINT[GetVar(pClauseLits[c][j])]--;
        } else if (aNumTrueLit[c] == 1) {
            aBreakPenaltyINT[aCritSat[c]]--;
        }
    }
}

void PostFlipPAWS() {
    if (iFlipCandidate != 0) return;
    ScalePAWS();
    if (++iPawsSmoothCounter > iPAWSMaxInc) {
        SmoothPAWS();
        iPawsSmoothCounter = 0;
    }
}

void CreatePenClauseList() {
    aPenClauseList = AllocateArray<uint32_t>(iNumClauses, HeapSearchData);
    aPenClauseListPos = AllocateArray<uint32_t>(iNumClauses, HeapSearchData);
}

void InitPenClauseList() {
    iNumPenClauseList = 0;
    iPawsSmoothCounter = 0;
}

// An initial weight of 0 would let a donor at penalty 0 give weight away.
void SetupDDFW() {
    if (iDDFWInitWeight == 0) HelpBadParm("-winit");
    iInitPenaltyINT = iDDFWInitWeight;
}

namespace {

bool IsDonor(uint32_t d) { return aNumTrueLit[d] > 0 && aClausePenaltyINT[d] >= iDDFWInitWeight; }

// A satisfied clause sharing a literal with c, of the largest penalty of at
// least the initial weight (the last met among equals); 0 with found false.
uint32_t NeighbourDonor(uint32_t c, bool* found) {
    uint32_t best = iDDFWInitWeight, donor = 0;
    *found = false;
    for (uint32_t j = 0; j < aClauseLen[c]; j++) {
        uint32_t lit = pClauseLits[c][j];
        for (uint32_t k = 0; k < aNumLitOcc[lit]; k++) {
            uint32_t d = pLitClause[lit][k];
            if (aNumTrueLit[d] > 0 && aClausePenaltyINT[d] >= best) {
                best = aClausePenaltyINT[d];
                donor = d;
                *found = true;
            }
        }
    }
    return donor;
}

}  // namespace

// The random donor search draws until a donor comes up; when no clause could
// be one, the false clause gets no weight this time (and nothing is drawn).
void DistributeDDFW() {
    if (iFlipCandidate != 0) return;
    for (uint32_t k = 0; k < iNumFalse; k++) {
        uint32_t c = aFalseList[k];
        bool found;
        uint32_t donor = NeighbourDonor(c, &found);
        if (!(found && RandomProb(iDDFW_TL))) {
            bool any = false;
            for (uint32_t d = 0; d < iNumClauses && !any; d++) any = IsDonor(d);
            if (!any) continue;
            do {
                donor = RandomInt(iNumClauses);
            } while (!IsDonor(donor));
        }
        uint32_t t = aClausePenaltyINT[donor] > iDDFWInitWeight ? 2 : 1;
        t = std::min(t, aClausePenaltyINT[donor]);
        aClausePenaltyINT[c] += t;
        aClausePenaltyINT[donor] -= t;
        for (uint32_t j = 0; j < aClauseLen[c]; j++) aMakePenaltyINT[GetVar(pClauseLits[c][j])] += t;
        if (aNumTrueLit[donor] == 1) aBreakPenaltyINT[aCritSat[donor]] -= t;
    }
}

namespace {

void AddFlatMove(typeALGORITHM* alg) {
    AddParmProbability(&alg->parmList, "-pflat", "flat move probabilty [default %s]",
                       "when a local minimum is encountered,~take a 'flat' (sideways) step with probability PR", "",
                       iPAWSFlatMove, 0.15);
}

}  // namespace

void AddPAWS() {
    typeALGORITHM* alg =
        CreateAlgorithm("paws", "", false, "PAWS: Pure Additive Weighting Scheme", "[AAAI 04]", "PickPAWS,PostFlipPAWS",
                        "DefaultProcedures,Flip+MBPINT+FCL+VIF,PenClauseList", "default", "default");
    AddParmUInt(&alg->parmList, "-maxinc", "frequency of penalty reductions [default %s]",
                "reduce (smooth) all clause penalties by 1~after every INT increases", "", iPAWSMaxInc, 10);
    AddFlatMove(alg);
    CreateTrigger("PickPAWS", StagePickCandidate, PickPAWS, "", "");
    CreateTrigger("PostFlipPAWS", StagePostFlip, PostFlipPAWS, "", "");
    CreateTrigger("CreatePenClauseList", StageCreateStateInfo, CreatePenClauseList, "", "");
    CreateTrigger("InitPenClauseList", StageInitStateInfo, InitPenClauseList, "", "");
    CreateContainerTrigger("PenClauseList", "CreatePenClauseList,InitPenClauseList");
}

void AddDDFW() {
    typeALGORITHM* alg = CreateAlgorithm("ddfw", "", false, "DDFW: Divide and Distribute Fixed Weights", "[CP 05]",
                                         "PickPAWS,DistributeDDFW,SetupDDFW", "DefaultProcedures,Flip+MBPINT+FCL+VIF",
                                         "default", "default");
    AddFlatMove(alg);
    AddParmProbability(&alg->parmList, "-tl", "deterministically select neighbour [default %s]",
                       "select a random neighbour to distribute weight from with~probability (1-PR)", "", iDDFW_TL,
                       0.99);
    AddParmUInt(&alg->parmList, "-winit", "initial clause weights [default %s]", "", "", iDDFWInitWeight, 8);
    CreateTrigger("DistributeDDFW", StagePostFlip, DistributeDDFW, "", "");
    CreateTrigger("SetupDDFW", StageBeforeRuns, SetupDDFW, "", "");
}

}  // namespace ubcsat

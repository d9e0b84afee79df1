// The WalkSAT family: break values from the occurrence lists, the uniform and
// weighted clause choices, the minimum-break candidates, the SKC and tabu
// picks (counted and weighted) and their registrations.
#include "engines/ubcsat/ubcsat-walksat.hh"

#include <algorithm>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-columns.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// Steps a flipped variable stays tabu, set by -tabu (default 10).
uint32_t iTabuTenure;
// Least break weight of the last weighted pick. It is INT64_MAX when no clause was examined.
int64_t iBestScoreWeight;
// Clause drawn by the last tabu pick; PickWalkSatTabuNoNull falls back to it.
uint32_t iWalkSATTabuClause;
// Steps since the flipped variable last changed, read by the agemean column.
uint64_t iCurVarAge;

// lit lies in a false clause, so its negation (lit ^ 1) is true now. A clause holding the negation
// with exactly one true literal depends on it alone and would go false. For example, true counts
// 1, 2, 1, 3 give 2.
uint32_t BreakCount(uint32_t lit) {
    uint32_t neg = lit ^ 1, count = 0;
    for (uint32_t j = 0; j < aNumLitOcc[neg]; j++) {
        if (aNumTrueLit[pLitClause[neg][j]] == 1) count++;
    }
    return count;
}

uint64_t BreakWeight(uint32_t lit) {
    uint32_t neg = lit ^ 1;
    uint64_t weight = 0;
    for (uint32_t j = 0; j < aNumLitOcc[neg]; j++) {
        uint32_t c = pLitClause[neg][j];
        if (aNumTrueLit[c] == 1) weight += aClauseWeight[c];
    }
    return weight;
}

// Requires at least one false clause.
uint32_t PickClauseUniform() { return aFalseList[RandomInt(iNumFalse)]; }

// Roulette over the false clauses. With weights 2, 5, 3 and a target of 6.1, the running sums 2
// and 7 select the second clause. The last clause is the fallback when rounding leaves the target
// at or above the total.
uint32_t PickClauseWCS() {
    double target = RandomFloat() * double(iSumFalseWeight);
    double sum = 0.0;
    for (uint32_t k = 0; k < iNumFalse; k++) {
        sum += double(aClauseWeight[aFalseList[k]]);
        if (target < sum) return aFalseList[k];
    }
    return aFalseList[iNumFalse - 1];
}

uint32_t RandomWalkVar() {
    if (iNumFalse == 0) return 0;
    uint32_t c = PickClauseUniform();
    return GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]);
}

// The strict comparison keeps the earliest literal's variable on equal ages.
uint32_t OldestVarOfClause(uint32_t c) {
    uint32_t oldest = GetVar(pClauseLits[c][0]);
    for (uint32_t j = 1; j < aClauseLen[c]; j++) {
        uint32_t v = GetVar(pClauseLits[c][j]);
        if (aVarLastChange[v] < aVarLastChange[oldest]) oldest = v;
    }
    return oldest;
}

namespace {

// Collects the variables of the clause's literals with the least break value
// (skipping those refused); returns that value.
template <typename B, typename Allowed>
B MinBreakCandidates(uint32_t c, B start, B (*brk)(uint32_t), Allowed allowed) {
    // start is a ceiling that is itself accepted. For example, counts start at iNumClauses, so a
    // literal breaking that many clauses is still collected. A strictly lower value empties the
    // list before appending.
    B best = start;
    iNumCandidates = 0;
    for (uint32_t j = 0; j < aClauseLen[c]; j++) {
        uint32_t lit = pClauseLits[c][j];
        B b = brk(lit);
        if (!allowed(GetVar(lit), b)) continue;
        if (b < best) {
            best = b;
            iNumCandidates = 0;
            AppendCandidate(GetVar(lit));
        } else if (b == best) {
            AppendCandidate(GetVar(lit));
        }
    }
    return best;
}

// An empty list yields variable 0, a null flip. A single candidate skips the random draw.
uint32_t ChooseCandidate() {
    if (iNumCandidates == 0) return 0;
    return iNumCandidates > 1 ? aCandidateList[RandomInt(iNumCandidates)] : aCandidateList[0];
}

int64_t SignedBreakWeight(uint32_t lit) { return int64_t(BreakWeight(lit)); }

int64_t CountAsSigned(uint32_t lit) { return int64_t(BreakCount(lit)); }

bool AnyVar(uint32_t, int64_t) { return true; }

// The step from which on a change makes a variable tabu.
uint64_t TabuThreshold() {
    if (iStep > iTabuTenure) return std::max<uint64_t>(iStep - iTabuTenure, iVarLastChangeReset);
    return 1;
}

template <bool W>
void PickWalkSatSKCWith() {
    // Set before the early return, so a step without false clauses leaves no stale weight.
    if constexpr (W) iBestScoreWeight = INT64_MAX;
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    uint32_t c = W ? PickClauseWCS() : PickClauseUniform();
    int64_t best;
    if constexpr (W) {
        best = MinBreakCandidates<int64_t>(c, INT64_MAX, SignedBreakWeight, AnyVar);
        iBestScoreWeight = best;
        // With a positive break limit, when the false weight is already below it and even the best
        // flip breaks at least that much, the step is a null flip.
        if (iMaxBreakValue != 0 && iSumFalseWeight < iMaxBreakValue && uint64_t(best) >= iMaxBreakValue) {
            iFlipCandidate = 0;
            return;
        }
    } else {
        best = MinBreakCandidates<int64_t>(c, iNumClauses, CountAsSigned, AnyVar);
        iBestScore = int32_t(best);
    }
    // A zero-break candidate is always taken; only otherwise does the walk probability apply.
    if (best > 0 && RandomProb(iWp)) {
        iFlipCandidate = GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]);
    } else {
        iFlipCandidate = ChooseCandidate();
    }
}

template <bool W>
void PickWalkSatTabuWith() {
    uint64_t threshold = TabuThreshold();
    uint32_t c = W ? PickClauseWCS() : PickClauseUniform();
    iWalkSATTabuClause = c;
    // Zero-break variables pass even when tabu. If every literal is refused, no candidate remains
    // and the step is a null flip.
    auto allowed = [threshold](uint32_t v, int64_t b) { return b == 0 || aVarLastChange[v] < threshold; };
    if constexpr (W) {
        iBestScoreWeight = MinBreakCandidates<int64_t>(c, INT64_MAX, SignedBreakWeight, allowed);
    } else {
        iBestScore = int32_t(MinBreakCandidates<int64_t>(c, iNumClauses, CountAsSigned, allowed));
    }
    iFlipCandidate = ChooseCandidate();
}

const char* const kWalkText = "with probability PR, select a random variable from a~randomly selected unsat clause";

}  // namespace

// A clause without literals offers no candidate: the step is a null flip.
void PickWalkSatSKC() { PickWalkSatSKCWith<false>(); }

void PickWalkSatSKCW() { PickWalkSatSKCWith<true>(); }

void PickWalkSatTabu() { PickWalkSatTabuWith<false>(); }

void PickWalkSatTabuW() { PickWalkSatTabuWith<true>(); }

// Replaces a null flip with a random literal of the same clause, so every step flips a variable.
void PickWalkSatTabuNoNull() {
    PickWalkSatTabu();
    if (iFlipCandidate == 0) {
        uint32_t c = iWalkSATTabuClause;
        iFlipCandidate = GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]);
    }
}

// Before the flip records its step: a null flip measures variable 0.
void UpdateCurVarAge() { iCurVarAge = iStep - aVarLastChange[iFlipCandidate]; }

void AddWalkSat() {
    typeALGORITHM* alg = CreateAlgorithm("walksat", "", false, "WALKSAT: Original WalkSAT algorithm (SKC variant)",
                                         "[AAAI 94]", "PickWalkSatSKC", "DefaultProcedures,Flip+FalseClauseList",
                                         "default", "default");
    AddParmProbability(&alg->parmList, "-wp", "walk probability [default %s]", kWalkText, "", iWp, 0.5);
    CreateTrigger("PickWalkSatSKC", StagePickCandidate, PickWalkSatSKC, "", "");
}

void AddWalkSatTabu() {
    typeALGORITHM* alg = CreateAlgorithm("walksat-tabu", "", false, "WALKSAT-TABU: WalkSAT with TABU search",
                                         "[AAAI 97]", "PickWalkSatTabu",
                                         "DefaultProcedures,Flip+FalseClauseList,VarLastChange", "default", "default");
    AddParmUInt(&alg->parmList, "-tabu", "tabu tenure [default %s]",
                "variables flipped within the last INT steps are tabu", "", iTabuTenure, 10);
    CreateTrigger("PickWalkSatTabu", StagePickCandidate, PickWalkSatTabu, "", "");
}

// Takes the data triggers and the -tabu parameter from walksat-tabu. It adds the agemean column to
// the default output.
void AddWalkSatTabuNoNull() {
    typeALGORITHM* alg = CreateAlgorithm("walksat-tabu", "nonull", false,
                                         "WALKSAT-TABU-NoNull: WALKSAT-TABU without null flips", "[AAAI 97]",
                                         "PickWalkSatTabuNoNull", "", "default,agemean", "default");
    InheritDataTriggers(alg, "walksat-tabu", "", false);
    CopyParameters(alg, "walksat-tabu", "", false);
    CreateTrigger("PickWalkSatTabuNoNull", StagePickCandidate, PickWalkSatTabuNoNull, "", "");
}

// The column averages the flip age over the steps of a run. The statistic summarizes it across
// runs by mean, cv, median, min and max.
void AddAgeStat() {
    AddColumnUBigInt("agemean", "Mean age of variables when flipped", "   Mean", " Age of", "   Vars", "%7.1f",
                     &iCurVarAge, "UpdateCurVarAge", ColMean);
    AddStatCol("agemean", "MeanAge", "mean+cv+median+min+max", false);
    CreateTrigger("UpdateCurVarAge", StagePreFlip, UpdateCurVarAge, "VarLastChange", "");
}

// Each weighted registration copies its parameters from the unweighted one of the same name.
void AddWalkSatWeighted() {
    typeALGORITHM* alg = CreateAlgorithm(
        "walksat", "", true, "WALKSAT: Original WalkSAT algorithm (SKC variant) (weighted)", "[AAAI 94]",
        "PickWalkSatSKCW", "DefaultProceduresW,Flip+FalseClauseListW", "default_w", "default");
    CopyParameters(alg, "walksat", "", false);
    CreateTrigger("PickWalkSatSKCW", StagePickCandidate, PickWalkSatSKCW, "", "");

    alg = CreateAlgorithm("walksat-tabu", "", true, "WALKSAT-TABU: WalkSAT with TABU search (weighted)", "[AAAI 97]",
                          "PickWalkSatTabuW", "DefaultProceduresW,Flip+FalseClauseListW,VarLastChange", "default_w",
                          "default");
    CopyParameters(alg, "walksat-tabu", "", false);
    CreateTrigger("PickWalkSatTabuW", StagePickCandidate, PickWalkSatTabuW, "", "");
}

}  // namespace ubcsat

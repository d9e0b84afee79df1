// VW1, VW2 and VW2 with redrawn settings: a false clause drawn uniformly, its
// literals' break counts, and ties (or near ties) decided by the flip counts
// or the smoothed variable weights.
#include "engines/ubcsat/ubcsat-vw.hh"

#include <algorithm>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"

namespace ubcsat {

// Per-variable weights indexed by variable number 1 .. iNumVars.
double* aVW2Weights;
// Mean of the weights over iNumVars variables, kept up to date incrementally by UpdateVW2Weights.
double fVW2WeightMean;
double fVW2Smooth;
double fVW2WeightFactor;
uint32_t iMaxExpProbability;
uint64_t iNextVW2AutoAdjustStep;
double fVW2AutoAdjustInterval;
// Smoothing values UpdateVW2Auto draws from, each equally likely. The float literals make the
// stored values float-rounded.
const double VW2AutoSmooth[7] = {double(0.2f),     double(0.02f),     double(0.002f), double(0.0002f),
                                 double(0.00002f), double(0.000002f), 0.0};

namespace {

// Replaces the candidate list with v alone.
void OnlyCandidate(uint32_t v) {
    iNumCandidates = 0;
    AppendCandidate(v);
}

// The walk (when nothing is break-free) or the choice among the candidates.
void WalkOrChoose(uint32_t c) {
    // A positive iBestScore means no break-free literal was found; only then, with probability
    // iWp, a random literal of the clause is flipped. Otherwise the pick is uniform among the
    // candidates. An empty clause or an empty list gives 0, meaning no flip.
    if (aClauseLen[c] == 0) {
        iFlipCandidate = 0;
    } else if (iBestScore > 0 && RandomProb(iWp)) {
        iFlipCandidate = GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]);
    } else if (iNumCandidates == 0) {
        iFlipCandidate = 0;
    } else {
        iFlipCandidate = iNumCandidates > 1 ? aCandidateList[RandomInt(iNumCandidates)] : aCandidateList[0];
    }
}

}  // namespace

// iBestScore starts at iNumClauses as an upper bound, and the lowest break count wins. All
// break-free literals are kept; ties at a positive break go to the fewest flips. For breaks 2,1,1
// with flip counts 5,7,3, the candidate becomes v1, then v2 (ref 7), then v3 alone.
void PickVW1() {
    iNumCandidates = 0;
    iBestScore = int32_t(iNumClauses);
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    uint32_t c = PickClauseUniform();
    uint64_t reference = 0;
    for (uint32_t j = 0; j < aClauseLen[c]; j++) {
        uint32_t v = GetVar(pClauseLits[c][j]);
        int32_t b = int32_t(BreakCount(pClauseLits[c][j]));
        if (b < iBestScore) {
            OnlyCandidate(v);
            iBestScore = b;
            reference = aFlipCounts[v];
        } else if (b == iBestScore) {
            if (iBestScore == 0) {
                AppendCandidate(v);
            } else if (aFlipCounts[v] < reference) {
                OnlyCandidate(v);
                reference = aFlipCounts[v];
            } else if (aFlipCounts[v] == reference) {
                AppendCandidate(v);
            }
        }
    }
    WalkOrChoose(c);
}

// Every break-free literal is kept, and once one is found iBestScore is 0, so later breaking
// literals are skipped. If none is found, iBestScore stays iNumClauses, which lets WalkOrChoose
// walk.
void PickVW2() {
    iNumCandidates = 0;
    iBestScore = int32_t(iNumClauses);
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    uint32_t c = PickClauseUniform();
    double lowest = 1e300;
    for (uint32_t j = 0; j < aClauseLen[c]; j++) {
        uint32_t v = GetVar(pClauseLits[c][j]);
        uint32_t b = BreakCount(pClauseLits[c][j]);
        if (b == 0) {
            if (iBestScore < 1) {
                AppendCandidate(v);
            } else {
                iBestScore = 0;
                OnlyCandidate(v);
            }
        } else if (iBestScore > 0) {
            // Break count shifted by how far the weight is from the mean; for example b = 2,
            // weight 10, mean 4 and factor 0.01 give 2.06. Exact ties are kept.
            double score = double(b) + (aVW2Weights[v] - fVW2WeightMean) * fVW2WeightFactor;
            if (score < lowest) {
                lowest = score;
                OnlyCandidate(v);
            } else if (score == lowest) {
                AppendCandidate(v);
            }
        }
    }
    WalkOrChoose(c);
}

// Sized iNumVars + 1 so the array is indexed by variable number.
void CreateVW2Weights() { aVW2Weights = AllocateArray<double>(uint64_t(iNumVars) + 1, HeapSearchData); }

void InitVW2Weights() {
    std::fill_n(aVW2Weights, uint64_t(iNumVars) + 1, 0.0);
    fVW2WeightMean = 0.0;
}

// Must run after iFlipCandidate is chosen. With s = 0.01, step 100 and old 0 the new weight is 1 +
// 0.99 = 1.99, and the mean rises by 1.99 / iNumVars. With s = 0 the weight just grows by one per
// flip.
void UpdateVW2Weights() {
    double& w = aVW2Weights[iFlipCandidate];
    double old = w;
    w = fVW2Smooth * double(iStep) + (1.0 - fVW2Smooth) * (1.0 + old);
    fVW2WeightMean += (w - old) / double(iNumVars);
}

// Starting settings for the auto variant; the first redraw happens once iStep passes 1000.
void InitVW2Auto() {
    iMaxExpProbability = 1;
    iNextVW2AutoAdjustStep = 1000;
    fVW2Smooth = double(0.1f);
    fVW2AutoAdjustInterval = 1000.0;
}

// Redraws the exponent cap (1 .. 6) and the smoothing value. The interval grows by about 1.1 per
// redraw: 1000, then 1100, then 1210.
void UpdateVW2Auto() {
    if (iStep <= iNextVW2AutoAdjustStep) return;
    iMaxExpProbability = RandomInt(6) + 1;
    fVW2Smooth = VW2AutoSmooth[RandomInt(7)];
    fVW2AutoAdjustInterval *= double(1.1f);
    iNextVW2AutoAdjustStep = iStep + uint64_t(fVW2AutoAdjustInterval);
}

// Always true for d < 0; otherwise true when RandomInt(2^e) is 0, with e = min(d,
// iMaxExpProbability) and at most 31 so the shift stays in range. For example d = 5 with a cap of
// 2 tests RandomInt(4) == 0.
bool BoundedExpProbability(int64_t d) {
    if (d < 0) return true;
    uint64_t e = std::min<uint64_t>(uint64_t(d), iMaxExpProbability);
    return RandomInt(uint32_t(1) << std::min<uint64_t>(e, 31)) == 0;
}

// Sets iFlipCandidate directly, with no candidate list and no walk step. iBestScore ends as the
// smallest break count seen, or 0.
void PickVW2Auto() {
    iNumCandidates = 0;
    iBestScore = int32_t(iNumClauses);
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    uint32_t c = PickClauseUniform();
    uint32_t len = aClauseLen[c];
    if (len == 0) {
        iFlipCandidate = 0;
        return;
    }
    // The scan starts at a random offset and wraps around, so the first break-free literal
    // reached, which wins at once, varies between calls.
    uint32_t start = RandomInt(len);
    uint32_t chosen = 0, chosenbreak = iNumClauses;
    double chosenweight = 1e300;
    for (uint32_t j = 0; j < len; j++) {
        uint32_t lit = pClauseLits[c][(start + j) % len];
        uint32_t v = GetVar(lit);
        uint32_t k = BreakCount(lit);
        if (k == 0) {
            chosen = v;
            iBestScore = 0;
            break;
        }
        iBestScore = std::min(iBestScore, int32_t(k));
        // A lower weight may also win despite a higher break; for example current break 1,
        // candidate break 3 with a cap of 1 gives d = 2, e = 1, and RandomInt(2) == 0.
        if (k < chosenbreak ||
            (aVW2Weights[v] < chosenweight && BoundedExpProbability(int64_t(k) - int64_t(chosenbreak)))) {
            chosen = v;
            chosenbreak = k;
            chosenweight = aVW2Weights[v];
        }
    }
    iFlipCandidate = chosen;
}

// Registers three algorithms. vw2 copies vw1's parameters, -wp included, before adding -s and -c.
// The VW2Weights container groups creation, initialisation and update of the weights, and the auto
// variant reuses it, so its weights use the fVW2Smooth that InitVW2Auto and UpdateVW2Auto set.
void AddVW() {
    typeALGORITHM* alg = CreateAlgorithm("vw1", "", false, "VW1: Variable Weighting Scheme One", "[SAT 05]", "PickVW1",
                                         "DefaultProcedures,Flip+FalseClauseList,FlipCounts", "default", "default");
    AddParmProbability(&alg->parmList, "-wp", "walk probability [default %s]",
                       "with probability PR, select a random variable from a~randomly selected unsat clause", "", iWp,
                       0.5);
    CreateTrigger("PickVW1", StagePickCandidate, PickVW1, "", "");

    alg = CreateAlgorithm("vw2", "", false, "VW2: Variable Weighting Scheme Two", "[SAT 05]", "PickVW2",
                          "DefaultProcedures,Flip+FalseClauseList,VW2Weights", "default", "default");
    CopyParameters(alg, "vw1", "", false);
    AddParmFloat(&alg->parmList, "-s", "VW2 smoothing factor [default %s]",
                 "paramater to adjust variable weight smoothing~s = 0 is equivalent to VW1~s = 1 is more HWSAT-like",
                 "", fVW2Smooth, 0.01);
    AddParmFloat(&alg->parmList, "-c", "VW2 weighting factor [default %s]",
                 "paramater to adjust variable weight scoring~c = 0 is equivalent to WalkSAT/SKC", "",
                 fVW2WeightFactor, 0.01);
    CreateTrigger("PickVW2", StagePickCandidate, PickVW2, "", "");
    CreateTrigger("CreateVW2Weights", StageCreateStateInfo, CreateVW2Weights, "", "");
    CreateTrigger("InitVW2Weights", StageInitStateInfo, InitVW2Weights, "", "");
    CreateTrigger("UpdateVW2Weights", StageUpdateStateInfo, UpdateVW2Weights, "", "");
    CreateContainerTrigger("VW2Weights", "InitVW2Weights,CreateVW2Weights,UpdateVW2Weights");

    // This variant registers no parameters of its own here; its settings come from InitVW2Auto and
    // UpdateVW2Auto.
    CreateAlgorithm("vw2", "2005", false, "VW2/2005: VW2 with randomized parameter settings", "[SAT 05]",
                    "PickVW2Auto,InitVW2Auto,UpdateVW2Auto", "DefaultProcedures,Flip+FalseClauseList,VW2Weights",
                    "default", "default");
    CreateTrigger("PickVW2Auto", StagePickCandidate, PickVW2Auto, "", "");
    CreateTrigger("InitVW2Auto", StageInitStateInfo, InitVW2Auto, "", "");
    CreateTrigger("UpdateVW2Auto", StageUpdateStateInfo, UpdateVW2Auto, "", "");
}

}  // namespace ubcsat

// Scaling and probabilistic smoothing (SAPS, RSAPS, SAPS/NR and the weighted
// "winit" and "wsmooth" variants): picks on the penalised score, scaling of
// the false clauses at a local minimum, smoothing and renormalisation.
#include "engines/ubcsat/ubcsat-saps.hh"

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-novelty.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-penalties.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// Factor by which the penalties of false clauses are multiplied at a local minimum.
double fAlpha;
// Smoothing factor: a smoothing step adds (1 - fRho) times the mean penalty to every clause.
double fRho;
// Smoothing probability, kept as an integer-coded probability.
uint32_t iPs;
// Penalised score that a pick must beat; a best score at or above it is treated as a local
// minimum.
double fPenaltyImprove;
// RSAPS's own smoothing probability, which starts at iPs and is adapted during the run.
uint32_t iRPs;

namespace {

// Collects the variables of the var-in-false list with the least penalised
// score (break minus make penalty) in list order; returns that score.
double BestPenaltyCandidates() {
    // The start of 1e300 lets the first variable always set the best; a negative score means the
    // flip lowers the total penalty of false clauses.
    iNumCandidates = 0;
    double best = 1e300;
    for (uint32_t j = 0; j < iNumVarsInFalseList; j++) {
        uint32_t v = aVarInFalseList[j];
        double s = aBreakPenaltyFL[v] - aMakePenaltyFL[v];
        if (s < best) {
            iNumCandidates = 0;
            best = s;
            AppendCandidate(v);
        } else if (s == best) {
            AppendCandidate(v);
        }
    }
    return best;
}

// Moves clause c's penalty to p, keeping the make and break penalties.
void SetPenalty(uint32_t c, double p) {
    // A false clause adds the change d to the make penalty of each of its literals' variables, and
    // a clause with one true literal adds it to the break penalty of its critical variable;
    // clauses with two or more true literals touch neither. Example: penalty 2 set to 0.5 gives d
    // = -1.5.
    double d = p - aClausePenaltyFL[c];
    aClausePenaltyFL[c] = p;
    if (aNumTrueLit[c] == 0) {
        for (uint32_t j = 0; j < aClauseLen[c]; j++) aMakePenaltyFL[GetVar(pClauseLits[c][j])] += d;
    } else if (aNumTrueLit[c] == 1) {
        aBreakPenaltyFL[aCritSat[c]] += d;
    }
}

// Defaults are the single-precision constants widened to double, so, for example, kSingleAlpha is
// the float nearest 1.3, not 1.3 itself.
const double kSingleAlpha = double(1.3f);
const double kSingleRho = double(0.8f);
const double kSingleThresh = double(-0.1f);
const double kRSAPSFactor = double(0.1f);

}  // namespace

// With the default threshold of -0.1, no flip lowering the penalty by more than 0.1 means a local
// minimum: with probability iWp a random variable is flipped, otherwise candidate 0 makes a null
// flip, which is what starts scaling in the PostFlip procedures. Otherwise one of the tied best
// candidates is drawn at random.
void PickSAPS() {
    double best = BestPenaltyCandidates();
    if (best >= fPenaltyImprove) {
        iFlipCandidate = RandomProb(iWp) ? RandomInt(iNumVars) + 1 : 0;
        return;
    }
    iFlipCandidate = iNumCandidates > 1 ? aCandidateList[RandomInt(iNumCandidates)] : aCandidateList[0];
}

void PickSAPSNR() {
    double best = BestPenaltyCandidates();
    // The derandomised pick takes the first tied candidate in list order and has no random walk;
    // at a local minimum it always makes a null flip.
    iFlipCandidate = best < fPenaltyImprove ? aCandidateList[0] : 0;
}

void ScaleSAPS() {
    // Every clause in aFalseList is multiplied by fAlpha; only make penalties change, since a
    // false clause has no critical variable whose break penalty could count it.
    for (uint32_t k = 0; k < iNumFalse; k++) {
        uint32_t c = aFalseList[k];
        double old = aClausePenaltyFL[c];
        double now = fAlpha * old;
        aClausePenaltyFL[c] = now;
        for (uint32_t j = 0; j < aClauseLen[c]; j++) aMakePenaltyFL[GetVar(pClauseLits[c][j])] += now - old;
        fTotalPenaltyFL += now - old;
    }
}

void SmoothSAPS() {
    // Adds the same amount to every clause, d = (1 - fRho) times the mean penalty. Example: fRho
    // 0.8, total 200 over 100 clauses gives d = 0.4; each variable's make and break penalties rise
    // by d for each clause it makes or breaks.
    double d = (1.0 - fRho) * fTotalPenaltyFL / double(iNumClauses);
    for (uint32_t c = 0; c < iNumClauses; c++) aClausePenaltyFL[c] += d;
    fBasePenaltyFL += d;
    fTotalPenaltyFL += double(iNumClauses) * d;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        aMakePenaltyFL[v] += double(aMakeCount[v]) * d;
        aBreakPenaltyFL[v] += double(aBreakCount[v]) * d;
    }
}

void AdjustPenalties() {
    bool large = false;
    // Rescaling happens only when some false clause's penalty exceeds 1000.
    for (uint32_t k = 0; k < iNumFalse && !large; k++) large = aClausePenaltyFL[aFalseList[k]] > 1000.0;
    if (!large) return;
    fTotalPenaltyFL = 0.0;
    // Divides the base, and through SetPenalty every clause penalty and the make and break
    // penalties, by 1000, then rebuilds the total from the new penalties.
    fBasePenaltyFL /= 1000.0;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        SetPenalty(c, aClausePenaltyFL[c] / 1000.0);
        fTotalPenaltyFL += aClausePenaltyFL[c];
    }
}

void PostFlipSAPS() {
    // Penalties change only after a null flip, that is at a local minimum without a walk step;
    // smoothing comes first, then rescaling, then scaling of the false clauses.
    if (iFlipCandidate != 0) return;
    if (RandomProb(iPs)) SmoothSAPS();
    AdjustPenalties();
    ScaleSAPS();
}

void PostFlipSAPSNR() {
    if (iFlipCandidate != 0) return;
    // Smooths on every 1/iPs-th null flip by the iNumNullFlips count, e.g. iPs 0.05 smooths on
    // every 20th; iPs 0 never smooths. The count comes from the NullFlips trigger listed for this
    // procedure.
    if (iPs != 0 && iNumNullFlips % ProbToInvInt(iPs) == 0) SmoothSAPS();
    AdjustPenalties();
    ScaleSAPS();
}

void InitRSAPS() {
    iLastAdaptStep = 0;
    iLastAdaptNumFalse = iNumFalse;
    // The adapted probability starts each run at the -ps value.
    iRPs = iPs;
}

void RSAPSAdaptSmooth() {
    double p = ProbToFloat(iRPs);
    // If more than iNumClauses/6 steps have passed since the last adaptation, the probability is
    // cut to a tenth; otherwise, if the false count fell since then, it rises by a fifth of the
    // gap to 1, e.g. 0.05 becomes 0.05 + 0.95 * 0.2 = 0.24.
    if (iStep - iLastAdaptStep > iNumClauses / 6) {
        iRPs = FloatToProb(p * kRSAPSFactor);
    } else if (iNumFalse < iLastAdaptNumFalse) {
        iRPs = FloatToProb(p + (1.0 - p) * 2.0 * kRSAPSFactor);
    } else {
        return;
    }
    iLastAdaptStep = iStep;
    iLastAdaptNumFalse = iNumFalse;
}

void PostFlipRSAPS() {
    // A smoothing step sets iRPs to 0, so no further smoothing happens until the adaptation below
    // raises it; the adaptation runs on every step, null flip or not.
    if (iFlipCandidate == 0) {
        if (RandomProb(iRPs)) {
            SmoothSAPS();
            iRPs = 0;
        }
        AdjustPenalties();
        ScaleSAPS();
    }
    RSAPSAdaptSmooth();
}

void PostFlipSAPSWSmooth() {
    // This variant smooths toward the clause weights and never calls AdjustPenalties.
    if (iFlipCandidate != 0) return;
    if (RandomProb(iPs)) SmoothSAPSWSmooth();
    ScaleSAPS();
}

void SmoothSAPSWSmooth() {
    // Each penalty becomes fRho times itself plus (1 - fRho) times the clause weight, e.g. fRho
    // 0.8, penalty 10 and weight 5 give 9; the total is rebuilt from the new values.
    fTotalPenaltyFL = 0.0;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        SetPenalty(c, (1.0 - fRho) * double(aClauseWeight[c]) + fRho * aClausePenaltyFL[c]);
        fTotalPenaltyFL += aClausePenaltyFL[c];
    }
}

namespace {

void AddAlphaRho(typeALGORITHM* alg) {
    AddParmFloat(&alg->parmList, "-alpha", "scaling parameter alpha [default %s]",
                 "when a local minimum is encountered,~multiply all unsatisfied cluase penalties by FL", "", fAlpha,
                 kSingleAlpha);
    AddParmFloat(&alg->parmList, "-rho", "smoothing parameter rho [default %s]",
                 "when smoothing occurs, smooth penalties by a factor of FL", "", fRho, kSingleRho);
}

void AddThreshold(typeALGORITHM* alg) {
    AddParmFloat(&alg->parmList, "-sapsthresh", "threshold for detecting local minima [default %s]",
                 "the algorithm considers a local minima to occur when no~improvement greater than FL is "
                 "possible~the default reflects the value used in SAPS 1.0",
                 "", fPenaltyImprove, kSingleThresh);
}

// Data dependencies: the unweighted list and the weighted one, which also starts each clause
// penalty from its weight.
const char* const kSAPSData = "DefaultProcedures,Flip+MBPFL+FCL+VIF";
const char* const kSAPSDataW = "DefaultProceduresW,InitClausePenaltyFLW,Flip+MBPFL+FCL+VIF+W";

}  // namespace

// Registers saps, rsaps, which copies all saps parameters, and sapsnr, whose -ps is a period
// rather than a probability.
void AddSAPS() {
    typeALGORITHM* alg = CreateAlgorithm("saps", "", false, "SAPS: Scaling And Probabilistic Smoothing", "[CP 02]",
                                         "PickSAPS,PostFlipSAPS", kSAPSData, "default", "default");
    AddAlphaRho(alg);
    AddParmProbability(&alg->parmList, "-ps", "smooth probabilty [default %s]",
                       "when a local minimum is encountered,~smooth penalties with probability PR", "", iPs, 0.05);
    AddParmProbability(&alg->parmList, "-wp", "walk probability [default %s]",
                       "when a local minimum is encountered,~flip a random variable with probability PR", "", iWp,
                       0.01);
    AddThreshold(alg);
    CreateTrigger("PickSAPS", StagePickCandidate, PickSAPS, "", "");
    CreateTrigger("PostFlipSAPS", StagePostFlip, PostFlipSAPS, "", "");

    alg = CreateAlgorithm("rsaps", "", false, "RSAPS: Reactive Scaling And Probabilistic Smoothing", "[CP 02]",
                          "PickSAPS,InitRSAPS,PostFlipRSAPS", kSAPSData, "default", "default");
    CopyParameters(alg, "saps", "", false);
    CreateTrigger("PostFlipRSAPS", StagePostFlip, PostFlipRSAPS, "", "");
    CreateTrigger("InitRSAPS", StagePostInit, InitRSAPS, "", "");

    alg = CreateAlgorithm("sapsnr", "", false, "SAPS/NR: De-randomized version of SAPS", "[SAIM 04]",
                          "PickSAPSNR,PostFlipSAPSNR", kSAPSData, "default", "default");
    AddAlphaRho(alg);
    AddParmProbability(&alg->parmList, "-ps", "smooth periodicity [default %s]",
                       "peridically smooth every 1/PR local minima", "", iPs, 0.05);
    AddThreshold(alg);
    CreateTrigger("PickSAPSNR", StagePickCandidate, PickSAPSNR, "", "");
    CreateTrigger("PostFlipSAPSNR", StagePostFlip, PostFlipSAPSNR, "NullFlips", "");
}

// Both weighted variants copy the unweighted saps parameters; "wsmooth" swaps in the smoothing
// toward the weights.
void AddSAPSWeighted() {
    typeALGORITHM* alg = CreateAlgorithm("saps", "winit", true, "SAPS: (weighted -- init to weights)", "[CP 02]",
                                         "PickSAPS,PostFlipSAPS", kSAPSDataW, "default_w", "default");
    CopyParameters(alg, "saps", "", false);
    alg = CreateAlgorithm("saps", "wsmooth", true, "SAPS: (weighted -- init and smooth to weights)", "[CP 02]",
                          "PickSAPS,PostFlipSAPSWSmooth", kSAPSDataW, "default_w", "default");
    CopyParameters(alg, "saps", "", false);
    CreateTrigger("PostFlipSAPSWSmooth", StagePostFlip, PostFlipSAPSWSmooth, "", "");
}

}  // namespace ubcsat

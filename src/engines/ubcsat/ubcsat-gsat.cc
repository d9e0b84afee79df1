// The GSAT family: the best-score scan over all variables, the GSAT, GWSAT,
// GSAT-TABU, HSAT, HWSAT, RGSAT and SAMD picks (counted and weighted), the
// SAMD last-change update and the registrations.
#include "engines/ubcsat/ubcsat-gsat.hh"

#include <algorithm>
#include <cstdint>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"

namespace ubcsat {

namespace {

// Lowest score first; ties are collected in the candidate list (through the
// checked append, which has room for one entry per variable). Returns the
// best score found.
template <typename Score, typename Skip>
int64_t BestScoreScan(int64_t start, Score score, Skip skip) {
    // The scan rebuilds the candidate list from empty on every call, so nothing from an earlier
    // step survives. Worked example with start 10 and scores v1=3, v2=-1, v3=-1, v4=2: v1 gives
    // best 3 and list [1], v2 resets to [2], v3 ties and gives [2,3], v4 is ignored, and -1 is
    // returned.
    iNumCandidates = 0;
    int64_t best = start;
    // Variables are numbered 1 to iNumVars inclusive. That leaves 0 free to stand for "no flip" in
    // ChooseScanned and the walk helpers.
    for (uint32_t v = 1; v <= iNumVars; v++) {
        // A skipped variable never enters the list and never lowers the best. If every variable is
        // skipped, the list stays empty and the start value comes back unchanged.
        if (skip(v)) continue;
        int64_t s = score(v);
        if (s < best) {
            best = s;
            // A strictly lower score throws away the earlier ties before the new variable is
            // added.
            iNumCandidates = 0;
            AppendCandidate(v);
        } else if (s == best) {
            AppendCandidate(v);
        }
    }
    return best;
}

// Lowest score, ties broken towards the least recently flipped variable.
template <typename Score>
int64_t OldestBestScan(int64_t start, Score score) {
    // Invariant: all entries in the list share the same score and the same aVarLastChange. That is
    // why the tie test only compares against entry 0.
    iNumCandidates = 0;
    int64_t best = start;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        int64_t s = score(v);
        if (s < best) {
            best = s;
            iNumCandidates = 0;
            AppendCandidate(v);
        } else if (s == best) {
            // An empty list at a tie happens when the first scores seen equal the start value
            // exactly. Example: tied score -2, with v3 last changed at step 7 and then v5 at step
            // 4. v3 gives [3], v5 is older and resets the list to [5], and a later v8 changed at
            // step 4 extends it to [5,8].
            if (iNumCandidates == 0 || aVarLastChange[v] == aVarLastChange[aCandidateList[0]]) {
                AppendCandidate(v);
            } else if (aVarLastChange[v] < aVarLastChange[aCandidateList[0]]) {
                iNumCandidates = 0;
                AppendCandidate(v);
            }
        }
    }
    return best;
}

// Uniform among the candidates; no candidate at all (every variable tabu,
// or no variables) is a null flip rather than a stale list entry.
uint32_t ChooseScanned() {
    // An empty list, whether from all variables skipped or no variables at all, gives 0. Callers
    // store that in iFlipCandidate as the null flip.
    if (iNumCandidates == 0) return 0;
    // With one candidate no random number is drawn. The random sequence therefore only advances
    // when there is a real choice.
    return iNumCandidates > 1 ? aCandidateList[RandomInt(iNumCandidates)] : aCandidateList[0];
}

// Counted score as kept in aVarScore. Lower is better, and a negative value counts as improving in
// RGSAT and SAMD.
int64_t CountScore(uint32_t v) { return aVarScore[v]; }
int64_t WeightScore(uint32_t v) { return aVarScoreWeight[v]; }
// Each count is widened to int64_t before the subtraction, so make exceeding break stays negative.
// For example, break 1 and make 3 give -2.
int64_t BreakMinusMake(uint32_t v) { return int64_t(aBreakCount[v]) - int64_t(aMakeCount[v]); }
bool NoSkip(uint32_t) { return false; }

// The counted scans start from the clause count. A variable whose score equals that count still
// ties the start and is collected.
int64_t CountStart() { return int64_t(iNumClauses); }

// A random-walk step over the variables that occur in false clauses.
uint32_t VarInFalseWalk() {
    // Draws uniformly from aVarInFalseList. An empty list, meaning no false clause, gives the null
    // flip.
    if (iNumVarsInFalseList == 0) return 0;
    return aVarInFalseList[RandomInt(iNumVarsInFalseList)];
}

// A random literal's variable of a uniformly drawn false clause.
uint32_t FalseClauseWalk() {
    if (iNumFalse == 0) return 0;
    // Two draws: a false clause first, then a literal position inside it. The variable's chance
    // therefore depends on how many false clauses it occurs in.
    uint32_t c = aFalseList[RandomInt(iNumFalse)];
    return GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]);
}

template <bool W>
void GSatTabuWith() {
    // A variable is tabu when its last change is at or after the threshold. The threshold is
    // computed once per pick and captured by value in the lambda.
    uint64_t threshold = GSatTabuThreshold();
    auto tabu = [threshold](uint32_t v) { return aVarLastChange[v] >= threshold; };
    if constexpr (W) {
        // The weighted scan starts at INT64_MAX, so any weighted score can become the best.
        iBestScoreWeight = BestScoreScan(INT64_MAX, WeightScore, tabu);
    } else {
        // The counted best is narrowed to int32_t for iBestScore. SAMDUpdateVarLastChange reads it
        // later in the same step.
        iBestScore = int32_t(BestScoreScan(CountStart(), CountScore, tabu));
    }
    iFlipCandidate = ChooseScanned();
}

template <bool W>
void HSatWith() {
    if constexpr (W) {
        iBestScoreWeight = OldestBestScan(INT64_MAX, WeightScore);
    } else {
        iBestScore = int32_t(OldestBestScan(CountStart(), CountScore));
    }
    iFlipCandidate = ChooseScanned();
}

// Restarting GSAT at the restart check: an improving flip when there is
// one, otherwise a restart in this very step. The first step of a run
// re-initialises anyway and its scores are not set up yet: nothing is
// scanned.
template <bool W>
void RGSatWith() {
    // At step 1 neither iFlipCandidate nor bRestart is written.
    if (iStep == 1) return;
    bool improving;
    if constexpr (W) {
        iBestScoreWeight = BestScoreScan(INT64_MAX, WeightScore, NoSkip);
        // Only a strictly negative best is improving. A best of 0, a sideways move, sends the run
        // to a restart.
        improving = iBestScoreWeight < 0;
    } else {
        iBestScore = int32_t(BestScoreScan(CountStart(), CountScore, NoSkip));
        improving = iBestScore < 0;
    }
    if (improving) {
        iFlipCandidate = ChooseScanned();
    } else {
        // The null flip together with bRestart means this step flips nothing and restarts instead.
        iFlipCandidate = 0;
        bRestart = true;
    }
}

// Each '~' marks a line break. HelpPrintParameter splits the description there and indents every
// piece.
const char* const kWalkText = "with probability PR, select a random variable from those~that appear in unsat clauses";

void AddWalkParm(typeALGORITHM* alg, double wp) {
    // Binds -wp to the global iWp, so gwsat and hwsat share one variable and each registers its
    // own default. The "%s" in the name is replaced by the formatted default when help is printed.
    AddParmProbability(&alg->parmList, "-wp", "walk probability [default %s]", kWalkText, "", iWp, wp);
}

}  // namespace

uint64_t GSatTabuThreshold() {
    // Example: at step 25 with tenure 10 the threshold is 15. If iVarLastChangeReset is 20, it
    // becomes 20, so changes made before the reset never count as tabu.
    if (iStep > iTabuTenure) return std::max<uint64_t>(iStep - iTabuTenure, iVarLastChangeReset);
    // While iStep is at most the tenure, the threshold is 1. Every variable already flipped in the
    // run is then tabu.
    return 1;
}

void PickGSatSimple() {
    // Rescans every variable on every step, unlike PickGSatWithBSL, which only reads a list kept
    // up to date elsewhere.
    iBestScore = int32_t(BestScoreScan(CountStart(), CountScore, NoSkip));
    iFlipCandidate = ChooseScanned();
}

void PickGSatWithBSL() {
    // aBestScoreList is filled by the BestScoreList procedure named in the default gsat
    // registration. No scan happens here, and an empty list gives the null flip.
    if (iNumBestScoreList == 0) {
        iFlipCandidate = 0;
    } else if (iNumBestScoreList > 1) {
        iFlipCandidate = aBestScoreList[RandomInt(iNumBestScoreList)];
    } else {
        iFlipCandidate = aBestScoreList[0];
    }
}

void PickGSatW() {
    iBestScoreWeight = BestScoreScan(INT64_MAX, WeightScore, NoSkip);
    iFlipCandidate = ChooseScanned();
}

void PickGWSat() {
    // With probability iWp this is a walk step. The greedy branch below never runs in that step.
    if (RandomProb(iWp)) {
        iFlipCandidate = VarInFalseWalk();
        return;
    }
    // The greedy branch scores by aBreakCount minus aMakeCount rather than aVarScore. Its
    // registration lists VarInFalse for the walk but not VarScore.
    iBestScore = int32_t(BestScoreScan(CountStart(), BreakMinusMake, NoSkip));
    iFlipCandidate = ChooseScanned();
}

void PickGWSatW() {
    if (RandomProb(iWp)) {
        iFlipCandidate = VarInFalseWalk();
        return;
    }
    // The weighted greedy branch is the plain weighted GSAT scan, using aVarScoreWeight.
    PickGSatW();
}

void PickGSatTabu() { GSatTabuWith<false>(); }

void PickGSatTabuW() { GSatTabuWith<true>(); }

void PickHSat() { HSatWith<false>(); }

void PickHSatW() { HSatWith<true>(); }

void PickHWSat() {
    if (RandomProb(iWp)) {
        // Unlike GWSAT, the walk goes through a random false clause and a literal in it, not
        // aVarInFalseList. That is why the registration asks for FalseClauseList.
        iFlipCandidate = FalseClauseWalk();
    } else {
        PickHSat();
    }
}

void PickHWSatW() {
    if (RandomProb(iWp)) {
        iFlipCandidate = FalseClauseWalk();
    } else {
        PickHSatW();
    }
}

void PickRGSat() { RGSatWith<false>(); }

void PickRGSatW() { RGSatWith<true>(); }

// An improving flip does not make its variable tabu.
void SAMDUpdateVarLastChange() {
    // Reads the iBestScore that PickGSatTabu set earlier in the same step, so this trigger has to
    // run after the pick. A flip with a negative best leaves its variable's last change as it was.
    if (iBestScore >= 0) aVarLastChange[iFlipCandidate] = iStep;
}

void SAMDUpdateVarLastChangeW() {
    if (iBestScoreWeight >= 0) aVarLastChange[iFlipCandidate] = iStep;
}

void AddGSat() {
    // The default gsat picks from the best-score list kept by the BestScoreList procedure. The
    // "simple" variant below scans all variables each step.
    CreateAlgorithm("gsat", "", false, "GSAT: Greedy search for SAT", "[AAAI 92]", "PickGSatWithBSL",
                    "DefaultProcedures,Flip+TrackChanges,BestScoreList", "default", "default");
    CreateTrigger("PickGSatWithBSL", StagePickCandidate, PickGSatWithBSL, "", "");

    CreateAlgorithm("gsat", "simple", false, "GSAT: Greedy search for SAT (simple, but slower version)", "[AAAI 92]",
                    "PickGSatSimple", "DefaultProcedures,Flip+VarScore", "default", "default");
    CreateTrigger("PickGSatSimple", StagePickCandidate, PickGSatSimple, "", "");
}

void AddGWSat() {
    typeALGORITHM* alg = CreateAlgorithm("gwsat", "", false, "GWSAT: GSAT with random walk", "[AAAI 94]", "PickGWSat",
                                         "DefaultProcedures,Flip+VarInFalse", "default", "default");
    // GWSAT's -wp defaults to 0.5.
    AddWalkParm(alg, 0.5);
    CreateTrigger("PickGWSat", StagePickCandidate, PickGWSat, "", "");
}

void AddGSatTabu() {
    typeALGORITHM* alg =
        CreateAlgorithm("gsat-tabu", "", false, "GSAT-TABU: GSAT with Tabu search", "[JAR 97]", "PickGSatTabu",
                        "DefaultProcedures,Flip+VarScore,VarLastChange", "default", "default");
    // The -tabu tenure is stored in iTabuTenure and defaults to 10. GSatTabuThreshold uses it.
    AddParmUInt(&alg->parmList, "-tabu", "tabu tenure [default %s]",
                "variables flipped within the last INT steps are tabu", "", iTabuTenure, 10);
    CreateTrigger("PickGSatTabu", StagePickCandidate, PickGSatTabu, "", "");
}

void AddHSat() {
    CreateAlgorithm("hsat", "", false, "HSAT", "[AAAI 93]", "PickHSat",
                    "DefaultProcedures,Flip+VarScore,VarLastChange", "default", "default");
    CreateTrigger("PickHSat", StagePickCandidate, PickHSat, "", "");
}

void AddHWSat() {
    typeALGORITHM* alg =
        CreateAlgorithm("hwsat", "", false, "HWSAT: HSAT with random walk", "[AAAI 96]", "PickHWSat",
                        "DefaultProcedures,Flip+VarScore,VarLastChange,FalseClauseList", "default", "default");
    // HWSAT's -wp defaults to 0.1, stored in the same iWp as GWSAT's.
    AddWalkParm(alg, 0.1);
    CreateTrigger("PickHWSat", StagePickCandidate, PickHWSat, "", "");
}

void AddSAMD() {
    typeALGORITHM* alg =
        CreateAlgorithm("samd", "", false, "SAMD: Steepest Ascent Mildest Descent", "[AAAI 93]",
                        "PickGSatTabu,SAMDUpdateVarLastChange", "DefaultProcedures,Flip+VarScore", "default", "default");
    // SAMD takes its parameters (the -tabu tenure) from the unweighted gsat-tabu registration, so
    // AddGSatTabu has to run first.
    CopyParameters(alg, "gsat-tabu", "", false);
    CreateTrigger("SAMDUpdateVarLastChange", StageUpdateStateInfo, SAMDUpdateVarLastChange, "VarLastChange",
                  "UpdateVarLastChange");
}

void AddRGSat() {
    CreateAlgorithm("rgsat", "", false, "RGSAT: Restarting GSAT (poor algorithm -- academic use only)", "[AAAI 92]",
                    "PickRGSat", "DefaultProcedures,Flip+VarScore", "default", "default");
    // RGSAT runs at the restart-check stage rather than the pick stage. That is what lets it set
    // bRestart within the step.
    CreateTrigger("PickRGSat", StageRestartCheck, PickRGSat, "", "");
}

void AddGSatWeighted() {
    typeALGORITHM* alg = CreateAlgorithm("gsat-tabu", "", true, "GSAT-TABU: GSAT with Tabu search (weighted)",
                                         "[JAR 97]", "PickGSatTabuW", "DefaultProceduresW,Flip+VarScoreW,VarLastChange",
                                         "default_w", "default");
    // Copies from the unweighted gsat-tabu (flag false), so the weighted variant gets the same
    // -tabu switch and default.
    CopyParameters(alg, "gsat-tabu", "", false);
    CreateTrigger("PickGSatTabuW", StagePickCandidate, PickGSatTabuW, "", "");

    CreateAlgorithm("gsat", "", true, "GSAT: Greedy search for SAT (weighted)", "[AAAI 92]", "PickGSatW",
                    "DefaultProceduresW,Flip+VarScoreW", "default_w", "default");
    CreateTrigger("PickGSatW", StagePickCandidate, PickGSatW, "", "");

    alg = CreateAlgorithm("gwsat", "", true, "GWSAT: GSAT with random walk (weighted)", "[AAAI 94]", "PickGWSatW",
                          "DefaultProceduresW,VarScoreW,VarInFalse", "default_w", "default");
    CopyParameters(alg, "gwsat", "", false);
    CreateTrigger("PickGWSatW", StagePickCandidate, PickGWSatW, "", "");

    CreateAlgorithm("hsat", "", true, "HSAT (weighted)", "[AAAI 93]", "PickHSatW",
                    "DefaultProceduresW,Flip+VarScoreW,VarLastChange", "default_w", "default");
    CreateTrigger("PickHSatW", StagePickCandidate, PickHSatW, "", "");

    alg = CreateAlgorithm("hwsat", "", true, "HWSAT: HSAT with random walk (weighted)", "[AAAI 96]", "PickHWSatW",
                          "DefaultProceduresW,Flip+VarScoreW,VarLastChange,FalseClauseList", "default_w", "default");
    CopyParameters(alg, "hwsat", "", false);
    CreateTrigger("PickHWSatW", StagePickCandidate, PickHWSatW, "", "");
}

void AddRGSatWeighted() {
    CreateAlgorithm("rgsat", "", true, "RGSAT: Restarting GSAT (poor algorithm -- academic use only) (weighted)",
                    "[AAAI 92]", "PickRGSatW", "DefaultProceduresW,Flip+VarScoreW", "default_w", "default");
    CreateTrigger("PickRGSatW", StageRestartCheck, PickRGSatW, "", "");
}

void AddSAMDWeighted() {
    typeALGORITHM* alg = CreateAlgorithm("samd", "", true, "SAMD: Steepest Ascent Mildest Descent (weighted)",
                                         "[AAAI 93]", "PickGSatTabuW,SAMDUpdateVarLastChangeW",
                                         "DefaultProceduresW,Flip+VarScoreW", "default_w", "default");
    // The flag here is true, unlike the other copies, so the source is the weighted gsat-tabu made
    // in AddGSatWeighted. That registration has to exist before this one.
    CopyParameters(alg, "gsat-tabu", "", true);
    CreateTrigger("SAMDUpdateVarLastChangeW", StageUpdateStateInfo, SAMDUpdateVarLastChangeW, "VarLastChange",
                  "UpdateVarLastChange");
}

}  // namespace ubcsat

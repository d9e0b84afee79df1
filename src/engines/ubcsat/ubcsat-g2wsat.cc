// The G2WSat family: the configuration of the promising, diversification and
// base selectors, the general pick, the selectors, the adaptive noise and the
// registrations.
#include "engines/ubcsat/ubcsat-g2wsat.hh"

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-novelty.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"

namespace ubcsat {

// The -prom value, read at set-up by ConfigureG2WSatGeneral (0 best, 1 oldest) and by
// ConfigureG2WSatGeneralW, which accepts only 1.
uint32_t iG2WsatPromisingSelectID;
// The -div value, shared by both forms through ConfigureDiversification; values other than 0, 1
// and 2 end the program with an error.
uint32_t iG2WsatDiversificationSelectID;
// The -base value: 0 or 1 for the unweighted form, only 0 for the weighted one.
uint32_t iG2WsatBaseAlgSelectID;
// The three selectors are set by the configuration at StageSetup and called by PickG2WSatWith, so
// the configuration must run before the first pick. Each selector writes its choice to
// iFlipCandidate.
FXNPTR fxnG2WsatPromisingSelect;
FXNPTR fxnG2WsatDiversificationSelect;
FXNPTR fxnG2WsatBaseAlgSelect;

namespace {

// -div is the same for both forms.
void ConfigureDiversification() {
    // Case 0 takes a random literal of the chosen clause, 1 its oldest variable, and 2 any literal
    // but the youngest.
    switch (iG2WsatDiversificationSelectID) {
        case 0:
            fxnG2WsatDiversificationSelect = DiversificationRandom;
            break;
        case 1:
            fxnG2WsatDiversificationSelect = DiversificationOldest;
            break;
        case 2:
            fxnG2WsatDiversificationSelect = DiversificationMinusOne;
            break;
        default:
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: unknown -div %u\n",
                      iG2WsatDiversificationSelectID);
    }
}

// W picks the promising count that is tested, iNumDecPromVarsW for the weighted form and
// iNumDecPromVars otherwise; the selectors themselves come from the configuration.
template <bool W>
void PickG2WSatWith() {
    // The candidate is cleared first, so a state with no false clause yields the null flip, which
    // FlipWith and UpdateWith skip.
    iFlipCandidate = 0;
    if (iNumFalse == 0) return;
    // A decreasing promising variable always wins. Only when the list is empty is iNovWpDp drawn,
    // choosing diversification over the base algorithm.
    if ((W ? iNumDecPromVarsW : iNumDecPromVars) > 0) {
        fxnG2WsatPromisingSelect();
    } else if (RandomProb(iNovWpDp)) {
        fxnG2WsatDiversificationSelect();
    } else {
        fxnG2WsatBaseAlgSelect();
    }
}

// The oldest entry of a promising list; ties keep the earlier entry.
void OldestOf(const uint32_t* list, uint32_t count) {
    // Reads list[0], so count must be at least 1; PickG2WSatWith calls the selectors only with a
    // non-empty list. Example: last changes 7, 3, 3 give the second entry, because the strict <
    // lets the third entry's tie stand.
    uint32_t best = list[0];
    for (uint32_t k = 1; k < count; k++) {
        if (aVarLastChange[list[k]] < aVarLastChange[best]) best = list[k];
    }
    iFlipCandidate = best;
}

const char* const kProm = "G2WSAT Decreasing Promising Variable ID [default %s]";
const char* const kPromText = "0: best~1: oldest variable~2: longest promising";
const char* const kDiv = "G2WSAT Diversification ID [default %s]";
const char* const kDivText =
    "0: random (Novelty+)~1: oldest (Novelty++)~2: random[n-1] excl. youngest (Novelty-1)~3: random[n-2] excl. best "
    "2  (Novelty-2)";
const char* const kBase = "G2WSAT Base Algorithm ID [default %s]";

// Registers -novnoise (default 0.5) into iNovNoise and -wpdp (default 0.05) into iNovWpDp. The
// adaptive registrations skip this, because their iNovWpDp is set by InitAdaptG2WSatNoise and then
// by the adaptation after each flip.
void AddNoiseParms(typeALGORITHM* alg, const char* wpdptext) {
    AddParmProbability(&alg->parmList, "-novnoise", "novelty noise [default %s]", "", "", iNovNoise, 0.5);
    AddParmProbability(&alg->parmList, "-wpdp", "walk / diversification probability [default %s]", wpdptext, "",
                       iNovWpDp, 0.05);
}

// prom and div are the defaults of this registration, and -base always defaults to 0. The weighted
// flag changes only the help text of -base.
void AddSelectParms(typeALGORITHM* alg, uint32_t prom, uint32_t div, bool weighted) {
    AddParmUInt(&alg->parmList, "-prom", kProm, kPromText, "", iG2WsatPromisingSelectID, prom);
    AddParmUInt(&alg->parmList, "-div", kDiv, kDivText, "", iG2WsatDiversificationSelectID, div);
    AddParmUInt(&alg->parmList, "-base", kBase,
                weighted ? "0: Novelty~2: Novelty+p~3: Top2" : "0: Novelty~1: Novelty+p~2: Top2", "",
                iG2WsatBaseAlgSelectID, 0);
}

void AddAdaptParms(typeALGORITHM* alg) {
    AddParmFloat(&alg->parmList, "-phi", "adjustment parameter phi [default %s]",
                 "phi determines the rate of change of noise", "", fAdaptPhi, 0.1);
    // The default is the float 0.2f widened to double, not the double 0.2.
    AddParmFloat(&alg->parmList, "-theta", "adjustment parameter theta [default %s]",
                 "theta determines the stagnation detection", "", fAdaptTheta, double(0.2f));
}

}  // namespace

void ConfigureG2WSatGeneral() {
    switch (iG2WsatPromisingSelectID) {
        case 0:
            fxnG2WsatPromisingSelect = PromisingSelectBest;
            break;
        case 1:
            fxnG2WsatPromisingSelect = PromisingSelectOldest;
            break;
        default:
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: unknown -prom %u\n", iG2WsatPromisingSelectID);
    }
    ConfigureDiversification();
    switch (iG2WsatBaseAlgSelectID) {
        case 0:
            fxnG2WsatBaseAlgSelect = PickNoveltyVarScore;
            break;
        case 1:
            // Novelty+p needs the LookAhead trigger, so it is activated here at set-up, before any
            // pick.
            ActivateTriggers("LookAhead");
            fxnG2WsatBaseAlgSelect = PickNoveltyP;
            break;
        default:
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: unknown -base %u\n", iG2WsatBaseAlgSelectID);
    }
}

// The weighted form has one promising selector and one base algorithm; any
// other -base is refused like an unknown one, so no run goes without a base
// algorithm.
void ConfigureG2WSatGeneralW() {
    if (iG2WsatPromisingSelectID != 1) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: unknown -prom %u\n", iG2WsatPromisingSelectID);
    }
    fxnG2WsatPromisingSelect = PromisingSelectOldestW;
    ConfigureDiversification();
    if (iG2WsatBaseAlgSelectID != 0) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: unknown -base %u\n", iG2WsatBaseAlgSelectID);
    }
    fxnG2WsatBaseAlgSelect = PickNoveltyW;
}

void PickG2WSatGeneral() { PickG2WSatWith<false>(); }

void PickG2WSatGeneralW() { PickG2WSatWith<true>(); }

// Lowest aVarScore wins (the score is break - make), and ties go to the older variable. Example:
// scores -2, -3, -3 with last changes 5, 9, 4 give the third entry. iBestScore is left holding the
// winner's score, and the list must be non-empty.
void PromisingSelectBest() {
    uint32_t best = aDecPromVarsList[0];
    iBestScore = aVarScore[best];
    for (uint32_t k = 1; k < iNumDecPromVars; k++) {
        uint32_t v = aDecPromVarsList[k];
        if (aVarScore[v] < iBestScore || (aVarScore[v] == iBestScore && aVarLastChange[v] < aVarLastChange[best])) {
            best = v;
            iBestScore = aVarScore[v];
        }
    }
    iFlipCandidate = best;
}

void PromisingSelectOldest() { OldestOf(aDecPromVarsList, iNumDecPromVars); }

void PromisingSelectOldestW() { OldestOf(aDecPromVarsListW, iNumDecPromVarsW); }

// Offered by the help text, selected by no configuration.
void PromisingSelectLongest() {}

void DiversificationRandom() {
    // The selected clause is taken from PickClauseUniform, and any of its literals may be chosen,
    // the youngest included.
    uint32_t c = PickClauseUniform();
    iFlipCandidate = GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]);
}

void DiversificationOldest() {
    uint32_t c = PickClauseUniform();
    iFlipCandidate = OldestVarOfClause(c);
}

// Uniform among the clause's literals but its youngest.
void DiversificationMinusOne() {
    uint32_t c = PickClauseUniform();
    uint32_t len = aClauseLen[c];
    // Clauses shorter than 3 fall back to the plain random choice.
    if (len < 3) {
        DiversificationRandom();
        return;
    }
    // The strict > keeps the earliest literal among equally young ones.
    uint32_t youngest = 0;
    for (uint32_t j = 1; j < len; j++) {
        if (aVarLastChange[GetVar(pClauseLits[c][j])] > aVarLastChange[GetVar(pClauseLits[c][youngest])]) {
            youngest = j;
        }
    }
    uint32_t r = RandomInt(len - 1);
    // Values of r below the youngest's index are kept and the others move up by one, so the
    // youngest is skipped. Example: len 4 with the youngest at 2 maps r 0, 1, 2 to positions 0, 1,
    // 3.
    iFlipCandidate = GetVar(pClauseLits[c][r < youngest ? r : r + 1]);
}

// Offered by the help text, selected by no configuration.
void DiversificationMinusTwo() {}

void InitAdaptG2WSatNoise() {
    InitAdaptNoveltyNoise();
    // Diversification is off until the first adaptation sets iNovWpDp from the noise.
    iNovWpDp = 0;
}

void AdaptG2WSatNoise() {
    AdaptNoveltyNoiseAdjust();
    // After each flip, the diversification probability follows the adapted noise at one tenth of
    // its value.
    iNovWpDp = iNovNoise / 10;
}

void AdaptG2WSatNoiseW() {
    AdaptNoveltyNoiseAdjustW();
    iNovWpDp = iNovNoise / 10;
}

void AddG2WSat() {
    typeALGORITHM* alg = CreateAlgorithm(
        "g2wsat", "", false, "G2WSAT: Gradient-based Greedy WalkSAT (generalized)", "[SAT 05]",
        "PickG2WSatGeneral,ConfigureG2WSatGeneral",
        "DefaultProcedures,Flip+DecPromVars+FCL,DecPromVars,FalseClauseList,VarLastChange", "default", "default");
    AddNoiseParms(alg, "with probability PR, perform diversification~according to -subalg setting");
    // Defaults: best promising variable and oldest diversification.
    AddSelectParms(alg, 0, 1, false);
    CreateTrigger("PickG2WSatGeneral", StagePickCandidate, PickG2WSatGeneral, "", "");
    CreateTrigger("ConfigureG2WSatGeneral", StageSetup, ConfigureG2WSatGeneral, "", "");

    alg = CreateAlgorithm(
        "adaptg2wsat", "", false, "Adaptive G2WSat (generalized)", "[ICTAI 07]",
        "PickG2WSatGeneral,ConfigureG2WSatGeneral,InitAdaptG2WSatNoise,AdaptG2WSatNoise",
        "DefaultProcedures,Flip+TrackChanges+FCL,DecPromVars,FalseClauseList,VarLastChange", "default", "default");
    // Unlike g2wsat, the default -div here is 0 (random). No -novnoise or -wpdp is registered for
    // this form.
    AddSelectParms(alg, 0, 0, false);
    AddAdaptParms(alg);
    // This is the only place the init trigger is created; the weighted adaptive form names it too,
    // so AddG2WSat must run before AddG2WSatWeighted.
    CreateTrigger("InitAdaptG2WSatNoise", StagePostInit, InitAdaptG2WSatNoise, "", "");
    CreateTrigger("AdaptG2WSatNoise", StagePostFlip, AdaptG2WSatNoise, "InitAdaptG2WSatNoise", "");
}

// Both weighted registrations default to -prom 1, the one selector their
// configuration accepts (the help text keeps the unweighted list).
void AddG2WSatWeighted() {
    typeALGORITHM* alg = CreateAlgorithm(
        "g2wsat", "", true, "G2WSAT: Gradient-based Greedy WalkSAT (generalized) (weighted)", "[SAT 05]",
        "PickG2WSatGeneralW,ConfigureG2WSatGeneralW",
        "DefaultProceduresW,Flip+TrackChanges+FCL+W,DecPromVarsW,FalseClauseList,VarLastChange", "default",
        "default");
    AddNoiseParms(alg, "with probability PR, select a random variable from a~randomly selected unsat clause");
    // The weighted defaults are -prom 1 and -div 1.
    AddSelectParms(alg, 1, 1, true);
    CreateTrigger("PickG2WSatGeneralW", StagePickCandidate, PickG2WSatGeneralW, "", "");
    CreateTrigger("ConfigureG2WSatGeneralW", StageSetup, ConfigureG2WSatGeneralW, "", "");

    alg = CreateAlgorithm(
        "adaptg2wsat", "", true, "Adaptive G2WSat (generalized) (weighted)", "[ICTAI 07]",
        "PickG2WSatGeneralW,ConfigureG2WSatGeneralW,InitAdaptG2WSatNoise,AdaptG2WSatNoiseW",
        "DefaultProceduresW,Flip+TrackChanges+FCL+W,DecPromVarsW,FalseClauseList,VarLastChange", "default",
        "default");
    // Pick and configure reuse the triggers created above for the weighted g2wsat; only the
    // weighted adaptation trigger is new.
    AddSelectParms(alg, 1, 1, true);
    AddAdaptParms(alg);
    CreateTrigger("AdaptG2WSatNoiseW", StagePostFlip, AdaptG2WSatNoiseW, "InitAdaptG2WSatNoise", "");
}

}  // namespace ubcsat

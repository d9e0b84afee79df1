// The configurable local search "jack": its 58 parameters, the configuration
// check, the greedy and diversification property values, the weighted
// roulettes, the pick with its flop bookkeeping, the age history and the
// registration.
#include "engines/ubcsat/ubcsat-jack.hh"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-g2wsat.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-help.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"
#include "engines/ubcsat/ubcsat-walks.hh"

namespace ubcsat {

// Per-length-class weights indexed by JackLengthClass: 0 for clauses of up to 2 literals, 1 for 3,
// 2 for 4 to 9, and 3 for 10 or more.
double aGreedyWeights[4];
double aMixedWeights[4];
double aDivWeights[4];
// The sum of the three step-kind weights of each class; InitJackConfig sets it and PickJack uses
// it to draw a mode.
double aSumGreedyMixedDivWeights[4];
// Scaled probabilities, used with RandomProb, of taking the maximum instead of a weighted draw,
// per mode and class.
uint32_t aUseGreedyBest[4];
uint32_t aUseMixedBest[4];
uint32_t aUseDivBest[4];
// Weights of the 9 greedy and 17 diversification properties, indexed like kGreedyProps and
// kDivProps; InitJackConfig fixes their sums.
double aPropGWeights[9];
double fPropGWeightsSum;
double aPropDWeights[17];
double fPropDWeightsSum;
bool bJackUsePromising;
double fScorePos;
double fScoreNeg;
double fAgeDiv;
uint32_t iScoreRatioType;
uint32_t iAgeExp;
uint32_t iAgeGap;

// Row pointers into aVarAgeHistoryData, giving each variable a ring of iVarAgeHistoryBufferLen
// past ages. UpdateAgeHistory writes the rings and VarAge reads them.
uint64_t** pVarAgeHistory;
uint64_t* aVarAgeHistoryData;
uint32_t iVarAgeHistoryBufferLen;
// Per-literal counts of how often the literal sat in a picked clause without being chosen. The
// reset count is zeroed at the chosen variable's literal, and the normalised count adds 1/clause
// length each time.
uint64_t* aLitJackFlopCount;
uint64_t* aLitJackResetFlopCount;
double* aLitJackNormFlopCount;
uint32_t* aClauseLastFlipVar;
double* aJackGreedy;
double* aJackDiv;
// Scratch arrays of iMaxClauseLen entries: values per position of the picked clause, and the
// variables tied for the best value.
uint32_t* aJackCandidates;

namespace {

uint32_t iNumJackCandidates;

void JackWarn(const char* text) {
    if (!bReportClean) ReportPrint(pRepErr, "%s %s", sCommentString, text);
}

// A zero sum of weights falls back to the first weight alone.
double CheckedSum(double* weights, uint32_t count, const char* warning) {
    double sum = 0.0;
    for (uint32_t k = 0; k < count; k++) sum += weights[k];
    if (sum == 0.0) {
        JackWarn(warning);
        sum = 1.0;
        weights[0] = 1.0;
    }
    return sum;
}

// The number of steps since the variable last changed.
uint64_t Age(uint32_t v) { return iStep - aVarLastChange[v]; }

// Keeps the variables of the largest value; a value that compares with
// nothing (not a number) is never kept.
void KeepMax(double value, uint32_t var, double& best) {
    // PickJack starts best at -1e300, so the first ordinary value replaces it and clears the
    // candidates; equal values are appended as ties.
    if (value > best) {
        best = value;
        iNumJackCandidates = 0;
        aJackCandidates[iNumJackCandidates++] = var;
    } else if (value == best) {
        aJackCandidates[iNumJackCandidates++] = var;
    }
}

// Shifts the values so that the smallest becomes floor.
void ShiftTo(double* values, uint32_t n, double floor) {
    // For example, {-3, 0, 2} with floor 1 adds 4 and gives {1, 4, 6}, so every position gets
    // positive weight in the roulette.
    double least = *std::min_element(values, values + n);
    double add = floor - least;
    if (add == 0.0) return;
    for (uint32_t j = 0; j < n; j++) values[j] += add;
}

uint32_t UniformLiteral(uint32_t c) { return GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]); }

// The variable of a position drawn in proportion to the non-negative values.
uint32_t ValueRoulette(uint32_t c, uint32_t n) {
    double sum = 0.0;
    for (uint32_t j = 0; j < n; j++) {
        // Negative values are clamped in place to zero weight. This reads only aJackGreedy, which
        // PickJack fills with the final values in every mode.
        if (aJackGreedy[j] < 0.0) aJackGreedy[j] = 0.0;
        sum += aJackGreedy[j];
    }
    // When every weight is zero, a position of the clause is drawn uniformly.
    if (sum == 0.0) return UniformLiteral(c);
    double r = RandomFloat() * sum;
    double running = 0.0;
    for (uint32_t j = 0; j < n; j++) {
        running += aJackGreedy[j];
        // Cumulative walk: values {1, 0, 3} with r = 2.5 stop at the third position. The return
        // after the loop covers rounding that leaves running just below r.
        if (running >= r) return GetVar(pClauseLits[c][j]);
    }
    return GetVar(pClauseLits[c][n - 1]);
}

enum class Mode { Greedy, Mixed, Div };

const char* const kClassTag[4] = {"(clen <=2)", "(clen =3)", "(clen 4..9)", "(clen >=10)"};
const char* const kClassMaxTag[4] = {"(clen <= 2)", "(clen =3)", "(clen 4..9)", "(clen >=10)"};
const char* const kClassSwitch[4] = {"2", "3", "4", "10"};
const char* const kGreedyProps[9] = {"score",    "make",          "break",      "relscore",     "relmake",
                                     "relbreak", "sparrowscore2", "scoreratio", "relscoreratio"};
const char* const kGreedyNames[9] = {"score",    "make",          "break",      "relScore",     "relMake",
                                     "relBreak", "sparrowScore2", "scoreRatio", "relScoreRatio"};
const char* const kDivProps[17] = {"flat",   "rand",      "age",     "agerange",  "tabu",     "sparrowage",
                                   "age1",   "age5",      "flips",   "relflips",  "flops",    "normflops",
                                   "relflops", "relnormflops", "resetflops", "fair", "last"};
const char* const kDivNames[17] = {"flat",     "random",       "age",        "ageRange", "tabu",     "sparrowAge",
                                   "age1",     "age5",         "flips",      "relFlips", "flops",    "normFlops",
                                   "relFlops", "relNormFlops", "resetFlops", "fair",     "last"};

// One parameter with texts built here (the registry keeps its own copies).
void AddFloatParm(typeALGORITHM* alg, const std::string& sw, const std::string& label, double& var, double def) {
    AddParmFloat(&alg->parmList, sw.c_str(), label.c_str(), "", "", var, def);
}

void AddProbParm(typeALGORITHM* alg, const std::string& sw, const std::string& label, uint32_t& var, double def) {
    AddParmProbability(&alg->parmList, sw.c_str(), label.c_str(), "", "", var, def);
}

}  // namespace

uint32_t JackLengthClass(uint32_t len) {
    if (len <= 2) return 0;
    if (len == 3) return 1;
    if (len <= 9) return 2;
    return 3;
}

// Returns the first index whose running total reaches RandomFloat()*sum; for example, weights {1,
// 0, 2} with sum 3 and r = 1.5 give index 2. If rounding leaves the total short of r, index 0 is
// returned.
uint32_t JackRoulette(const double* weights, uint32_t count, double sum) {
    double r = RandomFloat() * sum;
    double running = 0.0;
    for (uint32_t k = 0; k < count; k++) {
        running += weights[k];
        if (running >= r) return k;
    }
    return 0;
}

// The current age plus the n most recent recorded ages. UpdateAgeHistory writes slot count % len
// before incrementing the count, so the latest entry is at (f - 1) % len; for example, f = 7 and
// len = 6 read slot 0 for i = 1. Callers pass n of 1 or 5 against a ring of 6.
double VarAge(uint32_t var, uint32_t n) {
    double age = double(Age(var));
    uint32_t len = iVarAgeHistoryBufferLen;
    uint64_t f = aFlipCounts[var];
    for (uint32_t i = 1; i <= n; i++) age += double(pVarAgeHistory[var][(f + len - i) % len]);
    return age;
}

// Value of greedy property prop for position j of clause c. Larger is preferred in every case,
// which is why break enters negated.
double JackGreedyValue(uint32_t prop, uint32_t c, uint32_t j) {
    uint32_t lit = pClauseLits[c][j];
    uint32_t v = GetVar(lit);
    double make = aMakeCount[v], brk = aBreakCount[v];
    double occ = aNumLitOcc[lit], occneg = aNumLitOcc[GetNegatedLit(lit)];
    switch (prop) {
        case 0:
            return make - brk;
        case 1:
            return make;
        case 2:
            return -brk;
        case 3:
            // The 0.001 keeps the denominator positive when the negated literal has no
            // occurrences.
            return make / occ - brk / (occneg + 0.001);
        case 4:
            return make / occ;
        case 5:
            return 1.0 - brk / (occneg + 0.001);
        case 6: {
            // With cb = 2, d = -2 gives 2^-2 = 0.25, d = 0 gives 1, and any positive d gives cs.
            int64_t d = int64_t(aMakeCount[v]) - int64_t(aBreakCount[v]);
            if (d == 0) return 1.0;
            if (d > 0) return fScorePos;
            return std::pow(fScoreNeg, double(d));
        }
        case 7:
            // A nonzero bs gives make/(make+break); zero gives make/(break+1).
            return iScoreRatioType != 0 ? make / (make + brk) : make / (brk + 1.0);
        default: {
            double rm = make / occ, rb = brk / (occneg + 0.001);
            return iScoreRatioType != 0 ? rm / (rb + rm) : rm / (rb + 0.001);
        }
    }
}

// Value of diversification property prop for position j of clause c; as with the greedy values,
// larger is preferred.
double JackDivValue(uint32_t prop, uint32_t c, uint32_t j) {
    uint32_t lit = pClauseLits[c][j];
    uint32_t v = GetVar(lit);
    uint64_t age = Age(v);
    double occ = aNumLitOcc[lit];
    switch (prop) {
        case 0:
            return 1.0;
        case 1:
            return RandomFloat();
        case 2:
            return double(age);
        case 3:
            // Integer division buckets the ages: age 7 with cr = 3 gives 2.
            return double(age / iAgeGap);
        case 4:
            // Variables flipped within the tabu tenure get 0. A tenure of 0 gives every variable
            // 1.
            return (iTabuTenure != 0 && age < iTabuTenure) ? 0.0 : 1.0;
        case 5: {
            // Computes 1 + (age/cd)^ce by repeated multiplication; with the defaults ce = 4 and cd
            // = 100000, an age of 100000 gives 2.
            double x = double(age) / fAgeDiv, power = 1.0;
            for (uint32_t k = 0; k < iAgeExp; k++) power *= x;
            return 1.0 + power;
        }
        case 6:
            return VarAge(v, 1);
        case 7:
            return VarAge(v, 5);
        case 8:
            // Negated so that fewer flips rank higher; PickJack shifts these values to a floor of
            // 1 before a weighted draw.
            return -double(aFlipCounts[v]);
        case 9:
            return -double(aFlipCounts[v]) / occ;
        case 10:
            return double(aLitJackFlopCount[lit]);
        case 11:
            return aLitJackNormFlopCount[lit];
        case 12:
            return double(aLitJackFlopCount[lit]) / occ;
        case 13:
            return aLitJackNormFlopCount[lit] / occ;
        case 14:
            return double(aLitJackResetFlopCount[lit]);
        case 15:
            // Only the position at the clause's rotating pointer scores 1. PickJack then advances
            // the pointer, so the positions take turns.
            return aNextClauseLit[c] == j ? 1.0 : 0.0;
        default:
            // 0 for the variable picked last time in this clause, 1 for every other.
            return v == aClauseLastFlipVar[c] ? 0.0 : 1.0;
    }
}

// A -cr of 0 would divide every age by zero: refused like any bad value.
void InitJackConfig() {
    if (iAgeGap == 0) HelpBadParm("-cr");
    fPropGWeightsSum = CheckedSum(aPropGWeights, 9, "Warning! set Greedy Property weights \n");
    fPropDWeightsSum = CheckedSum(aPropDWeights, 17, "Warning! set Div Property weights \n");
    for (uint32_t k = 0; k < 4; k++) {
        // A class whose three weights sum to zero is turned into a greedy-only class.
        aSumGreedyMixedDivWeights[k] = aGreedyWeights[k] + aMixedWeights[k] + aDivWeights[k];
        if (aSumGreedyMixedDivWeights[k] == 0.0) {
            JackWarn("Warning! set Greedy/Mixed/Div weights \n");
            aSumGreedyMixedDivWeights[k] = 1.0;
            aGreedyWeights[k] = 1.0;
        }
    }
    // The ring keeps 6 ages, one more than the 5 that age5 reads. CreateAgeHistory sizes its rows
    // by this value, so this setup must run before it.
    iVarAgeHistoryBufferLen = 6;
}

void PickJack() {
    iFlipCandidate = 0;
    // With no false clause, iFlipCandidate stays 0.
    if (iNumFalse == 0) return;
    // With -prom set and promising variables available, the promising-variable pick replaces the
    // clause walk entirely.
    if (bJackUsePromising && iNumDecPromVars > 0) {
        PromisingSelectBest();
        return;
    }
    uint32_t c = aFalseList[RandomInt(iNumFalse)];
    uint32_t n = aClauseLen[c];
    uint32_t k = JackLengthClass(n);

    Mode mode;
    bool max;
    // The mode is chosen by cumulative weights. With class weights 1, 1 and 1 the sum is 3, and u
    // = 1.7 lies past greedy (1) but within greedy+mixed (2), so the step is mixed.
    double u = RandomFloat() * aSumGreedyMixedDivWeights[k];
    if (u <= aGreedyWeights[k]) {
        mode = Mode::Greedy;
        max = RandomProb(aUseGreedyBest[k]);
    } else if (u <= aGreedyWeights[k] + aMixedWeights[k]) {
        mode = Mode::Mixed;
        max = RandomProb(aUseMixedBest[k]);
    } else {
        mode = Mode::Div;
        max = RandomProb(aUseDivBest[k]);
    }

    double best = -1e300;
    iNumJackCandidates = 0;
    if (mode != Mode::Div) {
        uint32_t prop = JackRoulette(aPropGWeights, 9, fPropGWeightsSum);
        for (uint32_t j = 0; j < n; j++) {
            double value = JackGreedyValue(prop, c, j);
            // A greedy step taking the maximum goes straight to the tie list; every other case
            // stores the value for a later product or weighted draw.
            if (mode == Mode::Greedy && max) {
                KeepMax(value, GetVar(pClauseLits[c][j]), best);
            } else {
                aJackGreedy[j] = value;
            }
        }
        // Score and -break can be zero or negative, so they are shifted to start at 1, and
        // relscore to start at 0.001. Other values stay as they are, and ValueRoulette clamps any
        // negatives to zero.
        if (!(mode == Mode::Greedy && max) && n > 0) {
            if (prop == 0 || prop == 2) ShiftTo(aJackGreedy, n, 1.0);
            if (prop == 3) ShiftTo(aJackGreedy, n, 0.001);
        }
    }
    if (mode != Mode::Greedy) {
        uint32_t prop = JackRoulette(aPropDWeights, 17, fPropDWeightsSum);
        for (uint32_t j = 0; j < n; j++) {
            double value = JackDivValue(prop, c, j);
            if (mode == Mode::Div && max) {
                KeepMax(value, GetVar(pClauseLits[c][j]), best);
            } else {
                aJackDiv[j] = value;
            }
        }
        // Mixed steps and weighted div steps shift the negated flip counts to start at 1.
        if (!(mode == Mode::Div && max) && (prop == 8 || prop == 9) && n > 0) ShiftTo(aJackDiv, n, 1.0);
        // The fair pointer advances whenever the fair property is used, for a maximum or a draw
        // alike, and wraps at the clause length.
        if (prop == 15 && n > 0) {
            aNextClauseLit[c]++;
            if (aNextClauseLit[c] >= n) aNextClauseLit[c] = 0;
        }
    }
    // A mixed step weighs each greedy value by its diversification value. A weighted div-only step
    // copies its values into aJackGreedy, because ValueRoulette reads only that array.
    if (mode == Mode::Mixed) {
        for (uint32_t j = 0; j < n; j++) {
            aJackGreedy[j] *= aJackDiv[j];
            if (max) KeepMax(aJackGreedy[j], GetVar(pClauseLits[c][j]), best);
        }
    } else if (mode == Mode::Div && !max) {
        std::copy(aJackDiv, aJackDiv + n, aJackGreedy);
    }

    if (n == 0) return;
    if (max) {
        // Values that compare with nothing leave no candidate: a uniform draw.
        if (iNumJackCandidates == 0) {
            iFlipCandidate = UniformLiteral(c);
        } else {
            iFlipCandidate =
                iNumJackCandidates > 1 ? aJackCandidates[RandomInt(iNumJackCandidates)] : aJackCandidates[0];
        }
    } else {
        iFlipCandidate = ValueRoulette(c, n);
    }

    // Every literal of the clause except those of the chosen variable counts a flop; in a clause
    // of 4, for example, each of the others adds 0.25 to its normalised count.
    double norm = 1.0 / double(n);
    for (uint32_t j = 0; j < n; j++) {
        uint32_t lit = pClauseLits[c][j];
        if (GetVar(lit) == iFlipCandidate) continue;
        aLitJackFlopCount[lit]++;
        aLitJackResetFlopCount[lit]++;
        aLitJackNormFlopCount[lit] += norm;
    }
    // Zeroes the reset count of the chosen variable's literal at index 2*var + its current value.
    // This runs at pick time, before the flip.
    aLitJackResetFlopCount[2 * iFlipCandidate + aVarValue[iFlipCandidate]] = 0;
    aClauseLastFlipVar[c] = iFlipCandidate;
}

void CreateJackFlopCount() {
    // Two slots per variable plus two, so literal indices up to 2*iNumVars+1 are valid.
    uint64_t lits = 2 * uint64_t(iNumVars) + 2;
    aLitJackFlopCount = AllocateArray<uint64_t>(lits, HeapSearchData);
    aLitJackResetFlopCount = AllocateArray<uint64_t>(lits, HeapSearchData);
    aLitJackNormFlopCount = AllocateArray<double>(lits, HeapSearchData);
}

void InitJackFlopCount() {
    uint64_t lits = 2 * uint64_t(iNumVars) + 2;
    // Allocation and zeroing are separate triggers, registered below in different stages.
    std::fill_n(aLitJackFlopCount, lits, 0);
    std::fill_n(aLitJackResetFlopCount, lits, 0);
    std::fill_n(aLitJackNormFlopCount, lits, 0.0);
}

void CreateJackScores() {
    // Sized by the longest clause, since PickJack fills one entry per position of the picked
    // clause.
    aJackGreedy = AllocateArray<double>(iMaxClauseLen, HeapSearchData);
    aJackDiv = AllocateArray<double>(iMaxClauseLen, HeapSearchData);
    aJackCandidates = AllocateArray<uint32_t>(iMaxClauseLen, HeapSearchData);
}

void CreateClauseLastFlipVar() { aClauseLastFlipVar = AllocateArray<uint32_t>(iNumClauses, HeapSearchData); }

void InitClauseLastFlipVar() { std::fill_n(aClauseLastFlipVar, iNumClauses, 0); }

void CreateAgeHistory() {
    // Rows for variables 0..iNumVars share one block. iVarAgeHistoryBufferLen must already have
    // been set by InitJackConfig.
    uint64_t vars = uint64_t(iNumVars) + 1;
    aVarAgeHistoryData = AllocateArray<uint64_t>(vars * iVarAgeHistoryBufferLen, HeapSearchData);
    pVarAgeHistory = AllocateArray<uint64_t*>(vars, HeapSearchData);
    for (uint64_t v = 0; v < vars; v++) pVarAgeHistory[v] = aVarAgeHistoryData + v * iVarAgeHistoryBufferLen;
}

void InitAgeHistory() {
    std::fill_n(aVarAgeHistoryData, (uint64_t(iNumVars) + 1) * iVarAgeHistoryBufferLen, 0);
}

void UpdateAgeHistory() {
    uint32_t v = iFlipCandidate;
    // Records, in the ring slot for the current flip count, the age the variable had just before
    // this flip. It then updates the flip count and last change itself, which Age and VarAge read
    // on later picks.
    pVarAgeHistory[v][aFlipCounts[v] % iVarAgeHistoryBufferLen] = iStep - aVarLastChange[v];
    aFlipCounts[v]++;
    aVarLastChange[v] = iStep;
}

void AddJack() {
    // Registers the algorithm with its pick trigger and the triggers it needs; the parameters
    // below bind command-line switches to the globals above.
    typeALGORITHM* alg = CreateAlgorithm(
        "jack", "", false, "Captain Jack", "[SAT 11]", "PickJack",
        "DefaultProcedures,Flip+DecPromVars+FCL,DecPromVars,FalseClauseList,VarLastChange,CreateJackScores,MakeBreak,"
        "FlipCounts,JackFlopCount,InitJackConfig,AgeHistory,CreateNextClauseLit,InitNextClauseLit,ClauseLastFlipVar",
        "default", "default");
    AddParmBool(&alg->parmList, "-prom", "use promising variables [default %s]",
                "(see paper for all parameter descriptions)", "", bJackUsePromising, true);
    // Switches are suffixed by length class: -wg2, -wg3, -wg4 and -wg10 for the greedy weight, and
    // likewise for -wm and -wd.
    for (uint32_t k = 0; k < 4; k++) {
        std::string tag = kClassTag[k], sw = kClassSwitch[k];
        AddFloatParm(alg, "-wg" + sw, "weight of greedy-only steps " + tag + " [default %s]", aGreedyWeights[k], 1.0);
        AddFloatParm(alg, "-wm" + sw, "weight of mixed steps " + tag + " [default %s]", aMixedWeights[k], 1.0);
        AddFloatParm(alg, "-wd" + sw, "weight of div-only steps " + tag + " [default %s]", aDivWeights[k], 1.0);
    }
    for (uint32_t k = 0; k < 4; k++) {
        std::string tag = kClassMaxTag[k], sw = kClassSwitch[k];
        AddProbParm(alg, "-maxg" + sw, "greedy: prob. of max VSM " + tag + " [default %s]", aUseGreedyBest[k], 0.5);
        AddProbParm(alg, "-maxm" + sw, "mixed: prob. of max VSM " + tag + " [default %s]", aUseMixedBest[k], 0.5);
        AddProbParm(alg, "-maxd" + sw, "div: prob. of max VSM " + tag + " [default %s]", aUseDivBest[k], 0.5);
    }
    // One switch per property name, such as -score or -relnormflops, each with a default weight of
    // 1.
    for (uint32_t p = 0; p < 9; p++) {
        AddFloatParm(alg, std::string("-") + kGreedyProps[p],
                     std::string("greedy: weight of ") + kGreedyNames[p] + " [default %s]", aPropGWeights[p], 1.0);
    }
    for (uint32_t p = 0; p < 17; p++) {
        AddFloatParm(alg, std::string("-") + kDivProps[p],
                     std::string("div: weight of ") + kDivNames[p] + " [default %s]", aPropDWeights[p], 1.0);
    }
    AddParmFloat(&alg->parmList, "-cb", "cb: base of sparrowscore2 for negative scores [default %s]", "", "",
                 fScoreNeg, 2.0);
    AddParmFloat(&alg->parmList, "-cs", "cs: sparrowscore2 value for positive scores [default %s]", "", "", fScorePos,
                 1.0);
    AddParmUInt(&alg->parmList, "-bs", "bs: use make in denominator for scoreratio [default %s]", "", "",
                iScoreRatioType, 1);
    AddParmUInt(&alg->parmList, "-ce", "ce: (INT) exponent for sparrowAge [default %s]", "", "", iAgeExp, 4);
    AddParmFloat(&alg->parmList, "-cd", "cd: denominator for sparrowAge [default %s]", "", "", fAgeDiv, 100000.0);
    AddParmUInt(&alg->parmList, "-cr", "cr: denominator for ageRange [default %s]", "", "", iAgeGap, 1);
    AddParmUInt(&alg->parmList, "-ct", "ct: tabu tenure for -tabu [default %s]", "", "", iTabuTenure, 0);

    CreateTrigger("PickJack", StagePickCandidate, PickJack, "", "");
    CreateTrigger("InitJackConfig", StageSetup, InitJackConfig, "", "");
    CreateTrigger("CreateJackFlopCount", StageCreateStateInfo, CreateJackFlopCount, "", "");
    CreateTrigger("InitJackFlopCount", StageInitStateInfo, InitJackFlopCount, "", "");
    // The containers bundle each create, init or update trigger set under the names that the
    // trigger list in CreateAlgorithm refers to.
    CreateContainerTrigger("JackFlopCount", "CreateJackFlopCount,InitJackFlopCount");
    CreateTrigger("CreateJackScores", StageCreateStateInfo, CreateJackScores, "", "");
    CreateTrigger("CreateClauseLastFlipVar", StageCreateStateInfo, CreateClauseLastFlipVar, "", "");
    CreateTrigger("InitClauseLastFlipVar", StageInitStateInfo, InitClauseLastFlipVar, "", "");
    CreateContainerTrigger("ClauseLastFlipVar", "CreateClauseLastFlipVar,InitClauseLastFlipVar");
    // Depends on VarLastChange and FlipCounts, the arrays that the age history reads.
    CreateTrigger("CreateAgeHistory", StageCreateStateInfo, CreateAgeHistory, "VarLastChange,FlipCounts", "");
    CreateTrigger("InitAgeHistory", StageInitStateInfo, InitAgeHistory, "", "");
    CreateTrigger("UpdateAgeHistory", StageUpdateStateInfo, UpdateAgeHistory, "", "UpdateVarLastChange,UpdateFlipCounts");
    CreateContainerTrigger("AgeHistory", "CreateAgeHistory,InitAgeHistory,UpdateAgeHistory");
}

}  // namespace ubcsat

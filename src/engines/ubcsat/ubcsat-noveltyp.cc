// Novelty+p: the Novelty choice with a look-ahead that compares the best and
// second best variable by the best score some promising variable would reach
// after their flip.
#include <algorithm>

#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-novelty-scan.hh"
#include "engines/ubcsat/ubcsat-novelty.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"

namespace ubcsat {

// Chooses the variable to flip for Novelty+p. A uniformly drawn false clause is scanned for its
// best, second best and most recently flipped variable. When the Novelty rule does not settle the
// choice, both candidates are rated by their score plus the best score some promising variable
// would reach after they flip. CreateLookAhead sizes the three shared arrays, and InitLookAhead
// must zero the flags before the first look-ahead. Each BestLookAheadScore call clears every flag
// it sets, so all flags are zero again between calls.
uint32_t* aIsLookAhead;
uint32_t* aLookAheadList;
int32_t* aLookAheadScoreChange;

namespace {

uint32_t iNumLookAhead;

// Adds delta to the variable's change, listing it first when needed.
void LookAheadChange(uint32_t u, int32_t delta) {
    if (!aIsLookAhead[u]) {
        aIsLookAhead[u] = 1;
        aLookAheadList[iNumLookAhead++] = u;
        aLookAheadScoreChange[u] = 0;
    }
    aLookAheadScoreChange[u] += delta;
}

}  // namespace

void CreateLookAhead() {
    uint64_t n = uint64_t(iNumVars) + 1;
    aIsLookAhead = AllocateArray<uint32_t>(n, HeapSearchData);
    aLookAheadList = AllocateArray<uint32_t>(n, HeapSearchData);
    aLookAheadScoreChange = AllocateArray<int32_t>(n, HeapSearchData);
}

void InitLookAhead() { std::fill_n(aIsLookAhead, uint64_t(iNumVars) + 1, 0); }

int32_t BestLookAheadScore(uint32_t var) {
    iNumLookAhead = 0;
    for (uint32_t k = 0; k < iNumDecPromVars; k++) LookAheadChange(aDecPromVarsList[k], 0);
    // Picks the literal of var that matches its value (value 1 gives GetPosLit(var), value 0 the
    // next one); falselit below is the other literal of the pair.
    uint32_t truelit = GetPosLit(var) + 1 - aVarValue[var];
    for (uint32_t j = 0; j < aNumLitOcc[truelit]; j++) {
        uint32_t c = pLitClause[truelit][j];
        // Clauses held only by this literal turn false after the flip, so each of their variables
        // gets -1; in a clause with two true literals, the other one's variable becomes critical
        // and gets +1.
        if (aNumTrueLit[c] == 1) {
            for (uint32_t k = 0; k < aClauseLen[c]; k++) LookAheadChange(GetVar(pClauseLits[c][k]), -1);
        } else if (aNumTrueLit[c] == 2) {
            for (uint32_t k = 0; k < aClauseLen[c]; k++) {
                uint32_t lit = pClauseLits[c][k];
                uint32_t u = GetVar(lit);
                if (u != var && aVarValue[u] != (lit & 1)) {
                    LookAheadChange(u, 1);
                    break;
                }
            }
        }
    }
    uint32_t falselit = truelit ^ 1;
    for (uint32_t j = 0; j < aNumLitOcc[falselit]; j++) {
        uint32_t c = pLitClause[falselit][j];
        // A clause with no true literal becomes satisfied, so each of its variables gets +1; one
        // with a single true literal gains a second, so its critical variable gets -1.
        if (aNumTrueLit[c] == 0) {
            for (uint32_t k = 0; k < aClauseLen[c]; k++) LookAheadChange(GetVar(pClauseLits[c][k]), 1);
        } else if (aNumTrueLit[c] == 1) {
            LookAheadChange(aCritSat[c], -1);
        }
    }
    int32_t result = int32_t(iNumClauses);
    for (uint32_t k = 0; k < iNumLookAhead; k++) {
        uint32_t u = aLookAheadList[k];
        aIsLookAhead[u] = 0;
        if (u == var) continue;
        int32_t now = aVarScore[u] + aLookAheadScoreChange[u];
        // Candidates are the promising variables, which were listed first, and any other variable
        // whose current score is at least 0; with no candidate, 0 is returned.
        if ((k < iNumDecPromVars || aVarScore[u] >= 0) && now < result) result = now;
    }
    return std::min(result, 0);
}

void PickNoveltyP() {
    if (iNumFalse == 0) return;
    NoveltyScan scan =
        ScanClause(PickClauseUniform(), iNumClauses, [](uint32_t lit) { return int64_t(aVarScore[GetVar(lit)]); });
    iBestScore = int32_t(scan.bestscore);
    iFlipCandidate = scan.best;
    if (scan.best == scan.youngest) {
        if (RandomProb(iNovNoise)) {
            iFlipCandidate = scan.second;
            return;
        }
    } else if (aVarLastChange[scan.best] <= aVarLastChange[scan.second]) {
        return;
    }
    auto lookahead = [](uint32_t v) { return v == 0 ? 0 : BestLookAheadScore(v); };
    int32_t s2 = aVarScore[scan.second] + lookahead(scan.second);
    // Look-ahead runs only when second, helped by its look-ahead, at least matches best's plain
    // score; ties between s2 and s1 then go to second.
    if (s2 <= iBestScore) {
        int32_t s1 = aVarScore[scan.best] + lookahead(scan.best);
        if (s2 <= s1) iFlipCandidate = scan.second;
    }
}

void PickNoveltyPlusP() {
    if (RandomProb(iNovWpDp)) {
        iFlipCandidate = RandomWalkVar();
    } else {
        PickNoveltyP();
    }
}

}  // namespace ubcsat

// The clause scan of the Novelty family (engine-internal): the best, second
// best and youngest variable of one clause under a score, lower is better.
#pragma once

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

struct NoveltyScan {
    uint32_t best = 0, second = 0, youngest = 0;
    int64_t bestscore = 0, secondscore = 0;
};

// Ties of the best or second score go to the less recently flipped variable;
// ties of age keep the earlier literal.
template <typename Score>
NoveltyScan ScanClause(uint32_t c, int64_t start, Score score) {
    NoveltyScan r;
    r.bestscore = r.secondscore = start;
    const uint32_t* lits = pClauseLits[c];
    if (aClauseLen[c] > 0) r.youngest = GetVar(lits[0]);
    for (uint32_t j = 0; j < aClauseLen[c]; j++) {
        uint32_t v = GetVar(lits[j]);
        int64_t s = score(lits[j]);
        if (aVarLastChange[v] > aVarLastChange[r.youngest]) r.youngest = v;
        if (s < r.bestscore || (s == r.bestscore && aVarLastChange[v] < aVarLastChange[r.best])) {
            r.second = r.best;
            r.secondscore = r.bestscore;
            r.best = v;
            r.bestscore = s;
        } else if (s < r.secondscore) {
            r.second = v;
            r.secondscore = s;
        } else if (s == r.secondscore && aVarLastChange[v] < aVarLastChange[r.second]) {
            r.second = v;
        }
    }
    return r;
}

}  // namespace ubcsat

// The incrementally kept false-clause list, scores, make and break counts,
// var-in-false list and last-change steps: Create, Init and Update
// procedures, and the flips that update in their own pass.
#include <algorithm>

#include "engines/ubcsat/ubcsat-flipwalk.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

// False clauses in list form, with each clause's position in the list in aFalseListPos.
uint32_t* aFalseList;
uint32_t* aFalseListPos;
uint32_t iNumFalseList;
// For a clause with exactly one true literal, the variable of that literal.
uint32_t* aCritSat;
int32_t* aVarScore;
int64_t* aVarScoreWeight;
uint32_t* aMakeCount;
uint32_t* aBreakCount;
uint64_t* amakeCountWeight;
uint64_t* aBreakCountWeight;
uint32_t* aVarInFalseList;
uint32_t* aVarInFalseListPos;
uint32_t iNumVarsInFalseList;
// Step at which each variable was last flipped.
uint64_t* aVarLastChange;
uint64_t iVarLastChangeReset;

namespace {

template <typename T>
T* PerVar() {
    // Sized iNumVars + 1 so variables index from 1; slot 0 is unused by real variables.
    return AllocateArray<T>(uint64_t(iNumVars) + 1, HeapSearchData);
}

template <typename T>
T* PerClause() {
    return AllocateArray<T>(iNumClauses, HeapSearchData);
}

// Builds a score or make/break structure from the current counts: every
// false clause gives each literal's variable one event of a broken clause,
// every clause with one true literal makes that literal's variable critical.
template <typename R>
void InitFromCounts() {
    // Clears aCritSat first, so a clause that is not critical keeps 0 there.
    std::fill_n(aCritSat, iNumClauses, 0);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        if (aNumTrueLit[c] == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) R::Raise(c, GetVar(pClauseLits[c][j]));
        } else if (aNumTrueLit[c] == 1) {
            R::Critical(c, FirstTrueVar(c));
        }
    }
}

template <bool W>
struct ScoreInit : Scores<W> {
    // A false clause lowers the score of each of its variables by the clause weight, since
    // flipping any of them would satisfy it.
    static void Raise(uint32_t c, uint32_t u) { SubWeight(Scores<W>::Score()[u], ClauseWeight<W>(c)); }
};

template <bool W>
struct MakeBreakInit : MakeBreaks<W, false> {
    // A false clause adds its weight to the make count of each of its variables.
    static void Raise(uint32_t c, uint32_t u) { AddWeight(MakeBreaks<W, false>::Make()[u], ClauseWeight<W>(c)); }
};

template <bool W>
void InitScore() {
    // Zeroes the scores, slot 0 included, before adding the counts from the clauses.
    std::fill_n(Scores<W>::Score(), uint64_t(iNumVars) + 1, 0);
    InitFromCounts<ScoreInit<W>>();
}

template <bool W>
void InitMakeBreakCounts() {
    std::fill_n(MakeBreaks<W, false>::Make(), uint64_t(iNumVars) + 1, 0);
    std::fill_n(MakeBreaks<W, false>::Break(), uint64_t(iNumVars) + 1, 0);
    InitFromCounts<MakeBreakInit<W>>();
}

}  // namespace

void CreateFalseClauseList() {
    aFalseList = PerClause<uint32_t>();
    aFalseListPos = PerClause<uint32_t>();
}

void InitFalseClauseList() {
    // Built from aNumTrueLit, so the true-literal counts must be set before this runs.
    iNumFalseList = 0;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        if (aNumTrueLit[c] == 0) ListAppend<iNumFalseList>(aFalseList, aFalseListPos, c);
    }
}

void UpdateFalseClauseList() { UpdateWith<FalseClauses<iNumFalseList>>(); }

void FlipFalseClauseList() { FlipWith<FalseClauses<iNumFalse>>(); }

// Keeps the false list and the summed false weight in one pass over the flipped variable's
// clauses.
void FlipFalseClauseListW() { FlipWith<Join<FalseClauses<iNumFalse>, SumFalseWeight>>(); }

// Each Create of a score or make/break structure allocates the shared
// aCritSat anew; all of them keep it the same way.
void CreateVarScore() {
    // Scores are signed because a break lowers them below zero.
    aVarScore = PerVar<int32_t>();
    aCritSat = PerClause<uint32_t>();
}

void InitVarScore() { InitScore<false>(); }

void UpdateVarScore() { UpdateWith<Scores<false>>(); }

void FlipVarScore() { FlipWith<Join<CountFalse, Scores<false>>>(); }

void CreateVarScoreW() {
    aVarScoreWeight = PerVar<int64_t>();
    aCritSat = PerClause<uint32_t>();
}

void InitVarScoreW() { InitScore<true>(); }

void UpdateVarScoreW() { UpdateWith<Scores<true>>(); }

void FlipVarScoreW() { FlipWith<Join<CountFalse, SumFalseWeight, Scores<true>>>(); }

void FlipVarScoreFalseClauseList() { FlipWith<Join<FalseClauses<iNumFalse>, Scores<false>>>(); }

void CreateMakeBreak() {
    aMakeCount = PerVar<uint32_t>();
    aBreakCount = PerVar<uint32_t>();
    aCritSat = PerClause<uint32_t>();
}

void InitMakeBreak() { InitMakeBreakCounts<false>(); }

void UpdateMakeBreak() { UpdateWith<MakeBreaks<false, false>>(); }

void FlipMakeBreak() { FlipWith<Join<FalseClauses<iNumFalse>, MakeBreaks<false, false>>>(); }

void CreateMakeBreakW() {
    amakeCountWeight = PerVar<uint64_t>();
    aBreakCountWeight = PerVar<uint64_t>();
    aCritSat = PerClause<uint32_t>();
}

void InitMakeBreakW() { InitMakeBreakCounts<true>(); }

void UpdateMakeBreakW() { UpdateWith<MakeBreaks<true, false>>(); }

void FlipMakeBreakW() { FlipWith<Join<FalseClauses<iNumFalse>, SumFalseWeight, MakeBreaks<true, false>>>(); }

void CreateVarInFalse() {
    aVarInFalseList = PerVar<uint32_t>();
    aVarInFalseListPos = PerVar<uint32_t>();
}

// Built from aMakeCount, so the make counts must be set first: a variable with a positive make
// count occurs in some false clause.
void InitVarInFalse() {
    iNumVarsInFalseList = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        if (aMakeCount[v] > 0) ListAppend<iNumVarsInFalseList>(aVarInFalseList, aVarInFalseListPos, v);
    }
}

void UpdateVarInFalse() { UpdateWith<MakeBreaks<false, true>>(); }

void FlipVarInFalse() { FlipWith<Join<CountFalse, MakeBreaks<false, true>>>(); }

void CreateVarLastChange() { aVarLastChange = PerVar<uint64_t>(); }

void InitVarLastChange() {
    // Marks every variable as last changed one step before now, and keeps the step of this reset
    // in iVarLastChangeReset.
    std::fill_n(aVarLastChange, uint64_t(iNumVars) + 1, iStep - 1);
    iVarLastChangeReset = iStep;
}

// A null flip has candidate 0, so it writes slot 0, which no real variable uses.
void UpdateVarLastChange() { aVarLastChange[iFlipCandidate] = iStep; }

}  // namespace ubcsat

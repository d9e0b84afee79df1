// Change tracking, promising decreasing variables and the best-score list:
// the score update that records each changed variable once per step with
// its old score, the lists kept from that record, and the combined flips.
#include "engines/ubcsat/ubcsat-changes.hh"

#include <algorithm>

#include "engines/ubcsat/ubcsat-flipwalk.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

uint32_t* aChangeList;
uint32_t iNumChanges;
int32_t* aChangeOldScore;
uint64_t* aChangeLastStep;
uint32_t* aChangeListW;
uint32_t iNumChangesW;
int64_t* aChangeOldScoreWeight;
uint64_t* aChangeLastStepWeight;

uint32_t* aDecPromVarsList;
uint32_t iNumDecPromVars;
uint32_t* aDecPromVarsListW;
uint32_t iNumDecPromVarsW;

uint32_t* aBestScoreList;
uint32_t* aBestScoreListPos;
uint32_t iNumBestScoreList;
int32_t iBestScore;

namespace {

// The private record of "Flip+DecPromVars+FCL", which keeps no public change
// record but must know each touched variable's score before the step.
uint32_t* aDecPromTouched;
uint32_t iNumDecPromTouched;
int32_t* aDecPromOldScore;
uint64_t* aDecPromLastStep;

template <typename T>
T* PerVar() {
    return AllocateArray<T>(uint64_t(iNumVars) + 1, HeapSearchData);
}

// A change record: its list, count, old scores and last-recorded steps.
template <bool W>
struct PublicRecord {
    static uint32_t*& List() {
        if constexpr (W) {
            return aChangeListW;
        } else {
            return aChangeList;
        }
    }
    static uint32_t& Count() {
        if constexpr (W) {
            return iNumChangesW;
        } else {
            return iNumChanges;
        }
    }
    static auto* Old() {
        if constexpr (W) {
            return aChangeOldScoreWeight;
        } else {
            return aChangeOldScore;
        }
    }
    static uint64_t* Last() {
        if constexpr (W) {
            return aChangeLastStepWeight;
        } else {
            return aChangeLastStep;
        }
    }
};

struct PrivateRecord {
    static uint32_t*& List() { return aDecPromTouched; }
    static uint32_t& Count() { return iNumDecPromTouched; }
    static int32_t* Old() { return aDecPromOldScore; }
    static uint64_t* Last() { return aDecPromLastStep; }
};

// The score reactions of the flip walk, recording every variable in Rec
// before its first modification in the step.
template <bool W, typename Rec>
struct TrackedScores {
    static constexpr bool kCritical = true;
    static void Note(uint32_t u) {
        uint64_t* last = Rec::Last();
        if (last[u] != iStep) {
            last[u] = iStep;
            Rec::Old()[u] = Scores<W>::Score()[u];
            Rec::List()[Rec::Count()++] = u;
        }
    }
    static void Lower(uint32_t u, uint64_t w) {
        Note(u);
        SubWeight(Scores<W>::Score()[u], w);
    }
    static void Raise(uint32_t u, uint64_t w) {
        Note(u);
        AddWeight(Scores<W>::Score()[u], w);
    }
    static void Broken(uint32_t c, uint32_t v) {
        uint64_t w = ClauseWeight<W>(c);
        Lower(v, w);
        for (uint32_t j = 0; j < aClauseLen[c]; j++) Lower(GetVar(pClauseLits[c][j]), w);
    }
    static void Critical(uint32_t c, uint32_t u) {
        Raise(u, ClauseWeight<W>(c));
        aCritSat[c] = u;
    }
    static void Made(uint32_t c, uint32_t v) {
        uint64_t w = ClauseWeight<W>(c);
        for (uint32_t j = 0; j < aClauseLen[c]; j++) Raise(GetVar(pClauseLits[c][j]), w);
        Raise(v, w);
        aCritSat[c] = v;
    }
    static void Uncritical(uint32_t c) { Lower(aCritSat[c], ClauseWeight<W>(c)); }
};

// A flip or update that rebuilds the record; the null flip keeps the record
// of the previous step.
template <typename Rec, typename R>
void FlipRecording() {
    if (iFlipCandidate == 0) return;
    Rec::Count() = 0;
    FlipWith<R>();
}

template <typename Rec, typename R>
void UpdateRecording() {
    if (iFlipCandidate == 0) return;
    Rec::Count() = 0;
    UpdateWith<R>();
}

// Appends the recorded variables that turned negative, then keeps only the
// entries still negative that are not the flipped variable.
template <typename S, typename Old>
void UpdatePromising(uint32_t* list, uint32_t& count, const uint32_t* changed, uint32_t numchanged, const S* score,
                     const Old* old) {
    for (uint32_t k = 0; k < numchanged; k++) {
        uint32_t u = changed[k];
        if (score[u] < 0 && old[u] >= 0) list[count++] = u;
    }
    uint32_t kept = 0;
    for (uint32_t k = 0; k < count; k++) {
        uint32_t u = list[k];
        if (score[u] < 0 && u != iFlipCandidate) list[kept++] = u;
    }
    count = kept;
}

template <typename S>
void InitPromising(uint32_t* list, uint32_t& count, const S* score) {
    count = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        if (score[v] < 0) list[count++] = v;
    }
}

void BestScoreAppend(uint32_t v) { ListAppend<iNumBestScoreList>(aBestScoreList, aBestScoreListPos, v); }

}  // namespace

void CreateTrackChanges() {
    aChangeList = PerVar<uint32_t>();
    aChangeLastStep = PerVar<uint64_t>();
    aChangeOldScore = PerVar<int32_t>();
}

// The record of a step before the (re)initialisation describes scores that no
// longer hold, so it is emptied too.
void InitTrackChanges() {
    std::fill_n(aChangeLastStep, uint64_t(iNumVars) + 1, 0);
    iNumChanges = 0;
}

void UpdateTrackChanges() {
    UpdateRecording<PublicRecord<false>, TrackedScores<false, PublicRecord<false>>>();
}

void FlipTrackChanges() {
    FlipRecording<PublicRecord<false>, Join<CountFalse, TrackedScores<false, PublicRecord<false>>>>();
}

void FlipTrackChangesFCL() {
    FlipRecording<PublicRecord<false>,
                  Join<FalseClauses<iNumFalse>, TrackedScores<false, PublicRecord<false>>>>();
}

void CreateTrackChangesW() {
    aChangeListW = PerVar<uint32_t>();
    aChangeLastStepWeight = PerVar<uint64_t>();
    aChangeOldScoreWeight = PerVar<int64_t>();
}

void InitTrackChangesW() {
    std::fill_n(aChangeLastStepWeight, uint64_t(iNumVars) + 1, 0);
    iNumChangesW = 0;
}

void UpdateTrackChangesW() {
    UpdateRecording<PublicRecord<true>, TrackedScores<true, PublicRecord<true>>>();
}

void FlipTrackChangesW() {
    FlipRecording<PublicRecord<true>,
                  Join<CountFalse, SumFalseWeight, TrackedScores<true, PublicRecord<true>>>>();
}

void FlipTrackChangesFCLW() {
    FlipRecording<PublicRecord<true>,
                  Join<FalseClauses<iNumFalse>, SumFalseWeight, TrackedScores<true, PublicRecord<true>>>>();
}

void CreateDecPromVars() {
    aDecPromVarsList = PerVar<uint32_t>();
    aDecPromTouched = PerVar<uint32_t>();
    aDecPromOldScore = PerVar<int32_t>();
    aDecPromLastStep = PerVar<uint64_t>();
}

void InitDecPromVars() {
    InitPromising(aDecPromVarsList, iNumDecPromVars, aVarScore);
    std::fill_n(aDecPromLastStep, uint64_t(iNumVars) + 1, 0);
}

void UpdateDecPromVars() {
    if (iFlipCandidate == 0) return;
    UpdatePromising(aDecPromVarsList, iNumDecPromVars, aChangeList, iNumChanges, aVarScore, aChangeOldScore);
}

void CreateDecPromVarsW() { aDecPromVarsListW = PerVar<uint32_t>(); }

void InitDecPromVarsW() { InitPromising(aDecPromVarsListW, iNumDecPromVarsW, aVarScoreWeight); }

void UpdateDecPromVarsW() {
    if (iFlipCandidate == 0) return;
    UpdatePromising(aDecPromVarsListW, iNumDecPromVarsW, aChangeListW, iNumChangesW, aVarScoreWeight,
                    aChangeOldScoreWeight);
}

// Flip, false-clause list, scores and promising list in one walk. The walk
// visits a clause once per occurrence of the flipped literal, so a clause
// holding that literal twice is handled like every other flip does; the
// variables it touches are kept in a private record (not the public one,
// which stays empty) and the new promising variables are taken from it.
void FlipDecPromVarsFCL() {
    if (iFlipCandidate == 0) return;
    iNumChanges = 0;
    iNumDecPromTouched = 0;
    FlipWith<Join<FalseClauses<iNumFalse>, TrackedScores<false, PrivateRecord>>>();
    UpdatePromising(aDecPromVarsList, iNumDecPromVars, aDecPromTouched, iNumDecPromTouched, aVarScore,
                    aDecPromOldScore);
}

void CreateBestScoreList() {
    aBestScoreList = PerVar<uint32_t>();
    aBestScoreListPos = PerVar<uint32_t>();
}

void InitBestScoreList() {
    iBestScore = int32_t(iNumClauses);
    iNumBestScoreList = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        if (aVarScore[v] == iBestScore) {
            BestScoreAppend(v);
        } else if (aVarScore[v] < iBestScore) {
            iBestScore = aVarScore[v];
            iNumBestScoreList = 0;
            BestScoreAppend(v);
        }
    }
}

void UpdateBestScoreList() {
    if (iFlipCandidate == 0 || iNumChanges == 0) return;
    int32_t m = int32_t(iNumClauses);
    for (uint32_t k = 0; k < iNumChanges; k++) m = std::min(m, aVarScore[aChangeList[k]]);
    if (m < iBestScore) {
        iBestScore = m;
        iNumBestScoreList = 0;
        for (uint32_t k = 0; k < iNumChanges; k++) {
            uint32_t u = aChangeList[k];
            if (aVarScore[u] == m) BestScoreAppend(u);
        }
        return;
    }
    for (uint32_t k = 0; k < iNumChanges; k++) {
        uint32_t u = aChangeList[k];
        bool now = aVarScore[u] == iBestScore;
        bool before = aChangeOldScore[u] == iBestScore;
        if (now && !before) {
            BestScoreAppend(u);
        } else if (!now && before) {
            ListRemove<iNumBestScoreList>(aBestScoreList, aBestScoreListPos, u);
        }
    }
    if (iNumBestScoreList == 0) InitBestScoreList();
}

}  // namespace ubcsat

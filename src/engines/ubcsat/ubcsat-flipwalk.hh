// The flip walk: the one traversal by which every flip and every incremental
// update visits the clauses of the flipped variable, and the reactions of the
// search-state structures to its four events.
//
// Flipping v visits first the clauses of the literal that was true (each
// loses a true literal: broken at 0, critical at 1), then those of the
// literal that was false (each gains one: made at 1, uncritical at 2). A
// reaction R is a type with static members Broken(c, v), Critical(c, u),
// Made(c, v), Uncritical(c) and kCritical (whether it wants the two critical
// events); Join<...> runs several in order.
#pragma once

#include <type_traits>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

inline bool IsLitTrue(uint32_t lit) { return aVarValue[GetVar(lit)] != (lit & 1); }

// The variable of the first true literal of a clause, 0 when none reads true.
inline uint32_t FirstTrueVar(uint32_t clause) {
    const uint32_t* lits = pClauseLits[clause];
    for (uint32_t j = 0; j < aClauseLen[clause]; j++) {
        if (IsLitTrue(lits[j])) return GetVar(lits[j]);
    }
    return 0;
}

// The one true literal left in a clause that just became critical while v
// flips. When v's old true literal occurs twice, its second occurrence is
// still counted although no literal reads true any more; it is v's.
inline uint32_t CriticalVar(uint32_t clause, uint32_t v) {
    uint32_t u = FirstTrueVar(clause);
    return u != 0 ? u : v;
}

template <bool W>
inline uint64_t ClauseWeight(uint32_t clause) {
    if constexpr (W) return aClauseWeight[clause];
    return 1;
}

// Adds or subtracts a weight in the counter's own width, wrapping like the
// unsigned counters do (no signed overflow with large clause weights).
template <typename T>
inline void AddWeight(T& x, uint64_t w) {
    using U = std::make_unsigned_t<T>;
    x = T(U(U(x) + U(w)));
}
template <typename T>
inline void SubWeight(T& x, uint64_t w) {
    using U = std::make_unsigned_t<T>;
    x = T(U(U(x) - U(w)));
}

// Walks the occurrences of the literal that was true, then of the literal
// that was false, changing the true-literal counts and raising the events.
template <typename R>
inline void WalkFlippedLits(uint32_t v, uint32_t wastrue, uint32_t wasfalse) {
    const uint32_t* clauses = pLitClause[wastrue];
    for (uint32_t j = 0; j < aNumLitOcc[wastrue]; j++) {
        uint32_t c = clauses[j];
        uint32_t n = --aNumTrueLit[c];
        if (n == 0) {
            R::Broken(c, v);
        } else if (R::kCritical && n == 1) {
            R::Critical(c, CriticalVar(c, v));
        }
    }
    clauses = pLitClause[wasfalse];
    for (uint32_t j = 0; j < aNumLitOcc[wasfalse]; j++) {
        uint32_t c = clauses[j];
        uint32_t n = ++aNumTrueLit[c];
        if (n == 1) {
            R::Made(c, v);
        } else if (R::kCritical && n == 2) {
            R::Uncritical(c);
        }
    }
}

// A flip procedure: flips iFlipCandidate (nothing for the null flip).
template <typename R>
inline void FlipWith() {
    uint32_t v = iFlipCandidate;
    if (v == 0) return;
    uint32_t x = aVarValue[v];
    aVarValue[v] = uint8_t(1 - x);
    WalkFlippedLits<R>(v, GetPosLit(v) + 1 - x, GetPosLit(v) + x);
}

// An update procedure, run after the flip has changed the value and the
// counts: the count changes are taken back and made again by the same walk,
// so the structure sees exactly the events of a combined flip, also in
// clauses that hold a variable more than once.
template <typename R>
inline void UpdateWith() {
    uint32_t v = iFlipCandidate;
    if (v == 0) return;
    uint32_t x = aVarValue[v];
    uint32_t nowfalse = GetPosLit(v) + x;
    uint32_t nowtrue = GetPosLit(v) + 1 - x;
    for (uint32_t j = 0; j < aNumLitOcc[nowtrue]; j++) aNumTrueLit[pLitClause[nowtrue][j]]--;
    for (uint32_t j = 0; j < aNumLitOcc[nowfalse]; j++) aNumTrueLit[pLitClause[nowfalse][j]]++;
    WalkFlippedLits<R>(v, nowfalse, nowtrue);
}

template <typename... R>
struct Join {
    static constexpr bool kCritical = (R::kCritical || ...);
    static void Broken(uint32_t c, uint32_t v) { (R::Broken(c, v), ...); }
    static void Critical(uint32_t c, uint32_t u) {
        ((R::kCritical ? R::Critical(c, u) : void()), ...);
    }
    static void Made(uint32_t c, uint32_t v) { (R::Made(c, v), ...); }
    static void Uncritical(uint32_t c) { ((R::kCritical ? R::Uncritical(c) : void()), ...); }
};

// Reactions that ignore the critical events.
struct NoCritical {
    static constexpr bool kCritical = false;
    static void Critical(uint32_t, uint32_t) {}
    static void Uncritical(uint32_t) {}
};

struct CountFalse : NoCritical {
    static void Broken(uint32_t, uint32_t) { iNumFalse++; }
    static void Made(uint32_t, uint32_t) { iNumFalse--; }
};

struct SumFalseWeight : NoCritical {
    static void Broken(uint32_t c, uint32_t) { iSumFalseWeight += aClauseWeight[c]; }
    static void Made(uint32_t c, uint32_t) { iSumFalseWeight -= aClauseWeight[c]; }
};

// Appends to or removes from a list with positions; Count is its length.
template <uint32_t& Count>
inline void ListAppend(uint32_t* list, uint32_t* pos, uint32_t item) {
    list[Count] = item;
    pos[item] = Count;
    Count++;
}
template <uint32_t& Count>
inline void ListRemove(uint32_t* list, uint32_t* pos, uint32_t item) {
    Count--;
    uint32_t moved = list[Count];
    list[pos[item]] = moved;
    pos[moved] = pos[item];
}

// The false-clause list with its length in Count: iNumFalseList for the
// update procedure, iNumFalse itself for the combined flips.
template <uint32_t& Count>
struct FalseClauses : NoCritical {
    static void Broken(uint32_t c, uint32_t) { ListAppend<Count>(aFalseList, aFalseListPos, c); }
    static void Made(uint32_t c, uint32_t) { ListRemove<Count>(aFalseList, aFalseListPos, c); }
};

// The score break - make, counted or weighted.
template <bool W>
struct Scores {
    static constexpr bool kCritical = true;
    static auto* Score() {
        if constexpr (W) {
            return aVarScoreWeight;
        } else {
            return aVarScore;
        }
    }
    static void Broken(uint32_t c, uint32_t v) {
        auto* score = Score();
        uint64_t w = ClauseWeight<W>(c);
        SubWeight(score[v], w);
        for (uint32_t j = 0; j < aClauseLen[c]; j++) SubWeight(score[GetVar(pClauseLits[c][j])], w);
    }
    static void Critical(uint32_t c, uint32_t u) {
        AddWeight(Score()[u], ClauseWeight<W>(c));
        aCritSat[c] = u;
    }
    static void Made(uint32_t c, uint32_t v) {
        auto* score = Score();
        uint64_t w = ClauseWeight<W>(c);
        for (uint32_t j = 0; j < aClauseLen[c]; j++) AddWeight(score[GetVar(pClauseLits[c][j])], w);
        AddWeight(score[v], w);
        aCritSat[c] = v;
    }
    static void Uncritical(uint32_t c) { SubWeight(Score()[aCritSat[c]], ClauseWeight<W>(c)); }
};

// Make and break, counted or weighted; with VIF also the var-in-false list
// of the variables whose make count is positive.
template <bool W, bool VIF>
struct MakeBreaks {
    static constexpr bool kCritical = true;
    static auto* Make() {
        if constexpr (W) {
            return amakeCountWeight;
        } else {
            return aMakeCount;
        }
    }
    static auto* Break() {
        if constexpr (W) {
            return aBreakCountWeight;
        } else {
            return aBreakCount;
        }
    }
    static void Broken(uint32_t c, uint32_t v) {
        auto* make = Make();
        uint64_t w = ClauseWeight<W>(c);
        SubWeight(Break()[v], w);
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t u = GetVar(pClauseLits[c][j]);
            AddWeight(make[u], w);
            if (VIF && make[u] == 1) ListAppend<iNumVarsInFalseList>(aVarInFalseList, aVarInFalseListPos, u);
        }
    }
    static void Critical(uint32_t c, uint32_t u) {
        AddWeight(Break()[u], ClauseWeight<W>(c));
        aCritSat[c] = u;
    }
    static void Made(uint32_t c, uint32_t v) {
        auto* make = Make();
        uint64_t w = ClauseWeight<W>(c);
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t u = GetVar(pClauseLits[c][j]);
            SubWeight(make[u], w);
            if (VIF && make[u] == 0) ListRemove<iNumVarsInFalseList>(aVarInFalseList, aVarInFalseListPos, u);
        }
        AddWeight(Break()[v], w);
        aCritSat[c] = v;
    }
    static void Uncritical(uint32_t c) { SubWeight(Break()[aCritSat[c]], ClauseWeight<W>(c)); }
};

}  // namespace ubcsat

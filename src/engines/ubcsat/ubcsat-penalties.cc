// Clause penalties (double and integer), their initialisation, the make and
// break penalties kept incrementally by the flip walk, and the combined flips
// of the clause-weighting algorithms.
#include "engines/ubcsat/ubcsat-penalties.hh"

#include <algorithm>

#include "engines/ubcsat/ubcsat-flipwalk.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

// Per-clause penalty in double form, one entry per clause; InitClausePenaltyFL sets every entry to
// 1.0, and InitClausePenaltyFLW sets each entry to that clause's weight.
double* aClausePenaltyFL;
// Per-variable sum of the penalties of the false clauses that contain the variable, indexed by
// variable number 1..iNumVars (iNumVars + 1 entries).
double* aMakePenaltyFL;
// Per-variable sum of the penalties of the clauses whose only true literal belongs to that
// variable, indexed like aMakePenaltyFL.
double* aBreakPenaltyFL;
double fBasePenaltyFL;
// Sum of all clause penalties at initialisation; the "pen*" reports divide by it when normalising
// to a fraction.
double fTotalPenaltyFL;
uint32_t* aClausePenaltyINT;
uint32_t* aMakePenaltyINT;
uint32_t* aBreakPenaltyINT;
// Penalty that InitClausePenaltyINT gives every clause; CreateClausePenaltyINT resets it to 1, so
// any other value must be set between Create and Init.
uint32_t iInitPenaltyINT;
uint32_t iBasePenaltyINT;
uint32_t iTotalPenaltyINT;
// Chooses which form the penalty reports read: true after CreateClausePenaltyFL, false after
// CreateClausePenaltyINT.
bool bClausePenaltyFLOAT;

namespace {

// The penalty arrays of one form: double (FL) or unsigned 32-bit (INT, whose
// sums wrap like the unsigned counters).
template <bool FL>
struct PenaltyArrays {
    using T = std::conditional_t<FL, double, uint32_t>;
    // Clause, Make and Break pick the FL or INT globals at compile time, so each reaction below is
    // written once for both forms.
    static T* Clause() {
        if constexpr (FL) {
            return aClausePenaltyFL;
        } else {
            return aClausePenaltyINT;
        }
    }
    static T* Make() {
        if constexpr (FL) {
            return aMakePenaltyFL;
        } else {
            return aMakePenaltyINT;
        }
    }
    static T* Break() {
        if constexpr (FL) {
            return aBreakPenaltyFL;
        } else {
            return aBreakPenaltyINT;
        }
    }
};

// The reactions of the make and break penalties to the flip walk's events;
// p is read before anything changes the clause.
template <bool FL>
struct Penalties : PenaltyArrays<FL> {
    using A = PenaltyArrays<FL>;
    static constexpr bool kCritical = true;
    // Clause c has lost its last true literal, which was v's. Its penalty leaves v's break and is
    // added to the make of every variable in c, v included. Example: p = 3 and c = (x1 or not x2),
    // with x1 critical: Break[1] -= 3, Make[1] += 3, Make[2] += 3.
    static void Broken(uint32_t c, uint32_t v) {
        auto p = A::Clause()[c];
        A::Break()[v] -= p;
        for (uint32_t j = 0; j < aClauseLen[c]; j++) A::Make()[GetVar(pClauseLits[c][j])] += p;
    }
    // c is down to one true literal, u's, so u's break gains the penalty. aCritSat records u so
    // that Uncritical can later remove the penalty from the same variable.
    static void Critical(uint32_t c, uint32_t u) {
        A::Break()[u] += A::Clause()[c];
        aCritSat[c] = u;
    }
    // The reverse of Broken: c's penalty leaves the make of every variable in c, and v, now the
    // only true variable, takes it as break and becomes c's critical variable.
    static void Made(uint32_t c, uint32_t v) {
        auto p = A::Clause()[c];
        for (uint32_t j = 0; j < aClauseLen[c]; j++) A::Make()[GetVar(pClauseLits[c][j])] -= p;
        A::Break()[v] += p;
        aCritSat[c] = v;
    }
    // c has gained a second true literal; this depends on aCritSat[c] still naming the variable
    // that Critical, Made or InitMakeBreakPenalty charged.
    static void Uncritical(uint32_t c) { A::Break()[aCritSat[c]] -= A::Clause()[c]; }
};

// Rebuilds make, break and aCritSat from aNumTrueLit. A false clause adds its penalty to every
// variable's make, a clause with one true literal adds it to that variable's break, and clauses
// with two or more true literals add nothing and leave aCritSat[c] unwritten.
template <bool FL>
void InitMakeBreakPenalty() {
    using A = PenaltyArrays<FL>;
    // Both arrays are only added to below, so they must start at zero; slot 0 is cleared as well.
    std::fill_n(A::Make(), uint64_t(iNumVars) + 1, 0);
    std::fill_n(A::Break(), uint64_t(iNumVars) + 1, 0);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        auto p = A::Clause()[c];
        if (aNumTrueLit[c] == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) A::Make()[GetVar(pClauseLits[c][j])] += p;
        } else if (aNumTrueLit[c] == 1) {
            uint32_t u = FirstTrueVar(c);
            A::Break()[u] += p;
            aCritSat[c] = u;
        }
    }
}

// iNumVars + 1 slots so that variable numbers can index the arrays directly; aCritSat takes one
// slot per clause.
template <bool FL>
void CreateMakeBreakPenalty() {
    using T = typename PenaltyArrays<FL>::T;
    T* make = AllocateArray<T>(uint64_t(iNumVars) + 1, HeapSearchData);
    T* brk = AllocateArray<T>(uint64_t(iNumVars) + 1, HeapSearchData);
    if constexpr (FL) {
        aMakePenaltyFL = make;
        aBreakPenaltyFL = brk;
    } else {
        aMakePenaltyINT = make;
        aBreakPenaltyINT = brk;
    }
    aCritSat = AllocateArray<uint32_t>(iNumClauses, HeapSearchData);
}

}  // namespace

// bClausePenaltyCreated lets the penalty reports print rows, and bClausePenaltyFLOAT makes them
// read the double arrays.
void CreateClausePenaltyFL() {
    aClausePenaltyFL = AllocateArray<double>(iNumClauses, HeapSearchData);
    bClausePenaltyCreated = true;
    bClausePenaltyFLOAT = true;
}

// Every clause starts at 1.0, so the total equals the clause count; for example, 100 clauses give
// fTotalPenaltyFL = 100.0.
void InitClausePenaltyFL() {
    std::fill_n(aClausePenaltyFL, iNumClauses, 1.0);
    fBasePenaltyFL = 1.0;
    fTotalPenaltyFL = double(iNumClauses);
}

// Penalties start from the clause weights while the base stays 1.0; for example, weights 2 and 5
// give a total of 7.0.
void InitClausePenaltyFLW() {
    fTotalPenaltyFL = 0.0;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        aClausePenaltyFL[c] = double(aClauseWeight[c]);
        fTotalPenaltyFL += aClausePenaltyFL[c];
    }
    fBasePenaltyFL = 1.0;
}

void CreateMakeBreakPenaltyFL() { CreateMakeBreakPenalty<true>(); }

void InitMakeBreakPenaltyFL() { InitMakeBreakPenalty<true>(); }

void UpdateMakeBreakPenaltyFL() { UpdateWith<Penalties<true>>(); }

// Joins the reactions of false-clause tracking, make/break counts and the double penalties into
// one flip; the W variant below also keeps SumFalseWeight.
void FlipMBPFLandFCLandVIF() {
    FlipWith<Join<FalseClauses<iNumFalse>, MakeBreaks<false, true>, Penalties<true>>>();
}

void FlipMBPFLandFCLandVIFandW() {
    FlipWith<Join<FalseClauses<iNumFalse>, SumFalseWeight, MakeBreaks<false, true>, Penalties<true>>>();
}

void CreateClausePenaltyINT() {
    aClausePenaltyINT = AllocateArray<uint32_t>(iNumClauses, HeapSearchData);
    bClausePenaltyCreated = true;
    bClausePenaltyFLOAT = false;
    iInitPenaltyINT = 1;
}

// The total is computed in uint32_t arithmetic, so it wraps modulo 2^32 in the same way as the INT
// sums.
void InitClausePenaltyINT() {
    std::fill_n(aClausePenaltyINT, iNumClauses, iInitPenaltyINT);
    iBasePenaltyINT = iInitPenaltyINT;
    iTotalPenaltyINT = iNumClauses * iInitPenaltyINT;
}

// Each 64-bit clause weight is cast to uint32_t, which keeps only its low 32 bits, and the total
// is summed in 32-bit arithmetic.
void InitClausePenaltyINTW() {
    ReportPrint(pRepErr, "Warning! InitClausePenaltyINTW() May need to be modified to suit your algorithm\n");
    iTotalPenaltyINT = 0;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        aClausePenaltyINT[c] = uint32_t(aClauseWeight[c]);
        iTotalPenaltyINT += aClausePenaltyINT[c];
    }
    iBasePenaltyINT = 1;
}

void CreateMakeBreakPenaltyINT() { CreateMakeBreakPenalty<false>(); }

void InitMakeBreakPenaltyINT() { InitMakeBreakPenalty<false>(); }

void UpdateMakeBreakPenaltyINT() { UpdateWith<Penalties<false>>(); }

// Same as the FL flip, but it keeps the uint32_t penalty arrays.
void FlipMBPINTandFCLandVIF() {
    FlipWith<Join<FalseClauses<iNumFalse>, MakeBreaks<false, true>, Penalties<false>>>();
}

void FlipMBPINTandFCLandVIFandW() {
    FlipWith<Join<FalseClauses<iNumFalse>, SumFalseWeight, MakeBreaks<false, true>, Penalties<false>>>();
}

}  // namespace ubcsat

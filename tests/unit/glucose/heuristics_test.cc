// Heuristic rules of conflict analysis, each checked on a hand-built
// assignment where it is decided: the renewed LBD of a learnt clause met in a
// conflict (and its protection from the next reduction), and the extra bump
// of last-level variables implied by learnt clauses of low LBD.
#include <cstdint>
#include <vector>

#include "engine_traits.hh"
#include "support/heuristic_cases.hh"

namespace {

// Opens the engine's analysis state to the tests.
template <class E>
struct Probe : E::Solver {
    using S = typename E::Solver;
    using S::activity;
    using S::analyze;
    using S::attachClause;
    using S::propagate;
    using S::ca;
    using S::lbdQueue;
    using S::lbdRestartDue;
    using S::sumLBD;
    using S::trail;
    using S::trailBlocksRestart;
    using S::trailQueue;
    using S::newDecisionLevel;
    using S::uncheckedEnqueue;

    explicit Probe(int nvars) {
        while (this->nVars() < nvars) this->newVar(true, true);
    }
    // Decides variables 1..n true, one decision level each.
    void decideAll(int n) {
        for (int v = 1; v <= n; v++) {
            newDecisionLevel();
            uncheckedEnqueue(E::lit(v));
        }
    }
    uint32_t clause(const std::vector<int>& lits, bool learnt, unsigned lbd) {
        typename E::template vec<typename E::Lit> ps;
        for (int l : lits) ps.push(E::lit(l));
        uint32_t cr = ca.alloc(ps, learnt);
        if (learnt) ca[cr].setLBD(lbd);
        return cr;
    }
    // Analyses a conflict on cr; returns the LBD of the learnt clause.
    unsigned analyzeConflict(uint32_t cr, int* learnt_size = nullptr) {
        typename E::template vec<typename E::Lit> learnt, selectors;
        int bt;
        unsigned lbd, size;
        analyze(cr, learnt, selectors, bt, lbd, size);
        if (learnt_size != nullptr) *learnt_size = learnt.size();
        return lbd;
    }
    // Makes variable v (from 1, the last one) a selector in incremental mode.
    void markSelector(int v) {
        this->setIncrementalMode();
        if constexpr (E::incremental_build)
            this->assumptionFlags[v - 1] = 1;
        else
            this->initNbInitialVars(v - 2);
    }
};

template <class E>
class Heuristics : public ::testing::Test {};
TYPED_TEST_SUITE(Heuristics, BothEngines, EngineNames);

// A learnt clause over n decision levels, recorded with LBD `old`, is the
// conflict: its LBD is renewed when it drops by two or more, and a renewed
// clause recorded at LBD 30 or less is protected from the next reduction.
TYPED_TEST(Heuristics, RenewedLbdAndProtection) {
    using E = TypeParam;
    for (const RenewedLbdCase& k : kRenewedLbdCases) {
        SCOPED_TRACE(k.old);
        Probe<E> s(40);
        s.decideAll((int)k.levels);
        std::vector<int> lits;
        for (int v = 1; v <= (int)k.levels; v++) lits.push_back(-v);
        uint32_t cr = s.clause(lits, true, k.old);
        EXPECT_EQ(s.analyzeConflict(cr), k.levels);
        EXPECT_EQ(s.ca[cr].lbd(), k.lbd);
        EXPECT_EQ(s.ca[cr].canBeDel(), !k.protect);
    }
}

// Decisions x1, x2, x3; y (4) implied at level 3 by the learnt clause
// (y or -x3) of LBD `reason_lbd`; conflict (-y or -x1 or -x3). The learnt
// clause (-x3, -x1) has LBD 2: y gets a second bump only when its reason's
// LBD is below 2.
TYPED_TEST(Heuristics, LastLevelBumpForReasonsOfLowerLbd) {
    using E = TypeParam;
    for (unsigned reason_lbd : {1u, 2u}) {
        Probe<E> s(4);
        s.decideAll(3);
        uint32_t reason = s.clause({4, -3}, true, reason_lbd);
        s.uncheckedEnqueue(E::lit(4), reason);
        uint32_t confl = s.clause({-4, -1, -3}, false, 0);
        EXPECT_EQ(s.analyzeConflict(confl), 2u);
        EXPECT_EQ(s.activity[3], reason_lbd < 2 ? 2.0 : 1.0) << reason_lbd;
        EXPECT_EQ(s.activity[0], 1.0);
    }
}

// Decisions x1, x2, x3 and the conflict (-x1 or -x2 or -x3) give the learnt
// clause (-x3, -x1, -x2); the binary clause (-x3 or x2) resolves -x2 away,
// except in incremental mode (the default of the incremental build).
TYPED_TEST(Heuristics, BinaryResolutionShortensTheLearntClause) {
    using E = TypeParam;
    Probe<E> s(3);
    const bool incremental = s.isIncremental();
    EXPECT_EQ(incremental, E::incremental_build);
    s.attachClause(s.clause({-3, 2}, false, 0));
    s.decideAll(3);
    int size = 0;
    s.analyzeConflict(s.clause({-1, -2, -3}, false, 0), &size);
    EXPECT_EQ(size, incremental ? 3 : 2);
    EXPECT_EQ(s.nbReducedClauses, incremental ? 0u : 1u);
}

// While the assumptions are set, a clause looking for a new watch passes over
// an unassigned selector (4) for an unassigned other literal (3).
TYPED_TEST(Heuristics, NewWatchPrefersNonSelectorsWhileAssumptionsAreSet) {
    using E = TypeParam;
    Probe<E> s(4);
    s.markSelector(4);
    uint32_t cr = s.clause({1, 2, 4, 3}, false, 0);
    s.attachClause(cr);
    s.assumptions.push(E::lit(-2));
    s.assumptions.push(E::lit(4));
    s.newDecisionLevel();
    s.uncheckedEnqueue(E::lit(-2));
    EXPECT_EQ(s.propagate(), (uint32_t)-1);
    EXPECT_EQ(E::dimacs(s.ca[cr][1]), 3);
}

// The restart and blocking decisions over given queue states.
TYPED_TEST(Heuristics, RestartAndBlockingDecisions) {
    using E = TypeParam;
    for (const RestartCase& k : kRestartCases) {
        Probe<E> s(1);
        fill_restart_state(k, s.lbdQueue, s.trailQueue, s.trail, E::lit(1), s.sumLBD, s.conflicts);
        EXPECT_EQ(s.lbdRestartDue(), k.restart) << k.sum << " " << k.conflicts;
        EXPECT_EQ(s.trailBlocksRestart(), k.block) << k.trail << " " << k.conflicts;
    }
}

}  // namespace

// Helpers of the clause-weighting, variable-weighting and tabu-search tests:
// an algorithm selected through the command line and driven step by step,
// random instances, and recounts of the penalty bookkeeping.
#pragma once

#include <cmath>
#include <random>

#include "ubcsat_test_util.hh"

namespace weighting_test {

using namespace ubcsat;
using ubcsat_test::TestInstance;

// Registers everything, reads the arguments, installs the instance and runs
// the set-up up to the first run's start (the first step initialises).
inline void Begin(const std::vector<std::string>& args, TestInstance& inst, uint32_t seed,
                  const char* extra = nullptr) {
    SetupUBCSAT();
    AddAlgorithms();
    AddParameters();
    AddDataTriggers();
    std::vector<std::string> all = {"ubcsat"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("-q");
    std::vector<char*> argv;
    for (std::string& s : all) argv.push_back(s.data());
    ParseAllParameters(int(argv.size()), argv.data());
    ActivateAlgorithmTriggers();
    if (extra != nullptr) ActivateTriggers(extra);
    inst.Install();
    RunProcedures(StageSetup);
    ubcsat_test::PrepareRuns();
    RandomSeed(seed);
    iStep = 0;
    iRun = 1;
    bSolutionFound = false;
    bTerminateRun = false;
    bRestart = true;
    RunProcedures(StageRunStart);
}

// One step of the run, as the main loop makes it (a found solution does not
// stop the stepping).
inline void Step() {
    RunOneStep(false);
}

// Random k-SAT over n variables; with a high ratio almost surely unsatisfiable.
inline TestInstance RandomKSat(uint32_t n, uint32_t m, uint32_t k, std::mt19937& gen, bool weighted = false) {
    TestInstance inst(n);
    for (uint32_t c = 0; c < m; c++) {
        std::vector<int> cl;
        while (cl.size() < k) {
            int v = int(gen() % n) + 1;
            bool dup = false;
            for (int x : cl) dup |= std::abs(x) == v;
            if (!dup) cl.push_back(gen() % 2 ? v : -v);
        }
        inst.clauses.push_back(cl);
        if (weighted) inst.weights.push_back(1 + gen() % 9);
    }
    return inst;
}

inline uint32_t TrueLits(uint32_t c) {
    uint32_t count = 0;
    for (uint32_t j = 0; j < aClauseLen[c]; j++) {
        uint32_t lit = pClauseLits[c][j];
        if (aVarValue[GetVar(lit)] != (lit & 1)) count++;
    }
    return count;
}

inline uint32_t OnlyTrueVar(uint32_t c) {
    for (uint32_t j = 0; j < aClauseLen[c]; j++) {
        uint32_t lit = pClauseLits[c][j];
        if (aVarValue[GetVar(lit)] != (lit & 1)) return GetVar(lit);
    }
    return 0;
}

// Make and break penalties recounted from the penalties and the assignment.
template <typename T>
void RecountPenalties(const T* pen, std::vector<T>& make, std::vector<T>& brk) {
    make.assign(iNumVars + 1, 0);
    brk.assign(iNumVars + 1, 0);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        uint32_t t = TrueLits(c);
        if (t == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) make[GetVar(pClauseLits[c][j])] += pen[c];
        } else if (t == 1) {
            brk[OnlyTrueVar(c)] += pen[c];
        }
    }
}

// Double penalties: make and break penalties and the total agree with a
// recount, up to rounding relative to the total.
inline void ExpectFLConsistent(const char* what) {
    std::vector<double> make, brk;
    RecountPenalties(aClausePenaltyFL, make, brk);
    double total = 0;
    for (uint32_t c = 0; c < iNumClauses; c++) total += aClausePenaltyFL[c];
    double tol = 1e-9 * std::max(1.0, total);
    ASSERT_NEAR(fTotalPenaltyFL, total, tol) << what << " step " << iStep;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        ASSERT_NEAR(aMakePenaltyFL[v], make[v], tol) << what << " var " << v << " step " << iStep;
        ASSERT_NEAR(aBreakPenaltyFL[v], brk[v], tol) << what << " var " << v << " step " << iStep;
    }
}

inline void ExpectINTConsistent(const char* what) {
    std::vector<uint32_t> make, brk;
    RecountPenalties(aClausePenaltyINT, make, brk);
    uint32_t total = 0;
    for (uint32_t c = 0; c < iNumClauses; c++) total += aClausePenaltyINT[c];
    ASSERT_EQ(iTotalPenaltyINT, total) << what << " step " << iStep;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        ASSERT_EQ(aMakePenaltyINT[v], make[v]) << what << " var " << v << " step " << iStep;
        ASSERT_EQ(aBreakPenaltyINT[v], brk[v]) << what << " var " << v << " step " << iStep;
    }
}

// Sets the assignment (values[v-1] for v = 1..n) and rebuilds the state.
inline void SetAssignment(const std::vector<int>& values) {
    for (uint32_t v = 1; v <= iNumVars; v++) aVarValue[v] = uint8_t(values[v - 1]);
    RunProcedures(StageInitStateInfo);
    RunProcedures(StagePostInit);
}

}  // namespace weighting_test

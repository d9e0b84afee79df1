// Helpers of the tests of the score-scanning, walk and configurable
// algorithms: hand-built search states, counting of chosen variables,
// planted instances and whole searches through the parameter parser.
#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace sls_hand {

using namespace ubcsat;
using ubcsat_test::TestInstance;

// The common end of the hand-built states: random draws counted, the state
// created, values[v] for v = 1..n initialised at step 1; then iStep is 5 and
// the random draws are counted from a generator seeded with 1.
inline void HandStart(TestInstance& inst, const std::vector<int>& values) {
    ActivateTriggers("CountRandom");
    RunProcedures(StageCreateData);
    RunProcedures(StageCreateStateInfo);
    RunProcedures(StageBeforeRuns);
    iStep = 1;
    RunProcedures(StageRunStart);
    for (uint32_t v = 1; v <= inst.vars; v++) aVarValue[v] = uint8_t(values[v - 1]);
    RunProcedures(StageInitStateInfo);
    iStep = 5;
    RandomSeed(1);
    iNumRandomCalls = 0;
}

// A hand-built state: values[v] for v = 1..n under the listed data triggers,
// initialised at step 1; then iStep is 5 and the random draws are counted
// from a generator seeded with 1.
inline void HandState(TestInstance& inst, const std::vector<int>& values, const char* triggers,
                      bool weighted = false) {
    SetupUBCSAT();
    bWeighted = weighted;
    AddAlgorithms();
    AddDataTriggers();
    inst.Install();
    ActivateTriggers(triggers);
    HandStart(inst, values);
}

// How often each variable is chosen by rounds calls of pick.
inline std::map<uint32_t, int> Tally(void (*pick)(), int rounds) {
    std::map<uint32_t, int> seen;
    for (int k = 0; k < rounds; k++) {
        pick();
        seen[iFlipCandidate]++;
    }
    return seen;
}

// A planted 3-SAT instance: every clause keeps one literal of a hidden
// solution; weights 1..20 when weighted.
inline TestInstance Planted(uint32_t n, uint32_t m, std::mt19937& gen, bool weighted) {
    std::vector<int> sol(n + 1);
    for (uint32_t v = 1; v <= n; v++) sol[v] = int(gen() % 2);
    TestInstance inst(n);
    for (uint32_t c = 0; c < m; c++) {
        std::vector<int> cl;
        for (int j = 0; j < 3; j++) {
            int v = int(1 + gen() % n);
            cl.push_back(gen() % 2 ? v : -v);
        }
        int v = std::abs(cl[0]);
        cl[0] = sol[v] ? v : -v;
        inst.clauses.push_back(cl);
        if (weighted) inst.weights.push_back(1 + gen() % 20);
    }
    return inst;
}

// Registers everything, parses "ubcsat -q" and the given switches and
// activates the selected algorithm's triggers.
inline void Parse(const std::vector<std::string>& switches) {
    SetupUBCSAT();
    AddAlgorithms();
    AddParameters();
    AddDataTriggers();
    std::vector<std::string> args = {"ubcsat", "-q"};
    args.insert(args.end(), switches.begin(), switches.end());
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    ParseAllParameters(int(argv.size()), argv.data());
    ActivateAlgorithmTriggers();
}

// Parses the switches, installs the instance and runs in the adapter's
// order; returns whether a run found a solution and leaves iStep at the
// last step.
// Random 3-clauses kept only when a hidden solution satisfies them: harder
// for local search than a planted literal in each clause.
inline TestInstance Filtered(uint32_t n, uint32_t m, std::mt19937& gen, bool weighted) {
    std::vector<int> sol(n + 1);
    for (uint32_t v = 1; v <= n; v++) sol[v] = int(gen() % 2);
    TestInstance inst(n);
    while (inst.clauses.size() < m) {
        std::vector<int> cl;
        bool sat = false;
        for (int j = 0; j < 3; j++) {
            int v = int(1 + gen() % n);
            bool pos = gen() % 2;
            cl.push_back(pos ? v : -v);
            sat |= (sol[v] != 0) == pos;
        }
        if (!sat) continue;
        inst.clauses.push_back(cl);
        if (weighted) inst.weights.push_back(1 + gen() % 20);
    }
    return inst;
}

inline bool Search(TestInstance& inst, const std::vector<std::string>& switches, uint32_t seed, uint32_t runs,
                   uint64_t cutoff) {
    Parse(switches);
    inst.Install();
    iNumRuns = runs;
    iCutoff = cutoff;
    RandomSeed(seed);
    RunProcedures(StageSetup);
    ubcsat_test::RunLikeAdapter();
    return bSolutionFound;
}

inline bool Satisfies(const TestInstance& inst) {
    for (const auto& cl : inst.clauses) {
        bool sat = false;
        for (int lit : cl) sat |= (aVarValue[std::abs(lit)] != 0) == (lit > 0);
        if (!sat) return false;
    }
    return true;
}

}  // namespace sls_hand

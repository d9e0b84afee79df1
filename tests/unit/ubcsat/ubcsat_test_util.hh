// Helpers of the engine tests. The engine's state is process-global: every
// test runs in its own process and starts from the zeroed globals.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engines/ubcsat/ubcsat.hh"

namespace ubcsat_test {

inline std::string TempPath(const char* tag) {
    return ::testing::TempDir() + "ubcsat_" + tag + "_" + std::to_string(getpid());
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

// Sends standard output to a file, so that a death test can show what the
// child printed there.
inline void StdoutToFile(const std::string& path) {
    fflush(stdout);
    if (freopen(path.c_str(), "w", stdout) == nullptr) abort();
}

// Runs fn in a death test that must end with status 1 and print nothing on
// standard error; returns what it printed on standard output.
inline std::string StdoutOfFatal(const char* tag, const std::function<void()>& fn) {
    std::string out = TempPath(tag);
    EXPECT_EXIT(
        {
            StdoutToFile(out);
            fn();
        },
        ::testing::ExitedWithCode(1), "^$");
    std::string text = ReadFile(out);
    remove(out.c_str());
    return text;
}

// An instance owned by the test and installed in the engine's instance
// globals, as the oracle adapter does. Clauses are signed literals.
struct TestInstance {
    uint32_t vars;
    std::vector<std::vector<int>> clauses;
    std::vector<uint64_t> weights;  // one per clause, or empty: all 1

    explicit TestInstance(uint32_t numvars = 0, std::vector<std::vector<int>> cls = {},
                          std::vector<uint64_t> wts = {})
        : vars(numvars), clauses(std::move(cls)), weights(std::move(wts)) {}

    std::vector<std::vector<uint32_t>> lits;
    std::vector<uint32_t*> starts;
    std::vector<uint32_t> lens;
    std::vector<uint64_t> weightstore;

    void Install() {
        lits.clear();
        starts.clear();
        lens.clear();
        weightstore.clear();
        uint64_t total = 0;
        uint32_t numlits = 0, longest = 0;
        for (size_t c = 0; c < clauses.size(); c++) {
            std::vector<uint32_t> encoded;
            for (int x : clauses[c]) encoded.push_back(x > 0 ? 2 * uint32_t(x) : 2 * uint32_t(-x) + 1);
            lits.push_back(encoded);
            lens.push_back(uint32_t(encoded.size()));
            numlits += uint32_t(encoded.size());
            longest = std::max(longest, uint32_t(encoded.size()));
            weightstore.push_back(weights.empty() ? 1 : weights[c]);
            total += weightstore.back();
        }
        for (auto& l : lits) starts.push_back(l.data());
        ubcsat::iNumVars = vars;
        ubcsat::iNumClauses = uint32_t(clauses.size());
        ubcsat::iNumLits = numlits;
        ubcsat::iMaxClauseLen = longest;
        ubcsat::aClauseLen = lens.data();
        ubcsat::pClauseLits = starts.data();
        ubcsat::aClauseWeight = weightstore.data();
        ubcsat::iTotalClauseWeight = total;
        ubcsat::iVARSTATELen = (vars + 7) / 8;
    }
};

// The once-only event points from instance-ready to before-runs, with the
// run counters reset before the before-runs point as the main loop does.
inline void PrepareRuns() {
    using namespace ubcsat;
    RunProcedures(StageInstanceReady);
    RunProcedures(StageCreateData);
    RunProcedures(StageCreateStateInfo);
    iRun = 0;
    iNumSolutionsFound = 0;
    bTerminateAllRuns = false;
    RunProcedures(StageBeforeRuns);
}

// One solve in the oracle adapter's order of event points: instance-ready to
// before-runs once, then runs of steps (no step or run calculations); the
// first run that finds a solution ends the solve.
inline void RunLikeAdapter() {
    PrepareRuns();
    ubcsat::RunAllRuns(true);
}

// The registrations of the command-line entry, in its order.
inline void RegisterLikeMain() {
    using namespace ubcsat;
    SetupUBCSAT();
    AddAlgorithms();
    AddParameters();
    AddReports();
    AddDataTriggers();
    AddReportTriggers();
    AddLocal();
}

// The registrations of the command-line entry, then the arguments parsed and
// the algorithm and report triggers activated.
inline void SetupMain(std::vector<std::string> args) {
    using namespace ubcsat;
    RegisterLikeMain();
    static std::vector<std::string> store;
    static std::vector<char*> argv;
    store.assign(1, "ubcsat");
    store.insert(store.end(), args.begin(), args.end());
    argv.clear();
    for (auto& s : store) argv.push_back(s.data());
    ParseAllParameters(int(argv.size()), argv.data());
    ActivateAlgorithmTriggers();
    ActivateReportTriggers();
}

}  // namespace ubcsat_test

// Helpers of the engine tests. The engine's state is process-global: every
// test runs in its own process and starts from the zeroed globals.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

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

}  // namespace ubcsat_test

#pragma once
// Exact checks of the fatal exit in death tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// A regular expression that matches `text` literally.
inline std::string literal_regex(const std::string& text) {
  std::string re;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) re += '\\';
    re += c;
  }
  return re;
}

// The statement must end the process with status 5 after printing exactly
// "ERROR: <text>" and a newline (the fatal exit writes on stdout, which the
// child sends to stderr so the death test can see it).
#define EXPECT_TOOL_ABORT(statement, text)                                        \
  EXPECT_EXIT(                                                                    \
      {                                                                           \
        std::fflush(stdout);                                                      \
        dup2(2, 1);                                                               \
        statement;                                                                \
      },                                                                          \
      ::testing::ExitedWithCode(5), literal_regex(std::string("ERROR: ") + (text) + "\n"))

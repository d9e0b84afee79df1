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

// The exact fatal-exit line of `text` as a regular expression. Kept out of
// line: inlined into every test body, GCC 12 at -O2 warns falsely about the
// string concatenation.
[[gnu::noinline]] inline std::string tool_abort_regex(const std::string& text) {
  std::string line = "ERROR: ";
  line += text;
  line += '\n';
  return literal_regex(line);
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
      ::testing::ExitedWithCode(5), tool_abort_regex(text))

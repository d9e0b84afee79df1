#pragma once
// Helpers of the front-end and oracle-layer tests: stdout capture and exact
// fatal-exit checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Runs f with file descriptor 1 sent to a temporary file; returns what was written.
template <class F>
std::string capture_stdout(F&& f) {
  std::fflush(stdout);
  FILE* tmp = std::tmpfile();
  int saved = dup(1);
  dup2(fileno(tmp), 1);
  f();
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string out;
  std::rewind(tmp);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, tmp)) > 0) out.append(buf, n);
  std::fclose(tmp);
  return out;
}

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

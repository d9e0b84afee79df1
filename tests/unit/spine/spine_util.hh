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

#include "support/fatal_exit.hh"

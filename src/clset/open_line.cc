// The open-line marker of standard output: one flag for the whole process
// (the algorithms and the oracles write one after the other on one thread).
#include "clset/open_line.hh"

#include <cstdio>

namespace {
bool line_open = false;
}  // namespace

void note_open_line() { line_open = true; }

void end_open_line() {
  if (!line_open) return;
  line_open = false;
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

bool open_line_pending() { return line_open; }

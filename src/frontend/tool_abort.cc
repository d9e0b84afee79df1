/*
 * Fatal-error exit: writes the message as one "ERROR: " line on standard output, then ends with
 * status 5.
 */
#include "frontend/tool_abort.hh"

#include <cstdio>
#include <cstdlib>

void tool_abort(const char* message) {
  std::fputs("ERROR: ", stdout);
  std::fputs(message, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(5);
}

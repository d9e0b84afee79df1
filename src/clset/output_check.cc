/*
 * Checks that standard output received the whole result, and otherwise ends the process with
 * status 5.
 */
#include "clset/output_check.hh"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void exit_if_output_failed(bool others_good) {
  // Saved before fflush can overwrite it, so that an earlier write failure keeps its reason and a
  // good run leaves errno as it was.
  const int found = errno;
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int flush_errno = errno;
  if (flushed && !std::ferror(stdout) && others_good) {
    errno = found;
    return;
  }
  const int reason = !flushed ? flush_errno : found;
  std::fprintf(stderr, "ERROR: cannot write the result: %s\n", reason != 0 ? std::strerror(reason) : "output error");
  std::exit(5);
}

// The fatal-error exit ("ERROR: " and status 5), the out-of-memory exit and
// the memory budget that size checks are measured against.
#include "clset/tool_abort.hh"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdlib>

#include "clset/open_line.hh"

void tool_abort(const char* message) {
  end_open_line();
  std::fputs("ERROR: ", stdout);
  std::fputs(message, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(5);
}

void abort_out_of_memory() { tool_abort("out of memory"); }

namespace {

unsigned long long read_memory_budget() {
  unsigned long long budget = ~0ULL;
  struct sysinfo si;
  if (sysinfo(&si) == 0) {
    const unsigned long long unit = si.mem_unit != 0 ? si.mem_unit : 1;
    budget = (static_cast<unsigned long long>(si.totalram) + si.totalswap) * unit;
  }
  struct rlimit rl;
  if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur < budget) budget = rl.rlim_cur;
  return budget;
}

}  // namespace

unsigned long long memory_budget() {
  // Read once: the engines ask whenever they grow.
  static const unsigned long long budget = read_memory_budget();
  return budget;
}

bool fits_in_memory(unsigned long long count, unsigned long long size) {
  return size == 0 || count <= memory_budget() / size;
}

// The run driver: banner, CPU-time limit with its alarm handler, and one whole
// run from reading to result lines.
#include "frontend/trelvan.hh"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "clset/vid_manager.hh"
#include "frontend/fmt_reader.hh"
#include "frontend/simple_clset.hh"
#include "frontend/solve.hh"
#include "clset/tool_abort.hh"

volatile std::sig_atomic_t global_timeout = 0;

namespace {

// The alarm counts wall-clock seconds; it is re-armed at most this far ahead.
constexpr long kMaxAlarmSeconds = 250;

const char* const banner_lines[] = {
    "Core-guided MaxSAT solver",
    "author(s):      trelvan developers [email:see README.md]",
    "                maintainers        [email:project issue tracker]",
    "                contributors       [email:project issue tracker]",
};

void arm_alarm(long seconds) {
  if (seconds > 0) alarm(static_cast<unsigned>(seconds < kMaxAlarmSeconds ? seconds : kMaxAlarmSeconds));
}

}  // namespace

void show_info(const std::string& prefix) {
  for (const char* line : banner_lines) std::printf("%s%s\n", prefix.c_str(), line);
  std::printf("\n");
}

void run_tool(Options& opts) {
  SimpleClauseSet store;
  load_file(opts, store);
  IDManager idm(0);
  VarIDManager* vmgr = VarIDManager::instance();
  if (vmgr->max_input_var != 0) idm.last_id = static_cast<LINT>(vmgr->max_input_var);
  solve(store, idm, opts);
}

// Runs asynchronously, possibly while stdio is in use: only system calls that
// are safe in a signal handler (getrusage, alarm, write, _exit).
void SIG_alarm_handler(int) {
  struct rusage usage;
  long long used_us = 0;
  if (getrusage(RUSAGE_SELF, &usage) == 0) {
    used_us = static_cast<long long>(usage.ru_utime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec;
  }
  // remaining = timeout - user time + 0.5, truncated towards zero.
  long long remaining_us = static_cast<long long>(global_timeout) * 1000000LL - used_us + 500000LL;
  long long remaining = remaining_us > 0 ? remaining_us / 1000000LL : 0;
  if (remaining > 0) {
    arm_alarm(static_cast<long>(remaining));
    return;
  }
  static const char msg[] = "c program timed out; terminating...\n";
  ssize_t ignored = write(STDOUT_FILENO, msg, sizeof msg - 1);
  (void)ignored;
  _exit(1);
}

void init_alarm(int seconds) {
  global_timeout = seconds;
  arm_alarm(seconds);
}

void install_alarm_handler() {
  struct sigaction sa = {};
  sa.sa_handler = SIG_alarm_handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &sa, nullptr);
}

void on_terminate() {
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc&) {
      abort_out_of_memory();
    } catch (...) {
    }
  }
  std::abort();
}

void limit_address_space() {
#if !defined(__SANITIZE_ADDRESS__)
  struct rlimit rl;
  if (getrlimit(RLIMIT_AS, &rl) != 0) return;
  rlim_t target = static_cast<rlim_t>(memory_budget());
  if (rl.rlim_max != RLIM_INFINITY && target > rl.rlim_max) target = rl.rlim_max;
  if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur <= target) return;
  rl.rlim_cur = target;
  setrlimit(RLIMIT_AS, &rl);
#endif
}

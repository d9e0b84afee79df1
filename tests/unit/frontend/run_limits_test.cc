// Runs the trelvan binary on inputs that never end or ask for more memory than
// there is: each must end promptly with its own line and status, never with an
// uncaught exception or by exhausting the machine.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engines/glucose/Glucose.hh"
#include "engines/iminisat/SolverTypes.hh"
#include "clset/tool_abort.hh"
#include "frontend/trelvan.hh"
#include "oracles/engine_adapter.hh"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizer = true;  // needs more address space than any limit allows
#else
constexpr bool kSanitizer = false;
#endif

struct Outcome {
  int status = -1;
  std::string out;  // standard output and standard error
};

// Runs `script` in bash with B naming the binary, under a time limit.
Outcome run_script(const std::string& script) {
  const std::string cmd = "B='" + std::string(TV_BINARY) + "' timeout 60 bash -c '" + script + "' 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return o;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) o.out.append(buf, n);
  int st = pclose(p);
  o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return o;
}

std::string last_line(const std::string& text) {
  std::string t = text;
  while (!t.empty() && t.back() == '\n') t.pop_back();
  size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

size_t count_lines_starting(const std::string& text, const std::string& head) {
  size_t n = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (text.compare(pos, head.size(), head) == 0) ++n;
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return n;
}

struct RunCase {
  const char* name;
  const char* script;
  int status;
  const char* last;
  bool needs_address_limit;  // uses ulimit -v, which a sanitizer build cannot run under
};

void check_cases(const std::vector<RunCase>& cases) {
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_address_limit && kSanitizer) continue;
    Outcome o = run_script(c.script);
    EXPECT_EQ(o.status, c.status) << o.out.substr(0, 2000);
    EXPECT_EQ(last_line(o.out), c.last);
    EXPECT_EQ(o.out.find("terminate called"), std::string::npos);
    EXPECT_LE(count_lines_starting(o.out, "ERROR: "), 1u);
  }
}

}  // namespace

TEST(RunLimits, InputThatNeverEnds) {
  check_cases({
      {"endless text ahead of the format line", "yes | $B", 1, "File without format line", false},
      {"endless device", "$B /dev/zero", 1, "File without format line", false},
      {"endless format word", "(printf \"p \"; yes w | tr -d \"\\n\") | $B", 5,
       "ERROR: Invalid file format. Should be <cnf|wcnf>", false},
      {"endless gzip-compressed text", "yes | head -c 50000000 | gzip -1 | $B", 1, "File without format line", false},
      // Reading goes on as parsing (user time), so the limit stops it.
      {"endless comments after the format line", "(echo \"p cnf 1 1\"; yes c) | $B -t 1", 1,
       "c program timed out; terminating...", false},
      {"endless comments ahead of the format line", "yes c | $B -t 1", 1, "c program timed out; terminating...",
       false},
      // A long stream is read as it comes: nothing of it is kept, however long.
      {"long comments ahead of a formula",
       "(yes \"c comment line\" | head -n 2000000; printf \"p cnf 2 2\\n1 0\\n-2 0\\n\") | (ulimit -v 200000; $B)",
       0, "v 1 -2", true},
      {"long compressed stream",
       "(yes \"c comment line\" | head -n 2000000; printf \"p wcnf 2 3 9\\n9 1 0\\n3 -2 0\\n4 2 0\\n\") | gzip -1 | "
       "$B",
       0, "v 1 2", false},
  });
}

TEST(RunLimits, OutOfMemoryEndsWithOneErrorLine) {
  check_cases({
      // The clause store outgrows the limit while the input is read.
      {"reader under a memory limit",
       "(echo \"p cnf 3 9\"; yes \"1 -2 3 0\") | head -c 100000000 | (ulimit -v 150000; $B)", 5,
       "ERROR: out of memory", true},
      {"largest variable under a memory limit",
       "printf \"p wcnf 1 1 5\\n5 1073741823 0\\n\" | (ulimit -v 2000000; $B)", 5, "ERROR: out of memory", true},
      {"engine variables under a memory limit",
       "printf \"p cnf 1 1\\n20000000 0\\n\" | (ulimit -v 500000; $B)", 5, "ERROR: out of memory", true},
  });
}

TEST(RunLimits, LargestVariableBeyondTheMachine) {
  // 2^30 engine variables need more than 48 GiB.
  if (!fits_in_memory(1ULL << 30, engine_adapter::kEngineBytesPerVar)) {
    check_cases({
        {"cnf", "printf \"p cnf 1 1\\n1073741823 0\\n\" | $B", 5, "ERROR: out of memory", false},
        {"hard clause", "printf \"p wcnf 1 1 5\\n5 -1073741823 0\\n\" | $B", 5, "ERROR: out of memory", false},
        {"soft clause among others",
         "printf \"p wcnf 3 3 5\\n5 1 2 0\\n1 -3 1073741823 0\\n2 3 0\\n\" | $B", 5, "ERROR: out of memory", false},
    });
  }
  // A variable only in a clause of weight 0 reaches no engine: the run keeps
  // its answer and lists the variable.
  Outcome o = run_script("printf \"p wcnf 2 2 5\\n5 1 0\\n0 3000000 0\\n\" | $B | tail -c 27");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "-2999998 -2999999 -3000000\n");
}

// The terminate handler takes out-of-memory exceptions thrown where they cannot
// pass (here a noexcept function), the engines' own among them.
template <class E>
void throw_it(const E& e) {
  throw e;
}

TEST(RunLimits, OutOfMemoryWhereNoExceptionCanPass) {
  auto die_with = [](auto exception) {
    dup2(STDERR_FILENO, STDOUT_FILENO);  // let the matcher see the line
    std::set_terminate(on_terminate);
    [&]() noexcept { throw_it(exception); }();
  };
  EXPECT_EXIT(die_with(std::bad_alloc()), testing::ExitedWithCode(5), "^ERROR: out of memory\n$");
  EXPECT_EXIT(die_with(Glucose::OutOfMemoryException()), testing::ExitedWithCode(5), "^ERROR: out of memory\n$");
  EXPECT_EXIT(die_with(IMinisat::OutOfMemoryException()), testing::ExitedWithCode(5), "^ERROR: out of memory\n$");
  EXPECT_DEATH(die_with(std::runtime_error("other")), "");
}

// Whatever way memory is asked for, the process cannot take more than the
// machine has: its address space is capped at memory_budget() while it runs.
TEST(RunLimits, AddressSpaceCappedAtTheMachine) {
  if (kSanitizer) GTEST_SKIP() << "a sanitizer build needs the address space";
  const std::string cap = std::to_string(memory_budget());
  // Poll the limits for up to three seconds: a loaded machine may start the
  // solver late, and the limit is only set once it runs.
  Outcome o = run_script(
      "{ echo \"p cnf 1 1\"; sleep 3; echo \"1 0\"; } | $B >/dev/null & p=$!; "
      "for i in $(seq 60); do l=$(grep \"Max address space\" /proc/$p/limits); "
      "case \"$l\" in *\" " + cap + " \"*) break;; esac; sleep 0.05; done; echo \"$l\"; wait");
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("Max address space         " + cap), std::string::npos) << o.out << "cap " << cap;
}

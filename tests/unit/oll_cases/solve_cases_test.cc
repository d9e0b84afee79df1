// Every formula of the end-to-end solve cases (tests/e2e/solve_cases.txt)
// through the front end's solve with competition mode off, by each OLL
// algorithm with whole sums; the checker verifies the printed model and the
// known optimum. Prints the time each algorithm took over its cases. The quick
// size gives each case to one algorithm in turn, so every case and every
// algorithm is run; a formula over 64 KiB goes to olli or ollik there (oll and
// oll2 take 15-40 s on it). TV_LONG_SWEEPS=1 runs every case by every
// algorithm.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "clset/vid_manager.hh"
#include "clset/options.hh"
#include "frontend/solve.hh"
#include "frontend/trelvan.hh"
#include "support/sweep.hh"

extern char** environ;

namespace {

struct Case {
  std::string name, formula, expected;
};

std::string trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::vector<Case> read_cases() {
  std::vector<Case> cases;
  std::string table = TV_TEST_DATA_DIR;  // appended: GCC 12 warns falsely on the concatenation
  table += "/../e2e/solve_cases.txt";
  std::ifstream in(table);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string part;
    while (std::getline(ss, part, '|')) f.push_back(trim(part));
    if (f.size() >= 3) cases.push_back({f[0], f[1], f[2]});
  }
  return cases;
}

// Runs the checker on the formula and the output (its own report silenced);
// its exit status.
int check(const std::string& formula, const std::string& output, const std::string& expected) {
  std::vector<std::string> args = {TV_CHECKER, formula, output, expected};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(OllSolveCases, EveryCaseByEveryAlgorithm) {
  const std::vector<Case> cases = read_cases();
  ASSERT_GT(cases.size(), 10u);
  char tmpl[] = "/tmp/tv_oll_cases_XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string out_file = tmpl;
  const std::vector<const char*> algos = {"oll", "oll2", "olli", "ollik"};
  const bool every = sweep::long_sweeps();
  for (size_t a = 0; a < algos.size(); ++a) {
    const char* algo = algos[a];
    const auto start = std::chrono::steady_clock::now();
    size_t ran = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      std::string formula = TV_TEST_DATA_DIR;
      formula += "/";
      formula += c.formula;
      if (!every) {
        size_t pick = i % algos.size();
        if (pick < 2 && std::filesystem::file_size(formula) > 64 * 1024) pick += 2;
        if (pick != a) continue;
      }
      ++ran;
      Options o;
      o.comp_mode = false;
      o.algorithm = algo;
      o.verb = 2;
      o.input_files = {formula};
      VarIDManager::instance()->max_input_var = 0;
      empty_cost = 0;
      testing::internal::CaptureStdout();
      run_tool(o);
      const std::string out = testing::internal::GetCapturedStdout();
      std::ofstream(out_file) << out;
      EXPECT_EQ(check(formula, out_file, c.expected), 0) << algo << " on " << c.name;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu cases in %.2f s\n", algo, ran, secs);
  }
  std::remove(out_file.c_str());
}

}  // namespace

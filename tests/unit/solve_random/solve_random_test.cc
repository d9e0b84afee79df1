// Runs the trelvan binary on many small random formulas of every input class
// (CNF, unweighted and weighted WCNF, with and without hard clauses, empty
// clauses, top weights 0 and 1, weights above the top, formulas whose top 1
// leaves no soft clause) and compares each
// answer with a brute-force optimum: the "s" line, the "o" value, and a "v"
// model that satisfies the hard clauses and costs exactly "o". 60 formulas a
// class by default (15 in the sanitizer build), 300 with TV_LONG_SWEEPS=1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/sweep.hh"

extern char** environ;

namespace {

struct WClause {
  long long w;
  std::vector<int> lits;
};

struct Formula {
  bool wcnf = false;
  long long top = 1;  // top weight of a WCNF format line; 0 = none written
  bool write_top = false;
  int nvars = 0;
  std::vector<WClause> cls;
};

// Effective role of a clause in the solver's terms: -1 dropped, 0 soft, 1 hard.
struct Role {
  int kind;
  long long w;
};

Role role_of(const Formula& f, const WClause& c) {
  if (!f.wcnf) return {0, 1};
  long long top = f.write_top ? f.top : INT64_MAX;
  long long w = c.w;
  if (top != 0 && w > top) w = top;
  if (w == 0) return {-1, 0};
  if (w == top) return {1, w};
  return {0, w};
}

bool sat(const std::vector<int>& lits, unsigned mask) {
  for (int l : lits) {
    bool v = (mask >> (std::abs(l) - 1)) & 1u;
    if ((l > 0) == v) return true;
  }
  return false;
}

// Optimum, or -1 when the hard clauses are unsatisfiable.
long long brute_force(const Formula& f) {
  long long best = -1;
  for (unsigned mask = 0; mask < (1u << f.nvars); ++mask) {
    long long cost = 0;
    bool ok = true;
    for (const auto& c : f.cls) {
      Role r = role_of(f, c);
      if (r.kind < 0 || sat(c.lits, mask)) continue;
      if (r.kind == 1) { ok = false; break; }
      cost += r.w;
    }
    if (ok && (best < 0 || cost < best)) best = cost;
  }
  return best;
}

std::string render(const Formula& f) {
  std::ostringstream out;
  out << "c random formula\n";
  if (f.wcnf) {
    out << "p wcnf " << f.nvars << " " << f.cls.size();
    if (f.write_top) out << " " << f.top;
    out << "\n";
  } else {
    out << "p cnf " << f.nvars << " " << f.cls.size() << "\n";
  }
  for (const auto& c : f.cls) {
    if (f.wcnf) out << c.w << " ";
    for (int l : c.lits) out << l << " ";
    out << "0\n";
  }
  return out.str();
}

Formula random_formula(std::mt19937& rng, int kind) {
  Formula f;
  f.nvars = 1 + rng() % 10;
  int ncls = 1 + rng() % 16;
  auto lit = [&] { int v = 1 + rng() % f.nvars; return rng() % 2 ? v : -v; };
  auto clause = [&] {
    std::vector<int> c;
    int len = rng() % 8 == 0 ? 0 : 1 + rng() % 3;  // now and then an empty clause
    for (int i = 0; i < len; ++i) c.push_back(lit());
    return c;
  };
  switch (kind) {
    case 0:  // CNF: every clause soft with weight 1
      for (int i = 0; i < ncls; ++i) f.cls.push_back({1, clause()});
      break;
    case 1:  // unweighted WCNF with hard clauses
    case 2:  // weighted WCNF with hard clauses
    case 3:  // weighted WCNF without a top weight
    case 4:  // WCNF with a top weight of 0 or 1 and weights up to 3
    case 5:  // WCNF with the top weight 1 and no soft clause: every clause hard
      f.wcnf = true;
      f.write_top = kind != 3;
      f.top = kind == 4 ? static_cast<long long>(rng() % 2) : kind == 5 ? 1 : 100;
      for (int i = 0; i < ncls; ++i) {
        long long w;
        if (kind == 1) w = rng() % 3 == 0 ? 100 : 1;
        else if (kind == 4) w = rng() % 4;
        else if (kind == 5) w = 1 + rng() % 3;  // lowered to the top
        else w = rng() % 4 == 0 ? 150 : 1 + rng() % 9;  // 150 is above the top
        f.cls.push_back({w, clause()});
      }
      break;
  }
  return f;
}

struct Answer {
  std::string s;
  bool has_o = false;
  long long o = 0;
  bool has_v = false;
  std::vector<int> v;
  int status = -1;
};

// Runs a program with the given arguments and the formula last (no shell in
// between), standard output and standard error together into out_path; the
// parsed answer.
Answer run_solver(const std::string& path, const std::string& out_path,
                  std::vector<std::string> args = {TV_BINARY}) {
  Answer a;
  args.push_back(path);
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return a;
  int st = 0;
  if (waitpid(pid, &st, 0) != pid) return a;
  a.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream out(out_path);
  std::stringstream buf;
  buf << out.rdbuf();
  const std::string text = buf.str();
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("s ", 0) == 0) a.s = line.substr(2);
    else if (line.rfind("o ", 0) == 0) { a.has_o = true; a.o = std::stoll(line.substr(2)); }
    else if (line == "v" || line.rfind("v ", 0) == 0) {
      a.has_v = true;
      std::istringstream vs(line.substr(1));
      int x;
      while (vs >> x) a.v.push_back(x);
    }
  }
  return a;
}

// Checks one answer against the brute-force optimum of the formula.
void check_answer(const Formula& f, const Answer& a) {
  const long long opt = brute_force(f);
  ASSERT_EQ(a.status, 0);
  if (opt < 0) {
    EXPECT_EQ(a.s, "UNSATISFIABLE");
    return;
  }
  ASSERT_EQ(a.s, "OPTIMUM FOUND");
  ASSERT_TRUE(a.has_o && a.has_v);
  EXPECT_EQ(a.o, opt);
  // The "v" line lists the variables up to the largest one that occurs
  // (for CNF input at least variable 1).
  int maxvar = f.wcnf ? 0 : 1;
  for (const auto& c : f.cls)
    for (int l : c.lits) maxvar = std::max(maxvar, std::abs(l));
  ASSERT_EQ(static_cast<int>(a.v.size()), maxvar);
  unsigned mask = 0;
  for (int i = 0; i < maxvar; ++i) {
    ASSERT_EQ(std::abs(a.v[i]), i + 1);
    if (a.v[i] > 0) mask |= 1u << i;
  }
  long long cost = 0;
  for (const auto& c : f.cls) {
    Role r = role_of(f, c);
    if (r.kind < 0 || sat(c.lits, mask)) continue;
    ASSERT_NE(r.kind, 1) << "the model falsifies a hard clause";
    cost += r.w;
  }
  EXPECT_EQ(cost, a.o) << "the model's cost differs from the o line";
}

// Runs `rounds` random formulas of input class `kind` through the program
// given by args (the formula's path is appended).
void sweep_class(int kind, uint32_t seed, int rounds, const std::vector<std::string>& args) {
  std::mt19937 rng(seed);
  char tmpl[] = "/tmp/trelvan_rand_XXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  const std::string path = tmpl;
  const std::string out_path = path + ".out";
  for (int round = 0; round < rounds; ++round) {
    Formula f = random_formula(rng, kind);
    const std::string text = render(f);
    { std::ofstream(path) << text; }
    const Answer a = run_solver(path, out_path, args);
    SCOPED_TRACE("formula:\n" + text);
    check_answer(f, a);
    if (testing::Test::HasFatalFailure()) break;
  }
  std::remove(path.c_str());
  std::remove(out_path.c_str());
}

// Parameter: the input class of random_formula.
class SolveRandom : public testing::TestWithParam<int> {};

TEST_P(SolveRandom, MatchesBruteForce) {
  sweep_class(GetParam(), 20261214 + GetParam(), sweep::size(60, 300), {TV_BINARY});
}

INSTANTIATE_TEST_SUITE_P(InputClasses, SolveRandom, testing::Range(0, 6));

// Algorithm runs through the algorithm driver, every input class each: an
// argument list a row ("-v -v" for the model line is added).
const std::vector<std::vector<std::string>> kAlgorunRows = {
    {"-a", "msu3"},
    {"-a", "binc"},
    {"-a", "prgbc"},
    {"-a", "oll"},
    {"-a", "lssu"},
    {"-a", "lsus", "-p", "sortn"},
    {"-a", "bins", "--biased"},
    {"-a", "prgit", "--prog-geom", "--supp-algo", "lssu"},
    {"-a", "bcd"},
    {"-a", "bcd2", "--calc-bounds", "--dyn-hard"},
    {"-a", "prgbcd"},
    {"-a", "prgbcd2", "--prog-geom", "--prog-merge", "next", "--calc-bounds"},
};

class AlgorunRandom : public testing::TestWithParam<size_t> {};

TEST_P(AlgorunRandom, MatchesBruteForce) {
  std::vector<std::string> args = {TV_ALGORUN, "-v", "-v"};
  for (const std::string& a : kAlgorunRows[GetParam()]) args.push_back(a);
  std::string row;
  for (const std::string& a : kAlgorunRows[GetParam()]) row += " " + a;
  SCOPED_TRACE("tv_algorun" + row);
  for (int kind = 0; kind < 6; ++kind) {
    sweep_class(kind, 20261215 + kind, sweep::size(12, 80), args);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, AlgorunRandom, testing::Range<size_t>(0, kAlgorunRows.size()));

// Algorithms that take only unweighted formulas: the unweighted input
// classes (CNF, unweighted WCNF with hard clauses, no soft clause).
const std::vector<std::vector<std::string>> kAlgorunUnweightedRows = {
    {"-a", "pref"},
    {"-a", "prefc", "-e", "tot", "--calc-bounds"},
    {"-a", "prefci", "-e", "itot", "--calc-bounds"},
};

class AlgorunUnweightedRandom : public testing::TestWithParam<size_t> {};

TEST_P(AlgorunUnweightedRandom, MatchesBruteForce) {
  std::vector<std::string> args = {TV_ALGORUN, "-v", "-v"};
  for (const std::string& a : kAlgorunUnweightedRows[GetParam()]) args.push_back(a);
  std::string row;
  for (const std::string& a : kAlgorunUnweightedRows[GetParam()]) row += " " + a;
  SCOPED_TRACE("tv_algorun" + row);
  for (int kind : {0, 1, 5}) {
    sweep_class(kind, 20261215 + kind, sweep::size(12, 80), args);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, AlgorunUnweightedRandom, testing::Range<size_t>(0, kAlgorunUnweightedRows.size()));

}  // namespace

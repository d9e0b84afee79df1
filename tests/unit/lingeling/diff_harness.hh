#pragma once
// Differential harness for the inprocessing passes: random small formulas
// (binary-rich and XOR-rich), some variables frozen and assumed, solved
// through simplification and incremental calls, every answer checked
// against brute force. A pass test calls check_passes with its options.
#include <string>
#include <utility>
#include <vector>

#include "solve_util.hh"
#include "support/sweep.hh"

namespace diff_harness {

using namespace solve_util;
using OptionList = std::vector<std::pair<std::string, int>>;

// Random clauses over n variables: mostly binary (chains and cycles of
// implications, so equivalences appear), or XOR constraints of 2 to 4
// variables in clause form, or a mix with ternary clauses.
inline Formula random_formula(std::mt19937& rng, int n, int kind) {
  Formula f;
  auto lit = [&](int v) { return rng() % 2 ? v : -v; };
  auto var = [&] { return 1 + (int)(rng() % n); };
  int m = n + (int)(rng() % (2 * n + 1));
  for (int i = 0; i < m; i++) {
    int pick = (int)(rng() % 10);
    if (kind == 0 && pick < 7) {
      int a = var(), b = var();
      if (a != b) f.push_back({lit(a), lit(b)});
      if (a != b && pick < 2) f.push_back({-f.back()[0], -f.back()[1]});  // an equivalence
    } else if (kind == 1 && pick < 5) {
      int size = std::min(n, 2 + (int)(rng() % 3));
      std::vector<int> vs;
      while ((int)vs.size() < size) {
        int v = var();
        if (std::find(vs.begin(), vs.end(), v) == vs.end()) vs.push_back(v);
      }
      int parity = (int)(rng() % 2);
      for (int mask = 0; mask < (1 << size); mask++) {
        if (__builtin_popcount((unsigned)mask) % 2 == parity) continue;
        Clause c;
        for (int j = 0; j < size; j++) c.push_back(mask >> j & 1 ? -vs[(size_t)j] : vs[(size_t)j]);
        f.push_back(c);
      }
      i += size - 1;
    } else {
      f.push_back(random_clause(rng, n, 2 + (int)(rng() % 3)));
    }
  }
  return f;
}

// One instance: options, optional checking clone, the formula with frozen
// variables, lglsimp(rounds), a call under assumptions over frozen
// variables, more clauses over frozen variables and another call.
inline void run_instance(const OptionList& options, bool plain, bool clone, std::mt19937& rng,
                         int n, int kind, int rounds, const std::string& where) {
  LGL* lgl = lglinit();
  if (plain) lglsetopt(lgl, "plain", 1);
  for (const auto& [name, value] : options) lglsetopt(lgl, name.c_str(), value);
  lglsetopt(lgl, "seed", (int)(rng() % 1000));
  if (clone) lglchkclone(lgl);
  Formula f = random_formula(rng, n, kind);
  std::vector<int> frozen;
  for (int v = 1; v <= n; v++)
    if (rng() % 3 == 0) frozen.push_back(v);
  for (const Clause& c : f) add(lgl, c);
  for (int v : frozen) lglfreeze(lgl, v);
  auto assumptions = [&] {
    std::vector<int> a;
    for (int v : frozen)
      if (rng() % 2) a.push_back(rng() % 2 ? v : -v);
    return a;
  };
  int res = lglsimp(lgl, rounds);
  bool sat = brute_sat(f, n);
  if (res == 20) {
    EXPECT_FALSE(sat) << where << ": simplification claims unsatisfiable";
  }
  if (res == 10) {
    EXPECT_TRUE(sat) << where;
    for (const Clause& c : f) {
      bool ok = false;
      for (int l : c) ok = ok || lglderef(lgl, l) > 0;
      EXPECT_TRUE(ok) << where << ": model after simplification falsifies a clause";
    }
  }
  solve_and_check(lgl, f, n, assumptions(), where + " first call");
  for (int i = 0; i < 3 && !frozen.empty(); i++) {
    Clause c;
    int size = 1 + (int)(rng() % 3);
    for (int j = 0; j < size; j++) {
      int v = frozen[rng() % frozen.size()];
      c.push_back(rng() % 2 ? v : -v);
    }
    add(lgl, c);
    f.push_back(c);
  }
  solve_and_check(lgl, f, n, assumptions(), where + " second call");
  lglrelease(lgl);
}

// Runs the harness with the given passes switched on over plain solving and
// with all defaults, each also with the checking clone attached.
inline void check_passes(const OptionList& passes, int instances, unsigned seed = 1) {
  std::mt19937 rng(seed);
  for (int i = 0; i < instances; i++) {
    int n = 3 + (int)(rng() % 10);
    int kind = i % 3;
    int rounds = i % 4;
    bool clone = i % 5 == 0;
    std::string where = "instance " + std::to_string(i) + " n=" + std::to_string(n) +
                        " kind=" + std::to_string(kind) + " simp=" + std::to_string(rounds);
    run_instance(passes, true, clone, rng, n, kind, rounds, where + " passes");
    run_instance({}, false, clone, rng, n, kind, rounds, where + " defaults");
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace diff_harness

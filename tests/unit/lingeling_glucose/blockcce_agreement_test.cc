// Random formulas of 30 to 80 variables simplified by blocked and covered
// clause elimination: the Lingeling engine agrees with the Glucose engine
// before and after more clauses over frozen variables, and its models
// satisfy every clause, the removed ones included.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "unit/lingeling_glucose/glucose_ref.hh"
#include "engines/lingeling/lglib_internal.hh"

namespace {

using glucose_ref::Formula;
using glucose_ref::glucose_sat;

// Mostly ternary clauses with binary and longer ones, sparse enough that
// many clauses are blocked or covered.
Formula random_formula(std::mt19937& rng, int n, int m) {
  Formula f;
  for (int i = 0; i < m; i++) {
    int pick = (int)(rng() % 10), size = pick < 2 ? 2 : pick < 8 ? 3 : 4 + pick % 3;
    std::vector<int> c;
    for (int j = 0; j < size; j++) {
      int v = 1 + (int)(rng() % n);
      c.push_back(rng() % 2 ? v : -v);
    }
    f.push_back(c);
  }
  return f;
}

void add(LingelingALA::LGL* lgl, const std::vector<int>& c) {
  for (int lit : c) LingelingALA::lgladd(lgl, lit);
  LingelingALA::lgladd(lgl, 0);
}

// Solves and checks the answer against Glucose and the model against f.
void check(LingelingALA::LGL* lgl, const Formula& f, int n, const std::string& where) {
  int res = LingelingALA::lglsat(lgl);
  ASSERT_EQ(res, glucose_sat(f, n) ? 10 : 20) << where;
  if (res != 10) return;
  for (const auto& c : f) {
    bool ok = false;
    for (int lit : c) ok = ok || LingelingALA::lglderef(lgl, lit) > 0;
    ASSERT_TRUE(ok) << where << ": the model falsifies a clause";
  }
}

TEST(LglBlockCceAgreement, SimplifiedFormulasAgreeWithGlucose) {
  using Opts = std::vector<std::pair<const char*, int>>;
  const std::vector<std::pair<const char*, Opts>> rows = {
      {"defaults", {}},
      {"block move 0", {{"plain", 1}, {"block", 1}, {"move", 0}}},
      {"block move 2 blkrtc", {{"plain", 1}, {"block", 1}, {"move", 2}, {"blkrtc", 1}}},
      {"cce 1", {{"plain", 1}, {"cce", 1}}},
      {"cce 2", {{"plain", 1}, {"block", 1}, {"cce", 2}}},
      {"cce 3", {{"plain", 1}, {"block", 1}, {"cce", 3}, {"move", 1}}},
  };
  const auto start = std::chrono::steady_clock::now();
  std::mt19937 rng(52);
  for (const auto& [name, opts] : rows) {
    int64_t removed = 0;
    for (int round = 0; round < 16; round++) {
      ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60)) << "time guard";
      int n = 30 + (int)(rng() % 51);
      Formula f = random_formula(rng, n, n * (round % 2 ? 4 : 3));
      LingelingALA::LGL* lgl = LingelingALA::lglinit();
      for (const auto& [opt, val] : opts) LingelingALA::lglsetopt(lgl, opt, val);
      for (const auto& c : f) add(lgl, c);
      std::vector<int> frozen;
      for (int v = 1 + round % 6; v <= n; v += 6) LingelingALA::lglfreeze(lgl, v), frozen.push_back(v);
      const std::string where = std::string(name) + " round " + std::to_string(round);
      int res = LingelingALA::lglsimp(lgl, 2);
      ASSERT_TRUE(res == 0 || res == (glucose_sat(f, n) ? 10 : 20)) << where << " simp";
      removed += lgl->stats->blk.removed + lgl->stats->blk.pure + lgl->stats->cce.eliminated;
      check(lgl, f, n, where);
      for (int i = 0; i < 3; i++) {
        std::vector<int> c;
        for (int j = 0; j < 2; j++) {
          int v = frozen[rng() % frozen.size()];
          c.push_back(rng() % 2 ? v : -v);
        }
        add(lgl, c);
        f.push_back(c);
      }
      check(lgl, f, n, where + " after more clauses");
      LingelingALA::lglrelease(lgl);
    }
    EXPECT_GT(removed, 0) << name << ": nothing was removed";
  }
}

}  // namespace

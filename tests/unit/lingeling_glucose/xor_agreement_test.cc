// XOR-rich formulas of 30 to 80 variables (XOR constraints in clause form
// and random ternary clauses): the Lingeling engine with the clause-level
// passes agrees with the Glucose engine, and its models satisfy the formula.
#include <gtest/gtest.h>

#include <algorithm>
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

// There are n*2/3 plus 0..n/3 XOR constraints, e.g. 20 to 30 for n = 30, each over 2 to 5 distinct
// variables.
Formula random_xor_formula(std::mt19937& rng, int n) {
  Formula f;
  const int xors = n * 2 / 3 + (int)(rng() % (n / 3 + 1));
  for (int i = 0; i < xors; i++) {
    int size = 2 + (int)(rng() % 4);
    std::vector<int> vs;
    while ((int)vs.size() < size) {
      int v = 1 + (int)(rng() % n);
      if (std::find(vs.begin(), vs.end(), v) == vs.end()) vs.push_back(v);
    }
    int parity = (int)(rng() % 2);
    // Each mask is one assignment of vs (bit j set means vs[j] true), and the clause built from it
    // is false exactly there. Masks whose popcount parity equals parity are skipped. So the
    // 2^(size-1) clauses forbid just the assignments of the other parity, and the XOR of vs equals
    // parity. For size 2 and parity 0, masks 01 and 10 give (-v0 v1) and (v0 -v1), so v0 equals
    // v1.
    for (unsigned mask = 0; mask < (1u << size); mask++) {
      if ((int)(__builtin_popcount(mask) & 1) == parity) continue;
      std::vector<int> c;
      for (int j = 0; j < size; j++) c.push_back(mask >> j & 1 ? -vs[(size_t)j] : vs[(size_t)j]);
      f.push_back(c);
    }
  }
  for (int i = 0; i < n; i++) {
    std::vector<int> c;
    for (int j = 0; j < 3; j++) {
      int v = 1 + (int)(rng() % n);
      c.push_back(rng() % 2 ? v : -v);
    }
    f.push_back(c);
  }
  return f;
}

TEST(LglXorAgreement, ClausePassesAgreeWithGlucose) {
  using Options = std::vector<std::pair<const char*, int>>;
  const std::pair<const char*, Options> settings[] = {
      {"defaults", {}},
      {"gauss", {{"plain", 1}, {"gauss", 1}}},
      {"gauss-once", {{"plain", 1}, {"gauss", 1}, {"gaussextrall", 0}, {"gaussexptrn", 0}}},
      {"ternres", {{"plain", 1}, {"ternres", 1}, {"ternresrtc", 1}}},
      {"cliff", {{"plain", 1}, {"cliff", 1}}},
      {"card", {{"plain", 1}, {"card", 1}}},
  };
  std::mt19937 rng(52);
  int sat = 0, unsat = 0;
  int64_t extracted = 0, resolvents = 0, cliffed = 0;
  for (int round = 0; round < 33; round++) {
    // n cycles through 30, 35, ..., 80 as round % 11 runs from 0 to 10, so the 33 rounds visit
    // each size three times.
    const int n = 30 + 5 * (round % 11);
    Formula f = random_xor_formula(rng, n);
    // Glucose solves each formula once, and every setting is compared with that one answer.
    const bool expected = glucose_sat(f, n);
    (expected ? sat : unsat)++;
    for (const auto& [name, options] : settings) {
      LingelingALA::LGL* lgl = LingelingALA::lglinit();
      for (const auto& [opt, value] : options) LingelingALA::lglsetopt(lgl, opt, value);
      LingelingALA::lglsetopt(lgl, "seed", round);
      for (const auto& c : f) {
        for (int lit : c) LingelingALA::lgladd(lgl, lit);
        LingelingALA::lgladd(lgl, 0);
      }
      int res = LingelingALA::lglsimp(lgl, 2);
      // A simplification result of 20 is kept; any other result is replaced by a full lglsat call.
      if (res != 20) res = LingelingALA::lglsat(lgl);
      ASSERT_EQ(res, expected ? 10 : 20) << name << " round " << round << " n=" << n;
      if (res == 10)
        for (const auto& c : f) {
          bool ok = false;
          for (int lit : c) ok = ok || LingelingALA::lglderef(lgl, lit) > 0;
          ASSERT_TRUE(ok) << name << " round " << round;
        }
      // The counters add up over all settings and rounds. Each must end positive, so some setting
      // extracted XORs, made ternary resolvents and took cliff decisions.
      extracted += lgl->stats->gauss.extracted;
      resolvents += lgl->stats->trnr.bin + lgl->stats->trnr.trn;
      cliffed += lgl->stats->cliff.decisions;
      LingelingALA::lglrelease(lgl);
    }
  }
  EXPECT_GT(sat, 0);
  EXPECT_GT(unsat, 0);
  EXPECT_GT(extracted, 0);
  EXPECT_GT(resolvents, 0);
  EXPECT_GT(cliffed, 0);
}

}  // namespace

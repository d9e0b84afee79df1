// The "bdd" code of encode_atmost_pb: by enumeration over random constraints
// (repeated and negated ids, weights 0 to 40, every kind of bound), the
// clauses admit exactly the assignments within the bound; fresh ids follow
// the caller's manager in the order first met; no bridge survives a call; the
// formula graph is shared between calls; and constants beyond 64 bits end
// the process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "encodings/ms_pbenc.hh"
#include "pbtranslator/fenv.hh"
#include "unit/encodings/engine_check.hh"

namespace {

using V = std::vector<long long>;

long long rounds(long long quick) {
  const char* s = std::getenv("TV_PBBDD_ROUNDS");
  long long k = s != nullptr ? std::atoll(s) : 1;
  return quick * (k > 0 ? k : 1);
}

long long var_of(long long l) { return l < 0 ? -l : l; }

// Checks the output of one call: only program variables up to `inputs` and
// fresh ids (given out in the order first met, each clause sorted by
// variable), and for every assignment of the inputs, satisfiable exactly
// when the weighted sum is at most k.
void check(const ClauseSet& out, long long inputs, long long first_fresh, long long last, const V& lits, const V& w,
           long long k, const std::string& what) {
  long long next = first_fresh;
  for (const V& cl : out) {
    for (size_t i = 0; i < cl.size(); i++) {
      const long long v = var_of(cl[i]);
      if (i > 0) {
        ASSERT_LE(var_of(cl[i - 1]), v) << what;
      }
      if (v <= inputs) continue;
      ASSERT_GE(v, first_fresh) << what;
      ASSERT_LE(v, last) << what;
      if (v >= next) {
        ASSERT_EQ(v, next) << what << ": fresh ids out of order";
        next++;
      }
    }
  }
  ASSERT_EQ(next, last + 1) << what << ": a fresh id taken but not used";
  enctest::EngineCheck engine(out, last);
  for (unsigned mask = 0; mask < (1u << inputs); ++mask) {
    V fixed;
    for (long long v = 1; v <= inputs; v++) fixed.push_back((mask >> (v - 1)) & 1u ? v : -v);
    long long sum = 0;
    for (size_t i = 0; i < lits.size(); i++) {
      const bool val = ((mask >> (var_of(lits[i]) - 1)) & 1u) != (lits[i] < 0);
      if (val) sum += w[i];
    }
    ASSERT_EQ(engine.sat(fixed), sum <= k) << what << " mask " << mask;
  }
}

std::string describe(const V& lits, const V& w, long long k) {
  std::string s = "k=" + std::to_string(k) + ":";
  for (size_t i = 0; i < lits.size(); i++) s += " " + std::to_string(w[i]) + "*" + std::to_string(lits[i]);
  return s;
}

TEST(BddEncoding, AgreesWithEnumeration) {
  std::mt19937_64 rng(20);
  const long long inputs = 6, first_fresh = 11;
  for (long long round = 0; round < rounds(40); ++round) {
    const size_t n = 1 + rng() % 8;
    V lits, w;
    long long total = 0;
    for (size_t i = 0; i < n; ++i) {
      const long long v = 1 + static_cast<long long>(rng() % inputs);
      lits.push_back(rng() % 3 == 0 ? -v : v);
      w.push_back(static_cast<long long>(rng() % 41));
      total += w.back();
    }
    V ks{-1, 0, total, total + 1};
    for (int j = 0; j < 4; j++) ks.push_back(static_cast<long long>(rng() % static_cast<unsigned long long>(total + 1)));
    for (long long k : ks) {
      IDManager ids(first_fresh - 1);
      ClauseSet out;
      out.create_clause({1, 2, 3});
      V l = lits, ww = w;
      encode_atmost_pb(ids, out, l, ww, k, PB_BDD);
      ASSERT_EQ(l, lits);
      ASSERT_EQ(ww, w);
      ASSERT_EQ(PBBDDs::translator, nullptr);
      ASSERT_EQ(currentEnc, 1);
      if (k < 0) {
        ASSERT_EQ(out.clauses, std::vector<V>{V{}});
      }
      check(out, inputs, first_fresh, ids.last(), lits, w, k, describe(lits, w, k));
    }
  }
}

TEST(BddEncoding, ExactCases) {
  struct Case {
    const char* name;
    V lits, w;
    long long k;
    std::vector<V> clauses;
  };
  const Case cases[] = {
      {"at most one of two", {10, 11}, {1, 1}, 1, {{-10, -11}}},
      {"forced false", {3, 1, 2}, {5, 1, 1}, 1, {{-3}, {-1, -2}}},
      {"negative bound", {1, 2}, {1, 1}, -1, {V{}}},
      {"bound reached by all", {1, 2}, {2, 3}, 5, {}},
      {"no literals", {}, {}, 0, {}},
      {"weights 0 only", {1, 2}, {0, 0}, 0, {}},
  };
  for (const Case& c : cases) {
    IDManager ids(20);
    ClauseSet out;
    V l = c.lits, w = c.w;
    encode_atmost_pb(ids, out, l, w, c.k, PB_BDD);
    EXPECT_EQ(out.clauses, c.clauses) << c.name;
    EXPECT_EQ(ids.last(), 20) << c.name;
  }
  // 2x1 + 2x2 + 2x3 <= 2 is at most one of three (through auxiliaries).
  IDManager ids(3);
  ClauseSet out;
  V l{1, 2, 3}, w{2, 2, 2};
  encode_atmost_pb(ids, out, l, w, 2, PB_BDD);
  check(out, 3, 4, ids.last(), l, w, 2, "2,2,2 <= 2");
  EXPECT_GT(ids.last(), 3);
}

TEST(BddEncoding, GraphIsSharedBetweenCalls) {
  V l{401, 402, 403}, w{3, 5, 7};
  IDManager a(500), b(600);
  ClauseSet first, second;
  encode_atmost_pb(a, first, l, w, 8, PB_BDD);
  const int nodes = pbtrans::FEnv::nodes.size();
  encode_atmost_pb(b, second, l, w, 8, PB_BDD);
  EXPECT_EQ(pbtrans::FEnv::nodes.size(), nodes);
  // The same clauses, with the auxiliaries renumbered.
  EXPECT_EQ(a.last() - 500, b.last() - 600);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); i++) {
    ASSERT_EQ(first[i].size(), second[i].size());
    for (size_t j = 0; j < first[i].size(); j++) {
      long long x = first[i][j], y = second[i][j];
      if (var_of(x) > 500) x += x < 0 ? -100 : 100;
      EXPECT_EQ(x, y);
    }
  }
}

TEST(BddEncoding, LiteralBesideItsNegation) {
  IDManager ids(5);
  ClauseSet out;
  V l{3, -3}, w{1, 1};
  testing::internal::CaptureStdout();
  encode_atmost_pb(ids, out, l, w, 1, PB_BDD);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c Vacuously SAT cl: \n");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].size(), 2u);
  EXPECT_EQ(var_of(out[0][0]) + var_of(out[0][1]), 6);
  EXPECT_EQ(out[0][0] + out[0][1], 0);
}

TEST(BddEncoding, ConstantsNearTheTopOfTheRange) {
  const long long big = 1LL << 62;
  V l{1, 2}, w{big, big};
  EXPECT_EXIT(
      {
        IDManager ids(5);
        ClauseSet out;
        encode_atmost_pb(ids, out, l, w, 1, PB_BDD);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "^ERROR! Too large constants encountered in constraint.\n$");
  // Within the range: bounds near 2^63.
  V l3{1, 2, 3}, w3{big / 2, big / 2 + 1, 5};
  for (long long k : V{INT64_MAX, big + 5, big + 1, big / 2 + 4}) {
    IDManager ids(3);
    ClauseSet out;
    encode_atmost_pb(ids, out, l3, w3, k, PB_BDD);
    check(out, 3, 4, ids.last(), l3, w3, k, "k=" + std::to_string(k));
  }
}

}  // namespace

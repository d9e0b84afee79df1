// Pseudo-Boolean encodings behind encode_atmost_pb: exact variable and clause
// order on small cases, the weighted at-most-k semantics of every code by
// enumeration with a complete search, and the entry's handling of its
// output set, unknown codes and weight sums beyond 64 bits.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "encodings/ms_pbenc.hh"
#include "engine_check.hh"
#include "exact_case.hh"

namespace {

using V = std::vector<long long>;
using enctest::Clauses;

void pb(IDManager& ids, ClauseSet& cls, V lits, V weights, long long k, PB_CNF_Encodings enc) {
  encode_atmost_pb(ids, cls, lits, weights, k, enc);
}

TEST(PBEncExact, VariableAndClauseOrder) {
  const std::vector<enctest::ExactCase> cases{
      {"sortn k=0", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, -2, 3}, {5, 1, 2}, 0, PB_SORTN); }, {},
       {{-1}, {2}, {-3}}, {}, 9},
      {"sortn k>=W", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2}, {5, 1}, 6, PB_SORTN); }, {}, {}, {}, 9},
      {"sortn no literal", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {}, {}, 3, PB_SORTN); }, {}, {}, {}, 9},
      {"sortn 4,6,8 K=9 becomes 2,3,4 K=5",
       [](IDManager& i, ClauseSet& c, V&) {
         V w{4, 6, 8}, l{1, 2, 3};
         long long K = 9, fv = 0, tv = 0;
         PBSortingNetworks::encode_atleastN(i, c, w, l, K, fv, tv);
       },
       {}, {{1, 2, -10},   {1, -11},      {2, -11},      {11, 3, -12},   {11, -13},     {3, -13},      {-11, -14},
        {10, -14},     {11, -10, 14}, {15},          {-16},          {-2, 17},      {-14, 17},     {2, 14, -17},
        {17, -18},     {12, -18},     {-17, -12, 18}, {-18, 19},     {-13, 19},     {18, 13, -19}, {19}},
       {}, 19},
      {"sortn two literals of weight K",
       [](IDManager& i, ClauseSet& c, V&) {
         V w{3, 3, 1, 2}, l{1, 2, 3, 4};
         long long K = 3, fv = 0, tv = 0;
         PBSortingNetworks::encode_atleastN(i, c, w, l, K, fv, tv);
       },
       {}, {{1, 2, -10}}, {}, -1, false},
      {"sortn weights at least K: one clause",
       [](IDManager& i, ClauseSet& c, V&) {
         V w{7, 9}, l{1, -2};
         long long K = 5, fv = 0, tv = 0;
         PBSortingNetworks::encode_atleastN(i, c, w, l, K, fv, tv);
       },
       {}, {{1, -2}}, {}, 9},
      {"sorter of three inputs",
       [](IDManager& i, ClauseSet& c, V& o) {
         V in{1, 2, 3};
         long long fv = 0;
         PBSortingNetworks::sorter(i, c, in, o, fv);
       },
       {15, 19, 20}, {{-10}, {1, 2, -11}, {1, -12}, {2, -12}, {3, 10, -13}, {3, -14}, {10, -14}, {11, 13, -15}, {11, -16},
        {13, -16}, {12, 14, -17}, {12, -18}, {14, -18}, {16, 17, -19}, {16, -20}, {17, -20}},
       {}, 20},
      {"warns 3,3,7 k=4", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2, 3}, {3, 3, 7}, 4, PB_WARNERS); }, {},
       {{-3}, {10}, {11}, {-12, 10}, {-12, 1}, {-10, -1, 12}, {-13, 11}, {-13, 2}, {-11, -2, 13}, {14, 12, -13},
        {14, -12, 13}, {-14, -12, -13}, {-14, 12, 13}, {15, -12, -13}, {-15, 12}, {-15, 13}, {-15, 16}, {15, -16},
        {-16}},
       {}, 16},
      {"warns 2,2 k=4", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2}, {2, 2}, 4, PB_WARNERS); }, {}, {}, {}, 9},
      {"warns 1,2 k=2", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2}, {1, 2}, 2, PB_WARNERS); }, {},
       {{-10}, {11}, {12}, {-13}, {-14, 11}}, {{-20, 22}, {20, -22}, {-18, -21}, {-22}}, 22, false},
      {"seqc 2,3 k=4", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2}, {2, 3}, 4, PB_SEQC); }, {},
       {{-1, 10}, {-1, 11}, {-11, -2}}, {}, 11},
      {"opt adder 1,1 k=1", [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2}, {1, 1}, 1, PB_WARNERS_OPT_EQUIV); }, {},
       {{-1, -2}}, {}, 9},
      {"opt adder 1,2,4 k=4",
       [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2, 3}, {1, 2, 4}, 4, PB_WARNERS_OPT_EQUIV); }, {},
       {{-1, -3}, {-2, -3}}, {}, 9},
      {"opt adder 1,4,4 k=4",
       [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2, 3}, {1, 4, 4}, 4, PB_WARNERS_OPT_EQUIV); }, {},
       {{-2, 11}, {-3, -11}, {-3, 12}, {-11, 12}, {10, -12}, {-1, -10}}, {}, 12},
      {"opt adder weight above k first",
       [](IDManager& i, ClauseSet& c, V&) { pb(i, c, {1, 2, 3}, {1, 9, 4}, 4, PB_WARNERS_OPT); }, {},
       {{-2}, {-1, -3}}, {}, 9},
  };
  enctest::run_exact_cases(cases);
}

// Code 5 is code 4 without the equivalence clauses: the same variables, and
// its clauses in order among code 4's.
TEST(PBEncExact, OptimisedAdderWithoutEquivalences) {
  std::mt19937_64 rng(7);
  for (int round = 0; round < 20; ++round) {
    const size_t n = 2 + rng() % 5;
    V lits, w;
    for (size_t i = 0; i < n; ++i) {
      lits.push_back(static_cast<long long>(i + 1));
      w.push_back(1 + static_cast<long long>(rng() % 9));
    }
    const long long k = 1 + static_cast<long long>(rng() % 12);
    IDManager i4(9), i5(9);
    ClauseSet c4, c5;
    encode_atmost_pb(i4, c4, lits, w, k, PB_WARNERS_OPT_EQUIV);
    encode_atmost_pb(i5, c5, lits, w, k, PB_WARNERS_OPT);
    EXPECT_EQ(i4.last(), i5.last());
    size_t at = 0;
    for (const V& cl : c5) {
      while (at < c4.size() && c4[at] != cl) ++at;
      ASSERT_LT(at, c4.size()) << "round " << round;
      ++at;
    }
    if (i4.last() > 12) {
      EXPECT_LT(c5.size(), c4.size()) << "round " << round;
    }
  }
}

// ---- semantics by enumeration ------------------------------------------

long long env_count(const char* name, long long fallback) {
  const char* s = std::getenv(name);
  return s != nullptr ? std::atoll(s) : fallback;
}

// For every assignment of the inputs: the clauses with the inputs fixed are
// satisfiable exactly when the weighted sum of the true literals is at most k.
void check_pb(const ClauseSet& cls, size_t nvars, const V& lits, const V& w, long long k, const std::string& what) {
  enctest::EngineCheck engine(cls, static_cast<long long>(nvars));
  const size_t n = lits.size();
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    V fixed;
    long long sum = 0;
    for (size_t i = 0; i < n; ++i) {
      const bool t = (mask >> i) & 1u;
      if (t) sum += w[i];
      fixed.push_back(t ? lits[i] : -lits[i]);
    }
    ASSERT_EQ(engine.sat(fixed), sum <= k) << what << " mask " << mask;
  }
}

// Every bound from -1 to W + 1; with large weights only those where the
// answer can change: every subset sum and the value just below it.
std::vector<long long> bounds_to_check(const V& w, bool every) {
  std::vector<long long> ks{-1};
  long long total = 0;
  for (long long x : w) total += x;
  ks.push_back(total + 1);
  for (long long k = 0; every && k <= total; ++k) ks.push_back(k);
  for (unsigned mask = 0; mask < (1u << w.size()); ++mask) {
    long long s = 0;
    for (size_t i = 0; i < w.size(); ++i)
      if ((mask >> i) & 1u) s += w[i];
    ks.push_back(s);
    if (s > 0) ks.push_back(s - 1);
  }
  std::sort(ks.begin(), ks.end());
  ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
  return ks;
}

TEST(PBEncSemantics, EveryCodeAgainstEnumeration) {
  const long long rounds = env_count("TV_PBENC_ROUNDS", 12);
  std::mt19937_64 rng(2024);
  const PB_CNF_Encodings codes[] = {PB_SORTN, PB_WARNERS, PB_WARNERS_OPT_EQUIV, PB_WARNERS_OPT, PB_SEQC};
  for (long long round = 0; round < rounds; ++round) {
    const size_t n = 1 + static_cast<size_t>(round % 6);
    const bool large = round % 3 == 2;
    V lits, w;
    for (size_t i = 0; i < n; ++i) {
      lits.push_back(i % 2 == 1 ? -static_cast<long long>(i + 1) : static_cast<long long>(i + 1));
      // Small weights with repeats, or a few large ones beside small ones.
      w.push_back(large && i % 2 == 0 ? 50 + static_cast<long long>(rng() % 400) : 1 + static_cast<long long>(rng() % 6));
    }
    for (PB_CNF_Encodings code : codes) {
      // The counter is linear in k: large weights only for the others.
      const std::vector<long long> ks = bounds_to_check(w, !large);
      for (long long k : ks) {
        if (code == PB_SEQC && k > 200) continue;
        IDManager ids(static_cast<long long>(n));
        ClauseSet cls;
        V l = lits, ww = w;
        encode_atmost_pb(ids, cls, l, ww, k, code);
        ASSERT_EQ(l, lits);
        ASSERT_EQ(ww, w);
        std::string what = "code " + std::to_string(code) + " k=" + std::to_string(k) + " w=";
        for (long long x : w) what += std::to_string(x) + ",";
        check_pb(cls, static_cast<size_t>(ids.last()), lits, w, k, what);
      }
    }
  }
}

// ---- the entry --------------------------------------------------------------

TEST(PBEncEntry, OutputSetEmptiedAndZeroWeightsDropped) {
  for (PB_CNF_Encodings code : {PB_SORTN, PB_WARNERS, PB_WARNERS_OPT_EQUIV, PB_WARNERS_OPT, PB_SEQC}) {
    SCOPED_TRACE(code);
    IDManager ids(9);
    ClauseSet cls;
    cls.create_clause({1, 2, 3});
    V lits{1, 2}, w{2, 3};
    encode_atmost_pb(ids, cls, lits, w, 10, code);
    EXPECT_TRUE(cls.empty());
    encode_atmost_pb(ids, cls, lits, w, -1, code);
    EXPECT_EQ(cls.clauses, Clauses{V{}});
    EXPECT_EQ(currentEnc, static_cast<int>(code));
    // A weight-0 entry never counts: the same clauses as without it.
    V l0{1, 3, 2}, w0{2, 0, 3};
    IDManager a(9), b(9);
    ClauseSet ca, cb;
    encode_atmost_pb(a, ca, l0, w0, 3, code);
    encode_atmost_pb(b, cb, lits, w, 3, code);
    EXPECT_EQ(ca.clauses, cb.clauses);
    EXPECT_EQ(a.last(), b.last());
    EXPECT_EQ(w0, (V{2, 0, 3}));
  }
  EXPECT_EQ(PBSortingNetworks::falsevar, nullptr);
  EXPECT_EQ(PBSortingNetworks::truevar, nullptr);
}

// Runs `body` in a death test with standard output sent to standard error,
// where the death test reads tool_abort's message.
#define EXPECT_ABORT(body, message) \
  EXPECT_EXIT((dup2(2, 1), body), testing::ExitedWithCode(5), message)

TEST(PBEncEntry, UnknownCodes) {
  V lits{1, 2}, w{1, 1};
  for (int code : {0, 7, -1}) {
    IDManager ids(9);
    ClauseSet cls;
    EXPECT_ABORT(encode_atmost_pb(ids, cls, lits, w, 1, static_cast<PB_CNF_Encodings>(code)),
                 "Unimplemented CNF PB encoding option");
  }
}

// Weight sums beyond 64 bits end the run instead of wrapping; a mixed-radix
// base whose buckets would leave the 64-bit range is not used.
TEST(PBEncEntry, WeightsNearTheTopOfTheRange) {
  const long long big = 1LL << 62;
  V lits{1, 2, 3}, w{big, big, big};
  for (PB_CNF_Encodings code : {PB_SORTN, PB_WARNERS, PB_WARNERS_OPT_EQUIV, PB_SEQC}) {
    IDManager ids(9);
    ClauseSet cls;
    EXPECT_ABORT(encode_atmost_pb(ids, cls, lits, w, big + 5, code), "exceeds the 64-bit integer range");
  }
  // In range: weights near 2^61 with bounds between the subset sums (code 2
  // only where the capped weights keep its base search short).
  V w2{(1LL << 61) + 1, (1LL << 61) - 1, 3};
  const long long ks[] = {3, (1LL << 61) + 2, (1LL << 62) - 1, 1LL << 62};
  for (PB_CNF_Encodings code : {PB_SORTN, PB_WARNERS, PB_WARNERS_OPT_EQUIV, PB_WARNERS_OPT}) {
    for (long long k : ks) {
      if (code == PB_SORTN && k < (1LL << 62) - 1) continue;
      IDManager ids(3);
      ClauseSet cls;
      encode_atmost_pb(ids, cls, lits, w2, k, code);
      check_pb(cls, static_cast<size_t>(ids.last()), lits, w2, k, "code " + std::to_string(code));
    }
  }
  // A base whose bucket product leaves the 64-bit range is neither adopted
  // nor extended.
  V near{(1LL << 62) - 1, (1LL << 62) - 3};
  std::vector<short> best{2}, cand(64, 2);
  long long best_cost = 5;
  bool stop = false;
  EXPECT_FALSE(PBSortingNetworks::testBase(best, best_cost, cand, near, stop));
  EXPECT_TRUE(stop);
  EXPECT_EQ(best, (std::vector<short>{2}));
  EXPECT_EQ(best_cost, 5);
  std::vector<long long> buckets;
  EXPECT_FALSE(PBSortingNetworks::setBuckets(buckets, cand));
  cand.pop_back();  // 2^63 is still out of range, 2^62 is not
  EXPECT_FALSE(PBSortingNetworks::setBuckets(buckets, cand));
  cand.pop_back();
  EXPECT_TRUE(PBSortingNetworks::setBuckets(buckets, cand));
  EXPECT_EQ(buckets.back(), 1LL << 62);
}

}  // namespace

// Classic cardinality encodings and the card_enc dispatcher: exact variable
// and clause order on small cases, at-most-k semantics by enumeration, the
// counting outputs of the trees and networks, and the bounds outside the
// encoders' usual range (k < 0, empty lists, unknown encoding names).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <functional>
#include <string>
#include <vector>

#include "algorithms/framework/ms_base.hh"
#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "encodings/card_common.hh"
#include "encodings/card_networks.hh"
#include "encodings/totalizer.hh"
#include "exact_case.hh"
#include "semantics.hh"

namespace {

using V = std::vector<long long>;
using enctest::Clauses;

V iota_lits(long long n) {
  V lits;
  for (long long i = 1; i <= n; ++i) lits.push_back(i);
  return lits;
}

// Mixed polarities, so that the encoders' negations are exercised too.
V mixed_lits(long long n) {
  V lits;
  for (long long i = 1; i <= n; ++i) lits.push_back(i % 3 == 2 ? -i : i);
  return lits;
}

// The context of an algorithm, built before the algorithm itself.
struct AlgoContext {
  ClauseSet hard, soft;
  IntVector weights;
  IDManager idm{0};
  Options options;
};

// An algorithm that only serves as the owner of encode_atmost.
class Dispatcher : private AlgoContext, public MSAlgo {
 public:
  explicit Dispatcher(const std::string& enc) : MSAlgo(hard, soft, weights, idm, options) { options.card_enc = enc; }
  bool solve() override { return false; }
};

using AtMostFn = std::function<void(IDManager&, ClauseSet&, V&, long long)>;

struct AtMostEntry {
  std::string name;
  AtMostFn fn;
};

std::vector<AtMostEntry> atmost_entries() {
  std::vector<AtMostEntry> es{
      {"tot", [](IDManager& i, ClauseSet& c, V& l, long long k) { to_encode_atmostN(i, c, l, k); }},
      {"mtot", [](IDManager& i, ClauseSet& c, V& l, long long k) { mto_encode_atmostN(i, c, l, k); }},
      {"kmtot", [](IDManager& i, ClauseSet& c, V& l, long long k) { kmto_encode_atmostN(i, c, l, k); }},
      {"sortn", [](IDManager& i, ClauseSet& c, V& l, long long k) { SortingNetworks::encode_atmostN(i, c, l, k); }},
      {"cardn",
       [](IDManager& i, ClauseSet& c, V& l, long long k) { CardinalityNetworks::encode_atmostN(i, c, l, k); }},
      {"seqc", [](IDManager& i, ClauseSet& c, V& l, long long k) { seqcounter_encode_atmostN(i, c, l, k); }},
      {"bdd", [](IDManager& i, ClauseSet& c, V& l, long long k) { BDDEquiv::encode_atmostN(i, c, l, k); }},
  };
  for (std::string name : {"cardn", "sortn", "kmtot", "mtot", "tot"}) {
    es.push_back({"dispatch-" + name, [name](IDManager& i, ClauseSet& c, V& l, long long k) {
                    Dispatcher d(name);
                    d.encode_atmost(i, c, l, k);
                  }});
  }
  return es;
}

// ---- exact order of variables and clauses ---------------------------------

TEST(CardEncExact, VariableAndClauseOrder) {
  const Clauses sorter4{{-1, 10},   {-2, 10},   {-1, -2, 11},   {-3, 12},   {-4, 12},
                        {-3, -4, 13}, {-10, 14}, {-12, 14},     {-10, -12, 15}, {-11, 16},
                        {-13, 16},  {-11, -13, 17}, {-15, 18},  {-16, 18},  {-15, -16, 19}};
  const std::vector<enctest::ExactCase> cases{
      {"to_TO 1,2,3", [](IDManager& i, ClauseSet& c, V& o) { V l{1, 2, 3}; to_TO(i, c, o, l); }, {10, 11, 12},
       {{-3, 10}, {-13, 10}, {-14, 11}, {-13, -3, 11}, {-14, -3, 12}, {-2, 13}, {-1, 13}, {-1, -2, 14}}, {}, 14},
      {"to_TO one literal", [](IDManager& i, ClauseSet& c, V& o) { V l{-5}; to_TO(i, c, o, l); }, {-5}, {}, {}, 9},
      {"to_TO none", [](IDManager& i, ClauseSet& c, V& o) { V l; o = {7}; to_TO(i, c, o, l); }, {}, {}, {}, 9},
      {"mtot 1..4 k=2", [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(4); mto_encode_atmostN(i, c, l, 2); },
       {},
       {{-16, 12, 17}, {-14, 12, 17}, {-14, -16, 17}, {-17, 10}, {-15, 10}, {-17, -15, 11}, {-13, 10},
        {-17, -13, 11}, {-13, -15, 11}, {-17, -13, -15}, {-4, 16, 18}, {-3, 16, 18}, {-3, -4, 18}, {-18, 15},
        {-2, 14, 19}, {-1, 14, 19}, {-1, -2, 19}, {-19, 13}, {-11}, {-10, -12}},
       {}, 19},
      {"sorter 1..4",
       [](IDManager& i, ClauseSet& c, V& o) { V l = iota_lits(4); SortingNetworks::half_sorter_recur(i, c, l, o, 0LL); },
       {14, 18, 19, 17}, sorter4, {}, 19},
      {"card network 1..4 p=2",
       [](IDManager& i, ClauseSet& c, V& o) {
         V l = iota_lits(4);
         CardinalityNetworks::card_netwrk_recur(i, c, l, o, 0LL, 2LL);
       },
       {14, 18}, sorter4, {}, 19},
      {"sortn 3 literals k=1 pads once",
       [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(3); SortingNetworks::encode_atmostN(i, c, l, 1); },
       {},
       {{-10}, {-1, 11}, {-2, 11}, {-1, -2, 12}, {-3, 13}, {-10, 13}, {-3, -10, 14}, {-11, 15}, {-13, 15},
        {-11, -13, 16}, {-12, 17}, {-14, 17}, {-12, -14, 18}, {-16, 19}, {-17, 19}, {-16, -17, 20}, {-19}},
       {}, 20},
      {"bitwise 1,2,3", [](IDManager& i, ClauseSet& c, V&) { V l{1, 2, 3}; bitwise_encode_atmost1(i, c, l); }, {},
       {{-1, -10}, {-1, -11}, {-2, -10}, {-2, 11}, {-3, 10}, {-3, -11}}, {}, 11},
      {"bitwise one literal", [](IDManager& i, ClauseSet& c, V&) { V l{4}; bitwise_encode_atmost1(i, c, l); }, {},
       {}, {}, 9},
      {"seqcounter at most one 1..4",
       [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(4); seqcounter_encode_atmost1(i, c, l); }, {},
       {{-1, 10}, {-2, -10}, {-2, 11}, {-10, 11}, {-3, -11}, {-3, 12}, {-11, 12}, {-4, -12}}, {}, 12},
      {"seqcounter at most one 2 literals",
       [](IDManager& i, ClauseSet& c, V&) { V l{3, -6}; seqcounter_encode_atmost1(i, c, l); }, {},
       {{-3, 10}, {6, -10}}, {}, 10},
      {"ladder 1..4", [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(4); ladder_encode_equals1(i, c, l); }, {},
       {{-11, 10}, {-12, 11}, {10, 1}, {-1, -10}, {-10, 11, 2}, {10, -2}, {-2, -11}, {-11, 12, 3}, {11, -3},
        {-3, -12}, {-12, 4}, {-4, 12}},
       {}, 12},
      {"ladder 2 literals", [](IDManager& i, ClauseSet& c, V&) { V l{1, 2}; ladder_encode_equals1(i, c, l); }, {},
       {{1, 2}, {-1, -2}}, {}, 9},
      {"seqcounter 1..4 k=2",
       [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(4); seqcounter_encode_atmostN(i, c, l, 2); }, {},
       {{10, -1}, {-11}, {-2, 12}, {-10, 12}, {-2, -10, 13}, {-11, 13}, {-2, -11}, {-3, 14}, {-12, 14},
        {-3, -12, 15}, {-13, 15}, {-3, -13}, {-4, -15}},
       {}, 15},
      {"bdd 1..4 k=2", [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(4); BDDEquiv::encode_atmostN(i, c, l, 2); },
       {},
       {{4, 10},        {-4, -10},      {10, -11},     {-3, -11},     {-10, 3, 11},   {-10, 12},
        {3, 12},        {10, -3, -12},  {-2, 11, -13}, {-2, -11, 13}, {2, 12, -13},   {2, -12, 13},
        {13, -12, -11}, {-13, 12, 11},  {-12, 14},     {2, 14},       {12, -2, -14},  {-1, 13, -15},
        {-1, -13, 15},  {1, 14, -15},   {1, -14, 15},  {15, -14, -13}, {-15, 14, 13}, {15}},
       {}, 15},
      // Moduli: floor(sqrt n) for mtot, floor(sqrt k) for kmtot, capped upper parts.
      {"kmtot 5 literals k=2: one upper variable, one comparator clause",
       [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(5); kmto_encode_atmostN(i, c, l, 2); }, {},
       {}, {{-21, 18}, {-10, -11}}, -1, false},
      {"mtot 9 literals k=4: m=3",
       [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(9); mto_encode_atmostN(i, c, l, 4); }, {},
       {}, {{-11}, {-12}, {-10, -14}}, -1, false},
      {"mtot 9 literals k=5: r = m-1, no lower clause",
       [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(9); mto_encode_atmostN(i, c, l, 5); }, {},
       {}, {{-11}, {-12}}, -1, false},
      {"kmtot 20 literals k=9: m=3, root capped at 3",
       [](IDManager& i, ClauseSet& c, V&) { V l = iota_lits(20); kmto_encode_atmostN(i, c, l, 9); }, {},
       {}, {{-12, -13}, {-12, -14}}, -1, false},
  };
  enctest::run_exact_cases(cases);
}

// Upper parts of inner nodes are capped too: over 8 literals with k = 2 each
// child of the root gets one upper variable (not 8/2/2 = 2).
TEST(CardEncExact, KModuloCapsInnerNodes) {
  IDManager ids(9);
  ClauseSet cls;
  V l = iota_lits(8);
  kmto_encode_atmostN(ids, cls, l, 2);
  // root: U = 10, L = 11; left: UA = 12, LA = 13; right: UB = 14, LB = 15; carry 16
  ASSERT_FALSE(cls.empty());
  EXPECT_EQ(cls[0], (V{-15, 11, 16}));
}

TEST(CardEncExact, DispatcherCases) {
  struct Case {
    std::string enc;
    long long n, k;
    size_t nvars, nclauses;
    Clauses head;  // first clauses
  };
  const std::vector<Case> cases{
      {"kmtot", 4, 1, 2, 8, {{-1, -10}, {-1, -11}, {-2, -10}, {-2, 11}, {-3, 10}, {-3, -11}, {-4, 10}, {-4, 11}}},
      {"sortn", 4, 1, 2, 8, {{-1, -10}, {-1, -11}}},  // k = 1 is bitwise whatever the name
      {"totsort8", 5, 1, 3, 15, {{-1, -10}, {-1, -11}, {-1, -12}}},
      {"sortn", 5, 2, 39, 59, {{-10}, {-1, 11}}},   // padding 10, sorter over 8 inputs
      {"cardn", 10, 3, 63, 95, {{-10}, {-1, 11}}},  // m = 4, padded to 12 inputs
      {"cardn", 6, 4, 39, 59, {{-10}, {-1, 11}}},   // p = 8: one padded block, a plain sorter
      {"cardn", 5, 4, 0, 1, {{-1, -2, -3, -4, -5}}},
      {"sortn", 5, 4, 0, 1, {{-1, -2, -3, -4, -5}}},
      {"cardn", 3, 0, 0, 3, {{-1}, {-2}, {-3}}},
      {"sortn", 3, 0, 0, 3, {{-1}, {-2}, {-3}}},
      {"tot", 3, 3, 0, 0, {}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.enc + " n=" + std::to_string(tc.n) + " k=" + std::to_string(tc.k));
    IDManager ids(9);
    ClauseSet cls;
    V l = iota_lits(tc.n);
    Dispatcher(tc.enc).encode_atmost(ids, cls, l, tc.k);
    EXPECT_EQ(ids.last() - 9, static_cast<long long>(tc.nvars));
    ASSERT_EQ(cls.size(), tc.nclauses);
    EXPECT_EQ(Clauses(cls.clauses.begin(), cls.clauses.begin() + static_cast<long>(tc.head.size())), tc.head);
    if (tc.nvars > 0 && tc.k > 1) {
      // The bound: one negated network output at the end.
      ASSERT_EQ(cls.clauses.back().size(), 1u);
      EXPECT_LT(cls.clauses.back()[0], -10);
    }
  }
  // Each name reaches its own encoder.
  for (const auto& e : atmost_entries()) {
    if (e.name.rfind("dispatch-", 0) != 0) continue;
    const std::string enc = e.name.substr(9);
    for (const auto& direct : atmost_entries()) {
      if (direct.name != enc) continue;
      IDManager a(12), b(12);
      ClauseSet ca, cb;
      V l = mixed_lits(12);
      e.fn(a, ca, l, 5);
      direct.fn(b, cb, l, 5);
      EXPECT_EQ(ca.clauses, cb.clauses) << enc;
    }
  }
}

// An unknown name must not drop the bound silently.
TEST(CardEncFaults, DispatcherUnknownNameEndsRun) {
  for (std::string enc : {"totsort8", "totsort16", "itot", ""}) {
    IDManager ids(9);
    ClauseSet cls;
    V l = iota_lits(5);
    Dispatcher d(enc);
    // tool_abort reports on standard output; the death test reads standard error.
    EXPECT_EXIT((dup2(2, 1), d.encode_atmost(ids, cls, l, 3)), testing::ExitedWithCode(5),
                "Unimplemented cardinality encoding option: " + enc);
  }
}

// k < 0 cannot hold: one empty clause and no variable, for every entry point
// and whatever the number of literals; k >= n writes nothing.
TEST(CardEncFaults, NegativeAndLargeBounds) {
  for (const auto& e : atmost_entries()) {
    for (long long n : {0, 1, 4}) {
      for (long long k : {-1LL, -5LL, n, n + 3}) {
        SCOPED_TRACE(e.name + " n=" + std::to_string(n) + " k=" + std::to_string(k));
        IDManager ids(9);
        ClauseSet cls;
        V l = iota_lits(n);
        e.fn(ids, cls, l, k);
        EXPECT_EQ(ids.last(), 9);
        EXPECT_EQ(cls.clauses, k < 0 ? Clauses{V{}} : Clauses{});
        EXPECT_EQ(l, iota_lits(n));
      }
    }
  }
  // Empty lists: at most one of nothing holds, exactly one of nothing does not.
  IDManager ids(9);
  ClauseSet cls;
  V none;
  seqcounter_encode_atmost1(ids, cls, none);
  bitwise_encode_atmost1(ids, cls, none);
  EXPECT_TRUE(cls.empty());
  ladder_encode_equals1(ids, cls, none);
  EXPECT_EQ(cls.clauses, Clauses{V{}});
  EXPECT_EQ(ids.last(), 9);
}

// ---- semantics by enumeration ------------------------------------------

// Largest list size of the sweeps (TV_CARDENC_MAXN, default 8).
long long sweep_max_n() {
  const char* s = std::getenv("TV_CARDENC_MAXN");
  return s != nullptr ? std::atoll(s) : 8;
}

// For every input assignment: the clauses with the inputs fixed are
// satisfiable exactly when `allowed(count of true inputs)`.
void check_bound(const ClauseSet& cls, size_t nvars, const V& lits, const std::function<bool(size_t)>& allowed,
                 const std::string& what) {
  const size_t n = lits.size();
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    V fixed;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
      const bool t = (mask >> i) & 1u;
      count += t;
      fixed.push_back(t ? lits[i] : -lits[i]);
    }
    ASSERT_EQ(enctest::satisfiable_search(cls, nvars, fixed), allowed(count)) << what << " mask " << mask;
  }
}

TEST(CardEncSemantics, AtMostKEveryEntryPoint) {
  const long long maxn = sweep_max_n();
  for (const auto& e : atmost_entries()) {
    for (long long n = 0; n <= maxn; ++n) {
      for (long long k = 0; k <= n; ++k) {
        IDManager ids(n);
        ClauseSet cls;
        V l = mixed_lits(n);
        e.fn(ids, cls, l, k);
        check_bound(cls, static_cast<size_t>(ids.last()), l, [k](size_t c) { return static_cast<long long>(c) <= k; },
                    e.name + " n=" + std::to_string(n) + " k=" + std::to_string(k));
      }
    }
  }
}

// Modulus 3 (lower parts of two elements, carries with sums above m), which
// the sweep above does not reach.
TEST(CardEncSemantics, ModulusThree) {
  const struct {
    long long n, k;
    bool kmod;
  } cases[] = {{9, 4, false}, {10, 2, false}, {10, 5, false}, {10, 7, false}, {10, 9, true}, {11, 9, true}};
  for (const auto& tc : cases) {
    IDManager ids(tc.n);
    ClauseSet cls;
    V l = mixed_lits(tc.n);
    if (tc.kmod) kmto_encode_atmostN(ids, cls, l, tc.k);
    else mto_encode_atmostN(ids, cls, l, tc.k);
    const long long k = tc.k;
    check_bound(cls, static_cast<size_t>(ids.last()), l, [k](size_t c) { return static_cast<long long>(c) <= k; },
                (tc.kmod ? "kmtot n=" : "mtot n=") + std::to_string(tc.n) + " k=" + std::to_string(k));
  }
}

// Moduli of 4 and 5 (n = 16..25), out of reach of the sweeps above: the
// inputs with k and with k + 1 of them true, all such subsets where they are
// few, else every block of consecutive inputs (cyclically) and random ones.
TEST(CardEncSemantics, ModuliFourAndFive) {
  struct Row {
    const char* name;
    bool kmod;
    long long k_from;  // smallest k of the row (kmtot: modulus floor(sqrt k))
  };
  const Row rows[] = {{"mtot", false, 0}, {"kmtot", true, 16}};
  std::mt19937 rng(1625);
  for (const Row& row : rows) {
    for (long long n = 16; n <= 25; ++n) {
      for (long long k = row.k_from; k < n; ++k) {
        IDManager ids(n);
        ClauseSet cls;
        V l = mixed_lits(n);
        if (row.kmod) kmto_encode_atmostN(ids, cls, l, k);
        else mto_encode_atmostN(ids, cls, l, k);
        const std::string what = std::string(row.name) + " n=" + std::to_string(n) + " k=" + std::to_string(k);
        for (long long c : {k, k + 1}) {
          std::vector<std::vector<bool>> picks;
          if (c <= 3 || c >= n - 2) {
            // Every subset of c inputs (at most 2300 of them).
            std::vector<bool> p(static_cast<size_t>(n), false);
            std::fill(p.end() - c, p.end(), true);
            do picks.push_back(p);
            while (std::next_permutation(p.begin(), p.end()));
          } else {
            for (long long s = 0; s < n; ++s) {
              std::vector<bool> p(static_cast<size_t>(n), false);
              for (long long t = 0; t < c; ++t) p[static_cast<size_t>((s + t) % n)] = true;
              picks.push_back(p);
            }
            for (int r = 0; r < 40; ++r) {
              std::vector<bool> p(static_cast<size_t>(n), false);
              std::fill(p.begin(), p.begin() + c, true);
              std::shuffle(p.begin(), p.end(), rng);
              picks.push_back(p);
            }
          }
          for (const auto& p : picks) {
            V fixed;
            for (size_t i = 0; i < p.size(); ++i) fixed.push_back(p[i] ? l[i] : -l[i]);
            ASSERT_EQ(enctest::satisfiable_search(cls, static_cast<size_t>(ids.last()), fixed), c <= k)
                << what << " with " << c << " inputs true";
          }
        }
      }
    }
  }
}

TEST(CardEncSemantics, AtMostOneAndExactlyOne) {
  using Fn = std::function<void(IDManager&, ClauseSet&, V&)>;
  const std::vector<std::pair<std::string, Fn>> amo{
      {"bitwise", [](IDManager& i, ClauseSet& c, V& l) { bitwise_encode_atmost1(i, c, l); }},
      {"seqcounter", [](IDManager& i, ClauseSet& c, V& l) { seqcounter_encode_atmost1(i, c, l); }},
  };
  for (long long n = 0; n <= sweep_max_n(); ++n) {
    V l = mixed_lits(n);
    for (const auto& [name, fn] : amo) {
      IDManager ids(n);
      ClauseSet cls;
      fn(ids, cls, l);
      check_bound(cls, static_cast<size_t>(ids.last()), l, [](size_t c) { return c <= 1; },
                  name + " n=" + std::to_string(n));
    }
    IDManager ids(n);
    ClauseSet cls;
    ladder_encode_equals1(ids, cls, l);
    check_bound(cls, static_cast<size_t>(ids.last()), l, [](size_t c) { return c == 1; },
                "ladder n=" + std::to_string(n));
  }
}

// Output i of the totalizer, the sorter and the network is forced true when at
// least i+1 inputs are.
TEST(CardEncSemantics, CountingOutputs) {
  for (long long n = 0; n <= sweep_max_n(); ++n) {
    IDManager ids(n);
    ClauseSet cls;
    V l = mixed_lits(n), outs;
    to_TO(ids, cls, outs, l);
    ASSERT_EQ(outs.size(), static_cast<size_t>(n));
    enctest::check_counting(cls, static_cast<size_t>(ids.last()), l, outs, "to_TO n=" + std::to_string(n));
  }
  for (long long n : {2, 4, 8}) {
    IDManager ids(n);
    ClauseSet cls;
    V l = mixed_lits(n), outs;
    SortingNetworks::half_sorter_recur(ids, cls, l, outs, 0LL);
    ASSERT_EQ(outs.size(), static_cast<size_t>(n));
    enctest::check_counting(cls, static_cast<size_t>(ids.last()), l, outs, "sorter n=" + std::to_string(n));
  }
  for (long long p : {1, 2, 4}) {
    for (long long n = p; n <= 8; n += p) {
      IDManager ids(n);
      ClauseSet cls;
      V l = mixed_lits(n), outs;
      CardinalityNetworks::card_netwrk_recur(ids, cls, l, outs, 0LL, p);
      ASSERT_EQ(outs.size(), static_cast<size_t>(p));
      enctest::check_counting(cls, static_cast<size_t>(ids.last()), l, outs,
                              "network p=" + std::to_string(p) + " n=" + std::to_string(n));
    }
  }
}

// The simplified merger reports only an output vector that was not empty on
// entry.
TEST(CardEncNetworks, MergerDiagnosticLines) {
  IDManager ids(9);
  ClauseSet cls;
  V a{1}, b{2}, out;
  testing::internal::CaptureStdout();
  CardinalityNetworks::simple_merge_recur(ids, cls, a, b, out, 0LL);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(out, (V{10, 11}));
  V c{1, 2}, d{3, 4}, used{99};
  testing::internal::CaptureStdout();
  CardinalityNetworks::simple_merge_recur(ids, cls, c, d, used, 0LL);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "CV SZ:4 vs. AV SZ:2\nCV: 99 12 16 17 \nAV: 1 2 \n");
}

}  // namespace

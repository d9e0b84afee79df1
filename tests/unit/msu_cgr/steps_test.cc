// Single steps of MSU1, CGR, CGRI and MSUCRDUZEDU on hand-made cores: the
// clauses each step writes, the choice between resolution and a sum, the
// progress lines, identifiers beyond 32 bits, and what the oracle holds
// against what a rebuilt oracle would hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "algorithms/ms_cgr.hh"
#include "algorithms/ms_cgri.hh"
#include "algorithms/ms_crolliti.hh"
#include "algorithms/ms_msu1.hh"
#include "mc_support.hh"

namespace {

using Clauses = std::vector<IntVector>;
using mctest::Scenario;

Clauses tail(const ClauseSet& cs, size_t from) { return Clauses(cs.begin() + static_cast<long>(from), cs.end()); }
Clauses oracle_tail(size_t from) {
  const auto& cls = FakeOracle::last_built->clauses;
  return Clauses(cls.begin() + static_cast<long>(from), cls.end());
}

struct ShapeCase {
  const char* name;
  // Runs the step; returns the clauses it wrote and the ones expected.
  std::function<std::pair<Clauses, Clauses>()> run;
};

const ShapeCase kShapes[] = {
    {"msu1 core of two: one bit",
     [] {
       Scenario s(2, {{1}, {2}});  // blocking 3, 4
       auto a = s.make<MSU1>();
       a->core = {0, 1};
       a->relax_unsat_core();  // relaxation 5, 6
       a->bound_unsat_cores(true);
       EXPECT_EQ(a->soft_cls[1], (IntVector{2, 4, 6}));
       return std::make_pair(tail(a->hard_cls, 0), Clauses{{-5, -7}, {-6, 7}});
     }},
    {"msu1 core of three: two bits, y0 high",
     [] {
       Scenario s(3, {{1}, {2}, {3}});
       auto a = s.make<MSU1>();
       a->core = {0, 1, 2};
       a->relax_unsat_core();  // 7, 8, 9; bits 10, 11
       a->bound_unsat_cores(true);
       return std::make_pair(tail(a->hard_cls, 0),
                             Clauses{{-7, -10}, {-7, -11}, {-8, -10}, {-8, 11}, {-9, 10}, {-9, -11}});
     }},
    {"msu1 clause in three cores",
     [] {
       Scenario s(2, {{1}, {2}});
       auto a = s.make<MSU1>();
       for (int i = 0; i < 3; ++i) {
         a->core = {0, 1};
         a->relax_unsat_core();
       }
       a->bound_unsat_cores(false);  // all three at once
       a->bound_unsat_cores(false);  // nothing left to bound
       EXPECT_EQ(a->hard_cls.size(), 6u);
       return std::make_pair(Clauses{a->soft_cls[0]}, Clauses{{1, 3, 5, 7, 9}});
     }},
    {"cgr two unit clauses",
     [] {
       Scenario s(2, {{1}, {2}});
       auto a = s.make<CGR>();
       a->core = {0, 1};
       EXPECT_TRUE(a->process_unsat_core(true));
       EXPECT_EQ(a->cost, 1);
       EXPECT_TRUE(a->active[0]);
       EXPECT_FALSE(a->active[1]);
       Clauses got = tail(a->hard_cls, 0);
       got.push_back(a->soft_cls[0]);
       return std::make_pair(got, Clauses{{-1, -2}, {1, 2, 3}});
     }},
    {"cgr core of one two-literal clause",
     [] {
       Scenario s(2, {{1, 2}});  // blocking 3
       auto a = s.make<CGR>();
       a->core = {0};
       a->process_unsat_core(true);
       EXPECT_FALSE(a->active[0]);
       return std::make_pair(tail(a->hard_cls, 0), Clauses{{-1, -4}, {-2, -4}, {4, 1, 2}, {4}, {-3}});
     }},
    {"cgr rewritten clause in a later core",
     [] {
       Scenario s(3, {{1}, {2}, {3}});  // blocking 4, 5, 6
       auto a = s.make<CGR>();
       a->core = {0, 1};
       a->process_unsat_core(true);  // clause 0 becomes (1, 2, 4)
       const size_t n = a->hard_cls.size();
       a->core = {0, 2};
       a->process_unsat_core(true);  // clause 0 reified by 7
       EXPECT_EQ(a->cost, 2);
       return std::make_pair(tail(a->hard_cls, n), Clauses{{-1, -7}, {-2, -7}, {7, 1, 2}, {7, -3}});
     }},
    {"cgri core of three",
     [] {
       FakeOracleScope scope;
       Scenario s(3, {{1}, {2}, {3}});  // blocking 4, 5, 6
       auto a = s.make<CGRI>();
       const size_t n = FakeOracle::last_built->clauses.size();
       a->core = {0, 1, 2};
       a->process_unsat_core(true);  // d0 = 7; new blocking 8, 9
       EXPECT_EQ(a->cost, 1);
       EXPECT_EQ(a->soft_cls.size(), 5u);
       // Every hard clause also stands in the hard clause set.
       EXPECT_EQ(tail(a->hard_cls, 0), (Clauses{{4}, {5}, {6}, {-1, -2, -3}, {-7, -2, -3}, {2, 7}, {3, 7}}));
       return std::make_pair(oracle_tail(n), Clauses{{4}, {5}, {6}, {-1, -2, -3}, {-7, -2, -3}, {2, 7}, {3, 7},
                                                     {1, -7, 8}, {2, 3, 9}});
     }},
    {"cgri core of two: no chain variable",
     [] {
       FakeOracleScope scope;
       Scenario s(2, {{1}, {2}});
       auto a = s.make<CGRI>();
       const size_t n = FakeOracle::last_built->clauses.size();
       a->core = {0, 1};
       a->process_unsat_core(true);
       return std::make_pair(oracle_tail(n), Clauses{{3}, {4}, {-1, -2}, {1, 2, 5}});
     }},
    {"cgri --urm 0: (l, b) reified by -l, switched off by b",
     [] {
       FakeOracleScope scope;
       Scenario s(1, {{1}});  // blocking 2
       auto a = s.make<CGRI>();
       const size_t n = FakeOracle::last_built->clauses.size();
       a->core = {0};
       a->process_unsat_core(true);
       EXPECT_EQ(tail(a->hard_cls, 0), (Clauses{{2}, {-1}}));
       return std::make_pair(oracle_tail(n), Clauses{{2}, {-1}});
     }},
    {"cgri --urm 1: (l, b) reified by b",
     [] {
       FakeOracleScope scope;
       Scenario s(1, {{1}});
       s.opts.urm = 1;
       auto a = s.make<CGRI>();
       const size_t n = FakeOracle::last_built->clauses.size();
       a->core = {0};
       a->process_unsat_core(true);
       // The clause itself stays the definition of b, in the hard set too.
       EXPECT_EQ(tail(a->hard_cls, 0), (Clauses{{-1, -2}, {1, 2}, {2}}));
       return std::make_pair(oracle_tail(n), Clauses{{-1, -2}, {2}});
     }},
    {"cgri weights 2, 5, 7: copies of 3 and 5, cost 2",
     [] {
       FakeOracleScope scope;
       Scenario s(3, {{1}, {2}, {3}}, {2, 5, 7});  // blocking 4, 5, 6
       auto a = s.make<CGRI>();
       a->core = {0, 1, 2};
       a->process_unsat_core(true);  // copies blocked by 7 and 8
       EXPECT_EQ(a->cost, 2);
       EXPECT_EQ(a->wghts, (IntVector{2, 2, 2, 3, 5, 2, 2}));
       EXPECT_TRUE(a->active[3] && a->active[4]);
       return std::make_pair(Clauses{a->soft_cls[3], a->soft_cls[4]}, Clauses{{2, 7}, {3, 8}});
     }},
};

TEST(MsuCgrSteps, ClauseShapes) {
  FakeOracleScope scope;
  for (const ShapeCase& c : kShapes) {
    auto [got, want] = c.run();
    EXPECT_EQ(got, want) << c.name;
  }
}

// The factory builds each name's class, with its kind code and tag.
TEST(MsuCgrSteps, FactoryNames) {
  struct Row {
    const char* name;
    std::function<bool(MSAlgo*)> is_class;
    int kind;
    const char* tag;
  };
  const Row rows[] = {
      {"msu1", [](MSAlgo* a) { return dynamic_cast<MSU1*>(a) != nullptr; }, 8, " (msu1) "},
      {"cgr", [](MSAlgo* a) { return dynamic_cast<CGR*>(a) != nullptr; }, 9, " (cgr) "},
      {"cgri", [](MSAlgo* a) { return dynamic_cast<CGRI*>(a) != nullptr; }, 9, " (cgri) "},
      {"crolliti", [](MSAlgo* a) { return dynamic_cast<MSUCRDUZEDU*>(a) != nullptr; }, 17, " (msu-crolliti) "},
  };
  FakeOracleScope scope;
  for (const Row& row : rows) {
    Scenario s(1, {{1}});
    s.opts.algorithm = row.name;
    std::unique_ptr<MSAlgo> a(init_oracle(s.hard, s.soft, s.weights, *s.ids, s.opts));
    ASSERT_NE(a, nullptr) << row.name;
    EXPECT_TRUE(row.is_class(a.get())) << row.name;
    EXPECT_EQ(a->alg_kind, row.kind) << row.name;
    EXPECT_EQ(a->tag, row.tag) << row.name;
  }
}

// Relaxation identifiers keep all 64 bits: blocking variables from 2^31 - 2
// on, relaxation and bit variables above 2^31.
TEST(MsuCgrSteps, Msu1IdentifiersBeyond32Bits) {
  FakeOracleScope scope;
  const LINT base = (LINT{1} << 31) - 3;
  Scenario s(base, {{1}, {2}, {3}});
  auto a = s.make<MSU1>();
  a->core = {0, 1, 2};
  a->relax_unsat_core();
  a->bound_unsat_cores(true);
  const LINT r = base + 4;  // after three blocking variables
  EXPECT_EQ(a->rvars, (IntVector{r, r + 1, r + 2}));
  EXPECT_EQ(a->soft_cls[2], (IntVector{3, base + 3, r + 2}));
  EXPECT_EQ(a->aux_map.at(static_cast<ULINT>(r + 1)), 1u);
  EXPECT_EQ(a->hard_cls[3], (IntVector{-(r + 1), r + 4}));
}

// A core of soft clauses only, with at most --max-cgr of them, is resolved
// (new soft clauses, no sum); any other core becomes a sum.
TEST(MsuCgrSteps, CrollitiResolvesSmallSoftCores) {
  struct Row {
    int max_cgr;
    unsigned size;
    bool with_sum;
    bool resolved;
  };
  const Row rows[] = {
      {10, 10, false, true}, {10, 11, false, false}, {0, 2, false, false},
      {-1, 11, false, true}, {3, 3, true, false},    {10, 3, true, false},
  };
  FakeOracleScope scope;
  for (const Row& row : rows) {
    std::vector<IntVector> softs;
    for (unsigned i = 1; i <= row.size; ++i) softs.push_back({static_cast<LINT>(i)});
    Scenario s(row.size, softs);
    s.opts.max_cgr = row.max_cgr;
    auto a = s.make<MSUCRDUZEDU>();
    for (unsigned i = 0; i < row.size; ++i) a->core.push_back(i);
    if (row.with_sum) a->core_sums = {999};
    a->core_min = 1;
    EXPECT_TRUE(a->process_unsat_core(true));
    const std::string what = std::to_string(row.max_cgr) + "/" + std::to_string(row.size);
    EXPECT_EQ(a->cost, 1) << what;
    EXPECT_EQ(a->n_sums, row.resolved ? 0u : 1u) << what;
    EXPECT_EQ(a->soft_cls.size(), row.resolved ? 2 * row.size - 1 : row.size) << what;
  }
}

// A core variable that is neither a sum output nor a blocking variable is a
// broken invariant: the run ends with an internal error instead of charging
// soft clause 0.
class StrayCoreOracle : public FakeOracle {
 public:
  using FakeOracle::FakeOracle;
  int solve() override {
    FakeOracle::solve();
    unsat_core = {4242};
    return SAT_False;
  }
  static SATSolverLowLevelWrapper* build(IDManager& idm, SATSolverConfig&) { return new StrayCoreOracle(idm); }
};

void run_on_stray_core() {
  SATSolverLLFactory::builder_override = &StrayCoreOracle::build;
  Scenario s(1, {{1}, {-1}});
  auto a = s.make<MSUCRDUZEDU>();
  // The error is printed on standard output: show it where the check looks.
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  a->solve();
}

TEST(MsuCgrStepsDeathTest, CrollitiStrayCoreVariable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(run_on_stray_core(), testing::ExitedWithCode(5),
              "ERROR: internal error: core variable 4242 is neither a sum output");
}

// Progress lines, exactly; "hardened: " is printed also with 0.
TEST(MsuCgrSteps, ProgressLines) {
  FakeOracleScope scope;
  bftest::Formula two_pairs{2, {}, {{1}, {-1}, {2}, {-2}}, {1, 1, 1, 1}};
  bftest::Formula triple{3, {{-1, -2, -3}}, {{1}, {2}, {3}}, {2, 2, 2}};
  bftest::Formula strat{2, {{-1}}, {{1}, {2}}, {5, 1}};
  Options plain;
  plain.verb = 1;
  plain.no_rub = true;
  Options strat_opts = plain;
  strat_opts.stratified = true;
  struct Row {
    const char* algo;
    const bftest::Formula* f;
    const Options* o;
    const char* out;
  };
  const Row rows[] = {
      {"msu1", &two_pairs, &plain, "c (msu1) curr cost: 1; core sz: 2\nc (msu1) curr cost: 2; core sz: 2\n"},
      {"cgr", &two_pairs, &plain, "c (cgr) curr cost: 1; core sz: 2\nc (cgr) curr cost: 2; core sz: 2\n"},
      {"cgri", &two_pairs, &plain, "c (cgri) curr cost: 1; core sz: 2\nc (cgri) curr cost: 2; core sz: 2\n"},
      {"crolliti", &two_pairs, &plain,
       "c (msu-crolliti) n cores: 1; n sums: 0; curr cost: 1; core sz: 2; core min: 1\n"
       "c (msu-crolliti) n cores: 2; n sums: 0; curr cost: 2; core sz: 2; core min: 1\n"},
      {"crolliti", &triple, &plain, "c (msu-crolliti) n cores: 1; n sums: 0; curr cost: 2; core sz: 3; core min: 2\n"},
      {"msu1", &strat, &strat_opts,
       "c (msu1) strat. ratio: 1\nc (msu1) partial BMO detected\nc (msu1) stratif. weight lb: 5\n"
       "c (msu1) curr cost: 5; core sz: 1\nc (msu1) curr optimum: 5\nc (msu1) hardened: 0\n\n"
       "c (msu1) stratif. weight lb: 1\n"},
  };
  for (const Row& row : rows) {
    mctest::RunResult r = mctest::run(row.algo, *row.f, *row.o);
    EXPECT_TRUE(r.optimum) << row.algo;
    EXPECT_EQ(r.cost, bftest::brute_force(*row.f)) << row.algo;
    EXPECT_EQ(r.out, row.out) << row.algo;
  }
  Options quiet;
  EXPECT_EQ(mctest::run("cgri", two_pairs, quiet).out, "");
}

// Every clause the incremental oracle holds is also in the hard clause set or
// an active soft clause, or is satisfied by a hard unit: an oracle rebuilt
// from those (between multilevel steps, under --non-incr) holds the same
// constraints.
TEST(MsuCgrSteps, OracleClausesSurviveARebuild) {
  FakeOracleScope scope;
  std::mt19937 rng(5);
  for (const char* algo : {"cgri", "crolliti"}) {
    for (int urm = 0; urm <= 1; ++urm) {
      for (int round = 0; round < 10; ++round) {
        bftest::Formula f = bftest::random_formula(rng, 5, 3, 9, round % 2 ? 6 : 1);
        Options o;
        o.urm = urm;
        o.max_cgr = -1;
        mctest::run(algo, f, o, [&](MSAlgo& alg) {
          auto* cg = dynamic_cast<MSAlgoCG*>(&alg);
          ASSERT_NE(cg, nullptr);
          std::set<IntVector> kept(cg->hard_cls.begin(), cg->hard_cls.end());
          std::set<LINT> units;
          for (const IntVector& cl : cg->hard_cls)
            if (cl.size() == 1) units.insert(cl[0]);
          for (size_t i = 0; i < cg->soft_cls.size(); ++i)
            if (cg->active[i]) kept.insert(cg->soft_cls[i]);
          for (const IntVector& cl : FakeOracle::last_built->clauses) {
            bool ok = kept.count(cl) != 0;
            for (LINT l : cl) ok = ok || units.count(l) != 0;
            EXPECT_TRUE(ok) << algo << " urm " << urm << " round " << round << ": clause of " << cl.size()
                            << " literals only in the oracle";
          }
        });
      }
    }
  }
}

}  // namespace

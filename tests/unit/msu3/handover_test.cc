// PRGBC hands its last interval to a supporting MSU3 or BinC and takes back
// state, cost, model and counters; the progress lines of the three searches.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "../msu_cgr/mc_support.hh"
#include "algorithms/ms_binc.hh"
#include "algorithms/ms_prgbc.hh"
#include "algorithms/ms_msu3.hh"

namespace {

using mctest::Scenario;

// Ten unit soft clauses of which at most one of the first six can hold, and
// four free ones. Under the weights below the geometric progression
// overshoots the optimum and hands the interval over.
bftest::Formula clash_formula() {
  bftest::Formula f;
  f.nvars = 10;
  for (LINT i = 1; i <= 6; ++i) {
    for (LINT j = i + 1; j <= 6; ++j) f.hard.push_back({-i, -j});
  }
  for (LINT i = 1; i <= 10; ++i) {
    f.soft.push_back({i});
    f.weights.push_back(1);
  }
  return f;
}

TEST(Msu3Handover, SupportingSolverResult) {
  FakeOracleScope scope;
  bftest::Formula f = clash_formula();
  f.weights = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
  LINT opt = bftest::brute_force(f);
  for (const char* supp : {"msu3", "binc-d2"}) {
    Options o;
    o.supp_algo = supp;
    o.prog_geom = true;
    o.pb_enc = "seqc";
    o.verb = 1;
    bool built = false;
    auto r = mctest::run("prgbc", f, o, [&](MSAlgo& a) {
      auto& p = dynamic_cast<PRGBC&>(a);
      ASSERT_NE(p.supp_solver, nullptr) << supp;
      built = true;
      const bool is_binc = dynamic_cast<BinC*>(p.supp_solver.get()) != nullptr;
      EXPECT_EQ(is_binc, std::string(supp) != "msu3");
      EXPECT_EQ(p.cost, p.supp_solver->cost);
      EXPECT_EQ(p.solution, p.supp_solver->solution);
      EXPECT_GE(p.sat_calls, p.supp_solver->sat_calls);
      EXPECT_GE(p.unsat_calls, p.supp_solver->unsat_calls + 1);
      // Only the latest constraint stands behind the formula's hard clauses.
      EXPECT_EQ(p.hard_cls.size(), p.nhard + p.constraint_set.size());
      EXPECT_TRUE(std::equal(p.constraint_set.begin(), p.constraint_set.end(),
                             p.hard_cls.begin() + static_cast<long>(p.nhard)));
      EXPECT_EQ(p.rvars, p.supp_solver->rvars);
    });
    EXPECT_TRUE(built);
    bftest::expect_optimum(f, r.optimum, r.cost, r.model, std::string("prgbc/") + supp);
    EXPECT_NE(r.out.find("\nc starting supp solver; ["), std::string::npos) << r.out;
    EXPECT_EQ(r.cost, opt);
  }
}

// The exact progress lines. BinC's "c lb" line comes at verbosity 0 too.
TEST(Msu3Handover, ProgressLines) {
  FakeOracleScope scope;
  // Four clauses of which at most one holds, two free ones: optimum 3.
  bftest::Formula f;
  f.nvars = 6;
  for (LINT i = 1; i <= 4; ++i) {
    for (LINT j = i + 1; j <= 4; ++j) f.hard.push_back({-i, -j});
  }
  for (LINT i = 1; i <= 6; ++i) f.soft.push_back({i});
  f.weights.assign(6, 1);
  struct Row {
    const char* algo;
    int verb;
    const char* line;  // a regular expression every run must match
    bool present;
  };
  const Row rows[] = {
      {"msu3", 1, "c \\(msu3\\) curr cost: 1; core sz: 2\n", true},
      {"binc", 1, "c \\(bin-c\\) curr cost: \\d+; interval: \\[-1, 8\\]; relv sz: \\d+\nc lb -?\\d+ ub 8\n", true},
      {"binc", 1, "c \\(bin-c\\) curr cost: \\d+; interval: \\[-?\\d+, \\d+\\];\nc lb -?\\d+ ub \\d+\n", true},
      {"binc", 0, "^c lb -?\\d+ ub \\d+\n", true},
      {"binc", 0, "curr cost", false},
      {"prgbc", 1, "^c \\(prg-bc\\) curr cost: 0; relv sz: 0\n", true},
      {"prgbc", 1, "\nc \\(prg-bc\\) curr cost: 1; relv sz: \\d+\n", true},
      {"msu3", 1, "hardened", false},
  };
  for (const Row& row : rows) {
    Options o;
    o.verb = row.verb;
    auto r = mctest::run(row.algo, f, o);
    EXPECT_EQ(std::regex_search(r.out, std::regex(row.line)), row.present) << row.algo << ": " << row.line << "\n" << r.out;
    EXPECT_EQ(r.cost, 3);
  }
}

// Dynamic hardening prints its count only when it hardened a clause, and a
// hardened clause loses its blocking and relaxation variables.
TEST(Msu3Handover, HardenedLine) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}}, {1, 2, 9});
  s.opts.dyn_hard = true;
  s.opts.verb = 1;
  auto a = s.make<MSU3>();
  a->global_ub = 5;
  a->lb = 0;
  testing::internal::CaptureStdout();
  a->do_dyn_hardening();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c (msu3) hardened: 1\n");
  EXPECT_EQ(a->soft_cls[2], (IntVector{3}));
  EXPECT_EQ(a->hard_cls[a->hard_cls.size() - 1], (IntVector{3}));
  EXPECT_FALSE(a->active[2]);
  testing::internal::CaptureStdout();
  a->do_dyn_hardening();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace

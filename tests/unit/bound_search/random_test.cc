// Random small formulas solved by the searches over one encoded bound
// ("lssu", "lsus", "bins", "b", "prgit") and the interval searches ("pref",
// "prefc", "prefci") through the front end's factory, against brute force,
// under the options that change their road. TV_BSEARCH_SOLVER names a real
// engine to run them on instead of the test oracle; TV_BSEARCH_ROUNDS sets
// the number of formulas a shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "../msu_cgr/mc_support.hh"
#include "algorithms/ms_bins.hh"
#include "algorithms/ms_lssu.hh"
#include "algorithms/ms_lsus.hh"
#include "algorithms/ms_pref.hh"
#include "algorithms/ms_prefc.hh"
#include "algorithms/ms_prefc_inc.hh"
#include "algorithms/ms_prgit.hh"
#include "support/sweep.hh"

namespace {

struct Row {
  const char* algo;
  const char* what;
  std::function<void(Options&)> set;
};

const Row kSearchRows[] = {
    {"lssu", "default", [](Options&) {}},
    {"lssu", "sortn-bounds", [](Options& o) { o.pb_enc = "sortn"; o.card_enc = "sortn"; o.calc_bounds = true; }},
    {"lsus", "default", [](Options&) {}},
    {"lsus", "sortn-bounds", [](Options& o) { o.pb_enc = "sortn"; o.calc_bounds = true; }},
    {"bins", "default", [](Options&) {}},
    {"b", "biased-sortn", [](Options& o) { o.biased = true; o.pb_enc = "sortn"; o.card_enc = "sortn"; }},
    {"bins", "biased-bounds", [](Options& o) { o.biased = true; o.calc_bounds = true; }},
    {"prgit", "default", [](Options&) {}},
    {"prgit", "prog-geom", [](Options& o) { o.prog_geom = true; }},
    {"prgit", "geom-3-bounds", [](Options& o) { o.prog_geom = true; o.prog_base = 3; o.calc_bounds = true; }},
    {"prgit", "supp-bins", [](Options& o) { o.supp_algo = "bins"; o.pb_enc = "sortn"; }},
    {"prgit", "supp-lssu", [](Options& o) { o.supp_algo = "lssu"; }},
    {"prgit", "supp-lsus", [](Options& o) { o.supp_algo = "lsus"; o.prog_geom = true; }},
    {"prgit", "supp-prgit", [](Options& o) { o.supp_algo = "prgit"; o.prog_geom = true; }},
    {"lssu", "no-rub", [](Options& o) { o.no_rub = true; }},
    {"lsus", "no-rub", [](Options& o) { o.no_rub = true; }},
    {"bins", "no-rub-bounds", [](Options& o) { o.no_rub = true; o.calc_bounds = true; }},
    {"prgit", "no-rub", [](Options& o) { o.no_rub = true; }},
};

const Row kIntervalRows[] = {
    {"pref", "itot", [](Options& o) { o.card_enc = "itot"; }},
    {"pref", "kmtot-bounds", [](Options& o) { o.calc_bounds = true; }},
    {"pref", "cardn", [](Options& o) { o.card_enc = "cardn"; }},
    {"pref", "sortn-bounds", [](Options& o) { o.card_enc = "sortn"; o.calc_bounds = true; }},
    {"pref", "tot", [](Options& o) { o.card_enc = "tot"; }},
    {"prefc", "itot", [](Options& o) { o.card_enc = "itot"; }},
    {"prefc", "itot-bounds", [](Options& o) { o.card_enc = "itot"; o.calc_bounds = true; }},
    {"prefc", "cardn-bounds", [](Options& o) { o.card_enc = "cardn"; o.calc_bounds = true; }},
    {"prefc", "sortn", [](Options& o) { o.card_enc = "sortn"; }},
    {"prefc", "tot-bounds", [](Options& o) { o.card_enc = "tot"; o.calc_bounds = true; }},
    {"prefci", "itot-bounds", [](Options& o) { o.card_enc = "itot"; o.calc_bounds = true; }},
    {"pref", "no-rub", [](Options& o) { o.no_rub = true; }},
    {"prefc", "no-rub-bounds", [](Options& o) { o.no_rub = true; o.calc_bounds = true; }},
    {"prefci", "no-rub", [](Options& o) { o.no_rub = true; o.card_enc = "itot"; o.calc_bounds = true; }},
};

// Hard clauses on few variables are unsatisfiable now and then. The test
// oracle (no clause learning) refutes a bound over all soft clauses in time
// exponential in their number: it gets fewer soft clauses than an engine.
const bftest::Shape kUnweighted[] = {
    {"soft-only", 5, 0, 9, 1},
    {"hard", 6, 5, 10, 1},
    {"few-vars", 3, 4, 8, 1},
};
const bftest::Shape kWeighted[] = {
    {"w-soft-only", 5, 0, 8, 9},
    {"w-hard", 5, 5, 8, 12},
};
const unsigned kTestOracleSoft = 5;

int rounds(int quick) {
  const char* s = std::getenv("TV_BSEARCH_ROUNDS");
  return (s != nullptr && std::atoi(s) > 0) ? std::atoi(s) : sweep::quick(quick);
}

void run_rows(const Row* rows, size_t nrows, bool with_weighted, int n) {
  bftest::OracleChoice oracle("TV_BSEARCH_SOLVER");
  for (size_t i = 0; i < nrows; ++i) {
    const Row& row = rows[i];
    std::mt19937 rng(4343 + static_cast<unsigned>(i));
    std::vector<bftest::Shape> shapes(std::begin(kUnweighted), std::end(kUnweighted));
    if (with_weighted) shapes.insert(shapes.end(), std::begin(kWeighted), std::end(kWeighted));
    for (const bftest::Shape& s : shapes) {
      for (int round = 0; round < n; ++round) {
        Options o;
        row.set(o);
        oracle.apply(o);
        bftest::Shape sh = s;
        if (oracle.fake != nullptr) sh.nsoft = std::min(sh.nsoft, kTestOracleSoft);
        bftest::Formula f = bftest::random_formula(rng, sh);
        mctest::check(row.algo, f, o, std::string(row.what) + "/" + s.name + "/" + std::to_string(round));
        if (testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST(BoundSearchRandom, SearchesAgreeWithBruteForce) {
  run_rows(kSearchRows, std::size(kSearchRows), true, rounds(10));
}

TEST(BoundSearchRandom, IntervalSearchesAgreeWithBruteForce) {
  run_rows(kIntervalRows, std::size(kIntervalRows), false, rounds(10));
}

// Larger unweighted formulas on the real engine: every search ends at the
// cost the OLL algorithm finds (itself checked against brute force).
TEST(BoundSearchRandom, LargerFormulasAgreeWithOll) {
  struct Alg {
    const char* name;
    std::function<void(Options&)> set;
  };
  const Alg algs[] = {
      {"lssu", [](Options&) {}},
      {"lsus", [](Options&) {}},
      {"bins", [](Options& o) { o.biased = true; }},
      {"prgit", [](Options& o) { o.prog_geom = true; }},
      {"pref", [](Options& o) { o.card_enc = "itot"; }},
      {"prefc", [](Options& o) { o.card_enc = "tot"; o.calc_bounds = true; }},
      {"prefci", [](Options& o) { o.card_enc = "itot"; o.calc_bounds = true; }},
  };
  std::mt19937 rng(8080);
  const int n = sweep::quick(4);
  for (int round = 0; round < n; ++round) {
    bftest::Formula f = bftest::random_formula(rng, 40, 30, 50, 1);
    Options base;
    base.solver = "glucose";
    const bftest::RunResult ref = mctest::run("oll", f, base);
    for (const Alg& a : algs) {
      Options o = base;
      a.set(o);
      const bftest::RunResult r = mctest::run(a.name, f, o);
      ASSERT_EQ(r.optimum, ref.optimum) << a.name << " round " << round;
      if (ref.optimum) bftest::expect_cost(f, ref.cost, r.optimum, r.cost, r.model, std::string(a.name) + " 40 vars");
    }
  }
}

// The factory builds each name's class.
TEST(BoundSearchFactory, NamesBuildTheirClasses) {
  struct Name {
    const char* name;
    std::function<bool(MSAlgo&)> is;
  };
  const Name names[] = {
      {"lssu", [](MSAlgo& a) { return dynamic_cast<LSSU*>(&a) != nullptr; }},
      {"lsus", [](MSAlgo& a) { return dynamic_cast<LSUS*>(&a) != nullptr; }},
      {"bins", [](MSAlgo& a) { return dynamic_cast<BinS*>(&a) != nullptr; }},
      {"b", [](MSAlgo& a) { return dynamic_cast<BinS*>(&a) != nullptr; }},
      {"prgit", [](MSAlgo& a) { return dynamic_cast<PRGIt*>(&a) != nullptr; }},
      {"pref", [](MSAlgo& a) { return dynamic_cast<Pref*>(&a) != nullptr && dynamic_cast<PrefC*>(&a) == nullptr; }},
      {"prefc", [](MSAlgo& a) { return dynamic_cast<PrefC*>(&a) != nullptr && dynamic_cast<PrefCInc*>(&a) == nullptr; }},
      {"prefci", [](MSAlgo& a) { return dynamic_cast<PrefCInc*>(&a) != nullptr; }},
  };
  FakeOracleScope scope;
  bftest::Formula f;
  f.nvars = 2;
  f.soft = {{1}, {-1}, {2}};
  f.weights = {1, 1, 1};
  for (const Name& n : names) {
    Options o;
    o.card_enc = "itot";
    o.calc_bounds = true;
    bool built = false;
    const bftest::RunResult r = mctest::run(n.name, f, o, [&](MSAlgo& a) { built = n.is(a); });
    EXPECT_TRUE(built) << n.name;
    EXPECT_TRUE(r.optimum && r.cost == 1) << n.name;
  }
}

// PRGIt hands the interval to BinS when --supp-algo names no search of its
// family (the option's default among them), as it does when nested.
TEST(BoundSearchPrgit, OtherSupportingNamesUseBinS) {
  for (const char* supp : {"binc-d2", "msu3", "bins"}) {
    FakeOracleScope scope;
    // Six unit pairs x, -x: optimum 6.
    std::vector<IntVector> softs;
    for (LINT v = 1; v <= 6; ++v) {
      softs.push_back({v});
      softs.push_back({-v});
    }
    mctest::Scenario sc(6, softs);
    sc.opts.supp_algo = supp;
    sc.opts.card_enc = "tot";
    auto p = sc.make<PRGIt>();
    p->set_bounds(p->ub, 1);
    p->refine_solution();
    ASSERT_NE(p->supp_solver, nullptr) << supp;
    EXPECT_NE(dynamic_cast<BinS*>(p->supp_solver.get()), nullptr) << supp;
    EXPECT_EQ(p->cost, 6) << supp;
  }
}

}  // namespace

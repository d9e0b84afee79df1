// Dynamic hardening on the formulas it once got wrong: the answer against
// brute force, and no clause hardened that an optimal assignment falsifies
// (a wrong hardening can leave the answer right when another optimum stays).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "../msu_cgr/mc_support.hh"
#include "dyn_hard_check.hh"

namespace {

// A small WCNF file as a test formula: clauses of weight top are hard.
bftest::Formula read_wcnf(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  bftest::Formula f;
  LINT top = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    if (line.empty() || line[0] == 'c') continue;
    if (line[0] == 'p') {
      std::string p, fmt;
      LINT ncls = 0;
      ls >> p >> fmt >> f.nvars >> ncls >> top;
      continue;
    }
    LINT w = 0, l = 0;
    ls >> w;
    IntVector cl;
    while (ls >> l && l != 0) cl.push_back(l);
    if (w >= top) {
      f.hard.push_back(cl);
    } else {
      f.soft.push_back(cl);
      f.weights.push_back(w);
    }
  }
  return f;
}

struct Row {
  const char* file;
  const char* algo;
  std::function<void(Options&)> set;
};

TEST(DynamicHardening, FixturesKeepOptima) {
  const auto strat_bounds = [](Options& o) { o.stratified = o.calc_bounds = true; };
  const Row rows[] = {
      // A bound step cut short at ub: the residual weights fall by the whole
      // step, or a clause relaxed one step earlier is hardened on a bound that
      // an optimal assignment falsifying it meets.
      {"e2e/dyn_hard_cut_step.wcnf", "prgbc", [](Options& o) { o.calc_bounds = true; }},
      {"e2e/dyn_hard_1.wcnf", "msu3", strat_bounds},
      {"e2e/dyn_hard_3.wcnf", "binc", strat_bounds},
      {"e2e/dyn_hard_5.wcnf", "prgbc", strat_bounds},
  };
  for (const Row& row : rows) {
    const bftest::Formula f = read_wcnf(std::string(TV_TEST_DATA_DIR) + "/" + row.file);
    Options o;
    row.set(o);
    o.dyn_hard = true;
    const std::string what = std::string(row.algo) + " on " + row.file;
    bftest::RunResult r = mctest::run(row.algo, f, o, [&](MSAlgo& a) { dhtest::expect_hardening_keeps_optima(f, a, what); });
    bftest::expect_optimum(f, r.optimum, r.cost, r.model, what);
  }
}

}  // namespace

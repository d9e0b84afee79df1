#pragma once
// Helpers of the tests of the OLL algorithms with whole sums: the four
// classes by kind, runs on small formulas, and an algorithm kept alive for
// inspection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "algorithms/ms_oll.hh"
#include "algorithms/ms_oll2.hh"
#include "algorithms/ms_olli.hh"
#include "algorithms/ms_ollik.hh"
#include "unit/duzedu/duzedu_support.hh"

namespace olltest {

using duztest::Formula;
using duztest::RunResult;

enum Kind { OLL, OLL2, OLLI, OLLIK };
constexpr Kind kKinds[] = {OLL, OLL2, OLLI, OLLIK};

inline const char* kind_name(Kind k) {
  switch (k) {
    case OLL: return "oll";
    case OLL2: return "oll2";
    case OLLI: return "olli";
    default: return "ollik";
  }
}

inline MSUOLLBase* make(Kind k, ClauseSet& h, ClauseSet& s, IntVector& w, IDManager& ids, Options& o,
                        IntVector& none) {
  switch (k) {
    case OLL: return new MSUOLL(h, s, w, ids, o, none);
    case OLL2: return new MSUOLL2(h, s, w, ids, o, none);
    case OLLI: return new MSUOLLI(h, s, w, ids, o, none);
    default: return new MSUOLLIK(h, s, w, ids, o, none);
  }
}

inline RunResult run(Kind k, const Formula& f, Options o) {
  return duztest::run_with(f, o, [k](ClauseSet& h, ClauseSet& s, IntVector& w, IDManager& ids, Options& op,
                                     IntVector& none) -> MSAlgo* { return make(k, h, s, w, ids, op, none); });
}

// An algorithm built on a formula and kept, so its state can be inspected.
struct Solver {
  ClauseSet hard, soft;
  IntVector w, none;
  IDManager ids;
  Options opts;
  std::unique_ptr<MSUOLLBase> alg;
  std::string out;
  Solver(Kind k, const Formula& f, Options o) : ids(f.nvars), opts(std::move(o)) {
    for (const auto& h : f.hard) hard.create_clause(h);
    for (const auto& s : f.soft) soft.create_clause(s);
    w = f.weights;
    set_zeroLit(0);
    alg.reset(make(k, hard, soft, w, ids, opts, none));
  }
  ~Solver() { set_zeroLit(0); }
  bool solve() {
    testing::internal::CaptureStdout();
    const bool r = alg->solve();
    out = testing::internal::GetCapturedStdout();
    return r;
  }
  bool has_hard(const IntVector& cl) const {
    return std::find(hard.clauses.begin(), hard.clauses.end(), cl) != hard.clauses.end();
  }
};

}  // namespace olltest

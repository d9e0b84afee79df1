#pragma once
// The check of dynamic hardening against brute force: a hardened clause is
// falsified by no optimal assignment.
#include <gtest/gtest.h>

#include <string>

#include "algorithms/framework/ms_basecg.hh"
#include "support/brute_force.hh"

namespace dhtest {

// The cheapest assignment that satisfies the hard clauses and falsifies soft
// clause i (-1: none).
inline LINT cheapest_falsifying(const bftest::Formula& f, size_t i) {
  LINT best = -1;
  for (unsigned mask = 0; mask < (1u << f.nvars); ++mask) {
    if (bftest::clause_sat(f.soft[i], mask)) continue;
    bool ok = true;
    for (const auto& h : f.hard) ok = ok && bftest::clause_sat(h, mask);
    if (!ok) continue;
    LINT c = 0;
    for (size_t j = 0; j < f.soft.size(); ++j)
      if (!bftest::clause_sat(f.soft[j], mask)) c += f.weights[j];
    if (best < 0 || c < best) best = c;
  }
  return best;
}

// Dynamic hardening turns a soft clause into a hard one only when every
// assignment that falsifies it costs more than a known solution, so no optimal
// assignment falsifies a hardened clause. A clause it hardened is out of the
// active ones and cut back to its own literals (the multilevel driver's
// hardening keeps the blocking variable).
inline void expect_hardening_keeps_optima(const bftest::Formula& f, MSAlgo& a, const std::string& what) {
  auto& cg = dynamic_cast<MSAlgoCG&>(a);
  const LINT opt = bftest::brute_force(f);
  for (size_t i = 0; i < f.soft.size() && i < cg.active.size(); ++i) {
    if (cg.active[i] || cg.soft_cls[i].size() != f.soft[i].size()) continue;
    const LINT c = cheapest_falsifying(f, i);
    EXPECT_TRUE(c < 0 || c > opt) << what << ": hardened soft clause " << i << " is falsified at cost " << c
                                  << ", the optimum is " << opt;
  }
}

}  // namespace dhtest

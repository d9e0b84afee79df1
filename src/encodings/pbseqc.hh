#pragma once
// Sequential weighted counter for sum(w_i * l_i) <= k: register i holds in
// unary the weighted sum of l_0..l_i (s(i,j) is forced true when that sum is
// at least j), and a literal is forbidden when the register before it already
// holds more than k minus its weight.
#include <map>
#include <utility>
#include <vector>

#include "encodings/warners.hh"

namespace PBSequentialWeightedCounters {

using WarnersEnc::normalize;

// The variable of key, made and recorded when absent.
template <class IDM>
long long make_variable(IDM& ids, std::map<std::pair<long long, long long>, long long>& vars,
                        std::pair<long long, long long> key) {
  auto it = vars.find(key);
  if (it != vars.end()) return it->second;
  const long long v = ids.new_id();
  vars.emplace(key, v);
  return v;
}

// The counter's clauses for the normalised bound (n >= 2, k >= 1, every
// weight at most k).
template <class IDM, class CS, class LV>
void trans(IDM& ids, CS& cls, LV& lits, std::vector<long long>& weights, long long k) {
  std::map<std::pair<long long, long long>, long long> vars;
  auto s = [&](long long i, long long j) { return make_variable(ids, vars, {i, j}); };
  const long long n = static_cast<long long>(lits.size());
  auto l = [&](long long i) { return static_cast<long long>(lits[static_cast<size_t>(i)]); };
  auto w = [&](long long i) { return weights[static_cast<size_t>(i)]; };
  for (long long i = 1; i <= n - 2; ++i)
    for (long long j = 1; j <= k; ++j) {
      const long long a = -s(i - 1, j);
      cls.create_binary_clause(a, s(i, j));
    }
  for (long long i = 0; i <= n - 2; ++i)
    for (long long j = 1; j <= w(i); ++j) cls.create_binary_clause(-l(i), s(i, j));
  for (long long i = 1; i <= n - 2; ++i)
    for (long long j = 1; j <= k - w(i); ++j) {
      const long long a = -s(i - 1, j);
      cls.create_ternary_clause(a, -l(i), s(i, j + w(i)));
    }
  for (long long i = 1; i <= n - 1; ++i) cls.create_binary_clause(-s(i - 1, k + 1 - w(i)), -l(i));
}

}  // namespace PBSequentialWeightedCounters

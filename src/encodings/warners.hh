#pragma once
// Warners adder encoding of sum(w_i * l_i) <= k: every weighted literal
// becomes a binary number (constant weight bits gated by the literal), a
// balanced tree of binary adders sums them, and a comparator forbids every
// sum above k. Every sum bit and carry is defined by a full equivalence.
// Also the normalisation the adder and counter encodings share.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "clset/weights.hh"

namespace WarnersEnc {

// Binary digits of v >= 1, least significant first; floor(log2 v) + 1 of
// them, counted with the floating-point logarithm.
inline void bit_rep(long long v, std::vector<bool>& bits) {
  bits.clear();
  if (v <= 0) return;
  const int nb = static_cast<int>(std::floor(std::log2(static_cast<double>(v)))) + 1;
  for (int i = 0; i < nb; ++i) bits.push_back(i < 63 && ((v >> i) & 1) != 0);
}

inline long long gcd_from_smallest(const std::vector<long long>& weights) {
  long long g = weights[0];
  for (long long w : weights) g = std::min(g, w);
  for (long long w : weights) {
    if (g == 1) break;
    long long a = w, b = g;
    while (b != 0) {
      const long long r = a % b;
      a = b;
      b = r;
    }
    g = a;
  }
  return g;
}

// Forbids every literal heavier than k (a unit clause each, in order) and
// keeps the others; divides the kept weights and k by their common divisor.
// Returns true when the bound holds whatever the kept literals do.
template <class IDM, class CS, class LV>
bool normalize(IDM& ids, CS& cls, LV& lits, std::vector<long long>& weights, long long& k) {
  (void)ids;
  long long sum = 0;
  LV keep_lits;
  std::vector<long long> keep_w;
  std::vector<long long> aside;
  for (size_t i = 0; i < lits.size(); ++i) {
    if (weights[i] > k) {
      aside.push_back(static_cast<long long>(lits[i]));
    } else {
      sum = add_weights(sum, weights[i]);
      keep_lits.push_back(lits[i]);
      keep_w.push_back(weights[i]);
    }
  }
  for (long long l : aside) cls.create_unit_clause(-l);
  if (k >= sum) return true;
  lits = keep_lits;
  weights = keep_w;
  if (weights.size() >= 2) {
    const long long g = gcd_from_smallest(weights);
    if (g != 1) {
      for (auto& w : weights) w /= g;
      k /= g;
    }
  }
  return false;
}

// Leaf number of weight w under index j: nbits fresh variables fixed to the
// bits of w, made from the top bit down.
template <class IDM, class CS>
void transA(IDM& ids, CS& cls, long long& w, unsigned j, unsigned nbits,
            std::map<unsigned, std::vector<long long>>& leaves) {
  std::vector<bool> bits;
  bit_rep(w, bits);
  std::vector<long long>& leaf = leaves[j];
  leaf.assign(nbits, 0);
  for (unsigned p = nbits; p-- > 0;) {
    const long long v = ids.new_id();
    leaf[p] = v;
    cls.create_unit_clause(p < bits.size() && bits[p] ? v : -v);
  }
}

// sum := a + b, with |a| equal to |b| or one more; |sum| = |a| + 1.
template <class IDM, class CS>
void TPlus(IDM& ids, CS& cls, std::vector<long long>& a, std::vector<long long>& b, std::vector<long long>& sum) {
  const size_t s = b.size();
  const bool longer = a.size() > s;
  auto tern = [&](long long x, long long y, long long z) { cls.create_ternary_clause(x, y, z); };
  const long long s0 = ids.new_id();
  sum.push_back(s0);
  tern(s0, a[0], -b[0]);
  tern(s0, -a[0], b[0]);
  tern(-s0, -a[0], -b[0]);
  tern(-s0, a[0], b[0]);
  std::vector<long long> c(longer ? s + 1 : s);
  c[0] = ids.new_id();
  tern(c[0], -a[0], -b[0]);
  cls.create_binary_clause(-c[0], a[0]);
  cls.create_binary_clause(-c[0], b[0]);
  for (size_t i = 1; i < c.size(); ++i) c[i] = ids.new_id();
  for (size_t i = 1; i < s; ++i) {
    const long long si = ids.new_id();
    sum.push_back(si);
    const long long x = a[i], y = b[i], z = c[i - 1];
    for (const auto& cl : std::vector<std::vector<long long>>{{si, -x, y, z},
                                                              {si, -x, -y, -z},
                                                              {si, x, -y, z},
                                                              {si, x, y, -z},
                                                              {-si, x, y, z},
                                                              {-si, x, -y, -z},
                                                              {-si, -x, -y, z},
                                                              {-si, -x, y, -z}})
      cls.create_clause(cl);
  }
  if (longer) {
    const long long ss = ids.new_id();
    sum.push_back(ss);
    tern(ss, -a[s], c[s - 1]);
    tern(ss, a[s], -c[s - 1]);
    tern(-ss, a[s], c[s - 1]);
    tern(-ss, -a[s], -c[s - 1]);
  }
  for (size_t i = 1; i < s; ++i) {
    const long long x = a[i], y = b[i], z = c[i - 1];
    tern(c[i], -x, -y);
    tern(c[i], -x, -z);
    tern(c[i], -y, -z);
    tern(-c[i], x, y);
    tern(-c[i], x, z);
    tern(-c[i], y, z);
  }
  if (longer) {
    const long long x = a[s], z = c[s - 1];
    tern(c[s], -x, -z);
    cls.create_binary_clause(-c[s], x);
    tern(-c[s], x, z);
    cls.create_binary_clause(-c[s], z);
  }
  const long long t = ids.new_id();
  sum.push_back(t);
  cls.create_binary_clause(-c.back(), t);
  cls.create_binary_clause(c.back(), -t);
}

// Appends to sum the binary number of the weighted sum of lits[lo..hi].
template <class IDM, class CS, class LV>
void trans_sum(IDM& ids, CS& cls, LV& lits, std::map<unsigned, std::vector<long long>>& leaves, unsigned hi,
               unsigned lo, std::vector<long long>& sum) {
  if (hi == lo) {
    const long long l = static_cast<long long>(lits[lo]);
    for (long long c : leaves[lo]) {
      const long long d = ids.new_id();
      sum.push_back(d);
      cls.create_binary_clause(-d, c);
      cls.create_binary_clause(-d, l);
      cls.create_ternary_clause(-c, -l, d);
    }
    return;
  }
  const unsigned cnt = hi - lo + 1;
  const unsigned mid = lo + (cnt + 1) / 2 - 1;
  std::vector<long long> a, b;
  trans_sum(ids, cls, lits, leaves, mid, lo, a);
  trans_sum(ids, cls, lits, leaves, hi, mid + 1, b);
  TPlus(ids, cls, a, b, sum);
}

// The comparator clauses on the bits of k (k >= 1): `zero(p)` tells a sum bit
// known to be 0, which satisfies every clause naming it.
template <class CS, class Name, class Zero>
void comparator(CS& cls, size_t nbits, long long k, Name name, Zero zero) {
  std::vector<bool> kb;
  bit_rep(k, kb);
  const size_t nk = kb.size();
  for (size_t p = 0; p < nk; ++p) {
    if (kb[p] || zero(p)) continue;
    std::vector<long long> cl{-name(p)};
    bool sat = false;
    for (size_t q = p + 1; q < nk; ++q) {
      if (!kb[q]) continue;
      if (zero(q)) sat = true;
      cl.push_back(-name(q));
    }
    if (!sat) cls.create_clause(cl);
  }
  for (size_t p = nk; p < nbits; ++p)
    if (!zero(p)) cls.create_unit_clause(-name(p));
}

// Forbids every value of sum above k.
template <class IDM, class CS>
void Tb(IDM& ids, CS& cls, std::vector<long long>& sum, long long k) {
  (void)ids;
  comparator(cls, sum.size(), k, [&](size_t p) { return sum[p]; }, [](size_t) { return false; });
}

// Encodes the normalised bound (at least two literals, k below the sum).
template <class IDM, class CS, class LV>
void trans(IDM& ids, CS& cls, LV& lits, std::vector<long long>& weights, long long k) {
  long long wmax = 0;
  for (long long w : weights) wmax = std::max(wmax, w);
  std::vector<bool> bits;
  bit_rep(wmax, bits);
  const unsigned nbits = static_cast<unsigned>(bits.size());
  std::map<unsigned, std::vector<long long>> leaves;
  for (unsigned j = 0; j < weights.size(); ++j) transA(ids, cls, weights[j], j, nbits, leaves);
  std::vector<long long> sum;
  trans_sum(ids, cls, lits, leaves, static_cast<unsigned>(lits.size()) - 1, 0, sum);
  Tb(ids, cls, sum, k);
}

}  // namespace WarnersEnc

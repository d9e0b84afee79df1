#pragma once
// Odd-even merge networks in clause form: a sorter over a power-of-two number
// of literals, a cardinality network that keeps only the first p sorted
// outputs, and the at-most-k bounds built on each. Output i of a sorted
// vector is forced true when at least i+1 inputs are true (only that
// direction is encoded). `zero` is the caller's padding literal (0 for none),
// known to be false; it is passed on and appears in no clause written here.
// Output vectors must be empty on entry: outputs are appended, but clauses
// address them by position from the start.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

#include "encodings/card_common.hh"

namespace SortingNetworks {

// Two sorted outputs over the literals a and b, both fresh.
template <class IDM, class CS, class LV>
void merge_pair(IDM& ids, CS& cls, long long a, long long b, LV& out) {
  const long long o1 = ids.new_id();
  const long long o2 = ids.new_id();
  out.push_back(o1);
  out.push_back(o2);
  cls.create_binary_clause(-a, o1);
  cls.create_binary_clause(-b, o1);
  cls.create_ternary_clause(-a, -b, o2);
}

// The two recursive merges of an odd-even merger: V over the odd positions
// of A and B, then W over the even ones.
template <class LV, class Merge>
void merge_halves(LV& A, LV& B, LV& V, LV& W, Merge merge) {
  LV a_odd, a_even, b_odd, b_even;
  CardUtils::mk_odd_vect(a_odd, A);
  CardUtils::mk_even_vect(a_even, A);
  CardUtils::mk_odd_vect(b_odd, B);
  CardUtils::mk_even_vect(b_even, B);
  merge(a_odd, b_odd, V);
  merge(a_even, b_even, W);
}

// The comparators that join the merged halves V and W into out, for
// i = 1 .. last; out is addressed from its start.
template <class CS, class LV>
void merge_comparators(CS& cls, LV& V, LV& W, LV& out, size_t last) {
  for (size_t i = 1; i <= last; ++i) {
    cls.create_binary_clause(-V[i], out[2 * i - 1]);
    cls.create_binary_clause(-W[i - 1], out[2 * i - 1]);
    cls.create_ternary_clause(-V[i], -W[i - 1], out[2 * i]);
  }
}

// Merges the sorted vectors A and B (equal length h, a power of two) into
// 2h sorted outputs.
template <class IDM, class CS, class LV, class LT>
LV& half_merge_recur(IDM& ids, CS& cls, LV& A, LV& B, LV& out, LT zero) {
  const size_t h = A.size();
  if (h == 1) {
    merge_pair(ids, cls, A[0], B[0], out);
    return out;
  }
  LV V, W;
  merge_halves(A, B, V, W, [&](LV& a, LV& b, LV& o) { half_merge_recur(ids, cls, a, b, o, zero); });
  out.push_back(V[0]);
  CardUtils::create_vvect(ids, out, 2 * h - 2);
  out.push_back(W.back());
  merge_comparators(cls, V, W, out, h - 1);
  return out;
}

// Sorts `in` (a power of two, at least 2, of literals) into out.
template <class IDM, class CS, class LV, class LT>
LV& half_sorter_recur(IDM& ids, CS& cls, LV& in, LV& out, LT zero) {
  const size_t n = in.size();
  if (n == 2) {
    LV a{in[0]}, b{in[1]};
    return half_merge_recur(ids, cls, a, b, out, zero);
  }
  LV lo(in.begin(), in.begin() + static_cast<long>(n / 2));
  LV hi(in.begin() + static_cast<long>(n / 2), in.end());
  LV s1, s2;
  half_sorter_recur(ids, cls, lo, s1, zero);
  half_sorter_recur(ids, cls, hi, s2, zero);
  return half_merge_recur(ids, cls, s1, s2, out, zero);
}

// The smallest power of two not below n, computed as the program always has
// (double-precision logarithms).
inline uint64_t pow2_not_below(size_t n) {
  const double ln2 = 0.6931471805599453;
  double t = std::trunc(std::log(static_cast<double>(n)) / ln2);
  if (static_cast<double>(n) - std::exp(t * ln2) >= 1e-6) t += 1;
  return static_cast<uint64_t>(std::exp(t * ln2) + 0.1);
}

// Pads a copy of lits to `size` with one fresh literal z forced false
// (written before the network); returns the padding literal, 0 for none.
template <class IDM, class CS, class LV>
long long pad_inputs(IDM& ids, CS& cls, LV& padded, LV& lits, size_t size) {
  padded = lits;
  if (size == lits.size()) return 0;
  const long long z = ids.new_id();
  padded.resize(size, z);
  cls.create_unit_clause(-z);
  return z;
}

// At most k of lits with a sorter over lits padded to a power of two.
template <class IDM, class CS, class LV>
void encode_atmostN(IDM& ids, CS& cls, LV& lits, long long k) {
  if (encode_trivial_atmost(ids, cls, lits, k)) return;
  LV padded, out;
  const long long z = pad_inputs(ids, cls, padded, lits, static_cast<size_t>(pow2_not_below(lits.size())));
  half_sorter_recur(ids, cls, padded, out, z);
  cls.create_unit_clause(-out[static_cast<size_t>(k)]);
}

}  // namespace SortingNetworks

namespace CardinalityNetworks {

// Merges the sorted vectors A and B (equal length h, a power of two),
// keeping h+1 outputs.
template <class IDM, class CS, class LV, class LT>
LV& simple_merge_recur(IDM& ids, CS& cls, LV& A, LV& B, LV& out, LT zero) {
  const size_t h = A.size();
  if (h == 1) {
    SortingNetworks::merge_pair(ids, cls, A[0], B[0], out);
  } else {
    LV V, W;
    SortingNetworks::merge_halves(A, B, V, W,
                                  [&](LV& a, LV& b, LV& o) { simple_merge_recur(ids, cls, a, b, o, zero); });
    out.push_back(V[0]);
    CardUtils::create_vvect(ids, out, h);
    SortingNetworks::merge_comparators(cls, V, W, out, h / 2);
  }
  if (out.size() != h + 1) {  // only when out was not empty on entry
    std::cout << "CV SZ:" << out.size() << " vs. AV SZ:" << h << std::endl;
    std::cout << "CV: ";
    for (auto l : out) std::cout << l << " ";
    std::cout << std::endl << "AV: ";
    for (auto l : A) std::cout << l << " ";
    std::cout << std::endl;
  }
  return out;
}

// The first p sorted outputs of `in` (a positive multiple of the power of
// two p): sorted blocks of p inputs, merged from the last block back.
template <class IDM, class CS, class LV, class LT>
LV& card_netwrk_recur(IDM& ids, CS& cls, LV& in, LV& out, LT zero, LT p) {
  const size_t n = in.size();
  const size_t ps = static_cast<size_t>(p);
  if (n == ps) {
    if (ps == 1) out.push_back(in[0]);
    else SortingNetworks::half_sorter_recur(ids, cls, in, out, zero);
    return out;
  }
  LV first(in.begin(), in.begin() + static_cast<long>(ps));
  LV rest(in.begin() + static_cast<long>(ps), in.end());
  LV c1, c2;
  card_netwrk_recur(ids, cls, first, c1, zero, p);
  card_netwrk_recur(ids, cls, rest, c2, zero, p);
  simple_merge_recur(ids, cls, c1, c2, out, zero);
  out.pop_back();
  return out;
}

// The smallest power of two above k (k >= 1), computed as the program
// always has (double-precision logarithms, rounded).
inline long long pow2_above(long long k) {
  const double ln2 = 0.6931471805599453;
  return std::llround(std::exp((std::floor(std::log(static_cast<double>(k)) / ln2) + 1) * ln2));
}

// At most k of lits with a cardinality network over lits padded to a
// multiple of p, the smallest power of two above k.
template <class IDM, class CS, class LV>
void encode_atmostN(IDM& ids, CS& cls, LV& lits, long long k) {
  if (encode_trivial_atmost(ids, cls, lits, k)) return;
  const long long p = pow2_above(k);
  const size_t n = lits.size();
  const size_t ps = static_cast<size_t>(p);
  const size_t full = (n / ps) * ps;
  LV padded, out;
  const long long z = SortingNetworks::pad_inputs(ids, cls, padded, lits, full < n ? full + ps : n);
  card_netwrk_recur(ids, cls, padded, out, z, p);
  cls.create_unit_clause(-out[static_cast<size_t>(k)]);
}

}  // namespace CardinalityNetworks

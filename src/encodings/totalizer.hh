#pragma once
// Totalizer, modulo totalizer and k-modulo totalizer. Each builds a balanced
// binary tree over the input literals (the left half the larger one) with
// fresh output variables per inner node; only the upward direction is
// encoded (enough true inputs force an output true), and asserting a negated
// output bounds the count. The trees are built with explicit stacks.
//
// A modulo node with modulus m splits its count t into an upper part U
// (U[i] forced when t div m > i) and a lower part L (L[i] forced when
// t mod m > i), with one carry per inner node; a node over fewer than m
// inputs is a plain totalizer (empty U).
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "encodings/card_common.hh"

// Totalizer over lits: outs gets one output per input literal (for fewer
// than two literals the literals themselves).
template <class IDM, class CS, class LV>
void to_TO(IDM& ids, CS& cls, LV& outs, LV& lits) {
  const uint32_t n = static_cast<uint32_t>(lits.size());
  if (n < 2) {
    outs = lits;
    return;
  }
  outs.resize(n);
  for (uint32_t i = 0; i < n; ++i) outs[i] = ids.new_id();
  std::vector<std::pair<LV, LV>> stack;
  stack.emplace_back(lits, outs);
  while (!stack.empty()) {
    std::pair<LV, LV> top = std::move(stack.back());
    stack.pop_back();
    const LV& in = top.first;
    const LV& P = top.second;
    const uint32_t c = static_cast<uint32_t>(in.size());
    const uint32_t b = c / 2;
    const uint32_t a = c - b;
    LV A, B;
    for (int side = 0; side < 2; ++side) {
      LV part(in.begin() + (side == 0 ? 0 : a), in.begin() + (side == 0 ? a : c));
      LV& O = side == 0 ? A : B;
      if (part.size() < 2) {
        O = part;
      } else {
        O.resize(part.size());
        for (auto& v : O) v = ids.new_id();
        stack.emplace_back(std::move(part), O);
      }
    }
    for (uint32_t j = 0; j < b; ++j) cls.create_binary_clause(-B[j], P[j]);
    for (uint32_t i = 0; i < a; ++i) cls.create_binary_clause(-A[i], P[i]);
    for (uint32_t i = 1; i <= a; ++i)
      for (uint32_t j = 0; j < b; ++j) cls.create_ternary_clause(-A[i - 1], -B[j], P[i + j]);
  }
}

// At most k of lits with the totalizer.
template <class IDM, class CS, class LV>
void to_encode_atmostN(IDM& ids, CS& cls, LV& lits, long long k) {
  const long long n = static_cast<int32_t>(static_cast<uint32_t>(lits.size()));
  if (k < 0) {
    CommonCard::encode_false(cls);
  } else if (k >= n) {
  } else if (k == 0) {
    CommonCard::encode_atmost0(ids, cls, lits);
  } else {
    LV outs;
    to_TO(ids, cls, outs, lits);
    cls.create_unit_clause(-outs[static_cast<size_t>(k)]);
  }
}

// Clauses of one inner modulo node: U, L are the node's parts, UA, LA those
// of its left child and UB, LB those of its right child.
template <class IDM, class CS, class LV>
void mto_MUA_A(IDM& ids, CS& cls, LV& U, LV& L, LV& UA, LV& LA, LV& UB, LV& LB, uint32_t m) {
  const long long c = ids.new_id();
  const size_t nu = U.size();
  for (size_t j = 0; j < LB.size(); ++j) cls.create_ternary_clause(-LB[j], L[j], c);
  for (size_t i = 0; i < LA.size(); ++i) cls.create_ternary_clause(-LA[i], L[i], c);
  for (size_t i = 0; i < LA.size(); ++i) {
    for (size_t j = 0; j < LB.size(); ++j) {
      const size_t s = i + j + 2;
      if (s < m) {
        cls.create_clause(std::vector<long long>{-LA[i], -LB[j], L[s - 1], c});
      } else if (s == m) {
        cls.create_ternary_clause(-LA[i], -LB[j], c);
      } else {
        cls.create_ternary_clause(-LA[i], -LB[j], L[s - m - 1]);
      }
    }
  }
  if (nu == 0) cls.create_unit_clause(-c);
  else cls.create_binary_clause(-c, U[0]);
  for (const LV* child : {&UB, &UA}) {
    for (size_t t = 1; t <= child->size(); ++t) {
      const long long u = (*child)[t - 1];
      if (t > nu) cls.create_unit_clause(-u);
      else cls.create_binary_clause(-u, U[t - 1]);
      if (t < nu) cls.create_ternary_clause(-c, -u, U[t]);
      else cls.create_binary_clause(-c, -u);
    }
  }
  for (size_t i = 0; i < UA.size(); ++i) {
    for (size_t j = 0; j < UB.size(); ++j) {
      const size_t s = i + j + 2;
      if (s > nu) cls.create_binary_clause(-UA[i], -UB[j]);
      else cls.create_ternary_clause(-UA[i], -UB[j], U[s - 1]);
      if (s < nu) cls.create_clause(std::vector<long long>{-c, -UA[i], -UB[j], U[s]});
      else cls.create_ternary_clause(-c, -UA[i], -UB[j]);
    }
  }
}

// Modulo counting tree over lits with modulus m; cap >= 0 limits every
// node's upper part to cap div m elements. upper and lower get the root's
// parts.
template <class IDM, class CS, class LV>
void mto_MTO_A(IDM& ids, CS& cls, LV& upper, LV& lower, LV& lits, uint32_t m, long long cap) {
  const uint32_t n = static_cast<uint32_t>(lits.size());
  auto upper_size = [&](uint32_t cnt) {
    long long q = cnt / m;
    if (cap >= 0 && cap / m < q) q = cap / m;
    return static_cast<size_t>(q);
  };
  if (n < m) {
    upper.clear();
    to_TO(ids, cls, lower, lits);
    return;
  }
  upper.resize(upper_size(n));
  for (auto& v : upper) v = ids.new_id();
  lower.resize(m - 1);
  for (auto& v : lower) v = ids.new_id();
  struct Node {
    LV in, U, L;
  };
  std::vector<Node> stack;
  stack.push_back(Node{lits, upper, lower});
  while (!stack.empty()) {
    Node top = std::move(stack.back());
    stack.pop_back();
    const uint32_t c = static_cast<uint32_t>(top.in.size());
    const uint32_t b = c / 2;
    const uint32_t a = c - b;
    LV UA, LA, UB, LB;
    for (int side = 0; side < 2; ++side) {
      LV part(top.in.begin() + (side == 0 ? 0 : a), top.in.begin() + (side == 0 ? a : c));
      LV& UC = side == 0 ? UA : UB;
      LV& LC = side == 0 ? LA : LB;
      if (part.size() < m) {
        to_TO(ids, cls, LC, part);
      } else {
        UC.resize(upper_size(static_cast<uint32_t>(part.size())));
        for (auto& v : UC) v = ids.new_id();
        LC.resize(m - 1);
        for (auto& v : LC) v = ids.new_id();
        stack.push_back(Node{std::move(part), UC, LC});
      }
    }
    mto_MUA_A(ids, cls, top.U, top.L, UA, LA, UB, LB, m);
  }
}

// Forbids a root value above k: the upper part may not exceed k div m, and
// with the upper part at k div m the lower part may not exceed k mod m.
template <class IDM, class CS, class LV>
void mto_comparator(IDM& ids, CS& cls, LV& upper, LV& lower, uint32_t m, long long k) {
  (void)ids;
  const uint32_t q = static_cast<uint32_t>(k / m);
  const uint32_t r = static_cast<uint32_t>(k % m);
  for (size_t t = static_cast<size_t>(q) + 1; t <= upper.size(); ++t) cls.create_unit_clause(-upper[t - 1]);
  if (r + 1 < m) {
    for (uint32_t j = 0; j <= m - 2 - r; ++j) {
      if (q == 0) cls.create_unit_clause(-lower[r + j]);
      else if (q - 1 < upper.size()) cls.create_binary_clause(-upper[q - 1], -lower[r + j]);
    }
  }
}

// Shared body of the two modulo bounds; cap < 0 for no cap.
template <class IDM, class CS, class LV>
void mto_encode_bound(IDM& ids, CS& cls, LV& lits, long long k, uint32_t m, long long cap) {
  if (m <= 1) m = 2;
  LV upper, lower;
  mto_MTO_A(ids, cls, upper, lower, lits, m, cap);
  mto_comparator(ids, cls, upper, lower, m, k);
}

// Writes the trivial modulo-totalizer bounds; true when done.
template <class IDM, class CS, class LV>
bool mto_trivial_bound(IDM& ids, CS& cls, LV& lits, long long k) {
  const long long n = static_cast<uint32_t>(lits.size());
  if (k < 0) CommonCard::encode_false(cls);
  else if (k == 0 && k < n) CommonCard::encode_atmost0(ids, cls, lits);
  return k < 0 || k >= n || k == 0;
}

// At most k of lits with the modulo totalizer, modulus floor(sqrt n).
template <class IDM, class CS, class LV>
void mto_encode_atmostN(IDM& ids, CS& cls, LV& lits, long long k) {
  if (mto_trivial_bound(ids, cls, lits, k)) return;
  const uint32_t m = static_cast<uint32_t>(std::sqrt(static_cast<double>(static_cast<uint32_t>(lits.size()))));
  mto_encode_bound(ids, cls, lits, k, m, -1);
}

// At most k of lits with the k-modulo totalizer, modulus floor(sqrt k), every
// upper part capped at k div m.
template <class IDM, class CS, class LV>
void kmto_encode_atmostN(IDM& ids, CS& cls, LV& lits, long long k) {
  if (mto_trivial_bound(ids, cls, lits, k)) return;
  const uint32_t m = static_cast<uint32_t>(std::floor(std::sqrt(static_cast<double>(k))));
  mto_encode_bound(ids, cls, lits, k, m, k);
}

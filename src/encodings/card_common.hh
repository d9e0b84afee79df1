#pragma once
// Small cardinality encodings and the helpers the larger encoders share:
// at most 0 and at most n-1, bitwise and sequential at-most-one, the ladder
// exactly-one, the sequential counter and a decision diagram with
// equivalences for at most k, and the vector and variable-map helpers.
// Every encoder draws fresh variables from ids.new_id() and only appends
// clauses; the order of both is fixed. A negative bound cannot hold and is
// written as the empty clause.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "clset/basic_types.hh"

// Key of the pair-keyed auxiliary-variable map.
using LIntPair = std::pair<long long, long long>;

struct LIntPairHash {
  size_t operator()(const LIntPair& p) const {
    return static_cast<size_t>(static_cast<uint64_t>(p.first) * static_cast<uint64_t>(p.second));
  }
};

struct LIntPairEqual {
  bool operator()(const LIntPair& a, const LIntPair& b) const { return a.first == b.first && a.second == b.second; }
};

using LIntPairMap = std::unordered_map<LIntPair, long long, LIntPairHash, LIntPairEqual>;

namespace CommonCard {

// At most 0: the unit clause (-x) for every literal, in order.
template <class IDM, class CS, class LV>
void encode_atmost0(IDM& ids, CS& cls, LV& lits) {
  (void)ids;
  for (auto x : lits) cls.create_unit_clause(-static_cast<long long>(x));
}

// At most n-1: one clause of all negated literals (the empty clause for none).
template <class IDM, class CS, class LV>
void encode_atmostNm1(IDM& ids, CS& cls, LV& lits) {
  (void)ids;
  std::vector<long long> cl;
  cl.reserve(lits.size());
  for (auto x : lits) cl.push_back(-static_cast<long long>(x));
  cls.create_clause(cl);
}

// The bound k < 0 cannot hold: the empty clause.
template <class CS>
void encode_false(CS& cls) {
  cls.create_clause(std::vector<long long>{});
}

}  // namespace CommonCard

namespace CardUtils {

// Appends `count` fresh variables to vec, in index order.
template <class IDM, class LV, class N>
void create_vvect(IDM& ids, LV& vec, N count) {
  const size_t old = vec.size();
  vec.resize(old + static_cast<size_t>(count));
  for (size_t i = old; i < vec.size(); ++i) vec[i] = ids.new_id();
}

// out[i] = in[2i]: the 1st, 3rd, 5th ... elements.
template <class LV>
void mk_odd_vect(LV& out, const LV& in) {
  out.resize(in.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = in[2 * i];
}

// out[i] = in[2i+1]: the 2nd, 4th, 6th ... elements.
template <class LV>
void mk_even_vect(LV& out, const LV& in) {
  out.resize(in.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = in[2 * i + 1];
}

// The variable stored under key; a fresh one is drawn and stored when there
// is none. The key's components are widened to 64 bits (signed ones
// sign-extended, unsigned ones zero-extended).
template <class IDM, class A, class B>
long long mk_yvar(IDM& ids, LIntPairMap& map, const std::pair<A, B>& key) {
  const LIntPair k(static_cast<long long>(key.first), static_cast<long long>(key.second));
  auto it = map.find(k);
  if (it != map.end()) return it->second;
  const long long v = ids.new_id();
  map.emplace(k, v);
  return v;
}

// ceil(log2 n) computed as the ceiling of ln n / ln 2 in double precision.
inline unsigned bits_for(size_t n) {
  if (n <= 1) return 0;
  return static_cast<unsigned>(std::ceil(std::log(static_cast<double>(n)) / 0.6931471805599453));
}

}  // namespace CardUtils

// At most one, bitwise: each literal implies the binary code of its position
// on ceil(log2 n) fresh variables (bit 0 the most significant).
template <class IDM, class CS, class LV>
void bitwise_encode_atmost1(IDM& ids, CS& cls, LV& lits) {
  if (lits.empty()) return;
  const unsigned m = CardUtils::bits_for(lits.size());
  std::vector<long long> y(m);
  for (unsigned j = 0; j < m; ++j) y[j] = ids.new_id();
  std::vector<bool> code(m, false);
  for (auto lit : lits) {
    const long long x = static_cast<long long>(lit);
    for (unsigned j = 0; j < m; ++j) cls.create_binary_clause(-x, code[j] ? y[j] : -y[j]);
    for (unsigned j = m; j-- > 0;) {  // increment, carry towards bit 0
      code[j] = !code[j];
      if (code[j]) break;
    }
  }
}

// At most one, sequential counter: s_i is true when one of x_1..x_i is.
// An empty list needs nothing.
template <class IDM, class CS, class LV>
void seqcounter_encode_atmost1(IDM& ids, CS& cls, LV& lits) {
  const size_t n = lits.size();
  if (n <= 1) return;
  std::vector<long long> cl(2);
  auto emit = [&](long long a, long long b) {
    cl[0] = a;
    cl[1] = b;
    cls.create_clause(cl);
  };
  long long prev = ids.new_id();
  emit(-static_cast<long long>(lits[0]), prev);
  for (size_t i = 1; i + 1 < n; ++i) {
    const long long x = static_cast<long long>(lits[i]);
    emit(-x, -prev);
    const long long s = ids.new_id();
    emit(-x, s);
    emit(-prev, s);
    prev = s;
  }
  emit(-static_cast<long long>(lits[n - 1]), -prev);
}

// Exactly one, ladder encoding: y_t is true when the true literal is one of
// x_(t+1)..x_n. Exactly one of no literal cannot hold: the empty clause.
template <class IDM, class CS, class LV>
void ladder_encode_equals1(IDM& ids, CS& cls, LV& lits) {
  const size_t n = lits.size();
  auto x = [&](size_t i) { return static_cast<long long>(lits[i - 1]); };  // 1-based
  if (n == 0) {
    CommonCard::encode_false(cls);
    return;
  }
  if (n == 1) {
    cls.create_unit_clause(x(1));
    return;
  }
  if (n == 2) {
    cls.create_binary_clause(x(1), x(2));
    cls.create_binary_clause(-x(1), -x(2));
    return;
  }
  std::vector<long long> y(n);  // y[1..n-1]
  for (size_t t = 1; t < n; ++t) y[t] = ids.new_id();
  for (size_t i = 2; i < n; ++i) cls.create_binary_clause(-y[i], y[i - 1]);
  cls.create_binary_clause(y[1], x(1));
  cls.create_binary_clause(-x(1), -y[1]);
  for (size_t t = 1; t + 1 < n; ++t) {
    cls.create_ternary_clause(-y[t], y[t + 1], x(t + 1));
    cls.create_binary_clause(y[t], -x(t + 1));
    cls.create_binary_clause(-x(t + 1), -y[t + 1]);
  }
  cls.create_binary_clause(-y[n - 1], x(n));
  cls.create_binary_clause(-x(n), y[n - 1]);
}

// The trivial bounds shared by the at-most-k encoders: returns true when the
// bound was written (k < 0, k >= n, k = n-1 or k = 0).
template <class IDM, class CS, class LV>
bool encode_trivial_atmost(IDM& ids, CS& cls, LV& lits, long long k) {
  const long long n = static_cast<long long>(lits.size());
  if (k < 0) {
    CommonCard::encode_false(cls);
  } else if (k >= n) {
  } else if (k == n - 1) {
    CommonCard::encode_atmostNm1(ids, cls, lits);
  } else if (k == 0) {
    CommonCard::encode_atmost0(ids, cls, lits);
  } else {
    return false;
  }
  return true;
}

// At most k, sequential counter: s(i,j) is true when at least j of x_1..x_i
// are true.
template <class IDM, class CS, class LV>
void seqcounter_encode_atmostN(IDM& ids, CS& cls, LV& lits, long long k) {
  if (encode_trivial_atmost(ids, cls, lits, k)) return;
  const long long n = static_cast<long long>(lits.size());
  LIntPairMap map(100);
  auto s = [&](long long i, long long j) { return CardUtils::mk_yvar(ids, map, LIntPair(i, j)); };
  auto x = [&](long long i) { return static_cast<long long>(lits[static_cast<size_t>(i - 1)]); };
  cls.create_binary_clause(s(1, 1), -x(1));
  for (long long j = 2; j <= k; ++j) cls.create_unit_clause(-s(1, j));
  for (long long i = 2; i < n; ++i) {
    cls.create_binary_clause(-x(i), s(i, 1));
    cls.create_binary_clause(-s(i - 1, 1), s(i, 1));
    for (long long j = 2; j <= k; ++j) {
      cls.create_ternary_clause(-x(i), -s(i - 1, j - 1), s(i, j));
      cls.create_binary_clause(-s(i - 1, j), s(i, j));
    }
    cls.create_binary_clause(-x(i), -s(i - 1, k));
  }
  cls.create_binary_clause(-x(n), -s(n - 1, k));
  map.clear();
}

namespace BDDEquiv {

// At most k, decision diagram with equivalences: Y(i,j) is true exactly when
// at most k-j of x_(i+1)..x_n are true; the root Y(0,0) is asserted.
template <class IDM, class CS, class LV>
void encode_atmostN(IDM& ids, CS& cls, LV& lits, long long k) {
  if (encode_trivial_atmost(ids, cls, lits, k)) return;
  const long long n = static_cast<long long>(lits.size());
  LIntPairMap map(100);
  auto Y = [&](long long i, long long j) { return CardUtils::mk_yvar(ids, map, LIntPair(i, j)); };
  for (long long i = n; i >= 1; --i) {
    const long long x = static_cast<long long>(lits[static_cast<size_t>(i - 1)]);
    const long long lo = k - (n - i);
    const long long jlow = lo > 0 ? lo : 0;
    for (long long j = (i - 1 < k ? i - 1 : k); j >= jlow; --j) {
      const long long e = Y(i - 1, j);
      if (j < k && j > lo) {
        const long long a = Y(i, j + 1);
        const long long b = Y(i, j);
        cls.create_ternary_clause(-x, a, -e);
        cls.create_ternary_clause(-x, -a, e);
        cls.create_ternary_clause(x, b, -e);
        cls.create_ternary_clause(x, -b, e);
        cls.create_ternary_clause(e, -b, -a);
        cls.create_ternary_clause(-e, b, a);
      } else if (j < k) {  // j = lo
        const long long g = Y(i, j + 1);
        cls.create_binary_clause(-g, e);
        cls.create_binary_clause(x, e);
        cls.create_ternary_clause(g, -x, -e);
      } else if (lo < k) {  // j = k
        const long long g = Y(i, k);
        cls.create_binary_clause(g, -e);
        cls.create_binary_clause(-x, -e);
        cls.create_ternary_clause(-g, x, e);
      } else {  // j = k = lo
        cls.create_binary_clause(x, e);
        cls.create_binary_clause(-x, -e);
      }
    }
  }
  cls.create_unit_clause(Y(0, 0));
}

}  // namespace BDDEquiv

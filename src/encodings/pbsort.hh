#pragma once
// Pseudo-Boolean sorting networks for sum(w_i * l_i) >= K: the weights are
// written in a mixed-radix base chosen to need few sorter inputs, each digit
// position gets a sorter over its literals (repeated by their digit) and the
// carries from the position below, and a lexicographic comparison of the
// counted digits with K's digits gives one literal that is asserted. Sorter
// outputs are one-directional: output t can only be true when at least t
// inputs are, which is the direction an at-least bound needs.
#include <algorithm>
#include <vector>

#include "clset/weights.hh"
#include "encodings/card_common.hh"
#include "encodings/warners.hh"

namespace PBSortingNetworks {

// The constant literals of the code-2 call under way (null between calls).
extern long long* falsevar;
extern long long* truevar;

inline const short kPrimes[8] = {2, 3, 5, 7, 11, 13, 17, 19};

// The constant false (resp. true) literal, made with its unit clause when 0.
template <class IDM, class CS>
long long constant(IDM& ids, CS& cls, long long& cell, bool value) {
  if (cell == 0) {
    cell = ids.new_id();
    cls.create_unit_clause(value ? cell : -cell);
  }
  return cell;
}

// Bucket values 1, b0, b0*b1, ... of base; false when one leaves the 64-bit
// range.
inline bool setBuckets(std::vector<long long>& buckets, std::vector<short>& base) {
  buckets.assign(1, 1);
  for (short b : base) {
    long long next = 0;
    if (__builtin_mul_overflow(buckets.back(), static_cast<long long>(b), &next)) return false;
    buckets.push_back(next);
  }
  return true;
}

// The |buckets| digits of v, least significant first (the top one unbounded).
inline std::vector<long long> digits(long long v, const std::vector<long long>& buckets) {
  std::vector<long long> d(buckets.size());
  for (size_t j = buckets.size(); j-- > 0;) {
    d[j] = v / buckets[j];
    v %= buckets[j];
  }
  return d;
}

inline long long saturating_add(long long a, long long b) {
  long long r = 0;
  return __builtin_add_overflow(a, b, &r) ? kMaxLINT : r;
}

// Costs cand (sorter inputs, carries aside), adopts it when better; stop
// tells whether its extensions are not worth trying. A base whose buckets
// leave the 64-bit range is neither adopted nor extended.
inline bool testBase(std::vector<short>& best, long long& bestCost, std::vector<short>& cand,
                     std::vector<long long>& weights, bool& stop) {
  std::vector<long long> buckets;
  if (!setBuckets(buckets, cand)) {
    stop = true;
    return false;
  }
  long long cost = 0, bound = 0;
  bool all_top_zero = true;
  for (long long w : weights) {
    const std::vector<long long> d = digits(w, buckets);
    for (long long x : d) cost = saturating_add(cost, x);
    for (size_t j = 0; j + 1 < d.size(); ++j) bound = saturating_add(bound, d[j]);
    if (d.back() != 0) {
      bound = saturating_add(bound, 1);
      all_top_zero = false;
    }
  }
  bool adopted = false;
  if (bestCost == 0 || cost < bestCost || (cost == bestCost && cand.size() < best.size())) {
    best = cand;
    bestCost = cost;
    adopted = true;
  }
  if (bound >= bestCost) stop = true;
  else stop = stop && all_top_zero;
  return adopted;
}

// Depth-first search over sequences of the candidate primes for the base
// that needs the fewest sorter inputs.
inline void findBestBase(std::vector<short>& best, std::vector<long long>& weights) {
  long long bestCost = 0;
  std::vector<int> idx{0};
  for (;;) {
    bool stop = true;
    std::vector<short> cand;
    for (int i : idx) cand.push_back(kPrimes[i]);
    testBase(best, bestCost, cand, weights, stop);
    if (!stop) {
      idx.push_back(0);
      continue;
    }
    if (idx.size() == 1 && idx[0] <= 6) {
      ++idx[0];
      continue;
    }
    idx.pop_back();
    while (idx.size() > 1 && idx.back() == 7) idx.pop_back();
    if (idx.empty()) return;
    ++idx.back();
    if (idx.size() == 1 && idx[0] > 7) return;
  }
}

// Merges the sorted vectors a and b (s entries each) into 2s outputs.
template <class IDM, class CS>
void merge_recur(IDM& ids, CS& cls, std::vector<long long>& a, std::vector<long long>& b,
                 std::vector<long long>& out, long long fv) {
  const size_t s = a.size();
  if (s == 1) {
    const long long o1 = ids.new_id();
    const long long o2 = ids.new_id();
    out.push_back(o1);
    out.push_back(o2);
    cls.create_ternary_clause(a[0], b[0], -o1);
    cls.create_binary_clause(a[0], -o2);
    cls.create_binary_clause(b[0], -o2);
    return;
  }
  std::vector<long long> ao, ae, bo, be, x, y;
  CardUtils::mk_odd_vect(ao, a);
  CardUtils::mk_even_vect(ae, a);
  CardUtils::mk_odd_vect(bo, b);
  CardUtils::mk_even_vect(be, b);
  merge_recur(ids, cls, ao, bo, x, fv);
  merge_recur(ids, cls, ae, be, y, fv);
  out.push_back(x[0]);
  CardUtils::create_vvect(ids, out, 2 * s - 2);
  out.push_back(y[s - 1]);
  for (size_t i = 0; i + 2 <= s; ++i) {
    const long long u = out[2 * i + 1], v = out[2 * i + 2];
    cls.create_ternary_clause(x[i + 1], y[i], -u);
    cls.create_binary_clause(x[i + 1], -v);
    cls.create_binary_clause(y[i], -v);
  }
}

// Sorts a power-of-two number of inputs.
template <class IDM, class CS>
void sorter_recur(IDM& ids, CS& cls, std::vector<long long>& in, std::vector<long long>& out, long long fv) {
  const size_t p = in.size();
  if (p == 2) {
    std::vector<long long> a{in[0]}, b{in[1]};
    merge_recur(ids, cls, a, b, out, fv);
    return;
  }
  std::vector<long long> lo(in.begin(), in.begin() + static_cast<long>(p / 2)), hi(in.begin() + static_cast<long>(p / 2), in.end());
  std::vector<long long> s1, s2;
  sorter_recur(ids, cls, lo, s1, fv);
  sorter_recur(ids, cls, hi, s2, fv);
  merge_recur(ids, cls, s1, s2, out, fv);
}

// Appends one sorted output per input (at least two inputs) to outputs,
// padding with the false literal up to a power of two.
template <class IDM, class CS>
void sorter(IDM& ids, CS& cls, std::vector<long long>& inputs, std::vector<long long>& outputs, long long& fv) {
  const size_t n = inputs.size();
  size_t p = 1;
  while (p < n) p *= 2;
  std::vector<long long> in = inputs;
  if (p > n) in.resize(p, constant(ids, cls, fv, false));
  std::vector<long long> out;
  sorter_recur(ids, cls, in, out, fv);
  outputs.insert(outputs.end(), out.begin(), out.begin() + static_cast<long>(n));
}

// Constant-folding connectives over the call's constant literals.
template <class IDM, class CS>
struct Logic {
  IDM& ids;
  CS& cls;
  long long& fv;
  long long& tv;
  long long F() { return constant(ids, cls, fv, false); }
  long long T() { return constant(ids, cls, tv, true); }
  bool is_f(long long l) const { return fv != 0 && l == fv; }
  bool is_t(long long l) const { return tv != 0 && l == tv; }
  // m and not h
  long long and_not(long long m, long long h) {
    if (is_f(m) || is_f(-h)) return F();
    if (is_t(m)) return -h;
    if (is_t(-h)) return m;
    const long long x = ids.new_id();
    cls.create_binary_clause(-h, -x);
    cls.create_binary_clause(m, -x);
    cls.create_ternary_clause(h, -m, x);
    return x;
  }
};

// A literal for: the count of the sorter with outputs outs, modulo d, is at
// least t.
template <class IDM, class CS>
long long modGE(IDM& ids, CS& cls, std::vector<long long>& outs, unsigned& d, long long& t, long long& falsevar,
                long long& truevar) {
  Logic<IDM, CS> lg{ids, cls, falsevar, truevar};
  const long long c = static_cast<long long>(outs.size());
  if (t == 0) return lg.T();
  if (c == 0 || t > c || t == static_cast<long long>(d)) return lg.F();
  auto out = [&](long long i) { return outs[static_cast<size_t>(i - 1)]; };  // 1-based
  std::vector<long long> items;
  for (long long f = 0;; ) {
    const long long g = f + static_cast<long long>(d);
    items.push_back(g <= c ? lg.and_not(out(f + t), out(g)) : out(f + t));
    if (!(g < c && g + t <= c)) break;
    f = g;
  }
  if (items.size() == 1) return items[0];
  std::vector<long long> kept;
  for (long long x : items) {
    if (lg.is_t(x)) return x;
    if (!lg.is_f(x)) kept.push_back(x);
  }
  if (kept.empty()) return lg.F();
  if (kept.size() == 1) return kept[0];
  const long long z = ids.new_id();
  for (long long x : kept) cls.create_binary_clause(-x, z);
  kept.push_back(-z);
  cls.create_clause(kept);
  return z;
}

// The comparison of the counted digits with K's over the lowest n positions
// (digit sum >= K there); asserted when n is the number of positions.
template <class IDM, class CS>
long long lexComp(IDM& ids, CS& cls, unsigned n, std::vector<std::vector<long long>>& outputs,
                  std::vector<short>& base, std::vector<long long>& Kdigits, long long& falsevar, long long& truevar) {
  Logic<IDM, CS> lg{ids, cls, falsevar, truevar};
  long long result = 0;
  if (n == 0) {
    result = lg.T();
  } else {
    const unsigned j = n - 1;
    unsigned d = j < base.size() ? static_cast<unsigned>(base[j]) : static_cast<unsigned>(outputs[j].size() + 1);
    long long t1 = Kdigits[j] + 1;
    const long long a = modGE(ids, cls, outputs[j], d, t1, falsevar, truevar);
    if (lg.is_t(a)) {
      result = a;
    } else {
      const long long f = modGE(ids, cls, outputs[j], d, Kdigits[j], falsevar, truevar);
      const long long e = lexComp(ids, cls, n - 1, outputs, base, Kdigits, falsevar, truevar);
      long long conj = 0;
      if (lg.is_f(f) || lg.is_f(e)) {
        conj = lg.F();
      } else if (lg.is_t(f)) {
        conj = e;
      } else if (lg.is_t(e)) {
        conj = f;
      } else {
        conj = ids.new_id();
        cls.create_binary_clause(e, -conj);
        cls.create_binary_clause(f, -conj);
        cls.create_ternary_clause(-e, -f, conj);
      }
      if (lg.is_t(conj)) {
        result = conj;
      } else if (lg.is_f(a)) {
        result = conj;
      } else if (lg.is_f(conj)) {
        result = a;
      } else {
        result = ids.new_id();
        cls.create_binary_clause(-conj, result);
        cls.create_binary_clause(-a, result);
        cls.create_ternary_clause(conj, a, -result);
      }
    }
  }
  if (n == base.size() + 1) cls.create_unit_clause(result);
  return result;
}

// The sorters of all digit positions and the comparison with K.
template <class IDM, class CS, class LV>
void generateSorters(IDM& ids, CS& cls, std::vector<short>& base, std::vector<long long>& weights, LV& lits,
                     long long& K, long long& falsevar, long long& truevar) {
  std::vector<long long> buckets;
  setBuckets(buckets, base);
  const size_t m = base.size();
  std::vector<std::vector<long long>> wd;
  for (long long w : weights) wd.push_back(digits(w, buckets));
  std::vector<long long> kd = digits(K, buckets);
  std::vector<std::vector<long long>> outputs(m + 1);
  std::vector<long long> carries;
  for (size_t j = 0; j <= m; ++j) {
    std::vector<long long> inputs = carries;
    for (size_t i = 0; i < lits.size(); ++i) inputs.insert(inputs.end(), static_cast<size_t>(wd[i][j]), lits[i]);
    const size_t c = inputs.size();
    carries.clear();
    if (c == 1) outputs[j] = inputs;
    else if (c >= 2) sorter(ids, cls, inputs, outputs[j], falsevar);
    if (j < m) {
      const size_t b = static_cast<size_t>(base[j]);
      for (size_t d = 1; d * b <= c; ++d) carries.push_back(outputs[j][d * b - 1]);
    }
  }
  lexComp(ids, cls, static_cast<unsigned>(m + 1), outputs, base, kd, falsevar, truevar);
}

// sum(weights_i * lits_i) >= K (K > 0, positive weights); reads its arguments
// without changing them.
template <class IDM, class CS, class LV>
void encode_atleastN(IDM& ids, CS& cls, std::vector<long long>& weights, LV& lits, long long& K,
                     long long& falsevar, long long& truevar) {
  long long k = K;
  std::vector<long long> W;
  for (long long w : weights) W.push_back(std::min(w, k));
  LV L = lits;
  if (W.size() >= 2 && *std::min_element(W.begin(), W.end()) != 1) {
    const long long g = WarnersEnc::gcd_from_smallest(W);
    if (g != 1) {
      for (auto& w : W) w /= g;
      k = k / g + (k % g != 0 ? 1 : 0);
    }
  }
  std::vector<long long> T;
  long long rest = 0;
  for (size_t i = 0; i < W.size(); ++i) {
    if (W[i] == k) T.push_back(static_cast<long long>(L[i]));
    else rest = add_weights(rest, W[i]);
  }
  if (T.size() == W.size() || rest < k) {
    cls.create_clause(T);
    return;
  }
  if (T.size() >= 2) {
    const long long y = ids.new_id();
    std::vector<long long> W2;
    LV L2;
    for (size_t i = 0; i < W.size(); ++i) {
      if (W[i] == k) continue;
      W2.push_back(W[i]);
      L2.push_back(L[i]);
    }
    W2.push_back(k);
    L2.push_back(y);
    W.swap(W2);
    L.swap(L2);
    T.push_back(-y);
    cls.create_clause(T);
  }
  std::vector<short> base;
  findBestBase(base, W);
  generateSorters(ids, cls, base, W, L, k, falsevar, truevar);
}

}  // namespace PBSortingNetworks

#pragma once
// Optimised Warners adder encoding of sum(w_i * l_i) <= k: a weighted literal
// enters the adder tree as the literal itself at the 1 bits of its weight,
// bits known to be 0 are tracked by name and propagated through the adders,
// and an adder is built only where two or more inputs can be true. Literals
// of weight k share one representative under an at-most-one constraint.
// With use_equiv every sum and carry is equivalent to its definition;
// without, only the direction an at-most bound needs is written.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "clset/weights.hh"
#include "encodings/card_common.hh"
#include "encodings/warners.hh"

namespace WarnersOptEnc {

extern bool use_equiv;

using WarnersEnc::bit_rep;
using WarnersEnc::normalize;

// Name of one bit: value -1 not set, 0 the constant 0, 2 the literal `name`.
struct BitName {
  int value = -1;
  long long name = 0;
};

// The sum bit at a position and the carry out of it.
struct KBitInfo {
  std::optional<BitName> bit, carry;
};

struct USetInfo {
  std::map<unsigned, KBitInfo> bits;
  KBitInfo& find(unsigned b) { return bits[b]; }
};

// Names of the bits of every partial sum, keyed by the range (lo, hi) of
// literal indices; (j, j) is the leaf of literal j.
class VarNamesIndex {
 public:
  USetInfo& find(unsigned lo, unsigned hi) { return index_[{lo, hi}]; }
  BitName& slot(unsigned lo, unsigned hi, unsigned bit, bool carry) {
    std::optional<BitName>& s = carry ? find(lo, hi).find(bit).carry : find(lo, hi).find(bit).bit;
    if (!s) s.emplace();
    return *s;
  }
  long long getName(unsigned lo, unsigned hi, unsigned bit, bool carry) { return slot(lo, hi, bit, carry).name; }
  int getValue(unsigned lo, unsigned hi, unsigned bit, bool carry) { return slot(lo, hi, bit, carry).value; }
  void setName(unsigned lo, unsigned hi, unsigned bit, bool carry, long long lit) {
    BitName& b = slot(lo, hi, bit, carry);
    b.value = 2;
    b.name = lit;
  }
  void setZero(unsigned lo, unsigned hi, unsigned bit, bool carry) { slot(lo, hi, bit, carry).value = 0; }
  // The sum bit's value without creating anything (-1 when absent).
  int peekValue(unsigned lo, unsigned hi, unsigned bit) const {
    auto r = index_.find({lo, hi});
    if (r == index_.end()) return -1;
    auto p = r->second.bits.find(bit);
    if (p == r->second.bits.end() || !p->second.bit) return -1;
    return p->second.bit->value;
  }

 private:
  std::map<std::pair<unsigned, unsigned>, USetInfo> index_;
};

// Half adder: s = x xor y, c = x and y.
template <class CS>
void Sum2Vars(CS& cls, long long& x, long long& y, long long& s, long long& c) {
  cls.create_ternary_clause(s, x, -y);
  cls.create_ternary_clause(s, -x, y);
  if (use_equiv) {
    cls.create_ternary_clause(-s, -x, -y);
    cls.create_ternary_clause(-s, x, y);
  }
  cls.create_ternary_clause(c, -x, -y);
  if (use_equiv) {
    cls.create_binary_clause(-c, x);
    cls.create_binary_clause(-c, y);
  }
}

// A fresh sum s and carry c of (lo, hi) at bit i over the inputs x and y.
template <class IDM, class CS>
void half_adder_at(IDM& ids, CS& cls, VarNamesIndex& index, unsigned lo, unsigned hi, unsigned i, long long x,
                   long long y) {
  long long s = ids.new_id();
  index.setName(lo, hi, i, false, s);
  long long c = ids.new_id();
  index.setName(lo, hi, i, true, c);
  Sum2Vars(cls, x, y, s, c);
}

// Bit 0 of (lo, hi) from bit 0 of (lo, mid) and of (mid1, hi).
template <class IDM, class CS>
void TPlusEq4Eq5(IDM& ids, CS& cls, VarNamesIndex& index, unsigned mid, unsigned lo, unsigned hi, unsigned mid1) {
  const bool uz = index.getValue(lo, mid, 0, false) == 0;
  const bool vz = index.getValue(mid1, hi, 0, false) == 0;
  if (!uz && !vz) {
    half_adder_at(ids, cls, index, lo, hi, 0, index.getName(lo, mid, 0, false), index.getName(mid1, hi, 0, false));
    return;
  }
  if (uz && vz) index.setZero(lo, hi, 0, false);
  else index.setName(lo, hi, 0, false, uz ? index.getName(mid1, hi, 0, false) : index.getName(lo, mid, 0, false));
  index.setZero(lo, hi, 0, true);
}

// Bits 1 and above of (lo, hi) from the parts (lo, mid) of nleft bits and
// (mid1, hi) of nright bits; nbits gets the result's number of bits.
template <class IDM, class CS>
void TPlusEq6Eq7Eq8(IDM& ids, CS& cls, VarNamesIndex& index, unsigned mid, unsigned lo, unsigned nleft, unsigned hi,
                    unsigned mid1, unsigned nright, unsigned& nbits) {
  const bool right_longer = nright >= nleft;
  const unsigned n = right_longer ? nright : nleft;
  nbits = n;
  // A bit of the shorter part that was never named is 0.
  auto is_zero = [&](unsigned plo, unsigned phi, unsigned i, bool longer) {
    if (longer) return index.getValue(plo, phi, i, false) == 0;
    const int v = index.peekValue(plo, phi, i);
    return v == 0 || v == -1;
  };
  for (unsigned i = 1; i < n; ++i) {
    const bool lz = is_zero(lo, mid, i, !right_longer);
    const bool rz = is_zero(mid1, hi, i, right_longer);
    const bool cz = index.getValue(lo, hi, i - 1, true) == 0;
    const int nz = lz + rz + cz;
    if (nz == 3) {
      index.setZero(lo, hi, i, false);
      index.setZero(lo, hi, i, true);
      continue;
    }
    const long long m = lz ? 0 : index.getName(lo, mid, i, false);
    const long long o = rz ? 0 : index.getName(mid1, hi, i, false);
    const long long t = index.getName(lo, hi, i - 1, true);
    if (nz == 2) {
      index.setZero(lo, hi, i, true);
      index.setName(lo, hi, i, false, !lz ? m : (rz ? t : o));
    } else if (nz == 1) {
      if (lz) half_adder_at(ids, cls, index, lo, hi, i, o, t);
      else if (rz) half_adder_at(ids, cls, index, lo, hi, i, m, t);
      else half_adder_at(ids, cls, index, lo, hi, i, m, o);
    } else {
      const long long s = ids.new_id();
      index.setName(lo, hi, i, false, s);
      const long long c = ids.new_id();
      index.setName(lo, hi, i, true, c);
      std::vector<std::vector<long long>> cl{{s, -m, o, t}, {s, -m, -o, -t}, {s, m, -o, t}, {s, m, o, -t}};
      if (use_equiv) {
        cl.insert(cl.end(), {{-s, m, o, t}, {-s, m, -o, -t}, {-s, -m, -o, t}, {-s, -m, o, -t}});
      }
      cl.insert(cl.end(), {{c, -m, -o}, {c, -m, -t}, {c, -o, -t}});
      if (use_equiv) cl.insert(cl.end(), {{-c, m, o}, {-c, m, t}, {-c, o, t}});
      for (const auto& x : cl) cls.create_clause(x);
    }
  }
  if (index.getValue(lo, hi, n - 1, true) != 0) {
    index.setName(lo, hi, n, false, index.getName(lo, hi, n - 1, true));
    nbits = n + 1;
  }
}

// Names the bits of the weighted sum of lits[lo..hi]; nbits gets their number.
template <class IDM, class CS, class LV>
void trans_sum(IDM& ids, CS& cls, VarNamesIndex& index, LV& lits, std::vector<long long>& weights, unsigned hi,
               unsigned lo, unsigned& nbits) {
  if (hi == lo) {
    std::vector<bool> bits;
    bit_rep(weights[lo], bits);
    for (unsigned i = 0; i < bits.size(); ++i) {
      if (bits[i]) index.setName(lo, lo, i, false, static_cast<long long>(lits[lo]));
      else index.setZero(lo, lo, i, false);
    }
    nbits = static_cast<unsigned>(bits.size());
    return;
  }
  const unsigned cnt = hi - lo + 1;
  const unsigned mid = lo + (cnt + 1) / 2 - 1;
  unsigned nleft = 0, nright = 0;
  trans_sum(ids, cls, index, lits, weights, mid, lo, nleft);
  trans_sum(ids, cls, index, lits, weights, hi, mid + 1, nright);
  TPlusEq4Eq5(ids, cls, index, mid, lo, hi, mid + 1);
  TPlusEq6Eq7Eq8(ids, cls, index, mid, lo, nleft, hi, mid + 1, nright, nbits);
}

// Forbids every value of the bits of (lo, hi) above k; clauses naming a bit
// known to be 0 are satisfied and left out.
template <class IDM, class CS>
void Tb(IDM& ids, CS& cls, VarNamesIndex& index, unsigned hi, unsigned lo, unsigned nbits, long long& k) {
  (void)ids;
  WarnersEnc::comparator(
      cls, nbits, k, [&](size_t p) { return index.getName(lo, hi, static_cast<unsigned>(p), false); },
      [&](size_t p) { return index.getValue(lo, hi, static_cast<unsigned>(p), false) == 0; });
}

// At most k of the weighted literals; reads its arguments without changing
// them.
template <class IDM, class CS, class LV>
void encode_atmostN(IDM& ids, CS& cls, LV& lits, std::vector<long long>& weights, long long& k) {
  const long long sum = sum_weights(weights);
  if (k >= sum) return;
  if (sum == k + 1) {
    CommonCard::encode_atmostNm1(ids, cls, lits);
    return;
  }
  if (k == 0) {
    CommonCard::encode_atmost0(ids, cls, lits);
    return;
  }
  LV L, E;
  std::vector<long long> C;
  for (size_t i = 0; i < lits.size(); ++i) {
    if (weights[i] < k) {
      L.push_back(lits[i]);
      C.push_back(weights[i]);
    } else if (weights[i] == k) {
      E.push_back(lits[i]);
    } else {
      cls.create_unit_clause(-static_cast<long long>(lits[i]));
    }
  }
  if (E.size() >= 2) {
    const long long e = ids.new_id();
    E.push_back(-e);
    seqcounter_encode_atmost1(ids, cls, E);
    L.push_back(e);
    C.push_back(k);
  } else if (E.size() == 1) {
    L.push_back(E[0]);
    C.push_back(k);
  }
  if (L.empty()) return;
  long long kn = k;
  if (normalize(ids, cls, L, C, kn)) return;
  VarNamesIndex index;
  unsigned nbits = 0;
  const unsigned last = static_cast<unsigned>(C.size()) - 1;
  trans_sum(ids, cls, index, L, C, last, 0, nbits);
  Tb(ids, cls, index, last, 0, nbits, kn);
}

}  // namespace WarnersOptEnc

// Adder circuits over formulas: full-adder sum and carry, and the adder trees
// that add weighted bits.
#include <algorithm>

#include "pbtranslator/hardware.hh"

namespace pbtrans {

namespace {

inline Formula at(const vec<Formula>& v, int i) { return i < v.size() ? v[i] : _0_; }
// Drops the negation bit, so _0_ (-8) becomes _1_ (-16).
inline Formula cleared(Formula f) { return Formula(f.raw() & ~8); }

}  // namespace

Formula FAs(Formula x, Formula y, Formula c) {
  // With the negations taken out, both constants read as _1_.
  bool parity = sign(x) ^ sign(y) ^ sign(c);
  x = cleared(x);
  y = cleared(y);
  c = cleared(c);
  Formula r;
  // An input that was _0_ already added 1 to parity through its sign, so reading it as _1_ takes
  // one flip: FAs(_0_, y, c) ends as y XOR c.
  if (x == _1_ || y == _1_ || c == _1_) {
    parity = !parity;
    r = x == _1_ ? xorF(y, c) : y == _1_ ? xorF(x, c) : xorF(x, y);
  } else if (x == y) {
    r = c;
  } else if (x == c) {
    r = y;
  } else if (y == c) {
    r = x;
  } else {
    int v[3] = {x.raw(), y.raw(), c.raw()};
    std::sort(v, v + 3, [](int p, int q) { return (unsigned)p < (unsigned)q; });
    // x = smallest + 2 tags a full-adder node, and y keeps clear low bits, which isFAs reads as
    // the sum.
    r = FEnv::newS_helper(FEnv::NodeData{v[0] + 2, v[1], v[2]}, false);
  }
  return parity ? ~r : r;
}

Formula FAc(Formula x, Formula y, Formula c) {
  if (x == _0_) return y & c;
  if (x == _1_) return y | c;
  if (y == _0_) return x & c;
  if (y == _1_) return x | c;
  if (c == _0_) return x & y;
  if (c == _1_) return x | y;
  if (y == x) return x;
  if (c == x) return x;
  if (c == y) return y;
  if (y == ~x) return c;
  if (c == ~x) return y;
  if (c == ~y) return x;
  // Normalised on the largest input, which is stored unnegated.
  int v[3] = {x.raw(), y.raw(), c.raw()};
  std::sort(v, v + 3, [](int p, int q) { return (unsigned)p < (unsigned)q; });
  // Majority is self-dual, so all three inputs are flipped by the largest's negation bit and the
  // result is negated to match; the +2 and +1 tag a carry node.
  int s = v[2] & 8;
  return FEnv::newS_helper(FEnv::NodeData{(v[0] ^ s) + 2, (v[1] ^ s) + 1, v[2] & ~8}, s != 0);
}

void addPb(const vec<Formula>& inputs, const vec<Int>& weights, vec<Formula>& out, int bits) {
  Int m = -1;
  for (int i = 0; i < weights.size(); i++)
    if (weights[i] > m) m = weights[i];
  if (m <= 0 || weights.size() == 0) return;

  vec<vec<Formula>> columns;
  // Column k lists the inputs whose weight has bit k set: weights {3, 1} give column 0 = both
  // inputs and column 1 = the first input.
  for (uint64_t rest = (uint64_t)tolong(m), k = 0; rest > 0; rest >>= 1, k++) {
    columns.push();
    for (int i = 0; i < inputs.size(); i++)
      if (((uint64_t)tolong(weights[i]) >> k) & 1) columns.last().push(inputs[i]);
  }

  vec<Formula> carries;
  for (int l = 0; l < columns.size(); l++) {
    // Column bits and every later column are ORed into one overflow formula, which ends the
    // output.
    if (l == bits) {
      Formula any = _0_;
      for (int k = l; k < columns.size(); k++)
        for (int i = 0; i < columns[k].size(); i++) any = any | columns[k][i];
      out.push(any);
      return;
    }
    vec<Formula>& col = columns[l];
    if (col.size() == 0) {
      out.push(_0_);
    } else {
      // The column is a queue: sums go back to its end, carries to the next.
      int head = 0;
      // Example: for column a,b,c,d, a,b,c give sum s and one carry, then d and s with _0_ give
      // sum s', the single entry left as the column's bit.
      while (col.size() - head >= 2) {
        Formula x = col[head], y = col[head + 1];
        Formula c = col.size() - head >= 3 ? col[head + 2] : _0_;
        head += col.size() - head >= 3 ? 3 : 2;
        col.push(FAs(x, y, c));
        carries.push(FAc(x, y, c));
      }
      out.push(col[head]);
    }
    if (carries.size() > 0) {
      // Carries out of the last column open a new column, so the output can be longer than the bit
      // length of m.
      if (l + 1 == columns.size()) columns.push();
      for (int i = 0; i < carries.size(); i++) columns[l + 1].push(carries[i]);
      carries.clear();
    }
  }
}

void rippleAdder(const vec<Formula>& xs, const vec<Formula>& ys, vec<Formula>& out) {
  out.clear();
  Formula carry = _0_;
  const int n = std::max(xs.size(), ys.size());
  for (int i = 0; i < n; i++) {
    Formula x = at(xs, i), y = at(ys, i);
    out.push(FAs(x, y, carry));
    carry = FAc(x, y, carry);
  }
  out.push(carry);
}

void lte(vec<Formula>& xs, vec<Formula>& ys, vec<Formula>& out) {
  const int n = std::max(xs.size(), ys.size());
  // Each position i of xs forbids the case where there is no difference above i, xs[i] = 1 and
  // ys[i] = 0; positions beyond xs read 0 and cannot make xs larger.
  for (int i = 0; i < xs.size(); i++) {
    // Whether the numbers differ above position i.
    Formula d = _0_;
    for (int j = i + 1; j < n; j++) d = d | xorF(at(xs, j), at(ys, j));
    // xs is larger, with position i as the highest difference.
    Formula r = (~d & xs[i]) & ~at(ys, i);
    // A constraint that folded to constant true is dropped.
    if (~r != _1_) out.push(~r);
  }
}

}  // namespace pbtrans

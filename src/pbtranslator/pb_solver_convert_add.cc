// Conversion of a pseudo-Boolean constraint through adders: the weighted sum
// as a binary number compared with the bound.
#include "pbtranslator/hardware.hh"
#include "pbtranslator/pb_solver.hh"

namespace pbtrans {

namespace {

// The binary digits of a non-negative number as constants, least significant
// first; 0 has none.
void digits(Int number, vec<Formula>& out) {
  out.clear();
  for (uint64_t rest = (uint64_t)tolong(number); rest > 0; rest >>= 1) out.push((rest & 1) ? _1_ : _0_);
}

}  // namespace

int estimatedAdderCost(const Linear& c) {
  vec<Int> cs;
  Int m = -1;
  for (int i = 0; i < c.size; i++) {
    cs.push(c.coef(i));
    if (c.coef(i) > m) m = c.coef(i);
  }
  int cost = 0;
  while (m > 0) {
    for (int i = 0; i < cs.size(); i++) {
      cost += (int)(tolong(cs[i]) & 1);
      cs[i] = Int(tolong(cs[i]) >> 1);
    }
    m /= 2;
  }
  return cost;
}

void linearAddition(const Linear& c, vec<Formula>& out) {
  const bool lo_finite = c.lo != Int_MIN, hi_finite = c.hi != Int_MAX;
  // Outside these bounds the digit arithmetic below does not describe c.
  if ((hi_finite && c.hi < 0) || (lo_finite && c.lo < 0) || (!hi_finite && (!lo_finite || c.lo < 1))) {
    out.push(_undef_);
    return;
  }
  vec<Formula> inputs;
  vec<Int> coefs;
  for (int i = 0; i < c.size; i++) {
    inputs.push(mkAtom(c.lit(i)));
    coefs.push(c.coef(i));
  }
  Int limit = hi_finite ? c.hi : c.lo - 1;
  int bits = 0;
  for (uint64_t rest = (uint64_t)tolong(limit); rest > 0; rest >>= 1) bits++;

  vec<Formula> sum, bound;
  addPb(inputs, coefs, sum, bits);
  if (lo_finite) {
    digits(c.lo, bound);
    lte(bound, sum, out);
  }
  if (hi_finite) {
    digits(c.hi, bound);
    lte(sum, bound, out);
  }
}

}  // namespace pbtrans

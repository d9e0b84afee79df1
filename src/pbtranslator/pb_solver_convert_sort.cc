// Conversion of a pseudo-Boolean constraint through sorting networks over a
// mixed-radix base of its weights.
#include <climits>

#include "pbtranslator/hardware.hh"
#include "pbtranslator/pb_solver.hh"

namespace pbtrans {

static const int primes[] = {2, 3, 5, 7, 11, 13, 17};

// The digits of a non-negative number in the mixed-radix base (one per base
// element, then the rest).
void convert(Int number, vec<int>& base, vec<int>& out) {
  for (int i = 0; i < base.size(); i++) {
    out.push(toint(number % base[i]));
    number /= base[i];
  }
  out.push(toint(number));
}

// Depth-first search for the base with the fewest sorter inputs; cost counts
// the inputs of the positions fixed so far.
void optimizeBase(vec<Int>& remaining, int incoming, int cost, vec<int>& base, int& best_cost, vec<int>& best_base) {
  if (cost >= best_cost) return;

  // Ending the base here puts every remaining unit into the last sorter.
  int64_t rest_sum = 0;
  bool fits = true;
  for (int i = 0; i < remaining.size() && fits; i++) {
    if (remaining[i] > INT_MAX) fits = false;
    rest_sum += tolong(remaining[i]);
    if (rest_sum > INT_MAX) fits = false;
  }
  if (fits && cost + rest_sum < best_cost) {
    base.copyTo(best_base);
    best_cost = (int)(cost + rest_sum);
  }

  for (int p : primes) {
    int64_t rest = incoming;
    vec<Int> next;
    for (int i = 0; i < remaining.size(); i++) {
      rest += tolong(remaining[i] % p);
      Int q = remaining[i] / p;
      if (q > 0) next.push(q);
    }
    // A cost beyond the int range is pruned at once by the first test.
    int64_t next_cost = cost + rest;
    base.push(p);
    optimizeBase(next, (int)(rest / p), next_cost > INT_MAX ? INT_MAX : (int)next_cost, base, best_cost, best_base);
    base.pop();
  }
}

// Digit outputs from position onward; carries holds the carries into it.
void buildConstraint(vec<Formula>& inputs, vec<Int>& weights, vec<Formula>& carries, vec<int>& base, int position,
                     vec<vec<Formula>>& out, int max_cost) {
  if (FEnv::topSize() > max_cost) throw Exception_TooBig();

  if (position == base.size()) {
    vec<int> ws;
    for (int i = 0; i < weights.size(); i++) ws.push(toint(weights[i]));
    vec<Formula> ins;
    inputs.copyTo(ins);
    for (int i = 0; i < carries.size(); i++) {
      ins.push(carries[i]);
      ws.push(1);
    }
    out.push();
    buildSorter(ins, ws, out.last());
    return;
  }

  const int b = base[position];
  vec<Formula> next_inputs, sorter_inputs;
  vec<Int> next_weights;
  vec<int> sorter_weights;
  for (int i = 0; i < inputs.size(); i++) {
    Int q = weights[i] / b;
    int r = toint(weights[i] % b);
    if (q > 0) {
      next_inputs.push(inputs[i]);
      next_weights.push(q);
    }
    if (r > 0) {
      sorter_inputs.push(inputs[i]);
      sorter_weights.push(r);
    }
  }
  for (int i = 0; i < carries.size(); i++) {
    sorter_inputs.push(carries[i]);
    sorter_weights.push(1);
  }
  vec<Formula> sorted;
  buildSorter(sorter_inputs, sorter_weights, sorted);

  carries.clear();
  for (int t = b - 1; t < sorted.size(); t += b) carries.push(sorted[t]);

  // Digit t: the count modulo b is at least t + 1.
  vec<Formula> digit;
  for (int t = 0; t <= b - 2; t++) {
    Formula f = _0_;
    for (int m = 0; m * b < sorted.size(); m++) {
      if (m * b + t >= sorted.size()) continue;
      Formula term = m * b + b - 1 < sorted.size() ? sorted[m * b + t] & ~sorted[m * b + b - 1] : sorted[m * b + t];
      f = f | term;
    }
    digit.push(f);
  }
  out.push();
  digit.moveTo(out.last());

  buildConstraint(next_inputs, next_weights, carries, base, position + 1, out, max_cost);
}

// Whether the value of the first size digit positions is at least number.
Formula lexComp(int size, vec<int>& number, vec<vec<Formula>>& digits) {
  if (size == 0) return _1_;
  const int d = number[size - 1];
  const vec<Formula>& D = digits[size - 1];
  const int a = D.size();
  Formula gt = d < a ? D[d] : _0_;
  Formula ge = d == 0 ? _1_ : d <= a ? D[d - 1] : _0_;
  if (size == 1) return ge;
  return gt | (ge & lexComp(size - 1, number, digits));
}

Formula buildConstraint(const Linear& c, int max_cost) {
  vec<Formula> inputs;
  vec<Int> weights;
  for (int i = 0; i < c.size; i++) {
    inputs.push(mkAtom(c.lit(i)));
    weights.push(c.coef(i));
  }
  vec<Int> remaining;
  weights.copyTo(remaining);
  vec<int> base, best_base;
  int best_cost = INT_MAX;
  optimizeBase(remaining, 0, 0, base, best_cost, best_base);

  FEnv::push();
  try {
    vec<Formula> carries;
    vec<vec<Formula>> digits;
    buildConstraint(inputs, weights, carries, best_base, 0, digits, max_cost);
    if (FEnv::topSize() > max_cost) throw Exception_TooBig();

    vec<int> lo_digits, hi_digits;
    if (c.lo != Int_MIN) convert(c.lo, best_base, lo_digits);
    Formula le = _1_;
    if (c.hi != Int_MAX) {
      convert(c.hi + 1, best_base, hi_digits);
      le = ~lexComp(hi_digits.size(), hi_digits, digits);
    }
    Formula ge = c.lo != Int_MIN ? lexComp(lo_digits.size(), lo_digits, digits) : _1_;
    Formula result = ge & le;
    if (FEnv::topSize() > max_cost) throw Exception_TooBig();
    FEnv::keep();
    return result;
  } catch (Exception_TooBig&) {
    reportf("c Too Big exception\n");
    FEnv::withdraw();
  } catch (Exception_IntOverflow&) {
    // A weight, remainder or digit beyond the int range: give up the same way.
    FEnv::withdraw();
  }
  return _undef_;
}

}  // namespace pbtrans

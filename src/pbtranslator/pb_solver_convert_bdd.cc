// Conversion of a pseudo-Boolean constraint to a BDD over its literals, with
// sub-diagrams memoised by position and sum, and a size budget.
#include "pbtranslator/pb_solver.hh"

namespace pbtrans {

Formula convertToBdd(const Linear& c, int max_cost) {
  Map<Pair<int, Int>, Formula> memo;
  Int total = 0;
  for (int i = 0; i < c.size; i++) total += c.coef(i);
  FEnv::push();
  Formula result = buildBDD(c, c.size, 0, total, memo, max_cost);
  if (result == _undef_)
    FEnv::withdraw();
  else
    FEnv::keep();
  return result;
}

// The diagram of the first size entries once the decided ones contributed
// sum; the undecided ones can add at most material_left. States are shared by
// (entries left, lower limit).
Formula buildBDD(const Linear& c, int size, Int sum, Int material_left, Map<Pair<int, Int>, Formula>& memo,
                 int max_cost) {
  Int lower = c.lo == Int_MIN ? Int_MIN : c.lo - sum;
  Int upper = c.hi == Int_MAX ? Int_MAX : c.hi - sum;
  if (lower <= 0 && upper >= material_left) return _1_;
  if (lower > material_left || upper < 0) return _0_;
  if (FEnv::topSize() > max_cost) return _undef_;

  Pair<int, Int> key{size, lower};
  Formula known;
  if (memo.peek(key, known)) return known;

  int e = size - 1;
  Int a = c.coef(e);
  Lit p = c.lit(e);
  Formula t = buildBDD(c, e, sign(p) ? sum : sum + a, material_left - a, memo, max_cost);
  if (t == _undef_) return _undef_;
  Formula f = buildBDD(c, e, sign(p) ? sum + a : sum, material_left - a, memo, max_cost);
  if (f == _undef_) return _undef_;
  Formula result = make_ite(mkAtom(mkLit(var(p))), t, f);
  memo.set(key, result);
  return result;
}

}  // namespace pbtrans

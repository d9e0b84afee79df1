// Odd-even sorting and merging networks over formulas, and the sorter of
// weighted inputs.
#include "pbtranslator/hardware.hh"

namespace pbtrans {

namespace {

// Sorts the pair in place: the disjunction first, the conjunction second.
void comparator(vec<Formula>& fs, int i, int j) {
  Formula a = fs[i], b = fs[j];
  fs[i] = a | b;
  fs[j] = a & b;
}

}  // namespace

void oddEvenSort(vec<Formula>& fs) {
  const int n = fs.size();
  int s = 1;
  while (s < n) s *= 2;
  fs.growTo(s, _0_);
  for (int e = 1; e < s; e *= 2)
    for (int b = 0; b < s; b += 2 * e) oddEvenMerge(fs, b, b + 2 * e);
  fs.shrink(fs.size() - n);
}

void oddEvenMerge(vec<Formula>& fs, int begin, int end) {
  const int m = end - begin;
  if (m == 2) {
    comparator(fs, begin, begin + 1);
    return;
  }
  const int half = m / 2;
  vec<Formula> tmp;
  for (int t = 0; t < m; t += 2) tmp.push(fs[begin + t]);
  for (int t = 1; t < m; t += 2) tmp.push(fs[begin + t]);
  oddEvenMerge(tmp, 0, half);
  oddEvenMerge(tmp, half, m);
  for (int t = 0; t < half; t++) {
    fs[begin + 2 * t] = tmp[t];
    fs[begin + 2 * t + 1] = tmp[half + t];
  }
  for (int t = 1; t + 1 < m; t += 2) comparator(fs, begin + t, begin + t + 1);
}

void buildSorter(const vec<Formula>& inputs, const vec<int>& weights, vec<Formula>& out) {
  out.clear();
  for (int i = 0; i < inputs.size(); i++)
    for (int k = 0; k < weights[i]; k++) out.push(inputs[i]);
  oddEvenSort(out);
}

}  // namespace pbtrans

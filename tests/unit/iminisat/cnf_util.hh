#pragma once
// Small random formulas and a brute-force oracle for engine tests.
#include <cstdint>
#include <random>
#include <vector>

namespace cnf_util {

// A clause is a list of literal codes 2 * var + sign over variables 0..n-1.
using Clause = std::vector<int>;
using Formula = std::vector<Clause>;

inline bool lit_true(int code, uint32_t assignment) {
  bool val = (assignment >> (code >> 1)) & 1u;
  return (code & 1) ? !val : val;
}

inline bool satisfies(const Formula& f, uint32_t assignment) {
  for (const Clause& c : f) {
    bool sat = false;
    for (int l : c) sat = sat || lit_true(l, assignment);
    if (!sat) return false;
  }
  return true;
}

// True when some assignment of n variables satisfies f and all the units.
inline bool brute_sat(const Formula& f, int n, const std::vector<int>& units = {}) {
  for (uint32_t a = 0; a < (1u << n); a++) {
    bool ok = true;
    for (int u : units) ok = ok && lit_true(u, a);
    if (ok && satisfies(f, a)) return true;
  }
  return false;
}

inline Formula random_formula(std::mt19937& rng, int n, int m, int min_len, int max_len) {
  Formula f;
  std::uniform_int_distribution<int> len(min_len, max_len), v(0, n - 1), s(0, 1);
  for (int i = 0; i < m; i++) {
    Clause c;
    int k = len(rng);
    for (int j = 0; j < k; j++) c.push_back(2 * v(rng) + s(rng));
    f.push_back(c);
  }
  return f;
}

// Random 3-SAT with distinct variables per clause.
inline Formula random_3sat(std::mt19937& rng, int n, int m) {
  Formula f;
  std::uniform_int_distribution<int> v(0, n - 1), s(0, 1);
  for (int i = 0; i < m; i++) {
    int a = v(rng), b, c;
    do b = v(rng);
    while (b == a);
    do c = v(rng);
    while (c == a || c == b);
    f.push_back({2 * a + s(rng), 2 * b + s(rng), 2 * c + s(rng)});
  }
  return f;
}

// Pigeonhole formula: p pigeons into p - 1 holes (unsatisfiable).
inline Formula pigeonhole(int p, int* nvars) {
  int h = p - 1;
  auto x = [h](int i, int j) { return i * h + j; };
  Formula f;
  for (int i = 0; i < p; i++) {
    Clause c;
    for (int j = 0; j < h; j++) c.push_back(2 * x(i, j));
    f.push_back(c);
  }
  for (int j = 0; j < h; j++)
    for (int i = 0; i < p; i++)
      for (int k = i + 1; k < p; k++) f.push_back({2 * x(i, j) + 1, 2 * x(k, j) + 1});
  *nvars = p * h;
  return f;
}

}  // namespace cnf_util

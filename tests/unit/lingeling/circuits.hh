#pragma once
// Tseitin encodings of AND, XOR and ITE gates and random circuits built from
// them, with shared sub-circuits and duplicated gates, in external literals.
#include <algorithm>
#include <random>
#include <vector>

namespace circuits {

using Clause = std::vector<int>;
using Formula = std::vector<Clause>;

// A clause of len literals over distinct variables 1..n.
inline Clause random_clause(std::mt19937& rng, int n, int len) {
  Clause c;
  while ((int)c.size() < std::min(len, n)) {
    int v = 1 + (int)(rng() % n);
    bool seen = false;
    for (int l : c) seen = seen || std::abs(l) == v;
    if (!seen) c.push_back(rng() % 2 ? v : -v);
  }
  return c;
}

// The Tseitin clauses of o = AND(a, b), o = XOR(a, b) and o = ITE(c, t, e).
inline void tand(Formula& f, int o, int a, int b) {
  f.push_back({-o, a});
  f.push_back({-o, b});
  f.push_back({o, -a, -b});
}
inline void txor(Formula& f, int o, int a, int b) {
  f.push_back({-o, a, b});
  f.push_back({-o, -a, -b});
  f.push_back({o, -a, b});
  f.push_back({o, a, -b});
}
inline void tite(Formula& f, int o, int c, int t, int e) {
  f.push_back({-c, -t, o});
  f.push_back({-c, t, -o});
  f.push_back({c, -e, o});
  f.push_back({c, e, -o});
}

// Random Tseitin circuits of about maxvars variables: AND, XOR and ITE gates
// (also AND and XOR over three inputs) over earlier signals, so sub-circuits
// are shared, some gates repeated with permuted or re-signed operands under a
// new output, and a few clauses over the signals.
inline Formula random_circuit(std::mt19937& rng, int maxvars, int* nvars) {
  struct G {
    int kind, a, b, c;
  };
  int n = 3 + (int)(rng() % (maxvars / 4 + 1));
  std::vector<G> gates;
  Formula f;
  auto sig = [&](int upto) {
    int v = 1 + (int)(rng() % upto);
    return rng() % 2 ? v : -v;
  };
  while (n < maxvars) {
    G g{};
    if (!gates.empty() && rng() % 3 == 0) {
      g = gates[rng() % gates.size()];
      if (g.kind == 2 && rng() % 2) {
        g.a = -g.a;
        std::swap(g.b, g.c);
      } else if (g.kind == 1 && rng() % 2) {
        g.a = -g.a, g.b = -g.b;
      } else {
        std::swap(g.a, g.b);
      }
    } else {
      g.kind = (int)(rng() % 5);
      g.a = sig(n), g.b = sig(n), g.c = sig(n);
    }
    gates.push_back(g);
    int o = ++n;
    if (rng() % 4 == 0) o = -o;
    switch (g.kind) {
      case 0: tand(f, o, g.a, g.b); break;
      case 1: txor(f, o, g.a, g.b); break;
      case 2: tite(f, o, g.a, g.b, g.c); break;
      case 3:
        f.push_back({-o, g.a});
        f.push_back({-o, g.b});
        f.push_back({-o, g.c});
        f.push_back({o, -g.a, -g.b, -g.c});
        break;
      default:
        for (int mask = 0; mask < 16; mask++) {
          if (__builtin_popcount((unsigned)mask) % 2) continue;  // o = a XOR b XOR c
          Clause c;
          int lits[4] = {-o, g.a, g.b, g.c};
          for (int j = 0; j < 4; j++) c.push_back(mask >> j & 1 ? -lits[j] : lits[j]);
          f.push_back(c);
        }
    }
  }
  int extra = 1 + (int)(rng() % 3);
  for (int i = 0; i < extra; i++) f.push_back(random_clause(rng, n, 1 + (int)(rng() % 3)));
  *nvars = n;
  return f;
}

}  // namespace circuits

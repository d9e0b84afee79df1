#pragma once
// Test support for the translator: random formulas over up to 8 atoms built
// together with their truth tables, the two full-adder node shapes, clause
// sets read out of the core, small exhaustive satisfiability checks and the
// pigeonhole formulas.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pbtranslator/fenv.hh"
#include "pbtranslator/minisat.hh"

namespace pbt_test {

using namespace pbtrans;

// Truth table over 8 atoms: bit a is the value under assignment a (atom v is
// bit v of a).
using Table = std::bitset<256>;

inline Table atomTable(int v) {
  Table t;
  for (int a = 0; a < 256; a++) t[a] = (a >> v) & 1;
  return t;
}

// Rounds of a random sweep: quick by default, times TV_PBT_ROUNDS when set.
inline int rounds(int quick) {
  const char* s = std::getenv("TV_PBT_ROUNDS");
  int k = s != nullptr ? std::atoi(s) : 1;
  return quick * (k > 0 ? k : 1);
}

// Full-adder nodes in the graph's record form: the sum over the inputs with
// the negation bits cleared, the carry normalised on the largest input.
inline Formula makeFAs(Formula a, Formula b, Formula c) {
  int v[3] = {a.raw() & ~8, b.raw() & ~8, c.raw() & ~8};
  bool neg_out = sign(a) ^ sign(b) ^ sign(c);
  std::sort(v, v + 3, [](int p, int q) { return (unsigned)p < (unsigned)q; });
  return FEnv::newS_helper(FEnv::NodeData{v[0] + 2, v[1], v[2]}, neg_out);
}
inline Formula makeFAc(Formula a, Formula b, Formula c) {
  int v[3] = {a.raw(), b.raw(), c.raw()};
  std::sort(v, v + 3, [](int p, int q) { return (unsigned)p < (unsigned)q; });
  int s = v[2] & 8;
  return FEnv::newS_helper(FEnv::NodeData{(v[0] ^ s) + 2, (v[1] ^ s) + 1, v[2] & ~8}, s != 0);
}

struct Built {
  Formula f;
  Table t;
};

// Random formulas over atoms 0..n-1, reusing earlier sub-formulas (so nodes
// are shared and met in both polarities) and, unless switched off, folding in
// constants now and then.
class FormulaGen {
 public:
  FormulaGen(int n, unsigned seed, bool constants = true) : constants_(constants), rng_(seed) {
    for (int v = 0; v < n; v++) pool_.push_back({mkAtom(mkLit(v)), atomTable(v)});
  }

  Built operand() {
    int r = constants_ ? pick(20) : 2;
    if (r == 0) return {_1_, Table().set()};
    if (r == 1) return {_0_, Table()};
    Built b = pool_[pick((int)pool_.size())];
    if (pick(3) == 0) b = {~b.f, ~b.t};
    return b;
  }

  Built make(int depth) {
    if (depth == 0) return operand();
    Built a = make(depth - 1), b = make(depth - 1);
    // Folding can still yield a constant; keep them out of nodes when asked.
    if (!constants_ && (index(a.f) == -1 || index(b.f) == -1)) return operand();
    Built r;
    switch (pick(6)) {
      case 0:
        r = {a.f & b.f, a.t & b.t};
        break;
      case 1:
        r = {a.f | b.f, a.t | b.t};
        break;
      case 2: {
        Built c = make(depth - 1);
        if (!constants_ && index(c.f) == -1) return operand();
        r = {make_ite(c.f, a.f, b.f), (c.t & a.t) | (~c.t & b.t)};
        break;
      }
      case 3:
        r = {make_ite(a.f, ~b.f, b.f), a.t ^ b.t};
        break;
      case 4: {
        Built c = operand();
        r = {makeFAs(a.f, b.f, c.f), a.t ^ b.t ^ c.t};
        break;
      }
      default: {
        Built c = operand();
        r = {makeFAc(a.f, b.f, c.f), (a.t & b.t) | (a.t & c.t) | (b.t & c.t)};
        break;
      }
    }
    if (pick(4) == 0) r = {~r.f, ~r.t};
    if (constants_ || index(r.f) != -1) pool_.push_back(r);
    return r;
  }

  int pick(int k) { return (int)(rng_() % (unsigned)k); }

 private:
  bool constants_;
  std::mt19937 rng_;
  std::vector<Built> pool_;
};

template <class T>
vec<T>& fill(vec<T>& out, std::initializer_list<T> items) {
  out.clear();
  for (const T& x : items) out.push(x);
  return out;
}

using Cnf = std::vector<std::vector<Lit>>;

// The core's problem clauses and its level-0 facts (as units), as exported.
inline Cnf exported(MiniSat::Solver& s) {
  vec<Clause*> cs;
  vec<Lit> units;
  s.exportClauses(cs, units);
  Cnf cnf;
  for (int i = 0; i < units.size(); i++) cnf.push_back({units[i]});
  for (int i = 0; i < cs.size(); i++) {
    std::vector<Lit> c;
    for (int k = 0; k < cs[i]->size(); k++) c.push_back((*cs[i])[k]);
    cnf.push_back(c);
  }
  return cnf;
}

// The problem clauses only, each as a sorted literal list, in store order.
inline Cnf problemClauses(MiniSat::Solver& s) {
  Cnf cnf;
  for (int i = 0; i < s.clauses.size(); i++) {
    std::vector<Lit> c;
    for (int k = 0; k < s.clauses[i]->size(); k++) c.push_back((*s.clauses[i])[k]);
    std::sort(c.begin(), c.end());
    cnf.push_back(c);
  }
  return cnf;
}

// Satisfiability of cnf over nvars variables with the given literals fixed:
// backtracking with unit propagation, for small clause sets.
class SmallSat {
 public:
  SmallSat(const Cnf& cnf, int nvars) : cnf_(cnf), vals_(nvars, 0) {}

  bool solve(const std::vector<Lit>& fixed) {
    std::fill(vals_.begin(), vals_.end(), 0);
    for (Lit p : fixed) {
      if (val(p) < 0) return false;
      vals_[var(p)] = sign(p) ? -1 : 1;
    }
    return search();
  }

 private:
  int val(Lit p) const { return sign(p) ? -vals_[var(p)] : vals_[var(p)]; }

  bool search() {
    std::vector<int> saved = vals_;
    bool changed = true;
    while (changed) {
      changed = false;
      for (const auto& c : cnf_) {
        int open = 0;
        Lit last = lit_Undef;
        bool sat = false;
        for (Lit p : c) {
          int v = val(p);
          if (v > 0) sat = true;
          if (v == 0) open++, last = p;
        }
        if (sat) continue;
        if (open == 0) {
          vals_ = saved;
          return false;
        }
        if (open == 1) {
          vals_[var(last)] = sign(last) ? -1 : 1;
          changed = true;
        }
      }
    }
    for (int v = 0; v < (int)vals_.size(); v++) {
      if (vals_[v] != 0) continue;
      for (int s : {1, -1}) {
        vals_[v] = s;
        if (search()) return true;
      }
      vals_ = saved;
      return false;
    }
    return true;
  }

  const Cnf& cnf_;
  std::vector<int> vals_;
};

// Satisfiability of cnf over nvars <= 20 variables with the assumed literals
// true, by trying every assignment.
inline bool bruteSat(const Cnf& cnf, int nvars, const std::vector<Lit>& assumps) {
  for (uint32_t a = 0; a < (1u << nvars); a++) {
    auto val = [&](Lit p) { return (((a >> var(p)) & 1) != 0) != sign(p); };
    bool ok = true;
    for (Lit p : assumps) ok = ok && val(p);
    for (size_t i = 0; ok && i < cnf.size(); i++) {
      bool sat = false;
      for (Lit p : cnf[i]) sat = sat || val(p);
      ok = sat;
    }
    if (ok) return true;
  }
  return false;
}

// holes + 1 pigeons in holes holes (unsatisfiable): pigeon i in hole j is
// variable i * holes + j.
inline Cnf pigeonhole(int holes) {
  Cnf cnf;
  for (int i = 0; i <= holes; i++) {
    std::vector<Lit> c;
    for (int j = 0; j < holes; j++) c.push_back(mkLit(i * holes + j));
    cnf.push_back(c);
  }
  for (int j = 0; j < holes; j++)
    for (int i = 0; i <= holes; i++)
      for (int k = i + 1; k <= holes; k++) cnf.push_back({mkLit(i * holes + j, true), mkLit(k * holes + j, true)});
  return cnf;
}

// The literals fixing atoms 0..n-1 to assignment a.
inline std::vector<Lit> atomsAt(int n, int a) {
  std::vector<Lit> fixed;
  for (int v = 0; v < n; v++) fixed.push_back(mkLit(v, ((a >> v) & 1) == 0));
  return fixed;
}

}  // namespace pbt_test

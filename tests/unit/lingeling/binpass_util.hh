#pragma once
// Helpers for the tests of probing, lifting, transitive reduction and
// unhiding: the clauses an instance holds, their models, and the checks that
// a pass left the instance consistent and the formula equivalent.
#include <map>

#include "core_util.hh"

namespace binpass_util {

using namespace core_util;

// An instance of n variables holding f, writing to a captured output.
struct Inst {
  LGL* lgl;
  Output out;
  explicit Inst(int n, const Formula& f, int verbose = 0) : lgl(make_instance(n)) {
    lglsetout(lgl, out.file());
    lglsetopt(lgl, "verbose", verbose);
    for (const Clause& cl : f) add_clause(lgl, cl);
  }
  ~Inst() { lglrelease(lgl); }
};

// Words of a watch entry.
inline int wchsize(int wch) {
  int tag = wch & MASKCS;
  return tag == TRNCS || tag == LRGCS ? 2 : 1;
}

// A literal as numbered when the instance was made (external variable e was
// internal variable e + 1): a garbage collection renumbers the variables.
inline int made_lit(LGL* lgl, int lit) {
  int e = lgl->i2e[lglabs(lit)] + 1;
  return lit < 0 ? -e : e;
}

// Whether a literal as numbered when the instance was made is fixed (1 true,
// -1 false, 0 not fixed).
inline int made_fixed(LGL* lgl, int lit) { return lglfixed(lgl, lit < 0 ? lit + 1 : lit - 1); }

// The irredundant (or redundant) clauses an instance holds, level-0 units
// and merged equivalences included, in the numbering the instance was made
// with.
inline Formula clauses_of(LGL* lgl, bool red) {
  Formula f;
  auto made = [](int elit) { return elit < 0 ? elit - 1 : elit + 1; };
  if (!red)
    for (int e = 1; e <= lgl->maxext; e++) {
      if (int val = lglfixed(lgl, e)) f.push_back({val * (e + 1)});
      int r = lglrepr(lgl, e);
      if (r != e) {
        f.push_back({-made(e), made(r)});
        f.push_back({made(e), -made(r)});
      }
    }
  for (int v = 2; v < lgl->nvars; v++)
    for (int lit : {-v, v}) {
      const HTS* h = lglhts(lgl, lit);
      const int* w = lglhts2wchs(lgl, h);
      for (int i = 0; i < h->count; i += wchsize(w[i])) {
        int tag = w[i] & MASKCS;
        if (((w[i] & REDCS) != 0) != red) continue;
        if (tag == BINCS && lglabs(w[i] >> 4) > v) f.push_back({made_lit(lgl, lit), made_lit(lgl, w[i] >> 4)});
        if (tag == TRNCS && lglabs(w[i] >> 4) > v && lglabs(w[i + 1]) > v)
          f.push_back({made_lit(lgl, lit), made_lit(lgl, w[i] >> 4), made_lit(lgl, w[i + 1])});
      }
    }
  auto large = [&](const Stk& stk, bool headers) {
    for (const int* p = stk.start; p < stk.top; p++) {
      if (*p == REMOVED || !*p || (headers && *p >= HEADER)) continue;
      Clause c;
      while (*p) c.push_back(made_lit(lgl, *p++));
      f.push_back(c);
    }
  };
  if (!red)
    large(lgl->irr, false);
  else
    for (int g = 0; g < MAXGLUE; g++) large(lgl->red[g], true);
  return f;
}

// The models of a formula over variables 2..n+1 as assignment bit sets.
inline std::vector<uint32_t> models(const Formula& f, int n) {
  std::vector<uint32_t> res;
  for (uint32_t a = 0; a < (1u << n); a++) {
    bool model = true;
    for (const Clause& c : f) {
      bool sat = false;
      for (int lit : c) sat = sat || holds(lit, a);
      if (!sat) {
        model = false;
        break;
      }
    }
    if (model) res.push_back(a);
  }
  return res;
}

// Watches of binary and ternary clauses come in matching pairs and triples,
// every large clause is watched exactly by its first two literals.
inline void expect_watches_match(LGL* lgl) {
  std::map<std::vector<int>, int> seen;
  std::map<std::pair<int, int>, int> large;
  for (int v = 2; v < lgl->nvars; v++)
    for (int lit : {-v, v}) {
      const HTS* h = lglhts(lgl, lit);
      const int* w = lglhts2wchs(lgl, h);
      for (int i = 0; i < h->count; i += wchsize(w[i])) {
        int tag = w[i] & MASKCS, red = (w[i] & REDCS) ? 1 : 0;
        std::vector<int> key;
        if (tag == BINCS) key = {lit, w[i] >> 4};
        if (tag == TRNCS) key = {lit, w[i] >> 4, w[i + 1]};
        if (tag == LRGCS) {
          large[{red, w[i + 1]}]++;
          const int* lits = lglidx2lits(lgl, red, w[i + 1]);
          EXPECT_TRUE(lits[0] == lit || lits[1] == lit) << "large watch of " << lit;
          continue;
        }
        std::sort(key.begin(), key.end());
        key.push_back(red);
        seen[key]++;
      }
    }
  for (const auto& [key, count] : seen)
    EXPECT_EQ(count % ((int)key.size() - 1), 0) << ::testing::PrintToString(key);
  for (const auto& [key, count] : large) EXPECT_EQ(count, 2);
}

// After a pass: level 0, no marks, no seen literals, pass flags down.
inline void expect_clean(LGL* lgl) {
  EXPECT_EQ(lgl->level, 0);
  EXPECT_EQ(lgl->simp, 0);
  EXPECT_TRUE(lglmtstk(&lgl->seen));
  for (int v = 2; v < lgl->nvars; v++) EXPECT_EQ(lgl->avars[v].mark, 0) << v;
  expect_watches_match(lgl);
}

// A random formula of binary, ternary and a few large clauses over 2..n+1,
// added through the clause store. Some irredundant clauses also come as a
// redundant copy weakened by one literal (implied, so the models stay).
inline Formula add_random_formula(LGL* lgl, std::mt19937& rng, int n, int m) {
  Formula f;
  for (int i = 0; i < m; i++) {
    int r = (int)(rng() % 10);
    int len = r < 6 ? 2 : r < 9 ? 3 : 4 + (int)(rng() % 2);
    Clause c = random_clause(rng, n, len);
    add_clause(lgl, c);
    f.push_back(c);
    if (rng() % 3 == 0 && (int)c.size() < n) {
      Clause w = c;
      for (int lit : random_clause(rng, n, n))
        if (std::find(c.begin(), c.end(), lit) == c.end() &&
            std::find(c.begin(), c.end(), -lit) == c.end()) {
          w.push_back(lit);
          break;
        }
      add_clause(lgl, w, 1, 1 + (int)(rng() % 5));
    }
  }
  return f;
}

}  // namespace binpass_util

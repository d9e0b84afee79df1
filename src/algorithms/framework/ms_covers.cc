// Covers: the cover record's constructors and the steps on single covers.
#include "algorithms/framework/ms_covers.hh"

#include <algorithm>

using cgutil::sat_add;

namespace {

// Gives kMaxLINT for an empty list.
LINT min_weight(const IntVector& ws) {
  LINT m = kMaxLINT;
  for (LINT w : ws) m = std::min(m, w);
  return m;
}

}  // namespace

// Registers this cover as the owner of each literal in lit_cover, replacing any earlier owner, so
// the cover must keep its address (the unique_ptrs of CoverList keep it); weights beyond ls.size()
// are dropped.
Cover::Cover(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, Cover*>& lit_cover) {
  // One weight per literal is needed; a shorter list is a caller's error.
  if (ws.size() < ls.size()) tool_abort("internal error: cover with fewer weights than literals");
  lits = ls;
  weights.assign(ws.begin(), ws.begin() + static_cast<long>(ls.size()));
  for (LINT l : lits) lit_cover[static_cast<ULINT>(l)] = this;
  weight = common_weight(weights);
  ub = top();
}

Cover::Cover(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, Cover*>& lit_cover, bool min_flag,
             LINT prog_base, bool prog_geom)
    : Cover(ls, ws, lit_cover) {
  base = prog_base;
  geom = prog_geom;
  if (min_flag) lb = cv = start = min_weight(weights);
}

Cover::Cover(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, Cover*>& lit_cover, bool min_flag,
             LINT prog_base, bool prog_geom, LINT g)
    : Cover(ls, ws, lit_cover) {
  base = prog_base;
  geom = prog_geom;
  // Under a global bound the cover's own upper bound starts at 0 instead of top().
  if (g != -1) ub = 0;
  if (min_flag && !lits.empty()) lb = cv = start = min_weight(weights);
  else start = 1;
}

// Saturating sum starting at 1: weights 3 and 4 give 8, one above the largest cost 7.
LINT Cover::top() const {
  LINT t = 1;
  for (LINT w : weights) t = sat_add(t, w);
  return t;
}

LINT common_weight(const IntVector& ws) {
  if (ws.empty()) return -1;
  for (LINT w : ws) {
    if (w != ws[0]) return -1;
  }
  return ws[0];
}

// For each true relaxation literal, this scans its soft clause up to the literal's own variable.
// When no earlier literal is true the clause counts as falsified and its weight is added; for
// example, (x1 x2 r) with r true and x1, x2 false adds its weight.
LINT relaxed_cover_cost(const Cover& c, const IntVector& m, const IndexMap& index, const ClauseSet& soft) {
  LINT s = 0;
  for (ULINT j = 0; j < c.lits.size(); ++j) {
    const LINT r = c.lits[j];
    if (cgutil::lit_value(m, r) <= 0) continue;
    auto it = index.find(static_cast<ULINT>(r));
    if (it == index.end() || it->second >= soft.size()) continue;
    const ULINT v = static_cast<ULINT>(r < 0 ? -r : r);
    bool sat = false;
    for (LINT l : soft[it->second]) {
      if (static_cast<ULINT>(l < 0 ? -l : l) == v) break;
      if (cgutil::lit_value(m, l) > 0) {
        sat = true;
        break;
      }
    }
    if (!sat) s = sat_add(s, j < c.weights.size() ? c.weights[j] : 0);
  }
  return s;
}

// field names which bound is summed, e.g. &Cover::ub.
LINT cover_sum(const CoverList& covers, LINT Cover::*field) {
  LINT s = 0;
  for (const auto& c : covers) s = sat_add(s, (*c).*field);
  return s;
}

ULINT cover_cores(const CoverList& covers) {
  ULINT n = 0;
  for (const auto& c : covers) n += c->ncores;
  return n;
}

void append_to_cover(Cover& c, const IntVector& lits, const IntVector& ws,
                     std::unordered_map<ULINT, Cover*>& lit_cover) {
  for (ULINT j = 0; j < lits.size(); ++j) {
    c.lits.push_back(lits[j]);
    c.weights.push_back(j < ws.size() ? ws[j] : 0);
    lit_cover[static_cast<ULINT>(lits[j])] = &c;
  }
  c.weight = common_weight(c.weights);
}

// After this, d's literals are mapped to c in lit_cover, so merge_touched can destroy d.
void absorb_cover(Cover& c, const Cover& d, std::unordered_map<ULINT, Cover*>& lit_cover) {
  c.ncores += d.ncores;
  append_to_cover(c, d.lits, d.weights, lit_cover);
  c.ub = sat_add(c.ub, d.ub);
}

void drop_hardened(Cover& c) {
  IntVector ls, ws;
  for (ULINT j = 0; j < c.lits.size(); ++j) {
    if (c.hardened.count(c.lits[j]) != 0) continue;
    ls.push_back(c.lits[j]);
    ws.push_back(j < c.weights.size() ? c.weights[j] : 0);
  }
  c.lits = std::move(ls);
  c.weights = std::move(ws);
  c.hardened.clear();
}

#pragma once
// Helpers of the dense-mode and elimination tests of the Lingeling engine:
// internal literals of external ones, direct clause adds, watch-list scans
// and the recount that every dense-mode state must match.
#include <gtest/gtest.h>

#include <vector>

#include "engines/lingeling/lglib_internal.hh"

namespace elim_support {

using namespace LingelingALA;

inline int I(LGL* lgl, int elit) { return lglimport(lgl, elit); }

// Assigns lit as a top-level unit.
inline void unit(LGL* lgl, int lit) { lglassign(lgl, lit, (int)((unsigned)lit << 4) | UNITCS, 0); }

// Adds the clause of internal literals (redundant with red non-zero).
inline int addcls(LGL* lgl, const std::vector<int>& lits, int red = 0) {
  lgl->clause.top = lgl->clause.start;
  for (int lit : lits) lglpushstk(lgl, &lgl->clause, lit);
  lglpushstk(lgl, &lgl->clause, 0);
  int res = lgladdcls(lgl, red ? REDCS : 0, red ? 2 : 0, 0);
  lgl->clause.top = lgl->clause.start;
  return res;
}

// Calls fn(entry) for every entry of lit's watch list.
template <typename Fn>
void forwchs(LGL* lgl, int lit, Fn fn) {
  HTS* hts = lglhts(lgl, lit);
  for (int i = 0; i < hts->count;) {
    const int* w = lglhts2wchs(lgl, hts) + i;
    fn(w);
    i += (*w & MASKCS) == TRNCS || (*w & MASKCS) == LRGCS ? 2 : 1;
  }
}

inline int count_tag(LGL* lgl, int lit, int tag, int red) {
  int res = 0;
  forwchs(lgl, lit, [&](const int* w) { res += (*w & MASKCS) == tag && (*w & REDCS) == red; });
  return res;
}

inline int count_all_tag(LGL* lgl, int tag, int red) {
  int res = 0;
  for (int idx = 2; idx < lgl->nvars; idx++) res += count_tag(lgl, idx, tag, red) + count_tag(lgl, -idx, tag, red);
  return res;
}

// Dense mode: every count equals the irredundant clauses in the lists, and
// every occurrence entry names a live clause holding its literal.
inline void expect_dense_consistent(LGL* lgl, const char* where) {
  ASSERT_TRUE(lgl->evars != nullptr) << where;
  for (int idx = 2; idx < lgl->nvars; idx++)
    for (int lit : {idx, -idx}) {
      int count = 0;
      forwchs(lgl, lit, [&](const int* w) {
        int tag = *w & MASKCS;
        if (*w & REDCS) return;
        if (tag == BINCS || tag == TRNCS) count++;
        if (tag != OCCS) return;
        count++;
        const int* c = lglidx2lits(lgl, 0, *w >> 4);
        bool found = false;
        for (const int* p = c; *p && *p != REMOVED; p++) found |= *p == lit;
        EXPECT_TRUE(found) << where << ": dead occurrence entry of " << lit;
      });
      EXPECT_EQ(lglocc(lgl, lit), count) << where << ": occurrences of " << lit;
    }
}

}  // namespace elim_support

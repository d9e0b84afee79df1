// Cardinality detection: at-most-one constraints found among the binary
// clauses (literals pairwise excluded) are counted and reported; the formula
// is left as it is.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

int lglcard(LGL* lgl) {
  lglstart(lgl, &lgl->times->card);
  const int nvars = lgl->nvars;
  // Per literal: 0 when in no constraint, else the start of its constraint.
  ScopedArr<int> in(lgl, 2 * (size_t)(nvars > 0 ? nvars : 0));
  auto slot = [&](int lit) -> int& { return in[(size_t)lglulit(lit)]; };
  Stk cards{};
  lglpushstk(lgl, &cards, 0);
  int count = 0;
  int64_t sizes = 0;
  for (int idx = 2; idx < nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      const int c = sign * idx;
      if (slot(c)) continue;
      const int p = lglcntstk(&cards);
      lglpushstk(lgl, &cards, c);
      slot(c) = p;
      HTS* hts = lglhts(lgl, -c);
      for (int i = 0; i < hts->count; i += lglwchsize(lglhts2wchs(lgl, hts)[i])) {
        const int wch = lglhts2wchs(lgl, hts)[i];
        if ((wch & MASKCS) != BINCS) continue;
        const int g = wch >> 4;
        if (slot(-g)) continue;
        bool excluded = true;
        for (int q = p + 1; excluded && q < lglcntstk(&cards); q++)
          excluded = lglhasbin(lgl, g, -cards.start[q]);
        if (!excluded) continue;
        slot(-g) = p;
        lglpushstk(lgl, &cards, -g);
      }
      const int size = lglcntstk(&cards) - p;
      if (size >= 3) {
        lglpushstk(lgl, &cards, 0);
        count++;
        sizes += size;
      } else {
        while (lglcntstk(&cards) > p) slot(*--cards.top) = 0;
      }
    }
  lglprt(lgl, 1, "[card] found %d at-most-one constraints of average size %.1f", count,
         count ? (double)sizes / count : 0.0);
  lglrelstk(lgl, &cards);
  lglstop(lgl);
  return !lgl->mt;
}

}  // namespace LingelingALA

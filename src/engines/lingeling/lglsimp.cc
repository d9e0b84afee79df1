// Inprocessing driver of the Lingeling engine: when a round is due, the round
// itself and the limits after it. The round runs no pass yet; passes go in
// files of their own, called from lglisimp.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>

namespace LingelingALA {

int lglsimplimhit(LGL* lgl) {
  if (!lgl->opts->inprocessing.val) return !lgl->simprounds;
  Stats* s = lgl->stats;
  if (s->confs < lgl->limits->simpconfs) return 0;
  s->simp.clim++;
  lglprt(lgl, 1, "[simplification-%d] limit hit at %lld conflicts", lgl->simprounds + 1,
         (long long)s->confs);
  if (lgl->limits->simppen > 0)
    lglprt(lgl, 1, "[simplification-%d] simplification penalty of %d", lgl->simprounds + 1,
           lgl->limits->simppen);
  else
    lglprt(lgl, 1, "[simplification-%d] no simplification penalty", lgl->simprounds + 1);
  return 1;
}

void lglupdprepint(LGL* lgl, int percent) {
  Limits* lim = lgl->limits;
  const int round = lgl->simprounds;
  if (percent > 100) {
    lglprt(lgl, 1, "[simplification-%d] no increase of limit increments", round);
  } else {
    int a = percent / 2 + 1;
    if (percent < 2)
      lglprt(lgl, 1, "[simplification-%d] no reduction of limit increments", round);
    else
      lglprt(lgl, 1, "[simplification-%d] limit increments divided by %d", round, a);
    if (lgl->opts->simplify.val) {
      int64_t inc = lgl->opts->cintinc.val / a;
      lim->cinc += inc;
      lglprt(lgl, 1, "[simplification-%d] arithmetic increase of conflict limit interval by %lld",
             round, (long long)inc);
    } else {
      lglprt(lgl, 1, "[simplification-%d] limit does not change", round);
    }
  }
  lim->simpconfs = lgl->stats->confs + lim->cinc;
  int64_t c = lgl->addedlits;
  lim->irr = std::max((c * (lgl->opts->irrlim.val + 100) + 99) / 100, c + 1);
  lglprt(lgl, 2, "[irrlim] %lld", (long long)lim->irr);
  lglprt(lgl, 1, "[simplification-%d] new irredundant limit %lld", round, (long long)lim->irr);
  lglprt(lgl, 1, "[simplification-%d] new conflict limit %lld", round,
         (long long)lim->simpconfs);
  lim->prgss = lgl->stats->prgss;
  if (lim->simppen > 0) {
    lim->simppen--;
    lglprt(lgl, 1, "[simplification-%d] simplification penalty reduced to %d", round,
           lim->simppen);
  }
}

// The inprocessing round; no pass is run yet, so the formula stays as it is.
// Returns 0 exactly when the formula is inconsistent.
int lglisimp(LGL* lgl) { return !lgl->mt; }

// One inprocessing round with its removal message; the percentage of removed
// variables is returned through 'percent'.
int lglsimpround(LGL* lgl, int* percent) {
  int before = lglnvars(lgl);
  lgl->simprounds++;
  lgl->stats->simp.count++;
  lglstart(lgl, &lgl->times->inprocessing);
  int res = lglisimp(lgl);
  lglstop(lgl);
  int removed = before - lglnvars(lgl);
  *percent = before && removed > 0 ? (int)((int64_t)removed * 100 / before) : 0;
  lglprt(lgl, 1, "[simplification-%d] removed %d variables %d%%", lgl->simprounds, removed,
         *percent);
  return res;
}

}  // namespace LingelingALA

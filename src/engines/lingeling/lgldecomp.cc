// Equivalent-literal decomposition: the strongly connected components of the
// binary implication graph are merged into one representative literal each,
// equivalences are exchanged with other instances through the lock hooks,
// and the clauses are rewritten and the variables renumbered.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>

namespace LingelingALA {

// Follows the repr chain from lit to its end, multiplying by each slot's sign so a negative
// literal maps to the negation of its variable's representative, then walks the chain again and
// points every visited slot straight at that end. Example: repr[3] = -5, repr[5] = 7 and lit = -3
// give 5 and then 7, and afterwards repr[3] = -7 and repr[5] = 7. A zero slot ends a chain, so
// chains must be free of cycles.
int lglptrjmp(int* repr, int lit) {
  int res = lit, next;
  while ((next = repr[lglabs(res)])) res = lglsgn(res) * next;
  int tmp = lit;
  while ((next = repr[lglabs(tmp)])) {
    repr[lglabs(tmp)] = lglsgn(tmp) * res;
    tmp = lglsgn(tmp) * next;
  }
  return res;
}

namespace {

// Frozenness is read from the external variable that the internal literal's external literal maps
// to through the external equivalences, so a merged variable counts as kept when its
// representative is.
bool lglkeptvar(LGL* lgl, int ilit) {
  int evar = lglabs(lglerepr(lgl, lgl->i2e[lglabs(ilit)]));
  const ExtVar* e = lgl->ext + evar;
  return e->frozen || e->tmpfrozen;
}

// Only an unassigned variable still of type FREEVAR may be merged, either as member or as
// representative.
bool lglfreeivar(LGL* lgl, int ilit) {
  return !lglval(lgl, ilit) && lglavar(lgl, ilit)->type == FREEVAR;
}

}  // namespace

// A variable merged earlier in the same decomposition (the component of the
// negated literals came first) is never chosen again: through its new
// external link it would count as frozen like its representative, the tie
// would pick another member and the two links would form a cycle.
int lglcmprepr(LGL* lgl, int a, int b) {
  bool ea = lglavar(lgl, a)->type == EQUIVAR, eb = lglavar(lgl, b)->type == EQUIVAR;
  if (ea != eb) return ea ? 1 : -1;
  // A kept variable sorts before one that is not kept, so it survives as the representative.
  bool fa = lglkeptvar(lgl, a), fb = lglkeptvar(lgl, b);
  if (fa && !fb) return -1;
  if (fb && !fa) return 1;
  // Otherwise the smaller variable index wins, and for the same variable the negative literal:
  // comparing -4 with 4 gives -8.
  if (lglabs(a) != lglabs(b)) return lglabs(a) - lglabs(b);
  return a - b;
}

// Fixes the sign into the slot so that repr[idx] describes the positive literal: lit = -6 with
// repr = 3 stores -3.
void lglimerge(LGL* lgl, int lit, int repr) {
  int idx = lglabs(lit);
  lgl->avars[idx].type = EQUIVAR;
  lgl->repr[idx] = lglsgn(lit) * repr;
  Stats* s = lgl->stats;
  s->equiv.current++;
  s->equiv.sum++;
  s->dcps.equiv++;
  s->prgss++;
  s->irrprgss++;
  int x = lgl->i2e[idx];
  int r = lglsgn(lit) * repr;
  // er is r turned into an external literal, carrying r's sign.
  int er = lglsgn(r) * lgl->i2e[lglabs(r)];
  int ex = lglerepr(lgl, x);
  int eend = lglerepr(lgl, er);
  ExtVar* e = lgl->ext + lglabs(ex);
  e->equiv = 1;
  // The link is stored for the positive external variable, so a negative ex stores the negated
  // end.
  e->repr = ex < 0 ? -eend : eend;
  // Records x ≡ er as the two binary clauses (-x ∨ er) and (x ∨ -er), each preceded by a 0
  // separator.
  for (int l : {0, -x, er, 0, x, -er}) lglpushstk(lgl, &lgl->extend, l);
}

namespace {

constexpr unsigned BLOCKBITS = 0x1c;  // the two blocking-witness bits and 'eliminated'

// External variables flagged blocking or eliminated take no part in the exchange in either
// direction.
bool lglextgone(LGL* lgl, int elit) {
  const ExtVar* e = lgl->ext + lglabs(elit);
  return e->blocking || e->eliminated;
}

// The end of an external literal's chain in a shared equivalence array,
// every slot on the way pointed straight at it.
int lglsharedrepr(int* eqs, int elit) {
  int res = elit, next;
  while ((next = eqs[lglabs(res)]) && lglabs(next) != lglabs(res)) res = lglsgn(res) * next;
  int tmp = elit;
  while ((next = eqs[lglabs(tmp)]) && lglabs(next) != lglabs(tmp)) {
    eqs[lglabs(tmp)] = lglsgn(tmp) * res;
    tmp = lglsgn(tmp) * next;
  }
  return res;
}

}  // namespace

int lglsynceqs(LGL* lgl) {
  Cbs* cbs = lgl->cbs;
  // Succeeds at once when only the two reserved slots exist or no lock callback is installed.
  if (lgl->nvars <= 2 || !cbs || !cbs->eqs.lock.fun) return 1;
  (void)BLOCKBITS;
  // The shared array is indexed by external variable and stays locked until the unlock callback,
  // which also receives the counts.
  int* eqs = cbs->eqs.lock.fun(cbs->eqs.lock.state);
  int imported = 0, exported = 0, reprsize = lgl->nvars;
  bool inconsistent = false;
  for (int i = 1; i <= lgl->maxext && !inconsistent; i++) {
    if (lglextgone(lgl, i)) continue;
    int c = lglsharedrepr(eqs, i);
    if (c == i || lglextgone(lgl, c)) continue;
    // Both ends are compared by their local external representatives: equal means already known,
    // and opposite means the shared fact contradicts a local one, so the formula is unsatisfiable.
    int o = lglerepr(lgl, i), b = lglerepr(lgl, c);
    if (lglextgone(lgl, o) || lglextgone(lgl, b) || b == o) continue;
    if (b == -o) {
      inconsistent = true;
      break;
    }
    // Importing may add internal variables, so repr is grown to nvars to stay indexable by every
    // one of them, with reprsize holding its current length.
    int a = lglimport(lgl, i), d = lglimport(lgl, c);
    if (lgl->nvars > reprsize) {
      lgl->repr = (int*)lglrsz(lgl, lgl->repr, (size_t)reprsize * sizeof(int),
                               (size_t)lgl->nvars * sizeof(int));
      reprsize = lgl->nvars;
    }
    if (a == d) continue;
    if (a == -d) {
      inconsistent = true;
      break;
    }
    // Magnitudes 0 and 1 are the reserved slots and are never merged.
    if (lglabs(a) <= 1 || lglabs(d) <= 1) continue;
    int ra = lglptrjmp(lgl->repr, a), rd = lglptrjmp(lgl->repr, d);
    if (ra == -rd) {
      inconsistent = true;
      break;
    }
    if (ra == rd || lglabs(ra) <= 1 || lglabs(rd) <= 1) continue;
    // Only two still-free internal representatives are merged, and lglcmprepr decides which of
    // them survives.
    if (!lglfreeivar(lgl, ra) || !lglfreeivar(lgl, rd)) continue;
    if (lglcmprepr(lgl, ra, rd) < 0)
      lglimerge(lgl, rd, ra);
    else
      lglimerge(lgl, ra, rd);
    imported++;
  }
  if (!inconsistent)
    for (int j = 1; j <= lgl->maxext; j++) {
      int m = lglerepr(lgl, j);
      if (m == j) continue;
      int l = lglsharedrepr(eqs, j), g = lglsharedrepr(eqs, m);
      if (l == g) continue;
      eqs[lglabs(l)] = lglsgn(l) * g;
      exported++;
    }
  if (cbs->eqs.unlock.fun) cbs->eqs.unlock.fun(cbs->eqs.unlock.state, imported, exported);
  // The array is unlocked before the result is set, so both outcomes release the lock.
  if (inconsistent) lgl->mt = 1;
  lglprt(lgl, 2, "[synceqs] imported %d, exported %d equivalences", imported, exported);
  return !lgl->mt;
}

namespace {

// The depth-first search over the binary implication graph; merges every
// component into its best member. Returns false on a contradiction.
bool lgltarjan(LGL* lgl) {
  const int n = lgl->nvars;
  // Two slots per variable, indexed by lglulit; a zero dfsi entry marks a literal the search has
  // not entered.
  int* dfsi = (int*)lglnew(lgl, 2 * (size_t)n * sizeof(int));
  int* mindfsi = (int*)lglnew(lgl, 2 * (size_t)n * sizeof(int));
  Stk work{}, comp{};
  int dfs = 0;
  bool ok = true;
  for (int idx = 2; idx < n && ok; idx++)
    for (int sign = -1; sign <= 1 && ok; sign += 2) {
      int start = sign * idx;
      if (dfsi[lglulit(start)]) continue;
      // Iterative search: a nonzero entry on work is a literal to enter, and an entered literal
      // sits below a 0 marker, so it is popped again after its successors to settle its low link.
      lglpushstk(lgl, &work, start);
      while (!lglmtstk(&work) && ok) {
        int t = *--work.top;
        if (t) {
          if (dfsi[lglulit(t)]) continue;
          dfsi[lglulit(t)] = mindfsi[lglulit(t)] = ++dfs;
          lglpushstk(lgl, &comp, t);
          lglpushstk(lgl, &work, t);
          lglpushstk(lgl, &work, 0);
          // The watches of -t hold binary clauses (-t ∨ o), that is t implies o, so each o is a
          // successor of t.
          HTS* hts = lglhts(lgl, -t);
          const int* w = lglhts2wchs(lgl, hts);
          for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
            if ((w[i] & MASKCS) != BINCS) continue;
            int o = w[i] >> 4;
            if (!dfsi[lglulit(o)]) lglpushstk(lgl, &work, o);
          }
          continue;
        }
        // Low link of u is the minimum over its successors; a literal of a finished component has
        // INT_MAX there and cannot lower it.
        int u = *--work.top;
        int m = dfsi[lglulit(u)];
        HTS* hts = lglhts(lgl, -u);
        const int* w = lglhts2wchs(lgl, hts);
        for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
          if ((w[i] & MASKCS) != BINCS) continue;
          m = std::min(m, mindfsi[lglulit(w[i] >> 4)]);
        }
        // A smaller low link means u belongs to a component rooted below it on comp, so u stays
        // there.
        if (m != dfsi[lglulit(u)]) {
          mindfsi[lglulit(u)] = m;
          continue;
        }
        // u is a root: its component is everything from u to the top of comp.
        int* p = comp.top;
        while (*--p != u) {}
        int r = u;
        for (int* q = p + 1; q < comp.top; q++)
          if (lglcmprepr(lgl, *q, r) < 0) r = *q;
        for (int* q = p; q < comp.top && ok; q++) {
          int j = *q;
          mindfsi[lglulit(j)] = INT_MAX;
          if (j == r) continue;
          // A component holding a literal and its negation makes the formula unsatisfiable.
          if (j == -r) {
            ok = false;
            break;
          }
          // A slot already pointing at r with the right sign is kept; any other earlier entry ends
          // the search with failure.
          int entry = lgl->repr[lglabs(j)];
          if (entry == lglsgn(j) * r) continue;
          if (entry) {
            ok = false;
            break;
          }
          if (lglfreeivar(lgl, j)) lglimerge(lgl, j, r);
        }
        // Pops the finished component off comp.
        comp.top = p;
      }
    }
  lglrelstk(lgl, &work);
  lglrelstk(lgl, &comp);
  lgldel(lgl, dfsi, 2 * (size_t)n * sizeof(int));
  lgldel(lgl, mindfsi, 2 * (size_t)n * sizeof(int));
  return ok;
}

}  // namespace

int lgldecomp(LGL* lgl) {
  lglstart(lgl, &lgl->times->decomp);
  Stats* s = lgl->stats;
  s->dcps.count++;
  lgl->simp++;
  lgl->decomposing = 1;
  const int before = lglnvars(lgl);
  // The graph is built at decision level 0, after garbage collection, unit syncing and
  // propagation.
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  lglgc(lgl);
  int res = 0;
  if (!lgl->mt && lglsyncunits(lgl)) {
    if (lglbcp(lgl)) {
      lglgc(lgl);
      res = !lgl->mt;
    } else {
      lgl->mt = 1;
    }
  }
  if (res && lgl->nvars > 2) {
    if (!lgl->frozen) lglfreezer(lgl);
    // One slot per variable; a zero slot means the variable is its own representative.
    lgl->repr = (int*)lglnew(lgl, (size_t)lgl->nvars * sizeof(int));
    if (!lgltarjan(lgl)) {
      lgl->mt = 1;
      res = 0;
    } else if (lglsynceqs(lgl)) {
      lgldcpdis(lgl);
      lgldcpcln(lgl);
      lgldcpcon(lgl);
      lglcompact(lgl);
      lglmap(lgl);
      if (!lgl->mt) {
        if (lglbcp(lgl)) {
          lglcount(lgl);
          lglgc(lgl);
          res = !lgl->mt;
        } else {
          lgl->mt = 1;
          res = 0;
        }
      } else {
        res = 0;
      }
    } else {
      res = 0;
    }
    if (lgl->repr) {
      lgldel(lgl, lgl->repr, (size_t)lgl->nvars * sizeof(int));
      lgl->repr = nullptr;
    }
  }
  lgl->simp--;
  lgl->decomposing = 0;
  // Reported at verbosity 1 when variables were removed outside probing, otherwise at 2.
  lglrep(lgl, lglnvars(lgl) < before && !lgl->probing ? 1 : 2, 'd');
  lglstop(lgl);
  return res;
}

}  // namespace LingelingALA

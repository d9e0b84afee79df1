// Second instances of the Lingeling engine: deep copies (lglclone), the
// checking clone that shadows every interface call, copying a model back
// (lglunclone), and forking a simplified child with joining its result back.
#include "engines/lingeling/lglib_private.hh"

#include <algorithm>
#include <cstring>

namespace LingelingALA {

/*------------------------------------------------------------------------*/
// Deep copies.

namespace {

// A copy of n bytes of 'from' allocated in 'to' (null for a null block).
template <typename T>
T* lglcopyblock(LGL* to, const T* from, size_t count) {
  // count is in elements of T; the block holds count * sizeof(T) bytes from the allocator of 'to'.
  if (!from || !count) return nullptr;
  T* res = (T*)lglnew(to, count * sizeof(T));
  memcpy((void*)res, (const void*)from, count * sizeof(T));
  return res;
}

// A stack of the same capacity and fill.
Stk lglcopystk(LGL* to, const Stk* from) {
  Stk res{nullptr, nullptr, nullptr};
  // Capacity and fill are both kept, so the copy can grow like the original; a zero capacity gives
  // an all-null stack.
  size_t size = (size_t)lglszstk(from), count = (size_t)lglcntstk(from);
  if (!size) return res;
  res.start = (int*)lglnew(to, size * sizeof(int));
  if (count) memcpy(res.start, from->start, count * sizeof(int));
  res.top = res.start + count;
  res.end = res.start + size;
  return res;
}

// Rebuilds the decision-queue lines (live, merged and free chains) of 'from'
// in 'to', pointer by pointer.
void lglcopyqueue(LGL* to, const LGL* from) {
  // Every line of the three chains with its copy, sorted by the line's address.
  struct Image {
    const QLine* line;
    QLine* copy;
  };
  // A line may be reached from more than one chain, so every distinct address gets exactly one
  // copy.
  const QLine* chains[] = {from->qbottom, from->qmerged, from->qfree};
  ScopedArr<Image> map(to);
  for (const QLine* first : chains)
    for (const QLine* l = first; l; l = l->higher) map.push({l, nullptr});
  auto before = [](const Image& a, const Image& b) { return a.line < b.line; };
  // Sorting by address and dropping duplicates lets find() look lines up by binary search.
  std::sort(map.begin(), map.end(), before);
  map.resize((size_t)(std::unique(map.begin(), map.end(),
                                  [](const Image& a, const Image& b) { return a.line == b.line; }) -
                      map.begin()));
  auto find = [&](const QLine* l) -> Image* {
    Image* it = std::lower_bound(map.begin(), map.end(), Image{l, nullptr}, before);
    return it != map.end() && it->line == l ? it : nullptr;
  };
  for (const QLine* first : chains)
    for (const QLine* l = first; l; l = l->higher) {
      Image* it = find(l);
      // Copies are allocated in 'to' before any pointer is translated, so image() never meets a
      // line without one.
      if (!it->copy) it->copy = (QLine*)lglnew(to, sizeof(QLine));
    }
  auto image = [&](const QLine* l) -> QLine* {
    if (!l) return nullptr;
    Image* it = find(l);
    if (!it) lglcover(to, __func__, __LINE__, "queue line without representative");
    return it->copy;
  };
  // Each copy takes all fields of its line; its three links are then redirected to the
  // corresponding copies.
  for (const Image& m : map) {
    QLine* copy = m.copy;
    *copy = *m.line;
    copy->higher = image(m.line->higher);
    copy->lower = image(m.line->lower);
    copy->merged = image(m.line->merged);
  }
  to->qtop = image(from->qtop);
  to->qbottom = image(from->qbottom);
  to->qsearch = image(from->qsearch);
  to->qmerged = image(from->qmerged);
  to->qfree = image(from->qfree);
  if (from->qtop && !from->qbottom) lglcover(to, __func__, __LINE__, "queue line without tail");
  // lglclone copied qvars before calling this, so their line pointers still point into 'from' and
  // are translated here.
  for (int v = 0; v < from->szvars && to->qvars; v++)
    to->qvars[v].line = from->qvars[v].line ? image(from->qvars[v].line) : nullptr;
}

}  // namespace

LGL* lglclone(LGL* lgl) {
  if (!lgl) return nullptr;
  lglcompact(lgl);
  Mem* m = lgl->mem;
  LGL* res = lglnewlgl(m->state, m->alloc, m->realloc, m->dealloc);
  // The new instance's own memory, option and statistics blocks are saved before the shallow copy
  // overwrites these pointers.
  Mem* mem = res->mem;
  Opts* opts = res->opts;
  Stats* stats = res->stats;
  *res = *lgl;
  res->mem = mem;
  res->opts = opts;
  res->stats = stats;
  // Every pointer below is replaced by the copy's own block.
  res->clone = nullptr;
  res->apitrace = nullptr;
  res->apitracegz = nullptr;
  res->closeapitrace = 0;
  res->apitracefailed = 0;
  // Byte counters describe the new instance's own allocations and survive the statistics copy;
  // only the maximum comes from the source.
  auto bytes = stats->bytes;
  *stats = *lgl->stats;
  stats->bytes = bytes;
  stats->bytes.max = lgl->stats->bytes.max;
  *opts = *lgl->opts;
  // The prefix is copied together with its terminating zero.
  res->prefix = lglcopyblock(res, lgl->prefix, strlen(lgl->prefix) + 1);
  res->cbs = nullptr;
  // Of the callbacks, only the abort handler and the time function carry over, and a block is made
  // only when one of them is set.
  if (lgl->cbs && (lgl->cbs->onabort.fun || lgl->cbs->getime)) {
    res->cbs = (Cbs*)lglnew(res, sizeof(Cbs));
    if (lgl->cbs->onabort.fun) res->cbs->onabort = lgl->cbs->onabort;
    res->cbs->getime = lgl->cbs->getime;
  }
  res->limits = lglcopyblock(res, lgl->limits, 1);
  res->times = lglcopyblock(res, lgl->times, 1);
  res->timers = lglcopyblock(res, lgl->timers, 1);
  res->lkhd = lglcopyblock(res, lgl->lkhd, 1);
  res->ext = lglcopyblock(res, lgl->ext, (size_t)lgl->szext);
  // Per-variable arrays have szvars entries; doms and jwh have two per variable, one for each
  // sign.
  const size_t n = (size_t)lgl->szvars;
  res->i2e = lglcopyblock(res, lgl->i2e, n);
  res->doms = lglcopyblock(res, lgl->doms, 2 * n);
  res->dvars = lglcopyblock(res, lgl->dvars, n);
  res->avars = lglcopyblock(res, lgl->avars, n);
  res->vals = lglcopyblock(res, lgl->vals, n);
  res->jwh = lglcopyblock(res, lgl->jwh, 2 * n);
  res->tds = lglcopyblock(res, lgl->tds, (size_t)lgl->sztds);
  res->qvars = lglcopyblock(res, lgl->qvars, n);
  lglcopyqueue(res, lgl);
  // Redundant clauses live in one stack per glue, from 0 to MAXGLUE inclusive.
  res->red = (Stk*)lglnew(res, (MAXGLUE + 1) * sizeof(Stk));
  for (int glue = 0; glue <= MAXGLUE; glue++) res->red[glue] = lglcopystk(res, lgl->red + glue);
  // The watch structure is copied bytewise and then gets its own copy of the watch arena.
  res->wchs = lglcopyblock(res, lgl->wchs, 1);
  res->wchs->stk = lglcopystk(res, &lgl->wchs->stk);
  // Every stack named here is deep-copied through a member pointer.
  for (Stk LGL::*s : {&LGL::irr, &LGL::clause, &LGL::trail, &LGL::seen, &LGL::levels,
                      &LGL::poisoned, &LGL::control, &LGL::eclause, &LGL::eassume, &LGL::assume,
                      &LGL::extend, &LGL::cassume, &LGL::acopy, &LGL::minstk, &LGL::pending, &LGL::castk})
    res->*s = lglcopystk(res, &(lgl->*s));
  return res;
}

void lglchkcloneres(LGL* lgl, const char* fun, int cloneres, int res) {
  // Any mismatch between the checking clone and the instance is an API error naming both results.
  if (cloneres != res)
    lglapierr(lgl, fun, "%s (lgl->clone) = %d differs from %s (lgl) = %d", fun, cloneres, fun, res);
}

void lglchkcloneres(LGL* lgl, const char* fun, int arg, int cloneres, int res) {
  if (cloneres != res)
    lglapierr(lgl, fun, "%s (lgl->clone, %d) = %d differs from %s (lgl, %d) = %d", fun, arg,
              cloneres, fun, arg, res);
}

LGL* lglchkclone(LGL* lgl) {
  REQINIT();
  TRAPI("chkclone");
  // An earlier checking clone is released first. The new one shadows the calls that forward to
  // lgl->clone, such as lglsetphase.
  if (lgl->clone) lglrelease(lgl->clone);
  lgl->clone = nullptr;
  lgl->clone = lglclone(lgl);
  return lgl->clone;
}

int lglunclone(LGL* to, LGL* from) {
  if (!to) lglapierr(nullptr, "lglunclone", "uninitialized manager");
  if (!from) lglapierr(to, "lglunclone", "uninitialized 'from' solver");
  // Results follow the usual codes: 20 unsatisfiable, 10 satisfiable, 0 unknown.
  if (to->mt) return 20;
  // A refuted 'from' is not copied; after lglnegass, 'to' settles the result with its own search
  // using limits -1, -1.
  if (from->mt || from->state == UNSATISFIED) {
    lglnegass(to);
    Lim lim = {-1, -1};
    return lglisat(to, &lim, 0);
  }
  // A 'from' without an assignment leaves 'to' unknown.
  if (from->state != SATISFIED && from->state != EXTENDED) {
    lglresetifdone(to);
    to->state = UNKNOWN;
    return 0;
  }
  if (to->maxext != from->maxext)
    lglapierr(to, "lglclass", "can not clone assignments for different sets of variables");
  // A satisfied 'from' is extended first so that its external values are complete.
  if (from->state != EXTENDED) lglextend(from);
  lglresetifdone(to);
  // Values are cleared first, so variables that 'to' never imported stay 0.
  for (int idx = 1; idx <= to->maxext; idx++) to->ext[idx].val = 0;
  int cloned = 0, changed = 0;
  for (int idx = 1; idx <= to->maxext; idx++) {
    ExtVar* e = to->ext + idx;
    // Only variables imported by 'to' are copied, and each must be imported by 'from' too.
    if (!e->imported) continue;
    const ExtVar* f = from->ext + idx;
    if (!f->imported)
      lglapierr(to, "lglclass", "can not clone assignment of literal imported only by 'to'");
    e->val = f->val;
    cloned++;
  }
  // changed counts variables whose earlier nonzero value differs from the new one; oldval then
  // holds the new value.
  for (int idx = 1; idx <= to->maxext; idx++) {
    ExtVar* e = to->ext + idx;
    if (e->oldval && e->oldval != e->val) changed++;
    e->oldval = e->val;
  }
  to->changed = changed;
  lglprt(to, 1, "[class] cloned %d assignments (%d changed)", cloned, changed);
  to->state = EXTENDED;
  return 10;
}

/*------------------------------------------------------------------------*/
// Forking and joining.

namespace {

// With i2e[5] = 12, for example, the internal literal -5 exports to -12.
int lglexport(LGL* lgl, int ilit) { return lglsgn(ilit) * lgl->i2e[lglabs(ilit)]; }

// Adds the external literals of 'lits' to 'lgl' as a redundant clause of glue
// 0 (units are assigned at level 0, the instance must be there).
void lgladdredext(LGL* lgl, const int* lits, int n) {
  // Uses the instance's own clause buffer, which starts out cleared and is left empty.
  lgl->clause.top = lgl->clause.start;
  for (int i = 0; i < n; i++) lglpushstk(lgl, &lgl->clause, lglimport(lgl, lits[i]));
  lglpushstk(lgl, &lgl->clause, 0);
  // The clause is stored only when lglsimpcls returns zero.
  if (!lglsimpcls(lgl)) lgladdcls(lgl, REDCS, 0, 0);
  lgl->clause.top = lgl->clause.start;
}

// Propagation and collection before copying a formula; false when the
// instance is (or becomes) inconsistent.
bool lglforkprep(LGL* lgl) {
  if (lgl->mt) return false;
  // Consistency is decided by propagation at level 0; lglgc runs only on a consistent instance,
  // and the level is checked again after it.
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  if (!lglbcp(lgl)) {
    lgl->mt = 1;
    return false;
  }
  lglgc(lgl);
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  return !lgl->mt;
}

// The watched binary and ternary clauses of the given redundancy, each once,
// in external literals (for redundant ones only of unassigned variables).
template <typename Fun>
void lglforksmall(LGL* lgl, bool red, Fun fun) {
  int lits[3];
  // Variables start at index 2; literals of absolute value 1 are constants.
  for (int idx = 2; idx < lgl->nvars; idx++) {
    // Redundant clauses are taken only from unassigned variables; irredundant ones are taken from
    // all.
    if (red && lgl->vals[idx]) continue;
    for (int sign = -1; sign <= 1; sign += 2) {
      int lit = sign * idx;
      HTS* hts = lglhts(lgl, lit);
      const int* w = lglhts2wchs(lgl, hts);
      for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
        int tag = w[i] & MASKCS;
        if ((tag != BINCS && tag != TRNCS) || ((w[i] & REDCS) != 0) != red) continue;
        int other = w[i] >> 4, other2 = tag == TRNCS ? w[i + 1] : 0;
        // Binary and ternary clauses are watched from every literal, so each is emitted once, from
        // its literal of smallest variable index.
        if (lglabs(other) < idx || (other2 && lglabs(other2) < idx)) continue;
        lits[0] = lglexport(lgl, lit);
        lits[1] = lglexport(lgl, other);
        if (other2) lits[2] = lglexport(lgl, other2);
        fun(lits, other2 ? 3 : 2);
      }
    }
  }
}

LGL* lglforkaux(LGL* parent, int brute, int copyeqs, const char* fun) {
  if (!parent) lglapierr(nullptr, fun, "uninitialized manager");
  // Only one child may exist until lgljoin or lglresetforked clears the flag.
  if (parent->forked) lglapierr(parent, "lglforkaux", "can not fork twice yet");
  LGL* lgl = parent;
  lglstart(lgl, &lgl->times->all);
  if (lgl->opts->verbose.val > 0) lglrep(lgl, 1, 'f');
  bool consistent = lglforkprep(lgl);
  Mem* m = lgl->mem;
  // The child uses the parent's allocator but has its own state.
  LGL* child = lglminit(m->state, m->alloc, m->realloc, m->dealloc);
  // Options whose value differs from the child's are copied, except clim.
  for (Opt* o = &lgl->opts->beforefirst + 1; o < &lgl->opts->afterlast; o++) {
    if (!strcmp(o->lng, "clim")) continue;
    const Opt* c = lglfindopt(child, o->lng);
    if (c && c->val != o->val) lglsetopt(child, o->lng, o->val);
  }
  ScopedStk buf(lgl);  // one redundant clause in external literals
  // An inconsistent parent hands the child the empty clause.
  if (!consistent) {
    lgleadd(child, 0);
  } else {
    lglforksmall(lgl, false, [&](const int* lits, int n) {
      for (int i = 0; i < n; i++) lgleadd(child, lits[i]);
      lgleadd(child, 0);
    });
    // open counts the literals of the clause being added. Header words are skipped, and a zero is
    // passed on only after at least one literal.
    int open = 0;
    for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
      if (*p >= HEADER || (!*p && !open)) continue;
      lgleadd(child, *p ? lglexport(lgl, *p) : 0);
      open = *p ? open + 1 : 0;
    }
    // The parent is collected again; if that made it inconsistent, the child also gets the empty
    // clause.
    if (!child->mt) {
      lglgc(lgl);
      if (lgl->level > 0) lglbacktrack(lgl, 0);
      if (lgl->mt) lgleadd(child, 0);
    }
    if (!child->mt) {
      // Redundant clauses become glue-0 redundant clauses of the child: small ones from the
      // watches, large ones from the glue stacks 0 to MAXGLUE-1.
      lglforksmall(lgl, true, [&](const int* lits, int n) { lgladdredext(child, lits, n); });
      for (int glue = 0; glue < MAXGLUE; glue++) {
        const Stk* stk = &lgl->red[glue];
        for (const int* p = stk->start; p < stk->top; p++) {
          // A large clause starts at its header word, and its literals run to the next zero.
          if (*p < HEADER || *p == REMOVED) continue;
          buf.top = buf.start;
          for (p++; p < stk->top && *p; p++) lglpushstk(lgl, &buf, lglexport(lgl, *p));
          lgladdredext(child, buf.start, lglcntstk(&buf));
        }
      }
    }
  }
  if (copyeqs) {
    for (int idx = 1; idx <= lgl->maxext; idx++) {
      int repr = lglerepr(lgl, idx);
      // The child's external table doubles until idx fits, e.g. size 4 with idx 9 gives 16; an
      // empty table starts at 2.
      if (idx >= child->szext) {
        int64_t old = child->szext, sz = old ? 2 * old : 2;
        while (sz <= idx) sz *= 2;
        child->ext = (ExtVar*)lglrsz(child, child->ext, (size_t)old * sizeof(ExtVar),
                                     (size_t)sz * sizeof(ExtVar));
        child->szext = sz;
      }
      // Raising maxext also clears the child's frozen flag.
      if (idx > child->maxext) {
        child->maxext = idx;
        child->frozen = 0;
      }
      ExtVar* e = child->ext + idx;
      if (repr == idx) {
        // An own representative gets only a constant link: any other internal
        // literal of the parent means nothing in the child, which imports the
        // variable on its first use.
        int link = lgl->ext[idx].repr;
        if (lgl->ext[idx].imported && lglabs(link) <= 1 && link && !e->imported) {
          e->imported = 1;
          e->repr = link;
        }
      } else if (!e->imported || e->equiv) {
        e->imported = 1;
        e->equiv = 1;
        e->repr = repr;
      }
    }
  }
  // Brute mode needs assumptions in the parent. In that mode each assumption becomes a unit clause
  // of the child instead of an assumption, and acopy keeps all of them for lgljoin.
  child->brute = !lglmtstk(&lgl->assume) && brute;
  for (const int* p = lgl->eassume.start; p < lgl->eassume.top; p++) {
    lglpushstk(child, &child->acopy, *p);
    if (!child->brute)
      lgleassume(child, *p);
    else
      lgladdredext(child, p, 1);
  }
  lgl->forked = 1;
  lglstop(lgl);
  return child;
}

// Units and equivalences the child found at level 0 become clauses of the
// parent.
void lglforkimport(LGL* parent, LGL* child) {
  // The child is propagated at level 0 first; only variables that both instances know are looked
  // at.
  lglforkprep(child);
  const int maxext = parent->maxext < child->maxext ? parent->maxext : child->maxext;
  for (int idx = 1; idx <= maxext && !child->mt; idx++) {
    int ilit = lglimport(child, idx);
    // Literals of absolute value 1 are constants and are their own value.
    int val = lglabs(ilit) == 1 ? ilit : lglfixedval(child, ilit);
    if (!val) continue;
    int unit = val > 0 ? idx : -idx;
    // Each fixed value becomes a unit of the parent, with the sign of the child's value.
    lgladdredext(parent, &unit, 1);
  }
  if (child->mt) return;
  lglforkprep(child);
  // An unfixed variable whose representative is neither itself nor a constant gives two binary
  // clauses; idx 4 with g -7 gives (-4 -7) and (4 7).
  for (int idx = 1; idx <= maxext && !child->mt; idx++) {
    int ilit = lglimport(child, idx);
    if (lglabs(ilit) == 1 || lglfixedval(child, ilit)) continue;
    int g = lglerepr(child, idx);
    if (g == idx || lglabs(g) <= 1) continue;
    int a[2] = {-idx, g}, b[2] = {idx, -g};
    lgladdredext(parent, a, 2);
    lgladdredext(parent, b, 2);
  }
}

// Assumes the child's copy of the assumptions in the parent again.
void lglforkreassume(LGL* parent, LGL* child) {
  for (const int* p = child->acopy.start; p < child->acopy.top; p++) lgleassume(parent, *p);
}

}  // namespace

LGL* lglfork(LGL* lgl, int copyeqs) { return lglforkaux(lgl, 0, copyeqs, "lglfork"); }

LGL* lglbrutefork(LGL* lgl, int copyeqs) { return lglforkaux(lgl, 1, copyeqs, "lglbrutefork"); }

int lgljoin(LGL* lgl, LGL* child) {
  REQINIT();
  ABORTIF(!lgl->forked, "expected forked state");
  if (!child) lglapierr(nullptr, "lglreqinit", "uninitialized manager");
  lglstart(lgl, &lgl->times->all);
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  int res;
  Lim lim = {-1, -1};
  const bool brute = child->brute;
  // If the child was refuted without assumptions, the parent is refuted too. Otherwise the negated
  // assumptions form one clause: all of them in brute mode, where they were units, else only the
  // failed ones.
  if (child->state == UNSATISFIED || child->state == FAILED) {
    if (lglmtstk(&child->acopy)) {
      lgl->mt = 1;
    } else {
      ScopedStk neg(lgl);
      for (const int* p = child->acopy.start; p < child->acopy.top; p++)
        if (brute || lglfailed(child, *p)) lglpushstk(lgl, &neg, -*p);
      lglresetifdone(lgl);
      lgladdredext(lgl, neg.start, lglcntstk(&neg));
      // Brute children skip the import, since their assumptions were clauses of the child.
      if (!brute && !child->mt) lglforkimport(lgl, child);
      // The assumptions are assumed in the parent again before its search.
      lglforkreassume(lgl, child);
    }
    lglrelease(child);
    res = lgl->mt ? 20 : lglisat(lgl, &lim, 0);
  } else {
    const int cstate = child->state;
    lglresetifdone(lgl);
    if (!brute && !child->mt) lglforkimport(lgl, child);
    lglforkreassume(lgl, child);
    // For a satisfied child, its values are replayed as decisions in the parent, one level each,
    // skipping constants and assigned variables, until a conflict.
    if (cstate == SATISFIED || cstate == EXTENDED) {
      bool ok = !lgl->mt && lglbcp(lgl);
      const int maxext = lgl->maxext < child->maxext ? lgl->maxext : child->maxext;
      for (int idx = 1; ok && idx <= maxext; idx++) {
        if (!child->ext[idx].imported) continue;
        int val = lglderef(child, idx);
        if (!val) continue;
        int ilit = lglimport(lgl, idx);
        if (lglabs(ilit) <= 1 || lglval(lgl, ilit)) continue;
        lgl->stats->decs.decisions++;
        lgliassume(lgl, val > 0 ? ilit : -ilit);
        ok = lglbcp(lgl);
      }
      // The replay only steers the search (through the saved phases); a
      // conflict it runs into is left to the search from level 0, and so are
      // assumptions, which the search decides below every other decision.
      if ((!ok || !lglmtstk(&lgl->assume)) && lgl->level > 0) lglbacktrack(lgl, 0);
      lglrelease(child);
      res = lgl->mt ? 20 : lglisat(lgl, &lim, 0);
    } else {
      // A child that is neither satisfied nor refuted gives 0 after the parent is propagated at
      // level 0.
      lglrelease(child);
      if (lgl->mt) {
        res = 20;
      } else if (lgl->level > 0) {
        lglbacktrack(lgl, 0);
        res = 0;
      } else if (!lglbcp(lgl)) {
        lgl->mt = 1;
        res = 20;
      } else {
        res = 0;
      }
    }
  }
  lgl->forked = 0;
  if (lgl->opts->verbose.val > 0) lglrep(lgl, 1, 'j');
  lglstop(lgl);
  return res;
}

void lglresetforked(LGL* lgl) {
  REQINIT();
  ABORTIF(!lgl->forked, "not forked");
  // Clears forked and brute without touching any child.
  lgl->forked = 0;
  lgl->brute = 0;
}

}  // namespace LingelingALA

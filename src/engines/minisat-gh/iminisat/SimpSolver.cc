#include "engines/minisat-gh/iminisat/SimpSolver.hh"

#include <cstdio>

namespace IMinisat {

SimpSolver::SimpSolver()
    : grow(opt_grow),
      clause_lim(opt_clause_lim),
      subsumption_lim(opt_subsumption_lim),
      simp_garbage_frac(opt_simp_garbage_frac),
      use_asymm(opt_use_asymm),
      use_rcheck(opt_use_rcheck),
      use_elim(opt_use_elim),
      occ_lists(ClauseDeleted(arena)),
      elim_heap(ElimLt(occ_count)) {
  vec<Lit> probe;
  probe.push(lit_Undef);
  arena.extra_word_always = true;
  unit_probe = arena.alloc(probe, false);
  purge_satisfied_originals = false;
}

SimpSolver::~SimpSolver() {}

Var SimpSolver::newVar(lbool upol, bool dvar) {
  Var v = Solver::newVar(upol, dvar);
  frozen.growTo(v + 1, 0);
  frozen[v] = 0;
  eliminated.growTo(v + 1, 0);
  eliminated[v] = 0;
  if (simp_enabled) {
    occ_count.growTo(2 * v + 2, 0);
    occ_count[2 * v] = 0;
    occ_count[2 * v + 1] = 0;
    occ_lists.init(v);
    touched.growTo(v + 1, 0);
    touched[v] = 0;
    if (!elim_heap.contains(v)) elim_heap.insert(v);
  }
  return v;
}

bool SimpSolver::addClause_(vec<Lit>& ps) {
  int before = clauses.size();
  if (use_rcheck && implied(ps)) return true;
  if (!Solver::addClause_(ps)) return false;

  if (simp_enabled && clauses.size() == before + 1) {
    ClauseRef cr = clauses.last();
    const Clause& c = arena[cr];
    subsume_queue.insert(cr);
    for (int i = 0; i < c.size(); i++) {
      Var v = var(c[i]);
      occ_lists[v].push(cr);
      occ_count[toInt(c[i])]++;
      touched[v] = 1;
      touched_count++;
      if (elim_heap.contains(v)) elim_heap.increase(v);
    }
  }
  return true;
}

bool SimpSolver::implied(const vec<Lit>& c) {
  newDecisionLevel();
  for (int i = 0; i < c.size(); i++) {
    if (value(c[i]) == l_True) {
      cancelUntil(0);
      return true;
    }
    if (value(c[i]) != l_False) uncheckedEnqueue(~c[i]);
  }
  bool result = propagate() != ClauseRef_Undef;
  cancelUntil(0);
  return result;
}

void SimpSolver::removeClause(ClauseRef cr) {
  const Clause& c = arena[cr];
  if (simp_enabled)
    for (int i = 0; i < c.size(); i++) {
      occ_count[toInt(c[i])]--;
      updateElimHeap(var(c[i]));
      occ_lists.smudge(var(c[i]));
    }
  Solver::removeClause(cr);
}

// Removes literal l from clause c, keeping the order of the others.
static void dropLiteral(Clause& c, Lit l) {
  int i = 0;
  while (c[i] != l) i++;
  for (; i < c.size() - 1; i++) c[i] = c[i + 1];
  c.pop();
  if (c.has_extra() && !c.learnt()) c.calcAbstraction();
}

bool SimpSolver::strengthenClause(ClauseRef cr, Lit l) {
  Clause& c = arena[cr];
  subsume_queue.insert(cr);
  if (c.size() == 2) {
    removeClause(cr);
    dropLiteral(c, l);
  } else {
    detachClause(cr, true);
    dropLiteral(c, l);
    attachClause(cr);
    remove(occ_lists[var(l)], cr);
    occ_count[toInt(l)]--;
    updateElimHeap(var(l));
  }
  if (c.size() == 1) {
    Lit u = c[0];
    if (value(u) == l_Undef)
      uncheckedEnqueue(u);
    else if (value(u) == l_False)
      return false;
    return propagate() == ClauseRef_Undef;
  }
  return true;
}

void SimpSolver::gatherTouchedClauses() {
  if (touched_count == 0) return;
  for (int i = 0; i < subsume_queue.size(); i++)
    if (arena[subsume_queue[i]].mark() == 0) arena[subsume_queue[i]].mark(2);

  for (Var v = 0; v < nVars(); v++)
    if (touched[v]) {
      const vec<ClauseRef>& cs = occ_lists.lookup(v);
      for (int j = 0; j < cs.size(); j++)
        if (arena[cs[j]].mark() == 0) {
          subsume_queue.insert(cs[j]);
          arena[cs[j]].mark(2);
        }
      touched[v] = 0;
    }

  for (int i = 0; i < subsume_queue.size(); i++)
    if (arena[subsume_queue[i]].mark() == 2) arena[subsume_queue[i]].mark(0);
  touched_count = 0;
}

// lit_Error: c does not subsume d; lit_Undef: c subsumes d; a literal x: d
// without ~x is subsumed by c.
static Lit subsumes(const Clause& c, const Clause& d) {
  if (d.size() < c.size() || (c.abstraction() & ~d.abstraction()) != 0) return lit_Error;
  Lit ret = lit_Undef;
  for (int i = 0; i < c.size(); i++) {
    bool matched = false;
    for (int j = 0; j < d.size(); j++) {
      if (c[i] == d[j]) {
        matched = true;
        break;
      }
      if (ret == lit_Undef && c[i] == ~d[j]) {
        ret = c[i];
        matched = true;
        break;
      }
    }
    if (!matched) return lit_Error;
  }
  return ret;
}

bool SimpSolver::backwardSubsumptionCheck(bool verbose) {
  int cnt = 0;
  int subsumed = 0;
  int deleted_literals = 0;

  while (subsume_queue.size() > 0 || trail_scanned < trail.size()) {
    if (interrupted) {
      subsume_queue.clear();
      trail_scanned = trail.size();
      return true;
    }
    if (subsume_queue.size() == 0) {
      Lit l = trail[trail_scanned++];
      Clause& probe = arena[unit_probe];
      probe[0] = l;
      probe.calcAbstraction();
      subsume_queue.insert(unit_probe);
    }

    ClauseRef cr = subsume_queue.peek();
    subsume_queue.pop();
    if (arena[cr].mark() != 0) continue;

    if (verbose && verbosity >= 2) {
      if (cnt % 1000 == 0)
        std::printf("subsumption left: %10d (%10d subsumed, %10d deleted literals)\r", subsume_queue.size(),
                    subsumed, deleted_literals);
      cnt++;
    }

    Var best;
    {
      const Clause& c = arena[cr];
      best = var(c[0]);
      for (int i = 1; i < c.size(); i++)
        if (occ_lists[var(c[i])].size() < occ_lists[best].size()) best = var(c[i]);
    }

    vec<ClauseRef>& cs = occ_lists.lookup(best);
    for (int j = 0; j < cs.size(); j++) {
      if (arena[cr].mark() != 0) break;
      ClauseRef dr = cs[j];
      const Clause& d = arena[dr];
      if (d.mark() != 0 || dr == cr) continue;
      if (subsumption_lim != -1 && d.size() >= subsumption_lim) continue;
      Lit l = subsumes(arena[cr], d);
      if (l == lit_Undef) {
        subsumed++;
        removeClause(dr);
      } else if (l != lit_Error) {
        deleted_literals++;
        if (!strengthenClause(dr, ~l)) return false;
        if (var(l) == best) j--;
      }
    }
  }
  return true;
}

bool SimpSolver::asymm(Var v, ClauseRef cr) {
  Clause& c = arena[cr];
  if (c.mark() != 0 || satisfied(c)) return true;

  newDecisionLevel();
  Lit l = lit_Undef;
  for (int i = 0; i < c.size(); i++) {
    Lit p = c[i];
    if (var(p) == v || value(p) == l_False) {
      l = p;
    } else if (value(p) == l_True) {
      // A clause satisfied beyond its first two literals cannot shrink.
      cancelUntil(0);
      return true;
    } else {
      uncheckedEnqueue(~p);
    }
  }
  if (propagate() != ClauseRef_Undef) {
    cancelUntil(0);
    if (l == lit_Undef) return true;
    return strengthenClause(cr, l);
  }
  cancelUntil(0);
  return true;
}

bool SimpSolver::asymmVar(Var v) {
  vec<ClauseRef>& cls = occ_lists.lookup(v);
  if (value(v) != l_Undef || cls.size() == 0) return true;
  for (int i = 0; i < cls.size(); i++)
    if (!asymm(v, cls[i])) return false;
  return backwardSubsumptionCheck(false);
}

// ------------------------------------------------------------- elimination

// Calls keep(l) for every literal l of the shorter clause `small` whose
// variable is neither v nor in the longer clause `big`; false when the two
// clauses clash on a variable other than v.
template <class Keep>
static bool scanShorter(const Clause& small, const Clause& big, Var v, Keep keep) {
  for (int i = 0; i < small.size(); i++) {
    if (var(small[i]) == v) continue;
    bool present = false;
    for (int j = 0; j < big.size(); j++)
      if (var(big[j]) == var(small[i])) {
        if (big[j] == ~small[i]) return false;
        present = true;
        break;
      }
    if (!present) keep(small[i]);
  }
  return true;
}

bool SimpSolver::merge(const Clause& ps, const Clause& qs, Var v, vec<Lit>& out_clause) {
  out_clause.clear();
  const bool ps_smallest = ps.size() < qs.size();
  const Clause& big = ps_smallest ? qs : ps;
  const Clause& small = ps_smallest ? ps : qs;

  if (!scanShorter(small, big, v, [&](Lit l) { out_clause.push(l); })) return false;
  for (int i = 0; i < big.size(); i++)
    if (var(big[i]) != v) out_clause.push(big[i]);
  return true;
}

bool SimpSolver::merge(const Clause& ps, const Clause& qs, Var v, int& size) {
  const bool ps_smallest = ps.size() < qs.size();
  const Clause& big = ps_smallest ? qs : ps;
  const Clause& small = ps_smallest ? ps : qs;
  size = big.size() - 1;
  return scanShorter(small, big, v, [&](Lit) { size++; });
}

static void mkElimClause(vec<uint32_t>& elimclauses, Lit x) {
  elimclauses.push((uint32_t)toInt(x));
  elimclauses.push(1);
}

static void mkElimClause(vec<uint32_t>& elimclauses, Var v, const Clause& c) {
  int first = elimclauses.size();
  int v_pos = -1;
  for (int i = 0; i < c.size(); i++) {
    elimclauses.push((uint32_t)toInt(c[i]));
    if (var(c[i]) == v) v_pos = i + first;
  }
  uint32_t tmp = elimclauses[v_pos];
  elimclauses[v_pos] = elimclauses[first];
  elimclauses[first] = tmp;
  elimclauses.push((uint32_t)c.size());
}

bool SimpSolver::eliminateVar(Var v) {
  const vec<ClauseRef>& cls = occ_lists.lookup(v);
  vec<ClauseRef> pos, neg;
  for (int i = 0; i < cls.size(); i++) {
    const Clause& c = arena[cls[i]];
    bool has_pos = false;
    for (int j = 0; j < c.size(); j++)
      if (c[j] == mkLit(v)) {
        has_pos = true;
        break;
      }
    (has_pos ? pos : neg).push(cls[i]);
  }

  // Give up when the resolvents would outnumber the clauses (plus `grow`)
  // or one of them would be too long.
  int cnt = 0;
  int clause_size = 0;
  for (int i = 0; i < pos.size(); i++)
    for (int j = 0; j < neg.size(); j++)
      if (merge(arena[pos[i]], arena[neg[j]], v, clause_size) &&
          (++cnt > cls.size() + grow || (clause_lim != -1 && clause_size > clause_lim)))
        return true;

  eliminated[v] = 1;
  setDecisionVar(v, false);

  if (pos.size() > neg.size()) {
    for (int i = 0; i < neg.size(); i++) mkElimClause(elim_stack, v, arena[neg[i]]);
    mkElimClause(elim_stack, mkLit(v));
  } else {
    for (int i = 0; i < pos.size(); i++) mkElimClause(elim_stack, v, arena[pos[i]]);
    mkElimClause(elim_stack, ~mkLit(v));
  }

  for (int i = 0; i < pos.size(); i++) removeClause(pos[i]);
  for (int i = 0; i < neg.size(); i++) removeClause(neg[i]);

  for (int i = 0; i < pos.size(); i++)
    for (int j = 0; j < neg.size(); j++)
      if (merge(arena[pos[i]], arena[neg[j]], v, add_buffer) && !addClause_(add_buffer)) return false;

  occ_lists[v].clear(true);
  if (watches[mkLit(v)].size() == 0) watches[mkLit(v)].clear(true);
  if (watches[~mkLit(v)].size() == 0) watches[~mkLit(v)].clear(true);

  return backwardSubsumptionCheck(false);
}

void SimpSolver::extendModel() {
  int i = elim_stack.size() - 1;
  while (i > 0) {
    int k = (int)elim_stack[i];
    int s = i - k;
    bool satisfied_group = false;
    for (int p = s + k - 1; p > s; p--) {
      Lit q = toLit((int)elim_stack[p]);
      if ((model[var(q)] ^ sign(q)) != l_False) {
        satisfied_group = true;
        break;
      }
    }
    if (!satisfied_group) {
      Lit x = toLit((int)elim_stack[s]);
      model[var(x)] = lbool(!sign(x));
    }
    i = s - 1;
  }
}

bool SimpSolver::eliminate(bool turn_off_elim) {
  if (!simplify()) return false;
  if (!simp_enabled) return true;

  bool stop = false;
  while (!stop && (touched_count > 0 || trail_scanned < trail.size() || elim_heap.size() > 0)) {
    gatherTouchedClauses();
    if ((subsume_queue.size() > 0 || trail_scanned < trail.size()) && !backwardSubsumptionCheck(true)) {
      ok = false;
      break;
    }
    if (interrupted) {
      elim_heap.clear();
      break;
    }
    for (int cnt = 0; !elim_heap.empty(); cnt++) {
      Var elim = elim_heap.popTop();
      if (interrupted) break;
      if (isEliminated(elim) || value(elim) != l_Undef) continue;

      if (verbosity >= 2 && cnt % 100 == 0) std::printf("elimination left: %10d\r", elim_heap.size());

      if (use_asymm) {
        char was_frozen = frozen[elim];
        frozen[elim] = 1;
        if (!asymmVar(elim)) {
          ok = false;
          stop = true;
          break;
        }
        frozen[elim] = was_frozen;
      }
      if (use_elim && value(elim) == l_Undef && !frozen[elim] && !eliminateVar(elim)) {
        ok = false;
        stop = true;
        break;
      }
      checkGarbage(simp_garbage_frac);
    }
  }

  if (turn_off_elim) {
    touched.clear(true);
    occ_lists.clear(true);
    occ_count.clear(true);
    elim_heap.clear(true);
    subsume_queue.clear(true);
    simp_enabled = false;
    purge_satisfied_originals = true;
    arena.extra_word_always = false;
    simp_var_bound = nVars();
    rebuildOrderHeap();
    garbageCollect();
  } else {
    checkGarbage();
  }

  if (verbosity >= 1 && elim_stack.size() > 0)
    std::printf("|  Eliminated clauses:     %10.2f Mb                                      |\n",
                (double)elim_stack.size() * sizeof(uint32_t) / (1024 * 1024));
  return ok;
}

lbool SimpSolver::solve_(bool do_simp, bool turn_off_simp) {
  vec<Var> extra_frozen;
  lbool result = l_True;
  do_simp = do_simp && simp_enabled;

  if (do_simp) {
    for (int i = 0; i < assumptions.size(); i++) {
      Var v = var(assumptions[i]);
      if (!frozen[v]) {
        frozen[v] = 1;
        extra_frozen.push(v);
      }
    }
    result = lbool(eliminate(turn_off_simp));
  }

  if (result == l_True)
    result = Solver::solve_();
  else if (verbosity >= 1)
    std::printf("===============================================================================\n");

  if (result == l_True && extend_on_sat) extendModel();

  if (do_simp)
    for (int i = 0; i < extra_frozen.size(); i++) setFrozen(extra_frozen[i], false);
  return result;
}

void SimpSolver::releaseVar(Lit l) {
  if (!simp_enabled && var(l) >= simp_var_bound) {
    Solver::releaseVar(l);
  } else {
    add_buffer.clear();
    add_buffer.push(l);
    Solver::addClause_(add_buffer);
  }
}

bool SimpSolver::substitute(Var v, Lit x) {
  if (!ok) return false;
  // The occurrence lists exist only while simplification is on.
  if (!simp_enabled) return true;
  eliminated[v] = 1;
  setDecisionVar(v, false);
  const vec<ClauseRef>& cls = occ_lists.lookup(v);
  for (int i = 0; i < cls.size(); i++) {
    add_buffer.clear();
    const Clause& c = arena[cls[i]];
    for (int j = 0; j < c.size(); j++) {
      Lit p = c[j];
      add_buffer.push(var(p) == v ? x ^ sign(p) : p);
    }
    removeClause(cls[i]);
    if (!addClause_(add_buffer)) return ok = false;
  }
  return true;
}

// -------------------------------------------------------------- compaction

void SimpSolver::relocAll(ClauseAllocator& to) {
  if (!simp_enabled) return;
  for (Var v = 0; v < nVars(); v++) {
    occ_lists.clean(v);
    vec<ClauseRef>& cs = occ_lists[v];
    for (int j = 0; j < cs.size(); j++) arena.relocate(cs[j], to);
  }
  int n = subsume_queue.size();
  for (int i = 0; i < n; i++) {
    ClauseRef cr = subsume_queue.peek();
    subsume_queue.pop();
    if (arena[cr].mark() != 0) continue;
    arena.relocate(cr, to);
    subsume_queue.insert(cr);
  }
  arena.relocate(unit_probe, to);
}

void SimpSolver::garbageCollect() {
  ClauseAllocator to(arena.size() > arena.wasted() ? arena.size() - arena.wasted() : 0);
  to.extra_word_always = arena.extra_word_always;
  relocAll(to);
  Solver::relocAll(to);
  if (verbosity >= 2)
    std::printf("|  Garbage collection:   %12d bytes => %12d bytes             |\n",
                (int)(arena.size() * sizeof(uint32_t)), (int)(to.size() * sizeof(uint32_t)));
  to.handOver(arena);
}

}  // namespace IMinisat

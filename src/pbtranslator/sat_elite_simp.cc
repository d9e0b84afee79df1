// Level-0 simplification of the second SAT solver over its occurrence lists:
// backward subsumption, self-subsuming resolution, level-0 propagation by
// deleting and strengthening clauses, and variable elimination by clause
// distribution, definitions and equivalences, run in rounds.
#include <algorithm>
#include <utility>
#include <vector>

#include "pbtranslator/sat_elite.hh"

namespace pbtrans {
namespace SatELite {

// Fixed choices of which simplifications run: subsumption, self-subsuming resolution, elimination
// through definitions, equivalences and empty definitions are on; the resolvent-literal rule,
// asymmetric branching, pure literals and output after simplifying are off.
bool opt_0sub = true;
bool opt_1sub = true;
bool opt_var_elim = true;
bool opt_def_elim = true;
bool opt_unit_def = true;
bool opt_hyper1_res = true;
bool opt_niver = false;
bool opt_asym_branch = false;
bool opt_pure_literal = false;
bool opt_repeated_sub = false;
bool opt_pre_sat = false;
// With no output name, writeSimplified uses pre-satelited.cnf; with no map name, it writes no map.
const char* output_file = nullptr;
const char* varmap_file = nullptr;

namespace {

// Sets the same bits as ClauseData::computeSignature, but for a bare literal array. A contained
// literal set has a contained signature, so one bit outside rules out a subset cheaply.
uint64_t sigOf(const Lit* l, int n) {
  uint64_t s = 0;
  for (int i = 0; i < n; i++) s |= (uint64_t)1 << (l[i] & 63);
  return s;
}

// marks is indexed by literal. It must be all zero on entry and is all zero again on return: b's
// literals are marked, then each of a's is looked up.
bool subsetLits(const Lit* a, int na, const Lit* b, int nb, vec<char>& marks) {
  for (int i = 0; i < nb; i++) marks[b[i]] = 1;
  bool r = true;
  for (int i = 0; i < na && r; i++)
    if (!marks[a[i]]) r = false;
  for (int i = 0; i < nb; i++) marks[b[i]] = 0;
  return r;
}

bool contains(Clause c, Lit l) {
  for (int i = 0; i < c->size(); i++)
    if ((*c)[i] == l) return true;
  return false;
}

// Removes the first occurrence of v and shifts the rest down, so order is kept; a v that is absent
// changes nothing.
void unregister(vec<vec<Clause>*>& regs, vec<Clause>* v) {
  for (int i = 0; i < regs.size(); i++)
    if (regs[i] == v) {
      for (; i + 1 < regs.size(); i++) regs[i] = regs[i + 1];
      regs.pop();
      return;
    }
}

void unregisterSet(vec<CSet*>& regs, CSet* s) { remove(regs, s); }

}  // namespace

bool subset(Clause a, Clause b, vec<char>& marks) {
  return subsetLits(a->lits(), a->size(), b->lits(), b->size(), marks);
}

// a's literals other than x are copied and marked. b's other literals are appended unless already
// marked, and one whose negation is marked makes a tautology. a=(x y), b=(~x y z) gives (y z);
// b=(~x ~y) gives false. out is left partial on false, so callers clear it.
bool merge(Clause a, Clause b, Lit x, Lit not_x, vec<char>& marks, vec<Lit>& out) {
  for (int i = 0; i < a->size(); i++)
    if ((*a)[i] != x) {
      out.push((*a)[i]);
      marks[(*a)[i]] = 1;
    }
  bool r = true;
  for (int i = 0; i < b->size() && r; i++) {
    Lit l = (*b)[i];
    if (l == not_x) continue;
    if (marks[neg(l)]) r = false;
    else if (!marks[l]) out.push(l);
  }
  for (int i = 0; i < a->size(); i++) marks[(*a)[i]] = 0;
  return r;
}

void Solver::setOccurMode(OccurMode m) {
  occur_mode = m;
  // Each list is emptied and its memory freed, also when switching on; occur_counts then gives
  // each literal's list its final capacity before filling. Only the original clause table is
  // listed, the same for both on modes.
  for (int i = 0; i < occurs.size(); i++) occurs[i].clear(true);
  if (m == occur_off) return;
  for (int i = 0; i < occurs.size(); i++) occurs[i].capacity(occur_counts[i]);
  for (int k = 0; k < clauses.size(); k++) {
    Clause c = clauses[k];
    if (c == Clause_NULL) continue;
    for (int i = 0; i < c->size(); i++) occurs[(*c)[i]].push(c);
  }
}

// ------------------------------------------------------------ subsumption

void Solver::findSubsumedLits(const Lit* c, int n, uint64_t sig, Clause self, vec<Clause>& out) {
  // Every clause containing all of c also contains c's rarest literal, so only that literal's list
  // is scanned. An empty c finds nothing.
  if (n == 0) return;
  int best = 0;
  for (int i = 1; i < n; i++)
    if (occurs[c[i]].size() < occurs[c[best]].size()) best = i;
  vec<Clause>& list = occurs[c[best]];
  for (int k = 0; k < list.size(); k++) {
    Clause r = list[k];
    // Cheap rejections come first: c itself, clauses shorter than c, and any clause whose
    // signature lacks a bit of c.
    if (r == self || n > r->size() || (sig & ~r->signature) != 0) continue;
    if (subsetLits(c, n, r->lits(), r->size(), var_mark)) out.push(r);
  }
}

void Solver::findSubsumed(Clause c, vec<Clause>& out) { findSubsumedLits(c->lits(), c->size(), c->signature, c, out); }

// Looks for a clause d contained in c. Such a d holds at least one of c's literals, so walking all
// their lists finds it; a d may be tested once per shared literal. n = 0 gives false.
bool Solver::isSubsumedLits(const Lit* c, int n, uint64_t sig, Clause self) {
  for (int i = 0; i < n; i++) {
    vec<Clause>& list = occurs[c[i]];
    for (int k = 0; k < list.size(); k++) {
      Clause d = list[k];
      if (d == self || d->size() > n || (d->signature & ~sig) != 0) continue;
      if (subsetLits(d->lits(), d->size(), c, n, var_mark)) return true;
    }
  }
  return false;
}

bool Solver::isSubsumed(Clause c) { return isSubsumedLits(c->lits(), c->size(), c->signature, c); }

// Deletes each clause that c subsumes and keeps c; the counter counts every clause found, even
// after ok turns false.
void Solver::subsume0(Clause c, int* counter) {
  if (!opt_0sub) return;
  vec<Clause> subs;
  findSubsumed(c, subs);
  for (int i = 0; i < subs.size(); i++) {
    if (counter) (*counter)++;
    if (ok) {
      unlinkClause(subs[i]);
      deallocClause(subs[i]);
    }
  }
}

// Drops p and every literal false at level 0, then rebuilds the clause in place through
// addClause's reuse and keeps its learnt flag. Unlinking first takes the old form out of every
// list, so addClause can relink it or free it.
void Solver::strengthenClause(Clause c, Lit p) {
  vec<Lit> lits;
  for (int i = 0; i < c->size(); i++) {
    Lit l = (*c)[i];
    if (l == p || (value(l) == l_False && level[pbtrans::var(l)] == 0)) continue;
    lits.push(l);
  }
  const bool learnt = c->learnt();
  unlinkClause(c);
  addClause(lits, learnt, c);
}

// Self-subsuming resolution: with c's literal l flipped, every clause containing the result can
// lose ~l, because resolving it with c on l gives a subset of it. c = (a b) strengthens (~a b e)
// to (b e).
void Solver::subsume1(Clause c, int* counter) {
  if (!opt_1sub) return;
  // c itself may go while its neighbours are strengthened: work on a copy.
  vec<Lit> s;
  for (int i = 0; i < c->size(); i++) s.push((*c)[i]);
  vec<Clause> cands;
  // Registered among the solver's clause lists, so a clause removed while others are strengthened
  // can turn into Clause_NULL here; the loop skips those.
  registered_vecs.push(&cands);
  for (int i = 0; i < s.size() && ok; i++) {
    s[i] = neg(s[i]);
    cands.clear();
    findSubsumedLits(s.data, s.size(), sigOf(s.data, s.size()), Clause_NULL, cands);
    for (int k = 0; k < cands.size() && ok; k++) {
      if (cands[k] == Clause_NULL) continue;
      if (counter) (*counter)++;
      strengthenClause(cands[k], s[i]);
    }
    // Restores the literal before the next one is flipped.
    s[i] = neg(s[i]);
  }
  cands.clear();
  unregister(registered_vecs, &cands);
}

// Pending units are enqueued first; a clash clears ok and drops the queue. Each queued literal p
// then deletes the clauses holding p and strengthens those holding ~p. The loop re-reads the queue
// size, so units made by strengthening are handled too.
void Solver::propagateToplevel() {
  for (int i = 0; i < pending_units.size(); i++) {
    if (!enqueue(pending_units[i])) {
      ok = false;
      prop_queue.clear();
      prop_head = 0;
      return;
    }
  }
  pending_units.clear();
  while (prop_head < prop_queue.size() && ok) {
    Lit p = prop_queue[prop_head++];
    vec<Clause> sat;
    // The occurrence list is moved out first, so it is not edited while it is walked.
    occurs[p].moveTo(sat);
    for (int i = 0; i < sat.size() && ok; i++) {
      unlinkClause(sat[i]);
      deallocClause(sat[i]);
    }
    vec<Clause> weak;
    occurs[neg(p)].moveTo(weak);
    registered_vecs.push(&weak);
    for (int i = 0; i < weak.size() && ok; i++)
      if (weak[i] != Clause_NULL) strengthenClause(weak[i], neg(p));
    unregister(registered_vecs, &weak);
  }
  // The assignments stay; only the queue is reset.
  prop_queue.clear();
  prop_head = 0;
}

// ------------------------------------------------------------ elimination

Lit Solver::findUnitDef(int v, vec<Clause>& pos, vec<Clause>& neg_) {
  vec<Lit> others;
  for (int i = 0; i < pos.size(); i++)
    if (pos[i]->size() == 2) others.push(pbtrans::var((*pos[i])[0]) == v ? (*pos[i])[1] : (*pos[i])[0]);
  for (int i = 0; i < neg_.size(); i++) {
    if (neg_[i]->size() != 2) continue;
    Lit o = pbtrans::var((*neg_[i])[0]) == v ? (*neg_[i])[1] : (*neg_[i])[0];
    for (int k = 0; k < others.size(); k++)
      if (others[k] == neg(o)) return o;
  }
  return lit_Undef;
}

// x implies each y of the binaries (~x y), and t holds the negations of these y. A clause inside t
// cannot hold once x is true, so x must be false: def is emptied and true returned. Otherwise, a
// pos clause inside t plus x says those y together imply x, so x equals their AND, and the
// shortest such clause gives def. Example: (~x a), (~x b), (x ~a ~b) give def = a, b.
bool Solver::findDef(Lit x, vec<Clause>& pos, vec<Clause>& neg_, vec<Lit>& def) {
  vec<Lit> t;
  for (int i = 0; i < neg_.size(); i++) {
    Clause c = neg_[i];
    if (c->size() != 2) continue;
    t.push(neg((*c)[0] == neg(x) ? (*c)[1] : (*c)[0]));
  }
  if (opt_hyper1_res && isSubsumedLits(t.data, t.size(), sigOf(t.data, t.size()), Clause_NULL)) {
    def.clear();
    return true;
  }
  if (!opt_def_elim) return false;
  t.push(x);
  const uint64_t sig = sigOf(t.data, t.size());
  int best = 0;
  for (int i = 0; i < pos.size(); i++) {
    Clause q = pos[i];
    if ((q->signature & ~sig) != 0 || !subsetLits(q->lits(), q->size(), t.data, t.size(), var_mark)) continue;
    // best keeps the size of the chosen clause; only a shorter one replaces it.
    if (def.size() == 0 || q->size() < best) {
      def.clear();
      for (int k = 0; k < q->size(); k++)
        if ((*q)[k] != x) def.push(neg((*q)[k]));
      best = q->size();
    }
  }
  return def.size() > 0;
}

// Replaces x by the AND of def. A clause (x R) becomes (d R) for each d, skipped when R holds ~d;
// a clause (~x R) becomes (~d1 ... ~dk R), skipped when R holds some d. With added_out the clauses
// are stored and 0 is returned; without it, the call only counts the non-tautological results.
int Solver::substitute(Lit x, const vec<Lit>& def, vec<Clause>& pos, vec<Clause>& neg_, vec<Clause>* added_out) {
  int count = 0;
  vec<Lit> r;
  auto emit = [&]() {
    if (added_out) {
      Clause c = addClause(r);
      if (c != Clause_NULL) added_out->push(c);
      return;
    }
    double seed = 91648253.0;
    // Sorting puts duplicates and complementary pairs next to each other for the scan below.
    sort(r.data, r.size(), LessThan_default<Lit>(), seed);
    int j = 0;
    bool taut = false;
    for (int i = 0; i < r.size(); i++) {
      if (j > 0 && r[i] == r[j - 1]) continue;
      if (j > 0 && r[i] == neg(r[j - 1])) taut = true;
      r[j++] = r[i];
    }
    r.shrink(r.size() - j);
    if (!taut) count++;
  };
  for (int d = 0; d < def.size(); d++)
    for (int i = 0; i < pos.size(); i++) {
      Clause s = pos[i];
      if (contains(s, neg(def[d]))) continue;
      r.clear();
      for (int k = 0; k < s->size(); k++) r.push((*s)[k] == x ? def[d] : (*s)[k]);
      emit();
    }
  for (int i = 0; i < neg_.size(); i++) {
    Clause s = neg_[i];
    bool skip = false;
    for (int d = 0; d < def.size() && !skip; d++) skip = contains(s, def[d]);
    if (skip) continue;
    r.clear();
    for (int k = 0; k < s->size(); k++) {
      if ((*s)[k] == neg(x))
        for (int d = 0; d < def.size(); d++) r.push(neg(def[d]));
      else
        r.push((*s)[k]);
    }
    emit();
  }
  return added_out ? 0 : count;
}

// Orders the touched variables by the product of their positive and negative occurrence counts,
// smallest first and ties by variable index, and clears their touched flags. Counts 3 and 2
// (product 6) come before 1 and 7 (product 7); a zero product, with one side empty, leaves the
// variable out.
void Solver::orderVarsForElim(vec<int>& order_out) {
  order_out.clear();
  std::vector<std::pair<int64_t, int>> pairs;
  for (int i = 0; i < touched_vars.size(); i++) {
    int v = touched_vars[i];
    touched[v] = 0;
    pairs.emplace_back((int64_t)occurs[mkLit(v)].size() * occurs[mkLit(v, true)].size(), v);
  }
  touched_vars.clear();
  std::sort(pairs.begin(), pairs.end());
  for (auto& p : pairs)
    if (p.first != 0) order_out.push(p.second);
}

void Solver::markEliminated(int v) {
  eliminated[v] = 1;
  // l_Error is neither unassigned nor fixed, so maybeEliminate's first test rejects the variable
  // from now on and the variable map leaves it out.
  values[v] = l_Error;
}

// Counts the non-tautological resolvents on x (and their literals); stops
// once the count exceeds stop_above (when not negative).
int Solver::countResolvents(vec<Clause>& pos, vec<Clause>& neg_, Lit x, int* lits_out, int stop_above) {
  int r = 0, s = 0;
  vec<Lit> out;
  for (int i = 0; i < pos.size(); i++)
    for (int j = 0; j < neg_.size(); j++) {
      out.clear();
      if (merge(pos[i], neg_[j], x, neg(x), var_mark, out)) {
        r++;
        s += out.size();
        // With stop_above = P + N, counting stops as soon as elimination would add more clauses
        // than it removes; lits_out is then partial.
        if (stop_above >= 0 && r > stop_above) {
          *lits_out = s;
          return r;
        }
      }
    }
  *lits_out = s;
  return r;
}

void Solver::eliminateByDistribution(int v, vec<Clause>& pos_in, vec<Clause>& neg_in) {
  const Lit x = mkLit(v);
  vec<Clause> pos, neg_;
  // Copies the inputs, because they may be x's own occurrence lists, which are emptied and altered
  // below.
  pos_in.copyTo(pos);
  neg_in.copyTo(neg_);
  occurs[x].clear();
  occurs[neg(x)].clear();
  // Unlinking with v records each clause as eliminated for v. The clauses stay allocated until the
  // end, since merge still reads them.
  for (int i = 0; i < pos.size(); i++) unlinkClause(pos[i], v);
  for (int i = 0; i < neg_.size(); i++) unlinkClause(neg_[i], v);
  vec<Lit> out;
  for (int i = 0; i < pos.size(); i++)
    for (int j = 0; j < neg_.size(); j++) {
      out.clear();
      if (merge(pos[i], neg_[j], x, neg(x), var_mark, out)) {
        addClause(out);
        // Propagates after each resolvent, and addClause cleans each new clause against the
        // current values, so a unit resolvent already shortens the later ones.
        propagateToplevel();
      }
    }
  for (int i = 0; i < pos.size(); i++) deallocClause(pos[i]);
  for (int i = 0; i < neg_.size(); i++) deallocClause(neg_[i]);
  markEliminated(v);
}

void Solver::eliminateBySubstitution(int v, Lit l, const vec<Lit>& def, vec<Clause>& pos_in, vec<Clause>& neg_in) {
  const Lit x = mkLit(v);
  vec<Clause> pos, neg_;
  pos_in.copyTo(pos);
  neg_in.copyTo(neg_);
  occurs[x].clear();
  occurs[neg(x)].clear();
  for (int i = 0; i < pos.size(); i++) unlinkClause(pos[i], v);
  for (int i = 0; i < neg_.size(); i++) unlinkClause(neg_[i], v);
  vec<Clause> made;
  // l is x or ~x; substitute takes the clauses holding l first, so the lists are swapped for ~x.
  if (l == x)
    substitute(l, def, pos, neg_, &made);
  else
    substitute(l, def, neg_, pos, &made);
  propagateToplevel();
  // On a contradiction the old clauses are left as they are and v is not marked.
  if (!ok) return;
  for (int i = 0; i < pos.size(); i++) deallocClause(pos[i]);
  for (int i = 0; i < neg_.size(); i++) deallocClause(neg_[i]);
  markEliminated(v);
}

bool Solver::maybeEliminate(int v) {
  // Frozen variables (read back by the caller) are never eliminated.
  if (values[v] != l_Undef || frozen[v] || eliminated[v]) return false;
  const Lit x = mkLit(v);
  if (occurs[x].size() == 0 && occurs[neg(x)].size() == 0) return false;
  if (opt_unit_def) {
    Lit r = findUnitDef(v, occurs[x], occurs[neg(x)]);
    if (r == lit_Undef) {
      propagateToplevel();
      if (!ok) return true;
    } else {
      vec<Lit> def;
      def.push(r);
      eliminateBySubstitution(v, x, def, occurs[x], occurs[neg(x)]);
      return true;
    }
  }
  vec<Clause>& pos = occurs[x];
  vec<Clause>& neg_ = occurs[neg(x)];
  const int P = pos.size(), N = neg_.size();
  // Both sides over 7 rule v out, and so does a total over 300 literals when both sides exceed 2;
  // P = 8, N = 3 passes this first test.
  if (P > 7 && N > 7) return false;
  int L = 0;
  for (int i = 0; i < P; i++) L += pos[i]->size();
  for (int i = 0; i < N; i++) L += neg_[i]->size();
  if (P > 2 && N > 2 && L > 300) return false;
  if ((opt_def_elim || opt_hyper1_res) && !(P <= 2 && N <= 2)) {
    vec<Lit> def;
    bool rejected = false;
    if (findDef(x, pos, neg_, def)) {
      // An empty definition means x cannot be true.
      if (def.size() == 0) {
        enqueue(neg(x));
        return true;
      }
      // Accepted when the substitution leaves no more clauses than the P + N it removes.
      if (substitute(x, def, pos, neg_, nullptr) <= P + N) {
        eliminateBySubstitution(v, x, def, pos, neg_);
        return true;
      }
      def.clear();
      // A definition of x was found but cost too much: only a definition of ~x may still be used,
      // and distribution is not tried.
      rejected = true;
    }
    // Roles swapped: a definition of ~x built from the clauses holding ~x and the binaries holding
    // x.
    if (findDef(neg(x), neg_, pos, def)) {
      if (def.size() == 0) {
        enqueue(x);
        return true;
      }
      if (substitute(neg(x), def, neg_, pos, nullptr) > P + N) return false;
      eliminateBySubstitution(v, neg(x), def, pos, neg_);
      return true;
    }
    if (rejected) return false;
  }
  int S = 0;
  int R = countResolvents(pos, neg_, x, &S, P + N);
  // Distribution needs at most P + N resolvents; with opt_niver, the resolvents must also have no
  // more literals than the L they replace. P = 3 and N = 2 allow up to 5 resolvents.
  bool eliminate = opt_niver ? L >= S : R <= P + N;
  if (R > P + N && !opt_niver) eliminate = false;
  if (eliminate) {
    eliminateByDistribution(v, pos, neg_);
    return true;
  }
  // Retry after asymmetric branching on the short occurrence lists.
  bool tried = false;
  // Each side with fewer than 10 clauses is branched on; with opt_asym_branch off,
  // asymmetricBranching returns at once.
  if (occurs[x].size() < 10) {
    tried = true;
    asymmetricBranching(x);
    if (!ok) return true;
  }
  if (occurs[neg(x)].size() < 10) {
    asymmetricBranching(neg(x));
    if (!ok) return true;
    // The retry goes on only while v is still unassigned and at least one side was short.
    if (values[v] != l_Undef) return false;
  } else if (!tried || values[v] != l_Undef) {
    return false;
  }
  int S2 = 0;
  // Counted in full this time, on the lists as they are now.
  int R2 = countResolvents(occurs[x], occurs[neg(x)], x, &S2, -1);
  if (opt_niver ? L < S2 : P + N < R2) return false;
  eliminateByDistribution(v, occurs[x], occurs[neg(x)]);
  return true;
}

// Tries to shorten each clause holding p. The negations of its other literals are assumed one by
// one with propagation; a literal already true, or a conflict, is traced back through the reasons
// to the assumed literals it rests on. Those literals of c, minus level-0 ones, replace c, which
// loses p. For c = (p a b) where ~a implies b, assuming ~b fails and the trace gives (b a).
void Solver::asymmetricBranching(Lit p) {
  if (!opt_asym_branch) return;
  propagateToplevel();
  if (!ok) {
    if (verbosity > 0) reportf("(contradiction during asymmetric branching)\n");
    return;
  }
  vec<Clause> copy;
  occurs[p].copyTo(copy);
  // Registered so that clauses removed meanwhile can turn into Clause_NULL in the copy.
  registered_vecs.push(&copy);
  vec<Lit> derived;
  for (int ci = 0; ci < copy.size(); ci++) {
    Clause c = copy[ci];
    if (c == Clause_NULL) continue;
    bool conflict = false;
    derived.clear();
    for (int i = 0; i < c->size() && !conflict; i++) {
      Lit d = (*c)[i];
      if (d == p) continue;
      Clause from = Clause_NULL;
      if (!assume(neg(d))) {
        // d already holds: its reason explains it.
        if (level[pbtrans::var(d)] > 0) derived.push(d);
        from = reason[pbtrans::var(d)];
        if (from != Clause_NULL)
          for (int k = 1; k < from->size(); k++) var_mark[neg((*from)[k])] = 1;
        conflict = true;
      } else if ((from = propagate()) != Clause_NULL) {
        for (int k = 0; k < from->size(); k++) var_mark[neg((*from)[k])] = 1;
        conflict = true;
      }
      if (!conflict) continue;
      // Walks the trail backwards and replaces each marked literal by the other literals of its
      // reason. A marked literal with no reason above level 0 is an assumption, and its negation,
      // a literal of c, joins derived.
      for (int t = trail.size() - 1; t >= 0; t--) {
        Lit l = trail[t];
        if (!var_mark[l]) continue;
        Clause r = reason[pbtrans::var(l)];
        if (r != Clause_NULL) {
          for (int k = 1; k < r->size(); k++) var_mark[neg((*r)[k])] = 1;
        } else if (level[pbtrans::var(l)] > 0) {
          derived.push(neg(l));
        }
        var_mark[l] = 0;
      }
    }
    // Returns to level 0 before the clause database changes.
    cancelUntil(0);
    if (conflict) {
      unlinkClause(c);
      addClause(derived, false, c);
      propagateToplevel();
      if (!ok) {
        if (verbosity > 0) reportf("(contradiction during asymmetric branching after learning unit fact)\n");
        break;
      }
    }
  }
  unregister(registered_vecs, &copy);
}

// ------------------------------------------------------------ clause reduction

void Solver::clauseReduction() {
  reportf("clauseReduction() -- BEGIN\n");
  // Like asymmetricBranching, but for every original clause and through the watches. c is taken
  // off its two watch lists (those of its first two literals) so it cannot imply its own last
  // literal, and only the first literal that ends in an event is traced.
  if (!watches_ready) setupWatches();
  // Level-0 facts: through the occurrence lists when they are on (propagate
  // does that at level 0), else through the watches.
  if (propagate() != Clause_NULL) ok = false;
  if (!ok) {
    if (verbosity > 0) reportf("(contradiction during clause reduction)\n");
    return;
  }
  vec<Lit> derived;
  for (int ci = 0; ci < clauses.size(); ci++) {
    Clause c = clauses[ci];
    if (c == Clause_NULL) continue;
    bool fixed_true = false;
    for (int i = 0; i < c->size(); i++)
      if (value((*c)[i]) == l_True && level[pbtrans::var((*c)[i])] == 0) fixed_true = true;
    if (fixed_true) continue;  // satisfied for good: left as it is
    detachFrom(watches[neg((*c)[0])], c);
    detachFrom(watches[neg((*c)[1])], c);
    bool shorter = false;
    derived.clear();
    for (int i = 0; i < c->size(); i++) {
      Lit d = (*c)[i];
      bool event = false;
      Clause from = Clause_NULL;
      if (!assume(neg(d))) {
        if (level[pbtrans::var(d)] > 0) derived.push(d);
        from = reason[pbtrans::var(d)];
        if (from != Clause_NULL)
          for (int k = 1; k < from->size(); k++) var_mark[neg((*from)[k])] = 1;
        event = true;
      } else if ((from = propagate()) != Clause_NULL) {
        for (int k = 0; k < from->size(); k++) var_mark[neg((*from)[k])] = 1;
        event = true;
      }
      if (!event) continue;
      for (int t = trail.size() - 1; t >= 0; t--) {
        Lit l = trail[t];
        if (!var_mark[l]) continue;
        Clause r = reason[pbtrans::var(l)];
        if (r != Clause_NULL) {
          for (int k = 1; k < r->size(); k++) var_mark[neg((*r)[k])] = 1;
        } else if (level[pbtrans::var(l)] > 0) {
          derived.push(neg(l));
        }
        var_mark[l] = 0;
      }
      // derived is a subset of c; only a strictly shorter one replaces it.
      if (derived.size() < c->size()) {
        shorter = true;
        std::fputs("*", stdout);
        std::fflush(stdout);
      }
      // Later literals of c are not tried once one has given an event.
      break;
    }
    cancelUntil(0);
    // Reattached first, so c is linked everywhere both when it stays and when unlinkClause
    // detaches it for the rewrite.
    attach(c);
    if (shorter) {
      unlinkClause(c);
      addClause(derived, false, c);
      if (propagate() != Clause_NULL) ok = false;
      if (!ok) {
        if (verbosity > 0) reportf("(contradiction during clause reduction after learning unit fact)\n");
        return;
      }
    }
  }
  reportf("clauseReduction() -- END\n");
}

// ------------------------------------------------------------ rounds

void Solver::simplifyBySubsumption(bool with_elimination) {
  // One round is subsumption and self-subsumption, then elimination when asked; rounds repeat
  // while more than 100 clauses were recorded in added. When added holds more than half the live
  // clauses, every clause is processed; otherwise only the neighbourhood of the added ones is.
  propagateToplevel();
  if (!ok) {
    if (verbosity > 0) reportf("(contradiction during subsumption)\n");
    return;
  }
  const int clauses_at_entry = nClauses();
  const int lits_at_entry = n_clause_lits;
  auto contradiction = [&]() {
    if (verbosity > 0) reportf("(contradiction during subsumption)\n");
  };
  do {
    if (verbosity > 0) reportf("  -- subsuming                       \r");
    if (!opt_0sub && !opt_1sub) {
      added.clear();
      strengthened.clear();
    } else {
      int lits_removed = 0, clauses_subsumed = 0;
      // For example, 1000 live clauses and 600 added ones take the full pass.
      if (nClauses() / 2 < added.size()) {
        added.clear();
        strengthened.clear();
        for (int i = 0; i < clauses.size() && ok; i++)
          if (clauses[i] != Clause_NULL) subsume1(clauses[i], &lits_removed);
        propagateToplevel();
        if (!ok) return contradiction();
        CSet q1;
        registered_sets.push(&q1);
        // Strengthened clauses may strengthen further ones, so they are fed back until none are
        // left.
        while (strengthened.size() > 0) {
          for (int i = 0; i < strengthened.size(); i++)
            if (strengthened[i] != Clause_NULL) q1.add(strengthened[i]);
          strengthened.clear();
          for (int i = 0; i < q1.size() && ok; i++)
            if (q1[i] != Clause_NULL) subsume1(q1[i], &lits_removed);
          q1.clear();
          propagateToplevel();
          if (!ok) {
            unregisterSet(registered_sets, &q1);
            return contradiction();
          }
        }
        unregisterSet(registered_sets, &q1);
        for (int i = 0; i < clauses.size() && ok; i++)
          if (clauses[i] != Clause_NULL) subsume0(clauses[i], &clauses_subsumed);
      } else {
        CSet q0, q1;
        vec<char> lit_mark(2 * nVars(), 0);
        for (int a = 0; a < added.size(); a++) {
          Clause c = added[a];
          if (c == Clause_NULL) continue;
          // q1 collects the clauses to strengthen others with, and q0 the clauses to subsume
          // others with.
          q1.add(c);
          const uint64_t w = c->signature;
          // Literals l and ~l differ only in the lowest bit, so the signature is widened with each
          // bit's pair partner: a clause made of c's literals or their negations passes.
          const uint64_t closure =
              ((w & 0xAAAAAAAAAAAAAAAAull) >> 1) | ((w & 0x5555555555555555ull) << 1) | w;
          for (int i = 0; i < c->size(); i++) {
            Lit l = (*c)[i];
            if (lit_mark[l]) continue;
            lit_mark[l] = 1;
            vec<Clause>& nl = occurs[neg(l)];
            for (int k = 0; k < nl.size(); k++) {
              Clause u = nl[k];
              if (u == c || u->size() > c->size() || (u->signature & ~closure) != 0) continue;
              uint64_t outside = u->signature & ~w;
              // u may have at most one signature bit outside c, the one for the flipped literal.
              if (outside & (outside - 1)) continue;
              // All of u's literals in c but one, whose negation is in c.
              int flipped = 0, missing = 0;
              for (int m = 0; m < u->size(); m++) {
                Lit ul = (*u)[m];
                if (contains(c, ul)) continue;
                if (contains(c, neg(ul))) flipped++;
                else missing++;
              }
              // Such a u can strengthen c, so it goes to q1.
              if (flipped == 1 && missing == 0) q1.add(u);
            }
            vec<Clause>& pl = occurs[l];
            for (int k = 0; k < pl.size(); k++)
              if ((pl[k]->signature & ~w) == 0) q0.add(pl[k]);
          }
        }
        added.clear();
        registered_sets.push(&q0);
        registered_sets.push(&q1);
        for (;;) {
          if (q1.size() == 0 && strengthened.size() == 0) break;
          for (int i = 0; i < strengthened.size(); i++)
            if (strengthened[i] != Clause_NULL) {
              q1.add(strengthened[i]);
              // A strengthened clause is shorter, so it may now strengthen or subsume others.
              q0.add(strengthened[i]);
            }
          strengthened.clear();
          for (int i = 0; i < q1.size() && ok; i++)
            if (q1[i] != Clause_NULL) subsume1(q1[i], &lits_removed);
          q1.clear();
          propagateToplevel();
          if (!ok) {
            unregisterSet(registered_sets, &q1);
            unregisterSet(registered_sets, &q0);
            return contradiction();
          }
        }
        unregisterSet(registered_sets, &q1);
        for (int i = 0; i < q0.size() && ok; i++)
          if (q0[i] != Clause_NULL) subsume0(q0[i], &clauses_subsumed);
        q0.clear();
        unregisterSet(registered_sets, &q0);
      }
      if (verbosity > 1 && (lits_removed > 0 || clauses_subsumed > 0))
        reportf("  #literals-removed: %d    #clauses-subsumed: %d\n", lits_removed, clauses_subsumed);
    }
    if (!ok) return contradiction();
    if (!with_elimination || !opt_var_elim) break;
    vec<int> list;
    // The first pass takes the touched variables by cost; later passes take the variables touched
    // since, in the order they were touched.
    orderVarsForElim(list);
    for (bool first = true;; first = false) {
      const int live_before = nClauses();
      if (opt_pure_literal) {
        for (int i = 0; i < touched_vars.size(); i++) {
          int v = touched_vars[i];
          if (values[v] != l_Undef || eliminated[v] || frozen[v]) continue;
          // A variable that occurs with one sign only is set to that sign, which satisfies all its
          // clauses.
          int cp = occur_counts[mkLit(v)], cn = occur_counts[mkLit(v, true)];
          if (cp == 0 && cn > 0) enqueue(mkLit(v, true));
          else if (cn == 0 && cp > 0) enqueue(mkLit(v));
        }
        propagateToplevel();
        if (!ok) return contradiction();
      }
      if (!first) {
        list.clear();
        for (int i = 0; i < touched_vars.size(); i++) {
          touched[touched_vars[i]] = 0;
          if (!eliminated[touched_vars[i]]) list.push(touched_vars[i]);
        }
        touched_vars.clear();
      }
      if (list.size() == 0) break;
      int count = 0;
      for (int k = 0; k < list.size(); k++) {
        if (verbosity > 0 && (k % 1000 == 999 || k == list.size() - 1))
          reportf("  -- var.elim.:  %d/%d          \r", k + 1, list.size());
        if (maybeEliminate(list[k])) {
          count++;
          propagateToplevel();
          if (!ok) return contradiction();
        }
      }
      // Stops when a pass eliminates nothing.
      if (count == 0) break;
      if (verbosity > 1) reportf("  #clauses-removed: %-8d #var-elim: %d\n", live_before - nClauses(), count);
    }
  } while (added.size() > 100);
  if (verbosity > 0 && (nClauses() != clauses_at_entry || n_clause_lits != lits_at_entry))
    reportf("| %9d | %7d %8d | %7s %7d %8s %7s | %6s   | %d/%d\n", (int)conflicts, nClauses(), n_clause_lits, "--",
            nLearnts(), "--", "--", "--", nClauses() - clauses_at_entry, n_clause_lits - lits_at_entry);
  // writeSimplified ends the process.
  if (opt_pre_sat) writeSimplified();
}

}  // namespace SatELite
}  // namespace pbtrans

// The translator's second SAT solver: the clause store with ids, the clause
// sets, assignment and propagation over watch lists, conflict analysis,
// learnt-clause reduction and the restart loop.
#include "pbtranslator/sat_elite.hh"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include <string>

namespace pbtrans {
namespace SatELite {

// Solves clause sets by conflict-driven search with watched literals, clause ids and optional
// occurrence lists. addClause simplifies original clauses, gives each stored clause an id and
// lists it in the watch and occurrence lists; unlinkClause takes a clause out of every list and
// can write it to a temporary file of eliminated clauses. solve propagates the assumptions, fixes
// base_level at their level and calls search in rounds with growing limits. search propagates,
// learns through analyze and backjumps, or else decides. When a model is found with occurrence
// lists on, extendModel reads that file back into a nested Solver to assign the eliminated
// variables.
bool opt_confl_1sub = true;
// In analyze, opt_confl_ksub takes precedence over opt_confl_1sub. opt_keep_all makes addClause
// store learnt clauses as originals, and opt_no_random sets the random decision frequency of solve
// to 0.
bool opt_confl_ksub = false;
bool opt_keep_all = false;
bool opt_no_random = false;

// ------------------------------------------------------------ CSet

bool CSet::add(Clause c) {
  // slot_of, indexed by clause id, holds each member's slot or -1. add returns true if the clause
  // was already there. Otherwise it takes the last freed slot first, so members can hold
  // Clause_NULL holes that exclude left.
  if (slot_of.size() < c->id + 1) slot_of.growTo(c->id + 1, -1);
  if (slot_of[c->id] != -1) return true;
  int slot;
  if (free_slots.size() > 0) {
    slot = free_slots.last();
    free_slots.pop();
    members[slot] = c;
  } else {
    slot = members.size();
    members.push(c);
  }
  slot_of[c->id] = slot;
  return false;
}

bool CSet::exclude(Clause c) {
  if (c->id >= slot_of.size() || slot_of[c->id] == -1) return false;
  int slot = slot_of[c->id];
  free_slots.push(slot);
  members[slot] = Clause_NULL;
  slot_of[c->id] = -1;
  return true;
}

void CSet::clear() {
  for (int i = 0; i < members.size(); i++)
    if (members[i] != Clause_NULL) slot_of[members[i]->id] = -1;
  members.clear();
  free_slots.clear();
}

void remove(vec<CSet*>& v, CSet* const& x) { pbtrans::remove(v, x); }

// ------------------------------------------------------------ store

Solver::Solver() : order(values, activity) {
  // unit_scratch stays one literal long, so extendModel can set entry 0 and add it as a unit
  // clause.
  unit_scratch.push(lit_Undef);
  elim_stream = createTmpFile("/tmp/tmp_elims__", "w+b", &elim_path);
}

Solver::~Solver() {
  for (int i = 0; i < clauses.size(); i++) deallocClause(clauses[i], true);
  for (int i = 0; i < learnt_clauses.size(); i++) deallocClause(learnt_clauses[i], true);
  if (elim_path != nullptr) deleteTmpFile(elim_path, true);
}

int Solver::newVar(bool decision) {
  // Lists indexed by literal get two entries per variable. A new variable starts unassigned at
  // level -1 and already sits in touched_vars.
  int v = nVars();
  watches.push();
  watches.push();
  occurs.push();
  occurs.push();
  occur_counts.push(0);
  occur_counts.push(0);
  reason.push(Clause_NULL);
  values.push(l_Undef);
  level.push(-1);
  activity.push(0);
  order.newVar(v, decision);
  var_mark.push(0);
  var_mark.push(0);
  touched.push(1);
  touched_vars.push(v);
  eliminated.push(0);
  frozen.push(0);
  return v;
}

int Solver::allocClauseId(bool learnt) {
  // Original and learnt clauses take their ids from separate tables. A freed id is reused, the
  // last freed first; otherwise the table grows by a Clause_NULL slot for the caller to fill, so
  // an empty table gives id 0.
  vec<int>& free_ids = learnt ? free_learnt_ids : free_clause_ids;
  vec<Clause>& table = learnt ? learnt_clauses : clauses;
  if (free_ids.size() > 0) {
    int id = free_ids.last();
    free_ids.pop();
    return id;
  }
  table.push(Clause_NULL);
  return table.size() - 1;
}

Clause Solver::allocClause(const vec<Lit>& lits, bool learnt, Clause reuse) {
  Clause c = reuse;
  if (c == Clause_NULL) {
    // The allocation holds the header, the literals and, for learnt clauses only, a float
    // activity. A reused clause keeps its id and memory, so it can take no more literals than it
    // was allocated for.
    size_t bytes = sizeof(ClauseData) + sizeof(Lit) * (size_t)lits.size() + (learnt ? sizeof(float) : 0);
    c = static_cast<Clause>(xmalloc(bytes));
    c->id = allocClauseId(learnt);
  }
  c->size_learnt = lits.size() * 2 + (int)learnt;
  for (int i = 0; i < lits.size(); i++) (*c)[i] = lits[i];
  c->computeSignature();
  if (learnt) c->setActivity(0.0f);
  return c;
}

void Solver::freeClauseId(int id, bool learnt) {
  (learnt ? learnt_clauses : clauses)[id] = Clause_NULL;
  (learnt ? free_learnt_ids : free_clause_ids).push(id);
}

void Solver::deallocClause(Clause c, bool just_free) {
  if (c == Clause_NULL) return;
  if (!just_free) freeClauseId(c->id, c->learnt());
  std::free(c);
}

void Solver::detachFrom(vec<Clause>& list, Clause c) {
  if (list.size() == 0) return;
  int i = 0;
  while (i < list.size() && list[i] != c) i++;
  if (i == list.size()) return;
  for (; i + 1 < list.size(); i++) list[i] = list[i + 1];
  list.pop();
}

void Solver::touch(int v) {
  if (!touched[v]) {
    touched[v] = 1;
    touched_vars.push(v);
  }
}

void Solver::unlinkClause(Clause c, int var) {
  // With a variable given, the clause is written to elim_stream as an int32 count followed by its
  // literals, the record extendModel reads back. A failed write ends the process.
  if (var != -1) {
    record_scratch.clear();
    record_scratch.push(c->size());
    for (int i = 0; i < c->size(); i++) record_scratch.push((*c)[i]);
    size_t n = (size_t)record_scratch.size();
    if (std::fwrite(record_scratch.data, sizeof(int32_t), n, elim_stream) != n) {
      std::fprintf(stderr, "ERROR! Could not write the eliminated-clause file.\n");
      std::exit(1);
    }
  }
  const bool listed = occur_mode == occur_all || (occur_mode == occur_original && !c->learnt());
  if (listed) {
    for (int i = 0; i < c->size(); i++) {
      detachFrom(occurs[(*c)[i]], c);
      touch(pbtrans::var((*c)[i]));
    }
  }
  if (watches_ready) {
    // This relies on the watched literals still being at positions 0 and 1, where attach and
    // propagate keep them.
    detachFrom(watches[neg((*c)[0])], c);
    detachFrom(watches[neg((*c)[1])], c);
  }
  (c->learnt() ? learnt_clauses : clauses)[c->id] = Clause_NULL;
  if (!c->learnt()) {
    n_clause_lits -= c->size();
    for (int i = 0; i < c->size(); i++) occur_counts[(*c)[i]]--;
  }
  for (int k = 0; k < registered_vecs.size(); k++) {
    vec<Clause>& v = *registered_vecs[k];
    for (int i = 0; i < v.size(); i++)
      if (v[i] == c) v[i] = Clause_NULL;
  }
  for (int k = 0; k < registered_sets.size(); k++) registered_sets[k]->exclude(c);
  if (listed) {
    strengthened.exclude(c);
    added.exclude(c);
  }
}

void Solver::attach(Clause c) {
  // watches[p] holds the clauses to visit when p becomes true, which makes the watched literal
  // false.
  watches[neg((*c)[0])].push(c);
  watches[neg((*c)[1])].push(c);
}

void Solver::setupWatches() {
  if (watches_ready) return;
  for (int i = 0; i < clauses.size(); i++)
    if (clauses[i] != Clause_NULL) attach(clauses[i]);
  watches_ready = true;
}

Clause Solver::addClause(const vec<Lit>& lits_in, bool learnt, Clause reuse) {
  // Returns Clause_NULL whenever nothing is stored: the store is already inconsistent, an original
  // clause is satisfied or a tautology, or the clause is cut to zero or one literal. Each of those
  // paths frees reuse.
  if (!ok) return Clause_NULL;
  vec<Lit> lits;
  lits_in.copyTo(lits);
  if (!learnt) {
    bool sat = false;
    for (int i = 0; i < lits.size();) {
      lbool v = value(lits[i]);
      if (v == l_True) {
        sat = true;
        break;
      }
      if (v == l_False) {
        lits[i] = lits.last();
        lits.pop();
      } else {
        i++;
      }
    }
    if (!sat) {
      double seed = 91648253.0;
      // Sorting brings equal literals together, so one pass drops repeats, e.g. [5, 2, 5] becomes
      // [2, 5]. A literal equal to the negation of the one kept before it marks a tautology.
      sort(lits.data, lits.size(), LessThan_default<Lit>(), seed);
      int i, j;
      for (i = j = 0; i < lits.size(); i++) {
        if (j > 0 && lits[i] == lits[j - 1]) continue;
        if (j > 0 && lits[i] == neg(lits[j - 1])) sat = true;
        lits[j++] = lits[i];
      }
      lits.shrink(i - j);
    }
    if (sat) {
      deallocClause(reuse);
      return Clause_NULL;
    }
  }
  if (lits.size() == 0) {
    deallocClause(reuse);
    ok = false;
    return Clause_NULL;
  }
  if (lits.size() == 1) {
    deallocClause(reuse);
    // A unit above level 0 is also kept in pending_units, because backtracking undoes its
    // assignment.
    if (decisionLevel() > 0) pending_units.push(lits[0]);
    if (!enqueue(lits[0])) ok = false;
    return Clause_NULL;
  }
  const bool stored_learnt = learnt && !opt_keep_all;
  Clause c = allocClause(lits, stored_learnt, reuse);
  if (stored_learnt) {
    // Literal 0 of a learnt clause is the asserting one. The highest-level literal among the rest
    // moves to position 1, so the second watch sits on the literal that a further backtrack undoes
    // first.
    int max_i = 1;
    for (int i = 2; i < c->size(); i++)
      if (level[pbtrans::var((*c)[i])] > level[pbtrans::var((*c)[max_i])]) max_i = i;
    Lit tmp = (*c)[1];
    (*c)[1] = (*c)[max_i];
    (*c)[max_i] = tmp;
    claBumpActivity(c);
  }
  if (watches_ready) attach(c);
  if (!stored_learnt) {
    clauses[c->id] = c;
    n_clause_lits += c->size();
    for (int i = 0; i < c->size(); i++) occur_counts[(*c)[i]]++;
  } else {
    learnt_clauses[c->id] = c;
  }
  if (occur_mode != occur_off) {
    if (!c->learnt()) subsume0(c);
    if (occur_mode == occur_all || (occur_mode == occur_original && !c->learnt())) {
      for (int i = 0; i < c->size(); i++) {
        occurs[(*c)[i]].push(c);
        touch(pbtrans::var((*c)[i]));
      }
      (reuse == Clause_NULL ? added : strengthened).add(c);
    }
  }
  return c;
}

void Solver::claBumpActivity(Clause c) {
  float a = (float)(c->activity() + clause_step);
  c->setActivity(a);
  // At 1e20 every learnt activity and clause_step are scaled by 1e-20, e.g. 3e20 becomes 3, which
  // keeps their order.
  if (a > 1e20) claRescaleActivity();
}

void Solver::claRescaleActivity() {
  for (int i = 0; i < learnt_clauses.size(); i++)
    if (learnt_clauses[i] != Clause_NULL)
      learnt_clauses[i]->setActivity((float)(learnt_clauses[i]->activity() * 1e-20));
  clause_step *= 1e-20;
}

void Solver::varBumpActivity(Lit p) {
  // A negative var_step_growth switches bumping off; order.update repositions v in the order heap.
  if (var_step_growth < 0) return;
  int v = pbtrans::var(p);
  if ((activity[v] += var_step) > 1e100) varRescaleActivity();
  order.update(v);
}

void Solver::varRescaleActivity() {
  for (int i = 0; i < nVars(); i++) activity[i] *= 1e-100;
  var_step *= 1e-100;
}

bool satisfied(const Solver& s, Clause c) {
  for (int i = 0; i < c->size(); i++) {
    Lit p = (*c)[i];
    if (s.values[var(p)] == l_Error) return true;
    // A clause counts as satisfied when one of its literals is true at level 0 or its variable has
    // the value l_Error.
    if (s.value(p) == l_True && s.level[var(p)] == 0) return true;
  }
  return false;
}

// ------------------------------------------------------------ search

#define TRACE_LEVEL 3 * decisionLevel() + 3, decisionLevel()

bool Solver::enqueue(Lit p, Clause from) {
  lbool v = value(p);
  // Returns false only when p is already false; a p that is already true is left unchanged.
  if (v != l_Undef) return v != l_False;
  if (verbosity > 1) reportf("%-*dbind(%sx%d)\n", TRACE_LEVEL, sign(p) ? "~" : "", pbtrans::var(p));
  int x = pbtrans::var(p);
  values[x] = lbool(!sign(p));
  level[x] = decisionLevel();
  reason[x] = from;
  trail.push(p);
  prop_queue.push(p);
  return true;
}

bool Solver::assume(Lit p) {
  if (verbosity > 1) reportf("%-*dassume(%sx%d)\n", TRACE_LEVEL, sign(p) ? "~" : "", pbtrans::var(p));
  level_starts.push(trail.size());
  return enqueue(p);
}

void Solver::cancel() {
  // Undoes the last level, newest first. prop_queue is left as it is; the conflict path of
  // propagate and the budget and failure paths of search and solve clear it themselves.
  const int start = level_starts.last();
  if (verbosity > 1 && start < trail.size())
    reportf("%-*dcancel(%sx%d)\n", TRACE_LEVEL, sign(trail[start]) ? "~" : "", pbtrans::var(trail[start]));
  for (int c = trail.size() - 1; c >= start; c--) {
    Lit p = trail[c];
    if (verbosity > 1) reportf("%-*dunbind(%sx%d)\n", TRACE_LEVEL, sign(p) ? "~" : "", pbtrans::var(p));
    trail.pop();
    int x = pbtrans::var(p);
    values[x] = l_Undef;
    reason[x] = Clause_NULL;
    level[x] = -1;
    order.undo(x);
  }
  level_starts.pop();
}

void Solver::cancelUntil(int lvl) {
  while (decisionLevel() > lvl) cancel();
}

Clause Solver::propagate() {
  if (decisionLevel() == 0 && occur_mode != occur_off) {
    // At level 0 the occurrence lists do the work.
    propagateToplevel();
    // A level-0 conflict found there shows only through ok, which search checks right after
    // propagate.
    return Clause_NULL;
  }
  Clause confl = Clause_NULL;
  while (prop_head < prop_queue.size() && confl == Clause_NULL) {
    Lit p = prop_queue[prop_head++];
    Lit false_lit = neg(p);
    vec<Clause>& ws = watches[p];
    int i = 0, j = 0;
    const int n = ws.size();
    // The false literal goes to position 1, and a clause whose literal 0 is true stays. Otherwise
    // a non-false literal from position 2 on becomes the new watch, and the clause leaves this
    // list without j advancing.
    while (i < n) {
      Clause c = ws[i++];
      inspections++;
      if ((*c)[0] == false_lit) {
        (*c)[0] = (*c)[1];
        (*c)[1] = false_lit;
      }
      if (value((*c)[0]) == l_True) {
        ws[j++] = c;
        continue;
      }
      bool moved = false;
      for (int k = 2; k < c->size(); k++) {
        if (value((*c)[k]) != l_False) {
          (*c)[1] = (*c)[k];
          (*c)[k] = false_lit;
          // The new watch never lands in ws, since that would need the new literal to be
          // false_lit, so n stays valid.
          watches[neg((*c)[1])].push(c);
          moved = true;
          break;
        }
      }
      if (moved) continue;
      ws[j++] = c;
      // With no replacement the clause is unit on literal 0, or in conflict if that literal is
      // false. Then the queue is emptied and the unvisited watches are copied back.
      if (!enqueue((*c)[0], c)) {
        confl = c;
        prop_queue.clear();
        prop_head = 0;
        while (i < n) ws[j++] = ws[i++];
      }
    }
    ws.shrink(n - j);
  }
  return confl;
}

bool Solver::propagateClause(Clause c, Lit p, bool& keep) {
  const Lit false_lit = neg(p);
  if ((*c)[0] == false_lit) {
    (*c)[0] = (*c)[1];
    (*c)[1] = false_lit;
  }
  keep = true;
  if (value((*c)[0]) == l_True) return true;
  for (int k = 2; k < c->size(); k++)
    if (value((*c)[k]) != l_False) {
      (*c)[1] = (*c)[k];
      (*c)[k] = false_lit;
      watches[neg((*c)[1])].push(c);
      // keep turns false when the watch has moved to another list; the result is false only on
      // conflict.
      keep = false;
      return true;
    }
  return enqueue((*c)[0], c);
}

void Solver::calcReason(Clause c, Lit p, vec<Lit>& out) {
  // With p given, literal 0 is p itself and is left out.
  for (int i = p == lit_Undef ? 0 : 1; i < c->size(); i++) out.push(neg((*c)[i]));
  if (c->learnt()) claBumpActivity(c);
}

void Solver::compressDB() {
  std::vector<std::pair<int, Lit>> counts;
  // Counts each literal in learnt clauses free of eliminated variables, stored negated so that the
  // ascending sort puts the most frequent first. It prints the nonzero counts and then ends the
  // process.
  for (int l = 0; l < 2 * nVars(); l++) counts.emplace_back(0, l);
  for (int i = 0; i < learnt_clauses.size(); i++) {
    Clause c = learnt_clauses[i];
    if (c == Clause_NULL) continue;
    bool skip = false;
    for (int k = 0; k < c->size(); k++) skip = skip || eliminated[pbtrans::var((*c)[k])];
    if (skip) continue;
    for (int k = 0; k < c->size(); k++) counts[(*c)[k]].first--;
  }
  std::sort(counts.begin(), counts.end());
  for (auto& e : counts)
    if (e.first != 0) reportf("%d ", e.first);
  reportf("\n");
  std::exit(0);
}

void Solver::analyze(Clause confl, vec<Lit>& learnt, int& backtrack_level) {
  // Slot 0 is reserved for the asserting literal. Current-level literals are counted in counter;
  // lower-level ones go straight into learnt and raise backtrack_level; level-0 literals are left
  // out.
  learnt.push(lit_Undef);
  backtrack_level = 0;
  int counter = 0;
  Lit p = lit_Undef;
  int index = trail.size() - 1;
  Clause c = confl;
  vec<int> to_clear;
  do {
    if (c->learnt()) claBumpActivity(c);
    for (int j = p == lit_Undef ? 0 : 1; j < c->size(); j++) {
      Lit q = (*c)[j];
      int x = pbtrans::var(q);
      if (var_mark[x] || level[x] <= 0) continue;
      var_mark[x] = 1;
      varBumpActivity(q);
      if (level[x] == decisionLevel()) {
        counter++;
      } else {
        learnt.push(q);
        if (level[x] > backtrack_level) backtrack_level = level[x];
      }
    }
    while (!var_mark[pbtrans::var(trail[index])]) index--;
    p = trail[index--];
    c = reason[pbtrans::var(p)];
    var_mark[pbtrans::var(p)] = 0;
    counter--;
  } while (counter > 0);
  learnt[0] = neg(p);
  for (int i = 0; i < learnt.size(); i++) to_clear.push(pbtrans::var(learnt[i]));

  // The lower-level variables of learnt still carry mark 1 here, and both minimizations read that
  // mark.
  bool dropped = false;
  if (opt_confl_ksub) {
    vec<int> levels;
    for (int i = 1; i < learnt.size(); i++) levels.push(level[pbtrans::var(learnt[i])]);
    double seed = 91648253.0;
    sort(levels.data, levels.size(), LessThan_default<int>(), seed);
    int k = 0;
    for (int i = 0; i < levels.size(); i++)
      if (i == 0 || levels[i] != levels[i - 1]) levels[k++] = levels[i];
    levels.shrink(levels.size() - k);
    for (int li = 0; li < levels.size(); li++) {
      int lv = levels[li];
      // level_starts[lv - 1] is where level lv begins on the trail. A variable whose reason's
      // other literals are all marked or at level 0 gets mark 2, and the scan in trail order lets
      // such marks build on each other.
      int from = level_starts[lv - 1];
      int to = lv < decisionLevel() ? level_starts[lv] : trail.size();
      for (int t = from; t < to; t++) {
        int x = pbtrans::var(trail[t]);
        Clause r = reason[x];
        if (r == Clause_NULL) continue;
        bool implied = true;
        for (int j = 1; j < r->size() && implied; j++) {
          int y = pbtrans::var((*r)[j]);
          implied = var_mark[y] != 0 || level[y] == 0;
        }
        if (implied && var_mark[x] != 2) {
          if (var_mark[x] == 0) to_clear.push(x);
          var_mark[x] = 2;
        }
      }
    }
    for (int i = 1; i < learnt.size(); i++)
      if (var_mark[pbtrans::var(learnt[i])] == 2) {
        learnt[i] = lit_Undef;
        dropped = true;
      }
  } else if (opt_confl_1sub) {
    // From position 1: the asserting literal always stays.
    for (int i = 1; i < learnt.size(); i++) {
      Clause r = reason[pbtrans::var(learnt[i])];
      if (r == Clause_NULL) continue;
      bool implied = true;
      // Each other literal of the reason carrying mark 1 means it is in learnt, so this literal is
      // implied by the others.
      for (int j = 1; j < r->size() && implied; j++) implied = var_mark[pbtrans::var((*r)[j])] == 1;
      if (implied) {
        learnt[i] = lit_Undef;
        dropped = true;
      }
    }
  }
  if (dropped) {
    int j = 0;
    // Compaction keeps the order, so learnt[0] remains the asserting literal.
    for (int i = 0; i < learnt.size(); i++)
      if (learnt[i] != lit_Undef) learnt[j++] = learnt[i];
    learnt.shrink(learnt.size() - j);
  }
  for (int i = 0; i < to_clear.size(); i++) var_mark[to_clear[i]] = 0;

  if (verbosity > 1) {
    reportf("%-*dLearnt {", TRACE_LEVEL);
    for (int i = 0; i < learnt.size(); i++) reportf(" %sx%d", sign(learnt[i]) ? "~" : "", pbtrans::var(learnt[i]));
    reportf(" } at level %d\n", backtrack_level);
  }
}

void Solver::record(const vec<Lit>& lits) {
  Clause c = addClause(lits, true, Clause_NULL);
  enqueue(lits[0], c);
}

void Solver::reduceDB() {
  // Nothing is removed in occur_all mode. limit is clause_step divided by the learnt table size,
  // so 3 over 30 slots gives 0.1.
  if (occur_mode == occur_all || learnt_clauses.size() == 0) return;
  const double limit = clause_step / learnt_clauses.size();
  vec<Clause> list;
  for (int i = 0; i < learnt_clauses.size(); i++)
    if (learnt_clauses[i] != Clause_NULL) list.push(learnt_clauses[i]);
  double seed = 91648253.0;
  sort(list.data, list.size(), reduceDB_lt(), seed);
  auto locked = [&](Clause c) { return reason[pbtrans::var((*c)[0])] == c; };
  auto drop = [&](Clause c) {
    unlinkClause(c);
    deallocClause(c);
  };
  const int third = list.size() / 3;
  for (int i = 0; i < list.size() && ok; i++) {
    Clause c = list[i];
    if (locked(c)) continue;
    // After the reduceDB_lt sort, the first third goes, as does any later clause below limit or
    // satisfied. A clause that is the reason of its literal 0 stays.
    if (i < third || c->activity() < limit || satisfied(*this, c)) drop(c);
  }
}

void Solver::simplifyDB(bool force) {
  if (!ok) return;
  if (propagate() != Clause_NULL) {
    ok = false;
    return;
  }
  // An unchanged trail size means nothing new is fixed at level 0 since the last run.
  if (trail.size() == simplified_at) return;
  simplified_at = trail.size();
  if (occur_mode != occur_off && (opt_repeated_sub || force)) simplifyBySubsumption(true);
  // The sweep of satisfied learnt clauses waits for more than 32 inspections per learnt clause,
  // e.g. more than 3200 with 100 learnt clauses.
  if (inspections - swept_at <= 32 * (int64_t)nLearnts()) return;
  swept_at = inspections;
  for (int i = 0; i < learnt_clauses.size() && ok; i++) {
    Clause c = learnt_clauses[i];
    if (c != Clause_NULL && satisfied(*this, c)) {
      unlinkClause(c);
      deallocClause(c);
    }
  }
}

double Solver::progressEstimate() const {
  int n = 0;
  for (int v = 0; v < nVars(); v++)
    if (!eliminated[v]) n++;
  // No variable left: nothing to estimate.
  if (n == 0) return 0.0;
  // Each assigned live variable adds F to the power of its level: with 4 live variables, two at
  // level 0 and one at level 1 give (1 + 1 + 0.25) / 4 = 0.5625.
  const double F = 1.0 / n;
  double progress = 0;
  for (int i = 0; i < trail.size(); i++) {
    int x = pbtrans::var(trail[i]);
    if (!eliminated[x]) progress += std::pow(F, level[x]);
  }
  return progress / n;
}

namespace {

// The sort's random generator: a number in [0, 1).
double drand(double& seed) {
  seed *= 1389796;
  int q = (int)(seed / 2147483647);
  seed -= (double)q * 2147483647;
  return seed / 2147483647;
}

}  // namespace

lbool Solver::search(int max_conflicts, int max_learnts, const SearchParams& params) {
  if (!ok) return l_False;
  // The step growth is the inverse of the decay rate, so 0.95 gives about 1.053 and later bumps
  // weigh more.
  var_step_growth = 1 / params.var_decay_rate;
  clause_step_growth = 1 / params.clause_decay_rate;
  model.clear();
  int count = 0;
  vec<Lit> learnt;

  for (;;) {
    Clause confl = propagate();
    if (!ok) return l_False;
    if (confl != Clause_NULL) {
      if (verbosity > 1) reportf("%-*d**CONFLICT**\n", TRACE_LEVEL);
      conflicts++;
      count++;
      if (decisionLevel() == base_level) {
        // A conflict among the level-0 facts: the clauses are unsatisfiable
        // for good, and a later call must not search on from there.
        if (base_level == 0) ok = false;
        return l_False;
      }
      learnt.clear();
      int backtrack_level;
      analyze(confl, learnt, backtrack_level);
      // The backjump never goes below base_level, the level of the last assumption.
      cancelUntil(backtrack_level > base_level ? backtrack_level : base_level);
      Clause c = addClause(learnt, true, Clause_NULL);
      enqueue(learnt[0], c);
      if (var_step_growth >= 0) var_step *= var_step_growth;
      clause_step *= clause_step_growth;
      continue;
    }

    // A negative max_conflicts means no limit, and count covers only this call. Returning l_Undef
    // at base_level lets solve start the next round.
    if (max_conflicts >= 0 && count >= max_conflicts) {
      progress = progressEstimate();
      prop_queue.clear();
      prop_head = 0;
      cancelUntil(base_level);
      return l_Undef;
    }
    if (decisionLevel() == 0 && params.simplify) {
      simplifyDB(false);
      if (!ok) return l_False;
    }
    // Subtracting the trail size means assigned literals lower the count that is compared with
    // max_learnts.
    if (max_learnts >= 0 && nLearnts() - trail.size() >= max_learnts) reduceDB();

    int next = -1;
    double& seed = order.random_seed;
    // With probability random_freq a random variable is tried; if it is assigned, the heap is
    // popped until an unassigned variable comes up.
    if (drand(seed) < params.random_freq) {
      int v = (int)(drand(seed) * nVars());
      if (v < nVars() && values[v] == l_Undef) next = v;
    }
    while (next == -1 && !order.heap.empty()) {
      int v = order.heap.removeMin();
      if (values[v] == l_Undef) next = v;
    }
    if (next == -1) {
      // With occurrence lists on, the eliminated clauses must be satisfied too, so extendModel
      // builds the model.
      if (occur_mode != occur_off) {
        if (!extendModel()) {
          // The model would not satisfy the eliminated clauses.
          std::fprintf(stderr, "ERROR! The eliminated clauses contradict the model.\n");
          std::exit(1);
        }
      } else {
        model.growTo(nVars());
        for (int v = 0; v < nVars(); v++) model[v] = values[v];
      }
      cancelUntil(base_level);
      return l_True;
    }
    assume(mkLit(next, true));
  }
}

namespace {

[[noreturn]] void unreadableRecord() {
  std::fprintf(stderr, "ERROR! Could not read the eliminated-clause file.\n");
  std::exit(1);
}

double cpuTime() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1000000;
}

}  // namespace

bool Solver::extendModel() {
  if (verbosity > 0) {
    reportf("==============================================================================\n");
    reportf("(current CPU-time: %g s)\n", cpuTime());
  }
  Solver S;
  // S attaches clauses as they arrive. Each live assigned variable becomes a unit clause of S with
  // its current value.
  S.watches_ready = true;
  for (int v = 0; v < nVars(); v++) {
    S.newVar(true);
    if (!eliminated[v] && values[v] != l_Undef) {
      S.unit_scratch[0] = mkLit(v, values[v] == l_False);
      S.addClause(S.unit_scratch);
    }
  }

  if (std::fflush(elim_stream) != 0) unreadableRecord();
  std::rewind(elim_stream);
  bool consistent = true;
  vec<Lit> lits;
  for (;;) {
    int32_t n;
    // A count read that is short with no stream error marks the end. A negative count, a short
    // literal read or a literal outside the variables ends the process.
    size_t got = std::fread(&n, sizeof n, 1, elim_stream);
    if (got != 1) {
      if (std::ferror(elim_stream)) unreadableRecord();
      break;  // the end of the records
    }
    if (n < 0) unreadableRecord();
    record_scratch.clear();
    record_scratch.growTo(n);
    if (n > 0 && std::fread(record_scratch.data, sizeof(int32_t), (size_t)n, elim_stream) != (size_t)n)
      unreadableRecord();
    lits.clear();
    for (int i = 0; i < n; i++) {
      if (record_scratch[i] < 0 || pbtrans::var(record_scratch[i]) >= nVars()) unreadableRecord();
      lits.push(record_scratch[i]);
    }
    S.addClause(lits);
    if (!S.ok) {
      consistent = false;
      // One comment line per record that finds the nested solver inconsistent.
      std::string line = "PANIC! False clause read back: {";
      for (int i = 0; i < n; i++) {
        lbool v = S.value(lits[i]);
        char c = v == l_Error ? '!' : v == l_False ? '0' : v == l_Undef ? '?' : '1';
        line += std::string(" ") + (sign(lits[i]) ? "~" : "") + "x" + std::to_string(pbtrans::var(lits[i])) + ":" + c;
      }
      line += " }\n";
      reportf("%s", line.c_str());
    }
  }
  // Later records go after these (a seek separates reading from writing).
  if (std::fseek(elim_stream, 0, SEEK_END) != 0) unreadableRecord();

  // The model is cleared first, so a false result leaves it empty.
  model.clear(true);
  if (!consistent) return false;
  if (!S.solve()) return false;
  S.model.moveTo(model);
  return true;
}

void Solver::printRow(double factor) {
  const int live = nClauses();
  int learnt_lits = 0;
  for (int i = 0; i < learnt_clauses.size(); i++)
    if (learnt_clauses[i] != Clause_NULL) learnt_lits += learnt_clauses[i]->size();
  reportf("| %9d | %7d %8d | %7d %7d %8d %7.1f | %6.3f %% |\n", (int)conflicts, live, n_clause_lits,
          (int)(live * factor), nLearnts(), learnt_lits, (double)learnt_lits / (double)nLearnts(), 100 * progress);
}

bool Solver::solve(const vec<Lit>& assumps) {
  if (verbosity > 0) {
    reportf("=================================[SATELITE+]==================================\n");
    reportf("|           |     ORIGINAL     |              LEARNT              |          |\n");
    reportf("| Conflicts | Clauses Literals |   Limit Clauses Literals  Lit/Cl | Progress |\n");
    reportf("==============================================================================\n");
    printRow(0.3);
  }
  if (!watches_ready) setupWatches();
  simplifyDB(true);
  if (!ok) return false;
  if (!watches_ready) setupWatches();
  const SearchParams params{0.95, 0.999, opt_no_random ? 0.0 : 0.02, true};

  bool failed = false;
  for (int i = 0; i < assumps.size() && !failed; i++) {
    // Each assumption opens a level after the earlier ones have propagated. A conflict, or an
    // assumption that is already false, undoes every level and returns false.
    if (propagate() != Clause_NULL || !ok || !assume(assumps[i]) || propagate() != Clause_NULL) failed = true;
  }
  if (failed) {
    prop_queue.clear();
    prop_head = 0;
    cancelUntil(0);
    return false;
  }
  // search never backtracks below this level, so the assumptions stay in force across rounds.
  base_level = decisionLevel();

  // Each round allows 1.5 times the conflicts of the last and a learnt limit 1.1 times higher:
  // 100, 150 and 225 conflicts, and with 1000 clauses 400, 440 and 484 learnt clauses.
  double max_conflicts = 100;
  double factor = 0.4;
  lbool status;
  do {
    if (verbosity > 0) printRow(factor);
    status = search((int)max_conflicts, (int)(nClauses() * factor), params);
    max_conflicts *= 1.5;
    factor *= 1.1;
  } while (status == l_Undef);
  if (verbosity > 0) reportf("==============================================================================\n");
  // Undoes the assumptions as well, so the next call starts at level 0.
  cancelUntil(0);
  return status == l_True;
}

}  // namespace SatELite
}  // namespace pbtrans

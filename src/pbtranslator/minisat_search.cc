// Search of the translator's SAT core: conflict analysis with clause
// minimisation, learnt clauses and their reduction, restarts and the
// progress table.
#include <cmath>

#include "pbtranslator/minisat.hh"

namespace pbtrans {
namespace MiniSat {

// Walks the trail backwards from the conflict, resolving on current-level literals. pending counts
// the marked current-level variables not yet reached; when it drops to zero, the last one, p, is
// the first unique implication point. Lower-level literals go straight into the clause, and the
// highest of their levels becomes the backtrack level.
void Solver::analyze(Clause* confl, vec<Lit>& learnt_out, int& backtrack_level) {
  learnt_out.push();  // the asserting literal goes here at the end
  backtrack_level = 0;
  int index = trail.size() - 1;
  Lit p = lit_Undef;
  int pending = 0;
  LitClauseUnion at_hand = LitClauseUnion::fromClause(confl);
  bool is_conflict = true;

  auto examine = [&](Lit q) {
    int x = var(q);
    // Level-0 facts and variables already seen add nothing to the clause.
    if (var_mark[x] || level[x] <= 0) return;
    varBumpActivity(q);
    var_mark[x] = 1;
    if (level[x] == decisionLevel()) {
      pending++;
    } else {
      learnt_out.push(q);
      if (level[x] > backtrack_level) backtrack_level = level[x];
    }
  };

  do {
    if (at_hand.isLit()) {
      examine(at_hand.lit());
    } else {
      Clause& c = *at_hand.clause();
      if (c.learnt()) claBumpActivity(&c);
      // A reason clause has its implied literal at position 0, which is skipped; the conflict
      // clause is read whole.
      for (int j = is_conflict ? 0 : 1; j < c.size(); j++) examine(c[j]);
    }
    is_conflict = false;
    while (!var_mark[var(trail[index])]) index--;
    // index has moved down to the newest marked variable. It is the next to resolve on, and its
    // reason becomes the next clause at hand.
    p = trail[index--];
    at_hand = reason[var(p)];
    var_mark[var(p)] = 0;
    pending--;
  } while (pending > 0);
  learnt_out[0] = neg(p);

  // levels summarises the clause's levels, each taken modulo 32; literals at levels 3 and 5 give
  // 40. removable uses it to give up early on literals from other levels.
  unsigned levels = 0;
  for (int i = 1; i < learnt_out.size(); i++) levels |= 1u << (level[var(learnt_out[i])] & 31);
  // The clause is copied before shrinking, so the marks of dropped literals are cleared too;
  // removable appends its own marks to this list.
  learnt_out.copyTo(clear_list);
  int before = learnt_out.size();
  int j = 1;
  // Literals without a reason, such as decisions, always stay.
  for (int i = 1; i < learnt_out.size(); i++)
    if (reason[var(learnt_out[i])].isNull() || !removable(learnt_out[i], levels)) learnt_out[j++] = learnt_out[i];
  learnt_out.shrink(learnt_out.size() - j);
  stats.lits_before_min += before;
  stats.lits_after_min += learnt_out.size();

  for (int i = 0; i < clear_list.size(); i++) var_mark[var(clear_list[i])] = 0;
}

// Searches depth first through the reasons of p. Each antecedent must be a level-0 fact, already
// marked (in the clause or shown removable earlier), or have a reason at a level in levels. Marks
// from a successful call persist, so later calls reuse them; a failed call undoes only its own.
bool Solver::removable(Lit p, unsigned levels) {
  min_stack.clear();
  min_stack.push(p);
  const int top = clear_list.size();
  // False (with the marks of this call undone) at the first literal that
  // cannot be resolved away.
  auto visit = [&](Lit q) {
    int x = var(q);
    if (var_mark[x] || level[x] == 0) return true;
    if (!reason[x].isNull() && (levels & (1u << (level[x] & 31))) != 0) {
      var_mark[x] = 1;
      min_stack.push(q);
      clear_list.push(q);
      return true;
    }
    for (int i = top; i < clear_list.size(); i++) var_mark[var(clear_list[i])] = 0;
    clear_list.shrink(clear_list.size() - top);
    return false;
  };
  while (min_stack.size() > 0) {
    Lit q = min_stack.last();
    min_stack.pop();
    LitClauseUnion r = reason[var(q)];
    if (r.isLit()) {
      if (!visit(r.lit())) return false;
    } else {
      Clause& c = *r.clause();
      for (int i = 1; i < c.size(); i++)
        if (!visit(c[i])) return false;
    }
  }
  return true;
}

// A unit is asserted without a reason. Otherwise the stored clause keeps its asserting literal at
// position 0 and becomes that literal's reason, which reduceDB checks before dropping it.
void Solver::record(const vec<Lit>& clause) {
  if (clause.size() == 1) {
    enqueue(clause[0]);
    return;
  }
  Clause* c;
  newClause(clause, true, c);
  enqueue((*c)[0], LitClauseUnion::fromClause(c));
  learnt_clauses.push(c);
}

// With 10 clauses, long unlocked clauses among the first five after sorting go unconditionally,
// and the rest only when their activity is below clause_step / 10. Binary clauses and clauses that
// are the reason of their first literal always stay.
void Solver::reduceDB() {
  const int n = learnt_clauses.size();
  if (n == 0) return;
  const double limit = clause_step / n;
  double seed = 91648253.0;
  sort(learnt_clauses.data, n, reduceDB_lt(), seed);
  auto locked = [&](Clause* c) { return reason[var((*c)[0])] == LitClauseUnion::fromClause(c); };
  int i, j;
  for (i = j = 0; i < n; i++) {
    Clause* c = learnt_clauses[i];
    if (c->size() > 2 && !locked(c) && (i < n / 2 || c->activity() < limit))
      remove(c, false);
    else
      learnt_clauses[j++] = c;
  }
  learnt_clauses.shrink(i - j);
}

double Solver::progressEstimate() const {
  // No variable: nothing to estimate (and no division by zero).
  if (nVars() == 0) return 0.0;
  // Each assigned literal adds F raised to its level, so level-0 facts count fully. With 4
  // variables, two at level 0 and one at level 1, the estimate is (1 + 1 + 0.25) / 4, about 0.56.
  const double F = 1.0 / nVars();
  double progress = 0;
  for (int i = 0; i < trail.size(); i++) progress += std::pow(F, level[var(trail[i])]);
  return progress / nVars();
}

void Solver::varRescaleActivity() {
  for (int i = 0; i < nVars(); i++) activity[i] *= 1e-100;
  var_step *= 1e-100;
}

void Solver::claRescaleActivity() {
  for (int i = 0; i < learnt_clauses.size(); i++)
    learnt_clauses[i]->setActivity((float)(learnt_clauses[i]->activity() * 1e-20));
  clause_step *= 1e-20;
}

lbool Solver::search(int max_conflicts, int max_learnts, const SearchParams& params) {
  if (!ok) return l_False;
  stats.starts++;
  // Decay is done by growing the bump steps instead of shrinking every activity.
  var_step_growth = 1 / params.var_decay_rate;
  clause_step_growth = 1 / params.clause_decay_rate;
  model.clear();
  int conflict_count = 0;
  vec<Lit> learnt;

  for (;;) {
    Clause* confl = propagate();
    if (confl != nullptr) {
      stats.conflicts++;
      conflict_count++;
      if (decisionLevel() == base_level) {
        // A conflict among the level-0 facts: the clauses themselves are
        // unsatisfiable, and a later call must not search on from there.
        if (base_level == 0) ok = false;
        return l_False;
      }
      learnt.clear();
      int backtrack_level;
      analyze(confl, learnt, backtrack_level);
      // Never backtracks below base_level, so the assumption levels survive.
      cancelUntil(backtrack_level > base_level ? backtrack_level : base_level);
      record(learnt);
      if (var_step_growth >= 0) var_step *= var_step_growth;
      clause_step *= clause_step_growth;
      continue;
    }

    // Restart: the progress estimate is taken before the assignment is undone.
    if (max_conflicts >= 0 && conflict_count >= max_conflicts) {
      progress = progressEstimate();
      cancelUntil(base_level);
      return l_Undef;
    }
    if (decisionLevel() == 0) simplifyDB();
    // The trail size is subtracted, so the learnt clause count is weighed against the number of
    // assigned variables.
    if (max_learnts >= 0 && learnt_clauses.size() - trail.size() >= max_learnts) reduceDB();

    stats.decisions++;
    int next = -1;
    double& seed = order.random_seed;
    // A pseudo-random draw in [0, 1) decides whether to make a random decision. A second draw
    // picks the variable, and an assigned one falls back to the heap.
    seed *= 1389796;
    seed -= (double)(int)(seed / 2147483647) * 2147483647;
    if (params.random_freq > seed / 2147483647) {
      seed *= 1389796;
      seed -= (double)(int)(seed / 2147483647) * 2147483647;
      if (nVars() > 0) {
        int v = (int)(seed / 2147483647 * nVars());
        if (values[v] == l_Undef) next = v;
      }
    }
    // Assigned variables leave the heap here and return through cancelUntil.
    while (next == -1 && !order.heap.empty()) {
      int v = order.heap.removeMin();
      if (values[v] == l_Undef) next = v;
    }

    // No unassigned variable remains and propagation found no conflict, so the assignment is a
    // model.
    if (next == -1) {
      values.copyTo(model);
      cancelUntil(base_level);
      return l_True;
    }
    // Only a stored l_True polarity gives a positive decision; every other variable is tried
    // negative.
    assume(polarity[next] == (char)l_True.toInt() ? mkLit(next) : mkLit(next, true));
  }
}

// Each assumption takes its own level. A clash or conflict among them returns false with ok
// untouched, since the failure depends on them.
bool Solver::solve(const vec<Lit>& assumps) {
  simplifyDB();
  if (!ok) return false;
  const SearchParams params{0.95, 0.999, 0.02};
  // The restart limits grow geometrically: 100, 150, 225 conflicts, and a learnt-clause limit that
  // starts at a third of the problem clauses and rises 10% per restart.
  double max_conflicts = 100;
  double max_learnts = clauses.size() / 3;
  lbool status = l_Undef;

  for (int i = 0; i < assumps.size(); i++) {
    if (!assume(assumps[i]) || propagate() != nullptr) {
      cancelUntil(0);
      return false;
    }
  }
  base_level = decisionLevel();

  if (verbosity >= 1) {
    reportf("==================================[MINISAT+]==================================\n");
    reportf("| %-9s | %-16s | %-32s | %-8s |\n", "Conflicts", "Original", "Learnt", "Progress");
    reportf("| %9s | %7s %8s | %7s %7s %8s %7s | %8s |\n", "", "Clauses", "Literals", "Max", "Clauses", "Literals",
            "LPC", "");
    reportf("==============================================================================\n");
  }
  while (status == l_Undef) {
    if (verbosity >= 1) {
      reportf("| %9d | %7d %8d | %7d %7d %8d %7.1f | %6.3f %% |\n", (int)stats.conflicts, (int)stats.n_clauses,
              (int)stats.n_clause_lits, (int)max_learnts, (int)stats.n_learnts, (int)stats.n_learnt_lits,
              (double)stats.n_learnt_lits / (double)stats.n_learnts, 100 * progress);
      std::fflush(stdout);
    }
    status = search((int)max_conflicts, (int)max_learnts, params);
    max_conflicts *= 1.5;
    max_learnts *= 1.1;
  }
  if (verbosity >= 1) reportf("==============================================================================\n");

  cancelUntil(0);
  return status == l_True;
}

}  // namespace MiniSat
}  // namespace pbtrans

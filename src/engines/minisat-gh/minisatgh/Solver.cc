#include "engines/minisat-gh/minisatgh/Solver.hh"

#include <sys/resource.h>
#include <sys/time.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engines/minisat-gh/minisatgh/System.hh"

namespace MinisatGH {

Solver::Solver()
    : luby_restart(opt_luby_restart), restart_first(opt_restart_first), restart_inc(opt_restart_inc) {}

Solver::~Solver() {}

#include "engines/minisat-gh/minisatgh/switches.inc"
#include "engines/minisat-gh/common/solver_core.inc"
#include "engines/minisat-gh/common/switches_end.inc"
#include "engines/minisat-gh/common/solver_analyze.inc"
#include "engines/minisat-gh/common/solver_dimacs.inc"

// ------------------------------------------------------- conflict analysis

void Solver::analyze(ClauseRef confl, vec<Lit>& out_learnt, int& out_btlevel) {
  int pending = 0;
  Lit p = lit_Undef;
  out_learnt.push();  // room for the asserting literal
  int index = trail.size() - 1;

  do {
    Clause& c = arena[confl];
    if (c.learnt()) claBumpActivity(c);
    for (int j = (p == lit_Undef) ? 0 : 1; j < c.size(); j++) {
      Lit q = c[j];
      Var v = var(q);
      if (seen[v] || level(v) == 0) continue;
      varBumpActivity(v);
      seen[v] = 1;
      if (level(v) >= decisionLevel())
        pending++;
      else
        out_learnt.push(q);
    }

    while (!seen[var(trail[index--])]) {
    }
    p = trail[index + 1];
    confl = reason(var(p));
    seen[var(p)] = 0;
    pending--;
  } while (pending > 0);
  out_learnt[0] = ~p;

  out_learnt.copyTo(to_clear);
  minimizeLearnt(out_learnt);
  out_btlevel = placeBacktrackLiteral(out_learnt);
  for (int k = 0; k < to_clear.size(); k++) seen[var(to_clear[k])] = 0;
}

namespace {
// Binary clauses last; the others by increasing activity.
struct ReduceDBLt {
  const ClauseAllocator& ca;
  explicit ReduceDBLt(const ClauseAllocator& a) : ca(a) {}
  bool operator()(ClauseRef x, ClauseRef y) const {
    const Clause& a = ca[x];
    const Clause& b = ca[y];
    return a.size() > 2 && (b.size() == 2 || a.activity() < b.activity());
  }
};
}  // namespace

void Solver::reduceDB() {
  if (learnts.size() > 0) {
    const double activity_limit = clause_bump / learnts.size();
    sort(learnts, ReduceDBLt(arena));
    const int half = learnts.size() / 2;
    int i, j;
    for (i = j = 0; i < learnts.size(); i++) {
      Clause& c = arena[learnts[i]];
      if (c.size() > 2 && !locked(c) && (i < half || c.activity() < activity_limit))
        removeClause(learnts[i]);
      else
        learnts[j++] = learnts[i];
    }
    learnts.shrink(i - j);
  }
  checkGarbage();
}

// ------------------------------------------------------------------ search

double Solver::lubyValue(double y, int x) {
  int size = 1;
  int seq = 0;
  while (size < x + 1) {
    seq++;
    size = 2 * size + 1;
  }
  while (size - 1 != x) {
    size = (size - 1) >> 1;
    seq--;
    x = x % size;
  }
  return std::pow(y, seq);
}

int Solver::restartInterval(int k) const {
  const double factor = luby_restart ? lubyValue(restart_inc, k) : std::pow(restart_inc, k);
  const double interval = restart_first * factor;
  if (!(interval < (double)INT_MAX)) return INT_MAX;
  if (interval <= (double)INT_MIN) return INT_MIN;
  return (int)interval;
}

lbool Solver::search(int conflicts_allowed) {
  search_calls++;
  int conflict_count = 0;
  vec<Lit> learnt_clause;
  int backtrack_level;

  for (;;) {
    ClauseRef confl = propagate();
    if (confl != ClauseRef_Undef) {
      conflicts++;
      conflict_count++;
      if (decisionLevel() == 0) return l_False;

      learnt_clause.clear();
      analyze(confl, learnt_clause, backtrack_level);
      cancelUntil(backtrack_level);
      learnClause(learnt_clause);
      var_bump *= 1 / var_decay;
      clause_bump *= 1 / clause_decay;
      countConflictForReport();
    } else {
      if ((conflicts_allowed >= 0 && conflict_count >= conflicts_allowed) || limitReached()) {
        progress_estimate = progressEstimate();
        cancelUntil(0);
        return l_Undef;
      }

      if (decisionLevel() == 0 && !simplify()) return l_False;

      if ((double)(learnts.size() - nAssigns()) >= learnt_limit) reduceDB();

      lbool decided = decide();
      if (decided != l_Undef) return decided;
    }
  }
}

lbool Solver::solve_() {
  model.clear();
  conflict.clear();
  if (!ok) return l_False;
  solve_calls++;

  startSearchReport();

  lbool status = l_Undef;
  for (int k = 0; status == l_Undef; k++) {
    status = search(restartInterval(k));
    if (limitReached()) break;
  }

  printSearchFooter();
  storeResult(status);
  cancelUntil(0);
  return status;
}

}  // namespace MinisatGH

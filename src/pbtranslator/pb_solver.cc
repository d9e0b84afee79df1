// PbSolver: the store of pseudo-Boolean constraints, their normalisation and
// propagation, and the checked constant arithmetic.
#include "pbtranslator/pb_solver.hh"

#include "pbtranslator/sat_elite.hh"

#include <initializer_list>

namespace pbtrans {

// Whether the store reports its steps (transform switches it off).
static int opt_verbosity = 1;

namespace {

[[noreturn]] void tooLargeConstants() {
  std::fprintf(stderr, "ERROR! Too large constants encountered in constraint.\n");
  std::exit(1);
}

// Exact 64-bit arithmetic for coefficients and bounds: a result outside the
// range ends the process like an oversized coefficient sum.
Int checkedAdd(Int a, Int b) {
  long long r;
  if (__builtin_add_overflow((long long)tolong(a), (long long)tolong(b), &r)) tooLargeConstants();
  return Int(r);
}
Int checkedSub(Int a, Int b) {
  long long r;
  if (__builtin_sub_overflow((long long)tolong(a), (long long)tolong(b), &r)) tooLargeConstants();
  return Int(r);
}
Int checkedNeg(Int a) { return checkedSub(Int(0), a); }

}  // namespace

PbSolver::PbSolver() : PbSolver(false) {}

// use_satelite picks the core; the flag, assignments, trail and statistics are all taken from that
// core.
PbSolver::PbSolver(bool use_satelite)
    : sat_solver(use_satelite ? Solver(new SatELite::Solver()) : Solver(new MiniSat::Solver())),
      ok_flag(sat_solver.okay()),
      assignments(sat_solver.values()),
      assignment_trail(sat_solver.trail()),
      solver_stats(sat_solver.stats()) {}

PbSolver::~PbSolver() {
  // The printers must not read the names after they are freed.
  if (debug_names == &var_names) debug_names = nullptr;
  delete sat_solver.minisat;
  sat_solver.minisat = nullptr;
  delete sat_solver.satelite;
  sat_solver.satelite = nullptr;
  // release_all frees every chunk but allocates one fresh chunk, which the next line frees.
  constraint_arena.release_all();
  std::free(constraint_arena.data);
  constraint_arena.data = nullptr;
  std::free(goal_function);
  for (int i = 0; i < var_names.size(); i++) std::free(var_names[i]);
}

// Lookup is a linear scan of the names. A new variable gets the next index and two occurrence
// counters, one per literal, which storePb indexes by literal.
int PbSolver::getVar(const char* name) {
  int v = existsVar(name);
  if (v != -1) return v;
  v = var_names.size();
  var_names.push(Xstrdup(name));
  occurrence_counts.push(0);
  occurrence_counts.push(0);
  sat_solver.newVar(true);
  return v;
}

int PbSolver::existsVar(const char* name) const {
  for (int i = 0; i < var_names.size(); i++)
    if (std::strcmp(var_names[i], name) == 0) return i;
  return -1;
}

// Euclid's algorithm on remainders; gcd(0, b) is b. Example: gcd(4, 6) calls gcd(2, 4), then
// gcd(0, 2), giving 2.
Int PbSolver::gcd(Int small, Int big) { return small == 0 ? big : gcd(big % small, small); }

bool PbSolver::addConstr(const vec<Lit>& ps, const vec<Int>& Cs, Int rhs, int ineq) {
  vec<Lit> norm_ps;
  vec<Int> norm_Cs;
  Int norm_rhs;
  // Stores sum(sign * Cs * ps) >= sign * rhs (+ 1 when strict).
  auto add = [&](bool negate, bool strict) {
    ps.copyTo(norm_ps);
    norm_Cs.clear();
    for (int i = 0; i < Cs.size(); i++) norm_Cs.push(negate ? checkedNeg(Cs[i]) : Cs[i]);
    norm_rhs = negate ? checkedNeg(rhs) : rhs;
    if (strict) norm_rhs = checkedAdd(norm_rhs, 1);
    if (normalizePb(norm_ps, norm_Cs, norm_rhs)) storePb(norm_ps, norm_Cs, norm_rhs, Int_MAX);
  };
  // A negative code negates and a code of ±2 is strict: 2x + 3y < 4 becomes -2x - 3y >= -3. An
  // equation stores its >= half and its <= half separately.
  if (ineq == 0) {
    add(false, false);
    add(true, false);
  } else {
    add(ineq < 0, ineq == 2 || ineq == -2);
  }
  // False once any stored part, or an earlier constraint, made the problem unsatisfiable.
  return ok_flag;
}

// Rewrites sum(Cs * ps) >= C in place into an equivalent form with nonnegative coefficients in
// ascending order, none above C, first forcing the literals the constraint leaves no choice on.
// True means a constraint remains to store; false means it is already satisfied or, with ok_flag
// cleared, unsatisfiable.
bool PbSolver::normalizePb(vec<Lit>& ps, vec<Int>& Cs, Int& C) {
  if (!ok_flag) return false;

  // Assigned literals leave; true ones lower the bound.
  int j = 0;
  for (int i = 0; i < ps.size(); i++) {
    lbool v = value(ps[i]);
    if (v == l_Undef) {
      if (Cs[i] != 0) {
        ps[j] = ps[i];
        Cs[j] = Cs[i];
        j++;
      }
    } else if (v == l_True) {
      C = checkedSub(C, Cs[i]);
    }
  }
  ps.shrink(ps.size() - j);
  Cs.shrink(Cs.size() - j);

  // One entry per variable: (coefficient sum on the negative literal, on the
  // positive one).
  Map<int, Pair<Int, Int>> var_sum;
  // Repeated literals of one variable are summed per polarity; sign true counts as the negative
  // literal.
  for (int i = 0; i < ps.size(); i++) {
    Pair<Int, Int> sums{0, 0};
    var_sum.peek(var(ps[i]), sums);
    if (sign(ps[i]))
      sums.first = checkedAdd(sums.first, Cs[i]);
    else
      sums.second = checkedAdd(sums.second, Cs[i]);
    var_sum.set(var(ps[i]), sums);
  }

  // x and not-x cancel: the smaller sum moves into the bound.
  vec<Pair<Int, Lit>> entries;
  for (int b = 0; b < var_sum.capacity; b++) {
    for (auto* cell = var_sum.buckets[b]; cell != nullptr; cell = cell->next) {
      Int neg_sum = cell->data.first, pos_sum = cell->data.second;
      // c*x + d*~x equals d + (c - d)*x, so only the difference stays, on the literal with the
      // larger sum, and negative coefficients become positive. Examples: 3x + 2~x >= 4 becomes x
      // >= 2, and -2x >= 0 becomes 2~x >= 2.
      if (neg_sum < pos_sum) {
        C = checkedSub(C, neg_sum);
        entries.push(Pair<Int, Lit>{checkedSub(pos_sum, neg_sum), mkLit(cell->key)});
      } else {
        C = checkedSub(C, pos_sum);
        entries.push(Pair<Int, Lit>{checkedSub(neg_sum, pos_sum), mkLit(cell->key, true)});
      }
    }
  }
  // Pairs order by coefficient, then literal, so the largest coefficient is last, where the
  // forcing and capping below look.
  double seed = 91648253.0;
  sort(entries.data, entries.size(), LessThan_default<Pair<Int, Lit>>(), seed);

  Int sum = 0;
  ps.clear();
  Cs.clear();
  for (int i = 0; i < entries.size(); i++) {
    ps.push(entries[i].second);
    Cs.push(entries[i].first);
    sum = checkedAdd(sum, entries[i].first);
  }

  bool changed;
  do {
    changed = false;
    // Literals the rest cannot do without are forced.
    while (ps.size() > 0 && sum - Cs.last() < C) {
      // Example: 5x + 2y + z >= 4 has sum 8; 8 - 5 < 4 forces x, C drops to -1 and the constraint
      // counts as satisfied.
      sat_solver.addUnit(ps.last());
      if (!ok_flag) return false;
      sum -= Cs.last();
      C -= Cs.last();
      ps.pop();
      Cs.pop();
      changed = true;
    }
    // With nonnegative coefficients a bound at or below 0 holds under any assignment; sum < C
    // below means even all literals true fall short.
    if (C <= 0) return false;  // satisfied: nothing to store
    if (sum < C) {
      ok_flag = false;
      return false;
    }

    // Here sum >= C > 0, so some coefficient is positive and so is the gcd. Dividing rounds the
    // bound up: 4x + 6y >= 5 becomes 2x + 3y >= 3.
    Int div = Cs[0];
    for (int i = 1; i < Cs.size(); i++) div = gcd(div, Cs[i]);
    for (int i = 0; i < Cs.size(); i++) Cs[i] /= div;
    C = checkedSub(checkedAdd(C, div), 1) / div;
    if (div != 1) changed = true;

    for (int i = 0; i < Cs.size(); i++) {
      // A coefficient above C counts no more than C: 5x + y >= 3 becomes 3x + y >= 3.
      if (Cs[i] > C) {
        Cs[i] = C;
        changed = true;
      }
    }
  } while (changed);
  return true;
}

void PbSolver::storePb(const vec<Lit>& ps, const vec<Int>& Cs, Int lo, Int hi) {
  for (int i = 0; i < ps.size(); i++) occurrence_counts[ps[i]]++;
  const int n = ps.size();
  // The arena hands out pointer-sized units, so the byte size is rounded up: 20 bytes take 3 units
  // of 8.
  size_t units = (Linear::bytes(n) + sizeof(char*) - 1) / sizeof(char*);
  Linear* c = reinterpret_cast<Linear*>(constraint_arena.alloc((int)units));
  c->orig_size = n;
  c->size = n;
  c->lo = lo;
  c->hi = hi;
  for (int i = 0; i < n; i++) {
    c->lits()[i] = ps[i];
    c->coefs()[i] = Cs[i];
  }
  // The position in constraint_list is the constraint's number in the occurrence lists.
  constraint_list.push(c);
}

// Compacts away assigned literals, then scans from the last (largest) coefficient: a literal whose
// coefficient exceeds hi is forced false, one without which lo is out of reach is forced true, and
// the first literal that is neither ends the scan. True means the constraint can be dropped:
// nothing is left, or both bounds are infinite.
bool PbSolver::propagate(Linear& c) {
  Int sum = 0, true_sum = 0;
  int j = 0;
  for (int i = 0; i < c.size; i++) {
    Lit p = c.lits()[i];
    Int a = c.coefs()[i];
    lbool v = value(p);
    if (v == l_Undef) {
      sum += a;
      c.lits()[j] = p;
      c.coefs()[j] = a;
      j++;
    } else if (v == l_True) {
      true_sum += a;
    }
  }
  c.size = j;
  // Infinite bounds stay infinite; finite ones drop by the weight already true.
  if (c.lo != Int_MIN) c.lo -= true_sum;
  if (c.hi != Int_MAX) c.hi -= true_sum;

  while (c.size > 0) {
    Int f = c.coefs()[c.size - 1];
    if (c.hi < f) {
      sat_solver.addUnit(neg(c.lits()[c.size - 1]));
      c.size--;
      sum -= f;
    } else if (sum - f >= c.lo) {
      break;
    } else {
      sat_solver.addUnit(c.lits()[c.size - 1]);
      if (c.lo != Int_MIN) c.lo -= f;
      if (c.hi != Int_MAX) c.hi -= f;
      c.size--;
      sum -= f;
    }
  }
  // A bound every assignment meets becomes infinite: lo at or below 0, or hi above the sum of the
  // remaining coefficients.
  if (c.lo <= 0) c.lo = Int_MIN;
  if (c.hi > sum) c.hi = Int_MAX;

  if (c.size > 0) return c.lo == Int_MIN && c.hi == Int_MAX;
  // With no literals left the constraint reads 0 in [lo, hi] and fails when 0 lies outside.
  if (c.lo > 0 || c.hi < 0) ok_flag = false;
  return true;
}

void PbSolver::setupOccurs() {
  // One list per literal, holding the constraint_list numbers of the constraints that contain it;
  // null entries are left out.
  const int n = 2 * nVars();
  occurrence_lists.growTo(n);
  for (int i = 0; i < n; i++) {
    occurrence_lists[i].clear(true);
    if (i < occurrence_counts.size()) occurrence_lists[i].capacity(occurrence_counts[i]);
  }
  for (int k = 0; k < constraint_list.size(); k++) {
    Linear* c = constraint_list[k];
    if (c == nullptr) continue;
    for (int i = 0; i < c->size; i++) occurrence_lists[c->lits()[i]].push(k);
  }
}

void PbSolver::propagate() {
  if (nVars() == 0) return;
  if (occurrence_lists.size() == 0) setupOccurs();
  if (opt_verbosity >= 1) reportf("  -- Unit propagations: ");
  bool progress = false;
  // queue_head walks the trail and the units found here extend it, so the one loop runs to a fixed
  // point. Both literals of each assigned variable are visited, since either can occur in a
  // constraint.
  while (queue_head < assignment_trail.size()) {
    int x = var(assignment_trail[queue_head++]);
    for (Lit p : {mkLit(x), mkLit(x, true)}) {
      vec<int>& occ = occurrence_lists[p];
      for (int i = 0; i < occ.size(); i++) {
        Linear* c = constraint_list[occ[i]];
        if (c == nullptr) continue;
        int trail_size = assignment_trail.size();
        // A constraint propagate() can drop is nulled out and skipped from then on.
        if (propagate(*c)) constraint_list[occ[i]] = nullptr;
        if (opt_verbosity >= 1 && assignment_trail.size() > trail_size) {
          reportf("p");
          progress = true;
        }
        if (!ok_flag) return;
      }
    }
  }
  if (opt_verbosity >= 1) reportf(progress ? "\n" : "(none)\n");
  occurrence_lists.clear(true);
}

// Compares each constraint only with the nearest non-null one before it. Equal literals and
// coefficients intersect the two intervals in the later one; all literals negated with equal
// coefficients first turn the earlier interval around the coefficient sum S. Example: 2x + 3y in
// [3, +oo] becomes 2~x + 3~y in [-oo, 2], with S = 5.
void PbSolver::findIntervals() {
  if (opt_verbosity >= 1) reportf("  -- Detecting intervals from adjacent constraints: ");
  bool found = false;
  int i = 0;
  while (i < constraint_list.size() && constraint_list[i] == nullptr) i++;
  if (i < constraint_list.size()) {
    Linear* prev = constraint_list[i];
    for (int j = i + 1; j < constraint_list.size(); j++) {
      Linear* d = constraint_list[j];
      if (d == nullptr) continue;
      if (d->size == prev->size) {
        bool same = true, negated = true;
        for (int k = 0; k < d->size; k++) {
          if (d->coefs()[k] != prev->coefs()[k]) same = negated = false;
          if (d->lits()[k] != prev->lits()[k]) same = false;
          if (d->lits()[k] != neg(prev->lits()[k])) negated = false;
        }
        if (same) {
          d->lo = d->lo > prev->lo ? d->lo : prev->lo;
          d->hi = d->hi < prev->hi ? d->hi : prev->hi;
          constraint_list[j - 1] = nullptr;
          if (opt_verbosity >= 1) reportf("=");
          found = true;
        } else if (negated) {
          // sum(a * not x) = S - sum(a * x).
          Int S = 0;
          for (int k = 0; k < prev->size; k++) S += prev->coefs()[k];
          Int lo = prev->hi == Int_MAX ? Int_MIN : S - prev->hi;
          Int hi = prev->lo == Int_MIN ? Int_MAX : S - prev->lo;
          d->lo = d->lo > lo ? d->lo : lo;
          d->hi = d->hi < hi ? d->hi : hi;
          constraint_list[j - 1] = nullptr;
          if (opt_verbosity >= 1) reportf("#");
          found = true;
        }
      }
      prev = d;
    }
  }
  if (opt_verbosity >= 1) reportf(found ? "\n" : "(none)\n");
}

// Looks only at constraints with no upper bound. n stops before the final run of coefficients
// equal to lo; each literal of that tail satisfies the constraint on its own.
bool PbSolver::rewriteAlmostClauses() {
  if (opt_verbosity >= 1) reportf("  -- Clauses(.)/Splits(s): ");
  bool found = false;
  int splits = 0;
  vec<Lit> lits;
  vec<Int> coefs;
  for (int i = 0; i < constraint_list.size(); i++) {
    Linear* c = constraint_list[i];
    if (c == nullptr || c->hi != Int_MAX) continue;
    int n = c->size;
    while (n > 0 && c->coefs()[n - 1] == c->lo) n--;
    // With at most one literal before the tail, the constraint is added as the clause of the tail
    // literals.
    if (n <= 1) {
      if (opt_verbosity >= 1) reportf(".");
      lits.clear();
      for (int k = n; k < c->size; k++) lits.push(c->lits()[k]);
      sat_solver.addClause(lits);
      constraint_list[i] = nullptr;
      found = true;
    } else if (c->size - n >= 3) {
      if (opt_verbosity >= 1) reportf("s");
      char name[20];
      std::snprintf(name, sizeof name, "@split%d", splits++);
      Lit x = mkLit(getVar(name));
      lits.clear();
      lits.push(x);
      for (int k = n; k < c->size; k++) lits.push(c->lits()[k]);
      sat_solver.addClause(lits);
      if (!ok_flag) {
        reportf("\n");
        return false;
      }
      // x stands for the tail: not-x needs the rest to reach lo on its own.
      lits.clear();
      coefs.clear();
      lits.push(neg(x));
      coefs.push(c->lo);
      for (int k = 0; k < n; k++) {
        lits.push(c->lits()[k]);
        coefs.push(c->coefs()[k]);
      }
      // The new constraint is appended to constraint_list, so this loop examines it as well.
      addConstr(lits, coefs, c->lo, 1);
      if (!ok_flag) {
        reportf("\n");
        return false;
      }
      constraint_list[i] = nullptr;
      found = true;
    }
  }
  if (opt_verbosity >= 1) reportf(found ? "\n" : "(none)\n");
  return true;
}

bool PbSolver::transform(ConvertT) {
  // Runs silently; solve switches reporting back on.
  opt_verbosity = 0;
  if (!ok_flag) return false;
  var_count = nVars();
  constraint_count = constraint_list.size();
  if (nVars() > 0) propagate();
  convertPbs(true);
  return ok_flag;
}

// ------------------------------------------------------------ goal and solve

vec<char*>* debug_names = nullptr;

void PbSolver::addGoal(const vec<Lit>& ps, const vec<Int>& Cs) {
  // From here on the dump printers show variable names.
  debug_names = &var_names;
  const int n = ps.size();
  // The goal has a malloc'ed block of its own, outside the arena, with no bounds.
  Linear* goal = static_cast<Linear*>(xmalloc(Linear::bytes(n)));
  goal->orig_size = n;
  goal->size = n;
  goal->lo = Int_MIN;
  goal->hi = Int_MAX;
  for (int i = 0; i < n; i++) {
    goal->lits()[i] = ps[i];
    goal->coefs()[i] = Cs[i];
  }
  // Nothing else holds the earlier goal.
  std::free(goal_function);
  goal_function = goal;
}

void PbSolver::get_goal(vec<Lit>& ps, vec<Int>& Cs) const {
  if (goal_function == nullptr) return;
  for (int i = 0; i < goal_function->size; i++) {
    ps.push(goal_function->lit(i));
    Cs.push(goal_function->coef(i));
  }
}

Int PbSolver::solve(solve_Command cmd) {
  opt_verbosity = 1;
  if (!ok_flag) return -1;

  var_count = nVars();
  constraint_count = constraint_list.size();
  reportf("Converting %d PB-constraints to clauses...\n", constraint_count);
  if (nVars() > 0) propagate();
  if (!convertPbs(true)) return -1;

  // The goal's variables must survive the SatELite core's simplification.
  if (goal_function != nullptr && goal_function->size > 0 && sat_solver.minisat == nullptr)
    for (int i = 0; i < goal_function->size; i++) sat_solver.satelite->frozen[var(goal_function->lit(i))] = 1;

  sat_solver.setVerbosity(opt_verbosity);

  vec<Lit> goal_ps;
  vec<Int> goal_Cs;
  if (goal_function != nullptr) {
    for (int i = 0; i < goal_function->size; i++) {
      goal_ps.push(goal_function->lit(i));
      goal_Cs.push(goal_function->coef(i));
    }
    // Decide goal literals towards a small goal value first.
    for (int i = 0; i < goal_ps.size(); i++) {
      Lit p = goal_ps[i];
      lbool pol = goal_Cs[i] > 0 ? lbool(sign(p)) : goal_Cs[i] < 0 ? lbool(!sign(p)) : l_True;
      sat_solver.suggestPolarity(var(p), pol);
    }
  }

  // Each model's goal value becomes the bound for the next search, one below it; when the core
  // finds no model, the last value found is the optimum.
  bool found = false;
  for (;;) {
    // -1 only when no model was ever found; otherwise the best value so far.
    if (!sat_solver.solve()) return found ? best_goal : Int(-1);
    found = true;
    const vec<lbool>& model = sat_solver.model();
    model_values.clear();
    // Only the variables counted before conversion are recorded.
    for (int v = 0; v < var_count; v++) model_values.push(model[v] == l_True);
    // Without a goal the first model ends the search and best_goal comes back unchanged.
    if (goal_function == nullptr) return best_goal;

    Int value = 0;
    for (int i = 0; i < goal_ps.size(); i++)
      if ((model[var(goal_ps[i])] ^ sign(goal_ps[i])) == l_True) value = checkedAdd(value, goal_Cs[i]);
    best_goal = value;
    if (cmd == sc_FirstSolution) return best_goal;

    char* text = nsprintf("%lld", (long long)tolong(best_goal));
    reportf("\bFound solution: %s\b\n", text);
    std::free(text);

    // goal <= best_goal - 1, as -goal >= 1 - best_goal.
    vec<Lit> ps;
    vec<Int> Cs;
    goal_ps.copyTo(ps);
    for (int i = 0; i < goal_Cs.size(); i++) Cs.push(checkedNeg(goal_Cs[i]));
    // Example: best 7 gives -goal >= -6, that is goal <= 6.
    Int rhs = checkedSub(1, best_goal);
    if (normalizePb(ps, Cs, rhs)) storePb(ps, Cs, rhs, Int_MAX);
    // A tightened goal found unsatisfiable at once leaves the current best as the answer.
    if (!ok_flag) return best_goal;
    convertPbs(false);
  }
}

// ------------------------------------------------------------ dump printers

void dump(Int num) {
  if (num == Int_MIN) {
    reportf("-oo");
  } else if (num == Int_MAX) {
    reportf("+oo");
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", (long long)tolong(num));
    reportf("%s", buf);
  }
}

void dump(Lit p) {
  const char* neg_mark = sign(p) ? "~" : "";
  // Without names, x and the index; an index beyond the known names prints with @.
  if (debug_names == nullptr)
    reportf("%sx%d", neg_mark, var(p));
  else if (var(p) < debug_names->size())
    reportf("%s%s", neg_mark, (*debug_names)[var(p)]);
  else
    reportf("%s@%d", neg_mark, var(p));
}

void dump(Formula f) {
  if (comp(f))
    reportf("%s@%d", sign(f) ? "~" : "", index(f));
  else
    reportf("%sv%d", sign(f) ? "~" : "", index(f));
}

namespace {

// The literal's value under assigns: ":1" true, ":0" false, ":?" unassigned.
const char* mark(Lit p, const vec<lbool>& assigns) {
  lbool v = assigns[var(p)];
  if (v == l_Undef) return ":?";
  return (v ^ sign(p)) == l_True ? ":1" : ":0";
}

}  // namespace

void dump(const vec<Lit>& ps, const vec<Int>& Cs) {
  for (int i = 0; i < ps.size(); i++) {
    if (i > 0) reportf("  ");
    dump(Cs[i]);
    reportf("*");
    dump(ps[i]);
  }
}

void dump(const vec<Formula>& ps, const vec<Int>& Cs) {
  for (int i = 0; i < ps.size(); i++) {
    if (i > 0) reportf("  ");
    dump(Cs[i]);
    reportf("*");
    dump(ps[i]);
  }
}

void dump(const vec<Lit>& ps, const vec<Int>& Cs, const vec<lbool>& assigns) {
  for (int i = 0; i < ps.size(); i++) {
    if (i > 0) reportf("  ");
    dump(Cs[i]);
    reportf("*");
    dump(ps[i]);
    reportf("%s", mark(ps[i], assigns));
  }
}

void dump(const Linear& pb) {
  for (int i = 0; i < pb.size; i++) {
    dump(pb.coef(i));
    reportf("*");
    dump(pb.lit(i));
    reportf("  ");
  }
  reportf("in [");
  dump(pb.lo);
  reportf(",");
  dump(pb.hi);
  reportf("]");
}

void dump(const Linear& pb, const vec<lbool>& assigns) {
  for (int i = 0; i < pb.size; i++) {
    if (i > 0) reportf("  ");
    dump(pb.coef(i));
    reportf("*");
    dump(pb.lit(i));
    reportf("%s", mark(pb.lit(i), assigns));
  }
  reportf("in [");
  dump(pb.lo);
  reportf(",");
  dump(pb.hi);
  reportf("]");
}

}  // namespace pbtrans

#pragma once
// The translator's SAT core: clause store with watch lists, level-0
// propagation and export of the clauses, behind the Solver wrapper through
// which the rest of the translator reaches it.
#include "pbtranslator/ms_global.hh"

namespace pbtrans {

// A clause: one allocation of a header word (bit 0 learnt, bits 1 to 31 the
// size), the literals and, for a learnt clause, a float activity.
class Clause {
  uint32_t header;

  Lit* lits() { return reinterpret_cast<Lit*>(this + 1); }
  const Lit* lits() const { return reinterpret_cast<const Lit*>(this + 1); }

 public:
  // A new clause over ps (malloc'ed; release with destroy).
  static Clause* make(const vec<Lit>& ps, bool learnt);
  static void destroy(Clause* c) { std::free(c); }

  int size() const { return (int)(header >> 1); }
  bool learnt() const { return header & 1; }
  Lit& operator[](int i) { return lits()[i]; }
  Lit operator[](int i) const { return lits()[i]; }

  float activity() const {
    float f;
    std::memcpy(&f, lits() + size(), sizeof f);
    return f;
  }
  void setActivity(float f) { std::memcpy(lits() + size(), &f, sizeof f); }
};

namespace MiniSat {

// One word: 0 none; bit 0 set: a literal (the word shifted right by one);
// otherwise a pointer to a Clause.
class LitClauseUnion {
  uintptr_t word;

  explicit LitClauseUnion(uintptr_t w) : word(w) {}

 public:
  LitClauseUnion() : word(0) {}
  static LitClauseUnion fromLit(Lit p) { return LitClauseUnion(((uintptr_t)(uint32_t)p << 1) | 1); }
  static LitClauseUnion fromClause(Clause* c) { return LitClauseUnion(reinterpret_cast<uintptr_t>(c)); }

  bool isNull() const { return word == 0; }
  bool isLit() const { return (word & 1) != 0; }
  Lit lit() const { return (Lit)(int32_t)(uint32_t)(word >> 1); }
  Clause* clause() const { return reinterpret_cast<Clause*>(word); }
  bool operator==(LitClauseUnion o) const { return word == o.word; }
};

// Removes the first entry equal to e from ws; the later entries move down.
void removeWatch(vec<LitClauseUnion>& ws, LitClauseUnion e);

struct VarOrder_lt {
  const vec<double>& activity;
  bool operator()(int x, int y) const { return activity[x] > activity[y]; }
};

// Decision order: a max-heap on activity over the decision variables.
class VarOrder {
 public:
  const vec<lbool>& values;
  const vec<double>& activity;
  Heap<VarOrder_lt> heap;
  double random_seed = 91648253.0;
  vec<char> decision;

  VarOrder(const vec<lbool>& vals, const vec<double>& act) : values(vals), activity(act), heap(VarOrder_lt{act}) {}

  void newVar(int v, bool dvar) {
    decision.growTo(v + 1, (char)dvar);
    if (dvar) heap.insert(v);
  }
  // v's activity grew.
  void update(int v) {
    if (heap.contains(v)) heap.decrease(v);
  }
  // v became unassigned.
  void undo(int v) {
    if (decision[v] && !heap.contains(v)) heap.insert(v);
  }
};

// Decay rates of the activities and the share of random decisions.
struct SearchParams {
  double var_decay_rate;
  double clause_decay_rate;
  double random_freq;
};

// Order of learnt clauses for reduceDB: longer ones by ascending activity,
// binary ones last.
struct reduceDB_lt {
  bool operator()(const Clause* x, const Clause* y) const {
    return x->size() > 2 && (y->size() == 2 || x->activity() < y->activity());
  }
};

struct SolverStats {
  int64_t starts = 0, decisions = 0, conflicts = 0;
  int64_t n_clauses = 0, n_clause_lits = 0, n_learnts = 0, n_learnt_lits = 0;
  int64_t lits_before_min = 0, lits_after_min = 0;
};

class Solver {
 public:
  vec<Clause*> clauses;
  vec<Clause*> learnt_clauses;
  double clause_step = 1.0;
  double clause_step_growth = 1.0;
  vec<double> activity;
  double var_step = 1.0;
  // A negative value switches variable bumping off.
  double var_step_growth = 1.0;
  VarOrder order;
  vec<vec<LitClauseUnion>> watches;
  bool ok = true;
  vec<lbool> values;
  vec<Lit> trail;
  vec<char> polarity;
  vec<int> level_starts;
  vec<LitClauseUnion> reason;
  vec<int> level;
  int base_level = 0;
  int simplified_at = -1;
  int prop_head = 0;
  vec<char> var_mark;
  vec<Lit> clear_list;
  vec<Lit> min_stack;
  Clause* conflict_bin;
  SolverStats stats;
  double progress = 0;
  vec<lbool> model;
  int verbosity = 0;

  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  int nVars() const { return values.size(); }
  int decisionLevel() const { return level_starts.size(); }
  lbool value(Lit p) const { return values[var(p)] ^ sign(p); }

  int newVar(bool dvar = true);
  // Stores the clause ps (a problem clause is first cleaned against the
  // current assignment); out receives the stored clause or null. False when
  // the clause set became unsatisfiable. Storing out in clauses or
  // learnt_clauses is the caller's job.
  bool newClause(const vec<Lit>& ps, bool learnt, Clause*& out);
  // Sets p at the current level; false when p is already false.
  bool enqueue(Lit p, LitClauseUnion from = LitClauseUnion());
  bool assume(Lit p);
  // Unit propagation; the conflicting clause or null.
  Clause* propagate();
  void cancelUntil(int lvl);
  // Drops c (its watch entries too unless free_only) and frees it.
  void remove(Clause* c, bool free_only = false);
  // True when a literal of c is true.
  bool simplify(const Clause* c) const;
  // Level-0 propagation, then removal of the clauses satisfied there.
  void simplifyDB();
  // Every variable fixed at level 0 as a unit (in variable order), and the
  // problem clauses.
  void exportClauses(vec<Clause*>& out, vec<Lit>& units);
  // The same as a DIMACS CNF file; false when it cannot be written.
  bool exportClauses(const char* filename);

  void varBumpActivity(Lit p);
  void claBumpActivity(Clause* c);

  // Satisfiability under the assumptions; model holds the values after a
  // true answer. Returns at decision level 0.
  bool solve(const vec<Lit>& assumps);
  // One restart: l_True with a model, l_False when unsatisfiable under the
  // levels up to base_level, l_Undef when max_conflicts ran out. Negative
  // limits mean none.
  lbool search(int max_conflicts, int max_learnts, const SearchParams& params);
  // The first-UIP clause of confl (asserting literal first) and the level to
  // go back to.
  void analyze(Clause* confl, vec<Lit>& learnt_out, int& backtrack_level);
  // Whether p follows from the other literals of the learnt clause (their
  // levels are the bits of levels).
  bool removable(Lit p, unsigned levels);
  // Stores a learnt clause (at least one literal) and asserts its first one.
  void record(const vec<Lit>& clause);
  // Drops about half of the learnt clauses, the least active first.
  void reduceDB();
  double progressEstimate() const;
  void varRescaleActivity();
  void claRescaleActivity();

 private:
  void attach(Clause* c);
};

}  // namespace MiniSat

namespace SatELite {
class Solver;
}

// The translator's handle on its SAT core: every operation goes to the
// MiniSat core when there is one, to the SatELite core otherwise (whose
// operations are defined with that solver).
class Solver {
 public:
  MiniSat::Solver* minisat;
  SatELite::Solver* satelite = nullptr;

  explicit Solver(MiniSat::Solver* core) : minisat(core) {}
  explicit Solver(SatELite::Solver* core) : minisat(nullptr), satelite(core) {}

  int newVar(bool dvar = true) { return minisat != nullptr ? minisat->newVar(dvar) : eliteNewVar(dvar); }
  int nVars() const { return minisat != nullptr ? minisat->nVars() : eliteNVars(); }
  // Adds a problem clause while the core is consistent; returns the flag.
  bool addClause(const vec<Lit>& ps);
  // Asserts p at the current level while the core is consistent (on the
  // SatELite core as a one-literal clause).
  void addUnit(Lit p) {
    if (minisat == nullptr)
      eliteAddUnit(p);
    else if (minisat->ok)
      minisat->ok = minisat->enqueue(p);
  }
  // The SatELite core decides every variable false and takes no suggestion.
  void suggestPolarity(int v, lbool value) {
    if (minisat != nullptr) minisat->polarity[v] = (char)value.toInt();
  }
  void setVerbosity(int v);
  // Whether the SatELite core has eliminated v (never with the MiniSat core).
  bool eliminated(int v) const { return minisat == nullptr && eliteEliminated(v); }

  bool solve(const vec<Lit>& assumps);
  bool solve() {
    vec<Lit> none;
    return solve(none);
  }
  vec<lbool>& model();

  bool& okay();
  vec<lbool>& values();
  vec<Lit>& trail();
  // The MiniSat core's counters; the SatELite core keeps its own (conflicts,
  // inspections), so a SatELite wrapper hands out a set of zero counters.
  MiniSat::SolverStats& stats();

 private:
  int eliteNewVar(bool dvar);
  int eliteNVars() const;
  void eliteAddUnit(Lit p);
  bool eliteEliminated(int v) const;
  bool eliteAddClause(const vec<Lit>& ps);
};

}  // namespace pbtrans

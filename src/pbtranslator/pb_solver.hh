#pragma once
// The translator's constraint store: named variables, linear pseudo-Boolean
// constraints brought into one normal form (sum of coefs * lits >= lo with
// positive coefficients in ascending order), propagation and rewriting
// between them, and their conversion into clauses of the SAT core through
// formulas of the graph.
#include "pbtranslator/fenv.hh"
#include "pbtranslator/minisat.hh"

namespace pbtrans {

// One stored constraint lo <= sum(coefs[i] * lits[i]) <= hi over the first
// size entries. The literals and then the coefficients follow the record in
// the same allocation (the coefficients 8-byte aligned).
struct Linear {
  int orig_size;
  int size;
  Int lo;
  Int hi;

  // The bytes a record of n entries takes.
  static size_t bytes(int n) { return coefsOffset(n) + sizeof(Int) * (size_t)n; }

  Lit* lits() { return reinterpret_cast<Lit*>(reinterpret_cast<char*>(this) + sizeof(Linear)); }
  const Lit* lits() const { return const_cast<Linear*>(this)->lits(); }
  Int* coefs() { return reinterpret_cast<Int*>(reinterpret_cast<char*>(this) + coefsOffset(orig_size)); }
  const Int* coefs() const { return const_cast<Linear*>(this)->coefs(); }

  Lit lit(int i) const { return lits()[i]; }
  Int coef(int i) const { return coefs()[i]; }

 private:
  static size_t coefsOffset(int n) {
    size_t end = sizeof(Linear) + sizeof(Lit) * (size_t)n;
    return (end + alignof(Int) - 1) / alignof(Int) * alignof(Int);
  }
};

// The conversion asked of transform (not read: every constraint goes through
// the BDD conversion).
using ConvertT = int;

// Options of the conversion driver. Nothing reads them; the driver sets them
// before each conversion.
extern int opt_convert;
extern double opt_bdd_thres;
extern double opt_sort_thres;

// The argument of PbSolver::solve: 1 stops at the first model, any other
// value minimises the goal.
using solve_Command = int;
constexpr solve_Command sc_FirstSolution = 1;
constexpr solve_Command sc_Minimize = 0;

class PbSolver {
 public:
  Solver sat_solver;
  bool& ok_flag;
  vec<lbool>& assignments;
  vec<Lit>& assignment_trail;
  StackAlloc<char*, 10000, 1000> constraint_arena;
  vec<Linear*> constraint_list;  // null: removed
  Linear* goal_function = nullptr;
  vec<int> occurrence_counts;          // by literal
  vec<vec<int>> occurrence_lists;      // by literal, only while propagating
  int queue_head = 0;
  MiniSat::SolverStats& solver_stats;
  int declared_vars = -1;
  int declared_constraints = -1;
  int var_count = 0;
  int constraint_count = 0;
  vec<char*> var_names;  // owned copies
  vec<char> model_values;
  Int best_goal = Int_MAX;

  // The store over a MiniSat core, or over a SatELite core when asked.
  PbSolver();
  explicit PbSolver(bool use_satelite);
  ~PbSolver();
  PbSolver(const PbSolver&) = delete;
  PbSolver& operator=(const PbSolver&) = delete;

  int nVars() const { return assignments.size(); }
  lbool value(Lit p) const { return assignments[var(p)] ^ sign(p); }

  int getVar(const char* name);
  int existsVar(const char* name) const;
  void allocConstrs(int vars, int constraints) {
    declared_vars = vars;
    declared_constraints = constraints;
  }

  // ineq: -2 "<", -1 "<=", 0 "=", 1 ">=", 2 ">". Returns ok_flag.
  bool addConstr(const vec<Lit>& ps, const vec<Int>& Cs, Int rhs, int ineq);
  // Rewrites sum(Cs * ps) >= rhs into normal form; true when it is to be
  // stored. Coefficient sums or bound arithmetic beyond 64 bits end the
  // process with status 1.
  bool normalizePb(vec<Lit>& ps, vec<Int>& Cs, Int& rhs);
  void storePb(const vec<Lit>& ps, const vec<Int>& Cs, Int lo, Int hi);

  // True when c is satisfied and can be dropped.
  bool propagate(Linear& c);
  void propagate();
  void setupOccurs();
  void findIntervals();
  bool rewriteAlmostClauses();

  // The goal to minimise: sum(Cs * ps) (replaces an earlier goal).
  void addGoal(const vec<Lit>& ps, const vec<Int>& Cs);
  // Appends the goal's live literals and coefficients.
  void get_goal(vec<Lit>& ps, vec<Int>& Cs) const;
  // Converts every constraint and solves, with cmd != 1 demanding a better
  // goal value after each model. The last goal value (Int_MAX without a
  // goal), or -1 when there is no model.
  Int solve(solve_Command cmd);

  bool convertPbs(bool first_call);
  // Translation without solving: the clauses end up in the SAT core.
  bool transform(ConvertT);

  static Int gcd(Int small, Int big);
};

// ------------------------------------------------------------ diagnostics

// The name table the dump printers use (the var_names of the solver that
// last received a goal); null when none.
extern vec<char*>* debug_names;

// Debug printers through reportf; none ends the line.
void dump(Int num);
void dump(Lit p);
void dump(Formula f);
void dump(const vec<Lit>& ps, const vec<Int>& Cs);
void dump(const vec<Formula>& ps, const vec<Int>& Cs);
void dump(const vec<Lit>& ps, const vec<Int>& Cs, const vec<lbool>& assigns);
void dump(const Linear& pb);
void dump(const Linear& pb, const vec<lbool>& assigns);

// ------------------------------------------------------------ conversions

// Thrown by the sorter conversion when its node budget is exceeded.
class Exception_TooBig {};

// The decision diagram of c, or _undef_ when more than max_cost nodes would
// be made (the graph is then left as it was).
Formula convertToBdd(const Linear& c, int max_cost);
Formula buildBDD(const Linear& c, int size, Int sum, Int material_left, Map<Pair<int, Int>, Formula>& memo,
                 int max_cost);

// The number of one bits over all coefficients of c.
int estimatedAdderCost(const Linear& c);
// Appends formulas whose conjunction is equivalent to c, through binary
// adders. Needs a finite hi >= 0, or an infinite hi and lo >= 1, and a
// non-negative finite lo; otherwise it appends _undef_ alone.
void linearAddition(const Linear& c, vec<Formula>& out);

// The formula of c through mixed-radix sorting networks, or _undef_ when the
// node budget max_cost is exceeded or a value leaves the int range (the graph
// is then left as it was).
Formula buildConstraint(const Linear& c, int max_cost);
// Its steps: the digits of number in base (Exception_IntOverflow when one
// leaves the int range), the search for the base with the fewest sorter
// inputs, the digit outputs of the positions from position on (throws
// Exception_TooBig past the budget), and the comparison of the first size
// digit positions with a number (at least).
void convert(Int number, vec<int>& base, vec<int>& out);
void optimizeBase(vec<Int>& remaining, int incoming, int cost, vec<int>& base, int& best_cost, vec<int>& best_base);
void buildConstraint(vec<Formula>& inputs, vec<Int>& weights, vec<Formula>& carries, vec<int>& base, int position,
                     vec<vec<Formula>>& out, int max_cost);
Formula lexComp(int size, vec<int>& number, vec<vec<Formula>>& digits);

}  // namespace pbtrans

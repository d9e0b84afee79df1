#pragma once
// CGR: core-guided MaxSAT resolution. Each core clause is tied to a literal
// that is true exactly when the clause is falsified; a hard clause says that
// one of them is, the cost rises by the core's weight, and the core's k soft
// clauses are rewritten into k - 1 soft clauses that charge again for every
// further falsified clause. The oracle is rebuilt after every core.
#include <vector>

#include "algorithms/ms_basecg.hh"
#include "algorithms/ms_model_cost.hh"

namespace maxres {

// The resolution chain over the reification literals r of a core of k >= 2
// clauses. d[i] (i < k - 1) is true exactly when one of r[i+1..k-1] is:
// d[0..k-3] are fresh identifiers, d[k-2] is r[k-1]. `hard` receives the
// clause (r0 ... rk-1) and then the definitions of the chain; `soft(i, d[i])`
// follows the definitions of index i. The soft clause (-r[i], -d[i]) is
// falsified exactly when clause i and a later one of the core are.
template <class Hard, class Soft>
void resolve_chain(IDManager& ids, const IntVector& r, Hard&& hard, Soft&& soft) {
  const ULINT k = r.size();
  hard(r);
  IntVector d(k - 1);
  for (ULINT i = 0; i + 2 < k; ++i) d[i] = ids.new_id();
  d[k - 2] = r[k - 1];
  for (ULINT i = 0; i + 1 < k; ++i) {
    if (i + 2 < k) {
      hard(IntVector{-d[i], r[i + 1], d[i + 1]});
      hard(IntVector{-r[i + 1], d[i]});
      hard(IntVector{-d[i + 1], d[i]});
    }
    soft(i, d[i]);
  }
}

// One oracle call under `lits`; a satisfiable answer is counted and its
// model becomes the algorithm's solution.
inline bool solved_under(MSAlgo& a, IntVector& lits) {
  if (!a.oracle->call(lits)) return false;
  a.sat_calls += 1;
  a.solution = a.oracle->solver->get_model();
  return true;
}

// Smallest weight of the clauses of `core` (the largest 64-bit value when it
// is empty).
LINT core_weight(const MSAlgoCG& a);

// Resolves every disjoint core without counting its weight again (the
// bounds phase has counted it).
template <class Algo>
void resolve_disj_cores(Algo& a) {
  for (const CoreIndices& dc : a.disj_cores) {
    a.core = dc;
    a.process_unsat_core(false);
  }
  a.nrelaxed = a.disj_cores.size();
  a.disj_cores.clear();
}

}  // namespace maxres

class CGR : public MSAlgoCG {
 public:
  CGR(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~CGR() override;

  // Cost of the oracle's model on the soft clauses as received; stores the
  // model in `solution`.
  LINT compute_ub() override;
  void process_disj_cores() override;
  // Resolves the current core; adds its weight to the cost when `add_cost`.
  // False only for an empty core.
  bool process_unsat_core(bool add_cost) override;
  void relax_unsat_core() override {}
  void bound_unsat_cores(bool) override {}
  // One loop for both kinds of formula: the cost rises by the core's weight.
  bool solve_loop(bool add_cost) override;
  bool solve_loop_w(bool add_cost) override { return solve_loop(add_cost); }

  // Hand-over operations (argument lists of the other core-guided searches).
  virtual void set_bounds(LINT ub_in, LINT lb_in, LINT gub);
  virtual LINT get_bounds(LINT& ub_out, LINT& lb_out, LINT& gub);
  virtual void set_data(IntVector& bv, IntVector& as, IndexMap& bmap, IndexMap rmap, IntVector rw, IntVector resw,
                        std::vector<bool> act);
  virtual void get_data(ClauseSet& hard, ClauseSet& soft, IntVector& w, IDManager& ids, IntVector& bv, IntVector& as,
                        IntVector& rv, IntVector& rp, IndexMap& bmap, IndexMap& rmap, IntVector& rw, IntVector& resw,
                        std::vector<bool>& act);
  // One literal per core clause, true exactly when the clause is falsified.
  virtual void reify_core(IntVector& r);

  // The soft clauses as received, to price models.
  InputSoftClauses input_soft;
};

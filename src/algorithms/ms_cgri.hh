#pragma once
// CGRI: core-guided MaxSAT resolution on one incremental oracle. A core of k
// soft clauses is replaced, inside the same oracle, by a hard clause saying
// that one of them is falsified, chain definitions, and k - 1 new soft
// clauses that charge the core's weight for every further falsified clause.
//
// MaxResOracle holds that resolution step for any core-guided base; CGRI and
// the OLL variant that resolves small cores (MSUCRDUZEDU) both use it. Every
// clause the step gives the oracle also stands in the hard clause set, so an
// oracle rebuilt from the hard set and the active soft clauses (between
// multilevel steps, or under --non-incr) keeps every resolution constraint.
#include <vector>

#include "algorithms/ms_basecg.hh"
#include "algorithms/ms_cgr.hh"

template <class Base>
class MaxResOracle : public Base {
 public:
  using Base::Base;

  // Splits every core clause heavier than `m`; the copies go to the oracle.
  ULINT split_unsat_core(LINT& m) override;
  // Fills `r` with one literal per core clause, true exactly when the clause
  // is falsified, and switches those clauses off.
  virtual void delete_reify_core(IntVector& r);
  virtual void create_hard_clause(LINT a) {
    IntVector cl{a};
    create_hard_clause(cl);
  }
  virtual void create_hard_clause(LINT a, LINT b) {
    IntVector cl{a, b};
    create_hard_clause(cl);
  }
  virtual void create_hard_clause(LINT a, LINT b, LINT c) {
    IntVector cl{a, b, c};
    create_hard_clause(cl);
  }
  // Permanent clause: given to the oracle and kept in the hard clause set.
  virtual void create_hard_clause(IntVector& cl);
  // Switches soft clause i off for good (its blocking variable becomes true).
  virtual void delete_soft_clause(ULINT i);
  // New soft clause `c` of weight `w` with a fresh blocking variable.
  virtual void create_soft_clause(IntVector c, LINT w);

 protected:
  // The resolution step on `core`, whose clauses weigh at least `m`.
  void resolve_core(LINT m);
};

class CGRI : public MaxResOracle<MSAlgoCG> {
 public:
  CGRI(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~CGRI() override;

  // Bounds phase (when enabled), then the core loop; the oracle is kept.
  bool solve_normal() override;
  void process_disj_cores() override { maxres::resolve_disj_cores(*this); }
  // Resolves the current core; adds its weight to the cost when `add_cost`.
  // False only for an empty core.
  bool process_unsat_core(bool add_cost) override;
  void relax_unsat_core() override {}
  void bound_unsat_cores(bool) override {}
  bool solve_loop(bool add_cost) override;
};

// ---------------------------------------------------------------------------

template <class Base>
ULINT MaxResOracle<Base>::split_unsat_core(LINT& m) {
  const ULINT before = this->soft_cls.size();
  const ULINT n = Base::split_unsat_core(m);
  for (ULINT i = before; i < this->soft_cls.size(); ++i) this->oracle->solver->add_final_clause(this->soft_cls[i]);
  return n;
}

template <class Base>
void MaxResOracle<Base>::create_hard_clause(IntVector& cl) {
  this->oracle->solver->add_final_clause(cl);
  this->hard_cls.create_clause(cl);
}

template <class Base>
void MaxResOracle<Base>::delete_soft_clause(ULINT i) {
  this->active[i] = false;
  create_hard_clause(this->soft_cls[i].back());
}

template <class Base>
void MaxResOracle<Base>::create_soft_clause(IntVector c, LINT w) {
  const LINT b = this->id_mgr.new_id();
  c.push_back(b);
  this->bvars.push_back(b);
  this->ind2cl_map[static_cast<ULINT>(b)] = this->soft_cls.size();
  this->soft_cls.create_clause(c);
  this->wghts.push_back(w);
  this->oracle->solver->add_final_clause(c);
  this->active.push_back(true);
  this->assumps.push_back(-b);
  this->split_flag = true;
}

template <class Base>
void MaxResOracle<Base>::delete_reify_core(IntVector& r) {
  r.assign(this->core.size(), 0);
  for (ULINT i = 0; i < this->core.size(); ++i) {
    const ULINT c = this->core[i];
    const IntVector cl = this->soft_cls[c];
    const LINT b = this->bvars[c];
    if (this->opts.urm == 0 && cl.size() >= 2 && cl[1] == b) {
      r[i] = -cl[0];
      delete_soft_clause(c);
      continue;
    }
    r[i] = b;
    IntVector def;
    for (LINT l : cl) {
      def.push_back(l);
      if (l == b) break;
      create_hard_clause(-l, -b);
    }
    // The clause stays in the oracle as the definition of b: a rebuilt
    // oracle needs it too, now that the clause is no longer active.
    this->hard_cls.create_clause(def);
    this->active[c] = false;
  }
}

template <class Base>
void MaxResOracle<Base>::resolve_core(LINT m) {
  split_unsat_core(m);
  IntVector r;
  delete_reify_core(r);
  if (r.size() == 1) {
    create_hard_clause(r[0]);
    return;
  }
  maxres::resolve_chain(
      this->id_mgr, r, [this](IntVector cl) { create_hard_clause(cl); },
      [this, &r](ULINT i, LINT d) { create_soft_clause(IntVector{-r[i], -d}, this->wghts[this->core[i]]); });
}

#pragma once
// Core resolution: the step that rewrites a core of k soft clauses into a
// hard clause, chain definitions and k - 1 soft clauses charging the core's
// weight again, shared by CGR, CGRI and MSUCRDUZEDU. CoreResolutionOracle
// applies the step inside one incremental oracle on any core-guided base.
#include <vector>

#include "algorithms/framework/ms_basecg.hh"

namespace core_resolution {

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

}  // namespace core_resolution

// CoreResolutionOracle holds the resolution step for any core-guided base;
// CGRI and the OLL variant that resolves small cores (MSUCRDUZEDU) both use
// it. Every clause the step gives the oracle also stands in the hard clause
// set, so an oracle rebuilt from the hard set and the active soft clauses
// (between multilevel steps, or under --non-incr) keeps every resolution
// constraint.
template <class Base>
class CoreResolutionOracle : public Base {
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

// ---------------------------------------------------------------------------

template <class Base>
ULINT CoreResolutionOracle<Base>::split_unsat_core(LINT& m) {
  const ULINT before = this->soft_cls.size();
  const ULINT n = Base::split_unsat_core(m);
  for (ULINT i = before; i < this->soft_cls.size(); ++i) this->oracle->solver->add_final_clause(this->soft_cls[i]);
  return n;
}

template <class Base>
void CoreResolutionOracle<Base>::create_hard_clause(IntVector& cl) {
  this->oracle->solver->add_final_clause(cl);
  this->hard_cls.create_clause(cl);
}

template <class Base>
void CoreResolutionOracle<Base>::delete_soft_clause(ULINT i) {
  this->active[i] = false;
  create_hard_clause(this->soft_cls[i].back());
}

template <class Base>
void CoreResolutionOracle<Base>::create_soft_clause(IntVector c, LINT w) {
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
void CoreResolutionOracle<Base>::delete_reify_core(IntVector& r) {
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
void CoreResolutionOracle<Base>::resolve_core(LINT m) {
  split_unsat_core(m);
  IntVector r;
  delete_reify_core(r);
  if (r.size() == 1) {
    create_hard_clause(r[0]);
    return;
  }
  core_resolution::resolve_chain(
      this->id_mgr, r, [this](IntVector cl) { create_hard_clause(cl); },
      [this, &r](ULINT i, LINT d) { create_soft_clause(IntVector{-r[i], -d}, this->wghts[this->core[i]]); });
}

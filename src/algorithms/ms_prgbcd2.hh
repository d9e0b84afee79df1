#pragma once
// PRGBCD2: progression per cover with subset-sum steps. Cover values climb
// by a progression but never past the covers' upper bounds; merged covers
// place their value by --prog-merge; a supporting BinCD2 finishes the search
// with the global upper bound and its model. Its covers are BinCD's
// containers (ms_covers.hh).
#include <memory>

#include "algorithms/ms_bincd2.hh"

class PRGBCD2 : public BinCD2 {
 public:
  PRGBCD2(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~PRGBCD2() override;

  bool solve_normal() override;
  // Multilevel reset: the covers and the supporting solver go.
  void reset() override;
  // Between weight levels: the covers stay, their constraints are encoded
  // anew behind the permanent hard clauses and no model bounds them yet.
  void reset_stratified() override;
  void process_disj_cores() override;
  // Extracts the core and steps or merges covers; false for an empty core.
  bool process_unsat_core(bool bound) override;
  bool solve_loop(bool bound) override;
  void do_dyn_hardening() override;
  ULINT update_ubs() override;
  void update_covers(bool flag) override;
  // One progression step of a cover, capped by its upper bound.
  void update_cover(Cover& c, bool bound) override;
  void merge_covers(Cover& c, bool bound) override;
  // True while the covers' values stay below the global upper bound.
  bool keep_doing() override;
  bool find_disjoint() override;
  // A cover of its own for relaxation variable r of clause i that belongs
  // to no cover.
  Cover* orphan_cover(LINT r, ULINT i) override;

  // Takes the construction probe's model as the upper bound.
  virtual void refine_ub();
  using BinCD::add_constraint;
  virtual void add_constraint(Cover& c);
  // Places a merged cover's value by the merge mode; t is the sum of the
  // merged covers' values.
  virtual void update_cover_cv(Cover& c, LINT t);
  virtual void refine_solution();
  virtual LINT get_cv();
  // A new cover over ls (entered in lit_cover) with this search's
  // progression, under the global upper bound (none while ub is top).
  std::unique_ptr<Cover> make_cover(const IntVector& ls, const IntVector& ws, bool min_flag);

  LINT hard_bound = 0;
  LINT prog_base = 2;
  bool prog_geom = false;
  int merge_mode = 0;  // "min" 0, "max" 1, "next" 2
  std::unique_ptr<BinCD2> supp_solver;

 protected:
  // The cover's next progression value above v.
  void next_above(Cover& c, LINT v);
  // No value above the cover's upper bound: below it before the first model.
  void cap(Cover& c);
};

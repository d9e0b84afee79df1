#pragma once
// PRGBCD: progression per cover. The relaxation variables of overlapping
// cores form covers (ms_covers.hh), each with its own at-most constraint
// whose current value climbs by an arithmetic or geometric progression; a
// supporting BinCD takes the covers over when the last model leaves a gap.
#include <memory>
#include <vector>

#include "algorithms/framework/ms_covers.hh"
#include "algorithms/ms_bincd.hh"

class PRGBCD : public MSU3 {
 public:
  PRGBCD(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~PRGBCD() override;

  bool solve_normal() override;
  // Multilevel reset: the covers and the supporting solver go.
  void reset() override;
  // Between weight levels: the covers stay; their constraints are encoded
  // anew behind the permanent hard clauses.
  void reset_stratified() override;
  void process_disj_cores() override;
  // Extracts the core and steps or merges covers; false for an empty core.
  bool process_unsat_core(bool bound) override;
  bool solve_loop(bool bound) override;

  // Bounds phase: false when the hard clauses are unsatisfiable.
  virtual bool find_disjoint();
  virtual LINT get_cv();

  bool keep_doing();
  // Relaxes `core`; true when no relaxation variable was created.
  bool relax_unsat_core_();
  void update_covers(bool bound);
  void merge_covers(Cover& c, bool bound);
  // One progression step of a cover.
  void update_cover(Cover& c, bool bound);
  void add_constraint(Cover& c);
  void del_constraint(std::vector<IntVector>& clauses);
  // Takes the oracle's model, re-bounds and re-encodes every cover.
  void update_ubs();
  // Hands the covers over to a supporting BinCD and takes its answer.
  void refine_solution();
  // One oracle call on a rebuilt oracle; true when satisfiable.
  bool call_oracle();
  // A new cover over ls (entered in lit_cover) with this search's progression.
  std::unique_ptr<Cover> make_cover(const IntVector& ls, const IntVector& ws, bool min_flag);
  // A cover of its own for relaxation variable r of clause i that belongs
  // to no cover.
  Cover* orphan_cover(LINT r, ULINT i);

  CoverState state;  // the covers and the current core's new variables
  LINT prog_base = 2;
  bool prog_geom = false;
  std::unique_ptr<BinCD> supp_solver;

 protected:
  // True when every cover's value is settled (lb + 1 reaches cv).
  bool all_tight() const;
};

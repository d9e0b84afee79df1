#pragma once
// BinCD: core-guided binary search per cover. The relaxation variables of
// overlapping cores are grouped into covers (ms_covers.hh); each cover keeps
// its own bounds, midpoint and at-most constraint.
#include <cstdint>
#include <memory>
#include <vector>

#include "algorithms/framework/ms_covers.hh"
#include "algorithms/ms_msu3.hh"

class BinCD : public MSU3 {
 public:
  BinCD(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~BinCD() override;

  bool solve_normal() override;
  // Multilevel reset: the covers go, the step counters start again.
  void reset() override;
  // Between weight levels: the covers stay, their constraints leave.
  void reset_stratified() override;
  void process_disj_cores() override;
  // Relaxes the core and updates or merges covers; false for an empty core.
  bool process_unsat_core(bool bound) override;
  bool solve_loop(bool bound) override;

  // ---- operations of the per-cover search ----

  // Takes over the covers of the progression per cover.
  virtual void set_data_(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap, CoverList& prg_covers);
  // Relaxes `core`; true when no relaxation variable was created.
  virtual bool relax_unsat_core_();
  // Removes a cover's constraint clauses from the hard set; empties the list.
  virtual void del_constraint(std::vector<IntVector>& clauses);
  // Encodes the cover's constraint bounded by k into the hard set.
  virtual void add_constraint(Cover& c, LINT k);
  // Takes the oracle's model and re-bounds every cover; number of covers.
  virtual ULINT update_ubs();
  // The core lies in cover c and relaxed nothing new.
  virtual void update_cover(Cover& c, bool flag);
  // A new cover from the core's new variables, merged with touched covers.
  virtual void update_covers(bool flag);
  virtual void merge_covers(Cover& c, bool flag);
  // True while a cover is not done.
  virtual bool keep_doing();
  // Bounds phase: false when the hard clauses are unsatisfiable.
  virtual bool find_disjoint();
  virtual LINT get_ub();
  virtual LINT get_lb();
  virtual LINT get_mv();
  virtual ULINT get_corenum();

  // Sets mv (and done) from lb and ub.
  void set_midpoint(Cover& c);
  // Cost of a cover under a model: the weights of its variables that are
  // true and whose clause has no true literal in front of the variable.
  LINT cover_cost(const Cover& c, const IntVector& m) const;
  // One oracle call on a rebuilt oracle; true when satisfiable.
  bool call_oracle();
  // A cover of its own, appended to the list, for relaxation variable r of
  // clause i that belongs to no cover (its clause's weight, bounds as for a
  // new cover).
  virtual Cover* orphan_cover(LINT r, ULINT i);

  CoverState state;  // the covers and the current core's new variables
  bool biased = false;
  uint32_t sat_steps = 1;
  uint32_t unsat_steps = 1;

 protected:
  // BinCD2 sets the midpoint of a finished cover to lb instead of ub.
  bool done_at_lb = false;
  // New cover over lits and their weights (at least as many), mapped in
  // lit_cover; ub is its top, lb and the midpoint are still to set.
  std::unique_ptr<Cover> new_cover(const IntVector& lits, const IntVector& ws);
  // Moves d's variables, counts and bounds into c; removes d's constraint
  // when flag is set. d is not destroyed here.
  void absorb(Cover& c, Cover& d, bool flag);
  // Cuts the hard clauses back to the permanent prefix; BinCD2 keeps the
  // clauses it hardened.
  virtual void cut_hard();
  // Every cover's upper bound becomes its cost under model m, then its
  // midpoint and constraint follow.
  void rebound_covers(const IntVector& m);
  // After a search without a core: one call with every cover bounded by its
  // lower bound. True when satisfiable (cost and model hold the answer);
  // otherwise every cover's constraint is put back.
  bool lower_bounds_reached();
  // The copies and covers of the hand-over from a progression per cover;
  // each cover's upper bound is the handed one with `given_ub`, else 1 plus
  // its weights.
  void take_prg_covers(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap& rmap, CoverList& prg_covers,
                       bool given_ub);
};

#pragma once
// BinCD: core-guided binary search per cover. The relaxation variables of
// overlapping cores are grouped into covers; each cover keeps its own
// bounds, midpoint and at-most constraint. Also its cover record CoverBCD.
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "algorithms/framework/ms_covers.hh"
#include "algorithms/ms_msu3.hh"

// One cover of overlapping cores of BinCD and BinCD2.
struct CoverBCD {
  LINT lb = 0;             // BinCD: the cost exceeds it; BinCD2: the cost reaches it
  LINT ub = 0;             // upper bound of the cover's cost
  LINT mv = 0;             // bound of the cover's current constraint
  IntVector lits;          // relaxation variables
  IntVector weights;       // weight of each entry of lits
  LINT weight = -1;        // common weight of all entries, -1 when they differ or none
  std::vector<IntVector> clauses;  // copies of the constraint's clauses in the hard set
  std::set<LINT> hardened; // hardened variables still to leave lits
  ULINT ncores = 1;        // cores merged into the cover
  bool biased = false;
  bool done = false;       // lb + 1 reached ub
};

// The cover record of the progression per cover, handed over by PRGBCD and
// PRGBCD2 (ms_prgbcd.hh).
class CoverPRG;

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
  virtual void set_data_(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap,
                         std::vector<std::unique_ptr<CoverPRG>>& prg_covers);
  // Relaxes `core`; true when no relaxation variable was created.
  virtual bool relax_unsat_core_();
  // Removes a cover's constraint clauses from the hard set; empties the list.
  virtual void del_constraint(std::vector<IntVector>& clauses);
  // Encodes the cover's constraint bounded by k into the hard set.
  virtual void add_constraint(CoverBCD& c, LINT k);
  // Takes the oracle's model and re-bounds every cover; number of covers.
  virtual ULINT update_ubs();
  // The core lies in cover c and relaxed nothing new.
  virtual void update_cover(CoverBCD& c, bool flag);
  // A new cover from the core's new variables, merged with touched covers.
  virtual void update_covers(bool flag);
  virtual void merge_covers(CoverBCD& c, bool flag);
  // True while a cover is not done.
  virtual bool keep_doing();
  // Bounds phase: false when the hard clauses are unsatisfiable.
  virtual bool find_disjoint();
  virtual LINT get_ub();
  virtual LINT get_lb();
  virtual LINT get_mv();
  virtual ULINT get_corenum();

  // Sets mv (and done) from lb and ub.
  void set_midpoint(CoverBCD& c);
  // Cost of a cover under a model: the weights of its variables that are
  // true and whose clause has no true literal in front of the variable.
  LINT cover_cost(const CoverBCD& c, const IntVector& m) const;
  // One oracle call on a rebuilt oracle; true when satisfiable.
  bool call_oracle();

  IntVector core_lits;
  IntVector core_weights;
  std::set<CoverBCD*> touched_covers;
  std::vector<std::unique_ptr<CoverBCD>> cover_list;
  std::unordered_map<ULINT, CoverBCD*> lit_to_cover;
  IndexMap lit_to_clause;
  bool biased = false;
  uint32_t sat_steps = 1;
  uint32_t unsat_steps = 1;

 protected:
  // BinCD2 sets the midpoint of a finished cover to lb instead of ub.
  bool done_at_lb = false;
  // A cover of its own, appended to the list, for relaxation variable r of
  // clause i that belongs to no cover (its clause's weight, bounds as for a
  // new cover).
  virtual CoverBCD* orphan_cover(LINT r, ULINT i);
  // New cover over lits and their weights (at least as many), mapped in
  // lit_to_cover, without bounds.
  std::unique_ptr<CoverBCD> new_cover(const IntVector& lits, const IntVector& ws);
  // Moves d's variables, counts and bounds into c; removes d's constraint
  // when flag is set. d is not destroyed here.
  void absorb(CoverBCD& c, CoverBCD& d, bool flag);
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
  void take_prg_covers(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap& rmap,
                       std::vector<std::unique_ptr<CoverPRG>>& prg_covers, bool given_ub);
};

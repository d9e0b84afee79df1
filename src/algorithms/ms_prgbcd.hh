#pragma once
// PRGBCD: progression per cover. The relaxation variables of overlapping
// cores form covers, each with its own at-most constraint whose current value
// climbs by an arithmetic or geometric progression; a supporting BinCD takes
// the covers over when the last model leaves a gap. Also the cover record
// CoverPRG, which PRGBCD2 shares and BinCD and BinCD2 take over.
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "algorithms/ms_bincd.hh"

// One cover of the progression per cover.
class CoverPRG {
 public:
  // With `min_flag` lb, cv and start are the smallest weight, else 0. The
  // weight list must be at least as long as the literal list.
  CoverPRG(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, CoverPRG*>& lit_cover, bool min_flag,
           LINT prog_base, bool prog_geom);
  // As above with a global upper bound g: ub is 0 once g is not -1; without
  // the minimum flag (or with no literal) start is 1.
  CoverPRG(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, CoverPRG*>& lit_cover, bool min_flag,
           LINT prog_base, bool prog_geom, LINT g);
  virtual ~CoverPRG();

  LINT lb = 0;
  LINT ub = 0;
  LINT cv = 0;
  IntVector lits;
  IntVector weights;
  LINT weight = -1;
  ClauseSet clauses;
  std::set<LINT> hardened;
  LINT ncores = 1;
  LINT start = 0;
  LINT step = 1;
  LINT base = 2;
  bool geom = false;

 private:
  void init(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, CoverPRG*>& lit_cover);
};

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
  void merge_covers(CoverPRG& c, bool bound);
  // One progression step of a cover.
  void update_cover(CoverPRG& c, bool bound);
  void add_constraint(CoverPRG& c);
  void del_constraint(ClauseSet& clauses);
  // Takes the oracle's model, re-bounds and re-encodes every cover.
  void update_ubs();
  // Hands the covers over to a supporting BinCD and takes its answer.
  void refine_solution();

  IntVector core_lits;
  IntVector core_weights;
  std::set<CoverPRG*> touched;
  std::vector<std::unique_ptr<CoverPRG>> covers;
  std::unordered_map<ULINT, CoverPRG*> lit_cover;
  IndexMap relax_index;
  LINT prog_base = 2;
  bool prog_geom = false;
  std::unique_ptr<BinCD> supp_solver;

 protected:
  friend struct CoverSteps;
  // The bounds phase's last call gave a model (its upper bound holds).
  bool bounds_model = false;
  // True when every cover's value is settled (lb + 1 reaches cv).
  bool all_tight() const;
  // A new cover over ls (entered in lit_cover) with this search's progression.
  std::unique_ptr<CoverPRG> make_cover(const IntVector& ls, const IntVector& ws, bool min_flag);
};

#pragma once
// MSUDUZEDU: incremental OLL core-guided MaxSAT algorithm with iteratively
// extended sums. One oracle serves the whole run. Soft clauses are assumed
// satisfied through their blocking variables; every core over two or more
// relaxation literals becomes a "sum" (iterative totalizer or sorting
// network) whose outputs are assumed false one bound at a time, and a core
// that contains a sum output raises that sum's bound.
//
// Every clause the oracle receives is also kept in the hard clause set, so an
// oracle rebuilt from the hard set and the active soft clauses (--non-incr)
// holds the same constraints as the incremental one.
#include <map>
#include <vector>

#include "algorithms/framework/ms_basecg.hh"

class MSUDUZEDU : public MSAlgoCG {
 public:
  // Kind of a sum's encoder.
  enum Encoder { ITOT = 0, ISORT = 1 };
  // Sum number and output index of an output that carries (or carried) an
  // assumption.
  struct BoundInfo {
    unsigned sum_id = 0;
    unsigned out_idx = 0;
  };

  MSUDUZEDU(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
            IntVector& relax);
  ~MSUDUZEDU() override;

  bool solve_normal() override;
  void reset() override;
  void reset_stratified() override;
  void minimize_unsat_core(IntVector* ocore) override;
  LINT compute_ub() override;
  void process_disj_cores() override;
  bool process_unsat_core(bool add_cost) override;
  void relax_unsat_core() override {}
  void bound_unsat_cores(bool) override {}
  bool solve_loop(bool) override;
  void calc_unsat_core() override;
  void harden_clauses(ULINT& level_end, ULINT& next, ULINT count) override;
  void harden_simple() override;
  // Relaxes the current core and writes the inputs of the next sum.
  virtual void relax_harden_split(IntVector& lits);

  // Builds sum `s` over `lits` with bound 1; its clauses go to `cls`.
  template <class IDM, class CS, class LV>
  void create_sum(IDM& ids, CS& cls, unsigned s, LV& lits);
  // Extends sum `s` so that its output `k` exists; new clauses go to the
  // oracle and the hard set.
  void checkSumIterIncrease(unsigned s, unsigned k);
  // Adds the unit clause of `lit` to the oracle.
  void create_hard_unit(LINT lit);
  // Assumption order for minimisation: lighter first, then by literal.
  bool assump_mincmp(LINT lhs, LINT rhs) const;

  // ---- own members, in declaration order ----
  LINT core_min = kMaxLINT;          // least weight over the current core
  IntVector core_sums;               // sum outputs of the current core
  IntVector sum_assumps;             // assumptions on sum outputs, in creation order
  std::map<LINT, LINT> sum_wghts;    // output variable -> weight of its assumption
  unsigned n_sums = 0;               // sums made since construction or reset
  std::map<unsigned, IntVector> sum_outputs;  // sum number -> outputs built so far
  std::map<unsigned, void*> sum_encoders;     // sum number -> encoder root
  std::map<unsigned, Encoder> sum_kinds;      // sum number -> encoder kind
  std::map<LINT, BoundInfo> bound_infos;      // output variable -> (sum, index)
  IntVector sum_lits;                // inputs of the next sum
  IntVector orig_wghts;              // soft weights at construction
  ULINT orig_core_size = 0;          // size of the last oracle core before trimming
  LINT best_cost = kMaxLINT;         // lowest model cost seen by compute_ub
  IntVector saved_phases;            // best model's values of the input variables

 protected:
  // Relaxation shared by both variants; with `set_aside`, what a core makes
  // lighter than the current level leaves the current calls.
  void relax_core_items(IntVector& lits, bool set_aside);
  // Files an item (soft index, or negated sum output) under its weight's
  // level; only the stratified variant sets items aside.
  virtual void set_aside_item(LINT item, LINT weight) {}
  // Gives a clause to the oracle and keeps a copy in the hard set.
  void keep_clause(const IntVector& cl);
  void keep_unit(LINT lit) { keep_clause(IntVector{lit}); }
  // Negated blocking variables of the switched-on active soft clauses, and
  // the clauses' indices, in index order.
  void soft_assumptions(IntVector& out, std::vector<ULINT>& idx) const;
  // Brings that list up to date after the current core was processed: only
  // the core's clauses can have been relaxed, set aside or made inactive, and
  // new soft clauses (those from index `seen` on, as MaxSAT resolution makes
  // them) can have been added, so only these are looked at (the whole list is
  // not rebuilt for every call). `seen` becomes the number of soft clauses.
  void update_soft_assumptions(IntVector& out, std::vector<ULINT>& idx, ULINT& seen) const;
  // Preferred polarity of the input variables from `saved_phases`.
  void apply_saved_phases();
  void save_phases(const IntVector& model);
  // Weight of the original soft clauses that a model falsifies.
  LINT model_cost(const IntVector& model) const;
  // Weight of an assumption literal (soft clause or sum output); 0 when
  // the literal is unknown.
  LINT assumption_weight(LINT lit) const;
  void cut_soft_clause(ULINT k);
  // Makes soft clause k hard in the oracle (and the hard set) and retires it.
  void harden_soft_in_oracle(ULINT k);
  void free_encoders();
  void print_progress_line();
};

#include "encodings/sorteriter_dd.hh"
#include "encodings/totiter.hh"

template <class IDM, class CS, class LV>
void MSUDUZEDU::create_sum(IDM& ids, CS& cls, unsigned s, LV& lits) {
  const std::string& name = opts.card_enc;
  const bool sorter = name != "tot" && (name == "sortn" || (name == "totsort8" && lits.size() > 8) ||
                                        (name == "totsort16" && lits.size() > 16));
  if (sorter) {
    HSortNode* root = HSortIter(ids, cls, lits, 1);
    sum_outputs[s] = root->merger->outputs;
    sum_encoders[s] = root;
    sum_kinds[s] = ISORT;
  } else {
    TotTree* root = totiter_TONew(ids, cls, lits, 1);
    sum_outputs[s] = root->vars;
    sum_encoders[s] = root;
    sum_kinds[s] = ITOT;
  }
}

#pragma once
// MSUOLLBase: what the OLL algorithms with whole sums share (MSUOLL, MSUOLL2,
// MSUOLLI, MSUOLLIK). Every core over two or more relaxation literals becomes
// a "sum", a counting network encoded whole when it is made; the negation of
// its output 1 is assumed, and a core that holds an assumed output moves the
// assumption to the sum's next output. Members heavier than the core's
// minimum weight are split. Where the clauses go (hard set or oracle) and
// how a sum is built are the subclasses' choice.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "algorithms/framework/ms_basecg.hh"
#include "encodings/card_networks.hh"
#include "encodings/totalizer.hh"

// Sorter over lits (at least two): a half sorting network over lits padded to
// the least power of two with one fresh literal forced false. Returns all
// outputs of the network; output i is true when at least i+1 inputs are.
template <class IDM, class CS, class LV>
LV create_sorter(IDM& ids, CS& set, LV& lits) {
  LV padded, outputs;
  const size_t n = static_cast<size_t>(SortingNetworks::pow2_not_below(lits.size()));
  const long long z = SortingNetworks::pad_inputs(ids, set, padded, lits, n);
  SortingNetworks::half_sorter_recur(ids, set, padded, outputs, z);
  return outputs;
}

// Cardinality network over lits that counts up to t, the least power of two
// above k (k >= 1): lits are padded to a multiple of t with one fresh literal
// forced false. Returns the t outputs.
template <class IDM, class CS, class LV>
LV create_sorterk(IDM& ids, CS& set, LV& lits, unsigned k) {
  const long long t = CardinalityNetworks::pow2_above(k);
  const size_t ts = static_cast<size_t>(t);
  const size_t n = lits.size();
  const size_t full = (n / ts) * ts;
  LV padded, outputs;
  const long long z = SortingNetworks::pad_inputs(ids, set, padded, lits, full < n ? full + ts : n);
  CardinalityNetworks::card_netwrk_recur(ids, set, padded, outputs, z, t);
  return outputs;
}

class MSUOLLBase : public MSAlgoCG {
 public:
  // Sum number and output index of an output that carries an assumption;
  // where the assumption is a soft clause of its own, also that clause.
  struct BoundInfo {
    unsigned sum_id = 0;
    unsigned out_idx = 0;
    unsigned cl_idx = 0;
  };

  MSUOLLBase(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
             IntVector& relax);

  void reset() override;
  void reset_stratified() override;
  void process_disj_cores() override;
  bool process_unsat_core(bool add_cost) override;
  void relax_unsat_core() override {}
  void bound_unsat_cores(bool) override {}
  void calc_unsat_core() override;
  void harden_simple() override;
  // The base's hardening between stratification levels, whose clauses also
  // reach the current oracle.
  void harden_clauses(ULINT& level_end, ULINT& next, ULINT count) override;
  // Relaxes, hardens and splits the current core; leaves the inputs of the
  // next sum in `lits`.
  virtual void relax_harden_split(IntVector& lits);

  // ---- own members, in declaration order ----
  LINT core_min = kMaxLINT;        // least weight over the current core
  IntVector core_sums;             // sum outputs of the current core
  IntVector sum_assumps;           // assumptions on sum outputs, in creation order
  std::map<LINT, LINT> sum_wghts;  // output variable -> weight of its assumption
  unsigned n_sums = 0;             // sums made since construction or reset
  std::map<unsigned, IntVector> sum_outputs;  // sum number -> its outputs
  std::map<LINT, BoundInfo> bound_infos;      // output variable -> (sum, index)
  IntVector sum_lits;              // inputs of the next sum
  ULINT n_orig_soft = 0;           // soft clauses at construction
  IntVector orig_wghts;            // soft weights at construction

 protected:
  // Makes a clause permanent where the subclass keeps its clauses.
  virtual void give_clause(const IntVector& cl) = 0;
  // Builds a sum over `lits` and returns the outputs it keeps (at least two).
  virtual IntVector build_sum(IntVector& lits) = 0;
  // A core of the single soft clause `idx`: the clause is falsified for good.
  virtual void harden_unit_core(ULINT idx) = 0;
  // Soft clause `idx` joins the next sum whole; its relaxation literal goes
  // to `lits`.
  virtual void relax_whole(ULINT idx, IntVector& lits) = 0;
  // The unit that keeps a hardened clause's blocking variable in line.
  virtual LINT hardened_blocking_unit(ULINT idx) const { return assumps[idx]; }
  // Assumes the negation of output `o` (index `k` of sum `s`) with weight `w`.
  virtual void assume_output(LINT o, unsigned s, unsigned k, LINT w);
  // Called after each disjoint core has been processed.
  virtual void disj_core_done() {}
  // The weight of the assumption on output `o` (which carries one), and its
  // change: kept by output here, by the output's soft clause in MSUOLL2.
  virtual LINT output_weight(LINT o);
  virtual void set_output_weight(LINT o, LINT w);
  // Moves the bound of sum `s` from its output `k` to the next one, which
  // gains weight w: added to its assumption's weight when it carries one,
  // assumed anew otherwise; nothing when output k is the sum's last. With
  // `used_up`, the negations of outputs whose assumption the current core
  // used up: such a next output keeps its assumption and starts from 0.
  void move_bound_to_next_output(unsigned s, unsigned k, LINT w, std::set<LINT>* used_up = nullptr);

  // The soft member at position j of the core: hardened when it is a unit
  // core (then false is returned and nothing else is to be done), joined
  // whole or split otherwise.
  bool relax_soft_member(ULINT j, IntVector& lits);
  // The sums of -e "tot" (totalizer) or of any other value (sorter), cut to
  // one output per input; clauses go to `set`.
  IntVector encode_sum(ClauseSet& set, IntVector& lits);
  // One oracle call under `soft` and, when asked, the sum assumptions after
  // them, without conflict limit; returns the adapter's answer.
  int call_oracle(IntVector& soft, bool with_sums);
  // Records a satisfiable answer: counts it and copies the model.
  void take_model();
  // Weight (at construction) of the original switched-on soft clauses that
  // `model` falsifies; literals past the input variables do not count.
  LINT real_cost(const IntVector& model) const;
  // Gives the clauses of `set` from position `from` on to the oracle.
  void give_to_oracle(ClauseSet& set, ULINT from);
  // After the bound search ended the step: whether its model costs no more
  // than the lower bound. Its last call assumes the soft clauses only, so
  // its model may break the sums' bounds; the core loop goes on then.
  bool bounds_model_optimal() const { return real_cost(solution) == cost; }
  // Cuts soft clause i at its blocking variable.
  void cut_at_blocking(ULINT i);
  // The reset that every variant shares (the oracle is the caller's).
  void clear_sums();
};

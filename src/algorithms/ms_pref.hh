#pragma once
// Pref: interval search of unweighted formulas over one cardinality encoding
// on one incremental oracle. The distance of a candidate cost from the lower
// bound is a binary number whose position ranges are cleared most
// significant first; each cleared range is tested with one oracle call.
// Under --calc-bounds the external model finder `kvor` may lower the upper
// bound first.
#include <string>
#include <vector>

#include "algorithms/framework/ms_baseit.hh"

// Runs the external model finder `kvor` (found on PATH, no shell) with the
// arguments "-num", "1", "-wm" and `file`, standard input and error on
// /dev/null, and reads its whole output. On a normal exit with status 0 and
// a "c model:" line, `entries` gets that line's values, one per variable
// from 1 on, each as its sign (1, -1, or 0 for a value of 0), and true is
// returned. Any failure (no start, no model line, a malformed entry, a
// non-zero status, a signal) returns false.
bool run_model_finder(const std::string& file, IntVector& entries);

// Reads the values of a "c model:" line (without its line end): the pieces
// between single spaces after the prefix, the last piece (the terminating
// 0) left out. False when a piece is no integer.
bool parse_model_line(const std::string& line, IntVector& entries);

class Pref : public MSAlgoIt {
 public:
  using Range = std::vector<ULINT>;  // first position, length

  Pref(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~Pref() override;

  void solve_loop() override;
  // Asks the external model finder for a model; a valid one lowers ub.
  virtual void refine_upper_bound();
  // Weight of the soft clauses `model` falsifies (indexed by variable).
  virtual LINT recompute_ub(IntVector& model);
  // True when range r stays cleared (the cost it denotes is reachable).
  virtual bool check_range(const Range& r);
  virtual ULINT get_value_id();
  virtual void create_encoding(LINT k);
  virtual void create_cardnetwork(LINT k, IntVector& inputs, ClauseSet& set);
  virtual void create_sorter(LINT k, IntVector& inputs, ClauseSet& set);
  virtual void create_itot(LINT k, IntVector& inputs, ClauseSet& set);

  IntVector bound_outputs;          // output i: at least i + 1 inputs true
  std::vector<bool> value_bits;     // position 0 most significant
  std::vector<Range> range_stack;   // ranges still to check; top last
  std::vector<bool> tested_costs;   // one flag per cost formed
  IntVector cost_assumption;        // empty, or -bound_outputs[cost]
  LINT start_lb = 0;                // lb when the search began

 protected:
  // A model from the finder counts only when every input variable has a
  // value and every hard clause holds.
  bool model_acceptable(const IntVector& model) const;
  // Cost flags that grow with the costs formed.
  bool cost_tested(LINT c) const;
  void mark_tested(LINT c);
  void set_range(const Range& r, bool value);
  // -bound_outputs[cost], or nothing when the encoding has no such output.
  void set_cost_assumption();
  // The cost of `model` as recompute_ub counts it; the relaxation variables
  // of the falsified clauses are added to `falsified` when it is given.
  LINT falsified_cost(const IntVector& model, std::vector<LINT>* falsified) const;
  // Gives every clause of `set` to the oracle as a permanent clause.
  void give_to_oracle(ClauseSet& set);
};

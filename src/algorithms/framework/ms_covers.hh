#pragma once
// Covers: groups of relaxation variables of overlapping cores, each with its
// own bounds and at-most constraint. The binary searches per cover (BinCD,
// BinCD2) and the progressions per cover (PRGBCD on MSU3, PRGBCD2 on BinCD2)
// keep their covers in one record, Cover, and the containers of their search
// in one record, CoverState. What they do to covers in the same way is
// written once here.
#include <iostream>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "algorithms/framework/ms_basecg.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

// One cover of overlapping cores. The binary searches bound its constraint
// by the midpoint mv, the progressions by the current value cv; each family
// leaves the other's fields alone.
struct Cover {
  // An empty cover, no literal and all bounds 0.
  Cover() = default;
  // A cover over ls with weights ws (at least as many), entered in
  // lit_cover: ub is top(), the other bounds 0.
  Cover(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, Cover*>& lit_cover);
  // A cover of the progressions: as above; with `min_flag` lb, cv and start
  // are the smallest weight, else 0.
  Cover(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, Cover*>& lit_cover, bool min_flag,
        LINT prog_base, bool prog_geom);
  // As above under a global upper bound g: ub is 0 once g is not -1; without
  // the minimum flag (or with no literal) start is 1.
  Cover(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, Cover*>& lit_cover, bool min_flag,
        LINT prog_base, bool prog_geom, LINT g);

  // 1 plus the weights: above every cost of the cover.
  LINT top() const;

  LINT lb = 0;              // BinCD: the cost exceeds it; the others: the cost reaches it
  LINT ub = 0;              // upper bound of the cover's cost
  LINT mv = 0;              // binary searches: the midpoint, bound of the constraint
  LINT cv = 0;              // progressions: the current value, bound of the constraint
  IntVector lits;           // relaxation variables
  IntVector weights;        // weight of each entry of lits
  LINT weight = -1;         // common weight of all entries, -1 when they differ or none
  std::vector<IntVector> clauses;  // copies of the constraint's clauses in the hard set
  std::set<LINT> hardened;  // hardened variables still to leave lits
  ULINT ncores = 1;         // cores merged into the cover
  bool biased = false;      // binary searches: biased midpoints
  bool done = false;        // binary searches: lb + 1 reached ub
  LINT start = 0;           // progressions: the arithmetic step and geometric offset
  LINT step = 1;            // progressions: the geometric step
  LINT base = 2;            // progressions: the geometric ratio
  bool geom = false;        // progressions: geometric
};

using CoverList = std::vector<std::unique_ptr<Cover>>;

// The containers of a cover search: all that the steps below keep between
// calls. relax_index maps the search's relaxation variables to their soft
// clauses; nothing leaves it, not even at the multilevel reset. A variable
// is in the lits of at most one cover, and lit_cover names that cover for
// every variable in a cover's lits. A relaxation variable may be in no
// cover's lits, though:
// - the multilevel reset (drop_covers) empties covers and lit_cover; a
//   variable stays without a cover until a core holds its clause again and
//   orphan_cover gives it one of its own;
// - drop_hardened takes a hardened variable out of its cover's lits but
//   leaves its lit_cover entry, which names that cover, or a destroyed one
//   once that cover has been merged.
struct CoverState {
  IntVector core_lits;                          // variables made for the current core
  IntVector core_weights;                       // their clauses' weights, in step
  std::set<Cover*> touched;                     // covers owning a relaxed clause of the core
  CoverList covers;                             // the current covers, in creation order
  std::unordered_map<ULINT, Cover*> lit_cover;  // relaxation variable -> its cover
  IndexMap relax_index;                         // relaxation variable -> its soft clause
  bool bounds_model = false;                    // the bounds phase's last call gave a model
};

// Common weight of a list: the first entry when all are equal, else -1 (and
// -1 for an empty list).
LINT common_weight(const IntVector& ws);

// The weight of a cover's clauses that model m relaxes: a relaxation literal
// is true and no literal before it in its clause is. index maps relaxation
// variables to their soft clauses.
LINT relaxed_cover_cost(const Cover& c, const IntVector& m, const IndexMap& index, const ClauseSet& soft);

// Sum of one bound over a list of covers (saturating at the 64-bit limits).
LINT cover_sum(const CoverList& covers, LINT Cover::*field);

// Number of cores merged into a list of covers.
ULINT cover_cores(const CoverList& covers);

// Appends lits with their weights to cover c and maps them to c. The common
// weight is recomputed over the whole list: a cover of weight 0 that gains
// heavier clauses must not keep 0, or its constraint would bound nothing.
void append_to_cover(Cover& c, const IntVector& lits, const IntVector& ws,
                     std::unordered_map<ULINT, Cover*>& lit_cover);

// Moves d's variables, its count of cores and its upper bound into c. The
// caller settles c's lower bound (or value) and d's constraint.
void absorb_cover(Cover& c, const Cover& d, std::unordered_map<ULINT, Cover*>& lit_cover);

// Drops the variables of c's hardened set from lits, with their weights,
// keeping the order of the rest, and empties the set.
void drop_hardened(Cover& c);

// Walks a cover list in order: a cover that is not touched keeps its place,
// a touched one is handed to absorb and then destroyed. touched is emptied,
// as it named the destroyed covers.
template <class Absorb>
void merge_touched(CoverList& covers, std::set<Cover*>& touched, Absorb&& absorb) {
  CoverList kept;
  for (std::unique_ptr<Cover>& d : covers) {
    if (touched.count(d.get()) == 0) kept.push_back(std::move(d));
    else absorb(*d);
  }
  covers = std::move(kept);
  touched.clear();
}

// Steps of the cover searches written once. Each takes the algorithm a and
// its CoverState s: the containers are reached through s only. Of a they
// use the public members of the core-guided base (flags, clause sets,
// counters, oracle, model), the relaxation helpers relax_core_into and
// truncate_hard of MSU3, and these operations of the cover searches:
// find_disjoint, process_disj_cores, solve_loop, relax_unsat_core_,
// update_cover, update_covers, orphan_cover, make_cover, add_constraint,
// call_oracle, update_ubs; the progressions' steps also prog_base,
// prog_geom and supp_solver; the probe refinement (BinCD2, PRGBCD2) also
// relax_probe_falsified and probe_model.
struct CoverSteps {
  // solve_normal of the cover searches: with the bounds phase on (and no
  // variables given) the disjoint cores become covers and `bounds` takes
  // the covers' bounds, telling whether they settle the cost; then the
  // search loop. False when the hard clauses are unsatisfiable.
  template <class A, class Bounds>
  static bool solve_normal(A& a, const CoverState& s, Bounds&& bounds) {
    if (!a.hard_sat) return false;
    if (a.use_bounds && !a.has_rvars) {
      if (!a.find_disjoint()) return false;
      if (a.verbose) std::cout << "c" << a.tag << "disj cores: " << s.covers.size() << std::endl;
      // No core: the soft clauses are satisfiable together.
      if (s.covers.empty()) return true;
      if (bounds()) return true;
    }
    return a.solve_loop(true);
  }

  // Relaxes every disjoint core and makes or merges covers for it, without
  // constraints.
  template <class A>
  static void process_disj_cores(A& a) {
    for (const CoreIndices& dc : a.disj_cores) {
      a.core = dc;
      a.relax_unsat_core_();
      a.update_covers(false);
    }
    a.nrelaxed = a.disj_cores.size();
  }

  // The current core: a core inside one cover that relaxed nothing new
  // steps that cover, any other core makes a new cover (merged with the
  // covers it touches). False for an empty core.
  template <class A>
  static bool process_core(A& a, CoverState& s, bool bound) {
    if (a.core.empty()) return false;
    a.nrelaxed += 1;
    const bool none_new = a.relax_unsat_core_();
    if (none_new && s.touched.size() == 1) a.update_cover(**s.touched.begin(), bound);
    else a.update_covers(bound);
    return true;
  }

  // Relaxes `core`: new relaxation variables go to core_lits, the covers of
  // relaxed clauses to touched. A relaxation variable whose cover is gone
  // (covers are dropped at a multilevel reset) gets one of its own from
  // orphan_cover. True when no relaxation variable was made.
  template <class A>
  static bool relax_core(A& a, CoverState& s) {
    s.touched.clear();
    return a.relax_core_into(s.relax_index, s.core_lits, s.core_weights, [&a, &s](LINT r, ULINT i) {
      auto it = s.lit_cover.find(static_cast<ULINT>(r));
      s.touched.insert(it != s.lit_cover.end() ? it->second : a.orphan_cover(r, i));
    });
  }

  // Forgets every cover; relax_index stays, as the variables stay in their
  // clauses.
  static void drop_covers(CoverState& s) {
    s.touched.clear();
    s.covers.clear();
    s.lit_cover.clear();
  }

  // Refinement of the global upper bound from the construction probe
  // (BinCD2, PRGBCD2): the soft clauses that the probe's model falsifies and
  // that are not relaxed yet get relaxation variables, which join the first
  // cover; `bound` becomes the probe's cost and the probe's model the
  // algorithm's solution. The caller then bounds the covers by that model.
  template <class A>
  static void refine_from_probe(A& a, CoverState& s, LINT& bound) {
    if (a.verbose) std::cout << "c" << a.tag << "refining global ub:" << " " << bound << " -> " << a.rub << std::endl;
    IntVector new_lits, new_weights;
    a.relax_probe_falsified(s.relax_index, new_lits, new_weights);
    bound = a.rub;
    if (!new_lits.empty() && !s.covers.empty())
      append_to_cover(*s.covers.front(), new_lits, new_weights, s.lit_cover);
    a.solution = a.probe_model();
  }

  // ---- the progressions per cover (PRGBCD, PRGBCD2) ----

  // Takes --prog-base and --prog-geom.
  template <class A>
  static void read_progression(A& a) {
    a.prog_base = a.opts.prog_base;
    a.prog_geom = a.opts.prog_geom;
    // A ratio below 2 would never move the geometric bound.
    if (a.prog_geom && a.prog_base < 2) tool_abort("--prog-base must be at least 2 with --prog-geom");
  }

  // orphan_cover of the progressions: a cover of r alone, made with the
  // minimum flag and appended to the list.
  template <class A>
  static Cover* own_prg_cover(A& a, CoverState& s, LINT r, ULINT i) {
    s.relax_index[static_cast<ULINT>(r)] = i;
    s.covers.push_back(a.make_cover(IntVector{r}, IntVector{a.wghts[i]}, true));
    return s.covers.back().get();
  }

  // Cuts the hard clauses back to their prefix and encodes every cover's
  // constraint anew; with `rebound` each cover's upper bound first becomes
  // its cost under the algorithm's model.
  template <class A>
  static void reencode_covers(A& a, CoverState& s, bool rebound) {
    a.truncate_hard();
    for (auto& c : s.covers) {
      if (rebound) c->ub = relaxed_cover_cost(*c, a.solution, s.relax_index, a.soft_cls);
      c->clauses.clear();
      a.add_constraint(*c);
    }
  }

  // Bounds phase: the disjoint cores become covers and, when the hard
  // clauses with the covers' first constraints are satisfiable, the model
  // bounds them. False when the hard clauses are unsatisfiable.
  // `constrained`: the covers of earlier weight levels keep their
  // constraints (the progressions encode them anew between levels), which
  // the clauses of this level can contradict. The binary searches drop them
  // between levels, so with every core relaxed their call is satisfiable.
  template <bool constrained, class A>
  static bool find_disjoint(A& a, CoverState& s) {
    s.bounds_model = false;
    // No soft clause to blame: the hard clauses alone are unsatisfiable (the
    // probe that would have told is off with --no-rub).
    if (a.compute_disj_cores() == -1) return false;
    a.process_disj_cores();
    if (s.covers.empty()) {
      a.solution = a.oracle->solver->get_model();
      return true;
    }
    s.bounds_model = a.call_oracle();
    if (s.bounds_model) {
      a.sat_calls += 1;
      a.update_ubs();
      return true;
    }
    if constexpr (constrained) {
      // No model, no upper bound; the call still counts as a satisfiable
      // one, and the new covers still need their constraints.
      a.sat_calls += 1;
      reencode_covers(a, s, false);
    } else {
      // Not expected (see above); the covers keep their first bounds, still
      // without constraints, and the search loop goes on.
      a.unsat_calls += 1;
    }
    return true;
  }

  // Runs the supporting search that a.supp_solver holds (the covers handed
  // over) and takes its cost, model and call counts. Its search may have
  // relaxed more clauses and merged covers: its covers replace the
  // algorithm's, so that a next weight level bounds every relaxation
  // variable. They are settled: the value is the cost found.
  template <class A>
  static void run_supporting(A& a, CoverState& s) {
    auto& sup = *a.supp_solver;
    sup.solve();
    a.cost = sup.cost;
    a.solution = sup.solution;
    if (a.solution.size() > sup.nvars + 1) a.solution.resize(sup.nvars + 1);
    a.sat_calls += sup.sat_calls;
    a.unsat_calls += sup.unsat_calls;
    a.rvars = sup.rvars;
    a.phase_lits = sup.phase_lits;
    for (const auto& kv : sup.state.relax_index) s.relax_index[kv.first] = kv.second;
    drop_covers(s);
    for (const auto& b : sup.state.covers) {
      s.covers.push_back(a.make_cover(b->lits, b->weights, true));
      Cover& c = *s.covers.back();
      c.lb = b->lb;
      c.ub = b->ub;
      c.cv = b->ub;
      c.ncores = b->ncores;
    }
  }
};

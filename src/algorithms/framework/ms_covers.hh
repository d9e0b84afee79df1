#pragma once
// Covers: groups of relaxation variables of overlapping cores, each with its
// own bounds and at-most constraint. The binary searches per cover (BinCD,
// BinCD2, cover record CoverBCD) and the progressions per cover (PRGBCD on
// MSU3, PRGBCD2 on BinCD2, cover record CoverPRG) keep their covers alike:
// both records have lits, weights, weight, lb, ub, ncores, clauses and
// hardened. What they do to a cover in the same way is written once here.
#include <iostream>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "algorithms/framework/ms_basecg.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

// Common weight of a list: the first entry when all are equal, else -1 (and
// -1 for an empty list).
LINT common_weight(const IntVector& ws);

// The weight of a cover's clauses that model m relaxes: a relaxation literal
// is true and no literal before it in its clause is. index maps relaxation
// variables to their soft clauses.
template <class Cover>
LINT relaxed_cover_cost(const Cover& c, const IntVector& m, const IndexMap& index, const ClauseSet& soft) {
  LINT s = 0;
  for (ULINT j = 0; j < c.lits.size(); ++j) {
    const LINT r = c.lits[j];
    if (cgutil::lit_value(m, r) <= 0) continue;
    auto it = index.find(static_cast<ULINT>(r));
    if (it == index.end() || it->second >= soft.size()) continue;
    const ULINT v = static_cast<ULINT>(r < 0 ? -r : r);
    bool sat = false;
    for (LINT l : soft[it->second]) {
      if (static_cast<ULINT>(l < 0 ? -l : l) == v) break;
      if (cgutil::lit_value(m, l) > 0) {
        sat = true;
        break;
      }
    }
    if (!sat) s = cgutil::sat_add(s, j < c.weights.size() ? c.weights[j] : 0);
  }
  return s;
}

// Sum of one bound over a list of covers (saturating at the 64-bit limits).
template <class Covers, class Cover>
LINT cover_sum(const Covers& covers, LINT Cover::*field) {
  LINT s = 0;
  for (const auto& c : covers) s = cgutil::sat_add(s, (*c).*field);
  return s;
}

// Number of cores merged into a list of covers.
template <class Covers>
ULINT cover_cores(const Covers& covers) {
  ULINT n = 0;
  for (const auto& c : covers) n += static_cast<ULINT>(c->ncores);
  return n;
}

// Appends lits with their weights to cover c and maps them to c. The common
// weight is recomputed over the whole list: a cover of weight 0 that gains
// heavier clauses must not keep 0, or its constraint would bound nothing.
template <class Cover>
void append_to_cover(Cover& c, const IntVector& lits, const IntVector& ws,
                     std::unordered_map<ULINT, Cover*>& lit_map) {
  for (ULINT j = 0; j < lits.size(); ++j) {
    c.lits.push_back(lits[j]);
    c.weights.push_back(j < ws.size() ? ws[j] : 0);
    lit_map[static_cast<ULINT>(lits[j])] = &c;
  }
  c.weight = common_weight(c.weights);
}

// Moves d's variables, its count of cores and its upper bound into c. The
// caller settles c's lower bound (or value) and d's constraint.
template <class Cover>
void absorb_cover(Cover& c, const Cover& d, std::unordered_map<ULINT, Cover*>& lit_map) {
  c.ncores += d.ncores;
  append_to_cover(c, d.lits, d.weights, lit_map);
  c.ub = cgutil::sat_add(c.ub, d.ub);
}

// Walks a cover list in order: a cover that is not touched keeps its place,
// a touched one is handed to absorb and then destroyed.
template <class Cover, class Absorb>
void merge_touched(std::vector<std::unique_ptr<Cover>>& covers, const std::set<Cover*>& touched, Absorb&& absorb) {
  std::vector<std::unique_ptr<Cover>> kept;
  for (std::unique_ptr<Cover>& d : covers) {
    if (touched.count(d.get()) == 0) kept.push_back(std::move(d));
    else absorb(*d);
  }
  covers = std::move(kept);
}

// Drops the variables of c's hardened set from lits, with their weights,
// keeping the order of the rest, and empties the set.
template <class Cover>
void drop_hardened(Cover& c) {
  IntVector ls, ws;
  for (ULINT j = 0; j < c.lits.size(); ++j) {
    if (c.hardened.count(c.lits[j]) != 0) continue;
    ls.push_back(c.lits[j]);
    ws.push_back(j < c.weights.size() ? c.weights[j] : 0);
  }
  c.lits = std::move(ls);
  c.weights = std::move(ws);
  c.hardened.clear();
}

// Steps of the cover searches written once over the algorithm's type. The
// per-cover classes keep the members these use under the same names on
// different bases (BinCD and PRGBCD on MSU3, PRGBCD2 on BinCD2); each
// algorithm's member of the same name calls the step here.
struct CoverSteps {
  // solve_normal of the cover searches: with the bounds phase on (and no
  // variables given) the disjoint cores become covers and `bounds` takes
  // the covers' bounds, telling whether they settle the cost; then the
  // search loop. False when the hard clauses are unsatisfiable.
  template <class A, class Covers, class Bounds>
  static bool solve_normal(A& a, const Covers& covers, Bounds&& bounds) {
    if (!a.hard_sat) return false;
    if (a.use_bounds && !a.has_rvars) {
      if (!a.find_disjoint()) return false;
      if (a.verbose) std::cout << "c" << a.tag << "disj cores: " << covers.size() << std::endl;
      // No core: the soft clauses are satisfiable together.
      if (covers.empty()) return true;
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
  template <class A, class Touched>
  static bool process_core(A& a, Touched& touched, bool bound) {
    if (a.core.empty()) return false;
    a.nrelaxed += 1;
    const bool none_new = a.relax_unsat_core_();
    if (none_new && touched.size() == 1) a.update_cover(**touched.begin(), bound);
    else a.update_covers(bound);
    return true;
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

  // Relaxes `core`: new relaxation variables go to core_lits, the covers of
  // relaxed clauses to touched. True when no relaxation variable was made.
  template <class A>
  static bool relax_prg_core(A& a) {
    a.touched.clear();
    a.relax_core_into(a.relax_index, a.core_lits, a.core_weights, [&a](LINT r, ULINT i) {
      auto it = a.lit_cover.find(static_cast<ULINT>(r));
      if (it != a.lit_cover.end()) {
        a.touched.insert(it->second);
        return;
      }
      // A relaxation variable whose cover is gone (covers are dropped at a
      // multilevel reset) gets a cover of its own.
      a.relax_index[static_cast<ULINT>(r)] = i;
      a.covers.push_back(a.make_cover(IntVector{r}, IntVector{a.wghts[i]}, true));
      a.touched.insert(a.covers.back().get());
    });
    return a.core_lits.empty();
  }

  // Cuts the hard clauses back to their prefix and encodes every cover's
  // constraint anew; with `rebound` each cover's upper bound first becomes
  // its cost under the algorithm's model.
  template <class A>
  static void reencode_covers(A& a, bool rebound) {
    a.truncate_hard();
    for (auto& c : a.covers) {
      if (rebound) c->ub = relaxed_cover_cost(*c, a.solution, a.relax_index, a.soft_cls);
      c->clauses.clear();
      a.add_constraint(*c);
    }
  }

  // Bounds phase: the disjoint cores become covers and, when the hard
  // clauses with the covers' first constraints are satisfiable, the model
  // bounds them. False when the hard clauses are unsatisfiable.
  template <class A>
  static bool find_disjoint(A& a) {
    // No soft clause to blame: the hard clauses alone are unsatisfiable (the
    // probe that would have told is off with --no-rub).
    a.bounds_model = false;
    if (a.compute_disj_cores() == -1) return false;
    a.process_disj_cores();
    if (a.covers.empty()) {
      a.solution = a.oracle->solver->get_model();
      return true;
    }
    a.reinit_oracle();
    a.sat_calls += 1;
    // The covers of earlier weight levels keep their constraints, which the
    // clauses of this level can contradict: without a model no upper bound.
    a.bounds_model = a.sat_call(a.assumps, -1) == SAT_True;
    if (a.bounds_model) {
      a.update_ubs();
      return true;
    }
    // The new covers still need their constraints.
    reencode_covers(a, false);
    return true;
  }

  // Runs the supporting search that a.supp_solver holds (the covers handed
  // over) and takes its cost, model and call counts. Its search may have
  // relaxed more clauses and merged covers: its covers replace the
  // algorithm's, so that a next weight level bounds every relaxation
  // variable. They are settled: the value is the cost found.
  template <class A>
  static void run_supporting(A& a) {
    auto& s = *a.supp_solver;
    s.solve();
    a.cost = s.cost;
    a.solution = s.solution;
    if (a.solution.size() > s.nvars + 1) a.solution.resize(s.nvars + 1);
    a.sat_calls += s.sat_calls;
    a.unsat_calls += s.unsat_calls;
    a.rvars = s.rvars;
    a.phase_lits = s.phase_lits;
    for (const auto& kv : s.lit_to_clause) a.relax_index[kv.first] = kv.second;
    drop_prg_covers(a);
    for (const auto& b : s.cover_list) {
      a.covers.push_back(a.make_cover(b->lits, b->weights, true));
      auto& c = *a.covers.back();
      c.lb = b->lb;
      c.ub = b->ub;
      c.cv = b->ub;
      c.ncores = static_cast<LINT>(b->ncores);
    }
  }

  // Forgets every cover.
  template <class A>
  static void drop_prg_covers(A& a) {
    a.touched.clear();
    a.covers.clear();
    a.lit_cover.clear();
  }
};

// Core-guided base: construction with the upper-bound probe, solve dispatch,
// oracle building and the two basic core loops.
#include "algorithms/ms_basecg.hh"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "oracles/solver_config.hh"

namespace cgutil {

LINT sat_add(LINT a, LINT b) {
  LINT r;
  if (__builtin_add_overflow(a, b, &r)) return (b > 0) ? kMaxLINT : INT64_MIN;
  return r;
}

LINT sat_mul(LINT a, LINT b) {
  LINT r;
  if (__builtin_mul_overflow(a, b, &r)) return ((a > 0) == (b > 0)) ? kMaxLINT : INT64_MIN;
  return r;
}

void set_phase_if_known(SATSolverLowLevelWrapper* solver, LINT lit, ULINT max_var) {
  ULINT v = static_cast<ULINT>(lit < 0 ? -lit : lit);
  // A hint for a variable the engine does not hold would address storage it
  // does not have; it could not change the answer anyway.
  if (v == 0 || v > max_var) return;
  solver->set_phase(v, lit > 0 ? 1 : -1);
}

SATOracle* new_oracle(IDManager& ids, Options& opts) {
  SATOracle* o = new SATOracle();
  o->last_result = 2;
  o->factory = new SATSolverLLFactory(ids);
  OracleConfig cfg(opts.verb, opts.solver);
  o->solver = o->factory->instance_ptr(cfg);
  return o;
}

}  // namespace cgutil

using cgutil::lit_value;
using cgutil::sat_add;

MSAlgoCG::MSAlgoCG(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                   IntVector& given)
    : MSAlgo(hard, soft, weights, ids, options) {
  oracle = nullptr;
  nvars = static_cast<ULINT>(id_mgr.last());
  rub = kMaxLINT;
  hard_sat = true;
  LINT wsum = 0;
  for (LINT w : wghts) wsum = sat_add(wsum, w);
  topw = sat_add(1, wsum);
  cost = 0;
  ub = kMaxLINT;
  lb = 0;
  use_bounds = opts.calc_bounds;
  verbose = opts.verb != 0;
  // Weighted as soon as one weight is not 1: a weight of 0 next to heavier
  // ones can make the sum equal the count, yet the unweighted loop (one unit
  // of cost per core) would then be wrong.
  weighted = std::any_of(wghts.begin(), wghts.end(), [](LINT w) { return w != 1; });
  nhard = hard_cls.size();
  tag.clear();
  has_rvars = !given.empty();
  sat_calls = 0;
  unsat_calls = 0;

  if (!given.empty()) {
    rvars = given;
    for (LINT r : rvars) phase_lits.push_back(-r);
  }
  if (!opts.no_rub && given.empty() && !hard_cls.empty()) probe_upper_bound();

  if (opts.pb_enc == "bdd") pb_code = 1;
  else if (opts.pb_enc == "sortn") pb_code = 2;
  else if (opts.pb_enc == "warns") pb_code = 3;
  else if (opts.pb_enc == "seqc") pb_code = 6;
  else pb_code = 0;  // selects no encoding

  active.assign(soft_cls.size(), true);
  if (given.empty()) {
    for (ULINT i = 0; i < soft_cls.size(); ++i) {
      LINT b = id_mgr.new_id();
      soft_cls[i].push_back(b);
      assumps.push_back(-b);
      bvars.push_back(b);
      ind2cl_map[static_cast<ULINT>(b)] = i;
    }
  }
  dyn_hard_on = opts.dyn_hard && weighted;
  MSAlgoCG::init_oracle();
}

MSAlgoCG::~MSAlgoCG() = default;

void MSAlgoCG::probe_upper_bound() {
  // Score each input variable by the soft clauses: literals but the last of
  // each non-unit clause pull their variable towards satisfying it.
  std::vector<float> score(nvars + 1, 0.0f);
  for (ULINT i = 0; i < soft_cls.size(); ++i) {
    const IntVector& cl = soft_cls[i];
    if (cl.size() <= 1) continue;
    float t = static_cast<float>(wghts[i]) / static_cast<float>(cl.size() - 1);
    for (ULINT k = 0; k + 1 < cl.size(); ++k) {
      LINT l = cl[k];
      ULINT v = static_cast<ULINT>(l < 0 ? -l : l);
      if (v == 0 || v > nvars) break;
      if (l > 0) score[v] += t;
      else score[v] -= t;
    }
  }
  rub_phases.clear();
  for (ULINT v = 1; v <= nvars; ++v) {
    if (score[v] > 0) rub_phases.push_back(static_cast<LINT>(v));
    else if (score[v] < 0) rub_phases.push_back(-static_cast<LINT>(v));
  }

  // The probe engine holds only the variables of the hard clauses.
  SATOracle* probe = cgutil::new_oracle(id_mgr, opts);
  ULINT hard_max = 0;
  for (IntVector& cl : hard_cls) {
    for (LINT l : cl) hard_max = std::max(hard_max, static_cast<ULINT>(l < 0 ? -l : l));
    probe->solver->add_final_clause(cl);
  }
  for (LINT l : rub_phases) cgutil::set_phase_if_known(probe->solver, l, hard_max);
  oracle = probe;
  IntVector none;
  int r = sat_call(none, -1);
  if (r == SAT_True) {
    sat_calls += 1;
    rub_model = probe->solver->get_model();
    // The engine only knows the variables of the hard clauses: give every
    // other input variable the value its score prefers (false when neutral),
    // so the model covers all input variables before it is scored or kept.
    if (rub_model.size() < nvars + 1) rub_model.resize(nvars + 1, 0);
    for (ULINT v = 1; v <= nvars; ++v) {
      if (rub_model[v] == 0) rub_model[v] = score[v] > 0 ? 1 : -1;
    }
    LINT sum = 0;
    for (ULINT i = 0; i < soft_cls.size(); ++i) {
      bool sat = false;
      for (LINT l : soft_cls[i]) {
        ULINT v = static_cast<ULINT>(l < 0 ? -l : l);
        if (v > nvars) break;
        if (lit_value(rub_model, l) > 0) {
          sat = true;
          break;
        }
      }
      if (!sat) sum = sat_add(sum, wghts[i]);
    }
    rub = sum;
  } else {
    unsat_calls += 1;
    hard_sat = false;
  }
  delete_oracle(oracle);
  oracle = nullptr;
}

void MSAlgoCG::init_oracle() {
  // Callers delete the previous oracle first; one left over would be lost.
  if (oracle != nullptr) delete_oracle(oracle);
  SATOracle* o = cgutil::new_oracle(id_mgr, opts);
  for (IntVector& cl : hard_cls) o->solver->add_final_clause(cl);
  oracle = o;
  for (ULINT i = 0; i < soft_cls.size(); ++i) {
    if (i < active.size() && active[i]) o->solver->add_final_clause(soft_cls[i]);
  }
  for (LINT l : phase_lits) o->solver->set_phase(static_cast<ULINT>(l < 0 ? -l : l), l > 0 ? 1 : -1);
}

int MSAlgoCG::sat_call(IntVector& lits, LINT max_conflicts) {
  SATSolverLowLevelWrapper* s = oracle->solver;
  s->init_run();
  s->clear_assumptions();
  s->set_assumptions(lits);
  s->set_max_conflicts(max_conflicts);
  int r = s->solve();
  oracle->last_result = (r == SAT_True) ? 1 : 0;
  return r;
}

bool MSAlgoCG::solve() {
  if (weighted && !has_rvars) {
    if (opts.complete_bmo && check_complete_bmo()) {
      weighted = false;
      return solve_complete_bmo();
    }
    if (opts.stratified) return solve_stratified();
  }
  return solve_normal();
}

bool MSAlgoCG::solve_normal() {
  if (!hard_sat) return false;
  if (use_bounds && !has_rvars) {
    LINT r = compute_bounds();
    if (r == 1) return true;
    if (r == -1) return false;
    bound_unsat_cores(false);
    reinit_oracle();
  }
  return weighted ? solve_loop_w(true) : solve_loop(true);
}

void MSAlgoCG::print_progress() {
  std::cout << "c" << tag << "curr cost: " << cost << ";" << " core sz: " << core.size() << std::endl;
}

bool MSAlgoCG::solve_loop(bool bound) {
  while (true) {
    if (sat_call(assumps, -1) == SAT_True) {
      sat_calls += 1;
      solution = oracle->solver->get_model();
      return true;
    }
    calc_unsat_core();
    unsat_calls += 1;
    // One core costs its lightest clause's weight: 1 for an unweighted
    // formula, the level's weight in multilevel solving (which clears
    // `weighted` and gives every clause of a level the same weight).
    LINT w = kMaxLINT;
    for (ULINT idx : core) w = std::min(w, wghts[idx]);
    cost = sat_add(cost, core.empty() ? 1 : w);
    if (!process_unsat_core(bound)) return false;
    if (verbose) print_progress();
    reinit_oracle();
  }
}

bool MSAlgoCG::solve_loop_w(bool bound) {
  while (true) {
    if (sat_call(assumps, -1) == SAT_True) {
      sat_calls += 1;
      solution = oracle->solver->get_model();
      return true;
    }
    cost = sat_add(cost, calc_unsat_core_w());
    unsat_calls += 1;
    if (!process_unsat_core(bound)) return false;
    if (verbose) print_progress();
    if (dyn_hard_on) do_dyn_hardening();
    reinit_oracle();
  }
}

bool MSAlgoCG::process_unsat_core(bool bound) {
  if (core.empty()) return false;
  if (core.size() == 1) {
    remove_unit_core();
    return true;
  }
  nrelaxed += 1;
  relax_unsat_core();
  if (bound) bound_unsat_cores(true);
  return true;
}

void MSAlgoCG::remove_unit_core() {
  ULINT i = core[0];
  active[i] = false;
  for (LINT l : soft_cls[i]) hard_cls.create_unit_clause(-l);
}

void MSAlgoCG::reset() {
  cost = 0;
  nrelaxed = 0;
  reset_step_state();
  reinit_oracle();
}

void MSAlgoCG::reset_step_state() {
  split_flag = false;
  nhard = hard_cls.size();
  rvars.clear();
  phase_lits.clear();
  disj_cores.clear();
  LINT sum = 0;
  for (ULINT i = 0; i < wghts.size(); ++i) {
    if (i < active.size() && active[i]) sum = sat_add(sum, wghts[i]);
  }
  topw = sat_add(1, sum);
}

void MSAlgoCG::reset_stratified() {}
void MSAlgoCG::update_stratified_weights() {}
void MSAlgoCG::do_dyn_hardening() {}

bool MSAlgoCG::clause_of(LINT v, ULINT& idx) const {
  auto it = ind2cl_map.find(static_cast<ULINT>(v < 0 ? -v : v));
  if (it == ind2cl_map.end() || it->second >= wghts.size()) return false;
  idx = it->second;
  return true;
}

bool MSAlgoCG::assump_cmp(LINT a, LINT b) const {
  ULINT ia = 0, ib = 0;
  LINT wa = clause_of(a, ia) ? wghts[ia] : 0;
  LINT wb = clause_of(b, ib) ? wghts[ib] : 0;
  if (wa != wb) return wa < wb;
  return a < b;
}

bool MSAlgoCG::pair_cmp(const std::pair<LINT, ULINT>& x, const std::pair<LINT, ULINT>& y) {
  return x.first > y.first;
}

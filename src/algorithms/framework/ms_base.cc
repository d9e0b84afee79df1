// MSAlgo and SATOracle: the root of every algorithm, its oracle holder, the
// shared construction steps and upper-bound probe, and the cgutil helpers.
#include "algorithms/framework/ms_base.hh"

#include <algorithm>

#include "algorithms/framework/model_pricing.hh"

#include "encodings/card_common.hh"
#include "encodings/card_networks.hh"
#include "encodings/totalizer.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

bool is_weighted(const IntVector& weights) {
  if (weights.empty()) return false;
  return sum_weights(weights) != static_cast<LINT>(weights.size());
}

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

using cgutil::falsified_weight;
using cgutil::PricedClause;
using cgutil::PricingCutoff;
using cgutil::sat_add;

namespace {

ULINT var_of(LINT lit) { return lit < 0 ? 0ULL - static_cast<ULINT>(lit) : static_cast<ULINT>(lit); }

}  // namespace

// ---- SATOracle ----

SATOracle::~SATOracle() {
  if (solver != nullptr) solver->reset_solver();
  if (factory != nullptr) {
    if (factory->instance != nullptr) {
      delete factory->instance;
      factory->instance = nullptr;
    }
    delete factory;
  }
  factory = nullptr;
  solver = nullptr;
}

bool SATOracle::call() {
  IntVector none;
  return call(none);
}

bool SATOracle::call(IntVector& assumptions) {
  solver->init_run();
  solver->clear_assumptions();
  solver->set_assumptions(assumptions);
  solver->set_max_conflicts(-1);
  int r = solver->solve();
  last_result = r == SAT_True ? 1 : 0;
  return r == SAT_True;
}

void SATOracle::model(IntVector& out) { out = solver->get_model(); }

void SATOracle::set_polty(IntVector lits) {
  for (LINT l : lits) solver->set_phase(var_of(l), l < 1 ? -1 : 1);
}

void SATOracle::set_polty_hard(IntVector lits) {
  for (LINT l : lits) solver->set_phase_hard(var_of(l), l < 1 ? -1 : 1);
}

// ---- MSAlgo ----

MSAlgo::~MSAlgo() { delete_oracle(oracle); }

void MSAlgo::delete_oracle(SATOracle*& o) {
  // The holder's destructor resets the adapter, deletes it through the
  // factory and then deletes the factory.
  delete o;
  o = nullptr;
}

void MSAlgo::init_oracle() { build_oracle(nullptr); }

void MSAlgo::build_oracle(const std::vector<bool>* soft_on) {
  // A previous oracle would be lost otherwise.
  delete_oracle(oracle);
  oracle = cgutil::new_oracle(id_mgr, opts);
  SATSolverLowLevelWrapper* s = oracle->solver;
  for (IntVector& cl : hard_cls) s->add_final_clause(cl);
  for (ULINT i = 0; i < soft_cls.size(); ++i) {
    if (soft_on == nullptr || (i < soft_on->size() && (*soft_on)[i])) s->add_final_clause(soft_cls[i]);
  }
  for (LINT l : phase_lits) s->set_phase(var_of(l), l < 1 ? -1 : 1);
}

void MSAlgo::init_search_state(IntVector& given) {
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
}

void MSAlgo::probe_upper_bound() {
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
    // Each clause's own literals are those over input variables.
    PricingCutoff cut;
    cut.var_limit = nvars + 1;
    rub = falsified_weight(rub_model, soft_cls.size(), cut,
                           [this](ULINT i) { return PricedClause{&soft_cls[i], wghts[i]}; });
  } else {
    unsat_calls += 1;
    hard_sat = false;
  }
  delete_oracle(oracle);
  oracle = nullptr;
}

int MSAlgo::sat_call(IntVector& lits, LINT max_conflicts) {
  SATSolverLowLevelWrapper* s = oracle->solver;
  s->init_run();
  s->clear_assumptions();
  s->set_assumptions(lits);
  s->set_max_conflicts(max_conflicts);
  int r = s->solve();
  oracle->last_result = (r == SAT_True) ? 1 : 0;
  return r;
}

bool MSAlgo::solved_under(IntVector& lits) {
  if (sat_call(lits, -1) != SAT_True) return false;
  sat_calls += 1;
  solution = oracle->solver->get_model();
  return true;
}

void MSAlgo::reinit_oracle() {
  delete_oracle(oracle);
  init_oracle();
}

void MSAlgo::encode_atmost(IDManager& ids, ClauseSet& out, IntVector& lits, LINT k) {
  const std::string& enc = opts.card_enc;
  if (k == 1) {
    bitwise_encode_atmost1(ids, out, lits);
  } else if (enc == "cardn") {
    CardinalityNetworks::encode_atmostN(ids, out, lits, k);
  } else if (enc == "sortn") {
    SortingNetworks::encode_atmostN(ids, out, lits, k);
  } else if (enc == "kmtot") {
    kmto_encode_atmostN(ids, out, lits, k);
  } else if (enc == "mtot") {
    mto_encode_atmostN(ids, out, lits, k);
  } else if (enc == "tot") {
    to_encode_atmostN(ids, out, lits, k);
  } else {
    // Writing nothing would silently drop the caller's bound.
    const std::string msg = "Unimplemented cardinality encoding option: " + enc;
    tool_abort(msg.c_str());
  }
}

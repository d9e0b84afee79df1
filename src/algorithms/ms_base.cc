/*
 * Holds the weight check, the SAT oracle holder and the algorithm base's oracle setup and
 * at-most-k encoding choice. A SATOracle owns a factory and the adapter instance that the factory
 * makes; its destructor resets the adapter, then deletes the instance and the factory. MSAlgo
 * builds each oracle from the hard clauses, then the soft clauses, then the phase literals.
 * reinit_oracle drops the old oracle before building a new one.
 */
#include "algorithms/ms_base.hh"

#include <memory>

#include "encodings/card_common.hh"
#include "encodings/card_networks.hh"
#include "encodings/totalizer.hh"
#include "frontend/tool_abort.hh"
#include "oracles/solver_config.hh"

bool is_weighted(const IntVector& weights) {
  if (weights.empty()) return false;
  // Unweighted exactly when the weights sum to their count: {1,1,1} sums to 3, so false; {2,1}
  // sums to 3 against 2, so true.
  return sum_weights(weights) != static_cast<LINT>(weights.size());
}

namespace {

// Negating through the unsigned type keeps the most negative value from overflowing; -5 gives 5.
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
  // Only a SAT answer records 1; every other answer, including unknown, records 0.
  last_result = r == SAT_True ? 1 : 0;
  return r == SAT_True;
}

void SATOracle::model(IntVector& out) { out = solver->get_model(); }

void SATOracle::set_polty(IntVector lits) {
  // A literal below 1 asks for the false phase (-1), a positive one for true.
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

void MSAlgo::init_oracle() {
  // A previous oracle would be lost otherwise.
  delete_oracle(oracle);
  // The holder frees the oracle if building the adapter or adding a hard clause throws; ownership
  // passes to `oracle` only after the hard clauses are in.
  std::unique_ptr<SATOracle> holder(new SATOracle());
  SATOracle* o = holder.get();
  o->factory = new SATSolverLLFactory(id_mgr);
  OracleConfig config(opts.verb, opts.solver);
  o->solver = o->factory->instance_ptr(config);
  for (IntVector& cl : hard_cls) o->solver->add_final_clause(cl);
  oracle = holder.release();
  for (IntVector& cl : soft_cls) o->solver->add_final_clause(cl);
  IntVector phases = phase_lits;
  for (LINT l : phases) o->solver->set_phase(var_of(l), l < 1 ? -1 : 1);
}

void MSAlgo::reinit_oracle() {
  delete_oracle(oracle);
  init_oracle();
}

void MSAlgo::encode_atmost(IDManager& ids, ClauseSet& out, IntVector& lits, LINT k) {
  const std::string& enc = opts.card_enc;
  // A bound of 1 always takes the bitwise at-most-one encoding, whatever card_enc says.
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

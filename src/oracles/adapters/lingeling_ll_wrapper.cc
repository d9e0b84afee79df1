// The Lingeling adapter: engine calls of each oracle operation, the answer
// codes, model and core, and the copy of the engine's clauses and units.
#include "oracles/adapters/lingeling_ll_wrapper.hh"

#include <string>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "clset/tool_abort.hh"
#include "oracles/clause_export.hh"

using namespace LingelingALA;

namespace {

// The engine form of a variable: a variable beyond the adapters' engine limit
// would not survive the narrowing to 32 bits and ends the run instead.
int engine_var(ULINT var) {
  if (var > engine_adapter::kMaxEngineVar) {
    std::string msg = "variable " + std::to_string(var) +
                      " is too large for the lingeling SAT solver (largest: " +
                      std::to_string(engine_adapter::kMaxEngineVar) + ").";
    tool_abort(msg.c_str());
  }
  return static_cast<int>(var);
}

int engine_lit(LINT lit) {
  // The variable of lit goes through engine_var, so the same limit applies, and lit's sign is put
  // back: -7 gives -7, 7 gives 7.
  const int v = engine_var(engine_adapter::lit_var(lit));
  return lit < 0 ? -v : v;
}

LGL* new_engine() {
  LGL* lgl = lglinit();
  // Both the constructor and reset_solver build their engine here, so a replaced engine starts
  // with the same option setting.
  lglsetopt(lgl, "simplify", 0);
  return lgl;
}

// Traversal callbacks: each whole clause goes to the set of 'state'.
void lglctrav_callback(void* state, int lit) {
  // A clause arrives one literal per call and ends with a 0; the static buffer holds the partial
  // clause between calls and is emptied after each clause is handed over.
  static IntVector lits;
  if (lit) {
    lits.push_back(lit);
    return;
  }
  clause_export::add_to_set(*static_cast<BasicClauseSet*>(state), lits);
  lits.clear();
}

void lglutrav_callback(void* state, int lit) {
  // A unit arrives as a single literal with no terminating 0, so each call is one whole
  // one-literal clause.
  IntVector lits = {lit};
  clause_export::add_to_set(*static_cast<BasicClauseSet*>(state), lits);
}

}  // namespace

LingelingLowLevelWrapper::LingelingLowLevelWrapper(IDManager& imgr) : EngineAdapter(imgr) {
  solver = new_engine();
}

LingelingLowLevelWrapper::~LingelingLowLevelWrapper() {
  if (solver) lglrelease(solver);
  solver = nullptr;
}

void LingelingLowLevelWrapper::configure_engine() {
  // The engine's verbosity is the adapter's minus 20, never below 0: 25 gives 5, and anything up
  // to 20 gives 0.
  const int64_t verbose = static_cast<int64_t>(static_cast<int32_t>(verbosity)) - 20;
  lglsetopt(solver, "verbose", verbose < 0 ? 0 : static_cast<int>(verbose));
  // Phase mode 3 keeps the engine's default phase; otherwise mode 0 maps to -1, mode 1 to 1, and
  // any other mode to 0.
  if (phase_mode == 3) return;
  lglsetopt(solver, "phase", phase_mode == 0 ? -1 : phase_mode == 1 ? 1 : 0);
}

int LingelingLowLevelWrapper::solve() {
  // assump_buf is not cleared here, so the same assumptions are passed again on the next call
  // unless clear_assumptions or reset_run empties it.
  for (int lit : assump_buf) lglassume(solver, lit);
  report_call_start();
  const int res = lglsat(solver);
  report_call_done();
  if (verbosity > 19) lglstats(solver);
  // Lingeling returns 10 for satisfiable and 20 for unsatisfiable; the model has nvars() entries,
  // and index 0 stays 0 because the loop starts at variable 1.
  if (res == 10) {
    if (compute_model) {
      model.resize(static_cast<size_t>(nvars()), 0);
      for (LINT i = 1; i < nvars(); i++) model[static_cast<size_t>(i)] = lglderef(solver, static_cast<int>(i));
    }
    return SAT_True;
  }
  if (res == 20) {
    // The core lists the variables of the failed assumptions, not their literals: an assumption of
    // -4 adds 4.
    if (compute_core)
      for (int lit : assump_buf)
        if (lglfailed(solver, lit)) unsat_core.push_back(lit < 0 ? -static_cast<LINT>(lit) : lit);
    return SAT_False;
  }
  // Any other result, such as 0 when the engine stops without an answer, is reported as unknown.
  return SAT_Unknown;
}

void LingelingLowLevelWrapper::reset_run() {
  assump_buf.clear();
  run_active = false;
  model.clear();
  unsat_core.clear();
}

void LingelingLowLevelWrapper::reset_solver() {
  if (solver) {
    lglrelease(solver);
    solver = new_engine();
  }
  reset_run();
}

// The +1 counts variable 0, so nvars() is also the model's size: a largest variable of 5 gives 6.
LINT LingelingLowLevelWrapper::nvars() { return static_cast<LINT>(lglmaxvar(solver)) + 1; }

void LingelingLowLevelWrapper::set_phase(ULINT var, LINT code) {
  // Code 0 prefers false, 1 prefers true and 3 clears the preference; any other code is ignored.
  if (code == 0)
    lglsetphase(solver, -engine_var(var));
  else if (code == 1)
    lglsetphase(solver, engine_var(var));
  else if (code == 3)
    lglresetphase(solver, engine_var(var));
}

void LingelingLowLevelWrapper::set_phase_hard(ULINT, LINT) {
  tool_abort("set_phase_hard() is not implemented in this solver.");
}

void LingelingLowLevelWrapper::unset_phase_hard(ULINT) {
  tool_abort("set_phase_hard() is not implemented in this solver.");
}

void LingelingLowLevelWrapper::set_max_conflicts(LINT) {
  tool_abort("set_max_conflicts() is not implemented in this solver.");
}

void LingelingLowLevelWrapper::set_random_seed(ULINT seed) {
  lglsetopt(solver, "seed", static_cast<int>(seed));
}

void LingelingLowLevelWrapper::set_assumption(ULINT var, LINT positive) {
  const int v = engine_var(var);
  assump_buf.push_back(positive ? v : -v);
}

void LingelingLowLevelWrapper::set_assumptions(IntVector& lits) {
  for (LINT l : lits) assump_buf.push_back(engine_lit(l));
}

template <class It>
void LingelingLowLevelWrapper::add_lits(ULINT id, It begin, It end) {
  // An id of 0 means the clause has no selector; otherwise the clause is added as (-id OR lits),
  // and id is frozen so that simplification keeps it.
  if (id) {
    const int sel = engine_var(id);
    lgladd(solver, -sel);
    lglfreeze(solver, sel);
  }
  for (It it = begin; it != end; ++it) lgladd(solver, engine_lit(*it));
  lgladd(solver, 0);
  // This counts the clauses added through the adapter, not the number of clauses the engine holds.
  ncls_count++;
}

void LingelingLowLevelWrapper::add_clause(ULINT id, IntVector& lits) { add_lits(id, lits.begin(), lits.end()); }

void LingelingLowLevelWrapper::add_clause(ULINT id, BasicClause* cl) { add_lits(id, cl->begin(), cl->end()); }

int LingelingLowLevelWrapper::preprocess(bool turn_off) {
  // After a call with turn_off, later calls do nothing and return 0.
  if (!simp_enabled) return 0;
  const int res = lglsimp(solver, 1);
  if (turn_off) {
    lglsetopt(solver, "plain", 1);
    simp_enabled = false;
  }
  return res == 10 ? SAT_True : res == 20 ? SAT_False : 0;
}

void LingelingLowLevelWrapper::freeze_var(ULINT var) { lglfreeze(solver, engine_var(var)); }

void LingelingLowLevelWrapper::unfreeze_var(ULINT var) { lglmelt(solver, engine_var(var)); }

void LingelingLowLevelWrapper::get_solver_clauses(BasicClauseSet& set) {
  lglctrav(solver, &set, lglctrav_callback);
  lglutrav(solver, &set, lglutrav_callback);
}

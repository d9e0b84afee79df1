// Out-of-line parts of the non-incremental adapter of "minisat-hmuc".
#include "oracles/adapters/minisat_hmuc_llni_wrapper.hh"

#include <cstdio>
#include <iostream>

#include "clset/basic_clause_set.hh"
#include "clset/open_line.hh"
#include "clset/tool_abort.hh"
#include "oracles/engine_adapter.hh"

namespace {

// Supplies the engine's out-of-memory exception type and the handler that ends the run with a
// message; the guarded helper below hands it to engine_adapter::guarded.
struct Traits {
  using OOM = MinisatHMUC::OutOfMemoryException;
  [[noreturn]] static void out_of_memory() { tool_abort("the minisat-hmuc SAT solver ran out of memory."); }
};

// Runs f under engine_adapter::guarded with the traits above and returns whatever f returns.
template <class F>
auto guarded(F&& f) -> decltype(f()) {
  return engine_adapter::guarded<Traits>(f);
}

}  // namespace

// lits_buf.clear(true) also releases the buffer's storage, not just its contents.
MinisatHMUCLowLevelNonIncrWrapper::~MinisatHMUCLowLevelNonIncrWrapper() {
  delete solver;
  solver = nullptr;
  lits_buf.clear(true);
}

// Every engine access below goes through here, so a call before init_solver or after reset_solver
// ends the run instead of dereferencing null.
MinisatHMUC::SimpSolver& MinisatHMUCLowLevelNonIncrWrapper::engine() const {
  if (solver == nullptr) tool_abort("minisat-hmuc(ni) wrapper used before init_solver()");
  return *solver;
}

// Replaces any earlier engine. cl_table is emptied because the new engine's uids start again at 1,
// and old entries would map them to unrelated clauses.
void MinisatHMUCLowLevelNonIncrWrapper::init_solver() {
  delete solver;
  solver = nullptr;
  // The new engine's uids start at 1 (its own counter; see ic_uid).
  solver = guarded([] { return new MinisatHMUC::SimpSolver(); });
  mark_solver_ready();
  root_unsat = false;
  cl_table.clear();
  solver->verbosity = verbosity >= 21 ? 5 : 0;
  solver->random_polarity = (phase_mode == 0);
}

void MinisatHMUCLowLevelNonIncrWrapper::init_run() { open_run(); }

void MinisatHMUCLowLevelNonIncrWrapper::reset_run() { close_run(); }

// root_unsat is left as it is here; init_solver clears it when a new engine is built.
void MinisatHMUCLowLevelNonIncrWrapper::reset_solver() {
  delete solver;
  solver = nullptr;
  solver_ready = false;
  cl_table.clear();
}

LINT MinisatHMUCLowLevelNonIncrWrapper::nvars() { return engine().nVars(); }

// Learnt clauses are included, so the count can grow during solve.
LINT MinisatHMUCLowLevelNonIncrWrapper::ncls() {
  return static_cast<LINT>(engine().original_clauses + engine().learnt_clauses);
}

// Variables that add_literals has not created yet are skipped. A sign below zero stores 1 and any
// other sign stores 0.
void MinisatHMUCLowLevelNonIncrWrapper::set_phase(ULINT var, LINT sign) {
  MinisatHMUC::SimpSolver& s = engine();
  if (var >= static_cast<ULINT>(s.nVars())) return;  // unknown variables take no hint
  s.saved_phase[static_cast<int>(var)] = sign < 0 ? 1 : 0;
}

void MinisatHMUCLowLevelNonIncrWrapper::set_max_conflicts(LINT) {
  tool_abort("set_max_conflicts() is not implemented for this solver.");
}

void MinisatHMUCLowLevelNonIncrWrapper::set_random_seed(ULINT seed) {
  engine().random_seed = engine_adapter::engine_seed(seed);
}

void MinisatHMUCLowLevelNonIncrWrapper::set_phase_hard(ULINT, LINT) {
  tool_abort("set_phase_hard() is not implemented in this solver.");
}

void MinisatHMUCLowLevelNonIncrWrapper::unset_phase_hard(ULINT) {
  tool_abort("set_phase_hard() is not implemented in this solver.");
}

// Only the two add_clause overloads check this; add_clauses reaches it through them.
void MinisatHMUCLowLevelNonIncrWrapper::refuse_if_running() const {
  refuse_addition_if_running("minisat-hmuc(ni) wrapper does not support clause addition after solve()");
}

// A clause that takes no uid (satisfied or tautological at the root) gets the
// index -1. The clause that makes the engine inconsistent draws a uid of its
// own, under which the root conflict goes into the core.
int MinisatHMUCLowLevelNonIncrWrapper::add_literals(const IntVector& lits) {
  // Once the clauses are inconsistent, later clauses are neither added nor recorded, so they can
  // never show up in a core.
  if (root_unsat) return -1;
  MinisatHMUC::SimpSolver& s = engine();
  return guarded([&]() -> int {
    lits_buf.clear();
    for (LINT l : lits) {
      ULINT v = engine_adapter::lit_var(l);
      if (v > engine_adapter::kMaxEngineVar) {
        std::string msg = "variable " + std::to_string(v) + " is too large for the minisat-hmuc SAT solver (largest: " +
                          std::to_string(engine_adapter::kMaxEngineVar) + ").";
        tool_abort(msg.c_str());
      }
      while (static_cast<ULINT>(s.nVars()) <= v) s.newVar(phase_mode == -1, true);
      lits_buf.push(MinisatHMUC::mkLit(static_cast<int>(v), l < 0));
    }
    lits_buf.copyTo(s.add_buffer);
    // A clause has a uid exactly when addClause_ advanced ic_uid. If before is 7 and ic_uid is 8
    // afterwards, the index is 7; if ic_uid is unchanged, the index is -1.
    const uint32_t before = s.ic_uid;
    s.addClause_(s.add_buffer, true);
    int index = s.ic_uid != before ? static_cast<int>(before) : -1;
    if (!s.ok) {
      root_unsat = true;
      // When an inconsistent clause drew no uid, one is taken here so that the root conflict can
      // still be named in the core.
      if (index < 0) index = static_cast<int>(s.ic_uid++);
      s.CreateResolVertex(static_cast<uint32_t>(index));
      s.AddConflictingIc(static_cast<uint32_t>(index));
    }
    lits_buf.clear();
    return index;
  });
}

int MinisatHMUCLowLevelNonIncrWrapper::add_clause(BasicClause* clause) {
  refuse_if_running();
  const IntVector& lits = clause->cl_lits();
  // A clause in which neighbouring literals cancel, such as 3 followed by -3, returns -1 before
  // the engine sees it.
  for (size_t i = 1; i < lits.size(); ++i)
    if (lits[i - 1] + lits[i] == 0) return -1;
  int index = add_literals(lits);
  if (index < 0) return index;
  // cl_table maps this uid to the clause, which is how solve turns core uids back into clause
  // objects.
  record_clause(cl_table, index, clause);
  return index;
}

// No clause object is recorded here, so this clause's uid is dropped from any core.
int MinisatHMUCLowLevelNonIncrWrapper::add_clause(IntVector& lits) {
  refuse_if_running();
  return add_literals(lits);
}

void MinisatHMUCLowLevelNonIncrWrapper::add_clauses(BasicClauseSet& set) {
  for (BasicClause* cl : set) add_clause(cl);
}

// Returns SAT_False when the clauses were already inconsistent or elimination finds them so, and 0
// otherwise.
int MinisatHMUCLowLevelNonIncrWrapper::preprocess(bool turn_off) {
  end_open_line();
  std::cout << "WARN: " << "preprocessing in minisat-hmuc(ni) has not been tested" << std::endl;
  if (root_unsat) return SAT_False;
  MinisatHMUC::SimpSolver& s = engine();
  s.verbosity = verbosity >= 6 ? 5 : 0;
  if (guarded([&] { return s.eliminate(turn_off); })) return 0;
  root_unsat = true;
  return SAT_False;
}

void MinisatHMUCLowLevelNonIncrWrapper::freeze_var(ULINT var) {
  MinisatHMUC::SimpSolver& s = engine();
  if (var < static_cast<ULINT>(s.nVars())) s.frozen[static_cast<int>(var)] = 1;
}

void MinisatHMUCLowLevelNonIncrWrapper::unfreeze_var(ULINT var) {
  MinisatHMUC::SimpSolver& s = engine();
  if (var >= static_cast<ULINT>(s.nVars())) return;
  s.frozen[static_cast<int>(var)] = 0;
  // With simplification on, an unfrozen variable goes back into the elimination queue.
  if (s.simp_enabled) s.updateElimHeap(static_cast<int>(var));
}

int MinisatHMUCLowLevelNonIncrWrapper::solve() {
  report_sat_call(true);
  MinisatHMUC::SimpSolver& s = engine();
  MinisatHMUC::lbool ans = MinisatHMUC::l_False;
  // When the clauses are inconsistent at the root, the engine is skipped and the answer stays
  // l_False.
  if (!root_unsat) {
    ans = guarded([&] {
      // A limit of -1 removes the conflict and propagation budgets. Clearing the assumptions makes
      // every call a plain satisfiability check.
      s.conflict_limit = -1;
      s.propagation_limit = -1;
      s.assumptions.clear();
      return s.solve_(false, false);
    });
  }
  report_sat_call(false);
  if (ans == MinisatHMUC::l_True) {
    if (compute_model) {
      guarded([&] { model.resize(static_cast<size_t>(s.nVars()), 0); });
      // Index 0 keeps the 0 from resize. Every other entry is 1 for true and -1 for anything else.
      for (int i = 1; i < s.nVars(); ++i) model[i] = s.model[i] == MinisatHMUC::l_True ? 1 : -1;
    }
    return SAT_True;
  }
  if (compute_core) {
    guarded([&] {
      MinisatHMUC::vec<uint32_t> core;
      s.GetUnsatCore(core);
      // Uids that are beyond cl_table or have no clause object are skipped. Matches are appended
      // to unsat_core without clearing it first.
      for (int i = 0; i < core.size(); ++i)
        if (core[i] < cl_table.size() && cl_table[core[i]] != nullptr) unsat_core.push_back(cl_table[core[i]]);
    });
  }
  return SAT_False;
}

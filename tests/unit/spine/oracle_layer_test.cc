// The incremental oracle interface's default operations and the oracle factory.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_ll_factory.hh"
#include "oracles/solver_ll_wrapper.hh"
#include "spine_util.hh"
#include "support/fake_oracle.hh"

namespace {

// An adapter that provides only the mandatory operations and records the
// clauses that reach it.
class BareAdapter : public SATSolverLowLevelWrapper {
 public:
  using SATSolverLowLevelWrapper::SATSolverLowLevelWrapper;
  using SATSolverLowLevelWrapper::add_final_clause;
  // Each mandatory operation does nothing or returns a fixed answer, so any observable effect in
  // these tests comes from the base class's default operations; solve() reports SAT_NoAnswer.
  void init_run() override {}
  int solve() override { return SAT_NoAnswer; }
  void reset_run() override {}
  void reset_solver() override {}
  LINT nvars() override { return 0; }
  LINT ncls() override { return 0; }
  void set_phase(ULINT, LINT) override {}
  void set_phase_hard(ULINT, LINT) override {}
  void unset_phase_hard(ULINT) override {}
  void set_assumption(ULINT, LINT) override {}
  void set_assumptions(IntVector&) override {}
  void clear_assumptions() override {}
  // Records the selector identifier with a copy of the literals, in call order, so tests can check
  // what the base defaults forwarded.
  void add_clause(ULINT id, IntVector& lits) override { added.emplace_back(id, lits); }
  // The pointer overload stores the clause's literals rather than the pointer, so a record
  // compares equal to a plain literal vector and does not rely on the clause staying alive.
  void add_clause(ULINT id, BasicClause* cl) override { added.emplace_back(id, cl->cl_lits()); }
  // Records the literals and then runs the base version, whose default is expected to call
  // add_clause with identifier 0; without the forwarding call, `added` would stay empty.
  void add_final_clause(IntVector& lits) override {
    finals.push_back(lits);
    SATSolverLowLevelWrapper::add_final_clause(lits);
  }

  // Every (identifier, literals) pair that reached either add_clause overload, oldest first.
  std::vector<std::pair<ULINT, IntVector>> added;
  // Every literal vector passed to add_final_clause, including those the base defaults produce
  // from selector operations.
  std::vector<IntVector> finals;
};

using Added = std::vector<std::pair<ULINT, IntVector>>;

}  // namespace

// Each optional operation left to the base class must end the run with its own exact message. The
// wording varies ("for", "in", "in not", no final period), so each text is matched as written.
TEST(OracleInterface, UnsupportedOperationsEndTheRun) {
  IDManager idm;
  BareAdapter a(idm);
  BasicClauseSet set;
  // Each entry pairs a call on the adapter with the message that call is expected to abort with.
  const std::vector<std::pair<std::function<void()>, const char*>> cases = {
      {[&] { a.set_proof_trace_stream(stdout); }, "set_proof_trace_stream() is not implemented for this solver."},
      {[&] { a.set_random_seed(7); }, "set_random_seed() is not implemented for this solver."},
      {[&] { a.preprocess(false); }, "preprocess() is not implemented for this solver."},
      {[&] { a.freeze_var(1); }, "freeze_var() is not implemented for this solver."},
      {[&] { a.unfreeze_var(1); }, "unfreeze_var() is not implemented for this solver."},
      {[&] { a.print_cnf("x.cnf"); }, "print_cnf() is not implemented for this solver."},
      {[&] { a.simplify(); }, "simplify() is not implemented for this solver."},
      {[&] { a.get_solver_clauses(set); }, "get_solver_clauses() is not implemented for this solver."},
      {[&] { a.get_activity(1); }, "get_activity() is not implemented in this solver."},
      {[&] { a.get_polarity(1); }, "get_polarity() in not implemented in this solver"},
      {[&] { a.remove_learned(0); }, "remove_learned() is not implemented in this solver."},
      {[&] { a.cleanup_solver(); }, "cleanup_solver() is not implemented in this solver."},
      {[&] { a.get_raw_solver_ptr(); }, "get_raw_solver_ptr() is not implemented for this solver."},
  };
  // SCOPED_TRACE labels a failure with the expected message, so a mismatch shows which operation
  // broke.
  for (const auto& [op, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_TOOL_ABORT(op(), text);
  }
}

// Selector operations turn into unit clauses sent through add_final_clause. Here del_clause(7)
// gives {-7}, make_clause_final(8) gives {8}, and del_clauses negates each id. Each one then
// reaches add_clause with identifier 0.
TEST(OracleInterface, SelectorOperationsBecomeUnitClauses) {
  IDManager idm;
  BareAdapter a(idm);
  IntVector lits{4, -5};
  BasicClauseSet unused;
  a.add_final_clause(lits);
  a.del_clause(7, lits);
  // The clause pointer is null because only the identifier 8 decides the unit clause {8}.
  a.make_clause_final(8, nullptr);
  IntVector ids{9, 10};
  // The clause set argument is left empty, so the result depends only on the identifiers 9 and 10,
  // giving {-9} and {-10}.
  a.del_clauses(ids, unused);
  const std::vector<IntVector> finals = {{4, -5}, {-7}, {8}, {-9}, {-10}};
  EXPECT_EQ(a.finals, finals);
  const Added added = {{0, {4, -5}}, {0, {-7}}, {0, {8}}, {0, {-9}}, {0, {-10}}};
  EXPECT_EQ(a.added, added);
}

// add_clauses walks the identifiers and the set's clauses together, in the set's own iteration
// order, which need not be insertion order. With three clauses and two ids, the third clause is
// not sent. More ids than clauses ends the run.
TEST(OracleInterface, AddClausesPairsIdentifiersWithClausesInSetOrder) {
  IDManager idm;
  BareAdapter a(idm);
  BasicClause c1(IntVector{1, 2}, 1), c2(IntVector{-3}, 2), c3(IntVector{4}, 3);
  BasicClauseSet set;
  set.clauses.insert(&c1);
  set.clauses.insert(&c2);
  set.clauses.insert(&c3);
  IntVector ids{11, 12};
  a.add_clauses(ids, set);
  Added expect;
  // The expectation is built from set.begin(), so it follows whatever order the set stores its
  // pointers in.
  auto it = set.begin();
  for (LINT id : ids) expect.emplace_back(static_cast<ULINT>(id), (*it++)->cl_lits());
  EXPECT_EQ(a.added, expect);

  // Four identifiers against three clauses leaves the fourth without a clause.
  IntVector too_many{1, 2, 3, 4};
  EXPECT_TOOL_ABORT(a.add_clauses(too_many, set), "add_clauses(): fewer clauses than selector identifiers.");
}

// get_model and get_unsat_core replace the target's contents: m starts as {9} and ends equal to
// the model, not extended by it.
TEST(OracleInterface, ModelAndCoreCopies) {
  IDManager idm;
  BareAdapter a(idm);
  a.model = {0, 1, -1};
  a.unsat_core = {3, 5};
  IntVector m{9}, c;
  a.get_model(m);
  a.get_unsat_core(c);
  EXPECT_EQ(m, a.model);
  EXPECT_EQ(c, a.unsat_core);
  // Passing the adapter's own vector as the target must leave it unchanged, not cleared.
  a.get_model(a.model);  // self-copy keeps the vector
  a.get_unsat_core(a.unsat_core);
  EXPECT_EQ(a.model, (IntVector{0, 1, -1}));
  EXPECT_EQ(a.unsat_core, (IntVector{3, 5}));
}

// chk_sat_solver is an exact, case-sensitive comparison: a different case, an added suffix or a
// prefix all fail. A fresh config is incremental, keeps the given verbosity, and has the other
// three modes off.
TEST(OracleConfig, MatchesTheSolverNameExactly) {
  std::string name = "glucose";
  OracleConfig cfg(3, name);
  EXPECT_TRUE(cfg.chk_sat_solver("glucose"));
  EXPECT_FALSE(cfg.chk_sat_solver("Glucose"));
  EXPECT_FALSE(cfg.chk_sat_solver("glucose-i"));
  EXPECT_FALSE(cfg.chk_sat_solver("gluco"));
  EXPECT_TRUE(cfg.get_incr_mode());
  EXPECT_EQ(cfg.get_verbosity(), 3);
  EXPECT_FALSE(cfg.get_grp_mode() || cfg.get_trace_enabled() || cfg.get_sls_mode());
}

namespace {

// Changes only the incremental-mode answer, so the factory's rejection of non-incremental configs
// can be tested with an otherwise valid name.
struct NonIncrementalConfig : OracleConfig {
  using OracleConfig::OracleConfig;
  bool get_incr_mode() override { return false; }
};

}  // namespace

// Each name runs in a child process (EXPECT_EXIT). stdout is flushed and redirected onto stderr so
// that warnings printed while building, and the "built" line, are both matched by the regex. Exit
// code 7 means the returned pointer is the factory's stored instance with verbosity 4.
TEST(OracleFactory, EveryListedSolverNameIsKnown) {
  // Every listed name builds its adapter, which the factory keeps and gives
  // the configured verbosity; "minisat-hmuc" is built only to end the run
  // with its own message. Any other end fails the name.
  const char* names[] = {"minisat",     "minisats",  "minisat-hmuc", "picosat",    "picosat935",
                         "minisat-abbr", "minisat-gh", "minisat-ghs", "glucose",    "glucoses",
                         "glucose-i",   "glucoses-i", "iminisat",    "iminisats", "lingeling"};
  // Building minisat-abbr prints this warning before the "built" line, so the expected output for
  // that name starts with it.
  const std::string kAbbrWarning =
      "WARN: minisat-abbr needs to know about selectors and assumes <= 1 selector per clause\n";
  for (const char* n : names) {
    SCOPED_TRACE(n);
    std::string solver = n;
    // minisat-hmuc is expected to abort with status 5 and its own message instead of returning an
    // adapter.
    const bool hmuc = solver == "minisat-hmuc";
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          dup2(2, 1);
          IDManager idm;
          SATSolverLLFactory f(idm);
          OracleConfig cfg(4, solver);
          SATSolverLowLevelWrapper* a = f.instance_ptr(cfg);
          std::fprintf(stderr, "built %s verbosity %lld\n", n, a->verbosity);
          std::exit(a == f.instance && a->verbosity == 4 ? 7 : 8);
        },
        ::testing::ExitedWithCode(hmuc ? 5 : 7),
        ::testing::MatchesRegex(
            hmuc ? tool_abort_regex("minisat-hmuc incremental wrapper is broken (assumptions are not supported in the "
                                    "solver)")
                 : literal_regex((solver == "minisat-abbr" ? kAbbrWarning : std::string()) + "built " + n +
                                 " verbosity 4\n")));
  }
}

// Names differing only by case or a trailing space, the empty name, and an unlisted name are all
// rejected with the same message. A listed name is still rejected when the config reports
// non-incremental mode.
TEST(OracleFactory, RejectsUnknownNamesAndNonIncrementalConfigs) {
  IDManager idm;
  for (const char* n : {"Glucose", "glucose ", "", "cadical"}) {
    SCOPED_TRACE(n);
    std::string solver = n;
    SATSolverLLFactory f(idm);
    OracleConfig cfg(0, solver);
    EXPECT_TOOL_ABORT(f.instance_ptr(cfg), "Invalid SAT solver selection in factory: unsupported solver");
  }
  std::string solver = "glucose";
  SATSolverLLFactory f(idm);
  NonIncrementalConfig cfg(0, solver);
  EXPECT_TOOL_ABORT(f.instance_ptr(cfg), "Invalid non-incremental SAT solver selection in factory");
}

// Inside FakeOracleScope the factory builds a FakeOracle. A second request with another name and
// verbosity returns the same cached adapter unchanged. Once the factory is destroyed, no
// FakeOracle is left alive, so the factory deletes the one adapter it built.
TEST(OracleFactory, KeepsItsOneAdapterAndDeletesIt) {
  IDManager idm;
  std::string first = "glucose", second = "lingeling";
  {
    FakeOracleScope scope;
    SATSolverLLFactory f(idm);
    OracleConfig c1(2, first), c2(0, second);
    SATSolverLowLevelWrapper* a = f.instance_ptr(c1);
    EXPECT_EQ(a, FakeOracle::last_built);
    EXPECT_EQ(a->verbosity, 2);
    // The verbosity stays 2 afterwards, which shows the second config was not applied to the
    // cached adapter.
    EXPECT_EQ(f.instance_ptr(c2), a);  // cached: the second name is not looked at
    EXPECT_EQ(&f.instance_ref(c2), a);
    EXPECT_EQ(a->verbosity, 2);
    EXPECT_EQ(FakeOracle::live_instances, 1);
  }
  EXPECT_EQ(FakeOracle::live_instances, 0);
}

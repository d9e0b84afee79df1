// The non-incremental and clause-pointer oracle interfaces with their
// factories: members, default operations and the factories' refusals.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "oracles/adapters/minisat_hmuc_llni_wrapper.hh"
#include "oracles/adapters/picosat935_llni_wrapper.hh"
#include "oracles/adapters/picosat_llni_wrapper.hh"
#include "oracles/adapters/picosat_wrapper_incr.hh"
#include "oracles/adapters/picosat_wrapper_nonincr.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_factory.hh"
#include "oracles/solver_llni_factory.hh"
#include "oracles/solver_llni_wrapper.hh"
#include "oracles/solver_wrapper.hh"
#include "spine_util.hh"

namespace {

// An OracleConfig whose incremental-mode answer is chosen per case, so one type serves both the
// incremental and the non-incremental rows of the factory tests.
struct Config : OracleConfig {
  Config(int verb, const std::string& solver, bool incr) : OracleConfig(verb, solver), incr(incr) {}
  bool get_incr_mode() override { return incr; }
  // Set in the constructor's initializer list although declared after it; read only through
  // get_incr_mode.
  bool incr;
};

// An adapter that counts its destructions.
template <class Adapter>
struct Counted : Adapter {
  using Adapter::Adapter;
  // destroyed is a static inline member of each Counted instantiation, so every adapter type keeps
  // its own count; expect_caching zeroes it before use.
  ~Counted() override { destroyed++; }
  static inline int destroyed = 0;
};
// Has the builder-hook signature: it ignores the configuration and returns a new Counted adapter
// as the interface pointer.
template <class Interface, class Adapter>
Interface* build_counted(IDManager& idm, SATSolverConfig&) {
  return new Counted<Adapter>(idm);
}

// A factory built through its test seam: the first configuration decides,
// later ones get the cached adapter, the verbosity is copied, and the factory
// deletes its adapter.
template <class Factory, class Interface, class Adapter, class Get>
void expect_caching(Get get) {
  // The two configurations differ in solver name, verbosity and incremental mode, so getting the
  // same pointer back on the second call shows the first build is reused whatever the
  // configuration says.
  IDManager idm;
  std::string first = "picosat", second = "minisat-hmuc";
  // With the hook set, the factory builds Counted<Adapter> whatever solver name is configured.
  Factory::builder_override = build_counted<Interface, Adapter>;
  Counted<Adapter>::destroyed = 0;
  {
    Factory f(idm);
    Config c1(3, first, false), c2(0, second, true);
    Interface* a = get(f, c1);
    EXPECT_EQ(a->verbosity, 3);
    EXPECT_EQ(&a->idmgr, &idm);
    EXPECT_EQ(get(f, c2), a);  // cached, whatever the configuration
  }
  // Exactly one destruction after the factory's scope ends: the factory deleted the single adapter
  // it built, and no second one was made.
  EXPECT_EQ(Counted<Adapter>::destroyed, 1);
  // Resetting the hook lets later tests in the same process use the real builders; the EXPECT
  // checks above do not stop the function, so a failure there does not skip this line.
  Factory::builder_override = nullptr;
}

// One expected refusal: the solver name, the incremental mode, and the abort message.
struct Refusal {
  const char* name;
  bool incr;
  std::string text;
};

// Each case builds a fresh factory and configuration, so a refusal cannot depend on what an
// earlier case left in a factory.
template <class Factory, class Get>
void expect_refusals(std::initializer_list<Refusal> cases, Get get) {
  IDManager idm;
  for (const Refusal& tc : cases) {
    SCOPED_TRACE(tc.text);
    std::string solver = tc.name;
    Factory f(idm);
    Config cfg(0, solver, tc.incr);
    EXPECT_TOOL_ABORT(get(f, cfg), tc.text);
  }
}

// ------------------------------------------------------ non-incremental

// Provides only the mandatory operations; records the clauses it is given.
class BareNonIncr : public SATSolverLowLevelNonIncrWrapper {
 public:
  using SATSolverLowLevelNonIncrWrapper::SATSolverLowLevelNonIncrWrapper;
  using SATSolverLowLevelNonIncrWrapper::add_clause;
  // Mandatory operations as no-ops; only the two clause additions record anything.
  void init_solver() override {}
  void init_run() override {}
  int solve() override { return SAT_Unknown; }
  void reset_run() override {}
  void reset_solver() override {}
  LINT nvars() override { return 0; }
  LINT ncls() override { return 0; }
  void set_phase(ULINT, LINT) override {}
  // Returns the index of the new entry, so the first clause added gives 0.
  int add_clause(BasicClause* cl) override {
    added.push_back(cl);
    return (int)added.size() - 1;
  }
  // The literal-vector overload keeps no index and reports -1.
  int add_clause(IntVector& lits) override {
    plain.push_back(lits);
    return -1;
  }
  void add_clauses(BasicClauseSet&) override {}
  std::vector<BasicClause*> added;
  std::vector<IntVector> plain;
};

TEST(NonIncrOracle, MembersAndDefaults) {
  EXPECT_TRUE(std::is_abstract_v<SATSolverLowLevelNonIncrWrapper>);
  IDManager idm;
  BareNonIncr w(idm);
  EXPECT_EQ(&w.idmgr, &idm);
  EXPECT_TRUE(w.model.empty());
  EXPECT_TRUE(w.unsat_core.empty());
  // phase_mode starts at 1 and max_conflicts at -1, the no-limit value that set_max_conflicts
  // overrides below.
  EXPECT_EQ(w.phase_mode, 1);
  EXPECT_EQ(w.verbosity, 0);
  EXPECT_FALSE(w.solver_ready);
  EXPECT_FALSE(w.run_active);
  EXPECT_EQ(w.max_conflicts, -1);
  EXPECT_TRUE(w.compute_model);
  EXPECT_TRUE(w.compute_core);
  EXPECT_FALSE(w.is_preprocessing());
  w.set_max_conflicts(40);
  EXPECT_EQ(w.max_conflicts, 40);

  // Untraceable additions are ordinary ones: recorded, so they can be cored.
  BasicClause cl(IntVector{1, -2}, 1);
  // The base forwards to add_clause(BasicClause*), so the result is BareNonIncr's index 0 and the
  // clause lands in added.
  EXPECT_EQ(w.add_untraceable_clause(&cl), 0);
  ASSERT_EQ(w.added.size(), 1u);
  EXPECT_EQ(w.added[0], &cl);
  IntVector lits = {3};
  // The vector form forwards to the vector overload and returns its -1.
  EXPECT_EQ(w.add_untraceable_clause(lits), -1);
  EXPECT_EQ(w.plain, (std::vector<IntVector>{{3}}));

  // Copies out; the member itself as the target changes nothing.
  w.model = {0, 1, -1};
  w.unsat_core = {&cl};
  IntVector m;
  w.get_model(m);
  EXPECT_EQ(m, w.model);
  // Passing the member itself as the target must leave it intact; a copy that cleared the target
  // first would empty it.
  w.get_model(w.model);
  EXPECT_EQ(w.model, (IntVector{0, 1, -1}));
  std::vector<BasicClause*> core;
  w.get_unsat_core(core);
  EXPECT_EQ(core, w.unsat_core);
  w.get_unsat_core(w.unsat_core);
  EXPECT_EQ(w.unsat_core.size(), 1u);
  // The no-argument forms return references to the members themselves, not copies.
  EXPECT_EQ(&w.get_model(), &w.model);
  EXPECT_EQ(&w.get_unsat_core(), &w.unsat_core);
}

// Every operation the base leaves unimplemented must end the run with its own message; the table
// of call and text drives one loop, and SCOPED_TRACE names the failing row.
TEST(NonIncrOracleDeathTest, FatalDefaults) {
  IDManager idm;
  BareNonIncr w(idm);
  BasicClause cl(IntVector{1}, 1);
  BasicClauseSet set;
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { w.set_proof_trace_stream(stdout); }, "set_proof_trace_stream() is not implemented for this solver."},
      {[&] { w.set_random_seed(1); }, "set_random_seed() is not implemented for this solver."},
      {[&] { w.add_clause(&cl, [](LINT) { return false; }); },
       "add_clause with literal test is not implemented in this solver"},
      {[&] { w.preprocess(false); }, "preprocess() is not implemented for this solver."},
      {[&] { w.freeze_var(1); }, "freeze_var() is not implemented for this solver."},
      {[&] { w.unfreeze_var(1); }, "unfreeze_var() is not implemented for this solver."},
      {[&] { w.print_cnf("x.cnf"); }, "print_cnf() is not implemented for this solver."},
      {[&] { w.simplify(); }, "simplify() is not implemented for this solver."},
      {[&] { w.get_solver_clauses(set); }, "get_solver_clauses() is not implemented for this solver."},
      {[&] { w.get_activity(1); }, "get_activity() is not implemented in this solver."},
      {[&] { w.remove_learned(1); }, "remove_learned() is not implemented in this solver."},
      {[&] { w.cleanup_solver(); }, "cleanup_solver() is not implemented in this solver."},
      {[&] { w.get_raw_solver_ptr(); }, "get_raw_solver_ptr() is not implemented for this solver."},
  };
  for (const auto& [call, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_TOOL_ABORT(call(), text);
  }
}

TEST(NonIncrOracleFactory, CachesCopiesVerbosityAndDeletesItsAdapter) {
  expect_caching<SATSolverLLNIFactory, SATSolverLowLevelNonIncrWrapper, BareNonIncr>(
      [](SATSolverLLNIFactory& f, SATSolverConfig& c) { return f.instance_ptr(c); });
}

// picosat asked for in incremental mode is refused by this factory, which builds non-incremental
// adapters; glucose and minisat-gh are refused as unsupported names.
TEST(NonIncrOracleFactoryDeathTest, Refusals) {
  expect_refusals<SATSolverLLNIFactory>(
      {
          {"picosat", true, "Invalid SAT solver selection in factory: must be non-incremental."},
          {"glucose", false, "Invalid SAT solver selection in factory: unsupported solver."},
          {"minisat-gh", false, "Invalid SAT solver selection in factory: unsupported solver."},
      },
      [](SATSolverLLNIFactory& f, SATSolverConfig& c) { f.instance_ptr(c); });
}

// Every name of the non-incremental family builds its adapter.
TEST(NonIncrOracleFactory, BuildsEveryAdapter) {
  // One IDManager serves every row, but each row gets its own factory so the adapter is built for
  // that row's name.
  IDManager idm;
  const std::pair<const char*, std::function<bool(SATSolverLowLevelNonIncrWrapper*)>> rows[] = {
      {"minisat-hmuc", [](auto* a) { return dynamic_cast<MinisatHMUCLowLevelNonIncrWrapper*>(a) != nullptr; }},
      {"picosat", [](auto* a) { return dynamic_cast<PicosatLowLevelNonIncrWrapper*>(a) != nullptr; }},
      {"picosat935", [](auto* a) { return dynamic_cast<Picosat935LowLevelNonIncrWrapper*>(a) != nullptr; }},
  };
  for (const auto& [name, is_expected] : rows) {
    SCOPED_TRACE(name);
    std::string solver = name;
    SATSolverLLNIFactory f(idm);
    Config cfg(4, solver, false);
    SATSolverLowLevelNonIncrWrapper* a = f.instance_ptr(cfg);
    // dynamic_cast checks the built object's dynamic type against the expected adapter; unlike a
    // type_index comparison, a subclass would also pass.
    EXPECT_TRUE(is_expected(a));
    // The configuration's verbosity 4 is copied into the adapter.
    EXPECT_EQ(a->verbosity, 4);
  }
}

// --------------------------------------------------------- clause-pointer

class BarePointerWrapper : public SATSolverWrapper {
 public:
  using SATSolverWrapper::SATSolverWrapper;
  using SATSolverWrapper::add_clause;
  // Pure virtual operations as no-ops; only add_clause(BasicClause*) records, into held, and
  // size() reports the count of held.
  void init_all() override {}
  void init_run() override {}
  int solve() override { return SAT_True; }
  void reset_all() override {}
  void reset_run() override {}
  const IntVector& get_model() override { return model; }
  void get_model(IntVector&) override {}
  const std::vector<BasicClause*>& get_unsat_core() override { return unsat_core; }
  void get_unsat_core(std::vector<BasicClause*>&) override {}
  long size() override { return (long)held.size(); }
  void add_clause(BasicClause* cl) override { held.push_back(cl); }
  void add_clauses(BasicClauseSet&) override {}
  bool exists_clause(BasicClause*) override { return false; }
  void replace_clause(BasicClause*) override {}
  void del_clause(BasicClause*) override {}
  void del_all_clauses() override {}
  void activate_clause(BasicClause*) override {}
  void deactivate_clause(BasicClause*) override {}
  void activate_all_clauses() override {}
  void deactivate_all_clauses() override {}
  void set_literal_phase(LINT, int) override {}
  void handle_sat_outcome() override {}
  void handle_unsat_outcome() override {}
  std::vector<BasicClause*> held;
};

TEST(ClausePointerOracle, MembersAndBaseDefaults) {
  EXPECT_TRUE(std::is_abstract_v<SATSolverWrapper>);
  IDManager idm;
  BarePointerWrapper w(idm);
  EXPECT_EQ(&w.idmgr, &idm);
  EXPECT_TRUE(w.model.empty());
  EXPECT_TRUE(w.unsat_core.empty());
  EXPECT_EQ(w.verbosity, 0);
  EXPECT_FALSE(w.core_flag);

  // Final clauses and groups do nothing in the base.
  BasicClause cl(IntVector{1, 2}, 1);
  BasicClauseSet set;
  set.clauses.insert(&cl);
  // The final-clause and group operations here all run the base versions, which leave the wrapper
  // unchanged.
  w.add_final_clause(&cl);
  w.add_final_clauses(set);
  w.make_clause_final(&cl);
  EXPECT_EQ(w.make_group(), 0);
  w.add_clause(&cl, 4);
  w.activate_group(4);
  w.deactivate_group(4);
  w.del_group(4);
  // size() stays 0: the base's grouped add_clause(cl, 4) did not reach the one-argument override,
  // which would have pushed into held.
  EXPECT_EQ(w.size(), 0);
  EXPECT_TRUE(w.model.empty());
  EXPECT_TRUE(w.unsat_core.empty());
}

// This factory hands out its wrapper through instance() rather than instance_ptr().
TEST(ClausePointerOracleFactory, CachesCopiesVerbosityAndDeletesItsWrapper) {
  expect_caching<SATSolverFactory, SATSolverWrapper, BarePointerWrapper>(
      [](SATSolverFactory& f, SATSolverConfig& c) { return f.instance(c); });
}

TEST(ClausePointerOracleFactoryDeathTest, Refusals) {
  // Incremental glucose and picosat935 and non-incremental minisat are refused outright;
  // incremental minisat passes the name check but has no clause-pointer wrapper, and the factory
  // aborts instead of returning a null wrapper.
  expect_refusals<SATSolverFactory>(
      {
          {"glucose", true, "Invalid incremental SAT solver selection in factory"},
          {"picosat935", true, "Invalid incremental SAT solver selection in factory"},
          {"minisat", false, "Invalid non-incremental SAT solver selection in factory"},
          // Accepted by name, but no wrapper exists for it: an error, not a null wrapper.
          {"minisat", true, "SAT solver 'minisat' has no clause-pointer wrapper"},
      },
      [](SATSolverFactory& f, SATSolverConfig& c) { f.instance(c); });
}

// "picosat" builds the incremental wrapper in incremental mode and the
// non-incremental one otherwise.
TEST(ClausePointerOracleFactory, BuildsBothPicosatWrappers) {
  // picosat is accepted in both modes, and the mode alone decides the wrapper class.
  IDManager idm;
  std::string solver = "picosat";
  {
    // This factory lives in an inner scope, so it and its wrapper are gone before the second
    // factory is built.
    SATSolverFactory f(idm);
    Config cfg(3, solver, true);
    SATSolverWrapper* w = f.instance(cfg);
    EXPECT_NE(dynamic_cast<PicosatWrapperIncr*>(w), nullptr);
    // Verbosity 3 from the configuration reaches the wrapper.
    EXPECT_EQ(w->verbosity, 3);
  }
  SATSolverFactory f(idm);
  Config cfg(0, solver, false);
  EXPECT_NE(dynamic_cast<PicosatWrapperNonIncr*>(f.instance(cfg)), nullptr);
}

}  // namespace

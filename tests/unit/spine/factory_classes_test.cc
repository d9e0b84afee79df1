// Which class each factory name builds: the adapter behind every SAT solver
// name, and the class of the OLL algorithm with iterative sums, which
// depends on stratification and weights.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "algorithms/ms_duzedu.hh"
#include "algorithms/ms_duzedu_strat.hh"
#include "frontend/solve.hh"
#include "oracles/adapters/glucose_ll_wrapper.hh"
#include "oracles/adapters/iminisat_ll_wrapper.hh"
#include "oracles/adapters/lingeling_ll_wrapper.hh"
#include "oracles/adapters/minisat_abbr_ll_wrapper.hh"
#include "oracles/adapters/minisat_gh_ll_wrapper.hh"
#include "oracles/adapters/minisat_ll_wrapper.hh"
#include "oracles/adapters/picosat935_ll_wrapper.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_ll_factory.hh"
#include "spine_util.hh"
#include "support/fake_oracle.hh"

namespace {

// Each row pairs a solver name with the exact adapter type it must build; names ending in "s" pick
// the SimpSolver instantiation of the same wrapper template as the plain name. Each row gets its
// own IDManager and factory, so every name is built from an empty factory.
TEST(OracleFactory, EachBuiltNameBuildsItsAdapter) {
  const std::pair<const char*, std::type_index> names[] = {
      {"minisat", typeid(Minisat22LowLevelWrapperTmpl<Minisat::Solver>)},
      {"minisats", typeid(Minisat22LowLevelWrapperTmpl<Minisat::SimpSolver>)},
      {"minisat-abbr", typeid(MinisatAbbrLowLevelWrapperTmpl<MinisatAbbr::Solver>)},
      {"minisat-gh", typeid(MinisatGHLowLevelWrapperTmpl<MinisatGH::Solver>)},
      {"minisat-ghs", typeid(MinisatGHLowLevelWrapperTmpl<MinisatGH::SimpSolver>)},
      {"glucose", typeid(Glucose30LowLevelWrapperTmpl<Glucose::Solver>)},
      {"glucoses", typeid(Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver>)},
      {"glucose-i", typeid(Glucose30iLowLevelWrapperTmpl<Glucose30i::Solver>)},
      {"glucoses-i", typeid(Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>)},
      {"iminisat", typeid(IMinisatLowLevelWrapperTmpl<IMinisat::Solver>)},
      {"iminisats", typeid(IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>)},
      {"picosat", typeid(PicosatLowLevelWrapper)},
      {"picosat935", typeid(Picosat935LowLevelWrapper)},
      {"lingeling", typeid(LingelingLowLevelWrapper)},
  };
  for (const auto& [name, type] : names) {
    SCOPED_TRACE(name);
    IDManager idm;
    SATSolverLLFactory f(idm);
    std::string solver = name;
    // The leading 2 is the verbosity argument of OracleConfig, the same position the Config
    // wrapper in the oracle-families test fills with its verb parameter.
    OracleConfig cfg(2, solver);
    SATSolverLowLevelWrapper* a = nullptr;
    // The lambda assigns a by reference, so the pointer built inside the capture is still set
    // after it; capturing stdout keeps the construction warning out of the test log.
    capture_stdout([&] { a = f.instance_ptr(cfg); });  // minisat-abbr warns when built
    ASSERT_NE(a, nullptr);
    // typeid on the dereferenced polymorphic pointer gives the dynamic type, and type_index
    // equality is exact, so a subclass of the expected adapter would also fail.
    EXPECT_EQ(std::type_index(typeid(*a)), type);
  }
  // The "minisat-hmuc" adapter is built only to end the run with its message.
  IDManager idm;
  SATSolverLLFactory f(idm);
  std::string solver = "minisat-hmuc";
  OracleConfig cfg(2, solver);
  // Passes only if building ends the run with this message; an instance_ptr call that returns
  // normally fails the test.
  EXPECT_TOOL_ABORT(f.instance_ptr(cfg),
                    "minisat-hmuc incremental wrapper is broken (assumptions are not supported in the solver)");
}

// Two inputs decide the class together: the stratified option and whether the soft weights count
// as weighted. Only rows with both set expect MSUDUZEDUS; every other row expects MSUDUZEDU,
// whichever of the three names is used.
TEST(AlgorithmFactory, StratifiedClassOnlyForStratifiedWeightedRuns) {
  FakeOracleScope scope;
  struct Case {
    const char* name;
    bool stratified;
    IntVector weights;
    bool strat_class;
  };
  // {2, 2} counts as weighted because any weight other than 1 does, as is_weighted({2, 2}) in the
  // ms_base test also shows; with {1, 1} stratification alone does not select the stratified
  // class.
  const Case cases[] = {
      {"duzedu", true, {1, 2}, true},       {"msu-olliti", true, {1, 2}, true},
      {"duzedu", false, {1, 2}, false},     {"msu-olliti", false, {1, 2}, false},
      {"duzedu", true, {1, 1}, false},      {"msu-olliti", true, {1, 1}, false},
      {"duzedu", false, {1, 1}, false},     {"duzedu", true, {2, 2}, true},  // equal but not 1: weighted
      {"olliti", true, {1, 2}, true},       {"olliti", false, {1, 2}, false},  // the help text's default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.stratified ? " stratified" : "") + " weights " +
                 std::to_string(c.weights[0]) + "," + std::to_string(c.weights[1]));
    ClauseSet hard, soft;
    // Two complementary unit soft clauses over variable 1, so the weight vector has one entry per
    // soft clause and IDManager(1) covers every variable used.
    soft.create_clause(IntVector{1});
    soft.create_clause(IntVector{-1});
    IntVector w = c.weights;
    IDManager idm(1);
    Options o;
    o.algorithm = c.name;
    o.stratified = c.stratified;
    // The algorithm is built under the FakeOracleScope declared above; the unique_ptr deletes it
    // at the end of each case.
    std::unique_ptr<MSAlgo> a(init_oracle(hard, soft, w, idm, o));
    ASSERT_NE(a, nullptr);
    if (c.strat_class) EXPECT_EQ(std::type_index(typeid(*a)), std::type_index(typeid(MSUDUZEDUS)));
    else EXPECT_EQ(std::type_index(typeid(*a)), std::type_index(typeid(MSUDUZEDU)));
    // All three names carry this same tag, whichever of the two classes was chosen.
    EXPECT_EQ(a->tag, " (msu-olliti) ");
  }
}

}  // namespace

// SATSolverLLFactory: the table of incremental solver names and the adapter
// class each one builds.
#include "oracles/solver_ll_factory.hh"

#include "clset/tool_abort.hh"
#include "oracles/factory_entry.hh"

#include "oracles/adapters/glucose_ll_wrapper.hh"
#include "oracles/adapters/iminisat_ll_wrapper.hh"
#include "oracles/adapters/lingeling_ll_wrapper.hh"
#include "oracles/adapters/minisat_abbr_ll_wrapper.hh"
#include "oracles/adapters/minisat_gh_ll_wrapper.hh"
#include "oracles/adapters/minisat_hmuc_ll_wrapper.hh"
#include "oracles/adapters/minisat_ll_wrapper.hh"
#include "oracles/adapters/picosat935_ll_wrapper.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"

namespace {

using SolverEntry = FactoryEntry<SATSolverLowLevelWrapper>;

// Gives each adapter class a function pointer of the maker type a FactoryEntry row stores.
template <class Adapter>
constexpr auto make = make_adapter<SATSolverLowLevelWrapper, Adapter>;

// The solver names, in the order they are tested.
const SolverEntry kSolvers[] = {
    {"minisat", make<Minisat22LowLevelWrapperTmpl<Minisat::Solver>>},
    {"minisats", make<Minisat22LowLevelWrapperTmpl<Minisat::SimpSolver>>},
    {"minisat-hmuc", make<MinisatHMUCLowLevelWrapper>},
    {"picosat", make<PicosatLowLevelWrapper>},
    {"picosat935", make<Picosat935LowLevelWrapper>},
    {"minisat-abbr", make<MinisatAbbrLowLevelWrapperTmpl<MinisatAbbr::Solver>>},
    {"minisat-gh", make<MinisatGHLowLevelWrapperTmpl<MinisatGH::Solver>>},
    {"minisat-ghs", make<MinisatGHLowLevelWrapperTmpl<MinisatGH::SimpSolver>>},
    {"glucose", make<Glucose30LowLevelWrapperTmpl<Glucose::Solver>>},
    {"glucoses", make<Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver>>},
    {"glucose-i", make<Glucose30iLowLevelWrapperTmpl<Glucose30i::Solver>>},
    {"glucoses-i", make<Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>>},
    {"iminisat", make<IMinisatLowLevelWrapperTmpl<IMinisat::Solver>>},
    {"iminisats", make<IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver>>},
    {"lingeling", make<LingelingLowLevelWrapper>},
};

}  // namespace

// Returns the names in table order; they point to string literals, so they stay valid for the
// whole run.
std::vector<const char*> SATSolverLLFactory::solver_names() {
  std::vector<const char*> names;
  for (const SolverEntry& e : kSolvers) names.push_back(e.name);
  return names;
}

// Once built, the adapter is returned for any later config, even one that names another solver;
// config is read only on the first call.
SATSolverLowLevelWrapper* SATSolverLLFactory::instance_ptr(SATSolverConfig& config) {
  if (instance != nullptr) return instance;
  // Non-incremental mode ends the run before anything is built.
  if (!config.get_incr_mode()) tool_abort("Invalid non-incremental SAT solver selection in factory");
  // builder_override, when set, bypasses the table entirely; otherwise the first row whose name
  // the config accepts is built, and keep_new stores the result and sets its verbosity.
  return keep_new(config, [&] {
    return build_from_table(kSolvers, config, idmgr, "Invalid SAT solver selection in factory: unsupported solver");
  });
}

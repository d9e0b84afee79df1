// SATSolverSLSFactory: creates and caches the one UBCSAT local-search wrapper.
#include "oracles/solver_sls_factory.hh"

#include <memory>
#include <stdexcept>

// Later calls return the first wrapper, so the config is read only on the first call, for its
// verbosity.
Ubcsat12SLSWrapper* SATSolverSLSFactory::instance_ptr(SATSolverConfig& config) {
  if (cached != nullptr) return cached;
  // If the check below throws, the unique_ptr destroys this wrapper on the way out.
  auto made = std::make_unique<Ubcsat12SLSWrapper>(idmgr);
  if (Ubcsat12SLSWrapper::_pinstance != nullptr) {
    throw std::logic_error("ubcsat 1.2 wrapper does not support multiple instances.");
  }
  cached = made.release();
  Ubcsat12SLSWrapper::_pinstance = cached;
  cached->verbosity = config.get_verbosity();
  return cached;
}

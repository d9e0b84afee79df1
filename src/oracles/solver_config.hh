/*
 * Declares the configuration interface the oracle factories query, and OracleConfig, a fixed
 * solver name and verbosity that always reports incremental mode.
 */
#pragma once
// Oracle configuration: which solver the factory builds and its verbosity.
#include <cstring>
#include <string>

class SATSolverConfig {
 public:
  virtual ~SATSolverConfig() = default;
  virtual bool chk_sat_solver(const char* name) = 0;
  virtual bool get_incr_mode() = 0;
  virtual int get_verbosity() = 0;
  virtual bool get_grp_mode() { return false; }
  virtual bool get_trace_enabled() { return false; }
  virtual bool get_sls_mode() { return false; }
};

class OracleConfig : public SATSolverConfig {
 public:
  OracleConfig(int verb, const std::string& solver) : verbosity(verb), solver_name(solver) {}
  // An exact, case-sensitive comparison with the configured name.
  bool chk_sat_solver(const char* name) override { return solver_name == name; }
  bool get_incr_mode() override { return true; }
  int get_verbosity() override { return verbosity; }

  int verbosity;
  // Only a reference is held, so the options string must outlive this config.
  const std::string& solver_name;  // borrowed from the options
};

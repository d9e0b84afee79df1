#pragma once
// Ubcsat12SLSWrapper: the stochastic-local-search oracle over the UBCSAT
// engine. It keeps the clause store (literals packed in blocks), hands it to
// the engine without copying and drives the engine's step loop itself. The
// engine's state is process-wide, so at most one wrapper lives at a time.
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "oracles/solver_sls_wrapper.hh"

class Ubcsat12SLSWrapper : public SATSolverSLSWrapper {
 public:
  explicit Ubcsat12SLSWrapper(IDManager& imgr);
  ~Ubcsat12SLSWrapper() override;

  void init_all() override;
  void reset_all() override;
  void init_run() override;
  void reset_run() override;
  int solve() override;
  int solve(const std::vector<long long>& init) override;

  void set_max_break_value(long long v) override;

  unsigned long size() const override { return _lengths.size(); }
  unsigned int max_var() const override;
  void add_clause(const BasicClause* cl, long long w) override;
  void add_clause(const BasicClause* cl) override;
  void add_clause(const std::vector<long long>& lits, long long w) override;
  void add_clauses(const BasicClauseSet& set) override;
  bool update_clause_weight(const BasicClause* cl) override;

  // Diagnostics that nothing in the program calls.
  void _check_invariants(long long bound);
  void _dump_clauses(std::ostream& out, int type);

  static Ubcsat12SLSWrapper* _pinstance;
  static constexpr uint32_t kBlockSize = 4096;

  // The clause store, in order of addition (read by tests).
  const std::vector<uint32_t*>& literal_pointers() const { return _lits; }
  size_t block_count() const { return _blocks.size(); }
  const std::map<uint64_t, uint32_t>& id_index() const { return _ids; }

 private:
  void _prepare_params();
  void _print_params(std::ostream& out);
  void _cleanup_params();
  void _reserve_space(unsigned n);
  void _clear_storage();
  uint32_t* _store_literals(const std::vector<long long>& lits);
  void _add_clause(const std::vector<long long>& lits, long long weight, uint64_t id);
  void _point_engine();
  void _copy_run_params();
  int _solve(const std::vector<long long>* init);

  std::vector<const char*> _argv;
  int _argc = 0;
  std::vector<uint32_t> _lengths;
  std::vector<uint32_t*> _lits;
  std::vector<uint64_t> _weights;
  std::vector<uint64_t> _idents;
  std::vector<std::unique_ptr<uint32_t[]>> _blocks;
  uint32_t _block_used = 0;
  uint32_t _block_capacity = 0;  // entries of the last block
  std::map<uint64_t, uint32_t> _ids;
};

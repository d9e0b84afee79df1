/*
 * Setters store search parameters in protected fields and getters return results from protected
 * fields, each one guarded by _check_state with a bit mask of the states it accepts. Algorithm and
 * weighting choices accept only state 1, the numeric limits accept state 1 or 2 (mask 3), and the
 * result getters accept only state 8. Clause loading, sizing and solving are pure virtual. No
 * method of this class assigns _state, which starts at 1.
 */
#pragma once
// SATSolverSLSWrapper: the stochastic-local-search oracle interface. It keeps
// the search parameters and results and checks before every call that the
// call fits the object's life-cycle state (1 created, 2 initialised, 4 run
// prepared, 8 solved); a call out of order throws std::logic_error.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "clset/vid_manager.hh"

// Renders any value through operator<<; the error message of _check_state uses it for its two
// integers.
template <typename T>
std::string convert(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

class SATSolverSLSWrapper {
 public:
  SATSolverSLSWrapper(IDManager& imgr, long long verb = 0) : _idmgr(imgr), verbosity(verb) {}
  virtual ~SATSolverSLSWrapper() = default;
  SATSolverSLSWrapper(const SATSolverSLSWrapper&) = delete;
  SATSolverSLSWrapper& operator=(const SATSolverSLSWrapper&) = delete;

  virtual void init_all() = 0;
  virtual void reset_all() = 0;
  virtual void init_run() = 0;
  virtual void reset_run() = 0;
  virtual int solve() = 0;
  virtual int solve(const std::vector<long long>& init) = 0;

  virtual void set_weighted(bool w) {
    _check_state(1);
    _weighted = w;
  }
  // Sets _algo 0 with walk probability wp. set_algo_adaptnovelty_plus uses code 1, and
  // set_algo_captain_jack uses code 2 and leaves _wp as it was.
  virtual void set_algo_walksat_skc(float wp) {
    _check_state(1);
    _algo = 0;
    _wp = wp;
  }
  virtual void set_algo_adaptnovelty_plus(float wp) {
    _check_state(1);
    _algo = 1;
    _wp = wp;
  }
  virtual void set_algo_captain_jack() {
    _check_state(1);
    _algo = 2;
  }
  // Mask 3 lets these limits change before or after initialisation, but not once a run is prepared
  // or solved.
  virtual void set_target_quality(long long q) {
    _check_state(3);
    _target_quality = q;
  }
  virtual void set_max_tries(unsigned long long n) {
    _check_state(3);
    _max_tries = n;
  }
  virtual void set_cutoff(unsigned long long n) {
    _check_state(3);
    _cutoff = n;
  }
  virtual void set_timeout(float t) {
    _check_state(3);
    _timeout = t;
  }
  virtual void set_noimprove(unsigned long long n) {
    _check_state(3);
    _noimprove = n;
  }
  virtual void set_max_break_value(long long v) {
    _check_state(3);
    _max_break_value = v;
  }
  virtual long long get_init_quality() const {
    _check_state(8);
    return _init_quality;
  }
  virtual long long get_final_quality() const {
    _check_state(8);
    return _final_quality;
  }
  virtual const std::vector<long long>& get_assignment() const {
    _check_state(8);
    return _assignment;
  }
  // Copies the stored assignment into out, whereas the other overload returns a reference to the
  // member itself.
  virtual void get_assignment(std::vector<long long>& out) const {
    _check_state(8);
    out = _assignment;
  }

  virtual unsigned long size() const = 0;
  virtual unsigned int max_var() const = 0;
  virtual void add_clause(const BasicClause* cl, long long w) = 0;
  virtual void add_clause(const BasicClause* cl) = 0;
  virtual void add_clause(const std::vector<long long>& lits, long long w) = 0;
  virtual void add_clauses(const BasicClauseSet& set) = 0;
  virtual bool update_clause_weight(const BasicClause* cl) = 0;

  int state() const { return _state; }

 protected:
  // Throws unless the current state is one of the bits of mask.
  void _check_state(int mask) const {
    // A state passes when its bit is in the mask. State 2 against mask 3 passes, while state 4
    // gives 4 & 3 = 0 and the message ending "4 instead of 3".
    if ((_state & mask) == 0) {
      throw std::logic_error("SLS wrapper is in invalid state: " + convert<int>(_state) + " instead of " +
                             convert<int>(mask));
    }
  }

  IDManager& _idmgr;
  int _state = 1;
  std::vector<long long> _assignment;
  long long _init_quality = 0;
  long long _final_quality = 0;
  int _algo = 0;

 public:
  long long verbosity;

 protected:
  bool _weighted = false;
  long long _target_quality = 0;
  unsigned long long _max_tries = 1;
  unsigned long long _cutoff = 1000000;
  float _timeout = 0;
  unsigned long long _noimprove = 0;
  float _wp = 0;
  long long _max_break_value = 0;
};

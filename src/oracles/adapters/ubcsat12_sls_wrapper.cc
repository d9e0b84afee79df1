// Ubcsat12SLSWrapper: the clause store in literal blocks, the engine's set-up
// through its registries and argument parser, and the solve that runs the
// engine's event points itself (no step or run calculations, no reports).
#include "oracles/adapters/ubcsat12_sls_wrapper.hh"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "engines/ubcsat/ubcsat.hh"

Ubcsat12SLSWrapper* Ubcsat12SLSWrapper::_pinstance = nullptr;

namespace {

// The largest variable an engine literal (2v or 2v+1, 32 bits) can carry.
constexpr long long kMaxEngineVar = 2147483647LL;

// The figure local search drives down: the summed weight of false clauses when weighting is on,
// otherwise their number. 0 means every clause holds.
long long Quality() {
  return ubcsat::bWeighted ? static_cast<long long>(ubcsat::iSumFalseWeight)
                           : static_cast<long long>(ubcsat::iNumFalse);
}

}  // namespace

Ubcsat12SLSWrapper::Ubcsat12SLSWrapper(IDManager& imgr) : SATSolverSLSWrapper(imgr) {}

// Only the live instance clears the class-wide pointer: a second object that
// the factory refuses must not forget the first.
Ubcsat12SLSWrapper::~Ubcsat12SLSWrapper() {
  if (_pinstance == this) _pinstance = nullptr;
}

// The engine's variable count is one past the largest variable added, so clauses over variables 1
// to 5 give 6.
unsigned int Ubcsat12SLSWrapper::max_var() const { return ubcsat::iNumVars; }

// The registries must be filled before ParseAllParameters reads the built argument list.
// _copy_run_params follows the parse, so the wrapper's own settings replace what the parser set.
// The counters are zeroed last because the store starts empty and _add_clause only adds to them.
void Ubcsat12SLSWrapper::init_all() {
  _check_state(1);
  ubcsat::StartAbsoluteClock();
  ubcsat::InitSeed();
  ubcsat::SetupUBCSAT();
  ubcsat::AddAlgorithms();
  ubcsat::AddParameters();
  ubcsat::AddReports();
  ubcsat::AddDataTriggers();
  ubcsat::AddReportTriggers();
  _prepare_params();
  if (verbosity > 9) _print_params(std::cout);
  ubcsat::ParseAllParameters(_argc, const_cast<char**>(_argv.data()));
  _copy_run_params();
  ubcsat::ActivateAlgorithmTriggers();
  ubcsat::ActivateTriggers("CheckTimeout,NoImprove");
  ubcsat::RandomSeed(ubcsat::iSeed);
  ubcsat::RunProcedures(ubcsat::StageSetup);
  ubcsat::iNumLits = 0;
  ubcsat::iNumClauses = 0;
  ubcsat::iNumVars = 0;
  ubcsat::iMaxClauseLen = 0;
  ubcsat::iTotalClauseWeight = 0;
  _state = 2;
}

// The engine's counters are not touched here; the next init_all zeroes them.
void Ubcsat12SLSWrapper::reset_all() {
  _check_state(2);
  _clear_storage();
  _lengths.clear();
  _lits.clear();
  _weights.clear();
  _idents.clear();
  _ids.clear();
  _cleanup_params();
  _state = 1;
}

// Runs after parsing and again in each init_run, so settings changed between runs reach the
// engine. In the unweighted case the target is cut to 32 bits.
void Ubcsat12SLSWrapper::_copy_run_params() {
  if (_weighted) {
    ubcsat::iTargetWeight = static_cast<uint64_t>(_target_quality);
  } else {
    ubcsat::iTarget = static_cast<uint32_t>(_target_quality);
  }
  ubcsat::iNumRuns = static_cast<uint32_t>(_max_tries);
  ubcsat::iCutoff = _cutoff;
  ubcsat::iWp = ubcsat::FloatToProb(_wp);
  ubcsat::iMaxBreakValue = static_cast<uint64_t>(_max_break_value);
}

void Ubcsat12SLSWrapper::init_run() {
  _check_state(2);
  _copy_run_params();
  ubcsat::iNoImprove = _noimprove;
  ubcsat::fGlobalTimeOut = static_cast<double>(_timeout);
  _init_quality = 0;
  _final_quality = 0;
  _state = 4;
}

void Ubcsat12SLSWrapper::reset_run() {
  _check_state(12);
  _state = 2;
}

int Ubcsat12SLSWrapper::solve() {
  _check_state(4);
  return _solve(nullptr);
}

int Ubcsat12SLSWrapper::solve(const std::vector<long long>& init) {
  _check_state(4);
  return _solve(&init);
}

// Throws only for weighted instances under an algorithm other than 0. Unweighted instances accept
// the value under any algorithm.
void Ubcsat12SLSWrapper::set_max_break_value(long long v) {
  if (_weighted && _algo != 0) {
    throw std::logic_error("set_max_break_value() in ubcsat12 wrapper is implemented only for weighted walksat");
  }
  SATSolverSLSWrapper::set_max_break_value(v);
}

void Ubcsat12SLSWrapper::add_clause(const BasicClause* cl, long long w) {
  _check_state(2);
  _add_clause(cl->cl_lits(), w, static_cast<uint64_t>(cl->get_id()));
}

void Ubcsat12SLSWrapper::add_clause(const BasicClause* cl) { add_clause(cl, cl->get_weight()); }

// Id 0 gives no entry in _ids, so such a clause can never be reweighted.
void Ubcsat12SLSWrapper::add_clause(const std::vector<long long>& lits, long long w) {
  _check_state(2);
  _add_clause(lits, w, 0);
}

void Ubcsat12SLSWrapper::add_clauses(const BasicClauseSet& set) {
  _check_state(2);
  _reserve_space(static_cast<unsigned>(set.size()));
  for (BasicClause* cl : set) add_clause(cl);
}

// Returns false, changing nothing, when weighting is off or the id was never stored. The total is
// adjusted in wrapping unsigned arithmetic: total 10, old weight 4 and new weight 1 give 10 +
// (2^64 - 3), which wraps to 7.
bool Ubcsat12SLSWrapper::update_clause_weight(const BasicClause* cl) {
  _check_state(2);
  if (!_weighted) return false;
  auto it = _ids.find(static_cast<uint64_t>(cl->get_id()));
  if (it == _ids.end()) return false;
  if (cl->get_weight() < 0) {
    throw std::logic_error("ubcsat12 wrapper: negative clause weight " + convert(cl->get_weight()));
  }
  uint64_t now = static_cast<uint64_t>(cl->get_weight());
  ubcsat::iTotalClauseWeight += now - _weights[it->second];
  _weights[it->second] = now;
  return true;
}

// Builds a command line for the engine's parser. _argc counts the words without the trailing null
// that closes the list, as argv conventions require.
void Ubcsat12SLSWrapper::_prepare_params() {
  _cleanup_params();
  const char* name = nullptr;
  switch (_algo) {
    case 0:
      name = "walksat";
      break;
    case 1:
      name = "adaptnovelty+";
      break;
    case 2:
      name = "jack";
      break;
    default:
      throw std::logic_error("invalid setting of algorithm in ubcsat12 wrapper");
  }
  _argv = {"ubcsat", "-alg", name, "-inst", "dummy.cnf", "-q"};
  if (_weighted) _argv.push_back("-w");
  _argc = static_cast<int>(_argv.size());
  _argv.push_back(nullptr);
}

void Ubcsat12SLSWrapper::_print_params(std::ostream& out) {
  out << "c SLS " << (_state == 1 ? "startup" : "current") << " parameters:"
      << " tries=" << _max_tries << ", cutoff=" << _cutoff << ", target_quality=" << _target_quality
      << ", timeout=" << _timeout << ", noimprove=" << _noimprove << ", algo=";
  if (_algo == 0) {
    out << "walksat_skc(wp=" << _wp << ")";
  } else if (_algo == 1) {
    out << "adaptnovelty+(wp=" << _wp << ")";
  } else {
    out << "jack";
  }
  out << std::endl;
}

void Ubcsat12SLSWrapper::_cleanup_params() {
  _argv.clear();
  _argc = 0;
}

// Reserves only the per-clause vectors, at twice n, and not the literal blocks. reserve is
// absolute, so a store already larger gains nothing.
void Ubcsat12SLSWrapper::_reserve_space(unsigned n) {
  size_t want = 2 * static_cast<size_t>(n);
  _lengths.reserve(want);
  _lits.reserve(want);
  _weights.reserve(want);
}

// Frees every block. reset_all clears _lits straight after, because those pointers point into the
// blocks.
void Ubcsat12SLSWrapper::_clear_storage() {
  _blocks.clear();
  _block_used = 0;
  _block_capacity = 0;
}

// A clause longer than a block gets a block of its own size, so that its
// literals stay contiguous and nothing is written past a block.
uint32_t* Ubcsat12SLSWrapper::_store_literals(const std::vector<long long>& lits) {
  size_t len = lits.size();
  // A new block starts when none exists or the last one lacks room. With 4094 of 4096 entries
  // used, a clause of 3 starts a fresh block and leaves 2 entries unused, and a clause of 5000
  // gets a block of 5000. Blocks are separate arrays, so growing _blocks never moves literals that
  // _lits points at.
  if (_blocks.empty() || len > _block_capacity - _block_used) {
    _block_capacity = static_cast<uint32_t>(std::max<size_t>(kBlockSize, len));
    _blocks.emplace_back(new uint32_t[_block_capacity]);
    _block_used = 0;
  }
  uint32_t* first = _blocks.back().get() + _block_used;
  for (long long l : lits) {
    // Literal l is stored as 2l and -l as 2l+1, so 3 becomes 6 and -3 becomes 7.
    _blocks.back()[_block_used++] = l > 0 ? static_cast<uint32_t>(2 * l) : static_cast<uint32_t>(1 - 2 * l);
  }
  return first;
}

void Ubcsat12SLSWrapper::_add_clause(const std::vector<long long>& lits, long long weight, uint64_t id) {
  // Variables must fit the engine's 32-bit literals, weights its unsigned sums.
  for (long long l : lits) {
    // Every check runs before anything is pushed, so a throw leaves the store and counters
    // unchanged. The bound keeps 2v+1 within 32 bits: variable 2147483647 encodes as 4294967294
    // and 4294967295.
    if (l > kMaxEngineVar || l < -kMaxEngineVar) {
      throw std::logic_error("ubcsat12 wrapper: literal " + convert(l) + " beyond variable 2147483647");
    }
  }
  if (_weighted && weight < 0) throw std::logic_error("ubcsat12 wrapper: negative clause weight " + convert(weight));
  // Unweighted clauses count 1 each, so iTotalClauseWeight then equals the clause count.
  uint64_t w = _weighted ? static_cast<uint64_t>(weight) : 1;
  uint32_t len = static_cast<uint32_t>(lits.size());
  _lengths.push_back(len);
  _lits.push_back(_store_literals(lits));
  _weights.push_back(w);
  _idents.push_back(id);
  if (id != 0) _ids[id] = static_cast<uint32_t>(_lengths.size() - 1);
  for (long long l : lits) {
    uint32_t v = static_cast<uint32_t>(l < 0 ? -l : l);
    if (v >= ubcsat::iNumVars) ubcsat::iNumVars = v + 1;
  }
  // Indexed by variable with entry 0 unused, so it needs iNumVars + 1 slots.
  _assignment.resize(static_cast<size_t>(ubcsat::iNumVars) + 1, 0);
  ubcsat::iNumClauses += 1;
  ubcsat::iNumLits += len;
  ubcsat::iTotalClauseWeight += w;
  if (len > ubcsat::iMaxClauseLen) ubcsat::iMaxClauseLen = len;
  // Repointed after every clause because push_back may move the vectors' storage.
  _point_engine();
}

void Ubcsat12SLSWrapper::_point_engine() {
  ubcsat::aClauseLen = _lengths.data();
  ubcsat::pClauseLits = _lits.data();
  ubcsat::aClauseWeight = _weights.data();
  // Bytes for one bit per variable, rounded up: 9 variables need 2.
  ubcsat::iVARSTATELen = ubcsat::iNumVars / 8 + (ubcsat::iNumVars % 8 != 0 ? 1 : 0);
}

int Ubcsat12SLSWrapper::_solve(const std::vector<long long>* init) {
  using namespace ubcsat;
  if (verbosity > 9) _print_params(std::cout);
  RunProcedures(StageInstanceReady);
  RunProcedures(StageCreateData);
  RunProcedures(StageCreateStateInfo);
  // The run and solution counters start over for every solve, since the engine's data is created
  // afresh here and freed by FreeRAM at the end.
  iRun = 0;
  iNumSolutionsFound = 0;
  bTerminateAllRuns = false;
  RunProcedures(StageBeforeRuns);
  // Only the entries present are read; a variable without one starts false.
  for (uint32_t i = 1; i <= iNumVars; i++) {
    // Without an initial assignment every variable gets the engine's value 2. With one, entry i of
    // init sets variable i, and entry 0 is unused.
    if (init == nullptr) {
      aVarInit[i] = 2;
    } else {
      aVarInit[i] = (i < init->size() && (*init)[i] > 0) ? 1 : 0;
    }
  }
  StartTotalClock();
  int result = 8196;
  // Runs stop at the first one that finds a solution. result is 8192 only when the last run found
  // one.
  while (iRun < iNumRuns && !bTerminateAllRuns) {
    iStep = 0;
    iRun++;
    bSolutionFound = false;
    bTerminateRun = false;
    bRestart = true;
    RunProcedures(StageRunStart);
    StartRunClock();
    while (iStep < iCutoff && !bSolutionFound && !bTerminateRun) {
      // The quality right after each initialisation is what the final
      // assignment is measured against.
      RunOneStep(
          false,
          [](void* self) {
            // A captureless lambda given this as its argument, so the engine can call back into
            // the wrapper. After a restart it overwrites the quality from the earlier
            // initialisation.
            auto* w = static_cast<Ubcsat12SLSWrapper*>(self);
            w->_init_quality = Quality();
            if (w->verbosity > 9) {
              std::cout << "c SLS: " << (iStep == 1 ? "initial" : "restart") << " solution quality=" << w->_init_quality
                        << "\n";
            }
          },
          this);
    }
    StopRunClock();
    RunProcedures(StagePostRun);
    if (bSolutionFound) {
      iNumSolutionsFound++;
      bTerminateAllRuns = true;
      result = 8192;
    } else {
      result = 8196;
    }
  }
  StopTotalClock();
  _final_quality = Quality();
  // The assignment is copied only on a solution or when the final quality beats the latest
  // initialisation; otherwise _assignment keeps what it held. Values are +1 for true and -1 for
  // false.
  if (bSolutionFound || _final_quality < _init_quality) {
    for (uint32_t i = 1; i <= iNumVars; i++) _assignment[i] = aVarValue[i] != 0 ? 1 : -1;
  }
  if (verbosity > 9) {
    std::cout << "c SLS: solution " << (result == 8192 ? "" : "NOT") << " found in " << iRun << " runs, " << iStep
              << " steps";
    if (result != 8192) {
      std::cout << (_final_quality < _init_quality ? ", but quality improved" : ", and quality NOT improved");
    }
    std::cout << ", quality=" << _final_quality << std::endl;
  }
  FreeRAM();
  _state = 8;
  return result;
}

// Recomputes quality from _assignment, not from the engine: the weight sum of clauses it leaves
// false. Each literal is read as variable lit>>1, negated when bit 0 is set. Exits the process
// with 255 when the sum exceeds bound.
void Ubcsat12SLSWrapper::_check_invariants(long long bound) {
  std::cout << "WARNING: expensive test in Ubcsat12SLSWrapper; result: " << std::flush;
  uint64_t sum = 0;
  for (size_t c = 0; c < _lengths.size(); c++) {
    bool sat = false;
    for (uint32_t j = 0; j < _lengths[c] && !sat; j++) {
      uint32_t lit = _lits[c][j];
      long long value = _assignment[lit >> 1];
      sat = (lit & 1) ? value == -1 : value == 1;
    }
    if (!sat) sum += _weights[c];
  }
  if (bound < static_cast<long long>(sum)) {
    std::cout << "ERROR: quality=" << sum << ", but should be <= " << bound << std::endl;
    std::exit(255);
  }
  std::cout << "passed." << std::endl;
}

// Type 0 lists only false clauses, 1 only true ones, and 2 all with their truth value. 3 skips the
// truth test and lists all; any other type lists all without tv. A literal is true when the
// engine's value for its variable differs from its sign bit.
void Ubcsat12SLSWrapper::_dump_clauses(std::ostream& out, int type) {
  out << "+Ubcsat12SLSWrapper::_dump_clauses(): " << (type == 0 ? "false" : type == 1 ? "true" : "") << " clauses: \n";
  for (size_t c = 0; c < _lengths.size(); c++) {
    bool tv = false;
    if (type <= 2 || type > 3) {
      for (uint32_t j = 0; j < _lengths[c]; j++) {
        uint32_t lit = _lits[c][j];
        if (ubcsat::aVarValue[lit >> 1] != (lit & 1)) tv = true;
      }
    }
    if ((type == 0 && tv) || (type == 1 && !tv)) continue;
    out << "  ";
    for (uint32_t j = 0; j < _lengths[c]; j++) {
      uint32_t lit = _lits[c][j];
      out << ((lit & 1) ? "-" : "") << (lit >> 1) << " ";
    }
    out << "0 (w=" << _weights[c];
    if (type >= 0 && type <= 2) out << ", tv=" << (tv ? 1 : 0);
    out << ")\n";
  }
  out << "-Ubcsat12SLSWrapper::_dump_clauses().\n";
}

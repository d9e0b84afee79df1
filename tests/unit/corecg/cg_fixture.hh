#pragma once
// Helpers of the core-guided base tests: a small formula holder, a concrete
// algorithm on the base (a fresh relaxation variable per core clause, exactly
// one relaxed clause per core), oracles that record or script their answers,
// and a brute-force optimum for small formulas. The scoped capture of standard
// output they use comes from support/stdout_capture.hh.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algorithms/framework/ms_basecg.hh"
#include "support/fake_oracle.hh"
#include "support/stdout_capture.hh"

// Formula and run context owned by a test.
struct Formula {
  ClauseSet hard;
  ClauseSet soft;
  IntVector weights;
  ULINT nvars = 0;
  std::unique_ptr<IDManager> ids;
  Options opts;

  explicit Formula(ULINT n) : nvars(n), ids(new IDManager(static_cast<LINT>(n))) { opts.solver = "fake"; }
  void add_hard(IntVector c) { hard.create_clause(c); }
  void add_soft(IntVector c, LINT w) {
    soft.create_clause(c);
    weights.push_back(w);
  }
};

// Core-guided algorithm on the base: each clause of a core gets a fresh
// relaxation variable, and exactly one of them may be true.
class ExactlyOnePerCoreCG : public MSAlgoCG {
 public:
  explicit ExactlyOnePerCoreCG(Formula& f, IntVector given = {})
      : MSAlgoCG(f.hard, f.soft, f.weights, *f.ids, f.opts, given) {
    tag = " (test-cg) ";
  }
  // Each disjoint core is split at its lightest weight, then relaxed.
  void process_disj_cores() override {
    ++disj_processed;
    for (const CoreIndices& c : disj_cores) {
      core = c;
      LINT min = kMaxLINT;
      for (ULINT idx : c) min = std::min(min, wghts[idx]);
      split_unsat_core(min);
      relax(c);
    }
    disj_cores.clear();  // relaxed once; a later step must not relax them again
  }
  // Test access to the base's SAT call.
  int call(IntVector& lits, LINT limit = -1) { return sat_call(lits, limit); }
  void relax_unsat_core() override { relax(core); }
  void bound_unsat_cores(bool in_loop) override { bound_calls.push_back(in_loop); }

  void relax(const CoreIndices& c) {
    IntVector rs;
    for (ULINT idx : c) {
      LINT r = id_mgr.new_id();
      soft_cls[idx].push_back(r);
      rs.push_back(r);
    }
    hard_cls.create_clause(rs);
    for (size_t i = 0; i < rs.size(); ++i)
      for (size_t j = i + 1; j < rs.size(); ++j) hard_cls.create_binary_clause(-rs[i], -rs[j]);
  }

  int disj_processed = 0;
  std::vector<bool> bound_calls;
};

// Snapshot of an oracle taken when its owner resets it (just before deletion).
struct OracleRecord {
  std::vector<IntVector> clauses;
  std::map<ULINT, LINT> phases;
  ULINT solve_calls = 0;
  std::vector<IntVector> assumptions;  // assumptions of every solve, in order
};

// FakeOracle that records its state into a shared history when reset, and can
// take scripted answers: each scripted entry is a core (unsatisfiable answer),
// or, when `sat` is set, a satisfiable answer; once the script is used up the
// real search answers.
struct ScriptedAnswer {
  bool sat = false;
  bool no_answer = false;
  IntVector core;
};

class RecordingOracle : public FakeOracle {
 public:
  explicit RecordingOracle(IDManager& idm) : FakeOracle(idm) {}
  void reset_solver() override {
    OracleRecord r;
    r.clauses = clauses;
    r.phases = phases;
    r.solve_calls = solve_calls;
    r.assumptions = all_assumptions;
    history().push_back(r);
    FakeOracle::reset_solver();
  }
  int solve() override {
    all_assumptions.push_back(assumptions);
    limits.push_back(max_conflicts);
    if (!script().empty()) {
      ScriptedAnswer a = script().front();
      script().pop_front();
      ++solve_calls;
      ops.push_back("solve");
      model.clear();
      unsat_core.clear();
      if (a.no_answer) return SAT_NoAnswer;
      if (a.sat) {
        model.assign(max_var + 1, -1);
        model[0] = 0;
        return SAT_True;
      }
      unsat_core = a.core;
      return SAT_False;
    }
    return FakeOracle::solve();
  }
  std::vector<IntVector> all_assumptions;  // assumptions of every solve()
  IntVector limits;                        // conflict limit of every solve()

  static std::vector<OracleRecord>& history() {
    static std::vector<OracleRecord> h;
    return h;
  }
  static std::deque<ScriptedAnswer>& script() {
    static std::deque<ScriptedAnswer> s;
    return s;
  }
  static inline RecordingOracle* last = nullptr;
};

// While alive, every oracle factory builds a RecordingOracle.
class RecordingScope {
 public:
  RecordingScope() {
    RecordingOracle::history().clear();
    RecordingOracle::script().clear();
    RecordingOracle::last = nullptr;
    SATSolverLLFactory::builder_override = &build;
  }
  ~RecordingScope() {
    SATSolverLLFactory::builder_override = nullptr;
    RecordingOracle::script().clear();
    RecordingOracle::last = nullptr;
  }
  RecordingScope(const RecordingScope&) = delete;
  RecordingScope& operator=(const RecordingScope&) = delete;
  static SATSolverLowLevelWrapper* build(IDManager& idm, SATSolverConfig&) {
    RecordingOracle::last = new RecordingOracle(idm);
    return RecordingOracle::last;
  }
};

// A small random formula over variables 1..n.
struct Instance {
  ULINT n;
  std::vector<IntVector> hard, soft;
  IntVector w;
};

// Sizes of random_instance: n in [n_min, n_min + n_span), hard clauses in
// [0, hard_span) of up to 3 literals, soft clauses in [soft_min, soft_min +
// soft_span) of up to 2 literals (only one soft clause in `long_one_in` may
// have two when it is not 0), weights in [w_min, w_min + w_span) when
// weighted, else 1.
struct InstanceShape {
  ULINT n_min, n_span;
  int hard_span, soft_min, soft_span, long_one_in;
  LINT w_min, w_span;
};

inline Instance random_instance(std::mt19937& rng, bool weighted, const InstanceShape& sh) {
  Instance in;
  in.n = sh.n_min + rng() % sh.n_span;
  auto lit = [&]() {
    LINT v = 1 + static_cast<LINT>(rng() % in.n);
    return (rng() & 1) ? v : -v;
  };
  auto clause = [&](int max_len) {
    IntVector c;
    int len = 1 + static_cast<int>(rng() % max_len);
    for (int i = 0; i < len; ++i) c.push_back(lit());
    return c;
  };
  int nhard = static_cast<int>(rng() % sh.hard_span);
  for (int i = 0; i < nhard; ++i) in.hard.push_back(clause(3));
  int nsoft = sh.soft_min + static_cast<int>(rng() % sh.soft_span);
  for (int i = 0; i < nsoft; ++i) {
    in.soft.push_back(clause(sh.long_one_in == 0 || rng() % sh.long_one_in == 0 ? 2 : 1));
    in.w.push_back(weighted ? sh.w_min + static_cast<LINT>(rng() % sh.w_span) : 1);
  }
  return in;
}

// Cost of an assignment (bit v-1 of `bits` is variable v), or -1 when it
// falsifies a hard clause. Only the first nvars variables of each clause count.
inline LINT brute_cost(const std::vector<IntVector>& hard, const std::vector<IntVector>& soft,
                       const IntVector& w, uint32_t bits) {
  auto sat = [&](const IntVector& c) {
    for (LINT l : c) {
      LINT v = l < 0 ? -l : l;
      bool val = (bits >> (v - 1)) & 1u;
      if ((l > 0) == val) return true;
    }
    return false;
  };
  for (const IntVector& c : hard)
    if (!sat(c)) return -1;
  LINT cost = 0;
  for (size_t i = 0; i < soft.size(); ++i)
    if (!sat(soft[i])) cost += w[i];
  return cost;
}

// Optimum over all assignments of n variables; -1 when the hard clauses are
// unsatisfiable.
inline LINT brute_optimum(const std::vector<IntVector>& hard, const std::vector<IntVector>& soft,
                          const IntVector& w, ULINT n) {
  LINT best = -1;
  for (uint32_t bits = 0; bits < (1u << n); ++bits) {
    LINT c = brute_cost(hard, soft, w, bits);
    if (c >= 0 && (best < 0 || c < best)) best = c;
  }
  return best;
}

// Assignment bits of a model (variables 1..n; a missing entry reads false).
inline uint32_t model_bits(const IntVector& model, ULINT n) {
  uint32_t bits = 0;
  for (ULINT v = 1; v <= n; ++v)
    if (v < model.size() && model[v] > 0) bits |= 1u << (v - 1);
  return bits;
}

inline void load_instance(Formula& f, const Instance& in) {
  for (const IntVector& c : in.hard) f.add_hard(c);
  for (size_t i = 0; i < in.soft.size(); ++i) f.add_soft(in.soft[i], in.w[i]);
}

// The answer of a solve on `in` against brute force: unsatisfiable hard
// clauses give false; otherwise the cost and the model's cost are optimal.
inline void expect_optimum(const Instance& in, bool ok, LINT cost, const IntVector& solution,
                           const std::string& where) {
  const LINT opt = brute_optimum(in.hard, in.soft, in.w, in.n);
  if (opt < 0) {
    EXPECT_FALSE(ok) << where;
    return;
  }
  ASSERT_TRUE(ok) << where;
  EXPECT_EQ(cost, opt) << where;
  EXPECT_EQ(brute_cost(in.hard, in.soft, in.w, model_bits(solution, in.n)), opt) << where;
}

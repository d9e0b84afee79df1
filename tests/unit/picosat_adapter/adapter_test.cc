// The "picosat" and "picosat935" incremental adapters: the shared random call
// sequences against brute force, a table of their edge cases, and the fatal
// errors (conflict limits, a second live "picosat935", literals out of range,
// files that cannot be opened), also through an algorithm's first SAT call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "algorithms/framework/ms_base.hh"
#include "clset/clause_set.hh"
#include "engines/picosat/picosat/picosat.hh"
#include "frontend/solve.hh"
#include "oracles/adapters/picosat935_ll_wrapper.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"
#include "support/fatal_exit.hh"
#include "support/ll_random_runs.hh"

namespace {

// The engine state an adapter leaves behind.
int default_phase(PicosatLowLevelWrapper& w) {
  // The 954 adapter owns its own engine instance, so its default phase is read through the raw
  // solver pointer cast to the engine type.
  return static_cast<Picosat954::PicoSAT*>(w.get_raw_solver_ptr())->defaultphase;
}
// The 935 engine has one process-wide state, so this overload ignores its argument and reads the
// global manager; FatalErrors shows a second live instance is refused.
int default_phase(Picosat935LowLevelWrapper&) { return PicosatGlobal::global_manager()->defaultphase; }
// Same split as default_phase: the engine's variable count is read per instance for picosat and
// from the global engine for picosat935.
int engine_variables(PicosatLowLevelWrapper& w) {
  return Picosat954::picosat_variables(static_cast<Picosat954::PicoSAT*>(w.get_raw_solver_ptr()));
}
int engine_variables(Picosat935LowLevelWrapper&) { return picosat_variables(); }

template <class A>
class PicosatAdapter : public ::testing::Test {};
using Adapters = ::testing::Types<PicosatLowLevelWrapper, Picosat935LowLevelWrapper>;
// Gives the typed instances readable names, so a failure shows "picosat" or "picosat935" instead
// of an index.
struct AdapterNames {
  template <class A>
  static std::string GetName(int) {
    return std::is_same_v<A, PicosatLowLevelWrapper> ? "picosat" : "picosat935";
  }
};
TYPED_TEST_SUITE(PicosatAdapter, Adapters, AdapterNames);

TYPED_TEST(PicosatAdapter, RandomCallsWithSelectorsAndCores) { ll_random::random_runs<TypeParam>(false, false); }

// One table row: a trace name and a body that runs on a fresh adapter built by the loop at the end
// of EdgeCases.
template <class A>
struct Case {
  const char* name;
  std::function<void(A&)> run;
};

TYPED_TEST(PicosatAdapter, EdgeCases) {
  using A = TypeParam;
  const Case<A> cases[] = {
      {"phase_mode 2 sets the engine's default phase 3",
       [](A& w) {
         // A new adapter starts with phase_mode 2, and init_run turns that into the engine's
         // default phase 3, so the adapter's numbering and the engine's differ.
         EXPECT_EQ(w.phase_mode, 2);
         w.init_run();
         EXPECT_EQ(default_phase(w), 3);
       }},
      {"phase_mode 3 leaves the engine's default phase",
       [](A& w) {
         // Mode 3 writes nothing, so the engine keeps its own default 2; switching to 0 afterwards
         // shows init_run does pass other modes through.
         w.phase_mode = 3;
         w.init_run();
         EXPECT_EQ(default_phase(w), 2);
         w.phase_mode = 0;
         w.init_run();
         EXPECT_EQ(default_phase(w), 0);
       }},
      {"model of picosat_variables + 1 entries",
       [](A& w) {
         // The clause names variable 7, so the engine has 7 variables; the model has index 0,
         // which stays 0, plus one nonzero entry per variable: 8 entries, and nvars also reports
         // 8.
         IntVector c = {1, -7};
         w.add_clause(0, c);
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_True);
         EXPECT_EQ(engine_variables(w), 7);
         ASSERT_EQ(w.get_model().size(), 8u);
         EXPECT_EQ(w.get_model()[0], 0);
         for (size_t i = 1; i < 8; i++) EXPECT_NE(w.get_model()[i], 0);
         EXPECT_EQ(w.nvars(), 8);
       }},
      {"a variable assumed twice and failed is listed twice",
       [](A& w) {
         IntVector c = {-1, -2};
         w.add_clause(0, c);
         // (-1 -2) forbids assuming 1 and 2 together; the core keeps each assumption as it was
         // passed, so the repeated 1 appears twice and the sorted core is {1, 1, 2}.
         IntVector a = {1, 2, 1};
         w.init_run();
         w.set_assumptions(a);
         ASSERT_EQ(w.solve(), SAT_False);
         IntVector core = w.get_unsat_core();
         std::sort(core.begin(), core.end());
         EXPECT_EQ(core, (IntVector{1, 1, 2}));
       }},
      {"clauses with selectors count in ncls",
       [](A& w) {
         IntVector c = {1, 2};
         w.add_clause(0, c);
         // The same literals are added twice, the second time under selector 5; both copies count,
         // so ncls is 2.
         w.add_clause(5, c);
         EXPECT_EQ(w.ncls(), 2);
         w.init_run();
         w.set_assumption(5, 1);
         w.set_assumption(1, 0);
         w.set_assumption(2, 0);
         ASSERT_EQ(w.solve(), SAT_False);
         IntVector core = w.get_unsat_core();
         std::sort(core.begin(), core.end());
         EXPECT_EQ(core, (IntVector{1, 2}));  // the clause without selector suffices
         // The buffer stays for the next solve until cleared.
         EXPECT_EQ(w.solve(), SAT_False);
         // Clearing the assumptions alone is not enough here: init_run follows before the solve
         // that is expected to succeed.
         w.clear_assumptions();
         w.init_run();
         EXPECT_EQ(w.solve(), SAT_True);
       }},
      {"set_phase prefers true for +1, false for -1, nothing for 0",
       [](A& w) {
         IntVector c = {1, 2, 3};
         w.add_clause(0, c);
         // Variable 1 prefers false, variable 2 true and variable 3 gets no preference; with
         // phase_mode 1 unset variables lean false, and (1 2 3) is met through variable 2.
         w.set_phase(1, -1);
         w.set_phase(2, 1);
         w.set_phase(3, 0);
         w.phase_mode = 1;  // unset variables false
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_True);
         EXPECT_EQ(w.get_model()[1], -1);
         EXPECT_EQ(w.get_model()[2], 1);
       }},
      {"reset_solver drops clauses and settings",
       [](A& w) {
         IntVector c = {1};
         w.add_clause(0, c);
         w.set_assumption(1, 0);
         w.reset_solver();
         // After the reset the counts match a freshly built adapter (compare nvars of the second
         // instance in the 935 test), and the earlier unit and assumption no longer make the
         // formula fail.
         EXPECT_EQ(w.nvars(), 1);
         EXPECT_EQ(w.ncls(), 0);
         w.init_run();
         EXPECT_EQ(w.solve(), SAT_True);
       }},
      {"remove_learned and cleanup_solver keep the answers",
       [](A& w) {
         for (LINT v = 1; v <= 20; v++) {
           // For v = 1 this is (1 2 -8) and for v = 20 it is (20 1 -7); each clause has two
           // positive literals, so setting every variable true satisfies all of them.
           IntVector c = {v, v % 20 + 1, -((v + 6) % 20 + 1)};
           w.add_clause(0, c);
         }
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_True);
         w.remove_learned(50);
         w.cleanup_solver();
         w.init_run();
         EXPECT_EQ(w.solve(), SAT_True);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IDManager idm;
    A w(idm);
    c.run(w);
  }
}

TYPED_TEST(PicosatAdapter, FatalErrors) {
  using A = TypeParam;
  IDManager idm;
  A w(idm);
  IntVector c = {1};
  w.add_clause(0, c);
  // Each unsupported call must end the run with its own message instead of being ignored.
  EXPECT_TOOL_ABORT(w.set_max_conflicts(-1), "set_max_conflicts() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.set_phase_hard(1, 1), "set_phase_hard() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.unset_phase_hard(1), "set_phase_hard() is not implemented in this solver.");
  // Literals are not narrowed into other variables.
  IntVector huge = {1LL << 31};
  EXPECT_TOOL_ABORT(w.add_clause(0, huge), "variable 2147483648 is too large");
  // -(2^32 + 1) keeps only -1 in its low 32 bits, so narrowing would silently turn it into
  // variable 1; the whole value is reported instead.
  IntVector neg = {-(1LL << 32) - 1};
  EXPECT_TOOL_ABORT(w.add_clause(0, neg), "variable 4294967297 is too large");
  // Selectors and assumption variables go through the same range check as clause literals.
  EXPECT_TOOL_ABORT(w.add_clause(1ULL << 31, c), "variable 2147483648 is too large");
  EXPECT_TOOL_ABORT(w.set_assumption(1ULL << 40, 1), "variable 1099511627776 is too large");
  IntVector big = {1, (1LL << 31) + 5};
  // Every entry is checked, so a bad second entry still aborts after the valid 1.
  EXPECT_TOOL_ABORT(w.set_assumptions(big), "variable 2147483653 is too large");
  EXPECT_TOOL_ABORT(w.set_phase(1ULL << 31, 1), "variable 2147483648 is too large");
  if constexpr (std::is_same_v<A, Picosat935LowLevelWrapper>) {
    EXPECT_TOOL_ABORT(A second(idm), "picosat935(ni) solver is non-reentrant, cannot have more than one instance.");
    EXPECT_TOOL_ABORT(w.print_cnf("/nonexistent-dir/f.cnf"), "cannot open file '/nonexistent-dir/f.cnf' for writing");
    EXPECT_TOOL_ABORT(w.get_raw_solver_ptr(), "get_raw_solver_ptr() is not implemented for this solver.");
  } else {
    // The 954 adapter refuses print_cnf outright, even for a path that could be opened.
    EXPECT_TOOL_ABORT(w.print_cnf("x.cnf"), "print_cnf() is not implemented for this solver.");
  }
}

TEST(Picosat935Adapter, OneLiveInstanceAtATimeAndPrintCnf) {
  IDManager idm;
  {
    Picosat935LowLevelWrapper w(idm);
    IntVector c = {1, -2};
    // With selector 3 the printed clause carries -3 as well, and the header counts 3 variables.
    w.add_clause(3, c);
    char path[] = "/tmp/tv_picosat935_XXXXXX";
    // mkstemp gives a unique existing file; the descriptor is closed because print_cnf opens the
    // path itself.
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    w.print_cnf(path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "p cnf 3 1\n1 -2 -3 0\n");  // the engine sorts the clause
    std::remove(path);
    w.reset_solver();  // the engine is made ready again
    EXPECT_EQ(w.nvars(), 1);
  }
  // This second instance is built only after the scoped one was destroyed, so the
  // one-live-instance rule is not broken.
  Picosat935LowLevelWrapper again(idm);  // after the first is gone
  EXPECT_EQ(again.nvars(), 1);
}

// An algorithm's first SAT call sets a conflict limit, which both adapters
// refuse: the run ends with status 5 after init_run and the assumptions.
TYPED_TEST(PicosatAdapter, FirstAlgorithmSatCallEndsTheRun) {
  std::string name = std::is_same_v<TypeParam, PicosatLowLevelWrapper> ? "picosat" : "picosat935";
  auto run = [&name] {
    Options opts;
    opts.solver = name;
    opts.algorithm = "msu3";
    ClauseSet hard, soft;
    IntVector weights = {1, 1};
    IntVector c1 = {1}, c2 = {-1};
    soft.create_clause(c1);
    soft.create_clause(c2);
    // The soft clauses (1) and (-1) contradict each other, so msu3 has to make SAT calls, and the
    // first of them sets a conflict limit.
    IDManager idm(1);
    MSAlgo* algo = init_oracle(hard, soft, weights, idm, opts);
    algo->solve();
  };
  EXPECT_TOOL_ABORT(run(), "set_max_conflicts() is not implemented in this solver.");
}

}  // namespace

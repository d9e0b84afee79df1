// The non-incremental "picosat" and "picosat935" adapters: a table of their
// edge cases (indices, literal tests, refusals during a run, phases, cores
// and models switched off) and their fatal texts, with the mended cases:
// literals beyond 32 bits and files that cannot be opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engines/picosat/picosat-tr/picosat-tr.hh"
#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat935_llni_wrapper.hh"
#include "oracles/adapters/picosat_llni_wrapper.hh"
#include "support/fatal_exit.hh"

namespace {

// The non-incremental 954 adapter runs the picosat-tr engine, so the raw pointer is cast to
// Picosat954TR::PicoSAT.
int default_phase(PicosatLowLevelNonIncrWrapper& w) {
  return static_cast<Picosat954TR::PicoSAT*>(w.get_raw_solver_ptr())->defaultphase;
}
// Reads the single global 935 engine and ignores the adapter passed in.
int default_phase(Picosat935LowLevelNonIncrWrapper&) { return PicosatGlobal::global_manager()->defaultphase; }

template <class A>
class PicosatNonIncr : public ::testing::Test {};
using Adapters = ::testing::Types<PicosatLowLevelNonIncrWrapper, Picosat935LowLevelNonIncrWrapper>;
struct Names {
  template <class A>
  static std::string GetName(int) {
    return std::is_same_v<A, PicosatLowLevelNonIncrWrapper> ? "picosat" : "picosat935";
  }
};
TYPED_TEST_SUITE(PicosatNonIncr, Adapters, Names);

// Owns the clauses a case makes; ids follow creation order from 0, and they live until the case
// ends.
struct Objs {
  std::vector<std::unique_ptr<BasicClause>> held;
  BasicClause* make(IntVector lits) {
    held.push_back(std::make_unique<BasicClause>(lits, (LINT)held.size()));
    return held.back().get();
  }
};

template <class A>
struct Case {
  const char* name;
  std::function<void(A&, Objs&)> run;
};

TYPED_TEST(PicosatNonIncr, EdgeCases) {
  using A = TypeParam;
  const Case<A> cases[] = {
      {"indices from 0; plain literal clauses take an index but never show in a core",
       [](A& w, Objs& o) {
         BasicClause* a = o.make({1, 2});
         // Indices count every added clause from 0 in order of addition. A plain literal vector
         // takes index 1 but leaves a null table entry, so the core of (1 2), (-1), (-2) names
         // only a and b.
         EXPECT_EQ(w.add_clause(a), 0);
         IntVector plain = {-1};
         EXPECT_EQ(w.add_clause(plain), 1);
         BasicClause* b = o.make({-2});
         EXPECT_EQ(w.add_untraceable_clause(b), 2);
         ASSERT_EQ(w.cl_table.size(), 3u);
         EXPECT_EQ(w.cl_table[1], nullptr);
         EXPECT_EQ(w.ncls(), 3);
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_False);
         EXPECT_EQ(w.get_unsat_core(), (std::vector<BasicClause*>{a, b}));
       }},
      {"a clause holding x and -x is added and recorded",
       [](A& w, Objs& o) {
         BasicClause* t = o.make({3, -3});
         EXPECT_EQ(w.add_clause(t), 0);
         EXPECT_EQ(w.cl_table[0], t);
         w.init_run();
         EXPECT_EQ(w.solve(), SAT_True);
       }},
      {"the literal test drops the accepted literals; all accepted gives the empty clause",
       [](A& w, Objs& o) {
         BasicClause* a = o.make({1, -2, 3});
         // The test accepts -2, so -2 is dropped and the clause becomes (1 3); the units -1 and -3
         // then leave it unsatisfiable.
         EXPECT_EQ(w.add_clause(a, [](LINT l) { return l == -2; }), 0);
         IntVector units = {-1};
         w.add_clause(units);
         IntVector u3 = {-3};
         w.add_clause(u3);
         w.init_run();
         EXPECT_EQ(w.solve(), SAT_False);  // -2 would have satisfied the clause
         w.reset_run();
         w.reset_solver();
         w.init_solver();
         BasicClause* b = o.make({4, 5});
         // Every literal accepted leaves an empty clause, which is unsatisfiable by itself and is
         // the whole core.
         EXPECT_EQ(w.add_clause(b, [](LINT) { return true; }), 0);
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_False);
         EXPECT_EQ(w.get_unsat_core(), std::vector<BasicClause*>{b});
         w.reset_run();
         w.reset_solver();
         w.init_solver();
         std::function<bool(LINT)> empty;
         // An empty std::function throws bad_function_call when it is invoked; this is not turned
         // into a tool abort.
         EXPECT_THROW(w.add_clause(o.make({1}), empty), std::bad_function_call);
       }},
      {"phase_mode 1 gives the default phase 1 at init_solver, and every solve sets it again",
       [](A& w, Objs& o) {
         // The loop below calls init_solver before each case, so mode 1 has already been applied
         // here.
         EXPECT_EQ(default_phase(w), 1);
         w.add_clause(o.make({1, 2}));
         w.phase_mode = 0;
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_True);
         EXPECT_EQ(default_phase(w), 0);
         w.phase_mode = 3;  // leaves the engine's setting
         // solve applies phase_mode itself, without init_run in between: mode 3 leaves the 0 from
         // before and mode 2 sets 3.
         EXPECT_EQ(w.solve(), SAT_True);
         EXPECT_EQ(default_phase(w), 0);
         w.phase_mode = 2;
         EXPECT_EQ(w.solve(), SAT_True);
         EXPECT_EQ(default_phase(w), 3);
       }},
      {"model of nvars entries; compute_model and compute_core switch them off",
       [](A& w, Objs& o) {
         w.add_clause(o.make({1, -7}));
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_True);
         EXPECT_EQ(w.nvars(), 8);
         EXPECT_EQ(w.get_model().size(), 8u);
         w.compute_model = false;
         w.reset_run();
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_True);
         EXPECT_TRUE(w.get_model().empty());
         w.reset_run();
         w.reset_solver();
         w.init_solver();
         w.compute_core = false;
         // The empty clause makes the formula unsatisfiable, yet with compute_core off the core
         // comes back empty.
         w.add_clause(o.make({}));
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_False);
         EXPECT_TRUE(w.get_unsat_core().empty());
       }},
      {"init_solver starts an empty formula with a fresh clause table",
       [](A& w, Objs& o) {
         w.add_clause(o.make({1}));
         w.add_clause(o.make({-1}));
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_False);
         w.reset_run();
         // reset_solver clears both solver_ready and the clause table, and the fresh init_solver
         // starts indices at 0 again.
         w.reset_solver();
         EXPECT_FALSE(w.solver_ready);
         EXPECT_TRUE(w.cl_table.empty());
         w.init_solver();
         EXPECT_TRUE(w.solver_ready);
         BasicClause* c = o.make({-1});
         EXPECT_EQ(w.add_clause(c), 0);
         EXPECT_EQ(w.ncls(), 1);
         w.init_run();
         EXPECT_EQ(w.solve(), SAT_True);
       }},
      {"remove_learned, cleanup_solver and set_random_seed keep the answers",
       [](A& w, Objs& o) {
         for (LINT v = 1; v <= 20; v++) w.add_clause(o.make({v, v % 20 + 1, -((v + 6) % 20 + 1)}));
         w.set_random_seed(7);
         w.init_run();
         ASSERT_EQ(w.solve(), SAT_True);
         // Unlike the incremental case, solve is called again right away, with no init_run after
         // the cleanup.
         w.remove_learned(50);
         w.cleanup_solver();
         EXPECT_EQ(w.solve(), SAT_True);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IDManager idm;
    A w(idm);
    Objs o;
    // Each case gets its own IDManager, adapter and clause owner, and the solver is initialised
    // before the case body runs.
    w.init_solver();
    c.run(w, o);
  }
}

TYPED_TEST(PicosatNonIncr, PrintCnf) {
  IDManager idm;
  TypeParam w(idm);
  w.init_solver();
  Objs o;
  w.add_clause(o.make({1, -2}));
  char path[] = "/tmp/tv_pico_ni_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  w.print_cnf(path);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "p cnf 2 1\n1 -2 0\n");
  std::remove(path);
}

TYPED_TEST(PicosatNonIncr, FatalTexts) {
  using A = TypeParam;
  const std::string name = std::is_same_v<A, PicosatLowLevelNonIncrWrapper> ? "picosat" : "picosat935";
  IDManager idm;
  A w(idm);
  // Every query made before init_solver ends the run with the adapter's own name in the text.
  EXPECT_TOOL_ABORT(w.nvars(), name + "(ni) wrapper used before init_solver()");
  w.init_solver();
  Objs o;
  BasicClause* c = o.make({1});
  w.add_clause(c);
  const std::string refusal = name + "(ni) wrapper does not support clause addition after solve()";
  // From init_run on, every way of adding a clause is refused until reset_run, whether or not
  // solve has answered yet.
  w.init_run();
  IntVector lits = {2};
  BasicClauseSet set;
  set.clauses.insert(c);
  EXPECT_TOOL_ABORT(w.add_clause(c), refusal);
  EXPECT_TOOL_ABORT(w.add_clause(lits), refusal);
  EXPECT_TOOL_ABORT(w.add_clause(c, [](LINT) { return false; }), refusal);
  EXPECT_TOOL_ABORT(w.add_untraceable_clause(c), refusal);
  EXPECT_TOOL_ABORT(w.add_clauses(set), refusal);
  ASSERT_EQ(w.solve(), SAT_True);
  EXPECT_TOOL_ABORT(w.add_clause(c), refusal);  // also after the answer
  w.reset_run();
  // After reset_run adding works again, and the index continues after c at 0, so it is 1.
  EXPECT_EQ(w.add_clause(lits), 1);
  EXPECT_TOOL_ABORT(w.set_max_conflicts(-1), "set_max_conflicts() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.set_phase_hard(1, 1), "set_phase_hard() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.unset_phase_hard(1), "set_phase_hard() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.preprocess(false), "preprocess() is not implemented for this solver.");
  // Mended: a literal beyond 32 bits ends the run instead of naming another
  // variable, and an unopenable file ends it instead of reaching the engine.
  IntVector huge = {1, (1LL << 32) + 1};
  // 2^32 + 1 has 1 in its low 32 bits, so without the check it would name variable 1.
  EXPECT_TOOL_ABORT(w.add_clause(huge), "variable 4294967297 is too large");
  BasicClause* big = o.make({-(1LL << 31)});
  EXPECT_TOOL_ABORT(w.add_clause(big), "variable 2147483648 is too large");
  EXPECT_TOOL_ABORT(w.print_cnf("/nonexistent-dir/f.cnf"), "cannot open file '/nonexistent-dir/f.cnf' for writing");
  if constexpr (std::is_same_v<A, Picosat935LowLevelNonIncrWrapper>) {
    EXPECT_TOOL_ABORT(A second(idm), "picosat935(ni) solver is non-reentrant, cannot have more than one instance.");
    EXPECT_TOOL_ABORT(w.get_raw_solver_ptr(), "get_raw_solver_ptr() is not implemented for this solver.");
  } else {
    // Only the 954 adapter exposes its engine; the 935 one refuses above.
    EXPECT_NE(w.get_raw_solver_ptr(), nullptr);
  }
}

// One live "picosat935(ni)" at a time; after it is gone a new one may live.
TEST(Picosat935NonIncr, AgainAfterTheFirstIsGone) {
  IDManager idm;
  {
    // The scope destroys the first instance before the next one is built; its init_solver is
    // called and nvars then reports 1.
    Picosat935LowLevelNonIncrWrapper w(idm);
    w.init_solver();
  }
  Picosat935LowLevelNonIncrWrapper again(idm);
  again.init_solver();
  EXPECT_EQ(again.nvars(), 1);
}

}  // namespace

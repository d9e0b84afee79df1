// The clause-pointer PicoSAT wrappers over the global build. Incremental:
// selectors from the identifier manager, flips, deletion and finalising by
// unit clauses, cores from failed assumptions. Non-incremental: active and
// inactive sets loaded into a fresh engine, clausal cores. The mended cases:
// exact copies of model and core, clauses the wrapper does not hold, a second
// solve on a loaded engine, literals beyond 32 bits, unopenable files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clset/basic_clause_set.hh"
#include "oracles/adapters/picosat_wrapper_incr.hh"
#include "oracles/adapters/picosat_wrapper_nonincr.hh"
#include "oracles/solver_ll_wrapper.hh"
#include "support/fatal_exit.hh"
#include "unit/iminisat/cnf_util.hh"

namespace {

struct Objs {
  std::vector<std::unique_ptr<BasicClause>> held;
  BasicClause* make(IntVector lits) {
    held.push_back(std::make_unique<BasicClause>(lits, (LINT)held.size()));
    return held.back().get();
  }
};

std::string cnf_text(PicosatWrapperIncr& w) {
  char path[] = "/tmp/tv_pw_XXXXXX";
  int fd = mkstemp(path);
  close(fd);
  w.print_cnf(path);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::remove(path);
  return text.str();
}

std::vector<BasicClause*> sorted(std::vector<BasicClause*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(PicosatWrapperIncr, SelectorsFlipsDeletionAndFinalClauses) {
  IDManager idm(6);
  PicosatWrapperIncr w(idm);
  w.init_all();
  Objs o;
  BasicClause* c = o.make({1, 2});
  w.add_clause(c);
  EXPECT_EQ(w.cl_map.at(c), -7);
  EXPECT_EQ(w.max_var, 7);
  EXPECT_NE(cnf_text(w).find("1 2 7 0\n"), std::string::npos);
  w.add_clause(c);  // a second copy: selector 8 is never assumed
  EXPECT_EQ(w.size(), 1);
  EXPECT_EQ(w.cl_map.at(c), -7);
  w.deactivate_clause(c);
  EXPECT_EQ(w.cl_map.at(c), 7);
  w.activate_clause(c);
  EXPECT_EQ(w.cl_map.at(c), -7);
  w.activate_clause(c);  // a flip either way
  EXPECT_EQ(w.cl_map.at(c), 7);
  w.activate_all_clauses();
  EXPECT_EQ(w.cl_map.at(c), -7);
  // Under -1 and -2 the clause fails; its selector is the core.
  BasicClause* n1 = o.make({-1});
  BasicClause* n2 = o.make({-2});
  w.add_final_clause(n1);
  w.add_clause(n2);
  w.init_run();
  ASSERT_EQ(w.solve(), SAT_False);
  EXPECT_EQ(sorted(w.get_unsat_core()), sorted({c, n2}));  // final clause never in a core
  w.deactivate_clause(n2);
  w.init_run();
  ASSERT_EQ(w.solve(), SAT_True);
  ASSERT_EQ(w.get_model().size(), 10u);
  EXPECT_EQ(w.get_model()[2], 1);
  // del_clause satisfies the copy for good; make_clause_final enforces it.
  w.del_clause(c);
  EXPECT_FALSE(w.exists_clause(c));
  EXPECT_EQ(w.size(), 1);
  w.activate_clause(n2);
  w.init_run();
  ASSERT_EQ(w.solve(), SAT_True);
  w.make_clause_final(n2);
  EXPECT_EQ(w.size(), 0);
  BasicClause* p2 = o.make({2});
  w.add_clause(p2);
  w.init_run();
  ASSERT_EQ(w.solve(), SAT_False);
  EXPECT_EQ(w.get_unsat_core(), std::vector<BasicClause*>{p2});
  w.del_all_clauses();
  EXPECT_EQ(w.size(), 0);
  w.init_run();
  EXPECT_EQ(w.solve(), SAT_True);
  w.reset_all();
}

// Random formulas with random deactivations against brute force: every
// unsatisfiable answer's core is unsatisfiable and holds only active clauses.
TEST(PicosatWrapperIncr, RandomActivationsAgainstBruteForce) {
  std::mt19937 rng(17);
  for (int r = 0; r < 60; r++) {
    SCOPED_TRACE(r);
    const int n = 3 + (int)(rng() % 6);
    cnf_util::Formula f = cnf_util::random_formula(rng, n, 2 + (int)(rng() % (4 * n)), 1, 3);
    IDManager idm(n);
    PicosatWrapperIncr w(idm);
    w.init_all();
    Objs o;
    std::vector<BasicClause*> cls;
    for (const auto& cl : f) {
      IntVector lits;
      for (int code : cl) lits.push_back((code & 1) ? -(code / 2 + 1) : code / 2 + 1);
      cls.push_back(o.make(lits));
      w.add_clause(cls.back());
    }
    for (int round = 0; round < 3; round++) {
      cnf_util::Formula active;
      for (size_t i = 0; i < cls.size(); i++) {
        if (rng() % 4 == 0) w.deactivate_clause(cls[i]), w.activate_clause(cls[i]), w.deactivate_clause(cls[i]);
        if (w.cl_map.at(cls[i]) < 0) active.push_back(f[i]);
      }
      w.init_run();
      const int res = w.solve();
      ASSERT_EQ(res, cnf_util::brute_sat(active, n) ? SAT_True : SAT_False);
      if (res == SAT_False) {
        cnf_util::Formula core;
        for (BasicClause* cl : w.get_unsat_core()) {
          const size_t i = std::find(cls.begin(), cls.end(), cl) - cls.begin();
          ASSERT_LT(w.cl_map.at(cl), 0);
          core.push_back(f[i]);
        }
        EXPECT_FALSE(cnf_util::brute_sat(core, n));
      }
      w.activate_all_clauses();
      for (BasicClause* cl : cls)
        if (w.cl_map.at(cl) > 0) w.activate_clause(cl);
    }
    w.reset_all();
  }
}

TEST(PicosatWrapperNonIncr, SetsLoadsAndCores) {
  IDManager idm;
  PicosatWrapperNonIncr w(idm);
  w.core_flag = true;
  Objs o;
  BasicClause* a = o.make({1, 2});
  BasicClause* b = o.make({-1});
  BasicClause* c = o.make({-2});
  BasicClause* d = o.make({3});
  w.init_all();
  for (BasicClause* cl : {a, b, c, d}) w.add_clause(cl);
  w.add_clause(a);
  EXPECT_EQ(w.size(), 4);
  ASSERT_EQ(w.solve(), SAT_False);
  EXPECT_EQ(sorted(w.get_unsat_core()), sorted({a, b, c}));
  w.reset_run();
  // A deactivated clause is not loaded and does not exist for the caller.
  w.deactivate_clause(c);
  EXPECT_FALSE(w.exists_clause(c));
  EXPECT_EQ(w.size(), 3);
  w.init_run();
  ASSERT_EQ(w.solve(), SAT_True);
  EXPECT_EQ(w.get_model(), (IntVector{0, -1, 1, 1}));
  w.reset_run();
  w.del_clause(c);  // touches only the active set
  w.activate_all_clauses();
  EXPECT_TRUE(w.exists_clause(c));
  w.deactivate_all_clauses();
  EXPECT_EQ(w.size(), 0);
  w.activate_clause(a);
  EXPECT_EQ(w.size(), 1);
  w.init_all();  // clears the active set, keeps the inactive one
  EXPECT_EQ(w.size(), 0);
  EXPECT_EQ(w.inactive.size(), 3u);
  w.reset_all();
  // Without the core flag the core stays empty.
  PicosatWrapperNonIncr plain(idm);
  plain.init_run();
  plain.add_clause(b);
  plain.add_clause(o.make({1}));
  ASSERT_EQ(plain.solve(), SAT_False);
  EXPECT_TRUE(plain.get_unsat_core().empty());
  plain.reset_all();
}

// Mended: a second solve on the loaded engine renews it, so the clause
// numbers match and the core is the new formula's own.
TEST(PicosatWrapperNonIncr, SecondSolveOnALoadedEngine) {
  IDManager idm;
  PicosatWrapperNonIncr w(idm);
  w.core_flag = true;
  Objs o;
  BasicClause* p = o.make({1});
  BasicClause* q = o.make({-1, 2});
  BasicClause* r = o.make({-2});
  BasicClause* s = o.make({3, 4});
  w.init_run();
  for (BasicClause* cl : {p, q, r}) w.add_clause(cl);
  ASSERT_EQ(w.solve(), SAT_False);
  w.del_clause(p);
  w.add_clause(s);
  w.add_clause(o.make({-3}));
  BasicClause* t = o.make({-4});
  w.add_clause(t);
  ASSERT_EQ(w.solve(), SAT_False);
  std::vector<BasicClause*> core = w.get_unsat_core();
  EXPECT_EQ(core.size(), 3u);
  EXPECT_EQ(std::count(core.begin(), core.end(), s), 1);
  EXPECT_EQ(std::count(core.begin(), core.end(), t), 1);
  EXPECT_EQ(std::count(core.begin(), core.end(), q), 0);
  w.add_clause(o.make({5}));
  ASSERT_EQ(w.solve(), SAT_False);
  EXPECT_EQ(w.get_unsat_core().size(), 3u);
  w.reset_all();
}

template <class W>
class PicosatPointerWrapper : public ::testing::Test {};
using Wrappers = ::testing::Types<PicosatWrapperIncr, PicosatWrapperNonIncr>;
TYPED_TEST_SUITE(PicosatPointerWrapper, Wrappers);

// Mended: copies are exact, a longer target loses its tail.
TYPED_TEST(PicosatPointerWrapper, ExactCopiesAndFatalCases) {
  IDManager idm(10);
  TypeParam w(idm);
  Objs o;
  BasicClause* a = o.make({1});
  w.model = {0, 1};
  w.unsat_core = {a};
  IntVector m = {5, 5, 5, 5};
  w.get_model(m);
  EXPECT_EQ(m, (IntVector{0, 1}));
  std::vector<BasicClause*> core = {nullptr, nullptr, nullptr};
  w.get_unsat_core(core);
  EXPECT_EQ(core, std::vector<BasicClause*>{a});
  w.get_model(w.model);
  EXPECT_EQ(w.model, (IntVector{0, 1}));
  EXPECT_TOOL_ABORT(w.print_cnf("/nonexistent-dir/f.cnf"), "cannot open file '/nonexistent-dir/f.cnf' for writing");
  BasicClause* huge = o.make({2, 1LL << 31});
  EXPECT_TOOL_ABORT(
      {
        w.init_all();
        w.add_clause(huge);
        w.init_run();
        w.solve();
      },
      "variable 2147483648 is too large");
  EXPECT_TOOL_ABORT(
      {
        w.init_all();
        w.set_literal_phase(-(1LL << 40), 1);
      },
      "variable 1099511627776 is too large");
}

// Mended: operations on a clause the incremental wrapper does not hold end
// the run; before, the engine got the literal 0 (an empty clause).
TEST(PicosatWrapperIncr, ClausesItDoesNotHold) {
  const std::pair<std::function<void(PicosatWrapperIncr&, BasicClause*)>, std::string> cases[] = {
      {[](PicosatWrapperIncr& w, BasicClause* c) { w.del_clause(c); }, "del_clause"},
      {[](PicosatWrapperIncr& w, BasicClause* c) { w.make_clause_final(c); }, "make_clause_final"},
      {[](PicosatWrapperIncr& w, BasicClause* c) { w.activate_clause(c); }, "activate_clause"},
      {[](PicosatWrapperIncr& w, BasicClause* c) { w.deactivate_clause(c); }, "deactivate_clause"},
      {[](PicosatWrapperIncr& w, BasicClause* c) { w.replace_clause(c); }, "del_clause"},
  };
  for (const auto& [op, name] : cases) {
    SCOPED_TRACE(name);
    EXPECT_TOOL_ABORT(
        {
          IDManager idm;
          PicosatWrapperIncr w(idm);
          w.init_all();
          BasicClause c(IntVector{1}, 0);
          op(w, &c);
        },
        "picosat wrapper: " + name + "() on a clause it does not hold");
  }
}

}  // namespace

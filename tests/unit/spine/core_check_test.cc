// The check tv_satbench makes of a clausal core from a non-incremental
// oracle: the cores of the PicoSAT oracles pass it, and a core that is not
// a subset of the given clauses or is satisfiable is caught.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../bench/satdriver/core_check.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_llni_factory.hh"

namespace {

using Clauses = std::vector<std::unique_ptr<BasicClause>>;

// n + 1 pigeons in n holes over variables 1 .. (n + 1) n: unsatisfiable, and
// without any one of its clauses satisfiable.
Clauses pigeonhole(int n) {
  Clauses cls;
  auto var = [n](int p, int h) { return LINT{p} * n + h + 1; };
  for (int p = 0; p <= n; ++p) {
    IntVector c;
    for (int h = 0; h < n; ++h) c.push_back(var(p, h));
    cls.push_back(std::make_unique<BasicClause>(c, static_cast<LINT>(cls.size())));
  }
  for (int h = 0; h < n; ++h) {
    for (int p = 0; p <= n; ++p) {
      for (int q = p + 1; q <= n; ++q) {
        cls.push_back(std::make_unique<BasicClause>(IntVector{-var(p, h), -var(q, h)}, static_cast<LINT>(cls.size())));
      }
    }
  }
  return cls;
}

std::vector<BasicClause*> all_of(const Clauses& cls) {
  std::vector<BasicClause*> v;
  for (const auto& c : cls) v.push_back(c.get());
  return v;
}

struct NonIncrementalConfig : OracleConfig {
  using OracleConfig::OracleConfig;
  bool get_incr_mode() override { return false; }
};

}  // namespace

TEST(ClausalCoreCheck, AcceptsTheCoresOfThePicosatOracles) {
  // Pigeonhole 6/5 (30 variables) among satisfiable chains over 31..70.
  Clauses cls = pigeonhole(5);
  const size_t php_size = cls.size();
  for (LINT v = 31; v < 70; ++v) {
    cls.push_back(std::make_unique<BasicClause>(IntVector{-v, v + 1}, static_cast<LINT>(cls.size())));
  }
  for (const char* name : {"picosat", "picosat935"}) {
    SCOPED_TRACE(name);
    IDManager idm(70);
    SATSolverLLNIFactory f(idm);
    std::string solver = name;
    NonIncrementalConfig cfg(0, solver);
    SATSolverLowLevelNonIncrWrapper* s = f.instance_ptr(cfg);
    s->init_solver();
    for (const auto& c : cls) s->add_clause(c.get());
    s->init_run();
    ASSERT_EQ(s->solve(), SAT_False);
    const std::vector<BasicClause*> core = s->get_unsat_core();
    EXPECT_EQ(check_clausal_core(core, cls), "");
    // The pigeonhole clauses are all needed, the chains not at all.
    EXPECT_EQ(core.size(), php_size);
    s->reset_run();
    s->reset_solver();
  }
}

TEST(ClausalCoreCheck, CatchesWrongCores) {
  const std::string satisfiable = "the unsatisfiable core is satisfiable";
  Clauses cls = pigeonhole(5);
  const std::vector<BasicClause*> all = all_of(cls);
  EXPECT_EQ(check_clausal_core(all, cls), "");
  // Without any one clause the rest is satisfiable, and is no core.
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<BasicClause*> core = all;
    core.erase(core.begin() + static_cast<long>(i));
    EXPECT_EQ(check_clausal_core(core, cls), satisfiable);
  }
  EXPECT_EQ(check_clausal_core({}, cls), satisfiable);
  // A clause object the oracle was not given, even with the same literals.
  BasicClause copy(cls[0]->cl_lits(), 0);
  std::vector<BasicClause*> foreign = all;
  foreign[0] = &copy;
  EXPECT_EQ(check_clausal_core(foreign, cls), "a core clause is not one of the given clauses");
}

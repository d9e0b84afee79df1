// The PicoSAT bridges over the global build: one-shot runs (models, clausal
// cores, numbered trace files, identifier order, model padding, decision
// levels), the incremental bridge (clause numbering across calls, failed
// assumptions, core clauses into a set by weight mode, deferred literals,
// learned-clause removal, timing lines), the helpers Error and stringit, and
// the mended cases: members start null/0/false, literals beyond 32 bits and
// files that cannot be opened end the run with a clear error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clset/cl_registry.hh"
#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat_bridge.hh"
#include "oracles/adapters/picosat_bridge_sort.hh"
#include "oracles/adapters/picosat_incr_wrapper.hh"
#include "oracles/adapters/picosat_wrapper_ext.hh"
#include "support/fatal_exit.hh"

namespace {

struct Objs {
  std::vector<std::unique_ptr<BasicClause>> held;
  BasicClauseSet set;
  BasicClause* make(IntVector lits, LINT id = -1) {
    held.push_back(std::make_unique<BasicClause>(lits, id >= 0 ? id : (LINT)held.size()));
    return held.back().get();
  }
  BasicClause* add(IntVector lits, LINT id = -1) {
    BasicClause* cl = make(std::move(lits), id);
    set.clauses.insert(cl);
    return cl;
  }
};

std::vector<BasicClause*> sorted(std::vector<BasicClause*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PicosatBridgeHelpers, StringitAndErrorLine) {
  EXPECT_EQ(stringit(42L), "42");
  EXPECT_EQ(stringit(-7L), "-7");
  XRT::set_stname("");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        picosat_bridge::invalid_outcome();
      },
      ::testing::ExitedWithCode(3), "^ ERROR: Invalid SAT solver outcome\\. Contact author\\.\n$");
  testing::internal::CaptureStdout();
  XRT::set_stname("sub");
  Error("x y");
  XRT::set_stname("");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "sub ERROR: x y\n");
}

// Mended: every member starts null, 0 or false, whatever the memory held.
template <class T, class... Args>
T* on_garbage(unsigned char* buf, Args&... args) {
  std::memset(buf, 0xAB, sizeof(T));
  asm volatile("" : : "r"(buf) : "memory");  // the garbage is really there
  return new (buf) T(args...);
}

TEST(PicosatBridges, MembersStartEmpty) {
  alignas(64) unsigned char buf[1024];
  auto* w = on_garbage<PicosatWrapper>(buf);
  EXPECT_EQ(w->clset, nullptr);
  EXPECT_EQ(w->model, nullptr);
  EXPECT_EQ(w->core, nullptr);
  EXPECT_EQ(w->max_var, 0u);
  EXPECT_EQ(w->trace_prefix, nullptr);
  EXPECT_EQ(w->trace_count, 0);
  w->~PicosatWrapper();
  IDManager idm;
  auto* s = on_garbage<PicosatWrapperSort>(buf, idm);
  EXPECT_EQ(s->clset, nullptr);
  EXPECT_EQ(s->model, nullptr);
  EXPECT_EQ(s->core, nullptr);
  EXPECT_EQ(s->max_var, 0u);
  EXPECT_EQ(s->trace_prefix, nullptr);
  EXPECT_EQ(s->trace_count, 0);
  EXPECT_FALSE(s->hold_count);
  s->~PicosatWrapperSort();
  auto* e = on_garbage<PicosatWrapperExt>(buf);
  EXPECT_EQ(e->clset, nullptr);
  EXPECT_EQ(e->model, nullptr);
  EXPECT_EQ(e->levels, nullptr);
  EXPECT_EQ(e->max_var, 0u);
  e->~PicosatWrapperExt();
  auto* i = on_garbage<PicosatIncrementalWrapper>(buf);
  EXPECT_EQ(i->clset, nullptr);
  EXPECT_EQ(i->cl_list, nullptr);
  EXPECT_EQ(i->core_set, nullptr);
  EXPECT_EQ(i->assumptions, nullptr);
  EXPECT_EQ(i->output, nullptr);
  EXPECT_EQ(i->max_var, 0u);
  EXPECT_EQ(i->imp_threshold, 0);
  EXPECT_EQ(i->verbosity, 0);
  EXPECT_EQ(i->def_phase, 0);
  EXPECT_FALSE(i->trace);
  i->~PicosatIncrementalWrapper();
}

TEST(PicosatBridges, OneShotRunsCoresAndTraceFiles) {
  char dir[] = "/tmp/tv_bridge_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string prefix = std::string(dir) + "/run";
  Objs o;
  BasicClause* a = o.add({1, 2});
  BasicClause* b = o.add({-1});
  BasicClause* c = o.add({-2});
  o.add({3, 4});
  IntVector model;
  std::vector<BasicClause*> core;
  PicosatWrapper w;
  w.clset = &o.set;
  w.model = &model;
  w.core = &core;
  w.trace_prefix = prefix.c_str();
  EXPECT_EQ(w.run_sat_solver(), 20);
  std::sort(core.begin(), core.end());
  std::vector<BasicClause*> want{a, b, c};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(core, want);
  EXPECT_EQ(w.cl_by_index.size(), 4u);
  EXPECT_EQ(w.max_var, 4u);
  EXPECT_EQ(w.run_sat_solver(), 20);
  EXPECT_EQ(core.size(), 6u);  // appended
  EXPECT_EQ(w.trace_count, 2);
  const std::string t1 = read_file(prefix + "-f1.txt"), t2 = read_file(prefix + "-f2.txt");
  EXPECT_NE(t1.find(" 0 0\n"), std::string::npos);  // original clauses have empty chains
  EXPECT_EQ(t1, t2);
  std::remove((prefix + "-f1.txt").c_str());
  std::remove((prefix + "-f2.txt").c_str());
  // Satisfiable: the model over the largest variable, entry 0 stays 0.
  o.set.clauses.erase(c);
  EXPECT_EQ(w.run_sat_solver(), 10);
  ASSERT_EQ(model.size(), 5u);
  EXPECT_EQ(model[0], 0);
  EXPECT_EQ(model[1], -1);
  EXPECT_EQ(model[2], 1);
  EXPECT_EQ(w.trace_count, 2);
  w.reset();
  EXPECT_TRUE(w.cl_by_index.empty());
  rmdir(dir);
}

TEST(PicosatBridges, SortOrderPaddingAndHeldCounter) {
  char dir[] = "/tmp/tv_bridge_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string prefix = std::string(dir) + "/run";
  Objs o;
  BasicClause* c9 = o.add({1, 2}, 9);
  BasicClause* c4 = o.add({3, -5}, 4);
  BasicClause* c7 = o.add({-1, 4}, 7);
  IDManager idm(12);
  IntVector model;
  std::vector<BasicClause*> core;
  PicosatWrapperSort w(idm);
  w.clset = &o.set;
  w.model = &model;
  w.core = &core;
  IntVector important = {2};
  EXPECT_EQ(w.run_sat_solver(important), 10);
  EXPECT_EQ(w.cl_by_index, (std::vector<BasicClause*>{c4, c7, c9}));
  ASSERT_EQ(model.size(), 13u);
  for (int v = 1; v <= 5; v++) EXPECT_NE(model[v], 0);
  for (int v = 6; v <= 12; v++) EXPECT_EQ(model[v], 1);
  // Unsatisfiable, with the counter held: the same file every time.
  BasicClause* n1 = o.add({-2}, 1);
  BasicClause* n2 = o.add({-1}, 2);
  w.trace_prefix = prefix.c_str();
  w.hold_count = true;
  EXPECT_EQ(w.run_sat_solver(), 20);
  EXPECT_EQ(w.run_sat_solver(), 20);
  EXPECT_EQ(w.trace_count, 0);
  EXPECT_FALSE(read_file(prefix + "-f0.txt").empty());
  EXPECT_EQ(w.cl_by_index[0], n1);
  EXPECT_EQ(w.cl_by_index[1], n2);
  EXPECT_EQ(core.size(), 6u);  // (1 2), -1 and -2, appended twice
  std::remove((prefix + "-f0.txt").c_str());
  rmdir(dir);
}

TEST(PicosatBridges, ExtGivesDecisionLevels) {
  Objs o;
  o.add({1});
  o.add({-1, 2, 3});
  IntVector model, levels;
  PicosatWrapperExt w;
  w.clset = &o.set;
  w.model = &model;
  w.levels = &levels;
  EXPECT_EQ(w.run_sat_solver(), 10);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[1], 0);  // a root unit
  EXPECT_GE(levels[2], 1);
  EXPECT_EQ(model[1], 1);
  o.add({-2});
  o.add({-3});
  IntVector before = model;
  EXPECT_EQ(w.run_sat_solver(), 20);
  EXPECT_EQ(model, before);  // nothing collected after 20
}

TEST(PicosatIncrementalBridge, CallsAssumptionsAndCoreClauses) {
  ClauseRegistry reg;
  Objs o;
  BasicClause* a = o.make({1, 2});
  BasicClause* b = o.make({-1});
  BasicClause* c = o.make({-2, 3});
  BasicClause* d = o.make({-3});
  for (BasicClause* cl : {a, b, c, d}) reg.enter(cl);
  PicosatIncrementalWrapper w;
  w.imp_threshold = 100;
  w.init(true);
  EXPECT_TRUE(w.trace);
  BasicClauseSet first;
  first.clauses = {a, b};
  IntVector none, out;
  EXPECT_EQ(w.solve(first, none, out), 10);
  EXPECT_EQ(out, (IntVector{0, -1, 1}));
  EXPECT_EQ(w.clset, nullptr);
  EXPECT_EQ(w.output, nullptr);
  // The second call numbers after the first, and the first call's clauses
  // can be core clauses.
  std::vector<BasicClause*> second = {c, d};
  BasicClauseSet core;
  core.registry = &reg;
  core.weight_mode = BasicClauseSet::kWeightUnit;
  IntVector assumps = {-4, 5};
  IntVector out2;
  EXPECT_EQ(w.solve(second, assumps, out2, core), 20);
  EXPECT_EQ(w.core_set, nullptr);
  ASSERT_EQ(w.cl_by_index.size(), 4u);  // the first call's clauses in set order, then c and d
  EXPECT_EQ(sorted(std::vector<BasicClause*>(w.cl_by_index.begin(), w.cl_by_index.begin() + 2)), sorted({a, b}));
  EXPECT_EQ(w.cl_by_index[2], c);
  EXPECT_EQ(w.cl_by_index[3], d);
  EXPECT_TRUE(out2.empty());  // no assumption took part
  EXPECT_EQ(core.size(), 4u);
  EXPECT_EQ(core.max_var, 3u);
  for (BasicClause* cl : {a, b, c, d}) {
    EXPECT_EQ(reg.holders(cl), 1);
    EXPECT_EQ(cl->get_weight(), 1);
  }
  w.reset();
  EXPECT_TRUE(w.cl_by_index.empty());
  // Only the failed assumption -3 of (-3, 5) is output. Mended: init(false)
  // after init(true) switches the trace flag off again; left on, the core
  // set would send the engine asking for a clausal core it does not keep.
  w.init(false);
  EXPECT_FALSE(w.trace);
  BasicClauseSet unit;
  BasicClause* three = o.make({3});
  unit.clauses = {three};
  IntVector assumps2 = {-3, 5};
  IntVector out3;
  BasicClauseSet ignored;
  EXPECT_EQ(w.solve(unit, assumps2, out3, ignored), 20);
  EXPECT_EQ(out3, IntVector{-3});
  EXPECT_TRUE(ignored.clauses.empty());  // traces off: no core clauses
  w.reset();
}

TEST(PicosatIncrementalBridge, CoreClausesByWeightMode) {
  const std::pair<int, LINT> modes[] = {{BasicClauseSet::kWeightTop, 50},
                                        {BasicClauseSet::kWeightUnit, 1},
                                        {BasicClauseSet::kWeightDefault, 7},
                                        {0, 0}};
  for (const auto& [mode, weight] : modes) {
    SCOPED_TRACE(mode);
    ClauseRegistry reg;
    Objs o;
    BasicClause* a = o.make({1});
    BasicClause* b = o.make({-1});
    reg.enter(a);
    reg.enter(b);
    BasicClauseSet core;
    core.registry = &reg;
    core.weight_mode = mode;
    core.top_weight = 50;
    core.def_weight = 7;
    core.clauses.insert(a);  // already held: neither weighed nor counted
    PicosatIncrementalWrapper w;
    w.imp_threshold = 100;
    w.init(true);
    std::vector<BasicClause*> list = {a, b};
    IntVector none, out;
    EXPECT_EQ(w.solve(list, none, out, core), 20);
    w.reset();
    EXPECT_EQ(core.size(), 2u);
    EXPECT_EQ(reg.holders(a), 0);
    EXPECT_EQ(reg.holders(b), mode == 0 ? 0 : 1);
    EXPECT_EQ(b->get_weight(), weight);
    EXPECT_EQ(core.num_total, mode == 0 ? 0u : 1u);
  }
}

TEST(PicosatIncrementalBridge, DeferredLiteralsAndTimingLines) {
  Objs o;
  BasicClause* a = o.make({3, -11, 12});
  PicosatIncrementalWrapper w;
  w.imp_threshold = 10;
  w.verbosity = 1;
  w.init(false);
  std::vector<BasicClause*> list = {a};
  // Loading marks them; the solve tidies the scores (and the marks) again.
  w.cl_list = &list;
  w.transmit_clauses_vect();
  w.cl_list = nullptr;
  PicosatGlobal::PicoSAT* ps = PicosatGlobal::global_manager();
  EXPECT_FALSE(ps->rnks[3].less_important);
  EXPECT_TRUE(ps->rnks[11].less_important);
  EXPECT_TRUE(ps->rnks[12].less_important);
  IntVector none, out;
  testing::internal::CaptureStdout();
  EXPECT_EQ(w.solve(list, none, out), 10);
  const std::string text = testing::internal::GetCapturedStdout();
  const size_t start = text.find("c Running SAT solver ...CPU Time: ");
  ASSERT_NE(start, std::string::npos) << text;
  EXPECT_NE(text.find("\nc Done running SAT solver ...CPU Time: ", start), std::string::npos) << text;
  EXPECT_EQ(out.size(), 13u);
  EXPECT_EQ(w.cl_by_index.size(), 2u);  // loaded once more by the solve
  w.reset();
}

// The list-based solve drops 80% of the learned clauses when the output
// holds more than 100 entries at its end, else 20%; with learned clauses
// about, the solve still answers.
TEST(PicosatIncrementalBridge, RemovedLearnedShareFollowsTheOutputSize) {
  EXPECT_EQ(PicosatIncrementalWrapper::removed_learned_share(101), 80u);
  EXPECT_EQ(PicosatIncrementalWrapper::removed_learned_share(100), 20u);
  EXPECT_EQ(PicosatIncrementalWrapper::removed_learned_share(0), 20u);
  Objs o;
  std::mt19937 rng(5);
  std::vector<BasicClause*> list;
  for (int i = 0; i < 640; i++) {
    IntVector lits;
    for (int k = 0; k < 3; k++) lits.push_back((LINT)(rng() % 150 + 1) * (rng() % 2 ? 1 : -1));
    list.push_back(o.make(lits));
  }
  for (size_t out_size : {100, 101}) {
    PicosatIncrementalWrapper w;
    w.imp_threshold = 1000;
    w.init(false);
    IntVector none, out(out_size, 0);
    const int res = w.solve(list, none, out);
    EXPECT_GT(PicosatGlobal::global_manager()->conflicts, 20u);
    std::vector<BasicClause*> again;
    IntVector out2;
    EXPECT_EQ(w.solve(again, none, out2), res);
    w.reset();
  }
}

TEST(PicosatBridges, FatalCases) {
  Objs o;
  o.add({1, (1LL << 31)});
  PicosatWrapper w;
  w.clset = &o.set;
  EXPECT_TOOL_ABORT(w.run_sat_solver(), "variable 2147483648 is too large");
  PicosatWrapper none;
  EXPECT_TOOL_ABORT(none.run_sat_solver(), "picosat bridge run without a clause set");
  EXPECT_TOOL_ABORT(w.print_cnf("/nonexistent-dir/f.cnf"), "cannot open file '/nonexistent-dir/f.cnf' for writing");
  Objs u;
  u.add({1});
  u.add({-1});
  PicosatWrapper t;
  t.clset = &u.set;
  t.trace_prefix = "/nonexistent-dir/run";
  EXPECT_TOOL_ABORT(t.run_sat_solver(), "cannot open file '/nonexistent-dir/run-f1.txt' for writing");
  PicosatIncrementalWrapper i;
  i.imp_threshold = 100;
  auto huge_assumption = [&i] {
    i.init(false);
    BasicClauseSet s;
    IntVector a = {-(1LL << 33)};
    IntVector out;
    i.solve(s, a, out);
  };
  EXPECT_TOOL_ABORT(huge_assumption(), "variable 8589934592 is too large");
}

}  // namespace

// Single steps of the bound and interval searches: probe sequences, the
// range order and the encodings of Pref, the progress and error texts, the
// mended corner cases, and the refinement through a stand-in `kvor` that
// the tests write into a temporary directory put first on PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "algorithms/ms_bins.hh"
#include "algorithms/ms_lssu.hh"
#include "algorithms/ms_lsus.hh"
#include "algorithms/ms_pref.hh"
#include "algorithms/ms_prefc.hh"
#include "algorithms/ms_prefc_inc.hh"
#include "algorithms/ms_prgit.hh"
#include "frontend/solve.hh"
#include "support/fatal_exit.hh"
#include "support/stdout_capture.hh"
#include "unit/corecg/cg_fixture.hh"

namespace {

// Returns one function-local static empty vector, so every search built here gets the same lvalue
// for its last constructor argument, and that vector outlives each of them.
IntVector& none_vec() {
  static IntVector none;
  return none;
}

// Splits at each newline with getline: a final newline adds no empty entry, but an empty line
// inside the text gives "", as the PRGIt line test expects first.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// ---- searches over one encoded bound ----

// LSUS on weights 2 and 3 starting at 1 walks the subset sums 2, 3, 5 and
// then the total plus one.
TEST(BoundSearchSteps, LsusMovesOverSubsetSums) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 2);
  f.add_soft({2}, 3);
  f.opts.verb = 1;
  // Built directly rather than through the factory; verb 1 makes each probe print one "curr cost"
  // line.
  LSUS a(f.hard, f.soft, f.weights, *f.ids, f.opts, none_vec());
  // The all-satisfied call and the bounds 1, 2, 3, 5 are refuted.
  for (int i = 0; i < 5; ++i) RecordingOracle::script().push_back({false, false, {a.rvars[0]}});
  // The sixth scripted call is the first satisfiable one, so the bound it answers, 6, becomes the
  // cost.
  RecordingOracle::script().push_back({true, false, {}});
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  const std::string out = captured.text();
  EXPECT_EQ(lines_of(out), (std::vector<std::string>{"c (ls-us) curr cost: 1;", "c (ls-us) curr cost: 2;",
                                                     "c (ls-us) curr cost: 3;", "c (ls-us) curr cost: 5;",
                                                     "c (ls-us) curr cost: 6;"}));
  EXPECT_EQ(a.cost, 6);
}

TEST(BoundSearchSteps, BinsProbesTheMiddleFirst) {
  RecordingScope scope;
  Formula f(12);
  for (LINT v = 1; v <= 12; ++v) f.add_soft({v}, 1);
  f.opts.verb = 1;
  BinS a(f.hard, f.soft, f.weights, *f.ids, f.opts, none_vec());
  // set_bounds takes ub first, then lb, as PrgitProgressions also shows; over [1, 10] the first
  // probe is 5, the floor of (1 + 10) / 2.
  a.set_bounds(10, 1);
  testing::internal::CaptureStdout();
  // solve_loop is called alone, so the search starts from the bounds set above; only the first
  // printed line is checked.
  a.solve_loop();
  const std::vector<std::string> out = lines_of(testing::internal::GetCapturedStdout());
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "c (bin-s) curr cost: 5; interval: [1, 10];");
  EXPECT_EQ(a.cost, 1);
}

TEST(BoundSearchSteps, LssuLinesAndCost) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 1);
  f.add_soft({-1}, 1);
  f.add_soft({2}, 1);
  f.opts.verb = 1;
  LSSU a(f.hard, f.soft, f.weights, *f.ids, f.opts, none_vec());
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  const std::vector<std::string> out = lines_of(captured.text());
  ASSERT_GE(out.size(), 2u);
  // LSSU moves downward: the first probe 4 is the total weight 3 plus one, and the last printed
  // probe is 0.
  EXPECT_EQ(out[0], "c (ls-su) curr cost: 4;");
  EXPECT_EQ(out.back(), "c (ls-su) curr cost: 0;");
  // x1 and -x1 cannot both hold, so the optimum is 1; the probe at 0 is printed last yet the cost
  // stays 1.
  EXPECT_EQ(a.cost, 1);
}

TEST(BoundSearchSteps, PrgitLinesAndSupportingSearch) {
  RecordingScope scope;
  Formula f(6);
  for (LINT v = 1; v <= 6; ++v) {
    f.add_soft({v}, 1);
    f.add_soft({-v}, 1);
  }
  f.opts.verb = 1;
  f.opts.card_enc = "tot";
  PRGIt a(f.hard, f.soft, f.weights, *f.ids, f.opts, none_vec());
  // refine_solution gets the whole interval [1, 13]; its output starts with an empty line, then
  // the line naming the supporting search and that interval.
  a.set_bounds(13, 1);
  testing::internal::CaptureStdout();
  a.refine_solution();
  const std::vector<std::string> out = lines_of(testing::internal::GetCapturedStdout());
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], "");
  EXPECT_EQ(out[1], "c starting supp solver; [1, 13]");
  // Each pair x, -x falsifies exactly one clause, so six pairs give cost 6.
  EXPECT_EQ(a.cost, 6);

  Formula g(6);
  for (LINT v = 1; v <= 6; ++v) {
    g.add_soft({v}, 1);
    g.add_soft({-v}, 1);
  }
  // g copies f's options, so b also runs at verb 1 with the tot encoding.
  g.opts = f.opts;
  testing::internal::CaptureStdout();
  PRGIt b(g.hard, g.soft, g.weights, *g.ids, g.opts, none_vec());
  // With lb 2, the first line of solve_loop reports the lower bound 2 as the first probe.
  b.set_bounds(13, 2);
  b.solve_loop();
  const std::vector<std::string> out2 = lines_of(testing::internal::GetCapturedStdout());
  EXPECT_EQ(out2[0], "c (prg-it) curr cost: 2;");
  EXPECT_EQ(b.cost, 6);
}

// PRGIt's bounds while every one is refuted: from s (the first bound, or 1
// for 0) arithmetic steps of s, geometric ones to s + base^k - 1. ub is one
// above the last bound, so the closing call is a single one at ub.
TEST(BoundSearchSteps, PrgitProgressions) {
  // One progression: the option values and the exact bounds the search should print, in order.
  struct Row {
    bool geom;
    LINT base;
    IntVector bounds;
  };
  // By the rule above: geometric base 2 from 5 gives 5+1, 5+3, 5+7, 5+15 = 6, 8, 12, 20; base 3
  // from 4 gives 4+2, 4+8, 4+26 = 6, 12, 30; from 0 the step s is 1, so arithmetic gives 1, 2, 3,
  // 4 and geometric gives 2, 4, 8, 16.
  const Row rows[] = {
      {false, 2, {0, 1, 2, 3, 4}},
      {true, 2, {0, 2, 4, 8, 16}},
      {false, 2, {5, 10, 15, 20}},
      {true, 2, {5, 6, 8, 12, 20}},
      {true, 3, {4, 6, 12, 30}},
  };
  for (const Row& row : rows) {
    RecordingScope scope;
    Formula f(4);
    for (LINT v = 1; v <= 4; ++v) f.add_soft({v}, 10);
    f.opts.verb = 1;
    f.opts.prog_geom = row.geom;
    f.opts.prog_base = row.base;
    PRGIt a(f.hard, f.soft, f.weights, *f.ids, f.opts, none_vec());
    // ub is one above the last listed bound, so the progression stops there; lb is the first
    // listed bound, the start s.
    a.set_bounds(row.bounds.back() + 1, row.bounds.front());
    // One refutation with an empty core for each listed bound; the closing call at ub is not
    // scripted.
    for (size_t i = 0; i < row.bounds.size(); ++i) RecordingOracle::script().push_back({false, false, {}});
    testing::internal::CaptureStdout();
    a.solve_loop();
    IntVector got;
    const std::string head = "c (prg-it) curr cost: ";
    for (const std::string& l : lines_of(testing::internal::GetCapturedStdout()))
      if (l.compare(0, head.size(), head) == 0) got.push_back(std::stoll(l.substr(head.size())));
    EXPECT_EQ(got, row.bounds) << (row.geom ? "geometric, base " : "arithmetic, base ") << row.base;
    // prev_lb ends at the last refuted bound.
    EXPECT_EQ(a.prev_lb, row.bounds.back());
  }
}

TEST(BoundSearchSteps, PrgitRejectsGeometricRatioBelowTwo) {
  RecordingScope scope;
  Formula f(1);
  f.add_soft({1}, 1);
  f.opts.prog_geom = true;
  // With base 1 every geometric bound s + 1^k - 1 equals s, so the bound would never move;
  // construction must abort with the message below.
  f.opts.prog_base = 1;
  EXPECT_TOOL_ABORT(PRGIt(f.hard, f.soft, f.weights, *f.ids, f.opts, none_vec()),
                    "--prog-base must be at least 2 with --prog-geom");
}

// Unsatisfiable hard clauses without the probe (--no-rub), on an oracle
// whose cores are not empty: every search reports unsatisfiable.
TEST(BoundSearchSteps, NoRubUnsatisfiableHardClauses) {
  const char* names[] = {"lssu", "lsus", "bins", "prgit", "pref", "prefc", "prefci"};
  for (const char* name : names) {
    for (bool bounds : {false, true}) {
      // prefci without bounds exits in its constructor with "bound need to be computed!" (see
      // PrefCIncNeedsBoundsAndIterativeTotalizer), so that pair is skipped.
      if (std::string(name) == "prefci" && !bounds) continue;
      RecordingScope scope;
      Formula f(2);
      // The hard units x1 and -x1 contradict each other, so the hard clauses are unsatisfiable
      // whatever the soft clauses.
      f.add_hard({1});
      f.add_hard({-1});
      f.add_soft({2}, 1);
      f.add_soft({-2}, 1);
      f.opts.no_rub = true;
      f.opts.calc_bounds = bounds;
      // itot keeps prefci's constructor from exiting; the other searches receive it too.
      f.opts.card_enc = "itot";
      f.opts.algorithm = name;
      // init_oracle picks the search class from opts.algorithm.
      std::unique_ptr<MSAlgo> a(init_oracle(f.hard, f.soft, f.weights, *f.ids, f.opts));
      ASSERT_NE(a, nullptr);
      // An engine that names an assumption in every refutation.
      for (int i = 0; i < 40; ++i) RecordingOracle::script().push_back({false, false, {3}});
      testing::internal::CaptureStdout();
      const bool ok = a->solve();
      // Ends the capture and drops the text; only the result of solve is checked.
      testing::internal::GetCapturedStdout();
      EXPECT_FALSE(ok) << name << (bounds ? " bounds" : "");
    }
  }
}

// ---- Pref ----

// Records the ranges checked; every check fails.
class RangeRecorder : public Pref {
 public:
  // Passes the class's own static empty vector as last argument, so callers need only the formula.
  RangeRecorder(Formula& f) : Pref(f.hard, f.soft, f.weights, *f.ids, f.opts, none_) {}
  // Records each range and fails it, so solve_loop visits every range it would try and never
  // lowers ub.
  bool check_range(const Range& r) override {
    ranges.push_back(r);
    return false;
  }
  // Builds no encoding, so only the order in which solve_loop picks ranges is exercised.
  void create_encoding(LINT) override {}
  std::vector<Range> ranges;

 private:
  // One inline static shared by every RangeRecorder for the whole program.
  static inline IntVector none_;
};

Formula units(int n) {
  Formula f(static_cast<ULINT>(n));
  for (LINT v = 1; v <= n; ++v) f.add_soft({v}, 1);
  return f;
}

TEST(PrefSteps, RangeOrderWhenEveryCheckFails) {
  RecordingScope scope;
  Formula f = units(20);
  RangeRecorder a(f);
  a.set_bounds(13, 1);
  // Here ub - lb is 12, which takes four binary positions by the rule NumberOfPositions checks.
  a.solve_loop();
  using R = Pref::Range;
  EXPECT_EQ(a.ranges, (std::vector<R>{R{0, 4}, R{0, 2}, R{0, 1}, R{1, 1}, R{2, 2}, R{2, 1}, R{3, 1}}));
  // As every range fails, the cost stays at ub, 13.
  EXPECT_EQ(a.cost, 13);
}

TEST(PrefSteps, NumberOfPositions) {
  struct Case {
    LINT lb, ub;
    size_t d;
  };
  // value_bits has the bit length of ub - lb: 7 = 0b111 gives 3, 8 = 0b1000 gives 4, 1 gives 1,
  // and 0 gives 0.
  for (const Case& c : {Case{1, 8, 3}, Case{1, 9, 4}, Case{3, 3, 0}, Case{2, 3, 1}}) {
    RecordingScope scope;
    Formula f = units(20);
    RangeRecorder a(f);
    a.set_bounds(c.ub, c.lb);
    a.solve_loop();
    EXPECT_EQ(a.value_bits.size(), c.d) << c.ub - c.lb;
  }
}

// Every cost a check forms is recorded, also those above ub (optimum in the
// upper half of the interval).
TEST(PrefSteps, FormedCostsAboveUbAreRecorded) {
  RecordingScope scope;
  Formula f = units(12);
  f.opts.card_enc = "tot";
  // Forces 9 of the 12 units false: the optimum 9 is ub itself, so the
  // check of the most significant position fails and the next one forms
  // 1 + 0b1011 = 12.
  for (LINT v = 1; v <= 9; ++v) f.add_hard({-v});
  f.opts.no_rub = true;
  // Wraps Pref::check_range and records cost after each check, so every cost the search formed can
  // be looked up in tested_costs.
  struct Rec : Pref {
    using Pref::Pref;
    bool check_range(const Range& r) override {
      const bool ok = Pref::check_range(r);
      formed.push_back(cost);
      return ok;
    }
    std::vector<LINT> formed;
  };
  IntVector none;
  Rec a(f.hard, f.soft, f.weights, *f.ids, f.opts, none);
  // The interval [1, 9] has ub - lb = 8, which takes four positions.
  a.set_bounds(9, 1);
  a.solve_loop();
  EXPECT_EQ(a.cost, 9);
  bool above = false;
  for (LINT c : a.formed) {
    above = above || c > 9;
    // tested_costs is indexed by cost, so it must reach past ub to hold costs such as 12.
    ASSERT_LT(static_cast<size_t>(c), a.tested_costs.size());
    EXPECT_TRUE(a.tested_costs[static_cast<size_t>(c)]) << c;
  }
  // At least one formed cost lies above ub 9.
  EXPECT_TRUE(above);
}

TEST(PrefSteps, EncodingsPaddingAndOutputs) {
  RecordingScope scope;
  Formula f = units(5);
  IntVector none;
  Pref a(f.hard, f.soft, f.weights, *f.ids, f.opts, none);
  IntVector in = a.rvars;
  struct Case {
    LINT k;
    size_t p;
  };
  // p, the number of bound outputs, is the smallest power of two above k: 1 gives 2, 4 and 7 give
  // 8, 8 gives 16.
  for (const Case& c : {Case{1, 2}, Case{4, 8}, Case{7, 8}, Case{8, 16}}) {
    ClauseSet set;
    // next is the first variable id not yet taken, expected as the padding variable.
    const LINT next = f.ids->last() + 1;
    a.create_cardnetwork(c.k, in, set);
    EXPECT_EQ(a.bound_outputs.size(), c.p) << c.k;
    // 5 inputs are never a multiple of p: one padding variable, forced false first.
    ASSERT_FALSE(set.empty());
    EXPECT_EQ(set[0], (IntVector{-next})) << c.k;
  }
  {
    ClauseSet set;
    const LINT next = f.ids->last() + 1;
    // A sorter over the 5 inputs also pads, up to 8 outputs.
    a.create_sorter(0, in, set);
    EXPECT_EQ(a.bound_outputs.size(), 8u);
    EXPECT_EQ(set[0], (IntVector{-next}));
  }
  {
    // Four inputs need no padding: no unit clause appears and every clause has at least two
    // literals.
    IntVector four(in.begin(), in.begin() + 4);
    ClauseSet set;
    a.create_sorter(0, four, set);
    EXPECT_EQ(a.bound_outputs.size(), 4u);
    for (const IntVector& cl : set) EXPECT_GT(cl.size(), 1u);
  }
  {
    // A single input is its own output and adds no clause.
    IntVector one{in[0]};
    ClauseSet set;
    a.create_sorter(0, one, set);
    EXPECT_EQ(a.bound_outputs, one);
    EXPECT_TRUE(set.empty());
  }
}

// A single soft clause reaches the sorter when the probe does not run.
TEST(PrefSteps, SorterOverOneInput) {
  RecordingScope scope;
  Formula f(1);
  f.add_soft({1}, 1);
  // The hard unit -x1 falsifies the only soft clause, so the optimum is 1.
  f.add_hard({-1});
  f.opts.no_rub = true;
  f.opts.card_enc = "sortn";
  IntVector none;
  Pref a(f.hard, f.soft, f.weights, *f.ids, f.opts, none);
  StdoutCapture quiet;
  ASSERT_TRUE(a.solve());
  quiet.text();
  EXPECT_EQ(a.cost, 1);
}

TEST(PrefSteps, EncodingLineAtVerbosityZero) {
  struct Case {
    const char* enc;
    const char* line;
  };
  // The kmtot case expects a line naming itot.
  for (const Case& c : {Case{"cardn", "c (pref) using cardn encoding;"}, Case{"sortn", "c (pref) using sortn encoding;"},
                        Case{"tot", "c (pref) using tot encoding;"}, Case{"kmtot", "c (pref) using itot encoding;"}}) {
    RecordingScope scope;
    Formula f = units(3);
    // Hard -x1 and -x2 falsify two of the three units, so the optimum is 2, inside [1, 4].
    f.add_hard({-1});
    f.add_hard({-2});
    f.opts.card_enc = c.enc;
    f.opts.verb = 0;
    IntVector none;
    Pref a(f.hard, f.soft, f.weights, *f.ids, f.opts, none);
    testing::internal::CaptureStdout();
    a.set_bounds(4, 1);
    a.solve_loop();
    // At verbosity 0 the encoding line is the only output of the loop.
    EXPECT_EQ(lines_of(testing::internal::GetCapturedStdout()), std::vector<std::string>{c.line});
    EXPECT_EQ(a.cost, 2);
  }
}

TEST(PrefSteps, WeightedFormulasAreRejected) {
  for (const char* name : {"pref", "prefc", "prefci"}) {
    RecordingScope scope;
    Formula f(1);
    // Weight 2 makes the formula weighted, which each of the three interval searches must reject
    // while being built.
    f.add_soft({1}, 2);
    f.opts.algorithm = name;
    f.opts.calc_bounds = true;
    f.opts.card_enc = "itot";
    // In the death test's child, stdout is flushed, then pointed at stderr by dup2, so the message
    // written to stdout is what the regex sees on stderr; flushing first keeps earlier buffered
    // output out of it.
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          dup2(2, 1);
          init_oracle(f.hard, f.soft, f.weights, *f.ids, f.opts);
        },
        testing::ExitedWithCode(1), literal_regex("c (pref) error: weighted formulas are not supported!\n"))
        << name;
  }
}

TEST(PrefSteps, PrefCIncNeedsBoundsAndIterativeTotalizer) {
  struct Case {
    bool bounds;
    const char* enc;
    const char* text;
  };
  // The second case has kmtot yet expects the bounds message, so missing bounds are reported
  // before the encoding is checked.
  for (const Case& c : {Case{false, "itot", "bound need to be computed!"}, Case{false, "kmtot", "bound need to be computed!"},
                        Case{true, "kmtot", "only iterative totalizer is supported!"}}) {
    RecordingScope scope;
    Formula f(1);
    f.add_soft({1}, 1);
    f.opts.calc_bounds = c.bounds;
    f.opts.card_enc = c.enc;
    IntVector none;
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          dup2(2, 1);
          PrefCInc a(f.hard, f.soft, f.weights, *f.ids, f.opts, none);
        },
        testing::ExitedWithCode(1), literal_regex(std::string("c (pref-c-inc) error: ") + c.text + "\n"));
  }
}

// ---- PrefC ----

class PrefCAccess : public PrefC {
 public:
  using PrefC::PrefC;
  using PrefC::disjoint_cores;
};

// A core with assumed soft clauses at a cost equal to the number of known
// disjoint cores raises the cost by one and prints one combined line.
TEST(PrefCSteps, CoreRaisesTheCostLine) {
  RecordingScope scope;
  Formula f = units(5);
  f.opts.verb = 1;
  IntVector none;
  PrefCAccess a(f.hard, f.soft, f.weights, *f.ids, f.opts, none);
  // Cost, lb and disjoint_cores are set equal at 3, the condition the test title names.
  a.disjoint_cores = 3;
  a.cost = 3;
  a.lb = 3;
  a.ub = 9;
  // A core over the soft clauses of rvars[1] and rvars[3]: both leave the assumptions, 5 down to
  // 3, and cost and lb rise from 3 to 4.
  RecordingOracle::script().push_back({false, false, {a.rvars[1], a.rvars[3]}});
  RecordingOracle::script().push_back({true, false, {}});
  testing::internal::CaptureStdout();
  // The second, satisfiable scripted call ends call_oracle with true.
  EXPECT_TRUE(a.call_oracle());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            std::string("c") + " (pref-c) " + std::string(11, ' ') + "5 -> 3 assumps; interval: [4, 9];\n");
  EXPECT_EQ(a.cost, 4);
  // What remains are the negated relaxation variables of the three soft clauses outside the core.
  EXPECT_EQ(a.relax_assumptions, (IntVector{-a.rvars[0], -a.rvars[2], -a.rvars[4]}));
}

// Cores that raise the cost up to ub settle the check: no further call, ub
// and the model stay.
TEST(PrefCSteps, CostReachingUbSettlesTheCheck) {
  RecordingScope scope;
  Formula f = units(5);
  IntVector none;
  PrefCAccess a(f.hard, f.soft, f.weights, *f.ids, f.opts, none);
  // One core more than the four known lifts the cost from 4 to ub 5.
  a.disjoint_cores = 4;
  a.start_lb = 4;
  a.lb = 4;
  a.ub = 5;
  // One value bit and a tested_costs table covering costs 0 to 5, the state check_range reads.
  a.value_bits = {true};
  a.tested_costs.assign(6, false);
  a.solution = {0, 1, 1, 1, 1, 1};
  RecordingOracle::script().push_back({false, false, {a.rvars[0]}});
  RecordingOracle::script().push_back({true, false, {}});
  EXPECT_TRUE(a.check_range(Pref::Range{0, 1}));
  EXPECT_EQ(a.ub, 5);
  EXPECT_EQ(a.solution, (IntVector{0, 1, 1, 1, 1, 1}));
  // The one entry left is the unused satisfiable answer, so check_range returned after the
  // refutation alone.
  EXPECT_EQ(RecordingOracle::script().size(), 1u);
}

// Soft clauses x, -x, y without bounds: the first check (cost 1) meets the
// core {x, -x}, which does not refute cost 1; the optimum 1 is found.
TEST(PrefCSteps, CoreAboveTheKnownCoresKeepsTheCost) {
  for (const char* name : {"prefc"}) {
    RecordingScope scope;
    Formula f(2);
    f.add_soft({1}, 1);
    f.add_soft({-1}, 1);
    f.add_soft({2}, 1);
    f.opts.algorithm = name;
    f.opts.card_enc = "tot";
    std::unique_ptr<MSAlgo> a(init_oracle(f.hard, f.soft, f.weights, *f.ids, f.opts));
    StdoutCapture quiet;
    ASSERT_TRUE(a->solve());
    quiet.text();
    EXPECT_EQ(a->cost, 1);
    // brute_cost evaluates the returned model on the same clauses and weights, so the model itself
    // must cost 1, not only the reported cost.
    EXPECT_EQ(brute_cost({}, {{1}, {-1}, {2}}, {1, 1, 1}, model_bits(a->solution, 2)), 1);
  }
}

// ---- the external model finder ----

// A temporary directory holding a stand-in `kvor`, first on PATH while the
// object lives; the stand-in writes its arguments, one a line, to args.txt.
class StandIn {
 public:
  // install false leaves the directory empty but still puts it first on PATH.
  explicit StandIn(const std::string& body, bool install = true) {
    char tmpl[] = "/tmp/tv_kvor_XXXXXX";
    // mkdtemp replaces the X characters in tmpl to name a new directory and returns that name.
    dir_ = mkdtemp(tmpl);
    const char* p = std::getenv("PATH");
    // An unset PATH is saved, and later restored, as the empty string.
    old_path_ = p != nullptr ? p : "";
    if (install) {
      std::ofstream s(dir_ + "/kvor");
      // args.txt is written before the body runs, so it exists even when the body fails or is
      // killed.
      s << "#!/bin/sh\n"
        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << dir_ << "/args.txt'\n"
        << body << "\n";
      s.close();
      // 0755 makes the script executable, which PATH lookup requires.
      chmod((dir_ + "/kvor").c_str(), 0755);
    }
    setenv("PATH", (dir_ + ":" + old_path_).c_str(), 1);
  }
  // Restores PATH and removes the directory; a failed removal shows as a test failure.
  ~StandIn() {
    setenv("PATH", old_path_.c_str(), 1);
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cleanup";
  }
  std::vector<std::string> args() const {
    std::ifstream in(dir_ + "/args.txt");
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
  }
  // True once the script has started, since its first step writes args.txt.
  bool ran() const { return access((dir_ + "/args.txt").c_str(), F_OK) == 0; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::string old_path_;
};

// x1..x4 free, soft units x1..x4 and -x1 (so cost >= 1), hard (x2 v x3).
struct KvorFormula {
  Formula f{4};
  KvorFormula() {
    // This hard clause is what rules out the model with x2 and x3 both false in
    // FailuresLeaveEverything.
    f.add_hard({2, 3});
    for (LINT v = 1; v <= 4; ++v) f.add_soft({v}, 1);
    f.add_soft({-1}, 1);
    // in.wcnf, the only input file, becomes the last kvor argument.
    f.opts.calc_bounds = true;
    f.opts.verb = 1;
    f.opts.input_files = {"in.wcnf"};
  }
};

TEST(KvorRefinement, ModelLowersUb) {
  // Only the "c model:" line counts; the lines around it are ignored. Its values set x1, x2, x4
  // true and x3 false, falsifying x3 and -x1: cost 2.
  StandIn kvor("echo 'c some line'; echo 'c model: 1 1 -1 1 0'; echo 'trailing'");
  RecordingScope scope;
  KvorFormula k;
  IntVector none;
  Pref a(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts, none);
  a.ub = 5;
  testing::internal::CaptureStdout();
  a.refine_upper_bound();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c (pref) refining ub: 5 -> 2\n");
  EXPECT_EQ(a.ub, 2);
  // The solution has a 0 at index 0, then one signed value per variable.
  EXPECT_EQ(a.solution, (IntVector{0, 1, 1, -1, 1}));
  EXPECT_EQ(kvor.args(), (std::vector<std::string>{"-num", "1", "-wm", "in.wcnf"}));
}

TEST(KvorRefinement, PrefCAndPrefCIncShrinkTheirAssumptions) {
  // This model sets x1 and x2 true and x3, x4 false, falsifying x3, x4 and -x1: cost 3.
  StandIn kvor("echo 'c model: 1 1 -1 -1 0'");
  RecordingScope scope;
  {
    KvorFormula k;
    IntVector none;
    PrefC a(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts, none);
    a.ub = 6;
    testing::internal::CaptureStdout();
    a.refine_upper_bound();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "c (pref-c) mcs computation: 5 -> 2 assumptions;\nc (pref-c) refining ub: 6 -> 3\n");
    // PrefC keeps as assumptions only the soft clauses the model satisfies, x1 and x2, going from
    // 5 to 2.
    EXPECT_EQ(a.relax_assumptions, (IntVector{-a.rvars[0], -a.rvars[1]}));
  }
  {
    KvorFormula k;
    // PrefCInc needs itot besides the bounds already on.
    k.f.opts.card_enc = "itot";
    IntVector none;
    PrefCInc a(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts, none);
    a.ub = 6;
    testing::internal::CaptureStdout();
    a.refine_upper_bound();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "c (pref-c-inc) mcs computation: 3 core vars;\nc (pref-c-inc) refining ub: 6 -> 3\n");
    // PrefCInc instead records the three soft clauses the model falsifies, x3, x4 and -x1.
    EXPECT_EQ(a.core_vars, (IntVector{a.rvars[2], a.rvars[3], a.rvars[4]}));
  }
}

// Outputs and ends that give no model: ub, model and assumptions stay.
TEST(KvorRefinement, FailuresLeaveEverything) {
  struct Case {
    const char* what;
    std::string body;
    bool install;
  };
  // "hard clause false" falsifies x2 v x3, "variable missing" gives three values for four
  // variables, "zero entry" ends the list early, "malformed entry" holds 1-1, and "signal" kills
  // the script's own shell.
  const Case cases[] = {
      {"no model line", "echo 'c nothing'", true},
      {"non-zero exit", "echo 'c model: 1 1 -1 -1 0'; exit 3", true},
      {"signal", "echo 'c model: 1 1 -1 -1 0'; kill -9 $$", true},
      {"not on PATH", "", false},
      {"hard clause false", "echo 'c model: 1 -1 -1 -1 0'", true},
      {"variable missing", "echo 'c model: 1 1 -1 0'", true},
      {"zero entry", "echo 'c model: 1 1 0 -1 0'", true},
      {"malformed entry", "echo 'c model: 1 1 -1 1-1 0'", true},
      {"model split from a long line", "head -c 9999998 /dev/zero | tr '\\0' x; echo 'c model: 1 1 -1 -1 0'", true},
  };
  // In the last case, nearly ten million x characters come with no newline, so the model text does
  // not start its line.
  for (const Case& c : cases) {
    // Without a stand-in, PATH holds only the empty directory.
    StandIn kvor(c.body, c.install);
    // Replaces PATH entirely, so no kvor is found anywhere.
    if (!c.install) setenv("PATH", kvor.dir().c_str(), 1);
    RecordingScope scope;
    KvorFormula k;
    IntVector none;
    PrefC a(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts, none);
    a.ub = 6;
    // A known ub, solution and assumption list, so any change made by a failed run shows.
    a.solution = {0, 1, 1, 1, 1};
    const IntVector before = a.relax_assumptions;
    testing::internal::CaptureStdout();
    a.refine_upper_bound();
    // A failed run prints nothing, even at verb 1.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
    EXPECT_EQ(a.ub, 6) << c.what;
    EXPECT_EQ(a.solution, (IntVector{0, 1, 1, 1, 1})) << c.what;
    EXPECT_EQ(a.relax_assumptions, before) << c.what;
  }
}

// Entries wider than 32 bits keep their sign; a model line longer than any
// buffer and output far beyond a pipe's capacity after it are read whole.
TEST(KvorRefinement, WideEntriesLongLinesAndLongOutput) {
  struct Case {
    const char* what;
    std::string body;
  };
  // "wide" must still give x1 true from 4294967295, x3 false from -4294967296 and x4 true from a
  // value beyond 64 bits; "long line" puts over ten million spaces before the values; "long
  // output" adds two million bytes, with head bounded by timeout 20.
  const Case cases[] = {
      {"wide", "echo 'c model: 4294967295 1 -4294967296 99999999999999999999999 0'"},
      {"long line", "printf 'c model:'; head -c 10000001 /dev/zero | tr '\\0' ' '; echo ' 1 1 -1 1 0'"},
      {"long output", "echo 'c model: 1 1 -1 1 0'; timeout 20 head -c 2000000 /dev/zero"},
  };
  for (const Case& c : cases) {
    StandIn kvor(c.body);
    RecordingScope scope;
    KvorFormula k;
    k.f.opts.verb = 0;
    IntVector none;
    Pref a(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts, none);
    a.ub = 5;
    a.refine_upper_bound();
    EXPECT_EQ(a.ub, 2) << c.what;
    EXPECT_EQ(a.solution, (IntVector{0, 1, 1, -1, 1})) << c.what;
  }
}

// The file name is one argument, whatever it holds, and runs nothing else.
TEST(KvorRefinement, FileNameIsOneArgument) {
  StandIn kvor("echo 'c model: 1 1 -1 1 0'");
  const std::string marker = kvor.dir() + "/touched";
  // The name holds spaces, both quote kinds, a semicolon and $( ), so any shell reading it would
  // run touch and create marker.
  const std::string name = "a b 'c\" ;touch " + marker + "; $(touch " + marker + ")";
  RecordingScope scope;
  KvorFormula k;
  k.f.opts.input_files = {name};
  k.f.opts.verb = 0;
  IntVector none;
  Pref a(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts, none);
  a.ub = 5;
  a.refine_upper_bound();
  EXPECT_EQ(kvor.args(), (std::vector<std::string>{"-num", "1", "-wm", name}));
  // A missing marker means no shell ran the name's commands.
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
  EXPECT_EQ(a.ub, 2);
}

TEST(KvorRefinement, StandardInputMakesNoCall) {
  StandIn kvor("echo 'c model: 1 1 -1 1 0'");
  RecordingScope scope;
  KvorFormula k;
  // No input files means standard input, which kvor is not given, so it does not run and ub stays
  // 5.
  k.f.opts.input_files.clear();
  IntVector none;
  Pref a(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts, none);
  a.ub = 5;
  a.refine_upper_bound();
  EXPECT_FALSE(kvor.ran());
  EXPECT_EQ(a.ub, 5);
}

// Whole runs with the stand-in (whose model costs 2): the optimum 1.
TEST(KvorRefinement, WholeRunsReachTheOptimum) {
  // The script's model costs 2; the searches go on to the optimum 1, since x1 and -x1 cannot both
  // hold while x2, x3, x4 true satisfy the rest.
  StandIn kvor("echo 'c model: 1 1 -1 1 0'");
  for (const char* name : {"pref", "prefc", "prefci"}) {
    RecordingScope scope;
    KvorFormula k;
    k.f.opts.algorithm = name;
    // itot with calc_bounds from KvorFormula lets prefci be built.
    k.f.opts.card_enc = "itot";
    k.f.opts.verb = 0;
    std::unique_ptr<MSAlgo> a(init_oracle(k.f.hard, k.f.soft, k.f.weights, *k.f.ids, k.f.opts));
    StdoutCapture quiet;
    ASSERT_TRUE(a->solve());
    quiet.text();
    EXPECT_EQ(a->cost, 1) << name;
    EXPECT_EQ(brute_cost({{2, 3}}, {{1}, {2}, {3}, {4}, {-1}}, {1, 1, 1, 1, 1}, model_bits(a->solution, 4)), 1)
        << name;
  }
}

}  // namespace

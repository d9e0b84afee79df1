// The front end's hard/soft split, competition configuration, algorithm
// factory and result lines.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <typeinfo>

#include "algorithms/framework/ms_base.hh"
#include "algorithms/ms_binc.hh"
#include "algorithms/ms_bincd.hh"
#include "algorithms/ms_bincd2.hh"
#include "algorithms/ms_bins.hh"
#include "algorithms/ms_cgr.hh"
#include "algorithms/ms_cgri.hh"
#include "algorithms/ms_crolliti.hh"
#include "algorithms/ms_duzedu.hh"
#include "algorithms/ms_lssu.hh"
#include "algorithms/ms_lsus.hh"
#include "algorithms/ms_msu1.hh"
#include "algorithms/ms_msu3.hh"
#include "algorithms/ms_oll.hh"
#include "algorithms/ms_oll2.hh"
#include "algorithms/ms_olli.hh"
#include "algorithms/ms_ollik.hh"
#include "algorithms/ms_pref.hh"
#include "algorithms/ms_prefc.hh"
#include "algorithms/ms_prefc_inc.hh"
#include "algorithms/ms_prgbc.hh"
#include "algorithms/ms_prgbcd.hh"
#include "algorithms/ms_prgbcd2.hh"
#include "algorithms/ms_prgit.hh"
#include "frontend/solve.hh"
#include "spine_util.hh"
#include "support/fake_oracle.hh"

namespace {

// A test clause given as a weight and its literals.
struct WClause {
  LINT weight;
  IntVector lits;
};

// Builds a clause store whose top weight is `top`, with has_top set unless top is 1. Clauses get
// identifiers 1, 2, … in list order, so a two-clause list yields ids 1 and 2.
SimpleClauseSet make_store(LINT top, std::vector<WClause> cls) {
  SimpleClauseSet s;
  s.top = top;
  s.has_top = top != 1;
  LINT id = 0;
  for (auto& c : cls) s.clauses.push_back(ClauseData{++id, c.lits, c.weight});
  return s;
}

// A store read from a WCNF file whose format line gives the top weight.
SimpleClauseSet make_wcnf_store(LINT top, std::vector<WClause> cls) {
  // Forces has_top on even when top is 1. That is the case where every positive-weight clause is
  // hard, which make_store cannot express.
  SimpleClauseSet s = make_store(top, std::move(cls));
  s.has_top = true;
  return s;
}

// What the fixed algorithm reports, and what the front end handed to it.
struct Script {
  // Whether the fixed algorithm's solve() reports success.
  bool result = true;
  LINT cost = 0;
  // Copied into the algorithm when it is built, which sets how many variables the "v" line covers.
  ULINT nvars = 0;
  IntVector solution;
  ULINT sat_calls = 0, unsat_calls = 0;
  // seen by the builder
  int built = 0, deleted = 0;
  std::string algorithm, solver;
  // Sizes of the hard and soft sets the front end handed to the algorithm; empty soft clauses are
  // expected to be excluded.
  size_t nhard = 0, nsoft = 0;
  IntVector weights;
} script;

// An algorithm whose results come entirely from `script`. Variable and call counts are copied at
// construction, so statistics lines print the scripted values. solve() sets cost and solution and
// returns the scripted result.
class FixedAlgo : public MSAlgo {
 public:
  FixedAlgo(ClauseSet& h, ClauseSet& s, IntVector& w, IDManager& idm, Options& o) : MSAlgo(h, s, w, idm, o) {
    tag = " (fixed) ";
    nvars = script.nvars;
    sat_calls = script.sat_calls;
    unsat_calls = script.unsat_calls;
  }
  // Counting destruction lets tests confirm that the front end deletes the algorithm it built.
  ~FixedAlgo() override { ++script.deleted; }
  bool solve() override {
    cost = script.cost;
    solution = script.solution;
    return script.result;
  }
};

// Installed as algorithm_builder_override. It records the chosen algorithm and solver names, the
// set sizes and the weights exactly as the front end passed them, then builds a FixedAlgo.
MSAlgo* build_fixed(ClauseSet& h, ClauseSet& s, IntVector& w, IDManager& idm, Options& o) {
  ++script.built;
  script.algorithm = o.algorithm;
  script.solver = o.solver;
  script.nhard = h.size();
  script.nsoft = s.size();
  script.weights = w;
  return new FixedAlgo(h, s, w, idm, o);
}

// Resets the shared script and empty_cost before each test and installs the fixed builder.
// TearDown removes the override so that later tests use the real algorithm factory.
struct FrontEnd : ::testing::Test {
  void SetUp() override {
    empty_cost = 0;
    script = Script{};
    algorithm_builder_override = &build_fixed;
  }
  void TearDown() override {
    algorithm_builder_override = nullptr;
    empty_cost = 0;
  }
  // Runs the whole front end on the store and returns everything it printed to stdout.
  std::string run(SimpleClauseSet store, Options& opts) {
    IDManager idm(10);
    return capture_stdout([&] { solve(store, idm, opts); });
  }
};

}  // namespace

// In the "top 10" case, weight 10 equals the top, so that clause is hard; weight 3 is soft; the
// empty clause's weight 5 goes into empty_cost; weight 0 is dropped. When an empty clause is hard,
// the result is false with "s UNSATISFIABLE", and clauses after it are never processed.
TEST_F(FrontEnd, SplitsHardAndSoftClauses) {
  struct Case {
    const char* name;
    SimpleClauseSet in;
    bool ok;
    std::vector<IntVector> hard, soft;
    IntVector weights;
    LINT empty;
  };
  const LINT M = kMaxLINT;
  std::vector<Case> cases = {
      {"cnf", make_store(1, {{1, {1, 2}}, {1, {-1}}}), true, {}, {{1, 2}, {-1}}, {1, 1}, 0},
      {"wcnf top 1 is hard", make_wcnf_store(1, {{1, {1}}, {0, {2}}, {1, {-1, 3}}}), true, {{1}, {-1, 3}}, {}, {}, 0},
      {"wcnf top 1 empty clause", make_wcnf_store(1, {{1, {1}}, {1, {}}, {1, {2}}}), false, {{1}}, {}, {}, 0},
      {"top 1 drops weight 0", make_store(1, {{0, {1}}, {0, {}}, {1, {2}}}), true, {}, {{2}}, {1}, 0},
      {"top 0 drops weight 0", make_store(0, {{0, {1}}, {3, {2}}, {0, {}}}), true, {}, {{2}}, {3}, 0},
      {"no top weight", make_store(M, {{M, {1}}, {5, {2}}, {M - 6, {3}}}), true, {{1}}, {{2}, {3}}, {5, M - 6}, 0},
      {"top 10", make_store(10, {{10, {1, 2}}, {3, {-1}}, {5, {}}, {0, {4}}}), true, {{1, 2}}, {{-1}}, {3}, 5},
      {"only hard", make_store(7, {{7, {1}}, {7, {-1, 2}}}), true, {{1}, {-1, 2}}, {}, {}, 0},
      {"empty hard clause", make_store(10, {{3, {1}}, {10, {}}, {4, {2}}}), false, {}, {{1}}, {3}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset per case so the checked empty_cost comes only from this case's empty soft clauses.
    empty_cost = 0;
    ClauseSet hard, soft;
    IntVector weights;
    bool ok = true;
    std::string out = capture_stdout([&] { ok = process_clset(c.in, hard, soft, weights); });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(out, c.ok ? "" : "s UNSATISFIABLE\n");
    EXPECT_EQ(hard.clauses, c.hard);
    EXPECT_EQ(soft.clauses, c.soft);
    EXPECT_EQ(weights, c.weights);
    EXPECT_EQ(empty_cost, c.empty);
  }
}

// Soft weights, including those of empty soft clauses, must sum to less than kMaxLINT.
// (kMaxLINT-1)+1 reaches the maximum and aborts, while (kMaxLINT-2)+1 fits. 2^62+2^62 overflows
// whether the clauses are empty or not. A negative soft weight aborts with its own message.
TEST_F(FrontEnd, RejectsWeightsOutOfRange) {
  const LINT M = kMaxLINT, H = LINT{1} << 62;
  const char* overflow = "Sum of clause weights exceeds the 64-bit integer range";
  struct Case {
    const char* name;
    SimpleClauseSet in;
    const char* msg;
  };
  std::vector<Case> cases = {
      {"soft sum", make_store(M, {{H, {1}}, {H, {2}}}), overflow},
      {"top weight of the algorithms", make_store(M, {{M - 1, {1}}, {1, {2}}}), overflow},
      {"empty soft clauses", make_store(M, {{H, {}}, {H, {}}}), overflow},
      {"soft plus empty", make_store(M, {{H, {1}}, {H, {}}}), overflow},
      {"negative soft weight", make_store(10, {{-2, {1}}}), "Invalid clause weight: soft clause weights must be positive"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClauseSet hard, soft;
    IntVector weights;
    EXPECT_TOOL_ABORT(process_clset(c.in, hard, soft, weights), c.msg);
  }
  // The largest sum that still fits.
  ClauseSet hard, soft;
  IntVector weights;
  // The weights sum to kMaxLINT-1, the largest accepted total; one of them belongs to an empty
  // soft clause.
  SimpleClauseSet fits = make_store(M, {{M - 2, {1}}, {1, {}}});
  EXPECT_TRUE(process_clset(fits, hard, soft, weights));
}

namespace {

// The option fields the competition configurations write, compared as a whole by the defaulted ==.
struct Chosen {
  std::string algorithm, solver;
  bool calc_bounds, complete_bmo;
  int psave;
  bool squeeze, stratified;
  float strat_divty;
  int trim, verb;
  bool operator==(const Chosen&) const = default;
};

// Copies those fields out of Options so that a single comparison checks them all.
Chosen chosen(const Options& o) {
  return {o.algorithm, o.solver,     o.calc_bounds, o.complete_bmo, o.psave,
          o.squeeze,   o.stratified, o.strat_divty, o.trim,         o.verb};
}

// Options away from every value the configurations write.
Options odd_options() {
  // Every field starts away from the values the configurations write, so an unchanged value shows
  // the configuration left it alone.
  Options o;
  o.algorithm = "msu3";
  o.solver = "minisat";
  o.psave = 3;
  o.strat_divty = 7.5f;
  o.trim = 1;
  o.verb = 0;
  o.card_enc = "seqc";
  return o;
}

}  // namespace

// Soft weights that are not all 1 (even a single weight 3) select the weighted setting. Unit
// weights with hard clauses, or hard clauses only, select partial. Anything else selects plain,
// which keeps psave 3, trim 1 and divisor 7.5 from the input. card_enc is never touched.
TEST(Configuration, CompetitionChoiceFollowsTheFormulaShape) {
  struct Case {
    const char* name;
    bool has_hard;
    IntVector weights;
    Chosen expect;
  };
  const Chosen weighted{"duzedu", "glucose", true, true, 0, true, true, 2.0f, 5, 2};
  const Chosen partial{"duzedu", "glucose", true, false, 0, true, false, 7.5f, 5, 2};
  const Chosen plain{"duzedu", "iminisat", false, false, 3, false, false, 7.5f, 1, 2};
  const std::vector<Case> cases = {
      {"weights 1 1 2", false, {1, 1, 2}, weighted}, {"weights 2 2 with hard", true, {2, 2}, weighted},
      {"single weight 3", false, {3}, weighted},     {"unit weights with hard", true, {1, 1}, partial},
      {"hard only", true, {}, partial},              {"unit weights only", false, {1, 1, 1}, plain},
      {"no clause", false, {}, plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClauseSet hard, soft;
    if (c.has_hard) hard.create_unit_clause(1);
    // Soft clauses use variables from 2 upward, so they never share a variable with the hard unit
    // clause on variable 1.
    for (size_t i = 0; i < c.weights.size(); ++i) soft.create_unit_clause(static_cast<LINT>(i) + 2);
    IntVector w = c.weights;
    Options o = odd_options();
    choose_compet15_config(hard, soft, w, o);
    EXPECT_EQ(chosen(o), c.expect);
    EXPECT_EQ(o.card_enc, "seqc");
  }
}

// choose_compet_config always sets glucose-i, bounds and verbosity 2. The formula's shape picks
// the algorithm, encoding and merge settings: olli for weighted input, prgbcd2 whenever hard
// clauses exist with unit weights, and msu1 otherwise.
TEST(Configuration, OtherConfigurations) {
  struct Case {
    const char* name;
    bool has_hard;
    IntVector weights;
    const char *algorithm, *card_enc, *prog_merge;
    bool prog_geom, complete_bmo;
    int trim;
  };
  const std::vector<Case> cases = {
      {"weighted", true, {1, 2}, "olli", "tot", "min", false, true, 5},
      {"unweighted with hard", true, {1}, "prgbcd2", "kmtot", "next", true, false, 1},
      {"hard only", true, {}, "prgbcd2", "kmtot", "next", true, false, 1},
      {"unweighted soft only", false, {1, 1}, "msu1", "seqc", "min", false, false, 5},
      {"no clause", false, {}, "msu1", "seqc", "min", false, false, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClauseSet hard, soft;
    if (c.has_hard) hard.create_unit_clause(1);
    for (size_t i = 0; i < c.weights.size(); ++i) soft.create_unit_clause(static_cast<LINT>(i) + 2);
    IntVector w = c.weights;
    Options o = odd_options();
    choose_compet_config(hard, soft, w, o);
    EXPECT_EQ(o.algorithm, c.algorithm);
    EXPECT_EQ(o.solver, "glucose-i");
    EXPECT_TRUE(o.calc_bounds);
    EXPECT_EQ(o.verb, 2);
    EXPECT_EQ(o.card_enc, c.card_enc);
    EXPECT_EQ(o.prog_merge, c.prog_merge);
    EXPECT_EQ(o.prog_geom, c.prog_geom);
    EXPECT_EQ(o.complete_bmo, c.complete_bmo);
    EXPECT_EQ(o.trim, c.trim);
  }
  Options o = odd_options();
  // choose_duzedu_config is expected to write the same fields whatever the formula, so it takes no
  // clauses.
  choose_duzedu_config(o);
  EXPECT_EQ(chosen(o), (Chosen{"duzedu", "glucose-i", true, true, 3, false, false, 7.5f, 5, 2}));
}

namespace {

// Child side of the factory test: builds the named algorithm on an empty
// formula with the test oracle and exits with status 7 when it is an object
// of class `want` (8 otherwise).
[[noreturn]] void build_by_name(const char* n, std::type_index want) {
  FakeOracleScope scope;
  ClauseSet hard;
  ClauseSet soft;
  IntVector w;
  IDManager idm;
  Options o;
  o.algorithm = n;
  // "prefci" is built only with the options it needs.
  if (std::string(n) == "prefci") {
    o.calc_bounds = true;
    o.card_enc = "itot";
  }
  MSAlgo* a = init_oracle(hard, soft, w, idm, o);
  // typeid on the dereferenced pointer gives the dynamic class, so a base or sibling class of the
  // wanted one does not count.
  const bool right = a != nullptr && std::type_index(typeid(*a)) == want;
  std::fprintf(stderr, "%s %s\n", right ? "built" : "wrong class for", n);
  std::exit(right ? 7 : 8);
}

}  // namespace

// Every algorithm name builds its class; any other end (a crash, a fatal
// exit, no algorithm or another class) fails the name.
TEST(AlgorithmFactory, EveryListedNameIsKnown) {
  // Several names are aliases that must build the same class, for example "bc" and "binc" both
  // give BinC.
  const std::pair<const char*, std::type_index> names[] = {
      {"msu1", typeid(MSU1)},          {"msu3", typeid(MSU3)},          {"cgr", typeid(CGR)},
      {"cgri", typeid(CGRI)},          {"crolliti", typeid(MSUCRDUZEDU)}, {"binc", typeid(BinC)},
      {"bc", typeid(BinC)},            {"binc-d", typeid(BinCD)},       {"bcd", typeid(BinCD)},
      {"binc-d-2", typeid(BinCD2)},    {"bcd2", typeid(BinCD2)},        {"lssu", typeid(LSSU)},
      {"lsus", typeid(LSUS)},          {"bins", typeid(BinS)},          {"b", typeid(BinS)},
      {"pref", typeid(Pref)},          {"prefc", typeid(PrefC)},        {"prefci", typeid(PrefCInc)},
      {"prgit", typeid(PRGIt)},        {"prgbc", typeid(PRGBC)},        {"prgbcd", typeid(PRGBCD)},
      {"prgbcd2", typeid(PRGBCD2)},    {"msu-oll", typeid(MSUOLL)},     {"oll", typeid(MSUOLL)},
      {"msu-olli", typeid(MSUOLLI)},   {"olli", typeid(MSUOLLI)},       {"msu-ollik", typeid(MSUOLLIK)},
      {"ollik", typeid(MSUOLLIK)},     {"msu-olliti", typeid(MSUDUZEDU)}, {"duzedu", typeid(MSUDUZEDU)},
      {"olliti", typeid(MSUDUZEDU)},   {"msu-oll2", typeid(MSUOLL2)},   {"oll2", typeid(MSUOLL2)},
  };
  // Each name is built in its own child process, so a crash or fatal exit for one name fails only
  // that name.
  for (const auto& [n, type] : names) {
    SCOPED_TRACE(n);
    EXPECT_EXIT(
        {
          std::fflush(stdout);
          dup2(2, 1);
          build_by_name(n, type);
        },
        ::testing::ExitedWithCode(7), ::testing::MatchesRegex(literal_regex(std::string("built ") + n + "\n")));
  }
}

TEST_F(FrontEnd, UnknownAlgorithmNamesBuildNothing) {
  // Clears the override so that the real factory handles the names.
  algorithm_builder_override = nullptr;
  for (const char* n : {"DUZEDU", "duzedu ", "", "bin"}) {
    SCOPED_TRACE(n);
    ClauseSet hard, soft;
    IntVector w;
    IDManager idm;
    Options o;
    o.algorithm = n;
    // Starts non-null so that the nullptr check below shows init_oracle actually returned null.
    MSAlgo* a = reinterpret_cast<MSAlgo*>(1);
    std::string out = capture_stdout([&] { a = init_oracle(hard, soft, w, idm, o); });
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(out, "");
  }
  // The run itself gives no answer then: a failure, status 5, reported in
  // one line.
  Options o;
  o.algorithm = "nope";
  SimpleClauseSet store = make_store(1, {{1, {1}}});
  IDManager idm(10);
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        solve(store, idm, o);
      },
      ::testing::ExitedWithCode(5), ::testing::MatchesRegex(tool_abort_regex("unknown algorithm 'nope'")));
}

// The reported cost 3 plus the empty soft clause's weight 5 gives "o 8". Only variables 1 to
// nvars=5 are printed, and a value of 0 prints as negative (-4). The partial configuration chooses
// duzedu with glucose. The empty soft clause is not among the two soft clauses the algorithm
// receives.
TEST_F(FrontEnd, PrintsStatisticsOptimumCostAndModel) {
  script.cost = 3;
  script.nvars = 5;
  script.solution = {0, 1, -1, 1, 0, 1, 1, 1, -1};  // longer than the input
  script.sat_calls = 4;
  script.unsat_calls = 2;
  Options o;
  o.comp_mode = true;
  // Hard clause (4 5), two soft clauses of weight 1, an empty soft clause of weight 5.
  std::string out = run(make_store(10, {{5, {}}, {1, {1, 2}}, {1, {-3}}, {10, {4, 5}}}), o);
  EXPECT_EQ(out,
            "c (fixed) oracle calls: 4 SAT and 2 UNSAT\n"
            "s OPTIMUM FOUND\n"
            "o 8\n"
            "v 1 -2 3 -4 5\n");
  EXPECT_EQ(script.algorithm, "duzedu");
  EXPECT_EQ(script.solver, "glucose");
  EXPECT_EQ(script.nhard, 1u);
  EXPECT_EQ(script.nsoft, 2u);
  EXPECT_EQ(script.built, 1);
  EXPECT_EQ(script.deleted, 1);
}

// Once the weight-0 clause is dropped, only unit-weight soft clauses remain. That selects the
// plain configuration (iminisat) with no hard clauses.
TEST_F(FrontEnd, ZeroWeightClausesDoNotChangeTheConfiguration) {
  script.nvars = 2;
  script.solution = {0, 1, 1};
  Options o;
  o.comp_mode = true;
  // With the top weight 1, the weight-0 clause would otherwise be hard.
  std::string out = run(make_store(1, {{0, {-1, -2}}, {1, {1}}, {1, {2}}}), o);
  EXPECT_EQ(script.solver, "iminisat");
  EXPECT_EQ(script.nhard, 0u);
  EXPECT_EQ(script.weights, (IntVector{1, 1}));
  EXPECT_EQ(out, "c (fixed) oracle calls: 0 SAT and 0 UNSAT\ns OPTIMUM FOUND\no 0\nv 1 2\n");
}

// Verbosity 0 prints only the s and o lines; 1 adds the statistics line; 2 also adds the model
// line.
TEST_F(FrontEnd, VerbosityDecidesTheLines) {
  script.cost = 2;
  script.nvars = 2;
  script.solution = {0, -1, 1};
  const char* stats = "c (fixed) oracle calls: 0 SAT and 0 UNSAT\n";
  const std::string so = "s OPTIMUM FOUND\no 2\n";
  const std::vector<std::pair<int, std::string>> cases = {
      {0, so}, {1, stats + so}, {2, stats + so + "v -1 2\n"}};
  for (const auto& [verb, expect] : cases) {
    SCOPED_TRACE(verb);
    Options o;
    o.verb = verb;
    EXPECT_EQ(run(make_store(1, {{1, {1}}, {1, {2}}}), o), expect);
  }
}

// With no variables, the model line is a bare "v".
TEST_F(FrontEnd, FormulaWithoutVariablesPrintsBareModelLine) {
  Options o;
  o.comp_mode = true;
  EXPECT_EQ(run(make_store(1, {}), o), "c (fixed) oracle calls: 0 SAT and 0 UNSAT\ns OPTIMUM FOUND\no 0\nv\n");
}

// Contradictory hard clauses reach the algorithm, which reports failure; the front end prints
// UNSATISFIABLE and deletes the algorithm. An empty hard clause (weight 5 equals the top) is
// caught while splitting clauses, so no algorithm is built.
TEST_F(FrontEnd, UnsatisfiableHardClauses) {
  Options o;
  o.comp_mode = true;
  script.result = false;
  EXPECT_EQ(run(make_store(5, {{5, {1}}, {5, {-1}}, {1, {2}}}), o), "s UNSATISFIABLE\n");
  EXPECT_EQ(script.deleted, 1);
  // Resets the counters so that built is checked for the second run alone.
  script = Script{};
  EXPECT_EQ(run(make_store(5, {{1, {2}}, {5, {}}}), o), "s UNSATISFIABLE\n");
  EXPECT_EQ(script.built, 0);
}

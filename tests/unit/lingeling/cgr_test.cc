// Gate extraction and congruence closure: the extractors on small clause
// sets, gate simplification and matching, whole rounds through lglsimp, and
// random formulas and Tseitin-encoded circuits checked against brute force.
#include "diff_harness.hh"
#include "circuits.hh"
#include "core_util.hh"

namespace {

using solve_util::Clause;
using solve_util::Formula;
using namespace LingelingALA;
using circuits::tand;
using circuits::tite;
using circuits::txor;

// The state of a closure round around direct calls of the extractors and
// closure steps: dense mode, representative array, work queue, gate lists.
struct Round {
  LGL* lgl;
  CgrWork* cw;
  explicit Round(LGL* l, int64_t steps = (int64_t)1 << 40) : lgl(l) {
    lgl->simp++;
    lgl->cgrclsring = 1;
    cw = lgl->cgr = (CgrWork*)lglnew(lgl, sizeof(CgrWork));
    lglgc(lgl);
    lgldense(lgl);
    lgl->repr = (int*)lglnew(lgl, (size_t)lgl->nvars * sizeof(int));
    cw->elim = lgl->stats->cgr.esteps + steps;
    cw->clim = lgl->stats->cgr.csteps + 2 * steps;
    lglwrkinit(lgl, 1, 1);
    cw->gates = (Stk*)lglnew(lgl, (size_t)lgl->nvars * sizeof(Stk));
  }
  ~Round() {
    for (int idx = 0; idx < lgl->nvars; idx++) {
      lglrelstk(lgl, cw->gates + idx);
      lgl->avars[idx].passes &= ~PASSHASGATE;
    }
    lgldel(lgl, cw->gates, (size_t)lgl->nvars * sizeof(Stk));
    lgldel(lgl, cw->gtab, (size_t)cw->szgtab * sizeof(Gat));
    lglrelstk(lgl, &cw->units);
    lglwrkreset(lgl);
    lglsparse(lgl);
    lgldel(lgl, lgl->repr, (size_t)lgl->nvars * sizeof(int));
    lgl->repr = nullptr;
    lgldel(lgl, cw, sizeof(CgrWork));
    lgl->cgr = nullptr;
    lgl->cgrclsring = 0;
    lgl->simp--;
  }
  int repr(int ilit) { return lglcgrepr(lgl, ilit); }
};

// An instance over external variables 1..n (internal 2..n+1) holding f,
// given in external literals.
LGL* instance(int n, const Formula& f) {
  LGL* lgl = core_util::make_instance(n);
  for (const Clause& c : f) {
    Clause ic;
    for (int lit : c) ic.push_back(core_util::ilit(lit));
    core_util::add_clause(lgl, ic);
  }
  return lgl;
}

int I(int ext) { return core_util::ilit(ext); }

// AND gates: all binary clauses present or one missing (either input).
TEST(LglGates, AndGateNeedsEveryBinaryClause) {
  struct Case {
    Formula f;
    int ands;
  } cases[] = {
      {{{1, 2, 3}, {-1, -2}, {-1, -3}}, 1},
      {{{1, 2, 3}, {-1, -2}}, 0},
      {{{1, 2, 3}, {-1, -3}}, 0},
      {{{1, 2, 3, 4}, {-1, -2}, {-1, -3}, {-1, -4}}, 1},
      {{{1, 2, 3, 4}, {-1, -2}, {-1, -4}}, 0},
  };
  for (const Case& c : cases) {
    LGL* lgl = instance(4, c.f);
    {
      Round r(lgl);
      EXPECT_EQ(lglcgextractands(lgl, I(1)), 1);
      EXPECT_EQ(r.cw->extracted.ands, c.ands) << c.f.size() << " clauses";
      EXPECT_EQ(r.cw->extracted.gates, c.ands);
    }
    lglrelease(lgl);
  }
}

// XOR gates: a ternary one with one clause present only as a subsuming
// binary clause, and the arity bound for large ones.
TEST(LglGates, XorGatesWithSubsumingBinaryAndArityBound) {
  {
    LGL* lgl = instance(3, {{1, 2, 3}, {1, -2, -3}, {-1, 2, -3}, {-1, 3}});
    {
      Round r(lgl);
      EXPECT_EQ(lglcgextractxors(lgl, I(1)), 1);
      EXPECT_EQ(r.cw->extracted.xors, 1);
    }
    lglrelease(lgl);
  }
  // Four inputs: extracted with arity bound 4, not with 3.
  for (int bound : {4, 3}) {
    Formula f;
    for (int mask = 0; mask < 32; mask++) {
      if (__builtin_popcount((unsigned)mask) % 2) continue;
      Clause c;
      for (int j = 0; j < 5; j++) c.push_back(mask >> j & 1 ? -(j + 1) : j + 1);
      f.push_back(c);
    }
    LGL* lgl = instance(5, f);
    lglsetopt(lgl, "cgrmaxority", bound);
    {
      Round r(lgl);
      EXPECT_EQ(lglcgextractxors(lgl, I(1)), 1);
      EXPECT_EQ(r.cw->extracted.xors, bound == 4 ? 1 : 0) << "bound " << bound;
    }
    lglrelease(lgl);
  }
  // 21 inputs with the default bound 20: the clause is skipped at once,
  // without enumerating its sign patterns.
  {
    Formula f;
    Clause c;
    for (int v = 1; v <= 22; v++) c.push_back(v);
    f.push_back(c);
    LGL* lgl = instance(22, f);
    EXPECT_EQ(lglgetopt(lgl, "cgrmaxority"), 20);
    {
      Round r(lgl);
      int64_t before = lgl->stats->cgr.esteps;
      EXPECT_EQ(lglcgextractxors(lgl, I(1)), 1);
      EXPECT_EQ(r.cw->extracted.xors, 0);
      EXPECT_LT(lgl->stats->cgr.esteps - before, 10);
    }
    lglrelease(lgl);
  }
}

// ITE gates: extracted once from either sign of the output and again from
// the same clauses: the second gate is not made.
TEST(LglGates, SecondIteGateWithSameInputsIsNotMade) {
  Formula f;
  tite(f, 1, 2, 3, 4);
  LGL* lgl = instance(4, f);
  {
    Round r(lgl);
    EXPECT_EQ(lglcgextractites(lgl, I(1)), 1);
    EXPECT_EQ(r.cw->extracted.ites, 1);
    EXPECT_EQ(lglcgextractites(lgl, -I(1)), 1);
    EXPECT_EQ(lglcgextractites(lgl, I(1)), 1);
    EXPECT_EQ(r.cw->extracted.ites, 1);
    const Gat* g = r.cw->gtab;
    EXPECT_EQ(lglgtag(g), ITETAG);
    EXPECT_EQ(g->lhs, I(1));
    EXPECT_EQ(g->in.lits[0], I(2));
    EXPECT_EQ(g->in.lits[1], I(3));
    EXPECT_EQ(g->in.lits[2], I(4));
  }
  lglrelease(lgl);
}

// Units and equivalences seen in pairs of binary clauses, each behind its
// own option.
TEST(LglGates, UnitsAndEquivalencesFromBinaryClauses) {
  struct Case {
    Formula f;
    int units, eqs;
  } cases[] = {
      {{{1, 2}, {1, -2}, {3, 4}}, 1, 0},
      {{{1, 2}, {-1, -2}, {3, 4}}, 0, 1},
  };
  for (const Case& c : cases)
    for (const char* off : {"", "cgrextunits", "cgrexteq"}) {
      LGL* lgl = instance(4, c.f);
      if (*off) lglsetopt(lgl, off, 0);
      {
        Round r(lgl);
        EXPECT_EQ(lglcgextractands(lgl, I(1)), 1);
        bool units = std::string(off) != "cgrextunits", eqs = std::string(off) != "cgrexteq";
        EXPECT_EQ(r.cw->extracted.units, units ? c.units : 0) << off;
        EXPECT_EQ(r.cw->extracted.eqs, eqs ? c.eqs : 0) << off;
        if (units && c.units) {
          EXPECT_EQ(lglval(lgl, I(1)), 1);
        }
        if (eqs && c.eqs) {
          EXPECT_EQ(std::abs(r.repr(I(1))), std::abs(r.repr(I(2))));
        }
      }
      lglrelease(lgl);
    }
}

int stop_now(void*) { return 1; }

// Extraction stops at its step limit and on termination.
TEST(LglGates, ExtractionStopsAtLimitAndOnTermination) {
  Formula f;
  tand(f, 1, 2, 3);
  for (int mode = 0; mode < 3; mode++) {
    LGL* lgl = instance(3, f);
    if (mode == 2) lglseterm(lgl, stop_now, nullptr);
    {
      Round r(lgl, mode == 1 ? 1 : (int64_t)1 << 40);
      EXPECT_EQ(lglcgextractidx(lgl, I(1)), mode == 0 ? 1 : 0) << "mode " << mode;
      if (mode == 1) {
        EXPECT_EQ(lglcgextractidx(lgl, I(1)), 0);
      }
      EXPECT_EQ(r.cw->extracted.ands, mode == 0 ? 1 : 0) << "mode " << mode;
    }
    lglrelease(lgl);
  }
}

// Simplification of single gates over representatives: an AND gate with a
// true input, an ITE with equal then and else, an ITE with a true condition.
TEST(LglClosure, GatesSimplifyOverRepresentatives) {
  {
    LGL* lgl = instance(4, {{1, 2, 3}, {-1, -2}, {-1, -3}, {2, 4}});
    {
      Round r(lgl);
      ASSERT_EQ(lglnewbingate(lgl, ANDTAG, I(1), I(2), I(3)), 1);
      lgl->repr[I(2)] = 1;  // input 2 is true: the output is false
      EXPECT_EQ(lglsimpgate(lgl, r.cw->gtab), 1);
      EXPECT_EQ(r.repr(I(1)), -1);
      EXPECT_EQ(r.cw->gtab->lhs, 0);
    }
    lglrelease(lgl);
  }
  {
    Formula f;
    tite(f, 1, 2, 3, 4);
    LGL* lgl = instance(4, f);
    {
      Round r(lgl);
      ASSERT_EQ(lglcgextractites(lgl, I(1)), 1);
      ASSERT_EQ(r.cw->extracted.ites, 1);
      lglcgmerge(lgl, I(3), I(4));
      EXPECT_EQ(lglsimpgate(lgl, r.cw->gtab), 1);
      EXPECT_EQ(r.repr(I(1)), r.repr(I(3)));
    }
    lglrelease(lgl);
  }
}

// Matching through lglcgrlit: AND gates over the same inputs in another
// order, XOR gates whose signs differ in parity.
TEST(LglClosure, MatchedGatesGetEquivalentOutputs) {
  struct Case {
    int tag, a1, b1, a2, b2, sign;
  } cases[] = {
      {ANDTAG, 3, 4, 4, 3, 1},
      {ANDTAG, 3, -4, -4, 3, 1},
      {ANDTAG, 3, 4, 3, -4, 0},
      {XORTAG, 3, 4, 4, 3, 1},
      {XORTAG, 3, 4, -3, 4, -1},
      {XORTAG, -3, -4, 4, 3, 1},
  };
  for (const Case& c : cases) {
    LGL* lgl = instance(4, {{1, 2, 3, 4}});
    {
      Round r(lgl);
      lglnewbingate(lgl, c.tag, I(1), I(c.a1), I(c.b1));
      lglnewbingate(lgl, c.tag, I(2), I(c.a2), I(c.b2));
      EXPECT_EQ(lglcgrlit(lgl, I(3)), 1);
      int r1 = r.repr(I(1)), r2 = r.repr(I(2));
      if (c.sign) EXPECT_EQ(r1, c.sign * r2) << c.tag << " " << c.a2 << " " << c.b2;
      else EXPECT_NE(std::abs(r1), std::abs(r2));
      EXPECT_EQ(r.cw->matched.all, c.sign ? 1 : 0);
    }
    lglrelease(lgl);
  }
}

// ITE gates over the same condition, or its negation, with equal or
// negated branches.
TEST(LglClosure, MatchedIteGatesGetEquivalentOrOppositeOutputs) {
  struct Case {
    int c1, t1, e1, c2, t2, e2, sign;
  } cases[] = {
      {3, 4, 5, 3, 4, 5, 1},    {3, 4, 5, 3, -4, -5, -1}, {3, 4, 5, -3, 5, 4, 1},
      {3, 4, 5, -3, -5, -4, -1}, {3, 4, 5, -3, 4, 5, 0},  {3, 4, 5, 3, 4, -5, 0},
  };
  for (const Case& c : cases) {
    LGL* lgl = instance(5, {{1, 2, 3, 4, 5}});
    {
      Round r(lgl);
      int gates[2][4] = {{1, c.c1, c.t1, c.e1}, {2, c.c2, c.t2, c.e2}};
      for (auto& g : gates) {
        Gat* gate = lglnewgate(lgl, ITETAG, I(g[0]), 2);
        for (int j = 0; j < 3; j++) gate->in.lits[j] = I(g[j + 1]);
        for (int j = 1; j <= 3; j++) lglcgreg(lgl, I(g[j]), r.cw->ngates - 1);
      }
      EXPECT_EQ(lglcgrlit(lgl, I(3)), 1);
      int r1 = r.repr(I(1)), r2 = r.repr(I(2));
      if (c.sign) EXPECT_EQ(r1, c.sign * r2) << c.c2 << " " << c.t2 << " " << c.e2;
      else EXPECT_NE(std::abs(r1), std::abs(r2));
    }
    lglrelease(lgl);
  }
}

// Only congruence closure among the passes.
LGL* cgr_only() {
  LGL* lgl = lglinit();
  lglsetopt(lgl, "plain", 1);
  lglsetopt(lgl, "cgrclsr", 1);
  return lgl;
}

// Whole rounds: representatives after lglsimp. Variable 1 stays out of the
// merges (lglrepr treats a chain end of absolute value 1 as a constant).
TEST(LglClosure, RoundsMergeOutputsThroughLglsimp) {
  {  // two AND gates over the same inputs in another order
    Formula f;
    tand(f, 2, 4, 5);
    f.push_back({3, -5, -4});
    f.push_back({-3, 5});
    f.push_back({-3, 4});
    f.push_back({1, 2, 3, 6});
    LGL* lgl = cgr_only();
    for (const Clause& c : f) solve_util::add(lgl, c);
    EXPECT_NE(lglsimp(lgl, 1), 20);
    EXPECT_EQ(lglrepr(lgl, 2), lglrepr(lgl, 3));
    EXPECT_GE(lgl->stats->cgr.matched.ands, 1);
    lglrelease(lgl);
  }
  {  // ITE whose then and else are equivalent
    Formula f;
    tite(f, 2, 3, 4, 5);
    f.push_back({4, -5});
    f.push_back({-4, 5});
    f.push_back({1, 2, 6, 3});
    LGL* lgl = cgr_only();
    for (const Clause& c : f) solve_util::add(lgl, c);
    EXPECT_NE(lglsimp(lgl, 1), 20);
    EXPECT_EQ(lglrepr(lgl, 2), lglrepr(lgl, 4));
    EXPECT_EQ(lglrepr(lgl, 4), lglrepr(lgl, 5));
    lglrelease(lgl);
  }
  {  // two XOR gates whose input signs differ in parity
    Formula f;
    txor(f, 2, 4, 5);
    txor(f, 3, 4, -5);
    f.push_back({1, 2, 3, 6});
    LGL* lgl = cgr_only();
    for (const Clause& c : f) solve_util::add(lgl, c);
    EXPECT_NE(lglsimp(lgl, 1), 20);
    EXPECT_EQ(lglrepr(lgl, 2), -lglrepr(lgl, 3));
    lglrelease(lgl);
  }
  {  // an AND gate whose input is true through an extracted unit
    Formula f = {{2, 4, 5}, {-2, -4}, {-2, -5}, {4, 6}, {4, -6}, {1, 2, 5, 6}};
    LGL* lgl = cgr_only();
    for (const Clause& c : f) solve_util::add(lgl, c);
    EXPECT_NE(lglsimp(lgl, 1), 20);
    EXPECT_EQ(lglfixed(lgl, 4), 1);
    EXPECT_EQ(lglfixed(lgl, 2), -1);
    lglrelease(lgl);
  }
  {  // contradicting merge: equal AND gates whose outputs must differ
    Formula f;
    tand(f, 2, 4, 5);
    tand(f, 3, 5, 4);
    f.push_back({2, 3});
    f.push_back({-2, -3});
    f.push_back({1, 4, 5, 6});
    LGL* lgl = cgr_only();
    for (const Clause& c : f) solve_util::add(lgl, c);
    EXPECT_EQ(lglsimp(lgl, 1), 20);
    lglrelease(lgl);
  }
}

// The lowercase spellings of the options and of the gate kinds in the
// messages of a round at verbosity 2. Each XOR constraint is read from every
// variable with two positive partners, and the XOR and AND clauses also form
// ITE gates (for example 4 = ITE(5, 2, 6)), hence the counts.
TEST(LglClosure, OptionNamesAndMessages) {
  Formula f;
  tand(f, 2, 4, 5);
  tand(f, 3, 5, 4);
  txor(f, 6, 4, 5);
  tite(f, 7, 4, 5, 8);
  f.push_back({1, 2, 3, 6, 7});
  LGL* lgl = instance(8, f);
  for (const char* name : {"cgrextand", "cgrextxor", "cgrmaxority"})
    EXPECT_TRUE(lglhasopt(lgl, name)) << name;
  lgl_util::Output out;
  lglsetout(lgl, out.file());
  lglsetopt(lgl, "verbose", 2);
  EXPECT_EQ(lglcgrclsr(lgl), 1);
  std::string text = out.take();
  for (const char* line :
       {"c [extract-1] extracted 11 gates for 6 variables 75%",
        "c [extract-1] 2 and gates 18% of all extracted gates",
        "c [extract-1] 3 xor gates 27% of all extracted gates",
        "c [extract-1] 6 ite gates 55% of all extracted gates", "c [closure-1] matched 1 gates",
        "c [closure-1] matched 1 and gates 100%", "c [cgrclsr-1] removed 1 variables"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  lglrelease(lgl);
}

// Counters of one round on fixed circuits (any change of extraction or
// closure shows here).
TEST(LglClosure, RoundStatisticsOnFixedCircuits) {
  struct Row {
    unsigned seed;
    int maxvars;
    std::vector<int64_t> expected;  // gates, ands, xors, ites, eqs, units, matched,
                                    // simplified, esteps, csteps, free variables after
  };
  const Row rows[] = {
      {1, 14, {14, 2, 11, 1, 0, 0, 1, 0, 2710, 172, 13}},
      {2, 30, {97, 19, 30, 48, 1, 0, 10, 43, 1937, 2801, 10}},
      {3, 60, {148, 13, 65, 70, 0, 0, 10, 56, 5759, 2554, 49}},
  };
  for (const Row& row : rows) {
    std::mt19937 rng(row.seed);
    int n;
    Formula f = circuits::random_circuit(rng, row.maxvars, &n);
    LGL* lgl = instance(n, f);
    lglcgrclsr(lgl);
    const Stats* s = lgl->stats;
    std::vector<int64_t> got = {s->cgr.extracted.all, s->cgr.extracted.ands,
                                s->cgr.extracted.xors, s->cgr.extracted.ites,
                                s->cgr.eqs,           s->cgr.units,
                                s->cgr.matched.all,   s->cgr.simplified.all,
                                s->cgr.esteps,        s->cgr.csteps,
                                lglnvars(lgl)};
    std::string text;
    for (int64_t v : got) text += std::to_string(v) + ", ";
    EXPECT_EQ(got, row.expected) << "seed " << row.seed << ": " << text;
    lglrelease(lgl);
  }
}

// A round stopped early (termination after the extraction) keeps the
// closure-done marks; the next round schedules only the other variables.
int stop_after(void* state) {
  int* polls = (int*)state;
  return --*polls < 0;
}

TEST(LglClosure, StoppedRoundKeepsClosureDoneMarks) {
  std::mt19937 rng(5);
  Formula f;
  const int n = 40;
  for (int o = 21; o <= n; o++) tand(f, o, 1 + (int)(rng() % 20), -(1 + (int)(rng() % 20)));
  for (int i = 0; i < 10; i++) f.push_back(solve_util::random_clause(rng, 20, 3));
  auto make = [&](int* polls) {
    LGL* lgl = instance(n, f);
    lglseterm(lgl, stop_after, polls);
    lglsetopt(lgl, "termint", 0);
    lgl->limits->term = 0;
    return lgl;
  };
  // Count the termination polls of a full round, then stop another instance
  // four polls before the end of its closure.
  int count = 1 << 30;
  LGL* probe = make(&count);
  lglcgrclsr(probe);
  ASSERT_FALSE(probe->mt);
  lglrelease(probe);
  int polls = (1 << 30) - count - 4;
  ASSERT_GT(polls, 0);
  LGL* lgl = make(&polls);
  lglcgrclsr(lgl);
  ASSERT_FALSE(lgl->mt);
  int marked = 0, unmarked = 0;
  for (int idx = 2; idx < lgl->nvars; idx++)
    if (lgl->avars[idx].type == FREEVAR && !lglval(lgl, idx))
      (lgl->avars[idx].passes & PASSCGR) ? marked++ : unmarked++;
  EXPECT_GT(marked, 0);
  EXPECT_GT(unmarked, 0);
  polls = 1 << 30;
  lgl->cbs->term.done = 0;
  lgl_util::Output out;
  lglsetout(lgl, out.file());
  lglsetopt(lgl, "verbose", 1);
  lglcgrclsr(lgl);
  std::string text = out.take();
  EXPECT_NE(text.find("[cgrclsr-2] " + std::to_string(unmarked) + " schedulable variables"),
            std::string::npos)
      << text;
  lglrelease(lgl);
}

struct Totals {
  int64_t matched = 0, ites = 0, xors = 0, ands = 0;
};

// One circuit: simplification rounds, then calls under assumptions over the
// frozen variables with more clauses over them in between.
void run_circuit(const diff_harness::OptionList& options, bool plain, std::mt19937& rng,
                 const std::string& where, Totals* totals) {
  int n;
  Formula f = circuits::random_circuit(rng, 9 + (int)(rng() % 6), &n);
  LGL* lgl = lglinit();
  if (plain) lglsetopt(lgl, "plain", 1);
  for (const auto& [name, value] : options) lglsetopt(lgl, name.c_str(), value);
  lglsetopt(lgl, "seed", (int)(rng() % 1000));
  for (const Clause& c : f) solve_util::add(lgl, c);
  std::vector<int> frozen;
  for (int v = 1; v <= n; v++)
    if (rng() % 3 == 0) frozen.push_back(v), lglfreeze(lgl, v);
  int res = lglsimp(lgl, 1 + (int)(rng() % 2));
  bool sat = solve_util::brute_sat(f, n);
  if (res) {
    EXPECT_EQ(res, sat ? 10 : 20) << where;
  }
  auto assumptions = [&] {
    std::vector<int> a;
    for (int v : frozen)
      if (rng() % 2) a.push_back(rng() % 2 ? v : -v);
    return a;
  };
  solve_util::solve_and_check(lgl, f, n, assumptions(), where + " first call");
  if (!frozen.empty()) {
    Clause c;
    for (int j = 0; j < 2; j++) {
      int v = frozen[rng() % frozen.size()];
      c.push_back(rng() % 2 ? v : -v);
    }
    solve_util::add(lgl, c);
    f.push_back(c);
  }
  solve_util::solve_and_check(lgl, f, n, assumptions(), where + " second call");
  totals->matched += lgl->stats->cgr.matched.all;
  totals->ites += lgl->stats->cgr.extracted.ites;
  totals->xors += lgl->stats->cgr.extracted.xors;
  totals->ands += lgl->stats->cgr.extracted.ands;
  lglrelease(lgl);
}

TEST(LglClosure, CircuitsAgreeWithBruteForce) {
  std::mt19937 rng(53);
  Totals only, all;
  const int instances = sweep::size(150, 1500);
  for (int i = 0; i < instances && !::testing::Test::HasFailure(); i++) {
    std::string where = "circuit " + std::to_string(i);
    run_circuit({{"cgrclsr", 1}}, true, rng, where + " closure only", &only);
    run_circuit({}, false, rng, where + " defaults", &all);
  }
  EXPECT_GT(only.matched, 0);
  EXPECT_GT(only.ites, 0);
  EXPECT_GT(only.xors, 0);
  EXPECT_GT(only.ands, 0);
  EXPECT_GT(all.matched, 0);
}

TEST(LglHarness, CongruenceClosureAgreesWithBruteForce) {
  diff_harness::check_passes({{"cgrclsr", 1}}, sweep::size(60, 600), 53);
}

TEST(LglHarness, CongruenceClosureWithEachExtractionOff) {
  for (const char* off : {"cgrexteq", "cgrextand", "cgrextunits", "cgrextite", "cgrextxor"}) {
    SCOPED_TRACE(off);
    diff_harness::check_passes({{"cgrclsr", 1}, {off, 0}}, sweep::size(25, 250), 54);
    std::mt19937 rng(55);
    Totals t;
    for (int i = 0; i < sweep::size(40, 400) && !::testing::Test::HasFailure(); i++)
      run_circuit({{"cgrclsr", 1}, {off, 0}}, true, rng, "circuit " + std::to_string(i), &t);
  }
  diff_harness::check_passes({{"cgrclsr", 1}, {"cgrmaxority", 2}}, sweep::size(25, 250), 56);
}

}  // namespace

// Basic probing (failed and lifted units, the schedule, rounds, marks and
// budget) and transitive reduction, called directly on small formulas and
// checked against brute force on random ones.
#include "binpass_util.hh"

namespace {

using namespace binpass_util;

constexpr int a = 2, b = 3, c = 4;

bool has_binary(LGL* lgl, int x, int y) {
  for (const Clause& cl : clauses_of(lgl, false))
    if (cl.size() == 2 && ((cl[0] == x && cl[1] == y) || (cl[0] == y && cl[1] == x))) return true;
  return false;
}

TEST(TransitiveReduction, Fixtures) {
  struct Case {
    const char* name;
    Formula f;
    int removed, failed;
    Clause gone;  // a binary clause no longer present (empty: none)
    int unit;     // a literal fixed afterwards (0: none)
  };
  const Case cases[] = {
      {"transitive", {{-a, b}, {-b, c}, {-a, c}}, 1, 0, {-a, c}, 0},
      {"duplicate", {{-a, b}, {-a, b}, {-b, c}}, 1, 0, {}, 0},
      {"failed", {{-a, b}, {-a, -b}}, 0, 1, {}, -a},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Inst r(3, k.f);
    EXPECT_EQ(lgltrd(r.lgl), 1);
    EXPECT_EQ(r.lgl->stats->trd.removed, k.removed);
    EXPECT_EQ(r.lgl->stats->trd.failed, k.failed);
    if (!k.gone.empty()) {
      EXPECT_FALSE(has_binary(r.lgl, k.gone[0], k.gone[1]));
      EXPECT_TRUE(has_binary(r.lgl, -a, b));
      EXPECT_TRUE(has_binary(r.lgl, -b, c));
    }
    if (k.unit) {
      EXPECT_EQ(made_fixed(r.lgl, k.unit), 1);
    }
    EXPECT_EQ(r.lgl->stats->irr.clauses.cur, (int)clauses_of(r.lgl, false).size() -
                                                 (int)(lglcntstk(&r.lgl->trail)));
    expect_clean(r.lgl);
  }
}

TEST(TransitiveReduction, EquivalentLiteralsKeepTheirClauses) {
  // a -> b, b -> c, c -> b: the clause (-a | b) is reached only through itself.
  Inst r(3, {{-a, b}, {-b, c}, {-c, b}});
  EXPECT_EQ(lgltrd(r.lgl), 1);
  EXPECT_EQ(r.lgl->stats->trd.removed, 0);
  EXPECT_EQ(clauses_of(r.lgl, false).size(), 3u);
}

TEST(BasicProbing, FailedAndLiftedUnits) {
  {
    Inst r(3, {{-a, b}, {-a, -b}, {b, c}});
    lglbasicprobelit(r.lgl, a);
    EXPECT_EQ(made_fixed(r.lgl, -a), 1);
    EXPECT_EQ(r.lgl->stats->prb.failed, 1);
    EXPECT_EQ(r.lgl->stats->prb.lifted, 0);
    expect_clean(r.lgl);
  }
  {
    Inst r(3, {{-a, c}, {a, c}, {b, -c}});
    lglbasicprobelit(r.lgl, a);
    EXPECT_EQ(made_fixed(r.lgl, c), 1);
    EXPECT_EQ(made_fixed(r.lgl, b), 1);  // c implies b: lifted too
    EXPECT_EQ(r.lgl->stats->prb.lifted, 2);
    EXPECT_EQ(r.lgl->stats->prb.failed, 0);
    EXPECT_EQ(r.lgl->stats->prb.probed, 2);
  }
  {
    // Through the pass (both literals of a and c pass the roots test with
    // mode 2 only), and through the statistics lines.
    Inst r(3, {{-a, b}, {-a, -b}, {-c, b}, {c, b}});
    lglsetopt(r.lgl, "prbasic", 2);
    EXPECT_EQ(lglbasicprobe(r.lgl), 1);
    EXPECT_EQ(made_fixed(r.lgl, -a), 1);
    EXPECT_EQ(made_fixed(r.lgl, b), 1);
    EXPECT_EQ(r.lgl->stats->prb.failed + r.lgl->stats->prb.lifted, 2);
    expect_clean(r.lgl);
    lglstats(r.lgl);
    std::string text = r.out.take();
    EXPECT_NE(text.find("prbs: 1 basic"), std::string::npos) << text;
  }
}

TEST(BasicProbing, DominatorOfAConflict) {
  // a -> b -> c, a -> b -> -c via a ternary clause: the dominator is b.
  Inst r(4, {{-a, b}, {-b, c}, {-b, -c, 5}, {-b, -5, -c}});
  lgliassume(r.lgl, a);
  EXPECT_EQ(lglbcp(r.lgl), 0);
  EXPECT_EQ(lglprbana(r.lgl), b);
  lglbacktrack(r.lgl, 0);
  EXPECT_TRUE(lglmtstk(&r.lgl->seen));
}

TEST(BasicProbing, RootsTest) {
  Inst r(4, {{a, b}, {-a, c}, {-b, c, 5}});
  EXPECT_EQ(lglhasbins(r.lgl, a), 1);
  EXPECT_EQ(lglhasbins(r.lgl, -a), 1);
  EXPECT_EQ(lglhasbins(r.lgl, -b), 0);  // two unassigned literals besides -b
  lgliassume(r.lgl, -5);
  EXPECT_EQ(lglbcp(r.lgl), 1);
  EXPECT_EQ(lglhasbins(r.lgl, -b), 1);  // c unassigned, 5 false
  lglbacktrack(r.lgl, 0);
}

// The schedule messages of one run with the given mode.
std::string schedule_lines(int mode, const Formula& f) {
  Inst r(4, f, 2);
  lglsetopt(r.lgl, "prbasic", mode);
  lglbasicprobe(r.lgl);
  std::string res;
  for (const std::string& line : lines_of(r.out.take()))
    if (line.find("scheduled") != std::string::npos || line.find("round limit") != std::string::npos ||
        line.find("fully completed") != std::string::npos)
      res += line + "\n";
  return res;
}

TEST(BasicProbing, ScheduleAndRounds) {
  // a and b occur in both phases in binary clauses: mode 1 skips them.
  Formula f = {{a, b}, {-a, -b}, {a, c}, {-b, 5}};
  EXPECT_EQ(schedule_lines(1, f),
            "c [basicprobe-1-0] scheduled all 2 potential probes\n"
            "c [basicprobe-1-0] fully completed probing\n");
  EXPECT_EQ(schedule_lines(2, f),
            "c [basicprobe-1-0] scheduled all 4 potential probes\n"
            "c [basicprobe-1-0] fully completed probing\n");
  // A failed literal makes a second round; with round limit 1 its message
  // follows the second complete round.
  Formula g = {{-a, b}, {-a, -b}, {c, 5}};
  Inst r(4, g, 2);
  lglsetopt(r.lgl, "prbasic", 2);
  lglsetopt(r.lgl, "prbasicroundlim", 1);
  lglbasicprobe(r.lgl);
  std::string text = r.out.take();
  EXPECT_NE(text.find("[basicprobe-1-0] 4 sched"), std::string::npos) << text;
  EXPECT_NE(text.find("[basicprobe-1-1] scheduled all 3 potential probes"), std::string::npos)
      << text;
  EXPECT_NE(text.find("[basicprobe-1-1] round limit 1 hit"), std::string::npos) << text;
  EXPECT_EQ(text.find("[basicprobe-1-2]"), std::string::npos) << text;
}

// A round that found hyper-binary resolvents is followed by a decomposition
// before the next round; one without them is not.
TEST(BasicProbing, DecompositionAfterNewResolvents) {
  constexpr int d = 5;
  for (int lhbr = 0; lhbr <= 1; lhbr++) {
    Inst r(4, {{-a, b}, {-a, c}, {-b, -c, d}, {a, d}});
    lglsetopt(r.lgl, "lhbr", lhbr);
    lglsetopt(r.lgl, "prbasic", 2);
    EXPECT_EQ(lglbasicprobe(r.lgl), 1);
    EXPECT_EQ(r.lgl->stats->hbr.count > 0, lhbr == 1);
    EXPECT_EQ(r.lgl->stats->dcps.count, r.lgl->stats->hbr.count > 0 ? 1 : 0) << lhbr;
    expect_clean(r.lgl);
  }
}

// A budget below the floor of half the irredundant literals is floored, and
// the message keeps its historical spelling "litearls".
TEST(BasicProbing, FlooredLimitMessage) {
  Inst r(4, {{-a, b}, {-a, c}, {b, c, 5}}, 1);
  lglsetopt(r.lgl, "prbasicmineff", 0);
  lglsetopt(r.lgl, "prbasicreleff", 0);
  EXPECT_EQ(lglbasicprobe(r.lgl), 1);
  std::string text = r.out.take();
  EXPECT_NE(text.find("c [basicprobe-1] limit 3 based on 7 irredundant litearls\n"), std::string::npos)
      << text;
}

TEST(BasicProbing, MarksPersistUntilACycleCompletes) {
  Formula f;
  for (int v = 2; v < 12; v++) f.push_back({v, v + 1});
  Inst r(11, f, 2);
  lglsetopt(r.lgl, "prbasic", 2);
  lglsetopt(r.lgl, "prbasicreleff", 0);
  lglsetopt(r.lgl, "prbasicmineff", 6);
  auto marked = [&] {
    int n = 0;
    for (int v = 2; v < r.lgl->nvars; v++) n += (r.lgl->avars[v].passes & PASSPRB) != 0;
    return n;
  };
  lglbasicprobe(r.lgl);
  int first = marked();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 11);
  std::string text = r.out.take();
  EXPECT_NE(text.find("probes remain"), std::string::npos) << text;
  lglsetopt(r.lgl, "prbasicmineff", 1000000);
  lglbasicprobe(r.lgl);
  text = r.out.take();
  EXPECT_NE(text.find("[basicprobe-2-0] scheduled " + std::to_string(11 - first) + " probes"),
            std::string::npos)
      << text;
  EXPECT_EQ(marked(), 0);
}

// Random formulas: the irredundant clauses and units after the pass have the
// same models as before, redundant clauses stay implied, the instance is clean.
void random_equivalence(int (*pass)(LGL*), const char* name, bool tiny) {
  std::mt19937 rng(std::hash<std::string>()(name) % 1000 + tiny);
  for (int lhbr = 0; lhbr <= 1; lhbr++)
    for (int round = 0; round < rounds(60); round++) {
      int n = 6 + (int)(rng() % 7);
      LGL* lgl = make_instance(n);
      lglsetopt(lgl, "lhbr", lhbr);
      lglsetopt(lgl, "prbasic", 1 + (int)(rng() % 2));
      if (tiny)
        for (const char* o : {"trdmineff", "trdreleff", "prbasicmineff", "prbasicreleff",
                              "lftmineff", "lftreleff"})
          lglsetopt(lgl, o, (int)(rng() % 3));
      Formula f = add_random_formula(lgl, rng, n, 2 + (int)(rng() % (3 * n)));
      std::vector<uint32_t> before = models(f, n);
      int res = lgl->mt ? 0 : pass(lgl);
      SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
      if (!res) {
        EXPECT_TRUE(before.empty());
      } else {
        EXPECT_EQ(models(clauses_of(lgl, false), n), before);
        for (const Clause& cl : clauses_of(lgl, true)) EXPECT_TRUE(implied(f, n, cl));
        expect_clean(lgl);
      }
      lglrelease(lgl);
    }
}

TEST(BasicProbing, RandomFormulasKeepTheirModels) {
  random_equivalence(lglbasicprobe, "probe", false);
  random_equivalence(lglbasicprobe, "probe", true);
}

TEST(TransitiveReduction, RandomFormulasKeepTheirModels) {
  random_equivalence(lgltrd, "transred", false);
  random_equivalence(lgltrd, "transred", true);
}

}  // namespace

namespace {

TEST(Lifting, UnitWhicheverSecondLevelProbe) {
  const int xv = 2, yv = 3, av = 4;
  for (unsigned seed = 1; seed <= 12; seed++) {
    Inst r(3, {{-xv, -yv, av}, {-xv, yv, av}, {xv, av}});
    r.lgl->rngz = seed;
    r.lgl->rngw = 7 * seed + 1;
    EXPECT_EQ(lgllift(r.lgl), 1);
    EXPECT_EQ(made_fixed(r.lgl, av), 1) << "seed " << seed;
    EXPECT_GE(r.lgl->stats->lift.units, 1);
    expect_clean(r.lgl);
  }
}

// y and o follow each other in both outer phases of x: lifting merges them
// (lglrepr shows it) and the renumbering drops the merged variable.
TEST(Lifting, EquivalenceOfBothPhasesIsMerged) {
  const int xv = 2, yv = 3, ov = 4;
  int merged = 0;
  for (unsigned seed = 1; seed <= 12; seed++) {
    Inst r(4, {{-yv, ov}, {yv, -ov}, {xv, yv, 5}});
    r.lgl->rngz = seed;
    r.lgl->rngw = 5 * seed + 3;
    EXPECT_EQ(lgllift(r.lgl), 1);
    if (!r.lgl->stats->lift.eqs) continue;
    merged++;
    EXPECT_EQ(std::abs(lglrepr(r.lgl, yv - 1)) + std::abs(lglrepr(r.lgl, ov - 1)), 2 * (yv - 1))
        << seed;
    EXPECT_EQ(lglnvars(r.lgl), 3);
    expect_clean(r.lgl);
  }
  EXPECT_GT(merged, 0);
}

TEST(Lifting, InnerConflictAddsABinaryClause) {
  // Under x the probe y conflicts (y forces a and -a), so (-x | -y) is added;
  // with a as second-level probe both branches imply -y instead.
  const int xv = 2, yv = 3, av = 4, bv = 5;
  int impls = 0;
  for (unsigned seed = 1; seed <= 16; seed++) {
    Inst r(4, {{-xv, -yv, av}, {-xv, -yv, -av}, {xv, yv, bv}, {xv, -yv, bv}});
    r.lgl->rngz = seed;
    r.lgl->rngw = 3 * seed + 5;
    lglsetopt(r.lgl, "verbose", 2);
    Formula before = clauses_of(r.lgl, false);
    EXPECT_EQ(lgllift(r.lgl), 1);
    EXPECT_EQ(models(clauses_of(r.lgl, false), 4), models(before, 4));
    impls += r.lgl->stats->lift.impls;
    expect_clean(r.lgl);
    lglstats(r.lgl);
    std::string text = r.out.take();
    EXPECT_NE(text.find("lift: " + std::to_string(r.lgl->stats->lift.units) + " units"),
              std::string::npos);
  }
  EXPECT_GT(impls, 0);
}

TEST(Lifting, MarksPersistUntilACycleCompletes) {
  Formula f;
  for (int v = 2; v < 12; v++) f.push_back({v, v + 1});
  Inst r(11, f, 1);
  lglsetopt(r.lgl, "lftreleff", 0);
  lglsetopt(r.lgl, "lftmineff", 8);
  lgllift(r.lgl);
  std::string text = r.out.take();
  EXPECT_NE(text.find("variables remain"), std::string::npos) << text;
  lglsetopt(r.lgl, "lftmineff", 1000000);
  lgllift(r.lgl);
  text = r.out.take();
  EXPECT_NE(text.find("[lift-2] using "), std::string::npos) << text;
  EXPECT_NE(text.find("[lift-2] fully completed lifting"), std::string::npos) << text;
}

TEST(Lifting, RandomFormulasKeepTheirModels) {
  random_equivalence(lgllift, "lift", false);
  random_equivalence(lgllift, "lift", true);
}

}  // namespace

namespace {

// A termination request after a number of polls: the pass returns 1 and
// keeps what it did; the formula keeps its models.
TEST(BinaryPasses, TerminationKeepsTheWorkDone) {
  struct Pass {
    const char* name;
    int (*fun)(LGL*);
  };
  const Pass passes[] = {
      {"probe", lglbasicprobe}, {"lift", lgllift}, {"transred", lgltrd}, {"unhide", lglunhide}};
  std::mt19937 rng(5);
  for (const Pass& p : passes)
    for (int polls = 1; polls <= 6; polls++) {
      SCOPED_TRACE(std::string(p.name) + " " + std::to_string(polls));
      int n = 10;
      LGL* lgl = make_instance(n);
      lglsetopt(lgl, "termint", 0);
      lglsetopt(lgl, "prbasic", 2);
      int calls = 0, limit = polls;
      struct State {
        int *calls, limit;
      } state{&calls, limit};
      lglseterm(lgl, [](void* st) {
        auto* s = (State*)st;
        return ++*s->calls >= s->limit ? 1 : 0;
      }, &state);
      Formula f = add_random_formula(lgl, rng, n, 25);
      std::vector<uint32_t> before = models(f, n);
      int res = lgl->mt ? 0 : p.fun(lgl);
      if (res) {
        EXPECT_EQ(models(clauses_of(lgl, false), n), before);
        expect_clean(lgl);
        EXPECT_LE(calls, limit);
      } else {
        EXPECT_TRUE(before.empty());
      }
      lglrelease(lgl);
    }
}

}  // namespace

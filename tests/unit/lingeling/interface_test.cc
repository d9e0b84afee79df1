// The incremental interface: states, assumptions, results, failed
// assumptions, limits and hooks, and its usage errors.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "diff_harness.hh"

namespace {

using namespace solve_util;

TEST(LglInterface, TraceOfASolvingCall) {
  FILE* f = tmpfile();
  LGL* lgl = lglinit();
  lglwtrapi(lgl, f);
  lglsetopt(lgl, "verbose", 1);
  lglsetout(lgl, tmpfile());
  lgladd(lgl, 1);
  lgladd(lgl, 0);
  EXPECT_EQ(lglsat(lgl), 10);
  FILE* out = lglgetout(lgl);
  lglrelease(lgl);
  fclose(out);
  rewind(f);
  std::string text;
  char buf[256];
  while (fgets(buf, sizeof buf, f)) text += buf;
  fclose(f);
  EXPECT_EQ(text, "init\noption verbose 1\nadd 1\nadd 0\nsat\nreturn 10\nrelease\n");
}

TEST(LglInterface, StatesOfTheProtocol) {
  Instance in;
  LGL* lgl = in.lgl;
  EXPECT_EQ(lgl->state, UNUSED);
  lglsetopt(lgl, "seed", 1);
  EXPECT_EQ(lgl->state, OPTSET);
  add(lgl, {1, 2});
  EXPECT_EQ(lgl->state, USED);
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lgl->state, EXTENDED);
  EXPECT_EQ(lglchanged(lgl), 0);  // no earlier model
  lglassume(lgl, -1);
  EXPECT_EQ(lgl->state, RESET);
  lglassume(lgl, -2);
  EXPECT_EQ(lglsat(lgl), 20);
  EXPECT_EQ(lgl->state, UNSATISFIED);
  EXPECT_EQ(lglfailed(lgl, -1), 1);
  EXPECT_EQ(lgl->state, FAILED);
  EXPECT_EQ(lglfailed(lgl, -2), 1);
  // Assumptions hold for one call only.
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglderef(lgl, 1) + lglderef(lgl, 2) > -2, true);
  EXPECT_EQ(lglderef(lgl, 77), -1);  // never used
  lglsetopt(lgl, "clim", 0);
  lglassume(lgl, 1);
  EXPECT_TRUE(lglsat(lgl) == 10 || lgl->state == UNKNOWN);
}

TEST(LglInterface, ResultEdgeCases) {
  {
    Instance in;
    add(in.lgl, {1, -1});
    EXPECT_EQ(in.lgl->stats->features.clstotal, 1);
    EXPECT_EQ(in.lgl->stats->irr.clauses.cur, 0);
    EXPECT_EQ(in.lgl->stats->irr.clauses.add, 0);
    EXPECT_EQ(lglsat(in.lgl), 10);
  }
  {
    Instance in;
    EXPECT_EQ(lglsat(in.lgl), 10);  // empty formula
    EXPECT_EQ(in.lgl->state, EXTENDED);
    add(in.lgl, {});
    EXPECT_EQ(lglinconsistent(in.lgl), 1);
    EXPECT_EQ(lglsat(in.lgl), 20);
    add(in.lgl, {3});
    EXPECT_EQ(lglsat(in.lgl), 20);
    EXPECT_EQ(lglsimp(in.lgl, 1), 20);
  }
  {
    Instance in;
    add(in.lgl, {1, 2});
    lglassume(in.lgl, 3);
    lglassume(in.lgl, -3);
    EXPECT_EQ(lglsat(in.lgl), 20);
    EXPECT_EQ(lglfailed(in.lgl, 3), 1);
    EXPECT_EQ(lglfailed(in.lgl, -3), 1);
    EXPECT_EQ(lglinconsistent(in.lgl), 0);
  }
  {
    Instance in;
    add(in.lgl, {-4});
    add(in.lgl, {1, 2});
    lglassume(in.lgl, 1);
    lglassume(in.lgl, 4);
    EXPECT_EQ(lglsat(in.lgl), 20);
    EXPECT_EQ(lglfailed(in.lgl, 4), 1);
    EXPECT_EQ(lglfailed(in.lgl, 1), 0);
  }
  {
    // A second model: only variables that flip are counted.
    Instance in;
    add(in.lgl, {1, 2});
    lglassume(in.lgl, 1);
    lglassume(in.lgl, -2);
    EXPECT_EQ(lglsat(in.lgl), 10);
    EXPECT_EQ(lglchanged(in.lgl), 0);
    lglassume(in.lgl, -1);
    lglassume(in.lgl, 2);
    EXPECT_EQ(lglsat(in.lgl), 10);
    EXPECT_EQ(lglchanged(in.lgl), 2);
  }
}

TEST(LglInterface, NegatedAssumptionsAndFixation) {
  Instance in;
  LGL* lgl = in.lgl;
  add(lgl, {1, 2, 3});
  lglassume(lgl, 1);
  lglassume(lgl, 2);
  lglnegass(lgl);
  EXPECT_EQ(lglcntstk(&lgl->eassume), 2);
  EXPECT_EQ(lglsat(lgl), 20);  // (-1 -2) with 1 and 2 assumed
  EXPECT_TRUE(lglfailed(lgl, 1) || lglfailed(lgl, 2));
  lglassume(lgl, 1);
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglderef(lgl, 2), -1);
  lglassume(lgl, 3);
  lglfixate(lgl);
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglfixed(lgl, 3), 1);
  lglcassume(lgl, 0);  // accepted, no effect
  lglcassume(lgl, 5);
  EXPECT_EQ(lglsat(lgl), 10);
}

TEST(LglInterfaceDeath, UsageErrors) {
  const char* prefix = "\\*\\*\\* API usage error of 'lglib' in '";
  auto fresh = [] {
    LGL* lgl = lglinit();
    add(lgl, {1, 2});
    return lgl;
  };
  EXPECT_DEATH(lglassume(fresh(), 0), std::string(prefix) + "lglassume': can not assume invalid literal 0");
  EXPECT_DEATH(lglderef(fresh(), 1), "lglderef': !\\(SATISFIED \\| EXTENDED\\)");
  EXPECT_DEATH(lglderef(fresh(), 0), "can not deref zero literal");
  EXPECT_DEATH(lglfailed(fresh(), 1), "lglfailed': !\\(UNSATISFIED \\| FAILED\\)");
  EXPECT_DEATH(lglchanged(fresh()), "!\\(EXTENDED\\)");
  auto failed = [&] {
    LGL* lgl = fresh();
    lglassume(lgl, 1);
    lglassume(lgl, -1);
    lglsat(lgl);
    return lgl;
  };
  EXPECT_DEATH(lglfailed(failed(), 2), "can not check unassumed failed literal");
  EXPECT_DEATH(lglfailed(failed(), 9), "can not check unimported failed literal");
  EXPECT_DEATH(
      {
        LGL* lgl = fresh();
        lgladd(lgl, 3);
        lglsat(lgl);
      },
      "lglsat': clause terminating zero missing");
  EXPECT_DEATH(lglsimp(fresh(), -1), "negative number of simplification iterations");
  EXPECT_DEATH(lglresetphase(fresh(), 0), "lglresetphase': invalid literal argument");
  EXPECT_DEATH(
      {
        LGL* lgl = fresh();
        lglfreeze(lgl, 2);
        lgl->ext[2].melted = 1;
        lglassume(lgl, -2);
      },
      "assuming melted literal -2");
  EXPECT_DEATH(lglsetphases(fresh()), "!\\(SATISFIED \\| EXTENDED\\)");
}

// A variable removed by elimination, or the negation of a witness, would give
// wrong answers if used again (only one side of an eliminated variable is
// kept), so new clauses, assumptions and freezes over it are usage errors.
TEST(LglInterfaceDeath, RemovedVariablesAreNotUsedAgain) {
  auto eliminated = [] {
    LGL* lgl = lglinit();
    lglsetopt(lgl, "plain", 1);
    lglsetopt(lgl, "elim", 1);
    add(lgl, {1, 2});
    add(lgl, {-1, 3});
    lglfreeze(lgl, 2);
    lglfreeze(lgl, 3);
    EXPECT_EQ(lglsimp(lgl, 1), 0);
    EXPECT_TRUE(lgl->ext[1].eliminated);
    return lgl;
  };
  EXPECT_DEATH(lgladd(eliminated(), -1), "lgladd': adding literal -1 of a removed variable");
  EXPECT_DEATH(lglassume(eliminated(), 1), "lglassume': assuming melted literal 1");
  // Melting all clears the melted marks, not the removal.
  auto meltall = [&] {
    LGL* lgl = eliminated();
    lglmeltall(lgl);
    return lgl;
  };
  EXPECT_DEATH(lglassume(meltall(), 1), "lglassume': assuming literal 1 of a removed variable");
  EXPECT_DEATH(lglfreeze(meltall(), 1), "lglfreeze': freezing literal 1 of a removed variable");
  auto witness = [] {
    LGL* lgl = lglinit();
    add(lgl, {1, 2});
    lgl->ext[2].blocking = 1;  // 2 is the witness of a removed clause
    return lgl;
  };
  EXPECT_DEATH(lgladd(witness(), -2), "adding literal -2 of a removed variable");
  EXPECT_DEATH(lglassume(witness(), -2), "assuming literal -2 of a removed variable");
  LGL* lgl = witness();
  add(lgl, {2, 3});  // the witness's own polarity stays usable
  lglassume(lgl, 2);
  EXPECT_EQ(lglsat(lgl), 10);
  lglrelease(lgl);
  // The kept variables still work, and the model covers the removed one.
  lgl = eliminated();
  add(lgl, {-2});
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglderef(lgl, 1), 1);
  EXPECT_EQ(lglderef(lgl, 3), 1);
  lglrelease(lgl);
}

// (1 -2)(-1 2)(1 3)(-2 4)(3 4 5)(-3 -4 5)(-5 3 4): two rounds eliminate 1 and
// merge 2 into it. 2 stands for the eliminated 1, so it is refused in both
// signs although its own record shows no removal (with the unit 2 the
// formula is satisfiable: a clause over 2 taken in gave a wrong UNSAT). A
// witness is seen through a merge with the sign of the merge.
TEST(LglInterfaceDeath, EquivalentOfARemovedVariableIsRefused) {
  auto simplified = [] {
    LGL* lgl = lglinit();
    for (const Clause& c : Formula{{1, -2}, {-1, 2}, {1, 3}, {-2, 4}, {3, 4, 5}, {-3, -4, 5}, {-5, 3, 4}})
      add(lgl, c);
    EXPECT_EQ(lglsimp(lgl, 2), 0);
    lglmeltall(lgl);  // assumptions and freezes reach the removal check
    return lgl;
  };
  LGL* lgl = simplified();
  EXPECT_TRUE(lgl->ext[1].eliminated);
  EXPECT_TRUE(lgl->ext[2].equiv);
  EXPECT_FALSE(lgl->ext[2].eliminated);
  EXPECT_EQ(lgl->ext[2].blocking, 0u);
  lglrelease(lgl);
  // 2 merged into -1, and 1 the witness of a removed clause: -1 is gone, so
  // is 2; -2 stands for 1, which stays usable in clauses.
  auto witness = [] {
    LGL* lgl = lglinit();
    add(lgl, {1, 3});
    add(lgl, {2, 3});
    lgl->ext[2].equiv = 1;
    lgl->ext[2].repr = -1;
    lgl->ext[1].blocking = 1;
    return lgl;
  };
  struct Case {
    std::function<LGL*()> make;
    int lit;
  };
  const Case cases[] = {{simplified, 2}, {simplified, -2}, {witness, 2}};
  for (const Case& k : cases) {
    const std::string lit = std::to_string(k.lit);
    EXPECT_DEATH(lgladd(k.make(), k.lit), "lgladd': adding literal " + lit + " of a removed variable");
    EXPECT_DEATH(lglassume(k.make(), k.lit),
                 "lglassume': assuming literal " + lit + " of a removed variable");
    EXPECT_DEATH(lglfreeze(k.make(), k.lit),
                 "lglfreeze': freezing literal " + lit + " of a removed variable");
  }
  // Freezing wants both signs usable; a clause and an assumption over -2 are
  // accepted (in a child, so that a refusal fails only this test).
  EXPECT_DEATH(lglfreeze(witness(), -2), "lglfreeze': freezing literal -2 of a removed variable");
  EXPECT_EXIT(
      {
        LGL* lgl = witness();
        add(lgl, {-2, 3});
        lglassume(lgl, -2);
        _exit(lgl->stats->calls.assume == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Runs 'use' in a forked copy of the process, the instances included. The
// child's status: what 'use' returns, 2 when a usage error ended it (the
// abort hook), 3 when one ended it after 'stage' was raised to 1. 'err'
// receives what the child wrote to standard error.
int run_forked(LGL* lgl, const std::function<int(int& stage)>& use, std::string& err) {
  static int stage;
  stage = 0;
  fflush(stdout);
  fflush(stderr);
  FILE* log = tmpfile();
  const pid_t pid = fork();
  if (!pid) {
    alarm(60);  // a child that hangs is killed and fails the test
    dup2(fileno(log), 2);
    lglonabort(lgl, &stage, [](void* s) { _exit(2 + *static_cast<int*>(s)); });
    const int res = use(stage);
    fflush(stdout);
    _exit(res);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  rewind(log);
  err.clear();
  char buf[512];
  while (fgets(buf, sizeof buf, log)) err += buf;
  fclose(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Random formulas of 30 to 80 variables, rich in equivalences, simplified
// (some variables frozen, sometimes a solving call between two rounds, so
// that chains grow). Each merged variable is then used again in a forked
// copy: in a clause, in an assumption, or frozen and then used in a clause.
// A use that is accepted gives answers that agree with the reference search;
// a refused one is refused with the usage error of a removed variable.
TEST(LglInterface, ReusedEquivalentsAreRefusedOrAnsweredRight) {
  struct Kind {
    const char* fun;
    const char* text;
  };
  const Kind kinds[] = {{"lgladd", "adding"}, {"lglassume", "assuming"}, {"lglfreeze", "freezing"}};
  int accepted = 0, refused = 0;
  const int formulas = sweep::size(40, 400);
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < formulas; round++) {
    ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120)) << "time guard";
    std::mt19937 rng(7919u * (unsigned)round + 3);
    const int n = 30 + (int)(rng() % 51);
    const Formula f = diff_harness::random_formula(rng, n, round % 2 ? 0 : 2);
    LGL* lgl = lglinit();
    lglsetopt(lgl, "seed", (int)(rng() % 1000));
    for (const Clause& c : f) add(lgl, c);
    std::vector<int> frozen;
    for (int v = 1; v <= n; v++)
      if (rng() % 4 == 0) lglfreeze(lgl, v), frozen.push_back(v);
    if (!lglsimp(lgl, 1 + (int)(rng() % 2)) && round % 3 == 0) {
      for (int v : frozen)
        if (rng() % 3 == 0) lglassume(lgl, rng() % 2 ? v : -v);
      lglsat(lgl);
      lglsimp(lgl, 1);
    }
    std::vector<int> merged;
    for (int v = 1; v <= n; v++)
      if (lgl->ext[v].equiv) merged.push_back(v);
    std::shuffle(merged.begin(), merged.end(), rng);
    if (merged.size() > 6) merged.resize(6);
    for (int v : merged) {
      const int lit = rng() % 2 ? v : -v, kind = (int)(rng() % 3);
      const int other = (rng() % 2 ? 1 : -1) * (1 + (int)(rng() % n));
      const std::string where = "round " + std::to_string(round) + " n=" + std::to_string(n) +
                                " " + kinds[kind].fun + " " + std::to_string(lit);
      std::string err;
      const int status = run_forked(lgl, [&](int& stage) {
        Formula g = f;
        std::vector<int> assumptions;
        if (kind == 0) {
          add(lgl, {lit});
          g.push_back({lit});
        } else {
          lglmeltall(lgl);  // else a variable neither frozen nor assumed is melted
          if (kind == 1) {
            lglassume(lgl, lit);
            assumptions.push_back(lit);
          } else {
            lglfreeze(lgl, lit);
            stage = 1;  // frozen: the variable must stay usable
            lglsimp(lgl, 1);
            const Clause c = removed(lgl, other) ? Clause{lit} : Clause{lit, other};
            add(lgl, c);
            g.push_back(c);
          }
        }
        solve_and_check(lgl, g, n, assumptions, where);
        return ::testing::Test::HasFailure() ? 1 : 0;
      }, err);
      if (status == 0) {
        accepted++;
      } else if (status == 2) {
        refused++;
        EXPECT_NE(err.find(std::string(kinds[kind].fun) + "': " + kinds[kind].text + " literal " +
                           std::to_string(lit) + " of a removed variable"),
                  std::string::npos)
            << where << ": " << err;
      } else {
        ADD_FAILURE() << where << ": status " << status << " " << err;
      }
      if (HasFailure()) break;  // a child reports through its own failures
    }
    lglrelease(lgl);
    if (HasFailure()) return;
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

TEST(LglInterface, PhasesSteerTheModel) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetphase(lgl, -5);  // creates the variable
  EXPECT_EQ(lglmaxvar(lgl), 5);
  lglsetphase(lgl, 1);
  lglsetphase(lgl, -2);
  add(lgl, {1, 2});
  add(lgl, {-1, -2, 3});
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglderef(lgl, 1), 1);
  EXPECT_EQ(lglderef(lgl, 2), -1);
  EXPECT_EQ(lglderef(lgl, 5), -1);
  lglresetphase(lgl, 5);
  lglsetphase(lgl, 2);
  lglsetphase(lgl, -1);
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglderef(lgl, 1), -1);
  EXPECT_EQ(lglderef(lgl, 2), 1);
  // After 'lglsetphases' the model of the last call is decided again.
  lglsetphases(lgl);
  lglresetphase(lgl, 1);
  EXPECT_EQ(lglsat(lgl), 10);
  EXPECT_EQ(lglderef(lgl, 2), 1);
}

TEST(LglInterface, ConflictAndDecisionLimits) {
  std::mt19937 rng(5);
  Formula f;
  const int n = 60;
  for (int i = 0; i < 260; i++) f.push_back(random_clause(rng, n, 3));
  {
    Instance in;
    for (const Clause& c : f) add(in.lgl, c);
    lglsetopt(in.lgl, "clim", 0);
    EXPECT_EQ(lglsat(in.lgl), 0);
    EXPECT_EQ(in.lgl->state, UNKNOWN);
    EXPECT_LE(lglgetconfs(in.lgl), 1);
    EXPECT_EQ(lglgetdecs(in.lgl), 0);
    lglsetopt(in.lgl, "clim", 10);
    EXPECT_EQ(lglsat(in.lgl), 0);
    EXPECT_EQ(lglgetconfs(in.lgl), 10);
    lglsetopt(in.lgl, "clim", -1);
    EXPECT_NE(lglsat(in.lgl), 0);
  }
  {
    Instance in;
    for (const Clause& c : f) add(in.lgl, c);
    lglsetopt(in.lgl, "plain", 1);  // the passes could refute this formula
    EXPECT_EQ(lglsimp(in.lgl, 0), 0);  // the first round is due at once
    EXPECT_EQ(lglgetdecs(in.lgl), 0);
    EXPECT_EQ(in.lgl->simprounds, 1);
    EXPECT_EQ(lglsimp(in.lgl, 2), 0);
    EXPECT_EQ(lglgetdecs(in.lgl), 0);
    EXPECT_EQ(in.lgl->simprounds, 3);
  }
}

int stop_after(void* state) {
  int* calls = static_cast<int*>(state);
  return ++*calls >= 2;
}

TEST(LglInterface, TerminationHookStopsEveryLaterCall) {
  std::mt19937 rng(9);
  Instance in;
  for (int i = 0; i < 420; i++) add(in.lgl, random_clause(rng, 100, 3));
  int calls = 0;
  lglseterm(in.lgl, stop_after, &calls);
  lglsetopt(in.lgl, "termint", 0);
  EXPECT_EQ(lglsat(in.lgl), 0);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(lglsat(in.lgl), 0);
  EXPECT_EQ(lglsimp(in.lgl, 1), 0);
  EXPECT_EQ(calls, 2);
}

TEST(LglInterface, UnknownEnvironmentEntriesWarnOnce) {
  char name[] = "/tmp/lglenvtraceXXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    ScopedEnv bad("LGLNOSUCHOPTION", "1");
    ScopedEnv trace("LGLAPITRACE", name);
    ScopedEnv seed("LGLSEED", "3");
    Instance in;
    add(in.lgl, {1});
    EXPECT_EQ(lglsat(in.lgl), 10);
    EXPECT_EQ(lglsat(in.lgl), 10);
    std::string out = in.out.take();
    EXPECT_EQ(out, "*** warning in 'lglib': invalid 'LGL...' environment 'LGLNOSUCHOPTION=1'\n");
  }
  unlink(name);
}

TEST(LglInterfaceDeath, MostNegativeLiteralIsRefused) {
  EXPECT_DEATH(lgladd(lglinit(), INT_MIN), "lgladd': invalid literal -2147483648");
  EXPECT_DEATH(lglassume(lglinit(), INT_MIN), "lglassume': invalid literal -2147483648");
  EXPECT_DEATH(lglsetphase(lglinit(), INT_MIN), "lglsetphase': invalid literal -2147483648");
  EXPECT_DEATH(
      {
        LGL* lgl = lglinit();
        lglsat(lgl);
        lglderef(lgl, INT_MIN);
      },
      "lglderef': invalid literal -2147483648");
}

// Messages of the schedules, and software floats printed in bounded buffers.
TEST(LglInterface, ScheduleMessages) {
  Instance in;
  LGL* lgl = in.lgl;
  add(lgl, {1, 2});
  lglsetopt(lgl, "verbose", 2);
  EXPECT_EQ(lglookahead(lgl), 1);
  EXPECT_NE(in.out.take().find("c [jwhlook] best look-ahead 2 score 1.000000d-02\n"),
            std::string::npos);
  lglflushcache(lgl);
  std::string out = in.out.take();
  for (const char* want : {"c [needacts-1] existing clauses glue standard deviation 0.0\n",
                           "c new reduce limit of 1000 redundant clauses after 0 conflicts\n",
                           "c [flush-cache] new limit 1000\n"})
    EXPECT_NE(out.find(want), std::string::npos) << want << " in\n" << out;
  lglsetopt(lgl, "verbose", 1);
  lglsetopt(lgl, "plain", 1);  // no pass removes variables, which scales the limits
  in.out.take();
  lglsimp(lgl, 0);
  out = in.out.take();
  EXPECT_NE(out.find("c [simplification-1] new irredundant limit 4\n"), std::string::npos) << out;
  EXPECT_NE(out.find("c [simplification-1] new conflict limit 10000\n"), std::string::npos) << out;
}

}  // namespace

namespace {

using namespace solve_util;

// Every block of the search (queue lines, stacks of the interface) goes back
// to the memory manager with its size.
TEST(LglInterface, SolvingReturnsEveryBlock) {
  std::mt19937 rng(12);
  for (int compact = 0; compact <= 2; compact++) {
    CountingMem mem;
    LGL* lgl = mem.init();
    lglsetopt(lgl, "compact", compact);
    lglsetopt(lgl, "queuemergelim", 2);
    for (int call = 0; call < 3; call++) {
      for (int i = 0; i < 150; i++) add(lgl, random_clause(rng, 60, 3));
      lglassume(lgl, 1 + (int)(rng() % 60));
      int res = lglsat(lgl);
      if (res == 20) lglfailed(lgl, lgl->eassume.start[0]);
      EXPECT_EQ(mem.bytes, lglbytes(lgl));
    }
    lglflushcache(lgl);
    lglrelease(lgl);
    EXPECT_TRUE(mem.live.empty());
    EXPECT_EQ(mem.mismatches, 0u);
  }
}

}  // namespace

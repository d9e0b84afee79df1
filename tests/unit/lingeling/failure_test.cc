// Usage errors and how the process ends after them, hooks and thread ids.
#include <csignal>
#include <functional>

#include "lgl_util.hh"

namespace {

using namespace lgl_util;

// Every listed entry point is called with a null instance in a child process and must exit with
// status 1, printing one usage-error line naming the function; both option getters are expected to
// report 'lgligetopt'.
TEST(LglFailureDeath, NullInstanceExitsWithStatusOne) {
  const struct {
    const char* fun;
    std::function<void()> call;
  } cases[] = {
      {"lglrelease", [] { lglrelease(nullptr); }},
      {"lglsetopt", [] { lglsetopt(nullptr, "seed", 1); }},
      {"lgligetopt", [] { lglgetopt(nullptr, "seed"); }},
      {"lgligetopt", [] { lglgetoptminmax(nullptr, "seed", nullptr, nullptr); }},
      {"lglhasopt", [] { lglhasopt(nullptr, "seed"); }},
      {"lglsec", [] { lglsec(nullptr); }},
      {"lglbytes", [] { lglbytes(nullptr); }},
      {"lglmb", [] { lglmb(nullptr); }},
      {"lglmaxmb", [] { lglmaxmb(nullptr); }},
      {"lglgetprops", [] { lglgetprops(nullptr); }},
      {"lglgetconfs", [] { lglgetconfs(nullptr); }},
      {"lglgetdecs", [] { lglgetdecs(nullptr); }},
      {"lglstats", [] { lglstats(nullptr); }},
      {"lglsetid", [] { lglsetid(nullptr, 0, 1); }},
      {"lglseterm", [] { lglseterm(nullptr, nullptr, nullptr); }},
      {"lglonabort", [] { lglonabort(nullptr, nullptr, nullptr); }},
  };
  for (const auto& c : cases) {
    // The pattern is anchored at both ends and escapes '*', so stderr must be exactly that line.
    std::string msg = std::string("^\\*\\*\\* API usage error of 'lglib' in '") + c.fun +
                      "': uninitialized manager\n$";
    EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), msg) << c.fun;
  }
}

TEST(LglFailureDeath, UsageErrorAbortsOrExits) {
  LGL* lgl = lglinit();
  // Without exitonabort a usage error ends with SIGABRT; an id must be non-negative and below the
  // count of ids.
  EXPECT_EXIT(lglsetid(lgl, -1, 4), testing::KilledBySignal(SIGABRT),
              "^\\*\\*\\* API usage error of 'lglib' in 'lglsetid': negative id\n$");
  EXPECT_EXIT(lglsetid(lgl, 1, 1), testing::KilledBySignal(SIGABRT),
              "in 'lglsetid': id exceed number of ids");
  lglsetid(lgl, 0, 1);
  EXPECT_EQ(lgl->tid, 0);
  EXPECT_EQ(lgl->tids, 1);
  // Id 2 of 4 makes the later messages carry '(tid 2)'.
  lglsetid(lgl, 2, 4);
  // With exitonabort the process exits with status 1 instead of aborting.
  lglsetopt(lgl, "exitonabort", 1);
  EXPECT_EXIT(lglwtrapi(lgl, stderr), testing::ExitedWithCode(1),
              "^\\*\\*\\* API usage error of 'lglib' in 'lglwtrapi' \\(tid 2\\): !\\(UNUSED\\)\n$");
  // sleeponabort prints a notice and sleeps one second first; exitonabort is still set, so the
  // status stays 1.
  lglsetopt(lgl, "sleeponabort", 1);
  EXPECT_EXIT(lglsetid(lgl, 5, 4), testing::ExitedWithCode(1),
              "in 'lglsetid' \\(tid 2\\): id exceed number of ids\n"
              "liblgl\\.a: Process [0-9]+ will sleep for 1 seconds  before continuing with "
              "'lglabort' procedure\\.\n$");
  lglrelease(lgl);
}

TEST(LglFailureDeath, AbortHookRunsBeforeTheEnd) {
  LGL* lgl = lglinit();
  int state = 0;
  // The second hook replaces the first, so status 3 never shows; the hook reads state when it
  // runs, after it became 4.
  lglonabort(lgl, &state, [](void*) { _exit(3); });
  lglonabort(lgl, &state, [](void* s) { _exit(*static_cast<int*>(s)); });
  state = 4;
  EXPECT_EXIT(lglsetid(lgl, -1, 1), testing::ExitedWithCode(4), "negative id");
  lglrelease(lgl);
}

// Distinct do-nothing hooks; only their addresses are compared.
int term_a(void*) { return 1; }
int term_b(void*) { return 2; }
void unit_a(void*, int) {}
void unit_b(void*, int) {}
void units_a(void*, int**, int**) {}
void units_b(void*, int**, int**) {}
int* lock_a(void*) { return nullptr; }
int* lock_b(void*) { return nullptr; }
void unlock_a(void*, int, int) {}
void unlock_b(void*, int, int) {}
void msg_a(void*) {}
void msg_b(void*) {}
double time_a() { return 1; }
double time_b() { return 2; }

TEST(LglHooks, LaterSettingReplacesEarlier) {
  // CountingMem records every allocation, so the test can see that all hooks share one record and
  // that release frees it.
  CountingMem mem;
  LGL* lgl = mem.init();
  EXPECT_EQ(lgl->cbs, nullptr);
  int a = 0, b = 0;
  lglseterm(lgl, term_a, &a);
  // The byte count is taken after the first setter has created the hook record; the eighteen
  // setter calls below must allocate nothing more.
  int64_t bytes = lglbytes(lgl);
  // Every setter once with the first set of hooks, then with the second.
  const struct {
    int (*term)(void*);
    void (*unit)(void*, int);
    void (*units)(void*, int**, int**);
    int* (*lock)(void*);
    void (*unlock)(void*, int, int);
    void (*msg)(void*);
    double (*time)();
    int* state;
  } sets[] = {{term_a, unit_a, units_a, lock_a, unlock_a, msg_a, time_a, &a},
              {term_b, unit_b, units_b, lock_b, unlock_b, msg_b, time_b, &b}};
  for (const auto& h : sets) {
    lglseterm(lgl, h.term, h.state);
    lglsetproduceunit(lgl, h.unit, h.state);
    lglsetconsumeunits(lgl, h.units, h.state);
    lglsetconsumedunits(lgl, h.unit, h.state);
    lglsetlockeq(lgl, h.lock, h.state);
    lglsetunlockeq(lgl, h.unlock, h.state);
    // The unlock hook is msg_a in both rounds, hence msg_a below.
    lglsetmsglock(lgl, h.msg, msg_a, h.state);
    lglsetime(lgl, h.time);
    lglonabort(lgl, h.state, h.msg);
  }
  EXPECT_EQ(lglbytes(lgl), bytes);  // one record for all hooks

  const Cbs* c = lgl->cbs;
  EXPECT_EQ(c->term.fun, term_b);
  EXPECT_EQ(c->term.state, &b);
  EXPECT_EQ(c->units.produce.fun, unit_b);
  EXPECT_EQ(c->units.produce.state, &b);
  EXPECT_EQ(c->units.consume.fun, units_b);
  EXPECT_EQ(c->units.consume.state, &b);
  EXPECT_EQ(c->units.consumed.fun, unit_b);
  EXPECT_EQ(c->units.consumed.state, &b);
  EXPECT_EQ(c->eqs.lock.fun, lock_b);
  EXPECT_EQ(c->eqs.lock.state, &b);
  EXPECT_EQ(c->eqs.unlock.fun, unlock_b);
  EXPECT_EQ(c->eqs.unlock.state, &b);
  EXPECT_EQ(c->msglock.lock, msg_b);
  EXPECT_EQ(c->msglock.unlock, msg_a);
  EXPECT_EQ(c->msglock.state, &b);
  EXPECT_EQ(c->getime, time_b);
  EXPECT_EQ(c->onabort.fun, msg_b);
  EXPECT_EQ(c->onabort.state, &b);
  lglrelease(lgl);
  // After release no allocation may be live and no mismatch may have been recorded.
  EXPECT_TRUE(mem.live.empty());
  EXPECT_EQ(mem.mismatches, 0u);
}

}  // namespace

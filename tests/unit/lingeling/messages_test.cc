// Messages, progress reports, output accessors and timers.
#include "lgl_util.hh"

namespace {

using namespace lgl_util;

// A clock the tests move by hand.
double fake_now = 0;
// Tests that install this clock with lglsetime control elapsed time exactly by assigning fake_now
// before each call; the value is global and outlives a test, so every test that uses it sets it
// first.
double fake_clock() { return fake_now; }

TEST(LglMessages, LevelPrefixAndThreadId) {
  Instance in;
  LGL* lgl = in.lgl;
  lglprt(lgl, 1, "hidden %d", 1);
  lglprt(lgl, 0, "shown %d", 2);
  // At the default verbosity a level 1 line is dropped and a level 0 line is printed with the
  // prefix "c " and a newline.
  EXPECT_EQ(in.out.take(), "c shown 2\n");
  lglsetopt(lgl, "verbose", 2);
  lglprt(lgl, 2, "level two");
  lglprt(lgl, 3, "level three");
  EXPECT_EQ(in.out.take(), "c level two\n");
  // The id set by lglsetid goes between the prefix and the text, so "c " plus "3 " plus "x" gives
  // "c 3 x".
  lglsetid(lgl, 3, 4);
  lglprt(lgl, 1, "x");
  EXPECT_EQ(in.out.take(), "c 3 x\n");
  lglsetprefix(lgl, "");
  lglprt(lgl, 1, "y");
  EXPECT_EQ(in.out.take(), "3 y\n");
  lglsetprefix(lgl, "[p] ");
  EXPECT_STREQ(lglgetprefix(lgl), "[p] ");
  // The stream is flushed before the buffer is taken, so anything lglprs left buffered is
  // included.
  lglprs(lgl, "stat %d", 5);
  fflush(lglgetout(lgl));
  EXPECT_EQ(in.out.take(), "[p] 3 stat 5\n");
  // A null prefix is printed as a fixed marker text; the pointer is put back before the check so
  // that releasing the instance still finds its own prefix block.
  char* saved = lgl->prefix;
  lgl->prefix = nullptr;
  lglprt(lgl, 0, "z");
  lgl->prefix = saved;
  EXPECT_EQ(in.out.take(), "c (LGL HAS NO PREFIX YET) 3 z\n");
}

struct LockCount {
  int locks = 0, unlocks = 0;
};

// Only lines that are actually printed take the lock: the level 1 line above verbosity 0 does not,
// a header takes it once, and lglprs never does; each lock is matched by one unlock.
TEST(LglMessages, MessageLockBracketsLinesAndHeader) {
  Instance in;
  LockCount c;
  lglsetmsglock(
      in.lgl, [](void* s) { static_cast<LockCount*>(s)->locks++; },
      [](void* s) { static_cast<LockCount*>(s)->unlocks++; }, &c);
  lglprt(in.lgl, 0, "one");
  lglprt(in.lgl, 1, "not printed");
  EXPECT_EQ(c.locks, 1);
  lglrephead(in.lgl);
  EXPECT_EQ(c.locks, 2);
  lglprs(in.lgl, "not locked");
  EXPECT_EQ(c.locks, 2);
  EXPECT_EQ(c.unlocks, 2);
}

// The header printed for the default id of -1; with id 0 the column line gets extra spaces.
const char* const kHeadNoSpacer =
    "c \n"
    "c  seconds         irredundant          redundant clauses agility   height\n"
    "c          variables clauses conflicts large binary ternary    glue         MB\n"
    "c \n";

// Worked line: 12.5 seconds under abstime, 0 variables, 5 irredundant clauses, 7 conflicts, 1
// large, 2 binary and 3 ternary redundant clauses, glue 7/2 = 3.5, height 10 over 4 decisions =
// 2.5, and the expected line gives 5 for agility 50000000.
TEST(LglMessages, ReportLineAndHeaderCadence) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetopt(lgl, "verbose", 1);
  lglsetime(lgl, fake_clock);
  fake_now = 12.5;
  lglsetopt(lgl, "abstime", 1);
  Stats* s = lgl->stats;
  s->irr.clauses.cur = 5;
  s->confs = 7;
  s->red.lrg = 1;
  s->red.bin = 2;
  s->red.trn = 3;
  s->glues.sum = 7;
  s->glues.count = 2;
  s->heightsum = 10;
  s->decs.decisions = 4;
  lgl->agility = 50000000;
  in.out.take();
  lglrep(lgl, 2, 'x');  // above the verbosity: nothing
  EXPECT_EQ(in.out.take(), "");
  lglrep(lgl, 1, 'r');
  char line[200];
  snprintf(line, sizeof line, "c r %6.1f %7d %8d %9lld %7d %6d %5d %3.0f %4.1f %5.1f %4.0f\n",
           12.5, 0, 5, 7LL, 1, 2, 3, 5.0, 3.5, 2.5, lglmb(lgl));
  EXPECT_EQ(in.out.take(), std::string(kHeadNoSpacer) + line);
  // Without abstime the accumulated solver time is shown.
  lglsetopt(lgl, "abstime", 0);
  lglrep(lgl, 1, 'r');
  EXPECT_EQ(in.out.take().substr(0, 11), "c r    0.0 ");
  // Reports 3 to 23 follow without a header, which is why 21 lines and no "seconds" are expected.
  for (int i = 2; i < 23; i++) lglrep(lgl, 1, 'r');
  std::string out = in.out.take();
  EXPECT_EQ(out.find("seconds"), std::string::npos);
  EXPECT_EQ(lines_of(out).size(), 21u);
  lglrep(lgl, 1, 'r');  // report line 24 starts with a new header
  EXPECT_EQ(in.out.take().substr(0, strlen(kHeadNoSpacer)), kHeadNoSpacer);
  EXPECT_EQ(s->reported, 24);
}

// With id 0 the first report prints four header lines and the report line, five in all.
TEST(LglMessages, HeaderSpacerDependsOnThreadId) {
  Instance in;
  lglsetopt(in.lgl, "verbose", 1);
  in.out.take();
  lglsetid(in.lgl, 0, 2);
  lglrep(in.lgl, 1, '*');
  std::vector<std::string> lines = lines_of(in.out.take());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "c    seconds         irredundant          redundant clauses agility   height");
  EXPECT_EQ(lines[4].substr(0, 6), "c 0 * ");
  lglsetid(in.lgl, 1, 2);
  for (int i = 0; i < 30; i++) lglrep(in.lgl, 1, '*');
  std::string out = in.out.take();
  EXPECT_EQ(out.find("seconds"), std::string::npos);  // positive ids never print a header
  EXPECT_EQ(lines_of(out).size(), 30u);
}

// Worked charges: all starts at 0, search at 1 and analysis at 3; stopping at 6 gives analysis 3,
// and lglsec at 10 brings the still running all to 10 and search to 9.
TEST(LglTimers, NestedTimersChargeBothSlots) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetime(lgl, fake_clock);
  Times* t = lgl->times;
  fake_now = 0;
  EXPECT_EQ(lglstart(lgl, &t->all), 0);
  fake_now = 1;
  lglstart(lgl, &t->search);
  fake_now = 3;
  lglstart(lgl, &t->analysis);
  fake_now = 6;
  lglstop(lgl);
  EXPECT_DOUBLE_EQ(t->analysis, 3);
  fake_now = 10;
  EXPECT_DOUBLE_EQ(lglsec(lgl), 10);
  EXPECT_DOUBLE_EQ(t->search, 9);
  EXPECT_DOUBLE_EQ(t->analysis, 3);
  // A clock that goes back never decreases the total.
  fake_now = 8;
  EXPECT_DOUBLE_EQ(lglsec(lgl), 10);
  fake_now = 9;
  EXPECT_DOUBLE_EQ(lglsec(lgl), 11);
  lglstop(lgl);
  lglstop(lgl);
  EXPECT_EQ(lgl->timers->nest, 0);
  fake_now = 20;
  EXPECT_DOUBLE_EQ(lglsec(lgl), 11);
}

// Only monotonicity is checked, because real process time cannot be predicted.
TEST(LglTimers, ProcessTime) {
  Instance in;
  double a = lglprocesstime();
  volatile double x = 0;
  for (int i = 0; i < 1000000; i++) x = x + i;
  double b = lglprocesstime();
  EXPECT_GE(a, 0);
  EXPECT_GE(b, a);
  lglstart(in.lgl, &in.lgl->times->all);
  double s1 = lglsec(in.lgl), s2 = lglsec(in.lgl);
  EXPECT_GE(s2, s1);
  lglstop(in.lgl);
}

// The death test runs in a child process, so the parent still holds ten open timers and stops them
// afterwards; output goes to stderr only so that EXPECT_EXIT can match the message.
TEST(LglTimersDeath, TimerStackOverflowIsAnInternalError) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetout(lgl, stderr);
  for (int i = 0; i < 10; i++) lglstart(lgl, &lgl->times->search);
  EXPECT_EXIT(lglstart(lgl, &lgl->times->search), testing::ExitedWithCode(1),
              "internal error in 'lglib': more than 10 nested timers");
  for (int i = 0; i < 10; i++) lglstop(lgl);
  lglsetout(lgl, in.out.file());
}

}  // namespace

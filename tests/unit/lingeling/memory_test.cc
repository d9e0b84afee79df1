// Instance creation and release, the memory manager, stacks and the numeric
// helpers.
#include "lgl_util.hh"

namespace {

using namespace lgl_util;

TEST(LglMemory, FreshInstanceState) {
  LGL* lgl = lglinit();
  EXPECT_EQ(lgl->state, UNUSED);
  EXPECT_STREQ(lglgetprefix(lgl), "c ");
  EXPECT_EQ(lgl->tid, -1);
  EXPECT_EQ(lglgetout(lgl), stdout);
  EXPECT_EQ(lglnvars(lgl), 0);
  EXPECT_EQ(lglcntstk(&lgl->control), 1);
  EXPECT_EQ(lgl->bias, 1);  // the default 2 is not a bias value
  // The watch arena starts with two sentinels and empty free lists.
  ASSERT_EQ(lglcntstk(&lgl->wchs->stk), 2);
  EXPECT_EQ(lgl->wchs->stk.start[0], INT_MAX);
  EXPECT_EQ(lgl->wchs->stk.start[1], INT_MAX);
  for (int s : lgl->wchs->start) EXPECT_EQ(s, INT_MAX);
  lglrelease(lgl);
}

TEST(LglMemory, UserManagerSeesEveryBlockWithItsSize) {
  CountingMem mem;
  LGL* lgl = mem.init();
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  EXPECT_GE(lglmaxmb(lgl), lglmb(lgl));
  // Blocks of different kinds: a new prefix, the hook record, stack growth.
  lglsetprefix(lgl, "a longer prefix ");
  lglseterm(lgl, nullptr, nullptr);
  for (int i = 0; i < 100; i++) lglpushstk(lgl, &lgl->control, i);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  lglshrstk(lgl, &lgl->control, 3);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  void* p = lglnew(lgl, 10);
  p = lglrsz(lgl, p, 10, 1000);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  EXPECT_EQ(lglrsz(lgl, p, 1000, 0), nullptr);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  lglrelease(lgl);
  EXPECT_TRUE(mem.live.empty());
  EXPECT_EQ(mem.mismatches, 0u);
  EXPECT_EQ(mem.bytes, 0);
}

TEST(LglMemory, ResizeZeroesNewRoom) {
  LGL* lgl = lglinit();
  auto* p = static_cast<unsigned char*>(lglnew(lgl, 4));
  EXPECT_EQ(lglnew(lgl, 0), nullptr);
  memset(p, 0xff, 4);
  p = static_cast<unsigned char*>(lglrsz(lgl, p, 4, 64));
  for (int i = 4; i < 64; i++) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(p[3], 0xff);
  lgldel(lgl, p, 64);
  lgldel(lgl, nullptr, 7);
  lglrelease(lgl);
}

TEST(LglMemoryDeath, InconsistentHandlers) {
  CountingMem mem;
  const char* msg = "\\*\\*\\* API usage error of 'lglib' in 'lglminit': inconsistent set of "
                    "external memory handlers";
  EXPECT_EXIT(lglminit(&mem, CountingMem::alloc, nullptr, nullptr), testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(lglminit(&mem, CountingMem::alloc, CountingMem::resize, nullptr),
              testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(lglminit(&mem, nullptr, nullptr, CountingMem::dealloc), testing::ExitedWithCode(1),
              msg);
}

// Out of memory is an internal error with exit status 1, reported on the
// instance's output.
TEST(LglMemoryDeath, OutOfMemoryExitsWithStatusOne) {
  CountingMem mem;
  LGL* lgl = mem.init();
  lglsetout(lgl, stderr);
  mem.fail_above = 1000;
  EXPECT_EXIT(lglnew(lgl, 5000), testing::ExitedWithCode(1),
              "^\\*\\*\\* internal error in 'lglib': out of memory allocating 5000 bytes\n$");
  void* p = lglnew(lgl, 100);
  EXPECT_EXIT(lglrsz(lgl, p, 100, 4000), testing::ExitedWithCode(1),
              "internal error in 'lglib': out of memory reallocating 100 to 4000 bytes");
  EXPECT_EXIT(lglsetprefix(lgl, std::string(2000, 'x').c_str()), testing::ExitedWithCode(1),
              "out of memory allocating 2001 bytes");
  lgldel(lgl, p, 100);
  lglrelease(lgl);
  // Failing while the base records are allocated is reported as misuse.
  mem.fail_above = 0;
  EXPECT_EXIT(mem.init(), testing::ExitedWithCode(1),
              "API usage error of 'lglib' in 'lglnewlgl': out of memory allocating main "
              "solver object");
}

TEST(LglMemory, StackAndNumericEdgeCases) {
  LGL* lgl = lglinit();
  Stk s = {nullptr, nullptr, nullptr};
  for (int expected : {1, 2, 4, 8}) {
    lglenlstk(lgl, &s);
    EXPECT_EQ(lglszstk(&s), expected);
    EXPECT_EQ(lglcntstk(&s), 0);
  }
  for (int i = 0; i < 5; i++) lglpushstk(lgl, &s, 10 + i);
  lglshrstk(lgl, &s, 5);
  EXPECT_EQ(lglszstk(&s), 5);
  EXPECT_EQ(lglcntstk(&s), 5);
  EXPECT_EQ(s.start[4], 14);
  lglshrstk(lgl, &s, 0);
  EXPECT_EQ(s.start, nullptr);
  EXPECT_EQ(s.top, nullptr);
  EXPECT_EQ(s.end, nullptr);
  lglrelease(lgl);

  const struct {
    int n, ld;
  } lds[] = {{0, -1},   {1, 0},      {2, 1},         {255, 7},        {256, 8},
             {65535, 15}, {65536, 16}, {(1 << 24) - 1, 23}, {1 << 24, 24}, {INT_MAX, 30}};
  for (const auto& c : lds) EXPECT_EQ(lglfloorld(c.n), c.ld) << c.n;

  const Flt one = lglflt(0, 1), two = lglflt(1, 1), three = lglflt(0, 3);
  const struct {
    Flt a, b, sum;
  } adds[] = {
      {FLTMIN, one, one},           {one, FLTMIN, one},           {FLTMAX, one, FLTMAX},
      {one, FLTMAX, FLTMAX},        {one, one, two},              {one, two, three},
      {two, one, three},            {FLTMIN, FLTMIN, FLTMIN},     {lglflt(100, 1), one, lglflt(100, 1)},
  };
  for (const auto& c : adds) EXPECT_EQ(lgladdflt(c.a, c.b), c.sum) << c.a << " + " << c.b;
  EXPECT_EQ(lglflt(0, 0), FLTMIN);
  EXPECT_EQ(lglflt(0, 1ull << 32), lglflt(32, 1));  // normalised the same way
  EXPECT_EQ(lglflt(-0x10000000 - 40, 1), FLTMIN);   // exponent below the range
  EXPECT_EQ(lglflt(0x70000000, 1ull << 32), FLTMAX);
  EXPECT_EQ(lglflt(0, 1ull << 32), (Flt)0x1000000000000000ll);  // exponent 0, bias 2^28
  EXPECT_LT(lglflt(0, 1), lglflt(0, 2));  // order of words follows order of values
}

}  // namespace

// External and internal variables: import, freezing, melting and queries.
#include "lgl_util.hh"

namespace {

using namespace lgl_util;

TEST(LglVariables, ImportAndQueries) {
  LGL* lgl = lglinit();
  // The first imported variable gets internal index 2 with its sign kept; nvars counts slots from
  // 0, so it is 3, while lglnvars reports 2 once two variables exist.
  EXPECT_EQ(lglimport(lgl, -5), -2);
  EXPECT_EQ(lgl->nvars, 3);
  // maxvar is the largest external index seen, 5, not the number of variables.
  EXPECT_EQ(lglmaxvar(lgl), 5);
  EXPECT_EQ(lglimport(lgl, 5), 2);
  EXPECT_EQ(lglimport(lgl, 3), 3);
  EXPECT_EQ(lgl->i2e[2], 5);
  EXPECT_EQ(lgl->i2e[3], 3);
  EXPECT_EQ(lgl->unassigned, 2);
  EXPECT_EQ(lglnvars(lgl), 2);
  lglrelease(lgl);

  lgl = lglinit();
  // lglincvar returns one above the largest external variable; importing it takes the next
  // internal index, so external 2 becomes internal 3.
  EXPECT_EQ(lglincvar(lgl), 1);
  EXPECT_EQ(lglimport(lgl, 1), 2);
  EXPECT_EQ(lglincvar(lgl), 2);
  EXPECT_EQ(lglimport(lgl, -2), -3);
  // Queries above the largest variable create nothing.
  EXPECT_EQ(lglfixed(lgl, 7), 0);
  EXPECT_EQ(lglitgone(lgl, 7), 1);
  EXPECT_EQ(lglitcanbemelted(lgl, -7), 0);
  // An unknown variable is its own representative, and lglitgone reports it as gone (1), while a
  // live variable gives 0.
  EXPECT_EQ(lglrepr(lgl, 7), 7);
  EXPECT_EQ(lglmaxvar(lgl), 2);
  EXPECT_EQ(lgl->nvars, 4);
  EXPECT_EQ(lglitgone(lgl, 1), 0);
  EXPECT_EQ(lglrepr(lgl, -2), -2);
  lglrelease(lgl);
}

TEST(LglVariables, GrowingTablesKeepRecords) {
  CountingMem mem;
  LGL* lgl = mem.init();
  // Odd v is imported positive and even v negative; imports happen in order, so v maps to internal
  // v+1 with the same sign.
  for (int v = 1; v <= 1000; v++) EXPECT_EQ(lglimport(lgl, v % 2 ? v : -v), v % 2 ? v + 1 : -(v + 1));
  EXPECT_GE(lgl->szvars, 1001);
  EXPECT_GE(lgl->szext, 1001);
  for (int v = 1; v <= 1000; v++) ASSERT_EQ(lgl->i2e[v + 1], v);
  // The instance's byte count must equal the counting allocator's total, so every growth of a
  // table goes through that allocator.
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  lglrelease(lgl);
  EXPECT_TRUE(mem.live.empty());
  EXPECT_EQ(mem.mismatches, 0u);
}

TEST(LglVariables, FreezeMeltAndFixed) {
  LGL* lgl = lglinit();
  lglfreeze(lgl, 4);
  // Freezing counts each call regardless of sign: 4 and -4 give 2, even before variable 4 was
  // imported.
  lglfreeze(lgl, -4);
  EXPECT_EQ(lgl->ext[4].frozen, 2);
  EXPECT_EQ(lglitcanbemelted(lgl, 4), 1);
  EXPECT_TRUE(lglifrozen(lgl, lglimport(lgl, 4)));
  lglmelt(lgl, 4);
  lglmelt(lgl, 4);
  EXPECT_EQ(lgl->ext[4].frozen, 0);
  EXPECT_EQ(lglitcanbemelted(lgl, 4), 0);
  EXPECT_EQ(lgl->stats->calls.freeze, 2);
  EXPECT_EQ(lgl->stats->calls.melt, 2);
  lglfreeze(lgl, 1);
  lglfreeze(lgl, 2);
  lglfreeze(lgl, 2);
  // Variable 3 only carries the melted flag; the message counts 2, the variables 1 and 2, although
  // variable 2 was frozen twice.
  lgl->ext[3].melted = 1;
  Output out;
  lglsetout(lgl, out.file());
  lglsetopt(lgl, "verbose", 1);
  lglmeltall(lgl);
  EXPECT_EQ(out.take(), "c [meltall] melted 2 frozen literals\n");
  for (int v = 1; v <= 4; v++) {
    EXPECT_EQ(lgl->ext[v].frozen, 0) << v;
    EXPECT_EQ(lgl->ext[v].melted, 0u) << v;
  }
  // Fixed values: constants and level-0 assignments.
  int ilit = lglimport(lgl, 4);
  EXPECT_EQ(lglfixed(lgl, 4), 0);
  // Assigns -ilit at level 0, which makes external 4 fixed false.
  lglassign(lgl, -ilit, (-ilit) * 16 + UNITCS, 0);
  EXPECT_EQ(lglfixed(lgl, 4), -1);
  EXPECT_EQ(lglfixed(lgl, -4), 1);
  // A fixed variable counts as gone.
  EXPECT_EQ(lglitgone(lgl, 4), 1);
  lglrelease(lgl);
}

TEST(LglVariables, TraceLines) {
  FILE* f = tmpfile();
  LGL* lgl = lglinit();
  lglwtrapi(lgl, f);
  lglfreeze(lgl, 3);
  lglmaxvar(lgl);
  lglincvar(lgl);
  lglfixed(lgl, -3);
  lglrepr(lgl, 2);
  lglitgone(lgl, 9);
  lglitcanbemelted(lgl, 3);
  lglmelt(lgl, 3);
  lglmeltall(lgl);
  lglrelease(lgl);
  rewind(f);
  std::string text;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  // Each query traces a "return" line with its result, while freeze and melt do not, and
  // lglmeltall adds no line. freeze 3 made maxvar 3, so incvar returns 4.
  EXPECT_EQ(text,
            "init\nfreeze 3\nmaxvar\nreturn 3\nincvar\nreturn 4\nfixed -3\nreturn 0\nrepr 2\n"
            "return 2\nlitgone 9\nreturn 1\nlitcanbemelted 3\nreturn 1\nmelt 3\nrelease\n");
}

TEST(LglVariablesDeath, UsageErrors) {
  LGL* lgl = lglinit();
  lglfreeze(lgl, 2);
  // One freeze and one melt bring variable 2 back to fully unfrozen, which the first case relies
  // on.
  lglmelt(lgl, 2);
  const struct {
    std::function<void()> call;
    const char* msg;
  } cases[] = {
      {[&] { lglmelt(lgl, 2); }, "in 'lglmelt': can not melt fully unfrozen literal 2"},
      {[&] { lglfreeze(lgl, 0); }, "in 'lglfreeze': can not freeze zero literal"},
      {[&] { lglmelt(lgl, 0); }, "in 'lglmelt': can not melt zero literal"},
      {[&] { lglfixed(lgl, 0); }, "in 'lglfixed': can not deref zero literal"},
      {[&] { lglitgone(lgl, 0); }, "in 'lglitgone': can not check zero literal for being gone"},
      {[&] { lglitcanbemelted(lgl, 0); },
       "in 'lglitcanbemelted': can not check zero literal for being frozen"},
      {[&] { lglfreeze(lgl, INT_MIN); }, "in 'lglfreeze': invalid literal -2147483648"},
      {[&] { lglmelt(lgl, INT_MIN); }, "in 'lglmelt': invalid literal -2147483648"},
      {[&] { lglfixed(lgl, INT_MIN); }, "in 'lglfixed': invalid literal -2147483648"},
      {[&] {
         // The melted flag is set directly to reach the refusal without earlier calls.
         lgl->ext[2].melted = 1;
         lglfreeze(lgl, -2);
       },
       "in 'lglfreeze': freezing melted literal -2"},
      {[&] {
         // At INT_MAX one more freeze would overflow the counter.
         lgl->ext[2].frozen = INT_MAX;
         lglfreeze(lgl, 2);
       },
       "in 'lglfreeze': literal 2 frozen too often"},
      {[&] {
         // SEARCHING is in neither of the allowed state lists.
         lgl->state = SEARCHING;
         lglfreeze(lgl, 2);
       },
       "in 'lglfreeze': !\\(UNUSED\\|OPTSET\\|USED\\|RESET\\|SATISFIED\\|UNSATISFIED\\|FAILED\\|"
       "LOOKED\\| UNKNOWN\\|EXTENDED\\)"},
      {[&] {
         lgl->state = SEARCHING;
         lglmelt(lgl, 2);
       },
       "in 'lglmelt': !\\(UNUSED\\|OPTSET\\|USED\\|RESET\\| SATISFIED\\|UNSATISFIED\\|FAILED\\|"
       "UNKNOWN\\|LOOKED\\| EXTENDED\\)"},
  };
  // These usage errors abort with SIGABRT, while the null-manager case in the trace tests exits
  // with code 1.
  for (const auto& c : cases) EXPECT_EXIT(c.call(), testing::KilledBySignal(SIGABRT), c.msg);
  lglrelease(lgl);
}

// Freezing the largest variable must not overflow the external table's
// capacity; a request the memory manager refuses is out of memory.
TEST(LglVariablesDeath, HugeVariableIsOutOfMemory) {
  CountingMem mem;
  LGL* lgl = mem.init();
  lglsetout(lgl, stderr);
  // Allocations above 1 << 20 bytes are refused.
  mem.fail_above = 1 << 20;
  // The expected byte counts depend on this size: 24 * 2^31 = 51539607552 is one record for each
  // index from 0 to INT_MAX, and 24 * (2^30 + 1) = 25769803800.
  static_assert(sizeof(ExtVar) == 24);
  EXPECT_EXIT(lglfreeze(lgl, INT_MAX), testing::ExitedWithCode(1),
              "^\\*\\*\\* internal error in 'lglib': out of memory allocating 51539607552 bytes");
  // 2^30 + 1 records, not a doubled capacity beyond the int range.
  EXPECT_EXIT(lglfreeze(lgl, 1 << 30), testing::ExitedWithCode(1),
              "internal error in 'lglib': out of memory allocating 25769803800 bytes");
  lglrelease(lgl);
}

}  // namespace

// The statistics block, the size and feature reports and the counters read
// through the interface.
#include "circuits.hh"
#include "lgl_util.hh"

namespace {

using namespace lgl_util;

// `Instance` collects the solver's output in `in.out`, and `take()` hands back what was written.
// The whole text must equal the golden file.
TEST(LglStats, FreshInstanceMatchesGolden) {
  Instance in;
  // The maximum memory figure depends on the build; fix it for the golden text.
  in.lgl->stats->bytes.max = (1 << 20) - (int64_t)sizeof(LGL);
  lglstats(in.lgl);
  std::string out = in.out.take();
  EXPECT_EQ(out, golden("stats_fresh.txt"));
  std::vector<std::string> lines = lines_of(out);
  // The size check stops the test before indexing `lines[7]` and `lines[52]`, so a short report
  // fails cleanly instead of reading past the end.
  ASSERT_GT(lines.size(), 70u);
  EXPECT_EQ(lines[7], "c clls: 0 add, 0 assume,, 0 deref, 0 failed");
  EXPECT_EQ(lines[52], "c simp: 0 count (0 ilim 0%, 0 plim 0%, 0 clim 0%)");
}

// One glue in each of four columns and one in a fifth: "added" holds glues 2 and 3, "reduced"
// holds glue 15 and "conflicts" holds glue 1. Each column's average is 2.5, 15.0 and 1.0, and '<'
// marks the row of that average rounded, so 2.5 marks row 3. The two empty columns average 0.0 and
// mark row 0. Row 3 shows 1 of 2 added as 50%.
TEST(LglStats, GlueTableMarksRoundedAverage) {
  Instance in;
  LirStats* lir = in.lgl->stats->lir;
  lir[2].added = 1;
  lir[3].added = 1;
  lir[1].conflicts = 3;
  lir[15].reduced = 1;
  lglstats(in.lgl);
  std::vector<std::string> lines = lines_of(in.out.take());
  // Returns the first line that starts with the prefix, or an empty string, so a missing line
  // fails the comparison instead of crashing. The padding in the prefixes keeps "c  1  " from
  // matching other rows.
  auto find = [&](const std::string& start) -> std::string {
    for (const auto& l : lines)
      if (l.compare(0, start.size(), start) == 0) return l;
    return "";
  };
  EXPECT_EQ(find("c all "), "c all         2 100         1 100         0 100         0 100         3 100");
  EXPECT_EQ(find("c  0  "), "c  0          0   0         0   0         0   0<        0   0<        0   0 ");
  EXPECT_EQ(find("c  1  "), "c  1          0   0         0   0         0   0         0   0         3 100<");
  EXPECT_EQ(find("c  3  "), "c  3          1  50<        0   0         0   0         0   0         0   0 ");
  EXPECT_EQ(find("c 15  "), "c 15          0   0         1 100<        0   0         0   0         0   0 ");
  EXPECT_EQ(find("c avg  "), "c avg             2.5          15.0           0.0           0.0           1.0");
  EXPECT_EQ(find("c std  "), "c std             0.5           0.0           0.0           0.0           0.0");
}

// Totals and percentages are derived from the raw counters. Gauss steps are 1+3=4, giving 25% and
// 75%. The hyper-binary count is 2 bin + 2 trn = 4. Elimination successes are 4 tried − 1 failed =
// 3, which is 75%. Removed variables are 2 fixed + 0 eliminated + 3 equivalent = 5 of 10, which
// leaves 5 remaining.
TEST(LglStats, DerivedValues) {
  Instance in;
  Stats* s = in.lgl->stats;
  s->gauss.extrsteps = 1;
  s->gauss.elimsteps = 3;
  s->unhd.units.bin = 2;
  s->unhd.str.trn = 2;
  s->elm.tried = 4;
  s->elm.failed = 1;
  // Sets the denominator for the variable percentages: 2 fixed of 10 is 20%.
  in.lgl->maxext = 10;
  s->tops.fixed = 2;
  s->dcps.equiv = 3;
  lglstats(in.lgl);
  std::string out = in.out.take();
  for (const char* line : {
           "c gaus: 0 gc, 4 steps, 1 extr 25%, 3 elim 75%\n",
           "c unhd: 4 strd, 2 bin 50%, 2 trn 50%, 0 lrg 0%, 0 red 0%\n",
           "c elms: 4 tried small, 3 succeeded 75%, 1 failed 25%\n",
           "c vars: 5 remaining 50% and 5 removed 50% out of 10\n",
           "c vars: 2 fixed 20%, 0 eliminated 0%, 3 equivalent 30%\n",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line;
}

TEST(LglStats, SizesFeaturesAndCounters) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsizes(lgl);
  std::vector<std::string> lines = lines_of(in.out.take());
  // Exactly 15 lines, so the indices checked below stay in range.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "c sizeof (int) == 4");
  EXPECT_EQ(lines[4], "c sizeof (Fun) == 512");
  EXPECT_EQ(lines[8], "c sizeof (Gat) == 32");
  EXPECT_EQ(lines[12], "c MAXVAR == 134217725");
  EXPECT_EQ(lines[13], "c MAXREDLIDX == 134217726");
  EXPECT_EQ(lines[14], "c MAXIRRLIDX == 134217726");

  // On an empty instance the feature report prints its minimum and maximum fields as the starting
  // values 2147483647 and -1.
  lglprintfeatures(lgl);
  EXPECT_EQ(in.out.take(),
            "c feature vars 0\nc feature lits.total 0\nc feature lits.pos 0\n"
            "c feature lits.neg 0\nc feature clauses.total 0\nc feature clauses.unit 0\n"
            "c feature clauses.bin 0\nc feature clauses.trn 0\nc feature clauses.lrg 0\n"
            "c feature cog.val.min 2147483647\nc feature cog.val.avg 0\n"
            "c feature cog.val.max -1\nc feature cog.var.min 0\nc feature cog.var.avg 0\n"
            "c feature cog.var.max 0\n");

  Stats* s = lgl->stats;
  s->props.search = 5;
  s->props.simp = 6;
  s->props.lkhd = 100;
  s->confs = 7;
  s->decs.decisions = 8;
  // The total is 5 search + 6 simp = 11; the 100 lookahead propagations are not included.
  EXPECT_EQ(lglgetprops(lgl), 11);
  EXPECT_EQ(lglgetconfs(lgl), 7);
  EXPECT_EQ(lglgetdecs(lgl), 8);
}

// After inprocessing rounds with all defaults (and at-most-one detection) on
// circuits, XOR constraints and random clauses, the statistics block holds
// every line, and the counters of every pass that ran are not zero.
TEST(LglStats, EveryPassCountsAfterInprocessing) {
  // A fixed seed makes the formula identical on every run.
  std::mt19937 rng(2);
  Instance in;
  lglsetopt(in.lgl, "card", 1);
  // `n` returns each circuit's variable count. `offset` shifts the next circuit past it, so the
  // four circuits share no variable.
  int offset = 0;
  for (int k = 0; k < 4; k++) {
    int n = 0;
    circuits::Formula f = circuits::random_circuit(rng, 40, &n);
    for (const auto& c : f) {
      // Moves the literal away from zero by `offset`, keeping its sign.
      for (int lit : c) lgladd(in.lgl, lit < 0 ? lit - offset : lit + offset);
      lgladd(in.lgl, 0);
    }
    offset += n;
  }
  // The four clauses forbid the four even-parity assignments of x, y and z. Consecutive triples
  // overlap in two variables, and with k up to 19 the highest variable used is offset+22.
  for (int k = 0; k < 20; k++) {  // x ^ y ^ z = 1 over consecutive variables
    int x = offset + 1 + k, y = x + 1, z = x + 2;
    for (const auto& c : std::vector<std::vector<int>>{{x, y, z}, {x, -y, -z}, {-x, y, -z}, {-x, -y, z}}) {
      for (int lit : c) lgladd(in.lgl, lit);
      lgladd(in.lgl, 0);
    }
  }
  // Steps past the XOR variables, so the random clauses range over every variable used so far.
  offset += 24;
  for (int k = 0; k < 60; k++) {
    for (int lit : circuits::random_clause(rng, offset, 3)) lgladd(in.lgl, lit);
    lgladd(in.lgl, 0);
  }
  // All six pairwise binaries over four fresh variables encode at-most-one of them, giving the
  // "card" option something to detect.
  for (int a = offset + 1; a <= offset + 4; a++)
    for (int b = a + 1; b <= offset + 4; b++) {
      lgladd(in.lgl, -a);
      lgladd(in.lgl, -b);
      lgladd(in.lgl, 0);
    }
  // Zero means inprocessing finished without deciding the formula either satisfiable (10) or
  // unsatisfiable (20).
  EXPECT_EQ(lglsimp(in.lgl, 3), 0);
  // Drops what inprocessing printed, so only the statistics block is parsed.
  in.out.take();
  lglstats(in.lgl);
  std::vector<std::string> lines = lines_of(in.out.take());
  // Parses the number right after the prefix; a missing line gives -1, so its `EXPECT_GT` fails.
  auto first = [&](const std::string& start) -> long long {
    for (const auto& l : lines)
      if (l.compare(0, start.size(), start) == 0) return atoll(l.c_str() + start.size());
    return -1;
  };
  for (const char* start : {"c blkd: ", "c cces: ", "c clff: ", "c cgrs: ", "c dcps: ", "c elms: ",
                            "c gaus: ", "c lift: ", "c prbs: ", "c trnr: ", "c trds: ", "c unhd: "})
    EXPECT_GT(first(start), 0) << start;
  ASSERT_GT(lines.size(), 70u);
}

}  // namespace

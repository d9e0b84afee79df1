/*
 * Tests for the command-line options record: `parse` runs `Options::parse` on a made-up argument
 * vector, and `print` writes the usage text. The `parse` helper puts the program name first, so
 * each test lists only the words after it. Between them the tests pin down the default values,
 * every flag and valued option, and the accepted integer spellings. They also cover how repeated
 * `-v` words add up, and which words end up in `input_files` when the scan stops early. The last
 * test fixes the column layout of the usage text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "clset/options.hh"

namespace {

// Parses the words (program name first) into a fresh record.
struct Parsed {
  // Left exactly as `parse` filled it, including when it stopped early.
  Options opts;
  // Whatever `Options::parse` returned; the input cases expect false for an unknown option or a
  // missing argument.
  bool complete;
};
// `words` is taken by value so that the `char*` pointers taken from its strings stay valid for the
// whole call. `argc` counts the program name but not the closing null pointer, so
// `parse({"-vvv"})` passes argc 2.
Parsed parse(std::vector<std::string> words) {
  words.insert(words.begin(), "trelvan");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Parsed p;
  p.complete = p.opts.parse(static_cast<int>(words.size()), argv.data());
  return p;
}

// With only the program name, parsing completes and every field keeps its default value.
TEST(Options, DefaultsWithoutWords) {
  Parsed p = parse({});
  const Options& o = p.opts;
  EXPECT_TRUE(p.complete);
  EXPECT_TRUE(o.input_files.empty());
  EXPECT_EQ(o.algorithm, "duzedu");
  EXPECT_EQ(o.card_enc, "kmtot");
  EXPECT_EQ(o.pb_enc, "bdd");
  EXPECT_EQ(o.solver, "glucose-i");
  EXPECT_EQ(o.supp_algo, "binc-d2");
  EXPECT_EQ(o.prog_merge, "min");
  EXPECT_EQ(o.max_cgr, 10);
  EXPECT_EQ(o.minz_cbase, 8);
  EXPECT_EQ(o.minz_cincr, 4);
  EXPECT_EQ(o.minz_mconf, 129);
  EXPECT_EQ(o.prog_base, 2);
  EXPECT_FLOAT_EQ(o.strat_divty, 2.0f);
  EXPECT_EQ(o.verb, 0);
  EXPECT_EQ(o.timeout, 0);
  EXPECT_FALSE(o.help || o.comp_mode || o.stratified || o.biased);
}

// Flags are given in long form. Text options are given both as "--name=value" and as "-x value"
// (two words), so both spellings are covered.
TEST(Options, EveryFlagAndTextOption) {
  Parsed p = parse({"--biased", "--calc-bounds", "--comp-mode", "--complete-bmo", "--dyn-hard", "--help",
                    "--no-rub", "--non-incr", "--prog-geom", "--squeeze", "--stratified", "-a", "msu3",
                    "--card-enc=tot", "-p", "seqc", "--prog-merge", "next", "-s", "minisat",
                    "--supp-algo=lssu"});
  const Options& o = p.opts;
  EXPECT_TRUE(p.complete);
  EXPECT_TRUE(o.biased && o.calc_bounds && o.comp_mode && o.complete_bmo && o.dyn_hard && o.help &&
              o.no_rub && o.non_incr && o.prog_geom && o.squeeze && o.stratified);
  EXPECT_EQ(o.algorithm, "msu3");
  EXPECT_EQ(o.card_enc, "tot");
  EXPECT_EQ(o.pb_enc, "seqc");
  EXPECT_EQ(o.prog_merge, "next");
  EXPECT_EQ(o.solver, "minisat");
  EXPECT_EQ(o.supp_algo, "lssu");
}

// Each integer option gets a different value (1 to 13), so a value stored in the wrong field
// breaks the vector comparison. `-t` is the timeout, passed as a separate word.
TEST(Options, EveryIntegerOption) {
  Parsed p = parse({"--boost-prog=1", "--max-cgr=2", "--minz-cbase=3", "--minz-cincr=4", "--minz-fail=5",
                    "--minz-mconf=6", "--minz-mncl=7", "--prog-base=8", "--psave=9", "--str-dist=10",
                    "--trim=11", "-t", "12", "--urm=13", "--str-divty=0.5"});
  const Options& o = p.opts;
  std::vector<int> got = {o.boost_prog, o.max_cgr, o.minz_cbase, o.minz_cincr, o.minz_fail,
                          o.minz_mconf, o.minz_mncl, o.prog_base, o.psave, o.strat_dist,
                          o.trim, o.timeout, o.urm};
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  EXPECT_EQ(o.strat_divty, 0.5f);
}

struct TrimCase {
  std::vector<std::string> words;
  int trim;
};

// Worked cases: "abc" gives 0 and "7xyz" keeps the leading 7. 4294967301 is 2^32 + 5, so keeping
// the low 32 bits gives 5.
TEST(Options, IntegerArgumentForms) {
  const std::vector<TrimCase> cases = {
      {{"--trim=5"}, 5},     {{"--trim", "5"}, 5},   {{"--trim", "abc"}, 0},
      {{"--trim=7xyz"}, 7},  {{"--trim=-3"}, -3},    {{"--trim=4294967301"}, 5},  // low 32 bits
  };
  for (const TrimCase& c : cases) EXPECT_EQ(parse(c.words).opts.trim, c.trim) << c.words.front();
}

// `-vvv` counts 3, and so do two `-v` words plus one `--verb`, so each v adds one.
TEST(Options, VerbosityCountsEveryV) {
  EXPECT_EQ(parse({"-vvv"}).opts.verb, 3);
  EXPECT_EQ(parse({"-v", "--verb", "-v"}).opts.verb, 3);
}

struct InputCase {
  std::vector<std::string> words;
  bool complete;
  std::vector<std::string> inputs;
  std::string algorithm;
};

// After an unknown option, parsing reports false and only the words after it are expected in
// `input_files`, unread. "--bogus f.cnf -a x" therefore leaves the default algorithm. In the
// fourth case "y" was already read and "f.cnf" is not kept. A trailing `-a` with no value also
// fails and stores nothing.
TEST(Options, InputNamesAndScannerStops) {
  const std::vector<InputCase> cases = {
      {{"f.wcnf", "-a", "msu1"}, true, {"f.wcnf"}, "msu1"},          // options after the name are read
      {{"a.cnf", "b.cnf"}, true, {"a.cnf", "b.cnf"}, "duzedu"},
      {{"--bogus", "f.cnf", "-a", "x"}, false, {"f.cnf", "-a", "x"}, "duzedu"},
      {{"-a", "y", "f.cnf", "--bogus", "-a", "x"}, false, {"-a", "x"}, "y"},  // name already passed
      {{"-a"}, false, {}, "duzedu"},                                  // missing argument
  };
  for (const InputCase& c : cases) {
    Parsed p = parse(c.words);
    EXPECT_EQ(p.complete, c.complete) << c.words.front();
    EXPECT_EQ(p.opts.input_files, c.inputs) << c.words.front();
    EXPECT_EQ(p.opts.algorithm, c.algorithm) << c.words.front();
  }
}

// The usage text has 53 lines: two header lines, then one line per option from index 2 onward.
TEST(Options, UsageTextLayout) {
  Options o;
  std::ostringstream out;
  o.print(out, "trelvan");
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 53u);
  EXPECT_EQ(lines[0], "Usage: trelvan [options] file");
  EXPECT_EQ(lines[1], "Options:");
  EXPECT_EQ(lines[2], "        -a, --algorithm=<string>    Main solving algorithm: iterative or core-guided");
  EXPECT_EQ(lines[52], "        -v, --verb                  Set level of verbosity");
  // Every option line starts with 8 blanks, every description in column 37.
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // At least 38 characters are needed so that index 36 exists. Blank at index 35 and non-blank
    // at index 36 (0-based) put every description at the same column.
    ASSERT_GT(l.size(), 37u) << l;
    EXPECT_EQ(l.substr(0, 8), std::string(8, ' ')) << l;
    EXPECT_EQ(l[35], ' ') << l;
    EXPECT_NE(l[36], ' ') << l;
  }
  EXPECT_NE(out.str().find("(default = glucose-i)"), std::string::npos);
  EXPECT_NE(out.str().find("binc-d-2"), std::string::npos);
}

}  // namespace

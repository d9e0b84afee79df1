/*
 * Tests for `load_file`, which reads DIMACS cnf and wcnf input into a `SimpleClauseSet` and raises
 * the shared `VarIDManager::max_input_var`. Each good input is loaded four ways: as a plain file,
 * as a gzip file, piped on standard input, and as gzip bytes piped on standard input. All four
 * must give the same clauses (ids numbered from 1), top weight and has_top flag. Bad inputs run as
 * death tests that check the exit status and the message on standard error. `TempDir` holds each
 * test's files, and the fixture resets the shared largest variable before every case.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "clset/vid_manager.hh"
#include "frontend/fmt_reader.hh"

namespace {

using namespace std::string_literals;

// Compares clauses by literal list and weight only; `clauses_of` checks ids separately.
struct Clause {
  IntVector lits;
  LINT weight;
  bool operator==(const Clause& o) const { return lits == o.lits && weight == o.weight; }
};

// A scratch directory for the files of one test.
class TempDir {
 public:
  // `mkdtemp` fills in the XXXXXX of `tmpl` in place and returns it; `path_` copies the name
  // before `tmpl` goes out of scope.
  TempDir() {
    char tmpl[] = "/tmp/tv_reader_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  // Removes the directory and everything written into it; the path is single-quoted for the shell.
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  // Writes raw bytes in binary mode so that NUL, CR and byte 255 reach the reader unchanged. With
  // `gz` set, zlib writes a gzip stream instead. Returns the full path.
  std::string write(const std::string& name, const std::string& text, bool gz = false) const {
    std::string p = path_ + "/" + name;
    if (gz) {
      gzFile f = gzopen(p.c_str(), "wb");
      gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
      gzclose(f);
    } else {
      std::ofstream(p, std::ios::binary) << text;
    }
    return p;
  }

 private:
  std::string path_;
};

// Requires ids to run 1, 2, 3… in store order, then drops them, so the expected lists need only
// literals and weights.
std::vector<Clause> clauses_of(const SimpleClauseSet& s) {
  std::vector<Clause> out;
  LINT expect_id = 1;
  for (const ClauseData& cd : s.clauses) {
    EXPECT_EQ(cd.id, expect_id++);
    out.push_back({cd.lits, cd.weight});
  }
  return out;
}

// Only the first name is expected to be loaded: the second names no file, and the loads here still
// succeed.
void load_path(const std::string& path, SimpleClauseSet& store) {
  Options opts;
  opts.input_files = {path, "ignored-second-name"};
  load_file(opts, store);
}

// Loads `text` through a pipe on standard input (two passes over a pipe need the
// reader's private copy).
void load_from_pipe(const std::string& text, SimpleClauseSet& store) {
  // The whole text is written before the reader runs on the same thread. A text larger than the
  // pipe buffer would block `write` forever, hence the size check.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_LT(text.size(), 60000u) << "must fit into the pipe buffer";
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Closing the write end lets the reader see end of input after the text.
  close(fds[1]);
  // Standard input is saved, swapped for the pipe for this one load, then restored so later tests
  // read the real stdin. With `input_files` empty, `load_file` reads standard input.
  int saved = dup(STDIN_FILENO);
  dup2(fds[0], STDIN_FILENO);
  close(fds[0]);
  Options opts;
  load_file(opts, store);
  dup2(saved, STDIN_FILENO);
  close(saved);
}

// A death-test pattern that matches `text` literally.
std::string literal_regex(const std::string& text) {
  // Puts a backslash before each regex metacharacter. An empty `text` gives an empty pattern,
  // which accepts any standard error.
  std::string re;
  for (char ch : text) {
    if (std::string(".[]{}()*+?^$|\\").find(ch) != std::string::npos) re.push_back('\\');
    re.push_back(ch);
  }
  return re;
}

// Compresses through a temporary file and reads the bytes back, so the pipe tests can feed gzip
// data.
std::string gzip_bytes(const TempDir& dir, const std::string& text) {
  std::string p = dir.write("pipe.gz", text, true);
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ReadCase {
  const char* name;
  std::string text;  // may hold NUL bytes (a "..."s literal)
  std::vector<Clause> clauses;
  // Expected top weight of the store.
  LINT top;
  bool has_top;
  // Expected `max_input_var` after the plain load, starting from 0.
  ULINT max_var;
};

// Worked cases: cnf gives weight 1 and top 1 with has_top false; wcnf without a top gives
// kMaxLINT. With top 10, weight 15 drops to 10, but top 0 leaves 15. max_var follows the literals
// read, not the header: "p wcnf 3 2 10" with literals up to 2 gives 2. A cnf with no clauses gives
// 1, a wcnf with none gives 0. Duplicates and empty clauses are kept. The largest literal accepted
// is 1073741823 (2^30 − 1).
const std::vector<ReadCase> kReadCases = {
    {"cnf_weights_one", "p cnf 3 2\n1 -2 0\n2 3 0\n", {{{1, -2}, 1}, {{2, 3}, 1}}, 1, false, 3},
    {"wcnf_without_top", "p wcnf 3 2\n5 1 0\n9223372036854775807 -3 0\n",
     {{{1}, 5}, {{-3}, kMaxLINT}}, kMaxLINT, true, 3},
    {"wcnf_weight_lowered_to_top", "p wcnf 3 2 10\n15 1 2 0\n10 -1 0\n3 2 0\n",
     {{{1, 2}, 10}, {{-1}, 10}, {{2}, 3}}, 10, true, 2},
    {"wcnf_top_zero_lowers_nothing", "p wcnf 2 1 0\n15 1 0\n0 2 0\n", {{{1}, 15}, {{2}, 0}}, 0, true, 2},
    {"comments_everywhere", "c head\np cnf 3 2\nc mid\n1 2 0 c tail\n-3 0\n", {{{1, 2}, 1}, {{-3}, 1}}, 1, false, 3},
    {"clause_over_lines_dups_kept", "p cnf 3 1\n1 2\n-3 1 -1 0\n", {{{1, 2, -3, 1, -1}, 1}}, 1, false, 3},
    {"empty_clauses_wcnf", "p wcnf 2 2 9\n5 0\n0 0\n", {{{}, 5}, {{}, 0}}, 9, true, 0},
    {"empty_clause_cnf", "p cnf 2 2\n0\n2 0\n", {{{}, 1}, {{2}, 1}}, 1, false, 2},
    {"cnf_no_clauses_tracker_starts_at_one", "p cnf 0 0\n", {}, 1, false, 1},
    {"wcnf_no_clauses", "p wcnf 0 0\n", {}, kMaxLINT, true, 0},
    {"p_glued_and_word_on_next_line", "pcnf 2 1\n2 0\n", {{{2}, 1}}, 1, false, 2},
    {"p_line_break_before_word", "p\ncnf 2 1\n-2 0\n", {{{-2}, 1}}, 1, false, 2},
    {"crlf_and_tabs", "p cnf\t2 1\r\n1\t-2 0\r\n", {{{1, -2}, 1}}, 1, false, 2},
    // A byte 255 is text like any other: comments around it are skipped.
    {"byte_255_in_comments", "c \xff\xff\np cnf 3 3\nc \xff\n1 2 0\nc a\xff b\n-3 0 c \xff\n3 0\n",
     {{{1, 2}, 1}, {{-3}, 1}, {{3}, 1}}, 1, false, 3},
    {"byte_255_in_first_comment_wcnf", "c made by \xff\np wcnf 2 2 10\n10 1 2 0\n3 -1 0\n",
     {{{1, 2}, 10}, {{-1}, 3}}, 10, true, 2},
    // A NUL byte is text like any other: a comment goes on past it.
    {"byte_0_in_comments", "c \0 x\np cnf 1 1\nc made by x\0 -1 0\n1 0\n"s, {{{1}, 1}}, 1, false, 1},
    // Vertical tab and form feed are white space, between literals and before a clause.
    {"vt_and_ff_are_white_space", "p cnf 2 2\n1\v-2 0\n\f2 0\n", {{{1, -2}, 1}, {{2}, 1}}, 1, false, 2},
    {"plus_sign_and_largest_literal", "p cnf 1 1\n+1073741823 -1073741823 0\n",
     {{{1073741823, -1073741823}, 1}}, 1, false, 1073741823},
};

class ReadTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  // `max_input_var` is process-wide and only grows, so each case starts it from 0.
  void SetUp() override { VarIDManager::instance()->max_input_var = 0; }
};

// Only the first load checks `max_var`; by the later loads the shared value is already raised.
TEST_P(ReadTest, FileGzipAndPipeGiveTheSameStore) {
  const ReadCase& rc = GetParam();
  TempDir dir;
  SimpleClauseSet plain, gz, piped, piped_gz;
  load_path(dir.write("f.txt", rc.text), plain);
  EXPECT_EQ(clauses_of(plain), rc.clauses);
  EXPECT_EQ(plain.top, rc.top);
  EXPECT_EQ(plain.has_top, rc.has_top);
  EXPECT_EQ(VarIDManager::instance()->max_input_var, rc.max_var);

  load_path(dir.write("f.gz", rc.text, true), gz);
  load_from_pipe(rc.text, piped);
  load_from_pipe(gzip_bytes(dir, rc.text), piped_gz);
  for (const SimpleClauseSet* s : {&gz, &piped, &piped_gz}) {
    EXPECT_EQ(clauses_of(*s), rc.clauses);
    EXPECT_EQ(s->top, rc.top);
    EXPECT_EQ(s->has_top, rc.has_top);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The file's largest literal is 3, below the preset 50, so the value stays 50.
TEST(Reader, LargestVariableOnlyGrows) {
  TempDir dir;
  VarIDManager::instance()->max_input_var = 50;
  SimpleClauseSet s;
  load_path(dir.write("f.cnf", "p cnf 3 1\n3 0\n"), s);
  EXPECT_EQ(VarIDManager::instance()->max_input_var, 50u);
}

// Numbers that straddle a buffer refill, and a format line beyond the first
// pass's small buffer.
TEST(Reader, LongInputCrossesBufferBoundaries) {
  TempDir dir;
  VarIDManager::instance()->max_input_var = 0;
  // A 3000-byte comment pushes the format line past the first pass's small buffer. Clauses are
  // then added until the text passes 2.3 MB, with v cycling 1..997. The literal 123456 makes the
  // largest variable 123456, although the header says 1000.
  std::string text = "c " + std::string(3000, 'x') + "\np wcnf 1000 0 99999\n";
  std::vector<Clause> expect;
  while (text.size() < 2'300'000) {
    LINT v = static_cast<LINT>(expect.size() % 997) + 1;
    text += "7 " + std::to_string(v) + " -" + std::to_string(v + 1) + " 123456 0\n";
    expect.push_back({{v, -(v + 1), 123456}, 7});
  }
  SimpleClauseSet plain, gz;
  load_path(dir.write("big.wcnf", text), plain);
  load_path(dir.write("big.wcnf.gz", text, true), gz);
  EXPECT_EQ(plain.top, 99999);
  // `EXPECT_TRUE` on `==` keeps a failure from printing megabytes of clause vectors.
  EXPECT_TRUE(clauses_of(plain) == expect);
  EXPECT_TRUE(clauses_of(gz) == expect);
  EXPECT_EQ(VarIDManager::instance()->max_input_var, 123456u);
}

struct ErrorCase {
  const char* name;
  const char* text;
  // Expected exit code: 5 when no usable format line is found, 1 for text before it, 3 for a parse
  // error.
  int status;
  const char* stderr_text;  // expected within standard error
  bool every_source = false;  // also gzip-compressed and through a pipe
};

// Range cases: 9223372036854775808 is 2^63, one above the largest 64-bit signed value.
// 18446744073709551617 is 2^64 + 1. 1073741824 is 2^30, the first literal rejected in either sign.
const std::vector<ErrorCase> kErrorCases = {
    {"empty_input", "", 5, ""},
    {"comments_only", "c one\nc two\n", 5, ""},
    {"unknown_format_word", "p dnf 1 1\n1 0\n", 5, ""},
    {"text_before_format_line", "1 2 0\np cnf 2 1\n", 1, ""},
    {"format_word_with_dot", "p cnf.x 1 1\n", 3, "PARSE ERROR! Unexpected format: cnf.x"},
    {"cnf_third_number", "p cnf 3 2 7\n", 3, "PARSE ERROR! Unexpected int: 7"},
    {"wcnf_fourth_number", "p wcnf 3 2 7 8\n", 3, "PARSE ERROR! Unexpected int: 8"},
    {"letter_in_clause", "p cnf 2 1\n1 x 0\n", 3, "PARSE ERROR! Unexpected char: x"},
    {"second_p_line", "p cnf 2 1\np cnf 2 1\n", 3, "PARSE ERROR! Unexpected char: p"},
    {"clause_cut_off", "p cnf 2 1\n1 2", 3, "PARSE ERROR! Unexpected char: "},
    {"format_line_without_break", "p cnf 2 1", 3, "PARSE ERROR! Unexpected char: "},
    {"number_over_64_bits", "p cnf 1 1\n9223372036854775808 0\n", 3,
     "PARSE ERROR! Number out of range: 9223372036854775808"},
    {"negative_number_over_64_bits", "p wcnf 1 1\n-9223372036854775809 1 0\n", 3,
     "PARSE ERROR! Number out of range: -9223372036854775809"},
    {"top_over_64_bits", "p wcnf 1 1 18446744073709551617\n", 3, "PARSE ERROR! Number out of range: "},
    {"literal_too_large", "p cnf 1 1\n1073741824 0\n", 3, "PARSE ERROR! Literal out of range: 1073741824"},
    {"negative_literal_too_large", "p cnf 1 1\n-1073741824 0\n", 3,
     "PARSE ERROR! Literal out of range: -1073741824"},
    {"smallest_64_bit_literal", "p cnf 1 1\n-9223372036854775808 0\n", 3,
     "PARSE ERROR! Literal out of range: -9223372036854775808"},
    {"negative_weight", "p wcnf 1 1 10\n-1 1 0\n", 3, "PARSE ERROR! Negative weight: -1"},
    {"negative_top", "p wcnf 1 1 -4\n1 1 0\n", 3, "PARSE ERROR! Negative top weight: -4"},
    {"byte_255_starts_a_clause", "p wcnf 1 2 10\n10 1 0\n\xff 10 -1 0\n", 3, "PARSE ERROR! Unexpected char: \xff", true},
    {"byte_255_starts_a_cnf_clause", "p cnf 2 1\n1 0\n\xff 2 0\n", 3, "PARSE ERROR! Unexpected char: \xff", true},
    {"byte_255_before_format_line", "\xff\np cnf 2 1\n1 0\n", 1, "", true},
};

class ReadErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// From a file; the rows so marked also from a pipe, plain and gzip-compressed.
TEST_P(ReadErrorTest, EndsTheProcess) {
  // Each `EXPECT_EXIT` runs the load in a child process, so the expected exit does not end the
  // test program. Files and gzip bytes are made in the parent first.
  const ErrorCase& ec = GetParam();
  TempDir dir;
  const std::string path = dir.write("bad.txt", ec.text);
  EXPECT_EXIT(
      {
        SimpleClauseSet s;
        load_path(path, s);
      },
      ::testing::ExitedWithCode(ec.status), literal_regex(ec.stderr_text))
      << "file";
  if (!ec.every_source) return;
  const std::string gz_path = dir.write("bad.gz", ec.text, true);
  const std::string gz_bytes = gzip_bytes(dir, ec.text);
  EXPECT_EXIT(
      {
        SimpleClauseSet s;
        load_path(gz_path, s);
      },
      ::testing::ExitedWithCode(ec.status), literal_regex(ec.stderr_text))
      << "gzip file";
  EXPECT_EXIT(
      {
        SimpleClauseSet s;
        load_from_pipe(ec.text, s);
      },
      ::testing::ExitedWithCode(ec.status), literal_regex(ec.stderr_text))
      << "pipe";
  EXPECT_EXIT(
      {
        SimpleClauseSet s;
        load_from_pipe(gz_bytes, s);
      },
      ::testing::ExitedWithCode(ec.status), literal_regex(ec.stderr_text))
      << "gzip pipe";
}

INSTANTIATE_TEST_SUITE_P(Errors, ReadErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeping half of the gzip stream of 20000 unit clauses must end the run with status 3, never load
// the readable prefix as if it were the whole formula.
TEST(Reader, DamagedGzipIsAnErrorNotATruncatedFormula) {
  TempDir dir;
  std::string text = "p cnf 3 2\n";
  for (int i = 0; i < 20000; ++i) text += std::to_string(i % 3 + 1) + " 0\n";
  std::string gz = gzip_bytes(dir, text);
  std::string cut = dir.write("cut.gz", gz.substr(0, gz.size() / 2));
  EXPECT_EXIT(
      {
        SimpleClauseSet s;
        load_path(cut, s);
      },
      ::testing::ExitedWithCode(3), literal_regex("PARSE ERROR! Unable to read input"));
}

TEST(Reader, MissingFileAndDirectoryCannotBeOpened) {
  TempDir dir;
  // `d` is an existing empty file, so `d + ".missing"` names nothing. `/tmp` is a directory. Both
  // must exit with 5, whatever the message.
  std::string d = dir.write("x", "");
  for (const std::string& path : {d + ".missing", std::string("/tmp")}) {
    EXPECT_EXIT(
        {
          SimpleClauseSet s;
          load_path(path, s);
        },
        ::testing::ExitedWithCode(5), "");
  }
}

}  // namespace

// The OPB reader: one table of accepted and rejected texts read both from a
// file and from memory, the error reports and exit statuses, and reading a
// file that arrives in pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pbt_process.hh"
#include "pbtranslator/pb_parser.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

// A negated literal is shown with a leading "~" before its variable's name.
std::string litName(const PbSolver& S, Lit p) {
  return std::string(sign(p) ? "~" : "") + S.var_names[var(p)];
}

// What the reader left in S: variables, size line, goal, level-0 units and
// stored constraints.
std::string describe(const PbSolver& S) {
  std::string d = "vars=";
  for (int i = 0; i < S.var_names.size(); i++) d += (i ? "," : "") + std::string(S.var_names[i]);
  // The table shows that a size line with only "#variable=" leaves both counts at -1. Such a line
  // therefore prints no size part.
  if (S.declared_vars != -1 || S.declared_constraints != -1)
    d += " size=" + std::to_string(S.declared_vars) + "/" + std::to_string(S.declared_constraints);
  if (S.goal_function != nullptr) {
    d += " min=";
    vec<Lit> ps;
    vec<Int> Cs;
    // get_goal fills the goal's literals and coefficients in matching order.
    S.get_goal(ps, Cs);
    for (int i = 0; i < ps.size(); i++)
      d += (i ? " " : "") + std::to_string(tolong(Cs[i])) + "*" + litName(S, ps[i]);
  }
  // The trail holds the literals fixed by unit constraints. Those constraints are not stored, so
  // they show only as units.
  if (S.assignment_trail.size() > 0) {
    d += " units=";
    for (int i = 0; i < S.assignment_trail.size(); i++) d += (i ? "," : "") + litName(S, S.assignment_trail[i]);
  }
  for (int k = 0; k < S.constraint_list.size(); k++) {
    const Linear* c = S.constraint_list[k];
    // Removed constraints leave null slots in the list, and these are skipped.
    if (c == nullptr) continue;
    d += " [";
    for (int i = 0; i < c->size; i++)
      d += (i ? " " : "") + std::to_string(tolong(c->coef(i))) + "*" + litName(S, c->lit(i));
    d += " >= " + std::to_string(tolong(c->lo));
    // An upper bound is printed only when hi differs from Int_MAX, that is, when a merged interval
    // exists.
    if (c->hi != Int_MAX) d += " <= " + std::to_string(tolong(c->hi));
    d += "]";
  }
  if (!S.ok_flag) d += " UNSAT";
  return d;
}

struct Outcome {
  std::string state;  // describe() after an accepted text
  std::string error;  // the message of a rejected one
};

Outcome fromText(const std::string& text) {
  PbSolver S;
  try {
    // With the last argument false, a rejected text throws its message as a heap string. Without
    // the catch, the process would not end; compare the status-three test.
    parse_PB(text.c_str(), S, false);
  } catch (const char* msg) {
    // The message is copied into the Outcome before its buffer is freed.
    Outcome o{"", msg};
    std::free(const_cast<char*>(msg));
    return o;
  }
  return {describe(S), ""};
}

Outcome fromFile(const std::string& path) {
  PbSolver S;
  try {
    parse_PB_file(path.c_str(), S, false);
  } catch (const char* msg) {
    Outcome o{"", msg};
    std::free(const_cast<char*>(msg));
    return o;
  }
  return {describe(S), ""};
}

struct Row {
  const char* name;
  std::string text;
  std::string state;  // expected state, or empty for an error
  int line;           // line of the error
  std::string error;
};

// The table is built once and shared by several tests.
const std::vector<Row>& rows() {
  // Worked cases: ">1" becomes ">= 2". "x1+x2+x3 <= 1" is stored over negations as ">= 3-1 = 2".
  // "- 3 x1" becomes 3*~x1 and raises the bound from 0 to 3. A unit constraint shows only as a
  // unit. A contradiction stops reading, so x2 never appears. Trailing blanks, "\r" and an empty
  // first line are rejected. The end of text appears in messages as byte 0xFF.
  static const std::vector<Row> table = {
      {"size line", "* #variable= 5 #constraint= 2\n+1 x1 +1 x2 >= 1;\n", "vars=x1,x2 size=5/2 [1*x1 1*x2 >= 1]", 0,
       ""},
      {"size line without constraints", "* #variable= 5\n+1 x1 +1 x2 >= 1;\n", "vars=x1,x2 [1*x1 1*x2 >= 1]", 0, ""},
      {"first line a comment", "* a comment\n*\n\n* more\n+1 x1 +1 x2 >= 1;\n", "vars=x1,x2 [1*x1 1*x2 >= 1]", 0,
       ""},
      {"empty goal then comment", "min: ;\n* comment\n+1 x1 >= 1;\n", "", 2, "Empty expression."},
      {"empty goal, empty line, comments", "min: ;\n\n* comment\n\n* more\n+1 x1 +1 x2 >= 1;\n",
       "vars=x1,x2 min= [1*x1 1*x2 >= 1]", 0, ""},
      {"goal then comments", "min: +2 x1 -3 x2 ;\n* c\n\n+1 x1 +1 x2 >= 1;\n",
       "vars=x1,x2 min=2*x1 -3*x2 [1*x1 1*x2 >= 1]", 0, ""},
      {"space before the line end", "+1 x1 +1 x2 >= 1; \n+1 x3 >= 1;\n", "", 1, "Empty expression."},
      {"carriage return", "+1 x1 +1 x2 >= 1;\r\n+1 x3 >= 1;\n", "", 1, "Empty expression."},
      {"greater or equal", "+1 x1 +1 x2 +1 x3 >= 1;\n", "vars=x1,x2,x3 [1*x1 1*x2 1*x3 >= 1]", 0, ""},
      {"greater", "+1 x1 +1 x2 +1 x3 >1;\n", "vars=x1,x2,x3 [1*x1 1*x2 1*x3 >= 2]", 0, ""},
      {"less or equal", "+1 x1 +1 x2 +1 x3 <= 1;\n", "vars=x1,x2,x3 [1*~x1 1*~x2 1*~x3 >= 2]", 0, ""},
      {"less", "+1 x1 +1 x2 +1 x3 < 2;\n", "vars=x1,x2,x3 [1*~x1 1*~x2 1*~x3 >= 2]", 0, ""},
      {"equal", "+1 x1 +1 x2 +1 x3 = 2;\n", "vars=x1,x2,x3 [1*x1 1*x2 1*x3 >= 2] [1*~x1 1*~x2 1*~x3 >= 1]", 0, ""},
      {"double equal", "+1 x1 +1 x2 +1 x3 == 2;\n", "vars=x1,x2,x3 [1*x1 1*x2 1*x3 >= 2] [1*~x1 1*~x2 1*~x3 >= 1]",
       0, ""},
      {"sign apart from the digits", "- 3 x1 +2 x2 +2 x3 >= 0;\n", "vars=x1,x2,x3 [2*x2 2*x3 3*~x1 >= 3]", 0, ""},
      {"tab after a coefficient", "+1\tx1 >= 1;\n", "", 1, "Missing ' ' after coefficient."},
      {"line end after a coefficient", "+1\nx1 >= 1;\n", "", 1, "Missing ' ' after coefficient."},
      {"identifier without coefficient first", "x1 >= 1;\n", "", 1, "Empty expression."},
      {"identifier without coefficient later", "+1 x1 x2 >= 1;\n", "", 1, "Expected inequality, not: x"},
      {"largest integer", "min: +43980465111039 x1 ;\n", "vars=x1 min=43980465111039*x1", 0, ""},
      {"integer too large", "min: +43980465111040 x1 ;\n", "", 1, "Integer overflow. Use BigNum-version."},
      {"two constraints on one line", "+1 x1 >= 1; +1 x2 +1 x3 >= 1;\n", "vars=x1,x2,x3 units=x1 [1*x2 1*x3 >= 1]", 0,
       ""},
      {"end right after ';'", "+1 x1 +1 x2 >= 1;", "vars=x1,x2 [1*x1 1*x2 >= 1]", 0, ""},
      {"empty first line", "\n+1 x1 >= 1;\n", "", 1, "Empty expression."},
      {"comment after a space behind the semicolon", "+1 x1 +1 x2 >= 1;\n+1 x2 +1 x3 >= 1; * c\n", "", 2, "Empty expression."},
      {"goal without ';'", "min: +1 x1\n+1 x1 >= 1;\n", "", 1, "Expecting ';' after goal function."},
      {"constraint without ';'", "+1 x1 >= 1\n+1 x2 >= 1;\n", "", 1, "Expecting ';' after constraint."},
      {"no right-hand side", "+1 x1 >= 1;\n+1 x2 >= 1;\n+1 x3 >= ;\n", "", 3, "Expected digit, not: ;"},
      {"no identifier", "+1 1x >= 1;\n", "", 1, "Expected start of identifier, not: 1"},
      {"no operator", "+1 x1 ! 1;\n", "", 1, "Expected inequality, not: !"},
      {"not min:", "mix: +1 x1;\n", "", 1, "Empty expression."},
      {"end inside a constraint", "+1 x1 >=", "", 1, "Expected digit, not: \xff"},
      {"size-line count too large", "* #variable= 3000000000 #constraint= 1\n+1 x1 >= 1;\n", "", 1,
       "Size line count outside the int range."},
      {"unsatisfiable stops the list", "+1 x1 >= 1;\n-1 x1 >= 0;\n+1 x2 >= 1;\n", "vars=x1 units=x1 UNSAT", 0, ""},
  };
  return table;
}

TEST(PbtOpbReader, TableFromTextAndFile) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(r.name);
    // Each text is read both from memory and from a file. The two outcomes must agree, so one
    // table checks both reading paths.
    Outcome text = fromText(r.text);
    TempFile file(r.text);
    Outcome from_file = fromFile(file.path);
    EXPECT_EQ(text.state, r.state);
    EXPECT_EQ(text.error, r.error);
    EXPECT_EQ(from_file.state, text.state);
    EXPECT_EQ(from_file.error, text.error);
  }
}

TEST(PbtOpbReader, ParseErrorEndsWithStatusThree) {
  for (const Row& r : rows()) {
    if (r.error.empty()) continue;
    SCOPED_TRACE(r.name);
    // Line numbers count from 1. The message is followed by "s UNKNOWN", and only rejected rows
    // are run here.
    const std::string want = "c PARSE ERROR! [line " + std::to_string(r.line) + "] " + r.error + "\ns UNKNOWN\n";
    // runChild runs the reader in a child process. The process exit and its printed report can be
    // checked there without ending the test.
    ChildResult text = runChild([&] {
      PbSolver S;
      parse_PB(r.text.c_str(), S, true);
    });
    EXPECT_EQ(text.status, 3);
    EXPECT_EQ(text.out, want);
    TempFile file(r.text);
    ChildResult from_file = runChild([&] {
      PbSolver S;
      parse_PB_file(file.path.c_str(), S, true);
    });
    EXPECT_EQ(from_file.status, 3);
    EXPECT_EQ(from_file.out, want);
  }
}

TEST(PbtOpbReader, ResultOfTheConstraintList) {
  PbSolver S;
  // parse_PB returns false once a constraint leaves the store unsatisfiable.
  EXPECT_TRUE(parse_PB("+1 x1 +1 x2 >= 1;\n", S, false));
  PbSolver T;
  EXPECT_FALSE(parse_PB("+1 x1 >= 1;\n-1 x1 >= 0;\n", T, false));
}

TEST(PbtOpbReader, ByteFFEndsATextOnly) {
  // The in-memory reader treats byte 0xFF as the end of the text, so only x1's unit remains. The
  // file reader goes on and rejects that byte.
  const std::string text = "+1 x1 >= 1;\n\xff+1 x2 >= 1;\n";
  EXPECT_EQ(fromText(text).state, "vars=x1 units=x1");
  TempFile file(text);
  EXPECT_EQ(fromFile(file.path).error, "Empty expression.");
}

TEST(PbtOpbReader, UnreadableFileEndsWithStatusOne) {
  ChildResult missing = runChild([] {
    PbSolver S;
    parse_PB_file("/nonexistent-dir/problem.opb", S, true);
  });
  EXPECT_EQ(missing.status, 1);
  // A path that cannot be opened exits with status 1, after an open message.
  EXPECT_EQ(missing.out, "c ERROR! Could not open file for reading: /nonexistent-dir/problem.opb\n");
  // A directory opens but cannot be read.
  ChildResult dir = runChild([] {
    PbSolver S;
    parse_PB_file("/tmp", S, true);
  });
  EXPECT_EQ(dir.status, 1);
  EXPECT_EQ(dir.out, "c ERROR! Could not read file: /tmp\n");
  // Without the exit, the same read failure comes back as a thrown message, without the "c ERROR!
  // " prefix.
  EXPECT_EQ(fromFile("/tmp").error, "Could not read file: /tmp");
}

TEST(PbtOpbReader, FileArrivingInPiecesIsReadWhole) {
  // A pipe delivers the text in short pieces: every piece must be read.
  std::string text;
  // There are 60 lines, each with two fresh variables. The complete read is therefore 120
  // variables and 60 stored constraints.
  for (int i = 0; i < 60; i++) text += "+1 a" + std::to_string(i) + " +1 b" + std::to_string(i) + " >= 1;\n";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::close(fds[0]);
    for (size_t at = 0; at < text.size(); at += 100) {
      size_t n = std::min<size_t>(100, text.size() - at);
      if (::write(fds[1], text.data() + at, n) != (ssize_t)n) _exit(1);
      usleep(2000);
    }
    _exit(0);
  }
  ::close(fds[1]);
  PbSolver S;
  // The reader is given a path, not a descriptor, so it opens the pipe itself. The test still
  // closes its own end afterwards.
  std::string path = "/dev/fd/" + std::to_string(fds[0]);
  parse_PB_file(path.c_str(), S, false);
  ::close(fds[0]);
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(S.var_names.size(), 120);
  EXPECT_EQ(S.constraint_list.size(), 60);
}

}  // namespace

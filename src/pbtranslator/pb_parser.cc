// The OPB reader: one grammar over two character sources (a file read through
// File, an in-memory text). Errors leave the grammar as malloc'ed messages.
#include "pbtranslator/pb_parser.hh"

#include "pbtranslator/ms_file.hh"

namespace pbtrans {

namespace {

// Characters of a file; -1 at the end. A read error is kept by the File.
class FileBuffer {
 public:
  // The value getChar gives at the end, so the grammar's end tests work on files unchanged.
  static constexpr int kEnd = -1;
  File in;
  int next;
  int line = 1;

  // An unopened file starts at the end; parse_PB_file checks null() before parsing.
  explicit FileBuffer(const char* name) : in(name, "rb") { next = in.null() ? -1 : in.getChar(); }
  int operator*() const { return next; }
  void operator++() {
    // line counts the newlines passed, so it is the line of the current character.
    if (next == '\n') line++;
    next = in.getChar();
  }
};

// Characters of a text; 255 at its end (a byte 0xFF ends it too).
class StringBuffer {
 public:
  // 255 lets an unsigned byte double as the end; a 0xFF byte in the text therefore stops skipLine
  // and parseConstrs.
  static constexpr int kEnd = 255;
  const unsigned char* ptr;
  const unsigned char* last;
  int line = 1;

  StringBuffer(const char* text, size_t n)
      : ptr(reinterpret_cast<const unsigned char*>(text)), last(reinterpret_cast<const unsigned char*>(text) + n) {}
  int operator*() const { return ptr >= last ? kEnd : *ptr; }
  void operator++() {
    // Past the end, ++ does nothing and * keeps answering kEnd.
    if (ptr >= last) return;
    if (*ptr == '\n') line++;
    ptr++;
  }
};

// Parse errors travel as malloc'ed char* and are caught by the two entry points, which free or
// pass them on.
[[noreturn]] void raise(const char* msg) { throw Xstrdup(msg); }

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isIdentStart(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isIdentChar(int c) { return isIdentStart(c) || isDigit(c); }

template <class B>
void skipWhitespace(B& in) {
  while (*in == ' ' || *in == '\t') ++in;
}

template <class B>
void skipLine(B& in) {
  for (;;) {
    if (*in == B::kEnd) return;
    if (*in == '\n') {
      ++in;
      return;
    }
    ++in;
  }
}

// Every following line that is empty or a comment.
template <class B>
void skipComments(B& in) {
  while (*in == '*' || *in == '\n') skipLine(in);
}

template <class B>
Int parseInt(B& in) {
  skipWhitespace(in);
  bool negative = false;
  if (*in == '-') {
    negative = true;
    ++in;
  } else if (*in == '+') {
    ++in;
  }
  skipWhitespace(in);
  if (!isDigit(*in)) throw nsprintf("Expected digit, not: %c", *in);
  uint64_t value = 0;
  bool first = true;
  while (isDigit(*in)) {
    // Before each further digit the value must be below 2^42, so a magnitude stays at most (2^42 -
    // 1) * 10 + 9, below 2^46.
    if (!first && value >= ((uint64_t)1 << 42)) raise("Integer overflow. Use BigNum-version.");
    value = value * 10 + (uint64_t)(*in - '0');
    first = false;
    ++in;
  }
  Int r((long long)value);
  return negative ? -r : r;
}

// Matches text character by character; false (the matched part consumed) at
// the first difference.
template <class B>
bool match(B& in, const char* text) {
  for (; *text != '\0'; text++) {
    if (*in != (unsigned char)*text) return false;
    ++in;
  }
  return true;
}

template <class B>
void parseSize(B& in, PbSolver& S) {
  // Only a first character '*' can open the size line; allocConstrs is called only when both
  // counts are present, and the rest of the line is skipped either way.
  if (*in != '*') return;
  ++in;
  skipWhitespace(in);
  if (match(in, "#variable=")) {
    Int vars = parseInt(in);
    skipWhitespace(in);
    if (match(in, "#constraint=")) {
      Int constrs = parseInt(in);
      try {
        int v = toint(vars);
        int c = toint(constrs);
        S.allocConstrs(v, c);
      } catch (const Exception_IntOverflow&) {
        // A parse error like the others, not an escaping exception.
        raise("Size line count outside the int range.");
      }
    }
  }
  skipLine(in);
  skipComments(in);
}

// ps and Cs are appended to, never cleared here; callers clear them between constraints.
template <class B>
void parseExpr(B& in, PbSolver& S, vec<Lit>& ps, vec<Int>& Cs, vec<char>& tmp) {
  for (;;) {
    skipWhitespace(in);
    // Terms continue while the next character can start a coefficient; '<', '>', '=' or ';' ends
    // the expression.
    if (!(*in == '+' || *in == '-' || isDigit(*in))) break;
    Int c = parseInt(in);
    // Exactly one blank must follow the coefficient; more may come after it.
    if (*in != ' ') raise("Missing ' ' after coefficient.");
    ++in;
    skipWhitespace(in);
    if (!isIdentStart(*in)) throw nsprintf("Expected start of identifier, not: %c", *in);
    tmp.clear();
    while (isIdentChar(*in)) {
      tmp.push((char)*in);
      ++in;
    }
    tmp.push('\0');
    // getVar creates a variable on its first mention, so indices follow the order of appearance.
    ps.push(mkLit(S.getVar(tmp.data)));
    Cs.push(c);
  }
  if (ps.size() == 0) raise("Empty expression.");
}

template <class B>
int parseInequality(B& in) {
  skipWhitespace(in);
  // Codes: -1 for <=, -2 for <, 1 for >=, 2 for >, 0 for = or ==; addConstr takes the same codes.
  switch (*in) {
    case '<':
      ++in;
      if (*in == '=') {
        ++in;
        return -1;
      }
      return -2;
    case '>':
      ++in;
      if (*in == '=') {
        ++in;
        return 1;
      }
      return 2;
    case '=':
      ++in;
      if (*in == '=') ++in;
      return 0;
    default:
      throw nsprintf("Expected inequality, not: %c", *in);
  }
}

template <class B>
void parseGoal(B& in, PbSolver& S) {
  skipWhitespace(in);
  if (*in != 'm') return;
  if (!match(in, "min:")) return;
  skipWhitespace(in);
  vec<Lit> ps;
  vec<Int> Cs;
  // An empty objective "min: ;" still adds a goal, with no terms.
  if (*in == ';') {
    ++in;
    skipLine(in);
    if (*in == '\n') {
      ++in;
      skipComments(in);
    }
  } else {
    vec<char> tmp;
    parseExpr(in, S, ps, Cs, tmp);
    skipWhitespace(in);
    if (*in != ';') raise("Expecting ';' after goal function.");
    ++in;
    if (*in == '\n') {
      ++in;
      skipComments(in);
    }
  }
  S.addGoal(ps, Cs);
}

template <class B>
bool parseConstrs(B& in, PbSolver& S) {
  vec<Lit> ps;
  vec<Int> Cs;
  vec<char> tmp;
  // Each constraint goes to the solver as soon as it is read, and ps and Cs are cleared afterwards
  // because parseExpr appends.
  while (*in != B::kEnd) {
    parseExpr(in, S, ps, Cs, tmp);
    int ineq = parseInequality(in);
    Int rhs = parseInt(in);
    skipWhitespace(in);
    if (*in != ';') raise("Expecting ';' after constraint.");
    ++in;
    if (*in == '\n') {
      ++in;
      skipComments(in);
    }
    // A constraint that makes the problem unsatisfiable stops reading; the rest of the input stays
    // unread.
    if (!S.addConstr(ps, Cs, rhs, ineq)) return false;
    ps.clear();
    Cs.clear();
  }
  return true;
}

template <class B>
bool parseAll(B& in, PbSolver& S) {
  // The size line must come first and the goal before the constraints.
  parseSize(in, S);
  parseGoal(in, S);
  return parseConstrs(in, S);
}

[[noreturn]] void reportParseError(int line, char* msg) {
  reportf("PARSE ERROR! [line %d] %s\n", line, msg);
  std::free(msg);
  std::printf("s UNKNOWN\n");
  std::fflush(stdout);
  // Status 3 keeps parse errors apart from status 1 for files that cannot be opened or read.
  std::exit(3);
}

}  // namespace

void parse_PB_file(const char* filename, PbSolver& S, bool abort_on_error) {
  FileBuffer in(filename);
  if (in.in.null()) {
    reportf("ERROR! Could not open file for reading: %s\n", filename);
    std::exit(1);
  }
  char* msg = nullptr;
  try {
    parseAll(in, S);
  } catch (char* m) {
    msg = m;
  }
  if (in.in.failed()) {
    // A read error cuts the input short: what was read proves nothing.
    std::free(msg);
    if (abort_on_error) {
      reportf("ERROR! Could not read file: %s\n", filename);
      std::exit(1);
    }
    in.in.close();
    // This message replaces any parse message, which was freed above.
    throw static_cast<const char*>(nsprintf("Could not read file: %s", filename));
  }
  int line = in.line;
  in.in.close();
  if (msg == nullptr) return;
  if (abort_on_error) reportParseError(line, msg);
  throw static_cast<const char*>(msg);
}

bool parse_PB(const char* text, PbSolver& S, bool abort_on_error) {
  StringBuffer in(text, std::strlen(text));
  try {
    // false from parseAll means an unsatisfiable constraint, not a syntax error.
    return parseAll(in, S);
  } catch (char* msg) {
    if (abort_on_error) reportParseError(in.line, msg);
    throw static_cast<const char*>(msg);
  }
}

}  // namespace pbtrans

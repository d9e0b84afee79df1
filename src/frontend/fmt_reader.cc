// The DIMACS CNF/WCNF reader: two passes over one zlib stream, the format line
// first, then the clauses.
#include "frontend/fmt_reader.hh"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "clset/vid_manager.hh"
#include "clset/tool_abort.hh"

namespace {

[[noreturn]] void parse_error(const std::string& msg) {
  std::fprintf(stderr, "PARSE ERROR! %s\n", msg.c_str());
  std::exit(3);
}

// Byte of an error message for the current byte (the end reads as byte 255).
[[noreturn]] void unexpected_char(int c) {
  std::fprintf(stderr, "PARSE ERROR! Unexpected char: %c\n", static_cast<char>(c & 0xff));
  std::exit(3);
}

bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }
bool is_tab_space(int c) { return c == ' ' || c == '\t'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_alnum(int c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_line_end(int c) { return c == '\n' || c == '\r'; }
// Only the end of the input ends it: a byte 255 (a Latin-1 letter, say) is
// ordinary text, skipped in a comment and unexpected where a clause begins.
bool is_stop(int c) { return c == StreamBuffer::kEnd; }

}  // namespace

void StreamBuffer::refill() {
  pos = 0;
  if (prefix_pos_ < prefix_.size()) {
    const size_t n = std::min(prefix_.size() - prefix_pos_, static_cast<size_t>(capacity_));
    std::memcpy(buf.get(), prefix_.data() + prefix_pos_, n);
    prefix_pos_ += n;
    size = static_cast<int>(n);
    return;
  }
  int n = gzread(in_, buf.get(), static_cast<unsigned>(capacity_));
  const int read_errno = errno;
  if (n < 0) {
    // A damaged compressed stream or a failing read must not pass for the end
    // of the formula: clauses would be lost silently.
    if (on_fault_) on_fault_(in_, read_errno);
    int errnum = 0;
    const char* msg = gzerror(in_, &errnum);
    parse_error(std::string("Unable to read input: ") + (msg && *msg ? msg : "read error"));
  }
  if (n == 0) {
    // The end of a gzip stream that was cut off is reported only here.
    int errnum = Z_OK;
    gzerror(in_, &errnum);
    if (errnum == Z_BUF_ERROR) {
      if (on_fault_) on_fault_(in_, read_errno);
      parse_error("Unable to read input: unexpected end of compressed data");
    }
  }
  size = n;
}

void FMTUtils::skipWhitespace(StreamBuffer& in) {
  while (is_space(in.peek())) in.advance();
}

void FMTUtils::skipTabSpace(StreamBuffer& in) {
  while (is_tab_space(in.peek())) in.advance();
}

void FMTUtils::skipLine(StreamBuffer& in) {
  for (;;) {
    int c = in.peek();
    if (is_stop(c)) return;
    in.advance();
    if (is_line_end(c)) return;
  }
}

std::string FMTUtils::readString(StreamBuffer& in) {
  skipWhitespace(in);
  std::string word;
  for (int c = in.peek(); is_alnum(c) || c == '_' || c == '.'; c = in.peek()) {
    word.push_back(static_cast<char>(c));
    in.advance();
  }
  return word;
}

LINT FMTUtils::parseLongInt(StreamBuffer& in) {
  skipWhitespace(in);
  int c = in.peek();
  if (c == StreamBuffer::kEnd) unexpected_char(255);
  bool neg = false;
  if (c == '-' || c == '+') {
    neg = (c == '-');
    in.advance();
    c = in.peek();
  }
  if (!is_digit(c)) unexpected_char(c);
  // Accumulate the magnitude unsigned; the limit is 2^63 - 1, or 2^63 after '-'.
  const ULINT limit = static_cast<ULINT>(kMaxLINT) + (neg ? 1u : 0u);
  ULINT value = 0;
  std::string digits;
  bool overflow = false;
  for (; is_digit(c); c = in.peek()) {
    ULINT d = static_cast<ULINT>(c - '0');
    if (!overflow && value > (limit - d) / 10) overflow = true;
    if (!overflow) value = value * 10 + d;
    digits.push_back(static_cast<char>(c));
    in.advance();
  }
  if (overflow) parse_error("Number out of range: " + std::string(neg ? "-" : "") + digits);
  if (neg) return value == limit ? INT64_MIN : -static_cast<LINT>(value);
  return static_cast<LINT>(value);
}

namespace {

// Opens the named file, or standard input when there is none. Nothing is
// read ahead: a pipe, a terminal or a device is read as it comes.
gzFile open_input(const std::string* name) {
  const std::string msg = name ? "Unable to open file: " + *name : std::string("Unable to open file");
  int fd = name ? ::open(name->c_str(), O_RDONLY | O_CLOEXEC) : ::dup(STDIN_FILENO);
  if (fd < 0) tool_abort(msg.c_str());
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    tool_abort(msg.c_str());
  }
  gzFile gz = gzdopen(fd, "r");
  if (gz == nullptr) {
    ::close(fd);
    tool_abort(msg.c_str());
  }
  gzbuffer(gz, 1u << 17);  // fewer, larger reads than the default
  return gz;
}

// The longest format word that can be valid ("wcnf").
constexpr size_t kMaxFormatWord = 4;

// First pass: the format word of the "p" line ("" when there is none). Text
// other than comments ahead of it ends the run. The second pass must see the
// input from its first byte again; what it would see ahead of the "p" are
// comments and whitespace, which it skips alike, so instead of reading the
// input twice it starts from the "p": `replay` receives "p", a blank, the word
// and the bytes the pass has read beyond the word, and the handle goes on from
// there. So the first pass never holds more than its small buffer, whatever
// the input, and a stream need not be stored to be read twice.
std::string read_format_word(gzFile gz, std::string& replay, const ReadFaultHandler& on_fault) {
  SmallStreamBuffer in(gz);
  in.set_read_fault(on_fault);
  std::string word;
  for (;;) {
    FMTUtils::skipWhitespace(in);
    int c = in.peek();
    if (is_stop(c)) return word;
    if (c == 'c') {
      FMTUtils::skipLine(in);
      continue;
    }
    if (c != 'p') {
      std::fputs("File without format line\n", stdout);
      std::exit(1);
    }
    in.advance();
    FMTUtils::skipWhitespace(in);
    // A longer word is no format word: stop collecting it.
    for (c = in.peek(); (is_alnum(c) || c == '_') && word.size() <= kMaxFormatWord; c = in.peek()) {
      word.push_back(static_cast<char>(c));
      in.advance();
    }
    replay = "p " + word + in.take_unread();
    return word;
  }
}

// Second pass: the whole formula with the grammar of its format.
void read_formula(gzFile gz, std::string replay, bool weighted, SimpleClauseSet& store,
                  const ReadFaultHandler& on_fault) {
  StreamBuffer in(gz, std::move(replay));
  in.set_read_fault(on_fault);
  VarIDManager* vmgr = VarIDManager::instance();
  ULINT max_var = weighted ? 0 : 1;
  bool format_seen = false;
  LINT num_clauses = 0;
  IntVector lits;

  for (;;) {
    FMTUtils::skipWhitespace(in);
    int c = in.peek();
    if (is_stop(c)) break;
    if (c == 'c') {
      FMTUtils::skipLine(in);
      continue;
    }
    if (c == 'p' && !format_seen) {
      in.advance();
      FMTUtils::skipTabSpace(in);
      std::string word = FMTUtils::readString(in);
      if (word != (weighted ? "wcnf" : "cnf")) parse_error("Unexpected format: " + word);
      FMTUtils::skipTabSpace(in);
      int count = 0;
      while (!is_line_end(in.peek())) {
        LINT v = FMTUtils::parseLongInt(in);
        ++count;
        if (count == 1) store.declared_vars = v;
        if (count == 3 && weighted) {
          if (v < 0) parse_error("Negative top weight: " + std::to_string(v));
          store.top = v;
          store.has_top = true;
        } else if (count >= 3) {
          parse_error("Unexpected int: " + std::to_string(v));
        }
        FMTUtils::skipTabSpace(in);
      }
      in.advance();
      if (weighted && !store.has_top) {
        store.top = kMaxLINT;
        store.has_top = true;
      }
      format_seen = true;
      continue;
    }

    LINT weight = 1;
    if (weighted) {
      weight = FMTUtils::parseLongInt(in);
      if (weight < 0) parse_error("Negative weight: " + std::to_string(weight));
    }
    lits.clear();
    for (;;) {
      LINT lit = FMTUtils::parseInt(in);
      if (lit == 0) break;
      if (lit <= -kMaxLiteralMagnitude || lit >= kMaxLiteralMagnitude) {
        parse_error("Literal out of range: " + std::to_string(lit));
      }
      ULINT var = static_cast<ULINT>(lit < 0 ? -lit : lit);
      if (var > max_var) max_var = var;
      lits.push_back(lit);
    }
    if (weighted && store.top != 0 && weight > store.top) weight = store.top;
    store.clauses.push_back(ClauseData{++num_clauses, lits, weight});
  }

  if (vmgr->max_input_var < max_var) vmgr->max_input_var = max_var;
}

}  // namespace

void read_formula_from(gzFile gz, SimpleClauseSet& store, bool cnf_only, const ReadFaultHandler& on_fault) {
  std::string replay;
  std::string format = read_format_word(gz, replay, on_fault);
  if (format != "cnf" && format != "wcnf") tool_abort("Invalid file format. Should be <cnf|wcnf>");
  read_formula(gz, std::move(replay), format == "wcnf" && !cnf_only, store, on_fault);
}

void load_file(Options& opts, SimpleClauseSet& store) {
  const std::string* name = opts.input_files.empty() ? nullptr : &opts.input_files.front();
  gzFile gz = open_input(name);
  read_formula_from(gz, store, false, {});
  gzclose(gz);
}

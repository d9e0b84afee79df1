#pragma once
// Reader of DIMACS CNF and WCNF formulas, plain or gzip-compressed, from a file
// or standard input, into the input store.
#include <zlib.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "clset/basic_types.hh"
#include "clset/options.hh"
#include "frontend/simple_clset.hh"

// What ends the run when the input cannot be read to its end (a failed read, a
// cut gzip stream): called with the handle and the errno of the failed read, and
// must not return. Without one the reader ends the run with "PARSE ERROR! Unable
// to read input: ..." and status 3.
using ReadFaultHandler = std::function<void(gzFile in, int read_errno)>;

// Buffered reader over one gz handle (not owned). The buffer is refilled whole by
// one gzread when it has been consumed.
class StreamBuffer {
 public:
  static constexpr int kCapacity = 1 << 20;
  static constexpr int kEnd = -1;  // peek() at the end of the input

  explicit StreamBuffer(gzFile in) : StreamBuffer(in, kCapacity) {}
  // Delivers the bytes of `prefix` first, then what the handle reads.
  StreamBuffer(gzFile in, std::string prefix) : StreamBuffer(in, kCapacity) { prefix_ = std::move(prefix); }
  virtual ~StreamBuffer() = default;
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;

  // Who ends the run when a read fails; none: the reader's own ending.
  void set_read_fault(ReadFaultHandler on_fault) { on_fault_ = std::move(on_fault); }

  // (Re)allocates the buffer with this class's capacity.
  virtual void resize_buffer() { allocate(kCapacity); }

  // Refills the buffer when it has been consumed.
  void assureLookahead() {
    if (pos >= size) refill();
  }
  // The current byte (0..255), or kEnd at the end of the input.
  int peek() {
    assureLookahead();
    return pos < size ? buf[pos] : kEnd;
  }
  void advance() {
    assureLookahead();
    if (pos < size) ++pos;
  }
  bool at_end() {
    assureLookahead();
    return pos >= size;
  }
  // The bytes read from the handle but not consumed yet; they count as
  // consumed afterwards.
  std::string take_unread() {
    std::string rest(reinterpret_cast<const char*>(buf.get()) + pos, static_cast<size_t>(size - pos));
    pos = size;
    return rest;
  }

 protected:
  StreamBuffer(gzFile in, int capacity) : in_(in) { allocate(capacity); }
  void allocate(int capacity) {
    buf.reset(new unsigned char[capacity]);
    capacity_ = capacity;
    pos = size = 0;
  }

 private:
  void refill();

  gzFile in_;
  ReadFaultHandler on_fault_;
  std::string prefix_;     // bytes delivered ahead of the handle's
  size_t prefix_pos_ = 0;  // how many of them were delivered
  std::unique_ptr<unsigned char[]> buf;
  int capacity_ = 0;
  int pos = 0;
  int size = 0;
};

// The small buffer of the first pass, which only looks for the format line.
class SmallStreamBuffer : public StreamBuffer {
 public:
  static constexpr int kSmallCapacity = 1024;
  explicit SmallStreamBuffer(gzFile in) : StreamBuffer(in, kSmallCapacity) {}
  void resize_buffer() override { allocate(kSmallCapacity); }
};

// Parsing routines. Whitespace is bytes 9 to 13 and the blank; tab-space is tab
// and blank only. Number routines end the process with a "PARSE ERROR! " line on
// standard error and status 3 when no number can be read or it does not fit.
class FMTUtils {
 public:
  static void skipWhitespace(StreamBuffer& in);
  static void skipTabSpace(StreamBuffer& in);
  // Consumes up to and including the next line feed or carriage return, or up
  // to the end.
  static void skipLine(StreamBuffer& in);
  // Skips whitespace, then collects letters, digits, '_' and '.'.
  static std::string readString(StreamBuffer& in);
  static LINT parseLongInt(StreamBuffer& in);
  static LINT parseInt(StreamBuffer& in) { return parseLongInt(in); }
};

// Literals must stay below this magnitude: engines use 32-bit literal codes and
// the run needs room for fresh variables above the input's.
constexpr LINT kMaxLiteralMagnitude = LINT{1} << 30;

// Reads the first input name of `opts` (standard input when there is none) into
// `store` and raises the largest input variable of the VarIDManager singleton.
// Ends the process on any input error.
void load_file(Options& opts, SimpleClauseSet& store);

// The formula of the open handle `gz` (left open) into `store`, with the
// grammar, messages and statuses of load_file. With `cnf_only` a WCNF format
// line is malformed input ("Unexpected format: wcnf"). A read that fails ends
// the run through `on_fault` when one is given.
void read_formula_from(gzFile gz, SimpleClauseSet& store, bool cnf_only, const ReadFaultHandler& on_fault);

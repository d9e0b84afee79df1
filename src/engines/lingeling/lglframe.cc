// Frame of the Lingeling engine: trouble reporting, memory manager, numeric
// helpers, API trace, options, creation and release, messages, timing,
// statistics and callback hooks.
#include "engines/lingeling/lglib_private.hh"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace LingelingALA {

namespace {

// Name of the engine's source file in error messages.
constexpr const char* SRCNAME = "lglib";

// Prints an API usage error naming the function and, when set, the thread id, then ends through
// lglabort, which never returns.
[[noreturn]] void lglvapierr(LGL* lgl, const char* fun, const char* fmt, va_list ap) {
  fprintf(stderr, "*** API usage error of '%s' in '%s'", SRCNAME, fun);
  if (lgl && lgl->tid >= 0) fprintf(stderr, " (tid %d)", lgl->tid);
  fputs(": ", stderr);
  vfprintf(stderr, fmt, ap);
  fputc('\n', stderr);
  fflush(stderr);
  lglabort(lgl);
}

}  // namespace

// A situation the engine treats as unreachable.
void lglcover(LGL* lgl, const char* fun, int line, const char* cond) {
  // Prints function, line and condition, then calls abort() regardless of the abort options.
  fprintf(stderr, "liblgl.a: %s:%d: %s: Coverage target `%s' reached.", fun, line, SRCNAME, cond);
  if (lgl && lgl->tid >= 0) fprintf(stderr, " (tid %d)", lgl->tid);
  fputc('\n', stderr);
  fflush(stderr);
  abort();
}

void lglapierr(LGL* lgl, const char* fun, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  lglvapierr(lgl, fun, fmt, ap);
}

/*------------------------------------------------------------------------*/
// Trouble reporting.

void lglabort(LGL* lgl) {
  // With sleeponabort set, the process announces the pause and sleeps that many seconds first.
  if (lgl && lgl->opts && lgl->opts->sleeponabort.val) {
    fprintf(stderr,
            "liblgl.a: Process %d will sleep for %d seconds  before continuing with "
            "'lglabort' procedure.\n",
            (int)getpid(), lgl->opts->sleeponabort.val);
    fflush(stderr);
    sleep((unsigned)lgl->opts->sleeponabort.val);
  }
  // The onabort callback runs before the process ends.
  if (lgl && lgl->cbs && lgl->cbs->onabort.fun) lgl->cbs->onabort.fun(lgl->cbs->onabort.state);
  // Calls abort() unless exitonabort is set. With exitonabort, or without an instance or options,
  // the process exits with status 1 instead.
  if (lgl && lgl->opts && !lgl->opts->exitonabort.val) abort();
  exit(1);
}

namespace {

// Writes "*** <kind> in 'lglib': ", the message and a newline to the output
// file and flushes it.
void lglvreport(LGL* lgl, const char* kind, const char* fmt, va_list ap) {
  // Writes to stdout when there is no instance or no output file yet.
  FILE* out = lgl && lgl->out ? lgl->out : stdout;
  fprintf(out, "*** %s in '%s': ", kind, SRCNAME);
  vfprintf(out, fmt, ap);
  fputc('\n', out);
  fflush(out);
}

}  // namespace

// Internal errors end the process with status 1 after the message.
void lgldie(LGL* lgl, const char* fmt, ...) {
  // No abort callback runs and abort() is not called.
  va_list ap;
  va_start(ap, fmt);
  lglvreport(lgl, "internal error", fmt, ap);
  va_end(ap);
  exit(1);
}

// Warnings return to the caller after the message.
void lglwrn(LGL* lgl, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  lglvreport(lgl, "warning", fmt, ap);
  va_end(ap);
}

/*------------------------------------------------------------------------*/
// Memory manager.

namespace {

// Adds to the current byte count and raises the peak that lglmaxmb reports.
void lglinc(LGL* lgl, size_t bytes) {
  Stats* s = lgl->stats;
  s->bytes.current += (int64_t)bytes;
  if (s->bytes.current > s->bytes.max) s->bytes.max = s->bytes.current;
}

void lgldec(LGL* lgl, size_t bytes) { lgl->stats->bytes.current -= (int64_t)bytes; }

}  // namespace

// Zero bytes give nullptr without allocating. Memory comes from the user allocator when one is
// installed, else from malloc, and failure ends the process through lgldie, so a nonzero request
// never returns null. The block is zero-filled and counted.
void* lglnew(LGL* lgl, size_t bytes) {
  if (!bytes) return nullptr;
  Mem* mem = lgl->mem;
  void* res = mem->alloc ? mem->alloc(mem->state, bytes) : malloc(bytes);
  if (!res) lgldie(lgl, "out of memory allocating %ld bytes", (long)bytes);
  memset(res, 0, bytes);
  lglinc(lgl, bytes);
  return res;
}

// bytes must be the size the block was allocated with, since it is subtracted from the count and
// passed to the user deallocator. Null pointers are ignored.
void lgldel(LGL* lgl, void* ptr, size_t bytes) {
  if (!ptr) return;
  lgldec(lgl, bytes);
  Mem* mem = lgl->mem;
  if (mem->dealloc)
    mem->dealloc(mem->state, ptr, bytes);
  else
    free(ptr);
}

// A null pointer behaves as lglnew, a zero new size as lgldel, and equal sizes return ptr
// unchanged. Otherwise the block is resized and any growth is zero-filled, so enlarged memory
// reads as zeros, like fresh memory from lglnew.
void* lglrsz(LGL* lgl, void* ptr, size_t oldbytes, size_t newbytes) {
  if (!ptr) return lglnew(lgl, newbytes);
  if (!newbytes) {
    lgldel(lgl, ptr, oldbytes);
    return nullptr;
  }
  if (oldbytes == newbytes) return ptr;
  lgldec(lgl, oldbytes);
  Mem* mem = lgl->mem;
  void* res = mem->realloc ? mem->realloc(mem->state, ptr, oldbytes, newbytes)
                           : realloc(ptr, newbytes);
  if (!res)
    lgldie(lgl, "out of memory reallocating %ld to %ld bytes", (long)oldbytes, (long)newbytes);
  lglinc(lgl, newbytes);
  if (newbytes > oldbytes) memset((char*)res + oldbytes, 0, newbytes - oldbytes);
  return res;
}

namespace {

// Sets the capacity of a stack to exactly n elements, keeping its contents.
void lglrszstk(LGL* lgl, Stk* s, size_t n) {
  // Keeps the element count, so top stays at the same offset. A capacity above INT_MAX elements
  // ends the process.
  size_t count = (size_t)(s->top - s->start), old = (size_t)(s->end - s->start);
  if (n > (size_t)INT_MAX) lgldie(lgl, "out of memory reallocating %ld to %ld bytes",
                                  (long)(old * sizeof(int)), (long)(n * sizeof(int)));
  int* start = (int*)lglrsz(lgl, s->start, old * sizeof(int), n * sizeof(int));
  s->start = start;
  s->top = start + count;
  s->end = start + n;
}

}  // namespace

// Doubles the capacity, starting from 0: 0, 1, 2, 4, 8.
void lglenlstk(LGL* lgl, Stk* s) {
  size_t old = (size_t)(s->end - s->start);
  lglrszstk(lgl, s, old ? 2 * old : 1);
}

// A capacity below one releases the stack.
void lglshrstk(LGL* lgl, Stk* s, int n) {
  if (n < 1) {
    lglrelstk(lgl, s);
    return;
  }
  lglrszstk(lgl, s, (size_t)n);
}

// Frees the buffer and nulls all three pointers, leaving an empty stack that can grow again.
void lglrelstk(LGL* lgl, Stk* s) {
  lgldel(lgl, s->start, (size_t)(s->end - s->start) * sizeof(int));
  s->start = s->top = s->end = nullptr;
}

/*------------------------------------------------------------------------*/
// Numeric helpers.

namespace {

// Holds floor(log2 k) for k from 1 to 255, and -1 for 0. l grows while 2^(l+1) <= k, so k = 5
// gives 2 and k = 1 gives 0. The table is built at compile time.
struct FloorLdTab {
  signed char v[256];
  constexpr FloorLdTab() : v() {
    v[0] = -1;
    for (int k = 1; k < 256; k++) {
      int l = 0;
      while ((2 << l) <= k) l++;
      v[k] = (signed char)l;
    }
  }
};
constexpr FloorLdTab lglfloorldtab;

// A software float stands for mantissa * 2^exponent, with the mantissa normalized into [MNTBIT,
// MNTMAX]. That is 33 bits whose top bit stays implicit, leaving FLTPRC stored bits.
constexpr int64_t FLTPRC = 32;
// EXPMIN and EXPMAX bound the exponent; exponents outside them saturate.
constexpr int64_t EXPMIN = -0x10000000ll;
constexpr int64_t EXPMAX = 0x6fffffffll;
constexpr uint64_t MNTBIT = 1ull << FLTPRC;
constexpr uint64_t MNTMAX = (1ull << (FLTPRC + 1)) - 1;

// Stores the exponent, offset by EXPMIN so it is nonnegative, in the bits above FLTPRC, and the
// mantissa without its implicit top bit below. Exponents out of range give FLTMIN or FLTMAX.
Flt lglpackflt(int64_t e, uint64_t m) {
  if (e < EXPMIN) return FLTMIN;
  if (e > EXPMAX) return FLTMAX;
  return (Flt)(((uint64_t)(e - EXPMIN) << FLTPRC) | (m & (MNTBIT - 1)));
}

// Inverse of the packing; lglmntflt restores the implicit top bit.
int64_t lglexpflt(Flt a) { return (int64_t)((uint64_t)a >> FLTPRC) + EXPMIN; }
uint64_t lglmntflt(Flt a) { return ((uint64_t)a & (MNTBIT - 1)) | MNTBIT; }

}  // namespace

// Looks up the table one byte at a time. n = 1000 is below 2^16, so the result is v[1000 >> 8] =
// v[3] = 1, plus 8, giving 9. Negative n and zero give -1.
int lglfloorld(int n) {
  if (n < (1 << 8)) return lglfloorldtab.v[n < 0 ? 0 : n];
  if (n < (1 << 16)) return lglfloorldtab.v[n >> 8] + 8;
  if (n < (1 << 24)) return lglfloorldtab.v[n >> 16] + 16;
  return lglfloorldtab.v[n >> 24] + 24;
}

// A zero mantissa gives the smallest value. Otherwise the mantissa is shifted into the normalized
// range and the exponent adjusted: e = 0, m = 1 becomes m = 2^32 with exponent -32, still the
// value 1.
Flt lglflt(int e, uint64_t m) {
  if (!m) return FLTMIN;
  int64_t x = e;
  if (m < MNTBIT) {
    while (m < MNTBIT) m <<= 1, x--;
  } else {
    while (m > MNTMAX) m >>= 1, x++;
  }
  return lglpackflt(x, m);
}

// FLTMAX absorbs everything and FLTMIN acts as zero. The operand with the smaller exponent is
// shifted right by the difference, and a shift of 64 or more clears it. The mantissas are then
// added, and a sum past MNTMAX is shifted once, since two normalized mantissas carry by at most
// one bit. Low bits are truncated.
Flt lgladdflt(Flt a, Flt b) {
  if (a == FLTMAX) return a;
  if (b == FLTMAX || a == FLTMIN) return b;
  if (b == FLTMIN) return a;
  int64_t e = lglexpflt(a), f = lglexpflt(b);
  uint64_t m = lglmntflt(a), n = lglmntflt(b);
  if (e < f) {
    std::swap(e, f);
    std::swap(m, n);
  }
  int64_t delta = e - f;
  n = delta >= 64 ? 0 : n >> delta;
  m += n;
  if (m > MNTMAX) m >>= 1, e++;
  return lglpackflt(e, m);
}

// The product of two 33-bit mantissas needs up to 66 bits, hence the 128-bit multiply. Dropping
// FLTPRC bits and adding FLTPRC to the exponent leaves a mantissa that lglflt renormalizes.
// Exponents above EXPMAX + 2 saturate at once, and the int conversion is bounded below by INT_MIN.
Flt lglmulflt(Flt a, Flt b) {
  if (a == FLTMIN || b == FLTMIN) return FLTMIN;
  if (a == FLTMAX || b == FLTMAX) return FLTMAX;
  int64_t e = lglexpflt(a) + lglexpflt(b);
  unsigned __int128 m = (unsigned __int128)lglmntflt(a) * lglmntflt(b);
  uint64_t n = (uint64_t)(m >> FLTPRC);
  e += FLTPRC;
  if (e > EXPMAX + 2) return FLTMAX;
  return lglflt((int)std::max<int64_t>(e, INT_MIN), n);
}

// Formats a software float as mantissa fraction and binary exponent.
std::string lglfltstr(Flt a) {
  // Shows the mantissa as a fraction in [1, 2) and the exponent with FLTPRC added back. The value
  // 3, with mantissa 3*2^31 and exponent -31, prints as "1.500000d+01".
  if (a == FLTMIN) return "0";
  if (a == FLTMAX) return "inf";
  char buf[100];
  double m = (double)lglmntflt(a) / (double)MNTBIT;
  double e = (double)(lglexpflt(a) + FLTPRC);
  snprintf(buf, sizeof buf, "%.6fd%+03.0f", m, e);
  return buf;
}

/*------------------------------------------------------------------------*/
// API trace.

namespace {

// Formats into a fixed buffer first, through a copy so that ap stays usable. A longer result is
// formatted again into a string of the reported length, and a formatting error gives an empty
// string.
std::string lglvformat(const char* fmt, va_list ap) {
  va_list aq;
  va_copy(aq, ap);
  char buf[256];
  int n = vsnprintf(buf, sizeof buf, fmt, aq);
  va_end(aq);
  if (n < 0) return std::string();
  if ((size_t)n < sizeof buf) return std::string(buf, (size_t)n);
  std::string res((size_t)n + 1, '\0');
  vsnprintf(res.data(), res.size(), fmt, ap);
  res.resize((size_t)n);
  return res;
}

// Opens the trace named by LGLAPITRACE. Names ending in ".gz" are written
// compressed through zlib; no shell and no external program is involved.
void lglopenapitrace(LGL* lgl, const char* name) {
  // Names of at least three characters ending in ".gz" are compressed. The file is truncated, is
  // not opened through a symbolic link as its last component, and is closed on exec.
  size_t len = strlen(name);
  bool gz = len > 2 && !strcmp(name + len - 3, ".gz");
  int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd >= 0) {
    if (gz) {
      lgl->apitracegz = gzdopen(fd, "w");
      if (lgl->apitracegz) lgl->closeapitrace = 2;
    } else {
      lgl->apitrace = fdopen(fd, "w");
      if (lgl->apitrace) lgl->closeapitrace = 1;
    }
    // closeapitrace records 1 for a stdio stream and 2 for a compressed one. When neither wrapper
    // took the descriptor, it is closed here and a warning follows.
    if (!lgl->closeapitrace) close(fd);
  }
  if (lgl->closeapitrace)
    lgltrapi(lgl, "init");
  else
    lglwrn(lgl, "can not write API trace to '%s'", name);
}

// A trace not opened here (closeapitrace 0, as after lglwtrapi) is left open. Write errors flagged
// by lgltrapi or found by ferror, and close errors, each produce a warning.
void lglcloseapitrace(LGL* lgl) {
  bool writefailed = lgl->apitracefailed, closefailed = false;
  if (lgl->closeapitrace == 1) {
    if (ferror(lgl->apitrace)) writefailed = true;
    if (fclose(lgl->apitrace)) closefailed = true;
  } else if (lgl->closeapitrace == 2) {
    if (gzclose(lgl->apitracegz) != Z_OK) closefailed = true;
  } else {
    return;
  }
  lgl->apitrace = nullptr;
  lgl->apitracegz = nullptr;
  if (writefailed) lglwrn(lgl, "failed to write API trace");
  if (closefailed) lglwrn(lgl, "failed to close API trace");
}

}  // namespace

// Writes one line per call to whichever trace is open, or nothing. A short compressed write or a
// stdio error sets apitracefailed, which is reported when the trace is closed.
void lgltrapi(LGL* lgl, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  if (lgl->apitracegz) {
    std::string line = lglvformat(fmt, ap);
    line += '\n';
    if (gzwrite(lgl->apitracegz, line.data(), (unsigned)line.size()) != (int)line.size())
      lgl->apitracefailed = 1;
  } else if (lgl->apitrace) {
    if (vfprintf(lgl->apitrace, fmt, ap) < 0 || fputc('\n', lgl->apitrace) == EOF)
      lgl->apitracefailed = 1;
  }
  va_end(ap);
}

// Only an unused instance accepts a trace, and only one. The caller keeps ownership of file, which
// lglcloseapitrace leaves open.
void lglwtrapi(LGL* lgl, FILE* file) {
  REQINIT();
  REQUIRE(UNUSED, "UNUSED");
  ABORTIF(lgl->apitrace || lgl->apitracegz, "can only write one API trace");
  lgl->apitrace = file;
  lgl->closeapitrace = 0;
  TRAPI("init");
}

/*------------------------------------------------------------------------*/
// Options.

namespace {

// The options lglsetplain switches together.
constexpr const char* PLAINOPTS[] = {"block", "card",  "cce",   "cgrclsr", "cliff",
                                     "decompose", "elim", "gauss", "lift", "probe",
                                     "ternres", "transred", "unhide"};

// Option records lie between the beforefirst and afterlast sentinels of Opts, and every iteration
// over options walks that range.
Opt* lglfirstoptrec(LGL* lgl) { return &lgl->opts->beforefirst + 1; }
Opt* lgllastoptrec(LGL* lgl) { return &lgl->opts->afterlast; }

// Switches the preprocessing options off (plain on) or all to 1 (plain off).
void lglsetplain(LGL* lgl, int on) {
  for (const char* name : PLAINOPTS) lglfindopt(lgl, name)->val = !on;
  lglprt(lgl, 1, "[plain] plain solving switched %s", on ? "on" : "off");
}

// Parses a complete decimal integer within the int range.
bool lglparseint(const char* str, int* res) {
  // Requires an optional sign followed by a digit, which rejects the empty string and the leading
  // blanks strtoll would skip. The whole string must be consumed without overflow and fit an int:
  // "+7" gives 7, while "12x" and " 5" fail.
  const char* p = str;
  if (*p == '-' || *p == '+') p++;
  if (!isdigit((unsigned char)*p)) return false;
  errno = 0;
  char* end;
  long long v = strtoll(str, &end, 10);
  if (errno || *end || v < INT_MIN || v > INT_MAX) return false;
  *res = (int)v;
  return true;
}

// Clamps v into the option's [min, max].
int lglclamp(const Opt* o, int v) { return v < o->min ? o->min : v > o->max ? o->max : v; }

// Overrides an option from the environment variable "LGL" and its upper-cased
// long name. Values that are not complete integers within int are ignored.
void lglgetenv(LGL* lgl, Opt* opt) {
  // The name is built in place (the longest option name has 15 characters):
  // creating an instance allocates through its memory manager only.
  char var[64] = "LGL";
  // Option "verbose", for example, is read from "LGLVERBOSE".
  size_t len = 3;
  for (const char* p = opt->lng; *p && len + 1 < sizeof var; p++)
    var[len++] = (char)toupper((unsigned char)*p);
  var[len] = 0;
  const char* str = getenv(var);
  if (!str) return;
  int val;
  if (!lglparseint(str, &val)) {
    lglwrn(lgl, "invalid value '%s' of environment variable '%s' ignored", str, var);
    return;
  }
  // Out-of-range values are clamped with a warning. A value equal to the current one changes
  // nothing and is not traced.
  int clamped = lglclamp(opt, val);
  if (clamped != val)
    lglwrn(lgl, "value '%s' of environment variable '%s' out of range, using %d", str, var,
           clamped);
  if (clamped == opt->val) return;
  opt->val = clamped;
  TRAPI("option %s %d", opt->lng, clamped);
  // The message names line 427, the line this check has always reported.
  if (lgl->clone) lglcover(lgl, __func__, 427, "lgl->clone");
}

}  // namespace

Opt* lglfindopt(LGL* lgl, const char* name) {
  // A one-character name can also match a short option letter. Records are tried in order, each on
  // its letter first, then on its long name, and nullptr means no match.
  bool letter = name[0] && !name[1];
  for (Opt* o = lglfirstoptrec(lgl); o < lgllastoptrec(lgl); o++) {
    if (letter && o->shrt == name[0]) return o;
    if (!strcmp(o->lng, name)) return o;
  }
  return nullptr;
}

Opt* lgligetopt(LGL* lgl, const char* name) {
  REQINIT();
  return lglfindopt(lgl, name);
}

// Unknown names are ignored and the value is clamped. Some options have side effects: switching
// flipping on from 0 resets the flip counters, a changed phase requests flushing the phases, and
// plain calls lglsetplain on its on and off transitions. The first option set moves the state from
// UNUSED to OPTSET. The unclamped value goes on to a clone, which clamps it itself.
void lglsetopt(LGL* lgl, const char* name, int value) {
  REQINIT();
  Opt* opt = lglfindopt(lgl, name);
  if (!opt) return;
  int old = opt->val;
  int val = lglclamp(opt, value);
  opt->val = val;
  if (opt == &lgl->opts->flipping && !old) lgl->flips.countdown = lgl->flips.count = 0;
  if (opt == &lgl->opts->phase && val != old) lgl->flushphases = 1;
  if (opt == &lgl->opts->plain) {
    if (val > 0 && !old) lglsetplain(lgl, 1);
    if (!val && old) lglsetplain(lgl, 0);
  }
  if (lgl->state == UNUSED) lgl->state = OPTSET;
  TRAPI("option %s %d", name, val);
  if (lgl->clone) lglsetopt(lgl->clone, name, value);
}

// Unknown options read as 0; lglhasopt tells them apart from a real 0.
int lglgetopt(LGL* lgl, const char* name) {
  Opt* opt = lgligetopt(lgl, name);
  return opt ? opt->val : 0;
}

// For an unknown name, returns 0 and leaves min and max untouched.
int lglgetoptminmax(LGL* lgl, const char* name, int* min, int* max) {
  Opt* opt = lgligetopt(lgl, name);
  if (!opt) return 0;
  if (min) *min = opt->min;
  if (max) *max = opt->max;
  return opt->val;
}

int lglhasopt(LGL* lgl, const char* name) {
  REQINIT();
  return lglfindopt(lgl, name) != nullptr;
}

void* lglfirstopt(LGL* lgl) {
  REQINIT();
  return lglfirstoptrec(lgl);
}

// Iteration starts at lglfirstopt. Each call fills the outputs from it and returns the next
// record, and a pointer outside the option range yields nullptr, so calling it until nullptr
// visits every option once.
void* lglnextopt(LGL* lgl, void* it, const char** name, int* value, int* min, int* max) {
  REQINIT();
  Opt* opt = (Opt*)it;
  if (opt < lglfirstoptrec(lgl) || opt >= lgllastoptrec(lgl)) return nullptr;
  if (name) *name = opt->lng;
  if (value) *value = opt->val;
  if (min) *min = opt->min;
  if (max) *max = opt->max;
  return opt + 1;
}

// Reads whitespace-separated name and value pairs and sets each option. The result counts the
// pairs with an integer value, names unknown to lglsetopt included. A name longer than 39
// characters ends reading, a name at end of file without a value is dropped, and a non-integer
// value is warned about and skipped.
int lglreadopts(LGL* lgl, FILE* file) {
  REQINIT();
  constexpr int MAXTOKEN = 39;
  auto isws = [](int ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
  int res = 0;
  for (;;) {
    int ch;
    while (isws(ch = getc(file)))
      ;
    if (ch == EOF) break;
    char name[MAXTOKEN + 1], val[MAXTOKEN + 1];
    int n = 0;
    while (ch != EOF && !isws(ch)) {
      if (n == MAXTOKEN) return res;
      name[n++] = (char)ch;
      ch = getc(file);
    }
    if (ch == EOF) break;
    name[n] = 0;
    while (isws(ch = getc(file)))
      ;
    if (ch == EOF) break;
    int m = 0;
    while (ch != EOF && !isws(ch)) {
      if (m == MAXTOKEN) break;  // the 40th character is dropped
      val[m++] = (char)ch;
      ch = getc(file);
    }
    val[m] = 0;
    int v;
    if (!lglparseint(val, &v)) {
      lglwrn(lgl, "invalid value '%s' of option '%s' in option file ignored", val, name);
      continue;
    }
    res++;
    lglprt(lgl, 1, "read option --%s=%d", name, v);
    lglsetopt(lgl, name, v);
  }
  return res;
}

// One "--name=value" line per option; skip leaves out check, log, verbose and witness.
void lglopts(LGL* lgl, const char* prefix, int skip) {
  REQINIT();
  const Opts* o = lgl->opts;
  for (Opt* opt = lglfirstoptrec(lgl); opt < lgllastoptrec(lgl); opt++) {
    if (skip && (opt == &o->check || opt == &o->log || opt == &o->verbose || opt == &o->witness))
      continue;
    fprintf(lgl->out, "%s--%s=%d\n", prefix, opt->lng, opt->val);
  }
  fflush(lgl->out);
}

// One line per option with name, value, minimum and maximum.
void lglrgopts(LGL* lgl) {
  REQINIT();
  for (Opt* opt = lglfirstoptrec(lgl); opt < lgllastoptrec(lgl); opt++)
    fprintf(lgl->out, "%s %d %d %d\n", opt->lng, opt->val, opt->min, opt->max);
  fflush(lgl->out);
}

// Long names are padded to the longest one so that descriptions line up; options without a short
// letter get three blanks instead.
void lglusage(LGL* lgl) {
  REQINIT();
  int width = 0;
  for (Opt* opt = lglfirstoptrec(lgl); opt < lgllastoptrec(lgl); opt++)
    width = std::max(width, (int)strlen(opt->lng));
  for (Opt* opt = lglfirstoptrec(lgl); opt < lgllastoptrec(lgl); opt++) {
    if (opt->shrt)
      fprintf(lgl->out, "-%c|", opt->shrt);
    else
      fputs("   ", lgl->out);
    fprintf(lgl->out, "--%-*s", width, opt->lng);
    fprintf(lgl->out, " %s [%d]\n", opt->descrp, opt->val);
  }
  fflush(lgl->out);
}

/*------------------------------------------------------------------------*/
// Creation and release.

LGL* lglnewlgl(void* state, lglalloc alloc, lglrealloc resize, lgldealloc dealloc) {
  // The four core objects are allocated directly through the user allocator or malloc, before the
  // memory manager exists. Failure is an API error, which exits with status 1 through lglabort.
  // Their sizes are counted afterwards, once stats is in place.
  auto get = [&](size_t bytes, const char* what) {
    void* res = alloc ? alloc(state, bytes) : malloc(bytes);
    if (!res) lglapierr(nullptr, "lglnewlgl", "out of memory allocating %s", what);
    memset(res, 0, bytes);
    return res;
  };
  LGL* lgl = (LGL*)get(sizeof(LGL), "main solver object");
  lgl->mem = (Mem*)get(sizeof(Mem), "memory manager object");
  lgl->mem->state = state;
  lgl->mem->alloc = alloc;
  lgl->mem->realloc = resize;
  lgl->mem->dealloc = dealloc;
  lgl->opts = (Opts*)get(sizeof(Opts), "option manager object");
  lgl->stats = (Stats*)get(sizeof(Stats), "statistic counters");
  lglinc(lgl, sizeof(LGL));
  lglinc(lgl, sizeof(Mem));
  lglinc(lgl, sizeof(Opts));
  lglinc(lgl, sizeof(Stats));
  return lgl;
}

namespace {

// Stores the compiled default and bounds, then lets the environment override the value, so an
// environment setting wins over the default.
void lglinitopt(LGL* lgl, Opt* opt, char shrt, const char* lng, int val, int min, int max,
                const char* descrp) {
  opt->shrt = shrt;
  opt->lng = lng;
  opt->descrp = descrp;
  opt->val = val;
  opt->min = min;
  opt->max = max;
  lglgetenv(lgl, opt);
}

}  // namespace

LGL* lglminit(void* state, lglalloc alloc, lglrealloc resize, lgldealloc dealloc) {
  // Memory handlers must be given all three or none; one or two missing is an API error.
  int nulls = !alloc + !resize + !dealloc;
  if (nulls == 1 || nulls == 2)
    lglapierr(nullptr, __func__, "inconsistent set of external memory handlers");
  LGL* lgl = lglnewlgl(state, alloc, resize, dealloc);
  // A negative tid leaves the thread id out of messages.
  lgl->tid = -1;
  lglpushstk(lgl, &lgl->control, 0);
  lgl->out = stdout;
  lgl->prefix = (char*)lglnew(lgl, 3);
  strcpy(lgl->prefix, "c ");
  // The trace is opened before the options are initialized, so environment overrides appear in it
  // as option lines.
  if (const char* name = getenv("LGLAPITRACE")) lglopenapitrace(lgl, name);
  Opts* opts = lgl->opts;
// One lglinitopt call per option in the options file, each with its field name as long name.
#define OPT(name, letter, def, lo, hi, descr) \
  lglinitopt(lgl, &opts->name, letter, #name, def, lo, hi, descr);
#include "engines/lingeling/lgloptions.inc"
#undef OPT
  // plain is applied only after all options exist, since it sets other options.
  if (opts->plain.val) lglsetplain(lgl, 1);
  int bias = opts->bias.val;
  // bias values outside -1..1 fall back to 1.
  lgl->bias = (bias >= -1 && bias <= 1) ? bias : 1;
  lgl->times = (Times*)lglnew(lgl, sizeof(Times));
  lgl->timers = (Timers*)lglnew(lgl, sizeof(Timers));
  lgl->limits = (Limits*)lglnew(lgl, sizeof(Limits));
  lgl->lkhd = (Lkhd*)lglnew(lgl, sizeof(Lkhd));
  lgl->red = (Stk*)lglnew(lgl, (MAXGLUE + 1) * sizeof(Stk));
  lgl->wchs = (Wchs*)lglnew(lgl, sizeof(Wchs));
  // Every watch start begins at INT_MAX, and the watch stack gets two INT_MAX words before any
  // entry.
  for (int& start : lgl->wchs->start) start = INT_MAX;
  lglpushstk(lgl, &lgl->wchs->stk, INT_MAX);
  lglpushstk(lgl, &lgl->wchs->stk, INT_MAX);
  lgl->state = UNUSED;
  return lgl;
}

LGL* lglinit() { return lglminit(nullptr, nullptr, nullptr, nullptr); }

// Releases a clone first and traces "release", then frees all engine memory through lgldel. The
// trace is closed while the instance can still print warnings. The four core objects are only
// uncounted and then freed directly, and dealloc and its state are copied out first because mem is
// freed before lgl itself.
void lglrelease(LGL* lgl) {
  REQINIT();
  if (lgl->clone) {
    lglrelease(lgl->clone);
    lgl->clone = nullptr;
  }
  TRAPI("release");
  lglrszvars(lgl, 0);
  lgldel(lgl, lgl->ext, (size_t)lgl->szext * sizeof(ExtVar));
  lgldel(lgl, lgl->tds, (size_t)lgl->sztds * sizeof(TD));
  for (Stk* s : {&lgl->control, &lgl->trail, &lgl->clause, &lgl->irr, &lgl->seen, &lgl->levels,
                 &lgl->poisoned, &lgl->eclause, &lgl->eassume, &lgl->assume, &lgl->extend,
                 &lgl->cassume, &lgl->acopy, &lgl->minstk, &lgl->pending, &lgl->castk})
    lglrelstk(lgl, s);
  lglqrelease(lgl);
  lglrelstk(lgl, &lgl->wchs->stk);
  for (int glue = 0; glue <= MAXGLUE; glue++) lglrelstk(lgl, &lgl->red[glue]);
  lgldel(lgl, lgl->limits, sizeof(Limits));
  lgldel(lgl, lgl->times, sizeof(Times));
  lgldel(lgl, lgl->timers, sizeof(Timers));
  lgldel(lgl, lgl->red, (MAXGLUE + 1) * sizeof(Stk));
  lgldel(lgl, lgl->wchs, sizeof(Wchs));
  lgldel(lgl, lgl->lkhd, sizeof(Lkhd));
  lgldel(lgl, lgl->cbs, sizeof(Cbs));
  // The prefix was allocated with strlen + 1 bytes, so the same size is freed.
  lgldel(lgl, lgl->prefix, strlen(lgl->prefix) + 1);
  lgldec(lgl, sizeof(Stats));
  lgldec(lgl, sizeof(Opts));
  lgldec(lgl, sizeof(Mem));
  lgldec(lgl, sizeof(LGL));
  lglcloseapitrace(lgl);
  lgldealloc dealloc = lgl->mem->dealloc;
  void* state = lgl->mem->state;
  auto put = [&](void* ptr, size_t bytes) {
    if (dealloc)
      dealloc(state, ptr, bytes);
    else
      free(ptr);
  };
  put(lgl->stats, sizeof(Stats));
  put(lgl->opts, sizeof(Opts));
  put(lgl->mem, sizeof(Mem));
  put(lgl, sizeof(LGL));
}

// Variables of the instance minus the fixed ones and two more; zero before any variable exists.
int lglnvars(LGL* lgl) { return lgl->nvars ? lgl->nvars - lgl->stats->fixed.current - 2 : 0; }

/*------------------------------------------------------------------------*/
// Messages, reports and timing.

double lglprocesstime() {
  // User plus system CPU seconds of the process, or 0 when getrusage fails.
  struct rusage u;
  if (getrusage(RUSAGE_SELF, &u)) return 0;
  double res = (double)u.ru_utime.tv_sec + 1e-6 * (double)u.ru_utime.tv_usec;
  res += (double)u.ru_stime.tv_sec + 1e-6 * (double)u.ru_stime.tv_usec;
  return res;
}

namespace {

// A user time callback replaces the CPU time.
double lglgetime(LGL* lgl) {
  if (lgl->cbs && lgl->cbs->getime) return lgl->cbs->getime();
  return lglprocesstime();
}

// Locking and unlocking do nothing unless lglsetmsglock installed them.
void lglmsglock(LGL* lgl) {
  if (lgl->cbs && lgl->cbs->msglock.lock) lgl->cbs->msglock.lock(lgl->cbs->msglock.state);
}

void lglmsgunlock(LGL* lgl) {
  if (lgl->cbs && lgl->cbs->msglock.unlock) lgl->cbs->msglock.unlock(lgl->cbs->msglock.state);
}

}  // namespace

namespace {

// One line: prefix, thread id when set, message, newline.
void lglvline(LGL* lgl, const char* prefix, const char* fmt, va_list ap) {
  fputs(prefix, lgl->out);
  if (lgl->tid >= 0) fprintf(lgl->out, "%d ", lgl->tid);
  vfprintf(lgl->out, fmt, ap);
  fputc('\n', lgl->out);
}

}  // namespace

// Prints only up to the verbosity level, writing and flushing the line under the message lock.
// Until a prefix exists, a fixed placeholder stands in front of the message.
void lglprt(LGL* lgl, int level, const char* fmt, ...) {
  if (lgl->opts->verbose.val < level) return;
  lglmsglock(lgl);
  va_list ap;
  va_start(ap, fmt);
  lglvline(lgl, lgl->prefix ? lgl->prefix : "c (LGL HAS NO PREFIX YET) ", fmt, ap);
  va_end(ap);
  fflush(lgl->out);
  lglmsgunlock(lgl);
}

// Unlike lglprt, there is no verbosity check, no lock and no flush, and the prefix must already be
// set.
void lglprs(LGL* lgl, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  lglvline(lgl, lgl->prefix, fmt, ap);
  va_end(ap);
}

void lglsetout(LGL* lgl, FILE* out) { lgl->out = out; }

FILE* lglgetout(LGL* lgl) { return lgl->out; }

// The old prefix is freed with its length plus terminator, and the new one is copied with its
// terminator.
void lglsetprefix(LGL* lgl, const char* prefix) {
  REQINIT();
  lgldel(lgl, lgl->prefix, strlen(lgl->prefix) + 1);
  size_t len = strlen(prefix);
  lgl->prefix = (char*)lglnew(lgl, len + 1);
  memcpy(lgl->prefix, prefix, len + 1);
}

const char* lglgetprefix(LGL* lgl) {
  REQINIT();
  return lgl->prefix;
}

// Header of the progress table; the two extra blanks appear only when tid is 0.
void lglrephead(LGL* lgl) {
  lglmsglock(lgl);
  const char* spacer = lgl->tid ? "" : "  ";
  FILE* out = lgl->out;
  fprintf(out, "%s\n", lgl->prefix);
  fprintf(out, "%s%s seconds         irredundant          redundant clauses agility   height\n",
          lgl->prefix, spacer);
  fprintf(out, "%s%s         variables clauses conflicts large binary ternary    glue         MB\n",
          lgl->prefix, spacer);
  fprintf(out, "%s\n", lgl->prefix);
  fflush(out);
  lglmsgunlock(lgl);
}

// A header comes before every 23rd line, when tid is 0 or unset. The glue average keeps two
// decimals through integer division: a sum of 523 over 100 clauses gives 523*100/100 = 523, shown
// as 5.23. abstime selects the time from lglgetime; otherwise the total from lglsec is shown.
void lglrep(LGL* lgl, int level, char type) {
  if (lgl->opts->verbose.val < level) return;
  Stats* s = lgl->stats;
  if (!(s->reported % 23) && lgl->tid <= 0) lglrephead(lgl);
  double secs = lgl->opts->abstime.val ? lglgetime(lgl) : lglsec(lgl);
  double glue = s->glues.count ? (double)(s->glues.sum * 100 / s->glues.count) / 100.0 : 0;
  double height = s->decs.decisions ? (double)s->heightsum / (double)s->decs.decisions : 0;
  lglprt(lgl, 1, "%c %6.1f %7d %8d %9lld %7d %6d %5d %3.0f %4.1f %5.1f %4.0f", type, secs,
         lglnvars(lgl), s->irr.clauses.cur, (long long)s->confs, s->red.lrg, s->red.bin,
         s->red.trn, (double)lgl->agility / 10000000.0, glue, height, lglmb(lgl));
  s->reported++;
}

// Pushes a timer for slot, stored as its offset from times->all, so slot must be a double field of
// Times. More than MAXTIMERS nested timers end the process.
double lglstart(LGL* lgl, double* slot) {
  Timers* t = lgl->timers;
  if (t->nest >= MAXTIMERS) lgldie(lgl, "more than %d nested timers", MAXTIMERS);
  double start = lglgetime(lgl);
  t->stk[t->nest].start = start;
  t->stk[t->nest].idx = (int)(slot - &lgl->times->all);
  t->nest++;
  return start;
}

// Adds the time since the last start to each running timer's slot and restarts them at now, so
// nested phases also count in every enclosing slot. A negative delta, from a clock going back,
// counts as 0.
void lglflushtimers(LGL* lgl) {
  Timers* t = lgl->timers;
  double now = lglgetime(lgl);
  double* slots = &lgl->times->all;
  for (int i = 0; i < t->nest; i++) {
    double delta = now - t->stk[i].start;
    if (delta < 0) delta = 0;
    slots[t->stk[i].idx] += delta;
    t->stk[i].start = now;
  }
}

// Closes the innermost timer; calls must pair with lglstart.
void lglstop(LGL* lgl) {
  lglflushtimers(lgl);
  lgl->timers->nest--;
}

// Brings the running timers up to date before reading the total.
double lglsec(LGL* lgl) {
  REQINIT();
  lglflushtimers(lgl);
  return lgl->times->all;
}

int64_t lglbytes(LGL* lgl) {
  REQINIT();
  return lgl->stats->bytes.current;
}

// Megabytes of 2^20 bytes: counted memory plus the instance record.
double lglmb(LGL* lgl) {
  REQINIT();
  return (double)(lgl->stats->bytes.current + (int64_t)sizeof(LGL)) / (double)(1 << 20);
}

double lglmaxmb(LGL* lgl) {
  REQINIT();
  return (double)(lgl->stats->bytes.max + (int64_t)sizeof(LGL)) / (double)(1 << 20);
}

/*------------------------------------------------------------------------*/
// Statistics.

namespace {

// Percent and average helpers that give 0 instead of dividing by zero or, for percentages, by a
// negative total.
double lglpcnt(double a, double b) { return b > 0 ? 100.0 * a / b : 0.0; }
double lglavg(double a, double b) { return b != 0 ? a / b : 0.0; }

// Per-glue statistics for five counters: totals, glue-weighted sums, averages and standard
// deviations over glue levels 0..MAXGLUE. The rounded average (10*weighted/total + 5)/10 marks its
// row with '<'; a weighted sum of 37 over a total of 10 gives 4.
void lglgluestats(LGL* lgl) {
  const LirStats* lir = lgl->stats->lir;
  using Col = int64_t LirStats::*;
  const Col cols[5] = {&LirStats::added, &LirStats::reduced, &LirStats::forcing,
                       &LirStats::resolved, &LirStats::conflicts};
  int64_t total[5] = {0}, weighted[5] = {0};
  int rounded[5];
  double avg[5], std[5];
  for (int c = 0; c < 5; c++) {
    for (int g = 0; g <= MAXGLUE; g++) {
      total[c] += lir[g].*cols[c];
      weighted[c] += (int64_t)g * (lir[g].*cols[c]);
    }
    rounded[c] = total[c] ? (int)((10 * weighted[c] / total[c] + 5) / 10) : 0;
    avg[c] = total[c] ? (double)weighted[c] / (double)total[c] : 0;
    double sq = 0;
    for (int g = 0; g <= MAXGLUE; g++) sq += (double)(lir[g].*cols[c]) * (g - avg[c]) * (g - avg[c]);
    std[c] = total[c] ? sqrt(sq / (double)total[c]) : 0;
  }
  lglprs(lgl, "%s", "");
  lglprs(lgl, "scaledglue%7s %3s %9s %3s %9s %3s %9s %3s %9s", "added", "", "reduced", "",
         "forcing", "", "resolved", "", "conflicts");
  lglprs(lgl, "%s", "");
  lglprs(lgl, "all %9lld %3.0f %9lld %3.0f %9lld %3.0f %9lld %3.0f %9lld %3.0f",
         (long long)total[0], 100.0, (long long)total[1], 100.0, (long long)total[2], 100.0,
         (long long)total[3], 100.0, (long long)total[4], 100.0);
  lglprs(lgl, "%s", "");
  for (int g = 0; g <= MAXGLUE; g++) {
    long long v[5];
    double p[5];
    char m[5];
    for (int c = 0; c < 5; c++) {
      v[c] = lir[g].*cols[c];
      p[c] = lglpcnt((double)v[c], (double)total[c]);
      m[c] = g == rounded[c] ? '<' : ' ';
    }
    lglprs(lgl, "%2d  %9lld %3.0f%c%9lld %3.0f%c%9lld %3.0f%c%9lld %3.0f%c%9lld %3.0f%c", g, v[0],
           p[0], m[0], v[1], p[1], m[1], v[2], p[2], m[2], v[3], p[3], m[3], v[4], p[4], m[4]);
  }
  lglprs(lgl, "%s", "");
  lglprs(lgl, "avg  %14.1f%14.1f%14.1f%14.1f%14.1f", avg[0], avg[1], avg[2], avg[3], avg[4]);
  lglprs(lgl, "std  %14.1f%14.1f%14.1f%14.1f%14.1f", std[0], std[1], std[2], std[3], std[4]);
  lglprs(lgl, "%s", "");
}

// Prints each phase time with its share of the total. Simplifying is preprocessing plus
// inprocessing, and search leaves out the inprocessing time counted inside it.
void lgltimestats(LGL* lgl) {
  const Times* t = lgl->times;
  double all = t->all;
  const struct {
    double Times::*slot;
    const char* name;
  } phases[] = {
      {&Times::analysis, "analysis"}, {&Times::block, "block"},   {&Times::bump, "bump"},
      {&Times::card, "card"},         {&Times::cce, "cce"},       {&Times::cliff, "cliff"},
      {&Times::cutwidth, "cutwidth"}, {&Times::decide, "decide"}, {&Times::force, "force"},
      {&Times::gc, "gc"},             {&Times::cgrclsr, "cgrclsr"}, {&Times::decomp, "decomp"},
      {&Times::defrag, "defrag"},     {&Times::elim, "elim"},     {&Times::gauss, "gauss"},
      {&Times::lift, "lift"},         {&Times::mincls, "mincls"}, {&Times::phase, "phase"},
      {&Times::probe, "probe"},       {&Times::reduce, "reduce"}, {&Times::restart, "restart"},
      {&Times::ternres, "ternres"},   {&Times::transred, "transred"},
      {&Times::unhide, "unhide"},
  };
  for (const auto& p : phases) {
    double v = t->*p.slot;
    lglprs(lgl, "%8.3f %3.0f%% %s", v, lglpcnt(v, all), p.name);
  }
  double simp = t->preprocessing + t->inprocessing;
  lglprs(lgl, "==================================");
  lglprs(lgl, "%8.3f %3.0f%% preprocessing   %3.0f%%", t->preprocessing,
         lglpcnt(t->preprocessing, all), lglpcnt(t->preprocessing, simp));
  lglprs(lgl, "%8.3f %3.0f%% inprocessing    %3.0f%%", t->inprocessing,
         lglpcnt(t->inprocessing, all), lglpcnt(t->inprocessing, simp));
  lglprs(lgl, "==================================");
  lglprs(lgl, "%8.3f %3.0f%% simplifying", simp, lglpcnt(simp, all));
  lglprs(lgl, "%8.3f %3.0f%% lookahead", t->lookahead, lglpcnt(t->lookahead, all));
  double search = t->search - t->inprocessing;
  lglprs(lgl, "%8.3f %3.0f%% search", search, lglpcnt(search, all));
  lglprs(lgl, "==================================");
  lglprs(lgl, "%8.3f %3.0f%% all", all, 100.0);
}

}  // namespace

// Prints the statistics lines, then the glue and time tables. Variable percentages refer to
// maxext, and blocking literals to twice that, one per sign.
void lglstats(LGL* lgl) {
  REQINIT();
  const Stats* s = lgl->stats;
  double maxext = lgl->maxext;
  using ll = long long;
  lglprs(lgl, "blkd: %d bces, %d removed, %lld resolutions, %lld steps", s->blk.bces,
         s->blk.removed, (ll)s->blk.res, (ll)s->blk.steps);
  lglprs(lgl, "blkd: %d blocking literals %.0f%%, %d pure", s->blk.lits,
         lglpcnt(s->blk.lits, 2 * maxext), s->blk.pure);
  lglprs(lgl, "cces: %d cces, %d eliminated, %d ate %.0f%%, %d abce %.0f%%", s->cce.count,
         s->cce.eliminated, s->cce.ate, lglpcnt(s->cce.ate, s->cce.eliminated), s->cce.abce,
         lglpcnt(s->cce.abce, s->cce.eliminated));
  lglprs(lgl, "cces: %lld probed, %d lifted, %d failed", (ll)s->cce.probed, s->cce.lifted,
         s->cce.failed);
  lglprs(lgl, "clff: %d cliffs, %d lifted, %d failed", s->cliff.count, s->cliff.lifted,
         s->cliff.failed);
  lglprs(lgl, "clff: %lld decisions, %lld steps", (ll)s->cliff.decisions, (ll)s->cliff.steps);
  lglprs(lgl, "clls: %lld sat, %lld simp, %lld freeze, %lld melt", (ll)s->calls.sat,
         (ll)s->calls.simp, (ll)s->calls.freeze, (ll)s->calls.melt);
  lglprs(lgl, "clls: %lld add, %lld assume,, %lld deref, %lld failed", (ll)s->calls.add,
         (ll)s->calls.assume, (ll)s->calls.deref, (ll)s->calls.failed);
  lglprs(lgl, "clls: %lld cassume, %lld mosat", (ll)s->calls.cassume, (ll)s->calls.mosat);
  lglprs(lgl, "coll: %d gcs, %d rescored clauses", s->coll.gcs, s->coll.rescored);
  lglprs(lgl, "cgrs: %d count, %lld esteps, %lld csteps", s->cgr.count, (ll)s->cgr.esteps,
         (ll)s->cgr.csteps);
  lglprs(lgl, "cgrs: %d eqs, %d units", s->cgr.eqs, s->cgr.units);
  lglprs(lgl, "cgrs: %d matched (%d ands %.0f%%, %d xors %.0f%%, %d ites %.0f%%)",
         s->cgr.matched.all, s->cgr.matched.ands, lglpcnt(s->cgr.matched.ands, s->cgr.matched.all),
         s->cgr.matched.xors, lglpcnt(s->cgr.matched.xors, s->cgr.matched.all),
         s->cgr.matched.ites, lglpcnt(s->cgr.matched.ites, s->cgr.matched.all));
  lglprs(lgl, "cgrs: %d simplified (%d ands %.0f%%, %d xors %.0f%%, %d ites %.0f%%)",
         s->cgr.simplified.all, s->cgr.simplified.ands,
         lglpcnt(s->cgr.simplified.ands, s->cgr.simplified.all), s->cgr.simplified.xors,
         lglpcnt(s->cgr.simplified.xors, s->cgr.simplified.all), s->cgr.simplified.ites,
         lglpcnt(s->cgr.simplified.ites, s->cgr.simplified.all));
  lglprs(lgl, "cgrs: %lld extracted (%lld ands %.0f%%, %lld xors %.0f%%, %lld ites %.0f%%)",
         (ll)s->cgr.extracted.all, (ll)s->cgr.extracted.ands,
         lglpcnt(s->cgr.extracted.ands, s->cgr.extracted.all), (ll)s->cgr.extracted.xors,
         lglpcnt(s->cgr.extracted.xors, s->cgr.extracted.all), (ll)s->cgr.extracted.ites,
         lglpcnt(s->cgr.extracted.ites, s->cgr.extracted.all));
  lglprs(lgl, "dcps: %d decompositions, %d equivalent %.0f%%", s->dcps.count, s->dcps.equiv,
         lglpcnt(s->dcps.equiv, maxext));
  lglprs(lgl, "decs: %lld decision, %lld random %.3f%%", (ll)s->decs.decisions,
         (ll)s->decs.random, lglpcnt(s->decs.random, s->decs.decisions));
  lglprs(lgl, "decs: %lld flipped %.3f%% (in %lld phases)", (ll)s->decs.flipped,
         lglpcnt(s->decs.flipped, s->decs.decisions), (ll)s->decs.flipphases);
  lglprs(lgl, "elms: %d elims, %d eliminated %.0f%%", s->elm.elims, s->elm.eliminated,
         lglpcnt(s->elm.eliminated, maxext));
  lglprs(lgl, "elms: %d small %.0f%%, %d large %.0f%%", s->elm.small,
         lglpcnt(s->elm.small, s->elm.eliminated), s->elm.large,
         lglpcnt(s->elm.large, s->elm.eliminated));
  // Successful small eliminations are the tried ones minus the failed.
  int succeeded = s->elm.tried - s->elm.failed;
  lglprs(lgl, "elms: %d tried small, %d succeeded %.0f%%, %d failed %.0f%%", s->elm.tried,
         succeeded, lglpcnt(succeeded, s->elm.tried), s->elm.failed,
         lglpcnt(s->elm.failed, s->elm.tried));
  lglprs(lgl, "elms: %d subsumed, %d strengthened, %d blocked", s->elm.subsumed,
         s->elm.strengthened, s->elm.blocked);
  lglprs(lgl, "elms: %lld copies, %lld resolutions, %lld ipos", (ll)s->elm.copies,
         (ll)s->elm.resolutions, (ll)s->elm.ipos);
  lglprs(lgl, "elms: %lld subchks, %lld strchks", (ll)s->elm.subchks, (ll)s->elm.strchks);
  lglprs(lgl, "frcs: %lld computed, %.1f - %.1f average min-cut range", (ll)s->frcs.count,
         (double)s->frcs.mincutmin, (double)s->frcs.mincutmax);
  lglprs(lgl, "gaus: %lld extractions, %lld extracted, %.1f size, %d max",
         (ll)s->gauss.extractions, (ll)s->gauss.extracted,
         lglavg((double)s->gauss.sizesum, (double)s->gauss.extracted), s->gauss.max);
  lglprs(lgl, "gaus: exported %d units, %d binary and %d ternary equations", s->gauss.units,
         s->gauss.binaries, s->gauss.ternaries);
  int64_t gsteps = s->gauss.extrsteps + s->gauss.elimsteps;
  lglprs(lgl, "gaus: %d gc, %lld steps, %lld extr %.0f%%, %lld elim %.0f%%", s->gauss.gcs,
         (ll)gsteps, (ll)s->gauss.extrsteps, lglpcnt(s->gauss.extrsteps, gsteps),
         (ll)s->gauss.elimsteps, lglpcnt(s->gauss.elimsteps, gsteps));
  lglprs(lgl, "glue: %.1f avg, %.1f scaled avg",
         lglavg((double)s->learned.gluesum, (double)s->learned.clauses),
         lglavg((double)s->glue.scaledsum, (double)s->learned.clauses));
  lglprs(lgl, "glue: %lld maxredglue=%d (%.0f%%)", (ll)s->glue.maxred, MAXGLUE,
         lglpcnt(s->glue.maxred, s->learned.clauses));
  int64_t probed = s->lift.level1 + s->lift.level2;
  lglprs(lgl, "lift: %d phases, %d probed (%lld level1 %.0f%%, %lld level2 %.0f%%)",
         s->lift.count, (int)probed, (ll)s->lift.level1, lglpcnt(s->lift.level1, probed),
         (ll)s->lift.level2, lglpcnt(s->lift.level2, probed));
  lglprs(lgl, "lift: %d units, %d equivalences, %d implications", s->lift.units, s->lift.eqs,
         s->lift.impls);
  lglprs(lgl, "hbrs: %d hbrs = %d trn %.0f%% + %d lrg %.0f%%, %d sub %.0f%%", s->hbr.count,
         s->hbr.trn, lglpcnt(s->hbr.trn, s->hbr.count), s->hbr.lrg,
         lglpcnt(s->hbr.lrg, s->hbr.count), s->hbr.sub, lglpcnt(s->hbr.sub, s->hbr.count));
  lglprs(lgl, "lrnd: %lld clauses, %lld uips %.0f%%, %.1f length, %.1f glue",
         (ll)s->learned.clauses, (ll)s->learned.uips,
         lglpcnt(s->learned.uips, s->learned.clauses),
         lglavg((double)s->learned.litsafter, (double)s->learned.clauses),
         lglavg((double)s->learned.gluesum, (double)s->learned.clauses));
  lglprs(lgl, "ints: %lld luby (%lld steps), %lld inout (%lld steps)", (ll)s->luby.count,
         (ll)s->luby.steps, (ll)s->inout.count, (ll)s->inout.steps);
  lglprs(lgl, "mins: %lld learned lits, %.0f%% minimized", (ll)s->learned.litsafter,
         lglpcnt(s->learned.litsbefore - s->learned.litsafter, s->learned.litsbefore));
  int64_t moved = s->moved.bin + s->moved.trn;
  lglprs(lgl, "move: moved %lld, %lld binary %.0f%%, %lld ternary %.0f%%", (ll)moved,
         (ll)s->moved.bin, lglpcnt(s->moved.bin, moved), (ll)s->moved.trn,
         lglpcnt(s->moved.trn, moved));
  int strs = s->otfs.str.red + s->otfs.str.irr;
  lglprs(lgl, "otfs: str %d dyn (%d red, %d irr) %d drv %.0f%%, %d rst %.0f%%", strs,
         s->otfs.str.red, s->otfs.str.irr, s->otfs.driving, lglpcnt(s->otfs.driving, strs),
         s->otfs.restarting, lglpcnt(s->otfs.restarting, strs));
  lglprs(lgl, "otfs: sub %d dyn (%d red, %d irr)", s->otfs.sub.red + s->otfs.sub.irr,
         s->otfs.sub.red, s->otfs.sub.irr);
  lglprs(lgl, "phas: %lld computed, %lld set, %lld pos (%.0f%%), %lld neg (%.0f%%)",
         (ll)s->phases.computed, (ll)s->phases.set, (ll)s->phases.pos,
         lglpcnt(s->phases.pos, s->phases.set), (ll)s->phases.neg,
         lglpcnt(s->phases.neg, s->phases.set));
  lglprs(lgl, "prbs: %d basic, %lld probed, %d failed, %d lifted", s->prb.basic,
         (ll)s->prb.probed, s->prb.failed, s->prb.lifted);
  int64_t props = s->props.search + s->props.simp + s->props.lkhd;
  lglprs(lgl, "prps: %lld props, %.0f props/dec", (ll)props,
         lglavg((double)s->props.search, (double)s->decs.decisions));
  lglprs(lgl, "prps: %.0f%% srch, %.0f%% simp, %.0f%% lkhd", lglpcnt(s->props.search, props),
         lglpcnt(s->props.simp, props), lglpcnt(s->props.lkhd, props));
  lglprs(lgl, "psns: %lld searches, %lld hits, %.0f%% hit rate", (ll)s->poison.searches,
         (ll)s->poison.hits, lglpcnt(s->poison.hits, s->poison.searches));
  lglprs(lgl, "queu: %lld new, %lld del, %d maximum priority", (ll)s->queue.nw,
         (ll)s->queue.del, s->queue.mp);
  lglprs(lgl, "queu: %lld merged, %lld collected, %lld gcs", (ll)s->queue.merged,
         (ll)s->queue.collected, (ll)s->queue.gcs);
  lglprs(lgl, "queu: %lld deprioritized, %.1f lines on average", (ll)s->queue.deprioritized,
         lglavg((double)s->queue.lines, (double)s->queue.deprioritized));
  lglprs(lgl, "reds: %d count, %d reset, %d acts %.0f%%, %d exp %.0f%%", s->reduced.count,
         s->reduced.reset, s->reduced.acts, lglpcnt(s->reduced.acts, s->reduced.count),
         s->reduced.exp, lglpcnt(s->reduced.exp, s->reduced.count));
  lglprs(lgl, "reds: %d arithmetic %.0f%%, %d double %.0f%%", s->reduced.arith,
         lglpcnt(s->reduced.arith, s->reduced.count), s->reduced.dbl,
         lglpcnt(s->reduced.dbl, s->reduced.arith));
  lglprs(lgl, "rmbd: %d removed, %d red %.0f%%", s->rmbd.removed, s->rmbd.red,
         lglpcnt(s->rmbd.red, s->rmbd.removed));
  int rsts = s->restarts.count + s->restarts.skipped;
  lglprs(lgl, "rsts: %d restarts %.0f%%, %d skipped %.0f%%", s->restarts.count,
         lglpcnt(s->restarts.count, rsts), s->restarts.skipped,
         lglpcnt(s->restarts.skipped, rsts));
  lglprs(lgl, "rsts: %d kept %.1f%% average %.1f%%", s->restarts.kept,
         lglpcnt(s->restarts.kept, s->restarts.count),
         lglavg((double)s->restarts.keptsum, (double)s->restarts.kept));
  lglprs(lgl, "simp: %d count (%d ilim %.0f%%, %d plim %.0f%%, %d clim %0.f%%)", s->simp.count,
         s->simp.ilim, lglpcnt(s->simp.ilim, s->simp.count), s->simp.plim,
         lglpcnt(s->simp.plim, s->simp.count), s->simp.clim,
         lglpcnt(s->simp.clim, s->simp.count));
  lglprs(lgl, "trnr: %d count, %d bin, %d trn, %lld steps", s->trnr.count, s->trnr.bin,
         s->trnr.trn, (ll)s->trnr.steps);
  lglprs(lgl, "tops: %d fixed %.0f%%, %d iterations", s->tops.fixed,
         lglpcnt(s->tops.fixed, maxext), s->tops.iterations);
  lglprs(lgl, "trds: %d transitive reductions, %d removed, %d failed", s->trd.count,
         s->trd.removed, s->trd.failed);
  lglprs(lgl, "trds: %lld nodes, %lld edges, %lld steps", (ll)s->trd.nodes, (ll)s->trd.edges,
         (ll)s->trd.steps);
  const auto& u = s->unhd;
  lglprs(lgl, "unhd: %d count, %d rounds, %lld steps", u.count, u.rounds, (ll)u.steps);
  lglprs(lgl, "unhd: %d non-trivial sccs of average size %.1f", u.sccs,
         lglavg((double)u.sumsccsizes, u.sccs));
  lglprs(lgl, "unhd: %d units, %d bin, %d trn, %d lrg", u.units.bin + u.units.trn + u.units.lrg,
         u.units.bin, u.units.trn, u.units.lrg);
  lglprs(lgl, "unhd: %d failed, %d stamp, %d lits, %d bin, %d trn, %d lrg",
         u.failed.stamp + u.failed.lits + u.failed.bin + u.failed.trn + u.failed.lrg,
         u.failed.stamp, u.failed.lits, u.failed.bin, u.failed.trn, u.failed.lrg);
  int tauts = u.tauts.stamp + u.tauts.bin + u.tauts.trn + u.tauts.lrg;
  lglprs(lgl, "unhd: %d tauts, %d bin %.0f%%, %d trn %.0f%%, %d lrg %.0f%%", tauts, u.tauts.bin,
         lglpcnt(u.tauts.bin, tauts), u.tauts.trn, lglpcnt(u.tauts.trn, tauts), u.tauts.lrg,
         lglpcnt(u.tauts.lrg, tauts));
  lglprs(lgl, "unhd: %d tauts, %d stamp %.0f%%, %d red %.0f%%", tauts, u.tauts.stamp,
         lglpcnt(u.tauts.stamp, tauts), u.tauts.red, lglpcnt(u.tauts.red, tauts));
  int hbrs = u.hbrs.trn + u.hbrs.lrg;
  lglprs(lgl, "unhd: %d hbrs, %d trn %.0f%%, %d lrg %.0f%%, %d red %.0f%%", hbrs, u.hbrs.trn,
         lglpcnt(u.hbrs.trn, hbrs), u.hbrs.lrg, lglpcnt(u.hbrs.lrg, hbrs), u.hbrs.red,
         lglpcnt(u.hbrs.red, hbrs));
  // The binary column of the strengthening line shows the binary units.
  int strd = u.units.bin + u.str.trn + u.str.lrg;
  lglprs(lgl, "unhd: %d strd, %d bin %.0f%%, %d trn %.0f%%, %d lrg %.0f%%, %d red %.0f%%", strd,
         u.units.bin, lglpcnt(u.units.bin, strd), u.str.trn, lglpcnt(u.str.trn, strd), u.str.lrg,
         lglpcnt(u.str.lrg, strd), u.str.red, lglpcnt(u.str.red, strd));
  // Removed variables are the fixed, eliminated and equivalent ones; the rest of maxext remain.
  int removed = s->tops.fixed + s->elm.eliminated + s->dcps.equiv;
  int remaining = lgl->maxext - removed;
  lglprs(lgl, "vars: %d remaining %.0f%% and %d removed %.0f%% out of %d", remaining,
         lglpcnt(remaining, maxext), removed, lglpcnt(removed, maxext), lgl->maxext);
  lglprs(lgl, "vars: %d fixed %.0f%%, %d eliminated %.0f%%, %d equivalent %.0f%%", s->tops.fixed,
         lglpcnt(s->tops.fixed, maxext), s->elm.eliminated, lglpcnt(s->elm.eliminated, maxext),
         s->dcps.equiv, lglpcnt(s->dcps.equiv, maxext));
  int64_t visits = s->visits.search + s->visits.simp + s->visits.lkhd;
  lglprs(lgl, "vsts: %lld visits, %.0f%% srch, %.0f%% simp, %.0f%% lkhd", (ll)visits,
         lglpcnt(s->visits.search, visits), lglpcnt(s->visits.simp, visits),
         lglpcnt(s->visits.lkhd, visits));
  lglprs(lgl, "vsts: %.1f search visits per propagation %.1f per conflict",
         lglavg((double)s->visits.search, (double)s->props.search),
         lglavg((double)s->visits.search, (double)s->confs));
  lglprs(lgl, "wchs: %lld pushed, %lld enlarged, %d defrags", (ll)s->wchs.pushed,
         (ll)s->wchs.enlarged, s->wchs.defrags);
  lglgluestats(lgl);
  double all = lgl->times->all;
  // Rates show 0 while no time has been measured.
  lglprs(lgl, "%lld decisions, %lld conflicts, %.1f conflicts/sec", (ll)s->decs.decisions,
         (ll)s->confs, all > 0 ? (double)s->confs / all : 0.0);
  lglprs(lgl, "%lld propagations, %.1f megaprops/sec", (ll)props,
         all > 0 ? (double)props / 1e6 / all : 0.0);
  lglprs(lgl, "%.1f seconds, %.1f MB", all, lglmaxmb(lgl));
  lglprs(lgl, "%s", "");
  lgltimestats(lgl);
  fflush(lgl->out);
}

// Prints at level 0, so at any nonnegative verbosity.
void lglsizes(LGL* lgl) {
  REQINIT();
  lglprt(lgl, 0, "sizeof (int) == %ld", (long)sizeof(int));
  lglprt(lgl, 0, "sizeof (unsigned) == %ld", (long)sizeof(unsigned));
  lglprt(lgl, 0, "sizeof (void*) == %ld", (long)sizeof(void*));
  lglprt(lgl, 0, "sizeof (Stk) == %ld", (long)sizeof(Stk));
  lglprt(lgl, 0, "sizeof (Fun) == %ld", (long)sizeof(Fun));
  lglprt(lgl, 0, "sizeof (AVar) == %ld", (long)sizeof(AVar));
  lglprt(lgl, 0, "sizeof (DVar) == %ld", (long)sizeof(DVar));
  lglprt(lgl, 0, "sizeof (EVar) == %ld", (long)sizeof(EVar));
  lglprt(lgl, 0, "sizeof (Gat) == %ld", (long)sizeof(Gat));
  lglprt(lgl, 0, "sizeof (Stats.lir) == %ld", (long)sizeof(Stats::lir));
  lglprt(lgl, 0, "sizeof (Stats) == %ld", (long)sizeof(Stats));
  lglprt(lgl, 0, "sizeof (LGL) == %ld", (long)sizeof(LGL));
  lglprt(lgl, 0, "MAXVAR == %ld", (long)MAXVAR);
  lglprt(lgl, 0, "MAXREDLIDX == %ld", (long)MAXLIDX);
  lglprt(lgl, 0, "MAXIRRLIDX == %ld", (long)MAXLIDX);
}

// Rounds each external variable's mean sum/occs half up, as (10*sum/occs + 5)/10: 25 over 10 gives
// 3. Variables without occurrences are skipped. The minimum, maximum and average of these means
// are kept with the variable indices where the extremes first occur, and printed as ints. Without
// any such variable, the minimum stays INT_MAX and the indices are 0.
void lglprintfeatures(LGL* lgl) {
  REQINIT();
  auto& f = lgl->stats->features;
  int64_t nvals = 0, sumvals = 0, sumvars = 0;
  int valmin = INT_MAX, valmax = -1, varmin = 0, varmax = 0;
  for (int j = 1; j <= lgl->maxext; j++) {
    const ExtVar* e = lgl->ext + j;
    if (!e->occs) continue;
    int m = (int)((10 * e->sum / e->occs + 5) / 10);
    if (m > valmax) valmax = m, varmax = j;
    if (m < valmin) valmin = m, varmin = j;
    nvals++;
    sumvals += m;
    sumvars += j;
  }
  f.cogvalmin = valmin;
  f.cogvalmax = valmax;
  f.cogvarmin = nvals ? varmin : 0;
  f.cogvarmax = nvals ? varmax : 0;
  f.cogvalavg = nvals ? (int)((10 * sumvals / nvals + 5) / 10) : 0;
  f.cogvaravg = nvals ? (int)((10 * sumvars / nvals + 5) / 10) : 0;
  const struct {
    const char* key;
    int64_t val;
  } lines[] = {
      {"vars", f.vars},           {"lits.total", f.litstotal},  {"lits.pos", f.litspos},
      {"lits.neg", f.litsneg},    {"clauses.total", f.clstotal}, {"clauses.unit", f.clsunit},
      {"clauses.bin", f.clsbin},  {"clauses.trn", f.clstrn},    {"clauses.lrg", f.clslrg},
      {"cog.val.min", f.cogvalmin}, {"cog.val.avg", f.cogvalavg}, {"cog.val.max", f.cogvalmax},
      {"cog.var.min", f.cogvarmin}, {"cog.var.avg", f.cogvaravg}, {"cog.var.max", f.cogvarmax},
  };
  for (const auto& l : lines) fprintf(lgl->out, "%sfeature %s %d\n", lgl->prefix, l.key, (int)l.val);
  fflush(lgl->out);
}

// Lookahead propagations are not included.
int64_t lglgetprops(LGL* lgl) {
  REQINIT();
  return lgl->stats->props.search + lgl->stats->props.simp;
}

int64_t lglgetconfs(LGL* lgl) {
  REQINIT();
  return lgl->stats->confs;
}

int64_t lglgetdecs(LGL* lgl) {
  REQINIT();
  return lgl->stats->decs.decisions;
}

/*------------------------------------------------------------------------*/
// Callback hooks and thread id.

namespace {

// The callback record is created zeroed on first use, so hooks never set stay null; lglrelease
// frees it.
Cbs* lglcbs(LGL* lgl) {
  if (!lgl->cbs) lgl->cbs = (Cbs*)lglnew(lgl, sizeof(Cbs));
  return lgl->cbs;
}

}  // namespace

// Stores the termination hook with its state.
void lglseterm(LGL* lgl, int (*fun)(void*), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->term.fun = fun;
  cbs->term.state = state;
}

void lglsetproduceunit(LGL* lgl, void (*fun)(void*, int), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->units.produce.fun = fun;
  cbs->units.produce.state = state;
}

void lglsetconsumeunits(LGL* lgl, void (*fun)(void*, int**, int**), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->units.consume.fun = fun;
  cbs->units.consume.state = state;
}

void lglsetconsumedunits(LGL* lgl, void (*fun)(void*, int), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->units.consumed.fun = fun;
  cbs->units.consumed.state = state;
}

void lglsetlockeq(LGL* lgl, int* (*fun)(void*), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->eqs.lock.fun = fun;
  cbs->eqs.lock.state = state;
}

void lglsetunlockeq(LGL* lgl, void (*fun)(void*, int, int), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->eqs.unlock.fun = fun;
  cbs->eqs.unlock.state = state;
}

void lglsetmsglock(LGL* lgl, void (*lock)(void*), void (*unlock)(void*), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->msglock.lock = lock;
  cbs->msglock.unlock = unlock;
  cbs->msglock.state = state;
}

// Replaces lglprocesstime as the clock behind timers and reports.
void lglsetime(LGL* lgl, double (*time)()) {
  REQINIT();
  lglcbs(lgl)->getime = time;
}

void lglonabort(LGL* lgl, void* state, void (*fun)(void*)) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->onabort.fun = fun;
  cbs->onabort.state = state;
}

// Requires 0 <= tid < tids.
void lglsetid(LGL* lgl, int tid, int tids) {
  REQINIT();
  ABORTIF(tid < 0, "negative id");
  ABORTIF(tid >= tids, "id exceed number of ids");
  lgl->tid = tid;
  lgl->tids = tids;
}

}  // namespace LingelingALA

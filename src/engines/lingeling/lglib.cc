// The Lingeling CDCL engine: instance, memory manager, options, messages,
// statistics, API trace, hooks, variables, clause store, propagation,
// conflict analysis, search and the incremental interface.
#include "engines/lingeling/lglib_internal.hh"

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
#include <initializer_list>
#include <numeric>
#include <utility>
#include <vector>

namespace LingelingALA {

namespace {

// Name of the engine's source file in error messages.
constexpr const char* SRCNAME = "lglib";

// Prints the usage error with the engine name, the API function and, when a thread id is set, that
// id, then hands over to lglabort, so control never comes back to the caller.
[[noreturn]] void lglvapierr(LGL* lgl, const char* fun, const char* fmt, va_list ap) {
  fprintf(stderr, "*** API usage error of '%s' in '%s'", SRCNAME, fun);
  if (lgl && lgl->tid >= 0) fprintf(stderr, " (tid %d)", lgl->tid);
  fputs(": ", stderr);
  vfprintf(stderr, fmt, ap);
  fputc('\n', stderr);
  fflush(stderr);
  lglabort(lgl);
}

// Variadic front end of lglvapierr used by the REQINIT, ABORTIF and REQUIRE macros; the format
// attribute lets the compiler check the arguments against fmt.
[[noreturn]] __attribute__((format(printf, 3, 4))) void lglapierr(LGL* lgl, const char* fun,
                                                                  const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  lglvapierr(lgl, fun, fmt, ap);
}

// A situation the engine treats as unreachable.
[[noreturn]] void lglcover(LGL* lgl, const char* fun, int line, const char* cond) {
  // Unlike API errors this bypasses lglabort, so neither the sleep option nor the onabort hook
  // runs before abort().
  fprintf(stderr, "liblgl.a: %s:%d: %s: Coverage target `%s' reached.", fun, line, SRCNAME, cond);
  if (lgl && lgl->tid >= 0) fprintf(stderr, " (tid %d)", lgl->tid);
  fputc('\n', stderr);
  fflush(stderr);
  abort();
}

}  // namespace

// Every public entry point starts with this so that a null instance is reported instead of
// dereferenced; the error is raised without instance, so no thread id or abort hook applies.
#define REQINIT()                                                          \
  do {                                                                     \
    if (!lgl) lglapierr(nullptr, __func__, "uninitialized manager");      \
  } while (0)

// Reports through lglapierr with the calling function's name; a variable named lgl must be in
// scope.
#define ABORTIF(cond, ...)                                 \
  do {                                                     \
    if (cond) lglapierr(lgl, __func__, __VA_ARGS__);       \
  } while (0)

// The call is allowed only when the current state is one of the state bits or-ed into mask; the
// text is printed inside "!(...)".
#define REQUIRE(mask, text) ABORTIF(!(lgl->state & (mask)), "!(%s)", text)

// Aborts through lglcover with the source line when the condition holds.
#define COVER(cond)                                          \
  do {                                                       \
    if (cond) lglcover(lgl, __func__, __LINE__, #cond);      \
  } while (0)

// A trace line is formatted only when a plain or compressed trace is open, so disabled tracing
// costs one test.
#define TRAPI(...)                                  \
  do {                                              \
    if (lgl->apitrace || lgl->apitracegz) lgltrapi(lgl, __VA_ARGS__); \
  } while (0)

/*------------------------------------------------------------------------*/
// Trouble reporting.

void lglabort(LGL* lgl) {
  // Order on abort: optional sleep, then the user's onabort hook, then abort() unless exitonabort
  // is set, in which case the process exits with status 1. Without an instance or options the exit
  // path is taken.
  if (lgl && lgl->opts && lgl->opts->sleeponabort.val) {
    fprintf(stderr,
            "liblgl.a: Process %d will sleep for %d seconds  before continuing with "
            "'lglabort' procedure.\n",
            (int)getpid(), lgl->opts->sleeponabort.val);
    fflush(stderr);
    sleep((unsigned)lgl->opts->sleeponabort.val);
  }
  if (lgl && lgl->cbs && lgl->cbs->onabort.fun) lgl->cbs->onabort.fun(lgl->cbs->onabort.state);
  if (lgl && lgl->opts && !lgl->opts->exitonabort.val) abort();
  exit(1);
}

namespace {

// Writes "*** <kind> in 'lglib': ", the message and a newline to the output
// file and flushes it.
void lglvreport(LGL* lgl, const char* kind, const char* fmt, va_list ap) {
  // Falls back to stdout when there is no instance or no output file yet, so reports also work
  // during creation.
  FILE* out = lgl && lgl->out ? lgl->out : stdout;
  fprintf(out, "*** %s in '%s': ", kind, SRCNAME);
  vfprintf(out, fmt, ap);
  fputc('\n', out);
  fflush(out);
}

}  // namespace

// Internal errors end the process with status 1 after the message.
void lgldie(LGL* lgl, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  lglvreport(lgl, "internal error", fmt, ap);
  va_end(ap);
  exit(1);
}

// Same format as internal errors, but control returns to the caller.
void lglwrn(LGL* lgl, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  lglvreport(lgl, "warning", fmt, ap);
  va_end(ap);
}

/*------------------------------------------------------------------------*/
// Memory manager.

namespace {

// Keeps the current and the high-water count of allocated bytes; allocations through lglnew and
// lglrsz and the base objects of lglnewlgl all pass through here.
void lglinc(LGL* lgl, size_t bytes) {
  Stats* s = lgl->stats;
  s->bytes.current += (int64_t)bytes;
  if (s->bytes.current > s->bytes.max) s->bytes.max = s->bytes.current;
}

// Only the current count drops; the maximum keeps its high-water mark.
void lgldec(LGL* lgl, size_t bytes) { lgl->stats->bytes.current -= (int64_t)bytes; }

}  // namespace

// A zero-byte request gives nullptr without touching the statistics, which lgldel and lglrsz rely
// on. Memory comes from the user's handler when one was given, is zero-filled, and exhaustion ends
// the process through lgldie.
void* lglnew(LGL* lgl, size_t bytes) {
  if (!bytes) return nullptr;
  Mem* mem = lgl->mem;
  void* res = mem->alloc ? mem->alloc(mem->state, bytes) : malloc(bytes);
  if (!res) lgldie(lgl, "out of memory allocating %ld bytes", (long)bytes);
  memset(res, 0, bytes);
  lglinc(lgl, bytes);
  return res;
}

// bytes must be the size given at allocation; it is subtracted from the statistics and passed on
// to the user's dealloc handler. A null pointer is ignored.
void lgldel(LGL* lgl, void* ptr, size_t bytes) {
  if (!ptr) return;
  lgldec(lgl, bytes);
  Mem* mem = lgl->mem;
  if (mem->dealloc)
    mem->dealloc(mem->state, ptr, bytes);
  else
    free(ptr);
}

// A null pointer allocates, zero new bytes frees, equal sizes change nothing. Otherwise the block
// is resized and any grown tail is zeroed, so tables and stacks grown this way always get zeroed
// new entries.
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
  size_t count = (size_t)(s->top - s->start), old = (size_t)(s->end - s->start);
  // Capacities above INT_MAX elements are refused as out of memory, so counts stay within int.
  if (n > (size_t)INT_MAX) lgldie(lgl, "out of memory reallocating %ld to %ld bytes",
                                  (long)(old * sizeof(int)), (long)(n * sizeof(int)));
  // The block may move, so top and end are recomputed from the saved count and the new start.
  int* start = (int*)lglrsz(lgl, s->start, old * sizeof(int), n * sizeof(int));
  s->start = start;
  s->top = start + count;
  s->end = start + n;
}

}  // namespace

// Capacity doubles, starting at one element: 0, 1, 2, 4, 8.
void lglenlstk(LGL* lgl, Stk* s) {
  size_t old = (size_t)(s->end - s->start);
  lglrszstk(lgl, s, old ? 2 * old : 1);
}

// A target below one releases the stack entirely, leaving all three pointers null.
void lglshrstk(LGL* lgl, Stk* s, int n) {
  if (n < 1) {
    lglrelstk(lgl, s);
    return;
  }
  lglrszstk(lgl, s, (size_t)n);
}

// Frees by capacity, not by count, matching what lglrszstk allocated.
void lglrelstk(LGL* lgl, Stk* s) {
  lgldel(lgl, s->start, (size_t)(s->end - s->start) * sizeof(int));
  s->start = s->top = s->end = nullptr;
}

/*------------------------------------------------------------------------*/
// Numeric helpers.

namespace {

// Table of floor(log2 k) for one byte: v[k] is the largest l with 2^l ≤ k, and v[0] is -1; e.g.
// v[1] = 0, v[2] = v[3] = 1, v[255] = 7.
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
// Built at compile time, so lglfloorld needs no initialisation.
constexpr FloorLdTab lglfloorldtab;

// A Flt stores the exponent, offset by EXPMIN, above the low FLTPRC bits and the mantissa's
// fraction in those bits, the leading MNTBIT being implicit. The value is mantissa × 2^exponent
// with the mantissa kept in [MNTBIT, MNTMAX].
constexpr int64_t FLTPRC = 32;
constexpr int64_t EXPMIN = -0x10000000ll;
constexpr int64_t EXPMAX = 0x6fffffffll;
constexpr uint64_t MNTBIT = 1ull << FLTPRC;
constexpr uint64_t MNTMAX = (1ull << (FLTPRC + 1)) - 1;

// Exponents outside the range saturate to FLTMIN or FLTMAX; the mask drops the implicit leading
// bit.
Flt lglpackflt(int64_t e, uint64_t m) {
  if (e < EXPMIN) return FLTMIN;
  if (e > EXPMAX) return FLTMAX;
  return (Flt)(((uint64_t)(e - EXPMIN) << FLTPRC) | (m & (MNTBIT - 1)));
}

// Decodes the exponent and restores the implicit bit; for values in range both are inverses of
// lglpackflt.
int64_t lglexpflt(Flt a) { return (int64_t)((uint64_t)a >> FLTPRC) + EXPMIN; }
uint64_t lglmntflt(Flt a) { return ((uint64_t)a & (MNTBIT - 1)) | MNTBIT; }

}  // namespace

// floor(log2 n) by looking up the highest non-zero byte; e.g. n = 1000: 1000 >> 8 = 3 and v[3] + 8
// = 9. Zero and negative inputs give -1.
int lglfloorld(int n) {
  if (n < (1 << 8)) return lglfloorldtab.v[n < 0 ? 0 : n];
  if (n < (1 << 16)) return lglfloorldtab.v[n >> 8] + 8;
  if (n < (1 << 24)) return lglfloorldtab.v[n >> 16] + 16;
  return lglfloorldtab.v[n >> 24] + 24;
}

// m × 2^e is normalised by shifting m into [MNTBIT, MNTMAX] and moving e the opposite way; e.g.
// lglflt(-2, 1) shifts 1 left 32 times to 2^32 at exponent -34, which is 1/4. A zero mantissa
// gives FLTMIN.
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

// FLTMAX absorbs and FLTMIN is neutral. Otherwise the smaller operand's mantissa is shifted right
// by the exponent difference (to zero from 64 on) and added, and one right shift handles a carry.
// E.g. 1/4 + 1/4: both 2^32 at -34, the sum 2^33 exceeds MNTMAX, giving 2^32 at -33, i.e. 1/2.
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

/*------------------------------------------------------------------------*/
// API trace.

namespace {

// A 256-byte stack buffer covers short lines; a longer result is formatted again into a string of
// exact size. The first attempt works on a copy of ap so that ap stays usable for the second. An
// encoding error gives an empty string.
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
  // closeapitrace records who owns the trace: 1 a FILE from fdopen, 2 a gz stream, 0 nothing to
  // close. O_NOFOLLOW refuses a symbolic link as last path component and O_TRUNC empties an
  // existing file.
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
    // When no stream took over the descriptor it is closed here.
    if (!lgl->closeapitrace) close(fd);
  }
  // The first trace line is "init"; on failure there is only a warning and the instance runs
  // without trace.
  if (lgl->closeapitrace)
    lgltrapi(lgl, "init");
  else
    lglwrn(lgl, "can not write API trace to '%s'", name);
}

// Returns early for closeapitrace 0, so a FILE handed in by lglwtrapi stays open. Write errors
// remembered by lgltrapi and close errors are each reported once.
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

// Appends one line; the compressed path formats into a string first because gzwrite takes a
// buffer, the plain path writes directly. Any short write sets apitracefailed, which is reported
// when the trace is closed.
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

// Installs a caller-owned trace file, only in state UNUSED and only when no trace is open;
// closeapitrace 0 keeps lglrelease from closing it.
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

// Each entry must name an existing option, since lglsetplain dereferences the lookup result
// without a check.
constexpr const char* PLAINOPTS[] = {"block", "card",  "cce",   "cgrclsr", "cliff",
                                     "decompose", "elim", "gauss", "lift", "probe",
                                     "ternres", "transred", "unhide"};

// The options lie as consecutive Opt records between the sentinel fields beforefirst and
// afterlast, so all option loops are pointer ranges over that block.
Opt* lglfirstoptrec(LGL* lgl) { return &lgl->opts->beforefirst + 1; }
Opt* lgllastoptrec(LGL* lgl) { return &lgl->opts->afterlast; }

// A one-character name matches a short letter or a long name, longer names only long names; a
// linear search giving nullptr for unknown names.
Opt* lglfindopt(LGL* lgl, const char* name) {
  bool letter = name[0] && !name[1];
  for (Opt* o = lglfirstoptrec(lgl); o < lgllastoptrec(lgl); o++) {
    if (letter && o->shrt == name[0]) return o;
    if (!strcmp(o->lng, name)) return o;
  }
  return nullptr;
}

// Switches the preprocessing options off (plain on) or all to 1 (plain off).
void lglsetplain(LGL* lgl, int on) {
  // on = 1 sets every listed option to 0, on = 0 sets each to 1; previous values are not restored.
  for (const char* name : PLAINOPTS) lglfindopt(lgl, name)->val = !on;
  lglprt(lgl, 1, "[plain] plain solving switched %s", on ? "on" : "off");
}

// Parses a complete decimal integer within the int range.
bool lglparseint(const char* str, int* res) {
  // Accepts an optional sign followed by digits and nothing else: "-12" gives -12, while " 5",
  // "5x" and "" are refused. errno catches values beyond long long, the bounds those beyond int.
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

int lglclamp(const Opt* o, int v) { return v < o->min ? o->min : v > o->max ? o->max : v; }

// Overrides an option from the environment variable "LGL" and its upper-cased
// long name. Values that are not complete integers within int are ignored.
void lglgetenv(LGL* lgl, Opt* opt) {
  // E.g. the option "verbose" is read from LGLVERBOSE. A value equal to the current one leaves
  // option and trace untouched.
  std::string var = "LGL";
  for (const char* p = opt->lng; *p; p++) var += (char)toupper((unsigned char)*p);
  const char* str = getenv(var.c_str());
  if (!str) return;
  int val;
  if (!lglparseint(str, &val)) {
    lglwrn(lgl, "invalid value '%s' of environment variable '%s' ignored", str, var.c_str());
    return;
  }
  int clamped = lglclamp(opt, val);
  if (clamped != val)
    lglwrn(lgl, "value '%s' of environment variable '%s' out of range, using %d", str,
           var.c_str(), clamped);
  if (clamped == opt->val) return;
  opt->val = clamped;
  TRAPI("option %s %d", opt->lng, clamped);
  // Reached while options are initialised in lglminit, before any clone exists.
  COVER(lgl->clone);
}

}  // namespace

Opt* lgligetopt(LGL* lgl, const char* name) {
  REQINIT();
  return lglfindopt(lgl, name);
}

// Unknown names are ignored silently. The clamped value is stored, with side effects: flipping
// turned on from 0 resets the flip counters, a changed phase asks for a flush of saved phases, and
// plain toggles the preprocessing options on its transitions. The first option set moves UNUSED to
// OPTSET; a clone gets the unclamped value and clamps it itself.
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

// An unknown option reads as 0, like an option set to 0; lglhasopt tells the two apart.
int lglgetopt(LGL* lgl, const char* name) {
  Opt* opt = lgligetopt(lgl, name);
  return opt ? opt->val : 0;
}

// min and max may be null; an unknown name gives 0 and leaves them untouched.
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

// Iteration starts with this pointer and continues with lglnextopt until it returns nullptr.
void* lglfirstopt(LGL* lgl) {
  REQINIT();
  return lglfirstoptrec(lgl);
}

// Fills the outputs for the option at it and returns the next record; a pointer outside the option
// range ends iteration with nullptr and writes nothing.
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

// Reads whitespace-separated name and value pairs and returns how many were applied. A name longer
// than MAXTOKEN stops reading; a name at end of file without value is dropped; a value that is not
// a complete integer is warned about and skipped. Unknown names are still counted, since lglsetopt
// ignores them silently.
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

// Prints every option as "--name=value" after prefix; with skip the check, log, verbose and
// witness options are left out.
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

// One line per option: name, value, minimum, maximum.
void lglrgopts(LGL* lgl) {
  REQINIT();
  for (Opt* opt = lglfirstoptrec(lgl); opt < lgllastoptrec(lgl); opt++)
    fprintf(lgl->out, "%s %d %d %d\n", opt->lng, opt->val, opt->min, opt->max);
  fflush(lgl->out);
}

// The first pass finds the longest long name so that descriptions line up; options without a short
// letter get three spaces in its place.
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

namespace {

// The four base objects are allocated with the user's handler directly, as the memory manager does
// not exist yet; their sizes are added to the byte statistics afterwards so that lglrelease can
// subtract them. Failure is an API error without instance.
LGL* lglnewlgl(void* state, lglalloc alloc, lglrealloc resize, lgldealloc dealloc) {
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

// Each option gets its compiled default and range and is then overridden from its environment
// variable.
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

// The external handlers must come as all three or none.
LGL* lglminit(void* state, lglalloc alloc, lglrealloc resize, lgldealloc dealloc) {
  int nulls = !alloc + !resize + !dealloc;
  if (nulls == 1 || nulls == 2)
    lglapierr(nullptr, __func__, "inconsistent set of external memory handlers");
  LGL* lgl = lglnewlgl(state, alloc, resize, dealloc);
  lgl->tid = -1;
  // Level 0 gets a control entry too, so control.start can be indexed directly by level.
  lglpushstk(lgl, &lgl->control, 0);
  lgl->out = stdout;
  lgl->prefix = (char*)lglnew(lgl, 3);
  strcpy(lgl->prefix, "c ");
  if (const char* name = getenv("LGLAPITRACE")) lglopenapitrace(lgl, name);
  Opts* opts = lgl->opts;
#define OPT(name, letter, def, lo, hi, descr) \
  lglinitopt(lgl, &opts->name, letter, #name, def, lo, hi, descr);
#include "engines/lingeling/lgloptions.inc"
#undef OPT
  // A plain value from the environment takes effect only here, after all options have their
  // defaults, so it overrides the individual preprocessing options.
  if (opts->plain.val) lglsetplain(lgl, 1);
  // A bias outside -1..1 starts as 1; the option value 2 is examined later by lglcutwidth.
  int bias = opts->bias.val;
  lgl->bias = (bias >= -1 && bias <= 1) ? bias : 1;
  lgl->times = (Times*)lglnew(lgl, sizeof(Times));
  lgl->timers = (Timers*)lglnew(lgl, sizeof(Timers));
  lgl->limits = (Limits*)lglnew(lgl, sizeof(Limits));
  lgl->lkhd = (Lkhd*)lglnew(lgl, sizeof(Lkhd));
  lgl->red = (Stk*)lglnew(lgl, (MAXGLUE + 1) * sizeof(Stk));
  lgl->wchs = (Wchs*)lglnew(lgl, sizeof(Wchs));
  // INT_MAX marks an empty free list for each block size class of the watch arena.
  for (int& start : lgl->wchs->start) start = INT_MAX;
  // Word 0 is a placeholder so that offset 0 can mean "no block", word 1 is the top sentinel;
  // lglallocblock carves new blocks starting at the sentinel's position.
  lglpushstk(lgl, &lgl->wchs->stk, INT_MAX);
  lglpushstk(lgl, &lgl->wchs->stk, INT_MAX);
  // UNUSED is the only state in which lglwtrapi is accepted.
  lgl->state = UNUSED;
  return lgl;
}

LGL* lglinit() { return lglminit(nullptr, nullptr, nullptr, nullptr); }

// Releases the clone first, then the per-variable arrays, tables, stacks, the queue, the arena and
// the objects from lglnew. The four base objects are freed last with the raw handler, after their
// sizes were subtracted, because the memory manager record is one of them.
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
                 &lgl->cassume})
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
  lgldel(lgl, lgl->prefix, strlen(lgl->prefix) + 1);
  lgldec(lgl, sizeof(Stats));
  lgldec(lgl, sizeof(Opts));
  lgldec(lgl, sizeof(Mem));
  lgldec(lgl, sizeof(LGL));
  // The trace is closed while the instance still exists, as its warnings print through it.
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

// Active variables: the internal count minus the two reserved indices and the variables fixed at
// level 0; 0 before any import.
int lglnvars(LGL* lgl) { return lgl->nvars ? lgl->nvars - lgl->stats->fixed.current - 2 : 0; }

/*------------------------------------------------------------------------*/
// Messages, reports and timing.

double lglprocesstime() {
  // User plus system time of the process in seconds; 0 when getrusage fails.
  struct rusage u;
  if (getrusage(RUSAGE_SELF, &u)) return 0;
  double res = (double)u.ru_utime.tv_sec + 1e-6 * (double)u.ru_utime.tv_usec;
  res += (double)u.ru_stime.tv_sec + 1e-6 * (double)u.ru_stime.tv_usec;
  return res;
}

namespace {

// A time source set with lglsetime replaces process time for every timer and report.
double lglgetime(LGL* lgl) {
  if (lgl->cbs && lgl->cbs->getime) return lgl->cbs->getime();
  return lglprocesstime();
}

// Optional user lock around output lines; either hook may be missing.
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
  // Writes without flushing; lglprt flushes afterwards, lglprs leaves it to its callers.
  fputs(prefix, lgl->out);
  if (lgl->tid >= 0) fprintf(lgl->out, "%d ", lgl->tid);
  vfprintf(lgl->out, fmt, ap);
  fputc('\n', lgl->out);
}

}  // namespace

// Printed only when the verbose option is at least level; written under the message lock and
// flushed.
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

// Unconditional, unlocked and unflushed; used for statistics and expects a prefix to be set.
void lglprs(LGL* lgl, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  lglvline(lgl, lgl->prefix, fmt, ap);
  va_end(ap);
}

void lglsetout(LGL* lgl, FILE* out) { lgl->out = out; }

FILE* lglgetout(LGL* lgl) { return lgl->out; }

// The old prefix is freed by its length plus the terminator, which matches how every prefix is
// allocated.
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

// One progress line with the given type letter. The header is repeated every 23 lines, and only by
// an instance without thread id or with id 0. The glue column is truncated to two decimals by
// integer arithmetic; the agility column divided by 10000000 is a percentage, see lglassign.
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

// The slot is stored as its index relative to times->all, so every timed slot must be a double
// laid out after all in Times. More than MAXTIMERS nested timers is fatal.
double lglstart(LGL* lgl, double* slot) {
  Timers* t = lgl->timers;
  if (t->nest >= MAXTIMERS) lgldie(lgl, "more than %d nested timers", MAXTIMERS);
  double start = lglgetime(lgl);
  t->stk[t->nest].start = start;
  t->stk[t->nest].idx = (int)(slot - &lgl->times->all);
  t->nest++;
  return start;
}

// Adds the time since the last flush to every open timer, so an inner phase also counts in each
// enclosing slot; negative deltas of a non-monotonic source count as zero. Starts move to now so
// nothing is counted twice.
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

// Must pair with lglstart: all timers are flushed and the innermost is popped.
void lglstop(LGL* lgl) {
  lglflushtimers(lgl);
  lgl->timers->nest--;
}

// Flushing first includes the running phases in the result.
double lglsec(LGL* lgl) {
  REQINIT();
  lglflushtimers(lgl);
  return lgl->times->all;
}

int64_t lglbytes(LGL* lgl) {
  REQINIT();
  return lgl->stats->bytes.current;
}

// Reported megabytes add the size of the instance object to the tracked bytes.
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

// Zero for a non-positive base, so statistics never divide by zero.
double lglpcnt(double a, double b) { return b > 0 ? 100.0 * a / b : 0.0; }
double lglavg(double a, double b) { return b != 0 ? a / b : 0.0; }

// Histogram of five counters over glue classes; per column the total, the weighted mean class and
// its standard deviation, and the mean rounded to the nearest class, marked '<' in the table. E.g.
// weighted 25 over total 10 gives (250/10 + 5)/10 = 3.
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

// Each phase with its share of the overall time; the search line is printed with the inprocessing
// time subtracted.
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

// One group of lines per subsystem, with percentages relative to maxext or to the group totals,
// then the glue histogram, throughput and the timing table; only reads counters.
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
  // Successful small eliminations are derived from tried minus failed, not stored.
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
  // Removed variables are the fixed, eliminated and equivalent ones, compared with the largest
  // external variable.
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
  lglprs(lgl, "%lld decisions, %lld conflicts, %.1f conflicts/sec", (ll)s->decs.decisions,
         (ll)s->confs, all > 0 ? (double)s->confs / all : 0.0);
  lglprs(lgl, "%lld propagations, %.1f megaprops/sec", (ll)props,
         all > 0 ? (double)props / 1e6 / all : 0.0);
  lglprs(lgl, "%.1f seconds, %.1f MB", all, lglmaxmb(lgl));
  lglprs(lgl, "%s", "");
  lgltimestats(lgl);
  fflush(lgl->out);
}

// Printed whenever verbosity is at least 0; the red and irredundant index limits both print
// MAXLIDX.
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

// Per variable the value accumulated by lgleadd divided by its occurrences, rounded to nearest;
// minimum and maximum keep the first variable reaching them. With no occurrences at all the
// minimum stays INT_MAX and the maximum -1. The results go into the feature record and are printed
// with the counts lgleadd collected.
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

// Search and simplification propagations; look-ahead ones are left out.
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

// Allocated on first use and zeroed, so every unset hook reads as null.
Cbs* lglcbs(LGL* lgl) {
  if (!lgl->cbs) lgl->cbs = (Cbs*)lglnew(lgl, sizeof(Cbs));
  return lgl->cbs;
}

}  // namespace

// Polled by lglterminate; a non-zero answer is remembered and stops the search.
void lglseterm(LGL* lgl, int (*fun)(void*), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->term.fun = fun;
  cbs->term.state = state;
}

// lglassign calls it with every unit fixed at level 0, as external literal.
void lglsetproduceunit(LGL* lgl, void (*fun)(void*, int), void* state) {
  REQINIT();
  Cbs* cbs = lglcbs(lgl);
  cbs->units.produce.fun = fun;
  cbs->units.produce.state = state;
}

// The consume hook hands lglsyncunits a range [from, to) of external units; the consumed hook then
// learns how many became new units.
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

// Replaces the time source of every timer.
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

// tid must lie in [0, tids); it then prefixes each message line and appears in API error messages.
void lglsetid(LGL* lgl, int tid, int tids) {
  REQINIT();
  ABORTIF(tid < 0, "negative id");
  ABORTIF(tid >= tids, "id exceed number of ids");
  lgl->tid = tid;
  lgl->tids = tids;
}

/*------------------------------------------------------------------------*/
// Variables.

namespace {

// Follows the equivalence chain of an external literal to its end and points
// every record on the way directly at it.
int lglerepr(LGL* lgl, int elit) {
  int res = elit;
  const ExtVar* e;
  while ((e = lgl->ext + lglabs(res))->equiv) res = res < 0 ? -e->repr : e->repr;
  // Second pass, e.g. with 3 ≡ -5 and 5 ≡ 7: lglerepr(-3) finds 7, stores -7 as repr of 3 (a
  // negative tmp turns the sign) and 7 as repr of 5, so the next lookup takes a single step.
  int tmp = elit;
  ExtVar* f;
  while ((f = lgl->ext + lglabs(tmp))->equiv) {
    int next = tmp < 0 ? -f->repr : f->repr;
    f->repr = tmp < 0 ? -res : res;
    tmp = next;
  }
  return res;
}

// Grows the external table so that index v fits. The capacity is doubled in
// 64 bits; where doubling would leave the int range, v + 1 is used instead.
void lglenlext(LGL* lgl, int v) {
  // E.g. szext 0 and v 5: 2, 4, then 8 entries. New records come zeroed from lglrsz, so they are
  // neither imported nor equivalent.
  int64_t old = lgl->szext, res = old ? 2 * old : 2;
  while (res <= v) res *= 2;
  if (res > INT_MAX) res = (int64_t)v + 1;
  lgl->ext = (ExtVar*)lglrsz(lgl, lgl->ext, (size_t)old * sizeof(ExtVar),
                             (size_t)res * sizeof(ExtVar));
  lgl->szext = res;
}

}  // namespace

// Resizes every per-variable array to n entries, zeroing new ones; doms and jwh hold one entry per
// literal, two per variable. n = 0 frees them.
void lglrszvars(LGL* lgl, int n) {
  size_t o = (size_t)lgl->szvars, m = (size_t)n;
  lgl->vals = (signed char*)lglrsz(lgl, lgl->vals, o, m);
  lgl->i2e = (int*)lglrsz(lgl, lgl->i2e, o * sizeof(int), m * sizeof(int));
  lgl->doms = (int*)lglrsz(lgl, lgl->doms, 2 * o * sizeof(int), 2 * m * sizeof(int));
  lgl->dvars = (DVar*)lglrsz(lgl, lgl->dvars, o * sizeof(DVar), m * sizeof(DVar));
  lgl->avars = (AVar*)lglrsz(lgl, lgl->avars, o * sizeof(AVar), m * sizeof(AVar));
  lgl->jwh = (Flt*)lglrsz(lgl, lgl->jwh, 2 * o * sizeof(Flt), 2 * m * sizeof(Flt));
  lgl->qvars = (QVar*)lglrsz(lgl, lgl->qvars, o * sizeof(QVar), m * sizeof(QVar));
  lgl->szvars = n;
}

// Maps an external literal to an internal one. Equivalent literals go through their
// representative. A fresh variable gets the next internal index, starting at 2 since indices 0 and
// 1 are not variables, has its records and scores cleared and is scheduled in the queue. The
// result carries the external literal's sign.
int lglimport(LGL* lgl, int elit) {
  int v = lglabs(elit);
  if (v >= lgl->szext) lglenlext(lgl, v);
  if (v > lgl->maxext) {
    lgl->maxext = v;
    lgl->frozen = 0;
  }
  int repr = lglerepr(lgl, elit);
  ExtVar* e = lgl->ext + lglabs(repr);
  if (e->imported) return repr < 0 ? -e->repr : e->repr;
  int idx = lgl->nvars ? lgl->nvars : 2;
  if (idx > MAXVAR) lgldie(lgl, "more than %d variables", MAXVAR - 1);
  // Arrays double, first to 4 entries, when the next index would not fit.
  if (lgl->nvars == lgl->szvars) lglrszvars(lgl, lgl->nvars ? 2 * lgl->nvars : 4);
  lgl->nvars = idx + 1;
  lgl->dvars[idx] = DVar{};
  lgl->avars[idx] = AVar{};
  lgl->jwh[2 * idx] = lgl->jwh[2 * idx + 1] = FLTMIN;
  lglqsched(lgl, idx);
  lgl->unassigned++;
  lgl->allphases = 0;
  e->imported = 1;
  e->repr = idx;
  lgl->i2e[idx] = lglabs(repr);
  return repr < 0 ? -idx : idx;
}

// A variable counts as frozen with a positive freeze count or a temporary freeze.
int lglifrozen(LGL* lgl, int ilit) {
  const ExtVar* e = lgl->ext + lgl->i2e[lglabs(ilit)];
  return e->frozen || e->tmpfrozen;
}

namespace {

// All states outside a running search; freezing and melting are only allowed in these.
constexpr int NOTSEARCHING = UNUSED | OPTSET | USED | RESET | SATISFIED | UNSATISFIED | FAILED |
                             LOOKED | UNKNOWN | EXTENDED;

// A literal never mentioned (above maxext) gives 0. Otherwise it is imported, which may add a
// variable; the constants ±1 come back as they are, other literals give their value from
// lglfixedval.
int lglifixed(LGL* lgl, int elit) {
  if (lglabs(elit) > lgl->maxext) return 0;
  int ilit = lglimport(lgl, elit);
  if (lglabs(ilit) == 1) return ilit;
  return lglfixedval(lgl, ilit);
}

// Zero and unknown literals come back unchanged; so does the input when its chain ends at a
// literal of absolute value at most 1.
int lglirepr(LGL* lgl, int elit) {
  if (!elit || lglabs(elit) > lgl->maxext) return elit;
  int res = lglerepr(lgl, elit);
  return lglabs(res) <= 1 ? elit : res;
}

}  // namespace

namespace {

// The frame of a traced query without argument: the call and result lines of
// the trace around the computation.
template <typename Fun>
int lglquery(LGL* lgl, const char* fun, const char* trace, Fun compute) {
  // Traces the call, computes, then traces the result as "return".
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s", trace);
  int res = compute();
  TRAPI("return %d", res);
  return res;
}

}  // namespace

int lglmaxvar(LGL* lgl) {
  return lglquery(lgl, __func__, "maxvar", [=] { return lgl->maxext; });
}

// Importing the next external index creates both the external and the internal variable.
int lglincvar(LGL* lgl) {
  return lglquery(lgl, __func__, "incvar", [=] {
    int res = lgl->maxext + 1;
    lglimport(lgl, res);
    return res;
  });
}

namespace {

// The common entry of freezing and melting: trace line, checks of the literal
// and the state, and the external record of the imported literal.
ExtVar* lglfreezeentry(LGL* lgl, const char* fun, const char* trace, const char* zeromsg,
                       const char* states, int elit) {
  // The literal is traced before it is checked, so a refused call still appears in the trace;
  // INT_MIN is refused because its absolute value does not fit an int.
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s %d", trace, elit);
  if (elit == INT_MIN) lglapierr(lgl, fun, "invalid literal %d", elit);
  if (!elit) lglapierr(lgl, fun, "%s", zeromsg);
  if (!(lgl->state & NOTSEARCHING)) lglapierr(lgl, fun, "!(%s)", states);
  lglimport(lgl, elit);
  return lgl->ext + lglabs(elit);
}

}  // namespace

// Freezes are counted, each needs a matching lglmelt, and the count stops at INT_MAX.
void lglfreeze(LGL* lgl, int elit) {
  ExtVar* e = lglfreezeentry(lgl, __func__, "freeze", "can not freeze zero literal",
                             "UNUSED|OPTSET|USED|RESET|SATISFIED|UNSATISFIED|FAILED|LOOKED| "
                             "UNKNOWN|EXTENDED",
                             elit);
  // Freezing a literal whose melted flag is set is an API error until lglmeltall clears the flag.
  ABORTIF(e->melted, "freezing melted literal %d", elit);
  ABORTIF(e->frozen == INT_MAX, "literal %d frozen too often", elit);
  e->frozen++;
  lgl->frozen = 0;
  lgl->stats->calls.freeze++;
}

// Decrements the freeze count; melting a literal that is not frozen is an API error.
void lglmelt(LGL* lgl, int elit) {
  ExtVar* e = lglfreezeentry(lgl, __func__, "melt", "can not melt zero literal",
                             "UNUSED|OPTSET|USED|RESET| SATISFIED|UNSATISFIED|FAILED|UNKNOWN|LOOKED| "
                             "EXTENDED",
                             elit);
  ABORTIF(!e->frozen, "can not melt fully unfrozen literal %d", elit);
  e->frozen--;
  lgl->frozen = 0;
  lgl->stats->calls.melt++;
}

// Clears every freeze count and every melted flag up to maxext and counts the variables that had
// been frozen.
void lglmeltall(LGL* lgl) {
  REQINIT();
  int melted = 0;
  for (int idx = 1; idx <= lgl->maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    e->melted = 0;
    if (!e->frozen) continue;
    e->frozen = 0;
    melted++;
  }
  lgl->frozen = 0;
  lglprt(lgl, 1, "[meltall] melted %d frozen literals", melted);
}

namespace {

// The frame of a traced query on one external literal: the call and result
// lines of the trace, and the literal checks (zero is refused with the given
// message when there is one).
template <typename Fun>
int lglelitquery(LGL* lgl, const char* fun, const char* trace, const char* zeromsg, int elit,
                 Fun compute) {
  // Zero is accepted only when zeromsg is null, as for lglrepr.
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s %d", trace, elit);
  if (elit == INT_MIN) lglapierr(lgl, fun, "invalid literal %d", elit);
  if (!elit && zeromsg) lglapierr(lgl, fun, "%s", zeromsg);
  int res = compute();
  TRAPI("return %d", res);
  return res;
}

}  // namespace

// Fixed value of the literal as 1, -1 or 0; the call may import it.
int lglfixed(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "fixed", "can not deref zero literal", elit,
                      [=] { return lglifixed(lgl, elit); });
}

int lglrepr(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "repr", nullptr, elit, [=] { return lglirepr(lgl, elit); });
}

// Gone means never used, fixed, replaced by another representative, or eliminated.
int lglitgone(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "litgone", "can not check zero literal for being gone", elit,
                      [=] {
                        return (int)(lglabs(elit) > lgl->maxext || lglifixed(lgl, elit) ||
                                     lglirepr(lgl, elit) != elit ||
                                     lgl->ext[lglabs(elit)].eliminated);
                      });
}

// Only a literal that is unfixed, its own representative, frozen and not melted counts.
int lglitcanbemelted(LGL* lgl, int elit) {
  return lglelitquery(lgl, __func__, "litcanbemelted", "can not check zero literal for being frozen",
                      elit, [=] {
                        if (lglabs(elit) > lgl->maxext || lglifixed(lgl, elit) ||
                            lglirepr(lgl, elit) != elit)
                          return 0;
                        const ExtVar* e = lgl->ext + lglabs(elit);
                        return (int)(e->frozen && !e->melted);
                      });
}

/*------------------------------------------------------------------------*/
// Watch lists in the watch-stack arena.

namespace {

// ceil(log2 n): 5 gives floorld(4) + 1 = 3, 4 gives floorld(3) + 1 = 2, 0 and 1 give 0; it is the
// class of the smallest power-of-two block holding n words.
int lglceilld(int n) { return n <= 1 ? 0 : lglfloorld(n - 1) + 1; }

// By how many words an int block moved.
int64_t lglptrdelta(const int* now, const int* before) {
  return ((intptr_t)now - (intptr_t)before) / (intptr_t)sizeof(int);
}

// Returns a block of 2^k words, its first word taking the head of its list.
void lglfreeblock(LGL* lgl, int offset, int k) {
  // Freed blocks form one list per size class, linked through their first word; links are offsets
  // of at least 1 or INT_MAX, so that word is never zero.
  Wchs* w = lgl->wchs;
  w->stk.start[offset] = w->start[k];
  w->start[k] = offset;
  w->free++;
}

// A block of 2^k zeroed words: from the free list of its class or carved at
// the top of the arena. Reports by how many words the arena moved.
int lglallocblock(LGL* lgl, int k, int64_t* moved) {
  // A reused block only needs its link word zeroed: lglpushwch and lglshrinkhts zero a block's
  // entries before freeing it.
  Wchs* w = lgl->wchs;
  int res = w->start[k];
  if (res != INT_MAX) {
    w->start[k] = w->stk.start[res];
    w->stk.start[res] = 0;
    w->free--;
    return res;
  }
  // A new block starts at the old sentinel; the stack doubles until block and a new sentinel fit.
  // moved is set only when the arena was reallocated. E.g. with the two initial words and k 2 the
  // block takes words 1..4, the sentinel word 5, top is 6.
  int size = 1 << k;
  int* old = w->stk.start;
  res = lglcntstk(&w->stk) - 1;  // the old sentinel
  while ((int64_t)lglszstk(&w->stk) < (int64_t)res + size + 1) lglenlstk(lgl, &w->stk);
  if (w->stk.start != old)
    *moved = lglptrdelta(w->stk.start, old);
  memset(w->stk.start + res, 0, (size_t)size * sizeof(int));
  w->stk.start[res + size] = INT_MAX;
  w->stk.top = w->stk.start + res + size + 1;
  return res;
}

}  // namespace

// A block is full exactly when the word after the last entry is non-zero (another block, a
// free-list link or a sentinel); the list then moves to a block of twice the capacity and the old
// block is zeroed and freed. E.g. count 4 moves to class floorld(8) = 3, eight words; an empty
// list at offset 0 meets the INT_MAX placeholder and gets a one-word block. Returns the words the
// arena moved.
int64_t lglpushwch(LGL* lgl, HTS* hts, int wch) {
  int64_t res = 0;
  int* arena = lgl->wchs->stk.start;
  lgl->stats->wchs.pushed++;
  if (arena[hts->offset + hts->count]) {
    int count = hts->count;
    int k = count ? lglfloorld(2 * count) : 0;
    int offset = lglallocblock(lgl, k, &res);
    // lglallocblock may have moved the arena, so the base is reloaded.
    arena = lgl->wchs->stk.start;
    if (count) {
      memcpy(arena + offset, arena + hts->offset, (size_t)count * sizeof(int));
      memset(arena + hts->offset, 0, (size_t)count * sizeof(int));
      lglfreeblock(lgl, hts->offset, lglfloorld(count));
    }
    hts->offset = offset;
    lgl->stats->wchs.enlarged++;
  }
  arena[hts->offset + hts->count++] = wch;
  return res;
}

// The other literal is shifted left by four, with the redundancy flag and the BINCS tag in the low
// bits.
int64_t lglwchbin(LGL* lgl, int lit, int other, int red) {
  return lglpushwch(lgl, lglhts(lgl, lit), (int)((unsigned)other << 4) | (red ? REDCS : 0) | BINCS);
}

// A tagged word with the first other literal, then the second other literal as plain word; the
// moves of both pushes add up.
int64_t lglwchtrn(LGL* lgl, int lit, int other1, int other2, int red) {
  HTS* hts = lglhts(lgl, lit);
  int64_t res = lglpushwch(lgl, hts, (int)((unsigned)other1 << 4) | (red ? REDCS : 0) | TRNCS);
  return res + lglpushwch(lgl, hts, other2);
}

// The blocking literal in a tagged word, followed by the clause index lidx.
int64_t lglwchlrg(LGL* lgl, int lit, int blit, int red, int lidx) {
  HTS* hts = lglhts(lgl, lit);
  int64_t res = lglpushwch(lgl, hts, (int)((unsigned)blit << 4) | (red ? REDCS : 0) | LRGCS);
  return res + lglpushwch(lgl, hts, lidx);
}

// Zeroing the dropped tail keeps the rule of lglpushwch that a zero next word means free room. An
// emptied list gives its block back to class ceil(log2 old) and returns to offset 0.
void lglshrinkhts(LGL* lgl, HTS* hts, int newcount) {
  int old = hts->count;
  if (newcount >= old) return;
  int* w = lglhts2wchs(lgl, hts);
  memset(w + newcount, 0, (size_t)(old - newcount) * sizeof(int));
  hts->count = newcount;
  if (newcount) return;
  lglfreeblock(lgl, hts->offset, lglceilld(old));
  hts->offset = 0;
}

namespace {

// Ternary and large entries take two words, binary and occurrence entries one.
inline int lglwchsize(int wch) {
  int tag = wch & MASKCS;
  return tag == TRNCS || tag == LRGCS ? 2 : 1;
}

// Calls fun(lit, entry) for every watch entry of both literals of a variable.
template <typename Fun>
void lglforvarwchs(LGL* lgl, int idx, Fun fun) {
  // Visits -idx first, then idx; the callback gets a pointer to each entry, so both words of a
  // two-word entry are readable.
  for (int sign = -1; sign <= 1; sign += 2) {
    int lit = sign * idx;
    HTS* hts = lglhts(lgl, lit);
    const int* w = lglhts2wchs(lgl, hts);
    for (int i = 0; i < hts->count; i += lglwchsize(w[i])) fun(lit, w + i);
  }
}

// Removes the first entry of lit's list that the predicate accepts.
template <typename Match>
void lglrmwch(LGL* lgl, int lit, Match match) {
  // Entries are compared at entry boundaries only. On a match the rest slides down by the entry
  // size and the list shrinks, zeroing the freed words. The cost, count shifted by rmincpen plus
  // one, is charged to blocking or elimination while these run.
  HTS* hts = lglhts(lgl, lit);
  int* w = lglhts2wchs(lgl, hts);
  int* eow = w + hts->count;
  int* p = w;
  while (p < eow && !match(p)) p += lglwchsize(*p);
  if (p >= eow) return;
  int size = lglwchsize(*p);
  memmove(p, p + size, (size_t)(eow - p - size) * sizeof(int));
  int64_t steps = (hts->count >> lgl->opts->rmincpen.val) + 1;
  if (lgl->blocking)
    lgl->stats->blk.steps += steps;
  else if (lgl->eliminating)
    lgl->stats->elm.steps += steps;
  lglshrinkhts(lgl, hts, hts->count - size);
}

}  // namespace

// The whole word must match, flags included, so red must equal the clause's flag.
void lglrmbwch(LGL* lgl, int lit, int other, int red) {
  const int wch = (int)((unsigned)other << 4) | (red ? REDCS : 0) | BINCS;
  lglrmwch(lgl, lit, [wch](const int* p) { return *p == wch; });
}

// Same tag and redundancy, and the two other literals in either order.
void lglrmtwch(LGL* lgl, int lit, int other1, int other2, int red) {
  lglrmwch(lgl, lit, [=](const int* p) {
    if ((*p & (MASKCS | REDCS)) != (TRNCS | (red ? REDCS : 0))) return false;
    int a = *p >> 4, b = p[1];
    return (a == other1 && b == other2) || (a == other2 && b == other1);
  });
}

// Same tag, redundancy and clause index.
void lglrmlwch(LGL* lgl, int lit, int red, int lidx) {
  lglrmwch(lgl, lit, [=](const int* p) {
    return (*p & (MASKCS | REDCS)) == (LRGCS | (red ? REDCS : 0)) && p[1] == lidx;
  });
}

// Occurrence entries keep the clause index in the tagged word and have no redundancy flag.
void lglrmlocc(LGL* lgl, int lit, int red, int lidx) {
  const int wch = (int)((unsigned)lidx << 4) | OCCS;
  (void)red;
  lglrmwch(lgl, lit, [wch](const int* p) { return *p == wch; });
}

/*------------------------------------------------------------------------*/
// Clause store.

int* lglidx2lits(LGL* lgl, int red, int lidx) {
  // Redundant indices keep the glue class in the low bits and the stack position above bit four;
  // irredundant ones are plain positions in irr.
  if (red) return lgl->red[lidx & MAXGLUE].start + (lidx >> 4);
  return lgl->irr.start + lidx;
}

// Only clauses of at least two literals count; current values and maxima of clauses and literals
// are updated.
void lglincirr(LGL* lgl, int size) {
  if (size < 2) return;
  auto& irr = lgl->stats->irr;
  if (++irr.clauses.cur > irr.clauses.max) irr.clauses.max = irr.clauses.cur;
  irr.lits.cur += size;
  if (irr.lits.cur > irr.lits.max) irr.lits.max = irr.lits.cur;
}

// Redundant large clauses also leave their glue class count; irredundant removals count as
// irredundant progress.
void lgldeclscnt(LGL* lgl, int size, int red, int glue) {
  Stats* s = lgl->stats;
  if (red) {
    if (size == 2)
      s->red.bin--;
    else if (size == 3)
      s->red.trn--;
    else {
      s->red.lrg--;
      s->lir[glue].clauses--;
    }
  } else {
    s->irr.clauses.cur--;
    s->irr.lits.cur -= size;
    s->irrprgss++;
  }
}

// Smallest shift with sizepen << res at least the current irredundant literals, capped at
// sizemaxpen; e.g. sizepen 1000 and 5000 literals give 3.
int lglszpen(LGL* lgl) {
  int64_t lits = lgl->stats->irr.lits.cur, pen = lgl->opts->sizepen.val;
  int res = 0, max = lgl->opts->sizemaxpen.val;
  while (res < max && (pen << res) < lits) res++;
  return res;
}

// Both watches and the counter of the binary go.
void lglrmbcls(LGL* lgl, int a, int b, int red) {
  lglrmbwch(lgl, a, b, red);
  lglrmbwch(lgl, b, a, red);
  lgldeclscnt(lgl, 2, red, 0);
}

// Each of the three literals watches the other two, so all three entries are removed.
void lglrmtcls(LGL* lgl, int a, int b, int c, int red) {
  lglrmtwch(lgl, a, b, c, red);
  lglrmtwch(lgl, b, a, c, red);
  lglrmtwch(lgl, c, a, b, red);
  lgldeclscnt(lgl, 3, red, 0);
}

// Watched classes lose both watches; all words including the terminator become REMOVED, and for
// redundant clauses below MAXGLUE the header too. Clauses of class MAXGLUE are unwatched and leave
// the counters as they are.
void lglrmlcls(LGL* lgl, int lidx, int red) {
  int glue = red ? lidx & MAXGLUE : 0;
  int* lits = lglidx2lits(lgl, red, lidx);
  int size = 0;
  while (lits[size]) size++;
  if (!red || glue < MAXGLUE) {
    lglrmlwch(lgl, lits[0], red, lidx);
    lglrmlwch(lgl, lits[1], red, lidx);
  }
  if (red && glue < MAXGLUE) lits[-1] = REMOVED;
  for (int i = 0; i <= size; i++) lits[i] = REMOVED;
  if (red && glue == MAXGLUE) return;
  if (red) {
    Stats* s = lgl->stats;
    if (size == 2)
      s->red.bin--;
    else if (size == 3)
      s->red.trn--;
    else
      s->red.lrg--;
    s->lir[glue].clauses--;
  } else {
    lgldeclscnt(lgl, size, 0, 0);
  }
}

// Works on the clause being built in lgl->clause: drops the false constant, literals whose fixed
// value is false and duplicates. Returns 1 for a true constant, a fixed true literal or a
// tautology, found through the opposite mark. Kept literals are compacted and re-terminated; marks
// are cleared on every path.
int lglsimpcls(LGL* lgl) {
  int *start = lgl->clause.start, *q = start, *p, lit, res = 0;
  for (p = start; (lit = *p); p++) {
    if (lit == 1) {
      res = 1;
      break;
    }
    if (lit == -1) continue;
    int val = lglfixedval(lgl, lit);
    if (val > 0) {
      res = 1;
      break;
    }
    if (val < 0) continue;
    AVar* av = lglavar(lgl, lit);
    if (av->mark == lglsgn(lit)) continue;
    if (av->mark == -lglsgn(lit)) {
      res = 1;
      break;
    }
    av->mark = lglsgn(lit);
    *q++ = lit;
  }
  *q = 0;
  lgl->clause.top = q + 1;
  for (p = start; p < q; p++) lglavar(lgl, *p)->mark = 0;
  return res;
}

namespace {

// The rank of a literal for watching: unassigned literals first, then true
// ones, then false ones by decreasing level.
int lglwatchrank(LGL* lgl, int lit) {
  // A false literal from level 5 therefore ranks above one from level 2, and any unassigned or
  // true literal above both.
  int val = lglval(lgl, lit);
  if (!val) return INT_MAX;
  if (val > 0) return INT_MAX - 1;
  return lglevel(lgl, lit);
}

// Moves the literals best to watch to the first two positions; a literal is
// only replaced by one of strictly higher rank.
void lglorder(LGL* lgl, int* lits, int size) {
  for (int pos = 0; pos < 2 && pos < size; pos++) {
    int best = pos, rank = lglwatchrank(lgl, lits[pos]);
    for (int i = pos + 1; i < size; i++) {
      int r = lglwatchrank(lgl, lits[i]);
      if (r > rank) best = i, rank = r;
    }
    std::swap(lits[pos], lits[best]);
  }
}

// Assigns at the current level with a unit reason unless the literal already has a value; returns
// 0 as lgladdcls's clause index.
int lglunit(LGL* lgl, int lit) {
  if (!lglval(lgl, lit)) lglassign(lgl, lit, (int)((unsigned)lit << 4) | UNITCS, 0);
  return 0;
}

}  // namespace

// Glues up to gluekeep go to class 0. Above, g = glue - gluekeep is scaled: gluescale 1 linear, 2
// by ceil(sqrt g), otherwise ceil(log2 g) + 1; e.g. g = 10 gives 10, 4 or 5. Results above MAXGLUE
// - 1 become MAXGLUE.
int lglglue2class(LGL* lgl, int glue) {
  int keep = lgl->opts->gluekeep.val;
  if (glue <= keep) return 0;
  int64_t g = (int64_t)glue - keep;
  int64_t res;
  switch (lgl->opts->gluescale.val) {
    case 1:
      res = g;
      break;
    case 2:
      // From 46340² on the search is skipped and MAXGLUE taken; the bisection range ends at 46341,
      // whose square exceeds INT_MAX.
      if (g > 2147395599) {
        res = MAXGLUE;
      } else {
        int64_t lo = 0, hi = 46341;  // ceil(sqrt g) by bisection
        while (lo < hi) {
          int64_t mid = (lo + hi) / 2;
          if (mid * mid >= g)
            hi = mid;
          else
            lo = mid + 1;
        }
        res = lo;
      }
      break;
    default:
      res = lglceilld((int)g) + 1;
      break;
  }
  return res > MAXGLUE - 1 ? MAXGLUE : (int)res;
}

namespace {

// The class whose stack can take another clause of the given size.
int lglfitclass(LGL* lgl, int glue, int size) {
  // A class fits when its count plus one stays within MAXLIDX minus the size, so every literal
  // position stays encodable. Order: the wanted class, higher classes below MAXGLUE, lower classes
  // down to 1, then MAXGLUE. Backtracking to level 0 empties the MAXGLUE stack, which lglunassign
  // cuts.
  auto fits = [&](int g) { return (int64_t)lglcntstk(&lgl->red[g]) + 1 <= MAXLIDX - size; };
  if (fits(glue)) return glue;
  if (glue < MAXGLUE) {
    for (int g = glue + 1; g < MAXGLUE; g++)
      if (fits(g)) return g;
    for (int g = glue - 1; g >= 1; g--)
      if (fits(g)) return g;
  }
  if (!fits(MAXGLUE) && lgl->level > 0) lglbacktrack(lgl, 0);
  if (fits(MAXGLUE)) return MAXGLUE;
  lgldie(lgl, "number of redundant large clause literals exhausted");
}

}  // namespace

// Adds the clause in lgl->clause and returns its large index, else 0. An empty clause makes the
// formula inconsistent; units are assigned. Binary and ternary clauses live only in watches;
// irredundant large ones go to irr, redundant large ones after a header into their glue class
// stack. With force, a clause unit under the current assignment assigns its literal with itself as
// reason.
int lgladdcls(LGL* lgl, int red, int glue, int force) {
  Stats* s = lgl->stats;
  int* lits = lgl->clause.start;
  int size = lglcntstk(&lgl->clause) - 1;
  s->prgss++;
  if (!red) {
    s->irr.clauses.add++;
    s->irrprgss++;
    if (lgl->eliminating) s->elm.steps += size + 1;
  }
  if (size <= 0) {
    lgl->mt = 1;
    return 0;
  }
  if (size == 1) return lglunit(lgl, lits[0]);
  const int redcs = red ? REDCS : 0;
  if (size == 2) {
    int a = lits[0], b = lits[1];
    if (red)
      s->red.bin++;
    else
      lglincirr(lgl, 2);
    lglwchbin(lgl, a, b, redcs);
    lglwchbin(lgl, b, a, redcs);
    if (red && force) {
      if (lglval(lgl, a) < 0 && !lglval(lgl, b))
        lglassign(lgl, b, (int)((unsigned)a << 4) | REDCS | BINCS, 0);
      else if (lglval(lgl, b) < 0 && !lglval(lgl, a))
        lglassign(lgl, a, (int)((unsigned)b << 4) | REDCS | BINCS, 0);
    }
    return 0;
  }
  // The best literals reach the watched positions before any watch is set.
  lglorder(lgl, lits, size);
  if (size == 3) {
    int a = lits[0], b = lits[1], c = lits[2];
    if (red)
      s->red.trn++;
    else
      lglincirr(lgl, 3);
    lglwchtrn(lgl, a, b, c, redcs);
    lglwchtrn(lgl, b, a, c, redcs);
    lglwchtrn(lgl, c, a, b, redcs);
    if (red && force) {
      const int t[3][3] = {{a, b, c}, {b, a, c}, {c, a, b}};
      for (const auto& x : t)
        if (!lglval(lgl, x[0]) && lglval(lgl, x[1]) < 0 && lglval(lgl, x[2]) < 0) {
          lglassign(lgl, x[0], (int)((unsigned)x[1] << 4) | REDCS | TRNCS, x[2]);
          break;
        }
    }
    return 0;
  }
  int lidx;
  if (!red) {
    // The index is the position of the first literal; the total must stay within MAXLIDX.
    lidx = lglcntstk(&lgl->irr);
    if ((int64_t)lidx + size > MAXLIDX)
      lgldie(lgl, "number of irredundant large clause literals exhausted");
    for (int i = 0; i < size; i++) lglpushstk(lgl, &lgl->irr, lits[i]);
    lglpushstk(lgl, &lgl->irr, 0);
    lglwchlrg(lgl, lits[0], lits[1], 0, lidx);
    lglwchlrg(lgl, lits[1], lits[0], 0, lidx);
    lglincirr(lgl, size);
    return lidx;
  }
  int glueclass = lglglue2class(lgl, glue);
  // The class is counted before lglfitclass may move the clause elsewhere.
  s->glue.scaledsum += glueclass;
  if (glueclass == MAXGLUE) s->glue.maxred++;
  glueclass = lglfitclass(lgl, glueclass, size);
  lits = lgl->clause.start;  // a backtrack above leaves the clause in place
  Stk* stk = &lgl->red[glueclass];
  // Layout HEADER, literals, 0; idx is the first literal's position, combined with the class into
  // lidx.
  lglpushstk(lgl, stk, HEADER);
  int idx = lglcntstk(stk);
  for (int i = 0; i < size; i++) lglpushstk(lgl, stk, lits[i]);
  lglpushstk(lgl, stk, 0);
  lidx = (int)((unsigned)idx << 4) | glueclass;
  s->lir[glueclass].added++;
  s->lir[glueclass].clauses++;
  if (force) {
    // Counts every non-false literal; only when exactly one exists and it is unassigned is it
    // assigned.
    int unit = 0, nonfalse = 0;
    for (int i = 0; i < size; i++)
      if (lglval(lgl, lits[i]) >= 0) unit = lits[i], nonfalse++;
    if (nonfalse == 1 && !lglval(lgl, unit)) lglassign(lgl, unit, REDCS | LRGCS, lidx);
  }
  // Clauses of class MAXGLUE get no watches and no redundant large count; they only act as reasons
  // and are cut from their stack when their implication is undone.
  if (glueclass < MAXGLUE) {
    lglwchlrg(lgl, lits[0], lits[1], REDCS, lidx);
    lglwchlrg(lgl, lits[1], lits[0], REDCS, lidx);
    int* header = stk->start + idx - 1;
    // The header starts at HEADER and is bumped once here; it never exceeds 2147483646.
    if (*header <= 2147483645) (*header)++;
    s->red.lrg++;
  }
  return lidx;
}

// Takes one external literal per call, with 0 ending the clause: it is simplified, added as
// redundant with the given glue and forcing unless satisfied, and the buffer is emptied.
void lglfjradd(LGL* lgl, int elit, int glue) {
  lglpushstk(lgl, &lgl->clause, elit ? lglimport(lgl, elit) : 0);
  if (elit) return;
  if (!lglsimpcls(lgl)) lgladdcls(lgl, REDCS, glue, 1);
  lgl->clause.top = lgl->clause.start;
}
/*------------------------------------------------------------------------*/
// Assignment, propagation and backtracking.

namespace {

// One dominator per literal, indexed by lglulit.
int* lgldom(LGL* lgl, int lit) { return lgl->doms + lglulit(lit); }

// The assumed bit of a literal (bit 16 positive, bit 17 negative).
bool lglisassumed(LGL* lgl, int lit) {
  // Bit 0 of the assumed field marks the positive literal, bit 1 the negative one, matching
  // lglsignbit.
  return (lglavar(lgl, lit)->assumed >> (lit < 0 ? 1 : 0)) & 1;
}

// Glue class of a reason that is a redundant large clause, else -1.
int lglredclass(int r0, int r1) {
  return (r0 & MASKCS) == LRGCS && (r0 & REDCS) ? (r1 & MAXGLUE) : -1;
}

}  // namespace

// The trail-data table doubles when the trail reaches its size. A literal forced by a binary
// inherits the dominator of its implying literal; others dominate themselves. At level 0 the
// literal becomes fixed: unit reason, progress counters and the produce hook with its external
// literal. Falsifying an assumption records the first failed one. The watches of -lit, visited
// next, are prefetched.
void lglassign(LGL* lgl, int lit, int r0, int r1) {
  int idx = lglabs(lit);
  AVar* av = lgl->avars + idx;
  int pos = lglcntstk(&lgl->trail);
  av->trail = pos;
  if (pos >= lgl->sztds) {
    int64_t n = lgl->sztds ? 2 * (int64_t)lgl->sztds : 1;
    lgl->tds = (TD*)lglrsz(lgl, lgl->tds, (size_t)lgl->sztds * sizeof(TD), (size_t)n * sizeof(TD));
    lgl->sztds = (int)n;
  }
  TD* td = lgl->tds + pos;
  *lgldom(lgl, lit) = (r0 & MASKCS) == BINCS ? *lgldom(lgl, -(r0 >> 4)) : lit;
  lgl->vals[idx] = lit < 0 ? -1 : 1;
  // Only in search and outside flip and negative-phase periods. Agility loses 1/100000 per
  // assignment and gains 10000 per phase change; at flip rate f it settles where a/100000 = 10000
  // f, so a = 10^9 f and a / 10^7 is the percentage reported and compared with agile in
  // lglrestart.
  if (!lgl->simp && lgl->flips.countdown <= 0 && lgl->phaseneg <= 0) {
    int val = lglsgn(lit);
    lgl->agility -= lgl->agility / 100000;
    if (av->phase != val) lgl->agility += 10000;
    av->phase = val;
  }
  td->level = lgl->level;
  if (lgl->level) {
    td->rsn[0] = r0;
    td->rsn[1] = r1;
  } else {
    Stats* s = lgl->stats;
    if (av->type == EQUIVAR)
      s->equiv.current--;
    else
      av->type = FIXEDVAR;
    s->fixed.current++;
    s->fixed.sum++;
    s->prgss++;
    s->irrprgss++;
    td->rsn[0] = (int)((unsigned)lit << 4) | UNITCS;
    td->rsn[1] = 0;
    if (lgl->cbs && lgl->cbs->units.produce.fun)
      lgl->cbs->units.produce.fun(lgl->cbs->units.produce.state, lglsgn(lit) * lgl->i2e[idx]);
  }
  lglpushstk(lgl, &lgl->trail, lit);
  if (!lgl->failed && lglisassumed(lgl, -lit)) lgl->failed = -lit;
  lgl->unassigned--;
  td->lrglue = 0;
  int glue = lglredclass(r0, r1);
  if (glue >= 0) {
    lgl->stats->lir[glue].forcing++;
    // Only reasons of classes 1 to MAXGLUE - 1 above level 0 are locked; lrglue lets lglunassign
    // undo the count.
    if (lgl->level && glue > 0 && glue < MAXGLUE) {
      lgl->locked++;
      td->lrglue = 1;
    }
  }
  HTS* hts = lglhts(lgl, -lit);
  if (hts->offset) __builtin_prefetch(lglhts2wchs(lgl, hts));
}

// The control entry holds the decision literal without seen flag; zero reason words mark a
// decision.
void lgliassume(LGL* lgl, int lit) {
  lgl->level++;
  lglpushstk(lgl, &lgl->control, lglmkctrl(lit, false));
  lglassign(lgl, lit, 0, 0);
}

namespace {

// The counter follows the mode: look-ahead, simplification or search.
int64_t* lglvisits(LGL* lgl) {
  Stats* s = lgl->stats;
  return lgl->lkhdmode ? &s->visits.lkhd : lgl->simp ? &s->visits.simp : &s->visits.search;
}

int64_t* lglprops(LGL* lgl) {
  Stats* s = lgl->stats;
  return lgl->lkhdmode ? &s->props.lkhd : lgl->simp ? &s->props.simp : &s->props.search;
}

// The literal being visited and the reason words of the falsified clause.
void lglsetconf(LGL* lgl, int lit, int r0, int r1) {
  lgl->conf.lit = lit;
  lgl->conf.rsn[0] = r0;
  lgl->conf.rsn[1] = r1;
}

bool lglelimvar(LGL* lgl, int lit) { return lglavar(lgl, lit)->type == ELIMVAR; }

// Searches a replacement watch for a large clause whose second literal lits[1]
// just became false. Found: the literal is the new second literal and the
// scanned ones moved one position on; otherwise the clause is unchanged.
int lglfindwatch(LGL* lgl, int* lits) {
  // E.g. [a, b, c, d, e] with b and c false and d not false becomes [a, d, b, c, e]; when nothing
  // is found the swap loop undoes the shifts.
  int prev = lits[1], other = 0, *r;
  for (r = lits + 2; (other = *r); r++) {
    *r = prev;
    prev = other;
    if (lglval(lgl, other) >= 0) break;
  }
  if (other) {
    lits[1] = other;
    return other;
  }
  for (int* s = r - 1; s >= lits + 2; s--) std::swap(*s, prev);
  return 0;
}

// Lazy hyper-binary resolution: the closest common dominator of the negated
// false literals of a clause that forces u, or 0.
int lglhbrdom(LGL* lgl, const int* lits, int size, int u) {
  // All false literals above level 0 must have negations with one common dominator, else 0. Their
  // negations are then folded with lglca; any pair without common ancestor gives 0.
  int dom = 0, res = 0;
  for (int i = 0; i < size; i++) {
    int lit = lits[i];
    if (lit == u || !lglevel(lgl, lit)) continue;
    int d = *lgldom(lgl, -lit);
    if (dom && d != dom) return 0;
    dom = d;
  }
  for (int i = 0; i < size; i++) {
    int lit = lits[i];
    if (lit == u || !lglevel(lgl, lit)) continue;
    res = res ? lglca(lgl, res, -lit) : -lit;
    if (!res) return 0;
  }
  return res;
}

// Outcomes of visiting a large clause from the list of its false literal.
enum { LRGKEEP, LRGMOVED, LRGUNIT, LRGCONF };

// Moves pointers into the arena after it moved by delta words.
void lglrebase(int64_t delta, std::initializer_list<int**> ptrs) {
  // Arena moves are rare; with delta 0 nothing is touched.
  if (delta)
    for (int** p : ptrs) *p += delta;
}

// Visits the large-clause entry (blocking literal, lidx) just copied to
// q[-2], q[-1] while the list w..eow of the false literal lit is compacted;
// its blocking literal is not true. The other watch o either is true (it
// becomes the blocking literal), or the clause is watched by a replacement
// (the entry is dropped and the pointers follow an arena move), or o is
// forced or false (conflict recorded).
int lglvisitlrg(LGL* lgl, int lit, int* other, int*& w, int*& eow, int*& p, int*& q) {
  // The false literal goes to position 1, so lits[0] is the other watch.
  int* entry = q - 2;
  int blit = entry[0], lidx = entry[1], red = blit & REDCS;
  int* lits = lglidx2lits(lgl, red, lidx);
  if (lits[0] == lit) std::swap(lits[0], lits[1]);
  int o = lits[0], oval = lglval(lgl, o);
  *other = o;
  // A true other watch satisfies the clause; it becomes the blocking literal, so later visits stop
  // at the watch word.
  if (o != (blit >> 4) && oval > 0) {
    entry[0] = (int)((unsigned)o << 4) | red | LRGCS;
    return LRGKEEP;
  }
  int* old = lgl->wchs->stk.start;
  // The replacement gets a watch, the pointers follow a possible arena move, and the copied entry
  // leaves lit's list.
  if (int u = lglfindwatch(lgl, lits)) {
    lglwchlrg(lgl, u, o, red, lidx);
    lglrebase(lglptrdelta(lgl->wchs->stk.start, old), {&w, &eow, &p, &q});
    q -= 2;
    return LRGMOVED;
  }
  // Both watches false and no replacement: conflict with the clause as reason.
  if (oval < 0) {
    lglsetconf(lgl, lit, red | LRGCS, lidx);
    if (red) lgl->stats->lir[lidx & MAXGLUE].conflicts++;
    return LRGCONF;
  }
  return oval > 0 ? LRGKEEP : LRGUNIT;
}

struct Pending {
  int lit, other, red;
};

// Propagation outside the search loop: binary clauses first through next2,
// then the other watches through next, with lazy hyper-binary resolution.
class Bcp {
 public:
  explicit Bcp(LGL* lgl) : lgl_(lgl) {}

  // Binary watches of every trail literal are propagated before the ternary and large watches of
  // the next one. Stops at a conflict and returns 1 without one; props counts only the literals
  // whose other watches were visited.
  int run() {
    LGL* lgl = lgl_;
    int props = 0;
    while (!lgl->conf.lit) {
      if (lgl->next2 < lglcntstk(&lgl->trail)) {
        binary(-lgl->trail.start[lgl->next2++]);
      } else if (lgl->next < lglcntstk(&lgl->trail)) {
        props++;
        others(-lgl->trail.start[lgl->next++]);
      } else {
        break;
      }
    }
    *lglprops(lgl) += props;
    return !lgl->conf.lit;
  }

 private:
  LGL* lgl_;

  // Only binary entries are visited; the second word of two-word entries is skipped, and a binary
  // with an eliminated other literal is ignored. A conflict ends the scan.
  void binary(int lit) {
    LGL* lgl = lgl_;
    HTS* hts = lglhts(lgl, lit);
    int64_t visits = 0;
    for (int i = 0; i < hts->count && !lgl->conf.lit; i++) {
      int wch = lglhts2wchs(lgl, hts)[i];
      int tag = wch & MASKCS;
      if (tag == TRNCS || tag == LRGCS) {
        i++;
        continue;
      }
      if (tag != BINCS) continue;
      visits++;
      int other = wch >> 4, val = lglval(lgl, other);
      if (val > 0 || lglelimvar(lgl, other)) continue;
      if (val < 0)
        lglsetconf(lgl, lit, wch, 0);
      else
        lglassign(lgl, other, (int)((unsigned)lit << 4) | (wch & REDCS) | BINCS, 0);
    }
    *lglvisits(lgl) += visits;
  }

  // Lazy hyper-binary resolution runs only while simplifying above level 0, with the option on and
  // cgrclsring unset.
  bool lhbr() const {
    return lgl_->level > 0 && lgl_->simp && lgl_->opts->lhbr.val && !lgl_->cgrclsring;
  }

  // Assigns u forced by the clause; with lazy hyper-binary resolution through
  // a binary resolvent. Returns true when the clause was subsumed and removed
  // (lit's entry is then dropped by the caller).
  bool force(int lit, int u, int* lits, int size, int red, int r0, int r1, int lidx,
             std::vector<Pending>& pending) {
    // Without a dominator the clause itself is the reason.
    LGL* lgl = lgl_;
    int dom = lhbr() ? lglhbrdom(lgl, lits, size, u) : 0;
    if (!dom) {
      lglassign(lgl, u, r0, r1);
      return false;
    }
    // The binary (u, -dom) becomes the reason. If -dom is in the clause the binary subsumes it;
    // the clause is removed and the binary takes its redundancy, otherwise the binary is
    // redundant. When -dom is lit, whose list is being compacted, its new watch waits in pending.
    bool subsumed = false;
    for (int i = 0; i < size; i++) subsumed |= lits[i] == -dom;
    Stats* s = lgl->stats;
    int binred = REDCS;
    if (subsumed) {
      binred = red;
      if (size == 3) {
        // lits is the local copy {lit, o1, o2}; the two other literals' watches go here, lit's
        // entry is dropped by the caller.
        lglrmtwch(lgl, lits[1], lit, lits[2], red);
        lglrmtwch(lgl, lits[2], lit, lits[1], red);
        lgldeclscnt(lgl, 3, red, 0);
      } else {
        int other = lits[0] == lit ? lits[1] : lits[0];
        int glue = red ? lidx & MAXGLUE : 0;
        lglrmlwch(lgl, other, red, lidx);
        if (red) lits[-1] = REMOVED;
        for (int i = 0; i <= size; i++) lits[i] = REMOVED;
        lgldeclscnt(lgl, size, red, glue);
      }
      s->hbr.sub++;
    }
    if (binred)
      s->red.bin++;
    else
      lglincirr(lgl, 2);
    lglwchbin(lgl, u, -dom, binred);
    if (-dom == lit)
      pending.push_back({lit, u, binred});
    else
      lglwchbin(lgl, -dom, u, binred);
    lglassign(lgl, u, (int)((unsigned)-dom << 4) | binred | BINCS, 0);
    s->hbr.count++;
    if (size == 3)
      s->hbr.trn++;
    else
      s->hbr.lrg++;
    return subsumed;
  }

  // Compacting scan: p reads and q writes, each entry is copied first and dropped by moving q
  // back. Pointers are rebased after calls that may grow the arena. After a conflict the unread
  // rest is copied unchanged, and binary watches pending for lit are pushed only after the list
  // was shrunk.
  void others(int lit) {
    LGL* lgl = lgl_;
    std::vector<Pending> pending;
    HTS* hts = lglhts(lgl, lit);
    int64_t visits = 0;
    if (hts->count) {
      int* w = lglhts2wchs(lgl, hts);
      int *eow = w + hts->count, *p = w, *q = w;
      while (p < eow && !lgl->conf.lit) {
        int blit = *p++;
        int tag = blit & MASKCS, red = blit & REDCS;
        *q++ = blit;
        // Occurrence entries stay but are not visited.
        if (tag == OCCS) continue;
        visits++;
        if (tag == BINCS) {
          int other = blit >> 4, val = lglval(lgl, other);
          if (val > 0 || (red && lglelimvar(lgl, other))) continue;
          if (val < 0)
            lglsetconf(lgl, lit, blit, 0);
          else
            lglassign(lgl, other, (int)((unsigned)lit << 4) | red | BINCS, 0);
          continue;
        }
        int second = *p++;
        *q++ = second;
        if (tag == TRNCS) {
          int o1 = blit >> 4, o2 = second;
          int v1 = lglval(lgl, o1), v2 = lglval(lgl, o2);
          // A satisfied ternary, or one with two unassigned others, gives nothing.
          if (v1 > 0 || v2 > 0 || (!v1 && !v2)) continue;
          if (red && (lglelimvar(lgl, o1) || lglelimvar(lgl, o2))) continue;
          if (v1 < 0 && v2 < 0) {
            lglsetconf(lgl, lit, blit, o2);
            continue;
          }
          // u is the unassigned other literal, f the false one.
          int u = v1 ? o2 : o1, f = v1 ? o1 : o2;
          int lits[3] = {lit, o1, o2};
          int* old = lgl->wchs->stk.start;
          bool subsumed = force(lit, u, lits, 3, red, (int)((unsigned)lit << 4) | red | TRNCS, f,
                                0, pending);
          lglrebase(lglptrdelta(lgl->wchs->stk.start, old), {&w, &eow, &p, &q});
          if (subsumed) q -= 2;
          continue;
        }
        // Large clause.
        int lidx = second;
        int bval = lglval(lgl, blit >> 4);
        if (bval > 0) continue;
        int* lits = lglidx2lits(lgl, red, lidx);
        // A first word above MAXLIDX is taken as a removed clause, and its stale watch is dropped.
        if (lits[0] > MAXLIDX) {
          q -= 2;
          continue;
        }
        // Redundant clauses with an eliminated variable keep their watch and are not propagated.
        if (red && haselim(lits)) continue;
        int o;
        // Only a unit outcome needs the size and forcing; lglvisitlrg handled the rest.
        if (lglvisitlrg(lgl, lit, &o, w, eow, p, q) != LRGUNIT) continue;
        int size = 0;
        while (lits[size]) size++;
        int* old = lgl->wchs->stk.start;
        bool subsumed = force(lit, o, lits, size, red, red | LRGCS, lidx, lidx, pending);
        lglrebase(lglptrdelta(lgl->wchs->stk.start, old), {&w, &eow, &p, &q});
        if (subsumed) q -= 2;
      }
      while (p < eow) *q++ = *p++;
      lglshrinkhts(lgl, hts, (int)(q - w));
    }
    *lglvisits(lgl) += visits;
    for (const Pending& x : pending) lglwchbin(lgl, x.lit, x.other, x.red);
  }

  bool haselim(const int* lits) {
    for (const int* l = lits; *l; l++)
      if (lglelimvar(lgl_, *l)) return true;
    return false;
  }

};

}  // namespace

int lglbcp(LGL* lgl) { return Bcp(lgl).run(); }

// Propagation of the search loop: every watch of a literal in one pass.
int lglbcpsearch(LGL* lgl) {
  // Unlike Bcp there is no lazy hyper-binary resolution and no test for eliminated variables; it
  // stops at a conflict or a failed assumption above level 0 and leaves both cursors at the same
  // position.
  int props = 0;
  int64_t visits = 0;
  while (!lgl->conf.lit && !(lgl->failed && lgl->level) && lgl->next < lglcntstk(&lgl->trail)) {
    int lit = -lgl->trail.start[lgl->next++];
    props++;
    HTS* hts = lglhts(lgl, lit);
    if (!hts->count) continue;
    int* w = lglhts2wchs(lgl, hts);
    int *eow = w + hts->count, *p = w, *q = w;
    while (p < eow) {
      int blit = *p++;
      int tag = blit & MASKCS, red = blit & REDCS;
      *q++ = blit;
      visits++;
      if (tag == BINCS) {
        int other = blit >> 4, val = lglval(lgl, other);
        if (val > 0) continue;
        if (val < 0) {
          lglsetconf(lgl, lit, blit, 0);
          break;
        }
        lglassign(lgl, other, (int)((unsigned)lit << 4) | red | BINCS, 0);
        continue;
      }
      int second = *p++;
      *q++ = second;
      if (tag == TRNCS) {
        int o1 = blit >> 4, o2 = second;
        int v1 = lglval(lgl, o1);
        if (v1 > 0) continue;
        int v2 = lglval(lgl, o2);
        if (v2 > 0 || (!v1 && !v2)) continue;
        if (v1 < 0 && v2 < 0) {
          lglsetconf(lgl, lit, blit, o2);
          break;
        }
        if (v1)
          lglassign(lgl, o2, (int)((unsigned)lit << 4) | red | TRNCS, o1);
        else
          lglassign(lgl, o1, (int)((unsigned)lit << 4) | red | TRNCS, o2);
        continue;
      }
      // Occurrence entries and large clauses with a true blocking literal stay untouched.
      if (tag != LRGCS || lglval(lgl, blit >> 4) > 0) continue;
      int o, visit = lglvisitlrg(lgl, lit, &o, w, eow, p, q);
      if (visit == LRGCONF) break;
      // The clause is the reason; second holds its index.
      if (visit == LRGUNIT) lglassign(lgl, o, red | LRGCS, second);
    }
    while (p < eow) *q++ = *p++;
    lglshrinkhts(lgl, hts, (int)(q - w));
  }
  lgl->stats->visits.search += visits;
  lgl->stats->props.search += props;
  lgl->next2 = lgl->next;
  return !lgl->conf.lit;
}

// Searches backwards from both true literals along binary clauses, marking literals per side, and
// returns the first literal reached from both. Opposite literals give 0, a zero argument gives the
// other one, and a level-0 literal does not restrict the other. All marks are cleared before
// returning.
int lglca(LGL* lgl, int a, int b) {
  if (!a) return b;
  if (!b || a == b) return a;
  if (a == -b) return 0;
  if (!lglevel(lgl, a)) return b;
  if (!lglevel(lgl, b)) return a;
  // Marks: bit (side * 2 + polarity) of the dominator marks.
  auto bit = [](int lit, int side) { return 1u << (2 * side + (lit < 0)); };
  std::vector<int> stk;
  int res = 0;
  lglavar(lgl, a)->dommarks |= bit(a, 0);
  lglavar(lgl, b)->dommarks |= bit(b, 1);
  stk.push_back(a);
  stk.push_back(b);
  std::vector<char> side = {0, 1};
  for (size_t i = 0; i < stk.size() && !res; i++) {
    int lit = stk[i], s = side[i];
    HTS* hts = lglhts(lgl, lit);
    const int* w = lglhts2wchs(lgl, hts);
    for (int j = 0; j < hts->count && !res; j += lglwchsize(w[j])) {
      if ((w[j] & MASKCS) != BINCS) continue;
      // Watch (lit, o) is the clause lit ∨ o; with x = -o true, x implies lit, so the search steps
      // to x.
      int x = -(w[j] >> 4);
      if (lglval(lgl, x) <= 0 || !lglevel(lgl, x)) continue;
      unsigned marks = lglavar(lgl, x)->dommarks;
      if (marks & bit(x, s)) continue;
      if (marks & bit(x, !s)) {
        res = x;
        break;
      }
      lglavar(lgl, x)->dommarks |= bit(x, s);
      stk.push_back(x);
      side.push_back((char)s);
    }
  }
  for (int lit : stk) lglavar(lgl, lit)->dommarks = 0;
  return res;
}

// Undoes one assignment: value, unassigned count, queue cursor, and the locked count of a
// redundant large reason. A reason of class MAXGLUE is cut from its stack together with everything
// pushed later; a stack of at least 1048577 words filled to one eighth or less halves its
// capacity.
void lglunassign(LGL* lgl, int lit) {
  int idx = lglabs(lit);
  lgl->vals[idx] = 0;
  lgl->unassigned++;
  lglqunassign(lgl, idx);
  TD* td = lgltd(lgl, lit);
  int r0 = td->rsn[0], r1 = td->rsn[1];
  if (td->level <= 0 || lglredclass(r0, r1) < 0) return;
  if (td->lrglue) lgl->locked--;
  if ((r1 & MAXGLUE) != MAXGLUE) return;
  Stk* stk = &lgl->red[MAXGLUE];
  stk->top = lglidx2lits(lgl, 1, r1);
  int size = lglszstk(stk);
  if (size >= 1048577 && lglcntstk(stk) <= size / 8) lglshrstk(lgl, stk, size / 2);
}

// A failed assumption from a dropped level is forgotten, except -1 for the false constant. Below
// alevel the assumption level and counter fall back, so assumptions are decided again. Control
// keeps level + 1 entries, the conflict is cleared, and propagation restarts at the trail end.
void lglbacktrack(LGL* lgl, int level) {
  if (lgl->failed && lgl->failed != -1 && lglevel(lgl, lgl->failed) > level) lgl->failed = 0;
  while (!lglmtstk(&lgl->trail)) {
    int lit = lgl->trail.top[-1];
    if (lglevel(lgl, lit) <= level) break;
    lgl->trail.top--;
    lglunassign(lgl, lit);
  }
  if (level < lgl->alevel) {
    lgl->alevel = level;
    lgl->assumed = 0;
  }
  lgl->level = level;
  lgl->control.top = lgl->control.start + level + 1;
  lgl->conf.lit = lgl->conf.rsn[0] = lgl->conf.rsn[1] = 0;
  lgl->next = lgl->next2 = lglcntstk(&lgl->trail);
}

// Imports units through the consume hook at most once per syncint units of work; the produce hook
// is off meanwhile, so imported units are not handed back. True constants and fixed true units are
// skipped, a false constant or fixed false unit makes the formula inconsistent, and only free
// variables become units. New units are propagated; 0 means inconsistent.
int lglsyncunits(LGL* lgl) {
  if (lgl->mt) return 0;
  Cbs* cbs = lgl->cbs;
  if (!cbs || !cbs->units.consume.fun) return 1;
  const Stats* s = lgl->stats;
  int64_t work = s->props.search + s->props.simp + s->props.lkhd + s->trd.steps + s->unhd.steps +
                 s->elm.steps;
  if (work < lgl->limits->sync) return 1;
  lgl->limits->sync = work + lgl->opts->syncint.val;
  int *from = nullptr, *to = nullptr;
  cbs->units.consume.fun(cbs->units.consume.state, &from, &to);
  if (from == to) return 1;
  auto produce = cbs->units.produce.fun;
  cbs->units.produce.fun = nullptr;
  int count = 0;
  for (const int* p = from; p < to && !lgl->mt; p++) {
    int ilit = lglimport(lgl, *p);
    if (ilit == 1) continue;
    if (ilit == -1) {
      if (lgl->level > 0) lglbacktrack(lgl, 0);
      lgl->mt = 1;
      break;
    }
    int val = lglval(lgl, ilit);
    if (val && !lglevel(lgl, ilit)) {
      if (val > 0) continue;
      if (lgl->level > 0) lglbacktrack(lgl, 0);
      lgl->mt = 1;
      break;
    }
    if (lglavar(lgl, ilit)->type != FREEVAR) continue;
    if (lgl->level > 0) lglbacktrack(lgl, 0);
    lglunit(lgl, ilit);
    count++;
  }
  cbs->units.produce.fun = produce;
  if (cbs->units.consumed.fun) cbs->units.consumed.fun(cbs->units.consumed.state, count);
  if (lgl->mt) return 0;
  if (!count) return 1;
  if (!lglbcp(lgl)) {
    lgl->mt = 1;
    return 0;
  }
  return 1;
}

/*------------------------------------------------------------------------*/
// Conflict analysis.

namespace {

// Control entry of a level: its decision literal with a seen flag.
int& lglctrl(LGL* lgl, int level) { return lgl->control.start[level]; }

// The false literals of the antecedent clause of a reason (or conflict)
// besides the literal it implied, or all of them for a large clause.
template <typename Fun>
void lglforantecedent(LGL* lgl, int r0, int r1, Fun fun) {
  // For a large clause every literal is visited, the implied one included; callers skip it where
  // needed.
  int tag = r0 & MASKCS;
  if (tag == BINCS) {
    fun(r0 >> 4);
  } else if (tag == TRNCS) {
    fun(r0 >> 4);
    fun(r1);
  } else if (tag == LRGCS) {
    for (const int* p = lglidx2lits(lgl, r0 & REDCS, r1); *p; p++) fun(*p);
  }
}

// Decisions carry zero reason words.
bool lgldecision(const TD* td) { return !td->rsn[0]; }

// Bumps the activity of a redundant large clause used in the analysis.
void lglbumpcls(LGL* lgl, int r0, int r1) {
  if ((r0 & MASKCS) != LRGCS || !(r0 & REDCS)) return;
  // Headers of classes below MAXGLUE count uses; reaching 2147483646 requests lglrescore.
  int glue = r1 & MAXGLUE;
  lgl->stats->lir[glue].resolved++;
  if (glue == MAXGLUE) return;
  int* header = lglidx2lits(lgl, REDCS, r1) - 1;
  if (*header <= 2147483645 && ++*header == 2147483646) lgl->rescoredue = 1;
}

}  // namespace

// Ignores level 0 and marked literals. A current-level literal returns 1 and lglana counts it as
// pending resolution; a lower-level one joins the learned clause and its level is flagged once and
// recorded in levels, whose size becomes the glue.
int lglpull(LGL* lgl, int lit) {
  AVar* av = lglavar(lgl, lit);
  if (av->mark) return 0;
  int level = lglevel(lgl, lit);
  if (!level) return 0;
  av->mark = 1;
  lglpushstk(lgl, &lgl->seen, lit);
  if (level == lgl->level) return 1;
  lglpushstk(lgl, &lgl->clause, lit);
  int& ctrl = lglctrl(lgl, level);
  if (!lglctrlseen(ctrl)) {
    ctrl = lglmkctrl(lglctrllit(ctrl), true);
    lglpushstk(lgl, &lgl->levels, level);
  }
  return 0;
}

// Returns 0 when the literal needs no more work (marked or level 0) or was pushed for examination
// because it is implied at a level of the clause. Returns 1 when the search fails there, a
// decision or a level outside the clause; the literal is then poisoned so later searches fail at
// once.
int lglpoison(LGL* lgl, int lit, Stk* stk) {
  AVar* av = lglavar(lgl, lit);
  if (av->mark) return 0;
  const TD* td = lgltd(lgl, lit);
  if (!td->level) return 0;
  if (!lgldecision(td) && lglctrlseen(lglctrl(lgl, td->level))) {
    if (av->poison) return 1;
    av->mark = 1;
    lglpushstk(lgl, &lgl->seen, lit);
    lglpushstk(lgl, stk, lit);
    lgl->stats->poison.searches++;
    return 0;
  }
  if (!av->poison) {
    av->poison = 1;
    lglpushstk(lgl, &lgl->poisoned, lit);
  } else {
    lgl->stats->poison.hits++;
  }
  return 1;
}

// Runs when a header saturated; rewrites every live header of the watched classes, MAXGLUE
// excluded, and clears the request.
void lglrescore(LGL* lgl) {
  lgl->stats->coll.rescored++;
  for (int glue = 0; glue < MAXGLUE; glue++)
    for (int* p = lgl->red[glue].start; p < lgl->red[glue].top; p++)
      if (*p >= HEADER && *p != REMOVED) *p = (*p - 134217726) / 2 + HEADER;
  lgl->rescoredue = 0;
}

namespace {

// Whether the false literal x of the learned clause is implied by the other
// literals of the clause through its reasons (depth-first search).
bool lglminimizable(LGL* lgl, int x) {
  // Decisions are never removable.
  const TD* td = lgltd(lgl, x);
  if (lgldecision(td)) return false;
  Stk stk = {nullptr, nullptr, nullptr};
  size_t seenbefore = (size_t)lglcntstk(&lgl->seen);
  bool failed = false;
  // Checks the antecedent except its implied literal; after a failure the remaining literals are
  // ignored.
  auto examine = [&](int r0, int r1, int implied) {
    lglforantecedent(lgl, r0, r1, [&](int lit) {
      if (!failed && lit != implied && lglpoison(lgl, lit, &stk)) failed = true;
    });
  };
  examine(td->rsn[0], td->rsn[1], -x);
  while (!failed && !lglmtstk(&stk)) {
    int lit = *--stk.top;
    const TD* t = lgltd(lgl, lit);
    examine(t->rsn[0], t->rsn[1], -lit);
  }
  lglrelstk(lgl, &stk);
  if (!failed) return true;
  // Undo the marks of this search; literals whose reason holds a poisoned
  // literal become poisoned themselves.
  int* start = lgl->seen.start + seenbefore;
  for (int* p = lgl->seen.top; p > start; p--) {
    int lit = p[-1];
    AVar* av = lglavar(lgl, lit);
    av->mark = 0;
    const TD* t = lgltd(lgl, lit);
    bool poisoned = false;
    lglforantecedent(lgl, t->rsn[0], t->rsn[1], [&](int other) {
      if (other != -lit && lglavar(lgl, other)->poison) poisoned = true;
    });
    if (poisoned && !av->poison) {
      av->poison = 1;
      lglpushstk(lgl, &lgl->poisoned, lit);
    }
  }
  lgl->seen.top = start;
  return false;
}

// Keeps each lower-level literal not implied by the others, then the UIP and terminator. Poison
// flags last for one minimization and are cleared here.
void lglminimize(LGL* lgl) {
  lglstart(lgl, &lgl->times->mincls);
  int* lits = lgl->clause.start;
  int size = lglcntstk(&lgl->clause) - 2;  // without the UIP and the 0
  lgl->stats->learned.litsbefore += size + 1;
  int* q = lits;
  for (int i = 0; i < size; i++)
    if (!lglminimizable(lgl, lits[i])) *q++ = lits[i];
  int uip = lits[size];
  *q++ = uip;
  *q++ = 0;
  lgl->clause.top = q;
  for (int* p = lgl->poisoned.start; p < lgl->poisoned.top; p++) lglavar(lgl, *p)->poison = 0;
  lgl->poisoned.top = lgl->poisoned.start;
  lglstop(lgl);
}

// Clears the marks of the analysis (the learned clause stays).
void lglanaclean(LGL* lgl) {
  // Clears marks of seen literals and seen flags of recorded levels; the learned clause stays in
  // lgl->clause.
  for (int* p = lgl->seen.start; p < lgl->seen.top; p++) lglavar(lgl, *p)->mark = 0;
  lgl->seen.top = lgl->seen.start;
  for (int* p = lgl->levels.start; p < lgl->levels.top; p++) {
    int& ctrl = lglctrl(lgl, *p);
    ctrl = lglmkctrl(lglctrllit(ctrl), false);
  }
  lgl->levels.top = lgl->levels.start;
}

}  // namespace

namespace {

// A clause met in the analysis, read from its first literal and its reason
// (or conflict) words.
struct OtfsCls {
  // kind is the tag, red the flag, lidx only for large clauses; lits copies the literals.
  int kind = 0, red = 0, lidx = 0;
  std::vector<int> lits;
};

// Binary and ternary clauses start with lit itself, the others coming from the reason words; large
// clauses are read from the store.
OtfsCls lglotfscls(LGL* lgl, int lit, int r0, int r1) {
  OtfsCls res;
  res.kind = r0 & MASKCS;
  res.red = r0 & REDCS;
  if (res.kind == LRGCS) {
    res.lidx = r1;
    for (const int* p = lglidx2lits(lgl, res.red, r1); *p; p++) res.lits.push_back(*p);
  } else {
    res.lits.push_back(lit);
    res.lits.push_back(r0 >> 4);
    if (res.kind == TRNCS) res.lits.push_back(r1);
  }
  return res;
}

// Whether the clause may be strengthened on the fly: no literal fixed at level
// 0 and not a reason-only clause.
bool lglotfsok(LGL* lgl, const OtfsCls& c) {
  // Class MAXGLUE clauses only serve as reasons and are left alone; every literal must be assigned
  // above level 0.
  if (c.kind == LRGCS && c.red && (c.lidx & MAXGLUE) == MAXGLUE) return false;
  for (int lit : c.lits)
    if (!lglevel(lgl, lit) || !lglval(lgl, lit)) return false;
  return true;
}

// Deletes a clause that the strengthened one subsumes.
void lglotfsdel(LGL* lgl, const OtfsCls& c) {
  const std::vector<int>& l = c.lits;
  if (c.kind == BINCS)
    lglrmbcls(lgl, l[0], l[1], c.red);
  else if (c.kind == TRNCS)
    lglrmtcls(lgl, l[0], l[1], l[2], c.red);
  else
    lglrmlcls(lgl, c.lidx, c.red);
  if (c.red)
    lgl->stats->otfs.sub.red++;
  else
    lgl->stats->otfs.sub.irr++;
}

// Removes the pivot from the clause. The result describes the strengthened
// clause with its literal of highest level first (kind 1 for a unit).
OtfsCls lglotfsstr(LGL* lgl, const OtfsCls& c, int pivot) {
  Stats* s = lgl->stats;
  if (c.red) {
    s->otfs.str.red++;
    s->prgss++;
  } else {
    s->otfs.str.irr++;
    s->irrprgss++;
  }
  auto higher = [lgl](int a, int b) { return lglevel(lgl, a) > lglevel(lgl, b); };
  OtfsCls res;
  res.red = c.red;
  for (int lit : c.lits)
    if (lit != pivot) res.lits.push_back(lit);
  // A binary shrinks to a unit and is removed; the caller assigns the unit.
  if (c.kind == BINCS) {
    lglrmbcls(lgl, c.lits[0], c.lits[1], c.red);
    res.kind = UNITCS;
    return res;
  }
  if (c.kind == TRNCS) {
    lglrmtcls(lgl, c.lits[0], c.lits[1], c.lits[2], c.red);
    // The remaining two literals, higher level first, become a new binary.
    if (higher(res.lits[1], res.lits[0])) std::swap(res.lits[0], res.lits[1]);
    if (c.red)
      s->red.bin++;
    else
      lglincirr(lgl, 2);
    lglwchbin(lgl, res.lits[0], res.lits[1], c.red);
    lglwchbin(lgl, res.lits[1], res.lits[0], c.red);
    res.kind = BINCS;
    return res;
  }
  // Large clauses shrink in place: the pivot is removed, the clause re-terminated, the freed last
  // word marked REMOVED, and the two highest-level literals moved to the front.
  int* lits = lglidx2lits(lgl, c.red, c.lidx);
  int size = (int)c.lits.size(), glue = c.red ? c.lidx & MAXGLUE : 0;
  lglrmlwch(lgl, lits[0], c.red, c.lidx);
  lglrmlwch(lgl, lits[1], c.red, c.lidx);
  int* q = lits;
  for (int i = 0; i < size; i++)
    if (lits[i] != pivot) *q++ = lits[i];
  *q = 0;
  q[1] = REMOVED;
  if (!c.red) s->irr.lits.cur--;
  size--;
  for (int pos = 0; pos < 2; pos++)
    for (int i = pos + 1; i < size; i++)
      if (higher(lits[i], lits[pos])) std::swap(lits[i], lits[pos]);
  res.lits.assign(lits, lits + size);
  // Four or more literals stay large under the same index; three become a ternary, the large words
  // all become REMOVED and redundant counters move from large to ternary.
  if (size >= 4) {
    lglwchlrg(lgl, lits[0], lits[1], c.red, c.lidx);
    lglwchlrg(lgl, lits[1], lits[0], c.red, c.lidx);
    res.kind = LRGCS;
    res.lidx = c.lidx;
    return res;
  }
  if (c.red) lits[-1] = REMOVED;
  for (int i = 0; i <= size + 1; i++) lits[i] = REMOVED;
  if (c.red) {
    s->red.lrg--;
    s->lir[glue].clauses--;
    s->red.trn++;
  }
  const std::vector<int>& l = res.lits;
  lglwchtrn(lgl, l[0], l[1], l[2], c.red);
  lglwchtrn(lgl, l[1], l[0], l[2], c.red);
  lglwchtrn(lgl, l[2], l[0], l[1], c.red);
  res.kind = TRNCS;
  return res;
}

// The reason words under which the first literal of the clause is implied.
void lglotfsreason(const OtfsCls& c, int* r0, int* r1) {
  // The words make the first literal implied by the other literals of the clause.
  switch (c.kind) {
    case UNITCS:
      *r0 = (int)((unsigned)c.lits[0] << 4) | UNITCS, *r1 = 0;
      break;
    case BINCS:
      *r0 = (int)((unsigned)c.lits[1] << 4) | c.red | BINCS, *r1 = 0;
      break;
    case TRNCS:
      *r0 = (int)((unsigned)c.lits[1] << 4) | c.red | TRNCS, *r1 = c.lits[2];
      break;
    default:
      *r0 = c.red | LRGCS, *r1 = c.lidx;
      break;
  }
}

// Ends an analysis: level-0 report, due rescore, timer.
int lglanaend(LGL* lgl) {
  // Level-0 learning during search prints an 'i' line; the analysis timer is closed.
  if (!lgl->level && !lgl->simp) {
    lgl->stats->tops.iterations++;
    lglrep(lgl, 1, 'i');
  }
  if (lgl->rescoredue) lglrescore(lgl);
  lglstop(lgl);
  return 1;
}

}  // namespace

// Returns 0 when inconsistent or an assumption failed, else 1. Resolves backwards along the trail
// from the conflict until one current-level literal, the first UIP, is left. The clause of its
// negation and the lower-level literals is minimized, the solver jumps to the highest lower level
// and adds it there as asserting clause. On-the-fly strengthening may shorten a clause met on the
// way instead.
int lglana(LGL* lgl) {
  if (lgl->mt || lgl->failed) return 0;
  if (!lgl->conf.lit) return 1;
  if (!lgl->level) {
    lgl->mt = 1;
    return 0;
  }
  // Each conflict counts down the flip and negative-phase periods.
  if (lgl->flips.countdown > 0) lgl->flips.countdown--;
  if (lgl->phaseneg > 0) lgl->phaseneg--;
  lglstart(lgl, &lgl->times->analysis);
  Stats* s = lgl->stats;
  s->confs++;
  int u;
RESTART:
  int clit = lgl->conf.lit, cr0 = lgl->conf.rsn[0], cr1 = lgl->conf.rsn[1];
  int r0 = cr0, r1 = cr1;
  // n counts marked current-level literals still to resolve; pending is the pivot of the previous
  // step, unassigned only after its antecedent was pulled.
  int n = lglpull(lgl, clit);
  int pending = 0, resolved = 0, confcount = 0;
  for (;;) {
    lglbumpcls(lgl, r0, r1);
    // count is the number of antecedent literals above level 0; binary and ternary reasons do not
    // list the implied literal, so it starts at 1 for them.
    int count = (r0 & MASKCS) == LRGCS ? 0 : 1;  // the implied or conflict literal
    lglforantecedent(lgl, r0, r1, [&](int lit) {
      n += lglpull(lgl, lit);
      count += lglevel(lgl, lit) > 0;
    });
    if (!resolved) confcount = count;
    // len is the size of the current resolvent: pending current-level literals plus those already
    // in clause.
    int len = n + lglcntstk(&lgl->clause);
    if (resolved && lgl->opts->otfs.val && (len < count || (resolved == 1 && len < confcount))) {
      // On-the-fly strengthening: the resolvent subsumes the antecedent
      // (without its pivot) and, at the first resolution, maybe the conflict.
      OtfsCls ante = lglotfscls(lgl, pending, r0, r1);
      OtfsCls conf = lglotfscls(lgl, clit, cr0, cr1);
      bool strante = len < count, strconf = resolved == 1 && len < confcount;
      if (lglotfsok(lgl, ante) && lglotfsok(lgl, conf)) {
        lglunassign(lgl, pending);
        OtfsCls str;
        // When both clauses shrink, one is deleted and the other strengthened: a redundant
        // antecedent is deleted and the conflict kept, otherwise the conflict goes.
        if (strante && strconf) {
          if (ante.red) {
            lglotfsdel(lgl, ante);
            str = lglotfsstr(lgl, conf, -pending);
          } else {
            lglotfsdel(lgl, conf);
            str = lglotfsstr(lgl, ante, pending);
          }
        } else if (strante) {
          str = lglotfsstr(lgl, ante, pending);
        } else {
          str = lglotfsstr(lgl, conf, -pending);
        }
        int first = str.lits[0];
        int d = str.kind == UNITCS ? 0 : lglevel(lgl, str.lits[1]);
        if (str.kind == LRGCS) lglbumpcls(lgl, str.red | LRGCS, str.lidx);
        lglbumplits(lgl);
        lglanaclean(lgl);
        lgl->clause.top = lgl->clause.start;
        int sr0, sr1;
        lglotfsreason(str, &sr0, &sr1);
        // A second literal below the current level makes the strengthened clause asserting: jump
        // there and assign its first literal. Otherwise it is the new conflict at this level and
        // analysis restarts.
        if (d < lgl->level) {
          s->otfs.driving++;
          lglbacktrack(lgl, d);
          lglassign(lgl, first, sr0, sr1);
          return lglanaend(lgl);
        }
        s->otfs.restarting++;
        if (lgl->rescoredue) lglrescore(lgl);
        lgl->conf.lit = first;
        lgl->conf.rsn[0] = sr0;
        lgl->conf.rsn[1] = sr1;
        goto RESTART;
      }
    }
    if (pending) lglunassign(lgl, pending);
    resolved++;
    // Pop the trail down to the latest marked literal.
    for (;;) {
      u = *--lgl->trail.top;
      if (lglavar(lgl, u)->mark) break;
      lglunassign(lgl, u);
    }
    // With n == 1, u is the first UIP.
    if (n == 1) break;
    n--;
    const TD* td = lgltd(lgl, u);
    r0 = td->rsn[0];
    r1 = td->rsn[1];
    pending = u;
  }
  // Counts UIPs that are not decisions.
  if (!lgldecision(lgltd(lgl, u))) s->learned.uips++;
  lglunassign(lgl, u);
  lglpushstk(lgl, &lgl->clause, -u);
  lglpushstk(lgl, &lgl->clause, 0);
  // The glue is the number of lower levels in the clause, taken before minimization, which leaves
  // levels untouched.
  int glue = lglcntstk(&lgl->levels);
  s->learned.clauses++;
  s->learned.gluesum += glue;
  lglbumplits(lgl);
  lglminimize(lgl);
  int jump = 0;
  // The jump level is the highest lower level in the clause, 0 for a unit.
  for (int* p = lgl->levels.start; p < lgl->levels.top; p++) jump = std::max(jump, *p);
  lglanaclean(lgl);
  lglbacktrack(lgl, jump);
  int size = lglcntstk(&lgl->clause) - 1;
  s->learned.litsafter += size;
  s->glues.sum += glue;
  s->glues.count++;
  // At the jump level every literal but -u is false, so forcing assigns -u.
  lgladdcls(lgl, REDCS, glue, 1);
  lgl->clause.top = lgl->clause.start;
  return lglanaend(lgl);
}


/*------------------------------------------------------------------------*/
// Decision queue, decisions, phases and restarts.

unsigned lglrand(LGL* lgl) {
  // Two 16-bit multiply-with-carry generators combined into one 32-bit value; a generator in state
  // zero stays zero.
  unsigned z = lgl->rngz, w = lgl->rngw;
  z = 36969u * (z & 65535u) + (z >> 16);
  w = 18000u * (w & 65535u) + (w >> 16);
  lgl->rngz = z;
  lgl->rngw = w;
  return (z << 16) + w;
}

namespace {

// The live line a (possibly merged) line was merged into; compresses the path.
QLine* lglqlive(QLine* l) {
  // Find with path compression: a live line points to itself.
  QLine* r = l;
  while (r->merged != r) r = r->merged;
  while (l != r) {
    QLine* n = l->merged;
    l->merged = r;
    l = n;
  }
  return r;
}

// Lines come from the free list, linked through higher, or from fresh memory; merged points to
// itself so the line is live.
QLine* lglnewqline(LGL* lgl, int prior) {
  QLine* l = lgl->qfree;
  if (l)
    lgl->qfree = l->higher;
  else
    l = (QLine*)lglnew(lgl, sizeof(QLine));
  *l = QLine{prior, 0, 0, 0, nullptr, nullptr, nullptr};
  l->merged = l;
  lgl->nqlines++;
  lgl->stats->queue.nw++;
  return l;
}

// Links a new line just below 'above' (on top when 'above' is null).
void lgllinkqline(LGL* lgl, QLine* l, QLine* above) {
  // A null above links the line on top.
  QLine* below = above ? above->lower : lgl->qtop;
  l->higher = above;
  l->lower = below;
  if (above)
    above->lower = l;
  else
    lgl->qtop = l;
  if (below)
    below->higher = l;
  else
    lgl->qbottom = l;
}

// Unlinks v from the line's doubly linked list; a search cursor on v moves to its successor.
void lglunlinkqvar(LGL* lgl, QLine* l, int v) {
  QVar* q = lgl->qvars + v;
  if (q->prev)
    lgl->qvars[q->prev].next = q->next;
  else
    l->first = q->next;
  if (q->next)
    lgl->qvars[q->next].prev = q->prev;
  else
    l->last = q->prev;
  if (l->search == v) l->search = q->next;
  q->prev = q->next = 0;
}

// Appends at the end; an exhausted cursor (0) starts at the new variable.
void lglappendqvar(LGL* lgl, QLine* l, int v) {
  QVar* q = lgl->qvars + v;
  q->prev = l->last;
  q->next = 0;
  if (l->last)
    lgl->qvars[l->last].next = v;
  else
    l->first = v;
  l->last = v;
  if (!l->search) l->search = v;
  q->line = l;
}

// Frees a chain linked through higher.
void lglfreeqchain(LGL* lgl, QLine* l) {
  while (l) {
    QLine* n = l->higher;
    lgldel(lgl, l, sizeof(QLine));
    l = n;
  }
}

// Frees the merged lines after pointing every variable at its live line.
void lglqflushmerged(LGL* lgl) {
  // Every line pointer is resolved before the merged lines are freed.
  for (int v = 2; v < lgl->nvars; v++)
    if (lgl->qvars[v].line) lgl->qvars[v].line = lglqlive(lgl->qvars[v].line);
  lgl->stats->queue.collected += lgl->nqmerged;
  lgl->stats->queue.gcs++;
  lglfreeqchain(lgl, lgl->qmerged);
  lgl->qmerged = nullptr;
  lgl->nqmerged = 0;
}

// Only with log above 4.
void lglqlog(LGL* lgl) {
  if (lgl->opts->log.val <= 4) return;
  for (QLine* l = lgl->qtop; l; l = l->lower) {
    fprintf(lgl->out, "c queue[%d]", l->prior);
    for (int v = l->first; v; v = lgl->qvars[v].next) fprintf(lgl->out, " %d", v);
    fputc('\n', lgl->out);
  }
  fflush(lgl->out);
}

}  // namespace

// Live line of a variable, with its stored pointer updated; nullptr if never queued.
QLine* lglqline(LGL* lgl, int idx) {
  QVar* q = lgl->qvars + idx;
  return q->line ? (q->line = lglqlive(q->line)) : nullptr;
}

// Frees the live lines from bottom to top, then the free and merged chains.
void lglqrelease(LGL* lgl) {
  QLine* l = lgl->qbottom;
  while (l) {
    QLine* n = l->higher;
    lgldel(lgl, l, sizeof(QLine));
    l = n;
  }
  lglfreeqchain(lgl, lgl->qfree);
  lglfreeqchain(lgl, lgl->qmerged);
  lgl->qtop = lgl->qbottom = lgl->qsearch = lgl->qfree = lgl->qmerged = nullptr;
  lgl->nqmerged = lgl->nqlines = 0;
}

// Does nothing until lglqschedall enabled the queue. New variables enter the bottom line of
// priority 0, created when missing or when the bottom line has a higher priority. Negative bias
// appends; otherwise the variable is prepended and becomes the line's search cursor.
void lglqsched(LGL* lgl, int idx) {
  if (!lgl->queueenabled) return;
  QLine* l = lgl->qbottom;
  if (!l || l->prior) {
    bool first = !l;
    l = lglnewqline(lgl, 0);
    lgllinkqline(lgl, l, lgl->qbottom);
    if (first) lgl->qsearch = l;
  }
  QVar* q = lgl->qvars + idx;
  if (lgl->bias < 0) {
    bool empty = !l->first;
    lglappendqvar(lgl, l, idx);
    // An exhausted cursor of a non-empty line stays exhausted after the append.
    if (!empty && l->search == idx) l->search = 0;
  } else {
    q->prev = 0;
    q->next = l->first;
    if (l->first)
      lgl->qvars[l->first].prev = idx;
    else
      l->last = idx;
    l->first = idx;
    l->search = idx;
    q->line = l;
  }
}

// Enables the queue and schedules every variable in index order.
void lglqschedall(LGL* lgl) {
  lgl->queueenabled = 1;
  for (int idx = 2; idx < lgl->nvars; idx++) lglqsched(lgl, idx);
  lglprt(lgl, 1, "[queue-schedule-all-variables]");
}

// The unassigned variable can be decided again, so its line rescans from its first variable and
// becomes the search line when it outranks it.
void lglqunassign(LGL* lgl, int idx) {
  if (!lgl->queueenabled) return;
  QLine* l = lglqline(lgl, idx);
  if (!l) return;
  l->search = l->first;
  if (!lgl->qsearch || l->prior > lgl->qsearch->prior) lgl->qsearch = l;
}

// Each variable seen in the last analysis moves to a line of priority old plus queueinc, capped at
// INT_MAX, created when missing; emptied lines go to the free list. Then priorities decay by
// queuefactor per mille, rounded up (factor 500 turns 7 into 4), and a line whose lower neighbour
// reached its priority is merged into it, its variables placed first. Merged lines stay resolvable
// through lglqlive until queuemergelim are collected.
void lglbumplits(LGL* lgl) {
  if (!lgl->queueenabled) return;
  lglstart(lgl, &lgl->times->bump);
  Stats* s = lgl->stats;
  const int inc = lgl->opts->queueinc.val;
  for (int* p = lgl->seen.start; p < lgl->seen.top; p++) {
    int v = lglabs(*p);
    QLine* f = lglqline(lgl, v);
    int h = (int)std::min<int64_t>((int64_t)f->prior + inc, INT_MAX);
    if (h > s->queue.mp) {
      s->queue.mp = h;
      lglprt(lgl, 2, "[queue] maximum priority %d", h);
    }
    // t becomes the first line from f upwards with priority at least h.
    QLine* t = f;
    while (t && t->prior < h) t = t->higher;
    if (!t || t->prior != h) {
      QLine* l = lglnewqline(lgl, h);
      lgllinkqline(lgl, l, t);
      t = l;
    }
    lglunlinkqvar(lgl, f, v);
    lglappendqvar(lgl, t, v);
    // Search restarts at the target line when the variable is unassigned and that line outranks
    // the search line.
    if (!lgl->vals[v] && (!lgl->qsearch || lgl->qsearch->prior < h)) lgl->qsearch = t;
    if (!f->first) {
      if (f->higher)
        f->higher->lower = f->lower;
      else
        lgl->qtop = f->lower;
      if (f->lower)
        f->lower->higher = f->higher;
      else
        lgl->qbottom = f->higher;
      if (lgl->qsearch == f) lgl->qsearch = f->lower;
      f->higher = lgl->qfree;
      lgl->qfree = f;
      lgl->nqlines--;
      s->queue.del++;
    }
  }
  s->queue.deprioritized++;
  s->queue.lines += lgl->nqlines;
  const int64_t factor = lgl->opts->queuefactor.val;
  for (QLine* l = lgl->qbottom; l; l = l->higher)
    if (l->prior > 0) l->prior = (int)(((int64_t)l->prior * factor + 999) / 1000);
  for (QLine* l = lgl->qbottom; l;) {
    QLine* next = l->higher;
    QLine* lower = l->lower;
    if (lower && lower->prior >= l->prior) {
      if (l->first) {
        lgl->qvars[l->last].next = lower->first;
        if (lower->first)
          lgl->qvars[lower->first].prev = l->last;
        else
          lower->last = l->last;
        lower->first = l->first;
      }
      if (l->search) lower->search = l->search;
      if (lgl->qsearch == l) lgl->qsearch = lower;
      lower->higher = next;
      if (next)
        next->lower = lower;
      else
        lgl->qtop = lower;
      l->merged = lower;
      l->higher = lgl->qmerged;
      lgl->qmerged = l;
      lgl->nqlines--;
      s->queue.merged++;
      if (++lgl->nqmerged >= lgl->opts->queuemergelim.val) lglqflushmerged(lgl);
    }
    l = next;
  }
  lglqlog(lgl);
  lglstop(lgl);
}

// The search line's cursor skips assigned variables; an exhausted line hands over to the next
// lower one. Cursors only advance; lglqunassign resets them. 0 when everything is assigned.
int lglqnext(LGL* lgl) {
  QLine* l = lgl->qsearch;
  while (l) {
    int v = l->search;
    while (v && lgl->vals[v]) v = lgl->qvars[v].next;
    l->search = v;
    if (v) return v;
    l = l->lower;
    lgl->qsearch = l;
  }
  return 0;
}

// For i ≥ 1: when i = 2^k − 1 the value is 2^(k−1); otherwise i is reduced by 2^(k−1) − 1 within
// its block and the test repeats. i = 1..7 gives 1, 1, 2, 1, 1, 2, 4.
int64_t lglubyrec(LGL* lgl, int64_t i) {
  (void)lgl;
  for (;;) {
    int k;
    for (k = 1; k < 32; k++)
      if (i == (1ll << k) - 1) return 1ll << (k - 1);
    for (k = 1; !((1ll << (k - 1)) <= i && i < (1ll << k) - 1); k++)
      ;
    i = i - (1ll << (k - 1)) + 1;
  }
}

// The inner value of the inner/outer sequence after n steps with the relative
// increment 'inc' in percent.
int lglinoutinner(int64_t n, int inc) {
  // E.g. inc 10: inner grows by 10 % rounded up while below outer, else restarts at 1 and outer
  // grows; n = 1..6 gives 1, 1, 2, 1, 2, 3.
  int64_t inner = 1, outer = 1;
  for (int64_t i = 0; i < n; i++) {
    int64_t g = ((inc + 100) * inner + 99) / 100;
    if (g < outer) {
      inner = g;
    } else {
      inner = 1;
      outer = ((inc + 100) * outer + 99) / 100;
      if (outer > INT_MAX) outer = INT_MAX;
    }
  }
  return (int)inner;
}

// Mode 1 restarts every restartint conflicts; mode 2 scales restartint by the Luby value, mode 3
// by the inner/outer value, capped at INT_MAX. Other modes leave the limit. A delta that was a new
// maximum at the previous call is reported at lower verbosity.
void lglincrestartl(LGL* lgl, int skipped) {
  Limits* lim = lgl->limits;
  Stats* s = lgl->stats;
  const int mode = lgl->opts->restart.val;
  const int64_t interval = lgl->opts->restartint.val;
  if (mode == 1) {
    lim->rstconfs = s->confs + interval;
    lglrep(lgl, 1, 'R');
    return;
  }
  int64_t delta;
  if (mode == 2) {
    lim->luby++;
    s->luby.count++;
    delta = interval * lglubyrec(lgl, lim->luby);
  } else if (mode == 3) {
    lim->inout++;
    s->inout.count++;
    s->inout.steps += lim->inout;
    delta = interval * lglinoutinner(lim->inout, lgl->opts->rstinoutinc.val);
  } else {
    return;
  }
  if (delta > INT_MAX) delta = INT_MAX;
  lim->rstconfs = s->confs + delta;
  if (lim->newmax)
    lglrep(lgl, skipped + 1, skipped ? 'N' : 'R');
  else
    lglrep(lgl, 2, skipped ? 'n' : 'r');
  lim->newmax = delta > lim->maxdelta;
  if (delta > lim->maxdelta) lim->maxdelta = (int)delta;
}

namespace {

// Whether some assumption is still to be decided in this call.
bool lglassumptionpending(LGL* lgl) {
  // Pending while some assumption is not yet decided or the search sits at the assumption level.
  if (lglmtstk(&lgl->assume)) return false;
  return lgl->assumed < lglcntstk(&lgl->assume) || lgl->level == lgl->alevel;
}

}  // namespace

// Needs a restart mode, a level above 0, no pending assumption and enough conflicts.
int lglrestartdue(LGL* lgl) {
  return lgl->opts->restart.val && lgl->level > 0 && !lglassumptionpending(lgl) &&
         lgl->stats->confs >= lgl->limits->rstconfs;
}

// High agility skips the restart. Otherwise queue modes reuse the trail: levels are kept from the
// bottom while their decision is assumed or ranks not below the next decision. E.g. priorities 9,
// 7, 3 against next priority 5 keep two levels. The target never goes below the assumption level.
void lglrestart(LGL* lgl) {
  lglstart(lgl, &lgl->times->restart);
  Stats* s = lgl->stats;
  int skipped = 0;
  if (lgl->agility >= (uint64_t)lgl->opts->agile.val * 10000000ull) {
    s->restarts.skipped++;
    skipped = 1;
  } else {
    int target = lgl->alevel;
    if (lgl->opts->restart.val > 1 && lgl->unassigned > 0) {
      int next = lglqnext(lgl);
      int prior = next ? lglqline(lgl, next)->prior : INT_MIN;
      int kept = 0;
      for (int level = 1; level <= lgl->level; level++) {
        int dec = lglctrllit(lgl->control.start[level]);
        if (!lglisassumed(lgl, dec) && lglqline(lgl, lglabs(dec))->prior < prior) break;
        kept = level;
      }
      if (kept > 0) lglprt(lgl, 2, "reuse trail level %d from current level %d", kept, lgl->level);
      if (kept > lgl->alevel) {
        s->restarts.kept++;
        s->restarts.keptsum += (int64_t)kept * 100 / lgl->level;
        target = kept;
      }
    }
    if (target < lgl->level) {
      lglbacktrack(lgl, target);
      s->restarts.count++;
    } else {
      s->restarts.skipped++;
    }
  }
  lglincrestartl(lgl, skipped);
  lglstop(lgl);
}

namespace {

// A random unassigned variable (there is one).
int lglrandomvar(LGL* lgl) {
  Limits* lim = lgl->limits;
  const unsigned interval = (unsigned)lgl->opts->randecint.val;
  lim->randecs = lgl->stats->decs.decisions + interval / 2 + lglrand(lgl) % interval;
  // Indices 2 to nvars - 1 give m residues; a step h coprime to m visits all of them before
  // repeating, so the walk reaches the unassigned variable.
  const unsigned m = (unsigned)(lgl->nvars - 2);
  unsigned g = lglrand(lgl) % m;
  if (!lgl->vals[g + 2]) return (int)g + 2;
  unsigned h = lglrand(lgl) % m;
  if (!h) h = 1;
  while (std::gcd(h, m) != 1) h = h + 1 >= m ? 1 : h + 1;
  do g = (g + h) % m;
  while (lgl->vals[g + 2]);
  return (int)g + 2;
}

}  // namespace

// Returns 10 when all variables are assigned, else 0 after one decision. Assumptions come first,
// one level each, skipping constants and assigned ones; then a random variable when due, else the
// queue. Phase: user phase, negative period, saved phase, then option, bias or scores; a flip
// period inverts it.
int lgldecide(LGL* lgl) {
  if (!lgl->unassigned) return 10;
  while (lgl->assumed < lglcntstk(&lgl->assume)) {
    int lit = lgl->assume.start[lgl->assumed++];
    if (lglabs(lit) == 1 || lglval(lgl, lit)) continue;
    // alevel is the level of the last assumption decided.
    lgl->alevel = lgl->level + 1;
    lgliassume(lgl, lit);
    return 0;
  }
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  int idx;
  if (o->randec.val && s->decs.decisions >= lgl->limits->randecs && lgl->nvars > 2) {
    idx = lglrandomvar(lgl);
    s->decs.random++;
  } else {
    lglstart(lgl, &lgl->times->decide);
    idx = lglqnext(lgl);
    lglstop(lgl);
    if (!idx) {
      // Only reached when the queue is off (a search without set-up).
      for (idx = 2; idx < lgl->nvars && lgl->vals[idx]; idx++)
        ;
    }
  }
  AVar* av = lgl->avars + idx;
  int lit;
  if (av->usr) {
    lit = av->usr > 0 ? idx : -idx;
  } else {
    if (lgl->phaseneg > 0) {
      lit = -idx;
    } else {
      int p = av->phase;
      if (!p) {
        p = o->phase.val ? o->phase.val : av->bias ? av->bias : lglsetjwhbias(lgl, idx);
        av->phase = p;
      }
      lit = p > 0 ? idx : -idx;
    }
    if (lgl->flips.countdown > 0) {
      lit = -lit;
      s->decs.flipped++;
    } else if (lgl->phaseneg <= 0 && o->flipping.val && lgl->level >= lgl->alevel &&
               (!o->fliptop.val || lgl->level == lgl->alevel)) {
      // After flipint qualifying decisions a period of flipdur conflicts starts in which decisions
      // are inverted; lglana counts it down.
      if (lgl->flips.count < lgl->limits->fliplim) {
        lgl->flips.count++;
      } else {
        s->decs.flipphases++;
        lgl->limits->fliplim = o->flipint.val;
        lgl->flips.count = 0;
        lgl->flips.countdown = o->flipdur.val;
        if (lgl->flips.countdown) {
          lit = -lit;
          s->decs.flipped++;
        }
      }
    }
  }
  s->decs.decisions++;
  s->heightsum += lgl->level;
  lgliassume(lgl, lit);
  return 0;
}

namespace {

// The entry of the three phase functions: literal checks, trace and import.
int lglphaseentry(LGL* lgl, const char* fun, const char* trace, int elit) {
  // Importing here means setting a phase creates the variable when needed.
  if (!lgl) lglapierr(nullptr, fun, "uninitialized manager");
  TRAPI("%s %d", trace, elit);
  if (elit == INT_MIN) lglapierr(lgl, fun, "invalid literal %d", elit);
  if (!elit) lglapierr(lgl, fun, "invalid literal argument");
  return lglimport(lgl, elit);
}

}  // namespace

// lgldecide prefers the user phase to every other; constants are ignored.
void lglsetphase(LGL* lgl, int elit) {
  int ilit = lglphaseentry(lgl, __func__, "setphase", elit);
  if (lglabs(ilit) > 1) lglavar(lgl, ilit)->usr = lglsgn(ilit);
}

void lglresetphase(LGL* lgl, int elit) {
  int ilit = lglphaseentry(lgl, __func__, "resetphase", elit);
  if (lglabs(ilit) > 1) lglavar(lgl, ilit)->usr = 0;
}

/*------------------------------------------------------------------------*/
// Adding clauses, assumptions and reading results.

namespace {

// Value of an internal literal, the constants included.
int lglivalue(LGL* lgl, int ilit) {
  if (ilit == 1) return 1;
  if (ilit == -1) return -1;
  return lglval(lgl, ilit);
}

// Model value of an external variable: the stored value, else through its
// internal literal (none is false).
int lglderefext(LGL* lgl, int eidx) {
  const ExtVar* e = lgl->ext + eidx;
  if (e->val) return e->val;
  if (!e->repr) return -1;
  return lglivalue(lgl, e->repr);
}

// Model value of an external literal (variables above 'maxext' are false).
int lglderefelit(LGL* lgl, int elit) {
  int v = lglabs(elit);
  if (v > lgl->maxext) return elit < 0 ? 1 : -1;
  int res = lglderefext(lgl, v);
  return elit < 0 ? -res : res;
}

inline int lglsignbit(int lit) { return lit < 0 ? 2 : 1; }

// After a finished call, except RESET, assumptions and model are discarded before new clauses or
// assumptions.
void lglresetifdone(LGL* lgl) {
  if (lgl->state > USED && lgl->state != RESET) lglreset(lgl);
}

void lglused(LGL* lgl) {
  if (lgl->state & (UNUSED | OPTSET)) lgl->state = USED;
}

}  // namespace

// A non-zero literal extends the clause; 0 ends it. Features count literals and clause sizes. Each
// variable gets the rounded mean of the clause's variable indices: (1, -4, 6) gives (110/3 + 5)/10
// = 4 to each. The internal clause is simplified and added as irredundant with forcing unless
// satisfied.
void lgleadd(LGL* lgl, int elit) {
  lglresetifdone(lgl);
  auto& f = lgl->stats->features;
  if (elit) {
    int ilit = lglimport(lgl, elit);
    if (lglabs(elit) > f.vars) f.vars = lglabs(elit);
    f.litstotal++;
    if (elit > 0)
      f.litspos++;
    else
      f.litsneg++;
    lglpushstk(lgl, &lgl->eclause, elit);
    lglpushstk(lgl, &lgl->clause, ilit);
    return;
  }
  f.clstotal++;
  int k = lglcntstk(&lgl->eclause);
  if (k == 1)
    f.clsunit++;
  else if (k == 2)
    f.clsbin++;
  else if (k == 3)
    f.clstrn++;
  else if (k > 3)
    f.clslrg++;
  if (k) {
    int64_t sum = 0;
    for (const int* p = lgl->eclause.start; p < lgl->eclause.top; p++) sum += lglabs(*p);
    int64_t add = (sum * 10 / k + 5) / 10;
    for (const int* p = lgl->eclause.start; p < lgl->eclause.top; p++) {
      ExtVar* e = lgl->ext + lglabs(*p);
      e->sum += add;
      e->occs++;
    }
  }
  lgl->eclause.top = lgl->eclause.start;
  lglpushstk(lgl, &lgl->clause, 0);
  if (!lglsimpcls(lgl)) {
    int size = lglcntstk(&lgl->clause) - 1;
    lgladdcls(lgl, 0, 0, 1);
    lgl->addedlits += 1 + size;
  }
  lgl->clause.top = lgl->clause.start;
}

void lgladd(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("add %d", elit);
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  ABORTIF(lgl->forked, "can not add literal to forked instance");
  lgl->stats->calls.add++;
  lgleadd(lgl, elit);
  lglused(lgl);
}

namespace {

// The external assumption is recorded once per sign. The internal literal joins the stack once,
// unless already true or the false constant; a false assumption, the false constant as -1
// included, becomes the failed literal when none is recorded.
void lgleassume(LGL* lgl, int elit) {
  lglresetifdone(lgl);
  int ilit = lglimport(lgl, elit);
  ExtVar* e = lgl->ext + lglabs(elit);
  if (!(e->assumed & lglsignbit(elit))) {
    e->assumed |= lglsignbit(elit);
    lglpushstk(lgl, &lgl->eassume, elit);
  }
  int val = lglivalue(lgl, ilit);
  if (val <= 0 && ilit != -1) {
    AVar* av = lglavar(lgl, ilit);
    if (!(av->assumed & lglsignbit(ilit))) {
      av->assumed |= lglsignbit(ilit);
      lglpushstk(lgl, &lgl->assume, ilit);
    }
  }
  if (val < 0 && !lgl->failed) lgl->failed = ilit;
  lglused(lgl);
}

}  // namespace

void lglassume(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("assume %d", elit);
  ABORTIF(lgl->forked, "can not assume literal in forked instance");
  ABORTIF(!elit, "can not assume invalid literal 0");
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  ABORTIF(lglabs(elit) <= lgl->maxext && lgl->ext[lglabs(elit)].melted,
          "assuming melted literal %d", elit);
  lgl->stats->calls.assume++;
  lgleassume(lgl, elit);
}

void lglcassume(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("cassume %d", elit);
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  lgl->stats->calls.cassume++;
  ABORTIF(elit && lglabs(elit) <= lgl->maxext && lgl->ext[lglabs(elit)].melted,
          "assuming melted literal %d", elit);
  lglused(lgl);
}

namespace {

// The current external assumptions, kept aside before a clause resets them.
std::vector<int> lglcopyeassume(LGL* lgl) {
  return std::vector<int>(lgl->eassume.start, lgl->eassume.top);
}

}  // namespace

// Adds the clause of negated assumptions, then assumes them again; the copy is needed because the
// first lgleadd resets the instance, clearing assumptions.
void lglnegass(LGL* lgl) {
  REQINIT();
  TRAPI("negass");
  if (lgl->mt) return;
  std::vector<int> copy = lglcopyeassume(lgl);
  for (int lit : copy) lgleadd(lgl, -lit);
  lgleadd(lgl, 0);
  for (int lit : copy) lgleassume(lgl, lit);
  lglused(lgl);
}

// Every assumption becomes a unit clause; the reset in lgleadd clears the assumptions themselves.
void lglfixate(LGL* lgl) {
  REQINIT();
  TRAPI("fixate");
  if (lgl->mt) return;
  std::vector<int> copy = lglcopyeassume(lgl);
  for (int lit : copy) {
    lgleadd(lgl, lit);
    lgleadd(lgl, 0);
  }
  lglused(lgl);
}

// Leaves level 0 with no assumptions, failed marks or model values and state RESET; failed marks
// of representatives of equivalent assumptions are cleared too.
void lglreset(LGL* lgl) {
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  while (!lglmtstk(&lgl->eassume)) {
    int elit = *--lgl->eassume.top;
    ExtVar* e = lgl->ext + lglabs(elit);
    e->assumed &= ~lglsignbit(elit);
    if (e->failed) {
      e->failed = 0;
      if (e->equiv) {
        int repr = lglerepr(lgl, elit);
        lgl->ext[lglabs(repr)].failed = 0;
      }
    }
  }
  while (!lglmtstk(&lgl->assume)) {
    int ilit = *--lgl->assume.top;
    AVar* av = lglavar(lgl, ilit);
    av->assumed &= ~lglsignbit(ilit);
    av->failed &= ~lglsignbit(ilit);
  }
  lgl->cassume.top = lgl->cassume.start;
  lgl->ncassume[0] = lgl->ncassume[1] = 0;
  lgl->failed = 0;
  lgl->assumed = 0;
  for (int idx = 1; idx <= lgl->maxext; idx++) lgl->ext[idx].val = 0;
  lgl->state = RESET;
}

// External literals; 0 stays 0 and separates groups.
void lglepush(LGL* lgl, int ilit) {
  int elit = ilit ? lglsgn(ilit) * lgl->i2e[lglabs(ilit)] : 0;
  lglpushstk(lgl, &lgl->extend, elit);
}

// Imported non-equivalent variables take their internal value, unassigned counting as false,
// equivalent ones that of their representative. The extension stack is walked top down by groups:
// with no true non-witness literal and a non-true witness, the witness is made true. changed
// counts variables differing from the previous model.
void lglextend(LGL* lgl) {
  const int maxext = lgl->maxext;
  for (int idx = 1; idx <= maxext; idx++) lgl->ext[idx].val = 0;
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    if (!e->imported || e->equiv) continue;
    e->val = lglivalue(lgl, e->repr) >= 1 ? 1 : -1;
  }
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    if (!e->imported || !e->equiv) continue;
    int repr = lglerepr(lgl, idx);
    int val = lglderefext(lgl, lglabs(repr));
    e->val = repr < 0 ? -val : val;
  }
  const int* start = lgl->extend.start;
  const int* p = lgl->extend.top;
  while (p > start) {
    const int* end = p;
    while (p > start && p[-1]) p--;
    // p[0] .. end[-1] is the group after its 0: witness first.
    const int* group = p;
    if (p > start) p--;  // the 0
    if (group == end) continue;
    bool sat = false;
    for (const int* q = end - 1; q > group && !sat; q--) {
      int lit = *q;
      if (lglabs(lit) > maxext) continue;
      sat = lglderefelit(lgl, lit) > 0;
    }
    int witness = *group;
    if (!sat && lglderefelit(lgl, witness) <= 0 && lglabs(witness) <= maxext)
      lgl->ext[lglabs(witness)].val = lglsgn(witness);
  }
  int changed = 0;
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    if (e->oldval && e->oldval != e->val) changed++;
    e->oldval = e->val;
  }
  lgl->changed = changed;
  lgl->state = EXTENDED;
}

// Literal value in the model, 1 or -1; the first call after a satisfiable result builds the model.
// Unknown literals are false.
int lglderef(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("deref %d", elit);
  ABORTIF(!elit, "can not deref zero literal");
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  REQUIRE(SATISFIED | EXTENDED, "SATISFIED | EXTENDED");
  lgl->stats->calls.deref++;
  if (lgl->state != EXTENDED) lglextend(lgl);
  int res = lglabs(elit) > lgl->maxext ? -1 : lglderefelit(lgl, elit);
  TRAPI("return %d", res);
  return res;
}

// Variables whose value differs from the previous model.
int lglchanged(LGL* lgl) {
  return lglquery(lgl, __func__, "changed", [=] {
    if (!(lgl->state & EXTENDED)) lglapierr(lgl, "lglchanged", "!(%s)", "EXTENDED");
    return lgl->changed;
  });
}

int lglinconsistent(LGL* lgl) {
  return lglquery(lgl, __func__, "inconsistent", [=] { return lgl->mt; });
}

namespace {

// The failed assumptions of the last unsatisfiable call.
void lglanafailed(LGL* lgl) {
  // Failure by the false constant marks the first false assumption. Assuming both signs fails
  // both. Otherwise the implication graph is traced from the failed assumption back to the
  // assumption decisions implying its negation; all are marked failed and a redundant clause
  // forbidding them together is learned. Marks are then mapped to external assumptions, also
  // through representatives.
  if (lgl->mt) return;
  if (lgl->failed == -1) {
    for (const int* p = lgl->eassume.start; p < lgl->eassume.top; p++) {
      int ilit = lglimport(lgl, *p);
      if (lglivalue(lgl, ilit) < 0) {
        lgl->ext[lglabs(*p)].failed |= lglsignbit(*p);
        break;
      }
    }
    return;
  }
  int failed = lgl->failed;
  if (!failed) return;
  AVar* fav = lglavar(lgl, failed);
  if (fav->assumed == 3) {
    fav->failed = 3;
  } else {
    int t = -failed;
    lgl->clause.top = lgl->clause.start;
    lgl->seen.top = lgl->seen.start;
    lglpushstk(lgl, &lgl->clause, t);
    lglavar(lgl, t)->mark = 1;
    lglpushstk(lgl, &lgl->seen, t);
    for (int i = 0; i < lglcntstk(&lgl->seen); i++) {
      int lit = lgl->seen.start[i];
      const TD* td = lgltd(lgl, lit);
      if (!td->level || !td->rsn[0]) continue;
      lglforantecedent(lgl, td->rsn[0], td->rsn[1], [&](int other) {
        if (other == lit) return;
        AVar* av = lglavar(lgl, other);
        if (av->mark || !lglevel(lgl, other)) return;
        av->mark = 1;
        const TD* otd = lgltd(lgl, other);
        // Implied literals are followed through their reasons; decisions end the trace and join
        // the clause.
        if (otd->rsn[0])
          lglpushstk(lgl, &lgl->seen, -other);
        else
          lglpushstk(lgl, &lgl->clause, other);
      });
    }
    for (const int* p = lgl->clause.start; p < lgl->clause.top; p++) {
      int a = -*p;
      lglavar(lgl, a)->failed |= lglsignbit(a);
      lglavar(lgl, a)->mark = 0;
    }
    int size = lglcntstk(&lgl->clause);
    lglpushstk(lgl, &lgl->clause, 0);
    lglprt(lgl, 2, "[analyze-final] learned clause with size %d out of %d", size,
           lglcntstk(&lgl->eassume));
    lgladdcls(lgl, REDCS, size, 0);
    lgl->clause.top = lgl->clause.start;
    for (const int* p = lgl->seen.start; p < lgl->seen.top; p++) lglavar(lgl, *p)->mark = 0;
    lgl->seen.top = lgl->seen.start;
  }
  for (const int* p = lgl->eassume.start; p < lgl->eassume.top; p++) {
    int elit = *p;
    ExtVar* e = lgl->ext + lglabs(elit);
    if (e->failed & lglsignbit(elit)) continue;
    int repr = e->equiv ? lglerepr(lgl, elit) : elit;
    ExtVar* r = lgl->ext + lglabs(repr);
    int ilit = r->repr ? (repr < 0 ? -r->repr : r->repr) : 0;
    if (lglabs(ilit) <= 1) continue;
    if (!(lglavar(lgl, ilit)->failed & lglsignbit(ilit))) continue;
    e->failed |= lglsignbit(elit);
    if (e->equiv) r->failed |= lglsignbit(repr);
  }
}

}  // namespace

// The first query after an unsatisfiable result computes the failed assumptions and moves to
// FAILED; later queries only read the marks.
int lglfailed(LGL* lgl, int elit) {
  REQINIT();
  TRAPI("failed %d", elit);
  ABORTIF(!elit, "can not check zero failed literal");
  ABORTIF(elit == INT_MIN, "invalid literal %d", elit);
  REQUIRE(UNSATISFIED | FAILED, "UNSATISFIED | FAILED");
  ABORTIF(lglabs(elit) > lgl->maxext, "can not check unimported failed literal");
  ABORTIF(!(lgl->ext[lglabs(elit)].assumed & lglsignbit(elit)),
          "can not check unassumed failed literal");
  lgl->stats->calls.failed++;
  if (lgl->state == UNSATISFIED) {
    lglstart(lgl, &lgl->times->all);
    lglanafailed(lgl);
    lgl->state = FAILED;
    lglstop(lgl);
  }
  int res = (lgl->ext[lglabs(elit)].failed & lglsignbit(elit)) != 0;
  TRAPI("return %d", res);
  return res;
}

// Copies the model into the user phases, so the next search starts from it.
void lglsetphases(LGL* lgl) {
  REQINIT();
  TRAPI("setphases");
  REQUIRE(SATISFIED | EXTENDED, "SATISFIED | EXTENDED");
  if (lgl->state != EXTENDED) lglextend(lgl);
  for (int eidx = 1; eidx <= lgl->maxext; eidx++) {
    int val = lglderefext(lgl, eidx);
    int ilit = lglimport(lgl, eidx);
    if (lglabs(ilit) <= 1) continue;
    lglavar(lgl, ilit)->usr = (ilit < 0 ? -val : val);
  }
}

/*------------------------------------------------------------------------*/
// Clause reduction, garbage collection and compaction.

int lglreducetarget(int limit, int count) {
  // Half the clauses when the count is at most 1.5 times the limit, else all beyond half the
  // limit; with limit 100, count 120 gives 60 and count 200 gives 150.
  if (3 * (int64_t)limit / 2 >= count) return count / 2;
  return count - limit / 2;
}

void lglboundredl(LGL* lgl) {
  Limits* lim = lgl->limits;
  const Opts* o = lgl->opts;
  if (o->redlbound.val) {
    int64_t I = ((int64_t)lgl->stats->irr.clauses.cur + 99) / 100;
    lglprt(lgl, 2, "preliminary reduce limit %d before bounding", lim->redl);
    int64_t minrel = o->redlminrel.val * I, minabs = o->redlminabs.val;
    lglprt(lgl, 2, "minrel = %d, minabs = %d", (int)std::min<int64_t>(minrel, INT_MAX), (int)minabs);
    if (minrel < minabs) {
      if (lim->redl < minrel) {
        lim->redl = (int)minrel;
        lglprt(lgl, 2, "relative minimum reduce limit %d hit", lim->redl);
      }
    } else if (lim->redl < minabs) {
      lim->redl = (int)minabs;
      lglprt(lgl, 2, "absolute minimum reduce limit of %d hit", lim->redl);
    }
    int64_t maxrel = (int64_t)lim->relmax * o->redlmininc.val + o->redlmaxrel.val * I;
    int64_t maxabs = o->redlmaxabs.val;
    lglprt(lgl, 2, "maxrel = %d, maxabs = %d", (int)std::min<int64_t>(maxrel, INT_MAX), (int)maxabs);
    if (maxrel < maxabs) {
      lim->relmax++;
      if (lim->redl > maxrel) {
        lim->redl = (int)maxrel;
        lglprt(lgl, 2, "relative maximum reduce limit %d hit", lim->redl);
      }
    } else if (lim->redl > maxabs) {
      lim->redl = (int)maxabs;
      lglprt(lgl, 2, "absolute maximum reduce limit of %d hit", lim->redl);
    }
  }
  lglprt(lgl, 2, "new reduce limit of %d redundant clauses after %lld conflicts", lim->redl,
         (long long)lgl->stats->confs);
}

namespace {

// Whether a word of a redundant stack starts a clause (its activity header).
inline bool lglisheader(int word) { return word >= HEADER && word != REMOVED; }

// Rewrites reasons and watches of redundant large clauses of the classes
// marked in 'moved' through the per-class maps from old to new first-literal
// index (-1 = deleted).
void lglremapred(LGL* lgl, const bool* moved, std::vector<int>* maps) {
  // A clause's slot is its first-literal position divided by six; each large clause takes at least
  // six words (header, four literals, terminator), so two clauses never share one.
  auto mapped = [&](int lidx) {
    int cls = lidx & MAXGLUE;
    int res = maps[cls][(size_t)(lidx >> 4) / 6];
    return res < 0 ? -1 : (int)((unsigned)res << 4) | cls;
  };
  // Reasons on the trail are remapped first.
  for (int* p = lgl->trail.start; p < lgl->trail.top; p++) {
    TD* td = lgltd(lgl, *p);
    if (!td->level) continue;
    int r0 = td->rsn[0];
    if ((r0 & MASKCS) != LRGCS || !(r0 & REDCS) || !moved[td->rsn[1] & MAXGLUE]) continue;
    td->rsn[1] = mapped(td->rsn[1]);
  }
  for (int idx = 2; idx < lgl->nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      HTS* hts = lglhts(lgl, sign * idx);
      if (!hts->count) continue;
      int* w = lglhts2wchs(lgl, hts);
      int *eow = w + hts->count, *p = w, *q = w;
      while (p < eow) {
        int wch = *p++;
        int tag = wch & MASKCS;
        if (tag == BINCS || tag == OCCS) {
          *q++ = wch;
          continue;
        }
        int other = *p++;
        // Remapped classes' redundant large watches take the new index; watches of deleted clauses
        // are dropped.
        if (tag == LRGCS && (wch & REDCS) && moved[other & MAXGLUE]) {
          int nidx = mapped(other);
          if (nidx < 0) continue;
          other = nidx;
        }
        *q++ = wch;
        *q++ = other;
      }
      lglshrinkhts(lgl, hts, (int)(q - w));
    }
}

// Integer square root rounded up, by bisection.
int64_t lglceilsqrt(int64_t x) {
  // The upper bound lies just above the square root of INT64_MAX, so mid × mid cannot overflow.
  int64_t lo = 0, hi = 3037000500ll;
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (mid * mid >= x)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// act is the header minus HEADER, pos the position of the first literal.
struct RedCand {
  int act, size, cls, pos;
};

}  // namespace

// A and S are ten times mean and deviation of the glue classes; activities are used with acts 1,
// or with 2 when the mean is high or the deviation outside its range. With activities classes 1 to
// M compete; with glues whole classes from M down go while holding fewer clauses than the
// remaining target, and the next class competes. Reasons always survive; survivors are compacted,
// reasons and watches remapped, and the limit raised.
void lglreduce(LGL* lgl) {
  lglstart(lgl, &lgl->times->reduce);
  Stats* s = lgl->stats;
  const Opts* o = lgl->opts;
  Limits* lim = lgl->limits;
  s->reduced.count++;
  int64_t sum = 0, cnt = 0;
  for (int k = 0; k <= MAXGLUE; k++) sum += k * s->lir[k].clauses, cnt += s->lir[k].clauses;
  int64_t A = cnt ? sum * 10 / cnt : 0, S = 0;
  if (cnt) {
    int64_t var = 0;
    for (int k = 1; k <= MAXGLUE; k++) var += s->lir[k].clauses * (10 * k - A) * (10 * k - A);
    S = lglceilsqrt(var / cnt);
  }
  lglprt(lgl, 2, "[needacts-%d] existing clauses glue average %.1f", s->reduced.count, A / 10.0);
  lglprt(lgl, 2, "[needacts-%d] existing clauses glue standard deviation %.1f", s->reduced.count,
         S / 10.0);
  bool acts = o->acts.val == 2 ? (A > o->actavgmax.val || S <= o->actstdmin.val ||
                                  S > o->actstdmax.val)
                               : o->acts.val != 0;
  if (acts) {
    s->reduced.acts++;
    lglprt(lgl, 2, "[needacts-%d] using primarily activities for reduction", s->reduced.count);
  } else {
    lglprt(lgl, 2, "[needacts-%d] using primarily glues for reduction", s->reduced.count);
  }
  int r = lim->redl;
  int c = s->red.lrg - lgl->locked;
  int target = lglreducetarget(r, c);
  int M = -1;
  // M is the highest non-empty class below MAXGLUE.
  for (int k = MAXGLUE - 1; k >= 0 && M < 0; k--)
    if (s->lir[k].clauses > 0) M = k;
  bool window[MAXGLUE + 1] = {}, cand[MAXGLUE + 1] = {};
  if (M >= 0 && target > 0) {
    if (acts) {
      for (int k = 1; k <= M; k++) window[k] = cand[k] = true;
    } else {
      int k = M;
      while (k > 1 && s->lir[k].clauses < target) {
        window[k] = true;
        target -= (int)s->lir[k].clauses;
        k--;
      }
      if (k < 1) k = 1;
      window[k] = cand[k] = true;
    }
  }
  std::vector<int> maps[MAXGLUE + 1];
  std::vector<char> keep[MAXGLUE + 1];
  bool any = false;
  for (int k = 1; k < MAXGLUE; k++) {
    if (!window[k]) continue;
    any = true;
    Stk* stk = &lgl->red[k];
    lglshrstk(lgl, stk, lglcntstk(stk));
    // One map slot per six words, see lglremapred.
    maps[k].assign((size_t)(lglcntstk(stk) + 5) / 6, -1);
    keep[k].assign(maps[k].size(), 0);
  }
  if (any) {
    // Reasons survive.
    for (int* p = lgl->trail.start; p < lgl->trail.top; p++) {
      const TD* td = lgltd(lgl, *p);
      int r0 = td->rsn[0];
      if (!td->level || (r0 & MASKCS) != LRGCS || !(r0 & REDCS)) continue;
      int k = td->rsn[1] & MAXGLUE;
      if (window[k]) keep[k][(size_t)(td->rsn[1] >> 4) / 6] = 1;
    }
    std::vector<RedCand> cands;
    for (int k = 1; k < MAXGLUE; k++) {
      if (!cand[k]) continue;
      Stk* stk = &lgl->red[k];
      for (int i = 0; i < lglcntstk(stk); i++) {
        int word = stk->start[i];
        if (!lglisheader(word)) continue;
        int size = 0;
        while (stk->start[i + 1 + size]) size++;
        cands.push_back({word - HEADER, size, k, i + 1});
        i += size + 1;
      }
    }
    // Lowest activity first, then larger size, higher class, earlier position; the first target
    // candidates are deleted.
    std::sort(cands.begin(), cands.end(), [](const RedCand& a, const RedCand& b) {
      if (a.act != b.act) return a.act < b.act;
      if (a.size != b.size) return a.size > b.size;
      if (a.cls != b.cls) return a.cls > b.cls;
      return a.pos < b.pos;
    });
    for (size_t i = (size_t)std::max(target, 0); i < cands.size(); i++)
      keep[cands[i].cls][(size_t)cands[i].pos / 6] = 1;
    int64_t deleted = 0;
    for (int k = 1; k < MAXGLUE; k++) {
      if (!window[k]) continue;
      Stk* stk = &lgl->red[k];
      int *q = stk->start, n = lglcntstk(stk);
      int64_t del = 0;
      for (int i = 0; i < n; i++) {
        int word = stk->start[i];
        if (!lglisheader(word)) continue;
        int size = 0;
        while (stk->start[i + 1 + size]) size++;
        // A clause survives when it is a reason or a kept candidate; its slot maps to the new
        // first-literal position.
        size_t slot = (size_t)(i + 1) / 6;
        if (keep[k][slot]) {
          *q++ = word;
          maps[k][slot] = (int)(q - stk->start);
          memmove(q, stk->start + i + 1, (size_t)size * sizeof(int));
          q += size;
          *q++ = 0;
        } else {
          del++;
        }
        i += size + 1;
      }
      stk->top = q;
      s->lir[k].clauses -= del;
      s->lir[k].reduced += del;
      deleted += del;
      lglshrstk(lgl, stk, lglcntstk(stk));
    }
    s->red.lrg -= (int)deleted;
    lglremapred(lgl, window, maps);
  }
  // The next limit.
  if (o->redfixed.val) {
    lglrep(lgl, 1, '-');
  } else {
    int maxcls = -1;
    for (int k = MAXGLUE; k >= 0 && maxcls < 0; k--)
      if (s->lir[k].clauses > 0) maxcls = k;
    int64_t inc;
    // With a class of four or higher still used the limit grows by twice redlinc, else by
    // redlexpfac per cent of the old limit, at least 1.
    if (maxcls >= 4) {
      inc = 2 * (int64_t)o->redlinc.val;
      s->reduced.dbl++;
      s->reduced.arith++;
      lglprt(lgl, 2, "double arithmetic increase of reduce limit");
    } else {
      inc = std::max<int64_t>(((int64_t)o->redlexpfac.val * r + 99) / 100, 1);
      s->reduced.exp++;
      lglprt(lgl, 2, "exponential increase of reduce limit");
    }
    lim->redl = (int)std::min<int64_t>((int64_t)lim->redl + inc, INT_MAX);
    // With reduce 2 or more, reaching redlout restarts the limit at redlinit, and redlout grows by
    // Luby, inner/outer or arithmetic steps.
    if (o->reduce.val < 2 || lim->redl < lim->redlout) {
      lglboundredl(lgl);
      lglrep(lgl, 1, '-');
    } else {
      s->reduced.reset++;
      lim->redl = o->redlinit.val;
      lglboundredl(lgl);
      int64_t base = (int64_t)lim->redl << o->redldoutfac.val, out;
      if (o->reduce.val == 2)
        out = lglubyrec(lgl, s->reduced.reset) * base;
      else if (o->reduce.val == 3)
        out = lglinoutinner(s->reduced.reset, o->redinoutinc.val) * base;
      else
        out = std::max<int64_t>(lim->redl, (int64_t)lim->redlout + o->redloutinc.val);
      lim->redlout = (int)std::min<int64_t>(out, INT_MAX);
      lglrep(lgl, 1, '/');
    }
  }
  lglstop(lgl);
}

// One reduce at the initial limit, then the limit schedule starts over.
void lglflushcache(LGL* lgl) {
  REQINIT();
  TRAPI("flush");
  if (lgl->mt) return;
  Limits* lim = lgl->limits;
  lim->redl = lgl->opts->redlinit.val;
  lglboundredl(lgl);
  lglreduce(lgl);
  lim->redl = lgl->opts->redlinit.val;
  lglboundredl(lgl);
  lim->redlout = (int)std::min<int64_t>(2 * (int64_t)lim->redl, INT_MAX);
  lglprt(lgl, 1, "[flush-cache] new limit %d", lim->redl);
}

// Recomputes the clause counters from watches and stores; binaries and ternaries count once, from
// the literal of smallest variable index.
void lglcount(LGL* lgl) {
  Stats* s = lgl->stats;
  int irrcls = 0, redbin = 0, redtrn = 0;
  int64_t irrlits = 0;
  for (int idx = 2; idx < lgl->nvars; idx++)
    lglforvarwchs(lgl, idx, [&](int, const int* w) {
      int tag = w[0] & MASKCS, red = w[0] & REDCS;
      if (tag == BINCS && idx < lglabs(w[0] >> 4)) {
        if (red)
          redbin++;
        else
          irrcls++, irrlits += 2;
      } else if (tag == TRNCS && idx < lglabs(w[0] >> 4) && idx < lglabs(w[1])) {
        if (red)
          redtrn++;
        else
          irrcls++, irrlits += 3;
      }
    });
  for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
    if (*p == REMOVED || !*p) continue;
    int size = 0;
    while (p[size]) size++;
    irrcls++;
    irrlits += size;
    p += size;
  }
  int redlrg = 0;
  for (int k = 0; k <= MAXGLUE; k++) {
    int n = 0;
    const Stk* stk = &lgl->red[k];
    for (const int* p = stk->start; p < stk->top; p++)
      if (lglisheader(*p)) n++;
    s->lir[k].clauses = n;
    if (k < MAXGLUE) redlrg += n;
  }
  s->irr.clauses.cur = irrcls;
  s->irr.lits.cur = irrlits;
  s->red.bin = redbin;
  s->red.trn = redtrn;
  s->red.lrg = redlrg;
}

namespace {

bool lglgone(LGL* lgl, int lit) {
  return lglval(lgl, lit) > 0 || lglavar(lgl, lit)->type == ELIMVAR;
}

// Collection step a: binary and ternary watches without fixed literals.
void lglgcwchs(LGL* lgl) {
  // Lists of assigned or eliminated literals are emptied. Binaries survive unless the other
  // literal is gone; a ternary with a false literal becomes a binary on both remaining lists.
  // Large and occurrence entries are dropped, large ones re-watched by lglgclrg.
  std::vector<int> bins, trns;
  for (int idx = 2; idx < lgl->nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      int lit = sign * idx;
      HTS* hts = lglhts(lgl, lit);
      if (!hts->count) continue;
      if (lglval(lgl, lit) || lglavar(lgl, lit)->type == ELIMVAR) {
        lglshrinkhts(lgl, hts, 0);
        continue;
      }
      bins.clear();
      trns.clear();
      int* w = lglhts2wchs(lgl, hts);
      for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
        int tag = w[i] & MASKCS, red = w[i] & REDCS;
        if (tag == BINCS) {
          if (!lglgone(lgl, w[i] >> 4)) bins.push_back(w[i]);
        } else if (tag == TRNCS) {
          int o1 = w[i] >> 4, o2 = w[i + 1];
          if (lglgone(lgl, o1) || lglgone(lgl, o2)) continue;
          if (lglval(lgl, o1) < 0)
            bins.push_back((int)((unsigned)o2 << 4) | red | BINCS);
          else if (lglval(lgl, o2) < 0)
            bins.push_back((int)((unsigned)o1 << 4) | red | BINCS);
          else
            trns.push_back(w[i]), trns.push_back(o2);
        }
      }
      int n = 0;
      for (int x : bins) w[n++] = x;
      for (int x : trns) w[n++] = x;
      lglshrinkhts(lgl, hts, n);
    }
}

// Collection step b for one stack of large clauses (headers when red).
void lglgclrg(LGL* lgl, Stk* stk, int red, int cls) {
  // In place: satisfied clauses go, false literals are removed, an empty clause makes the formula
  // inconsistent, units are assigned, two or three literals become watches, and the rest is
  // written back with new indices and watches. Counters are left to lglcount.
  int *start = stk->start, *q = start, n = lglcntstk(stk);
  std::vector<int> lits;
  for (int i = 0; i < n; i++) {
    int word = start[i], header = 0;
    if (word == REMOVED || (!red && !word)) continue;
    if (red) {
      if (!lglisheader(word)) continue;
      header = word;
      i++;
    }
    lits.clear();
    bool sat = false;
    for (; start[i]; i++) {
      int lit = start[i];
      if (lglgone(lgl, lit)) sat = true;
      else if (!lglval(lgl, lit)) lits.push_back(lit);
    }
    if (sat) continue;
    int size = (int)lits.size();
    if (!size) {
      lgl->mt = 1;
      continue;
    }
    if (size == 1) {
      lglunit(lgl, lits[0]);
      continue;
    }
    const int redcs = red ? REDCS : 0;
    if (size == 2) {
      lglwchbin(lgl, lits[0], lits[1], redcs);
      lglwchbin(lgl, lits[1], lits[0], redcs);
      continue;
    }
    if (size == 3) {
      lglwchtrn(lgl, lits[0], lits[1], lits[2], redcs);
      lglwchtrn(lgl, lits[1], lits[0], lits[2], redcs);
      lglwchtrn(lgl, lits[2], lits[0], lits[1], redcs);
      continue;
    }
    // Literals made true by their saved phase move to the front, otherwise in order, and so are
    // watched.
    if (lgl->opts->sortlits.val)
      std::stable_sort(lits.begin(), lits.end(), [lgl](int a, int b) {
        bool ta = lglavar(lgl, a)->phase == lglsgn(a), tb = lglavar(lgl, b)->phase == lglsgn(b);
        return ta && !tb;
      });
    if (red) *q++ = header;
    int lidx = (int)(q - start);
    for (int lit : lits) *q++ = lit;
    *q++ = 0;
    int wlidx = red ? (int)((unsigned)lidx << 4) | cls : lidx;
    lglwchlrg(lgl, lits[0], lits[1], redcs, wlidx);
    lglwchlrg(lgl, lits[1], lits[0], redcs, wlidx);
  }
  stk->top = q;
  lglshrstk(lgl, stk, lglcntstk(stk));
}

}  // namespace

// Skipped unless new units were fixed since the last run, or a collection is forced or connections
// are missing. Repeats at level 0 until new units are propagated, then recounts and compacts.
void lglgc(LGL* lgl) {
  if (lgl->mt) return;
  if (!lgl->notfullyconnected && !lgl->forcegc &&
      lgl->stats->fixed.sum == lgl->limits->gcfixed)
    return;
  lglstart(lgl, &lgl->times->gc);
  lglrep(lgl, 2, 'g');
  lgl->stats->coll.gcs++;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  for (;;) {
    lglgcwchs(lgl);
    lglgclrg(lgl, &lgl->irr, 0, 0);
    for (int k = 0; k < MAXGLUE; k++) lglgclrg(lgl, &lgl->red[k], 1, k);
    lgl->notfullyconnected = 0;
    if (lgl->mt) break;
    int n = lglcntstk(&lgl->trail);
    if (lgl->next2 == n && lgl->next == n) break;
    if (!lglbcp(lgl)) {
      lgl->mt = 1;
      break;
    }
  }
  lglcount(lgl);
  lglcompact(lgl);
  lgl->forcegc = 0;
  lgl->limits->gcfixed = lgl->stats->fixed.sum;
  lglrep(lgl, 2, 'c');
  lglstop(lgl);
}

// Stacks shrink to their contents; the analysis scratch stacks are released entirely.
void lglcompact(LGL* lgl) {
  for (Stk* s : {&lgl->eassume, &lgl->assume, &lgl->clause, &lgl->extend, &lgl->trail,
                 &lgl->control, &lgl->cassume, &lgl->eclause})
    lglshrstk(lgl, s, lglcntstk(s));
  if (lgl->queueenabled) lgldefrag(lgl);
  lglshrstk(lgl, &lgl->wchs->stk, lglcntstk(&lgl->wchs->stk));
  lglshrstk(lgl, &lgl->irr, lglcntstk(&lgl->irr));
  for (int k = 0; k < MAXGLUE; k++) lglshrstk(lgl, &lgl->red[k], lglcntstk(&lgl->red[k]));
  lglrelstk(lgl, &lgl->seen);
  lglrelstk(lgl, &lgl->poisoned);
  lglrelstk(lgl, &lgl->levels);
}

// Rebuilds the arena from a copy: lists in queue order, lines bottom up and variables last to
// first, both signs, then the remaining variables, each in a zero-padded power-of-two block. Word
// 0 stays as placeholder, free lists are emptied and a new sentinel ends the arena. The next run
// is due defragint pushes later.
void lgldefrag(LGL* lgl) {
  lglstart(lgl, &lgl->times->defrag);
  lgl->stats->wchs.defrags++;
  Wchs* w = lgl->wchs;
  std::vector<int> old(w->stk.start, w->stk.top);
  for (int& start : w->start) start = INT_MAX;
  w->free = 0;
  w->stk.top = w->stk.start + 1;
  auto place = [&](int lit) {
    HTS* hts = lglhts(lgl, lit);
    if (!hts->count) {
      hts->offset = 0;
      return;
    }
    int size = 1 << lglceilld(hts->count);
    int offset = lglcntstk(&w->stk);
    for (int i = 0; i < size; i++)
      lglpushstk(lgl, &w->stk, i < hts->count ? old[(size_t)hts->offset + i] : 0);
    hts->offset = offset;
  };
  std::vector<char> done((size_t)lgl->nvars, 0);
  for (QLine* l = lgl->qbottom; l; l = l->higher)
    for (int v = l->last; v; v = lgl->qvars[v].prev) {
      place(v);
      place(-v);
      done[(size_t)v] = 1;
    }
  for (int v = 2; v < lgl->nvars; v++)
    if (!done[(size_t)v]) place(v), place(-v);
  lglpushstk(lgl, &w->stk, INT_MAX);
  lglshrstk(lgl, &w->stk, lglcntstk(&w->stk));
  lgl->limits->defrag = lgl->stats->wchs.pushed + lgl->opts->defragint.val;
  lglrep(lgl, 2, 'F');
  lglstop(lgl);
}

/*------------------------------------------------------------------------*/
// Search loop and solving entry points.

int64_t lglwork(LGL* lgl) {
  // Work measure for termination polling and unit syncing.
  const Stats* s = lgl->stats;
  return s->props.search + s->props.simp + s->props.lkhd + s->trd.steps + s->unhd.steps +
         s->elm.steps;
}

// The callback is asked only once work passed limits->term; a non-zero answer is sticky.
int lglterminate(LGL* lgl) {
  Cbs* cbs = lgl->cbs;
  if (!cbs || !cbs->term.fun) return 0;
  if (cbs->term.done) return cbs->term.done;
  int64_t work = lglwork(lgl);
  if (work < lgl->limits->term) return 0;
  int res = cbs->term.fun(cbs->term.state);
  if (res) {
    cbs->term.done = res;
    return res;
  }
  lgl->limits->term = work + lgl->opts->termint.val;
  return 0;
}

// Without inprocessing only the first round is due; with it, a round is due once conflicts reach
// simpconfs.
int lglsimplimhit(LGL* lgl) {
  if (!lgl->opts->inprocessing.val) return !lgl->simprounds;
  Stats* s = lgl->stats;
  if (s->confs < lgl->limits->simpconfs) return 0;
  s->simp.clim++;
  lglprt(lgl, 1, "[simplification-%d] limit hit at %lld conflicts", lgl->simprounds + 1,
         (long long)s->confs);
  if (lgl->limits->simppen > 0)
    lglprt(lgl, 1, "[simplification-%d] simplification penalty of %d", lgl->simprounds + 1,
           lgl->limits->simppen);
  else
    lglprt(lgl, 1, "[simplification-%d] no simplification penalty", lgl->simprounds + 1);
  return 1;
}

// Above 100 percent the increment stays; otherwise cintinc divided by percent/2 + 1 is added, so
// 10 % adds cintinc/6 and below 2 % the full cintinc. The irredundant limit is addedlits grown by
// irrlim per cent, rounded up, at least one more: 1000 and irrlim 10 give 1100.
void lglupdprepint(LGL* lgl, int percent) {
  Limits* lim = lgl->limits;
  const int round = lgl->simprounds;
  if (percent > 100) {
    lglprt(lgl, 1, "[simplification-%d] no increase of limit increments", round);
  } else {
    int a = percent / 2 + 1;
    if (percent < 2)
      lglprt(lgl, 1, "[simplification-%d] no reduction of limit increments", round);
    else
      lglprt(lgl, 1, "[simplification-%d] limit increments divided by %d", round, a);
    if (lgl->opts->simplify.val) {
      int64_t inc = lgl->opts->cintinc.val / a;
      lim->cinc += inc;
      lglprt(lgl, 1, "[simplification-%d] arithmetic increase of conflict limit interval by %lld",
             round, (long long)inc);
    } else {
      lglprt(lgl, 1, "[simplification-%d] limit does not change", round);
    }
  }
  lim->simpconfs = lgl->stats->confs + lim->cinc;
  int64_t c = lgl->addedlits;
  lim->irr = std::max((c * (lgl->opts->irrlim.val + 100) + 99) / 100, c + 1);
  lglprt(lgl, 2, "[irrlim] %lld", (long long)lim->irr);
  lglprt(lgl, 1, "[simplification-%d] new irredundant limit %lld", round, (long long)lim->irr);
  lglprt(lgl, 1, "[simplification-%d] new conflict limit %lld", round,
         (long long)lim->simpconfs);
  lim->prgss = lgl->stats->prgss;
  if (lim->simppen > 0) {
    lim->simppen--;
    lglprt(lgl, 1, "[simplification-%d] simplification penalty reduced to %d", round,
           lim->simppen);
  }
}

// The inprocessing round; no pass is run yet, so the formula stays as it is.
// Returns 0 exactly when the formula is inconsistent.
int lglisimp(LGL* lgl) { return !lgl->mt; }

namespace {

bool lglfailedatalevel(LGL* lgl) { return lgl->failed && lgl->level == lgl->alevel; }

// One inprocessing round with its removal message; the percentage of removed
// variables is returned through 'percent'.
int lglsimpround(LGL* lgl, int* percent) {
  // The percentage rounds down and is 0 when nothing was removed.
  int before = lglnvars(lgl);
  lgl->simprounds++;
  lgl->stats->simp.count++;
  lglstart(lgl, &lgl->times->inprocessing);
  int res = lglisimp(lgl);
  lglstop(lgl);
  int removed = before - lglnvars(lgl);
  *percent = before && removed > 0 ? (int)((int64_t)removed * 100 / before) : 0;
  lglprt(lgl, 1, "[simplification-%d] removed %d variables %d%%", lgl->simprounds, removed,
         *percent);
  return res;
}

// Level-0 propagation of the driver; a conflict makes the formula inconsistent.
int lglinitprop(LGL* lgl) {
  // 20 when inconsistent or failed at the assumption level, otherwise 0.
  if (lgl->mt || lglfailedatalevel(lgl)) return 20;
  if (!lglbcp(lgl)) {
    lglana(lgl);
    if (lgl->conf.lit && !lgl->mt) lgl->mt = 1;
    if (lgl->conf.lit || lgl->mt) return 20;
  }
  if (lglfailedatalevel(lgl)) return 20;
  return 0;
}

// Enables the queue (the first time with the decision-order bias) and runs
// the search loop.
int lglsearch(LGL* lgl, Lim* lim) {
  // The cut-width bias is computed only when no conflict happened yet.
  if (!lgl->queueenabled) {
    if (!lgl->stats->confs) lglcutwidth(lgl);
    lglqschedall(lgl);
  }
  lglrep(lgl, 1, 's');
  lgl->searching = 1;
  lglstart(lgl, &lgl->times->search);
  int res = lgloop(lgl, lim);
  lglstop(lgl);
  lgl->searching = 0;
  return res;
}

// Warns about "LGL..." environment entries that name no option.
void lglcheckenv(LGL* lgl) {
  // Besides option names, LGLAPITRACE is accepted.
  for (char** p = environ; *p; p++) {
    const char* entry = *p;
    if (strncmp(entry, "LGL", 3)) continue;
    std::string name;
    for (const char* c = entry + 3; *c && *c != '='; c++) name += (char)tolower((unsigned char)*c);
    if (name == "apitrace" || lglfindopt(lgl, name.c_str())) continue;
    lglwrn(lgl, "invalid 'LGL...' environment '%s'", entry);
  }
}

// Set-up at the first search of the instance.
void lglsetup(LGL* lgl) {
  // Once per instance: defrag and reduce limits, flip and negative-phase periods, the first
  // restart limit, the generators from seed and the first random decision point.
  Limits* lim = lgl->limits;
  const Opts* o = lgl->opts;
  lim->defrag = lgl->stats->wchs.pushed + o->defragint.val;
  lim->redl = o->redlinit.val;
  lglboundredl(lgl);
  lim->redlout = (int)std::min<int64_t>(2 * (int64_t)lim->redl, INT_MAX);
  lim->prgss = lim->passes[0] = lim->passes[1] = lim->term = -1;
  lim->fliplim = o->flipint.val;
  lgl->phaseneg = o->phaseneginit.val;
  lglincrestartl(lgl, 0);
  unsigned seed = (unsigned)o->seed.val;
  // Both seeds are products of odd factors, so neither generator starts at zero.
  lgl->rngz = (unsigned)(-2 * seed - 1) * 1000632769u;
  lgl->rngw = (2 * seed + 1) * 2019164533u;
  unsigned interval = (unsigned)o->randecint.val;
  lim->randecs = interval / 2 + lglrand(lgl) % interval;
  lglcheckenv(lgl);
}

}  // namespace

// One solving call: earlier results reset, level-0 propagation, an optional first simplification,
// search, then rounds forced simplification and search rounds. Returns 10, 20 or 0, sets the
// state, and builds the model when satisfiable.
int lglisat(LGL* lgl, Lim* lim, int rounds) {
  // The set-up belongs to the first search, also when a look-ahead ran before.
  if (!lgl->setup) {
    lglsetup(lgl);
    lgl->setup = 1;
  }
  if (lgl->state != RESET && lgl->state > USED) lglreset(lgl);
  lgl->state = SEARCHING;
  if (lgl->szvars != lgl->nvars && lgl->nvars) lglrszvars(lgl, lgl->nvars);
  lglshrstk(lgl, &lgl->irr, lglcntstk(&lgl->irr));
  lglrep(lgl, 1, '*');
  lgl->limits->simppen = lgl->opts->simpen.val;
  lglstart(lgl, &lgl->times->preprocessing);
  int res = lglinitprop(lgl);
  if (!res && !lglterminate(lgl) && lgl->opts->simplify.val && !lgl->simprounds &&
      lglsimplimhit(lgl)) {
    int percent;
    if (!lglsimpround(lgl, &percent)) res = 20;
    lglupdprepint(lgl, percent);
    if (!res && lglfailedatalevel(lgl)) res = 20;
  }
  lglstop(lgl);
  if (!res) res = lglsearch(lgl, lim);
  for (int round = 0; !res && round < rounds; round++) {
    lglprt(lgl, 1, "next forced simplification iteration %d", round);
    lgl->limits->simppen = lgl->opts->simpen.val;
    if ((res = lglinitprop(lgl))) break;
    if (!lglterminate(lgl)) {
      int percent;
      if (!lglsimpround(lgl, &percent)) res = 20;
      lglupdprepint(lgl, 101);
      if (res || lglfailedatalevel(lgl)) {
        res = 20;
        break;
      }
    }
    res = lglsearch(lgl, lim);
  }
  const int compact = lgl->opts->compact.val;
  // compact 2 always compacts, 1 only without a satisfiable result.
  if (compact == 2 || (compact == 1 && res != 10)) lglcompact(lgl);
  if (res == 10) {
    lgl->state = SATISFIED;
    lglrep(lgl, 1, '1');
  } else if (res == 20) {
    lgl->state = UNSATISFIED;
    lglrep(lgl, 1, '0');
  } else {
    lgl->state = UNKNOWN;
    lglrep(lgl, 1, '?');
  }
  if (lgl->opts->verbose.val >= 1 && lgl->stats->reported) {
    if (!(lgl->stats->reported % 23))
      lglprt(lgl, 1, "%s", "");
    else if (lgl->tid <= 0)
      lglrephead(lgl);
  }
  if (res == 10) lglextend(lgl);
  return res;
}

// Each iteration: propagate and analyse; stop on a failed assumption; inprocessing, termination,
// unit import, reduction and defrag when due; the call's limits; restart or decide. Returns 20,
// 10, or 0 when stopped.
int lgloop(LGL* lgl, Lim* lim) {
  Stats* s = lgl->stats;
  for (;;) {
    if (!lglbcpsearch(lgl)) {
      // lglana returns at once while failed is set, so it is cleared before analysing the
      // conflict.
      lgl->failed = 0;
      if (!lglana(lgl)) return 20;
      continue;
    }
    // A falsified assumption above level 0 makes the call unsatisfiable under the assumptions.
    if (lgl->failed && lgl->level) {
      lglana(lgl);
      return 20;
    }
    if (lgl->opts->simplify.val && lglsimplimhit(lgl)) {
      int percent;
      int ok = lglsimpround(lgl, &percent);
      lglupdprepint(lgl, percent);
      if (!ok) return 20;
    }
    if (lgl->cbs && lgl->cbs->term.fun) {
      if (lgl->cbs->term.done) return 0;
      if (lglterminate(lgl)) return 0;
    }
    if (!lglsyncunits(lgl)) return 20;
    if (lglfailedatalevel(lgl)) return 20;
    if (lgl->opts->reduce.val && s->red.lrg - lgl->locked >= lgl->limits->redl) lglreduce(lgl);
    // Due by pushes and when free blocks, in per cent of variables rounded up, reach defragfree.
    if (s->wchs.pushed >= lgl->limits->defrag && lgl->nvars > 0 && lgl->queueenabled &&
        ((int64_t)lgl->wchs->free * 100 + 99) / lgl->nvars >= lgl->opts->defragfree.val)
      lgldefrag(lgl);
    if (lim) {
      if (lim->decs >= 0 && s->decs.decisions >= lim->decs) {
        lglprt(lgl, 1, "[limits] decision limit %lld hit at %lld decisions", (long long)lim->decs,
               (long long)s->decs.decisions);
        return 0;
      }
      if (lim->confs >= 0 && s->confs >= lim->confs) {
        lglprt(lgl, 1, "[limits] conflict limit %lld hit at %lld conflicts", (long long)lim->confs,
               (long long)s->confs);
        return 0;
      }
    }
    if (lglrestartdue(lgl)) {
      lglrestart(lgl);
      continue;
    }
    if (lgldecide(lgl)) return 10;
  }
}

namespace {

constexpr int64_t LLMAX = INT64_MAX;

// Conflict limit of a call from option 'clim' (-1 = none).
int64_t lglclimit(LGL* lgl) {
  // Saturates at INT64_MAX.
  int64_t clim = lgl->opts->clim.val, confs = lgl->stats->confs;
  if (clim < 0) {
    lglprt(lgl, 1, "[limits] no conflict limit");
    return -1;
  }
  int64_t res = confs > LLMAX - clim ? LLMAX : confs + clim;
  lglprt(lgl, 1, "[limits] conflict limit %lld after %lld conflicts", (long long)res,
         (long long)confs);
  return res;
}

}  // namespace

// The conflict limit is clim conflicts from now; simplification waits simpdelay conflicts unless
// its limit is already later.
int lglsat(LGL* lgl) {
  REQINIT();
  TRAPI("sat");
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lgl->stats->calls.sat++;
  lglstart(lgl, &lgl->times->all);
  Lim lim = {lglclimit(lgl), -1};
  int64_t delay = lgl->opts->simpdelay.val;
  if (delay <= 0) {
    lglprt(lgl, 1, "[limits] simplification not delayed since 'simpdelay == 0'");
  } else {
    int64_t d = lgl->stats->confs + delay;
    if (lgl->limits->simpconfs < d) {
      lgl->limits->simpconfs = d;
      lglprt(lgl, 1, "[limits] simplification delayed by %lld to %lld conflicts",
             (long long)delay, (long long)d);
    } else {
      lglprt(lgl, 1, "[limits] simplification conflict limit already exceeds delay");
    }
  }
  int res = lglisat(lgl, &lim, 0);
  lglstop(lgl);
  TRAPI("return %d", res);
  return res;
}

// A conflict limit of 0 and a decision limit at the current count stop each search at its first
// limit check, before any decision, so only propagation and simplification run.
int lglsimp(LGL* lgl, int rounds) {
  REQINIT();
  TRAPI("simp %d", rounds);
  ABORTIF(rounds < 0, "negative number of simplification iterations");
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lgl->stats->calls.simp++;
  lglstart(lgl, &lgl->times->all);
  Lim lim = {0, lgl->stats->decs.decisions};
  int res = lglisat(lgl, &lim, rounds);
  lglstop(lgl);
  TRAPI("return %d", res);
  return res;
}

/*------------------------------------------------------------------------*/
// Initial phases, look-ahead, multiple targets and decision-order bias.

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

namespace {

// Formats a software float as mantissa fraction and binary exponent.
std::string lglfltstr(Flt a) {
  // Prints m / 2^32 in [1, 2) and the binary exponent; 1/4 appears as "1.000000d-02".
  if (a == FLTMIN) return "0";
  if (a == FLTMAX) return "inf";
  char buf[100];
  double m = (double)lglmntflt(a) / (double)MNTBIT;
  double e = (double)(lglexpflt(a) + FLTPRC);
  snprintf(buf, sizeof buf, "%.6fd%+03.0f", m, e);
  return buf;
}

// Scores per literal, two per variable.
inline Flt* lgljwhscore(LGL* lgl, int lit) { return lgl->jwh + lglulit(lit); }

void lgljwhinc(LGL* lgl, int lit, Flt w) {
  Flt* s = lgljwhscore(lgl, lit);
  *s = lgladdflt(*s, w);
}

bool lglfreevar(LGL* lgl, int idx) {
  return lgl->avars[idx].type == FREEVAR && !lgl->vals[idx];
}

// Calls fun(lit, other...) once per irredundant binary and ternary clause
// (from the literal of smallest variable index) and per large clause.
template <typename Bin, typename Trn, typename Lrg>
void lglforirr(LGL* lgl, Bin bin, Trn trn, Lrg lrg) {
  // Binary and ternary clauses are reported once, from the smallest variable index; redundant
  // watches are skipped.
  for (int idx = 2; idx < lgl->nvars; idx++)
    lglforvarwchs(lgl, idx, [&](int lit, const int* w) {
      int tag = w[0] & MASKCS;
      if (w[0] & REDCS) return;
      if (tag == BINCS && idx < lglabs(w[0] >> 4)) bin(lit, w[0] >> 4);
      if (tag == TRNCS && idx < lglabs(w[0] >> 4) && idx < lglabs(w[1])) trn(lit, w[0] >> 4, w[1]);
    });
  for (const int* p = lgl->irr.start; p < lgl->irr.top; p++) {
    if (*p == REMOVED || !*p) continue;
    const int* c = p;
    while (*p) p++;
    lrg(c);
  }
}

}  // namespace

// Binaries add 2^-2 to both literals unless satisfied; a ternary adds 2^-u to all three, u its
// unassigned count; a large clause adds 2^-u to its unassigned literals only.
void lgljwh(LGL* lgl) {
  for (int i = 0; i < 2 * lgl->nvars; i++) lgl->jwh[i] = FLTMIN;
  lglforirr(
      lgl,
      [&](int a, int b) {
        if (lglval(lgl, a) > 0 || lglval(lgl, b) > 0) return;
        Flt w = lglflt(-2, 1);
        lgljwhinc(lgl, a, w);
        lgljwhinc(lgl, b, w);
      },
      [&](int a, int b, int c) {
        if (lglval(lgl, a) > 0 || lglval(lgl, b) > 0 || lglval(lgl, c) > 0) return;
        int u = !lglval(lgl, a) + !lglval(lgl, b) + !lglval(lgl, c);
        Flt w = lglflt(-u, 1);
        lgljwhinc(lgl, a, w);
        lgljwhinc(lgl, b, w);
        lgljwhinc(lgl, c, w);
      },
      [&](const int* c) {
        int u = 0;
        for (const int* p = c; *p; p++) {
          int val = lglval(lgl, *p);
          if (val > 0) return;
          if (!val) u++;
        }
        Flt w = lglflt(-u, 1);
        for (const int* p = c; *p; p++)
          if (!lglval(lgl, *p)) lgljwhinc(lgl, *p, w);
      });
}

// A saved phase wins; otherwise the sign with the larger score, ties negative, is stored as bias
// and changes are counted.
int lglsetjwhbias(LGL* lgl, int idx) {
  AVar* av = lgl->avars + idx;
  if (av->phase) return av->phase;
  int res = *lgljwhscore(lgl, idx) > *lgljwhscore(lgl, -idx) ? 1 : -1;
  if (res != av->bias) {
    av->bias = res;
    Stats* s = lgl->stats;
    s->phases.set++;
    if (res > 0)
      s->phases.pos++;
    else
      s->phases.neg++;
  }
  return res;
}

// A pending flush clears saved phases of free variables. Without a phase option, scores are
// computed only when some free variable has no saved phase, and every variable then gets its bias.
void lglphase(LGL* lgl) {
  lglstart(lgl, &lgl->times->phase);
  if (lgl->flushphases) {
    int reset = 0;
    for (int idx = 2; idx < lgl->nvars; idx++) {
      AVar* av = lgl->avars + idx;
      if (av->type != FREEVAR || !av->phase) continue;
      av->phase = 0;
      reset++;
    }
    lglprt(lgl, 1, "[flushphases] %d saved phases reset", reset);
    lgl->flushphases = 0;
    if (!reset) lgl->allphases = 1;
  }
  if (!lgl->opts->phase.val) {
    int idx;
    for (idx = 2; idx < lgl->nvars; idx++)
      if (lgl->avars[idx].type == FREEVAR && !lgl->avars[idx].phase) break;
    if (idx >= lgl->nvars) {
      lgl->allphases = 1;
    } else {
      lgl->allphases = 0;
      Stats* s = lgl->stats;
      s->phases.computed++;
      lgljwh(lgl);
      int64_t pos = s->phases.pos, neg = s->phases.neg;
      for (idx = 2; idx < lgl->nvars; idx++) lglsetjwhbias(lgl, idx);
      pos = s->phases.pos - pos;
      neg = s->phases.neg - neg;
      double all = (double)(pos + neg);
      lglprt(lgl, 1, "[phase-%lld] phase bias: %lld positive %.0f%%, %lld negative %.0f%%",
             (long long)s->phases.computed, (long long)pos, all ? 100.0 * pos / all : 0.0,
             (long long)neg, all ? 100.0 * neg / all : 0.0);
    }
  }
  lglstop(lgl);
}

// Picks the free, non-blocking variable maximizing p·n + p + n over its literal scores, with the
// sign of the larger score; an infinite score wins. Returns the internal literal, or 0, and clears
// its melted flag.
int lgljwhlook(LGL* lgl) {
  lgljwh(lgl);
  if (lgl->nvars < 3) return 0;
  int best = 0;
  Flt bestscore = FLTMIN;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    if (!lglfreevar(lgl, idx) || lgl->ext[lgl->i2e[idx]].blocking) continue;
    Flt p = *lgljwhscore(lgl, idx), n = *lgljwhscore(lgl, -idx), score;
    int cand;
    if (p != FLTMAX && n == FLTMAX) {
      score = FLTMAX;
      cand = -idx;
    } else {
      score = p == FLTMAX ? FLTMAX : lgladdflt(lgladdflt(lglmulflt(p, n), p), n);
      cand = n < p ? idx : -idx;
    }
    if (!best || score > bestscore) best = cand, bestscore = score;
  }
  if (!best) return 0;
  lglprt(lgl, 1, "[jwhlook] best look-ahead %d score %s", best, lglfltstr(bestscore).c_str());
  lgl->ext[lgl->i2e[lglabs(best)]].melted = 0;
  return best;
}

namespace {

// Look-ahead by literal occurrences in irredundant clauses.
int lgllislook(LGL* lgl) {
  // Counts unassigned literal occurrences in unsatisfied irredundant clauses; score p(n + 1) + n,
  // so p 3 and n 2 give 11 with literal idx.
  std::vector<int64_t> occs((size_t)2 * lgl->nvars, 0);
  auto count = [&](int lit) {
    if (!lglval(lgl, lit)) occs[(size_t)lglulit(lit)]++;
  };
  auto sat = [&](std::initializer_list<int> lits) {
    for (int lit : lits)
      if (lglval(lgl, lit) > 0) return true;
    return false;
  };
  lglforirr(
      lgl,
      [&](int a, int b) {
        if (!sat({a, b})) count(a), count(b);
      },
      [&](int a, int b, int c) {
        if (!sat({a, b, c})) count(a), count(b), count(c);
      },
      [&](const int* c) {
        for (const int* p = c; *p; p++)
          if (lglval(lgl, *p) > 0) return;
        for (const int* p = c; *p; p++) count(*p);
      });
  int best = 0;
  int64_t bestscore = 0;
  for (int idx = 2; idx < lgl->nvars; idx++) {
    if (!lglfreevar(lgl, idx) || lgl->ext[lgl->i2e[idx]].blocking) continue;
    int64_t p = occs[(size_t)lglulit(idx)], n = occs[(size_t)lglulit(-idx)];
    int64_t score = p * (n + 1) + n;
    if (!best || score > bestscore) best = p > n ? idx : -idx, bestscore = score;
  }
  if (!best) return 0;
  lglprt(lgl, 1, "[lislook] best look-ahead %ld score %d", (long)best, (int)bestscore);
  lgl->ext[lgl->i2e[lglabs(best)]].melted = 0;
  return best;
}

}  // namespace

// After level-0 propagation picks a literal by scores (lkhd set) or by occurrences and returns it
// external, 0 when none or inconsistent. Refused with assumptions in a state lglresetifdone would
// not reset; the state becomes LOOKED.
int lglookahead(LGL* lgl) {
  REQINIT();
  TRAPI("lkhd");
  ABORTIF(!lglmtstk(&lgl->eassume) && (lgl->state <= USED || lgl->state == RESET),
          "imcompatible with 'lglassume'");
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lglstart(lgl, &lgl->times->all);
  lglstart(lgl, &lgl->times->lookahead);
  lglresetifdone(lgl);
  lgl->lkhdmode = 1;
  if (lgl->level > 0) lglbacktrack(lgl, 0);
  int res = 0;
  if (!lgl->mt && !lglbcp(lgl)) lgl->mt = 1;
  if (!lgl->mt) {
    int ilit = lgl->opts->lkhd.val ? lgljwhlook(lgl) : lgllislook(lgl);
    if (ilit) res = lglsgn(ilit) * lgl->i2e[lglabs(ilit)];
  }
  lgl->lkhdmode = 0;
  lgl->state = LOOKED;
  lglstop(lgl);
  lglstop(lgl);
  TRAPI("return %d", res);
  return res;
}

// With bias 2, the width at index i counts irredundant clause edges from a variable ≤ i to one
// beyond. Bias becomes -1 when the minimum widths of the middle half and middle 80 % both lie in
// the lower half, 1 when both lie in the upper; else it stays. Other values are copied into bias.
// Returns the average width.
int lglcutwidth(LGL* lgl) {
  const int n = lgl->nvars;
  if (n < 3) return 0;
  lglstart(lgl, &lgl->times->cutwidth);
  const int bias = lgl->opts->bias.val, old = lgl->bias;
  int64_t res = 0;
  if (bias != 2) {
    lgl->bias = bias;
  } else {
    std::vector<int> pending((size_t)n, 0);
    std::vector<int> seen;
    int64_t running = 0, sum = 0;
    int max = 0, min4 = INT_MAX, min10 = INT_MAX, pos4 = 0, pos10 = 0;
    // For n = 102 the middle half is 27..77, the 80 % range 12..92 and m = 52.
    const int lo4 = (n + 1) / 4 + 2, hi4 = (3 * n - 3) / 4 + 2;
    const int lo10 = (n + 7) / 10 + 2, hi10 = (9 * n - 9) / 10 + 2;
    // An edge to a higher index j raises the running width and is subtracted when i reaches j.
    auto cross = [&](int i, int lit) {
      int j = lglabs(lit);
      if (j <= i) return;
      running++;
      pending[(size_t)j]++;
    };
    for (int i = 2; i < n; i++) {
      lglforvarwchs(lgl, i, [&](int lit, const int* w) {
        int tag = w[0] & MASKCS;
        if (w[0] & REDCS) return;
        if (tag == BINCS) {
          cross(i, w[0] >> 4);
        } else if (tag == TRNCS) {
          cross(i, w[0] >> 4);
          cross(i, w[1]);
        } else if (tag == LRGCS) {
          for (const int* p = lglidx2lits(lgl, 0, w[1]); *p; p++)
            if (*p != lit) cross(i, *p);
        }
      });
      running -= pending[(size_t)i];
      int width = (int)std::min<int64_t>(running, INT_MAX);
      if (width > max) max = width;
      sum += width;
      if (i >= lo4 && i <= hi4 && width < min4) min4 = width, pos4 = i;
      if (i >= lo10 && i <= hi10 && width < min10) min10 = width, pos10 = i;
    }
    res = sum / n;
    if (min4 == INT_MAX) min4 = 0;
    if (min10 == INT_MAX) min10 = 0;
    lglprt(lgl, 1, "[cut-width] %d, max %d, min4 %d at %.0f%%, min10 %d at %.0f%%", (int)res, max,
           min4, 100.0 * pos4 / n, min10, 100.0 * pos10 / n);
    const int m = (n + 2) / 2;
    if (pos4 < m && pos10 < m)
      lgl->bias = -1;
    else if (pos4 > m && pos10 > m)
      lgl->bias = 1;
  }
  lglprt(lgl, 1, "[decision-order] bias %d, old %d", lgl->bias, old);
  lglstop(lgl);
  return (int)res;
}

// Reports each target of the zero-terminated list once: -1 when fixed false, 1 when true in the
// last model. Between rounds the next unsettled, unfixed target after the previous pick is assumed
// and solved under a conflict limit growing by mocint. Stops when all are settled (result 1), the
// callback returns 0, the clim budget is spent, no target is left to try, or the formula is
// inconsistent.
int lglmosat(LGL* lgl, void* state, int (*report)(void*, int, int), int* targets) {
  REQINIT();
  TRAPI("mosat");
  ABORTIF(!lglmtstk(&lgl->eclause), "clause terminating zero missing");
  lglstart(lgl, &lgl->times->all);
  Stats* s = lgl->stats;
  s->calls.mosat++;
  const long long call = s->calls.mosat;
  int n = 0;
  while (targets[n]) n++;
  std::vector<char> settled((size_t)n, 0);
  const int64_t clim = lgl->opts->clim.val;
  const int64_t overall = clim < 0 ? -1 : s->confs + clim;
  int64_t interval = lgl->opts->mocint.val;
  lglprt(lgl, 1, "[mosat-%lld] given %d targets", call, n);
  int res = 0, remain = n, stopped = 0, lastsat = 0, pick = n ? n - 1 : 0;
  if (lgl->mt) {
    res = !n;
  } else {
    for (int round = 1;; round++) {
      for (int i = 0; i < n && !stopped; i++) {
        if (settled[(size_t)i]) continue;
        int t = targets[i], value = 0;
        if (lglfixed(lgl, t) < 0)
          value = -1;
        else if (lastsat && lgl->state == EXTENDED && lglderefelit(lgl, t) > 0)
          value = 1;
        if (!value) continue;
        settled[(size_t)i] = 1;
        remain--;
        if (!report(state, t, value)) stopped = 1;
      }
      lglprt(lgl, 1, "[mosat-%lld-%d] %d targets remain out of %d (%.0f%%)", call, round, remain,
             n, n ? 100.0 * remain / n : 0.0);
      if (!remain) {
        res = 1;
        break;
      }
      // Nothing more can be reported once the caller asked to stop.
      if (stopped) break;
      if (overall >= 0 && s->confs > overall) break;
      int next = -1;
      for (int k = 1; k <= n && next < 0; k++) {
        int i = (pick + k) % n;
        if (!settled[(size_t)i] && !lglfixed(lgl, targets[i])) next = i;
      }
      // Every unsettled target is fixed true without a model to report it.
      if (next < 0) break;
      pick = next;
      lgleassume(lgl, targets[pick]);
      // Each solve gets the current interval, or clim when smaller; the limit saturates.
      int64_t add = clim >= 0 && clim < interval ? clim : interval;
      Lim lim = {s->confs > INT64_MAX - add ? INT64_MAX : s->confs + add, -1};
      lglprt(lgl, 1, "[limits] conflict limit %lld after %lld conflicts", (long long)lim.confs,
             (long long)s->confs);
      lastsat = lglisat(lgl, &lim, 0) == 10;
      interval += lgl->opts->mocint.val;
      if (lgl->mt) break;
    }
  }
  lglprt(lgl, 1, "[mosat-%lld] solved %d targets out of %d, %d remain", call, n - remain, n,
         remain);
  lglstop(lgl);
  TRAPI("return %d", res);
  return res;
}

}  // namespace LingelingALA

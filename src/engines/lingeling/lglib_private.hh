#pragma once
// Helpers and checking macros shared by the source files of the Lingeling
// engine; the tests use lglib_internal.hh only.
#include "engines/lingeling/lglib_internal.hh"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace LingelingALA {

// A stack of ints that lives for one call: allocated through the memory
// manager like every stack of the instance, and released on every way out.
class ScopedStk : public Stk {
 public:
  explicit ScopedStk(LGL* lgl) : Stk{nullptr, nullptr, nullptr}, lgl_(lgl) {}
  ~ScopedStk() { lglrelstk(lgl_, this); }
  ScopedStk(const ScopedStk&) = delete;
  ScopedStk& operator=(const ScopedStk&) = delete;

 private:
  LGL* lgl_;
};

// A growable array of plain records that lives for one call: allocated
// through the memory manager (capacity doubling, new room zeroed) and
// released on every way out.
template <typename T>
class ScopedArr {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "plain records only");

 public:
  explicit ScopedArr(LGL* lgl) : lgl_(lgl) {}
  ScopedArr(LGL* lgl, size_t n) : lgl_(lgl) { resize(n); }  // n zeroed records
  ~ScopedArr() { lgldel(lgl_, start_, size_ * sizeof(T)); }
  ScopedArr(const ScopedArr&) = delete;
  ScopedArr& operator=(const ScopedArr&) = delete;

  size_t count() const { return count_; }
  bool empty() const { return !count_; }
  T* data() { return start_; }
  const T* data() const { return start_; }
  T* begin() { return start_; }
  T* end() { return start_ + count_; }
  const T* begin() const { return start_; }
  const T* end() const { return start_ + count_; }
  T& operator[](size_t i) { return start_[i]; }
  const T& operator[](size_t i) const { return start_[i]; }
  T& back() { return start_[count_ - 1]; }
  void pop() { count_--; }
  void clear() { count_ = 0; }
  void push(const T& elem) {
    const T copy = elem;  // elem may live in this array
    if (count_ == size_) reserve(size_ ? 2 * size_ : 1);
    start_[count_++] = copy;
  }
  // Exactly n records; those added are zero.
  void resize(size_t n) {
    if (n > size_) reserve(n);
    if (n > count_) memset((void*)(start_ + count_), 0, (n - count_) * sizeof(T));
    count_ = n;
  }
  void assign(const T* from, const T* to) {
    clear();
    resize((size_t)(to - from));
    if (count_) memcpy((void*)start_, (const void*)from, count_ * sizeof(T));
  }

 private:
  void reserve(size_t n) {
    start_ = (T*)lglrsz(lgl_, start_, size_ * sizeof(T), n * sizeof(T));
    size_ = n;
  }

  LGL* lgl_;
  T* start_ = nullptr;
  size_t count_ = 0, size_ = 0;
};

// Reports a misuse of the interface by 'fun' and aborts (see lglabort).
[[noreturn]] __attribute__((format(printf, 3, 4))) void lglapierr(LGL* lgl, const char* fun,
                                                                  const char* fmt, ...);

// The coverage trap: reports a situation treated as unreachable and aborts.
[[noreturn]] void lglcover(LGL* lgl, const char* fun, int line, const char* cond);

// Checking clone: the usage error of 'fun' when the clone's result of a
// query differs from the instance's (without and with the argument).
void lglchkcloneres(LGL* lgl, const char* fun, int cloneres, int res);
void lglchkcloneres(LGL* lgl, const char* fun, int arg, int cloneres, int res);

// Options: the record an option name or letter selects, or null.
Opt* lglfindopt(LGL* lgl, const char* name);

// Software floats: a score as mantissa fraction and binary exponent.
std::string lglfltstr(Flt a);

// By how many words an int block moved.
inline int64_t lglptrdelta(const int* now, const int* before) {
  return ((intptr_t)now - (intptr_t)before) / (intptr_t)sizeof(int);
}

// Watch entries: words per entry, and a walk over both literals of a variable.
inline int lglwchsize(int wch) {
  int tag = wch & MASKCS;
  return tag == TRNCS || tag == LRGCS ? 2 : 1;
}

// Calls fun(lit, entry) for every watch entry of both literals of a variable.
template <typename Fun>
void lglforvarwchs(LGL* lgl, int idx, Fun fun) {
  for (int sign = -1; sign <= 1; sign += 2) {
    int lit = sign * idx;
    HTS* hts = lglhts(lgl, lit);
    const int* w = lglhts2wchs(lgl, hts);
    for (int i = 0; i < hts->count; i += lglwchsize(w[i])) fun(lit, w + i);
  }
}

// Assigns lit with a unit reason unless it has a value; returns 0.
int lglunit(LGL* lgl, int lit);

// The assumed bit of a literal (bit 16 positive, bit 17 negative).
inline bool lglisassumed(LGL* lgl, int lit) {
  return (lglavar(lgl, lit)->assumed >> (lit < 0 ? 1 : 0)) & 1;
}

// The false literals of the antecedent clause of a reason (or conflict)
// besides the literal it implied, or all of them for a large clause.
template <typename Fun>
void lglforantecedent(LGL* lgl, int r0, int r1, Fun fun) {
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

// A zeroed instance record with its memory manager, option table and
// statistics, allocated through the given callbacks (all null: malloc).
LGL* lglnewlgl(void* state, lglalloc alloc, lglrealloc resize, lgldealloc dealloc);

// Adds an external assumption without the interface checks.
void lgleassume(LGL* lgl, int elit);

// The end of the equivalence chain of an external literal; every record on
// the way is pointed directly at it.
int lglerepr(LGL* lgl, int elit);

// After a finished call (result, failed assumptions or look-ahead), drops its
// assumptions and model values (lglreset).
void lglresetifdone(LGL* lgl);

// One inprocessing round with its removal message; the percentage of removed
// variables is returned through 'percent'. Returns 0 when inconsistent.
int lglsimpround(LGL* lgl, int* percent);

}  // namespace LingelingALA

#define REQINIT()                                                          \
  do {                                                                     \
    if (!lgl) lglapierr(nullptr, __func__, "uninitialized manager");      \
  } while (0)

#define ABORTIF(cond, ...)                                 \
  do {                                                     \
    if (cond) lglapierr(lgl, __func__, __VA_ARGS__);       \
  } while (0)

#define REQUIRE(mask, text) ABORTIF(!(lgl->state & (mask)), "!(%s)", text)

#define TRAPI(...)                                  \
  do {                                              \
    if (lgl->apitrace || lgl->apitracegz) lgltrapi(lgl, __VA_ARGS__); \
  } while (0)

#pragma once
// Helpers and checking macros shared by the source files of the Lingeling
// engine; the tests use lglib_internal.hh only.
#include "engines/lingeling/lglib_internal.hh"

#include <cstdint>
#include <string>

namespace LingelingALA {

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

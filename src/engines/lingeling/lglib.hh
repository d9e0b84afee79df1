#pragma once
// Public interface of the Lingeling CDCL engine (namespace LingelingALA).
//
// All state lives in one instance reached through an opaque handle; every
// function takes the instance first. Misuse of the interface is reported on
// standard error and ends the process (abort, or exit status 1 with the option
// "exitonabort").
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace LingelingALA {

struct LGL;

// User memory manager: the first argument is the user's memory state; every
// block is freed and resized with the exact size it was allocated with.
using lglalloc = void* (*)(void* mem, size_t bytes);
using lglrealloc = void* (*)(void* mem, void* ptr, size_t oldbytes, size_t newbytes);
using lgldealloc = void (*)(void* mem, void* ptr, size_t bytes);

// Creation and release.
LGL* lglinit();
LGL* lglminit(void* mem, lglalloc alloc, lglrealloc resize, lgldealloc dealloc);
void lglrelease(LGL* lgl);
int lglnvars(LGL* lgl);

// Options.
void lglsetopt(LGL* lgl, const char* name, int value);
int lglgetopt(LGL* lgl, const char* name);
int lglgetoptminmax(LGL* lgl, const char* name, int* min, int* max);
int lglhasopt(LGL* lgl, const char* name);
void* lglfirstopt(LGL* lgl);
void* lglnextopt(LGL* lgl, void* it, const char** name, int* value, int* min, int* max);
int lglreadopts(LGL* lgl, FILE* file);
void lglopts(LGL* lgl, const char* prefix, int skip);
void lglrgopts(LGL* lgl);
void lglusage(LGL* lgl);

// Output, prefix, time and memory.
void lglsetout(LGL* lgl, FILE* out);
FILE* lglgetout(LGL* lgl);
void lglsetprefix(LGL* lgl, const char* prefix);
const char* lglgetprefix(LGL* lgl);
double lglsec(LGL* lgl);
double lglprocesstime();
int64_t lglbytes(LGL* lgl);
double lglmb(LGL* lgl);
double lglmaxmb(LGL* lgl);

// Statistics.
void lglstats(LGL* lgl);
void lglsizes(LGL* lgl);
void lglprintfeatures(LGL* lgl);
int64_t lglgetprops(LGL* lgl);
int64_t lglgetconfs(LGL* lgl);
int64_t lglgetdecs(LGL* lgl);

// API trace.
void lglwtrapi(LGL* lgl, FILE* file);

// Variables (external literals are the caller's non-zero ints).
int lglmaxvar(LGL* lgl);
int lglincvar(LGL* lgl);
void lglfreeze(LGL* lgl, int elit);
void lglmelt(LGL* lgl, int elit);
void lglmeltall(LGL* lgl);
int lglfixed(LGL* lgl, int elit);
int lglrepr(LGL* lgl, int elit);
int lglitgone(LGL* lgl, int elit);
int lglitcanbemelted(LGL* lgl, int elit);

// Solving.
int lglsat(LGL* lgl);
int lglsimp(LGL* lgl, int rounds);

// Clauses, assumptions and results.
void lgladd(LGL* lgl, int elit);
void lglassume(LGL* lgl, int elit);
void lglcassume(LGL* lgl, int elit);
void lglnegass(LGL* lgl);
void lglfixate(LGL* lgl);
int lglderef(LGL* lgl, int elit);
int lglchanged(LGL* lgl);
int lglinconsistent(LGL* lgl);
int lglfailed(LGL* lgl, int elit);

// Phases, cache flushing, look-ahead and multiple targets.
void lglsetphase(LGL* lgl, int elit);
void lglresetphase(LGL* lgl, int elit);
void lglsetphases(LGL* lgl);
void lglflushcache(LGL* lgl);
int lglookahead(LGL* lgl);
int lglmosat(LGL* lgl, void* state, int (*report)(void* state, int target, int value),
             int* targets);

// Traversals of the current formula in external literals, and printing.
void lglutrav(LGL* lgl, void* state, void (*trav)(void* state, int unit));
void lgletrav(LGL* lgl, void* state, void (*trav)(void* state, int lit, int repr));
void lglctrav(LGL* lgl, void* state, void (*trav)(void* state, int lit));
void lglrtrav(LGL* lgl, void* state, void (*trav)(void* state, int lit, int act));
void lgltravall(LGL* lgl, void* state, void (*trav)(void* state, int lit));
void lglprint(LGL* lgl, FILE* file);

// Copies, the checking clone, forking and joining.
LGL* lglclone(LGL* lgl);
LGL* lglchkclone(LGL* lgl);
int lglunclone(LGL* to, LGL* from);
LGL* lglfork(LGL* lgl, int copyeqs);
LGL* lglbrutefork(LGL* lgl, int copyeqs);
int lgljoin(LGL* lgl, LGL* child);
void lglresetforked(LGL* lgl);

// Callback hooks and thread id.
void lglseterm(LGL* lgl, int (*fun)(void*), void* state);
void lglsetproduceunit(LGL* lgl, void (*fun)(void*, int), void* state);
void lglsetconsumeunits(LGL* lgl, void (*fun)(void*, int**, int**), void* state);
void lglsetconsumedunits(LGL* lgl, void (*fun)(void*, int), void* state);
void lglsetlockeq(LGL* lgl, int* (*fun)(void*), void* state);
void lglsetunlockeq(LGL* lgl, void (*fun)(void*, int, int), void* state);
void lglsetmsglock(LGL* lgl, void (*lock)(void*), void (*unlock)(void*), void* state);
void lglsetime(LGL* lgl, double (*time)());
void lglonabort(LGL* lgl, void* state, void (*fun)(void*));
void lglsetid(LGL* lgl, int tid, int tids);

}  // namespace LingelingALA

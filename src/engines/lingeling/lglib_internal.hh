#pragma once
// Internal records and helpers of the Lingeling engine, shared by the engine
// sources and the white-box tests.
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include <zlib.h>

#include "engines/lingeling/lglib.hh"

namespace LingelingALA {

// Interface states; public functions test the state against a mask.
enum State {
  UNUSED = (1 << 0),
  OPTSET = (1 << 1),
  USED = (1 << 2),
  SEARCHING = (1 << 3),
  UNKNOWN = (1 << 4),
  SATISFIED = (1 << 5),
  EXTENDED = (1 << 6),
  UNSATISFIED = (1 << 7),
  FAILED = (1 << 8),
  LOOKED = (1 << 9),
  RESET = (1 << 10),
};

constexpr int MAXVAR = 134217725;
constexpr int MAXLIDX = 134217726;
constexpr int REMOVED = INT_MAX;
constexpr int MAXGLUE = 15;
constexpr int MAXTIMERS = 10;

// Growable stack of ints: start, top (one past the last element) and end (one
// past the capacity). An empty stack has all three null.
struct Stk {
  int *start, *top, *end;
};

// One option of the option table.
struct Opt {
  char shrt;
  const char* lng;
  const char* descrp;
  int val, min, max;
};

// The option table: a leading and a trailing record that are never used
// around the options in table order.
struct Opts {
  Opt beforefirst;
#define OPT(name, letter, def, lo, hi, descr) Opt name;
#include "engines/lingeling/lgloptions.inc"
#undef OPT
  Opt afterlast;
};

constexpr int NOPTS = 140;

// The memory manager record.
struct Mem {
  void* state;
  lglalloc alloc;
  lglrealloc realloc;
  lgldealloc dealloc;
};

// Software float of the Jeroslow-Wang scores: 0 is zero, FLTMAX the largest
// value, otherwise a biased exponent in the upper and the low 32 mantissa bits
// (bit 32 implicit) in the lower half.
using Flt = int64_t;
constexpr Flt FLTMIN = 0;
constexpr Flt FLTMAX = INT64_MAX;

// Per-phase accumulated times in seconds; slot 0 ("all") is the total.
struct Times {
  double all;
  double analysis, block, bump, card, cce, cliff, cutwidth, decide, force, gc,
      cgrclsr, decomp, defrag, elim, gauss, lift, mincls, phase, probe, reduce,
      restart, ternres, transred, unhide;
  double lookahead, search, preprocessing, inprocessing, prbasic;
};
constexpr int NTIMES = 30;
static_assert(sizeof(Times) == NTIMES * sizeof(double), "times record has 30 slots");

// The stack of running timers.
struct Timers {
  struct {
    double start;
    int idx;
  } stk[MAXTIMERS];
  int nest;
};

// Per-glue counters of learned clauses.
struct LirStats {
  int64_t clauses, added, reduced, forcing, resolved, conflicts, pad;
};

// The statistics record: counters only.
struct Stats {
  struct { int64_t current, max; } bytes;
  int reported;
  struct { int current, sum; } fixed;
  int64_t heightsum;
  struct { int64_t sum, count; } glues;
  int64_t prgss;     // progress: added clauses and top-level units
  int64_t irrprgss;  // changes of the irredundant formula
  struct { int current, sum; } equiv;
  struct { int bin, trn, lrg; } red;
  struct {
    struct { int cur, max; int64_t add; } clauses;
    struct { int64_t cur, max; } lits;
  } irr;
  struct { int bces, removed; int64_t res, steps; int lits, pure; } blk;
  struct { int count, eliminated, ate, abce; int64_t probed; int lifted, failed; int64_t steps; } cce;
  struct { int count, lifted, failed; int64_t decisions, steps; } cliff;
  struct {
    int64_t sat, simp, freeze, melt, add, assume, deref, failed, cassume, mosat;
  } calls;
  struct { int gcs, rescored; } coll;
  struct {
    int count;
    int64_t esteps, csteps;
    int eqs, units;
    struct { int all, ands, xors, ites; } matched, simplified;
    struct { int64_t all, ands, xors, ites; } extracted;
  } cgr;
  struct { int count, equiv; } dcps;
  struct { int64_t decisions, random, flipped, flipphases; } decs;
  struct {
    int elims, eliminated, small, large, tried, failed, subsumed, strengthened, blocked;
    int64_t copies, resolutions, ipos, subchks, strchks, steps;
  } elm;
  struct { int64_t count, mincutmin, mincutmax; } frcs;
  struct {
    int64_t extractions, extracted, sizesum;
    int max, units, binaries, ternaries, gcs;
    int64_t extrsteps, elimsteps;
  } gauss;
  struct { int64_t maxred, scaledsum; } glue;
  struct { int count; int64_t level1, level2; int units, eqs, impls; } lift;
  struct { int count, trn, lrg, sub; } hbr;
  struct { int64_t clauses, uips, litsbefore, litsafter, gluesum; } learned;
  struct { int64_t count, steps; } luby, inout;
  struct { int64_t bin, trn; } moved;
  struct { struct { int red, irr; } str, sub; int driving, restarting; } otfs;
  struct { int64_t computed, set, pos, neg; } phases;
  struct { int basic; int64_t probed; int failed, lifted; } prb;
  struct { int64_t search, simp, lkhd; } props;
  struct { int64_t searches, hits; } poison;
  struct {
    int64_t nw, del;
    int mp;
    int64_t merged, collected, gcs, deprioritized, lines;
  } queue;
  struct { int count, reset, acts, exp, arith, dbl; } reduced;
  struct { int removed, red; } rmbd;
  struct { int count, skipped, kept; int64_t keptsum; } restarts;
  struct { int count, ilim, plim, clim; } simp;
  struct { int count, bin, trn; int64_t steps; } trnr;
  struct { int fixed, iterations; } tops;
  struct { int count, removed, failed; int64_t nodes, edges, steps; } trd;
  struct {
    int count, rounds;
    int64_t steps;
    int sccs;
    int64_t sumsccsizes;
    struct { int bin, trn, lrg; } units;
    struct { int stamp, lits, bin, trn, lrg; } failed;
    struct { int stamp, bin, trn, lrg, red; } tauts;
    struct { int trn, lrg, red; } hbrs;
    struct { int bin, trn, lrg, red; } str;
  } unhd;
  struct { int64_t search, simp, lkhd; } visits;
  int64_t confs;
  struct { int64_t pushed, enlarged; int defrags; } wchs;
  LirStats lir[MAXGLUE + 1];
  struct {
    int vars;
    int64_t litstotal, litspos, litsneg;
    int64_t clstotal, clsunit, clsbin, clstrn, clslrg;
    int cogvalmin, cogvalavg, cogvalmax, cogvarmin, cogvaravg, cogvarmax;
  } features;
  struct { int count, sparse; } dense;  // switches into and out of dense mode
};

// Callback hooks, created on first use by a setter.
struct Cbs {
  struct { int (*fun)(void*); void* state; int done; } term;
  struct {
    struct { void (*fun)(void*, int); void* state; } produce, consumed;
    struct { void (*fun)(void*, int**, int**); void* state; } consume;
  } units;
  struct {
    struct { int* (*fun)(void*); void* state; } lock;
    struct { void (*fun)(void*, int, int); void* state; } unlock;
  } eqs;
  struct { void (*lock)(void*); void (*unlock)(void*); void* state; } msglock;
  double (*getime)();
  struct { void (*fun)(void*); void* state; } onabort;
};

// Per-variable and per-clause records of the search core.
struct HTS {
  int offset, count;
};
struct DVar {
  HTS hts[2];
};
// Variable kinds.
enum { FREEVAR = 0, FIXEDVAR = 1, EQUIVAR = 2, ELIMVAR = 3 };
struct AVar {
  unsigned type : 4, used : 1, dommarks : 4;
  signed int phase : 2, bias : 2, usr : 2;
  unsigned poison : 1, assumed : 2, failed : 2, passes : 12;
  int mark, trail;
};
static_assert(sizeof(int) == 4, "32-bit ints");

// One trail position: level, the flag of a large redundant reason of glue
// class 1 to 14, and the two reason words.
struct TD {
  signed int level : 30;
  unsigned lrglue : 1, other : 1;
  int rsn[2];
};

// A line of the decision queue: variables of one priority, linked through
// their QVar records. 'merged' is the line itself while the line is live.
struct QLine {
  int prior, first, last, search;
  QLine *higher, *lower, *merged;
};
struct QVar {
  int prev, next;
  QLine* line;
};

// Watch word tags; bit 3 marks a redundant clause.
enum { OCCS = 1, BINCS = 2, TRNCS = 3, LRGCS = 4, MASKCS = 7, REDCS = 8, UNITCS = 1 };
constexpr int HEADER = 134217727;  // activity header of a redundant large clause, activity 0
struct EVar {
  int occ[2], pos, score;
};
struct Gat {
  int lhs, key;
  unsigned tagsize;
  union {
    int lits[3];
    struct { int* cls; int olhs; } big;
  } in;
};
using Fun = uint64_t[64];

// Search limits, decision-queue and look-ahead records (filled by the search
// and the look-ahead).
struct Limits {
  int64_t confs, decs;
  int64_t sync;  // work count of the next unit synchronisation
  // Restarts, random decisions and flipping.
  int64_t rstconfs;       // conflicts of the next restart
  int luby, inout;        // positions in the restart sequences
  int maxdelta, newmax;   // largest restart delta, the last one was the largest
  int64_t randecs;        // decisions of the next random decision
  int fliplim;            // qualifying decisions before the next flipping period
  // Reduction, collection and defragmentation.
  int redl, redlout, relmax;
  int64_t gcfixed, defrag;
  // Inprocessing schedule and termination checks.
  int64_t simpconfs, cinc, irr, prgss, term, passes[2];
  int simppen;
  // Inprocessing passes: penalty (0 to 4) and absolute step limit of each
  // pass; blocked clause and variable elimination also keep the change
  // counter at the end of their last run and whether it stopped early.
  struct PassLim { int pen; int64_t steps; };
  PassLim trnr, gauss, prb, cgr, lft, cliff, unhd, trd, blk, cce, elm;
  struct { int64_t prgss; int incomplete; } blkrun, elmrun;
};
// Search limits of one solving call (-1 = none).
struct Lim {
  int64_t confs, decs;
};
struct Lkhd {
  int64_t count;
};

// Watch-stack arena: one int pool for every watch list, managed in
// power-of-two blocks with one free list per size class.
struct Wchs {
  Stk stk;
  int start[31];
  int free;
};

// One record per external variable (bit fields lowest bit first).
struct ExtVar {
  unsigned equiv : 1, melted : 1, blocking : 2, eliminated : 1, tmpfrozen : 1,
      imported : 1, assumed : 2, failed : 2;
  signed int val : 2, oldval : 2;
  int repr, frozen, occs;
  int64_t sum;
};

// The instance record.
struct LGL {
  int state;
  Mem* mem;
  Opts* opts;
  Stats* stats;
  int tid, tids;
  LGL* clone;
  Times* times;
  Timers* timers;
  FILE* out;
  char* prefix;
  FILE* apitrace;      // trace written as a plain file (kinds 0 and 1)
  gzFile apitracegz;   // trace written through zlib (kind 2)
  int closeapitrace;   // 0 not ours, 1 close as a file, 2 close as compressed
  int apitracefailed;  // a write to the trace failed
  Cbs* cbs;

  // Variables.
  int nvars, szvars, maxext, unassigned;
  int64_t szext;
  char frozen;     // frozen variables were computed
  char allphases;  // every free variable has a saved phase
  ExtVar* ext;
  signed char* vals;
  int* i2e;
  int* doms;
  DVar* dvars;
  AVar* avars;
  Flt* jwh;
  QVar* qvars;

  // Clause store.
  Stk irr;
  Stk clause;
  int dense;  // occurrence mode of the elimination passes (0 = sparse)

  // Assignment and search.
  Stk trail;
  TD* tds;
  int sztds;
  int next, next2, level, alevel, assumed;
  struct { int lit, rsn[2]; } conf;
  int failed, locked, mt;
  int simp;                    // an inprocessing pass runs
  int blocking, eliminating;   // passes that charge removal steps
  int cgrclsring, lkhdmode;    // congruence closure, look-ahead
  int phaseneg;                // conflicts left in the initial negative-phase period
  int queueenabled;            // the decision queue is set up
  Stk seen, levels, poisoned;
  // Scratch stacks of the hot paths, kept between uses so that propagation,
  // analysis and minimisation allocate nothing: the depth-first search of
  // minimisation, the binary watches lazy hyper-binary resolution adds to
  // the list being walked (triples), the search of lglca (literal, side).
  Stk minstk, pending, castk;
  int rescoredue;

  Stk control;
  Stk* red;  // one stack of large redundant clauses per glue class
  Wchs* wchs;
  Limits* limits;
  Lkhd* lkhd;
  int bias;
  struct { int countdown, count; } flips;
  uint64_t agility;

  // Decision queue.
  QLine *qtop, *qbottom, *qsearch, *qfree, *qmerged;
  int nqmerged, nqlines;
  unsigned rngz, rngw;  // random generator state

  // Incremental interface.
  Stk eclause, eassume, assume, extend, cassume;
  int ncassume[2];
  int changed;
  int64_t addedlits;  // literals plus one per added input clause
  int searching;      // the search loop runs
  int forked;         // a forked instance refuses clauses and assumptions
  int brute;          // a child of lglbrutefork holding the assumptions as units
  Stk acopy;          // a child's copy of its parent's assumptions at the fork
  int flushphases;    // the default phase changed: saved phases are dropped
  int notfullyconnected, forcegc;
  int simprounds;     // inprocessing rounds run so far
  int setup;          // the limits of the first search are set

  // Dense occurrence mode, elimination schedule and variable elimination.
  EVar* evars;         // per variable occurrence counts and heap position (dense mode)
  Stk esched;          // the elimination schedule, a min-heap of variable indices
  struct EWork* elm;   // the elimination workspace while a round runs
  Stk elmvars;         // internal variables that got a local index
  Stk resolvent;       // resolvent buffer of the elimination
  int flushed;         // trail literals already flushed into the clause store
  int basicprobing, cceing;  // passes keeping their own occurrence counts ('gaussing' below)
  int elmall;  // the previous elimination round scheduled all variables (rem: limits->elmrun)
  // Blocked and covered clause elimination: the previous round scheduled all
  // variables (blocked: rem in limits->blkrun), and covered stopped early.
  int blkall, cceall, ccerem;

  // Inprocessing: the work queue and representative array of the running
  // pass, the clauses taken off the watch lists while they are rewritten,
  // and the flags of the running passes ('simp' above is the nesting count).
  struct WorkQ* wrk;
  int* repr;
  struct Dcp* dcp;
  int decomposing, lifting, probing, gaussing, cliffing, ternresing;
  int donotsched;     // the work queue skips variables marked by the running pass
  int reorderonmap;   // the next renumbering may reorder (FORCE)
  // Gate extraction and congruence closure: the workspace while a round runs.
  struct CgrWork* cgr;

  // The records of cliffing and Gaussian elimination while they run.
  struct Cliff* cliff;
  struct Gauss* gauss;
};

// The workspace of one elimination round (see lglelim.cc): clauses of the
// pivot copied in local literals, their occurrence chains, signatures and
// sizes, and the cover clauses of the truth-table elimination.
struct EWork {
  int pivot, npocc, count, neglidx;
  Stk lits, next, cls, csigs, lsigs, sizes, occs, noccs, mark, m2i;
};

// Do-not-schedule marks of the elimination-type passes in AVar::passes.
enum { DONOTELM = 1, DONOTBLK = 2, DONOTCCE = 4 };

// Memory manager.
void* lglnew(LGL* lgl, size_t bytes);
void lgldel(LGL* lgl, void* ptr, size_t bytes);
void* lglrsz(LGL* lgl, void* ptr, size_t oldbytes, size_t newbytes);

// Stacks.
inline int lglcntstk(const Stk* s) { return (int)(s->top - s->start); }
inline int lglszstk(const Stk* s) { return (int)(s->end - s->start); }
inline bool lglmtstk(const Stk* s) { return s->top == s->start; }
void lglenlstk(LGL* lgl, Stk* s);
void lglshrstk(LGL* lgl, Stk* s, int n);
void lglrelstk(LGL* lgl, Stk* s);
inline void lglpushstk(LGL* lgl, Stk* s, int elem) {
  if (s->top == s->end) lglenlstk(lgl, s);
  *s->top++ = elem;
}

// Trouble reporting.
[[noreturn]] void lgldie(LGL* lgl, const char* fmt, ...);
[[noreturn]] void lglabort(LGL* lgl);
void lglwrn(LGL* lgl, const char* fmt, ...);

// Numeric helpers.
int lglfloorld(int n);
Flt lglflt(int e, uint64_t m);
Flt lgladdflt(Flt a, Flt b);

// Option lookup (the record an option name or letter selects, or null).
Opt* lgligetopt(LGL* lgl, const char* name);

// Messages and timing.
void lglprt(LGL* lgl, int level, const char* fmt, ...);
void lglprs(LGL* lgl, const char* fmt, ...);
void lglrep(LGL* lgl, int level, char type);
void lglrephead(LGL* lgl);
double lglstart(LGL* lgl, double* slot);
void lglstop(LGL* lgl);
void lglflushtimers(LGL* lgl);

// API trace.
void lgltrapi(LGL* lgl, const char* fmt, ...);

// Literals and variables.
inline int lglabs(int lit) { return lit < 0 ? -lit : lit; }
inline int lglsgn(int lit) { return lit < 0 ? -1 : 1; }
inline int lglulit(int lit) { return 2 * lglabs(lit) + (lit < 0); }
inline AVar* lglavar(LGL* lgl, int lit) { return lgl->avars + lglabs(lit); }
inline int lglval(const LGL* lgl, int lit) {
  int res = lgl->vals[lglabs(lit)];
  return lit < 0 ? -res : res;
}
inline TD* lgltd(LGL* lgl, int lit) { return lgl->tds + lgl->avars[lglabs(lit)].trail; }
inline int lglevel(LGL* lgl, int lit) { return lgltd(lgl, lit)->level; }
inline HTS* lglhts(LGL* lgl, int lit) { return lgl->dvars[lglabs(lit)].hts + (lit < 0); }
inline int* lglhts2wchs(LGL* lgl, const HTS* hts) { return lgl->wchs->stk.start + hts->offset; }
inline int lglfixedval(LGL* lgl, int lit) {
  int val = lglval(lgl, lit);
  return val && !lglevel(lgl, lit) ? val : 0;
}
int lglimport(LGL* lgl, int elit);
void lglrszvars(LGL* lgl, int n);
int lglifrozen(LGL* lgl, int ilit);

// Control stack entries: the decision literal and a seen flag in the top bit.
inline int lglctrllit(int entry) { return (int)((unsigned)entry << 1) >> 1; }
inline bool lglctrlseen(int entry) { return ((unsigned)entry >> 31) != 0; }
inline int lglmkctrl(int lit, bool seen) {
  return (int)(((unsigned)lit & 0x7fffffffu) | (seen ? 0x80000000u : 0u));
}

// Watch lists and the clause store.
int64_t lglpushwch(LGL* lgl, HTS* hts, int wch);
int64_t lglwchbin(LGL* lgl, int lit, int other, int red);
int64_t lglwchtrn(LGL* lgl, int lit, int other1, int other2, int red);
int64_t lglwchlrg(LGL* lgl, int lit, int blit, int red, int lidx);
void lglshrinkhts(LGL* lgl, HTS* hts, int newcount);
void lglrmbwch(LGL* lgl, int lit, int other, int red);
void lglrmtwch(LGL* lgl, int lit, int other1, int other2, int red);
void lglrmlwch(LGL* lgl, int lit, int red, int lidx);
void lglrmlocc(LGL* lgl, int lit, int red, int lidx);
void lglrmbcls(LGL* lgl, int a, int b, int red);
void lglrmtcls(LGL* lgl, int a, int b, int c, int red);
void lglrmlcls(LGL* lgl, int lidx, int red);
int lgladdcls(LGL* lgl, int red, int glue, int force);
int* lglidx2lits(LGL* lgl, int red, int lidx);
int lglsimpcls(LGL* lgl);
void lglincirr(LGL* lgl, int size);
void lgldeclscnt(LGL* lgl, int size, int red, int glue);
int lglszpen(LGL* lgl);
void lglfjradd(LGL* lgl, int elit, int glue);
int lglglue2class(LGL* lgl, int glue);

// Assignment, propagation and backtracking.
void lglassign(LGL* lgl, int lit, int r0, int r1);
void lgliassume(LGL* lgl, int lit);
int lglbcp(LGL* lgl);
int lglbcpsearch(LGL* lgl);
int lglca(LGL* lgl, int a, int b);
void lglbacktrack(LGL* lgl, int level);
void lglunassign(LGL* lgl, int lit);
int lglsyncunits(LGL* lgl);

// Decisions, phases and restarts.
unsigned lglrand(LGL* lgl);
void lglqsched(LGL* lgl, int idx);
void lglqrelease(LGL* lgl);
void lglqschedall(LGL* lgl);
void lglqunassign(LGL* lgl, int idx);
void lglbumplits(LGL* lgl);
QLine* lglqline(LGL* lgl, int idx);
int lglqnext(LGL* lgl);
int lgldecide(LGL* lgl);
void lglincrestartl(LGL* lgl, int skipped);
int64_t lglubyrec(LGL* lgl, int64_t i);
int lglinoutinner(int64_t n, int inc);
void lglrestart(LGL* lgl);
int lglrestartdue(LGL* lgl);

// Reduction, collection and compaction.
void lglreduce(LGL* lgl);
void lglboundredl(LGL* lgl);
void lglgc(LGL* lgl);
void lglcount(LGL* lgl);
void lglcompact(LGL* lgl);
void lgldefrag(LGL* lgl);
int lglreducetarget(int limit, int count);

// Search and solving.
int64_t lglwork(LGL* lgl);
int lglterminate(LGL* lgl);
int lglsimplimhit(LGL* lgl);
void lglupdprepint(LGL* lgl, int percent);
int lglisimp(LGL* lgl);
int lglisat(LGL* lgl, Lim* lim, int rounds);
int lgloop(LGL* lgl, Lim* lim);

// Clauses, assumptions and results.
void lgleadd(LGL* lgl, int elit);
void lglreset(LGL* lgl);
void lglextend(LGL* lgl);
void lglepush(LGL* lgl, int ilit);

// Dense occurrence mode and the elimination schedule.
void lgldense(LGL* lgl);
void lglsparse(LGL* lgl);
void lglincocc(LGL* lgl, int lit);
void lgldecocc(LGL* lgl, int lit);
void lglesched(LGL* lgl, int lit);
void lgledown(LGL* lgl, int lit);
int lglpopesched(LGL* lgl);
int lgleschedrem(LGL* lgl, int thisround);
void lglsetdonotesched(LGL* lgl, int cleared);
inline EVar* lglevar(LGL* lgl, int lit) { return lgl->evars + lglabs(lit); }
inline int lglocc(LGL* lgl, int lit) { return lglevar(lgl, lit)->occ[lit < 0]; }

// Clause flushing, pure literals and eliminated variables.
void lglblockinglit(LGL* lgl, int ilit);
int lglflushclauses(LGL* lgl, int lit);
int lglflush(LGL* lgl);
void lgleliminated(LGL* lgl, int pivot);
void lglepusheliminated(LGL* lgl, int pivot);
int lglpurelit(LGL* lgl, int lit);

// Bounded variable elimination and truth-table elimination.
int lglelim(LGL* lgl);
int lglchkoccs4elmlit(LGL* lgl, int lit);
void lglelmsetup(LGL* lgl, int pivot);  // copies the pivot's clauses into the workspace
int64_t lglelmcount(LGL* lgl);           // resolvent allowance left, -1 when the pivot stays
void lglelmcleanup(LGL* lgl);
void lglelmrelease(LGL* lgl);  // frees the workspace and the elimination stacks
int lgltrysmallve(LGL* lgl, int pivot);
int lglinitsmallve(LGL* lgl, int lit, Fun res);
int lgls2m(LGL* lgl, int ilit);
void lgls2fun(int mlit, Fun res);
int lglsmalltopvar(const Fun f, int min);
void lglposcofactorfun(const Fun f, int x, Fun res);
void lglnegcofactorfun(const Fun f, int x, Fun res);
int64_t lglsmallipos(LGL* lgl, const Fun u, const Fun l, int min);
void lglsmallevalcnf(const Stk* cls, int64_t cnf, Fun res);
extern int lglsmallposbits;  // bits of a cover position in a CNF handle (20)

// Initial phases, look-ahead and decision-order bias.
Flt lglmulflt(Flt a, Flt b);
void lglphase(LGL* lgl);
void lgljwh(LGL* lgl);
int lglsetjwhbias(LGL* lgl, int idx);
int lgljwhlook(LGL* lgl);
int lglcutwidth(LGL* lgl);

// Conflict analysis.
int lglana(LGL* lgl);
int lglpull(LGL* lgl, int lit);
int lglpoison(LGL* lgl, int lit, Stk* stk);
void lglrescore(LGL* lgl);

// Inprocessing framework: work queue, random traversals, presence tests,
// freezer, effort limits, the passes of the driver, rewriting clauses over
// representatives, renumbering and equivalent-literal decomposition.
struct WorkQ {
  Stk queue;   // keys in insertion order, 0 = dead slot
  int count;   // live-entry estimate
  int head;    // next slot in FIFO mode
  int size;    // variable slots when made
  int posonly; // keys are variable indices (else literals)
  int fifo;    // take from the head (else from the top)
  int* pos;    // position of each key, -1 when not queued
};
// Pass marks in AVar::passes (bits 3 to 6).
constexpr unsigned PASSCGR = 1u << 3, PASSLIFT = 1u << 4, PASSTRN = 1u << 5,
                   PASSPRB = 1u << 6;
void lglwrkinit(LGL* lgl, int posonly, int fifo);
int lglwrktouch(LGL* lgl, int lit);
int lglwrknext(LGL* lgl);
void lglwrkreset(LGL* lgl);
int lglrandlitrav(LGL* lgl, int (*fn)(LGL*, int));
void lglrandidxtrav(LGL* lgl);
int lglhasbin(LGL* lgl, int a, int b);
int lglhastrn(LGL* lgl, int a, int b, int c);
void lglfreezer(LGL* lgl);
// The effort limit rule: budget from the relative, minimum and maximum
// effort, shifted by the pass and size penalties, raised to the floor
// (floorbase >> simplification penalty).
struct PassBudget {
  int64_t limit;
  int floored;    // the floor was used
  int pen, szpen; // pass and size penalty
};
PassBudget lglpassbudget(LGL* lgl, int releff, int mineff, int maxeff, int pen, int64_t floorbase);
// The absolute step limit of a pass (steps + budget) with its limit message
// in the common form "[pass-run] limit ..."; with 'rtc' no limit. 'txt'
// selects the variant texts some passes print (LIMTXT_* flags).
enum {
  LIMTXT_PENALTY = 1,   // "... penalty %d = ..." without "with"
  LIMTXT_LITEARLS = 2,  // "... irredundant litearls" (probing's spelling)
  LIMTXT_STEPS = 4,     // "limit of %lld steps ..."
};
int64_t lglpasslimit(LGL* lgl, const char* pass, int run, int releff, int mineff, int maxeff,
                     int pen, int64_t floorbase, int rtc, int64_t steps, int txt = 0);
// Penalty after a run: down by one when it achieved something, else up (max 4).
void lglupdpen(int* pen, bool success);
int lglsmall(LGL* lgl);
// Passes of the driver (1, or 0 when inconsistent; lglcard's and lglblock's
// results are ignored by the driver).
int lglternres(LGL* lgl);
int lglgauss(LGL* lgl);
int lglbasicprobe(LGL* lgl);
int lglcgrclsr(LGL* lgl);
int lgllift(LGL* lgl);
int lglcliff(LGL* lgl);
int lglcard(LGL* lgl);
int lglunhide(LGL* lgl);
int lgltrd(LGL* lgl);
int lglblock(LGL* lgl);
int lglcce(LGL* lgl);
int lglelim(LGL* lgl);
// Disconnecting, cleaning over representatives and reconnecting all clauses;
// while no watch list exists the binary and ternary clauses are kept here,
// each as its literals followed by 0.
struct Dcp {
  Stk redbin, redtrn, irrbin, irrtrn;
};
void lgldcpdis(LGL* lgl);
void lgldcpcln(LGL* lgl);
void lgldcpclnstk(LGL* lgl, int red, Stk* stk);
void lgldcpcon(LGL* lgl);
// Renumbering of the variables.
void lglmap(LGL* lgl);
// Equivalent-literal decomposition and its helpers.
int lgldecomp(LGL* lgl);
void lglimerge(LGL* lgl, int lit, int repr);
int lglcmprepr(LGL* lgl, int a, int b);
int lglptrjmp(int* repr, int lit);
int lglsynceqs(LGL* lgl);

// Blocked clause elimination: the blocked clauses of one literal, moving a
// removed binary or ternary clause back as redundant, and the subsumption
// test of the clause in lgl->clause against one watch list.
int lglblocklit(LGL* lgl, int lit, Stk* bins, Stk* trns, Stk* lrgs);
void lglmvbcls(LGL* lgl, int a, int b);
void lglmvtcls(LGL* lgl, int a, int b, int c);
int lglsimpleprobeclausexists(LGL* lgl);
// Ternary resolution, cliffing and Gaussian elimination (lglternres.cc,
// lglcliff.cc, lglgauss.cc): the steps the tests reach directly.
void lglternreslit(LGL* lgl, int lit);
int lglclifflit(LGL* lgl, int lit);
int lglcliffclauses(LGL* lgl, Stk* clauses);
void lglsetgausslim(LGL* lgl);
int lglgaussextractsmallit(LGL* lgl, int lit);
int lglgaussextractxor(LGL* lgl, const int* clause);
void lglgaussconnect(LGL* lgl);
void lglgaussdisconnect(LGL* lgl);
int lglgaussexp3(LGL* lgl, int a, int b, int c);
// The cliffing record: the literals implied by every literal of the clause
// tried so far, and the clauses collected for the literal being cliffed.
struct Cliff {
  Stk lits, clauses;
};
// The Gauss record: XORs as variable indices followed by the parity
// (slots of deleted ones REMOVEDXOR), the elimination order, occurrence
// stacks and status bytes per variable, and the two step limits.
constexpr int REMOVEDXOR = 134217727;
struct Gauss {
  Stk xors, order;
  Stk* occs;
  signed char* status;
  int garbage, next;
  int64_t extrlim, elimlim;
};

// Probing, lifting, transitive reduction and unhiding.
// Lifted and probed marks of the current cycle: PASSLIFT and PASSPRB below.
void lglrandomwalk(LGL* lgl, unsigned n, unsigned* start, unsigned* step);
int lglbasicprobe(LGL* lgl);
void lglbasicprobelit(LGL* lgl, int probe);
int lglprbana(LGL* lgl);
int lglhasbins(LGL* lgl, int lit);
int lgllift(LGL* lgl);
int lgliftaux(LGL* lgl);
int lglinnerprobe(LGL* lgl, int trailpos, Stk* schedule, Stk* candidates);
int lglrandomprobe(LGL* lgl, Stk* stk);
void lgladdliftbincls(LGL* lgl, int a, int b);
int lgltrd(LGL* lgl);
void lglpushnmarkseen(LGL* lgl, int lit);
void lglpopnunmarkseen(LGL* lgl);
// Stamps of the unhiding search: discovered and finished times, parent and
// root literal, one record per literal (index lglulit).
struct DFPR {
  int discovered, finished, parent, root;
};
int lglunhide(LGL* lgl);
int lglunhideglue(LGL* lgl, const DFPR* dfpr, int glue, int irronly);
int lglunhimpl(const DFPR* dfpr, int a, int b);
int lglunhimplies2(const DFPR* dfpr, int a, int b);
int lglunhimplincl(const DFPR* dfpr, int a, int b);
int lglunhimplies2incl(const DFPR* dfpr, int a, int b);
int lglunhlca(LGL* lgl, const DFPR* dfpr, int a, int b);
int lglunhdhasbins(LGL* lgl, const DFPR* dfpr, int lit, int irronly);
// The stamps of one unhiding round into out (2 x variable slots records).
void lglunhdstamps(LGL* lgl, int irronly, DFPR* out);

// Gate extraction and congruence closure (lglgates.cc, lglcgr.cc). Gate
// kinds in bits 0 and 1 of Gat::tagsize, the listed mark in bit 2, the
// number of inputs from bit 3; a gate with output 0 was simplified away.
enum GTag { ANDTAG = 0, ITETAG = 1, XORTAG = 2 };
constexpr unsigned GATELISTED = 4;
constexpr unsigned PASSHASGATE = 1u << 7;  // has-gate mark of the running round
inline int lglgtag(const Gat* g) { return (int)(g->tagsize & 3); }
inline int lglgsize(const Gat* g) { return (int)(g->tagsize >> 3); }
struct CgrWork {
  struct { int units, eqs, gates, ands, xors, ites; } extracted;
  struct { int all, ands, xors, ites; } simplified, matched;
  Stk* gates;      // per variable: the indices of its gates
  Stk units;       // literals found equivalent to the constant true
  Gat* gtab;       // the gate table
  int szgtab, ngates;
  int64_t elim, clim;  // extraction and closure step limits
};
int lglcgrepr(LGL* lgl, int lit);
int lglcgextractidx(LGL* lgl, int idx);
int lglcgextractands(LGL* lgl, int lit);
int lglcgextractxors(LGL* lgl, int lit);
int lglcgextractites(LGL* lgl, int lit);
Gat* lglnewgate(LGL* lgl, int tag, int lhs, int size);
int lglnewbingate(LGL* lgl, int tag, int lhs, int a, int b);
void lglnewlrgate(LGL* lgl, int tag, int lhs, int* cls, int size);
void lglcgmerge(LGL* lgl, int a, int b);
int lglcgmergelhsrhs(LGL* lgl, int o, int l);
int lglcgunit(LGL* lgl, int lit);
void lglcgreg(LGL* lgl, int lit, int gidx);  // lists a gate under lit's variable
int lglcgrlit(LGL* lgl, int lit);
int lglsimpgate(LGL* lgl, Gat* g);
int lglmatchlrgandaux(LGL* lgl, Gat* g1, Gat* g2);

}  // namespace LingelingALA

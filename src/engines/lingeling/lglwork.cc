// Helpers shared by the inprocessing passes of the Lingeling engine: the work
// queue, the random traversals of literals and variables, the presence tests
// for binary and ternary clauses and the freezer of assumed variables.
#include "engines/lingeling/lglib_private.hh"

#include <numeric>

namespace LingelingALA {

namespace {

bool lglisfree(LGL* lgl, int lit) { return lglavar(lgl, lit)->type == FREEVAR; }

int* lglwrkposof(WorkQ* q, int key) { return q->pos + key; }

// Drops dead slots and keys of variables that are no longer free.
void lglwrkcompact(LGL* lgl) {
  WorkQ* q = lgl->wrk;
  int* start = q->queue.start;
  int n = lglcntstk(&q->queue), j = 0;
  // The scan starts at head, because slots below head were already consumed by lglwrknext in FIFO
  // mode.
  for (int i = q->head; i < n; i++) {
    int key = start[i];
    if (!key) continue;
    // A key whose variable stopped being free is dropped here rather than kept for lglwrknext.
    if (!lglisfree(lgl, key)) {
      *lglwrkposof(q, key) = -1;
      q->count--;
      continue;
    }
    *lglwrkposof(q, key) = j;
    start[j++] = key;
  }
  q->queue.top = start + j;
  q->head = 0;
}

}  // namespace

// The pos block holds one int per variable when posonly is set, and two per variable otherwise. In
// the second case pos points at the middle of the block, so pos[key] takes keys from -size to
// size-1. For example, size 5 gives 10 ints and keys -5..4. Every entry starts at -1, which means
// the key is not queued.
void lglwrkinit(LGL* lgl, int posonly, int fifo) {
  WorkQ* q = (WorkQ*)lglnew(lgl, sizeof(WorkQ));
  *q = WorkQ{};
  q->size = lgl->nvars;
  q->posonly = posonly;
  q->fifo = fifo;
  // The block size computed here must match the one lglwrkreset recomputes from posonly and size
  // when it frees the block.
  size_t n = posonly ? (size_t)q->size : 2 * (size_t)q->size;
  int* block = (int*)lglnew(lgl, n * sizeof(int));
  for (size_t i = 0; i < n; i++) block[i] = -1;
  q->pos = posonly ? block : block + q->size;
  lgl->wrk = q;
}

// Non-free literals are ignored. With donotsched set, variables whose passes flags show the
// running congruence or ternary-resolution pass are skipped too. The function returns 1 on every
// path, so random traversals never stop on its account.
int lglwrktouch(LGL* lgl, int lit) {
  if (!lglisfree(lgl, lit)) return 1;
  if (lgl->donotsched) {
    unsigned passes = lglavar(lgl, lit)->passes;
    if (lgl->cgrclsring && (passes & PASSCGR)) return 1;
    if (lgl->ternresing && (passes & PASSTRN)) return 1;
  }
  WorkQ* q = lgl->wrk;
  // A posonly queue keys on the variable, so both signs of a literal share one slot.
  int key = q->posonly ? lglabs(lit) : lit;
  int* pos = lglwrkposof(q, key);
  // A key that is already queued is not moved. Its old slot is zeroed, and dead zero slots are
  // skipped by lglwrknext and dropped by compaction. The key is then pushed again at the top.
  if (*pos >= 0) q->queue.start[*pos] = 0;
  q->count++;
  int before = lglcntstk(&q->queue);
  *pos = before;
  lglpushstk(lgl, &q->queue, key);
  // Compaction runs once fewer than half of the slots are counted live. For example, 4 live keys
  // among 10 slots triggers it.
  if (q->count < before / 2) lglwrkcompact(lgl);
  return 1;
}

// FIFO queues read from head and LIFO queues pop from top. Zero slots are skipped, and every
// returned key has its pos reset to -1. Keys that are no longer free are discarded. The function
// returns 0 once no live key remains.
int lglwrknext(LGL* lgl) {
  WorkQ* q = lgl->wrk;
  if (q->fifo) {
    while (q->head < lglcntstk(&q->queue)) {
      int key = q->queue.start[q->head++];
      if (!key) continue;
      q->queue.start[q->head - 1] = 0;
      q->count--;
      *lglwrkposof(q, key) = -1;
      if (lglisfree(lgl, key)) return key;
    }
  } else {
    while (lglcntstk(&q->queue) > q->head) {
      int key = *--q->queue.top;
      if (!key) continue;
      *lglwrkposof(q, key) = -1;
      if (lglisfree(lgl, key)) return key;
    }
  }
  return 0;
}

void lglwrkreset(LGL* lgl) {
  WorkQ* q = lgl->wrk;
  // Resetting a queue that was never made is a no-op.
  if (!q) return;
  lglrelstk(lgl, &q->queue);
  size_t n = q->posonly ? (size_t)q->size : 2 * (size_t)q->size;
  // This undoes the middle-of-block offset set in lglwrkinit before freeing the block.
  int* block = q->posonly ? q->pos : q->pos - q->size;
  lgldel(lgl, block, n * sizeof(int));
  lgldel(lgl, q, sizeof(WorkQ));
  lgl->wrk = nullptr;
}

namespace {

// Start and step of a random walk over L positions; the step is made
// coprime to L so that the walk meets every position once.
void lglrandwalk(LGL* lgl, unsigned L, unsigned* start, unsigned* step) {
  *start = lglrand(lgl) % L;
  // The step must be coprime with L for the walk to visit every position before returning to
  // start. A zero draw becomes 1, and the step is incremented, wrapping to 1, until the gcd is 1.
  // Since 1 is coprime with any L, the loop ends. For example, L=6 and d=4 gives gcd 2, so d
  // becomes 5, which is kept. L must be nonzero because of the modulo.
  unsigned d = lglrand(lgl) % L;
  if (!d) d = 1;
  while (std::gcd(d, L) > 1)
    if (++d == L) d = 1;
  *step = d;
}

}  // namespace

// Walks all 2*nvars positions in random order and maps position q to literal q/2, negated when q
// is odd. Returns 0 when nvars is at most 1 or as soon as fn returns 0, and 1 after a full round.
int lglrandlitrav(LGL* lgl, int (*fn)(LGL*, int)) {
  int n = lgl->nvars;
  if (n <= 1) return 0;
  unsigned L = 2 * (unsigned)n, start, step;
  lglrandwalk(lgl, L, &start, &step);
  unsigned q = start;
  do {
    // Positions 0 to 3 would give literals of indices 0 and 1, which are skipped. For example, q=7
    // gives -3.
    if (q >= 4) {
      int lit = (int)(q / 2);
      if (q & 1) lit = -lit;
      if (!fn(lgl, lit)) return 0;
    }
    q += step;
    if (q >= L) q -= L;
  } while (q != start);
  return 1;
}

void lglrandidxtrav(LGL* lgl) {
  // L is at least 2, so the walk is defined even with fewer variables. Indices 0 and 1 are never
  // touched.
  unsigned L = (unsigned)std::max(lgl->nvars, 2), start, step;
  lglrandwalk(lgl, L, &start, &step);
  unsigned q = start;
  do {
    if (q >= 2 && !lglwrktouch(lgl, (int)q)) return;
    q += step;
    if (q >= L) q -= L;
  } while (q != start);
}

namespace {

// Whether the watch list of 'lit' holds the binary clause (lit, other).
bool lglhasbinwch(LGL* lgl, int lit, int other) {
  HTS* hts = lglhts(lgl, lit);
  const int* w = lglhts2wchs(lgl, hts);
  // Watch entries vary in length, so the loop advances by lglwchsize of each entry. A binary entry
  // carries the BINCS tag in its low bits and the other literal above bit 4.
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    int tag = w[i] & MASKCS;
    if (tag == BINCS && (w[i] >> 4) == other) return true;
  }
  return false;
}

}  // namespace

int lglhasbin(LGL* lgl, int a, int b) {
  // Only the watch list of whichever literal has fewer entries is searched.
  if (lglhts(lgl, a)->count > lglhts(lgl, b)->count) std::swap(a, b);
  return lglhasbinwch(lgl, a, b);
}

// Only the smallest list is scanned; the order of b and c does not matter. A binary clause with b
// or c counts as a hit, since it subsumes the ternary clause. A ternary entry keeps its second
// other literal in the next word. The binary clause (b,c) is looked for last, because it would not
// appear in a's list.
int lglhastrn(LGL* lgl, int a, int b, int c) {
  int cnt[3] = {lglhts(lgl, a)->count, lglhts(lgl, b)->count, lglhts(lgl, c)->count};
  if (cnt[1] < cnt[0]) std::swap(a, b), std::swap(cnt[0], cnt[1]);
  if (cnt[2] < cnt[0]) std::swap(a, c), std::swap(cnt[0], cnt[2]);
  HTS* hts = lglhts(lgl, a);
  const int* w = lglhts2wchs(lgl, hts);
  for (int i = 0; i < hts->count; i += lglwchsize(w[i])) {
    int tag = w[i] & MASKCS, o = w[i] >> 4;
    if (tag == BINCS && (o == b || o == c)) return 1;
    if (tag == TRNCS && ((o == b && w[i + 1] == c) || (o == c && w[i + 1] == b))) return 1;
  }
  return lglhasbin(lgl, b, c);
}

void lglfreezer(LGL* lgl) {
  const int maxext = lgl->maxext;
  // tmpfrozen is rebuilt from scratch on each call, for external indices 1 to maxext.
  for (int idx = 1; idx <= maxext; idx++) lgl->ext[idx].tmpfrozen = 0;
  auto mark = [&](int eidx) {
    ExtVar* e = lgl->ext + eidx;
    e->tmpfrozen = 1;
    int repr = lglabs(lglerepr(lgl, eidx));
    ExtVar* r = lgl->ext + repr;
    // A representative other than the variable itself is held as well, unless it is permanently
    // frozen.
    if (repr != eidx && !r->frozen) r->tmpfrozen = 1;
  };
  for (const int* p = lgl->eassume.start; p < lgl->eassume.top; p++) {
    int eidx = lglabs(*p);
    ExtVar* e = lgl->ext + eidx;
    if (e->frozen || e->tmpfrozen) continue;
    mark(eidx);
  }
  // Frozen variables pass the temporary freeze to their representatives, so a merged
  // representative stays unmelted.
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    if (!e->frozen) continue;
    int repr = lglabs(lglerepr(lgl, idx));
    ExtVar* r = lgl->ext + repr;
    if (repr != idx && !r->frozen) r->tmpfrozen = 1;
  }
  for (int idx = 1; idx <= maxext; idx++) {
    ExtVar* e = lgl->ext + idx;
    // Every variable that is neither frozen nor temporarily frozen ends up melted.
    if (!e->frozen && !e->tmpfrozen && !e->melted) e->melted = 1;
  }
  lgl->frozen = 1;
}

}  // namespace LingelingALA

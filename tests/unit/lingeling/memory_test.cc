// Instance creation and release, the memory manager, stacks and the numeric
// helpers.
#include <new>

#include "circuits.hh"
#include "lgl_util.hh"

/*------------------------------------------------------------------------*/
// The allocation functions of this test program count the calls made while
// 'heapwatch' is set. The engine allocates through its memory manager only:
// a container of its own that bypassed the manager would show up here, and
// nowhere in the byte counts, which only see what passes the manager.

namespace {

bool heapwatch = false;
size_t heapcalls = 0;

void* heapget(size_t n) noexcept {
  if (heapwatch) heapcalls++;
  return malloc(n ? n : 1);
}

void* heapgetorthrow(size_t n) {
  if (void* p = heapget(n)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t n) { return heapgetorthrow(n); }
void* operator new[](size_t n) { return heapgetorthrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return heapget(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return heapget(n); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { free(p); }

namespace {

using namespace lgl_util;

TEST(LglMemory, FreshInstanceState) {
  LGL* lgl = lglinit();
  EXPECT_EQ(lgl->state, UNUSED);
  EXPECT_STREQ(lglgetprefix(lgl), "c ");
  EXPECT_EQ(lgl->tid, -1);
  EXPECT_EQ(lglgetout(lgl), stdout);
  EXPECT_EQ(lglnvars(lgl), 0);
  EXPECT_EQ(lglcntstk(&lgl->control), 1);
  EXPECT_EQ(lgl->bias, 1);  // the default 2 is not a bias value
  // The watch arena starts with two sentinels and empty free lists.
  ASSERT_EQ(lglcntstk(&lgl->wchs->stk), 2);
  EXPECT_EQ(lgl->wchs->stk.start[0], INT_MAX);
  EXPECT_EQ(lgl->wchs->stk.start[1], INT_MAX);
  for (int s : lgl->wchs->start) EXPECT_EQ(s, INT_MAX);
  lglrelease(lgl);
}

TEST(LglMemory, UserManagerSeesEveryBlockWithItsSize) {
  CountingMem mem;
  LGL* lgl = mem.init();
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  EXPECT_GE(lglmaxmb(lgl), lglmb(lgl));
  // Blocks of different kinds: a new prefix, the hook record, stack growth.
  lglsetprefix(lgl, "a longer prefix ");
  lglseterm(lgl, nullptr, nullptr);
  for (int i = 0; i < 100; i++) lglpushstk(lgl, &lgl->control, i);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  lglshrstk(lgl, &lgl->control, 3);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  void* p = lglnew(lgl, 10);
  p = lglrsz(lgl, p, 10, 1000);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  EXPECT_EQ(lglrsz(lgl, p, 1000, 0), nullptr);
  EXPECT_EQ(lglbytes(lgl), mem.bytes);
  lglrelease(lgl);
  EXPECT_TRUE(mem.live.empty());
  EXPECT_EQ(mem.mismatches, 0u);
  EXPECT_EQ(mem.bytes, 0);
}

TEST(LglMemory, ResizeZeroesNewRoom) {
  LGL* lgl = lglinit();
  auto* p = static_cast<unsigned char*>(lglnew(lgl, 4));
  EXPECT_EQ(lglnew(lgl, 0), nullptr);
  memset(p, 0xff, 4);
  p = static_cast<unsigned char*>(lglrsz(lgl, p, 4, 64));
  for (int i = 4; i < 64; i++) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(p[3], 0xff);
  lgldel(lgl, p, 64);
  lgldel(lgl, nullptr, 7);
  lglrelease(lgl);
}

TEST(LglMemoryDeath, InconsistentHandlers) {
  CountingMem mem;
  const char* msg = "\\*\\*\\* API usage error of 'lglib' in 'lglminit': inconsistent set of "
                    "external memory handlers";
  EXPECT_EXIT(lglminit(&mem, CountingMem::alloc, nullptr, nullptr), testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(lglminit(&mem, CountingMem::alloc, CountingMem::resize, nullptr),
              testing::ExitedWithCode(1), msg);
  EXPECT_EXIT(lglminit(&mem, nullptr, nullptr, CountingMem::dealloc), testing::ExitedWithCode(1),
              msg);
}

// Out of memory is an internal error with exit status 1, reported on the
// instance's output.
TEST(LglMemoryDeath, OutOfMemoryExitsWithStatusOne) {
  CountingMem mem;
  LGL* lgl = mem.init();
  lglsetout(lgl, stderr);
  mem.fail_above = 1000;
  EXPECT_EXIT(lglnew(lgl, 5000), testing::ExitedWithCode(1),
              "^\\*\\*\\* internal error in 'lglib': out of memory allocating 5000 bytes\n$");
  void* p = lglnew(lgl, 100);
  EXPECT_EXIT(lglrsz(lgl, p, 100, 4000), testing::ExitedWithCode(1),
              "internal error in 'lglib': out of memory reallocating 100 to 4000 bytes");
  EXPECT_EXIT(lglsetprefix(lgl, std::string(2000, 'x').c_str()), testing::ExitedWithCode(1),
              "out of memory allocating 2001 bytes");
  lgldel(lgl, p, 100);
  lglrelease(lgl);
  // Failing while the base records are allocated is reported as misuse.
  mem.fail_above = 0;
  EXPECT_EXIT(mem.init(), testing::ExitedWithCode(1),
              "API usage error of 'lglib' in 'lglnewlgl': out of memory allocating main "
              "solver object");
}

TEST(LglMemory, StackAndNumericEdgeCases) {
  LGL* lgl = lglinit();
  Stk s = {nullptr, nullptr, nullptr};
  for (int expected : {1, 2, 4, 8}) {
    lglenlstk(lgl, &s);
    EXPECT_EQ(lglszstk(&s), expected);
    EXPECT_EQ(lglcntstk(&s), 0);
  }
  for (int i = 0; i < 5; i++) lglpushstk(lgl, &s, 10 + i);
  lglshrstk(lgl, &s, 5);
  EXPECT_EQ(lglszstk(&s), 5);
  EXPECT_EQ(lglcntstk(&s), 5);
  EXPECT_EQ(s.start[4], 14);
  lglshrstk(lgl, &s, 0);
  EXPECT_EQ(s.start, nullptr);
  EXPECT_EQ(s.top, nullptr);
  EXPECT_EQ(s.end, nullptr);
  lglrelease(lgl);

  const struct {
    int n, ld;
  } lds[] = {{0, -1},   {1, 0},      {2, 1},         {255, 7},        {256, 8},
             {65535, 15}, {65536, 16}, {(1 << 24) - 1, 23}, {1 << 24, 24}, {INT_MAX, 30}};
  for (const auto& c : lds) EXPECT_EQ(lglfloorld(c.n), c.ld) << c.n;

  const Flt one = lglflt(0, 1), two = lglflt(1, 1), three = lglflt(0, 3);
  const struct {
    Flt a, b, sum;
  } adds[] = {
      {FLTMIN, one, one},           {one, FLTMIN, one},           {FLTMAX, one, FLTMAX},
      {one, FLTMAX, FLTMAX},        {one, one, two},              {one, two, three},
      {two, one, three},            {FLTMIN, FLTMIN, FLTMIN},     {lglflt(100, 1), one, lglflt(100, 1)},
  };
  for (const auto& c : adds) EXPECT_EQ(lgladdflt(c.a, c.b), c.sum) << c.a << " + " << c.b;
  EXPECT_EQ(lglflt(0, 0), FLTMIN);
  EXPECT_EQ(lglflt(0, 1ull << 32), lglflt(32, 1));  // normalised the same way
  EXPECT_EQ(lglflt(-0x10000000 - 40, 1), FLTMIN);   // exponent below the range
  EXPECT_EQ(lglflt(0x70000000, 1ull << 32), FLTMAX);
  EXPECT_EQ(lglflt(0, 1ull << 32), (Flt)0x1000000000000000ll);  // exponent 0, bias 2^28
  EXPECT_LT(lglflt(0, 1), lglflt(0, 2));  // order of words follows order of values
}

// A user memory manager with CountingMem's checks and the peak of the live
// bytes; its own bookkeeping is not watched.
struct PeakMem {
  CountingMem mem;
  int64_t peak = 0;

  struct Unwatched {
    bool was = heapwatch;
    Unwatched() { heapwatch = false; }
    ~Unwatched() { heapwatch = was; }
  };
  static PeakMem* of(void* s) { return static_cast<PeakMem*>(s); }
  void note() { peak = std::max(peak, mem.bytes); }
  static void* alloc(void* s, size_t bytes) {
    Unwatched u;
    void* p = CountingMem::alloc(&of(s)->mem, bytes);
    of(s)->note();
    return p;
  }
  static void* resize(void* s, void* ptr, size_t old, size_t bytes) {
    Unwatched u;
    void* p = CountingMem::resize(&of(s)->mem, ptr, old, bytes);
    of(s)->note();
    return p;
  }
  static void dealloc(void* s, void* ptr, size_t bytes) {
    Unwatched u;
    CountingMem::dealloc(&of(s)->mem, ptr, bytes);
  }
  LGL* init() { return lglminit(this, alloc, resize, dealloc); }
};

// Runs engine calls with the heap watched; none may allocate past the manager.
template <typename Fun>
void watched(const char* what, Fun fun) {
  heapcalls = 0;
  heapwatch = true;
  fun();
  heapwatch = false;
  EXPECT_EQ(heapcalls, 0u) << what << " allocated past the memory manager";
}

// Circuits, XOR chains, random clauses and an at-most-one constraint (every
// inprocessing pass finds work), followed by a random 3-SAT part that needs
// a search with reductions.
circuits::Formula everypassformula() {
  std::mt19937 rng(2);
  circuits::Formula f;
  int offset = 0;
  for (int k = 0; k < 4; k++) {
    int n = 0;
    for (circuits::Clause c : circuits::random_circuit(rng, 40, &n)) {
      for (int& lit : c) lit += lit < 0 ? -offset : offset;
      f.push_back(c);
    }
    offset += n;
  }
  for (int k = 0; k < 20; k++) {  // x ^ y ^ z = 1 over consecutive variables
    int x = offset + 1 + k, y = x + 1, z = x + 2;
    for (const circuits::Clause& c :
         circuits::Formula{{x, y, z}, {x, -y, -z}, {-x, y, -z}, {-x, -y, z}})
      f.push_back(c);
  }
  offset += 24;
  for (int k = 0; k < 60; k++) f.push_back(circuits::random_clause(rng, offset, 3));
  for (int a = offset + 1; a <= offset + 4; a++)
    for (int b = a + 1; b <= offset + 4; b++) f.push_back({-a, -b});
  offset += 4;
  for (int k = 0; k < 300; k++) {
    circuits::Clause c = circuits::random_clause(rng, 70, 3);
    for (int& lit : c) lit += lit < 0 ? -offset : offset;
    f.push_back(c);
  }
  return f;
}

// After a run with every inprocessing pass, a search with reductions,
// collections and defragmentations, FORCE renumbering, look-ahead, multiple
// targets, assumptions turned into clauses, a clone and a fork, the engine
// never allocated past its manager, and the bytes it reports (current and
// maximum) are the bytes the user's allocation hooks saw.
TEST(LglMemory, EveryAllocationPassesTheManager) {
  const circuits::Formula f = everypassformula();
  PeakMem pm;
  LGL* lgl = pm.init();
  Output out;
  lglsetout(lgl, out.file());
  auto same = [&](const char* when) {
    EXPECT_EQ(lglbytes(lgl), pm.mem.bytes) << when;
    EXPECT_EQ(lgl->stats->bytes.max, pm.peak) << when;
    EXPECT_DOUBLE_EQ(lglmb(lgl), (double)(pm.mem.bytes + (int64_t)sizeof(LGL)) / (1 << 20)) << when;
    EXPECT_DOUBLE_EQ(lglmaxmb(lgl), (double)(pm.peak + (int64_t)sizeof(LGL)) / (1 << 20)) << when;
  };
  same("after init");
  const std::pair<const char*, int> opts[] = {
      {"card", 1},      {"force", 1},     {"lkhd", 0},        {"redlinit", 10},
      {"sortlits", 1},  {"defragint", 100}, {"defragfree", 10}, {"clim", 3000}};
  for (const auto& [name, val] : opts) lglsetopt(lgl, name, val);
  watched("adding", [&] {
    for (const circuits::Clause& c : f) {
      for (int lit : c) lgladd(lgl, lit);
      lgladd(lgl, 0);
    }
  });
  // The variables assumed and targeted below stay.
  const int last = lglmaxvar(lgl);
  for (int v = last - 5; v <= last; v++) lglfreeze(lgl, v);
  watched("lglsimp", [&] { lglsimp(lgl, 3); });
  same("after inprocessing");
  watched("lglsat", [&] { lglsat(lgl); });
  same("after the search");
  const Stats* s = lgl->stats;
  const std::pair<const char*, int64_t> ran[] = {
      {"blocked", s->blk.bces},         {"covered", s->cce.count},   {"cliff", s->cliff.count},
      {"congruence", s->cgr.count},     {"decompose", s->dcps.count}, {"elim", s->elm.elims},
      {"gauss", s->gauss.extractions},  {"lift", s->lift.count},     {"probe", s->prb.basic},
      {"ternres", s->trnr.count},       {"transred", s->trd.count},  {"unhide", s->unhd.count},
      {"reduce", s->reduced.count},     {"gc", s->coll.gcs},         {"defrag", s->wchs.defrags},
      {"force", s->frcs.count}};
  for (const auto& [pass, count] : ran) EXPECT_GT(count, 0) << pass;
  watched("lglookahead", [&] {
    lglookahead(lgl);
    lglsetopt(lgl, "lkhd", 1);
    lglookahead(lgl);
  });
  int targets[] = {last, -(last - 1), last - 2, 0};
  watched("lglmosat", [&] { lglmosat(lgl, nullptr, [](void*, int, int) { return 1; }, targets); });
  watched("lglnegass and lglfixate", [&] {
    lglassume(lgl, last);
    lglassume(lgl, last - 3);
    lglnegass(lgl);
    lglsat(lgl);
    lglassume(lgl, -last);
    lglfixate(lgl);
  });
  same("after the interface calls");

  // A clone and a forked child allocate through the same hooks.
  LGL* copy = nullptr;
  watched("lglclone", [&] { copy = lglclone(lgl); });
  EXPECT_EQ(lglbytes(lgl) + lglbytes(copy), pm.mem.bytes);
  watched("solving the clone", [&] { lglsat(copy); });
  EXPECT_EQ(lglbytes(lgl) + lglbytes(copy), pm.mem.bytes);
  lglrelease(copy);
  EXPECT_EQ(lglbytes(lgl), pm.mem.bytes);
  watched("lglfork", [&] {
    lglassume(lgl, last - 5);
    lglassume(lgl, -(last - 5));
    LGL* child = lglfork(lgl, 1);
    EXPECT_EQ(lglsat(child), 20);
    lgljoin(lgl, child);
  });
  EXPECT_EQ(lglbytes(lgl), pm.mem.bytes);
  lglrelease(lgl);
  EXPECT_TRUE(pm.mem.live.empty());
  EXPECT_EQ(pm.mem.mismatches, 0u);
}

}  // namespace

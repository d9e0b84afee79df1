// The PicoSAT engine, compiled once per build: TV_PICOSAT_BUILD 0 gives the
// global build (namespace PicosatGlobal behind the plain picosat_ functions),
// 1 Picosat954 and 2 Picosat954TR. The differences are the constants of
// namespace build in picosat-core.hh.
#if TV_PICOSAT_BUILD == 0
#define PICOSAT_NS PicosatGlobal
#elif TV_PICOSAT_BUILD == 1
#define PICOSAT_NS Picosat954
#elif TV_PICOSAT_BUILD == 2
#define PICOSAT_NS Picosat954TR
#else
#error "TV_PICOSAT_BUILD must be 0, 1 or 2"
#endif
// The build number is copied so this file and picosat-core.hh can pick per-build code with #if, as
// the release code and the C functions at the end do.
#define PICOSAT_BUILD TV_PICOSAT_BUILD
#include "engines/picosat/core/picosat-core.hh"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#if PICOSAT_BUILD == 0
#include "engines/picosat/picosat/picosat-c.hh"
#endif

namespace PICOSAT_NS {

// ---------------------------------------------------------------------------
// Software floats

namespace {
// A Flt holds a mantissa m with 2^24 <= m < 2^25 and an exponent e in -128..127, standing for m *
// 2^e. The top bit of m is implicit, so only its low 24 bits are stored.
constexpr uint32_t FLTMIN_M = 1u << 24;
constexpr uint32_t FLTMAX_M = 1u << 25;

// The biased exponent fills the top byte above the stored mantissa bits, so nonzero packed values
// compare in the same order as plain unsigned integers; addflt, bump_score, WatchOrder and
// cmp_inverse_jwh_rnk compare Flt values that way. Zero is the word 0.
Flt pack(int e, uint32_t m) { return (uint32_t(e + 128) << 24) | (m & (FLTMIN_M - 1)); }
uint32_t mantissa(Flt a) { return (a & (FLTMIN_M - 1)) | FLTMIN_M; }
// Removes the bias of 128 that pack adds.
int exponent(Flt a) { return int(a >> 24) - 128; }
}  // namespace

// Normalises m * 2^e by shifting m into [2^24, 2^25) and adjusting e, saturating at FLTMAX above
// exponent 127 and giving build::kUnderflow below -128. Example: base2flt(1, 0) shifts 1 left 24
// times and packs e = -24, so 1 is stored as 2^24 * 2^-24; base2flt(10, 0) shifts 21 times, giving
// 20971520 * 2^-21.
Flt base2flt(uint32_t m, int e) {
    // Zero has its own encoding and is never normalised.
    if (m == 0) return 0;
    while (m < FLTMIN_M) {
        if (e <= -128) return build::kUnderflow;
        m <<= 1;
        e--;
    }
    while (m >= FLTMAX_M) {
        if (e >= 127) return FLTMAX;
        m >>= 1;
        e++;
    }
    // These checks catch an exponent that was out of range from the start, when m needed no shift.
    if (e > 127) return FLTMAX;
    if (e < -128) return build::kUnderflow;
    return pack(e, m);
}

// Adds two nonnegative values, truncating. After the swap a is the larger by integer order; b's
// mantissa is shifted right by the exponent gap, and once the gap reaches 25 nothing is left and a
// comes back unchanged. Two mantissas below 2^25 sum to less than 2^26, so one right shift
// renormalises. Example 1 + 1: both are 2^24 at e = -24; the sum 2^25 becomes 2^24 at e = -23,
// which is 2.
Flt addflt(Flt a, Flt b) {
    if (a < b) std::swap(a, b);
    if (b == 0) return a;
    int ea = exponent(a), eb = exponent(b);
    uint32_t ma = mantissa(a), mb = mantissa(b);
    uint32_t delta = uint32_t(ea - eb);
    mb = delta >= 32 ? 0 : mb >> delta;
    if (mb == 0) return a;
    uint32_t m = ma + mb;
    int e = ea;
    // Saturates rather than pack an exponent above 127.
    if (m >= FLTMAX_M) {
        if (e == 127) return FLTMAX;
        m >>= 1;
        e++;
    }
    return pack(e, m);
}

// The product of two mantissas in [2^24, 2^25) lies in [2^48, 2^50), so dropping 24 bits leaves
// [2^24, 2^26) and at most one more bit must go, moving the exponent from e + 24 to e + 25. The
// range checks come before the product, so no exponent out of range reaches pack. Example 10 * 10:
// both mantissas are 20971520 at e = -21; the shifted product 26214400 at exponent -18 is 100.
Flt mulflt(Flt a, Flt b) {
    if (a < b) std::swap(a, b);
    // After the swap only b can be the smaller value, and so the zero.
    if (b == 0) return 0;
    int e = exponent(a) + exponent(b);
    if (e + 24 > 127) return FLTMAX;
    if (e + 24 < -128) return build::kUnderflow;
    uint64_t p = uint64_t(mantissa(a)) * mantissa(b);
    uint64_t m = p >> 24;
    int exp = e + 24;
    if (m >= FLTMAX_M) {
        if (exp == 127) return FLTMAX;
        m = p >> 25;
        exp = e + 25;
    }
    return pack(exp, uint32_t(m));
}

// Parses digits with an optional fractional part. The integer part builds up as res * 10 + digit,
// and the k-th fractional digit is scaled by onetenth raised to the k-th power. Any other
// character, a second point, an empty string, a lone point or a trailing point gives FLTMAX.
// Example "1.05": res = 1, then 0 * onetenth and 5 * onetenth * onetenth are added.
Flt ascii2flt(const char* str) {
    const Flt ten = base2flt(10, 0);
    const Flt onetenth = 0x6499999a;
    const char* p = str;
    Flt res = 0;
    if (*p != '.') {
        if (*p < '0' || *p > '9') return FLTMAX;
        res = base2flt(uint32_t(*p++ - '0'), 0);
        while (*p != 0 && *p != '.') {
            if (*p < '0' || *p > '9') return FLTMAX;
            res = addflt(mulflt(res, ten), base2flt(uint32_t(*p++ - '0'), 0));
        }
        // Without a point the integer part is the whole value.
        if (*p == 0) return res;
    }
    p++;  // the point
    if (*p < '0' || *p > '9') return FLTMAX;
    Flt tmp = onetenth;
    res = addflt(res, mulflt(base2flt(uint32_t(*p++ - '0'), 0), tmp));
    while (*p != 0) {
        if (*p < '0' || *p > '9') return FLTMAX;
        tmp = mulflt(tmp, onetenth);
        res = addflt(res, mulflt(base2flt(uint32_t(*p++ - '0'), 0), tmp));
    }
    return res;
}

// ---------------------------------------------------------------------------
// Checks and the memory layer

void abort_with(const char* msg) {
    // The message is flushed before abort, which never returns.
    fputs(msg, stderr);
    fflush(stderr);
    abort();
}

// Every entry that needs an initialised manager comes through here, directly, through the first
// enter, or through Measured.
void check_ready(PicoSAT* ps) {
    if (ps == nullptr || ps->state == RESET) abort_with("*** picosat: API usage: uninitialized\n");
}

// The value queries (picosat_deref and deref_checks callers, picosat_changed) need a SAT result.
void check_sat_state(PicoSAT* ps) {
    if (ps->state != SAT) abort_with("*** picosat: API usage: expected to be in SAT state\n");
}

// The core and trace queries need an UNSAT result.
void check_unsat_state(PicoSAT* ps) {
    if (ps->state != UNSAT) abort_with("*** picosat: API usage: expected to be in UNSAT state\n");
}

// Accepts any finished solve call; reset_incremental_usage and picosat_usedlit require one.
void check_sat_or_unsat_or_unknown_state(PicoSAT* ps) {
    if (ps->state != SAT && ps->state != UNSAT && ps->state != UNKNOWN) {
        abort_with("*** picosat: API usage: expected to be in SAT, UNSAT, or UNKNOWN state\n");
    }
}

namespace {

// Functions without the state check still refuse a missing manager.
void check_handle(PicoSAT* ps) {
    // Used by counters and setters that may run in any state, such as picosat_res and
    // picosat_propagations.
    if (ps == nullptr) abort_with("*** picosat: API usage: uninitialized\n");
}

// current_bytes is the live total of the memory layer, and max_bytes keeps its peak for
// picosat_max_bytes_allocated and the stats.
void count_bytes(PicoSAT* ps, size_t bytes) {
    ps->current_bytes += bytes;
    if (ps->current_bytes > ps->max_bytes) ps->max_bytes = ps->current_bytes;
}

}  // namespace

// Uses the caller's allocator when one was set, else malloc. A request of zero bytes gives nullptr
// and counts nothing. A failed allocation aborts, so callers never test the result.
void* picosat_new(PicoSAT* ps, size_t bytes) {
    if (bytes == 0) return nullptr;
    void* res = ps->enew != nullptr ? ps->enew(ps->emgr, bytes) : malloc(bytes);
    if (res == nullptr) abort_with("*** picosat: out of memory in 'new'\n");
    count_bytes(ps, bytes);
    return res;
}

// The old size is taken off the count first and the new size added after, so the count follows the
// sizes callers pass, and each caller must pass the size it really holds. Resizing to zero frees
// the block, returns nullptr and leaves nothing counted for it.
void* resize(PicoSAT* ps, void* ptr, size_t old, size_t bytes) {
    ps->current_bytes -= old;
    void* res;
    if (bytes == 0) {
        if (ps->eresize != nullptr) {
            ps->eresize(ps->emgr, ptr, old, 0);
        } else {
            free(ptr);
        }
        return nullptr;
    }
    res = ps->eresize != nullptr ? ps->eresize(ps->emgr, ptr, old, bytes) : realloc(ptr, bytes);
    if (res == nullptr) abort_with("*** picosat: out of memory in 'resize'\n");
    count_bytes(ps, bytes);
    return res;
}

// A null pointer is ignored and the count is left alone, so stacks and arrays that were never
// allocated can be handed over freely. Otherwise bytes must equal the size counted for the block.
void picosat_delete(PicoSAT* ps, void* ptr, size_t bytes) {
    if (ptr == nullptr) return;
    ps->current_bytes -= bytes;
    if (ps->edelete != nullptr) {
        ps->edelete(ps->emgr, ptr, bytes);
    } else {
        free(ptr);
    }
}

namespace {

// Appends and doubles the capacity (1, 2, 4, ...) when the stack is full. Growth goes through
// resize, so it is counted and aborts on failure, and any pointer into s.start goes stale after a
// push.
template <typename T>
void push(PicoSAT* ps, Stk<T>& s, T value) {
    if (s.count == s.capacity) {
        uint32_t cap = s.capacity != 0 ? 2 * s.capacity : 1;
        s.start = static_cast<T*>(resize(ps, s.start, sizeof(T) * s.capacity, sizeof(T) * cap));
        s.capacity = cap;
    }
    s.start[s.count++] = value;
}

// Frees by capacity, the size resize last counted, and leaves the stack empty, ready for reuse or
// another release.
template <typename T>
void release(PicoSAT* ps, Stk<T>& s) {
    picosat_delete(ps, s.start, sizeof(T) * s.capacity);
    s = Stk<T>{};
}

// old and count are element counts; resize needs byte sizes for its accounting.
template <typename T>
T* grow_array(PicoSAT* ps, T* array, uint64_t old, uint64_t count) {
    return static_cast<T*>(resize(ps, array, sizeof(T) * old, sizeof(T) * count));
}

}  // namespace

// Arrays indexed by literal hold two entries per variable, 2v for v and 2v + 1 for its negation;
// arrays indexed by variable hold one. Each is resized from the old size_vars to the new one,
// which keeps the byte count exact. size_vars counts slot 0, so it must stay above max_var.
void enlarge(PicoSAT* ps, uint32_t new_size_vars) {
    uint64_t o = ps->size_vars, n = new_size_vars;
    ps->lits = grow_array(ps, ps->lits, 2 * o, 2 * n);
    ps->jwh = grow_array(ps, ps->jwh, 2 * o, 2 * n);
    ps->htps = grow_array(ps, ps->htps, 2 * o, 2 * n);
    ps->dhtps = grow_array(ps, ps->dhtps, 2 * o, 2 * n);
    if constexpr (build::kImplStacks) {
        ps->impls = grow_array(ps, ps->impls, 2 * o, 2 * n);
    } else {
        ps->implcls = grow_array(ps, ps->implcls, 2 * o, 2 * n);
    }
    ps->vars = grow_array(ps, ps->vars, o, n);
    ps->rnks = grow_array(ps, ps->rnks, o, n);
    ps->size_vars = new_size_vars;
}

// new_clause and delete_clause both take the block size from here, so they agree on it: header and
// literals, one Flt of activity for learned clauses of three or more literals (written through
// cactivity), and 8 bytes in front of the clause for its trace index while tracing.
size_t clsBytes(const PicoSAT* ps, uint32_t size, bool learnedcls) {
    size_t bytes = sizeof(Cls) + sizeof(LitIdx) * size_t(size);
    if (learnedcls && size > 2) bytes += sizeof(Flt);
    // ps->trace must not change while clauses exist, or delete_clause would compute another size
    // and offset than new_clause did; picosat_enable_trace_generation refuses once clauses were
    // added.
    if (build::kTrace && ps->trace) bytes += 8;
    return bytes;
}

namespace {

// While tracing, the returned pointer lies 8 bytes into the block, leaving room in front for
// trace_index. Only the header is set here; the caller fills in the literals.
Cls* new_clause(PicoSAT* ps, uint32_t size, bool learnedcls) {
    size_t bytes = clsBytes(ps, size, learnedcls);
    char* block = static_cast<char*>(picosat_new(ps, bytes));
    if (build::kTrace && ps->trace) block += 8;
    Cls* c = reinterpret_cast<Cls*>(block);
    c->size = size;
    c->flags = learnedcls ? cflag::learned : 0;
    c->next[0] = c->next[1] = nullptr;
    return c;
}

// Undoes new_clause's offset and frees the whole block.
void delete_clause(PicoSAT* ps, Cls* c) {
    char* block = reinterpret_cast<char*>(c);
    size_t bytes = clsBytes(ps, c->size, learned(c));
    if (build::kTrace && ps->trace) block -= 8;
    picosat_delete(ps, block, bytes);
}

// Creates variable max_var + 1 with all its elements cleared.
void new_var(PicoSAT* ps) {
    // Grows by a quarter, rounded up, when the arrays are full. size_vars counts slot 0, so
    // max_var + 1 == size_vars means no free slot. Example: 1 grows to 2 and 8 to 10.
    if (ps->max_var + 1 == ps->size_vars) enlarge(ps, ps->size_vars + (ps->size_vars + 3) / 4);
    uint32_t v = ++ps->max_var;
    // Clears both literal slots, 2v and 2v + 1.
    for (LitIdx l = 2 * v; l <= 2 * v + 1; l++) {
        ps->lits[l] = 0;
        ps->htps[l] = nullptr;
        ps->dhtps[l] = nullptr;
        if constexpr (build::kImplStacks) {
            ps->impls[l] = ImplStack{};
        } else {
            ps->implcls[l] = nullptr;
        }
        ps->jwh[l] = 0;
    }
    ps->vars[v] = Var{};
    ps->rnks[v] = Rnk{};
    // A new variable enters the decision heap at once, placed by cmp_rnk.
    heap_push(ps, v);
}

// ---------------------------------------------------------------------------
// Time

void enter(PicoSAT* ps) {
    // Calls nest. Only the outermost enter checks the manager and takes the start stamp, so time
    // spent in nested calls is counted once.
    if (ps->nentered++ == 0) {
        check_ready(ps);
        ps->entered = picosat_time_stamp();
    }
}

void leave(PicoSAT* ps) {
    // The matching outermost leave adds the CPU time spent. A negative difference, possible since
    // picosat_time_stamp gives 0 when getrusage fails, is ignored and never lowers seconds.
    if (--ps->nentered == 0) {
        double now = picosat_time_stamp();
        double delta = now - ps->entered;
        if (delta > 0) ps->seconds += delta;
        ps->entered = now;
    }
}

// Adds the time since the last stamp to seconds without leaving, so report and picosat_stats show
// current figures. Moving entered forward stops leave from adding the same interval again.
void flush_time(PicoSAT* ps) {
    double now = picosat_time_stamp();
    double delta = now - ps->entered;
    if (delta > 0) ps->seconds += delta;
    ps->entered = now;
}

// A measured API call: timed when all calls are measured, else only checked.
struct Measured {
    PicoSAT* ps;
    bool timed;
    // With a null handle timed is false and check_ready aborts, so no measured call runs without a
    // manager.
    explicit Measured(PicoSAT* p) : ps(p), timed(p != nullptr && p->measurealltimeinlib) {
        if (timed) {
            enter(ps);
        } else {
            check_ready(ps);
        }
    }
    // leave runs only when enter ran, which keeps nentered balanced.
    ~Measured() {
        if (timed) leave(ps);
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Score heap and Jeroslow-Wang scores

int cmp_rnk(PicoSAT* ps, uint32_t a, uint32_t b) {
    // A positive result means variable a ranks above b. A more_important variable wins and a
    // less_important one loses; then the higher score wins; on equal scores the lower index wins,
    // since b - a is positive when a < b.
    const Rnk& r = ps->rnks[a];
    const Rnk& s = ps->rnks[b];
    if (r.more_important != s.more_important) return r.more_important ? 1 : -1;
    if (r.less_important != s.less_important) return r.less_important ? -1 : 1;
    if (r.score < s.score) return -1;
    if (r.score > s.score) return 1;
    return int(b) - int(a);
}

// Moves var up the 1-based heap (slot 0 holds no rank) while it ranks above its parent at i / 2.
// Each parent passed moves down one slot, and every rnks[].pos is kept equal to its variable's
// slot. Called after a rank rose or right after an append.
void hup(PicoSAT* ps, uint32_t var) {
    uint32_t* heap = ps->heap.start;
    uint32_t i = ps->rnks[var].pos;
    while (i > 1) {
        uint32_t parent = heap[i / 2];
        if (cmp_rnk(ps, var, parent) <= 0) break;
        heap[i] = parent;
        ps->rnks[parent].pos = i;
        i /= 2;
    }
    heap[i] = var;
    ps->rnks[var].pos = i;
}

// Moves var down towards the higher-ranked of its children at 2i and 2i + 1; a child slot at or
// past heap.count is empty. Used for a variable whose rank may have fallen.
void hdown(PicoSAT* ps, uint32_t var) {
    uint32_t* heap = ps->heap.start;
    uint32_t n = ps->heap.count;
    uint32_t i = ps->rnks[var].pos;
    for (;;) {
        uint32_t c = 2 * i;
        if (c >= n) break;
        uint32_t child = heap[c];
        if (c + 1 < n && cmp_rnk(ps, child, heap[c + 1]) < 0) child = heap[++c];
        if (cmp_rnk(ps, var, child) >= 0) break;
        heap[i] = child;
        ps->rnks[child].pos = i;
        i = c;
    }
    heap[i] = var;
    ps->rnks[var].pos = i;
}

// The new entry's position is its slot. Slot 0 is never used for a variable, so pos 0 marks a
// variable that is not in the heap (see unassign).
void heap_push(PicoSAT* ps, uint32_t var) {
    push(ps, ps->heap, var);
    ps->rnks[var].pos = ps->heap.count - 1;
    hup(ps, var);
}

// Adds 2^-k to the score of every literal of c, the falsified ones included, where k counts its
// open literals. A literal is open if it is unassigned, or, above decision level 0, if it was
// assigned above level 0. A clause already satisfied by a literal that is not open gets nothing.
// Example: three open literals add 2^-3 = 0.125 to each literal of the clause.
void incjwh(PicoSAT* ps, Cls* c) {
    uint32_t open = 0;
    LitIdx* lits = clits(c);
    for (uint32_t j = 0; j < c->size; j++) {
        LitIdx l = lits[j];
        int val = ps->lits[l];
        bool isopen = val == 0 || (ps->level > 0 && ps->vars[litVar(l)].level > 0);
        if (isopen) {
            open++;
        } else if (val > 0) {
            return;
        }
    }
    // An empty clause has no literals to score.
    if (c->size == 0) return;
    Flt inc = base2flt(1, -int(open));
    for (uint32_t j = 0; j < c->size; j++) ps->jwh[lits[j]] = addflt(ps->jwh[lits[j]], inc);
}

// Orders variables in reverse of a combined score p * n + (p + n) * 2^-10 over the scores p and n
// of their two literals. a compares greater when its combined score is smaller, and equal scores
// fall back to the negated cmp_rnk order. Example: p = n = 1 gives 1 + 2^-9.
int cmp_inverse_jwh_rnk(PicoSAT* ps, uint32_t a, uint32_t b) {
    auto j = [ps](uint32_t v) {
        Flt p = ps->jwh[posLit(v)], n = ps->jwh[posLit(v) + 1];
        return addflt(mulflt(p, n), mulflt(addflt(p, n), base2flt(1, -10)));
    };
    Flt ja = j(a), jb = j(b);
    if (ja < jb) return 1;
    if (ja > jb) return -1;
    return -cmp_rnk(ps, a, b);
}

// ---------------------------------------------------------------------------
// Assignment and backtracking

namespace {

// A flag equal to 0 always reads as absent.
bool has(const Var& v, uint32_t flag) { return flag != 0 && (v.flags & flag) != 0; }

// Counts each variable once in vused, which the "used" report column and the stats percentage are
// based on.
void set_used(PicoSAT* ps, uint32_t v) {
    if (!has(ps->vars[v], vflag::used)) {
        ps->vars[v].flags |= vflag::used;
        ps->vused++;
    }
}

// Fills a scratch clause with two literals, the lower index first.
Cls* fill_scratch(ScratchCls& s, LitIdx a, LitIdx b) {
    // Builds with implication stacks keep no Cls for a binary clause, so a binary reason or
    // conflict is rebuilt here in one of the two scratch clauses. The caller must finish with it
    // before the same scratch is filled again.
    s.c.size = 2;
    s.lits[0] = std::min(a, b);
    s.lits[1] = std::max(a, b);
    return &s.c;
}

// Only the scratch binary_reason compares equal. It must never be locked, pushed to resolved or
// otherwise treated as a stored clause.
bool is_binary_reason(PicoSAT* ps, const Cls* c) { return build::kImplStacks && c == &ps->binary_reason.c; }

// Encodes a binary reason as the odd value 2 * implying + 1. A stored Cls pointer is aligned, so
// its low bit is clear, and reason >> 1 gives back the implying literal (see assign_forced and
// var2reason).
Reason tag_of(LitIdx implying) { return Reason(2 * uintptr_t(implying) + 1); }

}  // namespace

// Makes lit true at the current level. Except while probing above level 0, the phase is saved, and
// a change of saved phase counts as a flip. Each saved assignment decays sdflips by a
// ten-thousandth and each flip adds 1000. If every assignment flipped, sdflips would settle at
// 10^7, where the decay equals 1000, and report would show agility 100. min_flipped keeps the
// lowest flipped variable for picosat_changed.
void assign(PicoSAT* ps, LitIdx lit, Reason reason) {
    uint32_t v = litVar(lit);
    Var& var = ps->vars[v];
    var.level = ps->level;
    if (!(build::kProbing && ps->level > 0 && ps->probing)) {
        uint32_t p = (lit & 1) == 0 ? vflag::phase : 0;
        if (var.flags & vflag::phase_saved) {
            ps->sdflips -= ps->sdflips / 10000;
            if ((var.flags & vflag::phase) != p) {
                ps->sdflips += 1000;
                ps->flips++;
                if (v < ps->min_flipped) ps->min_flipped = v;
            }
        }
        var.flags = (var.flags & ~vflag::phase) | p | vflag::phase_saved;
    }
    // Both literal slots are written, so a literal's value is one lookup: 1 true, -1 false, 0
    // unassigned.
    ps->lits[lit] = 1;
    ps->lits[negLit(lit)] = -1;
    var.reason = reason;
    // undo and backtrack walk back through this trail order.
    push(ps, ps->trail, lit);
}

// Assigns lit with its reason and marks that reason locked; unassign clears the mark again, and
// llocked counts locked learned clauses of three or more literals. At level 0 a reason of two or
// more literals gives way to a learned unit clause. lit goes to added, and the reason and the
// reasons of its other literals go to resolved as antecedents. lit is already true when
// add_simplified_clause stores the unit, so the unit counts as satisfied and is not assigned a
// second time.
void assign_forced(PicoSAT* ps, LitIdx lit, Reason reason) {
    assign(ps, lit, reason);
    uint32_t v = litVar(lit);
    Cls* r;
    // A tagged binary reason is turned into the scratch clause: lit together with the negation of
    // the implying literal.
    if (build::kImplStacks && isTagged(reason)) {
        r = fill_scratch(ps->binary_reason, lit, negLit(LitIdx(reason >> 1)));
    } else {
        r = reasonCls(reason);
    }
    if (ps->level == 0) {
        set_used(ps, v);
        // A reason of one literal is already a unit clause and needs no derivation.
        if (r->size > 1) {
            add_lit(ps, lit);
            if (!is_binary_reason(ps, r)) push(ps, ps->resolved, r);
            // The literals of r are read before the learnt unit is stored,
            // since storing it may refill the scratch clause.
            LitIdx other[2] = {0, 0};
            uint32_t size = r->size;
            const LitIdx* rl = clits(r);
            if (is_binary_reason(ps, r)) {
                other[0] = rl[0];
                other[1] = rl[1];
                rl = other;
            }
            for (uint32_t j = 0; j < size; j++) {
                uint32_t w = litVar(rl[j]);
                if (w == v) continue;
                Reason wr = ps->vars[w].reason;
                Cls* wc = reasonCls(wr);
                if (wc != nullptr && !is_binary_reason(ps, wc)) push(ps, ps->resolved, wc);
            }
            r = add_simplified_clause(ps, 1);
            ps->vars[v].reason = Reason(r);
        }
    }
    // The scratch clause is rebuilt on demand and is never locked.
    if (!is_binary_reason(ps, r)) {
        r->flags |= cflag::locked;
        if (learned(r) && r->size > 2) ps->llocked++;
    }
    // A level-0 assignment is permanent. It is counted in fixed and its score becomes FLTMAX,
    // which bump_score's rescaling skips; hup restores heap order if the variable is still in the
    // heap.
    if (ps->level == 0) {
        ps->fixed++;
        Rnk& rnk = ps->rnks[v];
        rnk.score = FLTMAX;
        if (!(build::kProbing && ps->probing) && rnk.pos != 0) hup(ps, v);
    }
}

// Gives var's reason as a clause. For a tagged binary reason the scratch clause is filled with
// var's true literal and the negation of the implying literal, so the result holds only until that
// scratch is reused. Callers read nullptr as a decision.
Cls* var2reason(PicoSAT* ps, uint32_t var) {
    Reason r = ps->vars[var].reason;
    if (build::kImplStacks && isTagged(r)) {
        LitIdx t = ps->lits[posLit(var)] > 0 ? posLit(var) : posLit(var) + 1;
        return fill_scratch(ps->binary_reason, t, negLit(LitIdx(r >> 1)));
    }
    return reasonCls(r);
}

namespace {

// Unassigns the trail literal t (already taken off the trail): unlocks its
// reason, puts its variable back into the heap and reconnects the clauses
// deferred on it.
void unassign(PicoSAT* ps, LitIdx t) {
    uint32_t v = litVar(t);
    Cls* r = reasonCls(ps->vars[v].reason);
    if (r != nullptr) {
        r->flags &= ~cflag::locked;
        if (learned(r) && r->size > 2) ps->llocked--;
    }
    ps->lits[t] = 0;
    ps->lits[negLit(t)] = 0;
    // A variable that is out of the heap (pos 0) is put back so it can be decided again.
    if (ps->rnks[v].pos == 0) heap_push(ps, v);
    // Clauses that propl deferred while t was true hang off dhtps[t], linked through next[0]. Each
    // goes back on the list of its other watched literal, from which propl had unlinked it.
    // Without this, once t is unassigned such a clause would stay watched on one literal only.
    Cls* c = ps->dhtps[t];
    ps->dhtps[t] = nullptr;
    while (c != nullptr) {
        Cls* next = c->next[0];
        LitIdx* cl = clits(c);
        if (cl[0] == t) {
            c->next[1] = ps->htps[cl[1]];
            ps->htps[cl[1]] = c;
        } else {
            c->next[0] = ps->htps[cl[0]];
            ps->htps[cl[0]] = c;
        }
        c = next;
    }
}

}  // namespace

// Pops every trail literal above new_level and moves both propagation heads to the new end of the
// trail. The conflict becomes mtcls: null as a rule, but the empty clause once one exists, so an
// inconsistent formula stays in conflict. Going below the assumption decision level drops the
// assumption progress kept in adecidelevel and alstail.
void undo(PicoSAT* ps, uint32_t new_level) {
    while (ps->trail.count > 0) {
        LitIdx t = ps->trail.start[ps->trail.count - 1];
        if (ps->vars[litVar(t)].level <= new_level) break;
        ps->trail.count--;
        unassign(ps, t);
    }
    ps->level = new_level;
    ps->ttail = ps->ttail2 = ps->trail.count;
    ps->conflict = ps->mtcls;
    if (new_level < ps->adecidelevel) {
        ps->adecidelevel = 0;
        ps->alstail = 0;
    }
}

// Brings a manager that finished a solve call back to READY before it changes. It backtracks to
// level 0 and clears the failed assumption, the assumption list, the core marks of the trace build
// and the partial marks of the context builds. saved_max_var records the variables that
// picosat_changed later compares with min_flipped, which starts again at UINT32_MAX.
void reset_incremental_usage(PicoSAT* ps) {
    check_sat_or_unsat_or_unknown_state(ps);
    if (ps->level > 0) undo(ps, 0);
    ps->failed_assumption = 0;
    // The failed flags are cleared only when this flag says all failed assumptions were extracted.
    if (ps->extracted_all_failed_assumptions) {
        for (uint32_t j = 0; j < ps->als.count; j++) ps->vars[litVar(ps->als.start[j])].flags &= ~vflag::failed;
        ps->extracted_all_failed_assumptions = 0;
    }
    ps->als.count = 0;
    ps->alstail = 0;
    ps->adecidelevel = 0;
    ps->conflict = nullptr;
    if constexpr (build::kTrace) {
        // Core marks of variables, clauses and chains are dropped, and ocore = -1 makes the next
        // core query run core() again.
        for (uint32_t v = 1; v <= ps->max_var; v++) ps->vars[v].flags &= ~vflag::core_var;
        for (Stk<Cls*>* table : {&ps->oclauses, &ps->lclauses}) {
            for (uint32_t j = 0; j < table->count; j++) {
                if (table->start[j] != nullptr) table->start[j]->flags &= ~cflag::core;
            }
        }
        for (uint32_t j = 0; j < ps->zhains.count; j++) ps->zhains.start[j]->ref_core &= ~kZhainCore;
        ps->ocore = -1;
    }
    if (build::kContexts && ps->partial) {
        for (uint32_t v = 1; v <= ps->max_var; v++) ps->vars[v].flags &= ~vflag::partial_mark;
        ps->partial = 0;
    }
    ps->min_flipped = UINT32_MAX;
    ps->saved_max_var = ps->max_var;
    ps->state = READY;
}

// ---------------------------------------------------------------------------
// Clause addition

LitIdx import_lit(PicoSAT* ps, int lit, int reject_internal) {
    // Maps an external literal to its index: 2 * |lit| when positive and 2 * |lit| + 1 when
    // negative, so 3 becomes 6 and -3 becomes 7. INT_MIN is refused because its negation
    // overflows.
    if (lit == INT_MIN) abort_with("*** picosat: API usage: INT_MIN literal\n");
    uint32_t idx = uint32_t(lit < 0 ? -lit : lit);
    if (idx <= ps->max_var) {
        LitIdx res = 2 * idx + (lit < 0 ? 1 : 0);
        // Context builds keep internal variables apart: client literals (reject_internal set) must
        // not name them, and context imports must name nothing else.
        if constexpr (build::kContexts) {
            bool internal = has(ps->vars[idx], vflag::internal);
            if (reject_internal && internal) abort_with("*** picosat: API usage: trying to import invalid literal\n");
            if (!reject_internal && !internal) {
                abort_with("*** picosat: API usage: trying to import invalid context\n");
            }
        }
        return res;
    }
    // After picosat_push no new variable may appear.
    if (build::kContexts && ps->context_lits.count > 0) {
        abort_with("*** picosat: API usage: new variable index after 'picosat_push'\n");
    }
    while (ps->max_var < idx) new_var(ps);
    return 2 * idx + (lit < 0 ? 1 : 0);
}

void add_lit(PicoSAT* ps, LitIdx lit) { push(ps, ps->added, lit); }

// Sorting puts duplicates and complementary pairs (2v, 2v + 1) next to each other, so one pass
// drops duplicates and finds tautologies. A tautological clause, or one satisfied at level 0, is
// dropped, but a nullptr still takes its slot in oclauses, so positions keep matching the clause
// numbers of picosat_coreclause and the trace. Literals false at level 0 are left for
// add_simplified_clause.
void simplify_and_add_original_clause(PicoSAT* ps) {
    LitIdx* a = ps->added.start;
    uint32_t n = ps->added.count;
    std::sort(a, a + n);
    uint32_t kept = 0;
    bool trivial = false;
    for (uint32_t j = 0; j < n; j++) {
        LitIdx l = a[j];
        // Satisfied for good, so the clause can never matter.
        if (ps->lits[l] > 0 && ps->vars[litVar(l)].level == 0) {
            trivial = true;
            break;
        }
        if (kept > 0 && a[kept - 1] == l) continue;
        if (kept > 0 && a[kept - 1] == negLit(l)) {
            trivial = true;
            break;
        }
        a[kept++] = l;
    }
    if (trivial) {
        ps->added.count = 0;
        push(ps, ps->oclauses, static_cast<Cls*>(nullptr));
        ps->addedclauses++;
        ps->oadded++;
        return;
    }
    ps->added.count = kept;
    // Under a pushed context the clause gets the negation of the newest context literal, so it
    // constrains only assignments where that literal is true.
    if (build::kContexts && ps->context_lits.count > 0) {
        add_lit(ps, negLit(ps->context_lits.start[ps->context_lits.count - 1]));
    }
    add_simplified_clause(ps, 0);
}

namespace {

// The watch order of the literals of a clause of three or more literals.
struct WatchOrder {
    PicoSAT* ps;
    // Sorts the best watch candidates to the front: unassigned literals first, then assigned ones
    // from the highest level down, then lower score, then lower variable index. For a clause
    // learned in backtrack, this puts the asserting literal, alone at the conflict level, in cl[0]
    // and a literal of the backjump level in cl[1], the two watches needed after undo.
    bool operator()(LitIdx k, LitIdx l) const {
        bool ku = ps->lits[k] == 0, lu = ps->lits[l] == 0;
        if (ku != lu) return ku;
        uint32_t kv = litVar(k), lv = litVar(l);
        if (!ku) {
            uint32_t klev = ps->vars[kv].level, llev = ps->vars[lv].level;
            if (klev != llev) return klev > llev;
        }
        Flt ks = ps->rnks[kv].score, ls = ps->rnks[lv].score;
        if (ks != ls) return ks < ls;
        return kv < lv;
    }
};

// Number of unassigned literals plus distinct levels of the assigned ones.
uint32_t compute_glue(PicoSAT* ps, const LitIdx* lits, uint32_t n) {
    // level_seen is a scratch table indexed by level that grows as needed. Every entry set here is
    // listed in levels_marked and cleared before returning, so the table is all zero between
    // calls. The result is masked to the glue bits of the clause flags. Example: literals at
    // levels 3, 3 and 5 plus one unassigned literal give 3.
    uint32_t res = 0;
    for (uint32_t j = 0; j < n; j++) {
        LitIdx l = lits[j];
        if (ps->lits[l] == 0) {
            res++;
            continue;
        }
        uint32_t lev = ps->vars[litVar(l)].level;
        Stk<uint8_t>& seen = ps->level_seen;
        while (seen.count <= lev) push(ps, seen, uint8_t(0));
        if (seen.start[lev]) continue;
        seen.start[lev] = 1;
        push(ps, ps->levels_marked, lev);
        res++;
    }
    for (uint32_t j = 0; j < ps->levels_marked.count; j++) ps->level_seen.start[ps->levels_marked.start[j]] = 0;
    ps->levels_marked.count = 0;
    return res & cflag::glue_mask;
}

}  // namespace

// Stores the clause held in added and returns it. Each pass turns resolved into the trace chain of
// a learned clause and clears it, counts the clause, orders its literals and stores it.
// Implication-stack binaries go only to the stacks, through the scratch clause; other clauses go
// to oclauses or lclauses. At level 0 a clause with false literals starts another pass with the
// shorter clause, learned, with the reasons of the dropped literals as antecedents. Example: (x1
// x2 x3) with x2 false at level 0 stores it, then (x1 x3).
Cls* add_simplified_clause(PicoSAT* ps, int learnedcls) {
    for (int pass = 0;; pass++) {
        if constexpr (build::kTrace) {
            for (uint32_t j = 0; j < ps->resolved.count; j++) ps->resolved.start[j]->flags |= cflag::used_cls;
            if (ps->trace && learnedcls) record_chain(ps);
        }
        ps->resolved.count = 0;

        uint32_t n = ps->added.count;
        LitIdx* a = ps->added.start;
        if (learnedcls) {
            ps->ladded++;
            ps->llitsadded += n;
            if (n > 2) {
                ps->nlclauses++;
                ps->llits += n;
            }
        } else {
            ps->oadded++;
            if (n > 2) {
                ps->loadded++;
                ps->noclauses++;
                ps->olits += n;
            }
        }
        ps->addedclauses++;

        if (n == 2 && !build::kImplStacks && a[0] > a[1]) std::swap(a[0], a[1]);
        if (n >= 3) std::sort(a, a + n, WatchOrder{ps});

        Cls* c;
        if (build::kImplStacks && n == 2) {
            c = &ps->binary_reason.c;
            c->size = 2;
            c->flags = learnedcls ? cflag::learned : 0;
            c->next[0] = c->next[1] = nullptr;
        } else {
            c = new_clause(ps, n, learnedcls);
            // A new learned clause starts with the current increment as its activity.
            if (learnedcls && n > 2) *cactivity(c) = ps->cinc;
            // The trace index is set before the push, while the table's count still equals the
            // clause's future position.
            if (build::kTrace && ps->trace) set_trace_index(ps, c);
            push(ps, learnedcls ? ps->lclauses : ps->oclauses, c);
        }
        if (build::kGlue && learnedcls) c->flags |= compute_glue(ps, a, n) << cflag::glue_shift;

        uint32_t numtrue = 0, numundef = 0, numfalse = 0;
        LitIdx* cl = clits(c);
        for (uint32_t j = 0; j < n; j++) {
            cl[j] = a[j];
            int val = ps->lits[a[j]];
            if (val > 0) {
                numtrue++;
            } else if (val < 0) {
                numfalse++;
            } else {
                numundef++;
            }
        }
        // added is emptied before any assignment below, since assign_forced at level 0 refills it
        // with the unit clause it derives.
        ps->added.count = 0;
        if (learnedcls && ps->rup != nullptr) rup_learned(ps, c);

        // The first pass always connects the clause on cl[0] and cl[1]; later passes do so only in
        // the global build.
        if (pass == 0 || build::kGlobal) {
            if (n >= 1) connect_head_tail(ps, cl[0], c);
            if (n >= 2) connect_head_tail(ps, cl[1], c);
        }
        // The first empty clause is kept as mtcls; from then on bcp does nothing and undo keeps
        // the empty clause as the conflict.
        if (n == 0 && ps->mtcls == nullptr) ps->mtcls = c;

        // This runs after the clause was stored and watched, so the longer clause stays in the
        // tables next to the derived one.
        if (ps->level == 0 && numfalse > 0) {
            // Drop the literals false for good and derive the shorter clause.
            if constexpr (build::kTrace) push(ps, ps->resolved, c);
            for (uint32_t j = 0; j < n; j++) {
                LitIdx l = cl[j];
                set_used(ps, litVar(l));
                if (ps->lits[l] < 0) {
                    if constexpr (build::kTrace) {
                        Cls* r = reasonCls(ps->vars[litVar(l)].reason);
                        if (r != nullptr) push(ps, ps->resolved, r);
                    }
                } else {
                    add_lit(ps, l);
                }
            }
            // The derived clause counts as learned even when the input was original.
            learnedcls = 1;
            continue;
        }

        // No true literal and exactly one unassigned: the clause forces that literal. For an
        // implication-stack binary the reason is the tag of the negated other literal, which is
        // the true literal that implies the unit.
        if (numtrue == 0 && numundef == 1) {
            LitIdx unit = 0;
            for (uint32_t j = 0; j < n; j++) {
                set_used(ps, litVar(cl[j]));
                if (ps->lits[cl[j]] == 0) unit = cl[j];
            }
            Reason reason = Reason(c);
            if (build::kImplStacks && n == 2) reason = tag_of(negLit(cl[0] == unit ? cl[1] : cl[0]));
            assign_forced(ps, unit, reason);
        } else if (numfalse == n && ps->conflict == nullptr) {
            if (build::kImplStacks && n == 2) c = fill_scratch(ps->binary_conflict, cl[0], cl[1]);
            ps->conflict = c;
        } else if (!learnedcls && numtrue == 0 && numundef > 0) {
            incjwh(ps, c);
        }
        return c;
    }
}

// Registers c as watched on lit. An implication-stack binary only appends the other literal to
// impls[lit], whose capacity is 2^log_capacity, starting at one slot and doubling when full;
// release_all frees by that capacity. Any other clause goes to the head of lit's list, linked
// through next[0] if lit is cl[0] and next[1] otherwise, the pairing that propl and unassign
// depend on.
void connect_head_tail(PicoSAT* ps, LitIdx lit, Cls* c) {
    LitIdx* cl = clits(c);
    if (build::kImplStacks && c->size == 2) {
        LitIdx other = cl[0] == lit ? cl[1] : cl[0];
        ImplStack& s = ps->impls[lit];
        if (s.start == nullptr) {
            s.start = static_cast<LitIdx*>(picosat_new(ps, sizeof(LitIdx)));
            s.count = 0;
            s.log_capacity = 0;
        } else if (s.count == 1u << s.log_capacity) {
            s.start = static_cast<LitIdx*>(
                resize(ps, s.start, sizeof(LitIdx) * s.count, 2 * sizeof(LitIdx) * s.count));
            s.log_capacity++;
        }
        s.start[s.count++] = other;
        return;
    }
    Cls** head = (!build::kImplStacks && c->size == 2) ? &ps->implcls[lit] : &ps->htps[lit];
    if (cl[0] == lit) {
        c->next[0] = *head;
    } else {
        c->next[1] = *head;
    }
    *head = c;
}

// ---------------------------------------------------------------------------
// Propagation

namespace {

// Stack builds have no stored binary clause, so the conflict is rebuilt in the scratch; otherwise
// the stored clause itself is the conflict.
void set_binary_conflict(PicoSAT* ps, Cls* record, LitIdx f, LitIdx o) {
    if constexpr (build::kImplStacks) {
        ps->conflict = fill_scratch(ps->binary_conflict, f, o);
    } else {
        ps->conflict = record;
    }
}

// Propagates the FALSE literal f through its binary clauses.
void prop2(PicoSAT* ps, LitIdx t) {
    // Every binary clause holding f now decides its other literal o: an unassigned o is assigned
    // with the trail literal t as implying reason, a false o is a conflict, and a true o needs
    // nothing.
    LitIdx f = negLit(t);
    if constexpr (build::kImplStacks) {
        for (uint32_t k = ps->impls[f].count; k-- > 0;) {
            ps->visits++;
            LitIdx o = ps->impls[f].start[k];
            int val = ps->lits[o];
            if (val > 0) continue;
            if (val == 0) {
                assign_forced(ps, o, tag_of(t));
            } else {
                set_binary_conflict(ps, nullptr, f, o);
            }
        }
    } else {
        Cls* c = ps->implcls[f];
        while (c != nullptr) {
            if (build::kVisits) ps->visits++;
            LitIdx* cl = clits(c);
            // The link that belongs to f is taken before assign_forced runs, since next[slot] is
            // what continues f's list.
            int slot = cl[0] == f ? 0 : 1;
            Cls* next = c->next[slot];
            LitIdx o = cl[1 - slot];
            int val = ps->lits[o];
            if (val == 0) {
                assign_forced(ps, o, Reason(c));
            } else if (val < 0) {
                set_binary_conflict(ps, c, f, o);
            }
            c = next;
        }
    }
}

// Walks the watch list of the FALSE literal f; true when a conflict was found.
bool propl(PicoSAT* ps, LitIdx f) {
    // Watch invariant: cl[0] and cl[1] are the watched literals, and c sits on the list of each,
    // linked through next[0] and next[1] respectively. p points at the link that leads to c, so c
    // can be unlinked in place.
    Cls** p = &ps->htps[f];
    Cls* c;
    while ((c = *p) != nullptr) {
        if (build::kVisits) ps->visits++;
        LitIdx* cl = clits(c);
        LitIdx o;
        // The clause is turned so that f is cl[0]; literals and links swap together to keep the
        // pairing.
        if (cl[0] == f) {
            // A unit clause watched on its own false literal is a conflict.
            if (c->size == 1) {
                ps->conflict = c;
                return true;
            }
            o = cl[1];
        } else {
            std::swap(cl[0], cl[1]);
            std::swap(c->next[0], c->next[1]);
            o = cl[1];
        }
        // The other watch is true, so the clause is satisfied. If o is true at level 0, or below
        // the current level when not probing, c moves off f's list onto dhtps[o], and unassign
        // puts it back once o is unassigned; otherwise c stays.
        if (ps->lits[o] > 0) {
            uint32_t olevel = ps->vars[litVar(o)].level;
            if (olevel == 0 || (!(build::kProbing && ps->probing) && olevel < ps->level)) {
                *p = c->next[0];
                c->next[0] = ps->dhtps[o];
                ps->dhtps[o] = c;
            } else {
                p = &c->next[0];
            }
            continue;
        }
        // Looks in cl[2..] for a literal that is not false, rotating as it goes: f moves into
        // cl[2], and each false literal passed moves up one slot. Example: [f, o, a, b, c] with a
        // false and b not false ends as [b, o, f, a, c], and c moves to b's list.
        LitIdx held = f;
        uint32_t j;
        for (j = 2; j < c->size; j++) {
            LitIdx w = cl[j];
            cl[j] = held;
            held = w;
            if (ps->lits[w] >= 0) break;
        }
        if (j < c->size) {
            cl[0] = held;
            *p = c->next[0];
            c->next[0] = ps->htps[held];
            ps->htps[held] = c;
            continue;
        }
        while (j-- > 2) std::swap(cl[j], held);
        // No replacement exists, and the loop just above undid the rotation. With o false every
        // literal is false; otherwise o is unassigned and is forced.
        if (ps->lits[o] < 0) {
            ps->conflict = c;
            return true;
        }
        assign_forced(ps, o, Reason(c));
        // c stays on f's list.
        p = &c->next[0];
    }
    return false;
}

}  // namespace

// Propagates the trail from two heads, ttail2 through binary clauses and ttail through longer
// ones. All pending binary propagation finishes before each single long watch list is walked, so
// cheap implications come first. The loop ends on a conflict or when both heads reach the end of
// the trail; props counts the literals taken at the binary head.
void bcp(PicoSAT* ps) {
    // With an empty clause there is nothing to propagate, and the conflict stays mtcls.
    if (ps->mtcls != nullptr) return;
    uint64_t props = 0;
    for (;;) {
        while (ps->ttail2 < ps->trail.count) {
            LitIdx t = ps->trail.start[ps->ttail2++];
            props++;
            prop2(ps, t);
        }
        // A conflict from binary propagation stops the loop before any long clause is visited.
        if (ps->conflict != nullptr || ps->ttail >= ps->trail.count) break;
        LitIdx t = ps->trail.start[ps->ttail++];
        if (propl(ps, negLit(t))) break;
    }
    ps->propagations += props;
}

// ---------------------------------------------------------------------------
// Conflict analysis

namespace {

// Adds vinc to the score and restores heap order. When a score passes lscore (2^90 at first),
// every score except the FLTMAX of fixed variables, and vinc too, is multiplied by ilvinc (2^-90),
// which keeps the order while values stay in range.
void bump_score(PicoSAT* ps, uint32_t v) {
    Rnk& r = ps->rnks[v];
    r.score = addflt(r.score, ps->vinc);
    if (r.pos != 0) hup(ps, v);
    if (r.score > ps->lscore) {
        for (uint32_t w = 1; w <= ps->max_var; w++) {
            if (ps->rnks[w].score != FLTMAX) ps->rnks[w].score = mulflt(ps->rnks[w].score, ps->ilvinc);
        }
        ps->vinc = mulflt(ps->vinc, ps->ilvinc);
    }
}

// The literal of v that is currently false.
LitIdx false_lit(PicoSAT* ps, uint32_t v) { return ps->lits[posLit(v)] < 0 ? posLit(v) : posLit(v) + 1; }

}  // namespace

// First-UIP conflict analysis, minimisation, backjump and assertion of the learned clause. From
// the conflict on, the false literals of each clause visited are marked; those at the current
// level are counted in open, lower ones gathered in marked. The trail is walked back to the newest
// marked literal, whose reason is visited next. When open drops to zero above level 0, that
// literal is the UIP and its negation joins added.
void backtrack(PicoSAT* ps) {
    Cls* c = ps->conflict;
    uint32_t open = 0, min_level = ps->level, level_set = 0;
    uint32_t pos = ps->trail.count;
    ps->conflicts++;
    for (;;) {
        if (!is_binary_reason(ps, c)) push(ps, ps->resolved, c);
        // Learned clauses that take part in a conflict gain activity.
        if (learned(c) && c->size > 2) *cactivity(c) = addflt(*cactivity(c), ps->cinc);
        for (uint32_t j = 0; j < c->size; j++) {
            LitIdx l = clits(c)[j];
            if (ps->lits[l] > 0) continue;
            uint32_t v = litVar(l);
            Var& var = ps->vars[v];
            if (var.flags & vflag::mark) continue;
            var.flags |= vflag::mark;
            // Probing leaves scores alone, and level-0 and internal variables are not bumped.
            if (!(build::kProbing && ps->probing) && var.level != 0 && !has(var, vflag::internal)) bump_score(ps, v);
            set_used(ps, v);
            if (var.level == ps->level) {
                open++;
            } else {
                push(ps, ps->marked, v);
                if (var.level != 0) {
                    ps->nonminimizedllits++;
                    min_level = std::min(min_level, var.level);
                    // level_set holds one bit per lower level of the clause, at level mod 32, so
                    // levels 3 and 35 share a bit; a clear bit rules a level out, while a set bit
                    // proves nothing.
                    level_set |= 1u << (var.level & 31);
                }
            }
        }
        LitIdx found = 0;
        while (pos > 0) {
            LitIdx t = ps->trail.start[--pos];
            if (ps->vars[litVar(t)].flags & vflag::mark) {
                found = t;
                break;
            }
        }
        // found stays 0 only when no marked literal is left on the trail, as at level 0; index 0
        // is never a literal.
        if (found == 0) break;
        uint32_t v = litVar(found);
        ps->vars[v].flags &= ~vflag::mark;
        c = var2reason(ps, v);
        open--;
        // Above level 0 the walk ends at the UIP; reaching a decision, which has no reason, ends
        // it too.
        if ((open == 0 && ps->level > 0) || c == nullptr) {
            add_lit(ps, negLit(found));
            ps->nonminimizedllits++;
            ps->minimizedllits++;
            break;
        }
    }

    // Minimisation of the literals below the conflict level.
    uint32_t initial = ps->marked.count;
    // A marked lower-level literal may be redundant if following reasons backwards reaches only
    // level-0 literals or literals at levels in level_set at or above min_level. The search marks
    // what it visits; when it meets a decision or a level outside that set, every mark it added is
    // taken back.
    for (uint32_t k = 0; k < initial; k++) {
        uint32_t v = ps->marked.start[k];
        // A decision literal is implied by nothing.
        if (ps->vars[v].reason == 0) continue;
        uint32_t height = ps->marked.count;
        push(ps, ps->dfs, v);
        bool failed = false;
        while (ps->dfs.count > 0) {
            uint32_t u = ps->dfs.start[--ps->dfs.count];
            Cls* r = var2reason(ps, u);
            uint32_t ulevel = ps->vars[u].level;
            if (r == nullptr ||
                (ulevel != 0 && (ulevel < min_level || !(level_set & (1u << (ulevel & 31)))))) {
                failed = true;
                break;
            }
            for (uint32_t j = 0; j < r->size; j++) {
                uint32_t w = litVar(clits(r)[j]);
                if (ps->vars[w].flags & vflag::mark) continue;
                ps->vars[w].flags |= vflag::mark;
                push(ps, ps->marked, w);
                push(ps, ps->dfs, w);
            }
        }
        if (failed) {
            while (ps->marked.count > height) ps->vars[ps->marked.start[--ps->marked.count]].flags &= ~vflag::mark;
            ps->dfs.count = 0;
        }
    }
    // Exact check: a marked literal is dropped when every literal of its reason is marked or at
    // level 0, and that reason joins resolved as an antecedent for the trace.
    for (uint32_t k = 0; k < ps->marked.count; k++) {
        uint32_t v = ps->marked.start[k];
        set_used(ps, v);
        Cls* r = var2reason(ps, v);
        if (r == nullptr) continue;
        bool redundant = true;
        for (uint32_t j = 0; j < r->size && redundant; j++) {
            const Var& w = ps->vars[litVar(clits(r)[j])];
            redundant = w.level == 0 || (w.flags & vflag::mark);
        }
        if (!redundant) continue;
        if (!is_binary_reason(ps, r)) push(ps, ps->resolved, r);
        ps->vars[v].flags |= vflag::resolved_var;
    }
    // Clears all marks; each literal not dropped enters the learned clause as its false literal.
    for (uint32_t k = 0; k < ps->marked.count; k++) {
        uint32_t v = ps->marked.start[k];
        Var& var = ps->vars[v];
        var.flags &= ~vflag::mark;
        if (var.flags & vflag::resolved_var) {
            var.flags &= ~vflag::resolved_var;
        } else {
            add_lit(ps, false_lit(ps, v));
            ps->minimizedllits++;
        }
    }
    ps->marked.count = 0;

    // Backjump level.
    uint32_t jump = 0;
    // The global build jumps to the second-highest level among the clause's literals, the others
    // to the highest level below the current one. Example: levels 5, 3, 3 and 1 at current level 5
    // give 3 either way.
    if constexpr (build::kGlobal) {
        uint32_t top = 0;
        for (uint32_t j = 0; j < ps->added.count; j++) top = std::max(top, ps->vars[litVar(ps->added.start[j])].level);
        for (uint32_t j = 0; j < ps->added.count; j++) {
            uint32_t lev = ps->vars[litVar(ps->added.start[j])].level;
            if (lev != top) jump = std::max(jump, lev);
        }
    } else {
        for (uint32_t j = 0; j < ps->added.count; j++) {
            uint32_t lev = ps->vars[litVar(ps->added.start[j])].level;
            if (lev < ps->level) jump = std::max(jump, lev);
        }
    }

    // The clause is added before undo, while its literals are still false, so WatchOrder puts the
    // asserting literal and a backjump-level literal on the watches.
    Cls* learnt = add_simplified_clause(ps, 1);
    // The scratch clause is shared, so a binary learned clause's literals are copied before undo
    // and the assignment.
    LitIdx learntlits[2] = {0, 0};
    if (is_binary_reason(ps, learnt)) {
        learntlits[0] = clits(learnt)[0];
        learntlits[1] = clits(learnt)[1];
    }
    undo(ps, jump);
    // After the jump the asserting literal is unassigned and is forced with the learned clause as
    // reason; an empty learned clause (mtcls) forces nothing, and u stays 0 if no literal is
    // unassigned.
    if (learnt != ps->mtcls) {
        if (is_binary_reason(ps, learnt)) {
            LitIdx u = ps->lits[learntlits[0]] == 0 ? learntlits[0] : learntlits[1];
            LitIdx o = u == learntlits[0] ? learntlits[1] : learntlits[0];
            assign_forced(ps, u, tag_of(negLit(o)));
        } else {
            LitIdx u = 0;
            for (uint32_t j = 0; j < learnt->size; j++) {
                if (ps->lits[clits(learnt)[j]] == 0) u = clits(learnt)[j];
            }
            if (u != 0) assign_forced(ps, u, Reason(learnt));
        }
    }

    // Every lreduceadjustcnt conflicts the learned-clause limit lreduce grows by 10% and the
    // interval by 21%, or 50% in the global build, all in integer arithmetic. Example intervals:
    // 100, 121, 146, or 100, 150, 225 in the global build.
    if (!(build::kProbing && ps->probing)) {
        if (--ps->lreduceadjustcnt == 0) {
            if constexpr (build::kGlobal) {
                ps->lreduceadjustinc = ps->lreduceadjustinc * 15 / 10;
            } else {
                ps->lreduceadjustinc = ps->lreduceadjustinc * 121 / 100;
            }
            ps->lreduceadjustcnt = ps->lreduceadjustinc;
            ps->lreduce = ps->lreduce * 110 / 100;
            report(ps, 1, '+');
        }
    }
    // A progress line every 1000 conflicts at verbosity 4 or more.
    if (ps->conflicts % 1000 == 0) report(ps, 4, 'C');
}

// ---------------------------------------------------------------------------
// Reports

namespace {

// Ends one pass of report. After the header pass (reports < 0) the two header lines lose their
// trailing blanks and are printed; after a data pass the line is ended. Either way rcount restarts
// and reports goes up, from -1 to 0 after the header pass.
void relemdata(PicoSAT* ps) {
    if (ps->reports >= 0) {
        fputc('\n', ps->out);
    } else {
        for (char* line : ps->rline) {
            size_t len = strlen(line);
            while (len > 0 && line[len - 1] == ' ') line[--len] = 0;
        }
        rheader(ps);
    }
    ps->rcount = 0;
    ps->reports++;
}

// Rounds half up, as the report columns do.
double round_half_up(double x) { return double(int64_t(x + 0.5)); }

// Prints val as "m e k" with m of at most three digits, standing for about m * 10^k; the first
// division rounds half up. Example: 123456 gives 12346, then 1234 and 123 with k = 3, printed as
// 123e3.
void exponent_form(PicoSAT* ps, double val) {
    uint64_t m = uint64_t(val / 10 + 0.5);
    unsigned e = 1;
    while (m > 999) {
        m /= 10;
        e++;
    }
    fprintf(ps->out, "%3llue%u ", (unsigned long long)m, e);
}

}  // namespace

// A header already printed for this report count is skipped; clear_manager starts lastrheader at
// -2 so the first header is never taken as printed.
void rheader(PicoSAT* ps) {
    if (ps->lastrheader == ps->reports) return;
    ps->lastrheader = ps->reports;
    fprintf(ps->out, "%s\n", ps->prefix);
    fprintf(ps->out, "%s %s\n", ps->prefix, ps->rline[0]);
    fprintf(ps->out, "%s %s\n", ps->prefix, ps->rline[1]);
    fprintf(ps->out, "%s\n", ps->prefix);
}

void relemhead(PicoSAT* ps, const char* name, int fp, double val) {
    if (ps->reports < 0) {
        int x = ps->rcount & 1;
        int y = (ps->rcount / 2) * 12 + x * 6;
        // The field is as wide as its format makes it: grow for all of it.
        int width = strlen(name) < 7 ? snprintf(nullptr, 0, "%6s%10s", name, "")
                                     : snprintf(nullptr, 0, "%-10s%4s", name, "");
        while (ps->szrline <= y + width + 1) {
            int newsz = ps->szrline != 0 ? 2 * ps->szrline : 128;
            ps->rline[0] = static_cast<char*>(resize(ps, ps->rline[0], size_t(ps->szrline), size_t(newsz)));
            ps->rline[1] = static_cast<char*>(resize(ps, ps->rline[1], size_t(ps->szrline), size_t(newsz)));
            if (ps->szrline == 0) ps->rline[0][0] = ps->rline[1][0] = 0;
            ps->szrline = newsz;
        }
        // Header line 1 starts six blanks in, under the first column.
        if (ps->rcount == 1) snprintf(ps->rline[1], size_t(ps->szrline), "%6s", "");
        char* line = ps->rline[x];
        size_t room = size_t(ps->szrline - y);
        if (strlen(name) < 7) {
            snprintf(line + y, room, "%6s%10s", name, "");
        } else {
            snprintf(line + y, room, "%-10s%4s", name, "");
        }
    } else if (val < 0) {
        // Negative values keep one decimal down to -99.9 and below that use a two-digit exponent
        // form.
        if (val > -100) {
            fprintf(ps->out, "-%4.1f ", round_half_up(-val * 10) / 10);
        } else {
            uint64_t m = uint64_t(-val / 10 + 0.5);
            unsigned e = 1;
            while (m > 99) {
                m /= 10;
                e++;
            }
            fprintf(ps->out, "-%2llue%u ", (unsigned long long)m, e);
        }
    } else if (!fp) {
        // Integer columns print exactly up to 99999.
        if (val <= 99999) {
            fprintf(ps->out, "%5u ", unsigned(val));
        } else {
            exponent_form(ps, val);
        }
    } else {
        // Decimal columns show one rounded decimal while the value is below 1000 and its tenths
        // fit in four digits. Example: 12.34 prints 12.3, while 999.96 rounds to 10000 tenths and
        // goes to exponent_form as 100e1.
        double tenths = round_half_up(val * 10);
        if (val < 1000 && tenths <= 9999) {
            fprintf(ps->out, "%5.1f ", tenths / 10);
        } else {
            exponent_form(ps, val);
        }
    }
    ps->rcount++;
}

// Prints a progress line when verbosity is at least level. The first report makes two passes, the
// header pass (reports set to -1) and then the data line; later reports make one pass. The header
// is repeated every 22 reports.
void report(PicoSAT* ps, int level, char type) {
    if (ps->verbosity < level) return;
    flush_time(ps);
    int passes = 1;
    if (ps->reports == 0) {
        ps->reports = -1;
        passes = 2;
    }
    for (int pass = 0; pass < passes; pass++) {
        if (ps->reports >= 0) fprintf(ps->out, "%s%c ", ps->prefix, type);
        relemhead(ps, "seconds", 1, ps->seconds);
        relemhead(ps, "level", 1, ps->decisions ? ps->levelsum / ps->decisions : 0.0);
        relemhead(ps, "variables", 0, double(ps->max_var - ps->fixed));
        relemhead(ps, "used", 1, ps->max_var ? 100.0 * ps->vused / ps->max_var : 0.0);
        relemhead(ps, "original", 0, ps->noclauses);
        relemhead(ps, "conflicts", 0, ps->conflicts);
        relemhead(ps, "learned", 0, ps->nlclauses);
        relemhead(ps, "limit", 0, ps->lreduce);
        relemhead(ps, "agility", 1, (ps->sdflips / 10000) / 10.0);
        relemhead(ps, "MB", 1, double(ps->current_bytes) / double(1 << 20));
        relemdata(ps);
    }
    if (ps->reports % 22 == 21) rheader(ps);
    fflush(ps->out);
}

// ---------------------------------------------------------------------------
// Lifecycle

namespace {

// The values of a manager before initialisation.
void clear_manager(PicoSAT* ps) {
    // Counters, pointers and stacks all start at zero; only these fields need other first values:
    // lastrheader -2 for rheader, min_flipped at its maximum so that no flip is recorded, and
    // ocore -1 for no core computed yet.
    memset(static_cast<void*>(ps), 0, sizeof(*ps));
    ps->lastrheader = -2;
    ps->min_flipped = UINT32_MAX;
    ps->ocore = -1;
    ps->defaultphase = 2;
}

// The old prefix is freed as strlen + 1 bytes, the size it got here, so the stored prefix must
// stay the copy made here.
void set_prefix(PicoSAT* ps, const char* str) {
    if (ps->prefix != nullptr) picosat_delete(ps, ps->prefix, strlen(ps->prefix) + 1);
    size_t len = strlen(str) + 1;
    ps->prefix = static_cast<char*>(picosat_new(ps, len));
    memcpy(ps->prefix, str, len);
}

// Sizes everything for variable 0 alone (size_vars 1, literal slots 0 and 1), which no client
// literal maps to, so the first new_var has arrays to grow from. Heap slot 0 is reserved to make
// the heap 1-based.
void init_manager(PicoSAT* ps) {
    ps->size_vars = 1;
    ps->lits = static_cast<int8_t*>(picosat_new(ps, 2 * sizeof(int8_t)));
    ps->jwh = static_cast<Flt*>(picosat_new(ps, 2 * sizeof(Flt)));
    ps->htps = static_cast<Cls**>(picosat_new(ps, 2 * sizeof(Cls*)));
    ps->dhtps = static_cast<Cls**>(picosat_new(ps, 2 * sizeof(Cls*)));
    if constexpr (build::kImplStacks) {
        ps->impls = static_cast<ImplStack*>(picosat_new(ps, 2 * sizeof(ImplStack)));
        ps->impls[0] = ps->impls[1] = ImplStack{};
    } else {
        ps->implcls = static_cast<Cls**>(picosat_new(ps, 2 * sizeof(Cls*)));
        ps->implcls[0] = ps->implcls[1] = nullptr;
    }
    ps->vars = static_cast<Var*>(picosat_new(ps, sizeof(Var)));
    ps->rnks = static_cast<Rnk*>(picosat_new(ps, sizeof(Rnk)));
    ps->lits[0] = ps->lits[1] = 0;
    ps->jwh[0] = ps->jwh[1] = 0;
    ps->htps[0] = ps->htps[1] = ps->dhtps[0] = ps->dhtps[1] = nullptr;
    ps->vars[0] = Var{};
    ps->rnks[0] = Rnk{};
    push(ps, ps->heap, 0u);  // slot 0 holds no rank

    // Score and clause-activity increments start at 1 with rescaling limits of 2^90; ifvinc and
    // fcinc are parsed from decimal strings by ascii2flt.
    ps->vinc = base2flt(1, 0);
    ps->lscore = base2flt(1, 90);
    ps->ilvinc = base2flt(1, -90);
    ps->ifvinc = ascii2flt("1.05");
    ps->cinc = ps->vinc;
    ps->lcinc = ps->lscore;
    ps->fcinc = ascii2flt("1.001");

    // The first adjustment of the learned-clause limit comes after 100 conflicts (see backtrack).
    ps->lreduceadjustcnt = ps->lreduceadjustinc = 100;
    if constexpr (!build::kGlobal) ps->propagation_limit = UINT64_MAX;
    // The scratch clauses always hold two literals.
    ps->binary_reason.c.size = ps->binary_conflict.c.size = 2;

    ps->out = stdout;
    set_prefix(ps, "c ");
    ps->verbosity = 0;
    ps->defaultphase = 2;
    ps->state = READY;
    ps->last_sat_call_result = 0;
}

// Frees everything init_manager and later growth allocated, using the sizes counted at allocation:
// clauses by clsBytes, implication stacks by 2^log_capacity entries, literal arrays by 2 *
// size_vars entries. Null clause slots are the placeholders of dropped clauses and are skipped.
void release_all(PicoSAT* ps) {
    for (Stk<Cls*>* table : {&ps->oclauses, &ps->lclauses}) {
        for (uint32_t j = 0; j < table->count; j++) {
            if (table->start[j] != nullptr) delete_clause(ps, table->start[j]);
        }
    }
    release(ps, ps->oclauses);
    release(ps, ps->lclauses);
    uint64_t n = ps->size_vars;
    if constexpr (build::kImplStacks) {
        for (LitIdx l = 2; l <= 2 * ps->max_var + 1; l++) {
            ImplStack& s = ps->impls[l];
            if (s.start != nullptr) picosat_delete(ps, s.start, sizeof(LitIdx) << s.log_capacity);
        }
    }
    picosat_delete(ps, ps->htps, 2 * n * sizeof(Cls*));
    picosat_delete(ps, ps->dhtps, 2 * n * sizeof(Cls*));
    if constexpr (build::kImplStacks) {
        picosat_delete(ps, ps->impls, 2 * n * sizeof(ImplStack));
    } else {
        picosat_delete(ps, ps->implcls, 2 * n * sizeof(Cls*));
    }
    picosat_delete(ps, ps->lits, 2 * n * sizeof(int8_t));
    picosat_delete(ps, ps->jwh, 2 * n * sizeof(Flt));
    picosat_delete(ps, ps->vars, n * sizeof(Var));
    picosat_delete(ps, ps->rnks, n * sizeof(Rnk));
    release(ps, ps->trail);
    release(ps, ps->heap);
    release(ps, ps->als);
    release(ps, ps->context_lits);
    release(ps, ps->added);
    release(ps, ps->marked);
    release(ps, ps->dfs);
    release(ps, ps->resolved);
    release(ps, ps->level_seen);
    release(ps, ps->levels_marked);
    release(ps, ps->saved_original_lits);
    release(ps, ps->probe_candidates);
    release(ps, ps->popped_context_vars);
    release(ps, ps->free_context_vars);
    release(ps, ps->failed_assumptions_list);
    if constexpr (build::kTrace) release_zhains(ps);
#if PICOSAT_BUILD != 0
    release_subset_results(ps);
#endif
    release(ps, ps->buffer);
    picosat_delete(ps, ps->prefix, strlen(ps->prefix) + 1);
    picosat_delete(ps, ps->rline[0], size_t(ps->szrline));
    picosat_delete(ps, ps->rline[1], size_t(ps->szrline));
}

}  // namespace

#if PICOSAT_BUILD == 0

namespace {

// The only manager of the global build; the plain C functions at the end all work on it.
PicoSAT global;

// The global manager holds its initial values from program start.
const bool global_cleared = (clear_manager(&global), true);

// Once an allocator context object is set, every later setter must pass that same object, or the
// call aborts.
void setemgr(PicoSAT* ps, void* mgr) {
    if (ps->emgr != nullptr && ps->emgr != mgr) {
        abort_with("*** picosat: API usage: mismatched external memory managers\n");
    }
    ps->emgr = mgr;
}

}  // namespace

PicoSAT* global_manager() { return &global; }

// Before the first init the allocator functions must be set all three or none; a second init
// without picosat_reset aborts.
PicoSAT* picosat_init() {
    PicoSAT* ps = &global;
    (void)global_cleared;
    if (ps->state != RESET) abort_with("*** picosat: API usage: multiple initializations\n");
    if (ps->enew != nullptr) {
        if (ps->eresize == nullptr) abort_with("*** picosat: API usage: missing 'picosat_set_resize'\n");
        if (ps->edelete == nullptr) abort_with("*** picosat: API usage: missing 'picosat_set_delete'\n");
    } else if (ps->eresize != nullptr || ps->edelete != nullptr) {
        abort_with("*** picosat: API usage: missing 'picosat_set_new'\n");
    }
    init_manager(ps);
    return ps;
}

void picosat_set_new(void* mgr, picosat_malloc fun) {
    if (global.state != RESET) abort_with("*** picosat: API usage: 'picosat_set_new' after 'picosat_init'\n");
    global.enew = fun;
    setemgr(&global, mgr);
}

void picosat_set_resize(void* mgr, picosat_realloc fun) {
    if (global.state != RESET) abort_with("*** picosat: API usage: 'picosat_set_resize' after 'picosat_init'\n");
    global.eresize = fun;
    setemgr(&global, mgr);
}

void picosat_set_delete(void* mgr, picosat_free fun) {
    if (global.state != RESET) abort_with("*** picosat: API usage: 'picosat_set_delete' after 'picosat_init'\n");
    global.edelete = fun;
    setemgr(&global, mgr);
}

// clear_manager zeroes the whole manager, allocator functions included, so they must be set again
// before the next picosat_init.
void picosat_reset(PicoSAT* ps) {
    check_ready(ps);
    release_all(ps);
    clear_manager(ps);
}

int picosat_toplevel(PicoSAT* ps) { return int(ps->level); }

#else

namespace {

// The manager block comes from the caller's allocator when one is given. clear_manager runs before
// the allocator fields are stored, since it zeroes them.
PicoSAT* new_manager(void* mgr, picosat_malloc pnew, picosat_realloc presize, picosat_free pdelete) {
    void* mem = pnew != nullptr ? pnew(mgr, sizeof(PicoSAT)) : malloc(sizeof(PicoSAT));
    if (mem == nullptr) abort_with("*** picosat: failed to allocate memory for PicoSAT manager\n");
    PicoSAT* ps = static_cast<PicoSAT*>(mem);
    clear_manager(ps);
    ps->emgr = mgr;
    ps->enew = pnew;
    ps->eresize = presize;
    ps->edelete = pdelete;
    init_manager(ps);
    return ps;
}

}  // namespace

// Plain malloc, realloc and free.
PicoSAT* picosat_init() { return new_manager(nullptr, nullptr, nullptr, nullptr); }

// A custom allocator must supply all three functions.
PicoSAT* picosat_minit(void* mgr, picosat_malloc pnew, picosat_realloc presize, picosat_free pdelete) {
    if (pnew == nullptr) abort_with("*** picosat: API usage: zero 'picosat_malloc' argument\n");
    if (presize == nullptr) abort_with("*** picosat: API usage: zero 'picosat_realloc' argument\n");
    if (pdelete == nullptr) abort_with("*** picosat: API usage: zero 'picosat_free' argument\n");
    return new_manager(mgr, pnew, presize, pdelete);
}

// The manager block is freed last, by the same allocator that made it.
void picosat_reset(PicoSAT* ps) {
    check_ready(ps);
    release_all(ps);
    void* mgr = ps->emgr;
    picosat_free pdelete = ps->edelete;
    if (pdelete != nullptr) {
        pdelete(mgr, ps, sizeof(PicoSAT));
    } else {
        free(ps);
    }
}

void picosat_set_propagation_limit(PicoSAT* ps, unsigned long long limit) {
    check_handle(ps);
    ps->propagation_limit = limit;
}

unsigned long long picosat_propagations(PicoSAT* ps) {
    check_handle(ps);
    return ps->propagations;
}

unsigned long long picosat_visits(PicoSAT* ps) {
    check_handle(ps);
    return ps->visits;
}

unsigned picosat_decisions(PicoSAT* ps) {
    check_handle(ps);
    return ps->decisions;
}

// Allowed only before the first original clause, and repeated calls do nothing; in context builds
// picosat_add then keeps every literal in saved_original_lits.
void picosat_save_original_clauses(PicoSAT* ps) {
    if (ps->save_originals) return;
    if (ps->oadded != 0) abort_with("*** picosat: API usage: 'picosat_save_original_clauses' too late\n");
    ps->save_originals = 1;
}

#endif

const char* picosat_copyright() { return "SAT engine of the trelvan MaxSAT solver"; }

// Makes max_idx, or its absolute value when negative, the largest variable. The arrays are
// enlarged once to the exact size, so the new_var calls that follow never grow them piecemeal. A
// value not above max_var creates nothing.
void picosat_adjust(PicoSAT* ps, int max_idx) {
    check_ready(ps);
    enter(ps);
    uint32_t n = max_idx < 0 ? 0u - uint32_t(max_idx) : uint32_t(max_idx);
    if (build::kContexts && n > ps->max_var && ps->context_lits.count > 0) {
        abort_with("*** picosat: API usage: adjusting variable index after 'picosat_push'\n");
    }
    if (ps->size_vars < uint64_t(n) + 1) enlarge(ps, n + 1);
    while (ps->max_var < n) new_var(ps);
    leave(ps);
}

// Creates one variable and returns its index.
int picosat_inc_max_var(PicoSAT* ps) {
    Measured m(ps);
    new_var(ps);
    return int(ps->max_var);
}

void picosat_set_verbosity(PicoSAT* ps, int new_verbosity_level) {
    check_ready(ps);
    ps->verbosity = new_verbosity_level;
}

void picosat_set_output(PicoSAT* ps, FILE* out) {
    check_ready(ps);
    ps->out = out;
}

void picosat_set_prefix(PicoSAT* ps, const char* str) {
    check_ready(ps);
    set_prefix(ps, str);
}

void picosat_set_seed(PicoSAT* ps, unsigned random_number_generator_seed) {
    check_ready(ps);
    ps->srng = random_number_generator_seed;
}

void picosat_measure_all_calls(PicoSAT* ps) {
    check_ready(ps);
    ps->measurealltimeinlib = 1;
}

int picosat_variables(PicoSAT* ps) {
    check_ready(ps);
    return int(ps->max_var);
}

int picosat_added_original_clauses(PicoSAT* ps) {
    check_ready(ps);
    return int(ps->oadded);
}

int picosat_res(PicoSAT* ps) {
    check_handle(ps);
    return ps->last_sat_call_result;
}

int picosat_inconsistent(PicoSAT* ps) {
    check_ready(ps);
    return ps->mtcls != nullptr;
}

unsigned long long picosat_max_bytes_allocated(PicoSAT* ps) {
    check_ready(ps);
    return ps->max_bytes;
}

double picosat_seconds(PicoSAT* ps) {
    check_ready(ps);
    return ps->seconds;
}

// CPU time of the process, user plus system, in seconds; 0 if getrusage fails.
double picosat_time_stamp() {
    struct rusage u;
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    double res = double(u.ru_utime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec);
    res += double(u.ru_stime.tv_sec) + 1e-6 * double(u.ru_stime.tv_usec);
    return res;
}

// True when some variable up to saved_max_var, the largest variable at the last
// reset_incremental_usage, changed its saved phase since then.
int picosat_changed(PicoSAT* ps) {
    check_ready(ps);
    check_sat_state(ps);
    return ps->min_flipped <= ps->saved_max_var;
}

// This engine has no all-different constraints, and adding a literal to one aborts.
int picosat_haveados() { return 0; }

void picosat_add_ado_lit(PicoSAT*, int) {
    abort_with("*** picosat: compiled without all different constraint support\n");
}

void picosat_enter(PicoSAT* ps) { enter(ps); }

// leave does no check of its own, so the handle is checked here.
void picosat_leave(PicoSAT* ps) {
    check_handle(ps);
    leave(ps);
}

namespace {

// Null placeholders and, in the trace build, collected clauses are not printed.
bool printable(const Cls* c) { return c != nullptr && !(build::kTrace && (c->flags & cflag::collected)); }

}  // namespace

// Prints the formula as DIMACS CNF: stored clauses, the binaries of the implication stacks, and
// the assumptions as unit clauses. Each binary (a b) sits in both impls[a] and impls[b], so it is
// counted and printed only from the stack of its lower literal index.
void picosat_print(PicoSAT* ps, FILE* file) {
    Measured m(ps);
    uint32_t n = ps->als.count;
    for (Stk<Cls*>* table : {&ps->oclauses, &ps->lclauses}) {
        for (uint32_t j = 0; j < table->count; j++) n += printable(table->start[j]);
    }
    if constexpr (build::kImplStacks) {
        for (LitIdx i = 2; i <= 2 * ps->max_var + 1; i++) {
            const ImplStack& s = ps->impls[i];
            for (uint32_t k = 0; k < s.count; k++) n += s.start[k] >= i;
        }
    }
    fprintf(file, "p cnf %d %u\n", int(ps->max_var), n);
    for (Stk<Cls*>* table : {&ps->oclauses, &ps->lclauses}) {
        for (uint32_t j = 0; j < table->count; j++) {
            Cls* c = table->start[j];
            if (!printable(c)) continue;
            for (uint32_t k = 0; k < c->size; k++) fprintf(file, "%d ", lit2int(clits(c)[k]));
            fputs("0\n", file);
        }
    }
    if constexpr (build::kImplStacks) {
        for (LitIdx i = 2; i <= 2 * ps->max_var + 1; i++) {
            const ImplStack& s = ps->impls[i];
            for (uint32_t k = 0; k < s.count; k++) {
                if (s.start[k] >= i) fprintf(file, "%d %d 0\n", lit2int(i), lit2int(s.start[k]));
            }
        }
    }
    for (uint32_t j = 0; j < ps->als.count; j++) fprintf(file, "%d 0\n", lit2int(ps->als.start[j]));
    fflush(file);
}

void picosat_stats(PicoSAT* ps) {
    // Checked first: a reset manager has neither prefix nor stream.
    check_ready(ps);
    const char* p = ps->prefix;
    FILE* out = ps->out;
    if (ps->calls > 1) fprintf(out, "%s%u calls\n", p, ps->calls);
    if (!build::kGlobal && ps->contexts_pushed) fprintf(out, "%s%u contexts\n", p, ps->contexts_pushed);
    fprintf(out, "%s%u iterations\n", p, ps->iterations);
    fprintf(out, "%s%u restarts\n", p, ps->restarts);
    if (!build::kGlobal) fprintf(out, "%s%u failed literals\n", p, ps->failed_literals);
    fprintf(out, "%s%u conflicts\n", p, ps->conflicts);
    fprintf(out, "%s%u decisions\n", p, ps->decisions);
    fprintf(out, "%s%u fixed variables\n", p, ps->fixed);
    fprintf(out, "%s%u learned literals\n", p, ps->llitsadded);
    // Share of learned literals removed by minimisation. Example: 200 before and 150 after give
    // 25.0%.
    double deleted = ps->nonminimizedllits
                         ? 100.0 * (double(ps->nonminimizedllits) - double(ps->minimizedllits)) / ps->nonminimizedllits
                         : 0.0;
    fprintf(out, "%s%.1f%% deleted literals\n", p, deleted);
    fprintf(out, "%s%llu propagations\n", p, (unsigned long long)ps->propagations);
    if (!build::kGlobal) fprintf(out, "%s%llu visits\n", p, (unsigned long long)ps->visits);
    fprintf(out, "%s%.1f%% variables used\n", p, ps->max_var ? 100.0 * ps->vused / ps->max_var : 0.0);
    flush_time(ps);
    fprintf(out, "%s%.1f seconds in library\n", p, ps->seconds);
    fprintf(out, "%s%.1f megaprops/second\n", p, ps->seconds > 0 ? double(ps->propagations) / 1e6 / ps->seconds : 0.0);
    if (!build::kGlobal) {
        fprintf(out, "%s%.1f megavisits/second\n", p, ps->seconds > 0 ? double(ps->visits) / 1e6 / ps->seconds : 0.0);
        fprintf(out, "%sprobing %.1f seconds %.0f%%\n", p, ps->probing_seconds,
                ps->seconds > 0 ? 100.0 * ps->probing_seconds / ps->seconds : 0.0);
    }
    fprintf(out, "%s%u simplifications\n", p, ps->simps);
    fprintf(out, "%s%u reductions\n", p, ps->reductions);
    fprintf(out, "%s%.1f MB recycled\n", p, double(ps->recycled) / double(1 << 20));
    fprintf(out, "%s%.1f MB maximally allocated\n", p, double(picosat_max_bytes_allocated(ps)) / double(1 << 20));
}

// Prefix, formatted text and newline, flushed at once, printed only when verbosity reaches level.
void vmessage(PicoSAT* ps, int level, const char* fmt, va_list ap) {
    if (ps->verbosity < level) return;
    fputs(ps->prefix, ps->out);
    vfprintf(ps->out, fmt, ap);
    fputc('\n', ps->out);
    fflush(ps->out);
}

void picosat_message(PicoSAT* ps, int level, const char* fmt, ...) {
    check_handle(ps);
    va_list ap;
    va_start(ap, fmt);
    vmessage(ps, level, fmt, ap);
    va_end(ap);
}

// Adds one literal of the current clause, or ends the clause on 0, and returns the number of
// original clauses added before this call. The first add after a solve brings the manager back to
// READY and discards that solve's failed assumptions and core marks.
int picosat_add(PicoSAT* ps, int lit) {
    Measured m(ps);
    int res = int(ps->oadded);
    if (ps->state != READY) reset_incremental_usage(ps);
    // Once an incremental RUP header is written, no more original clauses than it announced may
    // follow.
    if (ps->rupstarted && ps->oadded >= uint32_t(ps->rupclauses)) {
        abort_with("*** picosat: API usage: adding too many clauses after RUP header written\n");
    }
    if (build::kContexts && ps->save_originals) push(ps, ps->saved_original_lits, lit);
    if (lit != 0) {
        add_lit(ps, import_lit(ps, lit, 1));
    } else {
        simplify_and_add_original_clause(ps);
    }
    return res;
}

namespace {

// The checks shared by the value queries that need a SAT result.
LitIdx deref_checks(PicoSAT* ps, int lit, bool needsat, bool emptycheck) {
    // Returns the literal index, or 0 for a variable above max_var, which has no value; index 0 is
    // never a literal, so callers read 0 as unknown.
    check_ready(ps);
    if (needsat) check_sat_state(ps);
    if (lit == 0) abort_with("*** picosat: API usage: can not deref zero literal\n");
    if (emptycheck && ps->mtcls != nullptr) abort_with("*** picosat: API usage: deref after empty clause generated\n");
    uint32_t idx = lit < 0 ? 0u - uint32_t(lit) : uint32_t(lit);
    if (idx > ps->max_var) return 0;
    return 2 * idx + (lit < 0 ? 1 : 0);
}

}  // namespace

// 1 true, -1 false, 0 unassigned or unknown.
int picosat_deref(PicoSAT* ps, int lit) {
    LitIdx l = deref_checks(ps, lit, true, true);
    return l == 0 ? 0 : ps->lits[l];
}

// Reports only values fixed at level 0 and gives 0 for any other; only the global build refuses
// the query once an empty clause exists.
int picosat_deref_toplevel(PicoSAT* ps, int lit) {
    LitIdx l = deref_checks(ps, lit, false, build::kGlobal);
    if (l == 0 || ps->vars[litVar(l)].level != 0) return 0;
    return ps->lits[l];
}

#if PICOSAT_BUILD == 0

int picosat_deref_level(PicoSAT* ps, int lit) {
    LitIdx l = deref_checks(ps, lit, true, true);
    return l == 0 ? 0 : int(ps->vars[litVar(l)].level);
}

// A variable with no reason was decided, not implied.
int picosat_decision_lit(PicoSAT* ps, int lit) {
    LitIdx l = deref_checks(ps, lit, true, true);
    return l == 0 ? 0 : ps->vars[litVar(l)].reason == 0;
}

#endif

// Decisions, restarts, reduction, simplification and solving.
#include "engines/picosat/core/picosat-search.inc"

// ---------------------------------------------------------------------------
// Trace recording, clausal cores and trace output

namespace {

// The index word in front of a clause allocated while tracing.
uint32_t& trace_index(Cls* c) { return *(reinterpret_cast<uint32_t*>(c) - 2); }

// The exported number of a clause index: originals 1..N, learned N+1, ...
long exported(PicoSAT* ps, uint32_t index) {
    // Original index 2 * (p + 1) exports as p + 1 and learned index 2q + 1 as N + q + 1, where N
    // is the number of original clause slots. Example: with 10 originals the first original
    // exports as 1 and the first learned clause as 11.
    return (index & 1) ? long(ps->oclauses.count) + long(index / 2) + 1 : long(index / 2);
}

// Calls f with every antecedent index of a chain record, ascending.
template <class F>
void for_each_antecedent(const Zhain* z, F f) {
    // Each index is stored as its difference from the previous one, in groups of 7 bits, lowest
    // first, with bit 128 set on every group but the last; a zero byte ends the list. Differences
    // are never zero and no group of a nonzero difference is a zero byte, so the end is
    // unambiguous.
    const uint8_t* p = z->bytes;
    uint32_t prev = 0;
    while (*p != 0) {
        uint32_t delta = 0;
        int shift = 0;
        uint8_t b;
        do {
            b = *p++;
            delta |= uint32_t(b & 127) << shift;
            shift += 7;
        } while (b & 128);
        prev += delta;
        f(prev);
    }
}

// The header line is padded with blanks to 256 characters before its newline.
void write_rup_header(PicoSAT* ps, FILE* file) {
    char line[80];
    snprintf(line, sizeof line, "%%RUPD32 %u %u", unsigned(ps->rupvariables), unsigned(ps->rupclauses));
    fputs(line, file);
    for (size_t i = 256 - strlen(line); i > 0; i--) fputc(' ', file);
    fputc('\n', file);
    fflush(file);
}

}  // namespace

// Encodes resolved as the antecedent list of the newest learned clause and appends it to zhains;
// core and write_trace read the chain of learned clause q at zhains[q], whose trace index is 2q +
// 1. Example: indices 2, 5 and 300 give differences 2, 3 and 295, stored as the bytes 2, 3, 167, 2
// and the final 0.
void record_chain(PicoSAT* ps) {
    Cls** r = ps->resolved.start;
    uint32_t n = ps->resolved.count;
    std::sort(r, r + n, [](Cls* a, Cls* b) { return trace_index(a) < trace_index(b); });
    Stk<uint8_t>& buf = ps->buffer;
    buf.count = 0;
    uint32_t prev = 0;
    for (uint32_t j = 0; j < n; j++) {
        uint32_t idx = trace_index(r[j]);
        // A clause resolved twice is one antecedent (a zero difference would
        // end the list).
        if (j > 0 && idx == prev) continue;
        uint32_t delta = idx - prev;
        prev = idx;
        while (delta >= 128) {
            push(ps, buf, uint8_t((delta & 127) | 128));
            delta >>= 7;
        }
        push(ps, buf, uint8_t(delta));
    }
    push(ps, buf, uint8_t(0));
    // The record is sized for exactly its bytes, and release_zhains gets the size back with
    // strlen, because only the end marker is a zero byte.
    size_t bytes = sizeof(Zhain) + buf.count;
    Zhain* z = static_cast<Zhain*>(picosat_new(ps, bytes));
    z->ref_core = 0;
    z->unused = nullptr;
    memcpy(z->bytes, buf.start, buf.count);
    buf.count = 0;
    push(ps, ps->zhains, z);
}

// The RUP header goes out just before the first learned clause, with the counts given to
// picosat_set_incremental_rup_file.
void rup_learned(PicoSAT* ps, Cls* c) {
    if (!ps->rupstarted) {
        write_rup_header(ps, ps->rup);
        ps->rupstarted = 1;
    }
    for (uint32_t j = 0; j < c->size; j++) fprintf(ps->rup, "%d ", lit2int(clits(c)[j]));
    fputs("0\n", ps->rup);
}

void set_trace_index(PicoSAT* ps, Cls* c) {
    // Originals get even indices 2, 4, ... and learned clauses odd ones 1, 3, ..., taken from the
    // table's count before add_simplified_clause pushes the clause.
    trace_index(c) = learned(c) ? 2 * ps->lclauses.count + 1 : 2 * (ps->oclauses.count + 1);
}

void release_zhains(PicoSAT* ps) {
    for (uint32_t j = 0; j < ps->zhains.count; j++) {
        Zhain* z = ps->zhains.start[j];
        picosat_delete(ps, z, sizeof(Zhain) + strlen(reinterpret_cast<const char*>(z->bytes)) + 1);
    }
    release(ps, ps->zhains);
    release(ps, ps->buffer);
}

// Marks the clausal core of the last UNSAT result. From the empty clause, or from the failed
// assumption's reason, it walks back through learned clauses' chains to original clauses, marking
// each clause once with core and each variable of a core original clause with core_var. Where a
// core original clause holds the failed assumption literal, that literal's reason is followed too.
// The count of core original clauses is kept in ocore, so later queries skip the walk.
int core(PicoSAT* ps) {
    ps->ocore = 0;
    uint32_t corevars = 0, corelearned = 0;
    Stk<uint32_t> stack{};
    if (ps->mtcls != nullptr) {
        push(ps, stack, trace_index(ps->mtcls));
    } else if (ps->failed_assumption != 0) {
        Cls* r = reasonCls(ps->vars[litVar(ps->failed_assumption)].reason);
        if (r != nullptr) push(ps, stack, trace_index(r));
    }
    while (stack.count > 0) {
        uint32_t idx = stack.start[--stack.count];
        // Odd indices are learned clauses with chains; even ones are originals at slot idx / 2 -
        // 1.
        if (idx & 1) {
            Zhain* z = ps->zhains.start[idx / 2];
            if (z->ref_core & kZhainCore) continue;
            z->ref_core |= kZhainCore;
            corelearned++;
            Cls* c = ps->lclauses.start[idx / 2];
            // A null learned slot still has its chain followed.
            if (c != nullptr) c->flags |= cflag::core;
            for_each_antecedent(z, [&](uint32_t a) { push(ps, stack, a); });
        } else {
            Cls* c = ps->oclauses.start[idx / 2 - 1];
            if (c->flags & cflag::core) continue;
            c->flags |= cflag::core;
            ps->ocore++;
            for (uint32_t j = 0; j < c->size; j++) {
                LitIdx l = clits(c)[j];
                Var& v = ps->vars[litVar(l)];
                if (v.flags & vflag::core_var) continue;
                v.flags |= vflag::core_var;
                corevars++;
                if (l == ps->failed_assumption) {
                    Cls* r = reasonCls(v.reason);
                    if (r != nullptr && !(r->flags & cflag::core)) push(ps, stack, trace_index(r));
                }
            }
        }
    }
    release(ps, stack);
    if (ps->verbosity) {
        auto pct = [](double part, double whole) { return whole != 0 ? 100.0 * (part / whole) : 0.0; };
        fprintf(ps->out,
                "%s%u core variables out of %u (%.1f%%)\n%s%u core original clauses out of %u (%.1f%%)\n"
                "%s%u core learned clauses out of %u (%.1f%%)\n",
                ps->prefix, corevars, ps->max_var, pct(corevars, ps->max_var), ps->prefix, unsigned(ps->ocore),
                ps->oadded, pct(ps->ocore, ps->oadded), ps->prefix, corelearned, ps->ladded,
                pct(corelearned, ps->ladded));
    }
    return ps->ocore;
}

namespace {

// RUP (format 2) lists only the literals; the other formats put the exported index first and add
// an empty antecedent list, the second 0.
void trace_clause(PicoSAT* ps, uint32_t index, Cls* c, FILE* file, int format) {
    if (format != 2) fprintf(file, "%ld ", exported(ps, index));
    for (uint32_t j = 0; j < c->size; j++) fprintf(file, "%d ", lit2int(clits(c)[j]));
    fputc('0', file);
    if (format != 2) fputs(" 0", file);
    fputc('\n', file);
}

// Format 0 is the compact trace, 1 the extended trace with the literals of learned clauses, 2 RUP.
// Only core clauses are written: originals, except in RUP, then each core learned clause with its
// antecedents, and with '*' in place of its literals in the compact format. RUP gets a header with
// the current counts.
void write_trace(PicoSAT* ps, FILE* file, int format) {
    if (ps->ocore < 0) core(ps);
    if (format == 2) {
        ps->rupvariables = int(ps->max_var);
        ps->rupclauses = int(ps->oadded);
        write_rup_header(ps, file);
    }
    for (uint32_t p = 0; p < ps->oclauses.count; p++) {
        Cls* c = ps->oclauses.start[p];
        if (format != 2 && c != nullptr && (c->flags & cflag::core)) trace_clause(ps, 2 * (p + 1), c, file, format);
    }
    for (uint32_t q = 0; q < ps->lclauses.count; q++) {
        Zhain* z = ps->zhains.start[q];
        if (!(z->ref_core & kZhainCore)) continue;
        Cls* c = ps->lclauses.start[q];
        if (c == nullptr) continue;
        if (format == 2) {
            trace_clause(ps, 2 * q + 1, c, file, 2);
            continue;
        }
        fprintf(file, "%ld ", exported(ps, 2 * q + 1));
        if (format == 1) {
            for (uint32_t j = 0; j < c->size; j++) fprintf(file, "%d ", lit2int(clits(c)[j]));
            fputc('0', file);
        } else {
            fputc('*', file);
        }
        for_each_antecedent(z, [&](uint32_t a) { fprintf(file, " %ld", exported(ps, a)); });
        fputs(" 0\n", file);
    }
}

// DIMACS of the core original clauses, with ocore as the clause count of the header.
void write_core(PicoSAT* ps, FILE* file) {
    if (ps->ocore < 0) core(ps);
    fprintf(file, "p cnf %u %u\n", ps->max_var, unsigned(ps->ocore));
    for (uint32_t p = 0; p < ps->oclauses.count; p++) {
        Cls* c = ps->oclauses.start[p];
        if (c == nullptr || !(c->flags & cflag::core) || learned(c)) continue;
        for (uint32_t j = 0; j < c->size; j++) fprintf(file, "%d ", lit2int(clits(c)[j]));
        fputs("0\n", file);
    }
}

[[noreturn]] void no_trace_support() { abort_with("*** picosat: compiled without trace support\n"); }

// A negative format selects the clausal core.
void check_trace_support_and_execute(PicoSAT* ps, FILE* file, int format) {
    if constexpr (!build::kTrace) no_trace_support();
    if (!ps->trace) abort_with("*** picosat: API usage: tracing disabled\n");
    enter(ps);
    if (format < 0) {
        write_core(ps, file);
    } else {
        write_trace(ps, file, format);
    }
    leave(ps);
}

void writer_checks(PicoSAT* ps) {
    check_ready(ps);
    check_unsat_state(ps);
}

}  // namespace

// Gives 0 and changes nothing in builds without trace support. Tracing changes the clause layout,
// so it must be enabled before any clause is added.
int picosat_enable_trace_generation(PicoSAT* ps) {
    check_ready(ps);
    if constexpr (!build::kTrace) return 0;
    if (ps->addedclauses != 0) abort_with("*** picosat: API usage: trace generation enabled after adding clauses\n");
    ps->trace = 1;
    return 1;
}

// Learned clauses are written to file as they are made, behind a header with these counts.
void picosat_set_incremental_rup_file(PicoSAT* ps, FILE* file, int variables, int clauses) {
    check_ready(ps);
    ps->rup = file;
    ps->rupvariables = variables;
    ps->rupclauses = clauses;
}

// Whether lit's variable occurs in a core original clause; the core is computed on first use.
int picosat_corelit(PicoSAT* ps, int lit) {
    check_ready(ps);
    check_unsat_state(ps);
    if (lit == 0) abort_with("*** picosat: API usage: zero literal can not be in core\n");
    if constexpr (!build::kTrace) no_trace_support();
    if (!ps->trace) abort_with("*** picosat: tracing disabled\n");
    if (ps->ocore < 0) core(ps);
    uint32_t v = lit < 0 ? 0u - uint32_t(lit) : uint32_t(lit);
    if (v > ps->max_var) return 0;
    return (ps->vars[v].flags & vflag::core_var) != 0;
}

// i counts added original clauses, dropped ones included; those have null slots and are never in
// the core.
int picosat_coreclause(PicoSAT* ps, int i) {
    check_ready(ps);
    check_unsat_state(ps);
    if (i < 0) abort_with("*** picosat: API usage: negative original clause index\n");
    if (uint32_t(i) >= ps->oadded) abort_with("*** picosat: API usage: original clause index exceeded\n");
    if constexpr (!build::kTrace) no_trace_support();
    if (!ps->trace) abort_with("*** picosat: tracing disabled\n");
    if (ps->ocore < 0) core(ps);
    Cls* c = ps->oclauses.start[i];
    return c != nullptr && (c->flags & cflag::core) != 0;
}

// Whether the variable was marked by set_used, in conflict analysis or a level-0 derivation.
int picosat_usedlit(PicoSAT* ps, int lit) {
    check_ready(ps);
    check_sat_or_unsat_or_unknown_state(ps);
    if (lit == 0) abort_with("*** picosat: API usage: zero literal can not be used\n");
    uint32_t v = lit < 0 ? 0u - uint32_t(lit) : uint32_t(lit);
    if (v > ps->max_var) return 0;
    return (ps->vars[v].flags & vflag::used) != 0;
}

void picosat_write_clausal_core(PicoSAT* ps, FILE* file) {
    writer_checks(ps);
    check_trace_support_and_execute(ps, file, -1);
}

void picosat_write_compact_trace(PicoSAT* ps, FILE* file) {
    writer_checks(ps);
    check_trace_support_and_execute(ps, file, 0);
}

void picosat_write_extended_trace(PicoSAT* ps, FILE* file) {
    writer_checks(ps);
    check_trace_support_and_execute(ps, file, 1);
}

void picosat_write_rup_trace(PicoSAT* ps, FILE* file) {
    writer_checks(ps);
    check_trace_support_and_execute(ps, file, 2);
}

#if PICOSAT_BUILD != 0
// MUS, MSS/MCS and HUMUS over the assumptions.
#include "engines/picosat/core/picosat-subsets.inc"
#endif

}  // namespace PICOSAT_NS

#if PICOSAT_BUILD == 0

// The plain C functions of the global build, over its single manager.
using PicosatGlobal::global_manager;

extern "C" {

// Each C function passes the single global manager; picosat_init discards the pointer it gets
// back.
void picosat_init(void) { PicosatGlobal::picosat_init(); }
void picosat_reset(void) { PicosatGlobal::picosat_reset(global_manager()); }
void picosat_set_new(void* mgr, picosat_malloc fun) { PicosatGlobal::picosat_set_new(mgr, fun); }
void picosat_set_resize(void* mgr, picosat_realloc fun) { PicosatGlobal::picosat_set_resize(mgr, fun); }
void picosat_set_delete(void* mgr, picosat_free fun) { PicosatGlobal::picosat_set_delete(mgr, fun); }
const char* picosat_copyright(void) { return PicosatGlobal::picosat_copyright(); }
void picosat_adjust(int max_idx) { PicosatGlobal::picosat_adjust(global_manager(), max_idx); }
int picosat_inc_max_var(void) { return PicosatGlobal::picosat_inc_max_var(global_manager()); }
void picosat_set_verbosity(int level) { PicosatGlobal::picosat_set_verbosity(global_manager(), level); }
void picosat_set_output(FILE* out) { PicosatGlobal::picosat_set_output(global_manager(), out); }
void picosat_set_prefix(const char* str) { PicosatGlobal::picosat_set_prefix(global_manager(), str); }
void picosat_set_seed(unsigned seed) { PicosatGlobal::picosat_set_seed(global_manager(), seed); }
void picosat_measure_all_calls(void) { PicosatGlobal::picosat_measure_all_calls(global_manager()); }
int picosat_variables(void) { return PicosatGlobal::picosat_variables(global_manager()); }
int picosat_added_original_clauses(void) { return PicosatGlobal::picosat_added_original_clauses(global_manager()); }
int picosat_res(void) { return PicosatGlobal::picosat_res(global_manager()); }
int picosat_inconsistent(void) { return PicosatGlobal::picosat_inconsistent(global_manager()); }
unsigned long long picosat_max_bytes_allocated(void) {
    return PicosatGlobal::picosat_max_bytes_allocated(global_manager());
}
double picosat_seconds(void) { return PicosatGlobal::picosat_seconds(global_manager()); }
double picosat_time_stamp(void) { return PicosatGlobal::picosat_time_stamp(); }
int picosat_changed(void) { return PicosatGlobal::picosat_changed(global_manager()); }
int picosat_toplevel(void) { return PicosatGlobal::picosat_toplevel(global_manager()); }
int picosat_haveados(void) { return PicosatGlobal::picosat_haveados(); }
void picosat_add_ado_lit(int lit) { PicosatGlobal::picosat_add_ado_lit(global_manager(), lit); }
void picosat_enter(void) { PicosatGlobal::picosat_enter(global_manager()); }
void picosat_leave(void) { PicosatGlobal::picosat_leave(global_manager()); }
void picosat_print(FILE* file) { PicosatGlobal::picosat_print(global_manager(), file); }
void picosat_stats(void) { PicosatGlobal::picosat_stats(global_manager()); }
// Goes straight to vmessage; global_manager returns the address of the global manager, which is
// never null, so no handle check is needed.
void picosat_message(int level, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    PicosatGlobal::vmessage(global_manager(), level, fmt, ap);
    va_end(ap);
}
int picosat_add(int lit) { return PicosatGlobal::picosat_add(global_manager(), lit); }
int picosat_deref(int lit) { return PicosatGlobal::picosat_deref(global_manager(), lit); }
int picosat_deref_toplevel(int lit) { return PicosatGlobal::picosat_deref_toplevel(global_manager(), lit); }
int picosat_deref_level(int lit) { return PicosatGlobal::picosat_deref_level(global_manager(), lit); }
int picosat_decision_lit(int lit) { return PicosatGlobal::picosat_decision_lit(global_manager(), lit); }
int picosat_sat(int decision_limit) { return PicosatGlobal::picosat_sat(global_manager(), decision_limit); }
void picosat_assume(int lit) { PicosatGlobal::picosat_assume(global_manager(), lit); }
int picosat_failed_assumption(int lit) { return PicosatGlobal::picosat_failed_assumption(global_manager(), lit); }
void picosat_reset_phases(void) { PicosatGlobal::picosat_reset_phases(global_manager()); }
void picosat_reset_scores(void) { PicosatGlobal::picosat_reset_scores(global_manager()); }
void picosat_remove_learned(unsigned percentage) {
    PicosatGlobal::picosat_remove_learned(global_manager(), percentage);
}
void picosat_set_global_default_phase(int phase) {
    PicosatGlobal::picosat_set_global_default_phase(global_manager(), phase);
}
void picosat_set_default_phase_lit(int lit, int phase) {
    PicosatGlobal::picosat_set_default_phase_lit(global_manager(), lit, phase);
}
void picosat_set_more_important_lit(int lit) { PicosatGlobal::picosat_set_more_important_lit(global_manager(), lit); }
void picosat_set_less_important_lit(int lit) { PicosatGlobal::picosat_set_less_important_lit(global_manager(), lit); }
void picosat_enable_trace_generation(void) { PicosatGlobal::picosat_enable_trace_generation(global_manager()); }
void picosat_set_incremental_rup_file(FILE* file, int variables, int clauses) {
    PicosatGlobal::picosat_set_incremental_rup_file(global_manager(), file, variables, clauses);
}
int picosat_corelit(int lit) { return PicosatGlobal::picosat_corelit(global_manager(), lit); }
int picosat_coreclause(int i) { return PicosatGlobal::picosat_coreclause(global_manager(), i); }
int picosat_usedlit(int lit) { return PicosatGlobal::picosat_usedlit(global_manager(), lit); }
void picosat_write_clausal_core(FILE* file) { PicosatGlobal::picosat_write_clausal_core(global_manager(), file); }
void picosat_write_compact_trace(FILE* file) { PicosatGlobal::picosat_write_compact_trace(global_manager(), file); }
void picosat_write_extended_trace(FILE* file) { PicosatGlobal::picosat_write_extended_trace(global_manager(), file); }
void picosat_write_rup_trace(FILE* file) { PicosatGlobal::picosat_write_rup_trace(global_manager(), file); }

}  // extern "C"

#endif

// No include guard (see engine.hh). Clauses, the clause allocator, watch lists
// and bounded queues of one Glucose namespace. Literals and truth values
// (engine_literals.inc) and the arena memory (engine_region.inc) are the
// MiniSat-family ones; vec, the heap and sorting come with Vec.hh.
#include <cassert>
#include <cstdint>
#include <cstring>

#include "engines/minisat-family/region_memory.hh"

namespace GLUCOSE_NS {

typedef int Var;
const Var var_Undef = -1;

#define TV_ENGINE_GLUCOSE_NAMES 1
#include "engines/minisat-family/engine_literals.inc"
#undef TV_ENGINE_GLUCOSE_NAMES

//=================================================================================================
// Clauses and the clause arena.

typedef uint32_t CRef;
// Marks the absence of a clause; uncheckedEnqueue stores it as the reason of a literal that no
// clause forced, such as a decision.
const CRef CRef_Undef = UINT32_MAX;

// A clause is a run of 32-bit words in the arena: a header word (mark, learnt,
// has-extra, relocated, LBD, deletable), the size, the size without selector
// literals, the literals, and an optional extra word (activity of a learnt
// clause, abstraction of a problem clause).
class Clause {
    // Bits 0-1 hold the mark, bit 2 learnt, bit 3 has-extra, bit 4 relocated, bits 5-30 the LBD
    // (26 bits) and bit 31 deletable.
    uint32_t header;
    uint32_t sz;
    // The constructor sets this to sz; computeLBD(const Clause&) counts levels only over this many
    // non-selector literals.
    uint32_t szWithoutSelectors;

    // The literals start right after the three 32-bit fields, so this relies on Clause having no
    // other data members and no virtual functions.
    Lit* lits() { return reinterpret_cast<Lit*>(this + 1); }
    const Lit* lits() const { return reinterpret_cast<const Lit*>(this + 1); }
    // The extra word sits just past the last literal, so its address moves whenever sz changes.
    uint32_t* extraWord() { return reinterpret_cast<uint32_t*>(this + 1) + sz; }
    const uint32_t* extraWord() const { return reinterpret_cast<const uint32_t*>(this + 1) + sz; }

    enum : uint32_t {
        MarkMask = 3u,
        LearntBit = 1u << 2,
        ExtraBit = 1u << 3,
        RelocBit = 1u << 4,
        LbdShift = 5,
        // Example: an LBD of 3 is stored as 3 << 5 = 96 in the header.
        LbdMask = ((1u << 26) - 1) << 5,
        DelBit = 1u << 31
    };

    friend class ClauseAllocator;

    template <class V>
    Clause(const V& ps, bool use_extra, bool learnt) {
        // A new clause starts deletable, with mark 0 and LBD 0.
        header = DelBit;
        if (learnt) header |= LearntBit;
        if (use_extra) header |= ExtraBit;
        sz = (uint32_t)ps.size();
        szWithoutSelectors = sz;
        for (int i = 0; i < ps.size(); i++) lits()[i] = ps[i];
        if (use_extra) {
            if (learnt)
                setActivity(0.0f);
            else
                calcAbstraction();
        }
    }

public:
    void calcAbstraction() {
        uint32_t abstraction = 0;
        // Sets bit var % 32 for each literal, so variables 1 and 33 both set bit 1.
        for (uint32_t i = 0; i < sz; i++) abstraction |= 1u << (var(lits()[i]) & 31);
        *extraWord() = abstraction;
    }

    int size() const { return (int)sz; }
    // Drops the last literal (the extra word moves down with it).
    void shrink(int i) {
        // The extra word is saved before sz shrinks and then written at its new place. Example: a
        // 5-literal clause with shrink(1) moves the word into the slot of the dropped fifth
        // literal.
        uint32_t extra = has_extra() ? *extraWord() : 0;
        sz -= (uint32_t)i;
        if (has_extra()) *extraWord() = extra;
    }
    void pop() { shrink(1); }
    bool learnt() const { return header & LearntBit; }
    bool has_extra() const { return header & ExtraBit; }
    uint32_t mark() const { return header & MarkMask; }
    // Only the low two bits are kept; WatcherDeleted treats mark 1 as deleted.
    void mark(uint32_t m) { header = (header & ~MarkMask) | (m & MarkMask); }
    bool reloced() const { return header & RelocBit; }
    // Only meaningful when reloced() is true: relocate overwrites the first literal slot with the
    // new reference.
    CRef relocation() const { return *reinterpret_cast<const uint32_t*>(lits()); }
    void relocate(CRef c) {
        header |= RelocBit;
        *reinterpret_cast<uint32_t*>(lits()) = c;
    }
    const Lit& last() const { return lits()[sz - 1]; }

    Lit& operator[](int i) { return lits()[i]; }
    Lit operator[](int i) const { return lits()[i]; }
    operator const Lit*() const { return lits(); }

    // memcpy moves the float's bits into the extra word without a pointer cast. The value only
    // makes sense for a clause whose extra word holds an activity.
    float activity() const {
        float f;
        std::memcpy(&f, extraWord(), sizeof f);
        return f;
    }
    void setActivity(float f) { std::memcpy(extraWord(), &f, sizeof f); }
    uint32_t abstraction() const { return *extraWord(); }

    void setLBD(unsigned int lbd) {
        // Shifting and then masking keeps only the low 26 bits of lbd, so 2^26 would be stored as
        // 0.
        header = (header & ~(uint32_t)LbdMask) | ((lbd << LbdShift) & LbdMask);
    }
    unsigned int lbd() const { return (header & LbdMask) >> LbdShift; }
    void setCanBeDel(bool b) { header = b ? (header | DelBit) : (header & ~(uint32_t)DelBit); }
    bool canBeDel() const { return header & DelBit; }
    void setSizeWithoutSelectors(unsigned int n) { szWithoutSelectors = n; }
    unsigned int sizeWithoutSelectors() const { return szWithoutSelectors; }
};

#define TV_ENGINE_GLUCOSE_NAMES 1
#include "engines/minisat-family/engine_region.inc"
#undef TV_ENGINE_GLUCOSE_NAMES

class ClauseAllocator : public RegionAllocator {
    // Example: a learnt clause of 4 literals takes 3 + 4 + 1 = 8 words.
    static int clauseWord32Size(int size, bool has_extra) {
        return 3 + size + (int)has_extra;
    }

public:
    // When true, problem clauses also get an extra word, which the constructor fills with their
    // abstraction.
    bool extra_clause_field;

    explicit ClauseAllocator(uint32_t start_cap) : RegionAllocator(start_cap), extra_clause_field(false) {}
    ClauseAllocator() : extra_clause_field(false) {}

    // The flag is copied before the arena is handed over, so clauses allocated in `to` later get
    // the same layout.
    void moveTo(ClauseAllocator& to) {
        to.extra_clause_field = extra_clause_field;
        RegionAllocator::handOver(to);
    }

    template <class Lits>
    CRef alloc(const Lits& ps, bool learnt = false) {
        // Learnt clauses always get an extra word for their activity.
        bool use_extra = learnt | extra_clause_field;
        CRef cid = RegionAllocator::alloc(clauseWord32Size(ps.size(), use_extra));
        // Builds the clause in place in arena memory, which RegionAllocator::alloc sized with
        // clauseWord32Size.
        new (lea(cid)) Clause(ps, use_extra, learnt);
        return cid;
    }

    Clause& operator[](CRef r) { return *reinterpret_cast<Clause*>(RegionAllocator::lea(r)); }
    const Clause& operator[](CRef r) const { return *reinterpret_cast<const Clause*>(RegionAllocator::lea(r)); }
    Clause* lea(CRef r) { return reinterpret_cast<Clause*>(RegionAllocator::lea(r)); }
    const Clause* lea(CRef r) const { return reinterpret_cast<const Clause*>(RegionAllocator::lea(r)); }
    CRef ael(const Clause* t) const { return RegionAllocator::ael(reinterpret_cast<const uint32_t*>(t)); }

    // Reads the size and extra flag from the clause itself, so the header must still be intact
    // when free is called.
    void free(CRef cid) {
        Clause& c = operator[](cid);
        RegionAllocator::free(clauseWord32Size(c.size(), c.has_extra()));
    }

    // Copies clause cr into the arena `to` (once) and redirects cr to the copy.
    void reloc(CRef& cr, ClauseAllocator& to) {
        Clause& c = operator[](cr);
        // A clause that several watchers or lists refer to is copied once; later calls just follow
        // the forwarding reference.
        if (c.reloced()) {
            cr = c.relocation();
            return;
        }
        CRef nr = to.alloc(ClauseLits(c), c.learnt());
        // This must come after to.alloc has copied the literals, because relocate overwrites the
        // old clause's first literal.
        c.relocate(nr);
        cr = nr;
        Clause& n = to[cr];
        n.mark(c.mark());
        if (n.learnt()) {
            n.setActivity(c.activity());
            n.setLBD(c.lbd());
            n.setSizeWithoutSelectors(c.sizeWithoutSelectors());
            n.setCanBeDel(c.canBeDel());
        } else if (n.has_extra()) {
            n.calcAbstraction();
        }
    }

private:
    // Literal view of a clause for copying it (size and indexing only).
    struct ClauseLits {
        // Gives alloc and the Clause constructor the size() and operator[] they need to read an
        // existing clause.
        const Clause& c;
        explicit ClauseLits(const Clause& cl) : c(cl) {}
        int size() const { return c.size(); }
        Lit operator[](int i) const { return c[i]; }
    };
};

//=================================================================================================
// Watch lists with lazy deletion.

inline int occIndex(Lit p) { return p.x; }
// Lets lists indexed by plain variable numbers use the same OccLists code.
inline int occIndex(int v) { return v; }

template <class Idx, class Vec, class Deleted>
class OccLists {
public:
    // occs holds one list per index; dirty flags lists that need cleaning; dirties records which
    // indices were flagged; deleted decides which entries clean drops.
    vec<Vec> occs;
    vec<char> dirty;
    vec<Idx> dirties;
    Deleted deleted;

    explicit OccLists(const Deleted& d) : deleted(d) {}

    // Must be called for an index before operator[] or lookup uses it, since both index occs
    // without growing it.
    void init(const Idx& idx) {
        occs.growTo(occIndex(idx) + 1);
        dirty.growTo(occIndex(idx) + 1, 0);
    }
    Vec& operator[](const Idx& idx) { return occs[occIndex(idx)]; }
    const Vec& operator[](const Idx& idx) const { return occs[occIndex(idx)]; }
    // Unlike operator[], lookup removes deleted entries before returning the list.
    Vec& lookup(const Idx& idx) {
        if (dirty[occIndex(idx)]) clean(idx);
        return occs[occIndex(idx)];
    }

    // Only indices still dirty are cleaned; a list already cleaned by lookup is skipped.
    void cleanAll() {
        for (int i = 0; i < dirties.size(); i++)
            if (dirty[occIndex(dirties[i])]) clean(dirties[i]);
        dirties.clear();
    }
    void clean(const Idx& idx) {
        Vec& vs = occs[occIndex(idx)];
        int i, j;
        // Compacts the list in place and keeps the surviving watchers in order.
        for (i = j = 0; i < vs.size(); i++)
            if (!deleted(vs[i])) vs[j++] = vs[i];
        vs.shrink(i - j);
        dirty[occIndex(idx)] = 0;
    }
    // The dirty flag keeps an index from being pushed onto dirties more than once.
    void smudge(const Idx& idx) {
        if (dirty[occIndex(idx)] == 0) {
            dirty[occIndex(idx)] = 1;
            dirties.push(idx);
        }
    }
    void clear(bool free = true) {
        occs.clear(free);
        dirty.clear(free);
        dirties.clear(free);
    }
};

struct Watcher {
    CRef cref;
    Lit blocker;
    Watcher() : cref(CRef_Undef), blocker(lit_Undef) {}
    Watcher(CRef cr, Lit p) : cref(cr), blocker(p) {}
    // Equality compares only cref, so a watcher is found by its clause whatever its blocker.
    bool operator==(const Watcher& w) const { return cref == w.cref; }
    bool operator!=(const Watcher& w) const { return cref != w.cref; }
};

struct WatcherDeleted {
    const ClauseAllocator& ca;
    explicit WatcherDeleted(const ClauseAllocator& _ca) : ca(_ca) {}
    // A clause with mark 1 counts as deleted, and its watchers are dropped on the next clean.
    bool operator()(const Watcher& w) const { return ca[w.cref].mark() == 1; }
};

//=================================================================================================
// Fixed-capacity circular queue with a running sum (moving averages of LBDs and
// trail sizes).

template <class T>
class bqueue {
public:
    vec<T> elems;
    int first;  // next write position
    int last;   // oldest value
    uint64_t sumofqueue;
    int maxsize;
    int queuesize;

    bqueue() : first(0), last(0), sumofqueue(0), maxsize(0), queuesize(0) {}

    // Resets the counters and zeroes the slots, but leaves sumofqueue as it was.
    void initSize(int size) {
        growTo(size);
        for (int i = 0; i < elems.size(); i++) elems[i] = 0;
        first = last = queuesize = 0;
        maxsize = size;
    }
    void growTo(int size) { elems.growTo(size); }

    // Example with maxsize 3: after a, b and c, first wraps to 0. Pushing d then subtracts a,
    // moves last to 1 and writes d at slot 0.
    void push(T x) {
        if (queuesize == maxsize) {
            sumofqueue -= elems[last];
            last++;
            if (last == maxsize) last = 0;
        } else
            queuesize++;
        sumofqueue += x;
        elems[first] = x;
        first++;
        if (first == maxsize) {
            first = 0;
            // When the write position wraps, the oldest value is at slot 0.
            last = 0;
        }
    }

    // Valid only once the queue is full, so the restart checks do not act on a partly filled
    // window.
    bool isvalid() const { return queuesize == maxsize; }
    // Requires a non-empty queue, since it divides by queuesize. The division truncates: a sum of
    // 10 over 3 gives 3.
    unsigned int getavg() const { return (unsigned int)(sumofqueue / ((uint64_t)queuesize)); }
    // Only the counters are reset; old slot values stay until they are overwritten.
    void fastclear() {
        first = last = queuesize = 0;
        sumofqueue = 0;
    }
    int maxSize() const { return maxsize; }
    int size() const { return queuesize; }
    uint64_t sum() const { return sumofqueue; }
};

}  // namespace GLUCOSE_NS

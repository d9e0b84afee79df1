// No include guard (see engine.hh). Literals, truth values, clauses, the clause
// arena, watch lists, the activity heap, bounded queues and sorting.
#include <cassert>
#include <cstdint>
#include <cstring>

#include "engines/minisat-family/region_memory.hh"

namespace GLUCOSE_NS {

typedef int Var;
const Var var_Undef = -1;

struct Lit {
    int x;
    bool operator==(Lit p) const { return x == p.x; }
    bool operator!=(Lit p) const { return x != p.x; }
    bool operator<(Lit p) const { return x < p.x; }
};

inline Lit mkLit(Var var, bool sign = false) {
    Lit p;
    p.x = var + var + (int)sign;
    return p;
}
inline Lit operator~(Lit p) {
    Lit q;
    q.x = p.x ^ 1;
    return q;
}
inline Lit operator^(Lit p, bool b) {
    Lit q;
    q.x = p.x ^ (unsigned int)b;
    return q;
}
inline bool sign(Lit p) { return p.x & 1; }
inline int var(Lit p) { return p.x >> 1; }
inline int toInt(Var v) { return v; }
inline int toInt(Lit p) { return p.x; }
inline Lit toLit(int i) {
    Lit p;
    p.x = i;
    return p;
}

const Lit lit_Undef = {-2};
const Lit lit_Error = {-1};

// Three-valued truth value in one byte: 0 true, 1 false, 2 (or 3) undefined.
class lbool {
    uint8_t value;

public:
    explicit constexpr lbool(uint8_t v) : value(v) {}
    constexpr lbool() : value(0) {}

    bool operator==(lbool b) const {
        return ((b.value & 2) & (value & 2)) | (!(b.value & 2) & (value == b.value));
    }
    bool operator!=(lbool b) const { return !(*this == b); }
    lbool operator^(bool b) const { return lbool((uint8_t)(value ^ (uint8_t)b)); }
    uint8_t raw() const { return value; }

    friend int toInt(lbool l);
};
inline int toInt(lbool l) { return l.value; }

constexpr lbool l_True((uint8_t)0);
constexpr lbool l_False((uint8_t)1);
constexpr lbool l_Undef((uint8_t)2);

//=================================================================================================
// Clauses and the clause arena.

typedef uint32_t CRef;
const CRef CRef_Undef = UINT32_MAX;

// A clause is a run of 32-bit words in the arena: a header word (mark, learnt,
// has-extra, relocated, LBD, deletable), the size, the size without selector
// literals, the literals, and an optional extra word (activity of a learnt
// clause, abstraction of a problem clause).
class Clause {
    uint32_t header;
    uint32_t sz;
    uint32_t szWithoutSelectors;

    Lit* lits() { return reinterpret_cast<Lit*>(this + 1); }
    const Lit* lits() const { return reinterpret_cast<const Lit*>(this + 1); }
    uint32_t* extraWord() { return reinterpret_cast<uint32_t*>(this + 1) + sz; }
    const uint32_t* extraWord() const { return reinterpret_cast<const uint32_t*>(this + 1) + sz; }

    enum : uint32_t {
        MarkMask = 3u,
        LearntBit = 1u << 2,
        ExtraBit = 1u << 3,
        RelocBit = 1u << 4,
        LbdShift = 5,
        LbdMask = ((1u << 26) - 1) << 5,
        DelBit = 1u << 31
    };

    friend class ClauseAllocator;

    template <class V>
    Clause(const V& ps, bool use_extra, bool learnt) {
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
        for (uint32_t i = 0; i < sz; i++) abstraction |= 1u << (var(lits()[i]) & 31);
        *extraWord() = abstraction;
    }

    int size() const { return (int)sz; }
    // Drops the last literal (the extra word moves down with it).
    void shrink(int i) {
        uint32_t extra = has_extra() ? *extraWord() : 0;
        sz -= (uint32_t)i;
        if (has_extra()) *extraWord() = extra;
    }
    void pop() { shrink(1); }
    bool learnt() const { return header & LearntBit; }
    bool has_extra() const { return header & ExtraBit; }
    uint32_t mark() const { return header & MarkMask; }
    void mark(uint32_t m) { header = (header & ~MarkMask) | (m & MarkMask); }
    bool reloced() const { return header & RelocBit; }
    CRef relocation() const { return *reinterpret_cast<const uint32_t*>(lits()); }
    void relocate(CRef c) {
        header |= RelocBit;
        *reinterpret_cast<uint32_t*>(lits()) = c;
    }
    const Lit& last() const { return lits()[sz - 1]; }

    Lit& operator[](int i) { return lits()[i]; }
    Lit operator[](int i) const { return lits()[i]; }
    operator const Lit*() const { return lits(); }

    float activity() const {
        float f;
        std::memcpy(&f, extraWord(), sizeof f);
        return f;
    }
    void setActivity(float f) { std::memcpy(extraWord(), &f, sizeof f); }
    uint32_t abstraction() const { return *extraWord(); }

    void setLBD(unsigned int lbd) {
        header = (header & ~(uint32_t)LbdMask) | ((lbd << LbdShift) & LbdMask);
    }
    unsigned int lbd() const { return (header & LbdMask) >> LbdShift; }
    void setCanBeDel(bool b) { header = b ? (header | DelBit) : (header & ~(uint32_t)DelBit); }
    bool canBeDel() const { return header & DelBit; }
    void setSizeWithoutSelectors(unsigned int n) { szWithoutSelectors = n; }
    unsigned int sizeWithoutSelectors() const { return szWithoutSelectors; }
};

// Arena of 32-bit words addressed by 32-bit indices. Freed words are only
// counted; they are reclaimed by relocating the live clauses into a new arena.
class RegionAllocator {
public:
    uint32_t* memory;
    uint32_t sz;
    uint32_t cap;
    uint32_t wasted_;

    explicit RegionAllocator(uint32_t start_cap = 1024 * 1024)
        : memory(nullptr), sz(0), cap(0), wasted_(0) {
        capacity(start_cap);
    }
    ~RegionAllocator() { tv_region::release(memory, bytes(cap)); }
    RegionAllocator(const RegionAllocator&) = delete;
    RegionAllocator& operator=(const RegionAllocator&) = delete;

    uint32_t size() const { return sz; }
    uint32_t wasted() const { return wasted_; }
    static size_t bytes(uint32_t words) { return sizeof(uint32_t) * (size_t)words; }

    void capacity(uint32_t min_cap) {
        if (cap >= min_cap) return;
        uint32_t prev_cap = cap;
        while (cap < min_cap) {
            uint32_t delta = ((cap >> 1) + (cap >> 3) + 2) & ~1u;
            cap += delta;
            if (cap <= prev_cap) throw OutOfMemoryException();
        }
        // alloc counts the new words in sz before asking for them
        void* p = tv_region::resize(memory, bytes(prev_cap), bytes(sz < prev_cap ? sz : prev_cap), bytes(cap));
        if (p == nullptr) {
            cap = prev_cap;
            throw OutOfMemoryException();
        }
        memory = static_cast<uint32_t*>(p);
    }

    uint32_t alloc(int size) {
        uint32_t prev_sz = sz;
        sz += (uint32_t)size;
        if (sz < prev_sz) throw OutOfMemoryException();
        capacity(sz);
        return prev_sz;
    }
    void free(int size) { wasted_ += (uint32_t)size; }

    uint32_t& operator[](uint32_t r) { return memory[r]; }
    const uint32_t& operator[](uint32_t r) const { return memory[r]; }
    uint32_t* lea(uint32_t r) { return &memory[r]; }
    const uint32_t* lea(uint32_t r) const { return &memory[r]; }
    uint32_t ael(const uint32_t* t) const { return (uint32_t)(t - memory); }

    void moveTo(RegionAllocator& to) {
        tv_region::release(to.memory, bytes(to.cap));
        to.memory = memory;
        to.sz = sz;
        to.cap = cap;
        to.wasted_ = wasted_;
        memory = nullptr;
        sz = cap = wasted_ = 0;
    }
};

class ClauseAllocator : public RegionAllocator {
    static int clauseWord32Size(int size, bool has_extra) {
        return 3 + size + (int)has_extra;
    }

public:
    bool extra_clause_field;

    explicit ClauseAllocator(uint32_t start_cap) : RegionAllocator(start_cap), extra_clause_field(false) {}
    ClauseAllocator() : extra_clause_field(false) {}

    void moveTo(ClauseAllocator& to) {
        to.extra_clause_field = extra_clause_field;
        RegionAllocator::moveTo(to);
    }

    template <class Lits>
    CRef alloc(const Lits& ps, bool learnt = false) {
        bool use_extra = learnt | extra_clause_field;
        CRef cid = RegionAllocator::alloc(clauseWord32Size(ps.size(), use_extra));
        new (lea(cid)) Clause(ps, use_extra, learnt);
        return cid;
    }

    Clause& operator[](CRef r) { return *reinterpret_cast<Clause*>(RegionAllocator::lea(r)); }
    const Clause& operator[](CRef r) const { return *reinterpret_cast<const Clause*>(RegionAllocator::lea(r)); }
    Clause* lea(CRef r) { return reinterpret_cast<Clause*>(RegionAllocator::lea(r)); }
    const Clause* lea(CRef r) const { return reinterpret_cast<const Clause*>(RegionAllocator::lea(r)); }
    CRef ael(const Clause* t) const { return RegionAllocator::ael(reinterpret_cast<const uint32_t*>(t)); }

    void free(CRef cid) {
        Clause& c = operator[](cid);
        RegionAllocator::free(clauseWord32Size(c.size(), c.has_extra()));
    }

    // Copies clause cr into the arena `to` (once) and redirects cr to the copy.
    void reloc(CRef& cr, ClauseAllocator& to) {
        Clause& c = operator[](cr);
        if (c.reloced()) {
            cr = c.relocation();
            return;
        }
        CRef nr = to.alloc(ClauseLits(c), c.learnt());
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
        const Clause& c;
        explicit ClauseLits(const Clause& cl) : c(cl) {}
        int size() const { return c.size(); }
        Lit operator[](int i) const { return c[i]; }
    };
};

//=================================================================================================
// Watch lists with lazy deletion.

inline int occIndex(Lit p) { return p.x; }
inline int occIndex(int v) { return v; }

template <class Idx, class Vec, class Deleted>
class OccLists {
public:
    vec<Vec> occs;
    vec<char> dirty;
    vec<Idx> dirties;
    Deleted deleted;

    explicit OccLists(const Deleted& d) : deleted(d) {}

    void init(const Idx& idx) {
        occs.growTo(occIndex(idx) + 1);
        dirty.growTo(occIndex(idx) + 1, 0);
    }
    Vec& operator[](const Idx& idx) { return occs[occIndex(idx)]; }
    const Vec& operator[](const Idx& idx) const { return occs[occIndex(idx)]; }
    Vec& lookup(const Idx& idx) {
        if (dirty[occIndex(idx)]) clean(idx);
        return occs[occIndex(idx)];
    }

    void cleanAll() {
        for (int i = 0; i < dirties.size(); i++)
            if (dirty[occIndex(dirties[i])]) clean(dirties[i]);
        dirties.clear();
    }
    void clean(const Idx& idx) {
        Vec& vs = occs[occIndex(idx)];
        int i, j;
        for (i = j = 0; i < vs.size(); i++)
            if (!deleted(vs[i])) vs[j++] = vs[i];
        vs.shrink(i - j);
        dirty[occIndex(idx)] = 0;
    }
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
    bool operator==(const Watcher& w) const { return cref == w.cref; }
    bool operator!=(const Watcher& w) const { return cref != w.cref; }
};

struct WatcherDeleted {
    const ClauseAllocator& ca;
    explicit WatcherDeleted(const ClauseAllocator& _ca) : ca(_ca) {}
    bool operator()(const Watcher& w) const { return ca[w.cref].mark() == 1; }
};

//=================================================================================================
// Binary max-heap of variables; Comp(x, y) is true when x comes before y.

template <class Comp>
class Heap {
public:
    Comp lt;
    vec<int> heap;
    vec<int> indices;

    static int left(int i) { return i * 2 + 1; }
    static int right(int i) { return (i + 1) * 2; }
    static int parent(int i) { return (i - 1) >> 1; }

    void percolateUp(int i) {
        int x = heap[i];
        int p = parent(i);
        while (i != 0 && lt(x, heap[p])) {
            heap[i] = heap[p];
            indices[heap[p]] = i;
            i = p;
            p = parent(p);
        }
        heap[i] = x;
        indices[x] = i;
    }

    void percolateDown(int i) {
        int x = heap[i];
        while (left(i) < heap.size()) {
            int child = right(i) < heap.size() && lt(heap[right(i)], heap[left(i)]) ? right(i) : left(i);
            if (!lt(heap[child], x)) break;
            heap[i] = heap[child];
            indices[heap[i]] = i;
            i = child;
        }
        heap[i] = x;
        indices[x] = i;
    }

    explicit Heap(const Comp& c) : lt(c) {}

    int size() const { return heap.size(); }
    bool empty() const { return heap.size() == 0; }
    bool inHeap(int n) const { return n < indices.size() && indices[n] >= 0; }
    int operator[](int index) const { return heap[index]; }

    // The key of n grew (moves towards the root) / shrank (towards the leaves).
    void decrease(int n) { percolateUp(indices[n]); }
    void increase(int n) { percolateDown(indices[n]); }
    void update(int n) {
        if (!inHeap(n))
            insert(n);
        else {
            percolateUp(indices[n]);
            percolateDown(indices[n]);
        }
    }

    void insert(int n) {
        indices.growTo(n + 1, -1);
        indices[n] = heap.size();
        heap.push(n);
        percolateUp(indices[n]);
    }

    int removeMin() {
        int x = heap[0];
        heap[0] = heap.last();
        indices[heap[0]] = 0;
        indices[x] = -1;
        heap.pop();
        if (heap.size() > 1) percolateDown(0);
        return x;
    }

    void build(const vec<int>& ns) {
        for (int i = 0; i < heap.size(); i++) indices[heap[i]] = -1;
        heap.clear();
        for (int i = 0; i < ns.size(); i++) {
            indices.growTo(ns[i] + 1, -1);
            indices[ns[i]] = i;
            heap.push(ns[i]);
        }
        for (int i = heap.size() / 2 - 1; i >= 0; i--) percolateDown(i);
    }

    void clear(bool dealloc = false) {
        for (int i = 0; i < heap.size(); i++) indices[heap[i]] = -1;
        heap.clear(dealloc);
    }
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

    void initSize(int size) {
        growTo(size);
        for (int i = 0; i < elems.size(); i++) elems[i] = 0;
        first = last = queuesize = 0;
        maxsize = size;
    }
    void growTo(int size) { elems.growTo(size); }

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
            last = 0;
        }
    }

    bool isvalid() const { return queuesize == maxsize; }
    unsigned int getavg() const { return (unsigned int)(sumofqueue / ((uint64_t)queuesize)); }
    void fastclear() {
        first = last = queuesize = 0;
        sumofqueue = 0;
    }
    int maxSize() const { return maxsize; }
    int size() const { return queuesize; }
    uint64_t sum() const { return sumofqueue; }
};

//=================================================================================================
// Sorting.

template <class T>
struct LessThan_default {
    bool operator()(T x, T y) { return x < y; }
};

template <class T, class LessThan>
void selectionSort(T* array, int size, LessThan lt) {
    for (int i = 0; i < size - 1; i++) {
        int best_i = i;
        for (int j = i + 1; j < size; j++)
            if (lt(array[j], array[best_i])) best_i = j;
        T tmp = array[i];
        array[i] = array[best_i];
        array[best_i] = tmp;
    }
}

template <class T, class LessThan>
void sort(T* array, int size, LessThan lt) {
    if (size <= 15)
        selectionSort(array, size, lt);
    else {
        T pivot = array[size / 2];
        int i = -1;
        int j = size;
        for (;;) {
            do i++;
            while (lt(array[i], pivot));
            do j--;
            while (lt(pivot, array[j]));
            if (i >= j) break;
            T tmp = array[i];
            array[i] = array[j];
            array[j] = tmp;
        }
        sort(array, i, lt);
        sort(&array[i], size - i, lt);
    }
}

template <class T, class LessThan>
void sort(vec<T>& v, LessThan lt) {
    sort((T*)v, v.size(), lt);
}
template <class T>
void sort(vec<T>& v) {
    sort(v, LessThan_default<T>());
}

// Removes the first element equal to elem; it must be present.
template <class V, class T>
void remove(V& ts, const T& t) {
    int j = 0;
    for (; j < ts.size() && ts[j] != t; j++);
    assert(j < ts.size());
    for (; j < ts.size() - 1; j++) ts[j] = ts[j + 1];
    ts.pop();
}

}  // namespace GLUCOSE_NS

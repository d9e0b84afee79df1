#pragma once
// Base vocabulary of the pseudo-Boolean translator: the 64-bit integer Int,
// literals, three-valued booleans, growable arrays, the variable heap and the
// sort (from pbt_types.hh), pairs, the chained hash map Map, the
// arena StackAlloc, the console printer reportf and two string helpers.
//
// Everything lives in namespace pbtrans, apart from the engines' and the
// framework's types.
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "pbtranslator/pbt_types.hh"

namespace pbtrans {

// malloc that throws OutOfMemoryException instead of returning null.
void* xmalloc(size_t bytes);

// A malloc'ed copy of s, terminator included.
char* Xstrdup(const char* s);

// ------------------------------------------------------------------------ Int

// Signed 64-bit integer with wrap-around arithmetic (no overflow test).
class Int {
  int64_t data;

  static int64_t wrap(uint64_t x) { return (int64_t)x; }

 public:
  // An unassigned value: one below minus infinity.
  constexpr Int() : data(INT64_MIN) {}
  constexpr Int(int x) : data(x) {}
  constexpr Int(long x) : data(x) {}
  constexpr Int(long long x) : data(x) {}

  friend int64_t tolong(Int x) { return x.data; }

  friend Int operator+(Int a, Int b) { return Int(wrap((uint64_t)a.data + (uint64_t)b.data)); }
  friend Int operator-(Int a, Int b) { return Int(wrap((uint64_t)a.data - (uint64_t)b.data)); }
  friend Int operator*(Int a, Int b) { return Int(wrap((uint64_t)a.data * (uint64_t)b.data)); }
  friend Int operator/(Int a, Int b) { return Int(a.data / b.data); }
  friend Int operator%(Int a, Int b) { return Int(a.data % b.data); }
  Int operator-() const { return Int(wrap(0 - (uint64_t)data)); }
  Int& operator+=(Int b) { return *this = *this + b; }
  Int& operator-=(Int b) { return *this = *this - b; }
  Int& operator*=(Int b) { return *this = *this * b; }
  Int& operator/=(Int b) { return *this = *this / b; }
  Int& operator%=(Int b) { return *this = *this % b; }

  friend bool operator==(Int a, Int b) { return a.data == b.data; }
  friend bool operator!=(Int a, Int b) { return a.data != b.data; }
  friend bool operator<(Int a, Int b) { return a.data < b.data; }
  friend bool operator<=(Int a, Int b) { return a.data <= b.data; }
  friend bool operator>(Int a, Int b) { return a.data > b.data; }
  friend bool operator>=(Int a, Int b) { return a.data >= b.data; }
};

// Plus and minus infinity: the missing bound of a constraint.
constexpr Int Int_MAX = Int((long long)INT64_MAX);
constexpr Int Int_MIN = Int(-(long long)INT64_MAX);

// Thrown by toint; where is a malloc'ed copy of "toint".
class Exception_IntOverflow {
 public:
  char* where;
  explicit Exception_IntOverflow(const char* w) : where(Xstrdup(w)) {}
  Exception_IntOverflow(const Exception_IntOverflow& e) : where(Xstrdup(e.where)) {}
  Exception_IntOverflow& operator=(const Exception_IntOverflow&) = delete;
  ~Exception_IntOverflow() { std::free(where); }
};

// x as an int; throws Exception_IntOverflow outside the int range.
int toint(Int x);

// ----------------------------------------------------------------------- Pair

template <class A, class B>
struct Pair {
  A first;
  B second;
};

template <class A, class B>
inline bool operator==(const Pair<A, B>& x, const Pair<A, B>& y) {
  return x.first == y.first && x.second == y.second;
}
template <class A, class B>
inline bool operator<(const Pair<A, B>& x, const Pair<A, B>& y) {
  return x.first < y.first || (x.first == y.first && x.second < y.second);
}

// ------------------------------------------------------------------------ Map

// Hash and equality of a Map key; specialised per key type.
template <class K>
struct Hash_params;

template <>
struct Hash_params<int> {
  static uint32_t hash(int k) { return (uint32_t)k; }
  static bool equal(int a, int b) { return a == b; }
};

template <>
struct Hash_params<Pair<int, Int>> {
  static uint32_t hash(const Pair<int, Int>& k) {
    uint64_t s = (uint64_t)tolong(k.second);
    return (uint32_t)k.first ^ (uint32_t)s ^ (uint32_t)(s >> 32);
  }
  static bool equal(const Pair<int, Int>& a, const Pair<int, Int>& b) { return a == b; }
};

// The bucket counts a Map takes, smallest first.
extern const int prime_twins[25];

// Bucket count after growing from cap buckets: 31 while twice cap fits in 31,
// else the first row from 73 on that holds twice cap, else the last row.
int map_next_capacity(int cap);

// Hash map with separate chaining. Cells come 100 to a chunk (cell 0 of a
// chunk links the previous chunk); removed cells are reused first.
template <class K, class D, class Par = Hash_params<K>>
class Map {
 public:
  struct Cell {
    K key{};
    D data{};
    Cell* next = nullptr;
  };
  static constexpr int kChunkCells = 100;

  Cell* chunk = nullptr;
  int next_cell = 1;
  vec<Cell*> free_cells;
  Cell** buckets = nullptr;
  int capacity = 31;
  int size = 0;

  Map() { buckets = newBuckets(capacity); }
  ~Map() {
    delete[] buckets;
    while (chunk != nullptr) {
      Cell* prev = chunk[0].next;
      delete[] chunk;
      chunk = prev;
    }
  }
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  // Copies the value of key into out; false when key is absent.
  bool peek(const K& key, D& out) const {
    for (Cell* c = buckets[index(key)]; c != nullptr; c = c->next) {
      if (Par::equal(c->key, key)) {
        out = c->data;
        return true;
      }
    }
    return false;
  }

  // Overwrites the value of key, or inserts key.
  void set(const K& key, const D& data) {
    for (Cell* c = buckets[index(key)]; c != nullptr; c = c->next) {
      if (Par::equal(c->key, key)) {
        c->data = data;
        return;
      }
    }
    if (size > capacity / 2) rehash();
    Cell* c = newCell();
    c->key = key;
    c->data = data;
    Cell*& head = buckets[index(key)];
    c->next = head;
    head = c;
    size++;
  }

  // Removes key; false when it was absent.
  bool remove(const K& key) {
    for (Cell** link = &buckets[index(key)]; *link != nullptr; link = &(*link)->next) {
      Cell* c = *link;
      if (Par::equal(c->key, key)) {
        *link = c->next;
        free_cells.push(c);
        size--;
        return true;
      }
    }
    return false;
  }

  // Empties the map; every cell goes to the free list.
  void clear() {
    for (int i = 0; i < capacity; i++) {
      for (Cell* c = buckets[i]; c != nullptr;) {
        Cell* next = c->next;
        free_cells.push(c);
        c = next;
      }
      buckets[i] = nullptr;
    }
    size = 0;
  }

 private:
  unsigned index(const K& key) const { return Par::hash(key) % (unsigned)capacity; }

  static Cell** newBuckets(int n) {
    Cell** b = new Cell*[n];
    for (int i = 0; i < n; i++) b[i] = nullptr;
    return b;
  }

  void rehash() {
    int new_cap = map_next_capacity(capacity);
    if (new_cap == capacity) return;
    Cell** old = buckets;
    int old_cap = capacity;
    buckets = newBuckets(new_cap);
    capacity = new_cap;
    for (int i = 0; i < old_cap; i++) {
      for (Cell* c = old[i]; c != nullptr;) {
        Cell* next = c->next;
        Cell*& head = buckets[index(c->key)];
        c->next = head;
        head = c;
        c = next;
      }
    }
    delete[] old;
  }

  Cell* newCell() {
    if (free_cells.size() > 0) {
      Cell* c = free_cells.last();
      free_cells.pop();
      return c;
    }
    if (chunk == nullptr || next_cell >= kChunkCells) {
      Cell* fresh = new Cell[kChunkCells];
      fresh[0].next = chunk;
      chunk = fresh;
      next_cell = 1;
    }
    return &chunk[next_cell++];
  }
};

// ---------------------------------------------------------------- StackAlloc

template <class T>
class Allocator {
 public:
  virtual T* alloc(int n) = 0;
  virtual ~Allocator() = default;
};

// Arena: runs of units cut from chunks of cap units; a request above lim units
// that does not fit gets a block of its own. Retired chunks and separate
// blocks hang on prev (index -1 marks a separate block). The destructor frees
// nothing: release_all gives the memory back.
template <class T, int cap = 10000, int lim = 1000>
class StackAlloc : public Allocator<T> {
 public:
  T* data;
  StackAlloc* prev = nullptr;
  int index = 0;

  StackAlloc() : data(newUnits(cap)) {}
  StackAlloc(T* d, StackAlloc* p, int i) : data(d), prev(p), index(i) {}
  StackAlloc(const StackAlloc&) = delete;
  StackAlloc& operator=(const StackAlloc&) = delete;

  T* alloc(int n) override {
    if (index + n <= cap) {
      T* p = data + index;
      index += n;
      return p;
    }
    if (n > lim) {
      T* block = newUnits(n);
      prev = new StackAlloc(block, prev, -1);
      return block;
    }
    prev = new StackAlloc(data, prev, index);
    data = newUnits(cap);
    index = n;
    return data;
  }

  // Frees every chunk and block and starts again with one fresh chunk.
  void release_all() {
    std::free(data);
    while (prev != nullptr) {
      StackAlloc* node = prev;
      prev = node->prev;
      std::free(node->data);
      delete node;
    }
    data = newUnits(cap);
    index = 0;
  }

 private:
  static T* newUnits(int n) { return static_cast<T*>(xmalloc(sizeof(T) * (size_t)n)); }
};

// ---------------------------------------------------------------- printing

// A printer's state: at the start of a line, and inside a bold run.
struct ReportState {
  bool at_line_start = true;
  bool bold = false;
};

// Prints the formatted text on standard output: "c " before every line, and
// each backspace toggles bold (ESC[1m on, ESC[0m off). Flushes at the end.
void vreportf(ReportState& state, const char* format, va_list args);

namespace {
// Each source file prints through its own reportf, with its own state, so the
// "c " prefix is decided per file. Call it from source files only (not from
// inline functions of headers).
[[maybe_unused]] __attribute__((format(printf, 1, 2))) inline void reportf(const char* format, ...) {
  static ReportState state;
  va_list args;
  va_start(args, format);
  vreportf(state, format, args);
  va_end(args);
}
}  // namespace

// A new malloc'ed string holding the formatted text; the caller frees it.
char* nsprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* vnsprintf(const char* format, va_list args);

}  // namespace pbtrans

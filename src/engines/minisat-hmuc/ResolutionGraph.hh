#pragma once
// Resolution graph of the MinisatHMUC engine: one vertex per clause uid that
// lists the uids the clause was derived from, so that the original clauses
// behind a derived clause can be found after intermediate clauses are gone.
// Also the namespace's hash containers Set and Map over 32-bit keys.
#include <cstdint>
#include <cstdlib>

#include "engines/minisat-hmuc/SolverTypes.hh"

namespace MinisatHMUC {

// Bucket counts of the hash containers, roughly doubling.
extern const uint32_t kPrimes[25];
// Next bucket count after n: 31 below 31, the largest entry at the end.
uint32_t nextBucketCount(uint32_t n);

// Ends the process when the engine meets a uid it has no record of: such a
// uid means the engine's own bookkeeping is broken.
[[noreturn]] void uidFault(const char* operation, uint32_t uid);

template <class K>
struct Hash {
  uint32_t operator()(const K& k) const { return (uint32_t)k; }
};
template <class K>
struct Equal {
  bool operator()(const K& a, const K& b) const { return a == b; }
};

// Open hash table of buckets; Bucket holds Entry values whose key is read by
// KeyOf. Buckets are one calloc'd array (a zeroed vec is a valid empty vec).
template <class Entry, class KeyOf>
class HashTable {
 public:
  using K = decltype(KeyOf()(Entry()));
  Hash<K> hash;
  Equal<K> equals;
  vec<Entry>* buckets = nullptr;
  int bucket_count = 0;
  int element_count = 0;

  HashTable() = default;
  HashTable(const HashTable&) = delete;
  HashTable& operator=(const HashTable&) = delete;
  ~HashTable() { release(); }

  const Entry* find(const K& k) const {
    if (element_count == 0) return nullptr;
    const vec<Entry>& b = buckets[hash(k) % (uint32_t)bucket_count];
    for (int i = 0; i < b.size(); i++)
      if (equals(KeyOf()(b[i]), k)) return &b[i];
    return nullptr;
  }
  // Appends e to its bucket; the caller tests first that its key is absent.
  void add(const Entry& e) {
    if (element_count >= bucket_count) rehash();
    buckets[hash(KeyOf()(e)) % (uint32_t)bucket_count].push(e);
    element_count++;
  }

 private:
  void rehash() {
    uint32_t n = nextBucketCount((uint32_t)bucket_count);
    void* mem = std::calloc(n, sizeof(vec<Entry>));
    if (mem == nullptr) throw OutOfMemoryException();
    vec<Entry>* fresh = static_cast<vec<Entry>*>(mem);
    for (int i = 0; i < bucket_count; i++) {
      vec<Entry>& b = buckets[i];
      for (int j = 0; j < b.size(); j++) fresh[hash(KeyOf()(b[j])) % n].push(b[j]);
    }
    release();
    buckets = fresh;
    bucket_count = (int)n;
  }
  void release() {
    for (int i = 0; i < bucket_count; i++) buckets[i].clear(true);
    std::free(buckets);
    buckets = nullptr;
    bucket_count = 0;
  }
};

template <class K>
struct SetKey {
  K operator()(const K& k) const { return k; }
};

template <class K>
class Set : public HashTable<K, SetKey<K>> {
 public:
  bool has(const K& k) const { return this->find(k) != nullptr; }
  void insert(const K& k) { this->add(k); }
};

template <class K, class D>
struct MapPair {
  K key;
  D data;
};
template <class K, class D>
struct MapKey {
  K operator()(const MapPair<K, D>& p) const { return p.key; }
};

template <class K, class D>
class Map : public HashTable<MapPair<K, D>, MapKey<K, D>> {
 public:
  bool has(const K& k) const { return this->find(k) != nullptr; }
  void insert(const K& k, const D& d) { this->add(MapPair<K, D>{k, d}); }
};

struct UidEntry {
  ClauseRef clause_ref;
  uint32_t vertex_ref;  // word index of the vertex, kNoVertex when none
};

// A vertex is 6 + parent_count words of vertex_region: its children list
// (data pointer in words 0-1, size in 2, capacity in 3), ref_count,
// parent_count, then the parent uids.
class CResolutionGraph {
 public:
  static constexpr uint32_t kNoVertex = 0xFFFFFFFFu;
  static constexpr int kVertexWords = 6;

  vec<UidEntry> uid_table;
  RegionAllocator vertex_region;
  uint32_t compaction_position = 0;

  CResolutionGraph() = default;
  CResolutionGraph(const CResolutionGraph&) = delete;
  CResolutionGraph& operator=(const CResolutionGraph&) = delete;
  ~CResolutionGraph();

  void AddNewResolution(uint32_t uid, ClauseRef ref, const vec<uint32_t>& parents);
  void DecreaseReference(uint32_t uid);
  void GetOriginalParentsUids(uint32_t uid, vec<uint32_t>& out, Set<uint32_t>& visited);
  void GetClausesCones(vec<uint32_t>& uids);
  void GetAllIcUids(Set<uint32_t>& set, vec<uint32_t>& uids);
  void Shrink();

  // ---- queries
  bool hasEntry(uint32_t uid) const { return uid < (uint32_t)uid_table.size(); }
  bool isLive(uint32_t uid) const { return hasEntry(uid) && uid_table[uid].vertex_ref != kNoVertex; }
  // Ends the process naming operation when uid has no live vertex.
  void requireLive(const char* operation, uint32_t uid) const {
    if (!isLive(uid)) uidFault(operation, uid);
  }
  uint32_t refCount(uint32_t uid) const { return word(uid, 4); }
  uint32_t parentCount(uint32_t uid) const { return word(uid, 5); }
  uint32_t parent(uint32_t uid, uint32_t i) const { return word(uid, kVertexWords + i); }
  uint32_t childCount(uint32_t uid) const { return word(uid, 2); }
  uint32_t child(uint32_t uid, uint32_t i) const { return childData(uid)[i]; }
  uint32_t usedWords() const { return vertex_region.size(); }
  uint32_t wastedWords() const { return vertex_region.wasted(); }

 private:
  uint32_t* vertex(uint32_t uid) { return vertex_region.lea(uid_table[uid].vertex_ref); }
  const uint32_t* vertex(uint32_t uid) const { return vertex_region.lea(uid_table[uid].vertex_ref); }
  uint32_t word(uint32_t uid, uint32_t i) const { return vertex(uid)[i]; }
  uint32_t* childData(uint32_t uid) const;
  void pushChild(uint32_t uid, uint32_t child);
};

}  // namespace MinisatHMUC

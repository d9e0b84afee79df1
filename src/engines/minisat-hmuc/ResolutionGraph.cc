// The MinisatHMUC resolution graph: which clauses each learnt clause was
// derived from, for core extraction.
#include "engines/minisat-hmuc/ResolutionGraph.hh"

#include <cstdio>
#include <cstring>

namespace MinisatHMUC {

const uint32_t kPrimes[25] = {31,       73,       151,      313,       643,       1291,     2593,
                              5233,     10501,    21013,    42073,     84181,     168451,   337219,
                              674701,   1349473,  2699299,  5398891,   10798093,  21596719, 43193641,
                              86387383, 172775299, 345550609, 691101253};

// Returns the first table entry strictly above n, or the last entry once n reaches it. For
// example, n 100 gives 151 and n 151 gives 313.
uint32_t nextBucketCount(uint32_t n) {
  for (uint32_t p : kPrimes)
    if (p > n) return p;
  return kPrimes[24];
}

// stdout is flushed before the message, so earlier output appears ahead of the error, and then the
// process aborts.
void uidFault(const char* operation, uint32_t uid) {
  std::fflush(stdout);
  std::fprintf(stderr, "c MinisatHMUC internal error: %s met uid %u, which has no live vertex\n",
               operation, uid);
  std::abort();
}

namespace {
// Frame of the explicit-stack walks: the vertex being visited and the index of its next parent.
struct Frame {
  uint32_t uid;
  uint32_t next_parent;
};
}  // namespace

CResolutionGraph::~CResolutionGraph() {
  for (int u = 0; u < uid_table.size(); u++)
    if (uid_table[u].vertex_ref != kNoVertex) std::free(childData((uint32_t)u));
}

// A vertex's leading words hold the raw children pointer. memcpy reads it out of the uint32_t
// words without relying on their alignment.
uint32_t* CResolutionGraph::childData(uint32_t uid) const {
  uint32_t* p;
  std::memcpy(&p, vertex(uid), sizeof p);
  return p;
}

// Grows the children list as vec does.
void CResolutionGraph::pushChild(uint32_t uid, uint32_t c) {
  uint32_t* v = vertex(uid);
  uint32_t size = v[2], cap = v[3];
  uint32_t* data = childData(uid);
  if (size == cap) {
    // Growth is the larger of 2 and half the capacity plus 2, rounded down to even. Capacity
    // therefore goes 0, 2, 4, 8, 14.
    int64_t a = ((int64_t)size + 1 - (int64_t)cap + 1) & ~(int64_t)1;
    int64_t b = (((int64_t)cap >> 1) + 2) & ~(int64_t)1;
    int64_t add = a > b ? a : b;
    // Refuses growth past INT32_MAX and throws before any arithmetic overflows.
    if (add > (int64_t)INT32_MAX - (int64_t)cap) throw OutOfMemoryException();
    void* p = std::realloc(data, (size_t)(cap + add) * sizeof(uint32_t));
    if (p == nullptr) throw OutOfMemoryException();
    data = static_cast<uint32_t*>(p);
    // realloc may move the array, so the new pointer is written back into the vertex before the
    // capacity is updated.
    std::memcpy(v, &data, sizeof data);
    v[3] = (uint32_t)(cap + add);
  }
  data[size] = c;
  v[2] = size + 1;
}

void CResolutionGraph::AddNewResolution(uint32_t uid, ClauseRef ref, const vec<uint32_t>& parents) {
  // Every parent is checked live before anything is changed.
  for (int i = 0; i < parents.size(); i++) requireLive("AddNewResolution", parents[i]);
  // Grows uid_table so that uid indexes it, with new slots marked as having no vertex. A uid at or
  // above INT32_MAX is refused because vec sizes are int.
  if (uid_table.size() < (int64_t)uid + 1) {
    if (uid >= (uint32_t)INT32_MAX) throw OutOfMemoryException();
    uid_table.growTo((int)uid + 1, UidEntry{ClauseRef_Undef, kNoVertex});
  }
  uint32_t w = vertex_region.alloc(kVertexWords + parents.size());
  uint32_t* v = vertex_region.lea(w);
  std::memset(v, 0, 4 * sizeof(uint32_t));  // null children data, size 0, capacity 0
  // The count starts at 1 for the vertex itself. Each listing of a parent adds one reference to
  // that parent and one child entry, so a parent listed twice gains two of each.
  v[4] = 1;
  v[5] = (uint32_t)parents.size();
  for (int i = 0; i < parents.size(); i++) v[kVertexWords + i] = parents[i];
  for (int i = 0; i < parents.size(); i++) {
    vertex(parents[i])[4]++;
    pushChild(parents[i], uid);
  }
  // The table entry is written only after every parent is updated.
  uid_table[uid] = UidEntry{ref, w};
}

// Depth first along parent links, with an explicit stack: derivation chains
// can be far longer than the call stack allows.
void CResolutionGraph::DecreaseReference(uint32_t uid) {
  requireLive("DecreaseReference", uid);
  // Post-decrement: only the drop from 1 to 0 frees anything, so a count of 3 just becomes 2.
  if (vertex(uid)[4]-- != 1) return;
  vec<Frame> stack;
  stack.push(Frame{uid, 0});
  while (stack.size() > 0) {
    // f is taken again each round because a push can move the stack's storage. That is why nothing
    // touches f after a push.
    Frame& f = stack.last();
    if (f.next_parent < parentCount(f.uid)) {
      uint32_t p = parent(f.uid, f.next_parent++);
      requireLive("DecreaseReference", p);
      // A parent whose count reaches 0 goes onto the stack and is freed before the child that
      // released it.
      if (vertex(p)[4]-- == 1) stack.push(Frame{p, 0});
      continue;
    }
    uint32_t u = f.uid;
    stack.pop();
    // The children array is freed, the region words are returned and the slot is marked dead. The
    // entry's clause ref stays as it was.
    std::free(childData(u));
    vertex_region.free(kVertexWords + (int)parentCount(u));
    uid_table[u].vertex_ref = kNoVertex;
  }
}

// Appends to out the parentless vertices reached through parent links, or uid itself when it has
// no parents. visited persists across calls, so a leaf met in an earlier call is not output again.
// The start uid is never added to visited.
void CResolutionGraph::GetOriginalParentsUids(uint32_t uid, vec<uint32_t>& out, Set<uint32_t>& visited) {
  requireLive("GetOriginalParentsUids", uid);
  vec<Frame> stack;
  stack.push(Frame{uid, 0});
  while (stack.size() > 0) {
    Frame& f = stack.last();
    uint32_t n = parentCount(f.uid);
    if (n == 0) {
      out.push(f.uid);
      stack.pop();
      continue;
    }
    if (f.next_parent == n) {
      stack.pop();
      continue;
    }
    uint32_t p = parent(f.uid, f.next_parent++);
    if (visited.has(p)) continue;
    visited.insert(p);
    requireLive("GetOriginalParentsUids", p);
    stack.push(Frame{p, 0});
  }
}

// Extends uids in place with every live descendant reached through child links, each added once.
// The loop re-reads uids.size(), so appended entries are expanded too. Duplicates already in the
// input stay.
void CResolutionGraph::GetClausesCones(vec<uint32_t>& uids) {
  Set<uint32_t> seen;
  for (int i = 0; i < uids.size(); i++)
    if (!seen.has(uids[i])) seen.insert(uids[i]);
  for (int i = 0; i < uids.size(); i++) {
    uint32_t u = uids[i];
    if (!isLive(u)) continue;
    for (uint32_t j = 0; j < childCount(u); j++) {
      uint32_t c = child(u, j);
      if (isLive(c) && !seen.has(c)) {
        seen.insert(c);
        uids.push(c);
      }
    }
  }
}

// Initial uids go into set unconditionally, but only those whose parents are all in set pass to
// their children. A later child joins set once all its parents are in it; if A is in uids and
// child C also needs B, which is absent, C is left out.
void CResolutionGraph::GetAllIcUids(Set<uint32_t>& set, vec<uint32_t>& uids) {
  for (int i = 0; i < uids.size(); i++)
    if (!set.has(uids[i])) set.insert(uids[i]);
  vec<uint32_t> frontier, next;
  uids.copyTo(frontier);
  for (bool first = true; frontier.size() > 0; first = false) {
    next.clear();
    for (int i = 0; i < frontier.size(); i++) {
      uint32_t u = frontier[i];
      if (!first && set.has(u)) continue;
      if (!isLive(u)) continue;
      bool closed = true;
      for (uint32_t j = 0; j < parentCount(u) && closed; j++) closed = set.has(parent(u, j));
      if (!closed) continue;
      if (!set.has(u)) set.insert(u);
      for (uint32_t j = 0; j < childCount(u); j++) next.push(child(u, j));
    }
    // Sorting and then keeping the first of each run removes duplicates, so [5,3,5] becomes [3,5].
    // A child of several parents is then examined once per wave.
    sort(next);
    int kept = 0;
    for (int i = 0; i < next.size(); i++)
      if (kept == 0 || next[kept - 1] != next[i]) next[kept++] = next[i];
    next.shrink(next.size() - kept);
    next.moveTo(frontier);
  }
}

// Compacts the live vertices in the order they lie in the region, so the
// result stays right whatever order their uids have.
void CResolutionGraph::Shrink() {
  vec<uint32_t> live;
  for (int u = 0; u < uid_table.size(); u++)
    if (uid_table[u].vertex_ref != kNoVertex) live.push((uint32_t)u);
  struct ByRegion {
    const vec<UidEntry>& table;
    bool operator()(uint32_t a, uint32_t b) const { return table[a].vertex_ref < table[b].vertex_ref; }
  };
  // In region order, each vertex's target offset never exceeds its own, so memmove never
  // overwrites a vertex that has not moved yet.
  sort(live, ByRegion{uid_table});
  compaction_position = 0;
  for (int i = 0; i < live.size(); i++) {
    uint32_t u = live[i];
    uint32_t n = kVertexWords + parentCount(u);
    uint32_t from = uid_table[u].vertex_ref;
    if (from != compaction_position) {
      std::memmove(vertex_region.lea(compaction_position), vertex_region.lea(from), n * sizeof(uint32_t));
      uid_table[u].vertex_ref = compaction_position;
    }
    compaction_position += n;
  }
  // Everything past the last live vertex is dropped and the waste count reset, since no gaps
  // remain.
  vertex_region.sz = compaction_position;
  vertex_region.wasted_ = 0;
}

}  // namespace MinisatHMUC

/*
 * RingQueue holds clause references first-in first-out in subsume_queue, growing its buffer when
 * it fills. ElimLt orders elim_heap by the product of the occ_count entries of a variable's two
 * literals. ClauseDeleted lets occ_lists tell that a reference points to a clause marked 1, which
 * is how Solver::removeClause marks a removed clause. updateElimHeap keeps the heap in step: a
 * variable already in it is repositioned, and any other enters only when it is not frozen, not
 * eliminated and unassigned. setFrozen calls updateElimHeap when a variable is unfrozen while
 * simplification is on.
 */
#pragma once
// IMinisat::SimpSolver: the CDCL engine with preprocessing at decision level
// 0: backward subsumption, self-subsuming resolution, bounded variable
// elimination with model extension, and optional asymmetric branching.
#include "engines/minisat-gh/iminisat/Solver.hh"

namespace IMinisat {

// FIFO ring of clause references; a buffer of length n holds n - 1 elements.
class RingQueue {
 public:
  vec<ClauseRef> buf;
  int first = 0;
  int end = 0;

  RingQueue() { buf.growTo(1, 0u); }
  // When end has wrapped below first, the buffer length is added back; e.g. length 5, first 3, end
  // 1 gives 3 elements, at indices 3, 4 and 0.
  int size() const { return end >= first ? end - first : end - first + buf.size(); }
  bool empty() const { return first == end; }
  // peek and pop do not check for emptiness, so callers test empty() first.
  ClauseRef peek() const { return buf[first]; }
  void pop() {
    if (++first == buf.size()) first = 0;
  }
  ClauseRef operator[](int i) const { return buf[(first + i) % buf.size()]; }
  void insert(ClauseRef elem) {
    buf[end++] = elem;
    if (end == buf.size()) end = 0;
    // end reaching first means every slot is filled. The elements are copied in queue order into a
    // buffer about 1.5 times as long (1 to 2, 2 to 3, 4 to 6), starting at index 0. So the freshly
    // built one-slot queue only grows on its first insert.
    if (first == end) {
      vec<ClauseRef> tmp;
      tmp.growTo((buf.size() * 3 + 1) >> 1, 0u);
      int i = 0;
      for (int k = first; k < buf.size(); k++) tmp[i++] = buf[k];
      for (int k = 0; k < end; k++) tmp[i++] = buf[k];
      first = 0;
      end = buf.size();
      tmp.moveTo(buf);
    }
  }
  void clear(bool dealloc = false) {
    buf.clear(dealloc);
    buf.growTo(1, 0u);
    first = end = 0;
  }
};

class SimpSolver : public Solver {
 public:
  SimpSolver();
  ~SimpSolver() override;

  struct ElimLt {
    const vec<int>& n_occ;
    explicit ElimLt(const vec<int>& no) : n_occ(no) {}
    // Each count is widened to 64 bits before multiplying, so the product cannot overflow; e.g. 3
    // and 4 occurrences cost 12, and a cheaper variable compares less.
    uint64_t cost(Var x) const { return (uint64_t)(uint32_t)n_occ[2 * x] * (uint64_t)(uint32_t)n_occ[2 * x + 1]; }
    bool operator()(Var x, Var y) const { return cost(x) < cost(y); }
  };
  struct ClauseDeleted {
    const ClauseAllocator& ca;
    explicit ClauseDeleted(const ClauseAllocator& c) : ca(c) {}
    bool operator()(const ClauseRef& cr) const { return ca[cr].mark() == 1; }
  };

  int grow;
  int clause_lim;
  int subsumption_lim;
  double simp_garbage_frac;
  bool use_asymm;
  bool use_rcheck;
  bool use_elim;
  bool extend_on_sat = true;
  bool simp_enabled = true;
  Var simp_var_bound = 0;
  vec<uint32_t> elim_stack;
  vec<char> touched;
  OccLists<Var, vec<ClauseRef>, ClauseDeleted, MkIndexVar> occ_lists;
  vec<int> occ_count;
  Heap<ElimLt> elim_heap;
  RingQueue subsume_queue;
  vec<char> frozen;
  vec<char> eliminated;
  int trail_scanned = 0;
  int touched_count = 0;
  ClauseRef unit_probe;

  Var newVar(lbool upol = l_Undef, bool dvar = true);
  bool addClause_(vec<Lit>& ps);
  bool implied(const vec<Lit>& c);
  void removeClause(ClauseRef cr);
  void updateElimHeap(Var v) {
    if (elim_heap.contains(v))
      elim_heap.update(v);
    else if (!frozen[v] && !isEliminated(v) && value(v) == l_Undef)
      elim_heap.insert(v);
  }
  bool strengthenClause(ClauseRef cr, Lit l);
  void gatherTouchedClauses();
  bool backwardSubsumptionCheck(bool verbose = false);
  bool asymm(Var v, ClauseRef cr);
  bool asymmVar(Var v);
  void relocAll(ClauseAllocator& to);
  void garbageCollect() override;

  bool merge(const Clause& ps, const Clause& qs, Var v, vec<Lit>& out_clause);
  bool merge(const Clause& ps, const Clause& qs, Var v, int& size);
  bool eliminateVar(Var v);
  void extendModel();
  bool eliminate(bool turn_off_elim = false);
  lbool solve_(bool do_simp = true, bool turn_off_simp = false);
  void releaseVar(Lit l);
  bool substitute(Var v, Lit x);

  bool isEliminated(Var v) const { return eliminated[v]; }
  void setFrozen(Var v, bool b) {
    frozen[v] = (char)b;
    if (simp_enabled && !b) updateElimHeap(v);
  }
};

}  // namespace IMinisat

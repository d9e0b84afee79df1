#pragma once
// Iteratively extended sorting network: Batcher's odd-even merge sort written
// as a tree of sorters and mergers, each encoded only up to the output index
// its parent needs. Output i of a sorter or merger is implied true when at
// least i+1 of its inputs are true (only that direction is encoded). Higher
// outputs, and the sub-sorters feeding them, are added on demand. Inputs that
// are constantly false (padding to a power of two, or sorter outputs that can
// never be true) are tracked so that outputs known to be false cost nothing.
// Nodes and inputs are allocated with new and never freed.
#include <algorithm>
#include <deque>
#include <vector>

#include "clset/basic_types.hh"

struct HSortNode;

// An input of a sorter or merger.
class Input {
 public:
  Input() = default;
  Input(long long l, bool zero) : lit(l), is_zero(zero) {}
  virtual ~Input() = default;
  virtual bool is_hsn() const { return false; }

  long long lit = 0;     // the literal; 0 while an HSNInput is not fetched
  bool is_zero = false;  // constantly false
};

// An input that stands for output `out_index` of another sorter; its literal
// is fetched (and the sorter grown) only when a comparator needs it.
class HSNInput : public Input {
 public:
  HSNInput(unsigned idx, HSortNode* n, bool zero) : Input(0, zero), out_index(idx), node(n) {}
  bool is_hsn() const override { return true; }

  unsigned out_index = 0;
  HSortNode* node = nullptr;
};

struct HMergeNode {
  std::vector<long long> outputs;  // built outputs, index 0 first
  std::vector<Input*> in_a;        // first sorted sequence
  std::vector<Input*> in_b;        // second sorted sequence, same length
  unsigned bound = 0;              // highest output index encoded so far
  HMergeNode* even_merger = nullptr;
  HMergeNode* odd_merger = nullptr;
};

struct HSortNode {
  std::vector<Input*> inputs;  // a power of two of them, at least 2
  HMergeNode* merger = nullptr;  // its outputs are the sorter's outputs
  HSortNode* even_sorter = nullptr;
  HSortNode* odd_sorter = nullptr;
};

// The constant-false literal shared by all sorters of the process (0 while
// not made). It is made, with the unit clause of its negation, by the first
// sorter that needs padding.
long long get_zeroLit();
void set_zeroLit(long long z);

namespace sorteriter_detail {
inline Input*& padding_input() {
  static Input* pad = nullptr;
  return pad;
}
// Storage of the padding inputs: one per constant-false literal ever made,
// alive until the process ends (addresses stay valid as it grows).
inline std::deque<Input>& all_padding() {
  static std::deque<Input> pads;
  return pads;
}
inline size_t count_zero(const std::vector<Input*>& v) {
  size_t z = 0;
  for (Input* in : v)
    if (in->is_zero) ++z;
  return z;
}
inline long long out_at(HMergeNode* n, size_t i) {
  // An index a parent asks for always exists; the guard only keeps a wrong
  // caller from reading outside the vector.
  return i < n->outputs.size() ? n->outputs[i] : get_zeroLit();
}
}  // namespace sorteriter_detail

template <class IDM, class CS>
HSortNode* HSortIter(IDM& ids, CS& cls, std::vector<Input*>& inputs, unsigned k);
template <class IDM, class CS>
void HSortIterIncr(IDM& ids, CS& cls, HSortNode* s, unsigned k);

// Literal of an input; an unfetched sorter output is built first.
template <class IDM, class CS>
long long getInputLit(IDM& ids, CS& cls, Input* in) {
  if (in->is_hsn() && in->lit == 0) {
    HSNInput* h = static_cast<HSNInput*>(in);
    HSortIterIncr(ids, cls, h->node, h->out_index);
    h->lit = sorteriter_detail::out_at(h->node->merger, h->out_index);
  }
  return in->lit;
}

inline bool HMergeIter_NeedsIncr(HMergeNode* m, unsigned k) {
  const unsigned n = 2 * static_cast<unsigned>(m->in_a.size());
  return m->bound < std::min(k, n - 1);
}

inline bool HSortIter_NeedsIncr(HSortNode* s, unsigned k) { return HMergeIter_NeedsIncr(s->merger, k); }

// One comparator (sequences of length 1), encoded up to output f.
template <class IDM, class CS>
HMergeNode* HMergeIter(IDM& ids, CS& cls, Input* x, Input* y, unsigned f) {
  HMergeNode* node = new HMergeNode();
  node->in_a.push_back(x);
  node->in_b.push_back(y);
  if (x->is_zero && y->is_zero) {
    node->bound = 1;
    node->outputs = {get_zeroLit(), get_zeroLit()};
  } else if (!x->is_zero && !y->is_zero) {
    node->bound = f != 0 ? 1 : 0;
    long long c = getInputLit(ids, cls, x);
    long long d = getInputLit(ids, cls, y);
    long long o0 = ids.new_id();
    node->outputs.push_back(o0);
    cls.create_binary_clause(-c, o0);
    cls.create_binary_clause(-d, o0);
    if (f != 0) {
      long long o1 = ids.new_id();
      node->outputs.push_back(o1);
      cls.create_ternary_clause(-c, -d, o1);
    }
  } else {
    node->bound = 1;
    long long other = getInputLit(ids, cls, x->is_zero ? y : x);
    node->outputs = {other, get_zeroLit()};
  }
  return node;
}

namespace sorteriter_detail {
// Output j-1 of a merger of 2m inputs of which t can be true, by the
// odd-even merge rule; `e` and `o` are the complete sub-mergers.
template <class IDM>
long long merge_output(IDM& ids, HMergeNode* e, HMergeNode* o, size_t j, size_t t) {
  if (j - 1 >= t) return get_zeroLit();
  if (j < t || (j % 2) == 1) return ids.new_id();
  long long ev = out_at(e, j / 2);
  if (ev != get_zeroLit()) return ev;
  return out_at(o, (j - 2) / 2);
}
template <class CS>
void merge_clauses(CS& cls, HMergeNode* node, size_t m, unsigned bnd, size_t t, size_t first) {
  HMergeNode* e = node->even_merger;
  HMergeNode* o = node->odd_merger;
  for (size_t i = 0; i + 2 <= m; ++i) {
    const size_t j = 2 * i + 2;
    if (static_cast<size_t>(bnd) < j - 1) break;
    if (j - 1 >= first && j - 1 < t && j != t) {
      cls.create_binary_clause(-out_at(e, i + 1), node->outputs[j - 1]);
      cls.create_binary_clause(-out_at(o, i), node->outputs[j - 1]);
    }
    if (j >= first && j <= bnd && j < t) cls.create_ternary_clause(-out_at(e, i + 1), -out_at(o, i), node->outputs[j]);
  }
}
}  // namespace sorteriter_detail

// Merger of two sorted sequences of equal length, encoded up to output k.
template <class IDM, class CS>
HMergeNode* HMergeIter(IDM& ids, CS& cls, std::vector<Input*>& a, std::vector<Input*>& b, unsigned k) {
  using namespace sorteriter_detail;
  const size_t m = a.size();
  const unsigned bp = std::min<unsigned>(k, static_cast<unsigned>(2 * m - 1));
  if (m == 1) return HMergeIter(ids, cls, a[0], b[0], bp);
  const size_t z = count_zero(a) + count_zero(b);
  const size_t t = 2 * m - z;
  std::vector<Input*> ea, eb, oa, ob;
  for (size_t i = 0; i < m; ++i) {
    (i % 2 == 0 ? ea : oa).push_back(a[i]);
    (i % 2 == 0 ? eb : ob).push_back(b[i]);
  }
  HMergeNode* e = HMergeIter(ids, cls, ea, eb, bp / 2 + 1);
  HMergeNode* o = HMergeIter(ids, cls, oa, ob, bp == 2 * m - 1 ? bp / 2 + 1 : bp / 2);
  HMergeNode* node = new HMergeNode();
  node->in_a = a;
  node->in_b = b;
  node->bound = bp;
  node->even_merger = e;
  node->odd_merger = o;
  node->outputs.push_back(out_at(e, 0));
  if (bp != 0) {
    const size_t last = std::min<size_t>(2 * m - 1, static_cast<size_t>(bp) + 1);
    for (size_t j = 2; j <= last; ++j) node->outputs.push_back(merge_output(ids, e, o, j, t));
    if (bp == 2 * m - 1) node->outputs.push_back(z == 0 ? out_at(o, m - 1) : get_zeroLit());
    merge_clauses(cls, node, m, bp, t, 0);
  }
  return node;
}

// Two-input sorter: one comparator with one output for k = 0, else two.
template <class IDM, class CS>
HSortNode* HSortIter(IDM& ids, CS& cls, Input* x, Input* y, unsigned k) {
  HSortNode* s = new HSortNode();
  s->inputs = {x, y};
  s->merger = HMergeIter(ids, cls, x, y, k < 3 ? k : 1u);
  return s;
}

// Sorter over a power-of-two number of inputs, encoded up to output k; its
// halves start at output 1 and grow when the merger fetches higher outputs.
template <class IDM, class CS>
HSortNode* HSortIter(IDM& ids, CS& cls, std::vector<Input*>& inputs, unsigned k) {
  const size_t n = inputs.size();
  if (n == 2) return HSortIter(ids, cls, inputs[0], inputs[1], k);
  const unsigned b = std::min<unsigned>(k, static_cast<unsigned>(n - 1));
  std::vector<Input*> ev, od;
  for (size_t i = 0; i < n; ++i) (i % 2 == 0 ? ev : od).push_back(inputs[i]);
  const size_t ze = sorteriter_detail::count_zero(ev);
  const size_t zo = sorteriter_detail::count_zero(od);
  HSortNode* es = HSortIter(ids, cls, ev, 1);
  HSortNode* os = HSortIter(ids, cls, od, 1);
  const size_t h = n / 2;
  std::vector<Input*> A, B;
  for (size_t i = 0; i < h; ++i) {
    A.push_back(new HSNInput(static_cast<unsigned>(i), es, i >= h - ze));
    B.push_back(new HSNInput(static_cast<unsigned>(i), os, i >= h - zo));
  }
  HSortNode* s = new HSortNode();
  s->inputs = inputs;
  s->merger = HMergeIter(ids, cls, A, B, b);
  s->even_sorter = es;
  s->odd_sorter = os;
  return s;
}

// Sorter over literals (at least two), padded with the constant-false literal
// to a power of two, encoded up to output k.
template <class IDM, class CS, class LV>
HSortNode* HSortIter(IDM& ids, CS& cls, LV& lits, unsigned k) {
  size_t p = 2;
  while (p < lits.size()) p *= 2;
  std::vector<Input*> inputs;
  for (auto l : lits) inputs.push_back(new Input(static_cast<long long>(l), false));
  if (lits.size() < p) {
    if (get_zeroLit() == 0) {
      long long z = ids.new_id();
      set_zeroLit(z);
      cls.create_unit_clause(-z);
    }
    Input*& pad = sorteriter_detail::padding_input();
    if (pad == nullptr || pad->lit != get_zeroLit()) {
      pad = &sorteriter_detail::all_padding().emplace_back(get_zeroLit(), true);
    }
    while (inputs.size() < p) inputs.push_back(pad);
  }
  return HSortIter(ids, cls, inputs, k);
}

// Extends a merger up to output k.
template <class IDM, class CS>
void HMergeIterIncr(IDM& ids, CS& cls, HMergeNode* node, unsigned k) {
  using namespace sorteriter_detail;
  const size_t m = node->in_a.size();
  k = std::min<unsigned>(k, static_cast<unsigned>(2 * m - 1));
  if (!HMergeIter_NeedsIncr(node, k)) return;
  if (m == 1) {
    if (k != 0 && node->bound < k) {
      Input* x = node->in_a[0];
      Input* y = node->in_b[0];
      if (x->is_zero && y->is_zero) {
        node->outputs = {get_zeroLit(), get_zeroLit()};
        node->bound = 1;
      } else if (!x->is_zero && !y->is_zero) {
        long long c = getInputLit(ids, cls, x);
        long long d = getInputLit(ids, cls, y);
        long long o1 = ids.new_id();
        node->outputs.push_back(o1);
        cls.create_ternary_clause(-c, -d, o1);
        node->bound += 1;
      } else {
        long long other = getInputLit(ids, cls, x->is_zero ? y : x);
        node->outputs = {other, get_zeroLit()};
        node->bound = 1;
      }
    }
    return;
  }
  const unsigned ek = k / 2 + 1;
  const unsigned ok = k / 2 + (k == 2 * m - 1 ? 1u : 0u);
  if (node->even_merger == nullptr || node->odd_merger == nullptr) {
    // Never left by HMergeIter; rebuilt from the inputs for safety.
    std::vector<Input*> ea, eb, oa, ob;
    for (size_t i = 0; i < m; ++i) {
      (i % 2 == 0 ? ea : oa).push_back(node->in_a[i]);
      (i % 2 == 0 ? eb : ob).push_back(node->in_b[i]);
    }
    if (node->even_merger == nullptr) node->even_merger = HMergeIter(ids, cls, ea, eb, k / 2 + 1);
    if (node->odd_merger == nullptr) node->odd_merger = HMergeIter(ids, cls, oa, ob, k / 2 + 1);
  }
  if (HMergeIter_NeedsIncr(node->even_merger, ek)) HMergeIterIncr(ids, cls, node->even_merger, ek);
  if (HMergeIter_NeedsIncr(node->odd_merger, ok)) HMergeIterIncr(ids, cls, node->odd_merger, ok);
  const size_t z = count_zero(node->in_a) + count_zero(node->in_b);
  const size_t t = 2 * m - z;
  const size_t s = node->outputs.size();
  const size_t last = std::min<size_t>(2 * m - 1, static_cast<size_t>(k) + 1);
  for (size_t j = s + 1; j <= last; ++j)
    node->outputs.push_back(merge_output(ids, node->even_merger, node->odd_merger, j, t));
  if (k == 2 * m - 1 && node->outputs.size() == 2 * m - 1)
    node->outputs.push_back(k < t ? out_at(node->odd_merger, m - 1) : get_zeroLit());
  node->bound = k;
  merge_clauses(cls, node, m, k, t, s);
}

// Extends a sorter up to output k (k at or above the number of inputs counts
// as the number of inputs minus one).
template <class IDM, class CS>
void HSortIterIncr(IDM& ids, CS& cls, HSortNode* s, unsigned k) {
  const size_t n = s->inputs.size();
  const unsigned c = n < k ? static_cast<unsigned>(n - 1) : k;
  if (HSortIter_NeedsIncr(s, c)) HMergeIterIncr(ids, cls, s->merger, c);
}

// Frees a sorter with everything below it (sub-sorters, mergers, inputs);
// the shared padding input stays. Nothing may use the tree afterwards.
void free_hsort_tree(HSortNode* root);

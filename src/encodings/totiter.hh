#pragma once
// Iteratively extended totalizer. A tree of counting nodes over a list of
// literals; output i of a node is implied true when at least i+1 of the inputs
// below it are true (only that direction is encoded). A tree is encoded up to
// some bound k and can later be grown to a larger bound without rebuilding what
// exists. Nodes are allocated with new and never freed by these functions.
#include <algorithm>
#include <deque>
#include <vector>

#include "clset/basic_types.hh"

struct TotTree {
  std::vector<long long> vars;  // outputs; a leaf holds its input literal
  unsigned nof_input = 0;       // number of input literals below the node
  TotTree* left = nullptr;
  TotTree* right = nullptr;
};

// Writes the clauses of a node with `a` outputs `ov` over the outputs `av` of
// its left child and `bv` of its right child: a child output i implies output
// i from index `from` on, and left output j-1 with right output i implies
// output i+j for every pair that stays below `a`.
template <class CS>
void totiter_node_clauses(CS& cls, std::vector<long long>& ov, unsigned a, size_t from, std::vector<long long>& av,
                          std::vector<long long>& bv) {
  const size_t na = std::min<size_t>(a, av.size());
  const size_t nb = std::min<size_t>(a, bv.size());
  for (size_t i = from; i < nb; ++i) cls.create_binary_clause(-bv[i], ov[i]);
  for (size_t i = from; i < na; ++i) cls.create_binary_clause(-av[i], ov[i]);
  for (size_t j = 1; j <= na; ++j) {
    const size_t lim = std::min<size_t>(a - j, bv.size());
    for (size_t i = 0; i < lim; ++i) {
      std::vector<long long> cl{-av[j - 1], -bv[i], ov[i + j]};
      cls.create_clause(cl);
    }
  }
}

// Writes the clauses tying the first `a` outputs `ov` of a node to the outputs
// `av` of its left child and `bv` of its right child. `ov` holds at least `a`
// variables.
template <class IDM, class CS>
void totiter_UANew(IDM& ids, CS& cls, std::vector<long long>& ov, unsigned a, std::vector<long long>& av,
                   std::vector<long long>& bv) {
  (void)ids;
  totiter_node_clauses(cls, ov, a, 0, av, bv);
}

// Grows a node's outputs `ov` to `a` variables and writes the clauses of the
// larger node. The three-literal clauses of outputs that already existed are
// written again.
template <class IDM, class CS>
void totiter_UAIncr(IDM& ids, CS& cls, std::vector<long long>& ov, std::vector<long long>& av,
                    std::vector<long long>& bv, unsigned a) {
  const size_t s = ov.size();
  for (size_t i = s; i < a; ++i) ov.push_back(ids.new_id());
  totiter_node_clauses(cls, ov, a, s, av, bv);
}

// Builds a tree over `lits` (at least one) encoded up to `k`; returns the root.
// Nodes are paired from the front of a queue, so the tree is built level by
// level and an odd node waits for the first node of the next level.
template <class IDM, class CS, class LV>
TotTree* totiter_TONew(IDM& ids, CS& cls, LV& lits, unsigned k) {
  std::deque<TotTree*> queue;
  for (auto lit : lits) {
    TotTree* leaf = new TotTree();
    leaf->vars.push_back(static_cast<long long>(lit));
    leaf->nof_input = 1;
    queue.push_back(leaf);
  }
  while (queue.size() > 1) {
    TotTree* l = queue.front();
    queue.pop_front();
    TotTree* r = queue.front();
    queue.pop_front();
    TotTree* node = new TotTree();
    node->left = l;
    node->right = r;
    node->nof_input = l->nof_input + r->nof_input;
    const unsigned c = std::min<unsigned>(node->nof_input, k + 1);
    for (unsigned i = 0; i < c; ++i) node->vars.push_back(ids.new_id());
    totiter_UANew(ids, cls, node->vars, c, l->vars, r->vars);
    queue.push_back(node);
  }
  return queue.empty() ? nullptr : queue.front();
}

// Extends the tree under `t` so that every node that needs it is encoded up
// to `k` (post-order; nodes that are large enough are not visited further).
template <class IDM, class CS>
void totiter_TOIncr(IDM& ids, CS& cls, TotTree* t, unsigned k) {
  if (t == nullptr) return;
  const unsigned b = std::min<unsigned>(t->nof_input, k + 1);
  if (t->vars.size() >= b) return;
  for (TotTree* child : {t->left, t->right}) {
    if (child == nullptr) continue;
    const unsigned cb = std::min<unsigned>(child->nof_input, k + 1);
    if (child->vars.size() < cb) {
      totiter_TOIncr(ids, cls, child->left, k);
      totiter_TOIncr(ids, cls, child->right, k);
      totiter_UAIncr(ids, cls, child->vars, child->left->vars, child->right->vars, cb);
    }
  }
  totiter_UAIncr(ids, cls, t->vars, t->left->vars, t->right->vars, b);
}

// Frees a tree built by totiter_TONew, leaves included.
inline void free_tottree(TotTree* t) {
  std::vector<TotTree*> stack{t};
  while (!stack.empty()) {
    TotTree* n = stack.back();
    stack.pop_back();
    if (n == nullptr) continue;
    stack.push_back(n->left);
    stack.push_back(n->right);
    delete n;
  }
}

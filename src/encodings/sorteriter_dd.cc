// Iteratively extended sorting networks: trees of sorters and mergers encoded
// up to the output index their parent needs.
#include "encodings/sorteriter_dd.hh"

#include <unordered_set>

namespace {
long long zeroLit = 0;
}

long long get_zeroLit() { return zeroLit; }
void set_zeroLit(long long z) { zeroLit = z; }

void free_hsort_tree(HSortNode* root) {
  if (root == nullptr) return;
  // Each sorter, merger and input is collected once in these sets before anything is deleted,
  // because a sub-sorter is reachable both as a child and through an HSNInput, so a plain
  // recursive delete would free it twice.
  std::unordered_set<HSortNode*> sorters;
  std::unordered_set<HMergeNode*> mergers;
  std::unordered_set<Input*> inputs;
  std::vector<HSortNode*> sstack{root};
  std::vector<HMergeNode*> mstack;
  auto note_input = [&](Input* in) {
    if (in == nullptr || inputs.count(in) != 0) return;
    // The padding input lives in the deque storage rather than being allocated with new, so it is
    // never collected for deletion.
    if (in->is_zero && !in->is_hsn()) return;  // the shared padding input
    inputs.insert(in);
    if (in->is_hsn()) sstack.push_back(static_cast<HSNInput*>(in)->node);
  };
  while (!sstack.empty() || !mstack.empty()) {
    if (!sstack.empty()) {
      HSortNode* s = sstack.back();
      sstack.pop_back();
      if (s == nullptr || !sorters.insert(s).second) continue;
      for (Input* in : s->inputs) note_input(in);
      mstack.push_back(s->merger);
      sstack.push_back(s->even_sorter);
      sstack.push_back(s->odd_sorter);
    } else {
      HMergeNode* m = mstack.back();
      mstack.pop_back();
      if (m == nullptr || !mergers.insert(m).second) continue;
      for (Input* in : m->in_a) note_input(in);
      for (Input* in : m->in_b) note_input(in);
      mstack.push_back(m->even_merger);
      mstack.push_back(m->odd_merger);
    }
  }
  // Deletion waits until the whole walk is done, so no node is read after being freed.
  for (Input* in : inputs) delete in;
  for (HMergeNode* m : mergers) delete m;
  for (HSortNode* s : sorters) delete s;
}

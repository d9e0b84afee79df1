// The formula store: hash-consed And/Xor/ITE/FA nodes over literals, with a
// stack of marks to keep or withdraw what was built since.
#include "pbtranslator/fenv.hh"

#include <utility>

namespace pbtrans {

namespace FEnv {

vec<NodeData> nodes;
Map<NodeData, int> uniqueness_table;
vec<int> stack;

// An equal stored node is reused, so equal structure shares one index. The handle is index*16 + 4
// (composite bit), plus 8 when negated: index 3 gives 52, or 60 negated.
Formula newS_helper(const NodeData& n, bool negated) {
  int i;
  if (!uniqueness_table.peek(n, i)) {
    i = nodes.size();
    nodes.push(n);
    uniqueness_table.set(n, i);
  }
  return Formula(i * 16 + 4 + (negated ? 8 : 0));
}

void push() { stack.push(nodes.size()); }

void keep() { stack.pop(); }

// Pops nodes from the end, dropping each from the table, until the count is back at the newest
// mark; the mark stays for keep to pop.
void withdraw() {
  int mark = stack.last();
  while (nodes.size() > mark) {
    uniqueness_table.remove(nodes.last());
    nodes.pop();
  }
}

int topSize() { return stack.size() == 0 ? nodes.size() : nodes.size() - stack.last(); }

}  // namespace FEnv

Formula operator&(Formula a, Formula b) {
  if (a == _0_ || b == _0_) return _0_;
  if (a == _1_) return b;
  if (b == _1_) return a;
  if (a == b) return b;
  if (a == ~b) return _0_;
  // Ordering the operands makes a & b and b & a build the same node; x = 0 together with clear low
  // bits in y marks it as an And.
  if (lessUnsigned(b, a)) std::swap(a, b);
  return FEnv::newS_helper(FEnv::NodeData{0, a.raw(), b.raw()}, false);
}

Formula make_ite(Formula c, Formula t, Formula f) {
  if (c == _0_) return f;
  if (c == _1_) return t;
  if (t == f) return t;
  if (t == ~f) {
    // c XOR f.
    if (f == _0_) return c;
    if (f == _1_) return ~c;
    if (f == c) return _0_;
    if (t == c) return _1_;
    Formula p = c, q = f;
    if (lessUnsigned(q, p)) std::swap(p, q);
    // The +1 on y is the tag that isEqu reads, and both children are stored unnegated. The node
    // means p' == q', that is NOT (p' XOR q'), so c XOR f is the node negated when p and q had
    // equal signs and the node itself otherwise.
    FEnv::NodeData n{0, (p.raw() & ~8) + 1, q.raw() & ~8};
    return FEnv::newS_helper(n, sign(p) == sign(q));
  }
  if (t == _0_ || t == ~c) return ~c & f;
  if (t == _1_ || t == c) return ~(~c & ~f);
  if (f == _0_ || f == c) return c & t;
  if (f == _1_ || f == ~c) return ~(c & ~t);
  if (lessUnsigned(t, f)) {
    std::swap(t, f);
    c = ~c;
  }
  bool s = sign(f);
  // x = c + 1 tags an ITE. Since ite(c,t,f) = NOT ite(c, NOT t, NOT f), a negated f is stored
  // unnegated, with t flipped and the handle negated.
  FEnv::NodeData n{c.raw() + 1, s ? (~t).raw() : t.raw(), f.raw() & ~8};
  return FEnv::newS_helper(n, s);
}

namespace {

bool evalNode(Formula f, FEnv::AtomMap<char>& atoms, FEnv::CompMap<char>& cache) {
  if (index(f) == -1) return f == _1_;
  if (!comp(f)) return (atoms.at(f) != 0) != sign(f);
  int i = index(f);
  char cached = cache[i];
  // 255 means not yet evaluated; the cache holds the node's unnegated value, and the handle's sign
  // is applied on return.
  if (cached == (char)255) {
    const FEnv::NodeData n = FEnv::nodes[i];
    bool v;
    if (FEnv::isAnd(n)) {
      v = evalNode(Formula(n.y), atoms, cache);
      bool w = evalNode(Formula(n.z), atoms, cache);
      v = v && w;
    } else if (FEnv::isEqu(n)) {
      v = evalNode(FEnv::child(n.y), atoms, cache) == evalNode(Formula(n.z), atoms, cache);
    } else if (FEnv::isIte(n)) {
      v = evalNode(FEnv::child(n.x), atoms, cache) ? evalNode(FEnv::child(n.y), atoms, cache)
                                                   : evalNode(FEnv::child(n.z), atoms, cache);
    } else {
      int sum = (int)evalNode(FEnv::child(n.x), atoms, cache) + (int)evalNode(FEnv::child(n.y), atoms, cache) +
                (int)evalNode(FEnv::child(n.z), atoms, cache);
      v = FEnv::isFAc(n) ? sum >= 2 : (sum & 1) != 0;
    }
    cache[i] = (char)v;
    return v != sign(f);
  }
  return (cached != 0) != sign(f);
}

}  // namespace

bool eval(Formula f, FEnv::AtomMap<char>& atoms) {
  FEnv::CompMap<char> cache((char)255);
  return evalNode(f, atoms, cache);
}

}  // namespace pbtrans

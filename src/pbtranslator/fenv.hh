#pragma once
// The process-wide formula graph: every composite formula is a hash-consed
// node with up to three children, named by a 32-bit handle.
#include "pbtranslator/ms_global.hh"

namespace pbtrans {

// A handle: bits 4 and up hold the index (an atom's variable, a node's index,
// -1 for the constants, -2 for the special markers), bit 3 the negation, bit 2
// the composite mark; bits 0 and 1 are always clear.
class Formula {
  int x;

 public:
  constexpr Formula() : x(-32) {}
  constexpr explicit Formula(int raw) : x(raw) {}

  int raw() const { return x; }
  Formula operator~() const { return Formula(x ^ 8); }
  bool operator==(Formula f) const { return x == f.x; }
  bool operator!=(Formula f) const { return x != f.x; }
};

constexpr Formula _1_ = Formula(-16);
constexpr Formula _0_ = Formula(-8);
constexpr Formula _undef_ = Formula(-32);
constexpr Formula _error_ = Formula(-24);

inline int index(Formula f) { return f.raw() >> 4; }
inline bool sign(Formula f) { return (f.raw() & 8) != 0; }
inline bool comp(Formula f) { return (f.raw() & 4) != 0; }
// The atom of the variable of p, negated when p is negative.
inline Formula mkAtom(Lit p) { return Formula(p * 8); }
// Handle order used to place operands: the handles compared as unsigned.
inline bool lessUnsigned(Formula a, Formula b) { return (unsigned)a.raw() < (unsigned)b.raw(); }

namespace FEnv {

// One node; the kind is told by the low two bits of x and y.
struct NodeData {
  int x = 0;
  int y = 0;
  int z = 0;
  bool operator==(const NodeData& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Conjunction y AND z.
inline bool isAnd(const NodeData& n) { return (n.x & 3) == 0 && (n.y & 3) == 0; }
// Equivalence of (y - 1) and z.
inline bool isEqu(const NodeData& n) { return (n.x & 3) == 0 && (n.y & 3) != 0; }
// If (x - 1) then y else z.
inline bool isIte(const NodeData& n) { return (n.x & 3) == 1; }
// Full-adder carry (majority) and sum (parity) of the three children.
inline bool isFAc(const NodeData& n) { return (n.x & 3) >= 2 && (n.y & 1) != 0; }
inline bool isFAs(const NodeData& n) { return (n.x & 3) >= 2 && (n.y & 1) == 0; }
// A child with the tag bits stripped.
inline Formula child(int field) { return Formula(field & ~3); }

}  // namespace FEnv

template <>
struct Hash_params<FEnv::NodeData> {
  static uint32_t hash(const FEnv::NodeData& n) {
    uint32_t y = (uint32_t)n.y;
    return (uint32_t)n.z ^ (uint32_t)n.x ^ ((y << 16) | (y >> 16));
  }
  static bool equal(const FEnv::NodeData& a, const FEnv::NodeData& b) { return a == b; }
};

namespace FEnv {

extern vec<NodeData> nodes;
extern Map<NodeData, int> uniqueness_table;
// Marks: the node count at the start of each conversion under way.
extern vec<int> stack;

// The handle of the node equal to n (made when missing), negated on request.
Formula newS_helper(const NodeData& n, bool negated);

// Marks: push records the node count; keep drops the newest mark and keeps
// the nodes; withdraw removes every node made since the newest mark (which
// stays on the stack).
void push();
void keep();
void withdraw();
// Nodes made since the newest mark (all nodes without a mark).
int topSize();

// Values per atom, indexed by (handle >> 4) + 2, with a default beyond.
template <class T>
class AtomMap {
 public:
  vec<T> vals;
  T def;

  explicit AtomMap(T default_value) : def(default_value) {}
  T at(Formula f) const {
    int i = index(f) + 2;
    return i < vals.size() ? vals[i] : def;
  }
  void set(Formula f, T v) {
    int i = index(f) + 2;
    vals.growTo(i + 1, def);
    vals[i] = v;
  }
};

// Values per integer key around a base (normally the node count when the map
// is made): keys at or above the base in one array (key - base), keys below
// it in another (base - key - 1). Both grow on demand with the default.
template <class T>
class CompMap {
 public:
  int base;
  T def;
  vec<T> above;
  vec<T> below;

  explicit CompMap(T default_value) : base(nodes.size()), def(default_value) {}
  CompMap(int b, T default_value) : base(b), def(default_value) {}

  T& operator[](int key) {
    vec<T>& side = key >= base ? above : below;
    int i = key >= base ? key - base : base - key - 1;
    if (i >= side.size()) side.growTo(i + 1, def);
    return side[i];
  }
};

}  // namespace FEnv

// Conjunction, folded on constants and on equal or complementary operands.
Formula operator&(Formula a, Formula b);
inline Formula operator|(Formula a, Formula b) { return ~(~a & ~b); }

// If c then t else f, folded into smaller shapes where possible.
Formula make_ite(Formula c, Formula t, Formula f);

// The value of f under the atom values (char 0 or 1); each node reached is
// evaluated once.
bool eval(Formula f, FEnv::AtomMap<char>& atoms);

}  // namespace pbtrans

// The Clausifier: turns formula nodes into clauses of the translator's SAT
// core, one variable per node and the clauses of each polarity reached.
#include "pbtranslator/hardware_clausify.hh"

#include <initializer_list>

#include "clset/tool_abort.hh"

namespace pbtrans {

// Per-node tables start at their defaults: usage 0, no basic variable (-1), no literal for either
// polarity (lit_Undef) and no marks; node_base records the node count at construction.
Clausifier::Clausifier(Solver& s)
    : solver(s), usage_count(0), basic_var(-1), polarity_lit(lit_Undef), node_marks(0), node_base(FEnv::nodes.size()) {}

void Clausifier::clause(Lit a, Lit b) { addClause({a, b}); }
void Clausifier::clause(Lit a, Lit b, Lit c) { addClause({a, b, c}); }
void Clausifier::clause(Lit a, Lit b, Lit c, Lit d) { addClause({a, b, c, d}); }

// One reused buffer holds each short clause before it goes to the solver.
void Clausifier::addClause(std::initializer_list<Lit> lits) {
  scratch_clause.clear();
  for (Lit p : lits) scratch_clause.push(p);
  solver.addClause(scratch_clause);
}

// Atoms must name a variable of the solver; constants and the special
// markers (_undef_, _error_) name none.
Lit Clausifier::atomLit(Formula f) {
  // Index -1 (constants) and -2 (markers) fail here, as does a variable the solver has not
  // created.
  if (index(f) < 0 || index(f) >= solver.nVars())
    tool_abort("internal error: the clausifier was given a formula that names no solver variable");
  return mkLit(index(f), sign(f));
}

void Clausifier::usage(Formula f) {
  if (!comp(f)) return;
  int i = index(f);
  // Only the first visit recurses, so shared subgraphs are walked once; the final count is the
  // number of references from parents and roots.
  if (++usage_count[i] != 1) return;
  const FEnv::NodeData n = FEnv::nodes[i];
  if (FEnv::isAnd(n) || FEnv::isEqu(n)) {
    usage(FEnv::child(n.y));
    usage(FEnv::child(n.z));
  } else {
    usage(FEnv::child(n.x));
    usage(FEnv::child(n.y));
    usage(FEnv::child(n.z));
  }
}

// Marks are kept per polarity (bit 1 positive, bit 2 negated), so that a leaf
// met in both polarities is output twice and the conjunction stays false.
char& Clausifier::markOf(Formula g) {
  if (comp(g)) return node_marks[index(g)];
  // Atoms share one table shifted by 2, so constants (-1) and markers (-2) get slots.
  int i = index(g) + 2;
  atom_marks.growTo(i + 1, 0);
  return atom_marks[i];
}

void Clausifier::collect(Formula f, vec<Formula>& out) {
  marked.clear();
  const FEnv::NodeData n = FEnv::nodes[index(f)];
  _collect(Formula(n.y), out);
  _collect(Formula(n.z), out);
  // Clearing only the marks that were set leaves the tables at zero for the next collect.
  for (int i = 0; i < marked.size(); i++) markOf(marked[i]) = 0;
}

void Clausifier::_collect(Formula g, vec<Formula>& out) {
  char bit = sign(g) ? 2 : 1;
  if (markOf(g) & bit) return;
  markOf(g) |= bit;
  marked.push(g);
  if (comp(g) && !sign(g)) {
    const FEnv::NodeData n = FEnv::nodes[index(g)];
    // Only an unnegated And used once is flattened into its parent; a shared or negated one stays
    // a leaf with its own variable.
    if (FEnv::isAnd(n) && usage_count[index(g)] == 1) {
      _collect(Formula(n.y), out);
      _collect(Formula(n.z), out);
      return;
    }
  }
  out.push(g);
}

// A fresh variable asserted to the constant's value; its positive literal.
Lit Clausifier::constantLit(Formula f) {
  // Each call makes a new variable, so constants are not cached.
  Lit x = mkLit(solver.newVar());
  solver.addUnit(f == _1_ ? x : neg(x));
  return x;
}

Lit Clausifier::polarityClausify(Formula f) {
  if (!comp(f)) return index(f) == -1 ? constantLit(f) : atomLit(f);

  // One table slot per node and sign: node 5 uses key 10 unnegated and 11 negated.
  int key = index(f) * 2 + (int)sign(f);
  Lit known = polarity_lit[key];
  // A variable the SatELite core eliminated is not reused.
  if (known != lit_Undef && !solver.eliminated(var(known))) return known;
  Lit other = polarity_lit[key ^ 1];
  // Reusing the other polarity's variable puts both one-sided encodings on the same x, so together
  // they give the full equivalence.
  Lit x = other != lit_Undef && !solver.eliminated(var(other)) ? mkLit(var(other)) : mkLit(solver.newVar());
  Lit nx = neg(x);

  // Each polarity adds only the clauses by which the returned literal implies f: for unnegated f,
  // x implies the node, and for negated f, NOT x implies its negation.
  const FEnv::NodeData n = FEnv::nodes[index(f)];
  if (FEnv::isAnd(n)) {
    vec<Formula> conj;
    collect(f, conj);
    if (!sign(f)) {
      for (int i = 0; i < conj.size(); i++) clause(nx, polarityClausify(conj[i]));
    } else {
      vec<Lit> lits;
      lits.push(x);
      // NOT x then forces some conjunct false, each conjunct taken in its negated polarity.
      for (int i = 0; i < conj.size(); i++) lits.push(polarityClausify(~conj[i]));
      solver.addClause(lits);
    }
  } else if (FEnv::isEqu(n)) {
    Formula fa = FEnv::child(n.y), fb = FEnv::child(n.z);
    Lit a = polarityClausify(fa), b = polarityClausify(fb);
    Lit na = polarityClausify(~fa), nb = polarityClausify(~fb);
    if (!sign(f)) {
      clause(nx, na, b);
      clause(nx, a, nb);
    } else {
      clause(x, na, nb);
      clause(x, a, b);
    }
  } else if (FEnv::isIte(n)) {
    Formula fc = FEnv::child(n.x), ft = FEnv::child(n.y), fe = FEnv::child(n.z);
    Lit c = polarityClausify(fc), nc = polarityClausify(~fc);
    if (!sign(f)) {
      Lit t = polarityClausify(ft), e = polarityClausify(fe);
      clause(nx, nc, t);
      clause(nx, c, e);
      // The resolvent of the two clauses above on c.
      clause(t, e, nx);
    } else {
      Lit nt = polarityClausify(~ft), ne = polarityClausify(~fe);
      clause(x, nc, nt);
      clause(x, c, ne);
      clause(nt, ne, x);
    }
  } else if (FEnv::isFAc(n)) {
    Formula fa = FEnv::child(n.x), fb = FEnv::child(n.y), fc = FEnv::child(n.z);
    if (!sign(f)) {
      Lit a = polarityClausify(fa), b = polarityClausify(fb), c = polarityClausify(fc);
      // x implies that at least two of a, b, c are true: every pair has a true member.
      clause(nx, a, b);
      clause(nx, c, a);
      clause(nx, c, b);
    } else {
      Lit na = polarityClausify(~fa), nb = polarityClausify(~fb), nc = polarityClausify(~fc);
      clause(x, na, nb);
      clause(x, nc, na);
      clause(x, nc, nb);
    }
  } else {
    Formula fa = FEnv::child(n.x), fb = FEnv::child(n.y), fc = FEnv::child(n.z);
    Lit a = polarityClausify(fa), b = polarityClausify(fb), c = polarityClausify(fc);
    Lit na = polarityClausify(~fa), nb = polarityClausify(~fb), nc = polarityClausify(~fc);
    if (!sign(f)) {
      // Each clause excludes one assignment of a, b, c with even parity.
      clause(nx, nc, na, b);
      clause(nx, nc, a, nb);
      clause(nx, c, na, nb);
      clause(nx, c, a, b);
    } else {
      clause(x, nc, na, nb);
      clause(x, nc, a, b);
      clause(x, c, na, b);
      clause(x, c, a, nb);
    }
  }

  // The literal carries f's sign, so the negated polarity returns NOT x.
  Lit result = mkLit(var(x), sign(f));
  polarity_lit[key] = result;
  return result;
}

Lit Clausifier::basicClausify(Formula f) {
  // A constant reaches atomLit, whose range check ends the run.
  if (!comp(f)) return atomLit(f);  // constants are not supported here
  int i = index(f);
  int known = basic_var[i];
  if (known != -1 && !solver.eliminated(known)) return mkLit(known, sign(f));
  // Unlike polarityClausify, one variable per node gets clauses in both directions, and the
  // handle's sign only picks the literal.
  int v = solver.newVar();
  Lit x = mkLit(v), nx = neg(x);

  const FEnv::NodeData n = FEnv::nodes[i];
  if (FEnv::isAnd(n)) {
    vec<Formula> conj;
    collect(f, conj);
    vec<Lit> lits;
    lits.push(x);
    for (int k = 0; k < conj.size(); k++) {
      Lit l = basicClausify(conj[k]);
      clause(nx, l);
      lits.push(neg(l));
    }
    solver.addClause(lits);
  } else if (FEnv::isEqu(n)) {
    Lit a = basicClausify(FEnv::child(n.y)), b = basicClausify(FEnv::child(n.z));
    clause(nx, neg(a), b);
    clause(nx, a, neg(b));
    clause(x, neg(a), neg(b));
    clause(x, a, b);
  } else if (FEnv::isIte(n)) {
    Lit c = basicClausify(FEnv::child(n.x)), t = basicClausify(FEnv::child(n.y)), e = basicClausify(FEnv::child(n.z));
    clause(nx, neg(c), t);
    clause(nx, c, e);
    clause(x, neg(c), neg(t));
    clause(x, c, neg(e));
    // These two are the resolvents on c of the two pairs of clauses above.
    clause(neg(t), neg(e), x);
    clause(t, e, nx);
  } else if (FEnv::isFAc(n)) {
    Lit a = basicClausify(FEnv::child(n.x)), b = basicClausify(FEnv::child(n.y)), c = basicClausify(FEnv::child(n.z));
    clause(nx, a, b);
    clause(nx, c, a);
    clause(nx, c, b);
    clause(x, neg(c), neg(a));
    clause(x, neg(c), neg(b));
    clause(x, neg(a), neg(b));
  } else {
    Lit a = basicClausify(FEnv::child(n.x)), b = basicClausify(FEnv::child(n.y)), c = basicClausify(FEnv::child(n.z));
    clause(nx, neg(c), neg(a), b);
    clause(nx, neg(c), a, neg(b));
    clause(nx, c, neg(a), neg(b));
    clause(nx, c, a, b);
    clause(x, neg(c), neg(a), neg(b));
    clause(x, neg(c), a, b);
    clause(x, c, neg(a), b);
    clause(x, c, a, neg(b));
  }
  basic_var[i] = v;
  return mkLit(v, sign(f));
}

void clausify(Solver& s, const vec<Formula>& fs, vec<Lit>& out) {
  Clausifier c(s);
  // Usage counts for all roots must be complete before any clausifying, since _collect flattens an
  // And only when its count is 1.
  for (int i = 0; i < fs.size(); i++) c.usage(fs[i]);
  for (int i = 0; i < fs.size(); i++) out.push(c.polarityClausify(fs[i]));
}

void clausify(Solver& s, const vec<Formula>& fs) {
  vec<Lit> out;
  clausify(s, fs, out);
  // Each root's literal becomes a unit, which asserts the formula.
  for (int i = 0; i < out.size(); i++) s.addUnit(out[i]);
}

}  // namespace pbtrans

#pragma once
// Clauses for formulas of the graph: one variable per composite node and,
// per polarity in which the node is reached, the clauses of that direction of
// its definition.
#include <initializer_list>

#include "pbtranslator/fenv.hh"
#include "pbtranslator/minisat.hh"

namespace pbtrans {

class Clausifier {
 public:
  Solver& solver;
  vec<Lit> scratch_clause;
  vec<Formula> marked;
  FEnv::CompMap<int> usage_count;
  FEnv::CompMap<int> basic_var;
  // Key: node index * 2 + negation bit.
  FEnv::CompMap<Lit> polarity_lit;
  // Mark bits of atoms (at index + 2) and of nodes, one per polarity.
  vec<char> atom_marks;
  FEnv::CompMap<char> node_marks;
  int node_base;

  explicit Clausifier(Solver& s);

  // Counts the references of every node below f.
  void usage(Formula f);
  // The leaves of the tree of unshared positive conjunctions below the
  // conjunction f, each once, depth first (a leaf met in both polarities is
  // listed in both).
  void collect(Formula f, vec<Formula>& out);
  // A literal that, when true, makes f true.
  Lit polarityClausify(Formula f);
  // A literal equivalent to f (full definitions).
  Lit basicClausify(Formula f);

  void clause(Lit a, Lit b);
  void clause(Lit a, Lit b, Lit c);
  void clause(Lit a, Lit b, Lit c, Lit d);

 private:
  void _collect(Formula g, vec<Formula>& out);
  char& markOf(Formula g);
  Lit constantLit(Formula f);
  Lit atomLit(Formula f);
  void addClause(std::initializer_list<Lit> lits);
};

// Appends one literal per formula of fs to out; nothing is asserted.
void clausify(Solver& s, const vec<Formula>& fs, vec<Lit>& out);
// Clausifies fs and asserts every literal.
void clausify(Solver& s, const vec<Formula>& fs);

}  // namespace pbtrans

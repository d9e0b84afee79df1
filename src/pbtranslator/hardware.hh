#pragma once
// Circuits over formulas of the graph: exclusive-or, the full adder's sum and
// carry, column-wise addition of weighted inputs, ripple-carry addition and
// comparison of bit vectors (least significant bit first; a position beyond
// a vector's end reads _0_), and odd-even merge sorting into unary counts.
#include "pbtranslator/fenv.hh"

namespace pbtrans {

// a XOR b, folded on constants and equal or complementary operands.
inline Formula xorF(Formula a, Formula b) { return make_ite(a, ~b, b); }
// The sum x XOR y XOR c of a full adder, and its carry (majority).
Formula FAs(Formula x, Formula y, Formula c);
Formula FAc(Formula x, Formula y, Formula c);

// Appends the bits of sum(weights[i] * inputs[i]) below 2^bits, one per
// column, then (when a column at position bits exists) one formula true when
// the sum is at least 2^bits.
void addPb(const vec<Formula>& inputs, const vec<Int>& weights, vec<Formula>& out, int bits);
// out := the bits of xs + ys, the final carry last.
void rippleAdder(const vec<Formula>& xs, const vec<Formula>& ys, vec<Formula>& out);
// Appends formulas whose conjunction holds exactly when xs <= ys.
void lte(vec<Formula>& xs, vec<Formula>& ys, vec<Formula>& out);

// Sorts fs into a unary count: output t is true when at least t + 1 inputs are.
void oddEvenSort(vec<Formula>& fs);
// Merges [begin, end) (a power-of-two length of at least 2, both halves sorted).
void oddEvenMerge(vec<Formula>& fs, int begin, int end);
// out := the unary count of the inputs, input i taken weights[i] times.
void buildSorter(const vec<Formula>& inputs, const vec<int>& weights, vec<Formula>& out);

}  // namespace pbtrans

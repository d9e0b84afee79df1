#pragma once
// Subset sums of relaxed weights: the next cost that a set of relaxed soft
// clauses can reach. Only the sums up to the answer's range are built, as a
// bit table over the range or as a sorted list of the sums reached, which
// ever is smaller, so large weights cost no more than the sums they make.
#include "clset/basic_types.hh"

// The smallest sum of a sub-multiset of `weights` (each entry used at most
// once; entries of 0 or less are left out) that is larger than c, or the sum
// of the weights plus 1 when no sum is. 0 for c < 0. Ends the run with the
// out-of-memory error only when the sums to look at do not fit in memory.
LINT next_subset_sum(const IntVector& weights, LINT c);

// The two ways of building the sums, for the tests: over a bit table of
// limit + 1 bits, and over the sorted list of distinct sums up to limit.
// Both return the smallest sum above c and at most limit, or limit + 1.
LINT next_subset_sum_bits(const IntVector& weights, LINT c, LINT limit);
LINT next_subset_sum_list(const IntVector& weights, LINT c, LINT limit);

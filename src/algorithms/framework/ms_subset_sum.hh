#pragma once
// Subset sums of relaxed weights: the next cost that a set of relaxed soft
// clauses can reach. Only the sums up to the answer's range are built, so
// large weights cost no more memory than the range they span.
#include "clset/basic_types.hh"

// Largest number of sums the step builds; a larger range ends the run.
constexpr ULINT kMaxSubsetSumRange = ULINT{1} << 28;

// The smallest sum of a sub-multiset of `weights` (each entry used at most
// once; entries of 0 or less are left out) that is larger than c, or the sum
// of the weights plus 1 when no sum is. 0 for c < 0. Ends the run through
// tool_abort when the sums to look at exceed kMaxSubsetSumRange.
LINT next_subset_sum(const IntVector& weights, LINT c);

#pragma once
// Checked weight arithmetic: a sum that leaves the signed 64-bit range ends
// the run through tool_abort instead of wrapping.
#include "clset/basic_types.hh"

LINT add_weights(LINT a, LINT b);
LINT sum_weights(const IntVector& weights);

// Checked weight sums: a sum outside the signed 64-bit range ends the run.
#include "clset/weights.hh"

#include "clset/tool_abort.hh"

LINT add_weights(LINT a, LINT b) {
  LINT r = 0;
  if (__builtin_add_overflow(a, b, &r)) tool_abort("Sum of clause weights exceeds the 64-bit integer range");
  return r;
}

LINT sum_weights(const IntVector& weights) {
  LINT sum = 0;
  for (LINT w : weights) sum = add_weights(sum, w);
  return sum;
}

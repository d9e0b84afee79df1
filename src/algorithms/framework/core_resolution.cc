// Core resolution: the weight a resolved core charges (the rest of the step
// is templated in the header).
#include "algorithms/framework/core_resolution.hh"

#include <algorithm>

LINT core_resolution::core_weight(const MSAlgoCG& a) {
  LINT m = kMaxLINT;
  for (ULINT idx : a.core) m = std::min(m, a.wghts[idx]);
  return m;
}

// Covers: the common weight of a cover's list.
#include "algorithms/framework/ms_covers.hh"

LINT common_weight(const IntVector& ws) {
  if (ws.empty()) return -1;
  for (LINT w : ws) {
    if (w != ws[0]) return -1;
  }
  return ws[0];
}

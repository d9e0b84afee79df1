// Subset-sum steps of the bound searches: the next cost that a sum of soft
// weights can reach.
#include "algorithms/framework/ms_subset_sum.hh"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "algorithms/framework/ms_base.hh"
#include "clset/tool_abort.hh"

using cgutil::sat_add;

LINT next_subset_sum(const IntVector& weights, LINT c) {
  if (c < 0) return 0;
  LINT total = 0, maxw = 0, minw = kMaxLINT;
  ULINT count = 0;
  for (LINT w : weights) {
    if (w <= 0) continue;
    total = sat_add(total, w);
    maxw = std::max(maxw, w);
    minw = std::min(minw, w);
    ++count;
  }
  const LINT none = sat_add(total, 1);
  if (count == 0 || total <= c) return none;
  if (minw == maxw) {  // one common weight: the next multiple of it
    const ULINT k = static_cast<ULINT>(c / minw) + 1;
    return k <= count ? static_cast<LINT>(k) * minw : none;
  }
  // A sum above c exists (total > c); dropping entries one by one from it
  // steps down by at most maxw, so the smallest one is at most c + maxw.
  const LINT limit = std::min(total, sat_add(c, maxw));
  if (static_cast<ULINT>(limit) >= kMaxSubsetSumRange) {
    const std::string msg = "weights too large for the subset-sum step of this algorithm (more than " +
                            std::to_string(kMaxSubsetSumRange) + " sums to build)";
    tool_abort(msg.c_str());
  }
  const ULINT nbits = static_cast<ULINT>(limit) + 1;
  std::vector<uint64_t> bits((nbits + 63) / 64, 0);
  bits[0] = 1;
  for (LINT w : weights) {
    if (w <= 0 || w > limit) continue;
    // bits |= bits << w, from the top down so that each entry counts once.
    const ULINT ws = static_cast<ULINT>(w) / 64, bs = static_cast<ULINT>(w) % 64;
    for (ULINT i = bits.size(); i-- > ws;) {
      uint64_t v = bits[i - ws] << bs;
      if (bs != 0 && i - ws >= 1) v |= bits[i - ws - 1] >> (64 - bs);
      bits[i] |= v;
    }
  }
  for (ULINT j = static_cast<ULINT>(c) + 1; j < nbits; ++j) {
    if ((bits[j / 64] >> (j % 64)) & 1u) return static_cast<LINT>(j);
  }
  return none;
}

// Subset-sum steps of the bound searches: the next cost that a sum of soft
// weights can reach, over a bit table or a sorted list of the sums reached.
#include "algorithms/framework/ms_subset_sum.hh"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "algorithms/framework/ms_base.hh"
#include "clset/tool_abort.hh"

using cgutil::sat_add;

LINT next_subset_sum_bits(const IntVector& weights, LINT c, LINT limit) {
  if (limit < 0) return 0;
  const ULINT nbits = static_cast<ULINT>(limit) + 1;
  const ULINT nwords = (nbits + 63) / 64;
  if (!fits_in_memory(nwords, sizeof(uint64_t))) abort_out_of_memory();
  std::vector<uint64_t> bits(nwords, 0);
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
  for (ULINT j = c < 0 ? 0 : static_cast<ULINT>(c) + 1; j < nbits; ++j) {
    if ((bits[j / 64] >> (j % 64)) & 1u) return static_cast<LINT>(j);
  }
  return sat_add(limit, 1);
}

LINT next_subset_sum_list(const IntVector& weights, LINT c, LINT limit) {
  if (limit < 0) return 0;
  std::vector<LINT> sums{0}, shifted, merged;
  for (LINT w : weights) {
    if (w <= 0 || w > limit) continue;
    // The sums with w added that stay within the limit, merged in.
    shifted.clear();
    for (LINT s : sums) {
      if (s > limit - w) break;
      shifted.push_back(s + w);
    }
    if (shifted.empty()) continue;
    const ULINT n = sums.size() + shifted.size();
    // The two lists and their merge live together for a moment.
    if (!fits_in_memory(2 * n, sizeof(LINT))) abort_out_of_memory();
    merged.clear();
    merged.reserve(n);
    std::set_union(sums.begin(), sums.end(), shifted.begin(), shifted.end(), std::back_inserter(merged));
    sums.swap(merged);
  }
  auto it = std::upper_bound(sums.begin(), sums.end(), c);
  return it != sums.end() ? *it : sat_add(limit, 1);
}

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
  // The list never holds more than limit + 1 sums, nor more than 2^count;
  // the bit table takes one bit per value up to limit. The table is taken
  // when its words are no more than the list's worst case and it fits.
  const ULINT words = static_cast<ULINT>(limit) / 64 + 1;
  const ULINT list_bound = count < 63 ? std::min(ULINT{1} << count, static_cast<ULINT>(limit) + 1)
                                      : static_cast<ULINT>(limit) + 1;
  if (words <= list_bound && fits_in_memory(words, sizeof(uint64_t)))
    return next_subset_sum_bits(weights, c, limit);
  return next_subset_sum_list(weights, c, limit);
}

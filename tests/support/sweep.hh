#pragma once
// Sizes of the long sweeps (random formulas, case-by-algorithm tables). By
// default they run a quick size that still reaches every input class,
// algorithm and option row; TV_LONG_SWEEPS=1 runs the long size. The sanitizer
// build, which looks for memory errors rather than wrong answers, runs a
// quarter of the quick size.
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace sweep {

inline bool long_sweeps() {
  const char* e = std::getenv("TV_LONG_SWEEPS");
  return e != nullptr && *e != '\0' && std::strcmp(e, "0") != 0;
}

inline int quick(int n) {
#if defined(__SANITIZE_ADDRESS__)
  return std::max(1, n / 4);
#else
  return n;
#endif
}

inline int size(int quick_n, int full) { return long_sweeps() ? full : quick(quick_n); }

}  // namespace sweep

// Out-of-line parts of the adapter of "minisat-abbr".
#include "oracles/adapters/minisat_abbr_ll_wrapper.hh"

#include <cstdio>

#include "clset/open_line.hh"

// The family adapter is built only over the engine's plain class, the one class this adapter uses.
template class MinisatFamilyLowLevelWrapper<MinisatAbbrAdapterTraits, MinisatAbbr::Solver>;

namespace minisatabbr_detail {

ConstructionWarning::ConstructionWarning() {
  // Any open output line is ended first, so the warning starts on a line of its own.
  end_open_line();
  std::printf("WARN: minisat-abbr needs to know about selectors and assumes <= 1 selector per clause\n");
  std::fflush(stdout);
}

void preprocess_warning() {
  end_open_line();
  std::printf("WARN: preprocessing in minisat-abbr has not been tested\n");
  std::fflush(stdout);
}

}  // namespace minisatabbr_detail

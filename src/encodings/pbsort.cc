// Pseudo-Boolean sorting networks over a mixed-radix base of the weights.
#include "encodings/pbsort.hh"

namespace PBSortingNetworks {

long long* falsevar = nullptr;
long long* truevar = nullptr;

}  // namespace PBSortingNetworks

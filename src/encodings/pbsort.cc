#include "encodings/pbsort.hh"

namespace PBSortingNetworks {

long long* falsevar = nullptr;
long long* truevar = nullptr;

}  // namespace PBSortingNetworks

// The optimised adder encoding of pseudo-Boolean at-most constraints.
#include "encodings/warnersoptenc.hh"

namespace WarnersOptEnc {

bool use_equiv = true;

}  // namespace WarnersOptEnc

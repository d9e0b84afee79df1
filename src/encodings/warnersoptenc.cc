#include "encodings/warnersoptenc.hh"

namespace WarnersOptEnc {

bool use_equiv = true;

}  // namespace WarnersOptEnc

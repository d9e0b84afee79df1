// The pseudo-Boolean encoding chosen for the run (`currentEnc`), read by
// encode_atmost_pb.
#include "encodings/ms_pbenc.hh"

int currentEnc = 1;

#include "encodings/ms_pbenc.hh"

int currentEnc = 1;

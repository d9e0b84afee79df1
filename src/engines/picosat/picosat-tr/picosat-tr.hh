// Namespace Picosat954TR: the PicoSAT engine with trace support compiled in,
// from the one engine source of core/.
#pragma once

#define PICOSAT_NS Picosat954TR
#define PICOSAT_BUILD 2
#include "engines/picosat/core/picosat-core.hh"
#undef PICOSAT_NS
#undef PICOSAT_BUILD

// The global PicoSAT build (plain picosat_ functions, with its internals in
// namespace PicosatGlobal) and namespace Picosat954, both from the one engine
// source of core/.
#pragma once

#include "engines/picosat/picosat/picosat-c.hh"

#define PICOSAT_NS PicosatGlobal
#define PICOSAT_BUILD 0
#include "engines/picosat/core/picosat-core.hh"
#undef PICOSAT_NS
#undef PICOSAT_BUILD

#define PICOSAT_NS Picosat954
#define PICOSAT_BUILD 1
#include "engines/picosat/core/picosat-core.hh"
#undef PICOSAT_NS
#undef PICOSAT_BUILD

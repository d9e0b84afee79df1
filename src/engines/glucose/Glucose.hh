#pragma once
// The Glucose CDCL engine with incremental mode off by default (namespace Glucose).
//
// Both engine namespaces (Glucose and Glucose30i) are generated from the same
// sources under core/: the core headers carry no include guard and open the
// namespace named by GLUCOSE_NS; GLUCOSE_INCREMENTAL_BUILD selects the
// differences of the incremental build. The matching implementation files in
// core/ are compiled once per namespace (see CMakeLists.txt).
#define GLUCOSE_NS Glucose
#define GLUCOSE_INCREMENTAL_BUILD 0
#include "engines/glucose/core/engine.hh"
#undef GLUCOSE_NS
#undef GLUCOSE_INCREMENTAL_BUILD

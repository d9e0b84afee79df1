#pragma once
// The Glucose CDCL engine with incremental mode on by default (namespace
// Glucose30i); generated from the same sources as Glucose.hh.
#define GLUCOSE_NS Glucose30i
#define GLUCOSE_INCREMENTAL_BUILD 1
#include "engines/glucose/core/engine.hh"
#undef GLUCOSE_NS
#undef GLUCOSE_INCREMENTAL_BUILD

// No include guard. First include of every implementation file under core/:
// the build compiles each of them twice, with TV_GLUCOSE_BUILD_INCREMENTAL set to
// 0 (namespace Glucose) and to 1 (namespace Glucose30i).
#if TV_GLUCOSE_BUILD_INCREMENTAL
#include "engines/glucose/Glucose30i.hh"
#define GLUCOSE_NS Glucose30i
#define GLUCOSE_INCREMENTAL_BUILD 1
#else
#include "engines/glucose/Glucose.hh"
#define GLUCOSE_NS Glucose
#define GLUCOSE_INCREMENTAL_BUILD 0
#endif

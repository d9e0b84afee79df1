// No include guard: included once per engine namespace by Glucose.hh and
// Glucose30i.hh, with GLUCOSE_NS and GLUCOSE_INCREMENTAL_BUILD defined.
#if !defined(GLUCOSE_NS) || !defined(GLUCOSE_INCREMENTAL_BUILD)
#error "include engines/glucose/Glucose.hh or engines/glucose/Glucose30i.hh"
#endif
#include "engines/glucose/core/Vec.hh"
#include "engines/glucose/core/SolverTypes.hh"
#include "engines/glucose/core/Options.hh"
#include "engines/glucose/core/System.hh"
#include "engines/glucose/core/Solver.hh"
#if __has_include("engines/glucose/core/SimpSolver.hh")
#include "engines/glucose/core/SimpSolver.hh"
#endif

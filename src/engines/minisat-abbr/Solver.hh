#pragma once
// MinisatAbbr::Solver: the Minisat engine for callers that give each clause
// at most one selector literal and solve under assumptions on the selectors.
// Every variable is ordinary, a selector (marked by the caller) or an
// abbreviation (made by the engine). All assumptions sit on decision level 1;
// the selector-like part of a learnt clause is kept apart, and two or more
// selector-like literals are replaced by one abbreviation literal that stands
// for their disjunction. Final conflicts list the failed assumptions.
#include <cstdio>

#include "engines/minisat-abbr/Options.hh"
#include "engines/minisat-abbr/SolverTypes.hh"

namespace MinisatAbbr {
#include "engines/minisat-abbr/switches.inc"

#define TV_ENGINE_EXTRA_MEMBERS "engines/minisat-abbr/solver_members.inc"
#include "engines/minisat-family/solver_class.inc"
#undef TV_ENGINE_EXTRA_MEMBERS
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatAbbr

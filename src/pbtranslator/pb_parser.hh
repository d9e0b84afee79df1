#pragma once
// Reader of pseudo-Boolean problems in the OPB text format: an optional size
// line, comments, an optional objective "min:" and linear constraints over
// named variables, loaded into a PbSolver.
#include "pbtranslator/pb_solver.hh"

namespace pbtrans {

// Reads the named file into S. An unreadable file ends the process with
// status 1. A parse error ends it with status 3 after "PARSE ERROR! [line N]
// ..." and "s UNKNOWN" when abort_on_error is set; otherwise the message is
// thrown as a malloc'ed const char* (the catcher frees it).
void parse_PB_file(const char* filename, PbSolver& S, bool abort_on_error = true);

// The same over a NUL-terminated text; false when a constraint made the
// problem unsatisfiable.
bool parse_PB(const char* text, PbSolver& S, bool abort_on_error = true);

}  // namespace pbtrans

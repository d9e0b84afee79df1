// Passes of the inprocessing driver that are not built yet. Each one does
// nothing until built; a pass built in a file of its own replaces its block
// here, under the same name, so the driver reaches it.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

// Ternary resolution: does nothing until built.
int lglternres(LGL* lgl) { return !lgl->mt; }

// Gaussian elimination: does nothing until built.
int lglgauss(LGL* lgl) { return !lgl->mt; }

// Cliffing: does nothing until built.
int lglcliff(LGL* lgl) { return !lgl->mt; }

// Cardinality constraint extraction: does nothing until built.
int lglcard(LGL* lgl) { return !lgl->mt; }

}  // namespace LingelingALA

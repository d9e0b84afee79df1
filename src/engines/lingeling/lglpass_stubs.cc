// Passes of the inprocessing driver that are not built yet. Each one does
// nothing until built; a pass built in a file of its own replaces its block
// here, under the same name, so the driver reaches it.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

// Blocked clause elimination: does nothing until built.
int lglblock(LGL* lgl) { return !lgl->mt; }

// Covered clause elimination: does nothing until built.
int lglcce(LGL* lgl) { return !lgl->mt; }

}  // namespace LingelingALA

// The process-wide record of the largest input variable and the run's source
// of fresh variable identifiers.
#include "clset/vid_manager.hh"

VarIDManager* VarIDManager::_instance = nullptr;

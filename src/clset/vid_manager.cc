#include "clset/vid_manager.hh"

VarIDManager* VarIDManager::_instance = nullptr;

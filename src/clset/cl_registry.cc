// ClauseRegistry: the process-wide index of clause objects by literal list and
// the number of clause sets holding each.
#include "clset/cl_registry.hh"

#include "clset/cl_id_manager.hh"

ClauseIdManager* ClauseIdManager::_instance = nullptr;

// Created before main and kept until the process ends.
ClauseRegistry* ClauseRegistry::clreg_instance = new ClauseRegistry();

BasicClause* ClauseRegistry::find_or_create(const IntVector& lits) {
  if (BasicClause* cl = lookup(lits)) return cl;
  auto* cl = new BasicClause(lits, ClauseIdManager::instance()->new_id());
  enter(cl);
  return cl;
}

#pragma once
// Process-wide counter of BasicClause identifiers: starts at 1, each new clause
// takes the current value and the counter goes up by one.
#include "clset/basic_types.hh"

class ClauseIdManager {
 public:
  static ClauseIdManager* instance() {
    if (_instance == nullptr) _instance = new ClauseIdManager();
    return _instance;
  }
  LINT new_id() { return next_id++; }
  LINT next_id = 1;
  static ClauseIdManager* _instance;
};

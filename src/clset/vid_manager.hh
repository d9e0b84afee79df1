#pragma once
// Sources of fresh variable identifiers.
#include "clset/basic_types.hh"

class IDGenerator {
 public:
  virtual ~IDGenerator() = default;
  virtual LINT new_id() = 0;
};

// The run's identifier source: continues after the largest input variable and
// hands out every relaxation, blocking and auxiliary variable.
class IDManager : public IDGenerator {
 public:
  explicit IDManager(LINT last = 0) : last_id(last) {}
  LINT new_id() override { return ++last_id; }
  LINT last() const { return last_id; }
  LINT last_id;
};

// Process-wide record of the largest input variable (created by the reader).
class VarIDManager : public IDManager {
 public:
  static VarIDManager* instance() {
    if (_instance == nullptr) _instance = new VarIDManager();
    return _instance;
  }
  LINT new_id() override { return static_cast<LINT>(++max_input_var); }
  ULINT max_input_var = 0;
  static VarIDManager* _instance;
};

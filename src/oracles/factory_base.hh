#pragma once
// OracleFactoryBase: what the three oracle factories share: the IDManager
// they build for, the one object they own and hand out again, the
// builder_override test seam and the copy prohibition.
#include "clset/vid_manager.hh"
#include "oracles/solver_config.hh"

// The member that holds a factory's owned object, under the name each
// factory's users know it by.
template <class Product>
struct FactoryInstanceSlot {
  Product* instance = nullptr;
  Product*& owned() { return instance; }
};

template <class Product>
struct FactoryCachedSlot {
  Product* cached = nullptr;
  Product*& owned() { return cached; }
};

template <class Product, class Slot>
class OracleFactoryBase : public Slot {
 public:
  explicit OracleFactoryBase(IDManager& imgr) : idmgr(imgr) {}
  virtual ~OracleFactoryBase() {
    delete this->owned();
    this->owned() = nullptr;
  }
  OracleFactoryBase(const OracleFactoryBase&) = delete;
  OracleFactoryBase& operator=(const OracleFactoryBase&) = delete;

  // Test seam: when set, every new object is built by this function instead
  // of by solver name (unit tests plug in small reference oracles).
  using Builder = Product* (*)(IDManager&, SATSolverConfig&);
  static inline Builder builder_override = nullptr;

  IDManager& idmgr;

 protected:
  // Builds a new object through builder_override, or else by_name(), keeps
  // it as the owned object and gives it the configured verbosity.
  template <class ByName>
  Product* keep_new(SATSolverConfig& config, ByName&& by_name) {
    Product* made = builder_override != nullptr ? builder_override(idmgr, config) : by_name();
    this->owned() = made;
    made->verbosity = static_cast<decltype(made->verbosity)>(config.get_verbosity());
    return made;
  }
};

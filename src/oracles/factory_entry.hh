#pragma once
// A row of an oracle factory's table of solver names, and the maker that
// builds an adapter for it.
#include <cstddef>
#include <string>

#include "clset/tool_abort.hh"

class IDManager;

template <class Interface>
struct FactoryEntry {
  const char* name;
  Interface* (*maker)(IDManager&);  // null: the adapter is not part of this build
};

template <class Interface, class Adapter>
Interface* make_adapter(IDManager& idm) {
  return new Adapter(idm);
}

// Builds the adapter of the first row whose name `config` selects. A row
// without a maker ends the run as not available in this build; no matching
// row ends it with `unsupported`.
template <class Interface, std::size_t N, class Config>
Interface* build_from_table(const FactoryEntry<Interface> (&table)[N], Config& config, IDManager& idm,
                            const char* unsupported) {
  for (const FactoryEntry<Interface>& e : table) {
    if (!config.chk_sat_solver(e.name)) continue;
    if (e.maker == nullptr) {
      const std::string msg = std::string("SAT solver '") + e.name + "' is not available in this build";
      tool_abort(msg.c_str());
    }
    return e.maker(idm);
  }
  tool_abort(unsupported);
}

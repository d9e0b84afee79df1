#pragma once
// A row of an oracle factory's table of solver names, and the maker that
// builds an adapter for it.
#include <cstddef>

#include "clset/tool_abort.hh"

class IDManager;

template <class Interface>
struct FactoryEntry {
  const char* name;
  Interface* (*maker)(IDManager&);
};

template <class Interface, class Adapter>
Interface* make_adapter(IDManager& idm) {
  return new Adapter(idm);
}

// Builds the adapter of the first row whose name `config` selects; no
// matching row ends the run with `unsupported`.
template <class Interface, std::size_t N, class Config>
Interface* build_from_table(const FactoryEntry<Interface> (&table)[N], Config& config, IDManager& idm,
                            const char* unsupported) {
  for (const FactoryEntry<Interface>& e : table) {
    if (config.chk_sat_solver(e.name)) return e.maker(idm);
  }
  tool_abort(unsupported);
}

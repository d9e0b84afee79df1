#pragma once
// A row of an oracle factory's table of solver names, and the maker that
// builds an adapter for it.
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

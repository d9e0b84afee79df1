#pragma once
// Helpers that map the variables of clause lists (32-bit literals, clauses held by
// pointer) to fresh identifiers and back, and export clause lists into a store.
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "clset/basic_types.hh"
#include "clset/vid_manager.hh"

using Clause32 = std::vector<int>;
using Clause32List = std::vector<Clause32*>;
using VarSet = std::unordered_set<ULINT>;
using VarMap = std::unordered_map<ULINT, LINT>;

class ClauseSetUtils {
 public:
  static ULINT var_of(int lit) { return lit < 0 ? -static_cast<LINT>(lit) : lit; }

  // Mapping without an exclusion set is not supported: ends the process.
  [[noreturn]] static void map_var_ids(const Clause32List&, IDGenerator&, const VarSet&, VarMap&) {
    std::exit(2);
  }

  // Gives every variable of the clauses that is neither excluded nor mapped
  // already a fresh identifier.
  static void map_var_ids(const Clause32List& cls, IDGenerator& ids, const VarSet& /*vars*/,
                          const VarSet& excluded, VarMap& vmap) {
    for (const Clause32* cl : cls) {
      for (int lit : *cl) {
        ULINT v = var_of(lit);
        if (excluded.count(v) == 0 && vmap.count(v) == 0) vmap[v] = ids.new_id();
      }
    }
  }

  // Removes the mapping of every variable of the clauses; with unmap_all false
  // the variables in `kept` keep theirs.
  static void unmap_var_ids(const Clause32List& cls, IDGenerator& /*ids*/, const VarSet& kept,
                            const VarSet& /*vars*/, VarMap& vmap, bool unmap_all) {
    for (const Clause32* cl : cls) {
      for (int lit : *cl) {
        ULINT v = var_of(lit);
        if (!unmap_all && kept.count(v) != 0) continue;
        vmap.erase(v);
      }
    }
  }

  // Copies the exporter's clauses into the store, translating each variable to
  // the exporter's identifier and then to a store variable (made on demand).
  // Exporter: clauses() -> Clause32List, var_id(ULINT) -> LINT, handles() ->
  // pointer to an unordered_set of the store's handles or null.
  // Store: new_var() -> LINT, add_clause(const IntVector&) -> handle.
  template <class Exporter, class Store>
  static void export_cnf(Exporter& exporter, Store& store, VarMap& vmap) {
    for (const Clause32* cl : exporter.clauses()) {
      IntVector lits;
      lits.reserve(cl->size());
      for (int lit : *cl) {
        ULINT id = static_cast<ULINT>(exporter.var_id(var_of(lit)));
        auto it = vmap.find(id);
        LINT sv = (it != vmap.end()) ? it->second : (vmap[id] = store.new_var());
        lits.push_back(lit < 0 ? -sv : sv);
      }
      auto handle = store.add_clause(lits);
      if (auto* hset = exporter.handles()) {
        if (hset->size() + 1 > 2 * hset->bucket_count()) {
          std::fputs("Resizing a T set \n", stdout);
          hset->rehash(hset->empty() ? 9 : 8 * hset->size() + 1);
        }
        hset->insert(handle);
      }
    }
  }
};

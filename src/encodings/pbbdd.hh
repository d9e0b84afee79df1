#pragma once
// The "bdd" pseudo-Boolean encoding: one translator bridge per constraint,
// made, filled, translated, read out and destroyed within the call.
#include <memory>
#include <vector>

#include "pbtranslator/pbcons.hh"

struct PBBDDs {
  // The bridge of the call under way; null between calls.
  static PbCons* translator;

  // Makes a fresh bridge in translator (an earlier one is not freed).
  static void initialize();

  // Appends to out the clauses of sum(weights * lits) <= k (k >= 0), with
  // fresh ids from ids for the translator's auxiliary variables.
  template <class IDM, class CS>
  static void encode(IDM& ids, CS& out, std::vector<long long>& lits, std::vector<long long>& weights, long long k) {
    initialize();
    std::unique_ptr<PbCons> bridge(translator);
    bridge->add_pb_constraint(lits, weights, k, PB_LE);
    bridge->top_id = ids.last();
    bridge->pb_solver.transform(2);
    bridge->add_clauses(ids, out);
    bridge->var_to_id.clear();
    bridge.reset();
    translator = nullptr;
  }
};

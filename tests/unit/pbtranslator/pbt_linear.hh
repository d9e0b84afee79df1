/*
 * Builds a Linear constraint record for the conversion tests in one malloc'd block sized by
 * Linear::bytes for the term count, copying literals and coefficients in term order. The block is
 * freed by the destructor, and copying is disabled so it has one owner.
 */
#pragma once
// Constraint records for the conversion tests: a Linear on the heap.
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "pbtranslator/pb_solver.hh"

namespace pbt_test {

using Entries = std::vector<std::pair<long long, pbtrans::Lit>>;  // (coefficient, literal)

// The missing bounds.
constexpr long long kNoLo = -INT64_MAX, kNoHi = INT64_MAX;

struct OwnedLinear {
  OwnedLinear(const Entries& terms, long long lo, long long hi) {
    const int n = (int)terms.size();
    mem = std::malloc(pbtrans::Linear::bytes(n));
    c = static_cast<pbtrans::Linear*>(mem);
    c->orig_size = c->size = n;
    c->lo = pbtrans::Int(lo);
    c->hi = pbtrans::Int(hi);
    for (int i = 0; i < n; i++) {
      c->lits()[i] = terms[i].second;
      c->coefs()[i] = pbtrans::Int(terms[i].first);
    }
  }
  ~OwnedLinear() { std::free(mem); }
  OwnedLinear(const OwnedLinear&) = delete;
  OwnedLinear& operator=(const OwnedLinear&) = delete;
  // mem and c point at the same block. mem is the pointer handed to free.
  void* mem;
  pbtrans::Linear* c;
};

}  // namespace pbt_test

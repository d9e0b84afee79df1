#include "frontend/solve.hh"

LINT empty_cost = 0;

// Placeholder until the split, configuration and result lines land.
void solve(SimpleClauseSet&, IDManager&, Options&) {}

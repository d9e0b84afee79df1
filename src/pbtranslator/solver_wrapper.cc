// The operations of the translator's core handle that depend on which core
// it holds, and its SatELite branches.
#include "pbtranslator/minisat.hh"
#include "pbtranslator/sat_elite.hh"

namespace pbtrans {

// The elite methods dereference satelite without checking minisat, so they are only valid while
// the SatELite core is the one held.
int Solver::eliteNewVar(bool dvar) { return satelite->newVar(dvar); }
int Solver::eliteNVars() const { return satelite->nVars(); }
bool Solver::eliteEliminated(int v) const { return satelite->eliminated[v] != 0; }

// Overwrites slot 0 of the core's unit_scratch and adds it, so no vector is built per unit; unlike
// eliteAddClause it returns no ok flag, which callers read through okay().
void Solver::eliteAddUnit(Lit p) {
  satelite->unit_scratch[0] = p;
  satelite->addClause(satelite->unit_scratch, false, SatELite::Clause_NULL);
}

bool Solver::eliteAddClause(const vec<Lit>& ps) {
  satelite->addClause(ps, false, SatELite::Clause_NULL);
  return satelite->ok;
}

void Solver::setVerbosity(int v) {
  if (minisat != nullptr)
    minisat->verbosity = v;
  else
    satelite->verbosity = v;
}

bool Solver::solve(const vec<Lit>& assumps) {
  return minisat != nullptr ? minisat->solve(assumps) : satelite->solve(assumps);
}

// Like setVerbosity and solve, each accessor picks minisat whenever it is non-null and satelite
// otherwise.
vec<lbool>& Solver::model() { return minisat != nullptr ? minisat->model : satelite->model; }
bool& Solver::okay() { return minisat != nullptr ? minisat->ok : satelite->ok; }
vec<lbool>& Solver::values() { return minisat != nullptr ? minisat->values : satelite->values; }
vec<Lit>& Solver::trail() { return minisat != nullptr ? minisat->trail : satelite->trail; }

MiniSat::SolverStats& Solver::stats() {
  // One static shared by every Solver holding SatELite; writes through the returned reference
  // persist across calls.
  static MiniSat::SolverStats none;
  return minisat != nullptr ? minisat->stats : none;
}

}  // namespace pbtrans

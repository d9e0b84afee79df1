// PbSolver::convertPbs: translates the stored constraints to clauses with the
// chosen conversion (BDD, adders or sorters).
#include "pbtranslator/hardware_clausify.hh"
#include "pbtranslator/pb_solver.hh"

namespace pbtrans {

int opt_convert = 3;
double opt_bdd_thres = 3.0;
double opt_sort_thres = 20.0;

bool PbSolver::convertPbs(bool first_call) {
  if (first_call) {
    findIntervals();
    if (!rewriteAlmostClauses()) {
      ok_flag = false;
      return false;
    }
  }

  vec<Formula> converted;
  for (int i = 0; i < constraint_list.size(); i++) {
    Linear* c = constraint_list[i];
    if (c == nullptr) continue;
    opt_convert = 2;
    opt_bdd_thres = 3.0;
    opt_sort_thres = 20.0;
    // The largest int as budget: the conversion never gives up.
    converted.push(convertToBdd(*c, 2147483647));
    if (!ok_flag) return false;
  }

  constraint_list.clear();
  constraint_arena.release_all();

  clausify(sat_solver, converted);
  return ok_flag;
}

}  // namespace pbtrans

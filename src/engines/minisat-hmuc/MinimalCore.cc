// CMinimalCore: the MinisatHMUC driver that shrinks an unsatisfiable core over
// the interesting constraints to a minimal one.
#include "engines/minisat-hmuc/MinimalCore.hh"

#include <sys/resource.h>
#include <sys/time.h>

#include <cstdio>

namespace MinisatHMUC {

double userTime() {
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  // Microseconds are scaled to seconds and added; 3 s and 250000 us give 3.25.
  return (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1000000;
}

void CMinimalCore::PrintData(int unknown, int muc, int iteration, bool final_line) {
  // The iteration is printed one-based. not-muc is the part of ic_num that is neither unknown nor
  // muc: ic_num 10, unknown 3 and muc 2 print not-muc 5.
  std::printf("c %siter %d time %g not-muc %d unknown %d muc %d\n", final_line ? "final " : "", iteration + 1,
              userTime(), (int)ic_num - unknown - muc, unknown, muc);
}

uint32_t CMinimalCore::GetMaxIc(Map<uint32_t, uint32_t>& map) {
  uint32_t best = 0, result = 0;
  // Only a strictly larger value replaces best, so on ties the first key met in bucket order wins.
  for (int b = 0; b < map.bucket_count; b++)
    for (int i = 0; i < map.buckets[b].size(); i++)
      if (map.buckets[b][i].data > best) {
        best = map.buckets[b][i].data;
        result = map.buckets[b][i].key;
      }
  return result;
}

uint32_t CMinimalCore::GetMinIc(Map<uint32_t, uint32_t>& map) {
  uint32_t best = 0xFFFFFFFFu, result = 0xFFFFFFFFu;
  for (int b = 0; b < map.bucket_count; b++)
    for (int i = 0; i < map.buckets[b].size(); i++)
      if (map.buckets[b][i].data < best) {
        result = map.buckets[b][i].key;
        if (map.buckets[b][i].data == 1) return result;
        best = map.buckets[b][i].data;
      }
  return result;
}

lbool CMinimalCore::Solve(bool turn_off_elim) {
  const double t0 = userTime();
  vec<uint32_t> core;
  // Elimination is skipped when an earlier call already proved unsatisfiability. A false result
  // from eliminate sets simp_unsat.
  if (!simp_unsat) simp_unsat = !solver.eliminate(turn_off_elim);
  const double t1 = userTime();
  if (solver.verbosity > 0) {
    std::printf("c |  Simplification time:  %12.2f s                                       |\n", t1 - t0);
    std::printf("c |                                                                             |\n");
  }
  if (simp_unsat) {
    simp_unsat = false;
    // The flag is consumed and the solver's ok state reset, and no search runs. Control falls
    // through to core extraction.
    solver.ResetOk();
  } else {
    solver.assumptions.clear();
    // The qualified call runs the base Solver's solve_ without virtual dispatch, under an empty
    // assumption list.
    lbool res = solver.Solver::solve_();
    if (res == l_True) return l_True;
    // Neither true nor false means the search stopped undecided. Every ic index is then listed
    // one-based as unknown, so ic_num 3 prints "v 1 2 3 0".
    if (res != l_False) {
      vec<uint32_t> undecided;
      for (uint32_t n = 0; n < ic_num; n++) undecided.push(n);
      std::printf("c %siter %d time %g not-muc %d unknown %d muc %d\n", "final ", 1, userTime(), 0, (int)ic_num, 0);
      std::printf("v ");
      for (int i = 0; i < undecided.size(); i++) std::printf("%d ", (int)undecided[i] + 1);
      std::printf("0\n");
      return l_Undef;
    }
  }
  // Reached after a false search result, and also after simplification proved unsatisfiability.
  solver.GetUnsatCore(core);
  std::printf("c UNSAT core size = %d\n", core.size());
  return l_False;
}

}  // namespace MinisatHMUC

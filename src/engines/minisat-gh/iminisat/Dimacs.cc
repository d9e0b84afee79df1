// DIMACS dump of the current problem and the statistics block.
#include <sys/resource.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "engines/minisat-gh/iminisat/Solver.hh"
#include "engines/minisat-gh/iminisat/System.hh"

namespace IMinisat {

static Var mapVar(Var x, vec<Var>& map, Var& max) {
  if (map.size() <= x || map[x] == -1) {
    map.growTo(x + 1, -1);
    map[x] = max++;
  }
  return map[x];
}

void Solver::toDimacs(FILE* f, Clause& c, vec<Var>& map, Var& max) {
  if (satisfied(c)) return;
  for (int i = 0; i < c.size(); i++)
    if (value(c[i]) != l_False) std::fprintf(f, "%s%d ", sign(c[i]) ? "-" : "", mapVar(var(c[i]), map, max) + 1);
  std::fprintf(f, "0\n");
}

void Solver::toDimacs(const char* file, const vec<Lit>& assumps) {
  FILE* f = std::fopen(file, "w");
  if (f == nullptr) {
    std::fprintf(stderr, "could not open file %s\n", file);
    std::exit(1);
  }
  toDimacs(f, assumps);
  std::fclose(f);
}

void Solver::toDimacs(FILE* f, const vec<Lit>& assumps) {
  if (!ok) {
    std::fprintf(f, "p cnf 1 2\n1 0\n-1 0\n");
    return;
  }
  vec<Var> map;
  Var max = 0;
  int cnt = 0;
  for (int i = 0; i < clauses.size(); i++)
    if (!satisfied(arena[clauses[i]])) cnt++;
  for (int i = 0; i < clauses.size(); i++) {
    Clause& c = arena[clauses[i]];
    if (satisfied(c)) continue;
    for (int j = 0; j < c.size(); j++)
      if (value(c[j]) != l_False) mapVar(var(c[j]), map, max);
  }
  for (int i = 0; i < assumps.size(); i++) mapVar(var(assumps[i]), map, max);

  cnt += assumps.size();
  std::fprintf(f, "p cnf %d %d\n", max, cnt);
  for (int i = 0; i < assumps.size(); i++)
    std::fprintf(f, "%s%d 0\n", sign(assumps[i]) ? "-" : "", mapVar(var(assumps[i]), map, max) + 1);
  for (int i = 0; i < clauses.size(); i++) toDimacs(f, arena[clauses[i]], map, max);

  if (verbosity > 0) std::printf("Wrote DIMACS with %d variables and %d clauses.\n", max, cnt);
}

void Solver::printStats() const {
  rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  double cpu_time = (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1000000;
  double mem_used = memUsedPeak();
  // Rates and shares over a zero count are shown as 0.
  auto per_sec = [cpu_time](uint64_t n) { return cpu_time > 0 ? (double)n / cpu_time : 0.0; };
  std::printf("restarts              : %lu\n", (unsigned long)search_calls);
  std::printf("conflicts             : %-12lu   (%.0f /sec)\n", (unsigned long)conflicts, per_sec(conflicts));
  std::printf("decisions             : %-12lu   (%4.2f %% random) (%.0f /sec)\n", (unsigned long)decisions,
              decisions == 0 ? 0.0 : (double)((float)random_decisions * 100 / (float)decisions),
              per_sec(decisions));
  std::printf("propagations          : %-12lu   (%.0f /sec)\n", (unsigned long)propagations,
              per_sec(propagations));
  std::printf("conflict literals     : %-12lu   (%4.2f %% deleted)\n", (unsigned long)learnt_literals_total,
              analyzed_literals == 0
                  ? 0.0
                  : (double)(analyzed_literals - learnt_literals_total) * 100 / (double)analyzed_literals);
  if (mem_used != 0) std::printf("Memory used           : %.2f MB\n", mem_used);
  std::printf("CPU time              : %g s\n", cpu_time);
}

}  // namespace IMinisat

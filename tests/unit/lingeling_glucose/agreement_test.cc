// Medium random 3-SAT formulas: the Lingeling engine agrees with the Glucose
// engine, and its models satisfy the formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <random>
#include <vector>

#include "unit/lingeling_glucose/glucose_ref.hh"
#include "engines/lingeling/lglib.hh"
#include "unit/lingeling/circuits.hh"
#include "unit/lingeling/lgl_util.hh"
#include "unit/lingeling/settings.hh"

namespace {

using glucose_ref::Formula;
using glucose_ref::glucose_sat;
using lgl_util::rounds;

// Each of the m clauses gets exactly three literals. Variables are drawn uniformly from 1..n and
// negated with probability one half. Nothing stops a variable repeating, so a clause may hold a
// literal twice or both x and -x. The generator is passed by reference, so every call advances the
// caller's sequence.
Formula random_3sat(std::mt19937& rng, int n, int m) {
  Formula f;
  for (int i = 0; i < m; i++) {
    std::vector<int> c;
    for (int j = 0; j < 3; j++) {
      int v = 1 + (int)(rng() % n);
      c.push_back(rng() % 2 ? v : -v);
    }
    f.push_back(c);
  }
  return f;
}

// The fixed seed gives every run the same formulas. 4.26 clauses per variable is the threshold
// ratio of random 3-SAT, so both answers turn up, which the two closing expectations require.
TEST(LglAgreement, Random3SatAgreesWithGlucose) {
  std::mt19937 rng(2024);
  int sat = 0, unsat = 0;
  for (int round = 0; round < rounds(40); round++) {
    // rng() % 91 gives 0..90, so n runs from 60 to 150; with n = 100 the formula has (int)426.0 =
    // 426 clauses.
    int n = 60 + (int)(rng() % 91);
    Formula f = random_3sat(rng, n, (int)(n * 4.26));
    LingelingALA::LGL* lgl = LingelingALA::lglinit();
    for (const auto& c : f) {
      for (int lit : c) LingelingALA::lgladd(lgl, lit);
      LingelingALA::lgladd(lgl, 0);
    }
    int res = LingelingALA::lglsat(lgl);
    bool expected = glucose_sat(f, n);
    // The test expects lglsat to report 10 for satisfiable and 20 for unsatisfiable, and maps the
    // Glucose answer onto those codes.
    ASSERT_EQ(res, expected ? 10 : 20) << "round " << round << " with " << n << " variables";
    if (res == 10) {
      sat++;
      for (const auto& c : f) {
        bool ok = false;
        // A clause holds when any of its literals has a positive lglderef value; once ok is true,
        // the short-circuit skips the remaining calls.
        for (int lit : c) ok = ok || LingelingALA::lglderef(lgl, lit) > 0;
        ASSERT_TRUE(ok) << "round " << round;
      }
    } else {
      unsat++;
    }
    LingelingALA::lglrelease(lgl);
  }
  EXPECT_GT(sat, 0);
  EXPECT_GT(unsat, 0);
}

// Every schedule runs on these formulas and leaves the answers unchanged.
TEST(LglAgreement, EverySettingAgreesWithGlucose) {
  // The generator is reseeded inside the loop, so every setting runs on the same formulas, with n
  // = 90, 100, 110 and so on.
  for (const auto& setting : lgl_settings::settings()) {
    std::mt19937 rng(77);
    int64_t ran = 0;
    for (int round = 0; round < rounds(3); round++) {
      int n = 90 + 10 * round;
      Formula f = random_3sat(rng, n, (int)(n * 4.26));
      LingelingALA::LGL* lgl = LingelingALA::lglinit();
      lgl_settings::apply(lgl, setting);
      for (const auto& c : f) {
        for (int lit : c) LingelingALA::lgladd(lgl, lit);
        LingelingALA::lgladd(lgl, 0);
      }
      int res = LingelingALA::lglsat(lgl);
      ASSERT_EQ(res, glucose_sat(f, n) ? 10 : 20) << setting.name << " round " << round;
      if (res == 10)
        for (const auto& c : f) {
          bool ok = false;
          for (int lit : c) ok = ok || LingelingALA::lglderef(lgl, lit) > 0;
          ASSERT_TRUE(ok) << setting.name << " round " << round;
        }
      // setting.ran reads this run's statistics. The sum over all rounds must be positive, or the
      // setting agreed only because its pass never ran.
      ran += setting.ran(lgl->stats);
      LingelingALA::lglrelease(lgl);
    }
    EXPECT_GT(ran, 0) << setting.name << ": its schedule never ran";
  }
}

// Whole engine with all defaults, incremental: near-threshold 3-SAT of 60
// to 200 variables, some variables frozen, several calls under assumptions
// over them with clauses over them added in between; every answer agrees
// with the Glucose engine under the same assumptions.
void check_lgl_answer(LingelingALA::LGL* lgl, int res, const Formula& f, int n,
                      const std::vector<int>& assumptions, const std::string& where) {
  // Glucose solves the same formula under the same assumptions. A model must satisfy every clause
  // of f and make each assumed literal true, that is, lglderef equal to 1.
  ASSERT_EQ(res, glucose_sat(f, n, assumptions) ? 10 : 20) << where;
  if (res == 10) {
    for (const auto& c : f) {
      bool ok = false;
      for (int lit : c) ok = ok || LingelingALA::lglderef(lgl, lit) > 0;
      ASSERT_TRUE(ok) << where << ": model falsifies a clause";
    }
    for (int lit : assumptions) ASSERT_EQ(LingelingALA::lglderef(lgl, lit), 1) << where;
  } else if (!assumptions.empty()) {
    // On an unsatisfiable call with assumptions, the literals lglfailed reports must on their own
    // make f unsatisfiable for Glucose, so they form a real core. Without assumptions there is
    // nothing to check.
    std::vector<int> failed;
    for (int lit : assumptions)
      if (LingelingALA::lglfailed(lgl, lit)) failed.push_back(lit);
    ASSERT_FALSE(glucose_sat(f, n, failed)) << where << ": failed assumptions satisfiable";
  }
}

TEST(LglAgreement, IncrementalWithFrozenAssumptionsAgreesWithGlucose) {
  std::mt19937 rng(53);
  int64_t closures = 0;
  for (int round = 0; round < rounds(8); round++) {
    // rng() % 141 gives n from 60 to 200, and 4.1 clauses per variable sits slightly below the
    // 4.26 threshold.
    int n = 60 + (int)(rng() % 141);
    Formula f = random_3sat(rng, n, (int)(n * 4.1));
    LingelingALA::LGL* lgl = LingelingALA::lglinit();
    for (const auto& c : f) {
      for (int lit : c) LingelingALA::lgladd(lgl, lit);
      LingelingALA::lgladd(lgl, 0);
    }
    std::vector<int> frozen;
    for (int v = 1; v <= n; v++)
      if (rng() % 8 == 0) frozen.push_back(v), LingelingALA::lglfreeze(lgl, v);
    for (int call = 0; call < 3; call++) {
      std::string where = "round " + std::to_string(round) + " call " + std::to_string(call);
      std::vector<int> assumptions;
      for (int v : frozen)
        if (rng() % 4 == 0) assumptions.push_back(rng() % 2 ? v : -v);
      for (int lit : assumptions) LingelingALA::lglassume(lgl, lit);
      int res = LingelingALA::lglsat(lgl);
      check_lgl_answer(lgl, res, f, n, assumptions, where);
      // Between calls a ternary clause over frozen variables goes to the engine and to f alike, so
      // the next Glucose comparison sees the same formula. With fewer than two frozen variables no
      // clause is added.
      if (frozen.size() >= 2) {
        std::vector<int> c;
        for (int j = 0; j < 3; j++) {
          int v = frozen[rng() % frozen.size()];
          c.push_back(rng() % 2 ? v : -v);
        }
        for (int lit : c) LingelingALA::lgladd(lgl, lit);
        LingelingALA::lgladd(lgl, 0);
        f.push_back(c);
      }
    }
    closures += lgl->stats->cgr.count;
    LingelingALA::lglrelease(lgl);
  }
  EXPECT_GT(closures, 0) << "congruence closure never ran";
}

// Circuit-shaped formulas of 40 to 80 variables (shared sub-circuits,
// duplicated gates, constraints over the signals) with all defaults, after
// one explicit inprocessing round.
TEST(LglAgreement, CircuitsAgreeWithGlucose) {
  std::mt19937 rng(5353);
  int64_t matched = 0;
  int sat = 0, unsat = 0;
  for (int round = 0; round < rounds(30); round++) {
    int n;
    // random_circuit writes the number of variables it used into n. The n / 3 extra clauses of two
    // or three literals over those variables are the constraints over the signals.
    Formula f = circuits::random_circuit(rng, 40 + (int)(rng() % 41), &n);
    for (int i = 0; i < n / 3; i++) f.push_back(circuits::random_clause(rng, n, 2 + (int)(rng() % 2)));
    LingelingALA::LGL* lgl = LingelingALA::lglinit();
    for (const auto& c : f) {
      for (int lit : c) LingelingALA::lgladd(lgl, lit);
      LingelingALA::lgladd(lgl, 0);
    }
    std::vector<int> frozen;
    for (int v = 1; v <= n; v++)
      if (rng() % 6 == 0) frozen.push_back(v), LingelingALA::lglfreeze(lgl, v);
    std::string where = "circuit " + std::to_string(round);
    int simp = LingelingALA::lglsimp(lgl, 1);  // one inprocessing round first
    // A zero result from lglsimp is not checked; any other result is compared like a solve result,
    // with no assumptions.
    if (simp) check_lgl_answer(lgl, simp, f, n, {}, where + " simplified");
    int res = LingelingALA::lglsat(lgl);
    check_lgl_answer(lgl, res, f, n, {}, where);
    (res == 10 ? sat : unsat)++;
    std::vector<int> assumptions;
    // After the plain call, the same engine is called again under assumptions over about a third
    // of the frozen variables.
    for (int v : frozen)
      if (rng() % 3 == 0) assumptions.push_back(rng() % 2 ? v : -v);
    for (int lit : assumptions) LingelingALA::lglassume(lgl, lit);
    check_lgl_answer(lgl, LingelingALA::lglsat(lgl), f, n, assumptions, where + " assumed");
    matched += lgl->stats->cgr.matched.all;
    LingelingALA::lglrelease(lgl);
  }
  EXPECT_GT(matched, 0);
  EXPECT_GT(sat, 0);
  EXPECT_GT(unsat, 0);
}

// Parses a DIMACS CNF file (false for another format).
bool read_cnf(const std::string& path, Formula* f, int* n) {
  // Empty lines and lines starting with 'c' are skipped. The 'p' line must read "p cnf n m" and
  // sets n; m is read but not compared. Literals before the header give false. A clause ends only
  // at a 0, so it may span lines, and literals after the last 0 are dropped. A file that cannot be
  // opened yields no lines and so false.
  std::ifstream in(path);
  std::string line;
  bool header = false;
  std::vector<int> c;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == 'c') continue;
    std::istringstream words(line);
    if (line[0] == 'p') {
      std::string p, fmt;
      int m;
      if (!(words >> p >> fmt >> *n >> m) || fmt != "cnf") return false;
      header = true;
      continue;
    }
    if (!header) return false;
    int lit;
    while (words >> lit) {
      if (lit) {
        c.push_back(lit);
      } else {
        f->push_back(c);
        c.clear();
      }
    }
  }
  return header;
}

// The CNF files of the benchmark set, solved with all defaults and then
// once more under assumptions over frozen variables.
TEST(LglAgreement, BenchmarkCnfFilesAgreeWithGlucose) {
  // TV_TEST_DATA_DIR is a macro from the build; without a bench directory the test is skipped
  // rather than failed.
  std::string dir = TV_TEST_DATA_DIR;
  dir += "/bench";
  DIR* d = opendir(dir.c_str());
  if (!d) GTEST_SKIP() << "no " << dir;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".cnf") names.push_back(name);
  }
  closedir(d);
  // readdir gives no fixed order, and the rng draws below depend on file order, so sorting keeps
  // runs reproducible.
  std::sort(names.begin(), names.end());
  std::mt19937 rng(530);
  int files = 0;
  for (const std::string& name : names) {
    Formula f;
    int n = 0;
    if (!read_cnf(dir + "/" + name, &f, &n)) continue;
    files++;
    LingelingALA::LGL* lgl = LingelingALA::lglinit();
    for (const auto& c : f) {
      for (int lit : c) LingelingALA::lgladd(lgl, lit);
      LingelingALA::lgladd(lgl, 0);
    }
    std::vector<int> assumptions;
    for (int v = 1; v <= n; v++)
      if (rng() % 10 == 0) {
        LingelingALA::lglfreeze(lgl, v);
        if (assumptions.size() < 3) assumptions.push_back(rng() % 2 ? v : -v);
      }
    check_lgl_answer(lgl, LingelingALA::lglsat(lgl), f, n, {}, name);
    for (int lit : assumptions) LingelingALA::lglassume(lgl, lit);
    check_lgl_answer(lgl, LingelingALA::lglsat(lgl), f, n, assumptions, name + " assumed");
    LingelingALA::lglrelease(lgl);
  }
  // Files in another format are skipped silently, so at least one must have parsed.
  EXPECT_GT(files, 0);
}

}  // namespace

// Medium random 3-SAT formulas: the Lingeling engine agrees with the Glucose
// engine, and its models satisfy the formula.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engines/glucose/Glucose.hh"
#include "engines/lingeling/lglib.hh"
#include "unit/lingeling/settings.hh"

namespace {

using Formula = std::vector<std::vector<int>>;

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

bool glucose_sat(const Formula& f, int n) {
  Glucose::Solver s;
  for (int v = 0; v < n; v++) s.newVar();
  for (const auto& c : f) {
    Glucose::vec<Glucose::Lit> ps;
    for (int lit : c) ps.push(Glucose::mkLit(std::abs(lit) - 1, lit < 0));
    if (!s.addClause_(ps)) return false;
  }
  return s.solve_() == Glucose::l_True;
}

int rounds(int quick) {
  const char* env = getenv("TV_LGL_ROUNDS");
  return env ? std::max(1, atoi(env) * quick / 300) : quick;
}

TEST(LglAgreement, Random3SatAgreesWithGlucose) {
  std::mt19937 rng(2024);
  int sat = 0, unsat = 0;
  for (int round = 0; round < rounds(40); round++) {
    int n = 60 + (int)(rng() % 91);
    Formula f = random_3sat(rng, n, (int)(n * 4.26));
    LingelingALA::LGL* lgl = LingelingALA::lglinit();
    for (const auto& c : f) {
      for (int lit : c) LingelingALA::lgladd(lgl, lit);
      LingelingALA::lgladd(lgl, 0);
    }
    int res = LingelingALA::lglsat(lgl);
    bool expected = glucose_sat(f, n);
    ASSERT_EQ(res, expected ? 10 : 20) << "round " << round << " with " << n << " variables";
    if (res == 10) {
      sat++;
      for (const auto& c : f) {
        bool ok = false;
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
      ran += setting.ran(lgl->stats);
      LingelingALA::lglrelease(lgl);
    }
    EXPECT_GT(ran, 0) << setting.name << ": its schedule never ran";
  }
}

}  // namespace

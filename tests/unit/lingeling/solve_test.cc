// Solving through the public interface: answers, models and failed
// assumptions against brute force, incremental use, and every schedule.
#include "settings.hh"
#include "solve_util.hh"

namespace {

using namespace solve_util;

using lgl_settings::apply;
using lgl_settings::Setting;
using lgl_settings::settings;

// Random formulas of up to 14 variables, each solved incrementally: clauses
// and assumptions are added between the calls.
void differential(const Setting& setting, unsigned seed, int count) {
  std::mt19937 rng(seed);
  for (int round = 0; round < count; round++) {
    int n = 3 + (int)(rng() % 12);
    LGL* lgl = lglinit();
    apply(lgl, setting);
    Formula f;
    int calls = 1 + (int)(rng() % 4);
    for (int call = 0; call < calls; call++) {
      int m = (int)(rng() % (2 * n + 1));
      for (int i = 0; i < m; i++) {
        Clause c = random_clause(rng, n, 1 + (int)(rng() % 4) + (rng() % 5 == 0 ? 3 : 0));
        if (c.size() == 1 && rng() % 3) c.push_back(1 + (int)(rng() % n));
        add(lgl, c);
        f.push_back(c);
      }
      std::vector<int> assumptions;
      int k = (int)(rng() % 4);
      for (int i = 0; i < k; i++) assumptions.push_back(random_clause(rng, n, 1)[0]);
      std::string where = std::string(setting.name) + " round " + std::to_string(round) +
                          " call " + std::to_string(call);
      solve_and_check(lgl, f, n, assumptions, where);
      if (::testing::Test::HasFailure()) break;
    }
    lglrelease(lgl);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(LglSolve, AnswersMatchBruteForce) { differential(settings()[0], 1, rounds(400)); }

TEST(LglSolve, EverySettingKeepsTheAnswers) {
  for (size_t i = 1; i < settings().size(); i++)
    differential(settings()[i], 100 + (unsigned)i, rounds(60));
}

}  // namespace

namespace {

using namespace solve_util;

// Search statistics on fixed formulas: any change of the search shows here.
TEST(LglSolve, SearchStatisticsOnFixedFormulas) {
  struct Row {
    unsigned seed;
    int n, m;
    const char* setting;
    int res;
    int64_t confs, decs, props;
  };
  // Rows past 100 conflicts include the inprocessing rounds.
  const Row rows[] = {
      {1, 100, 426, "defaults", 10, 360, 592, 8483},
      {3, 120, 511, "defaults", 10, 284, 441, 7560},
      {4, 80, 400, "defaults", 20, 45, 59, 821},
      {1, 100, 426, "restart3", 10, 423, 636, 10440},
      {4, 80, 400, "restart1", 20, 50, 112, 1058},
      {2, 100, 426, "randec", 10, 7, 66, 272},
      {5, 80, 400, "reduce2", 20, 71, 106, 1338},
      {1, 100, 426, "flipping", 10, 322, 460, 8481},
      {5, 80, 400, "bias-1", 20, 68, 97, 1152},
      {5, 80, 400, "phase-pos", 20, 58, 77, 1026},
  };
  for (const Row& row : rows) {
    std::mt19937 rng(row.seed);
    LGL* lgl = lglinit();
    for (const auto& s : lgl_settings::settings())
      if (!strcmp(s.name, row.setting)) lgl_settings::apply(lgl, s);
    for (int i = 0; i < row.m; i++) add(lgl, random_clause(rng, row.n, 3));
    int res = lglsat(lgl);
    const Stats* s = lgl->stats;
    SCOPED_TRACE(std::to_string(row.seed) + " " + row.setting);
    EXPECT_EQ(res, row.res);
    EXPECT_EQ(s->confs, row.confs);
    EXPECT_EQ(s->decs.decisions, row.decs);
    EXPECT_EQ(s->props.search, row.props);
    lglrelease(lgl);
  }
}

}  // namespace

namespace {

using namespace solve_util;

// Random sequences of every interface operation between the calls; the
// answers of the solving calls stay right.
// The assumptions a solving call would use: none after an answer (the call
// resets it first), otherwise those given since.
std::vector<int> pending(LGL* lgl) {
  if (lgl->state != RESET && lgl->state > USED) return {};
  return std::vector<int>(lgl->eassume.start, lgl->eassume.top);
}

bool melted(LGL* lgl, int lit) { return std::abs(lit) <= lgl->maxext && lgl->ext[std::abs(lit)].melted; }

std::vector<int> given(LGL* lgl) { return std::vector<int>(lgl->eassume.start, lgl->eassume.top); }

TEST(LglSolve, MixedIncrementalOperations) {
  std::mt19937 rng(31);
  for (int round = 0; round < rounds(150); round++) {
    const int n = 4 + (int)(rng() % 9);
    LGL* lgl = lglinit();
    Formula f;
    std::vector<int> frozen((size_t)n + 1, 0);
    for (int step = 0; step < 25 && !::testing::Test::HasFailure(); step++) {
      std::string where = "round " + std::to_string(round) + " step " + std::to_string(step);
      int lit = random_clause(rng, n, 1)[0];
      switch (rng() % 15) {
        case 0:
        case 1:
        case 2: {
          // Variables removed by inprocessing are not used again.
          Clause c = random_clause(rng, n, 1 + (int)(rng() % 4));
          if (removed(lgl, c)) break;
          add(lgl, c);
          f.push_back(c);
          break;
        }
        case 3:
          // Inprocessing melts the variables that were neither frozen nor
          // assumed; those can no longer be assumed or frozen.
          if (!melted(lgl, lit) && !removed(lgl, lit)) lglassume(lgl, lit);
          break;
        case 4:
          lglsetphase(lgl, lit);
          break;
        case 5:
          if (melted(lgl, lit) || removed(lgl, lit)) break;
          lglfreeze(lgl, lit);
          frozen[(size_t)std::abs(lit)]++;
          break;
        case 11:
          if (frozen[(size_t)std::abs(lit)]) {
            lglmelt(lgl, lit);
            frozen[(size_t)std::abs(lit)]--;
          }
          break;
        case 12:
          lglresetphase(lgl, lit);
          break;
        case 13:
          // The number of changed values is at most the number of variables.
          if (lgl->state == EXTENDED) {
            int changed = lglchanged(lgl);
            EXPECT_GE(changed, 0) << where;
            EXPECT_LE(changed, lglmaxvar(lgl)) << where;
          }
          break;
        case 14: {
          // A literal fixed at the top level is implied by the formula.
          int fixed = lglfixed(lgl, lit);
          if (fixed && !lglinconsistent(lgl)) {
            Formula g = f;
            g.push_back({fixed > 0 ? -lit : lit});
            EXPECT_FALSE(brute_sat(g, n)) << where << ": fixed literal " << lit;
          }
          break;
        }
        case 6:
          if (!lglinconsistent(lgl) && !given(lgl).empty()) {
            Clause c;
            for (int a : given(lgl)) c.push_back(-a);
            lglnegass(lgl);
            f.push_back(c);
          }
          break;
        case 7:
          if (!lglinconsistent(lgl)) {
            for (int a : given(lgl)) f.push_back({a});
            lglfixate(lgl);
          }
          break;
        case 8:
          if (pending(lgl).empty()) lglookahead(lgl);
          lglflushcache(lgl);
          break;
        case 9: {
          std::vector<int> a = pending(lgl);
          if (lglsimp(lgl, (int)(rng() % 2)) == 20) {
            EXPECT_FALSE(brute_sat(f, n, a)) << where;
          }
          break;
        }
        default: {
          std::vector<int> a = pending(lgl);
          int res = lglsat(lgl);
          EXPECT_EQ(res, brute_sat(f, n, a) ? 10 : 20) << where;
          if (res == 10) {
            for (const Clause& c : f) {
              bool ok = false;
              for (int x : c) ok = ok || lglderef(lgl, x) > 0;
              EXPECT_TRUE(ok) << where;
            }
            for (int x : a) EXPECT_EQ(lglderef(lgl, x), 1) << where << ": assumption " << x;
          }
          if (res == 20 && !a.empty()) {
            std::vector<int> failed;
            for (int x : a)
              if (lglfailed(lgl, x)) failed.push_back(x);
            EXPECT_FALSE(brute_sat(f, n, failed)) << where;
          }
        }
      }
    }
    lglrelease(lgl);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace

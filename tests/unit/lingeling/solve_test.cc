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
  const Row rows[] = {
      {1, 100, 426, "defaults", 10, 671, 998, 16783},
      {3, 120, 511, "defaults", 10, 396, 616, 10302},
      {4, 80, 400, "defaults", 20, 45, 59, 821},
      {1, 100, 426, "restart3", 10, 223, 372, 5398},
      {4, 80, 400, "restart1", 20, 50, 112, 1058},
      {2, 100, 426, "randec", 10, 7, 66, 272},
      {5, 80, 400, "reduce2", 20, 71, 106, 1338},
      {1, 100, 426, "flipping", 10, 406, 623, 9864},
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

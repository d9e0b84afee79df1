// Solving through the public interface: answers, models and failed
// assumptions against brute force, incremental use, and every schedule.
#include "solve_util.hh"

namespace {

using namespace solve_util;

struct Setting {
  const char* name;
  std::vector<std::pair<const char*, int>> opts;
};

// Option settings that exercise every schedule; answers never change.
const std::vector<Setting> kSettings = {
    {"defaults", {}},
    {"reduce1", {{"redlinit", 1}, {"reduce", 1}}},
    {"reduce2", {{"redlinit", 1}, {"reduce", 2}}},
    {"reduce3", {{"redlinit", 1}, {"reduce", 3}}},
    {"reduce4", {{"redlinit", 1}, {"reduce", 4}, {"acts", 0}}},
    {"reduce-bound", {{"redlinit", 1}, {"redlbound", 1}, {"redfixed", 1}}},
    {"restart0", {{"restart", 0}}},
    {"restart1", {{"restart", 1}, {"restartint", 1}}},
    {"restart2", {{"restart", 2}, {"restartint", 1}}},
    {"restart3", {{"restart", 3}, {"restartint", 1}, {"agile", 100}}},
    {"phase-neg", {{"phase", -1}}},
    {"phase-pos", {{"phase", 1}, {"phaseneginit", 5}}},
    {"randec", {{"randec", 1}, {"randecint", 2}}},
    {"norandec", {{"randec", 0}}},
    {"flipping", {{"flipping", 1}, {"flipint", 0}, {"flipdur", 3}, {"fliptop", 0}}},
    {"bias-1", {{"bias", -1}}},
    {"bias0", {{"bias", 0}}},
    {"bias1", {{"bias", 1}}},
    {"bias2", {{"bias", 2}}},
    {"sortlits", {{"sortlits", 1}, {"redlinit", 1}}},
    {"compact1", {{"compact", 1}}},
    {"compact2", {{"compact", 2}, {"defragint", 100}, {"defragfree", 10}}},
    {"queue", {{"queuemergelim", 1}, {"queuefactor", 500}, {"gluescale", 1}}},
};

void apply(LGL* lgl, const Setting& s) {
  for (const auto& [name, value] : s.opts) lglsetopt(lgl, name, value);
}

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

TEST(LglSolve, AnswersMatchBruteForce) { differential(kSettings[0], 1, rounds(400)); }

TEST(LglSolve, EverySettingKeepsTheAnswers) {
  for (size_t i = 1; i < kSettings.size(); i++) differential(kSettings[i], 100 + (unsigned)i, rounds(60));
}

// Harder formulas near the threshold, so that reductions, restarts and
// defragmentation really happen.
TEST(LglSolve, ThresholdFormulasUnderEverySetting) {
  for (const Setting& s : kSettings) {
    std::mt19937 rng(7);
    for (int round = 0; round < rounds(6); round++) {
      const int n = 14;
      Formula f;
      for (int i = 0; i < 60; i++) f.push_back(random_clause(rng, n, 3));
      LGL* lgl = lglinit();
      apply(lgl, s);
      for (const Clause& c : f) add(lgl, c);
      solve_and_check(lgl, f, n, {}, std::string(s.name) + " threshold " + std::to_string(round));
      lglrelease(lgl);
    }
  }
}

}  // namespace

// Core-guided base: weight levels, stratified solving, hardening and
// complete Boolean multilevel optimisation.
#include <algorithm>
#include <cstdint>
#include <iostream>

#include "algorithms/framework/ms_basecg.hh"

using cgutil::sat_add;
using cgutil::sat_mul;

namespace {
// Marks the object as solving in steps while alive.
class StepScope {
 public:
  // Sets the flag on entry and clears it when the scope ends, so in_steps is false again after
  // every return from the stepped solvers, early false returns included.
  explicit StepScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~StepScope() { flag_ = false; }
  StepScope(const StepScope&) = delete;
  StepScope& operator=(const StepScope&) = delete;

 private:
  bool& flag_;
};
}  // namespace

// Each run of equal weights, in the order pair_cmp gives, becomes one level of (weight, soft
// clause indices).
void MSAlgoCG::mk_stratified_weights() {
  levels.clear();
  std::vector<std::pair<LINT, ULINT>> pairs;
  pairs.reserve(wghts.size());
  for (ULINT i = 0; i < wghts.size(); ++i) pairs.emplace_back(wghts[i], i);
  std::sort(pairs.begin(), pairs.end(), pair_cmp);
  for (const auto& p : pairs) {
    if (levels.empty() || levels.back().first != p.first) levels.emplace_back(p.first, IntVector());
    levels.back().second.push_back(static_cast<LINT>(p.second));
  }
}

// Flips the assumption sign of each clause in levels next..last and leaves next at the first level
// not flipped. A second flip would switch a clause off again, so next keeps each level from being
// flipped twice: with next 0 and last 2, levels 0 to 2 are flipped and next becomes 3.
void MSAlgoCG::turn_on_clauses(ULINT last, ULINT& next) {
  ULINT i = next;
  for (; i <= last && i < levels.size(); ++i) {
    for (LINT idx : levels[i].second) {
      if (idx >= 0 && static_cast<ULINT>(idx) < assumps.size()) assumps[idx] = -assumps[idx];
    }
  }
  next = i;
}

// Ratio mode stops at s when its weight exceeds the summed weight of all later levels (partial
// BMO), or when the later levels average more than ratio clauses each; otherwise it merges the
// next level. For example, later sizes 2 and 4 give 6/2 = 3, which stops at ratio 2.
void MSAlgoCG::compute_wght_lb(ULINT& level, float ratio) {
  const ULINT n = levels.size();
  ULINT s = level;
  if (s >= n) {
    curr_wght = 0;
    return;
  }
  if (ratio > 0) {
    while (true) {
      if (s >= n - 1) {
        curr_wght = levels[s].first;
        return;
      }
      double k = static_cast<double>(n - 1 - s);
      double c = 0, w = 0;
      for (ULINT t = s + 1; t < n; ++t) {
        double sz = static_cast<double>(levels[t].second.size());
        c += sz;
        w += sz * static_cast<double>(levels[t].first);
      }
      curr_wght = levels[s].first;
      if (static_cast<double>(levels[s].first) > w && w != 0) {
        std::cout << "c" << tag << "partial BMO detected" << std::endl;
        return;
      }
      if (c / k > ratio) return;
      level = s + 1;
      s = s + 1;
    }
  }
  // Non-positive ratio: levels are merged until the mean clause count of levels 0..s exceeds
  // -ratio. With ratio 0, a non-empty first level already stops it.
  const double bound = -static_cast<double>(ratio);
  while (true) {
    double total = 0;
    for (ULINT t = 0; t <= s; ++t) total += static_cast<double>(levels[t].second.size());
    double mean = total / static_cast<double>(s + 1);
    curr_wght = levels[s].first;
    if (mean > bound) return;
    level = s + 1;
    s = s + 1;
    if (s >= n) return;
  }
}

// Distance mode merges the next level while its weight lies at most distance percent below the
// running mean weight. With distance 20, weight 10 (2 clauses) then 9 gives mean 10 and drop 0.1,
// so 9 is merged; a following 5 gives mean 29/3 ≈ 9.67 and drop ≈ 0.48, which stops with curr_wght
// 9.
void MSAlgoCG::compute_wght_lb(ULINT& level, int distance) {
  const ULINT n = levels.size();
  ULINT s = level;
  if (s >= n) {
    curr_wght = 0;
    return;
  }
  const float x = static_cast<float>(distance / 100.0);
  // Clause count and weight sum are 32-bit quantities here, taken modulo 2^32.
  uint32_t cnt = static_cast<uint32_t>(levels[s].second.size());
  uint32_t sum = cnt * static_cast<uint32_t>(levels[s].first);
  curr_wght = levels[s].first;
  while (s + 1 < n) {
    float g = static_cast<float>(levels[s + 1].first);
    float avg = static_cast<float>(static_cast<int32_t>(sum)) / static_cast<float>(static_cast<int32_t>(cnt));
    float test = (avg - g) / avg;
    if (test > x) return;
    curr_wght = levels[s + 1].first;
    uint32_t add = static_cast<uint32_t>(levels[s + 1].second.size());
    cnt += add;
    sum += add * static_cast<uint32_t>(levels[s + 1].first);
    level = s + 1;
    s = s + 1;
  }
}

bool MSAlgoCG::solve_stratified() {
  curr_level = 0;
  ULINT next = 0;
  mk_stratified_weights();
  if (levels.empty()) return solve_normal();  // no soft clause: nothing to stratify
  StepScope steps(in_steps);
  const float ratio = static_cast<float>(levels.size()) / opts.strat_divty;
  const int distance = opts.strat_dist;
  std::cout << "c" << tag;
  if (distance == 0) {
    std::cout << "strat. ratio: " << static_cast<double>(ratio) << std::endl;
    compute_wght_lb(curr_level, ratio);
  } else {
    std::cout << "strat. distance: " << distance << std::endl;
    compute_wght_lb(curr_level, distance);
  }
  // Negating every assumption switches all soft clauses off; turn_on_clauses negates each level
  // back as the steps reach it.
  for (LINT& a : assumps) a = -a;
  // Every level is switched on before the loop ends, also when the merge
  // reaches a level of weight 0 (its bound is then 0): stopping there would
  // leave the heavier levels of that step off, and the first step must be
  // solved in any case, or no model would be computed at all.
  while (next < levels.size()) {
    turn_on_clauses(curr_level, next);
    if (verbose) std::cout << "c" << tag << "stratif. weight lb: " << curr_wght << std::endl;
    split_flag = false;
    ULINT nassumps = assumps.size();
    if (!solve_normal()) return false;
    // After the last level the step's cost is final, so no hardening or reset follows.
    if (next >= levels.size()) break;
    std::cout << "c" << tag << "curr optimum: " << cost << std::endl;
    if (alg_kind == 8 || alg_kind == 16 || alg_kind == 17) harden_clauses(curr_level, next, nassumps);
    reset_stratified();
    std::cout << std::endl;
    curr_level += 1;
    update_stratified_weights();
    if (distance == 0) compute_wght_lb(curr_level, ratio);
    else compute_wght_lb(curr_level, distance);
  }
  return true;
}

// s is the saturated total weight of the levels after `level`. When the current weight exceeds it,
// each active switched-on clause (negative assumption) heavier than s is hardened, since
// falsifying it would cost more than all later levels together (for example, later total 7 and
// weight 10).
void MSAlgoCG::harden_clauses(ULINT& level, ULINT& next, ULINT nassumps) {
  (void)next;
  (void)nassumps;
  LINT s = 0;
  for (ULINT t = level + 1; t < levels.size(); ++t) {
    s = sat_add(s, sat_mul(static_cast<LINT>(levels[t].second.size()), levels[t].first));
  }
  if (curr_wght <= s) return;
  ULINT count = 0;
  const ULINT n = std::min<ULINT>({static_cast<ULINT>(soft_cls.size()), assumps.size(), wghts.size(), active.size()});
  for (ULINT j = 0; j < n; ++j) {
    if (assumps[j] < 0 && wghts[j] > s && active[j]) {
      harden_soft_clause(j);
      ++count;
    }
  }
  if (verbose) std::cout << "c" << tag << "hardened: " << count << std::endl;
}

// The clause goes to the hard set together with a unit of its assumption literal, fixing the
// blocking variable as the assumption did; active false keeps dumps and later hardening from
// taking it again.
void MSAlgoCG::harden_soft_clause(ULINT j) {
  hard_cls.create_clause(soft_cls[j]);
  hard_cls.create_unit_clause(assumps[j]);
  active[j] = false;
}

void MSAlgoCG::harden_simple() {
  ULINT count = 0;
  const ULINT n = std::min<ULINT>({static_cast<ULINT>(soft_cls.size()), assumps.size(), active.size()});
  for (ULINT j = 0; j < n; ++j) {
    if (assumps[j] < 0 && active[j]) {
      harden_soft_clause(j);
      ++count;
    }
  }
  if (verbose) std::cout << "c" << tag << "hardened: " << count << std::endl;
}

// Walking from the last level back, total is the weight of levels i..end, and each preceding
// level's weight must exceed it. With weights 10 (1 clause), 3 (2) and 1 (2), the checks 3 > 2 and
// 10 > 8 pass. A last level of weight 0 or less fails.
bool MSAlgoCG::check_complete_bmo() {
  if (levels.empty()) mk_stratified_weights();
  bool ok = true;
  if (!levels.empty()) {
    if (levels.back().first <= 0) {
      ok = false;
    } else {
      LINT total = 0;
      for (ULINT i = levels.size() - 1; i >= 1; --i) {
        total = sat_add(total, sat_mul(static_cast<LINT>(levels[i].second.size()), levels[i].first));
        if (!(levels[i - 1].first > total)) {
          ok = false;
          break;
        }
      }
    }
  }
  if (verbose) {
    std::cout << "c" << tag << "complete-bmo ";
    if (ok) std::cout << "instance detected: " << levels.size() << " opt levels";
    else std::cout << "is violated";
    std::cout << std::endl;
  }
  return ok;
}

// Solves one level per step and adds each step's cost to total, which becomes cost at the end;
// after each step the switched-on clauses are hardened before reset() runs.
bool MSAlgoCG::solve_complete_bmo() {
  if (levels.empty()) mk_stratified_weights();
  if (levels.empty()) return solve_normal();
  StepScope steps(in_steps);
  for (LINT& a : assumps) a = -a;
  ULINT next = 0;
  ULINT j = 0;
  curr_wght = levels[0].first;
  LINT total = 0;
  while (next < levels.size()) {
    turn_on_clauses(j, next);
    if (verbose) {
      std::cout << std::endl;
      std::cout << "c" << tag << "curr weight: " << curr_wght << " (" << levels[j].second.size() << " clauses)"
                << std::endl;
    }
    if (!solve_normal()) return false;
    total = sat_add(total, cost);
    if (next >= levels.size()) break;
    if (verbose) std::cout << "c" << tag << "curr optimum: " << total << std::endl;
    j += 1;
    harden_simple();
    reset();
    // Failures are counted per step, so core minimisation is tried again at the next level.
    minz_fails = 0;
    curr_wght = levels[j].first;
  }
  cost = total;
  return true;
}

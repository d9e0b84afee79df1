// Pref: the interval search over position ranges, its encodings, and the
// upper-bound refinement through the external model finder.
#include "algorithms/ms_pref.hh"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "algorithms/framework/ms_oll_sums.hh"
#include "encodings/totalizer.hh"
#include "encodings/totiter.hh"

extern char** environ;

namespace {

const char kModelPrefix[] = "c model:";
// 8 characters: the prefix without its terminating NUL.
const size_t kModelPrefixLen = sizeof(kModelPrefix) - 1;

// Scans the finder's output a chunk at a time: lines of any length, only the
// first model line kept; everything after it is read and dropped.
class ModelLineScanner {
 public:
  // A line is compared with the prefix once it reaches that length; a mismatch clears it and skips
  // to the next newline. After found_ is set, bytes are ignored, so line_ keeps the model line.
  void feed(const char* data, size_t n) {
    for (size_t i = 0; i < n && !found_; ++i) {
      const char c = data[i];
      if (c == '\n') {
        end_line();
        continue;
      }
      if (skipping_) continue;
      line_.push_back(c);
      // A line that cannot be the model line is not kept.
      if (line_.size() == kModelPrefixLen && line_ != kModelPrefix) {
        skipping_ = true;
        line_.clear();
      }
    }
  }
  void finish() {
    if (!found_) end_line();
  }
  bool found() const { return found_; }
  const std::string& line() const { return line_; }

 private:
  // A kept line of at least the prefix length has matched the prefix and is the model line;
  // shorter or skipped lines are cleared.
  void end_line() {
    if (!skipping_ && line_.size() >= kModelPrefixLen) {
      found_ = true;
      return;
    }
    line_.clear();
    skipping_ = false;
  }
  std::string line_;
  bool skipping_ = false;
  bool found_ = false;
};

}  // namespace

// Example: "c model: 1 -2 0" gives {1, -1}, since the final "0" follows the last space. An inner
// "0" gives 0, and "--3", "3-" or "-" make it return false.
bool parse_model_line(const std::string& line, IntVector& entries) {
  entries.clear();
  // The pieces between single spaces; the last one ends the line (the
  // terminating 0) and is not taken.
  const size_t last_space = line.rfind(' ');
  if (last_space == std::string::npos) return true;
  size_t from = 0;
  while (from <= last_space) {
    size_t to = line.find(' ', from);
    if (to == std::string::npos || to > last_space) to = last_space;
    if (to > from) {
      const std::string_view p(line.data() + from, to - from);
      // Pieces such as "c" and "model:" are no entries.
      if (p.find_first_not_of("0123456789-") == std::string_view::npos) {
        // Only the sign is taken, from the whole value: no width can flip it.
        const bool neg = p[0] == '-';
        const std::string_view digits = neg ? p.substr(1) : p;
        if (digits.empty() || digits.find('-') != std::string_view::npos) return false;
        const bool zero = digits.find_first_not_of('0') == std::string_view::npos;
        entries.push_back(zero ? 0 : (neg ? -1 : 1));
      }
    }
    from = to + 1;
  }
  return true;
}

// Returns false on a failed pipe or spawn, an abnormal or nonzero exit, or a missing or malformed
// model line.
bool run_model_finder(const std::string& file, IntVector& entries) {
  entries.clear();
  int fds[2];
  // O_CLOEXEC keeps both ends out of the child; the dup2 onto standard output gives it the write
  // end.
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string a0 = "kvor", a1 = "-num", a2 = "1", a3 = "-wm", a4 = file;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "kvor", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The write end is closed in the parent at once, because otherwise read would never see end of
  // file.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return false;
  }
  // The whole output is read before the wait: a finder that writes more
  // than the pipe holds would otherwise never end.
  ModelLineScanner scan;
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // End of file, or a read error other than EINTR, ends the loop.
    if (n <= 0) break;
    scan.feed(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  scan.finish();
  int status = 0;
  pid_t w;
  do {
    w = waitpid(pid, &status, 0);
  } while (w < 0 && errno == EINTR);
  if (w != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (!scan.found()) return false;
  IntVector values;
  if (!parse_model_line(scan.line(), values)) return false;
  entries.push_back(0);  // entry 0 is no variable
  // Entry v then holds the sign of the v-th value on the line.
  entries.insert(entries.end(), values.begin(), values.end());
  return true;
}

Pref::Pref(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSAlgoIt(hard, soft, weights, ids, options, given) {
  bound_outputs.clear();
  value_bits.clear();
  range_stack.clear();
  tested_costs.clear();
  cost_assumption.clear();
  alg_kind = 3;
  tag = " (pref) ";
  // Only unweighted formulas are accepted; otherwise the run exits with status 1.
  if (weighted) {
    std::cout << "c" << tag << "error: " << "weighted formulas are not supported!" << std::endl;
    std::exit(1);
  }
}

Pref::~Pref() = default;

// Example: lb 3 and ub 8 give width 5, d = ceil(log2 6) = 3, span 8 and tested_costs of size 12. A
// failed range wider than one bit splits in two; its leading half is pushed last, so it is tried
// first.
void Pref::solve_loop() {
  start_lb = lb;
  if (opts.calc_bounds) refine_upper_bound();
  const LINT width = ub - lb;
  const ULINT d = width > 0 ? static_cast<ULINT>(std::ceil(std::log2(static_cast<double>(width) + 1.0))) : 0;
  value_bits.assign(d, true);
  // Costs up to start_lb + 2^d - 1 can be formed (and raised to ub).
  const ULINT span = d >= 63 ? static_cast<ULINT>(width) : (ULINT{1} << d);
  tested_costs.assign(static_cast<size_t>(std::max<LINT>(ub, start_lb + static_cast<LINT>(span))) + 1, false);
  create_encoding(ub);
  range_stack.assign(1, Range{0, d});
  while (!range_stack.empty()) {
    const Range r = range_stack.back();
    range_stack.pop_back();
    // Example: {0, 3} gives h 1, pushing {1, 2} and then {0, 1}.
    if (!check_range(r) && r[1] > 1) {
      const ULINT h = r[1] / 2;
      range_stack.push_back(Range{r[0] + h, r[1] - h});
      range_stack.push_back(Range{r[0], h});
    }
  }
  // The result is ub: the least cost the oracle accepted, or the bound it started with.
  cost = ub;
}

// Costs outside the table count as untested.
bool Pref::cost_tested(LINT c) const {
  return c >= 0 && static_cast<size_t>(c) < tested_costs.size() && tested_costs[static_cast<size_t>(c)];
}

void Pref::mark_tested(LINT c) {
  if (c < 0) return;
  if (static_cast<size_t>(c) >= tested_costs.size()) tested_costs.resize(static_cast<size_t>(c) + 1, false);
  tested_costs[static_cast<size_t>(c)] = true;
}

void Pref::set_range(const Range& r, bool value) {
  for (ULINT i = r[0]; i < r[0] + r[1] && i < value_bits.size(); ++i) value_bits[i] = value;
}

void Pref::set_cost_assumption() {
  cost_assumption.clear();
  // Assumes output number `cost` false; when there is no such output, nothing is assumed.
  if (cost >= 0 && static_cast<ULINT>(cost) < bound_outputs.size())
    cost_assumption.push_back(-bound_outputs[static_cast<size_t>(cost)]);
}

// Example: with bits 111, range {0, 1} clears the leading bit, giving value 3 and cost start_lb +
// 3. A cost already tried or found unsatisfiable sets the bits back and returns false. A
// satisfiable one keeps them cleared, so later ranges lower the value further.
bool Pref::check_range(const Range& r) {
  set_range(r, false);
  cost = start_lb + static_cast<LINT>(get_value_id());
  if (cost_tested(cost)) {
    set_range(r, true);
    return false;
  }
  mark_tested(cost);
  if (verbose) std::cout << "c" << tag << "curr cost: " << cost << "; " << "interval: [" << lb << ", " << ub << "];" << std::endl;
  // A cost at or above ub needs no oracle call and counts as done.
  if (cost >= ub) return true;
  set_cost_assumption();
  IntVector a = cost_assumption;
  if (!oracle->call(a)) {
    set_range(r, true);
    unsat_calls += 1;
    lb = cost;
    return false;
  }
  sat_calls += 1;
  ub = cost;
  oracle->model(solution);
  // The cap becomes a permanent clause, so later calls only seek cheaper models.
  if (!cost_assumption.empty()) oracle->solver->add_final_clause(cost_assumption);
  return true;
}

// value_bits[0] is the most significant bit: {1, 0, 1} gives 5.
ULINT Pref::get_value_id() {
  const size_t d = value_bits.size();
  ULINT v = 0;
  for (size_t i = 0; i < d; ++i)
    if (value_bits[i]) v |= ULINT{1} << (d - 1 - i);
  return v;
}

void Pref::give_to_oracle(ClauseSet& set) {
  for (IntVector& cl : set) oracle->solver->add_final_clause(cl);
}

void Pref::create_encoding(LINT k) {
  ClauseSet set;
  // Any other name selects create_itot.
  const std::string& enc = opts.card_enc;
  if (enc == "cardn") {
    std::cout << "c" << tag << "using cardn encoding;" << std::endl;
    create_cardnetwork(k, rvars, set);
  } else if (enc == "sortn") {
    std::cout << "c" << tag << "using sortn encoding;" << std::endl;
    create_sorter(k, rvars, set);
  } else if (enc == "tot") {
    std::cout << "c" << tag << "using tot encoding;" << std::endl;
    bound_outputs.clear();
    to_TO(id_mgr, set, bound_outputs, rvars);
  } else {
    std::cout << "c" << tag << "using itot encoding;" << std::endl;
    create_itot(k, rvars, set);
  }
  give_to_oracle(set);
}

void Pref::create_sorter(LINT k, IntVector& inputs, ClauseSet& set) {
  (void)k;
  // A network over one input is that input.
  if (inputs.size() < 2) {
    bound_outputs = inputs;
    return;
  }
  bound_outputs = ::create_sorter(id_mgr, set, inputs);
}

void Pref::create_cardnetwork(LINT k, IntVector& inputs, ClauseSet& set) {
  // k is raised to at least 1 and capped at UINT32_MAX >> 1 before the cast.
  const LINT kk = std::max<LINT>(k, 1);
  bound_outputs = create_sorterk(id_mgr, set, inputs, static_cast<unsigned>(std::min<LINT>(kk, UINT32_MAX >> 1)));
}

void Pref::create_itot(LINT k, IntVector& inputs, ClauseSet& set) {
  bound_outputs.clear();
  // k is clamped into [0, UINT32_MAX - 1] so the cast keeps its value.
  const unsigned kk = static_cast<unsigned>(std::clamp<LINT>(k, 0, static_cast<LINT>(UINT32_MAX - 1)));
  TotTree* root = totiter_TONew(id_mgr, set, inputs, kk);
  // A null tree leaves no outputs; the tree is freed after its vars are copied.
  if (root != nullptr) bound_outputs.assign(root->vars.begin(), root->vars.end());
  free_tottree(root);
}

// Soft clause i pairs with rvars[i], and its own literals end at the first variable of at least
// rvars[0]. When none of them is true, it adds its weight and, when asked, its relaxation
// variable. Example: (3, -5, r) with 3 false and 5 true adds its weight.
LINT Pref::falsified_cost(const IntVector& model, std::vector<LINT>* falsified) const {
  LINT sum = 0;
  const LINT first_relax = rvars.empty() ? 0 : rvars[0];
  for (size_t i = 0; i < rvars.size() && i < soft_cls.size(); ++i) {
    bool sat = false;
    for (LINT l : soft_cls[i]) {
      if ((l < 0 ? -l : l) >= first_relax) break;
      if (cgutil::lit_value(model, l) > 0) {
        sat = true;
        break;
      }
    }
    if (sat) continue;
    sum += wghts[i];
    if (falsified != nullptr) falsified->push_back(rvars[i]);
  }
  return sum;
}

LINT Pref::recompute_ub(IntVector& model) { return falsified_cost(model, nullptr); }

// Every variable 1 to nvars needs a nonzero entry, and each of the first nhard hard clauses needs
// a true literal.
bool Pref::model_acceptable(const IntVector& model) const {
  if (model.size() < nvars + 1) return false;
  for (ULINT v = 1; v <= nvars; ++v)
    if (model[v] == 0) return false;
  for (ULINT i = 0; i < nhard && i < hard_cls.size(); ++i) {
    bool sat = false;
    for (LINT l : hard_cls[i]) sat = sat || cgutil::lit_value(model, l) > 0;
    if (!sat) return false;
  }
  return true;
}

// Uses the first input file; any failure leaves ub and solution as they were, and only a strictly
// lower cost replaces them.
void Pref::refine_upper_bound() {
  if (opts.input_files.empty()) return;
  IntVector model;
  if (!run_model_finder(opts.input_files[0], model)) return;
  // A model the formula does not accept says nothing about the optimum.
  if (!model_acceptable(model)) return;
  const LINT c = recompute_ub(model);
  if (c < ub) {
    if (verbose) std::cout << "c" << tag << "refining ub: " << ub << " -> " << c << std::endl;
    ub = c;
    solution = model;
  }
}

// The solve step: hard/soft split, competition configuration, the algorithm
// factory, the solve call and the result lines.
#include "frontend/solve.hh"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include "algorithms/framework/ms_base.hh"
#include "clset/tool_abort.hh"
#include "oracles/engine_adapter.hh"

// The algorithm classes of the factory.
#include "algorithms/ms_cgr.hh"
#include "algorithms/ms_cgri.hh"
#include "algorithms/ms_crolliti.hh"
#include "algorithms/ms_duzedu.hh"
#include "algorithms/ms_duzedu_strat.hh"
#include "algorithms/ms_msu1.hh"
#include "algorithms/ms_oll.hh"
#include "algorithms/ms_oll2.hh"
#include "algorithms/ms_olli.hh"
#include "algorithms/ms_ollik.hh"
#include "algorithms/ms_msu3.hh"
#include "algorithms/ms_binc.hh"
#include "algorithms/ms_prgbc.hh"
#include "algorithms/ms_bins.hh"
#include "algorithms/ms_lssu.hh"
#include "algorithms/ms_lsus.hh"
#include "algorithms/ms_pref.hh"
#include "algorithms/ms_prefc.hh"
#include "algorithms/ms_prefc_inc.hh"
#include "algorithms/ms_prgit.hh"
#include "algorithms/ms_bincd.hh"
#include "algorithms/ms_bincd2.hh"
#include "algorithms/ms_prgbcd.hh"
#include "algorithms/ms_prgbcd2.hh"

LINT empty_cost = 0;
AlgoBuilder algorithm_builder_override = nullptr;

bool process_clset(SimpleClauseSet& input, ClauseSet& hard, ClauseSet& soft, IntVector& weights) {
  // CNF input keeps the top weight 1, which must not turn its clauses hard; a
  // top weight written on a WCNF format line counts as it is, 1 included.
  const LINT top = input.top == 1 && !input.has_top ? 0 : input.top;
  LINT soft_sum = 0;
  for (ClauseData& cd : input.clauses) {
    // A clause of weight 0 costs nothing whatever the model: leave it out.
    if (cd.weight == 0) continue;
    const bool is_hard = cd.weight == top;
    if (!is_hard && cd.weight < 0) tool_abort("Invalid clause weight: soft clause weights must be positive");
    if (cd.lits.empty()) {
      if (is_hard) {
        std::fputs("s UNSATISFIABLE\n", stdout);
        return false;
      }
      empty_cost = add_weights(empty_cost, cd.weight);
      continue;
    }
    if (is_hard) {
      hard.create_clause(cd.lits);
    } else {
      soft.create_clause(cd.lits);
      weights.push_back(cd.weight);
      soft_sum = add_weights(soft_sum, cd.weight);
    }
  }
  // The algorithms use 1 + the soft weights as their top weight, and the
  // printed cost adds the empty clauses' weights: both must stay in range.
  add_weights(add_weights(soft_sum, empty_cost), 1);
  return true;
}

void choose_compet15_config(ClauseSet& hard, ClauseSet& soft, IntVector& weights, Options& opts) {
  if (is_weighted(weights)) {
    opts.algorithm = "duzedu";
    opts.solver = "glucose";
    opts.calc_bounds = true;
    opts.complete_bmo = true;
    opts.psave = 0;
    opts.squeeze = true;
    opts.stratified = true;
    opts.strat_divty = 2.0f;
    opts.trim = 5;
    opts.verb = 2;
  } else if (!hard.empty()) {
    opts.algorithm = "duzedu";
    opts.solver = "glucose";
    opts.calc_bounds = true;
    opts.psave = 0;
    opts.squeeze = true;
    opts.trim = 5;
    opts.verb = 2;
  } else {
    opts.algorithm = "duzedu";
    opts.solver = "iminisat";
    opts.verb = 2;
  }
}

void choose_compet_config(ClauseSet& hard, ClauseSet& soft, IntVector& weights, Options& opts) {
  opts.calc_bounds = true;
  opts.solver = "glucose-i";
  opts.verb = 2;
  if (is_weighted(weights)) {
    opts.algorithm = "olli";
    opts.card_enc = "tot";
    opts.complete_bmo = true;
    opts.trim = 5;
    return;
  }
  if (!hard.empty()) {
    opts.algorithm = "prgbcd2";
    opts.card_enc = "kmtot";
    opts.prog_merge = "next";
    opts.prog_geom = true;
  } else {
    opts.algorithm = "msu1";
    opts.trim = 5;
  }
}

void choose_duzedu_config(Options& opts) {
  opts.algorithm = "duzedu";
  opts.solver = "glucose-i";
  opts.calc_bounds = true;
  opts.complete_bmo = true;
  opts.verb = 2;
  opts.trim = 5;
}

namespace {

using AlgoMaker = MSAlgo* (*)(ClauseSet&, ClauseSet&, IntVector&, IDManager&, Options&, IntVector&);

template <class Algo>
MSAlgo* make_algo(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& idm, Options& opts,
                  IntVector& given) {
  return new Algo(hard, soft, weights, idm, opts, given);
}

// The OLL algorithm with iterative totalizers: the stratified class serves
// stratified runs on weighted formulas.
MSAlgo* make_duzedu(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& idm, Options& opts,
                    IntVector& given) {
  if (opts.stratified && is_weighted(weights)) return make_algo<MSUDUZEDUS>(hard, soft, weights, idm, opts, given);
  return make_algo<MSUDUZEDU>(hard, soft, weights, idm, opts, given);
}

struct AlgoEntry {
  const char* name;
  AlgoMaker maker;
};

// The algorithm names, in the order they are tested.
const AlgoEntry kAlgorithms[] = {
    {"msu1", make_algo<MSU1>},
    {"msu3", make_algo<MSU3>},
    {"cgr", make_algo<CGR>},
    {"cgri", make_algo<CGRI>},
    {"crolliti", make_algo<MSUCRDUZEDU>},
    {"binc", make_algo<BinC>},
    {"bc", make_algo<BinC>},
    {"binc-d", make_algo<BinCD>},
    {"bcd", make_algo<BinCD>},
    {"binc-d-2", make_algo<BinCD2>},
    {"bcd2", make_algo<BinCD2>},
    {"lssu", make_algo<LSSU>},
    {"lsus", make_algo<LSUS>},
    {"bins", make_algo<BinS>},
    {"b", make_algo<BinS>},
    {"pref", make_algo<Pref>},
    {"prefc", make_algo<PrefC>},
    {"prefci", make_algo<PrefCInc>},
    {"prgit", make_algo<PRGIt>},
    {"prgbc", make_algo<PRGBC>},
    {"prgbcd", make_algo<PRGBCD>},
    {"prgbcd2", make_algo<PRGBCD2>},
    {"msu-oll", make_algo<MSUOLL>},
    {"oll", make_algo<MSUOLL>},
    {"msu-olli", make_algo<MSUOLLI>},
    {"olli", make_algo<MSUOLLI>},
    {"msu-ollik", make_algo<MSUOLLIK>},
    {"ollik", make_algo<MSUOLLIK>},
    {"msu-olliti", make_duzedu},
    {"duzedu", make_duzedu},
    {"olliti", make_duzedu},  // the default the help text names
    {"msu-oll2", make_algo<MSUOLL2>},
    {"oll2", make_algo<MSUOLL2>},
};

}  // namespace

MSAlgo* init_oracle(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& idm, Options& opts) {
  if (algorithm_builder_override != nullptr) return algorithm_builder_override(hard, soft, weights, idm, opts);
  for (const AlgoEntry& e : kAlgorithms) {
    if (opts.algorithm != e.name) continue;
    IntVector given;
    return e.maker(hard, soft, weights, idm, opts, given);
  }
  return nullptr;
}

namespace {

// "v" and the signed variable numbers 1..n; a variable without a value (in no
// clause the oracle saw) is printed false so the line stays a valid model. The
// line is written in pieces: it may list far more variables than the solution
// holds values for.
void print_model(const IntVector& solution, ULINT n) {
  std::string line = "v";
  char buf[32];
  for (ULINT i = 1; i <= n; ++i) {
    line += ' ';
    if (i >= solution.size() || solution[i] <= 0) line += '-';
    auto res = std::to_chars(buf, buf + sizeof buf, i);
    line.append(buf, res.ptr);
    if (line.size() >= (1u << 16)) {
      std::fwrite(line.data(), 1, line.size(), stdout);
      line.clear();
    }
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

// Every variable of a kept clause becomes a variable of the SAT engine: a
// formula whose engine cannot fit in the memory the process can get ends the
// run at once rather than after the algorithm's own per-variable tables.
void check_engine_memory(const ClauseSet& hard, const ClauseSet& soft) {
  ULINT top = 0;
  for (const ClauseSet* set : {&hard, &soft}) {
    for (const IntVector& cl : set->clauses) {
      for (LINT l : cl) top = std::max(top, engine_adapter::lit_var(l));
    }
  }
  if (!fits_in_memory(top + 1, engine_adapter::kEngineBytesPerVar)) abort_out_of_memory();
}

}  // namespace

void solve(SimpleClauseSet& input, IDManager& idm, Options& opts) {
  ClauseSet hard;
  ClauseSet soft;
  IntVector weights;
  if (!process_clset(input, hard, soft, weights)) {
    std::fflush(stdout);
    return;
  }
  check_engine_memory(hard, soft);
  if (opts.comp_mode) choose_compet15_config(hard, soft, weights, opts);

  std::unique_ptr<MSAlgo> algo(init_oracle(hard, soft, weights, idm, opts));
  if (algo == nullptr) {
    // No answer can follow: a failure, not a result.
    const std::string msg = "unknown algorithm '" + opts.algorithm + "'";
    tool_abort(msg.c_str());
  }
  if (algo->solve()) {
    if (opts.verb != 0) {
      std::printf("c%soracle calls: %llu SAT and %llu UNSAT\n", algo->tag.c_str(), algo->sat_calls,
                  algo->unsat_calls);
    }
    std::fputs("s OPTIMUM FOUND\n", stdout);
    std::printf("o %lld\n", add_weights(algo->cost, empty_cost));
    if (opts.verb > 1) print_model(algo->solution, algo->nvars);
  } else {
    std::fputs("s UNSATISFIABLE\n", stdout);
  }
  std::fflush(stdout);
}

// MSUCRDUZEDU: core reading and the choice between resolution and a sum.
#include "algorithms/ms_crolliti.hh"

#include <algorithm>
#include <string>

#include "clset/tool_abort.hh"

MSUCRDUZEDU::MSUCRDUZEDU(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                         IntVector& given)
    : CoreResolutionOracle<MSUDUZEDU>(hard, soft, weights, ids, options, given) {
  alg_kind = 17;
  tag = " (msu-crolliti) ";
}

MSUCRDUZEDU::~MSUCRDUZEDU() = default;

void MSUCRDUZEDU::calc_unsat_core() {
  core.clear();
  core_sums.clear();
  core_min = kMaxLINT;
  IntVector c = oracle->solver->get_unsat_core();
  if (c.size() >= 2 && opts.trim != 0) trim_unsat_core(&c);
  // The progress line shows the core as used, without its untrimmed size.
  orig_core_size = 0;
  for (LINT v : c) {
    if (std::find(sum_assumps.begin(), sum_assumps.end(), -v) != sum_assumps.end()) {
      core_sums.push_back(v);
      auto w = sum_wghts.find(v);
      core_min = std::min(core_min, w == sum_wghts.end() ? 0 : w->second);
      continue;
    }
    auto it = ind2cl_map.find(static_cast<ULINT>(v < 0 ? -v : v));
    if (it == ind2cl_map.end() || it->second >= wghts.size()) {
      // Every assumption is a soft clause's or a sum's: anything else in a
      // core means the bookkeeping is broken, and going on would charge the
      // wrong clause.
      const std::string msg = "internal error: core variable " + std::to_string(v) +
                              " is neither a sum output nor a blocking variable";
      tool_abort(msg.c_str());
    }
    core.push_back(it->second);
    core_min = std::min(core_min, wghts[it->second]);
  }
}

bool MSUCRDUZEDU::process_unsat_core(bool add_cost) {
  if (core.empty() && core_sums.empty()) return false;
  // A negative limit, read as an unsigned 64-bit value, admits every core.
  const ULINT limit = static_cast<ULINT>(static_cast<LINT>(opts.max_cgr));
  if (!core.empty() && core_sums.empty() && limit >= core.size()) {
    nrelaxed += 1;
    if (add_cost) cost = cgutil::sat_add(cost, core_min);
    process_cgr_core();
    return true;
  }
  MSUDUZEDU::process_unsat_core(add_cost);
  return true;
}

void MSUCRDUZEDU::process_cgr_core() { resolve_core(core_min); }

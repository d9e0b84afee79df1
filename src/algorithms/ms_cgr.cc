// CGR: reification of core clauses, the resolution step on the clause sets
// and the core loop that rebuilds the oracle after every core.
#include "algorithms/ms_cgr.hh"

CGR::CGR(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSAlgoCG(hard, soft, weights, ids, options, given) {
  alg_kind = 9;
  tag = " (cgr) ";
  input_soft.capture(soft_cls, bvars, wghts);
}

LINT CGR::compute_ub() { return input_soft.price_oracle_model(*this); }

CGR::~CGR() = default;

bool CGR::solve_loop(bool add_cost) {
  while (true) {
    if (solved_under(assumps)) return true;
    calc_unsat_core();
    unsat_calls += 1;
    if (!process_unsat_core(add_cost)) return false;
    if (verbose) print_progress();
    reinit_oracle();
  }
}

void CGR::process_disj_cores() {
  core_resolution::resolve_disj_cores(*this);
  // The bounds phase can end the step here; the next step must not start
  // on an oracle that still holds the clauses before their rewrite.
  reinit_oracle();
}

void CGR::reify_core(IntVector& r) {
  r.assign(core.size(), 0);
  for (ULINT j = 0; j < core.size(); ++j) {
    const IntVector& cl = soft_cls[core[j]];
    const LINT b = bvars[core[j]];
    if (cl.size() == 2 && cl[1] == b) {
      r[j] = -cl[0];
      continue;
    }
    r[j] = id_mgr.new_id();
    IntVector def{r[j]};
    for (LINT m : cl) {
      if (m == b) break;
      hard_cls.create_binary_clause(-m, -r[j]);
      def.push_back(m);
    }
    hard_cls.create_clause(def);
  }
}

bool CGR::process_unsat_core(bool add_cost) {
  const ULINT k = core.size();
  if (k == 0) return false;
  nrelaxed += 1;
  // The core's weight is its lightest clause's, also when multilevel solving
  // has cleared `weighted` (every clause of a level weighs the same there);
  // heavier clauses keep the rest of their weight in a copy.
  LINT w = core_resolution::core_weight(*this);
  split_unsat_core(w);
  IntVector r;
  reify_core(r);
  if (k == 1) {
    const ULINT c = core[0];
    hard_cls.create_unit_clause(r[0]);
    hard_cls.create_unit_clause(-soft_cls[c].back());
    active[c] = false;
  } else {
    active[core[k - 1]] = false;
    core_resolution::resolve_chain(
        id_mgr, r, [this](const IntVector& cl) { hard_cls.create_clause(cl); },
        [this, &r](ULINT i, LINT d) {
          const ULINT c = core[i];
          soft_cls[c] = IntVector{-r[i], -d, bvars[c]};
        });
  }
  if (add_cost) cost = cgutil::sat_add(cost, w);
  return true;
}

void CGR::set_bounds(LINT ub_in, LINT lb_in, LINT gub) {
  (void)ub_in;
  (void)gub;
  lb = lb_in;
  cost = lb_in;
}

LINT CGR::get_bounds(LINT& ub_out, LINT& lb_out, LINT& gub) {
  (void)gub;
  ub_out = ub;
  lb_out = lb;
  return lb;
}

void CGR::set_data(IntVector& bv, IntVector& as, IndexMap& bmap, IndexMap rmap, IntVector rw, IntVector resw,
                   std::vector<bool> act) {
  (void)rmap;
  (void)rw;
  (void)resw;
  bvars = bv;
  assumps = as;
  ind2cl_map = bmap;
  active = act;
}

void CGR::get_data(ClauseSet& hard, ClauseSet& soft, IntVector& w, IDManager& ids, IntVector& bv, IntVector& as,
                   IntVector& rv, IntVector& rp, IndexMap& bmap, IndexMap& rmap, IntVector& rw, IntVector& resw,
                   std::vector<bool>& act) {
  (void)rv;
  (void)rp;
  (void)rmap;
  (void)rw;
  (void)resw;
  hard = hard_cls;
  soft = soft_cls;
  w = wghts;
  ids.last_id = id_mgr.last_id;
  bv = bvars;
  as = assumps;
  bmap = ind2cl_map;
  act = active;
}

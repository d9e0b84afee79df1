// PbCons: the bridge that hands pseudo-Boolean constraints of the encodings to
// the translator and reads its clauses back with fresh variables.
#include "pbtranslator/pbcons.hh"

#include <algorithm>
#include <cstdio>
#include <sstream>

// Moves constraints into the translator and brings its clauses back out as program literals.
// add_pb_constraint names a translator variable after each literal id and records it in var_to_id.
// make_lit maps variables back; an unmapped auxiliary variable gets the next id of ids once and
// keeps it, so later reads reuse that id. add_clause enters a clause into a BasicClauseSet through
// its registry, and show_formula prints such a set.
int PbCons::get_inequality_id(pb_inequality& ineq) {
  // Shifts the relation to the code addConstr takes: 0..3 become -2..1 and any other value becomes
  // 2, so PB_GE (3) gives 1 and PB_GT (4) gives 2.
  switch ((int)ineq) {
    case 0:
      return -2;
    case 1:
      return -1;
    case 2:
      return 0;
    case 3:
      return 1;
    default:
      return 2;
  }
}

void PbCons::add_pb_constraint(std::vector<long long>& lits, std::vector<long long>& coefs, long long rhs,
                               pb_inequality ineq) {
  const int code = get_inequality_id(ineq);
  pbtrans::vec<pbtrans::Lit> ps;
  for (long long id : lits) {
    std::string name = "x" + int_to_string(id);
    int v = pb_solver.getVar(name.c_str());
    // Recording the id here makes make_lit return the id itself for this variable instead of a
    // fresh one.
    var_to_id[v] = id;
    ps.push(pbtrans::mkLit(v));
  }
  pbtrans::vec<pbtrans::Int> cs;
  for (long long c : coefs) cs.push(pbtrans::Int(c));
  pb_solver.addConstr(ps, cs, pbtrans::Int(rhs), code);
}

long long PbCons::make_lit(IDGenerator& ids, pbtrans::Lit& p) {
  const int v = pbtrans::var(p);
  auto it = var_to_id.find(v);
  if (it == var_to_id.end()) it = var_to_id.emplace(v, ids.new_id()).first;
  return pbtrans::sign(p) ? -it->second : it->second;
}

void PbCons::remove_duplicates(std::vector<long long>& lits) {
  if (lits.size() < 2) return;
  size_t w = 1;
  long long before = lits[0];
  // Keeps the first literal of each run of equal ones, so the sorted list [3, 3, -4, -4, 5]
  // becomes [3, -4, 5]; a pair such as 2 and -2 is only reported, and both literals stay.
  for (size_t i = 1; i < lits.size(); i++) {
    const long long cur = lits[i];
    if (cur != before) lits[w++] = cur;
    if (before == -cur) {
      std::fputs("c Vacuously SAT cl: \n", stdout);
      std::fflush(stdout);
    }
    before = cur;
  }
  lits.resize(w);
}

BasicClause* PbCons::add_clause(BasicClauseSet& set, std::vector<long long>& lits, long long weight) {
  std::sort(lits.begin(), lits.end(), AbsLitLess());
  remove_duplicates(lits);
  ClauseRegistry* registry = set.registry != nullptr ? set.registry : ClauseRegistry::clreg_instance;
  BasicClause* cl = registry->find_or_create(lits);
  // Only a clause new to the set gets a holder count and a weight, so adding the same clause twice
  // keeps its first weight.
  if (set.clauses.insert(cl).second) {
    registry->incr_holders(cl);
    set.set_cl_weight(cl, weight);
  }
  return cl;
}

void PbCons::add_clauses(IDManager& ids, BasicClauseSet& set) {
  read_out(ids, [&](std::vector<long long>& lits, bool) { add_clause(set, lits, set.top_weight); });
}

void PbCons::show_formula(IDManager& ids, BasicClauseSet& set) {
  std::printf("p wcnf %lld %zu %lld\n", ids.last(), set.size(), set.top_weight);
  for (BasicClause* cl : set) {
    // Clauses of weight 0 or less are left out, and a weight above top_weight prints as
    // top_weight.
    if (cl->get_weight() <= 0) continue;
    std::printf("%lld ", std::min(cl->get_weight(), set.top_weight));
    for (long long l : *cl) std::printf("%lld ", l);
    std::printf("0\n");
  }
  std::fflush(stdout);
}

std::string PbCons::int_to_string(long long x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

long long PbCons::string_to_int(const std::string& s) {
  std::istringstream in(s);
  // x starts at 0, so text that does not begin with a number gives 0.
  long long x = 0;
  in >> x;
  return x;
}

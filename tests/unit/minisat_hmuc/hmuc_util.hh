#pragma once
// Loading formulas into a MinisatHMUC engine as the non-incremental adapter
// does, the search settings the engine tests run under, and the checks of a
// model and of a core against brute force.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <map>
#include <set>
#include <vector>

#include "engines/minisat-hmuc/Solver.hh"
#include "unit/iminisat/cnf_util.hh"

namespace hmuc_util {

using namespace MinisatHMUC;
using cnf_util::Formula;

struct Setting {
  const char* name;
  bool post_ic_imp, ic_as_dec, full_bck, dec_l1, glucose, local_restart, elim, asymm;
};

inline const Setting kSettings[] = {
    {"defaults", false, false, true, true, true, true, false, false},
    {"post-ic-imp", true, false, true, true, true, true, false, false},
    {"ic-as-dec", false, true, true, true, true, true, false, false},
    {"ic-as-dec no-full-bck no-dec-l1", false, true, false, false, true, true, false, false},
    {"ic-as-dec no-full-bck dec-l1", false, true, false, true, true, true, false, false},
    {"no-glucose", false, false, true, true, false, true, false, false},
    {"no-local-restart", false, false, true, true, true, false, false, false},
    {"elim asymm", false, false, true, true, true, true, true, true},
};

// Sets the options of a setting for the lifetime of the object.
class Apply {
 public:
  explicit Apply(const Setting& s) { set(s); }
  ~Apply() { set(kSettings[0]); }
  Apply(const Apply&) = delete;
  Apply& operator=(const Apply&) = delete;

 private:
  static void set(const Setting& s) {
    opt_post_ic_imp.setting = s.post_ic_imp;
    opt_ic_as_dec.setting = s.ic_as_dec;
    opt_full_bck.setting = s.full_bck;
    opt_dec_l1.setting = s.dec_l1;
    opt_glucose.setting = s.glucose;
    opt_local_restart.setting = s.local_restart;
    opt_use_elim.setting = s.elim;
    opt_use_asymm.setting = s.asymm;
  }
};

// A time guard for one search: after the given seconds the engine's
// interrupt flag is set from a timer signal, so a search that does not end
// answers l_Undef instead of hanging the test. The engine's conflict budget
// is no guard here: it is read only between conflicts.
class Watchdog {
 public:
  Watchdog(Solver& s, int seconds) {
    target() = &s;
    struct sigaction sa = {};
    sa.sa_handler = [](int) {
      if (target() != nullptr) target()->interrupted = true;
    };
    sigaction(SIGALRM, &sa, &old_action_);
    struct itimerval t = {};
    t.it_value.tv_sec = seconds;
    setitimer(ITIMER_REAL, &t, nullptr);
  }
  ~Watchdog() {
    struct itimerval t = {};
    setitimer(ITIMER_REAL, &t, nullptr);
    sigaction(SIGALRM, &old_action_, nullptr);
    target() = nullptr;
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static Solver*& target() {
    static Solver* s = nullptr;
    return s;
  }
  struct sigaction old_action_ = {};
};

struct Loaded {
  std::map<uint32_t, int> clause_of_uid;  // uid -> index of the clause
  bool known_unsat = false;               // an addition failed
  bool background_unsat = false;          // a background addition failed
};

// Adds the clauses of f (ic[i]: clause i is an interesting constraint). A
// failing ic addition gets a uid of its own that names it in the core, as
// the non-incremental adapter does.
template <class S>
Loaded load(S& s, const Formula& f, const std::vector<bool>& ic, int n) {
  Loaded out;
  while (s.nVars() < n) s.newVar();
  for (size_t i = 0; i < f.size() && !out.known_unsat; i++) {
    s.add_buffer.clear();
    for (int l : f[i]) s.add_buffer.push(toLit(l));
    uint32_t before = s.ic_uid;
    bool added = s.addClause_(s.add_buffer, ic[i]);
    if (s.ic_uid != before) out.clause_of_uid[before] = (int)i;
    if (!added) {
      out.known_unsat = true;
      if (ic[i]) {
        uint32_t uid = s.ic_uid++;
        out.clause_of_uid[uid] = (int)i;
        s.CreateResolVertex(uid);
        s.AddConflictingIc(uid);
      } else {
        out.background_unsat = true;
      }
    }
  }
  return out;
}

template <class S>
void expect_model(S& s, const Formula& f, int n) {
  ASSERT_GE(s.model.size(), n);
  uint32_t a = 0;
  for (int v = 0; v < n; v++)
    if (s.model[v] == l_True) a |= 1u << v;
  EXPECT_TRUE(cnf_util::satisfies(f, a));
}

template <class S>
void expect_core(S& s, const Formula& f, const std::vector<bool>& ic, const Loaded& loaded, int n) {
  vec<uint32_t> core;
  s.GetUnsatCore(core);
  Formula rest;
  std::set<int> named;
  for (int i = 0; i < core.size(); i++) {
    auto it = loaded.clause_of_uid.find(core[i]);
    ASSERT_NE(it, loaded.clause_of_uid.end()) << "uid " << core[i] << " is no original clause";
    ASSERT_TRUE(named.insert(it->second).second) << "clause named twice";
    rest.push_back(f[it->second]);
  }
  for (size_t i = 0; i < f.size(); i++)
    if (!ic[i]) rest.push_back(f[i]);
  EXPECT_FALSE(cnf_util::brute_sat(rest, n));
  if (loaded.background_unsat) {
    EXPECT_EQ(core.size(), 0);
  }
}

}  // namespace hmuc_util

#pragma once
// What the adapters over the built-in engines (the Glucose builds and
// IMinisat) have in common: the run bookkeeping of the oracle interface, the
// timing lines of a SAT call, the memory guard around engine calls, and the
// copying of models and cores out of the engine.
//
// The helpers that touch the engine take a traits class E describing it:
//   E::OOM                        exception the engine throws when out of memory
//   E::out_of_memory()            ends the run with the adapter's own message
//   E::l_true, E::l_false         the engine's truth values
//   E::var(p)                     variable of an engine literal
#include <cstddef>
#include <new>

#include "clset/basic_types.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_ll_wrapper.hh"

namespace engine_adapter {

// The largest variable whose negative literal code fits a 32-bit engine code.
constexpr ULINT kMaxEngineVar = (1ULL << 30) - 1;

// Least memory one engine variable takes (assignment, reason, activity,
// polarity, two watch lists, heap entry) in either engine family.
constexpr ULINT kEngineBytesPerVar = 48;

// Ends the run through E::out_of_memory when the engine variables up to v
// cannot fit in the memory the process can get, before the engine tries
// (overcommitted memory would exhaust the machine first).
template <class E>
void check_var_memory(ULINT v) {
  if (!fits_in_memory(v + 1, kEngineBytesPerVar)) E::out_of_memory();
}

// User CPU time of the process in seconds.
double user_cpu_time();

// Variable of a program literal.
inline ULINT lit_var(LINT l) { return static_cast<ULINT>(l < 0 ? -l : l); }

// The engine's random seed for a seed given to the adapter (0 keeps the
// engine's usual seed).
inline double engine_seed(ULINT seed) { return seed == 0 ? 0.131008300313 : static_cast<double>(seed) * 0x1p-64; }

// Runs f; an engine or adapter allocation that fails ends the run with a
// clear error instead of an uncaught exception.
template <class E, class F>
auto guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const typename E::OOM&) {
    E::out_of_memory();
  } catch (const std::bad_alloc&) {
    E::out_of_memory();
  }
}

// Appends the engine literals of `lits` to the engine vector `buf`, in order.
// The engine variables are created once, up to the largest (`grow_to(v)`
// creates them up to v and ends the run on a variable out of range, so the
// first such variable in order is checked first), rather than literal by
// literal: the core loops pass every soft clause on every call.
template <class E, class Buf, class Grow, class MkLit>
void append_assumptions(Buf& buf, const IntVector& lits, Grow&& grow_to, MkLit&& mk_lit) {
  if (lits.empty()) return;
  guarded<E>([&] {
    ULINT top = 0;
    buf.capacity(buf.size() + static_cast<int>(lits.size()));
    for (LINT l : lits) {
      const ULINT v = lit_var(l);
      if (v > kMaxEngineVar) grow_to(v);
      if (v > top) top = v;
      buf.push(mk_lit(static_cast<int>(v), l < 0));
    }
    grow_to(top);
  });
}

// The answer code of an engine result.
template <class E, class LBool>
int answer_code(LBool ans) {
  if (ans == E::l_true) return SAT_True;
  if (ans == E::l_false) return SAT_False;
  return SAT_NoAnswer;
}

// Copies the values of engine variables 1..n-1 into model (1 true, -1 false).
template <class E, class Values>
void copy_model(IntVector& model, int n, const Values& values) {
  guarded<E>([&] { model.resize(static_cast<size_t>(n), 0); });
  for (int i = 1; i < n; ++i) model[i] = values[i] == E::l_true ? 1 : -1;
}

// Appends the variables of the engine's conflict literals to core.
template <class E, class Lits>
void copy_core(IntVector& core, const Lits& conflict) {
  guarded<E>([&] {
    for (int i = 0; i < conflict.size(); ++i) core.push_back(E::var(conflict[i]));
  });
}

}  // namespace engine_adapter

// Base of those adapters: the parts of the oracle interface that do not
// touch the engine.
class EngineAdapter : public SATSolverLowLevelWrapper {
 public:
  using SATSolverLowLevelWrapper::SATSolverLowLevelWrapper;

  void init_run() override {
    run_active = true;
    model.clear();
    unsat_core.clear();
    configure_engine();
  }

  void set_assumptions(IntVector& lits) override {
    for (LINT l : lits) set_assumption(engine_adapter::lit_var(l), l >= 0 ? 1 : 0);
  }

 protected:
  // Engine settings of a SAT call (also given to a replaced engine).
  virtual void configure_engine() = 0;

  // The timing lines before and after a SAT call, from verbosity 10 on.
  void report_call_start() const;
  void report_call_done() const;
};

/*
 * Holds named option sets for the solver tests. Each set pairs a list of option names and values
 * with a probe on the statistics block that is non-zero once the intended schedule ran.
 * `settings()` builds the table once and hands out a reference, so callers index it directly;
 * entry 0 is "defaults" with no options. `apply` feeds a set's pairs to `lglsetopt`. The
 * "restart0" and "norandec" probes negate their counter, so they report non-zero exactly when
 * restarts or random decisions stayed at zero.
 */
#pragma once
// Option settings that exercise every schedule of the search, each with the
// counter that shows its schedule ran.
#include <functional>
#include <utility>
#include <vector>

#include "engines/lingeling/lglib_internal.hh"

namespace lgl_settings {

using namespace LingelingALA;

// One named option set: the options to apply and a probe that confirms the matching schedule ran.
struct Setting {
  const char* name;
  // Pairs are applied in listed order; an empty list leaves every option at its default.
  std::vector<std::pair<const char*, int>> opts;
  std::function<int64_t(const Stats*)> ran;  // non-zero once the schedule ran
};

// The function-local static is built on the first call and lives until exit, so the returned
// reference stays valid across tests.
inline const std::vector<Setting>& settings() {
  static const std::vector<Setting> table = {
      {"defaults", {}, [](const Stats* s) { return s->confs; }},
      {"reduce1", {{"redlinit", 1}, {"reduce", 1}}, [](const Stats* s) { return s->reduced.count; }},
      {"reduce2", {{"redlinit", 1}, {"reduce", 2}}, [](const Stats* s) { return s->reduced.reset; }},
      {"reduce3", {{"redlinit", 1}, {"reduce", 3}}, [](const Stats* s) { return s->reduced.reset; }},
      {"reduce4", {{"redlinit", 1}, {"reduce", 4}, {"acts", 0}},
       [](const Stats* s) { return s->reduced.reset; }},
      {"reduce-bound", {{"redlinit", 1}, {"redlbound", 1}, {"redfixed", 1}},
       [](const Stats* s) { return s->reduced.count; }},
      {"restart0", {{"restart", 0}}, [](const Stats* s) { return (int64_t)!s->restarts.count; }},
      {"restart1", {{"restart", 1}, {"restartint", 1}},
       [](const Stats* s) { return s->restarts.count; }},
      {"restart2", {{"restart", 2}, {"restartint", 1}}, [](const Stats* s) { return s->luby.count; }},
      {"restart3", {{"restart", 3}, {"restartint", 1}, {"agile", 100}},
       [](const Stats* s) { return s->inout.count; }},
      {"phase-neg", {{"phase", -1}}, [](const Stats* s) { return s->confs; }},
      {"phase-pos", {{"phase", 1}, {"phaseneginit", 5}}, [](const Stats* s) { return s->confs; }},
      {"randec", {{"randec", 1}, {"randecint", 2}}, [](const Stats* s) { return s->decs.random; }},
      {"norandec", {{"randec", 0}}, [](const Stats* s) { return (int64_t)!s->decs.random; }},
      {"flipping", {{"flipping", 1}, {"flipint", 0}, {"flipdur", 3}, {"fliptop", 0}},
       [](const Stats* s) { return s->decs.flipped; }},
      {"bias-1", {{"bias", -1}}, [](const Stats* s) { return s->confs; }},
      {"bias0", {{"bias", 0}}, [](const Stats* s) { return s->confs; }},
      {"bias1", {{"bias", 1}}, [](const Stats* s) { return s->confs; }},
      {"bias2", {{"bias", 2}}, [](const Stats* s) { return s->confs; }},
      {"sortlits", {{"sortlits", 1}, {"redlinit", 1}}, [](const Stats* s) { return s->confs; }},
      {"compact1", {{"compact", 1}}, [](const Stats* s) { return s->confs; }},
      {"compact2", {{"compact", 2}, {"defragint", 100}, {"defragfree", 10}},
       [](const Stats* s) { return (int64_t)s->wchs.defrags; }},
      {"queue", {{"queuemergelim", 1}, {"queuefactor", 500}, {"gluescale", 1}},
       [](const Stats* s) { return s->queue.gcs; }},
  };
  return table;
}

inline void apply(LGL* lgl, const Setting& s) {
  // Sets each option on the given instance in the order listed.
  for (const auto& [name, value] : s.opts) lglsetopt(lgl, name, value);
}

}  // namespace lgl_settings

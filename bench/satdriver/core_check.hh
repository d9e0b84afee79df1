#pragma once
// The check of a clausal unsatisfiable core that a non-incremental oracle
// gives back: every clause of the core is one of the clause objects the
// oracle was given, and the core's clauses together are unsatisfiable. The
// Glucose engine decides the second part: the cores checked come from the
// PicoSAT builds, and a fault of the engine that found a core must not be
// able to confirm its own answer.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "clset/basic_clause.hh"
#include "engines/glucose/Glucose.hh"

// An empty string when `core` is an unsatisfiable subset of `given`, else
// what is wrong with it.
inline std::string check_clausal_core(const std::vector<BasicClause*>& core,
                                      const std::vector<std::unique_ptr<BasicClause>>& given) {
    std::unordered_set<const BasicClause*> known;
    for (const auto& cl : given) known.insert(cl.get());
    for (const BasicClause* cl : core) {
        if (known.count(cl) == 0) return "a core clause is not one of the given clauses";
    }
    try {
        Glucose::Solver s;
        Glucose::vec<Glucose::Lit> ps;
        bool consistent = true;
        for (const BasicClause* cl : core) {
            ps.clear();
            for (LINT l : *cl) {
                const LINT v = l < 0 ? -l : l;
                if (v == 0 || v > (LINT{1} << 30)) return "a core clause holds an invalid literal";
                while (s.nVars() < v) s.newVar();
                ps.push(Glucose::mkLit(static_cast<int>(v - 1), l < 0));
            }
            if (!s.addClause_(ps)) {
                consistent = false;
                break;
            }
        }
        if (consistent && s.solve_() != Glucose::l_False) return "the unsatisfiable core is satisfiable";
    } catch (const Glucose::OutOfMemoryException&) {
        return "out of memory while checking the core";
    }
    return "";
}

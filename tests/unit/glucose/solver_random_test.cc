// Random formulas solved under several engine settings and checked against
// exhaustive search: answer, model, and that the final conflict is a real core
// of the assumptions.
#include <functional>
#include <string>

#include "engine_traits.hh"

namespace {

// A named configuration applied to a fresh solver before the formula is loaded.
template <class E>
struct Setting {
    std::string name;
    std::function<void(typename E::Solver&)> apply;
};

// The first entry must stay "defaults": MediumFormulasAgreeAcrossSettings takes the first answer
// as its reference.
template <class E>
std::vector<Setting<E>> settings() {
    using S = typename E::Solver;
    return {
        {"defaults", [](S&) {}},
        {"no minimisation, no phase saving",
         [](S& s) {
             s.ccmin_mode = 0;
             s.phase_saving = 0;
         }},
        {"basic minimisation, limited phase saving",
         [](S& s) {
             s.ccmin_mode = 1;
             s.phase_saving = 1;
         }},
        {"random decisions and polarities",
         [](S& s) {
             s.random_var_freq = 0.5;
             s.randomPolarity = true;
             s.rnd_init_act = true;
         }},
        {"frequent restarts, reductions and collections",
         [](S& s) {
             // A 10-entry LBD queue and K close to 1 make restarts frequent. A reduction threshold
             // of 1 makes reductions frequent, and a garbage fraction of 0.01 makes collections
             // frequent. A frozen-LBD bound of 0 protects no clause.
             s.lbdQueue.initSize(10);
             s.K = 0.99;
             s.nbclausesbeforereduce = 1;
             s.incReduceDB = 1;
             s.specialIncReduceDB = 0;
             s.lbLBDFrozenClause = 0;
             s.garbage_frac = 0.01;
             s.lbSizeMinimizingClause = 100;
             s.lbLBDMinimizingClause = 100;
         }},
        {"reduction threshold zero",
         [](S& s) {
             // Edge case where the reduction threshold starts at zero and never grows.
             s.nbclausesbeforereduce = 0;
             s.incReduceDB = 0;
         }},
        {"other incremental mode",
         [](S& s) {
             // The plain build gets incremental mode with selectors above var 4;
             // the incremental build runs with the mode off.
              if (E::incremental_build) {
                 // Runs the incremental build with its default mode switched off.
                 s.incremental = 0;
             } else {
                 s.setIncrementalMode();
                 s.initNbInitialVars(4);
             }
         }},
    };
}

template <class E>
class RandomFormulas : public ::testing::Test {};
TYPED_TEST_SUITE(RandomFormulas, BothEngines, EngineNames);

// Checks one answer of engine s on f under assumps against exhaustive search.
template <class E>
void check_answer(typename E::Solver& s, const Formula& f, const std::vector<int>& assumps,
                  typename E::lbool res, const std::string& ctx) {
    // Expected answer, with the assumptions treated as unit clauses.
    bool expected = brute_force_sat(f, assumps);
    ASSERT_EQ(res == E::True(), expected) << ctx;
    if (expected) {
        // The model must give a value to every variable, satisfy every clause and make each
        // assumption true.
        ASSERT_EQ(s.model.size(), s.nVars()) << ctx;
        for (const auto& c : f.clauses) {
            bool sat = false;
            for (int l : c) sat = sat || s.modelValue(E::lit(l)) == E::True();
            ASSERT_TRUE(sat) << ctx;
        }
        for (int a : assumps) ASSERT_TRUE(s.modelValue(E::lit(a)) == E::True()) << ctx << " assumption " << a;
        return;
    }
    // Without a budget, an unsatisfiable answer must be False and never Undef.
    ASSERT_TRUE(res == E::False()) << ctx;
    // The final conflict holds negated assumptions whose conjunction is refuted.
    std::vector<int> core;
    for (int i = 0; i < s.conflict.size(); i++) {
        // Each conflict literal, negated, must be one of the assumptions; with assumptions {2,
        // -5}, a conflict {-2} gives the core {2}.
        int neg = -E::dimacs(s.conflict[i]);
        bool is_assumption = false;
        for (int a : assumps) is_assumption = is_assumption || a == neg;
        ASSERT_TRUE(is_assumption) << ctx << " conflict literal " << E::dimacs(s.conflict[i]);
        core.push_back(neg);
    }
    // The core on its own must already be refuted by the formula.
    ASSERT_FALSE(brute_force_sat(f, core)) << ctx << " core is satisfiable";
    // An empty conflict means the clauses are unsatisfiable without any assumption, so the solver
    // must report that it is no longer okay.
    if (s.conflict.size() == 0) {
        ASSERT_FALSE(s.okay()) << ctx;
    }
}

TYPED_TEST(RandomFormulas, AnswersModelsAndCoresAgreeWithExhaustiveSearch) {
    using E = TypeParam;
    // A fixed seed makes every failing round reproducible.
    std::mt19937 rng(12345);
    for (const auto& setting : settings<E>()) {
        for (int round = 0; round < 60; round++) {
            Formula f;
            // Uses 3 to 12 variables and 2 to 5 clauses per variable; round 7 gives 10 variables
            // and 50 clauses. Only rounds with round % 3 == 0 exclude unit clauses.
            f.nvars = 3 + round % 10;
            int m = f.nvars * (2 + round % 4);
            for (int i = 0; i < m; i++) f.clauses.push_back(random_clause(rng, f.nvars, 1 + (round % 3 == 0), 4));

            typename E::Solver s;
            setting.apply(s);
            load<E>(s, f);
            // Several calls on one engine, with clauses added between calls.
            for (int call = 0; call < 5; call++) {
                std::vector<int> assumps;
                int na = std::uniform_int_distribution<int>(0, 4)(rng);
                for (int k = 0; k < na; k++) {
                    int v = std::uniform_int_distribution<int>(1, f.nvars)(rng);
                    assumps.push_back(rng() % 2 ? v : -v);
                }
                // Repeats the first assumption to check that duplicates are accepted.
                if (na > 0 && rng() % 4 == 0) assumps.push_back(assumps[0]);  // repeated assumption
                auto res = solve_with<E>(s, assumps);
                std::string ctx = setting.name + ", round " + std::to_string(round) + ", call " + std::to_string(call);
                check_answer<E>(s, f, assumps, res, ctx);
                // A failed ASSERT inside check_answer only leaves the helper, so the test stops
                // here to avoid running on after it.
                if (::testing::Test::HasFatalFailure()) return;
                auto c = random_clause(rng, f.nvars, 2, 3);
                // The clause goes into both f and the solver so the exhaustive check of later
                // calls sees the same formula.
                f.clauses.push_back(c);
                add_clause<E>(s, c);
            }
        }
    }
}

// Random 3-SAT near the threshold: enough conflicts for restarts, reductions and
// collections. Every setting must agree with the default engine, and models
// must satisfy the formula.
TYPED_TEST(RandomFormulas, MediumFormulasAgreeAcrossSettings) {
    using E = TypeParam;
    std::mt19937 rng(777);
    uint64_t reductions = 0, collections_possible = 0;
    for (int round = 0; round < 8; round++) {
        Formula f;
        f.nvars = 90;
        // 385 three-literal clauses over 90 variables, about 4.28 clauses per variable, with no
        // variable repeated within a clause.
        for (int i = 0; i < 385; i++) {
            std::vector<int> c;
            while (c.size() < 3) {
                int v = std::uniform_int_distribution<int>(1, f.nvars)(rng);
                bool dup = false;
                for (int l : c) dup = dup || std::abs(l) == v;
                if (!dup) c.push_back(rng() % 2 ? v : -v);
            }
            f.clauses.push_back(c);
        }
        // Stays -1 until the first setting ("defaults") answers.
        int reference = -1;
        for (const auto& setting : settings<E>()) {
            typename E::Solver s;
            setting.apply(s);
            load<E>(s, f);
            auto res = s.solve_();
            ASSERT_FALSE(res == E::Undef());
            int answer = res == E::True();
            if (reference < 0) reference = answer;
            ASSERT_EQ(answer, reference) << setting.name << ", round " << round;
            // Counters are summed only for this setting, so the final checks show it really
            // reduced the clause database and removed clauses.
            if (setting.name == "frequent restarts, reductions and collections") {
                reductions += s.nbReduceDB;
                collections_possible += s.nbRemovedClauses;
            }
            if (answer) {
                for (const auto& c : f.clauses) {
                    bool sat = false;
                    for (int l : c) sat = sat || s.modelValue(E::lit(l)) == E::True();
                    ASSERT_TRUE(sat) << setting.name;
                }
            }
        }
    }
    EXPECT_GT(reductions, 0u);
    EXPECT_GT(collections_possible, 0u);
}

// Pigeon-hole formulas are unsatisfiable and need many conflicts; the budget
// stops a call early, and a later call without budget finishes the proof.
TYPED_TEST(RandomFormulas, ConflictBudgetStopsAndSolvingResumes) {
    using E = TypeParam;
    // 8 pigeons and 7 holes, with x(p, h) = p*7 + h + 1, so pigeon 2 in hole 3 is variable 18.
    // There are 8 at-least-one clauses and 7*28 = 196 binary clauses.
    const int holes = 7, pigeons = 8;
    Formula f;
    f.nvars = holes * pigeons;
    auto x = [&](int p, int h) { return p * holes + h + 1; };
    for (int p = 0; p < pigeons; p++) {
        std::vector<int> c;
        for (int h = 0; h < holes; h++) c.push_back(x(p, h));
        f.clauses.push_back(c);
    }
    for (int h = 0; h < holes; h++)
        for (int p = 0; p < pigeons; p++)
            for (int q = p + 1; q < pigeons; q++) f.clauses.push_back({-x(p, h), -x(q, h)});

    typename E::Solver s;
    load<E>(s, f);
    // The 100-conflict budget makes the call return Undef, and the solver is back at decision
    // level 0 afterwards.
    s.setConfBudget(100);
    auto res = s.solve_();
    EXPECT_TRUE(res == E::Undef());
    EXPECT_GE(s.conflicts, 100u);
    EXPECT_EQ(s.decisionLevel(), 0);
    s.budgetOff();
    // After budgetOff the same solver finishes the proof. Unsatisfiability with no assumptions
    // leaves an empty conflict and a solver that is no longer okay, and every later call answers
    // False.
    EXPECT_TRUE(s.solve_() == E::False());
    EXPECT_EQ(s.conflict.size(), 0);
    EXPECT_FALSE(s.okay());
    EXPECT_TRUE(s.solve_() == E::False());
}

}  // namespace

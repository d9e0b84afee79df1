// Propagation and conflict analysis on random clause sets with random
// decisions, against a naive unit-propagation reference and brute force;
// the value queries; unit and binary edge cases.
#include <cstdlib>
#include <random>

#include "picosat_traits.hh"

namespace {

// Each typed test below runs once per build in AllBuilds, and BuildNames names the instances.
TYPED_TEST_SUITE(PicosatTest, AllBuilds, BuildNames);

using Clauses = std::vector<std::vector<int>>;

// Every clause the engine holds: records and (Picosat954) implication lists.
template <class B>
Clauses engine_clauses(typename B::PicoSAT* ps) {
    // Gathers every clause the engine propagates over, learnt ones included, so that the reference
    // propagation in CheckPropagation works on exactly the engine's clause set. Null slots in
    // either table are skipped.
    Clauses res;
    for (auto* table : {&ps->oclauses, &ps->lclauses}) {
        for (uint32_t j = 0; j < table->count; j++) {
            if (table->start[j] != nullptr) res.push_back(clause_ints<B>(table->start[j]));
        }
    }
    // Binary clauses kept in implication lists are indexed by literal index, from 2 to
    // 2*max_var+1. Keeping only entries whose other literal index is not below i emits a pair
    // stored under both of its literals just once.
    if constexpr (B::kImplStacks) {
        for (uint32_t i = 2; i <= 2 * ps->max_var + 1; i++) {
            auto& s = ps->impls[i];
            for (uint32_t k = 0; k < s.count; k++) {
                if (s.start[k] >= i) res.push_back({B::lit2int(i), B::lit2int(s.start[k])});
            }
        }
    }
    return res;
}

// Unit propagation from the given literals; false on a conflict.
bool propagate(const Clauses& clauses, std::vector<int>& value, const std::vector<int>& decisions) {
    // Decisions are set first. Then whole passes over the clauses repeat until one pass forces
    // nothing. For example, with clauses {1,2},{-2} and no decisions, the first pass forces 2
    // false, the second forces 1 true, and the third changes nothing, so the result is true. A
    // clause with every literal false returns false at once.
    for (int d : decisions) value[std::abs(d)] = d > 0 ? 1 : -1;
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& c : clauses) {
            int open = 0, last = 0;
            bool sat = false;
            for (int l : c) {
                // v is +1 when the literal is true, -1 when it is false and 0 when its variable is
                // unassigned.
                int v = value[std::abs(l)] * (l > 0 ? 1 : -1);
                if (v > 0) sat = true;
                if (v == 0) open++, last = l;
            }
            if (sat) continue;
            if (open == 0) return false;
            if (open == 1 && value[std::abs(last)] == 0) {
                value[std::abs(last)] = last > 0 ? 1 : -1;
                changed = true;
            }
        }
    }
    return true;
}

// Whether every model of the clauses satisfies the clause c.
bool implies(const Clauses& clauses, int nvars, const std::vector<int>& c) {
    // Enumerates all 2^nvars assignments, with bit v-1 of m as the value of variable v. For
    // example, m=5 makes variables 1 and 3 true. With an empty c the result is true only when the
    // clauses have no model.
    for (uint32_t m = 0; m < (1u << nvars); m++) {
        auto val = [&](int l) { return (((m >> (std::abs(l) - 1)) & 1) != 0) == (l > 0); };
        bool model = true;
        for (const auto& cl : clauses) {
            bool sat = false;
            for (int l : cl) sat = sat || val(l);
            if (!sat) {
                model = false;
                break;
            }
        }
        if (!model) continue;
        bool sat = false;
        for (int l : c) sat = sat || val(l);
        if (!sat) return false;
    }
    return true;
}

// TV_PICOSAT_FORMULAS raises the number of random formulas per build.
int Formulas() {
    // Defaults to 400 when unset; the value is parsed with atoi.
    const char* env = getenv("TV_PICOSAT_FORMULAS");
    return env != nullptr ? atoi(env) : 400;
}

// Recovers the decisions from the trail as literals above level 0 with no reason, and propagates
// them with the reference. If the engine holds a conflict, the reference must find one too, and
// every literal of the conflict clause must be false. Otherwise both queue tails must have reached
// the end of the trail, and every variable must have the value the reference gives.
template <class B>
void CheckPropagation(typename B::PicoSAT* ps, int nvars, const char* when) {
    std::vector<int> decisions;
    for (uint32_t k = 0; k < ps->trail.count; k++) {
        // A literal index divided by 2 gives its variable; 2*v is the positive literal of v.
        uint32_t v = ps->trail.start[k] / 2;
        if (ps->vars[v].level > 0 && ps->vars[v].reason == 0) decisions.push_back(B::lit2int(ps->trail.start[k]));
    }
    std::vector<int> value(nvars + 1, 0);
    bool consistent = propagate(engine_clauses<B>(ps), value, decisions);
    if (ps->conflict != nullptr) {
        EXPECT_FALSE(consistent) << when << ": the reference finds no conflict";
        for (int l : clause_ints<B>(ps->conflict)) EXPECT_EQ(ps->lits[B::import_lit(ps, l)], -1) << when;
        return;
    }
    ASSERT_TRUE(consistent) << when << ": conflict missed";
    EXPECT_EQ(ps->ttail, ps->trail.count);
    EXPECT_EQ(ps->ttail2, ps->trail.count);
    for (int v = 1; v <= nvars; v++) EXPECT_EQ(ps->lits[2 * v], value[v]) << when << ", variable " << v;
}

TYPED_TEST(PicosatTest, RandomPropagationAndLearning) {
    using B = TypeParam;
    // The seed differs per build, so each build sees different formulas.
    std::mt19937 gen(10107 + B::kBuild);
    int learned = 0, units = 0, empties = 0;
    for (int f = 0; f < Formulas() && !::testing::Test::HasFailure(); f++) {
        // Between 4 and 10 variables and 2n to 4n-1 clauses; for example, nvars=5 gives 10 to 19
        // clauses.
        int nvars = 4 + int(gen() % 7);
        Clauses original;
        int nclauses = nvars * 2 + int(gen() % (2 * nvars));
        for (int k = 0; k < nclauses; k++) {
            std::vector<int> c;
            int len = 1 + int(gen() % 4);
            // A length of 1 is turned into 3 two times in three, so about one clause in twelve is
            // a unit. Literals are drawn independently, so repeats and tautologies can occur.
            if (len == 1 && gen() % 3 != 0) len = 3;
            for (int j = 0; j < len; j++) {
                int v = 1 + int(gen() % nvars);
                c.push_back(gen() % 2 ? v : -v);
            }
            original.push_back(c);
        }
        auto* ps = B::init();
        B::adjust(ps, nvars);
        for (auto& c : original) {
            for (int l : c) B::add(ps, l);
            B::add(ps, 0);
        }
        // Stops once the empty clause is recorded, which adding the clauses can already do; then
        // no step runs.
        for (int step = 0; step < 40 && ps->mtcls == nullptr && !::testing::Test::HasFailure(); step++) {
            // A pending conflict is not re-propagated; backtrack below resolves it first.
            if (ps->conflict == nullptr) B::bcp(ps);
            CheckPropagation<B>(ps, nvars, "after bcp");
            if (ps->conflict != nullptr) {
                // Saved so the test can check that backtracking lowered the level.
                uint32_t level = ps->level;
                B::backtrack(ps);
                learned++;
                if (ps->mtcls != nullptr) {
                    empties++;
                    EXPECT_TRUE(implies(original, nvars, {})) << "empty clause of a satisfiable formula";
                    break;
                }
                // The asserted literal and its reason, the learnt clause.
                typename B::LitIdx u = ps->trail.start[ps->trail.count - 1];
                // After backtrack, the last trail literal is the asserted one, and its reason is
                // the learnt clause.
                auto* r = B::var2reason(ps, u / 2);
                ASSERT_NE(r, nullptr);
                std::vector<int> lits = clause_ints<B>(r);
                units += lits.size() == 1;
                EXPECT_TRUE(implies(original, nvars, lits)) << "learnt clause does not follow";
                EXPECT_LT(ps->level, level);
                bool found = false;
                for (int l : lits) {
                    typename B::LitIdx li = B::import_lit(ps, l);
                    if (li == u) {
                        found = true;
                        continue;
                    }
                    // Every other literal must be false above level 0, which is what makes the
                    // clause force u.
                    EXPECT_EQ(ps->lits[li], -1) << "learnt clause is not asserting";
                    EXPECT_GT(ps->vars[li / 2].level, 0u) << "learnt clause holds a level-0 literal";
                }
                EXPECT_TRUE(found);
                continue;
            }
            // No conflict: restart now and then, otherwise decide.
            std::vector<int> open;
            for (int v = 1; v <= nvars; v++) {
                if (ps->lits[2 * v] == 0) open.push_back(v);
            }
            // With no open variable, or one time in eight, the engine undoes to a random level
            // below the current one (0 stays 0), and the result is checked again.
            if (open.empty() || gen() % 8 == 0) {
                B::undo(ps, ps->level > 0 ? uint32_t(gen() % ps->level) : 0);
                CheckPropagation<B>(ps, nvars, "after undo");
                continue;
            }
            int v = open[gen() % open.size()];
            // Raising the level before assign gives the decision a new level and no reason, which
            // is how CheckPropagation recognises it. The low bit of the index picks the polarity;
            // index 3 is -1.
            ps->level++;
            B::assign(ps, 2 * uint32_t(v) + gen() % 2);
        }
        B::reset(ps);
    }
    // The sweep reaches every kind of outcome.
    EXPECT_GT(learned, 150);
    EXPECT_GT(units, 40);
    EXPECT_GT(empties, 20);
}

TYPED_TEST(PicosatTest, ConflictsOfUnitAndBinaryClauses) {
    using B = TypeParam;
    {  // a unit clause watched by its only literal is the conflict
        auto* ps = B::init();
        B::adjust(ps, 2);
        B::add(ps, 1), B::add(ps, 0);
        // Adding the unit assigns 1 at level 0; these lines clear it so that the clause can be
        // falsified by the decision -1 at level 1.
        ps->lits[2] = ps->lits[3] = 0;  // take back its level-0 assignment
        ps->trail.count = 0;
        ps->ttail = ps->ttail2 = 0;
        ps->level = 1;
        B::assign(ps, 3);
        B::bcp(ps);
        ASSERT_NE(ps->conflict, nullptr);
        EXPECT_EQ(clause_ints<B>(ps->conflict), std::vector<int>{1});
        B::reset(ps);
    }
    {  // two binary clauses falsified by one literal: the queue is drained and
       // no longer clause is visited after the conflict
        auto* ps = B::init();
        // Deciding 1 true makes both the clause {-1,2} and the clause {-1,-2} force opposite
        // values of 2, so the conflict is binary.
        add_clause<B>(ps, {-1, 2});
        add_clause<B>(ps, {-1, -2});
        add_clause<B>(ps, {-1, 3});
        add_clause<B>(ps, {-1, -3});
        add_clause<B>(ps, {-2, 4, 5});
        ps->level = 1;
        B::assign(ps, 2);
        B::bcp(ps);
        ASSERT_NE(ps->conflict, nullptr);
        EXPECT_EQ(ps->ttail2, ps->trail.count);
        EXPECT_EQ(ps->conflict->size, 2u);
        uint64_t visits = ps->visits;
        // With the count at 1, this backtrack adjusts the limit: 1000 becomes 1100. The expected
        // increment differs between the global build and the others.
        ps->lreduceadjustcnt = 1;  // this conflict adjusts the reduction limit
        ps->lreduce = 1000;
        B::backtrack(ps);
        EXPECT_EQ(ps->lreduceadjustinc, B::kGlobal ? 150u : 121u);
        EXPECT_EQ(ps->lreduceadjustcnt, ps->lreduceadjustinc);
        EXPECT_EQ(ps->lreduce, 1100u);
        EXPECT_EQ(ps->conflicts, 1u);
        // learnt unit (-1): level 0, fixed, locked, the top score
        EXPECT_EQ(ps->level, 0u);
        // The learnt unit -1 is true at the top level, so 1 counts as fixed.
        EXPECT_EQ(B::deref_toplevel(ps, -1), 1);
        EXPECT_EQ(ps->fixed, 1u);
        EXPECT_EQ(ps->rnks[1].score, 0xffffffffu);
        auto* reason = B::var2reason(ps, 1);
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(clause_ints<B>(reason), std::vector<int>{-1});
        EXPECT_NE(reason->flags & 4u, 0u);  // locked
        // Backtracking may only add visits.
        EXPECT_GE(ps->visits, visits);
        B::reset(ps);
    }
}

TYPED_TEST(PicosatTest, ValueQueries) {
    using B = TypeParam;
    auto* ps = B::init();
    // -3 is fixed at level 0. Deciding -1 at level 1 then forces 2 through {1,2}.
    add_clause<B>(ps, {-3});
    add_clause<B>(ps, {1, 2});
    ps->level = 1;
    B::assign(ps, 2 * 1 + 1);  // -1 decided
    B::bcp(ps);
    // The state is set by hand so that the value queries answer as after a satisfiable call.
    ps->state = 2;  // a satisfiable result
    EXPECT_EQ(B::deref(ps, 1), -1);
    EXPECT_EQ(B::deref(ps, -1), 1);
    EXPECT_EQ(B::deref(ps, 2), 1);
    EXPECT_EQ(B::deref(ps, 3), -1);
    // Variable 9 was never used, so every query on it returns 0.
    EXPECT_EQ(B::deref(ps, 9), 0);
    EXPECT_EQ(B::deref_toplevel(ps, 2), 0);  // assigned above level 0
    EXPECT_EQ(B::deref_toplevel(ps, -3), 1);
    EXPECT_EQ(B::deref_toplevel(ps, 9), 0);
    // Only the global build has the free-function API; the expected values show that variable 1 is
    // a decision at level 1, while 2 is implied.
    if constexpr (B::kGlobal) {
        EXPECT_EQ(picosat_deref_level(2), 1);
        EXPECT_EQ(picosat_deref_level(3), 0);
        EXPECT_EQ(picosat_deref_level(9), 0);
        EXPECT_EQ(picosat_decision_lit(1), 1);
        EXPECT_EQ(picosat_decision_lit(2), 0);
        EXPECT_EQ(picosat_toplevel(), 1);
        EXPECT_EQ(picosat_deref(-1), 1);
    }
    // the next clause returns to READY at level 0
    B::add(ps, 4);
    EXPECT_EQ(ps->state, 1);
    EXPECT_EQ(ps->level, 0u);
    EXPECT_EQ(B::deref_toplevel(ps, -3), 1);
    EXPECT_EQ(ps->lits[2 * 2], 0);
    B::reset(ps);
}

}  // namespace

// The edge cases of decisions, restarts, reduction, top-level simplification
// and solving, one table row each, on the three builds; and the usage errors
// of the solving interface.
#include <climits>

#include "picosat_traits.hh"

namespace {

// Each test below runs once per build in AllBuilds.
TYPED_TEST_SUITE(PicosatTest, AllBuilds, BuildNames);

// The pigeonhole formula of n + 1 pigeons in n holes (variable p*n + h + 1).
template <class B>
void add_php(typename B::PicoSAT* ps, int n) {
    // Pigeon p in hole h; with n = 5 the variables run from 1 to 30.
    auto var = [n](int p, int h) { return p * n + h + 1; };
    // One clause per pigeon: it sits in at least one of the n holes; add(ps, 0) closes each
    // clause.
    for (int p = 0; p <= n; p++) {
        for (int h = 0; h < n; h++) B::add(ps, var(p, h));
        B::add(ps, 0);
    }
    // For each hole, every pair of pigeons is excluded; n = 5 gives 5 holes × 15 pairs = 75 binary
    // clauses, making the formula unsatisfiable.
    for (int h = 0; h < n; h++) {
        for (int p = 0; p <= n; p++) {
            for (int q = p + 1; q <= n; q++) add_clause<B>(ps, {-var(p, h), -var(q, h)});
        }
    }
}

// A learnt clause of three literals stored directly at level 0.
template <class B>
void add_learnt(typename B::PicoSAT* ps, std::initializer_list<int> lits) {
    // Literals go in one at a time through import_lit; the argument 1 of add_simplified_clause
    // stores the clause as learnt, so it counts in nlclauses.
    for (int l : lits) B::add_lit(ps, B::import_lit(ps, l));
    B::add_simplified_clause(ps, 1);
}

// The decision variable 1, then n more important variables a_i = 1 + i,
// each decided TRUE: a_i conflicts at level 2 through (-1 | -a_i | b_i) and
// (-1 | -a_i | -b_i) (b_i = 1 + n + i), and the learnt (-1 | -a_i) takes the
// search back to level 1. So every decision after the first is one conflict
// until the a_i run out; after that, decisions climb levels 2, 3, ...
template <class B>
void add_conflict_ladder(typename B::PicoSAT* ps, int n) {
    // Variables: 1, the a_i (2 to n + 1) and the b_i (n + 2 to 2n + 1).
    B::adjust(ps, 2 * n + 1);
    for (int i = 1; i <= n; i++) {
        add_clause<B>(ps, {-1, -(1 + i), 1 + n + i});
        add_clause<B>(ps, {-1, -(1 + i), -(1 + n + i)});
    }
    // Only variable 1 and the a_i are marked and given TRUE as their default phase; the b_i stay
    // unmarked.
    for (int v = 1; v <= n + 1; v++) {
        B::set_more_important_lit(ps, v);
        B::set_default_phase_lit(ps, v, 1);
    }
}

// The delay of the next top-level simplification after one on the given
// original clauses of three literals and learnt clauses of three literals.
template <class B>
uint64_t simplify_delay(typename B::PicoSAT* ps, int originals, int learnts) {
    // Enumerates triples i < j < k over 1 to 80, stopping at the requested count; C(80, 3) = 82160
    // covers the 63334 used below.
    int made = 0;
    for (int i = 1; i <= 80 && made < originals; i++) {
        for (int j = i + 1; j <= 80 && made < originals; j++) {
            for (int k = j + 1; k <= 80 && made < originals; k++, made++) add_clause<B>(ps, {i, j, k});
        }
    }
    // The learnt clauses use variables from 81 upwards, apart from those of the originals.
    for (int k = 0; k < learnts; k++) add_learnt<B>(ps, {81 + k, 82 + k, 83 + k});
    B::simplify(ps);
    // How many propagations from now until the next simplification is due.
    return ps->lsimplify - ps->propagations;
}

template <class B>
struct Case {
    // Shown through SCOPED_TRACE when an expectation inside run fails.
    const char* name;
    // Receives a freshly initialised engine; EdgeCases resets it afterwards.
    std::function<void(typename B::PicoSAT*)> run;
};

template <class B>
std::vector<Case<B>> Cases() {
    using PS = typename B::PicoSAT;
    // Results follow the case names: 10 is satisfiable, 20 unsatisfiable and 0 no answer.
    std::vector<Case<B>> cases = {
        {"fresh engine is satisfiable", [](PS* ps) { EXPECT_EQ(B::sat(ps, -1), 10); }},
        {"decision limit 0 gives no answer",
         [](PS* ps) {
             add_clause<B>(ps, {1, 2, 3});
             // No decision is allowed and (1 | 2 | 3) needs one, so the call ends in state 4
             // without an answer; the unlimited call afterwards still finds one.
             EXPECT_EQ(B::sat(ps, 0), 0);
             EXPECT_EQ(ps->state, 4);
             EXPECT_EQ(B::sat(ps, -1), 10);
         }},
        {"decision limit 0 with the answer found by propagation",
         [](PS* ps) {
             // Unit propagation alone assigns 1 and then 2, so no decision is needed.
             add_clause<B>(ps, {1});
             add_clause<B>(ps, {-1, 2});
             EXPECT_EQ(B::sat(ps, 0), 10);
         }},
        {"FALSE assumption at level 0 fails",
         [](PS* ps) {
             // The unit (-1) makes the assumption 1 false at level 0, so the assumption alone
             // fails.
             add_clause<B>(ps, {-1});
             add_clause<B>(ps, {2, 3});
             B::assume(ps, 1);
             EXPECT_EQ(B::sat(ps, -1), 20);
             EXPECT_EQ(B::failed_assumption(ps, 1), 1);
             EXPECT_EQ(B::failed_assumption(ps, 2), 0);
             // A variable beyond max_var gives 0 rather than a usage error.
             EXPECT_EQ(B::failed_assumption(ps, 7), 0);  // beyond max_var
         }},
        {"x and -x assumed are both failed",
         [](PS* ps) {
             // Assumptions 1 and -1 contradict each other; 2 takes no part in the conflict.
             add_clause<B>(ps, {1, 2});
             B::assume(ps, 2);
             B::assume(ps, 1);
             B::assume(ps, -1);
             EXPECT_EQ(B::sat(ps, -1), 20);
             EXPECT_EQ(B::failed_assumption(ps, 1), 1);
             EXPECT_EQ(B::failed_assumption(ps, -1), 1);
             EXPECT_EQ(B::failed_assumption(ps, 2), 0);
         }},
        {"failed set through the derived clause",
         [](PS* ps) {
             // Assuming 1 and 2 forces 3 through the first clause, and 3 forces -4 through the
             // second, against the assumption 4: the failed set is {1, 2, 4}, without the
             // unrelated 5.
             add_clause<B>(ps, {-1, -2, 3});
             add_clause<B>(ps, {-3, -4});
             B::assume(ps, 1);
             B::assume(ps, 5);
             B::assume(ps, 2);
             B::assume(ps, 4);
             EXPECT_EQ(B::sat(ps, -1), 20);
             EXPECT_EQ(B::failed_assumption(ps, 1), 1);
             EXPECT_EQ(B::failed_assumption(ps, 2), 1);
             EXPECT_EQ(B::failed_assumption(ps, 4), 1);
             EXPECT_EQ(B::failed_assumption(ps, 5), 0);
         }},
        {"unsatisfiable clauses fail no assumption",
         [](PS* ps) {
             // The formula itself is unsatisfiable (the empty clause exists), so no assumption is
             // blamed.
             add_clause<B>(ps, {1});
             add_clause<B>(ps, {-1});
             B::assume(ps, 2);
             EXPECT_EQ(B::sat(ps, -1), 20);
             EXPECT_NE(ps->mtcls, nullptr);
             EXPECT_EQ(B::failed_assumption(ps, 2), 0);
         }},
        {"assumptions hold for one call",
         [](PS* ps) {
             // Both assumptions falsify (1 | 2); the second call runs without them.
             add_clause<B>(ps, {1, 2});
             B::assume(ps, -1);
             B::assume(ps, -2);
             EXPECT_EQ(B::sat(ps, -1), 20);
             EXPECT_EQ(B::sat(ps, -1), 10);
         }},
        {"luby sequence",
         [](PS*) {
             std::vector<uint32_t> got;
             for (uint32_t i = 1; i <= 16; i++) got.push_back(B::luby(i));
             // The first 16 values of the Luby sequence.
             EXPECT_EQ(got, (std::vector<uint32_t>{1, 1, 2, 1, 1, 2, 4, 1, 1, 2, 1, 1, 2, 4, 8, 1}));
         }},
        {"restarts after 100, 100, 200, 100 conflicts",
         [](PS* ps) {
             add_clause<B>(ps, {1, 2});
             // Solves first so the restart bookkeeping is set up.
             B::sat(ps, -1);
             std::vector<uint32_t> deltas;
             for (int k = 0; k < 4; k++) {
                 uint32_t before = ps->lrestart;
                 // Setting conflicts to the current limit makes the restart due.
                 ps->conflicts = before;
                 B::restart(ps);
                 deltas.push_back(ps->lrestart - before);
             }
             // The deltas equal 100 times luby(2) to luby(5).
             EXPECT_EQ(deltas, (std::vector<uint32_t>{100, 200, 100, 100}));
             EXPECT_EQ(ps->restarts, 4u);
         }},
        {"high agility skips a due restart",
         [](PS* ps) {
             for (int v = 1; v <= 4; v++) add_clause<B>(ps, {v, v + 1});
             B::sat(ps, -1);
             // Puts the engine back into state 1 before calling restart by hand.
             ps->state = 1;
             // At 2300000 the restart is skipped: the level stays and only lubycnt advances; one
             // less, 2299999, lets it happen and backtracks to level 0.
             ps->sdflips = 2300000;
             uint32_t level = ps->level, before = ps->lubycnt;
             ASSERT_GT(level, 0u);
             B::restart(ps);
             EXPECT_EQ(ps->restarts, 0u);
             EXPECT_EQ(ps->level, level);
             EXPECT_EQ(ps->lubycnt, before + 1);
             ps->sdflips = 2299999;
             B::restart(ps);
             EXPECT_EQ(ps->restarts, 1u);
             EXPECT_EQ(ps->level, 0u);
         }},
        {"default phases 0 and 1",
         [](PS* ps) {
             // decide_phase takes internal literal 2 (variable 1) and returns 2 for the positive
             // literal or 3 for the negative one; the two builds map phase values 0 and 1 the
             // other way round.
             B::adjust(ps, 1);
             B::set_global_default_phase(ps, 0);
             EXPECT_EQ(B::decide_phase(ps, 2), B::kGlobal ? 3u : 2u);
             B::set_global_default_phase(ps, 1);
             EXPECT_EQ(B::decide_phase(ps, 2), B::kGlobal ? 2u : 3u);
         }},
        {"user default phase, then back to the global default",
         [](PS* ps) {
             // A TRUE phase for -5 makes variable 5 FALSE, while the unmarked variable 4 follows
             // the global default chosen per build.
             B::set_default_phase_lit(ps, -5, 1);
             B::set_global_default_phase(ps, B::kGlobal ? 1 : 0);  // TRUE by default
             EXPECT_EQ(B::sat(ps, -1), 10);
             EXPECT_EQ(B::deref(ps, 5), -1);
             EXPECT_EQ(B::deref(ps, 4), 1);
             // Phase 0 drops the user phase, so variable 5 follows the global default again and
             // comes out TRUE.
             B::set_default_phase_lit(ps, 5, 0);
             EXPECT_EQ(B::sat(ps, -1), 10);
             EXPECT_EQ(B::deref(ps, 5), 1);
         }},
        {"importance marks order the decisions",
         [](PS* ps) {
             B::adjust(ps, 4);
             B::reset_scores(ps);
             // Marking -3 and then 3 marks the same variable twice the same way, so variable 3
             // tops the heap over the equally scored 1, 2 and 4.
             B::set_less_important_lit(ps, 1);
             B::set_more_important_lit(ps, -3);
             B::set_more_important_lit(ps, 3);  // twice the same way changes nothing
             EXPECT_EQ(ps->heap.start[1], 3u);
             B::set_global_default_phase(ps, B::kGlobal ? 1 : 0);
             EXPECT_EQ(B::sat(ps, 1), 0);  // one decision
             // The one decision is the positive literal of variable 3, internal index 2 · 3 = 6.
             EXPECT_EQ(ps->trail.start[0], 6u);
             B::reset_scores(ps);
             EXPECT_EQ(ps->rnks[3].more_important, 0u);
             EXPECT_EQ(ps->rnks[1].less_important, 0u);
             // reset_scores clears both marks, and with equal scores variable 1 returns to the
             // top.
             EXPECT_EQ(ps->heap.start[1], 1u);  // equal scores: lowest index first
         }},
        {"reduce(50) of 10 candidates",
         [](PS* ps) {
             B::adjust(ps, 12);
             for (int k = 0; k < 10; k++) add_learnt<B>(ps, {k + 1, k + 2, k + 3});
             ASSERT_EQ(ps->nlclauses, 10u);
             // The non-global builds remove (10 + 1) × 50 + 99, divided by 100 = 6 of the 10,
             // keeping 4; the global build keeps all 10.
             B::reduce(ps, 50);
             // The global build keeps clauses of equal activity and size together.
             EXPECT_EQ(ps->nlclauses, B::kGlobal ? 10u : 4u);
             EXPECT_EQ(ps->reductions, B::kGlobal ? 0u : 1u);
         }},
        {"reduce(30) rounds its share up",
         [](PS* ps) {
             B::adjust(ps, 12);
             for (int k = 0; k < 10; k++) add_learnt<B>(ps, {k + 1, k + 2, k + 3});
             B::reduce(ps, 30);  // (11 x 30 + 99) / 100 = 4
             // (11 × 30 + 99) / 100 = 4 removed, leaving 6.
             EXPECT_EQ(ps->nlclauses, B::kGlobal ? 10u : 6u);
         }},
        {"reduce(50) counts clauses satisfied at level 0 off its share",
         [](PS* ps) {
             B::adjust(ps, 17);
             for (int k = 0; k < 10; k++) add_learnt<B>(ps, {k + 1, k + 2, k + 3});
             add_learnt<B>(ps, {13, 14, 15});
             add_learnt<B>(ps, {13, 16, 17});
             // The unit 13 satisfies both clauses on 13 at level 0; their removal counts against
             // the share of 6, so 12 − 2 − 6 = 4 remain in the non-global builds, and the global
             // build removes only those two.
             add_clause<B>(ps, {13});  // a new unit: both go, and 6 of the rest
             ASSERT_EQ(ps->nlclauses, 12u);
             B::reduce(ps, 50);  // ((12 + 1 - 2) x 50 + 99) / 100 = 6
             EXPECT_EQ(ps->nlclauses, B::kGlobal ? 10u : 4u);
             EXPECT_EQ(ps->reductions, 1u);
         }},
        {"no restart at decision level 2 or below",
         [](PS* ps) {
             // Decision 1, then 100 decisions on a_i with one conflict each: 101 decisions and 100
             // conflicts.
             add_conflict_ladder<B>(ps, 100);
             // Conflict 100 makes the restart due (100 conflicts into the
             // search); the next two decisions open levels 2 and 3.
             EXPECT_EQ(B::sat(ps, 103), 0);
             EXPECT_EQ(ps->conflicts, 100u);
             EXPECT_EQ(ps->level, 3u);
             EXPECT_EQ(ps->restarts, 0u);
         }},
        {"a due restart at decision level 3",
         [](PS* ps) {
             add_conflict_ladder<B>(ps, 100);
             // One decision more than the previous case lets the due restart happen at level 3;
             // the search ends back at level 1.
             EXPECT_EQ(B::sat(ps, 104), 0);
             EXPECT_EQ(ps->conflicts, 100u);
             EXPECT_EQ(ps->restarts, 1u);
             EXPECT_EQ(ps->level, 1u);
         }},
        {"reduction limit at the first search, at conflicts 100 and 221",
         [](PS* ps) {
             // 221 rungs give 442 original clauses of three literals.
             add_conflict_ladder<B>(ps, 221);
             // Each call decides 1 again and then one a_i per conflict. The
             // global build starts from half its 442 long original clauses
             // and lengthens its periods by half (the next one ends at 250).
             std::vector<uint32_t> conflicts, limits;
             // The calls end after conflicts 99, 100, 220 and 221.
             for (int decisions : {100, 2, 121, 2}) {
                 EXPECT_EQ(B::sat(ps, decisions), 0);
                 conflicts.push_back(ps->conflicts);
                 limits.push_back(ps->lreduce);
             }
             EXPECT_EQ(conflicts, (std::vector<uint32_t>{99, 100, 220, 221}));
             // Non-global: 1000 grows by a tenth at conflict 100 (1100) and again at 100 + 121 =
             // 221 (1210); global: 442 / 2 = 221, then 221 × 110 / 100 = 243.
             EXPECT_EQ(limits, B::kGlobal ? (std::vector<uint32_t>{221, 243, 243, 243})
                                          : (std::vector<uint32_t>{1000, 1100, 1100, 1210}));
         }},
        {"next simplification after 10 propagations a literal and 100000",
         [](PS* ps) { EXPECT_EQ(simplify_delay<B>(ps, 3, 1), 10u * 12 + 100000); }},
        {"next simplification just below the cap",
         [](PS* ps) { EXPECT_EQ(simplify_delay<B>(ps, 63333, 0), 1999990u); }},
        {"next simplification at most 2000000 propagations later",
         [](PS* ps) { EXPECT_EQ(simplify_delay<B>(ps, 63334, 0), 2000000u); }},
        {"remove_learned(100) keeps only short learnt clauses",
         [](PS* ps) {
             add_php<B>(ps, 5);
             EXPECT_EQ(B::sat(ps, -1), 20);
             // Removing every counted learnt clause leaves only units and binary clauses in
             // lclauses, and puts the engine in state 1.
             B::remove_learned(ps, 100);
             EXPECT_EQ(ps->nlclauses, 0u);
             EXPECT_EQ(ps->state, 1);
             for (uint32_t j = 0; j < ps->lclauses.count; j++) EXPECT_LE(ps->lclauses.start[j]->size, 2u);
         }},
        {"reduction limit grows by a tenth per adjustment period",
         [](PS* ps) {
             add_php<B>(ps, 6);
             EXPECT_EQ(B::sat(ps, -1), 20);
             ASSERT_GT(ps->conflicts, 400u);
             // Adjustment points: 100, then periods growing by 21 % (15 % in the
             // global build, whose limit also starts elsewhere).
             uint32_t inc = 100, at = 100, lreduce = B::kGlobal ? 0 : 1000;
             std::vector<uint32_t> limits;
             while (at <= ps->conflicts) {
                 lreduce = lreduce * 110 / 100;
                 limits.push_back(lreduce);
                 inc = B::kGlobal ? inc * 15 / 10 : inc * 121 / 100;
                 at += inc;
             }
             // The limit sequence is compared only when no reduction took place.
             if (!B::kGlobal && ps->reductions == 0) {
                 EXPECT_EQ(std::vector<uint32_t>(limits.begin(), limits.begin() + 3),
                           (std::vector<uint32_t>{1100, 1210, 1331}));
                 EXPECT_EQ(ps->lreduce, limits.back());
             }
             // The period increment must match the model in every build.
             EXPECT_EQ(ps->lreduceadjustinc, inc);
         }},
        {"reset_phases forgets saved phases",
         [](PS* ps) {
             add_clause<B>(ps, {1, 2, 3});
             add_clause<B>(ps, {-1, 2});
             EXPECT_EQ(B::sat(ps, -1), 10);
             B::reset_phases(ps);
             // Bit 8 of each variable's flags must be clear after reset_phases.
             for (int v = 1; v <= 3; v++) EXPECT_EQ(ps->vars[v].flags & 8u, 0u);
             // Binary original clauses count only where they are records.
             EXPECT_EQ(ps->jwh[3] != 0, !B::kImplStacks);
             EXPECT_NE(ps->jwh[4], 0u);
         }},
    };
    // These cases use the Handle interface, available outside the global build.
    if constexpr (!B::kGlobal) {
        using H = Handle<B>;
        cases.push_back({"probing fixes a from (a|b) and (a|-b)", [](PS* ps) {
                             // Both clauses imply 1 whatever 2 is, so probing -1 fails and fixes 1
                             // at level 0.
                             add_clause<B>(ps, {1, 2});
                             add_clause<B>(ps, {1, -2});
                             B::simplify(ps);
                             EXPECT_EQ(B::deref_toplevel(ps, 1), 1);
                             EXPECT_EQ(ps->failed_literals, 1u);
                             EXPECT_EQ(ps->probe_rounds, 1u);
                             EXPECT_EQ(ps->simps, 1u);
                         }});
        cases.push_back({"second simplification soon after does not probe", [](PS* ps) {
                             add_clause<B>(ps, {1, 2});
                             add_clause<B>(ps, {1, -2});
                             B::simplify(ps);
                             // The second simplification runs (simps 2) but does not probe again.
                             B::simplify(ps);
                             EXPECT_EQ(ps->probe_rounds, 1u);
                             EXPECT_EQ(ps->simps, 2u);
                         }});
        cases.push_back({"probing contradiction keeps the schedule", [](PS* ps) {
                             // All four sign combinations make the formula unsatisfiable: probing
                             // finds the empty clause and leaves simps, lsimplify and probe_next
                             // at 0.
                             add_clause<B>(ps, {1, 2});
                             add_clause<B>(ps, {1, -2});
                             add_clause<B>(ps, {-1, 2});
                             add_clause<B>(ps, {-1, -2});
                             B::simplify(ps);
                             EXPECT_NE(ps->mtcls, nullptr);
                             EXPECT_EQ(ps->simps, 0u);
                             EXPECT_EQ(ps->lsimplify, 0u);
                             EXPECT_EQ(ps->probe_next, 0u);
                         }});
        cases.push_back({"lifetime propagation limit", [](PS* ps) {
                             add_php<B>(ps, 5);
                             // The limit counts propagations over the engine's lifetime: the
                             // second call stops after fewer than 50 more, and only lifting it
                             // lets the search finish.
                             H::set_propagation_limit(ps, 50);
                             EXPECT_EQ(B::sat(ps, -1), 0);
                             EXPECT_EQ(ps->state, 4);
                             uint64_t props = ps->propagations;
                             EXPECT_EQ(B::sat(ps, -1), 0);
                             EXPECT_LT(ps->propagations - props, 50u);
                             H::set_propagation_limit(ps, ~0ull);
                             EXPECT_EQ(B::sat(ps, -1), 20);
                         }});
        cases.push_back({"contexts fail and are assumed in every call", [](PS* ps) {
                             add_clause<B>(ps, {1, 2});
                             // (-1) belongs to context c1 and (-2) to c2; together with (1 | 2)
                             // both are needed for the conflict.
                             int c1 = H::push(ps);
                             add_clause<B>(ps, {-1});
                             int c2 = H::push(ps);
                             add_clause<B>(ps, {-2});
                             EXPECT_EQ(B::sat(ps, -1), 20);
                             EXPECT_EQ(H::failed_context(ps, c2), 1);
                             const int* failed = H::failed_assumptions(ps);
                             std::vector<int> fl;
                             // The failed list is terminated by 0.
                             for (; *failed != 0; failed++) fl.push_back(*failed);
                             EXPECT_EQ(fl, (std::vector<int>{c1, c2}));
                             // pop drops c2 and returns c1; (-1) still holds, so the model needs 2
                             // TRUE.
                             EXPECT_EQ(H::pop(ps), c1);
                             EXPECT_EQ(B::sat(ps, -1), 10);
                             EXPECT_EQ(B::deref(ps, 2), 1);
                         }});
        // The saved clauses are satisfied by 1 alone, so 2 and the unused 4 come out unassigned
        // (0).
        cases.push_back({"partial assignment of the saved clauses", [](PS* ps) {
                             H::save_original_clauses(ps);
                             add_clause<B>(ps, {1, 2});
                             add_clause<B>(ps, {1, 3});
                             B::adjust(ps, 4);
                             B::set_default_phase_lit(ps, 1, 1);
                             B::set_default_phase_lit(ps, 2, 1);
                             EXPECT_EQ(B::sat(ps, -1), 10);
                             EXPECT_EQ(H::deref_partial(ps, 1), 1);
                             EXPECT_EQ(H::deref_partial(ps, -1), -1);
                             EXPECT_EQ(H::deref_partial(ps, 2), 0);
                             EXPECT_EQ(H::deref_partial(ps, 4), 0);
                         }});
        // After pop, the next sat call and H::simplify retire the context variable: it goes into
        // free_context_vars, its positive literal 2c is unassigned, and the next push reuses it.
        cases.push_back({"simplification retires a popped context", [](PS* ps) {
                             B::adjust(ps, 3);
                             add_clause<B>(ps, {1, 2});
                             int c = H::push(ps);
                             add_clause<B>(ps, {-1, -2, 3});
                             EXPECT_EQ(B::sat(ps, -1), 10);
                             H::pop(ps);
                             B::sat(ps, -1);
                             H::simplify(ps);
                             // The binary (1 | 2) lives in the implication stacks when the build
                             // has them.
                             EXPECT_EQ(ps->oclauses.count, B::kImplStacks ? 0u : 1u);  // (1 | 2) stays
                             ASSERT_EQ(ps->free_context_vars.count, 1u);
                             EXPECT_EQ(ps->free_context_vars.start[0], uint32_t(c));
                             EXPECT_EQ(ps->lits[2 * c], 0);
                             EXPECT_EQ(H::push(ps), c);
                         }});
    }
    return cases;
}

TYPED_TEST(PicosatTest, EdgeCases) {
    using B = TypeParam;
    for (const auto& c : Cases<B>()) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh engine, so no state carries over between rows.
        auto* ps = B::init();
        c.run(ps);
        B::reset(ps);
    }
}

TYPED_TEST(PicosatTest, SolvingUsageErrors) {
    using B = TypeParam;
    // Selects googletest's threadsafe death-test style for the usage-error checks below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* ps = B::init();
    // Three variables make literals 1 to 3 known before the errors are provoked.
    B::adjust(ps, 3);
    // A zero assumption would assume variable 0.
    ExpectUsageError<B>([&] { B::assume(ps, 0); }, "*** picosat: API usage: zero literal as assumption\n");
    // Clause left open (1 without its terminating 0) when sat is called.
    ExpectUsageError<B>([&] { B::add(ps, 1), B::sat(ps, -1); }, "*** picosat: API usage: incomplete clause\n");
    ExpectUsageError<B>([&] { B::failed_assumption(ps, 1); }, "*** picosat: API usage: expected to be in UNSAT state\n");
    ExpectUsageError<B>([&] { B::remove_learned(ps, 50); },
                        "*** picosat: API usage: expected to be in SAT, UNSAT, or UNKNOWN state\n");
    ExpectUsageError<B>([&] { B::set_global_default_phase(ps, -1); },
                        "*** picosat: API usage: 'picosat_set_global_default_phase' with negative argument\n");
    ExpectUsageError<B>([&] { B::set_global_default_phase(ps, 4); },
                        "*** picosat: API usage: 'picosat_set_global_default_phase' with argument > 3\n");
    // The same variable marked more important as 1 and then less important as -1.
    ExpectUsageError<B>([&] { B::set_more_important_lit(ps, 1), B::set_less_important_lit(ps, -1); },
                        "*** picosat: can not mark variable more and less important\n");
    if constexpr (!B::kGlobal) {
        using H = Handle<B>;
        using PS = typename B::PicoSAT;
        const char* uninit = "*** picosat: API usage: uninitialized\n";
        // A null handle for the calls that check the handle before use.
        PS* none = nullptr;
        // Unchecked in the original interface; a null handle is refused.
        ExpectUsageError<B>([&] { H::context(none); }, uninit);
        ExpectUsageError<B>([&] { B::reset_phases(none); }, uninit);
        ExpectUsageError<B>([&] { B::reset_scores(none); }, uninit);
        ExpectUsageError<B>([&] { H::pop(ps); }, "*** picosat: API usage: too many 'picosat_pop'\n");
        ExpectUsageError<B>([&] { H::push(ps), B::add(ps, 1), H::pop(ps); },
                            "*** picosat: API usage: incomplete clause\n");
        // After a push the engine does not accept a new variable index such as 9.
        ExpectUsageError<B>([&] { H::push(ps), B::add(ps, 9); },
                            "*** picosat: API usage: new variable index after 'picosat_push'\n");
        ExpectUsageError<B>([&] { H::simplify(ps); },
                            "*** picosat: API usage: expected to be in SAT, UNSAT, or UNKNOWN state\n");
        ExpectUsageError<B>([&] { B::sat(ps, -1), H::failed_context(ps, 1); },
                            "*** picosat: API usage: expected to be in UNSAT state\n");
        ExpectUsageError<B>([&] { H::failed_context(ps, 0); }, "*** picosat: API usage: zero literal as context\n");
        ExpectUsageError<B>([&] { H::failed_context(ps, 5); }, "*** picosat: API usage: invalid context\n");
        // After an UNSAT answer under the assumption -1, variable 1 is not a context.
        ExpectUsageError<B>([&] { add_clause<B>(ps, {1}), B::assume(ps, -1), B::sat(ps, -1), H::failed_context(ps, 1); },
                            "*** picosat: API usage: trying to import invalid context\n");
        ExpectUsageError<B>([&] { B::sat(ps, -1), H::deref_partial(ps, 1); },
                            "*** picosat: API usage: 'picosat_save_original_clauses' missing\n");
        // A context literal returned by push is refused as an assumption.
        ExpectUsageError<B>([&] { int c = H::push(ps); B::sat(ps, -1), B::assume(ps, c); },
                            "*** picosat: API usage: trying to import invalid literal\n");
    }
    B::reset(ps);
}

}  // namespace

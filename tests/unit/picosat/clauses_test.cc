// Clause addition at its edges, the watch order, glue, the Jeroslow-Wang
// scores and the rank order of the decision heap.
#include <random>

#include "picosat_traits.hh"

namespace {

TYPED_TEST_SUITE(PicosatTest, AllBuilds, BuildNames);

template <class B>
typename B::LitIdx idx(int lit) {
    return lit > 0 ? 2 * uint32_t(lit) : 2 * uint32_t(-lit) + 1;
}

// The other literals of the binary clauses of a literal (Picosat954).
template <class B>
std::vector<int> implied(typename B::PicoSAT* ps, int lit) {
    std::vector<int> res;
    if constexpr (B::kImplStacks) {
        auto& s = ps->impls[idx<B>(lit)];
        for (uint32_t k = 0; k < s.count; k++) res.push_back(B::lit2int(s.start[k]));
    }
    return res;
}

TYPED_TEST(PicosatTest, ClauseAdditionEdges) {
    using B = TypeParam;
    {  // the empty clause
        auto* ps = B::init();
        EXPECT_EQ(B::add(ps, 0), 0);
        ASSERT_NE(ps->mtcls, nullptr);
        EXPECT_EQ(ps->conflict, ps->mtcls);
        EXPECT_EQ(B::inconsistent(ps), 1);
        EXPECT_EQ(add_clause<B>(ps, {1, 2, 3}), 1);  // still stored and counted
        EXPECT_EQ(B::added_original_clauses(ps), 2);
        B::reset(ps);
    }
    {  // trivial clauses take an index and a null slot, nothing else
        auto* ps = B::init();
        EXPECT_EQ(add_clause<B>(ps, {1, -1}), 0);
        EXPECT_EQ(add_clause<B>(ps, {2}), 1);
        EXPECT_EQ(add_clause<B>(ps, {3, 2, 4}), 2);  // 2 is true at level 0
        EXPECT_EQ(B::added_original_clauses(ps), 3);
        EXPECT_EQ(ps->oclauses.start[0], nullptr);
        EXPECT_EQ(ps->oclauses.start[2], nullptr);
        EXPECT_EQ(ps->noclauses, 0u);
        EXPECT_EQ(ps->olits, 0u);
        for (uint32_t l = 2; l < 10; l++) EXPECT_EQ(ps->jwh[l], 0u) << l;
        EXPECT_EQ(B::deref_toplevel(ps, 2), 1);
        B::reset(ps);
    }
    {  // (x | x | y) is the two-literal clause (x | y)
        auto* ps = B::init();
        add_clause<B>(ps, {3, 3, -1});
        if constexpr (B::kImplStacks) {
            EXPECT_EQ(ps->oclauses.count, 0u);
            EXPECT_EQ(implied<B>(ps, -1), std::vector<int>{3});
            EXPECT_EQ(implied<B>(ps, 3), std::vector<int>{-1});
        } else {
            ASSERT_EQ(ps->oclauses.count, 1u);
            auto* c = ps->oclauses.start[0];
            EXPECT_EQ(clause_ints<B>(c), (std::vector<int>{-1, 3}));  // literal-table order
            EXPECT_EQ(ps->implcls[idx<B>(-1)], c);
            EXPECT_EQ(ps->implcls[idx<B>(3)], c);
        }
        B::reset(ps);
    }
    {  // (x | y) with y false at level 0: a learned unit (x) is derived
        auto* ps = B::init();
        add_clause<B>(ps, {-2});
        EXPECT_EQ(ps->ladded, 0u);
        EXPECT_EQ(add_clause<B>(ps, {1, 2}), 1);
        EXPECT_EQ(ps->ladded, 1u);
        ASSERT_EQ(ps->lclauses.count, 1u);
        auto* unit = ps->lclauses.start[0];
        EXPECT_EQ(clause_ints<B>(unit), std::vector<int>{1});
        EXPECT_EQ(ps->vars[1].reason, reinterpret_cast<uintptr_t>(unit));
        EXPECT_EQ(B::deref_toplevel(ps, 1), 1);
        // the derived clause is connected only in the global build
        EXPECT_EQ(ps->htps[idx<B>(1)] == unit, B::kGlobal);
        if constexpr (B::kImplStacks) {
            EXPECT_EQ(implied<B>(ps, 2), std::vector<int>{1});
        }
        B::reset(ps);
    }
    {  // all literals false at level 0: the derived clause is empty
        auto* ps = B::init();
        add_clause<B>(ps, {-1});
        add_clause<B>(ps, {-2});
        add_clause<B>(ps, {1, 2});
        ASSERT_NE(ps->mtcls, nullptr);
        EXPECT_EQ(ps->mtcls->size, 0u);
        EXPECT_TRUE(B::learned(ps->mtcls));
        EXPECT_EQ(ps->conflict, ps->mtcls);
        B::reset(ps);
    }
    {  // every call of a clause returns its index; variables come as needed
        auto* ps = B::init();
        add_clause<B>(ps, {1, 2});
        EXPECT_EQ(B::add(ps, 5), 1);
        EXPECT_EQ(B::variables(ps), 5);
        EXPECT_EQ(ps->heap.count, 6u);
        EXPECT_EQ(B::add(ps, -3), 1);
        EXPECT_EQ(B::variables(ps), 5);
        EXPECT_EQ(B::add(ps, 0), 1);
        EXPECT_EQ(B::added_original_clauses(ps), 2);
        B::reset(ps);
    }
    if constexpr (!B::kGlobal) {  // saved originals: every argument as given
        auto* ps = B::init();
        save_originals<B>(ps);
        save_originals<B>(ps);  // again: nothing changes
        add_clause<B>(ps, {1, 2});
        add_clause<B>(ps, {1, -1});
        B::add(ps, 0);
        EXPECT_EQ(std::vector<int>(ps->saved_original_lits.start,
                                   ps->saved_original_lits.start + ps->saved_original_lits.count),
                  (std::vector<int>{1, 2, 0, 1, -1, 0, 0}));
        B::reset(ps);
    }
}

TYPED_TEST(PicosatTest, WatchOrderPutsOpenLowScoredLiteralsFirst) {
    using B = TypeParam;
    auto* ps = B::init();
    B::adjust(ps, 6);
    ps->rnks[3].score = B::base2flt(1, 0);
    add_clause<B>(ps, {-6});
    add_clause<B>(ps, {6, 5, 3, 4, 1});
    // the original keeps its false literal last; the derived one drops it
    auto* original = ps->oclauses.start[1];
    EXPECT_EQ(clause_ints<B>(original), (std::vector<int>{1, 4, 5, 3, 6}));
    ASSERT_EQ(ps->lclauses.count, 1u);
    auto* derived = ps->lclauses.start[0];
    EXPECT_EQ(clause_ints<B>(derived), (std::vector<int>{1, 4, 5, 3}));
    // watched by its first two literals (in front of it: the derived clause,
    // which only the global build connects)
    EXPECT_EQ(ps->htps[idx<B>(1)], B::kGlobal ? derived : original);
    EXPECT_EQ(ps->htps[idx<B>(4)], B::kGlobal ? derived : original);
    if constexpr (B::kGlobal) {
        EXPECT_EQ(derived->next[0], original);
    }

    // assigned literals: the higher level first
    ps->level = 2;
    B::assign(ps, idx<B>(-1));
    ps->level = 5;
    B::assign(ps, idx<B>(-2));
    for (int l : {1, 2, 3, 4}) B::add_lit(ps, idx<B>(l));
    auto* c = B::add_simplified_clause(ps, 1);
    EXPECT_EQ(clause_ints<B>(c), (std::vector<int>{4, 3, 2, 1}));
    B::reset(ps);
}

TYPED_TEST(PicosatTest, GlueCountsLevelsAndOpenLiterals) {
    using B = TypeParam;
    auto* ps = B::init();
    B::adjust(ps, 4);
    ps->level = 1;
    B::assign(ps, idx<B>(-1));
    ps->level = 3;
    B::assign(ps, idx<B>(-2));
    B::assign(ps, idx<B>(-3));
    for (int l : {1, 2, 3}) B::add_lit(ps, idx<B>(l));
    auto* c = B::add_simplified_clause(ps, 1);
    EXPECT_EQ(B::glue(c), B::kGlobal ? 0u : 2u);
    EXPECT_EQ(ps->conflict, c);  // all its literals are false
    for (int l : {1, 2, 3, 4}) B::add_lit(ps, idx<B>(l));
    c = B::add_simplified_clause(ps, 1);
    EXPECT_EQ(B::glue(c), B::kGlobal ? 0u : 3u);
    EXPECT_EQ(B::deref_toplevel(ps, 4), 0);  // forced, but above level 0
    EXPECT_EQ(ps->lits[idx<B>(4)], 1);
    EXPECT_EQ(ps->vars[4].reason, reinterpret_cast<uintptr_t>(c));
    EXPECT_EQ(ps->llocked, 1u);
    B::undo(ps, 0);
    EXPECT_EQ(ps->llocked, 0u);
    EXPECT_EQ(ps->lits[idx<B>(4)], 0);
    EXPECT_EQ(ps->conflict, nullptr);
    B::reset(ps);
}

TYPED_TEST(PicosatTest, JeroslowWangScores) {
    using B = TypeParam;
    auto* ps = B::init();
    add_clause<B>(ps, {4, 5});  // two open literals: 2^-2 each
    EXPECT_EQ(ps->jwh[idx<B>(4)], 0x66000000u);
    EXPECT_EQ(ps->jwh[idx<B>(5)], 0x66000000u);
    add_clause<B>(ps, {1, 2, 3});  // 2^-3 each
    auto* c = ps->oclauses.start[ps->oclauses.count - 1];
    ASSERT_EQ(c->size, 3u);
    EXPECT_EQ(ps->jwh[idx<B>(3)], 0x65000000u);
    add_clause<B>(ps, {-1});
    add_clause<B>(ps, {-2});
    add_clause<B>(ps, {1, 6, 7});  // not scored: it has a false literal
    EXPECT_EQ(ps->jwh[idx<B>(6)], 0u);
    // one open literal and two false at level 0: 2^-1 more for all three
    B::incjwh(ps, c);
    for (int l : {1, 2, 3}) EXPECT_EQ(ps->jwh[idx<B>(l)], 0x67400000u) << l;  // 0.625
    // a literal true at level 0 makes the clause add nothing
    ps->lits[idx<B>(3)] = 1;
    ps->lits[idx<B>(-3)] = -1;
    ps->vars[3].level = 0;
    B::incjwh(ps, c);
    EXPECT_EQ(ps->jwh[idx<B>(3)], 0x67400000u);
    ps->lits[idx<B>(3)] = ps->lits[idx<B>(-3)] = 0;
    B::reset(ps);
}

TYPED_TEST(PicosatTest, RankOrderAndHeap) {
    using B = TypeParam;
    auto* ps = B::init();
    B::adjust(ps, 8);
    EXPECT_EQ(B::cmp_rnk(ps, 3, 3), 0);
    EXPECT_GT(B::cmp_rnk(ps, 2, 5), 0);  // equal scores: the lower index
    ps->rnks[5].score = B::base2flt(1, 0);
    EXPECT_LT(B::cmp_rnk(ps, 2, 5), 0);
    ps->rnks[2].more_important = 1;
    EXPECT_GT(B::cmp_rnk(ps, 2, 5), 0);
    ps->rnks[5].less_important = 1;
    ps->rnks[2].more_important = 0;
    EXPECT_GT(B::cmp_rnk(ps, 2, 5), 0);
    EXPECT_LT(B::cmp_rnk(ps, 5, 7), 0);

    // The heap keeps its order under raised and lowered scores.
    ps->rnks[5].less_important = 0;
    B::hup(ps, 5);
    std::mt19937 gen(7);
    for (int k = 0; k < 200; k++) {
        uint32_t v = 1 + gen() % 8;
        auto& r = ps->rnks[v];
        bool up = gen() % 2 != 0;
        r.score = up ? B::addflt(r.score, B::base2flt(1 + gen() % 9, 0)) : B::mulflt(r.score, 0x67000000);
        if (up) {
            B::hup(ps, v);
        } else {
            B::hdown(ps, v);
        }
        for (uint32_t i = 2; i < ps->heap.count; i++) {
            ASSERT_GE(B::cmp_rnk(ps, ps->heap.start[i / 2], ps->heap.start[i]), 0) << i;
            ASSERT_EQ(ps->rnks[ps->heap.start[i]].pos, i);
        }
    }
    B::reset(ps);
}

}  // namespace

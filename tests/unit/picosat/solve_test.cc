// Solving against brute force in the three builds: random formulas with
// assumptions and clauses added between calls, failed assumptions, contexts
// with push and pop, and larger formulas on which the builds must agree.
#include <cstdlib>
#include <random>

#include "picosat_traits.hh"
#include "support/sweep.hh"

namespace {

using Clauses = std::vector<std::vector<int>>;

// Whether some assignment of variables 1..nvars satisfies the clauses and
// the unit literals.
bool brute_sat(const Clauses& clauses, int nvars, const std::vector<int>& units = {}) {
    for (uint32_t m = 0; m < (1u << nvars); m++) {
        auto val = [&](int l) { return (((m >> (std::abs(l) - 1)) & 1) != 0) == (l > 0); };
        bool ok = true;
        for (int u : units) ok = ok && val(u);
        for (size_t k = 0; k < clauses.size() && ok; k++) {
            bool sat = false;
            for (int l : clauses[k]) sat = sat || val(l);
            ok = sat;
        }
        if (ok) return true;
    }
    return false;
}

std::vector<int> random_clause(std::mt19937& gen, int nvars) {
    std::vector<int> c;
    int len = 1 + int(gen() % 4);
    if (len == 1 && gen() % 3 != 0) len = 3;
    for (int j = 0; j < len; j++) {
        int v = 1 + int(gen() % nvars);
        c.push_back(gen() % 2 ? v : -v);
    }
    return c;
}

template <class B>
bool model_satisfies(typename B::PicoSAT* ps, const Clauses& clauses, const std::vector<int>& units) {
    for (int u : units) {
        if (B::deref(ps, u) != 1) return false;
    }
    for (const auto& c : clauses) {
        bool sat = false;
        for (int l : c) sat = sat || B::deref(ps, l) == 1;
        if (!sat) return false;
    }
    return true;
}

TYPED_TEST_SUITE(PicosatTest, AllBuilds, BuildNames);

// Repeated calls with random assumptions and clauses added between them.
TYPED_TEST(PicosatTest, IncrementalCallsAgainstBruteForce) {
    using B = TypeParam;
    std::mt19937 gen(10109 + B::kBuild);
    int sats = 0, unsats = 0, unsat_by_assumptions = 0;
    const int n = sweep::size(150, 1500);
    for (int f = 0; f < n && !::testing::Test::HasFailure(); f++) {
        int nvars = 3 + int(gen() % 10);
        auto* ps = B::init();
        B::set_seed(ps, unsigned(f));
        Clauses clauses;
        for (int call = 0; call < 6 && !::testing::Test::HasFailure(); call++) {
            int add = call == 0 ? nvars / 2 + int(gen() % (2 * nvars)) : int(gen() % 3);
            for (int k = 0; k < add; k++) {
                clauses.push_back(random_clause(gen, nvars));
                for (int l : clauses.back()) B::add(ps, l);
                B::add(ps, 0);
            }
            std::vector<int> assumptions;
            int nass = int(gen() % 4);
            for (int k = 0; k < nass; k++) {
                int v = 1 + int(gen() % nvars);
                assumptions.push_back(gen() % 2 ? v : -v);
            }
            for (int a : assumptions) B::assume(ps, a);
            int res = B::sat(ps, -1);
            bool expect = brute_sat(clauses, nvars, assumptions);
            ASSERT_EQ(res, expect ? 10 : 20) << "formula " << f << " call " << call;
            EXPECT_EQ(B::res(ps), res);
            if (res == 10) {
                sats++;
                EXPECT_TRUE(model_satisfies<B>(ps, clauses, assumptions)) << "formula " << f << " call " << call;
                continue;
            }
            unsats++;
            std::vector<int> failed;
            for (int a : assumptions) {
                if (B::failed_assumption(ps, a)) failed.push_back(a);
            }
            if (!brute_sat(clauses, nvars)) continue;
            unsat_by_assumptions++;
            EXPECT_FALSE(failed.empty());
            EXPECT_FALSE(brute_sat(clauses, nvars, failed)) << "formula " << f << " call " << call;
        }
        B::reset(ps);
    }
    EXPECT_GT(sats, n / 3);
    EXPECT_GT(unsat_by_assumptions, n / 10);
    EXPECT_GT(unsats, unsat_by_assumptions);
}

// Formulas of 30 to 80 variables around the threshold: models are checked,
// and the three builds agree on every answer (a wrong UNSAT in one build
// shows as a disagreement).
template <class B>
std::vector<int> answers_of(const std::vector<Clauses>& formulas, const std::vector<int>& nvars) {
    std::vector<int> res;
    for (size_t f = 0; f < formulas.size(); f++) {
        auto* ps = B::init();
        for (const auto& c : formulas[f]) {
            for (int l : c) B::add(ps, l);
            B::add(ps, 0);
        }
        int r = B::sat(ps, -1);
        if (r == 10) { EXPECT_TRUE(model_satisfies<B>(ps, formulas[f], {})) << B::kName << " formula " << f; }
        // A second call on the same clauses, with one assumption, must agree
        // with a check of the first answer.
        B::assume(ps, 1);
        int r2 = B::sat(ps, -1);
        if (r == 20) { EXPECT_EQ(r2, 20); }
        if (r2 == 10) { EXPECT_TRUE(model_satisfies<B>(ps, formulas[f], {1})); }
        res.push_back(r * 100 + r2);
        B::reset(ps);
        (void)nvars;
    }
    return res;
}

TEST(PicosatSolve, BuildsAgreeOnLargerFormulas) {
    std::mt19937 gen(4280);
    std::vector<Clauses> formulas;
    std::vector<int> nvars;
    for (int f = 0; f < sweep::size(40, 400); f++) {
        int n = 30 + int(gen() % 51);
        Clauses cs;
        int m = int(n * (4.0 + (gen() % 60) / 100.0));
        for (int k = 0; k < m; k++) {
            std::vector<int> c;
            for (int j = 0; j < 3; j++) {
                int v = 1 + int(gen() % n);
                c.push_back(gen() % 2 ? v : -v);
            }
            cs.push_back(c);
        }
        formulas.push_back(cs);
        nvars.push_back(n);
    }
    auto a = answers_of<GlobalBuild>(formulas, nvars);
    auto b = answers_of<Build954>(formulas, nvars);
    auto c = answers_of<Build954TR>(formulas, nvars);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b, c);
    int sat = 0;
    for (int r : a) sat += r / 100 == 10;
    EXPECT_GT(sat, 0);
    EXPECT_LT(sat, int(a.size()));
}

template <class B>
class PicosatHandleTest : public ::testing::Test {};
TYPED_TEST_SUITE(PicosatHandleTest, HandleBuilds, BuildNames);

// Random push, add, pop sequences: the answer is that of the clauses of the
// outer level and of the open contexts.
TYPED_TEST(PicosatHandleTest, ContextsAgainstBruteForce) {
    using B = TypeParam;
    using H = Handle<B>;
    std::mt19937 gen(10119 + B::kBuild);
    int unsats = 0, sats = 0;
    const int n = sweep::size(100, 1000);
    for (int f = 0; f < n && !::testing::Test::HasFailure(); f++) {
        int nvars = 3 + int(gen() % 8);
        auto* ps = B::init();
        B::adjust(ps, nvars);
        std::vector<Clauses> levels(1);  // outer clauses, then one list per open context
        for (int step = 0; step < 30 && !::testing::Test::HasFailure(); step++) {
            int op = int(gen() % 10);
            if (op < 5) {
                levels.back().push_back(random_clause(gen, nvars));
                for (int l : levels.back().back()) B::add(ps, l);
                B::add(ps, 0);
            } else if (op < 7) {
                int ctx = H::push(ps);
                EXPECT_GT(ctx, nvars);
                EXPECT_EQ(H::context(ps), ctx);
                levels.emplace_back();
            } else if (op < 8 && levels.size() > 1) {
                H::pop(ps);
                levels.pop_back();
            } else {
                Clauses all;
                for (const auto& l : levels) all.insert(all.end(), l.begin(), l.end());
                std::vector<int> assumptions;
                if (gen() % 2) assumptions.push_back(gen() % 2 ? 1 : -1);
                for (int a : assumptions) B::assume(ps, a);
                int res = B::sat(ps, -1);
                ASSERT_EQ(res, brute_sat(all, nvars, assumptions) ? 10 : 20) << "formula " << f << " step " << step;
                if (res == 10) {
                    sats++;
                    EXPECT_TRUE(model_satisfies<B>(ps, all, assumptions));
                } else {
                    unsats++;
                    const int* failed = H::failed_assumptions(ps);
                    std::vector<int> fl;
                    bool context_failed = false;
                    for (; *failed != 0; failed++) {
                        if (std::abs(*failed) <= nvars) fl.push_back(*failed);
                        else context_failed = true;
                    }
                    if (brute_sat(levels[0], nvars)) {
                        // Without the failed contexts (and assumptions) the clauses are
                        // satisfiable; with them not.
                        if (!context_failed) { EXPECT_FALSE(brute_sat(levels[0], nvars, fl)); }
                    }
                }
            }
        }
        while (levels.size() > 1) {
            H::pop(ps);
            levels.pop_back();
        }
        ASSERT_EQ(B::sat(ps, -1), brute_sat(levels[0], nvars) ? 10 : 20) << "after the last pop, formula " << f;
        B::reset(ps);
    }
    EXPECT_GT(sats, n);
    EXPECT_GT(unsats, n / 10);
}

// Eleven pops retire all eleven context variables at once; later pushes
// reuse them, the last popped first.
TYPED_TEST(PicosatHandleTest, ElevenPopsRecycleContexts) {
    using B = TypeParam;
    using H = Handle<B>;
    auto* ps = B::init();
    B::adjust(ps, 2);
    std::vector<int> ctx;
    for (int k = 0; k < 11; k++) {
        ctx.push_back(H::push(ps));
        add_clause<B>(ps, {1, 2});
    }
    EXPECT_EQ(B::sat(ps, -1), 10);
    for (int k = 0; k < 10; k++) H::pop(ps);
    EXPECT_EQ(ps->popped_context_vars.count, 10u);
    EXPECT_EQ(ps->free_context_vars.count, 0u);
    EXPECT_EQ(H::pop(ps), 0);
    EXPECT_EQ(ps->popped_context_vars.count, 0u);
    ASSERT_EQ(ps->free_context_vars.count, 11u);
    // Every clause added inside a context is gone, both literals are UNDEF.
    EXPECT_EQ(ps->oclauses.count, 0u);
    for (int v : ctx) EXPECT_EQ(ps->lits[2 * v], 0);
    for (int k = 0; k < 11; k++) EXPECT_EQ(H::push(ps), ctx[k]);  // popped in reverse, reused from the top
    EXPECT_EQ(B::variables(ps), 13);
    B::reset(ps);
}

}  // namespace

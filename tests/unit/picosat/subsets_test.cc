// The subset operations of the handle builds against brute force: minimal
// unsatisfiable subsets of failed assumptions, maximal satisfiable and
// minimal correcting subsets, and the HUMUS; their edge cases and texts.
#include <random>

#include "picosat_traits.hh"
#include "support/sweep.hh"

namespace {

using Clauses = std::vector<std::vector<int>>;
using Lits = std::vector<int>;

// The subset operations of one handle build.
template <class B>
struct Sub;
// Specializes Sub for one handle build: each static member forwards to the function of the same
// operation in namespace NS, with the manager passed first. Only Build954 and Build954TR get a
// specialization.
#define TV_PICOSAT_SUBSETS(Name, NS)                                                                  \
    template <>                                                                                       \
    struct Sub<Name> {                                                                                \
        using PicoSAT = NS::PicoSAT;                                                                  \
        static const int* mus(PicoSAT* ps, void* st, void (*cb)(void*, const int*), int fix) {        \
            return NS::picosat_mus_assumptions(ps, st, cb, fix);                                      \
        }                                                                                             \
        static const int* mss(PicoSAT* ps) { return NS::picosat_maximal_satisfiable_subset_of_assumptions(ps); } \
        static const int* next_mss(PicoSAT* ps) {                                                     \
            return NS::picosat_next_maximal_satisfiable_subset_of_assumptions(ps);                    \
        }                                                                                             \
        static const int* next_mcs(PicoSAT* ps) {                                                     \
            return NS::picosat_next_minimal_correcting_subset_of_assumptions(ps);                     \
        }                                                                                             \
        static const int* humus(PicoSAT* ps, void (*cb)(void*, int, int), void* st) {                 \
            return NS::picosat_humus(ps, cb, st);                                                     \
        }                                                                                             \
    };
TV_PICOSAT_SUBSETS(Build954, Picosat954)
TV_PICOSAT_SUBSETS(Build954TR, Picosat954TR)
#undef TV_PICOSAT_SUBSETS

Lits to_vec(const int* p) {
    // Copies a zero-terminated array of literals. A null pointer gives an empty vector, and the
    // guard caps the copy at 100000 entries.
    Lits v;
    for (int guard = 0; p != nullptr && *p != 0 && guard < 100000; p++, guard++) v.push_back(*p);
    return v;
}

// Takes its argument by value and sorts the copy, so results can be compared without regard to
// order.
Lits sorted(Lits v) {
    std::sort(v.begin(), v.end());
    return v;
}

// An independent satisfiability check: plain DPLL with unit propagation by
// scanning the clauses. Fails the test when it runs out of its node budget.
struct Dpll {
    // A reference, so the clauses must outlive the Dpll object.
    const Clauses& clauses;
    std::vector<int8_t> val;  // by variable: 1 true, -1 false, 0 open
    // Counts calls of search over the whole search tree of this object, checked against the
    // budget.
    long nodes = 0;

    // Sized nvars + 1 so a variable number indexes it directly; slot 0 is unused and every literal
    // must lie within 1..nvars.
    Dpll(const Clauses& c, int nvars) : clauses(c), val(size_t(nvars) + 1, 0) {}

    // The sign of the literal flips the stored value: with val[3] == 1, value(3) is 1 and
    // value(-3) is -1.
    int value(int l) const { return l > 0 ? val[size_t(l)] : -val[size_t(-l)]; }

    // Propagates to a fixpoint; false on a conflict. Assigned variables are
    // appended to trail.
    bool propagate(std::vector<int>& trail) {
        // Repeats full passes until a pass forces nothing. In each clause that is not yet
        // satisfied, no open literal means a conflict and exactly one open literal is forced true.
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& c : clauses) {
                int open = 0, unit = 0;
                bool sat = false;
                for (int l : c) {
                    int v = value(l);
                    if (v > 0) {
                        sat = true;
                        break;
                    }
                    if (v == 0) {
                        open++;
                        unit = l;
                    }
                }
                if (sat) continue;
                // On a conflict the assignments made so far stay on trail, and the caller undoes
                // them.
                if (open == 0) return false;
                if (open == 1) {
                    val[size_t(std::abs(unit))] = int8_t(unit > 0 ? 1 : -1);
                    trail.push_back(std::abs(unit));
                    changed = true;
                }
            }
        }
        return true;
    }

    // Propagates, then branches on the first open literal of the first unsatisfied clause, trying
    // it true and then false. On return val is as it was on entry, whether the answer is true or
    // false.
    bool search() {
        // Exceeding the budget fails the test and reports the branch unsatisfiable.
        if (++nodes > 2000000) {
            ADD_FAILURE() << "brute-force search out of budget";
            return false;
        }
        std::vector<int> trail;
        bool ok = propagate(trail);
        int pick = 0;
        if (ok) {
            for (const auto& c : clauses) {
                bool sat = false;
                int open = 0;
                for (int l : c) {
                    int v = value(l);
                    sat = sat || v > 0;
                    if (v == 0 && open == 0) open = l;
                }
                if (!sat && open != 0) {
                    pick = open;
                    break;
                }
            }
        }
        // After a successful propagation, a pick of 0 means no clause is unsatisfied with an open
        // literal. A clause with no open literal would have made propagation fail, so every clause
        // is satisfied.
        bool res = ok && pick == 0;
        // At most two tries, one per polarity, stopping at the first that succeeds. Each recursive
        // call's decision is cleared before the next try.
        for (int s = 0; ok && pick != 0 && !res && s < 2; s++) {
            int l = s == 0 ? pick : -pick;
            val[size_t(std::abs(l))] = int8_t(l > 0 ? 1 : -1);
            res = search();
            val[size_t(std::abs(l))] = 0;
        }
        // Undoes this level's propagation so the caller sees its own assignment.
        for (int v : trail) val[size_t(v)] = 0;
        return res;
    }
};

// Fixes the units before searching. A unit whose negation was fixed earlier answers false at once:
// for {3, -3} the second sees value -1. A repeated unit is harmless.
bool dpll_sat(const Clauses& clauses, int nvars, const Lits& units) {
    Dpll d(clauses, nvars);
    for (int u : units) {
        int cur = d.value(u);
        if (cur < 0) return false;
        d.val[size_t(std::abs(u))] = int8_t(u > 0 ? 1 : -1);
    }
    return d.search();
}

// Random 3-literal clauses at a ratio that leaves most formulas satisfiable
// but many unsatisfiable under a handful of assumptions.
Clauses random_formula(std::mt19937& gen, int nvars, int nclauses) {
    // Each clause holds three distinct variables from 1..nvars with random signs, so nvars must be
    // at least 3 for the inner loop to fill a clause.
    Clauses res;
    for (int k = 0; k < nclauses; k++) {
        std::vector<int> c;
        while (c.size() < 3) {
            int v = 1 + int(gen() % nvars);
            bool dup = false;
            for (int l : c) dup = dup || std::abs(l) == v;
            if (!dup) c.push_back(gen() % 2 ? v : -v);
        }
        res.push_back(c);
    }
    return res;
}

// Distinct assumption literals; now and then a literal together with its
// negation.
Lits random_assumptions(std::mt19937& gen, int nvars, int count) {
    // An exact duplicate is always rejected, while the negation of an earlier literal is rejected
    // three times in four. The count must stay well below 2 * nvars for the loop to finish.
    Lits res;
    while (int(res.size()) < count) {
        int v = 1 + int(gen() % nvars);
        int l = gen() % 2 ? v : -v;
        bool dup = false;
        for (int a : res) dup = dup || a == l || (a == -l && gen() % 4 != 0);
        if (!dup) res.push_back(l);
    }
    return res;
}

// A fresh manager with the given seed, and each clause added literal by literal and closed by 0.
// The caller resets it.
template <class B>
typename B::PicoSAT* load(const Clauses& clauses, unsigned seed) {
    auto* ps = B::init();
    B::set_seed(ps, seed);
    for (const auto& c : clauses) {
        for (int l : c) B::add(ps, l);
        B::add(ps, 0);
    }
    return ps;
}

// The brute-force MSSs of the assumptions (as bit masks over their positions):
// every assignment of the assumption variables that the clauses allow
// satisfies some assumptions; the maximal such sets are the MSSs.
std::set<uint32_t> brute_mss(const Clauses& clauses, int nvars, const Lits& as) {
    // Distinct assumption variables, so x and -x share one entry. With as = {3, -3, 5} this gives
    // vars {3, 5}.
    std::vector<int> vars;
    for (int a : as) {
        if (std::find(vars.begin(), vars.end(), std::abs(a)) == vars.end()) vars.push_back(std::abs(a));
    }
    std::set<uint32_t> masks;
    // Tries every assignment of those variables, up to 2^9 here. With vars {3, 5}, m = 1 gives
    // units {3, -5}, and if the clauses allow it the mask has only bit 0, for assumption 3.
    for (uint32_t m = 0; m < (1u << vars.size()); m++) {
        Lits units;
        for (size_t k = 0; k < vars.size(); k++) units.push_back((m >> k) & 1 ? vars[k] : -vars[k]);
        if (!dpll_sat(clauses, nvars, units)) continue;
        uint32_t mask = 0;
        for (size_t i = 0; i < as.size(); i++) {
            if (std::find(units.begin(), units.end(), as[i]) != units.end()) mask |= 1u << i;
        }
        masks.insert(mask);
    }
    std::set<uint32_t> res;
    for (uint32_t m : masks) {
        bool maximal = true;
        // (o & m) == m means o contains m, so m is kept only when no other allowed mask contains
        // it. The empty mask survives only when nothing else is allowed.
        for (uint32_t o : masks) maximal = maximal && (o == m || (o & m) != m);
        if (maximal) res.insert(m);
    }
    return res;
}

// Bit i marks the first position of the literal in as: with as = {4, -2, 7}, subset {7, 4} gives
// 0b101 = 5. A literal that was never assumed yields ~0u, which no mask over fewer than 32
// assumptions equals.
uint32_t mask_of(const Lits& subset, const Lits& as) {
    uint32_t mask = 0;
    for (int l : subset) {
        auto it = std::find(as.begin(), as.end(), l);
        if (it == as.end()) return ~0u;  // a literal that was not assumed
        mask |= 1u << (it - as.begin());
    }
    return mask;
}

// The inverse of mask_of, listing the literals in the order of as.
Lits lits_of(uint32_t mask, const Lits& as) {
    Lits res;
    for (size_t i = 0; i < as.size(); i++) {
        if ((mask >> i) & 1) res.push_back(as[i]);
    }
    return res;
}

template <class B>
Lits assumption_list(typename B::PicoSAT* ps) {
    Lits res;
    // Reads the manager's internal assumption stack directly, converting each entry with
    // B::lit2int.
    for (uint32_t j = 0; j < ps->als.count; j++) res.push_back(B::lit2int(ps->als.start[j]));
    return res;
}

// Collects each array the reduction passes to the callback, in call order.
struct MusCalls {
    std::vector<Lits> sets;
    // The state pointer must point to a MusCalls.
    static void record(void* st, const int* mus) { static_cast<MusCalls*>(st)->sets.push_back(to_vec(mus)); }
};

template <class B>
class PicosatSubsets : public ::testing::Test {};
TYPED_TEST_SUITE(PicosatSubsets, HandleBuilds, BuildNames);

// MUS reduction on random formulas of 30 to 50 variables: the result is part
// of the failed set, unsatisfiable, and satisfiable without any one of its
// literals; the callback sees the failed set first and the result last; the
// engine is left unsatisfiable with failed assumptions inside the result.
// Some runs set a propagation limit that stops calls inside the reduction:
// an unknown answer keeps the assumption, so the result stays unsatisfiable.
TYPED_TEST(PicosatSubsets, MusAgainstBruteForce) {
    using B = TypeParam;
    using H = Handle<B>;
    // The seed differs by build, so the two builds see different formulas while each run stays
    // reproducible.
    std::mt19937 gen(10110 + B::kBuild);
    int reduced = 0, limited = 0, done = 0;
    const int n = sweep::size(60, 600);
    // Stops at the first failure rather than repeat it across many formulas.
    for (int f = 0; f < n && !::testing::Test::HasFailure(); f++) {
        int nvars = 30 + int(gen() % 21);
        // About 3.7 clauses per variable: 40 variables give 148 clauses.
        Clauses clauses = random_formula(gen, nvars, nvars * 37 / 10);
        // Formulas unsatisfiable on their own are skipped, so every failure comes from the
        // assumptions.
        if (!dpll_sat(clauses, nvars, {})) continue;
        Lits as = random_assumptions(gen, nvars, 6 + int(gen() % 10));
        auto* ps = load<B>(clauses, unsigned(f));
        for (int a : as) B::assume(ps, a);
        // 20 is the unsatisfiable answer. Formulas whose assumptions are satisfiable are dropped,
        // and their manager is freed.
        if (B::sat(ps, -1) != 20) {
            B::reset(ps);
            continue;
        }
        // Read before the reduction, which changes what the manager holds.
        Lits failed = to_vec(H::failed_assumptions(ps));
        // Every third formula (f = 2, 5, 8, ...) runs under a propagation limit.
        bool limit = f % 3 == 2;
        // The limit is the current count plus 0 to 199, so the reduction's own calls run out
        // partway through.
        if (limit) H::set_propagation_limit(ps, ps->propagations + gen() % 200);
        MusCalls calls;
        // The last argument 0 asks for no clauses to be added.
        Lits mus = to_vec(Sub<B>::mus(ps, &calls, MusCalls::record, 0));
        SCOPED_TRACE("formula " + std::to_string(f));
        ASSERT_FALSE(calls.sets.empty());
        EXPECT_EQ(calls.sets.front(), failed);
        EXPECT_EQ(calls.sets.back(), mus);
        for (int l : mus) EXPECT_NE(std::find(failed.begin(), failed.end(), l), failed.end()) << l;
        // Holds with or without a limit, since kept assumptions never make the set satisfiable.
        EXPECT_FALSE(dpll_sat(clauses, nvars, mus));
        if (limit) {
            // Counts limited runs that end in state 4, the state the dedicated unknown-answer test
            // also expects.
            limited += ps->state == 4;
        } else {
            // Minimality: removing any one literal must leave the clauses satisfiable.
            for (size_t k = 0; k < mus.size(); k++) {
                Lits smaller = mus;
                smaller.erase(smaller.begin() + long(k));
                EXPECT_TRUE(dpll_sat(clauses, nvars, smaller)) << "without " << mus[k];
            }
            EXPECT_EQ(ps->state, 3);
            for (int a : as) {
                if (!B::failed_assumption(ps, a)) continue;
                bool in = false;
                // Compares by variable, so a failed -x is covered by x in the result.
                for (int l : mus) in = in || std::abs(l) == std::abs(a);
                EXPECT_TRUE(in) << a;
            }
            // Counts only strict shrinking; the end of the test needs at least one.
            reduced += mus.size() < failed.size();
        }
        done++;
        B::reset(ps);
    }
    // More than a third of the formulas must reach the reduction, with at least one real reduction
    // and one limited run in state 4.
    EXPECT_GT(done, n / 3);
    EXPECT_GT(reduced, 0);
    EXPECT_GT(limited, 0);
}

// MSS and MCS enumeration and the HUMUS on random formulas of 30 to 50
// variables with up to 9 assumptions, each on a manager of its own: the
// enumerated sets are exactly the brute-force ones, each once; the single MSS
// is one of them and leaves the assumption list as it was.
TYPED_TEST(PicosatSubsets, EnumerationAgainstBruteForce) {
    using B = TypeParam;
    std::mt19937 gen(11010 + B::kBuild);
    int several = 0, tried = 0;
    const int n = sweep::size(40, 400);
    for (int f = 0; f < n && !::testing::Test::HasFailure(); f++) {
        int nvars = 30 + int(gen() % 21);
        Clauses clauses = random_formula(gen, nvars, nvars * 37 / 10);
        if (!dpll_sat(clauses, nvars, {})) continue;
        // Between 3 and 9 assumptions keep the brute force to at most 512 assignments per formula.
        Lits as = random_assumptions(gen, nvars, 3 + int(gen() % 7));
        std::set<uint32_t> expect = brute_mss(clauses, nvars, as);
        SCOPED_TRACE("formula " + std::to_string(f));
        // The formula is satisfiable, so some assignment is allowed and at least one mask exists.
        ASSERT_FALSE(expect.empty());
        // The mask of every assumption: 5 assumptions give 0b11111 = 31.
        uint32_t all = (1u << as.size()) - 1;
        tried++;
        several += expect.size() > 1;

        auto* ps = load<B>(clauses, unsigned(f));
        for (int a : as) B::assume(ps, a);
        // The single MSS is computed on its own manager, before the enumerations.
        uint32_t one = mask_of(to_vec(Sub<B>::mss(ps)), as);
        EXPECT_EQ(expect.count(one), 1u) << one;
        EXPECT_EQ(sorted(assumption_list<B>(ps)), sorted(as));
        B::reset(ps);

        // Mode 0 enumerates MSSs, mode 1 MCSs and mode 2 computes the HUMUS. Each uses a fresh
        // manager with the same seed and assumptions.
        for (int mode = 0; mode < 3; mode++) {
            ps = load<B>(clauses, unsigned(f));
            for (int a : as) B::assume(ps, a);
            std::set<uint32_t> got;
            std::set<int> humus_expect;
            // The HUMUS is the union of all MCSs, the complements of the MSSs. With as = {1, 2, 3}
            // and MSSs 0b011 and 0b101, the complements {3} and {2} give {2, 3}.
            for (uint32_t m : expect) {
                for (int l : lits_of(all & ~m, as)) humus_expect.insert(l);
            }
            if (mode == 2) {
                std::pair<int, int> last{0, 0};
                auto cb = [](void* st, int nmcs, int nhumus) {
                    *static_cast<std::pair<int, int>*>(st) = {nmcs, nhumus};
                };
                Lits humus = to_vec(Sub<B>::humus(ps, cb, &last));
                Lits want(humus_expect.begin(), humus_expect.end());
                // Orders by variable, and for one variable puts the positive literal first: {-3,
                // 2, 3} becomes 2, 3, -3.
                std::sort(want.begin(), want.end(), [](int a, int b) {
                    return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a > b;
                });
                EXPECT_EQ(humus, want);
                // The callback's last report gives the number of MCSs, equal to the number of
                // MSSs, and the size of the HUMUS.
                EXPECT_EQ(last, std::make_pair(int(expect.size()), int(want.size())));
                B::reset(ps);
                continue;
            }
            // Allows at most expect.size() + 2 calls, so an enumeration that never returns null
            // still ends.
            for (size_t guard = 0; guard <= expect.size() + 1; guard++) {
                const int* r = mode == 0 ? Sub<B>::next_mss(ps) : Sub<B>::next_mcs(ps);
                if (r == nullptr) break;
                uint32_t m = mask_of(to_vec(r), as);
                // An MCS is turned into its MSS by complement. ~0u is kept, so a literal that was
                // never assumed shows up as a mismatch.
                if (mode == 1 && m != ~0u) m = all & ~m;
                EXPECT_TRUE(got.insert(m).second) << "repeated " << m;
                EXPECT_EQ(sorted(assumption_list<B>(ps)), sorted(as));
            }
            EXPECT_EQ(got, expect) << (mode == 0 ? "MSS" : "MCS");
            // Once the enumeration is exhausted, the manager reports the clauses inconsistent.
            EXPECT_TRUE(B::inconsistent(ps));
            B::reset(ps);
        }
    }
    EXPECT_GT(tried, n / 2);
    EXPECT_GT(several, tried / 4);
}

// An unknown answer inside the reduction (a propagation limit) keeps the
// assumption instead of counting it as dropped, and the reduction ends
// without asking for failed assumptions of a result that has none.
TYPED_TEST(PicosatSubsets, MusUnknownAnswerKeepsAssumption) {
    using B = TypeParam;
    using H = Handle<B>;
    auto* ps = B::init();
    // The clause -1 ∨ -2 alone makes assumptions 1 and 2 fail together.
    add_clause<B>(ps, {-1, -2});
    for (int v = 3; v < 20; v++) add_clause<B>(ps, {v, v + 1, -1});
    B::assume(ps, 1);
    B::assume(ps, 2);
    ASSERT_EQ(B::sat(ps, -1), 20);
    // A limit equal to the current count allows no further propagations, so each check inside the
    // reduction ends without an answer.
    H::set_propagation_limit(ps, ps->propagations);
    Lits mus = to_vec(Sub<B>::mus(ps, nullptr, nullptr, 0));
    // Neither assumption could be shown droppable, so both are kept.
    EXPECT_EQ(mus, Lits({1, 2}));
    EXPECT_EQ(ps->state, 4);
    B::reset(ps);
}

// A named case for the trace. run receives the manager as void* and casts it to the build's type.
struct EdgeCase {
    const char* name;
    std::function<void(void*)> run;
};

// Edge cases of the four operations, in both builds.
TYPED_TEST(PicosatSubsets, EdgeCases) {
    using B = TypeParam;
    using S = Sub<B>;
    using PS = typename B::PicoSAT;
    std::vector<EdgeCase> cases = {
        {"MUS after clauses alone are inconsistent",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             // Clauses 1 and -1 contradict each other without any assumption, so the result is
             // empty and the callback sees one empty set.
             add_clause<B>(ps, {1});
             add_clause<B>(ps, {-1});
             B::assume(ps, 2);
             ASSERT_EQ(B::sat(ps, -1), 20);
             MusCalls calls;
             EXPECT_EQ(to_vec(S::mus(ps, &calls, MusCalls::record, 0)), Lits{});
             EXPECT_EQ(calls.sets, std::vector<Lits>{Lits{}});
             EXPECT_EQ(ps->state, 3);
         }},
        {"MUS of x and -x keeps both",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             add_clause<B>(ps, {1, 2});
             add_clause<B>(ps, {-1, 2});
             B::assume(ps, 1);
             // Each of 1 and -1 is needed to fail, so neither can be dropped.
             B::assume(ps, -1);
             ASSERT_EQ(B::sat(ps, -1), 20);
             EXPECT_EQ(sorted(to_vec(S::mus(ps, nullptr, nullptr, 0))), Lits({-1, 1}));
             EXPECT_EQ(ps->state, 3);
         }},
        {"MUS with fixing: kept entries as units, dropped ones negated",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             // Makes the units added by fixing visible in saved_original_lits.
             Handle<B>::save_original_clauses(ps);
             // 1 and 2 fail together, and so do 2 and 3: the failed set
             // holds more than one MUS.
             add_clause<B>(ps, {-1, -2});
             add_clause<B>(ps, {-2, -3});
             add_clause<B>(ps, {-3, -4});
             for (int a : {1, 2, 3, 4}) B::assume(ps, a);
             ASSERT_EQ(B::sat(ps, -1), 20);
             Lits failed = to_vec(Handle<B>::failed_assumptions(ps));
             // Only literals saved after this point come from the reduction.
             uint32_t before = ps->saved_original_lits.count;
             Lits mus = to_vec(S::mus(ps, nullptr, nullptr, 1));
             EXPECT_EQ(ps->state, 3);
             // Every failing pair here (1 with 2, 2 with 3, 3 with 4) has two literals, so any MUS
             // found has size 2.
             EXPECT_EQ(mus.size(), 2u);
             std::set<int> units, want;
             const int* l = ps->saved_original_lits.start;
             // Walks the new literals in pairs: a literal, then the 0 that closes its unit clause.
             for (uint32_t j = before; j + 1 < ps->saved_original_lits.count; j += 2) {
                 EXPECT_EQ(l[j + 1], 0) << "a unit clause";
                 units.insert(l[j]);
             }
             // Each failed assumption is expected as a unit when kept and as its negation when
             // dropped.
             for (int f : failed) want.insert(std::find(mus.begin(), mus.end(), f) != mus.end() ? f : -f);
             EXPECT_EQ(units, want);
         }},
        {"MSS without assumptions is empty",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             add_clause<B>(ps, {1, 2});
             // With no assumptions, the MSS is empty and the clauses stay consistent.
             EXPECT_EQ(to_vec(S::mss(ps)), Lits{});
             EXPECT_FALSE(B::inconsistent(ps));
         }},
        {"MSS of pending assumptions that fail together keeps a free one",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             // Only 2 and 3 conflict, and 1 appears only in the satisfiable clause 1 ∨ 4. Every
             // MSS therefore holds 1 and exactly one of 2 and 3.
             add_clause<B>(ps, {-2, -3});
             add_clause<B>(ps, {1, 4});
             for (int a : {1, 2, 3}) B::assume(ps, a);
             Lits m = sorted(to_vec(S::mss(ps)));
             EXPECT_TRUE(m == Lits({1, 2}) || m == Lits({1, 3})) << m.size();
             EXPECT_EQ(assumption_list<B>(ps).size(), 3u);
         }},
        {"satisfiable assumptions: one MSS with all of them, then none",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             add_clause<B>(ps, {1, 2});
             B::assume(ps, 1);
             B::assume(ps, -2);
             // All assumptions hold together, so the first MSS contains all of them and the next
             // call returns null.
             EXPECT_EQ(sorted(to_vec(S::next_mss(ps))), Lits({-2, 1}));
             EXPECT_EQ(S::next_mss(ps), nullptr);
             EXPECT_TRUE(B::inconsistent(ps));
         }},
        {"no assumptions: an empty MCS, then none",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             add_clause<B>(ps, {1, 2});
             // With no assumptions the only MCS is empty, returned as a lone 0. After it, null,
             // and the manager answers unsatisfiable.
             const int* m = S::next_mcs(ps);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(*m, 0);
             EXPECT_EQ(S::next_mcs(ps), nullptr);
             EXPECT_EQ(B::sat(ps, -1), 20);
         }},
        {"HUMUS of inconsistent clauses is empty, without callback",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             // The clauses are contradictory, so there is no MCS to report and the callback is
             // never called.
             add_clause<B>(ps, {1});
             add_clause<B>(ps, {-1});
             B::assume(ps, 1);
             int calls = 0;
             auto cb = [](void* st, int, int) { ++*static_cast<int*>(st); };
             EXPECT_EQ(to_vec(S::humus(ps, cb, &calls)), Lits{});
             EXPECT_EQ(calls, 0);
         }},
        {"HUMUS again returns the same set",
         [](void* p) {
             PS* ps = static_cast<PS*>(p);
             // The MSSs are {1, 3} and {2}, with complements {2} and {1, 3}, so the HUMUS is {1,
             // 2, 3}.
             add_clause<B>(ps, {-1, -2});
             add_clause<B>(ps, {-2, -3});
             for (int a : {1, 2, 3}) B::assume(ps, a);
             Lits first = to_vec(S::humus(ps, nullptr, nullptr));
             EXPECT_EQ(first, Lits({1, 2, 3}));
             // The same literals are assumed again before the second call on the same manager.
             for (int a : {1, 2, 3}) B::assume(ps, a);
             EXPECT_EQ(to_vec(S::humus(ps, nullptr, nullptr)), first);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh manager, which is reset after it runs.
        PS* ps = B::init();
        c.run(ps);
        B::reset(ps);
    }
}

// Usage errors and the progress messages of the reduction.
TYPED_TEST(PicosatSubsets, ErrorsAndMessages) {
    using B = TypeParam;
    using S = Sub<B>;
    // Lets the death tests run the test binary again for each expected usage error.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ExpectUsageError<B>([] { S::mus(nullptr, nullptr, nullptr, 0); }, "*** picosat: API usage: uninitialized\n");
    ExpectUsageError<B>(
        [] {
            auto* ps = B::init();
            // A fresh manager has not answered unsatisfiable yet.
            S::mus(ps, nullptr, nullptr, 0);
        },
        "*** picosat: API usage: expected to be in UNSAT state\n");
    ExpectUsageError<B>(
        [] {
            auto* ps = B::init();
            // An empty clause makes the clauses inconsistent, which the MSS operation refuses.
            add_clause<B>(ps, {});
            S::mss(ps);
        },
        "*** picosat: API usage: CNF inconsistent (use 'picosat_inconsistent')\n");

    // With a literal assumed twice the first copy can be dropped.
    auto* ps = B::init();
    Capture cap;
    B::set_output(ps, cap.file);
    B::set_prefix(ps, "x ");
    add_clause<B>(ps, {1, 2});
    // The second copy of 1 keeps the conflict with -1, so the first copy can go.
    for (int a : {1, 1, -1}) B::assume(ps, a);
    ASSERT_EQ(B::sat(ps, -1), 20);
    // Raised only around the reduction, so only its messages are at this level.
    B::set_verbosity(ps, 2);
    Lits mus = to_vec(S::mus(ps, nullptr, nullptr, 0));
    B::set_verbosity(ps, 0);
    EXPECT_EQ(mus, Lits({1, -1}));
    std::istringstream text(cap.text());
    std::string line, got;
    while (std::getline(text, line)) {
        // Keeps only the reduction's lines about assumptions and reinitialization, ignoring other
        // verbose output.
        if (line.find("assumption") != std::string::npos || line.find("reinit") != std::string::npos) {
            got += line + "\n";
        }
    }
    // Two of three remaining is printed as 67%. Positions count the original list, so after
    // dropping the 0th copy the next try is the 1st.
    EXPECT_EQ(got,
              "x initial set of failed assumptions of size 3 out of 3 (100%)\n"
              "x trying to drop 0th assumption 1\n"
              "x suceeded to drop 0th assumption 1\n"
              "x reduced set of failed assumptions of size 2 out of 3 (67%)\n"
              "x trying to drop 1st assumption 1\n"
              "x failed to drop 1st assumption 1\n"
              "x trying to drop 2nd assumption -1\n"
              "x failed to drop 2nd assumption -1\n"
              "x reinitializing unsat state\n");
    B::reset(ps);
}

}  // namespace

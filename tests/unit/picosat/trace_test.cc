// Clausal cores and proof traces of the builds with trace support, checked
// against brute force and by a small independent trace checker: learned
// lines of the extended trace follow by unit propagation from antecedents
// that precede them, every RUP line is a RUP step, the clausal core is
// unsatisfiable DIMACS.
#include <random>
#include <sstream>

#include "picosat_traits.hh"
#include "support/sweep.hh"

namespace {

using Clauses = std::vector<std::vector<int>>;

// Maps the trace operations onto each build. The global build's functions take no manager, so its
// wrappers ignore the argument.
template <class B>
struct Trace;
template <>
struct Trace<GlobalBuild> {
    static void enable(PicosatGlobal::PicoSAT*) { picosat_enable_trace_generation(); }
    static int coreclause(PicosatGlobal::PicoSAT*, int i) { return picosat_coreclause(i); }
    static int corelit(PicosatGlobal::PicoSAT*, int l) { return picosat_corelit(l); }
    static void clausal_core(PicosatGlobal::PicoSAT*, FILE* f) { picosat_write_clausal_core(f); }
    static void extended(PicosatGlobal::PicoSAT*, FILE* f) { picosat_write_extended_trace(f); }
    static void compact(PicosatGlobal::PicoSAT*, FILE* f) { picosat_write_compact_trace(f); }
    static void rup(PicosatGlobal::PicoSAT*, FILE* f) { picosat_write_rup_trace(f); }
};
// Forwards each operation to the build's namespace, passing the manager first.
#define TV_TRACE_OPS(Name, NS)                                                                    \
    template <>                                                                                   \
    struct Trace<Name> {                                                                          \
        static void enable(NS::PicoSAT* ps) { NS::picosat_enable_trace_generation(ps); }          \
        static int coreclause(NS::PicoSAT* ps, int i) { return NS::picosat_coreclause(ps, i); }   \
        static int corelit(NS::PicoSAT* ps, int l) { return NS::picosat_corelit(ps, l); }         \
        static void clausal_core(NS::PicoSAT* ps, FILE* f) { NS::picosat_write_clausal_core(ps, f); } \
        static void extended(NS::PicoSAT* ps, FILE* f) { NS::picosat_write_extended_trace(ps, f); } \
        static void compact(NS::PicoSAT* ps, FILE* f) { NS::picosat_write_compact_trace(ps, f); } \
        static void rup(NS::PicoSAT* ps, FILE* f) { NS::picosat_write_rup_trace(ps, f); }         \
    };
TV_TRACE_OPS(Build954, Picosat954)
TV_TRACE_OPS(Build954TR, Picosat954TR)
#undef TV_TRACE_OPS

bool brute_sat(const Clauses& clauses, int nvars) {
    for (uint32_t m = 0; m < (1u << nvars); m++) {
        bool ok = true;
        for (size_t k = 0; k < clauses.size() && ok; k++) {
            bool sat = false;
            for (int l : clauses[k]) sat = sat || ((((m >> (std::abs(l) - 1)) & 1) != 0) == (l > 0));
            ok = sat;
        }
        if (ok) return true;
    }
    return false;
}

// Unit propagation over the clauses from the negation of c: true when it
// ends in a conflict (c is a RUP consequence of the clauses).
bool rup_step(const Clauses& clauses, const std::vector<int>& c, int nvars) {
    // Assigns the negation of every literal of c. When c holds l and -l, the second one finds its
    // own polarity already set: for c = {2, -2}, value[2] is -1 when -2 is reached.
    std::vector<int> value(nvars + 1, 0);
    for (int l : c) {
        if (value[std::abs(l)] == (l > 0 ? 1 : -1)) return true;  // tautology
        value[std::abs(l)] = l > 0 ? -1 : 1;
    }
    for (bool changed = true; changed;) {
        changed = false;
        // Taken by value, so sorting and deduplicating leave the clauses untouched.
        for (auto d : clauses) {
            std::sort(d.begin(), d.end());
            d.erase(std::unique(d.begin(), d.end()), d.end());  // a repeated literal counts once
            int open = 0, last = 0;
            bool sat = false;
            for (int l : d) {
                int v = value[std::abs(l)] * (l > 0 ? 1 : -1);
                if (v > 0) sat = true;
                if (v == 0) open++, last = l;
            }
            if (sat) continue;
            // Every literal false: the negation of c contradicts the clauses, so c follows.
            if (open == 0) return true;
            if (open == 1) {
                value[std::abs(last)] = last > 0 ? 1 : -1;
                changed = true;
            }
        }
    }
    return false;
}

std::string written(const std::function<void(FILE*)>& write) {
    Capture c;
    write(c.file);
    return c.text();
}

// Turns each line into its numbers. A "*" becomes 0 and words are skipped, so "p cnf 2 1" becomes
// {2, 1}.
std::vector<std::vector<long>> lines_of(const std::string& text) {
    std::vector<std::vector<long>> res;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::vector<long> nums;
        std::string tok;
        while (ls >> tok) {
            if (tok == "*") nums.push_back(0);
            else if (isdigit(tok[0]) || tok[0] == '-') nums.push_back(std::stol(tok));
        }
        res.push_back(nums);
    }
    return res;
}

// 3 to 12 variables and 5n to 8n - 1 clauses of two or three literals. Literals may repeat or
// clash within a clause, and the loop retries until brute force finds the set unsatisfiable.
Clauses random_unsat(std::mt19937& gen, int& nvars) {
    for (;;) {
        nvars = 3 + int(gen() % 10);
        Clauses cs;
        int m = nvars * 5 + int(gen() % (3 * nvars));
        for (int k = 0; k < m; k++) {
            std::vector<int> c;
            int len = 2 + int(gen() % 2);
            for (int j = 0; j < len; j++) {
                int v = 1 + int(gen() % nvars);
                c.push_back(gen() % 2 ? v : -v);
            }
            cs.push_back(c);
        }
        if (!brute_sat(cs, nvars)) return cs;
    }
}

TYPED_TEST_SUITE(PicosatTest, AllBuilds, BuildNames);

template <class B>
class PicosatTraceTest : public ::testing::Test {};
using TraceBuilds = ::testing::Types<GlobalBuild, Build954TR>;
// Only the global build and Build954TR run the trace tests.
TYPED_TEST_SUITE(PicosatTraceTest, TraceBuilds, BuildNames);

TYPED_TEST(PicosatTraceTest, CoresAndTracesAgainstBruteForce) {
    using B = TypeParam;
    using T = Trace<B>;
    std::mt19937 gen(10111 + B::kBuild);
    int learned_lines = 0;
    for (int f = 0; f < sweep::size(60, 600) && !::testing::Test::HasFailure(); f++) {
        int nvars = 0;
        Clauses cs = random_unsat(gen, nvars);
        auto* ps = B::init();
        T::enable(ps);
        for (const auto& c : cs) {
            for (int l : c) B::add(ps, l);
            B::add(ps, 0);
        }
        ASSERT_EQ(B::sat(ps, -1), 20);
        Clauses core;
        std::set<int> vars;
        // coreclause takes the index of a clause in the order it was added.
        for (int i = 0; i < int(cs.size()); i++) {
            if (!T::coreclause(ps, i)) continue;
            core.push_back(cs[i]);
            for (int l : cs[i]) vars.insert(std::abs(l));
        }
        EXPECT_FALSE(brute_sat(core, nvars)) << "formula " << f;
        // corelit must be 1 exactly for the variables that occur in core clauses.
        for (int v = 1; v <= nvars; v++) EXPECT_EQ(T::corelit(ps, v), vars.count(v) ? 1 : 0) << "variable " << v;

        // Clausal core: DIMACS, unsatisfiable, the core clauses.
        auto dimacs = lines_of(written([&](FILE* file) { T::clausal_core(ps, file); }));
        ASSERT_FALSE(dimacs.empty());
        Clauses written_core;
        // The header parses to {VARS, CLAUSES}, and VARS must equal the number of variables the
        // formula was drawn over.
        EXPECT_TRUE(dimacs[0].size() == 2 && dimacs[0][0] == nvars) << "header p cnf VARS CLAUSES";
        for (size_t k = 1; k < dimacs.size(); k++) {
            ASSERT_EQ(dimacs[k].back(), 0);
            written_core.emplace_back(dimacs[k].begin(), dimacs[k].end() - 1);
        }
        EXPECT_EQ(written_core.size(), core.size());
        EXPECT_FALSE(brute_sat(written_core, nvars));

        // Extended trace: originals first, every learned line by unit
        // propagation from antecedents defined before it.
        std::map<long, std::vector<int>> defined;
        bool empty_clause = false;
        for (const auto& line : lines_of(written([&](FILE* file) { T::extended(ps, file); }))) {
            // A line holds an id, the literals, 0, the antecedent ids and 0. "5 1 -2 0 3 4 0"
            // gives literals {1, -2} and antecedents {3, 4}.
            size_t z = 1;
            while (line[z] != 0) z++;
            std::vector<int> lits(line.begin() + 1, line.begin() + z);
            std::vector<long> ants(line.begin() + z + 1, line.end() - 1);
            // Lines without antecedents are originals, recorded without a check.
            if (!ants.empty()) {
                Clauses from;
                for (long a : ants) {
                    // The antecedent must have been defined on an earlier line.
                    ASSERT_TRUE(defined.count(a)) << "antecedent " << a << " of " << line[0] << " comes later";
                    from.push_back(defined[a]);
                }
                // The learned clause must follow from its antecedents alone by unit propagation.
                EXPECT_TRUE(rup_step(from, lits, nvars)) << "learned clause " << line[0];
                learned_lines++;
                empty_clause = empty_clause || lits.empty();
            }
            defined[line[0]] = lits;
        }
        // The empty clause is derived, or an empty original clause is in the core.
        EXPECT_TRUE(empty_clause || std::any_of(core.begin(), core.end(), [](auto& c) { return c.empty(); }));

        // RUP trace: the padded header, then RUP steps over the originals.
        std::string rup = written([&](FILE* file) { T::rup(ps, file); });
        // The header is padded to 256 characters before its newline, and the steps start at offset
        // 257.
        ASSERT_GE(rup.size(), 257u);
        EXPECT_EQ(rup.find('\n'), 256u);
        EXPECT_EQ(rup.substr(0, 8), "%RUPD32 ");
        Clauses known = cs;
        // Each step must follow from the originals and all earlier steps, and it then joins them.
        for (const auto& line : lines_of(rup.substr(257))) {
            std::vector<int> lits(line.begin(), line.end() - 1);
            EXPECT_TRUE(rup_step(known, lits, nvars));
            known.push_back(lits);
        }
        B::reset(ps);
    }
    EXPECT_GT(learned_lines, 0);
}

TYPED_TEST(PicosatTraceTest, EdgeCases) {
    using B = TypeParam;
    using T = Trace<B>;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        // x and -x assumed: an empty core.
        auto* ps = B::init();
        T::enable(ps);
        add_clause<B>(ps, {1, 2});
        B::assume(ps, 1);
        B::assume(ps, -1);
        ASSERT_EQ(B::sat(ps, -1), 20);
        // The contradiction comes from the assumptions alone, so no clause is in the core and the
        // header lists 0 clauses.
        EXPECT_EQ(T::coreclause(ps, 0), 0);
        EXPECT_EQ(written([&](FILE* f) { T::clausal_core(ps, f); }), "p cnf 2 0\n");
        B::reset(ps);
    }
    {
        // An empty original clause is the core; its trace has no learned line.
        auto* ps = B::init();
        T::enable(ps);
        // Clause indices count this tautology, so the empty clause added later has index 2.
        add_clause<B>(ps, {1, -1});  // trivial: a null slot, still numbered
        add_clause<B>(ps, {2});
        B::add(ps, 0);
        ASSERT_EQ(B::sat(ps, -1), 20);
        EXPECT_EQ(T::coreclause(ps, 0), 0);
        EXPECT_EQ(T::coreclause(ps, 2), 1);
        EXPECT_EQ(written([&](FILE* f) { T::clausal_core(ps, f); }), "p cnf 2 1\n0\n");
        EXPECT_EQ(written([&](FILE* f) { T::extended(ps, f); }), "3 0 0\n");
        // The header carries 2 variables and 3 clauses, padded to 256 characters.
        EXPECT_EQ(written([&](FILE* f) { T::rup(ps, f); }), "%RUPD32 2 3" + std::string(245, ' ') + "\n");
        // Only indices 0 to 2 exist.
        ExpectUsageError<B>([&] { T::coreclause(ps, 3); }, "*** picosat: API usage: original clause index exceeded\n");
        ExpectUsageError<B>([&] { T::coreclause(ps, -1); }, "*** picosat: API usage: negative original clause index\n");
        // Adding a clause leaves the unsatisfiable state that coreclause requires.
        ExpectUsageError<B>([&] { B::add(ps, 1), B::add(ps, 0), T::coreclause(ps, 0); },
                            "*** picosat: API usage: expected to be in UNSAT state\n");
        ExpectUsageError<B>([&] { T::enable(ps); },
                            "*** picosat: API usage: trace generation enabled after adding clauses\n");
        B::reset(ps);
    }
    {
        // Extended and compact lines of a learned clause.
        auto* ps = B::init();
        T::enable(ps);
        add_clause<B>(ps, {1, 2});
        add_clause<B>(ps, {1, -2});
        add_clause<B>(ps, {-1, 2});
        add_clause<B>(ps, {-1, -2});
        ASSERT_EQ(B::sat(ps, -1), 20);
        // The first original clause appears as "1 1 2 0 0", and a "*" stands for a learned
        // clause's literals.
        std::string compact = written([&](FILE* f) { T::compact(ps, f); });
        EXPECT_NE(compact.find("1 1 2 0 0\n"), std::string::npos) << compact;
        EXPECT_NE(compact.find(" * "), std::string::npos) << compact;
        B::reset(ps);
    }
    {
        auto* ps = B::init();
        add_clause<B>(ps, {1});
        add_clause<B>(ps, {-1});
        ASSERT_EQ(B::sat(ps, -1), 20);
        // Without trace generation both calls fail, with messages worded differently.
        ExpectUsageError<B>([&] { T::coreclause(ps, 0); }, "*** picosat: tracing disabled\n");
        ExpectUsageError<B>([&] { T::extended(ps, stdout); }, "*** picosat: API usage: tracing disabled\n");
        B::reset(ps);
    }
}

// Clause collection while tracing keeps every clause a chain reaches: after
// reductions the extended trace still checks.
TEST(PicosatTrace, TraceSurvivesReductions) {
    using B = GlobalBuild;
    auto* ps = B::init();
    Trace<B>::enable(ps);
    const int n = 6;
    // Pigeon p in hole h: 7 pigeons and 6 holes give variables 1 to 42.
    auto var = [](int p, int h) { return p * n + h + 1; };
    // Each pigeon sits in some hole, and each hole holds at most one pigeon, so the formula is
    // unsatisfiable.
    for (int p = 0; p <= n; p++) {
        for (int h = 0; h < n; h++) B::add(ps, var(p, h));
        B::add(ps, 0);
    }
    for (int h = 0; h < n; h++) {
        for (int p = 0; p <= n; p++) {
            for (int q = p + 1; q <= n; q++) add_clause<B>(ps, {-var(p, h), -var(q, h)});
        }
    }
    ASSERT_EQ(B::sat(ps, -1), 20);
    // Clause reductions must have run, or the test would not exercise collection.
    EXPECT_GT(ps->reductions, 0u);
    std::map<long, std::vector<int>> defined;
    int checked = 0;
    for (const auto& line : lines_of(written([&](FILE* file) { Trace<B>::extended(ps, file); }))) {
        size_t z = 1;
        while (line[z] != 0) z++;
        std::vector<int> lits(line.begin() + 1, line.begin() + z);
        Clauses from;
        // Antecedents lie between the 0 that ends the literals and the closing 0.
        for (size_t k = z + 1; k + 1 < line.size(); k++) {
            ASSERT_TRUE(defined.count(line[k]));
            from.push_back(defined[line[k]]);
        }
        if (!from.empty()) {
            EXPECT_TRUE(rup_step(from, lits, (n + 1) * n));
            checked++;
        }
        defined[line[0]] = lits;
    }
    // More than 100 learned lines must have been checked.
    EXPECT_GT(checked, 100);
    B::reset(ps);
}

// The incremental RUP file (all builds) gets the header once and every
// learned clause; picosat_usedlit reads the analysis marks.
TYPED_TEST(PicosatTest, IncrementalRupFileAndUsedLiterals) {
    using B = TypeParam;
    Capture rup;
    auto* ps = B::init();
    if constexpr (B::kGlobal) {
        // Declares 3 variables and 4 clauses for the header.
        picosat_set_incremental_rup_file(rup.file, 3, 4);
    } else if constexpr (B::kBuild == 1) {
        Picosat954::picosat_set_incremental_rup_file(ps, rup.file, 3, 4);
    } else {
        Picosat954TR::picosat_set_incremental_rup_file(ps, rup.file, 3, 4);
    }
    add_clause<B>(ps, {1, 2});
    add_clause<B>(ps, {1, -2});
    add_clause<B>(ps, {-1, 2});
    add_clause<B>(ps, {-1, -2});
    // Makes variable 3 exist although no clause uses it.
    B::adjust(ps, 3);
    ASSERT_EQ(B::sat(ps, -1), 20);
    std::string text = rup.text();
    ASSERT_GE(text.size(), 257u);
    // The header repeats the declared counts, padded to 256 characters.
    EXPECT_EQ(text.substr(0, 257), "%RUPD32 3 4" + std::string(245, ' ') + "\n");
    auto lines = lines_of(text.substr(257));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::vector<long>{0});  // the empty clause last
    int used = 0;
    if constexpr (B::kGlobal) {
        used = picosat_usedlit(1) + picosat_usedlit(-2) + picosat_usedlit(3) + picosat_usedlit(9);
    } else if constexpr (B::kBuild == 1) {
        used = Picosat954::picosat_usedlit(ps, 1) + Picosat954::picosat_usedlit(ps, -2) +
               Picosat954::picosat_usedlit(ps, 3) + Picosat954::picosat_usedlit(ps, 9);
    } else {
        used = Picosat954TR::picosat_usedlit(ps, 1) + Picosat954TR::picosat_usedlit(ps, -2) +
               Picosat954TR::picosat_usedlit(ps, 3) + Picosat954TR::picosat_usedlit(ps, 9);
    }
    EXPECT_EQ(used, 2);  // variables 1 and 2 took part, 3 did not, 9 does not exist
    B::reset(ps);
}

TEST(PicosatTrace, Picosat954HasNoTraceSupport) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using T = Trace<Build954>;
    auto* ps = Build954::init();
    // Enabling returns 0 in the build without trace support.
    EXPECT_EQ(Picosat954::picosat_enable_trace_generation(ps), 0);
    add_clause<Build954>(ps, {1});
    add_clause<Build954>(ps, {-1});
    ASSERT_EQ(Build954::sat(ps, -1), 20);
    // Each trace operation stops with the same usage error.
    ExpectUsageError<Build954>([&] { T::coreclause(ps, 0); }, "*** picosat: compiled without trace support\n");
    ExpectUsageError<Build954>([&] { T::corelit(ps, 1); }, "*** picosat: compiled without trace support\n");
    ExpectUsageError<Build954>([&] { T::rup(ps, stdout); }, "*** picosat: compiled without trace support\n");
    Build954::reset(ps);
}

}  // namespace

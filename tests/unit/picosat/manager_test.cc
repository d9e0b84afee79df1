// Managers of the three builds: memory accounting with allocator hooks, table
// growth, the fresh state, queries, the DIMACS printer, statistics, report
// lines and messages, and the API usage errors.
#include <unistd.h>

#include <climits>
#include <functional>
#include <cstring>

#include "picosat_traits.hh"

namespace {

// Instantiates every typed test below once for each of GlobalBuild, Build954 and Build954TR,
// labelled by their kName through BuildNames.
TYPED_TEST_SUITE(PicosatTest, AllBuilds, BuildNames);

// Allocator hooks that remember every block with its size and check that the
// engine passes back exactly that size.
struct Blocks {
    // Maps each outstanding block address to the size it was last allocated or resized to. Entries
    // are removed on release or on a resize to zero, so an empty map after reset means every block
    // was handed back.
    std::map<void*, size_t> live;
    // Counts every hook invocation, whether new, resize or delete.
    size_t calls = 0;
} blocks;

// The engine must pass back the cookie registered with the hooks. The block is then taken from
// malloc and its size is recorded for later checks.
void* count_new(void* mgr, size_t bytes) {
    EXPECT_EQ(mgr, &blocks);
    void* p = malloc(bytes);
    blocks.live[p] = bytes;
    blocks.calls++;
    return p;
}

// A non-null ptr must be a recorded block whose recorded size equals old. Its entry is dropped
// before realloc because realloc may move the block. A null ptr is a fresh allocation and must
// come with old == 0. A target of 0 frees the block and records nothing. For example, resizing a
// recorded 100-byte block to 0 erases its entry and returns nullptr.
void* count_resize(void* mgr, void* ptr, size_t old, size_t bytes) {
    EXPECT_EQ(mgr, &blocks);
    if (ptr != nullptr) {
        auto it = blocks.live.find(ptr);
        EXPECT_TRUE(it != blocks.live.end() && it->second == old) << "resize of " << old << " bytes";
        blocks.live.erase(ptr);
    } else {
        EXPECT_EQ(old, 0u);
    }
    blocks.calls++;
    if (bytes == 0) {
        free(ptr);
        return nullptr;
    }
    void* p = realloc(ptr, bytes);
    blocks.live[p] = bytes;
    return p;
}

// The released size must match the recorded one exactly; otherwise the expectation fails and
// reports the byte count. The entry is erased before the block is freed.
void count_delete(void* mgr, void* ptr, size_t bytes) {
    EXPECT_EQ(mgr, &blocks);
    auto it = blocks.live.find(ptr);
    EXPECT_TRUE(it != blocks.live.end() && it->second == bytes) << "release of " << bytes << " bytes";
    blocks.live.erase(ptr);
    blocks.calls++;
    free(ptr);
}

// Sums the sizes of all outstanding blocks, for comparison with the manager's own current_bytes.
size_t live_bytes() {
    size_t sum = 0;
    for (auto& [p, n] : blocks.live) sum += n;
    return sum;
}

// Builds a manager whose memory goes through the three counting hooks, with &blocks as the cookie.
// The global build must register the hooks one by one before picosat_init, since UsageErrors shows
// that setting one afterwards, or leaving one out, aborts. The handle builds take all three hooks
// in picosat_minit.
template <class B>
typename B::PicoSAT* counted_manager() {
    if constexpr (B::kGlobal) {
        picosat_set_new(&blocks, count_new);
        picosat_set_resize(&blocks, count_resize);
        picosat_set_delete(&blocks, count_delete);
        return PicosatGlobal::picosat_init();
    } else if constexpr (B::kBuild == 1) {
        return Picosat954::picosat_minit(&blocks, count_new, count_resize, count_delete);
    } else {
        return Picosat954TR::picosat_minit(&blocks, count_new, count_resize, count_delete);
    }
}

TYPED_TEST(PicosatTest, HooksSeeEveryBlockWithItsSize) {
    using B = TypeParam;
    auto* ps = counted_manager<B>();
    // The handle builds' record comes from the hooks but is not counted.
    size_t record = B::kGlobal ? 0 : sizeof(typename B::PicoSAT);
    // Straight after init the books agree. The peak equals the current amount because nothing has
    // been released yet.
    EXPECT_EQ(live_bytes(), ps->current_bytes + record);
    EXPECT_EQ(B::max_bytes(ps), ps->current_bytes);

    // The set includes a tautology {4,-4} and repeated literals {7,7,7}, so the engine's handling
    // of those also runs under the size checks.
    std::vector<std::vector<int>> clauses = {{1, 2, 3}, {-1, 2}, {4, -4}, {7, 7, 7}, {-2, -3, 5, 6}, {3, -5}};
    for (int round = 0; round < 30; round++) {
        for (auto& c : clauses) {
            // Each round shifts variables by 7*round, so round 2 turns -1 into -15 and 3 into 17.
            // Round 29 reaches variable 210, which forces the variable tables to grow several
            // times.
            for (int l : c) B::add(ps, l > 0 ? l + 7 * round : l - 7 * round);
            B::add(ps, 0);
        }
        // ASSERT stops the test at the first round whose accounting disagrees, naming that round.
        ASSERT_EQ(live_bytes(), ps->current_bytes + record) << "round " << round;
    }
    // A prefix, a report at verbosity 1 and a full print also run under the hooks, and the
    // accounting must still agree afterwards.
    B::set_prefix(ps, "prefix> ");
    Capture out;
    B::set_output(ps, out.file);
    B::set_verbosity(ps, 1);
    B::report(ps, 1, 'R');
    B::print(ps, out.file);
    EXPECT_EQ(live_bytes(), ps->current_bytes + record);
    // Only GE is checked, since the peak may now exceed the current amount.
    EXPECT_GE(B::max_bytes(ps), ps->current_bytes);

    // A zero-byte request yields nullptr and must not change the books.
    void* none = B::mem_new(ps, 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(live_bytes(), ps->current_bytes + record);
    void* block = B::mem_new(ps, 100);
    uint64_t before = ps->current_bytes;
    // Resizing the manager's own 100-byte block to 0 must release it and lower current_bytes by
    // exactly 100.
    EXPECT_EQ(B::mem_resize(ps, block, 100, 0), nullptr);
    EXPECT_EQ(ps->current_bytes, before - 100);

    B::reset(ps);
    // Reset must hand back every block, including the handle record that current_bytes never
    // counted.
    EXPECT_TRUE(blocks.live.empty()) << blocks.live.size() << " blocks kept";
}

TYPED_TEST(PicosatTest, FreshManager) {
    using B = TypeParam;
    auto* ps = B::init();
    // The tables start with one slot, slot 0, and hold no variables.
    EXPECT_EQ(ps->size_vars, 1u);
    EXPECT_EQ(ps->max_var, 0u);
    EXPECT_EQ(ps->heap.count, 1u);  // slot 0 only
    // State 1 is the state after init. In the global build, reset drops it to 0.
    EXPECT_EQ(ps->state, 1);
    EXPECT_STREQ(ps->prefix, "c ");
    EXPECT_EQ(ps->out, stdout);
    EXPECT_EQ(ps->verbosity, 0);
    EXPECT_EQ(ps->defaultphase, 2);
    EXPECT_EQ(ps->lastrheader, -2);
    EXPECT_EQ(ps->min_flipped, UINT32_MAX);
    EXPECT_EQ(ps->lreduceadjustcnt, 100u);
    EXPECT_EQ(ps->vinc, 0x68000000u);
    EXPECT_EQ(ps->lscore, 0xc2000000u);
    EXPECT_EQ(ps->ilvinc, 0x0e000000u);
    EXPECT_EQ(ps->ifvinc, 0x680cccccu);
    EXPECT_EQ(ps->fcinc, 0x68004189u);
    EXPECT_EQ(B::variables(ps), 0);
    EXPECT_EQ(B::added_original_clauses(ps), 0);
    EXPECT_EQ(B::res(ps), 0);
    EXPECT_EQ(B::inconsistent(ps), 0);
    // Nothing has been solved yet, so no library time has been charged.
    EXPECT_EQ(B::seconds(ps), 0.0);
    EXPECT_EQ(B::max_bytes(ps), ps->current_bytes);
    // Init itself allocates, so the fresh manager already holds memory.
    EXPECT_GT(ps->current_bytes, 0u);
    B::reset(ps);
    if constexpr (B::kGlobal) {
        // init, reset, init again
        EXPECT_EQ(ps->state, 0);
        ps = B::init();
        EXPECT_EQ(ps->lastrheader, -2);
        EXPECT_EQ(B::variables(ps), 0);
        B::reset(ps);
    }
}

TYPED_TEST(PicosatTest, VariableTablesGrowByAQuarter) {
    using B = TypeParam;
    auto* ps = B::init();
    std::vector<uint32_t> sizes = {ps->size_vars};
    for (int v = 1; v <= 74; v++) {
        // Each call returns the new maximum variable, so the results run 1 to 74.
        EXPECT_EQ(B::inc_max_var(ps), v);
        // Only changes of size are recorded, giving the sequence of table sizes.
        if (ps->size_vars != sizes.back()) sizes.push_back(ps->size_vars);
    }
    // Each step adds a quarter of the old size, rounded up: 5 becomes 5+2 = 7, and 60 becomes
    // 60+15 = 75. The final 75 holds slot 0 plus 74 variables.
    EXPECT_EQ(sizes, (std::vector<uint32_t>{1, 2, 3, 4, 5, 7, 9, 12, 15, 19, 24, 30, 38, 48, 60, 75}));
    B::reset(ps);

    ps = B::init();
    // adjust sizes the tables exactly: 100 variables plus slot 0 give 101, with no quarter step.
    B::adjust(ps, 100);
    EXPECT_EQ(ps->size_vars, 101u);
    EXPECT_EQ(ps->max_var, 100u);
    // A smaller request never shrinks the tables or lowers max_var.
    B::adjust(ps, 50);
    EXPECT_EQ(ps->max_var, 100u);
    // The heap then holds slot 0 plus all 100 variables.
    EXPECT_EQ(ps->heap.count, 101u);
    B::reset(ps);

    ps = B::init();
    // A negative argument counts by its magnitude, so -7 yields 7 variables.
    B::adjust(ps, -7);
    EXPECT_EQ(B::variables(ps), 7);
    B::adjust(ps, 5);
    EXPECT_EQ(B::variables(ps), 7);
    B::reset(ps);
}

// Literals stay where they were when the tables move: the formula, the
// assumptions and the failed assumption of an UNSAT result read the same.
TYPED_TEST(PicosatTest, PrintAndMovingTables) {
    using B = TypeParam;
    auto* ps = B::init();
    Capture out;
    B::print(ps, out.file);
    // An empty manager prints only the problem line.
    EXPECT_EQ(out.text(), "p cnf 0 0\n");

    add_clause<B>(ps, {1, 2, 3});
    add_clause<B>(ps, {-1, 2});
    add_clause<B>(ps, {3, 3, -4});
    add_clause<B>(ps, {1, -1});
    // Each closing add returns the zero-based clause index. The tautology {1,-1} still takes index
    // 3, so the fifth clause returns 4.
    EXPECT_EQ(add_clause<B>(ps, {5, -2}), 4);
    // The assumption stack is filled by hand through the manager's resize, so its memory is
    // accounted for and released by reset.
    ps->als.start = static_cast<typename B::LitIdx*>(B::mem_resize(ps, nullptr, 0, 2 * sizeof(typename B::LitIdx)));
    ps->als.capacity = 2;
    ps->als.count = 2;
    ps->als.start[0] = B::import_lit(ps, 3);
    ps->als.start[1] = B::import_lit(ps, -4);
    // Print writes the four kept clauses, without the tautology, with the repeated 3 merged and
    // with 5 -2 written as -2 5. Each assumption follows as a unit clause, which makes 6 clauses
    // in all. The kImplStacks build lists -2 5 before 3 -4.
    const std::string body = B::kImplStacks ? "1 2 3 0\n-1 2 0\n-2 5 0\n3 -4 0\n3 0\n-4 0\n"
                                            : "1 2 3 0\n-1 2 0\n3 -4 0\n-2 5 0\n3 0\n-4 0\n";
    Capture before;
    B::print(ps, before.file);
    EXPECT_EQ(before.text(), "p cnf 5 6\n" + body);

    ps->state = 3;  // an UNSAT result whose failed assumption is -4
    ps->failed_assumption = ps->als.start[1];
    // Moving the tables to 3000 variables must keep the failed assumption at -4, keep the state,
    // and leave the printout unchanged apart from the variable count.
    B::adjust(ps, 3000);
    EXPECT_EQ(B::lit2int(ps->failed_assumption), -4);
    EXPECT_EQ(ps->state, 3);
    Capture after;
    B::print(ps, after.file);
    EXPECT_EQ(after.text(), "p cnf 3000 6\n" + body);
    // After the move each heap entry's rank must still record its own heap position.
    for (uint32_t k = 1; k < ps->heap.count; k++) EXPECT_EQ(ps->rnks[ps->heap.start[k]].pos, k);

    // Growth while a clause is being built and with literals on the trail.
    ps->state = 1;
    // A unit clause {6} is placed on the trail at top level, as the next checks confirm.
    add_clause<B>(ps, {6});
    B::add(ps, 2);
    B::add(ps, -5);
    // Variable 4000 grows the tables while 2 and -5 of the same clause are already pending, and
    // they must survive the move.
    B::add(ps, 4000);
    B::add(ps, 0);
    EXPECT_EQ(B::deref_toplevel(ps, 6), 1);
    EXPECT_EQ(B::lit2int(ps->trail.start[0]), 6);
    // There are now 8 clauses: the earlier six plus {6} and the new one. The kImplStacks build
    // lists the two new clauses right after 1 2 3, while the other builds append them after -2 5.
    const std::string grown = B::kImplStacks
                                  ? "1 2 3 0\n6 0\n2 -5 4000 0\n-1 2 0\n-2 5 0\n3 -4 0\n3 0\n-4 0\n"
                                  : "1 2 3 0\n-1 2 0\n3 -4 0\n-2 5 0\n6 0\n2 -5 4000 0\n3 0\n-4 0\n";
    Capture last;
    B::print(ps, last.file);
    EXPECT_EQ(last.text(), "p cnf 4000 8\n" + grown);
    B::reset(ps);
}

TYPED_TEST(PicosatTest, StatisticsOfAFreshManager) {
    using B = TypeParam;
    auto* ps = B::init();
    Capture out;
    B::set_output(ps, out.file);
    B::stats(ps);
    // The time in the library is whatever the process has used so far.
    std::string text = out.text();
    size_t at = text.find(" seconds in library\n");
    ASSERT_NE(at, std::string::npos);
    // The value starts just after the "c " of the timing line. It is replaced by T, so "c 0.02
    // seconds in library" compares as "c T seconds in library".
    size_t start = text.rfind("\nc ", at) + 3;
    text.replace(start, at - start, "T");
    std::string want = "c 0 iterations\nc 0 restarts\n";
    // Only the handle builds report failed literals, visits, megavisits and probing.
    if (!B::kGlobal) want += "c 0 failed literals\n";
    want += "c 0 conflicts\nc 0 decisions\nc 0 fixed variables\nc 0 learned literals\nc 0.0% deleted literals\n"
            "c 0 propagations\n";
    if (!B::kGlobal) want += "c 0 visits\n";
    want += "c 0.0% variables used\nc T seconds in library\nc 0.0 megaprops/second\n";
    if (!B::kGlobal) want += "c 0.0 megavisits/second\nc probing 0.0 seconds 0%\n";
    want += "c 0 simplifications\nc 0 reductions\nc 0.0 MB recycled\nc 0.0 MB maximally allocated\n";
    EXPECT_EQ(text, want);
    B::reset(ps);
}

// The header written before the first data line under the default "c " prefix is a prefix-only
// line, two label lines and another prefix-only line.
const char* kHeader =
    "c \n"
    "c  seconds     variables   original    learned     agility\n"
    "c         level        used      conflicts    limit          MB\n"
    "c \n";

TYPED_TEST(PicosatTest, ReportHeaderAndLines) {
    using B = TypeParam;
    auto* ps = B::init();
    Capture out;
    B::set_output(ps, out.file);
    B::report(ps, 1, 'R');  // verbosity 0: nothing
    EXPECT_EQ(out.text(), "");
    B::set_verbosity(ps, 1);
    B::report(ps, 1, 'R');
    std::string text = out.text();
    ASSERT_EQ(text.substr(0, strlen(kHeader)), kHeader);
    std::string line = text.substr(strlen(kHeader));
    // A data line begins with the prefix and the report type character.
    EXPECT_EQ(line.substr(0, 4), "c R ");
    // The first 10 characters are skipped: "c R " plus the 6-character seconds field, whose value
    // depends on the clock.
    EXPECT_EQ(line.substr(10), "  0.0     0   0.0     0     0     0     0   0.0   0.0 \n");
    for (int k = 2; k <= 20; k++) B::report(ps, 1, 'r');
    auto headers = [&] {
        std::string all = out.text();
        size_t n = 0;
        for (size_t at = all.find(kHeader); at != std::string::npos; at = all.find(kHeader, at + 1)) n++;
        return n;
    };
    // Twenty data lines still share the single opening header.
    EXPECT_EQ(headers(), 1u);
    B::report(ps, 1, 'r');  // the 21st line is followed by the header again
    EXPECT_EQ(headers(), 2u);
    B::report(ps, 2, 'n');  // above the verbosity
    // Only the 21 lines at or below the verbosity were counted; the level-2 call was not.
    EXPECT_EQ(ps->reports, 21);

    // An empty prefix: the header lines begin with a blank.
    B::set_prefix(ps, "");
    ps->lastrheader = -5;
    Capture bare;
    B::set_output(ps, bare.file);
    // rheader is called directly, so the capture holds only the header.
    B::rheader(ps);
    // With an empty prefix the label lines begin with their own leading blank, and the framing
    // lines are empty.
    EXPECT_EQ(bare.text(),
              "\n"
              " seconds     variables   original    learned     agility\n"
              "        level        used      conflicts    limit          MB\n"
              "\n");
    B::reset(ps);
}

TYPED_TEST(PicosatTest, ReportValueFormats) {
    using B = TypeParam;
    auto* ps = B::init();
    Capture out;
    B::set_output(ps, out.file);
    ps->reports = 5;  // a data line
    // Each row gives a value, whether it is printed as fixed point (fp), and the expected
    // 6-character field: 5 characters plus a blank.
    struct Row {
        double value;
        int fp;
        const char* text;
    } rows[] = {
        {0.25, 1, "  0.3 "},  {123456, 0, "123e3 "}, {12.0, 1, " 12.0 "},  {0, 0, "    0 "},
        {99999, 0, "99999 "}, {100000, 0, "100e3 "}, {999.94, 1, "999.9 "}, {1000, 1, "100e1 "},
        {-12.34, 1, "-12.3 "}, {-150, 0, "-15e1 "},  {-0.05, 1, "- 0.1 "},
    };
    for (const Row& r : rows) {
        B::relemhead(ps, "x", r.fp, r.value);
        EXPECT_EQ(out.text(), r.text) << r.value;
        // The capture is flushed, truncated and rewound between rows, so each text() holds a
        // single field.
        fflush(out.file);
        EXPECT_EQ(ftruncate(fileno(out.file), 0), 0);
        rewind(out.file);
    }
    B::reset(ps);
}

// A header field is written 16 characters wide whatever the length of its
// name, so the lines grow for the whole field.
TYPED_TEST(PicosatTest, ReportHeaderLinesGrowForWholeFields) {
    using B = TypeParam;
    auto* ps = B::init();
    // Unlike the data line selected by reports = 5 earlier, a negative value makes relemhead write
    // the name into the header lines.
    ps->reports = -1;
    ps->rcount = 20;  // column 20 starts at character 120
    B::relemhead(ps, "x", 0, 0);
    // The buffer must have grown past the 16 characters that follow the column start.
    EXPECT_GT(ps->szrline, 120 + 16);
    // The name sits in a 16-character field: five blanks, x, then ten blanks.
    EXPECT_EQ(std::string(ps->rline[0] + 120), "     x          ");
    ps->reports = 0;
    B::reset(ps);
}

TYPED_TEST(PicosatTest, Messages) {
    using B = TypeParam;
    auto* ps = B::init();
    Capture out;
    B::set_output(ps, out.file);
    // At verbosity 2 a level-3 message is dropped, and a level-2 one is printed with the prefix
    // and a newline.
    B::set_verbosity(ps, 2);
    if constexpr (B::kGlobal) {
        picosat_message(3, "hidden %d", 1);
        picosat_message(2, "shown %d", 2);
    } else if constexpr (B::kBuild == 1) {
        Picosat954::picosat_message(ps, 3, "hidden %d", 1);
        Picosat954::picosat_message(ps, 2, "shown %d", 2);
    } else {
        Picosat954TR::picosat_message(ps, 3, "hidden %d", 1);
        Picosat954TR::picosat_message(ps, 2, "shown %d", 2);
    }
    EXPECT_EQ(out.text(), "c shown 2\n");
    B::reset(ps);
}

TYPED_TEST(PicosatTest, UsageErrors) {
    using B = TypeParam;
    // The threadsafe style runs each death statement in a freshly started child, so the manager
    // state a statement sets up stays in that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* uninit = "*** picosat: API usage: uninitialized\n";
    if constexpr (B::kGlobal) {
        // Before init, every global call aborts as uninitialized.
        ExpectUsageError<B>([] { picosat_variables(); }, uninit);
        ExpectUsageError<B>([] { picosat_add(1); }, uninit);
        ExpectUsageError<B>([] { picosat_stats(); }, uninit);
        ExpectUsageError<B>([] { picosat_init(), picosat_init(); },
                            "*** picosat: API usage: multiple initializations\n");
        ExpectUsageError<B>([] { picosat_init(), picosat_set_new(nullptr, count_new); },
                            "*** picosat: API usage: 'picosat_set_new' after 'picosat_init'\n");
        // Different cookies, &blocks and &kHeader, count as mismatched managers.
        ExpectUsageError<B>([] { picosat_set_new(&blocks, count_new), picosat_set_resize(&kHeader, count_resize); },
                            "*** picosat: API usage: mismatched external memory managers\n");
        ExpectUsageError<B>([] { picosat_set_new(&blocks, count_new), picosat_init(); },
                            "*** picosat: API usage: missing 'picosat_set_resize'\n");
        ExpectUsageError<B>(
            [] { picosat_set_new(&blocks, count_new), picosat_set_resize(&blocks, count_resize), picosat_init(); },
            "*** picosat: API usage: missing 'picosat_set_delete'\n");
        // With only delete set, the missing new is the one reported.
        ExpectUsageError<B>([] { picosat_set_delete(&blocks, count_delete), picosat_init(); },
                            "*** picosat: API usage: missing 'picosat_set_new'\n");
    } else {
        using PS = typename B::PicoSAT;
        // For the handle builds a null handle counts as uninitialized.
        PS* none = nullptr;
        ExpectUsageError<B>([&] { B::variables(none); }, uninit);
        ExpectUsageError<B>([&] { B::add(none, 1); }, uninit);
        ExpectUsageError<B>([&] { B::res(none); }, uninit);
        ExpectUsageError<B>([&] { B::stats(none); }, uninit);
        if constexpr (B::kBuild == 1) {
            using namespace Picosat954;
            ExpectUsageError<B>([&] { picosat_message(none, 1, "x"); }, uninit);
            ExpectUsageError<B>([&] { picosat_leave(none); }, uninit);
            ExpectUsageError<B>([&] { picosat_set_propagation_limit(none, 1); }, uninit);
            ExpectUsageError<B>([&] { picosat_propagations(none); }, uninit);
            ExpectUsageError<B>([&] { picosat_visits(none); }, uninit);
            ExpectUsageError<B>([&] { picosat_decisions(none); }, uninit);
            // minit checks its function arguments in order and names the first null one.
            ExpectUsageError<B>([] { picosat_minit(nullptr, nullptr, count_resize, count_delete); },
                                "*** picosat: API usage: zero 'picosat_malloc' argument\n");
            ExpectUsageError<B>([] { picosat_minit(nullptr, count_new, nullptr, nullptr); },
                                "*** picosat: API usage: zero 'picosat_realloc' argument\n");
            ExpectUsageError<B>([] { picosat_minit(nullptr, count_new, count_resize, nullptr); },
                                "*** picosat: API usage: zero 'picosat_free' argument\n");
        } else {
            using namespace Picosat954TR;
            ExpectUsageError<B>([&] { picosat_message(none, 1, "x"); }, uninit);
            ExpectUsageError<B>([&] { picosat_leave(none); }, uninit);
            ExpectUsageError<B>([&] { picosat_set_propagation_limit(none, 1); }, uninit);
            ExpectUsageError<B>([&] { picosat_propagations(none); }, uninit);
            ExpectUsageError<B>([&] { picosat_visits(none); }, uninit);
            ExpectUsageError<B>([&] { picosat_decisions(none); }, uninit);
            ExpectUsageError<B>([] { picosat_minit(nullptr, nullptr, count_resize, count_delete); },
                                "*** picosat: API usage: zero 'picosat_malloc' argument\n");
        }
    }
    auto* ps = B::init();
    // INT_MIN has no positive counterpart, so it is rejected as a literal.
    ExpectUsageError<B>([&] { B::add(ps, INT_MIN); }, "*** picosat: API usage: INT_MIN literal\n");
    // A fresh manager is in state 1, not the SAT state that deref needs.
    ExpectUsageError<B>([&] { B::deref(ps, 1); }, "*** picosat: API usage: expected to be in SAT state\n");
    ExpectUsageError<B>([&] { B::changed(ps); }, "*** picosat: API usage: expected to be in SAT state\n");
    // A zero literal is rejected by deref_toplevel even outside the SAT state.
    ExpectUsageError<B>([&] { B::deref_toplevel(ps, 0); }, "*** picosat: API usage: can not deref zero literal\n");
    // With the state forced to 2, the zero-literal check is the one that fires.
    ExpectUsageError<B>([&] { ps->state = 2, B::deref(ps, 0); },
                        "*** picosat: API usage: can not deref zero literal\n");
    // Adding an empty clause makes the SAT-state deref fail with its own message.
    ExpectUsageError<B>([&] { B::add(ps, 0), ps->state = 2, B::deref(ps, 1); },
                        "*** picosat: API usage: deref after empty clause generated\n");
    if constexpr (B::kGlobal) {
        // The global build is compiled without all-different constraint support.
        ExpectUsageError<B>([] { picosat_add_ado_lit(1); },
                            "*** picosat: compiled without all different constraint support\n");
    } else {
        // Saving originals must come before any clause is added.
        ExpectUsageError<B>([&] { B::add(ps, 1), B::add(ps, 0), save_originals<B>(ps); },
                            "*** picosat: API usage: 'picosat_save_original_clauses' too late\n");
    }
    B::reset(ps);
}

}  // namespace

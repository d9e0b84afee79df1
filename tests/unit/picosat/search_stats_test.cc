// The search of the three PicoSAT builds pinned by its statistics on fixed
// instances: conflicts, decisions, propagations, restarts, reductions, the
// agility and, after a second call under an assumption, picosat_changed.
// The engine is deterministic, so the table changes only with an intended
// change of the search. TV_PRINT_SEARCH_STATS=1 prints the rows found.
#include <fstream>
#include <sstream>

#include "picosat_traits.hh"

namespace {

using Clauses = std::vector<std::vector<int>>;

Clauses read_cnf(const std::string& name) {
    std::string path = TV_TEST_DATA_DIR;  // appended: GCC 12 warns falsely on the concatenation
    path += "/search/";
    path += name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << name;
    Clauses cnf;
    std::string line;
    std::vector<int> clause;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == 'c' || line[0] == 'p') continue;
        std::istringstream ls(line);
        int l;
        while (ls >> l) {
            if (l == 0) {
                cnf.push_back(clause);
                clause.clear();
            } else {
                clause.push_back(l);
            }
        }
    }
    return cnf;
}

struct Row {
    const char* build;
    const char* instance;
    std::vector<unsigned long long> stats;
};

const Row kRows[] = {
#include "search_stats_table.inc"
};

template <class B>
std::vector<unsigned long long> run(const Clauses& cnf) {
    auto* ps = B::init();
    for (const auto& c : cnf) {
        for (int l : c) B::add(ps, l);
        B::add(ps, 0);
    }
    int res = B::sat(ps, -1);
    int res2 = 0, changed = -1;
    if (res == 10) {
        // Flip the first variable: the second model differs, and
        // picosat_changed says whether a phase flipped.
        B::assume(ps, -B::deref(ps, 1));
        res2 = B::sat(ps, -1);
        if (res2 == 10) changed = B::changed(ps);
    }
    std::vector<unsigned long long> s = {(unsigned long long)res,
                                         ps->conflicts,
                                         ps->decisions,
                                         ps->propagations,
                                         ps->restarts,
                                         ps->reductions,
                                         ps->sdflips,
                                         (unsigned long long)res2,
                                         (unsigned long long)(changed + 1)};
    B::reset(ps);
    return s;
}

template <class B>
void check_rows() {
    bool print = getenv("TV_PRINT_SEARCH_STATS") != nullptr;
    int rows = 0;
    for (const Row& r : kRows) {
        if (std::string(r.build) != B::kName) continue;
        rows++;
        auto got = run<B>(read_cnf(r.instance));
        if (print) {
            printf("    {\"%s\", \"%s\", {", r.build, r.instance);
            for (size_t k = 0; k < got.size(); k++) printf("%s%llu", k ? ", " : "", got[k]);
            printf("}},\n");
        }
        EXPECT_EQ(got, r.stats) << r.build << " on " << r.instance;
    }
    EXPECT_GT(rows, 0);
}

TEST(PicosatSearchStats, GlobalBuild) { check_rows<GlobalBuild>(); }
TEST(PicosatSearchStats, Picosat954) { check_rows<Build954>(); }
TEST(PicosatSearchStats, Picosat954TR) { check_rows<Build954TR>(); }

}  // namespace

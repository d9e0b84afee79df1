// Whole searches of the score-scanning, G2WSat, walk and configurable
// algorithms: planted instances are solved, and a table of the steps each
// registration takes on fixed instances and seeds shows any change of a
// search.
#include <random>
#include <string>
#include <vector>

#include "sls_hand.hh"

namespace {

using namespace ubcsat;
using namespace sls_hand;

struct Alg {
    std::vector<std::string> args;
    uint32_t vars;     // size of the planted instance
    uint64_t steps;    // steps of the last run on the fixed instance and seed
    uint32_t runs;     // runs it took
};

// Satisfiable instances at ratio 4.2 (a hidden solution), seed 42: the
// blind walks and the restarting GSAT get small instances.
const Alg kAlgs[] = {
    {{"-alg", "gsat"}, 60, 161, 9},
    {{"-alg", "gsat", "-v", "simple"}, 60, 76, 13},
    {{"-alg", "gwsat"}, 60, 444, 1},
    {{"-alg", "gsat-tabu"}, 60, 131, 1},
    {{"-alg", "hsat"}, 60, 31, 3},
    {{"-alg", "hwsat"}, 60, 14603, 1},
    {{"-alg", "jack"}, 60, 201, 1},
    {{"-alg", "g2wsat"}, 60, 70, 1},
    {{"-alg", "adaptg2wsat"}, 60, 372, 1},
    {{"-alg", "g2wsat", "-base", "1"}, 60, 70, 1},
    {{"-alg", "samd"}, 60, 68, 3},
    {{"-alg", "urwalk"}, 10, 650, 1},
    {{"-alg", "crwalk"}, 20, 316, 1},
    {{"-alg", "crwalk", "-v", "schoening"}, 20, 522, 1},
    {{"-alg", "lllwalk"}, 20, 737, 1},
    {{"-alg", "dcrwalk"}, 20, 214, 1},
    {{"-alg", "danov+"}, 60, 333, 1},
    {{"-alg", "rgsat"}, 12, 6, 1},
    {{"-alg", "g2wsat", "-w"}, 60, 75, 1},
    {{"-alg", "adaptg2wsat", "-w"}, 60, 234, 1},
    {{"-alg", "gsat-tabu", "-w"}, 60, 1911, 1},
    {{"-alg", "gsat", "-w"}, 60, 336, 2},
    {{"-alg", "gwsat", "-w"}, 60, 106, 1},
    {{"-alg", "hsat", "-w"}, 60, 67, 2},
    {{"-alg", "hwsat", "-w"}, 60, 372, 1},
    {{"-alg", "urwalk", "-w"}, 10, 649, 1},
    {{"-alg", "crwalk", "-w"}, 20, 152, 1},
    {{"-alg", "crwalk", "-v", "schoening", "-w"}, 20, 399, 1},
    {{"-alg", "rgsat", "-w"}, 12, 5, 3},
    {{"-alg", "samd", "-w"}, 60, 33, 8},
};

std::string Name(const Alg& a) {
    std::string s;
    for (const std::string& x : a.args) s += x + " ";
    return s;
}

TEST(UbcsatSlsSearch, PlantedInstancesAndStepCounts) {
    for (const Alg& a : kAlgs) {
        bool weighted = a.args.back() == "-w";
        std::mt19937 gen(a.vars * 7 + 1);
        TestInstance inst = Filtered(a.vars, a.vars * 42 / 10, gen, weighted);
        ASSERT_TRUE(Search(inst, a.args, 42, 20, 200000)) << Name(a);
        EXPECT_TRUE(Satisfies(inst)) << Name(a);
        EXPECT_EQ(iRun, a.runs) << Name(a);
        EXPECT_EQ(iStep, a.steps) << Name(a);
        FreeRAM();
    }
}

}  // namespace

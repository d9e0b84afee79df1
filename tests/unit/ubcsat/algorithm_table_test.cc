// The whole algorithm table: every registration in order with its name,
// variant, weighted flag, description and parameter switches with defaults.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;

// A parameter as "switch=default", the default printed with %g (a
// probability as its fraction).
std::string Describe(const typeALGPARM& p) {
    // A %g, %u or %d rendering fits well inside 64 bytes, and snprintf truncates rather than
    // overflowing if one ever did not.
    char buf[64];
    switch (p.eType) {
        // Probability defaults are held as the integer iProb and converted by ProbToFloat before
        // printing. %g keeps six significant digits and drops trailing zeros, so a default of one
        // half reads 0.5 and the theta default reads 0.166667 in kTable.
        case ParmProbability:
            snprintf(buf, sizeof buf, "%g", ProbToFloat(p.defDefault.iProb));
            break;
        case ParmFloat:
            snprintf(buf, sizeof buf, "%g", p.defDefault.fFloat);
            break;
        case ParmUInt:
            snprintf(buf, sizeof buf, "%u", p.defDefault.iUInt);
            break;
        // A boolean default prints as 0 or 1 through the int cast, since %d needs an int argument.
        case ParmBool:
            snprintf(buf, sizeof buf, "%d", int(p.defDefault.bBool));
            break;
        // An unknown parameter type prints "?", so such a parameter could only match a row that
        // spells "?" itself, and no row in kTable does.
        default:
            snprintf(buf, sizeof buf, "?");
    }
    // Produces one token such as "-wp=0.5": the switch text, an equals sign and the formatted
    // default.
    return std::string(p.sSwitch) + "=" + buf;
}

// One expected registration, compared field by field with the aAlgorithms entry at the same index.
struct Row {
    const char* name;
    const char* variant;
    bool weighted;
    const char* description;
    const char* parms;  // space-separated "switch=default", or "*N" for N parameters
};

// Rows must follow the order in which AddAlgorithms registers, because the test pairs kTable[j]
// with aAlgorithms[j]. Inserting a registration shifts every later row. The unweighted
// registrations come first, then the weighted ones, and a name may appear in both groups or with
// several variants. The jack row uses "*58", so only its parameter count is checked.
const Row kTable[] = {
    {"gsat", "", false, "GSAT: Greedy search for SAT", ""},
    {"gsat", "simple", false, "GSAT: Greedy search for SAT (simple, but slower version)", ""},
    {"gwsat", "", false, "GWSAT: GSAT with random walk", "-wp=0.5"},
    {"gsat-tabu", "", false, "GSAT-TABU: GSAT with Tabu search", "-tabu=10"},
    {"hsat", "", false, "HSAT", ""},
    {"hwsat", "", false, "HWSAT: HSAT with random walk", "-wp=0.1"},
    {"jack", "", false, "Captain Jack", "*58"},
    {"walksat", "", false, "WALKSAT: Original WalkSAT algorithm (SKC variant)", "-wp=0.5"},
    {"walksat-tabu", "", false, "WALKSAT-TABU: WalkSAT with TABU search", "-tabu=10"},
    {"novelty", "", false, "Novelty", "-novnoise=0.5"},
    {"novelty+", "", false, "Novelty+: Novelty with random walk", "-novnoise=0.5 -wp=0.01"},
    {"novelty+", "cache", false, "Novelty+: Novelty with random walk [cached score]", "-novnoise=0.5 -wp=0.01"},
    {"novelty++", "", false, "Novelty++: Novelty+ with a modified diversification mechanism",
     "-novnoise=0.5 -dp=0.05"},
    {"novelty+p", "", false, "Novelty+p: Novelty with random walk and look-ahead", "-novnoise=0.5 -wp=0.01"},
    {"adaptnovelty+", "", false, "Adaptive Novelty+: Novelty+ with adaptive noise", "-wp=0.01"},
    {"adaptnovelty+", "params", false, "Adaptive Novelty+ with changable adaptability parameters",
     "-wp=0.01 -phi=0.2 -theta=0.166667"},
    {"rnovelty", "", false, "RNovelty", "-novnoise=0.5"},
    {"rnovelty+", "", false, "RNovelty+: RNovelty with random walk", "-novnoise=0.5 -wp=0.01"},
    {"saps", "", false, "SAPS: Scaling And Probabilistic Smoothing",
     "-alpha=1.3 -rho=0.8 -ps=0.05 -wp=0.01 -sapsthresh=-0.1"},
    {"rsaps", "", false, "RSAPS: Reactive Scaling And Probabilistic Smoothing",
     "-alpha=1.3 -rho=0.8 -ps=0.05 -wp=0.01 -sapsthresh=-0.1"},
    {"sapsnr", "", false, "SAPS/NR: De-randomized version of SAPS", "-alpha=1.3 -rho=0.8 -ps=0.05 -sapsthresh=-0.1"},
    {"paws", "", false, "PAWS: Pure Additive Weighting Scheme", "-maxinc=10 -pflat=0.15"},
    {"ddfw", "", false, "DDFW: Divide and Distribute Fixed Weights", "-pflat=0.15 -tl=0.99 -winit=8"},
    {"g2wsat", "", false, "G2WSAT: Gradient-based Greedy WalkSAT (generalized)",
     "-novnoise=0.5 -wpdp=0.05 -prom=0 -div=1 -base=0"},
    {"adaptg2wsat", "", false, "Adaptive G2WSat (generalized)", "-prom=0 -div=0 -base=0 -phi=0.1 -theta=0.2"},
    {"vw1", "", false, "VW1: Variable Weighting Scheme One", "-wp=0.5"},
    {"vw2", "", false, "VW2: Variable Weighting Scheme Two", "-wp=0.5 -s=0.01 -c=0.01"},
    {"vw2", "2005", false, "VW2/2005: VW2 with randomized parameter settings", ""},
    {"rots", "", false, "RoTS: Robust TABU Search", "-tabu=10 -tabuinterval=25"},
    {"irots", "", false, "IRoTS: Iterated Robust TABU Search",
     "-ltabu=0 -tabuinterval=25 -esteps=0 -psteps=0 -ptabu=0 -pnoise=0.1"},
    {"samd", "", false, "SAMD: Steepest Ascent Mildest Descent", "-tabu=10"},
    {"urwalk", "", false, "Uninformed Random Walk: flip any var at random", ""},
    {"crwalk", "", false, "Conflict-Directed Random Walk: choose unsat clause, then literal at random", ""},
    {"crwalk", "schoening", false, "Conflict-Directed Random Walk, restart every 3n steps", ""},
    {"lllwalk", "", false, "Lovasz-Local-Lemma Rnd Walk: choose unsat clause, flip each var with prob.", "-vfp=0.5"},
    {"dcrwalk", "", false, "Deterministic Conflict-Directed Random Walk (For Academic Interest)", ""},
    {"danov+", "", false, "Deterministic Adaptive Novelty Plus (For Academic Interest)", "-wp=0.01"},
    {"rgsat", "", false, "RGSAT: Restarting GSAT (poor algorithm -- academic use only)", ""},
    {"adaptnovelty+", "", true, "Adaptive Novelty+: Novelty+ with adaptive noise (weighted)", "-wp=0.01"},
    // The weighted G2WSat pair defaults to -prom 1, the one promising selector
    // their configuration accepts (with 0 they could not run under defaults).
    {"g2wsat", "", true, "G2WSAT: Gradient-based Greedy WalkSAT (generalized) (weighted)",
     "-novnoise=0.5 -wpdp=0.05 -prom=1 -div=1 -base=0"},
    {"adaptg2wsat", "", true, "Adaptive G2WSat (generalized) (weighted)", "-prom=1 -div=1 -base=0 -phi=0.1 -theta=0.2"},
    {"gsat-tabu", "", true, "GSAT-TABU: GSAT with Tabu search (weighted)", "-tabu=10"},
    {"gsat", "", true, "GSAT: Greedy search for SAT (weighted)", ""},
    {"gwsat", "", true, "GWSAT: GSAT with random walk (weighted)", "-wp=0.5"},
    {"hsat", "", true, "HSAT (weighted)", ""},
    {"hwsat", "", true, "HWSAT: HSAT with random walk (weighted)", "-wp=0.1"},
    {"irots", "", true, "IRoTS: Iterated Robust TABU Search (weighted)",
     "-ltabu=0 -tabuinterval=25 -esteps=0 -psteps=0 -ptabu=0 -pnoise=0.1"},
    {"novelty", "", true, "Novelty: (weighted)", "-novnoise=0.5"},
    {"novelty+", "", true, "Novelty+: Novelty with random walk (weighted)", "-novnoise=0.5 -wp=0.01"},
    {"novelty++", "", true, "Novelty++: Novelty+ with a modified diversification mechanism (weighted)",
     "-novnoise=0.5 -dp=0.05"},
    {"urwalk", "", true, "Uninformed Random Walk: flip any var at random (weighted)", ""},
    {"crwalk", "", true, "Conflict-Directed Random Walk (weighted)", ""},
    {"crwalk", "schoening", true, "Conflict-Directed Random Walk, restart every 3n steps (weighted)", ""},
    {"rgsat", "", true, "RGSAT: Restarting GSAT (poor algorithm -- academic use only) (weighted)", ""},
    {"rots", "", true, "RoTS: Robust TABU Search (weighted)", "-tabu=10 -tabuinterval=25"},
    {"samd", "", true, "SAMD: Steepest Ascent Mildest Descent (weighted)", "-tabu=10"},
    {"saps", "winit", true, "SAPS: (weighted -- init to weights)",
     "-alpha=1.3 -rho=0.8 -ps=0.05 -wp=0.01 -sapsthresh=-0.1"},
    {"saps", "wsmooth", true, "SAPS: (weighted -- init and smooth to weights)",
     "-alpha=1.3 -rho=0.8 -ps=0.05 -wp=0.01 -sapsthresh=-0.1"},
    {"walksat", "", true, "WALKSAT: Original WalkSAT algorithm (SKC variant) (weighted)", "-wp=0.5"},
    {"walksat-tabu", "", true, "WALKSAT-TABU: WalkSAT with TABU search (weighted)", "-tabu=10"},
};

TEST(UbcsatAlgorithmTable, WholeListingInOrder) {
    // The tables must be set up before AddAlgorithms fills aAlgorithms and iNumAlg, so these two
    // calls cannot swap.
    SetupUBCSAT();
    AddAlgorithms();
    // ASSERT rather than EXPECT ends the test on a count mismatch, before the loop indexes kTable
    // past its end.
    ASSERT_EQ(iNumAlg, sizeof(kTable) / sizeof(kTable[0]));
    for (uint32_t j = 0; j < iNumAlg; j++) {
        const Row& row = kTable[j];
        const typeALGORITHM& alg = aAlgorithms[j];
        // Failures are labelled with the 1-based position and name/variant. For example, index 7
        // is reported as "8 walksat/".
        SCOPED_TRACE(std::to_string(j + 1) + " " + row.name + "/" + row.variant);
        EXPECT_STREQ(alg.sName, row.name);
        EXPECT_STREQ(alg.sVariant, row.variant);
        EXPECT_EQ(alg.bWeighted, row.weighted);
        EXPECT_STREQ(alg.sDescription, row.description);
        // A "*N" row checks only the count: atoi of the text after the star, "58" for jack, must
        // equal iNumParms.
        if (row.parms[0] == '*') {
            EXPECT_EQ(alg.parmList.iNumParms, uint32_t(atoi(row.parms + 1)));
            continue;
        }
        std::string got;
        // Tokens are joined with single spaces and no leading space, because k == 0 adds "". An
        // algorithm without parameters therefore yields "", matching rows whose parms is empty.
        for (uint32_t k = 0; k < alg.parmList.iNumParms; k++) {
            got += (k ? " " : "") + Describe(alg.parmList.aParms[k]);
        }
        // The whole string is compared, so the parameter order in the list matters as well as each
        // default.
        EXPECT_EQ(got, row.parms);
    }
    // The local registration follows.
    AddLocal();
    EXPECT_STREQ(aAlgorithms[iNumAlg - 1].sDescription, "WALKSAT-TABU-NoNull: WALKSAT-TABU without null flips");
}

}  // namespace

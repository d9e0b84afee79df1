// The software float: exact words of the operations, and on random operands
// the order of the words and sums and products truncated from exact values.
#include <cmath>
#include <random>

#include "picosat_traits.hh"

namespace {

// Registers the typed tests for every build in AllBuilds, so each test below runs once per build
// and is labelled through BuildNames.
TYPED_TEST_SUITE(PicosatTest, AllBuilds, BuildNames);

// The value of a word, exactly (mantissas of 25 bits fit long double).
long double value(uint32_t w) {
    // Word 0 is zero; every other word carries an implicit 25th mantissa bit, so it can never be
    // zero.
    if (w == 0) return 0;
    // The low 24 bits plus 2^24 give the mantissa, scaled by 2 to the exponent byte minus 128; for
    // 0x68000000 the byte is 104, so 2^24 · 2^(104 − 128) = 1.
    long double m = (w & 0xffffff) + 16777216.0L;
    return std::ldexp(m, int(w >> 24) - 128);
}

TYPED_TEST(PicosatTest, FloatWords) {
    using B = TypeParam;
    // By value(): 0xc2 = 194 gives 2^24 · 2^66 = 2^90, and 0x0e = 14 gives 2^24 · 2^-114 = 2^-90.
    const uint32_t one = 0x68000000, big = 0xc2000000, tiny = 0x0e000000;
    // A row pairs a label with the computed and expected word, so a failure names the operation.
    struct Row {
        const char* what;
        uint32_t got, want;
    } rows[] = {
        {"base2flt(1,0)", B::base2flt(1, 0), one},
        {"base2flt(10,0)", B::base2flt(10, 0), 0x6b400000},
        {"base2flt(1,90)", B::base2flt(1, 90), big},
        {"base2flt(1,-90)", B::base2flt(1, -90), tiny},
        {"base2flt(0,5)", B::base2flt(0, 5), 0},
        {"base2flt(0,-300)", B::base2flt(0, -300), 0},
        {"addflt(1,1)", B::addflt(one, one), 0x69000000},
        {"mulflt(3,5)", B::mulflt(B::base2flt(3, 0), B::base2flt(5, 0)), 0x6be00000},
        {"addflt(x,0)", B::addflt(0x6499999a, 0), 0x6499999a},
        {"mulflt(x,0)", B::mulflt(0x6499999a, 0), 0},
        {"addflt(2^90,1)", B::addflt(big, one), big},
        {"addflt(1,2^-90)", B::addflt(one, tiny), one},
        {"mulflt(2^90,2^90)", B::mulflt(big, big), 0xffffffff},
        {"addflt(max,max)", B::addflt(0xffffffff, 0xff800000), 0xffffffff},
        {"mulflt(2^-90,2^-90)", B::mulflt(tiny, tiny), B::kGlobal ? 0u : 1u},
        {"base2flt(1,-200)", B::base2flt(1, -200), B::kGlobal ? 0u : 1u},
        {"ascii2flt(10)", B::ascii2flt("10"), 0x6b400000},
        {"ascii2flt(2.5)", B::ascii2flt("2.5"), 0x69400000},
        {"ascii2flt(.5)", B::ascii2flt(".5"), 0x67000000},
        {"ascii2flt(0.1)", B::ascii2flt("0.1"), 0x6499999a},
        {"ascii2flt(1.05)", B::ascii2flt("1.05"), 0x680ccccc},
        {"ascii2flt(1.001)", B::ascii2flt("1.001"), 0x68004189},
        {"ascii2flt()", B::ascii2flt(""), 0xffffffff},
        {"ascii2flt(1.)", B::ascii2flt("1."), 0xffffffff},
        {"ascii2flt(.)", B::ascii2flt("."), 0xffffffff},
        {"ascii2flt(a)", B::ascii2flt("a"), 0xffffffff},
        {"ascii2flt(-1)", B::ascii2flt("-1"), 0xffffffff},
        {"ascii2flt(1e3)", B::ascii2flt("1e3"), 0xffffffff},
        {"ascii2flt(1.5x)", B::ascii2flt("1.5x"), 0xffffffff},
    };
    // The hex dump of the computed word shows which bits differ.
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what << std::hex << " got 0x" << r.got;
}

// TV_PICOSAT_FLOATS raises the number of random operands.
int FloatRounds() {
    // The variable is read on each call, so changing it during the loop changes the bound.
    const char* env = getenv("TV_PICOSAT_FLOATS");
    // Unset gives 20000 rounds; atoi of a non-numeric value gives 0, which runs no rounds.
    return env != nullptr ? atoi(env) : 20000;
}

TYPED_TEST(PicosatTest, FloatsOrderAndTruncateLikeExactArithmetic) {
    using B = TypeParam;
    // A fixed seed makes every run draw the same operands.
    std::mt19937 gen(954);
    // Exponent bytes kept within a range where no result overflows or
    // underflows and every exact sum fits a long double.
    auto word = [&](uint32_t lo, uint32_t hi) {
        // Exponent byte uniform in [lo, hi]; the 24 mantissa bits are uniformly random.
        uint32_t e = lo + gen() % (hi - lo + 1);
        return (e << 24) | (gen() & 0xffffff);
    };
    for (int k = 0; k < FloatRounds(); k++) {
        uint32_t a = gen(), b = gen();
        if (a == b) continue;
        EXPECT_EQ(a < b, value(a) < value(b)) << std::hex << a << " " << b;

        // Exponent bytes 80 to 176 keep operands between 2^-48 and just under 2^49.
        uint32_t x = word(80, 176), y = word(80, 176);
        uint32_t ex = x >> 24, ey = y >> 24;
        // With exponents at most 38 apart, the exact sum spans at most 25 + 38 + 1 bits.
        if ((ex > ey ? ex - ey : ey - ex) <= 38) {
            long double sum = value(x) + value(y);
            uint32_t s = B::addflt(x, y);
            // Together with the next check: value(s) ≤ exact < value(s + 1), so s is the largest
            // word not above the exact sum, i.e. truncation.
            EXPECT_LE(value(s), sum) << std::hex << x << " + " << y;
            EXPECT_GT(value(s + 1), sum) << std::hex << x << " + " << y;
        }
        long double product = value(x) * value(y);
        uint32_t p = B::mulflt(x, y);
        EXPECT_LE(value(p), product) << std::hex << x << " * " << y;
        EXPECT_GT(value(p + 1), product) << std::hex << x << " * " << y;
        // Stops at the first failure rather than repeating it thousands of times.
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace

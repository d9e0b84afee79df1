// MT19937: a twisted generalised feedback shift register of 624 words.
#include "engines/ubcsat/mt19937ar.hh"

namespace mersenne {

namespace {
// Offset of the partner word in the recurrence: word k is rebuilt from word k+M, wrapping past N.
constexpr int M = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfU;
constexpr uint32_t UPPER_MASK = 0x80000000U;
constexpr uint32_t LOWER_MASK = 0x7fffffffU;
}  // namespace

uint32_t mt[N];
int mti = N + 1;

void init_genrand(uint32_t s) {
    mt[0] = s;
    for (mti = 1; mti < N; mti++) {
        // Each word is derived from the previous one, so one 32-bit seed fixes all 624 words; the
        // loop leaves mti at N, which makes the next draw regenerate the whole array.
        mt[mti] = 1812433253U * (mt[mti - 1] ^ (mt[mti - 1] >> 30)) + uint32_t(mti);
    }
}

uint32_t genrand_int32() {
    static const uint32_t mag01[2] = {0x0U, MATRIX_A};
    uint32_t y;
    if (mti >= N) {
        if (mti == N + 1) init_genrand(5489U);
        int kk;
        for (kk = 0; kk < N - M; kk++) {
            y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
            mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 0x1U];
        }
        for (; kk < N - 1; kk++) {
            y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
            // Here kk+M passes the end, so kk+(M-N) wraps around: at kk = 227 it reads mt[0].
            mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1U];
        }
        y = (mt[N - 1] & UPPER_MASK) | (mt[0] & LOWER_MASK);
        mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 0x1U];
        mti = 0;
    }
    y = mt[mti++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= (y >> 18);
    return y;
}

int32_t genrand_int31() { return int32_t(genrand_int32() >> 1); }

double genrand_real1() { return genrand_int32() * (1.0 / 4294967295.0); }

double genrand_real2() { return genrand_int32() * (1.0 / 4294967296.0); }

// Adding 0.5 keeps the result strictly inside (0,1); real1 divides by 2^32-1 so it can reach 1,
// and real2 divides by 2^32 so it stays below 1.
double genrand_real3() { return (double(genrand_int32()) + 0.5) * (1.0 / 4294967296.0); }

double genrand_res53() {
    uint32_t a = genrand_int32() >> 5, b = genrand_int32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

}  // namespace mersenne

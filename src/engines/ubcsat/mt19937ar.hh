// The MT19937 generator with its 32-bit seeding.
#pragma once

#include <cstdint>

namespace mersenne {

constexpr int N = 624;

extern uint32_t mt[N];
extern int mti;  // N + 1: never seeded

void init_genrand(uint32_t s);
uint32_t genrand_int32();
int32_t genrand_int31();
double genrand_real1();
double genrand_real2();
double genrand_real3();
double genrand_res53();

}  // namespace mersenne

#pragma once
// Queue states for the restart and restart-blocking decisions of the
// LBD-restart engines (K = 0.8, R = 1.4, LBD queue of 50, trail queue of
// 5000). The LBD queue holds `fill` clauses of LBD `recent`; the run has
// `conflicts` conflicts with an LBD sum of `sum`; the trail queue is full
// with average 100 and the trail holds `trail` literals.
#include <cstdint>

struct RestartCase {
    int fill;
    unsigned recent;
    float sum;
    uint64_t conflicts;
    int trail;
    bool restart, block;
};

inline constexpr RestartCase kRestartCases[] = {
    {50, 10, 7900, 1000, 0, true, false},       // 10 * K = 8 > 7.9
    {50, 10, 8100, 1000, 0, false, false},      // 8 < 8.1 (10 > 8.1 without K)
    {49, 10, 100, 1000, 0, false, false},       // LBD queue not full
    {50, 10, 81000, 10001, 141, false, true},   // trail 141 > 1.4 * 100
    {50, 10, 81000, 10001, 140, false, false},  // not above 140
    {50, 10, 81000, 10000, 141, false, false},  // blocking only after 10000 conflicts
    {50, 10, 40000, 5000, 200, false, false},
    {49, 10, 81000, 20000, 200, false, false},  // blocking needs a full LBD queue
};

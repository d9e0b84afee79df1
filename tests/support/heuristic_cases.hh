#pragma once
// Cases shared by the heuristic tests of the LBD-based engines.
//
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

// Puts an engine into the state of case k, given its LBD queue, trail queue,
// trail (filled with copies of lit), LBD sum and conflict count.
template <class LbdQueue, class TrailQueue, class Trail, class Lit, class Sum, class Count>
void fill_restart_state(const RestartCase& k, LbdQueue& lbd_queue, TrailQueue& trail_queue, Trail& trail, Lit lit,
                        Sum& sum, Count& conflicts) {
    for (int i = 0; i < k.fill; i++) lbd_queue.push(k.recent);
    for (int i = 0; i < 5000; i++) trail_queue.push(100);
    for (int i = 0; i < k.trail; i++) trail.push(lit);
    sum = k.sum;
    conflicts = k.conflicts;
}

// A learnt clause recorded with LBD `old` is the conflict, its literals over
// `levels` decision levels: its LBD becomes `lbd`, and `protect` tells
// whether it is kept from the next reduction.
struct RenewedLbdCase {
    unsigned old, levels, lbd;
    bool protect;
};

inline constexpr RenewedLbdCase kRenewedLbdCases[] = {
    {31, 29, 29, false},  // renewed, recorded above 30: not protected
    {30, 28, 28, true},
    {30, 29, 30, false},  // only one lower: unchanged
    {5, 3, 3, true},
};

#pragma once
// Integer types shared by the framework: literals, variables, weights and costs.
#include <cstdint>
#include <vector>

using LINT = long long;            // literal (DIMACS style), weight, cost
using ULINT = unsigned long long;  // variable number, counters
using IntVector = std::vector<long long>;
using ULINTVector = std::vector<unsigned long long>;

constexpr LINT kMaxLINT = INT64_MAX;  // "no bound" / largest top weight

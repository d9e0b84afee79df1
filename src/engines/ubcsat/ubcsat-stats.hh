// Summary arithmetic of the statistics: mean, standard deviation and
// coefficient of variation from running sums, and the correlation coefficient.
#pragma once

#include <cstdint>

namespace ubcsat {

void CalculateStats(double* mean, double* stddev, double* cv, double sum, double sumsq, uint32_t n);
double CorrelationCoeff(double sumx, double sumsqx, double sumy, double sumsqy, double sumxy, uint32_t n);

}  // namespace ubcsat

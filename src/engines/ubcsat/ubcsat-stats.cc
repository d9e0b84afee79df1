// Summary arithmetic of the statistics: mean, standard deviation and
// coefficient of variation from running sums, and the correlation coefficient.
#include "engines/ubcsat/ubcsat-stats.hh"

#include <cmath>

namespace ubcsat {

void CalculateStats(double* mean, double* stddev, double* cv, double sum, double sumsq, uint32_t n) {
    *stddev = 0.0;
    *cv = 0.0;
    // With no samples every output is 0.
    if (n == 0) {
        *mean = 0.0;
        return;
    }
    // With one sample the mean is that sample, and the spread stays 0, since n-1 would be zero.
    if (n == 1) {
        *mean = sum;
        return;
    }
    double inv = 1.0 / double(n);
    *mean = sum * inv;
    // Sample variance from running sums. For example, sum 6, sumsq 14 and n 3 give (14-12)/2 = 1,
    // so the stddev is 1 and the cv is 0.5.
    double variance = (sumsq - sum * sum * inv) / double(n - 1);
    // Values at or below 1e-8 are treated as zero spread, which also keeps small negative rounding
    // results out of sqrt.
    if (variance > 1e-8) {
        *stddev = sqrt(variance);
        if (*mean > 1e-8) *cv = *stddev / *mean;
    }
}

double CorrelationCoeff(double sumx, double sumsqx, double sumy, double sumsqy, double sumxy, uint32_t n) {
    if (n <= 1) return 0.0;
    double dn = double(n);
    double vx = (sumsqx - sumx * sumx / dn) / (dn - 1.0);
    double vy = (sumsqy - sumy * sumy / dn) / (dn - 1.0);
    double devx = vx > 1e-8 ? sqrt(vx) : 0.0;
    double devy = vy > 1e-8 ? sqrt(vy) : 0.0;
    // Returns 0 when either series has no spread, instead of dividing by zero.
    if (vy <= 1e-8 || devx == 0.0 || devy == 0.0) return 0.0;
    double cov = (sumxy - sumx * sumy / dn) / (dn - 1.0);
    // Pearson's coefficient; the n-1 factors of the covariance and the deviations cancel.
    return cov / (devy * devx);
}

}  // namespace ubcsat

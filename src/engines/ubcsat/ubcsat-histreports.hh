// Printers of the histogram, count and mobility reports: false-clause and
// distance histograms, flip, bias and unsat counts, the quality grid, the VW2
// weights, mobility, variable-age frequencies and autocorrelation.
#pragma once

namespace ubcsat {

void ReportFalseHistPrint();
void ReportDistHistPrint();
void ReportFlipCountsPrint();
void ReportBiasCountsPrint();
void ReportUnsatCountsPrint();
void ReportSQGridPrint();
void ReportVW2WeightsPrint();
void ReportMobilityPrint();
void ReportMobFixedPrint();
void ReportMobFixedFreqPrint();
void ReportVarAgeFreqPrint();
void ReportAutoCorrPrint();

}  // namespace ubcsat

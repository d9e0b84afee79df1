// The clause penalty reports: the penalties of the clause-weighting
// algorithms at every local minimum or at the end of every run, and the
// per-run mean, standard deviation and coefficient of variation.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern typeREPORT* pRepPenalty;
extern typeREPORT* pRepPenMean;
extern typeREPORT* pRepPenStddev;
extern typeREPORT* pRepPenCV;
extern bool bReportPenaltyEveryLM;
extern double* aPenaltyStatsFinal;
extern double* aPenaltyStatsFinalSum;
extern double* aPenaltyStatsFinalSum2;

void ReportPenaltyCreate();
void ReportPenaltyPrintStep();
void ReportPenaltyPrintRun();
void ReportPenMeanPrint();
void ReportPenStddevPrint();
void ReportPenCVPrint();

// The triggers of the four reports, in their places of the report triggers.
void AddPenaltyReportTriggers();

}  // namespace ubcsat

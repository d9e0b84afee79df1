// The printers of assignments, trajectories, instance statistics, triggers,
// competition and tuning outputs, and the algorithm string of the statistics.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern char* sStringAlgParms;
extern uint8_t* aMaxSatSaveBest;
extern uint64_t iLastMaxSatPrintStep;
extern double fMaxSatNextPrintTime;

void ReportModelPrint();
void ReportSolutionPrint();
void ReportUniqueSolPrint();
void ReportBestSolPrint();
void ReportBestStepPrint();
void ReportTrajBestLMPostStep();
void ReportTrajBestLMPostRun();
void ReportUnsatClausesPrint();
void ReportVarLastPrint();
void ReportClauseLastPrint();
void ReportStatePrint();
void ReportDistancePrint();

void ReportCNFStatsPrint();
void ReportTriggersPrint();
// The algorithm with its parameter settings, for the statistic "alginfo"; a
// text longer than its buffer is cut.
void StringAlgParms();

// Competition outputs; the two competition printers end the process.
void ReportCompetitionComment();
void ReportSatCompetitionPrint();
void CreateReportMaxSatCompetitionSaveBest();
void ReportMaxSatCompetitionPrintStep();
void ReportMaxSatCompetitionPrintFinal();
void ReporMaxSatCompetitionPrintValues();
void ReportParamILSPrint();

}  // namespace ubcsat

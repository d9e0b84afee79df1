// The printers of assignments and trajectories: the model, the solutions of
// the runs, the best assignments and steps, the clause and variable states at
// the end of a run, and the step-by-step state and distance traces.
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-solreports.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

namespace {

// A header line: the comment string, one blank and the text; none with -rclean.
void Header(typeREPORT* report, const char* text) {
    // Header returns before printing under -rclean, so callers that go through it need no clean
    // check of their own.
    if (bReportClean) return;
    ReportPrint(report, "%s %s", sCommentString, text);
}

// True only on step 1 of run 1, so the step-by-step trace reports print their header once for the
// whole execution and not once per run.
bool FirstStep() { return iRun == 1 && iStep == 1; }

void Sep(typeREPORT* report) { ReportPrint(report, "%s", sColSepString); }

// One character per variable, '1' for true, written one by one.
void VarArray(typeREPORT* report, const uint8_t* values) {
    // Entries start at index 1, because variable numbers start there and values[0] is never read;
    // for example values 1,0,1 for variables 1..3 print "101".
    for (uint32_t v = 1; v <= iNumVars; v++) ReportPrint(report, "%c", values[v] ? '1' : '0');
}

// Reads the bit-packed form, in which variable v lives in byte (v-1)>>3 at bit 7-((v-1)&7),
// highest bit first.
void PackedVarArray(typeREPORT* report, VARSTATE state) {
    for (uint32_t v = 1; v <= iNumVars; v++) {
        uint32_t k = v - 1;
        // Worked case: v=10 gives k=9, so byte 1 is shifted right by 6 and the lowest bit is
        // taken.
        ReportPrint(report, "%c", (state[k >> 3] >> (7 - (k & 7))) & 1 ? '1' : '0');
    }
}

// The best quality of the run, weighted or not.
void BestQuality(typeREPORT* report) {
    if (bWeighted) {
        ReportPrint(report, "%lu", (unsigned long)iBestSumFalseWeight);
    } else {
        ReportPrint(report, "%u", iBestNumFalse);
    }
}

// Picks the counter that matches BestQuality, so a row's step and its quality come from the same
// measure.
uint64_t BestStep() { return bWeighted ? iBestStepSumFalseWeight : iBestStepNumFalse; }

}  // namespace

void ReportModelPrint() {
    // In solve mode the model is printed even when its report was not requested.
    if (!bSolveMode && !IsReportActive(pRepModel)) return;
    if (!bSolutionFound) {
        if (!bReportClean) {
            if (bWeighted) {
                ReportPrint(pRepModel, "%s No Solution found for -wtarget %lu\n\n", sCommentString,
                            (unsigned long)iTargetWeight);
            } else {
                ReportPrint(pRepModel, "%s No Solution found for -target %u\n", sCommentString, iTarget);
            }
        }
        return;
    }
    if (!bReportClean) {
        Header(pRepModel, "\n");
        if (bWeighted) {
            ReportPrint(pRepModel, "%s Solution found for -wtarget %lu\n\n", sCommentString,
                        (unsigned long)iTargetWeight);
        } else {
            ReportPrint(pRepModel, "%s Solution found for -target %u\n\n", sCommentString, iTarget);
        }
    }
    // Literals go ten to a line, with a minus sign for false variables; 25 variables give lines of
    // 10, 10 and 5.
    for (uint32_t v = 1; v <= iNumVars; v++) {
        ReportPrint(pRepModel, aVarValue[v] ? " %u" : " -%u", v);
        if (v % 10 == 0) ReportPrint(pRepModel, "\n");
    }
    // Ends only a partly filled last line, since a full one already got its newline inside the
    // loop.
    if (iNumVars % 10 != 0) ReportPrint(pRepModel, "\n");
}

void ReportSolutionPrint() {
    // The header is written on the first run whether or not that run solved the instance.
    if (iRun == 1) Header(pRepSolution, " Run ID | vararray\n");
    if (!bSolutionFound) return;
    ReportPrint(pRepSolution, "%u", iRun);
    Sep(pRepSolution);
    VarArray(pRepSolution, aVarValue);
    ReportPrint(pRepSolution, "\n");
}

void ReportUniqueSolPrint() {
    if (iRun == 1) Header(pRepUniqueSol, "vararrays\n");
    // A run gets a line only when iLastUnique holds its number, so at most one line per run.
    if (!bSolutionFound || iRun != iLastUnique) return;
    VarArray(pRepUniqueSol, aVarValue);
    ReportPrint(pRepUniqueSol, "\n");
}

void ReportBestSolPrint() {
    if (iRun == 1) Header(pRepBestSol, " Run ID | Solution Found? | Best # false (or weighted best) | vararray\n");
    ReportPrint(pRepBestSol, "%u", iRun);
    Sep(pRepBestSol);
    ReportPrint(pRepBestSol, "%u", bSolutionFound ? 1u : 0u);
    Sep(pRepBestSol);
    BestQuality(pRepBestSol);
    Sep(pRepBestSol);
    // Prints the saved best assignment vsBest and not the current one, so unsolved runs still show
    // their best point.
    PackedVarArray(pRepBestSol, vsBest);
    ReportPrint(pRepBestSol, "\n");
}

void ReportBestStepPrint() {
    if (FirstStep() && !bReportClean) {
        Header(pRepBestStep, " Run ID | Step # | Best # false (or weighted best)");
        if (bReportBestStepVars) ReportPrint(pRepBestStep, "| vararray");
        ReportPrint(pRepBestStep, "\n");
    }
    // A row appears only when the best-step counter equals the current step, that is, on steps
    // where this run reached its best quality.
    if (iStep != BestStep()) return;
    ReportPrint(pRepBestStep, "%u", iRun);
    Sep(pRepBestStep);
    ReportPrint(pRepBestStep, "%lu", (unsigned long)iStep);
    Sep(pRepBestStep);
    BestQuality(pRepBestStep);
    if (bReportBestStepVars) {
        Sep(pRepBestStep);
        VarArray(pRepBestStep, aVarValue);
    }
    ReportPrint(pRepBestStep, "\n");
}

void ReportTrajBestLMPostStep() {
    // The first step only writes the header and returns, so step 1 of run 1 never yields a row
    // from here.
    if (FirstStep()) {
        Header(pRepTrajBestLM, " Run ID | Step # | Best # false (or weighted best)\n");
        return;
    }
    // The row is for the previous step, once the best step stays one behind the current one. For
    // example, the best is set at step 7 and not improved at step 8, so step 7 is printed. The
    // iStep<2 test keeps iStep-1 at 1 or more.
    if (iStep < 2 || iStep != BestStep() + 1) return;
    ReportPrint(pRepTrajBestLM, "%u", iRun);
    Sep(pRepTrajBestLM);
    ReportPrint(pRepTrajBestLM, "%lu", (unsigned long)(iStep - 1));
    Sep(pRepTrajBestLM);
    BestQuality(pRepTrajBestLM);
    ReportPrint(pRepTrajBestLM, "\n");
}

void ReportTrajBestLMPostRun() {
    // Covers a run that ends on its best step; that step has no following step, so the post-step
    // test above never prints it.
    if (iStep != BestStep()) return;
    ReportPrint(pRepTrajBestLM, "%u", iRun);
    Sep(pRepTrajBestLM);
    ReportPrint(pRepTrajBestLM, "%lu", (unsigned long)iStep);
    Sep(pRepTrajBestLM);
    BestQuality(pRepTrajBestLM);
    ReportPrint(pRepTrajBestLM, "\n");
}

void ReportUnsatClausesPrint() {
    if (iRun == 1) Header(pRepOptClauses, " Run ID | clauses at end of search (1=satisfied) ...\n");
    // With bReportOptClausesSol, runs that found no solution leave no line.
    if (bReportOptClausesSol && !bSolutionFound) return;
    ReportPrint(pRepOptClauses, "%u", iRun);
    Sep(pRepOptClauses);
    // One character per clause, '1' when it has at least one true literal; this needs aNumTrueLit
    // to be current.
    for (uint32_t c = 0; c < iNumClauses; c++) ReportPrint(pRepOptClauses, "%c", aNumTrueLit[c] != 0 ? '1' : '0');
    ReportPrint(pRepOptClauses, "\n");
}

void ReportVarLastPrint() {
    if (iRun == 1) Header(pRepVarLast, " Run ID | StepLastFlip[1] | StepLastFlip[2] ...\n");
    ReportPrint(pRepVarLast, "%u", iRun);
    for (uint32_t v = 1; v <= iNumVars; v++) {
        Sep(pRepVarLast);
        ReportPrint(pRepVarLast, "%lu", (unsigned long)aVarLastChange[v]);
    }
    ReportPrint(pRepVarLast, "\n");
}

void ReportClauseLastPrint() {
    if (iRun == 1) Header(pRepClauseLast, " Run ID | StepLastUnsat[1] | StepLastUnsat[2] ...\n");
    ReportPrint(pRepClauseLast, "%u", iRun);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        Sep(pRepClauseLast);
        ReportPrint(pRepClauseLast, "%lu", (unsigned long)aClauseLast[c]);
    }
    ReportPrint(pRepClauseLast, "\n");
}

namespace {

void Quality(typeREPORT* report) {
    if (bWeighted) {
        ReportPrint(report, "%lu", (unsigned long)iSumFalseWeight);
    } else {
        ReportPrint(report, "%u", iNumFalse);
    }
}

}  // namespace

void ReportStatePrint() {
    if (FirstStep()) {
        Header(pRepState, " Run ID | Step No. | Num False (or sum of false weights) | VarFlip | IsLocalMin | vararray\n");
    }
    bool lm;
    // In local-minimum-only mode, other steps return before any output; otherwise the test still
    // runs on every step to fill the IsLocalMin column.
    if (bReportStateLMOnly) {
        if (!IsLocalMinimum(bWeighted)) return;
        lm = true;
    } else {
        lm = IsLocalMinimum(bWeighted);
    }
    ReportPrint(pRepState, "%u", iRun);
    Sep(pRepState);
    ReportPrint(pRepState, "%lu", (unsigned long)iStep);
    Sep(pRepState);
    Quality(pRepState);
    Sep(pRepState);
    ReportPrint(pRepState, "%u", iFlipCandidate);
    Sep(pRepState);
    ReportPrint(pRepState, "%u", lm ? 1u : 0u);
    Sep(pRepState);
    VarArray(pRepState, aVarValue);
    ReportPrint(pRepState, "\n");
}

void ReportDistancePrint() {
    if (FirstStep()) {
        Header(pRepDistance,
               " Run ID | Step No. | Hamming Distance to Known Solution(s) | Num False (or sum of false weights)\n");
    }
    // With bReportDistanceLMOnly, only local minima get the fields.
    if (!bReportDistanceLMOnly || IsLocalMinimum(bWeighted)) {
        ReportPrint(pRepDistance, "%u", iRun);
        Sep(pRepDistance);
        ReportPrint(pRepDistance, "%lu", (unsigned long)iStep);
        Sep(pRepDistance);
        ReportPrint(pRepDistance, "%u", iSolutionDistance);
        Sep(pRepDistance);
        Quality(pRepDistance);
    }
    ReportPrint(pRepDistance, "\n");
}

}  // namespace ubcsat

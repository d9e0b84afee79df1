// The column and statistic tables of the reports "out", "rtd" and "stats":
// every column with its source, headers and format, the statistics over the
// columns and the single-value statistics, in their registration order.
#include "engines/ubcsat/ubcsat-columns.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-solreports.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-time.hh"

namespace ubcsat {

// Each column call passes, in order, a name, a description, three header rows, a printf format,
// the address of its source variable, a comma-separated trigger list and a column kind; each
// AddStatCol that follows attaches a named statistic to the column it names.
void AddColumnsAndStats() {
    // Composites are comma-separated lists of column names and are registered here before the
    // columns they list; default and default_w differ only in using best/beststep or their
    // weighted counterparts.
    AddColumnComposite("default", "run,found,best,beststep,steps");
    AddColumnComposite("default_w", "run,found,best_w,beststep_w,steps");
    // The rtd composite pairs the plain steps column with prob and timesteps, whose descriptions
    // mark them as RTD only.
    AddColumnComposite("rtd", "prob,steps,timesteps");

    // The header rows are padded to the width of the format: "%5u" and "  Run" are both five
    // characters, so the three header rows stack above five-character numbers.
    AddColumnUInt("run", "Run Number", "     ", "  Run", "  No.", "%5u", &iRun, "", ColFinal);
    // A one-character format with one-character headers F, N and D; the value comes from
    // iColSolutionFound, and the UpdateColSolutionFound trigger is named for it.
    AddColumnUInt("found", "Target Solution Quality Found? (1 => yes)", "F", "N", "D", "%1u", &iColSolutionFound, "UpdateColSolutionFound", ColFinal);
    // A 20-wide count: "               Total" is 15 spaces plus "Total", matching "%20lu".
    AddColumnUBigInt("steps", "Total Number of Search Steps", "               Total", "              Search", "               Steps", "%20lu", &iStep, "", ColFinal);
    // Only steps and timesteps get "mean+cv+median" and true as the last argument; every other
    // AddStatCol in this table uses "mean" and false.
    AddStatCol("steps", "Steps", "mean+cv+median", true);
    AddColumnFloat("time", "Time in seconds, measured (not accurate for short runs)", "  CPU Time", "in seconds", "(measured)", "%10.6f", &fRunTime, "", ColFinal);
    AddStatCol("time", "MeasuredCPUTime", "mean", false);
    // best, worst, last, qualmean, qualstddev and qualcv all read iNumFalse; only the kind
    // (ColMin, ColMax, ColFinal, ColMean, ColStddev, ColCV) differs, so the kind alone picks which
    // reduction of that one counter a column reports.
    AddColumnUInt("best", "Best (Lowest) # of False Clauses Found", " Best", "Sol'n", "Found", "%5u", &iNumFalse, "", ColMin);
    AddStatCol("best", "BestSolution", "mean", false);
    // Unlike worst_w, last_w and the qual*_w columns, which read iSumFalseWeight, best_w reads its
    // own variable iBestSumFalseWeight and names the BestFalse trigger.
    AddColumnUBigInt("best_w", "Best Weighted Solution Quality Found", "                Best", "            Solution", "             Quality", "%20lu", &iBestSumFalseWeight, "BestFalse", ColMin);
    AddStatCol("best_w", "BestWeightedSolution", "mean", false);
    AddColumnUInt("worst", "Worst (Highest) # of False Clauses Found", "Worst", "Sol'n", "Found", "%5u", &iNumFalse, "", ColMax);
    AddStatCol("worst", "WorstSolution", "mean", false);
    AddColumnUBigInt("worst_w", "Worst Weighted Solution Quality Found", "               Worst", "            Solution", "             Quality", "%20lu", &iSumFalseWeight, "", ColMax);
    AddStatCol("worst_w", "WorstWeightedSolution", "mean", false);
    AddColumnUInt("last", "Last (on final step) # of False Clauses", " Last", "Sol'n", "Found", "%5u", &iNumFalse, "", ColFinal);
    AddStatCol("last", "LastSolution", "mean", false);
    AddColumnUBigInt("last_w", "Last (on final step) Weighted Solution Quality", "               Last", "            Solution", "             Quality", "%20lu", &iSumFalseWeight, "", ColFinal);
    AddStatCol("last_w", "LastWeightedSolution", "mean", false);
    // start and start_w share the trigger StartFalse, so one trigger name serves both the count
    // and the weighted column; BestFalse, ImproveMean, FirstLM, FirstLMRatio and TrajBestLM are
    // shared the same way below.
    AddColumnUInt("start", "Start (on first step) # of False Clauses", "Start", "Sol'n", "Found", "%5u", &iStartNumFalse, "StartFalse", ColFinal);
    AddStatCol("start", "StartSolution", "mean", false);
    AddColumnUBigInt("start_w", "Start (on first step) Weighted Solution Quality", "               Start", "            Solution", "             Quality", "%20lu", &iStartSumFalseWeight, "StartFalse", ColFinal);
    AddStatCol("start_w", "StartWeightedSolution", "mean", false);
    // The best step is read from its own variable with ColFinal rather than tracked through iStep
    // with ColMin.
    AddColumnUBigInt("beststep", "Step of Best (Lowest) # of False Clauses Found", "                Step", "                  of", "                Best", "%20lu", &iBestStepNumFalse, "BestFalse", ColFinal);
    AddStatCol("beststep", "BestStep", "mean", false);
    AddColumnUBigInt("beststep_w", "Step of Best Weighted Solution Quality Found", "                Step", "                  of", "              W Best", "%20lu", &iBestStepSumFalseWeight, "BestFalse", ColFinal);
    AddStatCol("beststep_w", "BestWeightedStep", "mean", false);
    // Float columns follow the same width rule: "%9.7f" prints nine characters, matching "
    // Average", " Improve." and "  To Best".
    AddColumnFloat("bestavgimpr", "Mean Improvement per Step to Best Solution", "  Average", " Improve.", "  To Best", "%9.7f", &fImproveMean, "ImproveMean", ColFinal);
    AddStatCol("bestavgimpr", "BestAvgImprovement", "mean", false);
    AddColumnFloat("bestavgimpr_w", "Mean Improvement per Step to Best Solution Quality", "  Average", " Improve.", "To W Best", "%9.7f", &fImproveMeanW, "ImproveMean", ColFinal);
    AddStatCol("bestavgimpr_w", "BestWeightedAvgImprovement", "mean", false);
    AddColumnUInt("firstlm", "First Local Minimum # of False Clauses", "False", "@ 1st", "L.Min", "%5u", &iFirstLM, "FirstLM", ColFinal);
    AddStatCol("firstlm", "FirstLocalMin", "mean", false);
    AddColumnUBigInt("firstlm_w", "First Weighted Local Minimum Solution Quality", "            Solution", "             Quality", " @ 1st Weighted LMin", "%20lu", &iFirstLMWeight, "FirstLM", ColFinal);
    AddStatCol("firstlm_w", "FirstWeightedLocalMin", "mean", false);
    // A narrow five-character step column, unlike the 20-wide beststep columns above.
    AddColumnUBigInt("firstlmstep", "Step of the First Local Minimum Encountered", " Step", "of1st", "L.Min", "%5lu", &iFirstLMStep, "FirstLM", ColFinal);
    AddStatCol("firstlmstep", "FirstLocalMinStep", "mean", false);
    AddColumnUBigInt("firstlmstep_w", "Step of the First Weighted Local Minimum Encountered", " Step", "of1st", "WLMin", "%5lu", &iFirstLMStepW, "FirstLM", ColFinal);
    AddStatCol("firstlmstep_w", "FirstWeightedLocalMinStep", "mean", false);
    AddColumnFloat("firstlmratio", "Improvement from 1st LM: (start-firstlm)/(start-best)", "    First", "Local Min", "    Ratio", "%9.7f", &fFirstLMRatio, "FirstLMRatio", ColFinal);
    AddStatCol("firstlmratio", "FirstLocalMinRatio", "mean", false);
    AddColumnFloat("firstlmratio_w", "Improve from 1st WLM: (startw - firstlmw)/(startw-bestw)", " First W.", "Local Min", "    Ratio", "%9.6f", &fFirstLMRatioW, "FirstLMRatio", ColFinal);
    AddStatCol("firstlmratio_w", "FirstWeightedLocalMinRatio", "mean", false);
    AddColumnFloat("tbestlmmean", "Mean of the Trajectory Best LM (# False)", "  Traj.", "Best LM", "   Mean", "%7.3f", &fTrajBestLMMean, "TrajBestLM", ColFinal);
    AddStatCol("tbestlmmean", "TrajBestLocalMinMean", "mean", false);
    AddColumnFloat("tbestlmmean_w", "Mean of the Trajectory Best LM (W.Sol'n Quality)", "  Traj.", "Best LM", "   Mean", "%7.3f", &fTrajBestLMMeanW, "TrajBestLM", ColFinal);
    AddStatCol("tbestlmmean_w", "TrajBestLocalMinWeightedMean", "mean", false);
    AddColumnFloat("tbestlmcv", "C.V. of the Trajectory Best LM  (# False)", "  Traj.", "Best LM", "   C.V.", "%7.5f", &fTrajBestLMCV, "TrajBestLM", ColFinal);
    AddStatCol("tbestlmcv", "TrajBestLocalMinCV", "mean", false);
    AddColumnFloat("tbestlmcv_w", "C.V. of the Trajectory Best LM (W.Sol'n Quality)", "  Traj.", "Best LM", "   C.V.", "%7.5f", &fTrajBestLMCVW, "TrajBestLM", ColFinal);
    AddStatCol("tbestlmcv_w", "TrajBestLocalMinWeightedCV", "mean", false);
    // The source is an unsigned count but the format is "%7.3f", which matches the fractional mean
    // kind rather than the raw counter; qualstddev and qualcv below do the same.
    AddColumnUInt("qualmean", "Average (Mean) # of False Clauses", "Average", "   # of", "  False", "%7.3f", &iNumFalse, "", ColMean);
    AddStatCol("qualmean", "SolutionQualityMean", "mean", false);
    AddColumnUBigInt("qualmean_w", "Average (Mean) of Weighted Solution Quality", "Average", "W.Sol'n", "Quality", "%7.1f", &iSumFalseWeight, "", ColMean);
    AddStatCol("qualmean_w", "WeightedSolutionQualityMean", "mean", false);
    AddColumnUInt("qualstddev", "Std.Dev. # of False Clauses", "Std.Dev", "   # of", "  False", "%7.3f", &iNumFalse, "", ColStddev);
    AddStatCol("qualstddev", "SolutionQualityStdDev", "mean", false);
    AddColumnUBigInt("qualstddev_w", "Std.Dev. of Weighted Solution Quality", "Std.Dev", "W.Sol'n", "Quality", "%7.3f", &iSumFalseWeight, "", ColStddev);
    AddStatCol("qualstddev_w", "WeightedSolutionQualityStdDev", "mean", false);
    AddColumnUInt("qualcv", "Coeff. of Var. # of False Clauses", "   C.V.", "   # of", "  False", "%7.3f", &iNumFalse, "", ColCV);
    AddStatCol("qualcv", "SolutionQualityCV", "mean", false);
    AddColumnUBigInt("qualcv_w", "Coeff. of Var. of Weighted Solution Quality", "   C.V.", "W.Sol'n", "Quality", "%7.3f", &iSumFalseWeight, "", ColCV);
    AddStatCol("qualcv_w", "WeightedSolutionQualityCV", "mean", false);
    // The seed column gets no AddStatCol; the same holds for the six up, down and side step counts
    // and for prob.
    AddColumnUInt("seed", "Starting Seed For the Run", "          ", "  Starting", "      Seed", "%10u", &iStartSeed, "StartSeed", ColFinal);
    // nullflips and percentnull read the same iNumNullFlips with the same trigger; the ColFinal
    // kind shows the count and the ColPercent kind shows the same count as a "%7.4f" percentage.
    AddColumnUBigInt("nullflips", "Number of Null Flips", "              Number", "             of Null", "               Flips", "%20lu", &iNumNullFlips, "NullFlips", ColFinal);
    AddStatCol("nullflips", "NullFlips", "mean", false);
    AddColumnUBigInt("percentnull", "Percent of Null Flips", "Percent", "   Null", "  Flips", "%7.4f", &iNumNullFlips, "NullFlips", ColPercent);
    AddStatCol("percentnull", "PercentNull", "mean", false);
    AddColumnUInt("restarts", "Number of Restarts", "  Number", "      of", "Restarts", "%8u", &iNumRestarts, "NumRestarts", ColFinal);
    AddStatCol("restarts", "NumRestarts", "mean", false);
    // rand and randstep share iNumRandomCalls and CountRandom; randstep is the only column here of
    // kind ColPerStep.
    AddColumnUBigInt("rand", "Number of Random Decisions", "              Number", "           of Random", "           Decisions", "%20lu", &iNumRandomCalls, "CountRandom", ColFinal);
    AddStatCol("rand", "NumRandomDecisions", "mean", false);
    AddColumnUBigInt("randstep", "Mean Number of Random Decisions Per Step", "Avg. Rand", "Decisions", " per step", "%9.3f", &iNumRandomCalls, "CountRandom", ColPerStep);
    AddStatCol("randstep", "RandomDecisionsPerStep", "mean", false);
    // The only column that reads iNumCandidates, reduced with ColMean.
    AddColumnUInt("candidates", "Mean Number of Flip Candidates (not all algs support it)", " Mean #", "of Flip", " Candid", "%7.4f", &iNumCandidates, "", ColMean);
    AddStatCol("candidates", "FlipCandidatesMean", "mean", false);
    AddColumnUBigInt("localmins", "Number of Local Minima Encountered", "              Number", "            of Local", "              Minima", "%20lu", &iNumLocalMins, "LocalMins", ColFinal);
    AddStatCol("localmins", "LocalMins", "mean", false);
    AddColumnUBigInt("percentlocal", "Percent of Steps in Local Minima", "Percent", "  Local", " Minima", "%7.4f", &iNumLocalMins, "LocalMins", ColPercent);
    AddStatCol("percentlocal", "PercentLocal", "mean", false);
    // The flip-count, bias and unsat-count columns each read a float that their named trigger
    // (FlipCountStats, BiasStats or UnsatCountStats) is registered for, and each is reported as
    // ColFinal.
    AddColumnFloat("flipcountcv", "CV of the Variable Flip Count Distribution", "  CV of", "   Flip", "  Count", "%7.5f", &fFlipCountsCV, "FlipCountStats", ColFinal);
    AddStatCol("flipcountcv", "FlipCountCV", "mean", false);
    AddColumnFloat("biasmax", "Mean Frac. # steps vars spent same state as their most freq.", "   Max", "  Pol-", " arity", "%5.4f", &fMeanMaxBias, "BiasStats", ColFinal);
    AddStatCol("biasmax", "BiasMaxMean", "mean", false);
    AddColumnFloat("biasfinal", "Mean Frac. # steps vars spent same as their final state", " Final", "  Pol-", " arity", "%5.4f", &fMeanFinalBias, "BiasStats", ColFinal);
    AddStatCol("biasfinal", "BiasFinalMean", "mean", false);
    AddColumnFloat("unsatcountcv", "CV of the Clause Unsat Count Distribution", "  CV of", "  Unsat", "  Count", "%7.5f", &fUnsatCountsCV, "UnsatCountStats", ColFinal);
    AddStatCol("unsatcountcv", "UnsatCountCV", "mean", false);
    // An unsigned distance reduced with ColMean and printed with "%7.2f".
    AddColumnUInt("soldistance", "Mean Hamming Distance from Closest Known Solution(s)", "   Mean", "Dist To", "kn.soln", "%7.2f", &iSolutionDistance, "SolutionDistance", ColMean);
    AddStatCol("soldistance", "SolutionDistanceMean", "mean", false);
    AddColumnFloat("fdc", "Fitness-Distance Correlation Factor (calc. in LM)", "Fitness", "Distnce", "   Calc", "%7.3f", &fFDCRun, "FDCRun", ColFinal);
    AddStatCol("fdc", "FDC", "mean", false);
    // acl is a four-character column ("%4u" under "Auto", "Corr", "Len."); acone and estacl below
    // share the trigger AutoCorrOne.
    AddColumnUInt("acl", "Auto-Correlation Length", "Auto", "Corr", "Len.", "%4u", &iAutoCorrLen, "AutoCorr", ColFinal);
    AddStatCol("acl", "ACL", "mean", false);
    AddColumnFloat("acone", "Auto-Correlation of distance one", "  Auto-", "  Corr.", "  (one)", "%7.5f", &fAutoCorrOneVal, "AutoCorrOne", ColFinal);
    AddStatCol("acone", "ACOne", "mean", false);
    AddColumnFloat("estacl", "Estimated Auto-Correlation Length from AC of 1", "       ", "   Est.", "    ACL", "%7.2f", &fAutoCorrOneEst, "AutoCorrOne", ColFinal);
    AddStatCol("estacl", "EstACL", "mean", false);
    // branchfact and branchfact_w read separate floats with separate triggers, BranchFactor and
    // BranchFactorW, both reduced with ColMean.
    AddColumnFloat("branchfact", "Mean Branching Factor (# possible sidesteps / #vars)", "  Mean", "Branch", "  Fact", "%6.4f", &fBranchFactor, "BranchFactor", ColMean);
    AddStatCol("branchfact", "BranchFactorMean", "mean", false);
    AddColumnFloat("branchfact_w", "Mean Weighted Branching Factor", "W.Mean", "Branch", "  Fact", "%6.4f", &fBranchFactorW, "BranchFactorW", ColMean);
    AddStatCol("branchfact_w", "WeightedBranchFactorMean", "mean", false);
    // The trigger lists hold two names separated by a comma, the same joining InheritDataTriggers
    // uses; the window-N and window-X columns differ only in their second trigger,
    // InitMobilityColumnN or InitMobilityColumnX.
    AddColumnFloat("mobn", "Mean Mobility for window size n (# of vars)", "Mobility", "Window N", "    Mean", "%8.3f", &fMobilityColNMean, "MobilityColumn,InitMobilityColumnN", ColFinal);
    AddStatCol("mobn", "MobilitySizeNMean", "mean", false);
    AddColumnFloat("mobx", "Mean Mobility for window size x (see -r mobfixed)", "Mobility", "Window X", "    Mean", "%8.3f", &fMobilityColXMean, "MobilityColumn,InitMobilityColumnX", ColFinal);
    AddStatCol("mobx", "MobilitySizeXMean", "mean", false);
    AddColumnFloat("normmobn", "Normalized Mean Mobility for window size n (# of vars) ", "Norm Mob", "Window N", "    Mean", "%8.6f", &fMobilityColNMeanNorm, "MobilityColumn,InitMobilityColumnN", ColFinal);
    AddStatCol("normmobn", "NormalizedMobilitySizeN", "mean", false);
    AddColumnFloat("normmobx", "Normalized Mean Mobility for window size x (see -r mobfixed)", "Norm Mob", "Window X", "    Mean", "%8.6f", &fMobilityColXMeanNorm, "MobilityColumn,InitMobilityColumnX", ColFinal);
    AddStatCol("normmobx", "NormalizedMobilitySizeXMean", "mean", false);
    AddColumnFloat("mobncv", "Mobility C.V. for window size n (# of vars)", "Mobility", "Window N", "    C.V.", "%8.6f", &fMobilityColNCV, "MobilityColumn,InitMobilityColumnN", ColFinal);
    AddStatCol("mobncv", "MobilitySizeNMean", "mean", false);
    AddColumnFloat("mobxcv", "Mobility C.V. for window size x (see -r mobfixed)", "Mobility", "Window X", "    C.V.", "%8.5f", &fMobilityColXCV, "MobilityColumn,InitMobilityColumnX", ColFinal);
    AddStatCol("mobxcv", "MobilitySizeXMean", "mean", false);
    // All six up, down and side counters name the trigger StepsUpDownSide; the plain counts carry
    // no statistic, while the ColPercent versions do.
    AddColumnUBigInt("upsteps", "Number of Up (Backward) Steps", "              Number", "               of Up", "               Steps", "%20lu", &iNumUpSteps, "StepsUpDownSide", ColFinal);
    AddColumnUBigInt("upsteps_w", "Number of Up (Backward) Weighted Steps", "              Number", "               of Up", "            W. Steps", "%20lu", &iNumUpStepsW, "StepsUpDownSide", ColFinal);
    AddColumnUBigInt("percentup", "Percent of Up (Backward) Steps", "Percent", "  of Up", "  Steps", "%7.4f", &iNumUpSteps, "StepsUpDownSide", ColPercent);
    AddStatCol("percentup", "PercentUpSteps", "mean", false);
    AddColumnUBigInt("percentup_w", "Percent of Up (Backward) Weighted Steps", "Percent", "  of Up", "W.Steps", "%7.4f", &iNumUpStepsW, "StepsUpDownSide", ColPercent);
    AddStatCol("percentup_w", "PercentWeightedUpSteps", "mean", false);
    AddColumnUBigInt("downsteps", "Number of Down (Improving) Steps", "              Number", "             of Down", "               Steps", "%20lu", &iNumDownSteps, "StepsUpDownSide", ColFinal);
    AddColumnUBigInt("downsteps_w", "Number of Down (Improving) Weighted Steps", "              Number", "             of Down", "             W.Steps", "%20lu", &iNumDownStepsW, "StepsUpDownSide", ColFinal);
    AddColumnUBigInt("percentdown", "Percent of Down (Improving) Steps", "Percent", "of Down", "  Steps", "%7.4f", &iNumDownSteps, "StepsUpDownSide", ColPercent);
    AddStatCol("percentdown", "PercentUpSteps", "mean", false);
    AddColumnUBigInt("percentdown_w", "Percent of Down (Improving) Weighted Steps", "Percent", "of Down", "W.Steps", "%7.4f", &iNumDownStepsW, "StepsUpDownSide", ColPercent);
    AddStatCol("percentdown_w", "PercentWeightedUpSteps", "mean", false);
    AddColumnUBigInt("sidesteps", "Number of Sideways (Plateau) Steps", "           Number of", "            Sideways", "               Steps", "%20lu", &iNumSideSteps, "StepsUpDownSide", ColFinal);
    AddColumnUBigInt("sidesteps_w", "Number of Sideways (Plateau) Weighted Steps", "           Number of", "            Sideways", "            W. Steps", "%20lu", &iNumSideStepsW, "StepsUpDownSide", ColFinal);
    AddColumnUBigInt("percentside", "Percent of Sideways (Plateau) Steps", "Percent", "Sideway", "  Steps", "%7.4f", &iNumSideSteps, "StepsUpDownSide", ColPercent);
    AddStatCol("percentside", "PercentSideSteps", "mean", false);
    AddColumnUBigInt("percentside_w", "Percent of Sideways (Plateau) Weighted Steps", "Percent", "Sideway", "W.Steps", "%7.4f", &iNumSideStepsW, "StepsUpDownSide", ColPercent);
    AddStatCol("percentside_w", "PercentWeightedSideSteps", "mean", false);
    // timesteps and prob both take fDummy as their source; their values are tied to the triggers
    // named here, UpdateTimes with ActivateStepsFoundColumns, and UpdatePercents.
    AddColumnFloat("timesteps", "Time in seconds, calculated based on steps (RTD Only)", "  CPU Time", "in seconds", "(by steps)", "%10.6f", &fDummy, "UpdateTimes,ActivateStepsFoundColumns", ColFinal);
    AddStatCol("timesteps", "CPUTime", "mean+cv+median", true);
    // The last column registered is prob, a ColFinal float with no statistic attached.
    AddColumnFloat("prob", "Probability of Success (RTD Only)", "   Prob", "     of", "Success", "%7.5f", &fDummy, "UpdatePercents", ColFinal);

    // A container names other statistics by string: here the instinfo container registered just
    // below, the custom statistics that follow, and the column statistics steps and timesteps, so
    // containers can nest and can mix both kinds.
    AddContainerStat("default", "instinfo,totaltime,fps,runs,numsolve,percentsolve,steps,timesteps");
    // Custom statistic arguments: name, description, key, format, the address of the source, its
    // data type, a seventh argument left empty in every call here, and a trigger list.
    AddStatCustom("numclauses", "Number of Clauses", "Clauses", "%u", &iNumClauses, CDataUInt, "", "");
    AddStatCustom("numvars", "Number of Variables", "Variables", "%u", &iNumVars, CDataUInt, "", "");
    AddStatCustom("numlits", "Number of Total Literals", "TotalLiterals", "%u", &iNumLits, CDataUInt, "", "");
    // Groups the three instance-size counts registered just above.
    AddContainerStat("instinfo", "numvars,numclauses,numlits");
    AddStatCustom("runs", "Runs Executed", "RunsExecuted", "%u", &iRun, CDataUInt, "", "");
    AddStatCustom("numsolve", "Number of Successful Runs", "SuccessfulRuns", "%u", &iNumSolutionsFound, CDataUInt, "",
                  "");
    // "%-6.2f" left-justifies the percentage with two decimals; the value comes from
    // fPercentSuccess, and the trigger CalcPercentSolve is named for it.
    AddStatCustom("percentsolve", "Percent of Successful Runs", "PercentSuccess", "%-6.2f", &fPercentSuccess,
                  CDataFloat, "", "CalcPercentSolve");
    AddStatCustom("totaltime", "Total Time Elapsed", "TotalCPUTimeElapsed", "%-10.3f", &fTotalTime, CDataFloat, "",
                  "");
    // A precision of just "." means zero decimals, so 12345.6 prints as "12346" left-justified in
    // seven characters.
    AddStatCustom("fps", "Flips Per Second", "FlipsPerSecond", "%-7.f", &fFlipsPerSecond, CDataFloat, "", "CalcFPS");
    // The only statistic here that names the UniqueSolutions trigger, printed as an unsigned
    // count.
    AddStatCustom("numunique", "Number of Unique Solutions Found", "UniqueSolutions", "%u", &iNumUniqueSolutions,
                  CDataUInt, "", "UniqueSolutions");
    // String statistics also pass the address of their variable, with CDataString as the type.
    AddStatCustom("instname", "File Name of the Instance", "InstFileName", "%s", &sFilenameIn, CDataString, "", "");
    // The parameter string in sStringAlgParms is tied to the trigger StringAlgParms.
    AddStatCustom("alginfo", "Algorithm Parameters", "AlgParameters", "%s", &sStringAlgParms, CDataString, "",
                  "StringAlgParms");
    // Reads pVersion as a string and names no trigger.
    AddStatCustom("version", "UBCSAT Version Information", "UBCSATVersion", "%s", &pVersion, CDataString, "", "");
}

}  // namespace ubcsat

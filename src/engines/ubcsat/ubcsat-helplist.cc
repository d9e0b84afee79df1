// The help listings: parameters (-hp), algorithms (-ha, -hw), columns (-hc),
// statistics (-hs), the verbose and terse listings (-hv, -ht) and the report
// listing (-hr), all written to the help report.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-columns.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-help.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-reports.hh"

namespace ubcsat {

namespace {

// The line of the algorithm listings that says where more is found.
const char* const sAlgorithmsLine = "more about each algorithm: README.md of this distribution";

// Writes a registered help text in which "%s" stands for the default held in
// sHelpString and "%%" for a percent sign; every other character is written
// as it is, so a text is never handed to printf as a format.
void PrintHelpText(const char* text, size_t length) {
    // Writes one character or escape at a time. length can stop short of the string's end, which
    // lets HelpPrintParameter print just the part before a '~'.
    for (size_t k = 0; k < length; k++) {
        // Example: "walk probability [default %s]" with sHelpString holding "0.5" prints "walk
        // probability [default 0.5]".
        if (text[k] == '%' && k + 1 < length && text[k + 1] == 's') {
            ReportPrint(pRepHelp, "%s", sHelpString);
            k++;
        } else if (text[k] == '%' && k + 1 < length && text[k + 1] == '%') {
            // Passed as a format, "%%" prints a single '%'. A '%' followed by anything else, or a
            // '%' at the end, is printed as it is.
            ReportPrint(pRepHelp, "%%");
            k++;
        } else {
            ReportPrint(pRepHelp, "%c", text[k]);
        }
    }
}

// Whole-string form for NUL-terminated texts.
void PrintHelpText(const char* text) { PrintHelpText(text, strlen(text)); }

// Puts the default of a parameter into sHelpString (bounded); strings and
// reports leave it as it is.
void FormatDefault(const typeALGPARM* p) {
    // Must run before PrintHelpText for a parameter, because the name's "%s" reads sHelpString.
    const size_t n = sizeof(sHelpString);
    switch (p->eType) {
        case ParmUInt: snprintf(sHelpString, n, "%" PRIu32, p->defDefault.iUInt); break;
        case ParmSInt: snprintf(sHelpString, n, "%" PRId32, p->defDefault.iSInt); break;
        case ParmUBigInt: snprintf(sHelpString, n, "%" PRIu64, p->defDefault.iUBigInt); break;
        case ParmSBigInt: snprintf(sHelpString, n, "%" PRId64, p->defDefault.iSBigInt); break;
        case ParmBool: snprintf(sHelpString, n, "%u", p->defDefault.bBool ? 1u : 0u); break;
        // Probabilities are stored in their own form and turned into a float for display, with up
        // to four significant digits.
        case ParmProbability: snprintf(sHelpString, n, "%.4g", ProbToFloat(p->defDefault.iProb)); break;
        case ParmFloat: snprintf(sHelpString, n, "%.6g", p->defDefault.fFloat); break;
        case ParmString:
        case ParmReport: break;
    }
}

// Each tag is four characters wide including padding. HelpPrintParameter's column arithmetic
// counts on that width.
const char* KindTag(PARMTYPE kind) {
    switch (kind) {
        case ParmUInt:
        case ParmSInt:
        case ParmUBigInt:
        case ParmSBigInt: return "INT ";
        case ParmString: return "STR ";
        case ParmProbability: return "PR  ";
        case ParmFloat: return "FL  ";
        case ParmReport: return "... ";
        // Boolean switches take no value, so they get no tag and fall through to the empty string.
        case ParmBool: break;
    }
    return "";
}

// The selection string of a registration into sHelpString.
void PrintSelection(typeALGORITHM* algorithm) {
    // Overwrites sHelpString. HelpPrintAlgorithm measures the underline from it before
    // FormatDefault replaces it while printing parameters.
    SetHelpStringAlg(algorithm);
    ReportPrint(pRepHelp, "%s", sHelpString);
}

void HelpPrintParametersTerse(ALGPARAMETERS* group) {
    for (uint32_t k = 0; k < group->iNumParms; k++) {
        typeALGPARM* p = &group->aParms[k];
        // The default is formatted first so the "%s" in the name shows this parameter's own value.
        FormatDefault(p);
        // One line per parameter: the switch left-aligned to 18 columns, then the name with its
        // default filled in.
        ReportPrint(pRepHelp, " %-18s ", p->sSwitch);
        PrintHelpText(p->sName);
        ReportPrint(pRepHelp, "\n");
    }
    ReportPrint(pRepHelp, "\n");
}

void PrintTerseAlgorithm(typeALGORITHM* algorithm) {
    PrintSelection(algorithm);
    for (uint32_t k = 0; k < algorithm->parmList.iNumParms; k++) {
        // Only the switch names are listed, in brackets after the selection string, with no
        // defaults or descriptions.
        ReportPrint(pRepHelp, " [%s]", algorithm->parmList.aParms[k].sSwitch);
    }
    ReportPrint(pRepHelp, "\n");
}

void PrintAlgorithmList(bool weighted) {
    HelpShowHeader();
    if (weighted) {
        ReportPrint(pRepHelp, "SUPPORTED ALGORITHMS: (weighted)\n");
        ReportPrint(pRepHelp, "================================\n\n");
    } else {
        ReportPrint(pRepHelp, "SUPPORTED ALGORITHMS: (unweighted)\n");
        ReportPrint(pRepHelp, "==================================\n\n");
    }
    ReportPrint(pRepHelp, "%s\n\n", sAlgorithmsLine);
    for (uint32_t j = 0; j < iNumAlg; j++) {
        // Registrations are filtered by bWeighted, so -ha and -hw each list only their own kind,
        // in registration order.
        if (aAlgorithms[j].bWeighted == weighted) HelpPrintAlgorithm(&aAlgorithms[j], false);
    }
}

}  // namespace

void HelpPrintParameter(typeALGPARM* parameter, bool indented) {
    FormatDefault(parameter);
    const char* sw = parameter->sSwitch;
    if (parameter->eType == ParmBool) {
        // Boolean switches get the full padded width because they have no kind tag.
        ReportPrint(pRepHelp, indented ? "    %-15s " : "%-18s  ", sw);
    } else {
        ReportPrint(pRepHelp, indented ? "    %s " : "%s ", sw);
        ReportPrint(pRepHelp, "%s", KindTag(parameter->eType));
        // The padding places the name at column 20 in every layout. Example: "-wp" not indented
        // gives 3+1+4 characters plus 12 spaces, which is 20. Indented gives 4+len+1+4+(11-len) =
        // 20, the same as "    %-15s ".
        const long pad = (indented ? 11 : 15) - long(strlen(sw));
        // The padding is printed only when between 1 and 20. A switch longer than the room allows
        // pushes the name to the right instead of breaking the layout.
        if (pad >= 1 && pad <= 20) ReportPrint(pRepHelp, "%*s", int(pad), "");
    }
    PrintHelpText(parameter->sName);
    ReportPrint(pRepHelp, "\n\n");
    const char* text = parameter->sDescription;
    // A parameter without a description gets one extra blank line so the spacing between entries
    // stays regular.
    if (text == nullptr || *text == 0) {
        ReportPrint(pRepHelp, "\n");
        return;
    }
    // Each '~'-separated piece goes on its own line indented 20 spaces. The last piece ends with
    // three newlines to separate entries.
    for (;;) {
        const char* cut = strchr(text, '~');
        ReportPrint(pRepHelp, "%20s", "");
        if (cut == nullptr) {
            PrintHelpText(text);
            ReportPrint(pRepHelp, "\n\n\n");
            return;
        }
        PrintHelpText(text, size_t(cut - text));
        ReportPrint(pRepHelp, "\n");
        text = cut + 1;
    }
}

void HelpPrintParms() {
    static const char* const lines[] = {
        "UBCSAT PARAMETERS\n",
        "=================\n\n",
        "UBCSAT uses a command-line [-parameter value] interface for all parameters.\n",
        "If you prefer, you can use a parameter file. (see [-param,-fp] below)\n",
        "All parameters (and algorithms) are specified in lower-case.\n\n",
        "The syntax of the parameter depends on the type of the parameter:\n\n",
        "-parameter          BOOLEAN - turns a feature on (no value required)\n\n",
        "-parameter INT      INTEGER - integer value \n\n",
        "-parameter FL       FLOAT - float value\n\n",
        "-parameter STR      STRING - string (text) value\n\n",
        "-parameter PR       PROBABILITY - a float in the range 0 .. 1\n",
        "                                  or 2 ints as a ratio (e.g.: 1 3 for 1/3)\n\n",
        "For INT and FL parameters, you can add a trailing \"n\", to specify the\n",
        "value as a multiple of the number of variables in the instance.\n",
        "  e.g.: -parameter 0.6n\n\n",
    };
    HelpShowHeader();
    for (const char* line : lines) ReportPrint(pRepHelp, "%s", line);
    HelpPrintSpecialParameters();
    // The active algorithm's parameters are added only when one was selected before help was asked
    // for.
    if (pActiveAlgorithm != nullptr) HelpPrintAlgorithm(pActiveAlgorithm, true);
}

void HelpPrintSpecialParameters() {
    struct Group {
        const char* title;
        ALGPARAMETERS* parms;
    };
    // The four global groups in the order the help pages show them. The verbose and terse listings
    // keep the same order.
    const Group groups[] = {
        {"\nHELP PARAMETERS:\n===============\n\n", &parmHelp},
        {"ALGORITHM SELECTION:\n===================\n\n", &parmAlg},
        {"RUNTIME PARAMETERS:\n==================\n\n", &parmUBCSAT},
        {"REPORTING & FILE I/O PARAMETERS:\n===============================\n\n", &parmIO},
    };
    for (const Group& g : groups) {
        ReportPrint(pRepHelp, "%s", g.title);
        for (uint32_t k = 0; k < g.parms->iNumParms; k++) HelpPrintParameter(&g.parms->aParms[k], false);
    }
}

void HelpPrintAlgorithm(typeALGORITHM* algorithm, bool withparms) {
    PrintSelection(algorithm);
    ReportPrint(pRepHelp, "\n");
    // The underline is as long as the selection string. For example, "-alg gsat -v simple" has 19
    // characters and gets 19 '='.
    for (size_t k = strlen(sHelpString); k > 0; k--) ReportPrint(pRepHelp, "=");
    ReportPrint(pRepHelp, "\n");
    if (*algorithm->sDescription != 0) ReportPrint(pRepHelp, "    %s\n", algorithm->sDescription);
    if (*algorithm->sAuthors != 0) ReportPrint(pRepHelp, "    %s\n", algorithm->sAuthors);
    ReportPrint(pRepHelp, "\n");
    // Without withparms only the heading and description are printed. The parameters, and so the
    // FormatDefault calls, are skipped.
    if (!withparms) return;
    for (uint32_t k = 0; k < algorithm->parmList.iNumParms; k++) {
        HelpPrintParameter(&algorithm->parmList.aParms[k], true);
    }
}

void HelpPrintAlgorithm(typeALGORITHM* algorithm, bool withparms, bool terse) {
    if (terse) {
        // The terse form prints one line of selection and switches. The other form prints the full
        // heading block.
        PrintTerseAlgorithm(algorithm);
    } else {
        HelpPrintAlgorithm(algorithm, withparms);
    }
}

void HelpPrintAlgorithms() { PrintAlgorithmList(false); }
void HelpPrintAlgorithmsW() { PrintAlgorithmList(true); }

void HelpShowTerse() {
    // Terse listing: the global groups one line per switch, then every algorithm, weighted ones
    // included, one line each.
    HelpPrintParametersTerse(&parmHelp);
    HelpPrintParametersTerse(&parmAlg);
    HelpPrintParametersTerse(&parmUBCSAT);
    HelpPrintParametersTerse(&parmIO);
    for (uint32_t j = 0; j < iNumAlg; j++) PrintTerseAlgorithm(&aAlgorithms[j]);
}

void HelpShowVerbose() {
    HelpPrintSpecialParameters();
    for (uint32_t j = 0; j < iNumAlg; j++) HelpPrintAlgorithm(&aAlgorithms[j], true);
}

void HelpPrintParameters(ALGPARAMETERS* group) {
    for (uint32_t k = 0; k < group->iNumParms; k++) HelpPrintParameter(&group->aParms[k], false);
}

void HelpPrintParametersTerse2(ALGPARAMETERS* group) {
    // Switch names only, one per line, with no defaults or names, so no FormatDefault call is
    // made.
    for (uint32_t k = 0; k < group->iNumParms; k++) ReportPrint(pRepHelp, "%s\n", group->aParms[k].sSwitch);
    ReportPrint(pRepHelp, "\n");
}

void HelpPrintAlgParameters(typeALGORITHM* algorithm) {
    // Writes the selection directly rather than through sHelpString, although HelpPrintParameters
    // below still overwrites that buffer.
    ReportPrint(pRepHelp, "-alg %s", algorithm->sName);
    if (*algorithm->sVariant != 0) ReportPrint(pRepHelp, " -v %s", algorithm->sVariant);
    if (algorithm->bWeighted) ReportPrint(pRepHelp, " -w");
    ReportPrint(pRepHelp, "\n");
    ReportPrint(pRepHelp, "  %s\n", algorithm->sDescription);
    ReportPrint(pRepHelp, "  %s\n\n", algorithm->sAuthors);
    HelpPrintParameters(&algorithm->parmList);
}

void HelpPrintAlgParametersTerse(typeALGORITHM* algorithm) {
    // The algorithm registered as "default" is left out of this listing.
    if (strcmp(algorithm->sName, "default") == 0) return;
    ReportPrint(pRepHelp, "-alg %s", algorithm->sName);
    if (*algorithm->sVariant != 0) ReportPrint(pRepHelp, " -v %s", algorithm->sVariant);
    if (algorithm->bWeighted) ReportPrint(pRepHelp, " -w");
    HelpPrintParametersTerse(&algorithm->parmList);
}

void HelpPrintSpecialParametersTerse() {
    HelpPrintParametersTerse(&parmHelp);
    HelpPrintParametersTerse(&parmAlg);
    HelpPrintParametersTerse(&parmUBCSAT);
    HelpPrintParametersTerse(&parmIO);
}

void HelpPrintColumns() {
    static const char* const lines[] = {
        "UBCSAT OUTPUT COLUMNS:\n",
        "=====================\n\n",
        "For Output & RTD reports, you can customize the report by specifying\n",
        "which columns you wish to display.  For example:\n\n",
        "  -r out stdout found,beststep\n\n",
        "displays only the output columns found & beststep to the console (stdout) \n",
        "if you wish to write the output to a file, specify a filename instead of stdout\n\n",
        "Output (-r out) & RTD (-r rtd) Columns available:\n\n",
    };
    HelpShowHeader();
    for (const char* line : lines) ReportPrint(pRepHelp, "%s", line);
    // aColumns is indexed in parallel with listColumns.aItems. The description of item j comes
    // from aColumns[j].
    for (uint32_t j = 0; j < listColumns.iNumItems; j++) {
        const typeITEM& item = listColumns.aItems[j];
        if (item.bContainer) continue;
        ReportPrint(pRepHelp, "%15s -  ", item.sID);
        ReportPrint(pRepHelp, "%s\n", aColumns[j].sDescription);
    }
    ReportPrint(pRepHelp, "\nContainer Columns available:\n\n");
    // A second pass over the same list prints container columns with their member lists in place
    // of a description.
    for (uint32_t j = 0; j < listColumns.iNumItems; j++) {
        const typeITEM& item = listColumns.aItems[j];
        if (!item.bContainer) continue;
        ReportPrint(pRepHelp, "%15s -  ", item.sID);
        ReportPrint(pRepHelp, "%s\n", item.sContainerList);
    }
    ReportPrint(pRepHelp, "\n");
}

void HelpPrintStats() {
    static const char* const lines[] = {
        "UBCSAT STATISTICS:\n",
        "=================\n\n",
        "For the statistics report, you can customize the report by specifying\n",
        "which statistics you wish to display.  For example:\n\n",
        "  -r stats mystats.stats percentsolve,steps[mean+median+max],numlits\n\n",
        "writes to file mystats.stats the following lines:\n\n",
        "PercentSuccess = x.x\n",
        "Steps_Mean = x.x\n",
        "Steps_Median = x.x\n",
        "Steps_Max = x.x\n",
        "TotalLiterals = x\n\n",
        "For column statistics, you can specify which fields to display:\n",
        "  using the format column[field1+field2+field3...]\n\n",
        "Available Fields:   fieldname -  description <Suffix>\n\n",
    };
    // The field table; the suffixes of the four solve/fail minimum and
    // maximum fields are kept as they are registered elsewhere.
    static const char* const fields[][3] = {
        {"all", "all of the following fields", nullptr},
        {"mean", "mean", "Mean"},
        {"stddev", "standard deviation", "StdDev"},
        {"cv", "coefficient of variance: stddev / mean", "CoeffVariance"},
        {"var", "variance: stddev^2", "Variance"},
        {"stderr", "standard error: stddev / sqrt(count)", "StdErr"},
        {"vmr", "variance to mean ratio: variance / mean", "VarMeanRatio"},
        {"sum", "sum", "Sum"},
        {"median", "median value", "Median"},
        {"min", "minimum", "Min"},
        {"max", "maximum", "Max"},
        {"q05", "corresponding quantile value", "Q.05"},
        {"q10", "corresponding quantile value", "Q.10"},
        {"q25", "corresponding quantile value", "Q.25"},
        {"q75", "corresponding quantile value", "Q.75"},
        {"q90", "corresponding quantile value", "Q.90"},
        {"q95", "corresponding quantile value", "Q.95"},
        {"q98", "corresponding quantile value", "Q.98"},
        {"qr75/25", "ratio of the two quantile values", "Q.75/25"},
        {"qr90/10", "ratio of the two quantile values", "Q.90/10"},
        {"qr95/05", "ratio of the two quantile values", "Q.95/05"},
        {"stepmean", "mean weighted by the length of the run", "StepMean"},
        {"solvemean", "mean from only successful runs", "SuccessMean"},
        {"failmean", "mean from only unsuccessful runs", "FailureMean"},
        {"solvemedian", "median from only successful runs", "SuccessMedian"},
        {"failmedian", "median from only unsuccessful runs", "FailureMedian"},
        {"solvemin", "minimum from only successful runs", "SuccessMedian"},
        {"failmin", "minimum from only unsuccessful runs", "FailureMedian"},
        {"solvemax", "maxiumum from only successful runs", "SuccessMedian"},
        {"failmax", "maxiumum from only unsuccessful runs", "FailureMedian"},
    };
    HelpShowHeader();
    for (const char* line : lines) ReportPrint(pRepHelp, "%s", line);
    for (const auto& f : fields) {
        // The field name is right-aligned in 12 columns. Fields with a null suffix, such as "all",
        // print no "<...>" part.
        ReportPrint(pRepHelp, "%12s -  %s", f[0], f[1]);
        if (f[2] != nullptr) ReportPrint(pRepHelp, " <%s>", f[2]);
        ReportPrint(pRepHelp, "\n");
    }
    ReportPrint(pRepHelp, "\n");
    ReportPrint(pRepHelp, "Column Statistics available:   colname - <Prefix> [default field(s)]\n");
    ReportPrint(pRepHelp, "  (see help -hc for specific column information)\n\n");
    // aStats runs in parallel with listStats.aItems. The three passes print column statistics (not
    // custom), then single statistics (custom), then containers.
    for (uint32_t j = 0; j < listStats.iNumItems; j++) {
        if (listStats.aItems[j].bContainer || aStats[j].bCustomField) continue;
        ReportPrint(pRepHelp, "%15s -  <%s> [%s]\n", listStats.aItems[j].sID, aStats[j].sBaseDescription,
                    aStats[j].sStatParms);
    }
    ReportPrint(pRepHelp, "\n\nSingle Statistics available:      statname -  description <Prefix>\n\n");
    for (uint32_t j = 0; j < listStats.iNumItems; j++) {
        if (listStats.aItems[j].bContainer || !aStats[j].bCustomField) continue;
        ReportPrint(pRepHelp, "%15s -  %s <%s>\n", listStats.aItems[j].sID, aStats[j].sCustomDescription,
                    aStats[j].sBaseDescription);
    }
    ReportPrint(pRepHelp, "\nContainer Statistics available:\n\n");
    for (uint32_t j = 0; j < listStats.iNumItems; j++) {
        if (!listStats.aItems[j].bContainer) continue;
        ReportPrint(pRepHelp, "%15s -  %s\n", listStats.aItems[j].sID, listStats.aItems[j].sContainerList);
    }
    ReportPrint(pRepHelp, "\n");
}

void HelpPrintReports() {
    static const char* const lines[] = {
        "UBCSAT REPORTS:\n",
        "==============\n\n",
        "To activate a report use the following command-line syntax:\n\n",
        "  -r reportname filename parameter1 parameter2 ... \n\n",
        "Instead of printing to a file, you can use one of the special keywords:\n",
        "  stdout (default) - print report to standard output (console)\n",
        "  stderr           - print report to stderr (usually the console)\n",
        "  null             - do not print the report and deactivate the report\n\n",
        "Reports (out) and (stats) are activated by default: use \"null\" to deactivate\n\n",
        "AVAILABLE REPORTS:  [default parameters in square brackets]\n",
        "=================\n\n",
    };
    if (!bHelpHeaderShown) HelpShowHeader();
    for (const char* line : lines) ReportPrint(pRepHelp, "%s", line);
    for (uint32_t j = 0; j < iNumReports; j++) {
        // The help report is left out of its own listing.
        if (&aReports[j] != pRepHelp) HelpPrintReport(&aReports[j]);
    }
    ReportPrint(pRepHelp, "\n");
}

void HelpPrintReport(typeREPORT* report) {
    SetHelpStringRep(report);
    ReportPrint(pRepHelp, "%s\n", sHelpString);
    for (size_t k = strlen(sHelpString); k > 0; k--) ReportPrint(pRepHelp, "=");
    ReportPrint(pRepHelp, "\n");
    if (*report->sDescription != 0) ReportPrint(pRepHelp, "    %s\n", report->sDescription);
    const char* text = report->sVerboseDescription;
    // The verbose text is split at each '~'. Each piece goes on its own indented line through a
    // precision bound rather than a copy.
    if (*text != 0) {
        ReportPrint(pRepHelp, "\n");
        for (;;) {
            const char* cut = strchr(text, '~');
            if (cut == nullptr) {
                ReportPrint(pRepHelp, "    %s\n\n", text);
                break;
            }
            ReportPrint(pRepHelp, "    %.*s\n", int(cut - text), text);
            text = cut + 1;
        }
    }
    for (uint32_t k = 0; k < report->iNumParms; k++) {
        // Parameters are numbered from 1 in the listing.
        ReportPrint(pRepHelp, "    Param %u: %s", k + 1, report->aParmName[k]);
        switch (report->aParmTypes[k]) {
            // Each default is read by casting the stored pointer to the type recorded in
            // aParmTypes.
            case ParmUInt: ReportPrint(pRepHelp, " [%u] \n", *static_cast<uint32_t*>(report->aParameters[k])); break;
            case ParmBool:
                ReportPrint(pRepHelp, " [%u] \n", *static_cast<bool*>(report->aParameters[k]) ? 1u : 0u);
                break;
            case ParmString: ReportPrint(pRepHelp, " [%s] \n", static_cast<char*>(report->aParameters[k])); break;
            case ParmFloat: ReportPrint(pRepHelp, " [%.6g] \n", *static_cast<double*>(report->aParameters[k])); break;
            // A report parameter of any other type stops the program with a fatal error.
            default: ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: bad report parameter\n");
        }
    }
    ReportPrint(pRepHelp, "\n");
}

void HelpBadReport(const char* text) {
    PrintUBCSATHeader(pRepErr);
    ReportPrint(pRepErr, "\n");
    ReportPrint(pRepErr, "FATAL ERROR ENCOUNTERED: \n");
    ReportPrint(pRepErr, "   Report Parameter [%s] is unrecognized\n", text);
    ReportPrint(pRepErr, "   ubcsat -hr for help on report parameters  \n");
    // Prints the fatal message for an unrecognized report parameter and exits without returning.
    ErrorExit(ExitMessageTo::ErrorReport, "\n");
}

}  // namespace ubcsat

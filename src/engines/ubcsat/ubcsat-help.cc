// Help dispatch, the help header and report banner, the general help and the
// two fatal parameter messages.
#include "engines/ubcsat/ubcsat-help.hh"

#include <cstdio>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-reports.hh"

namespace ubcsat {

// Set once the help header has been printed, so several listings in one call show it only once.
bool bHelpHeaderShown;
// Shared scratch buffer holding either a selection string ("-alg ... -v ... -w", "-r ...") or a
// parameter default. Each setter overwrites it, so readers must use it before the next setter
// runs.
char sHelpString[128];

namespace {

// Where the documentation is found (the header and banner line).
const char* const sDocumentationLine = "documentation: README.md of this distribution";

}  // namespace

// Every requested listing is printed in this fixed order, so combined help switches all appear in
// one output.
void CheckPrintHelp() {
    if (bShowHelp) HelpShowBasic();
    if (bShowHelpP) HelpPrintParms();
    if (bShowHelpA) HelpPrintAlgorithms();
    if (bShowHelpW) HelpPrintAlgorithmsW();
    if (bShowHelpR) HelpPrintReports();
    if (bShowHelpC) HelpPrintColumns();
    if (bShowHelpS) HelpPrintStats();
    if (bShowHelpV) HelpShowVerbose();
    if (bShowHelpT) HelpShowTerse();
    // Any help switch ends the program here after its listings. The algorithm check below runs
    // only when no help was asked for.
    if (bShowHelp || bShowHelpP || bShowHelpA || bShowHelpW || bShowHelpR || bShowHelpC || bShowHelpS ||
        bShowHelpV || bShowHelpT) {
        ErrorExit(ExitMessageTo::ErrorReport, nullptr);
    }
    // A run that reaches this point without an active algorithm stops with the fatal message.
    // HelpNoAlgorithm does not return.
    if (pActiveAlgorithm == nullptr) HelpNoAlgorithm();
}

void HelpShowHeader() {
    // Returns early on later calls, so the version and documentation lines are printed once per
    // process.
    if (bHelpHeaderShown) return;
    ReportPrint(pRepHelp, "\nUBCSAT version %s\n\n", sVersion);
    ReportPrint(pRepHelp, "%s\n\n", sDocumentationLine);
    bHelpHeaderShown = true;
}

void PrintUBCSATHeader(typeREPORT* report) {
    // Clean reports get no banner. Otherwise every banner line starts with sCommentString.
    if (bReportClean) return;
    ReportPrint(report, "%s \n", sCommentString);
    ReportPrint(report, "%s UBCSAT version %s\n", sCommentString, sVersion);
    ReportPrint(report, "%s \n", sCommentString);
    ReportPrint(report, "%s %s\n", sCommentString, sDocumentationLine);
    ReportPrint(report, "%s \n", sCommentString);
    ReportPrint(report, "%s ubcsat -h for help\n", sCommentString);
    ReportPrint(report, "%s \n", sCommentString);
}

void HelpShowBasic() {
    static const char* const lines[] = {
        "GENERAL HELP\n",
        "============\n\n",
        "UBCSAT is a collection of Stochastic Local Search (SLS) algorithms for solving\n",
        "Satisfiability (SAT) instances, and a tool for analyzing the behaviour of those\n",
        "SLS algorithms with numerous reports and statistics.\n\n",
        "UBCSAT always requires two key command-line parameters:\n",
        "  1) an algorithm to use, specified with the [-alg] parameter, and\n",
        "  2) a SAT instance file to solve, specified with [-i] parameter\n\n",
        "For example, to use the SAPS algorithm to solve the instance file sample.cnf\n\n",
        "  >ubcsat -alg saps -i sample.cnf \n\n",
        "If your primary goal is to find a solution, use the [-solve] parameter\n\n",
        "  >ubcsat -alg saps -i sample.cnf -solve\n\n",
        "To analyze the behaviour of an SLS algorithm, you must run it several times.\n",
        "To run the same algorithm 100 times with a maximum of a million steps per run:\n\n",
        "  >ubcsat -alg saps -i sample.cnf -runs 100 -cutoff 1000000\n\n",
        "For additional help, consult one of the following:\n\n",
        "  ubcsat -hp    list all of the [p]arameters\n",
        "  ubcsat -ha    list the available [a]lgorithms\n",
        "  ubcsat -hw    list the available [w]eighted algorithms\n",
        "  ubcsat -hr    list the available [r]eports\n",
        "  ubcsat -hc    For help with the [c]olumns of the default output report\n",
        "  ubcsat -hs    For help with the [s]tatistics report\n\n",
        "More information: README.md of this distribution; support: the project issue tracker\n\n\n",
    };
    // The header comes first, and HelpShowHeader's guard keeps it from repeating when other
    // listings follow.
    HelpShowHeader();
    for (const char* line : lines) ReportPrint(pRepHelp, "%s", line);
}

void HelpNoAlgorithm() {
    PrintUBCSATHeader(pRepErr);
    ReportPrint(pRepErr, "\n");
    ReportPrint(pRepErr, "FATAL ERROR ENCOUNTERED: \n");
    // A non-empty sAlgName means a name was given that matched no registration. A null or empty
    // one means -alg was missing.
    if (sAlgName != nullptr && *sAlgName != 0) {
        ReportPrint(pRepErr, "   Invalid algorithm specified\n");
    } else {
        ReportPrint(pRepErr, "   UBCSAT requires you to specify an algorithm with -alg\n");
    }
    ErrorExit(ExitMessageTo::ErrorReport, "   ubcsat -ha for a list of valid algorithms\n");
}

void HelpBadParm(const char* text) {
    PrintUBCSATHeader(pRepErr);
    ReportPrint(pRepErr, "\n");
    ReportPrint(pRepErr, "FATAL ERROR ENCOUNTERED: \n");
    ReportPrint(pRepErr, "   Parameter [%s] is unrecognized or invalid\n", text);
    ErrorExit(ExitMessageTo::ErrorReport, "\n");
}

void SetHelpStringAlg(typeALGORITHM* algorithm) {
    // snprintf returns the length it would have written. n can therefore exceed the buffer when
    // the text is cut off.
    int n = snprintf(sHelpString, sizeof(sHelpString), "-alg %s", algorithm->sName);
    // Appending only while n is within the buffer keeps sHelpString + n inside the array. Example:
    // a 130-character name gives n = 135, so neither " -v" nor " -w" is appended.
    if (*algorithm->sVariant != 0 && n >= 0 && size_t(n) < sizeof(sHelpString)) {
        n += snprintf(sHelpString + n, sizeof(sHelpString) - size_t(n), " -v %s", algorithm->sVariant);
    }
    // If the variant append was itself cut off, n has grown past the buffer and " -w" is skipped
    // as well.
    if (algorithm->bWeighted && n >= 0 && size_t(n) < sizeof(sHelpString)) {
        snprintf(sHelpString + n, sizeof(sHelpString) - size_t(n), " -w");
    }
}

// Report selection string, truncated to the buffer size like the algorithm one.
void SetHelpStringRep(typeREPORT* report) { snprintf(sHelpString, sizeof(sHelpString), "-r %s", report->sID); }

}  // namespace ubcsat

// Literal occurrences, the candidate list, the variables sharing clauses, the
// default state with its initial assignment, the default flips, the success
// test and the local-minimum test.
#include "engines/ubcsat/ubcsat-state.hh"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engines/ubcsat/ubcsat-flipwalk.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"

namespace ubcsat {

uint32_t* aNumLitOcc;
uint32_t** pLitClause;
uint32_t* aLitOccData;
uint32_t* aNumTrueLit;
uint32_t* aCandidateList;
uint32_t iMaxCandidates;
uint32_t iNumCandidates;
uint32_t* aNumVarsShareClause;
uint32_t** pVarsShareClause;
char sInitLine[MAXPARMLINELEN];

// The list has room for iMaxCandidates entries. Adding one to a full list goes to ErrorExit
// instead of writing past the end.
void AppendCandidate(uint32_t var) {
    if (iNumCandidates >= iMaxCandidates) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase iMaxCandidates [%u]\n", iMaxCandidates);
    }
    aCandidateList[iNumCandidates++] = var;
}

void CreateLitOccurence() {
    // Literal indices reach 2*iNumVars+1, so two slots per variable plus two cover them. The
    // 64-bit sum avoids wrapping for a large iNumVars.
    uint64_t numlits = 2 * uint64_t(iNumVars) + 2;
    aNumLitOcc = AllocateArray<uint32_t>(numlits, HeapSearchData);
    pLitClause = AllocateArray<uint32_t*>(numlits, HeapSearchData);
    aLitOccData = AllocateArray<uint32_t>(iNumLits, HeapSearchData);
    std::fill_n(aNumLitOcc, numlits, 0);
    // First pass: counts how many times each literal occurs over all clauses.
    for (uint32_t c = 0; c < iNumClauses; c++) {
        for (uint32_t j = 0; j < aClauseLen[c]; j++) aNumLitOcc[pClauseLits[c][j]]++;
    }
    uint32_t* next = aLitOccData;
    // Prefix offsets into the single block aLitOccData. For example, counts 0,0,2,1 put literals 2
    // and 3 at offsets 0 and 2.
    for (uint64_t lit = 0; lit < numlits; lit++) {
        pLitClause[lit] = next;
        next += aNumLitOcc[lit];
    }
    // The counts are zeroed and reused as fill cursors. After the second pass they equal the
    // first-pass totals again, and each list is in increasing clause order because c ascends.
    std::fill_n(aNumLitOcc, numlits, 0);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t lit = pClauseLits[c][j];
            pLitClause[lit][aNumLitOcc[lit]++] = c;
        }
    }
}

// The list holds one entry per literal occurrence or per variable at most,
// which bounds every pick procedure and the selection of -varinitflip.
void CreateCandidateList() {
    // Sized for the larger of all literal occurrences and all variables plus one, so a pick over
    // occurrences or over every variable fits.
    uint64_t most = std::max(uint64_t(iNumLits), uint64_t(iNumVars) + 1);
    // Clamped so the capacity fits in 32 bits.
    iMaxCandidates = uint32_t(std::min(most, uint64_t(UINT32_MAX)));
    aCandidateList = AllocateArray<uint32_t>(iMaxCandidates, HeapSearchData);
    iNumCandidates = 0;
}

void CreateVarsShareClauses() {
    uint64_t numvars = uint64_t(iNumVars) + 1;
    aNumVarsShareClause = AllocateArray<uint32_t>(numvars, HeapSearchData);
    pVarsShareClause = AllocateArray<uint32_t*>(numvars, HeapSearchData);
    std::fill_n(aNumVarsShareClause, numvars, 0);
    // Upper bounds of the list lengths; no variable has more than iNumVars
    // neighbours, which also keeps the sums within 32 bits.
    for (uint32_t c = 0; c < iNumClauses; c++) {
        // Each literal of clause c adds len-1 possible neighbours. Repeats are over-counted here,
        // and the capped sum is only an allocation size.
        uint64_t others = aClauseLen[c] - 1;
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t& count = aNumVarsShareClause[GetVar(pClauseLits[c][j])];
            // The cap at iNumVars still bounds the true count, which can be at most iNumVars-1
            // distinct other variables.
            count = uint32_t(std::min(uint64_t(count) + others, uint64_t(iNumVars)));
        }
    }
    // Slot 0 is allocated too, with length zero. Counts are then zeroed to serve as fill
    // positions.
    for (uint64_t v = 0; v < numvars; v++) {
        pVarsShareClause[v] = AllocateArray<uint32_t>(aNumVarsShareClause[v], HeapSearchData);
        aNumVarsShareClause[v] = 0;
    }
    for (uint32_t c = 0; c < iNumClauses; c++) {
        const uint32_t* lits = pClauseLits[c];
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t u = GetVar(lits[j]);
            uint32_t* list = pVarsShareClause[u];
            for (uint32_t k = 0; k < aClauseLen[c]; k++) {
                uint32_t w = GetVar(lits[k]);
                // Skips the literal's own position, and any other occurrence of the same variable
                // in the clause, so a variable is never its own neighbour.
                if (k == j || w == u) continue;
                uint32_t& count = aNumVarsShareClause[u];
                // The linear search keeps each neighbour once, so the final count is the number of
                // distinct variables sharing at least one clause with u.
                if (std::find(list, list + count, w) == list + count) list[count++] = w;
            }
        }
    }
}

// Every variable starts with the random code until a caller gives others.
void CreateDefaultStateInfo() {
    uint64_t numvars = uint64_t(iNumVars) + 1;
    aNumTrueLit = AllocateArray<uint32_t>(iNumClauses, HeapSearchData);
    aVarValue = AllocateArray<uint8_t>(numvars, HeapSearchData);
    aVarInit = AllocateArray<uint32_t>(numvars, HeapSearchData);
    std::fill_n(aVarValue, numvars, 0);
    // Code 2 means a random value in DefaultInitVars; 0 and 1 fix the value, and 3 means
    // alternate.
    std::fill_n(aVarInit, numvars, 2);
}

namespace {

// A token of the initialisation file as a variable number with its sign;
// false for anything but a decimal integer naming an existing variable or 0.
bool ReadInitToken(const char* token, int64_t* value) {
    // An optional sign is allowed, and at least one digit must follow it; a lone "+" or "-" fails
    // here.
    const char* digits = (*token == '-' || *token == '+') ? token + 1 : token;
    if (*digits < '0' || *digits > '9') return false;
    for (const char* p = digits; *p != 0; p++) {
        if (*p < '0' || *p > '9') return false;
    }
    // More than 10 digits is rejected before strtoll, so the parsed magnitude stays well within
    // int64_t.
    if (strlen(digits) > 10) return false;
    int64_t magnitude = strtoll(digits, nullptr, 10);
    // Magnitudes above iNumVars would index past aVarInit; 0 and "-0" pass and later set nothing.
    if (magnitude > int64_t(iNumVars)) return false;
    *value = *token == '-' ? -magnitude : magnitude;
    return true;
}

}  // namespace

void InitVarsFromFile() {
    // Every variable returns to random first, so variables the file does not name stay random on
    // each call.
    for (uint32_t v = 1; v <= iNumVars; v++) aVarInit[v] = 2;
    if (sFilenameVarInit == nullptr || *sFilenameVarInit == 0) return;
    FILE* file;
    SetupFile(&file, "r", sFilenameVarInit, stdin, false);
    while (ReadTextLine(sInitLine, file)) {
        // Lines starting with '#' are comments and are skipped whole.
        if (sInitLine[0] == '#') continue;
        // Line ends are cut off, so the last token of a line carries no '\r' or '\n'.
        sInitLine[strcspn(sInitLine, "\r\n")] = 0;
        // Only blanks separate tokens; a tab stays inside a token and makes it invalid.
        for (char* token = strtok(sInitLine, " "); token != nullptr; token = strtok(nullptr, " ")) {
            int64_t k;
            if (!ReadInitToken(token, &k)) {
                // Numbers outside the instance and other text would name no
                // entry of aVarInit: they are reported and skipped.
                if (!bReportClean) {
                    ReportPrint(pRepErr, "%s Warning! Ignoring invalid variable in initialization file: %s\n",
                                sCommentString, token);
                }
                continue;
            }
            // A variable named more than once takes the sign of its last occurrence.
            if (k > 0) aVarInit[k] = 1;
            if (k < 0) aVarInit[-k] = 0;
        }
    }
    CloseSingleFile(file);
}

void DefaultInitVars() {
    // Greedy mode overwrites every code, including those read from a file. The value chosen
    // satisfies the literal with more occurrences: p=3, q=1 gives 1, and p=1, q=3 gives 0.
    if (bVarInitGreedy) {
        for (uint32_t v = 1; v <= iNumVars; v++) {
            uint32_t p = aNumLitOcc[GetPosLit(v)];
            uint32_t q = aNumLitOcc[GetNegLit(v)];
            // Ties, such as p=q=2, get code 3.
            aVarInit[v] = q < p ? 1 : (p < q ? 0 : 3);
        }
    }
    uint8_t alternate = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        uint32_t code = aVarInit[v];
        if (code == 0 || code == 1) {
            aVarValue[v] = uint8_t(code);
        } else if (code == 2) {
            aVarValue[v] = RandomInt(2) != 0 ? 1 : 0;
        } else {
            // Code-3 variables take 0, 1, 0, ... in variable order, counted across only those
            // variables.
            aVarValue[v] = alternate;
            alternate ^= 1;
        }
    }
    if (iInitVarFlip == 0) return;
    // Asking for more flips than there are variables is cut to iNumVars after a warning; with no
    // variables nothing is flipped.
    if (iInitVarFlip > iNumVars) {
        if (!bReportClean) {
            ReportPrint(pRepErr, "%s Warning! -varinitflip value is greater than the number of variables\n",
                        sCommentString);
        }
        iInitVarFlip = iNumVars;
        if (iInitVarFlip == 0) return;
    }
    // The candidate list records the variables already chosen, so each flip hits a distinct
    // variable; its capacity of at least iNumVars+1 holds them all.
    iNumCandidates = 0;
    for (uint32_t j = 0; j < iInitVarFlip; j++) {
        uint32_t v;
        do {
            // Sampling repeats until a variable not yet in the list comes up; the +1 maps the draw
            // onto variable numbers starting at 1.
            v = RandomInt(iNumVars) + 1;
        } while (std::find(aCandidateList, aCandidateList + iNumCandidates, v) != aCandidateList + iNumCandidates);
        AppendCandidate(v);
        aVarValue[v] ^= 1;
    }
}

void InitDefaultStateInfo() {
    // Counts are rebuilt from zero, so the state matches aVarValue however the previous run ended.
    std::fill_n(aNumTrueLit, iNumClauses, 0);
    for (uint32_t v = 1; v <= iNumVars; v++) {
        // Selects the literal that is true now: GetPosLit(v) when the value is 1, the next index
        // when it is 0. IsLocalMinimum relies on the same pairing through f^1.
        uint32_t lit = GetPosLit(v) + 1 - aVarValue[v];
        for (uint32_t j = 0; j < aNumLitOcc[lit]; j++) aNumTrueLit[pLitClause[lit][j]]++;
    }
    iNumFalse = 0;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        if (aNumTrueLit[c] == 0) iNumFalse++;
    }
    if (bWeighted) {
        iSumFalseWeight = 0;
        for (uint32_t c = 0; c < iNumClauses; c++) {
            // The weighted sum is only kept up to date in weighted mode; otherwise iSumFalseWeight
            // is left as it was.
            if (aNumTrueLit[c] == 0) iSumFalseWeight += aClauseWeight[c];
        }
    }
}

void DefaultFlip() { FlipWith<CountFalse>(); }

void DefaultFlipW() { FlipWith<Join<CountFalse, SumFalseWeight>>(); }

void CheckTermination() {
    if (bWeighted) {
        // The target is inclusive: a target of 0 needs every clause satisfied, and a target of 2
        // accepts up to two false clauses.
        bSolutionFound = iSumFalseWeight <= iTargetWeight;
    } else {
        bSolutionFound = iNumFalse <= iTarget;
    }
}

bool IsLocalMinimum(bool weighted) {
    for (uint32_t v = 1; v <= iNumVars; v++) {
        // f is v's currently false literal, the one flipping would make true, and t is its
        // currently true partner.
        uint32_t f = GetPosLit(v) + aVarValue[v];
        uint32_t t = f ^ 1;
        int64_t gain = 0;
        for (uint32_t j = 0; j < aNumLitOcc[f]; j++) {
            uint32_t c = pLitClause[f][j];
            // Clauses with no true literal that contain f would become satisfied, so each adds its
            // weight, or 1, to the gain.
            if (aNumTrueLit[c] == 0) AddWeight(gain, weighted ? aClauseWeight[c] : 1);
        }
        for (uint32_t j = 0; j < aNumLitOcc[t]; j++) {
            uint32_t c = pLitClause[t][j];
            // Clauses whose only true literal is t would become false, so each subtracts. For
            // example, 2 made and 3 broken give a gain of -1.
            if (aNumTrueLit[c] == 1) SubWeight(gain, weighted ? aClauseWeight[c] : 1);
        }
        // A single improving flip ends the scan. A gain of 0 does not count as improving, so
        // plateaus count as minima.
        if (gain > 0) return false;
    }
    return true;
}

}  // namespace ubcsat

// Item lists, triggers and their activation, the algorithm and report
// records, the report printing rule and the summary arithmetic.
#include "engines/ubcsat/ubcsat-internal.hh"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engines/ubcsat/ubcsat-flipwalk.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-loop.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-state.hh"

namespace ubcsat {

// Holds the engine's registries: the item lists, the trigger table, and the algorithm and report
// arrays, together with the code that fills and reads them. Names are resolved by FindItem, and
// comma lists are expanded by ParseItemList, which follows container items and passes each leaf id
// to a callback. Trigger activation uses this to pull in dependencies, knock out deactivated
// triggers and maintain the per-event-point procedure lists. Reports are created inactive and
// become printable through ActivateReportTriggers. The file also packs assignments into bit
// strings, keeps lists of them, and derives mean, deviation and correlation from running sums.
typeITEMLIST listTriggers;
typeITEMLIST listColumns;
typeITEMLIST listStats;
// Slots run parallel to listTriggers: CreateTrigger fills slot iNumItems before AddItem advances
// it, so a trigger's id equals its item id.
typeTRIGGER aTriggers[MAXITEMLIST];
// This is the scratch copy in which ParseItemList cuts one element off a comma list.
char sMasterString[MAXITEMLISTSTRINGLENGTH];

typeALGORITHM aAlgorithms[MAXNUMALG];
uint32_t iNumAlg;
typeALGORITHM* pActiveAlgorithm;

typeREPORT aReports[MAXREPORTS];
uint32_t iNumReports;
typeREPORT* pRepHelp;
typeREPORT* pRepErr;
// Every ReportPrint call sets this to the report's file, or to null for a null report, before the
// active check.
FILE* filReportPrint;

namespace {

// exit follows AbnormalExit, so this function never returns whatever AbnormalExit does.
[[noreturn]] void FatalExit() {
    AbnormalExit();
    exit(1);
}

[[noreturn]] void UnknownItem(const char* name) {
    ReportPrint(pRepErr, "Error: reference to (%s) is unknown\n", name);
    FatalExit();
}

}  // namespace

// The fatal check runs after the increment, so reaching MAXITEMLIST items ends the program; at
// most MAXITEMLIST-1 items fit.
void AddItem(typeITEMLIST* list, const char* name) {
    typeITEM& item = list->aItems[list->iNumItems];
    SetString(&item.sID, name);
    item.bContainer = false;
    item.sContainerList = nullptr;
    list->iNumItems++;
    if (list->iNumItems == MAXITEMLIST) {
        ReportPrint(pRepErr, "Unexpected Error: increase constant MAXITEMLIST [%u] \n", MAXITEMLIST);
        FatalExit();
    }
}

void AddContainerItem(typeITEMLIST* list, const char* name, const char* members) {
    // The id is read before AddItem because AddItem advances iNumItems.
    uint32_t id = list->iNumItems;
    AddItem(list, name);
    list->aItems[id].bContainer = true;
    SetString(&list->aItems[id].sContainerList, members);
}

void CreateTrigger(const char* name, EVENTPOINT eventpoint, FXNPTR procedure, const char* dependencies,
                   const char* deactivations) {
    // This slot is the one AddItem is about to take, so the name must be added last; adding it
    // first would shift the trigger off its item id.
    typeTRIGGER& t = aTriggers[listTriggers.iNumItems];
    t.eEventPoint = eventpoint;
    t.pProcedure = procedure;
    t.bActive = false;
    t.bDisabled = false;
    SetString(&t.sDependencyList, dependencies);
    SetString(&t.sDeactivateList, deactivations);
    AddItem(&listTriggers, name);
}

void CreateContainerTrigger(const char* name, const char* members) {
    AddContainerItem(&listTriggers, name, members);
}

// A plain name must match exactly. "name[...]" compares only the text before '[' and also requires
// equal length, so "foo[3]" finds "foo" but not "foobar". An unknown name, or a '[' with no ']',
// ends the program through UnknownItem.
uint32_t FindItem(typeITEMLIST* list, const char* name) {
    const char* open = strchr(name, '[');
    if (open == nullptr) {
        for (uint32_t j = 0; j < list->iNumItems; j++) {
            if (strcmp(list->aItems[j].sID, name) == 0) return j;
        }
    } else if (strchr(name, ']') != nullptr) {
        size_t len = size_t(open - name);
        for (uint32_t j = 0; j < list->iNumItems; j++) {
            const char* id = list->aItems[j].sID;
            if (strlen(id) == len && strncmp(id, name, len) == 0) return j;
        }
    } else {
        ReportPrint(pRepErr, "Error: unbalanced [] in (%s)\n", name);
    }
    UnknownItem(name);
}

// An empty text ends the walk. For example, "a,b" is copied into sMasterString, cut to "a" and
// handled recursively, and then the loop goes on with "b". A last element that names a container
// restarts on its member list, so nested containers unfold in turn.
void ParseItemList(typeITEMLIST* list, const char* text, CALLBACKPTR callback) {
    for (;;) {
        if (*text == 0) return;
        const char* comma = strchr(text, ',');
        if (comma == nullptr) {
            uint32_t id = FindItem(list, text);
            if (list->aItems[id].bContainer) {
                text = list->aItems[id].sContainerList;
                continue;
            }
            callback(id, text);
            return;
        }
        // Checking the length before strcpy keeps the copy inside the fixed buffer; a text of
        // MAXITEMLISTSTRINGLENGTH characters or more is fatal.
        if (strlen(text) >= MAXITEMLISTSTRINGLENGTH) {
            ReportPrint(pRepErr, "Unexpected Error: increase constant MAXITEMLISTSTRINGLENGTH [%u] \n",
                        MAXITEMLISTSTRINGLENGTH);
            FatalExit();
        }
        // The first element is handled completely before the rest of this
        // list is read again, so every level may reuse the scratch buffer.
        strcpy(sMasterString, text);
        sMasterString[comma - text] = 0;
        ParseItemList(list, sMasterString, callback);
        text = comma + 1;
    }
}

// The trigger is marked active before its lists are followed, so a dependency cycle stops at the
// early return. A disabled trigger is marked active but adds nothing. Dependencies are activated
// first, then deactivations are applied. A procedure pointer already on its event point's list is
// not added twice, and filling the list to MAXFXNLIST is fatal.
void ActivateTriggerID(uint32_t id, const char* text) {
    typeTRIGGER& t = aTriggers[id];
    if (t.bActive) return;
    t.bActive = true;
    if (t.bDisabled) return;
    ParseItemList(&listTriggers, t.sDependencyList, ActivateTriggerID);
    ParseItemList(&listTriggers, t.sDeactivateList, DeActivateTriggerID);
    uint32_t e = t.eEventPoint;
    for (uint32_t j = 0; j < aNumActiveProcedures[e]; j++) {
        if (aActiveProcedures[e][j] == t.pProcedure) return;
    }
    aActiveProcedures[e][aNumActiveProcedures[e]++] = t.pProcedure;
    if (aNumActiveProcedures[e] == MAXFXNLIST) {
        ReportPrint(pRepErr, "Unexpected Error: increase constant MAXFXNLIST [%u]\n", MAXFXNLIST);
        FatalExit();
    }
}

// bDisabled stays set, so a later activation only marks the trigger. If the trigger was active,
// the first entry holding its procedure is removed by shifting later entries down, which keeps
// their order.
void DeActivateTriggerID(uint32_t id, const char* text) {
    typeTRIGGER& t = aTriggers[id];
    t.bDisabled = true;
    if (t.bActive) {
        uint32_t e = t.eEventPoint;
        for (uint32_t j = 0; j < aNumActiveProcedures[e]; j++) {
            if (aActiveProcedures[e][j] == t.pProcedure) {
                for (uint32_t k = j + 1; k < aNumActiveProcedures[e]; k++) {
                    aActiveProcedures[e][k - 1] = aActiveProcedures[e][k];
                }
                aNumActiveProcedures[e]--;
                break;
            }
        }
    }
    t.bActive = false;
}

void ActivateTriggers(const char* text) { ParseItemList(&listTriggers, text, ActivateTriggerID); }

void DeActivateTriggers(const char* text) { ParseItemList(&listTriggers, text, DeActivateTriggerID); }

// Nothing happens while no algorithm is active; data triggers are activated before heuristic
// triggers.
void ActivateAlgorithmTriggers() {
    if (pActiveAlgorithm == nullptr) return;
    ActivateTriggers(pActiveAlgorithm->sDataTriggers);
    ActivateTriggers(pActiveAlgorithm->sHeuristicTriggers);
}

void ReportPrint(typeREPORT* report, const char* format, ...) {
    filReportPrint = report != nullptr ? report->fileOutput : nullptr;
    if (report == nullptr || !report->bActive) return;
    va_list args;
    if (filReportPrint != nullptr) {
        va_start(args, format);
        vfprintf(filReportPrint, format, args);
        va_end(args);
    }
    // The echo needs only an active report, even one with a null file, and skips stdout files to
    // avoid printing twice. Each vfprintf gets its own va_start because a va_list is used up by
    // one call.
    if (bReportEcho && filReportPrint != stdout) {
        va_start(args, format);
        vfprintf(stdout, format, args);
        va_end(args);
    }
}

// Reports start inactive with stdout as their file; as with items, reaching MAXREPORTS is fatal.
typeREPORT* CreateReport(const char* name, const char* description, const char* verbose, const char* outputfile,
                         const char* triggers) {
    typeREPORT* r = &aReports[iNumReports];
    r->fileOutput = stdout;
    SetString(&r->sID, name);
    SetString(&r->sDescription, description);
    SetString(&r->sVerboseDescription, verbose);
    r->bActive = false;
    r->bRequested = false;
    r->bDefault = false;
    SetString(&r->sOutputFile, outputfile);
    SetString(&r->sTriggers, triggers);
    r->iNumParms = 0;
    iNumReports++;
    if (iNumReports == MAXREPORTS) {
        ReportPrint(pRepErr, "Unexpected Error: increase constant MAXREPORTS [%u] \n", MAXREPORTS);
        FatalExit();
    }
    return r;
}

// This only stores the label at the current slot; the count is advanced by the caller that also
// sets the kind and slot.
void AddReportParmCommon(typeREPORT* report, const char* label) {
    SetString(&report->aParmName[report->iNumParms], label);
}

namespace {

// Copies the label and records the kind and slot of the next parameter.
void AddReportParm(typeREPORT* report, const char* label, PARMTYPE kind, void* slot) {
    AddReportParmCommon(report, label);
    report->aParmTypes[report->iNumParms] = kind;
    report->aParameters[report->iNumParms] = slot;
    report->iNumParms++;
    if (report->iNumParms == MAXREPORTPARMS) {
        ReportPrint(pRepErr, "Unexpected Error: increase constant MAXREPORTPARMS [%u]\n", MAXREPORTPARMS);
        FatalExit();
    }
}

}  // namespace

// The default goes into the caller's variable at once, so the variable holds it even if the
// parameter is never set.
void AddReportParmUInt(typeREPORT* report, const char* label, uint32_t* variable, uint32_t defaultvalue) {
    *variable = defaultvalue;
    AddReportParm(report, label, ParmUInt, variable);
}

void AddReportParmBool(typeREPORT* report, const char* label, bool* variable, bool defaultvalue) {
    *variable = defaultvalue;
    AddReportParm(report, label, ParmBool, variable);
}

void AddReportParmFloat(typeREPORT* report, const char* label, double* variable, double defaultvalue) {
    *variable = defaultvalue;
    AddReportParm(report, label, ParmFloat, variable);
}

// The slot recorded here is a fresh copy of the default rather than a caller's variable.
void AddReportParmString(typeREPORT* report, const char* label, const char* defaultvalue) {
    char* copy;
    SetString(&copy, defaultvalue);
    AddReportParm(report, label, ParmString, copy);
}

// An output name of "null" keeps a report off even when it was requested. Otherwise, requested
// reports turn on, and default ones do too unless bReportQuiet is set. "stdout" and "stderr"
// select those streams, and any other name is opened for writing. Only active reports get their
// triggers activated.
void ActivateReportTriggers() {
    for (uint32_t j = 0; j < iNumReports; j++) {
        typeREPORT& r = aReports[j];
        if (strcmp(r.sOutputFile, "null") == 0) {
            r.bActive = false;
            r.fileOutput = nullptr;
            continue;
        }
        if (r.bRequested || (r.bDefault && !bReportQuiet)) r.bActive = true;
        if (!r.bActive) continue;
        if (strcmp(r.sOutputFile, "stdout") == 0) {
            r.fileOutput = stdout;
        } else if (strcmp(r.sOutputFile, "stderr") == 0) {
            r.fileOutput = stderr;
        } else {
            r.fileOutput = fopen(r.sOutputFile, "w");
            if (r.fileOutput == nullptr) {
                fprintf(stdout, "Fatal Error: Invalid filename [%s] specified \n", r.sOutputFile);
                CloseReports();
                FreeRAM();
                exit(1);
            }
        }
        ActivateTriggers(r.sTriggers);
    }
}

// The mean is sum/n and the variance uses an n-1 divisor. For example, 2, 4, 6 give sum 12 and
// sumsq 56, so mean 4, variance (56-48)/2 = 4, stddev 2 and cv 0.5. n=0 gives all zeros and n=1
// gives mean=sum. A variance of at most 1e-8, including a negative one from rounding, means zero
// spread, and cv is set only when the mean exceeds 1e-8.
void CalculateStats(double* mean, double* stddev, double* cv, double sum, double sumsq, uint32_t n) {
    *stddev = 0.0;
    *cv = 0.0;
    if (n == 0) {
        *mean = 0.0;
        return;
    }
    if (n == 1) {
        *mean = sum;
        return;
    }
    double inv = 1.0 / double(n);
    *mean = sum * inv;
    double variance = (sumsq - sum * sum * inv) / double(n - 1);
    if (variance > 1e-8) {
        *stddev = sqrt(variance);
        if (*mean > 1e-8) *cv = *stddev / *mean;
    }
}

// Pearson correlation from running sums. For example, x = 1, 2, 3 and y = 2, 4, 6 give vx 1, vy 4
// and cov 2, so 2 / (2·1) = 1. The result is 0 for n ≤ 1 or when either variance is at most 1e-8.
double CorrelationCoeff(double sumx, double sumsqx, double sumy, double sumsqy, double sumxy, uint32_t n) {
    if (n <= 1) return 0.0;
    double dn = double(n);
    double vx = (sumsqx - sumx * sumx / dn) / (dn - 1.0);
    double vy = (sumsqy - sumy * sumy / dn) / (dn - 1.0);
    double devx = vx > 1e-8 ? sqrt(vx) : 0.0;
    double devy = vy > 1e-8 ? sqrt(vy) : 0.0;
    if (vy <= 1e-8 || devx == 0.0 || devy == 0.0) return 0.0;
    double cov = (sumxy - sumx * sumy / dn) / (dn - 1.0);
    return cov / (devy * devx);
}

namespace {

// Each entry is the lowest bit plus the entry for b>>1, which is already filled because b rises;
// for example, 6 gives 0 + table[3] = 2.
constexpr std::array<uint32_t, 256> OnesTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t b = 0; b < 256; b++) table[b] = (b & 1) + table[b >> 1];
    return table;
}

// Clears the state and sets the bit of every variable value(v) calls true,
// for v = 1 .. iNumVars while value answers; returns the last v tried.
template <typename F>
uint32_t PackVarState(VARSTATE state, F value) {
    // Bits are packed from the most significant end: variable 1 is bit 7 of byte 0 and variable 9
    // is bit 7 of byte 1. Clearing the state first keeps the padding bits and any bits after an
    // early stop at zero.
    memset(state, 0, iVARSTATELen);
    uint8_t mask = 128;
    uint8_t* byte = state;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        int bit = value(v);
        if (bit < 0) return v;
        if (bit > 0) *byte |= mask;
        mask >>= 1;
        if (mask == 0) {
            mask = 128;
            byte++;
        }
    }
    return iNumVars + 1;
}

}  // namespace

const std::array<uint32_t, 256> aNumOnes = OnesTable();

VARSTATE NewVarState() {
    if (iVARSTATELen == 0) {
        ReportPrint(pRepErr, "Unexpected Error: iVARSTATELen = 0\n");
        FatalExit();
    }
    // The new state comes zero-filled; a zero length has already been rejected as fatal.
    VARSTATE state = static_cast<VARSTATE>(AllocateRAM(iVARSTATELen, HeapReportData));
    memset(state, 0, iVARSTATELen);
    return state;
}

VARSTATE NewCopyVarState(VARSTATE state) {
    VARSTATE copy = NewVarState();
    memcpy(copy, state, iVARSTATELen);
    return copy;
}

void SetCurVarState(VARSTATE state) {
    PackVarState(state, [](uint32_t v) { return int(aVarValue[v]); });
}

bool SetCurVarStateString(VARSTATE state, const char* text) {
    size_t len = strlen(text);
    // Character v-1 gives variable v: '1' is true and '0' is false. Any other character, or a text
    // that ends before iNumVars, stops packing, while characters past iNumVars are ignored.
    uint32_t stop = PackVarState(state, [&](uint32_t v) {
        if (v > len) return -1;
        char ch = text[v - 1];
        return ch == '1' ? 1 : (ch == '0' ? 0 : -1);
    });
    // A stop at or below iNumVars means packing ended early, and comparing stop with len tells the
    // two causes apart. With iNumVars 4, "10" stops at 3 > 2 (too short) and "1x01" stops at 2
    // (invalid). A false return leaves the state partly filled.
    if (stop <= iNumVars) {
        if (stop > len) {
            ReportPrint(pRepErr, "Warning! Ignoring variable state string: (too short) %s \n", text);
        } else {
            ReportPrint(pRepErr, "Warning! Ignoring variable state string: (invalid input) %s \n", text);
        }
        return false;
    }
    return true;
}

void SetArrayFromVarState(uint8_t* values, VARSTATE state) {
    for (uint32_t v = 1; v <= iNumVars; v++) {
        uint32_t k = v - 1;
        // Unpacking uses the same bit order as packing; values is indexed from 1, so it needs
        // iNumVars+1 entries.
        values[v] = (state[k >> 3] >> (7 - (k & 7))) & 1;
    }
}

// Differing bits are counted byte by byte through XOR and aNumOnes. The padding bits of states
// built here are zero, so they add nothing, and a null state counts as iNumVars away.
uint32_t HammingDistVarState(VARSTATE a, VARSTATE b) {
    if (a == nullptr || b == nullptr) return iNumVars;
    uint32_t dist = 0;
    for (uint32_t j = 0; j < iVARSTATELen; j++) dist += aNumOnes[a[j] ^ b[j]];
    return dist;
}

bool IsVarStateEqual(VARSTATE a, VARSTATE b) {
    if (a == nullptr || b == nullptr) return false;
    // With a zero length, any two non-null states compare equal.
    return iVARSTATELen == 0 || memcmp(a, b, iVARSTATELen) == 0;
}

bool IsVarStateInList(typeVARSTATELIST* list, VARSTATE state) {
    for (; list != nullptr; list = list->pNext) {
        if (IsVarStateEqual(list->vsCurrent, state)) return true;
    }
    return false;
}

// The given state itself is returned when the list is empty or when no entry is nearer than
// iNumVars. The comparison is strict, so ties keep the earliest entry.
VARSTATE FindClosestVarState(typeVARSTATELIST* list, VARSTATE state) {
    VARSTATE closest = state;
    uint32_t best = iNumVars;
    for (; list != nullptr; list = list->pNext) {
        if (list->vsCurrent == nullptr) continue;
        uint32_t dist = HammingDistVarState(list->vsCurrent, state);
        if (dist < best) {
            best = dist;
            closest = list->vsCurrent;
        }
    }
    return closest;
}

// The head node holds the first state itself. Later states go right after the head, so the order
// becomes first, newest, ..., second.
void AddToVarStateList(typeVARSTATELIST* list, VARSTATE state) {
    if (list == nullptr) {
        ReportPrint(pRepErr, "Unexpected Error: invalid VARSTATELIST\n");
        FatalExit();
    }
    if (list->vsCurrent == nullptr) {
        list->vsCurrent = NewCopyVarState(state);
        return;
    }
    auto* node = static_cast<typeVARSTATELIST*>(AllocateRAM(sizeof(typeVARSTATELIST), HeapReportData));
    node->vsCurrent = NewCopyVarState(state);
    node->pNext = list->pNext;
    list->pNext = node;
}

// The whole list is scanned each time; a duplicate is not added and the function returns false.
bool AddUniqueToVarStateList(typeVARSTATELIST* list, VARSTATE state) {
    if (IsVarStateInList(list, state)) return false;
    AddToVarStateList(list, state);
    return true;
}

// For each variable, gain adds the clauses containing f that have no true literal and subtracts
// those containing t that have exactly one. Weights come from aClauseWeight or are 1. Any positive
// gain returns false, so a gain of 0 still counts as a minimum.
bool IsLocalMinimum(bool weighted) {
    for (uint32_t v = 1; v <= iNumVars; v++) {
        uint32_t f = GetPosLit(v) + aVarValue[v];
        uint32_t t = f ^ 1;
        int64_t gain = 0;
        for (uint32_t j = 0; j < aNumLitOcc[f]; j++) {
            uint32_t c = pLitClause[f][j];
            if (aNumTrueLit[c] == 0) AddWeight(gain, weighted ? aClauseWeight[c] : 1);
        }
        for (uint32_t j = 0; j < aNumLitOcc[t]; j++) {
            uint32_t c = pLitClause[t][j];
            if (aNumTrueLit[c] == 1) SubWeight(gain, weighted ? aClauseWeight[c] : 1);
        }
        if (gain > 0) return false;
    }
    return true;
}

}  // namespace ubcsat

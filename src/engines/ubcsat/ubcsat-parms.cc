// The parameter groups and their records, reading the command line and
// parameter files, values given as multiples of the number of variables and
// the engine's set-up.
#include "engines/ubcsat/ubcsat-parms.hh"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engines/ubcsat/mt19937ar.hh"
#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-help.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-loop.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"

namespace ubcsat {

// The four groups AddParameters fills; each record in them points at the variable it sets.
ALGPARAMETERS parmHelp;
ALGPARAMETERS parmAlg;
ALGPARAMETERS parmUBCSAT;
ALGPARAMETERS parmIO;
// Values given as multiples of the number of variables, applied later by ActivateDynamicParms;
// iNumDynamicParms counts the used entries.
typeDYNAMICPARM aDynamicParms[MAXDYNAMICPARMS];
uint32_t iNumDynamicParms;
// The arguments to parse: argv + 1 itself when no parameter file is named, otherwise a copied
// list. aParmValid marks, by the same index, each argument some group has consumed.
char** aTotalParms;
uint32_t iNumTotalParms;
bool aParmValid[MAXTOTALPARMS];
// Line buffer for ReadParameterFile, reused for every line, so each argument is copied before the
// next line is read.
char sParmLine[MAXPARMLINELEN];

namespace {

// Numbers are taken only when the whole text reads as one of the type.
bool ReadUnsigned(const char* text, uint64_t max, uint64_t* value) {
    // A leading digit is required, so a sign, a blank or empty text is refused before strtoull,
    // which would otherwise accept "-1" as a wrapped value. Trailing characters, overflow and
    // values above max are refused too: "42" gives 42, while "42x" and "+5" fail.
    if (*text < '0' || *text > '9') return false;
    errno = 0;
    char* end;
    unsigned long long v = strtoull(text, &end, 10);
    if (*end != 0 || errno == ERANGE || v > max) return false;
    *value = v;
    return true;
}

bool ReadSigned(const char* text, int64_t min, int64_t max, int64_t* value) {
    // One optional sign must be followed by a digit, so "-" and "- 3" fail; the range is checked
    // against min and max after strtoll.
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    if (*digits < '0' || *digits > '9') return false;
    errno = 0;
    char* end;
    long long v = strtoll(text, &end, 10);
    if (*end != 0 || errno == ERANGE || v < min || v > max) return false;
    *value = v;
    return true;
}

// Floats are read in single precision, as finite numbers.
bool ReadFloat(const char* text, double* value) {
    // strtof would skip leading blanks, tabs and newlines, so refusing them here, with empty text,
    // keeps the whole-text rule. Values beyond float range, such as 1e40, come back infinite and
    // are refused.
    if (*text == 0 || *text == ' ' || *text == '\t' || *text == '\n') return false;
    char* end;
    float v = strtof(text, &end);
    if (end == text || *end != 0 || !std::isfinite(v)) return false;
    *value = double(v);
    return true;
}

// The factor of a value ending in "n": 1 for "n" alone, else the number in front.
bool ReadFactor(const char* text, double* factor) {
    // "n" alone is factor 1. Otherwise the text before the n, up to 63 characters, is parsed as a
    // float: "2.5n" gives 2.5 and "xn" fails.
    size_t len = strlen(text);
    if (len == 1) {
        *factor = 1.0;
        return true;
    }
    char number[64];
    if (len - 1 >= sizeof(number)) return false;
    memcpy(number, text, len - 1);
    number[len - 1] = 0;
    return ReadFloat(number, factor);
}

bool IsDynamicText(const char* text) {
    size_t len = strlen(text);
    // Any text whose last character is n counts, even if the rest is not a number; ReadFactor
    // decides that.
    return len > 0 && text[len - 1] == 'n';
}

// Saturates instead of converting out of range. NaN and values at or below lowest give lowest (0
// for unsigned types), values at or above max give max, and others are truncated toward zero. For
// uint32_t, 5e9 gives 4294967295, -3.0 gives 0 and 7.9 gives 7.
template <class T>
T ClampToType(double x) {
    if (!(x > double(std::numeric_limits<T>::lowest()))) return std::numeric_limits<T>::lowest();
    if (x >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(x);
}

// Stores the product, saturated to the type, into a variable that still holds 0.
template <class T>
void SetIfZero(void* target, double value) {
    // A variable that is no longer 0 keeps its value, so a later nonzero plain value for the same
    // switch wins over an earlier multiple.
    T* variable = static_cast<T*>(target);
    if (*variable == 0) *variable = ClampToType<T>(value);
}

// Maps parameter kinds to the column data types used by dynamic entries; every kind not listed,
// ParmUInt included, maps to CDataUInt.
CDATATYPE DataTypeOf(PARMTYPE kind) {
    switch (kind) {
        case ParmSInt:
            return CDataSInt;
        case ParmUBigInt:
            return CDataUBigInt;
        case ParmSBigInt:
            return CDataSBigInt;
        case ParmFloat:
            return CDataFloat;
        default:
            return CDataUInt;
    }
}

// Reads an integer value of the given kind into its variable: "max", a
// multiple of the number of variables, or a plain number.
bool ReadIntegerValue(PARMTYPE kind, void* variable, const char* text) {
    // "max" sets the largest value of the variable's type; the default branch covers ParmSBigInt.
    if (strcmp(text, "max") == 0) {
        switch (kind) {
            case ParmUInt:
                *static_cast<uint32_t*>(variable) = UINT32_MAX;
                break;
            case ParmSInt:
                *static_cast<int32_t*>(variable) = INT32_MAX;
                break;
            case ParmUBigInt:
                *static_cast<uint64_t*>(variable) = UINT64_MAX;
                break;
            default:
                *static_cast<int64_t*>(variable) = INT64_MAX;
                break;
        }
        return true;
    }
    // A multiple is recorded rather than computed: ActivateDynamicParms later multiplies the
    // factor by whatever iNumVars then holds. The variable is set to 0 because that call fills
    // only variables still at 0. Negative factors are refused for unsigned kinds.
    if (IsDynamicText(text)) {
        double factor;
        if (!ReadFactor(text, &factor)) return false;
        if (factor < 0.0 && (kind == ParmUInt || kind == ParmUBigInt)) return false;
        AddDynamicParm(variable, DataTypeOf(kind), &iNumVars, factor);
        // Both 32-bit kinds are cleared through a uint32_t and both 64-bit kinds through a
        // uint64_t; the sizes match, so the result is 0 either way.
        if (kind == ParmUInt || kind == ParmSInt) {
            *static_cast<uint32_t*>(variable) = 0;
        } else {
            *static_cast<uint64_t*>(variable) = 0;
        }
        return true;
    }
    uint64_t u;
    int64_t s;
    // Plain numbers are range-checked for the exact type: "4294967296" fails as ParmUInt but is
    // accepted as ParmUBigInt.
    switch (kind) {
        case ParmUInt:
            if (!ReadUnsigned(text, UINT32_MAX, &u)) return false;
            *static_cast<uint32_t*>(variable) = uint32_t(u);
            return true;
        case ParmSInt:
            if (!ReadSigned(text, INT32_MIN, INT32_MAX, &s)) return false;
            *static_cast<int32_t*>(variable) = int32_t(s);
            return true;
        case ParmUBigInt:
            if (!ReadUnsigned(text, UINT64_MAX, &u)) return false;
            *static_cast<uint64_t*>(variable) = u;
            return true;
        default:
            if (!ReadSigned(text, INT64_MIN, INT64_MAX, &s)) return false;
            *static_cast<int64_t*>(variable) = s;
            return true;
    }
}

// Reads a float value, or a multiple of the number of variables.
bool ReadFloatValue(double* variable, const char* text) {
    // A float multiple is recorded the same way, with the variable zeroed; ActivateDynamicParms
    // sets it only if it still holds 0.0.
    if (IsDynamicText(text)) {
        double factor;
        if (!ReadFactor(text, &factor)) return false;
        AddDynamicParm(variable, CDataFloat, &iNumVars, factor);
        *variable = 0.0;
        return true;
    }
    return ReadFloat(text, variable);
}

bool ReadFlagValue(const char* text, bool* value) {
    // Any unsigned number counts: 0 gives false, and 1 or 2 give true. Text that is not a number
    // fails, so the caller can leave it as the next argument.
    uint64_t u;
    if (!ReadUnsigned(text, UINT32_MAX, &u)) return false;
    *value = u != 0;
    return true;
}

// Reads a probability at position v: one number, or a numerator and a
// denominator. Returns the number of arguments used.
uint32_t ReadProbability(uint32_t v, uint32_t* variable) {
    // The switch itself sits at v - 1 and names the error; a negative or unreadable first value is
    // refused.
    const char* sw = aTotalParms[v - 1];
    double p, q;
    if (!ReadFloat(aTotalParms[v], &p) || p < 0.0) HelpBadParm(sw);
    // If the next argument reads as a float, it is taken as the denominator: "70 100" gives 0.7
    // and uses two arguments. A following switch such as "-runs" is not a float, so a single value
    // then uses one.
    if (v + 1 < iNumTotalParms && ReadFloat(aTotalParms[v + 1], &q)) {
        if (q == 0.0) {
            ReportPrint(pRepErr, "\n\nERROR: BAD PROBABILITY: Divide by zero (2nd parameter can't be 0)\n\n");
            HelpBadParm(sw);
        }
        p = p / q;
        if (p < 0.0) HelpBadParm(sw);
        if (p > 1.0) {
            ReportPrint(pRepErr, "\n\nERROR: BAD PROBABILITY: Probability above 1 (numerator > denominator)\n\n");
            HelpBadParm(sw);
        }
        *variable = FloatToProb(p);
        return 2;
    }
    // A single value above 1 is refused, with a note on the two accepted forms.
    if (p > 1.0) {
        ReportPrint(pRepErr,
                    "\nWARNING: UBCSAT parameter behaviour has changed for probabilities:\n   enter a value between "
                    "0..1 or a numerator and denominator (eg: 70 100)\n\n");
        ReportPrint(pRepErr, "ERROR: BAD PROBABILITY: (probability can't be above 1)\n\n");
        HelpBadParm(sw);
    }
    *variable = FloatToProb(p);
    return 1;
}

// The report switch at position i: report name, optional file name, then
// the report's parameters until a switch. Returns the position after it.
uint32_t ReadReport(uint32_t i) {
    // The report name must follow the switch and match one sID in aReports; the report is then
    // marked requested.
    if (i + 1 >= iNumTotalParms) HelpBadParm(aTotalParms[i]);
    typeREPORT* rep = nullptr;
    for (uint32_t j = 0; j < iNumReports; j++) {
        if (strcmp(aReports[j].sID, aTotalParms[i + 1]) == 0) {
            rep = &aReports[j];
            break;
        }
    }
    if (rep == nullptr) HelpBadParm(aTotalParms[i]);
    aParmValid[i + 1] = true;
    rep->bRequested = true;
    uint32_t k = i + 2;
    // The next argument is taken as the output file only if it does not start with '-'. Parameters
    // follow in the report's order until its count is reached, the list ends or an argument starts
    // with '-', so a negative number ends them too. Parameters not given keep their values.
    if (k < iNumTotalParms && aTotalParms[k][0] != '-') {
        SetString(&rep->sOutputFile, aTotalParms[k]);
        aParmValid[k++] = true;
    }
    for (uint32_t p = 0; p < rep->iNumParms && k < iNumTotalParms && aTotalParms[k][0] != '-'; p++, k++) {
        const char* text = aTotalParms[k];
        void* slot = rep->aParameters[p];
        bool ok = true;
        switch (rep->aParmTypes[p]) {
            case ParmUInt:
                // A ParmUInt parameter may be a multiple ending in n; otherwise it must be a plain
                // unsigned number, and "max" is not accepted.
                if (IsDynamicText(text)) {
                    ok = ReadIntegerValue(ParmUInt, slot, text);
                } else {
                    uint64_t u;
                    ok = ReadUnsigned(text, UINT32_MAX, &u);
                    if (ok) *static_cast<uint32_t*>(slot) = uint32_t(u);
                }
                break;
            case ParmBool:
                ok = ReadFlagValue(text, static_cast<bool*>(slot));
                break;
            case ParmString:
                // A string parameter replaces the pointer in aParameters[p] itself rather than
                // writing through it.
                SetString(reinterpret_cast<char**>(&rep->aParameters[p]), text);
                break;
            case ParmFloat:
                ok = ReadFloatValue(static_cast<double*>(slot), text);
                break;
            default:
                ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: bad report parameter\n");
        }
        if (!ok) HelpBadParm(text);
        aParmValid[k] = true;
    }
    // Returns the first position not consumed; ParseParameters has already marked the report
    // switch itself as valid.
    return k;
}

}  // namespace

namespace {

// Appends a record of the given kind writing to the target; the target is a
// reference, so no record is without one. The caller stores the default.
template <class T>
typeALGPARM& AddParmCommon(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                           const char* triggers, PARMTYPE kind, T& target) {
    // A full group ends the program before any record is written.
    if (group->iNumParms == MAXALGPARMS) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXALGPARMS [%u]\n", MAXALGPARMS);
    }
    typeALGPARM& p = group->aParms[group->iNumParms++];
    p.eType = kind;
    SetString(&p.sSwitch, switches);
    SetString(&p.sName, label);
    SetString(&p.sDescription, description);
    SetString(&p.sTriggers, triggers);
    // The record keeps the variable's address. ParseParameters and SetDefaultParms write through
    // it according to eType, so the target's type must match kind.
    p.pParmValue = &target;
    p.bSpecified = false;
    // The 64-bit default is zeroed first; each caller then stores its own default member over it.
    p.defDefault.iUBigInt = 0;
    return p;
}

}  // namespace

void AddParmUInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, uint32_t& variable, uint32_t defaultvalue) {
    AddParmCommon(group, switches, label, description, triggers, ParmUInt, variable).defDefault.iUInt = defaultvalue;
}

void AddParmSInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, int32_t& variable, int32_t defaultvalue) {
    AddParmCommon(group, switches, label, description, triggers, ParmSInt, variable).defDefault.iSInt = defaultvalue;
}

void AddParmUBigInt(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                    const char* triggers, uint64_t& variable, uint64_t defaultvalue) {
    AddParmCommon(group, switches, label, description, triggers, ParmUBigInt, variable).defDefault.iUBigInt =
        defaultvalue;
}

void AddParmFloat(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                  const char* triggers, double& variable, double defaultvalue) {
    AddParmCommon(group, switches, label, description, triggers, ParmFloat, variable).defDefault.fFloat = defaultvalue;
}

void AddParmBool(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                 const char* triggers, bool& variable, bool defaultvalue) {
    AddParmCommon(group, switches, label, description, triggers, ParmBool, variable).defDefault.bBool = defaultvalue;
}

void AddParmString(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                   const char* triggers, char*& variable, const char* defaultvalue) {
    typeALGPARM& p = AddParmCommon(group, switches, label, description, triggers, ParmString, variable);
    SetString(&p.defDefault.sString, defaultvalue);
}

void AddParmProbability(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                        const char* triggers, uint32_t& variable, double defaultvalue) {
    // The default is converted to the fixed-point probability form at registration.
    AddParmCommon(group, switches, label, description, triggers, ParmProbability, variable).defDefault.iProb =
        FloatToProb(defaultvalue);
}

void AddParmReport(ALGPARAMETERS* group, const char* switches, const char* label, const char* description,
                   const char* triggers) {
    // The switch names a report and its settings, read into the report table.
    AddParmCommon(group, switches, label, description, triggers, ParmReport, aReports);
}

// True only when word is a whole item of list, bounded by the list's ends, ',' or '|'. In
// "-inst,-i", the word "-i" first matches inside "-inst", where 'n' follows, so that match is
// passed over; it then matches the second item, which counts.
bool MatchParameter(const char* list, const char* word) {
    size_t len = strlen(word);
    if (len == 0) return false;
    for (const char* at = strstr(list, word); at != nullptr; at = strstr(at + 1, word)) {
        char after = at[len];
        bool endok = after == 0 || after == ',' || after == '|';
        bool startok = at == list || at[-1] == ',' || at[-1] == '|';
        if (endok && startok) return true;
    }
    return false;
}

// The arguments are in the other order here: the record's whole switch string must be an item of
// text, so text "-runs|-cutoff" finds the record "-runs".
typeALGPARM* FindParm(ALGPARAMETERS* group, const char* text) {
    for (uint32_t j = 0; j < group->iNumParms; j++) {
        if (MatchParameter(text, group->aParms[j].sSwitch)) return &group->aParms[j];
    }
    return nullptr;
}

// Writes each record's default through its pointer. Probabilities use the 32-bit member, both
// 64-bit kinds use the unsigned one, and report records are left alone.
void SetDefaultParms(ALGPARAMETERS* group) {
    for (uint32_t j = 0; j < group->iNumParms; j++) {
        typeALGPARM& p = group->aParms[j];
        switch (p.eType) {
            case ParmUInt:
            case ParmProbability:
                *static_cast<uint32_t*>(p.pParmValue) = p.defDefault.iUInt;
                break;
            case ParmSInt:
                *static_cast<int32_t*>(p.pParmValue) = p.defDefault.iSInt;
                break;
            case ParmUBigInt:
            case ParmSBigInt:
                *static_cast<uint64_t*>(p.pParmValue) = p.defDefault.iUBigInt;
                break;
            case ParmFloat:
                *static_cast<double*>(p.pParmValue) = p.defDefault.fFloat;
                break;
            case ParmBool:
                *static_cast<bool*>(p.pParmValue) = p.defDefault.bBool;
                break;
            case ParmString:
                SetString(static_cast<char**>(p.pParmValue), p.defDefault.sString);
                break;
            case ParmReport:
                break;
        }
    }
}

namespace {

// Stops the program once the list holds MAXTOTALPARMS arguments.
void AddTotalParm(char* text) {
    aTotalParms[iNumTotalParms++] = text;
    if (iNumTotalParms == MAXTOTALPARMS) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXTOTALPARMS [%u]\n",
                  MAXTOTALPARMS);
    }
}

// Splits the lines of one parameter file into arguments at single blanks.
void ReadParameterFile(const char* name) {
    FILE* file;
    SetupFile(&file, "r", name, stdin, false);
    while (ReadTextLine(sParmLine, file)) {
        // Empty lines and lines starting with # are skipped.
        if (sParmLine[0] == '\n' || sParmLine[0] == 0 || sParmLine[0] == '#') continue;
        char* arg = sParmLine;
        for (;;) {
            // Each blank ends one argument, so two blanks in a row give an empty piece, which is
            // dropped; tabs do not split. Only the last piece has its newline and carriage return
            // cut off.
            char* blank = strchr(arg, ' ');
            if (blank != nullptr) {
                *blank = 0;
            } else {
                arg[strcspn(arg, "\n")] = 0;
                arg[strcspn(arg, "\r")] = 0;
            }
            if (*arg != 0) {
                char* copy;
                // Copied because sParmLine is overwritten by the next line.
                SetString(&copy, arg);
                AddTotalParm(copy);
            }
            if (blank == nullptr) break;
            arg = blank + 1;
        }
    }
    CloseSingleFile(file);
}

}  // namespace

void CheckParamterFile(int argc, char* argv[]) {
    uint32_t numfiles = 0;
    // Counts -param or -fp switches that have a following argument; argv[0] is checked too.
    for (int k = 0; k + 1 < argc; k++) {
        if (MatchParameter("-param,-fp", argv[k])) numfiles++;
    }
    if (numfiles == 0) {
        // Without parameter files, the list is argv + 1 itself, with no copy; argc 0 gives an
        // empty list.
        aTotalParms = argv + 1;
        iNumTotalParms = argc > 0 ? uint32_t(argc - 1) : 0;
        if (iNumTotalParms >= MAXTOTALPARMS) {
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXTOTALPARMS [%u]\n",
                      MAXTOTALPARMS);
        }
    } else {
        // With parameter files, their arguments come first, in the order the switches appear, and
        // all command-line arguments follow. A switch given in both places therefore ends with the
        // command-line value. The -fp switches and file names stay in the list and are consumed by
        // parmIO as string values.
        aTotalParms = static_cast<char**>(AllocateRAM(ArraySize(MAXTOTALPARMS, sizeof(char*)), HeapGeneral));
        iNumTotalParms = 0;
        for (int k = 0; k + 1 < argc; k++) {
            if (MatchParameter("-param,-fp", argv[k])) ReadParameterFile(argv[k + 1]);
        }
        for (int k = 1; k < argc; k++) AddTotalParm(argv[k]);
    }
    // Every argument starts unconsumed; each group's parse marks what it reads.
    for (uint32_t j = 0; j < MAXTOTALPARMS; j++) aParmValid[j] = false;
}

void ParseParameters(ALGPARAMETERS* group) {
    // Defaults are written first, so values read below replace them, and a repeated switch keeps
    // its last value.
    SetDefaultParms(group);
    uint32_t i = 0;
    while (i < iNumTotalParms) {
        typeALGPARM* p = nullptr;
        for (uint32_t j = 0; j < group->iNumParms; j++) {
            if (MatchParameter(group->aParms[j].sSwitch, aTotalParms[i])) {
                p = &group->aParms[j];
                break;
            }
        }
        // Arguments that match no switch of this group are left for the other groups;
        // CheckInvalidParamters reports any still unmarked after all groups.
        if (p == nullptr) {
            i++;
            continue;
        }
        aParmValid[i] = true;
        const char* sw = aTotalParms[i];
        uint32_t v = i + 1;
        bool hasvalue = v < iNumTotalParms;
        uint32_t next = v + 1;
        switch (p->eType) {
            case ParmUInt:
            case ParmSInt:
            case ParmUBigInt:
            case ParmSBigInt:
                if (!hasvalue || !ReadIntegerValue(p->eType, p->pParmValue, aTotalParms[v])) HelpBadParm(sw);
                aParmValid[v] = true;
                break;
            case ParmBool:
                *static_cast<bool*>(p->pParmValue) = true;
                if (hasvalue && ReadFlagValue(aTotalParms[v], static_cast<bool*>(p->pParmValue))) {
                    aParmValid[v] = true;
                } else {
                    next = v;
                }
                break;
            case ParmString:
                if (!hasvalue) HelpBadParm(sw);
                SetString(static_cast<char**>(p->pParmValue), aTotalParms[v]);
                aParmValid[v] = true;
                break;
            case ParmProbability: {
                if (!hasvalue) HelpBadParm(sw);
                // One or two arguments are consumed, as ReadProbability reports.
                uint32_t used = ReadProbability(v, static_cast<uint32_t*>(p->pParmValue));
                for (uint32_t k = 0; k < used; k++) aParmValid[v + k] = true;
                next = v + used;
                break;
            }
            case ParmFloat:
                if (!hasvalue || !ReadFloatValue(static_cast<double*>(p->pParmValue), aTotalParms[v])) {
                    HelpBadParm(sw);
                }
                aParmValid[v] = true;
                break;
            case ParmReport:
                next = ReadReport(i);
                break;
            default:
                HelpBadParm(sw);
        }
        p->bSpecified = true;
        // The triggers are activated once for each occurrence of the switch.
        ActivateTriggers(p->sTriggers);
        i = next;
    }
}

void ParseAllParameters(int argc, char* argv[]) {
    // With no arguments at all, general help is requested and shown through CheckPrintHelp.
    if (argc == 1) {
        bShowHelp = true;
        CheckPrintHelp();
    }
    CheckParamterFile(argc, argv);
    ParseParameters(&parmHelp);
    ParseParameters(&parmAlg);
    // Help and algorithm switches are parsed first because FindAlgorithm needs sAlgName, sVarName
    // and bWeighted. The algorithm's default reports are set before -r is read with parmIO, and
    // the algorithm's own group is parsed last, once pActiveAlgorithm is set.
    pActiveAlgorithm = FindAlgorithm(sAlgName, sVarName, bWeighted);
    CheckPrintHelp();
    SetAlgorithmDefaultReports();
    ParseParameters(&parmUBCSAT);
    ParseParameters(&parmIO);
    ParseParameters(&pActiveAlgorithm->parmList);
    CheckInvalidParamters();
}

void CheckInvalidParamters() {
    for (uint32_t j = 0; j < iNumTotalParms; j++) {
        // Any argument no group consumed, such as a misspelled switch or an extra value, goes to
        // HelpBadParm.
        if (!aParmValid[j]) HelpBadParm(aTotalParms[j]);
    }
}

void AddDynamicParm(void* target, CDATATYPE type, uint32_t* base, double factor) {
    // The DynamicParms trigger is activated with the first entry only. pBase is kept as a pointer,
    // so the base is read when ActivateDynamicParms runs, not now.
    if (iNumDynamicParms == 0) ActivateTriggers("DynamicParms");
    typeDYNAMICPARM& d = aDynamicParms[iNumDynamicParms++];
    d.pTarget = target;
    d.eDataType = type;
    d.pBase = base;
    d.fFactor = factor;
    // The program stops when the table becomes full, right after that entry is stored.
    if (iNumDynamicParms == MAXDYNAMICPARMS) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXDYNAMICPARMS [%u] \n",
                  MAXDYNAMICPARMS);
    }
}

void ActivateDynamicParms() {
    for (uint32_t j = 0; j < iNumDynamicParms; j++) {
        typeDYNAMICPARM& d = aDynamicParms[j];
        // The factor times the base's present value: factor 2.5 with 400 variables gives 1000.
        // Integer targets are saturated by ClampToType, and each target is set only while it still
        // holds 0.
        double value = double(*d.pBase) * d.fFactor;
        switch (d.eDataType) {
            case CDataUInt:
                SetIfZero<uint32_t>(d.pTarget, value);
                break;
            case CDataSInt:
                SetIfZero<int32_t>(d.pTarget, value);
                break;
            case CDataUBigInt:
                SetIfZero<uint64_t>(d.pTarget, value);
                break;
            case CDataSBigInt:
                SetIfZero<int64_t>(d.pTarget, value);
                break;
            case CDataFloat:
                if (*static_cast<double*>(d.pTarget) == 0.0) *static_cast<double*>(d.pTarget) = value;
                break;
            case CDataString:
                ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: String Dynamic Parameter\n");
        }
    }
}

// Returns the engine's globals to their start state: counts and lists are emptied, flags cleared
// and the Mersenne Twister generator restored. The help and error reports are created fresh, made
// active and bound to stdout and stderr.
void SetupUBCSAT() {
    // Blocks still held from an earlier set-up are released, not dropped.
    FreeRAM();
    // A random-data file of an earlier execution read from the freed heap.
    CloseFileRandom();
    fxnRandUInt32 = mersenne::genrand_int32;
    fxnRandOrig = nullptr;
    bClausePenaltyCreated = false;
    bHelpHeaderShown = false;
    bKnownSolutions = false;
    bMobilityColNActive = false;
    bMobilityColXActive = false;
    bSortedByStepsValid = false;
    bWeighted = false;
    fDummy = 0.0;
    iLastUnique = 0;
    iVarFlipHistoryLen = 0;
    iNumActiveCalcColumns = 0;
    iNumAlg = 0;
    iNumDynamicParms = 0;
    iNumOutputColumns = 0;
    iNumReports = 0;
    iNumRTDColumns = 0;
    iNumStatsActive = 0;
    iNumUniqueSolutions = 0;
    iNumVars = 0;
    iNumClauses = 0;
    iNumLits = 0;
    iVARSTATELen = 0;
    listColumns.iNumItems = 0;
    listStats.iNumItems = 0;
    listTriggers.iNumItems = 0;
    pActiveAlgorithm = nullptr;
    // The four groups are emptied, so their switches have to be registered again before parsing.
    parmAlg.iNumParms = 0;
    parmHelp.iNumParms = 0;
    parmIO.iNumParms = 0;
    parmUBCSAT.iNumParms = 0;
    vslKnownSoln = typeVARSTATELIST{nullptr, nullptr};
    vslUnique = typeVARSTATELIST{nullptr, nullptr};
    pVersion = sVersion;
    SetString(&sCommentString, "#");
    SetString(&sColSepString, " ");
    pRepHelp =
        CreateReport("help", "Help Report", " All help messages that are displayed (Defaults to stdout)", "stdout", "");
    pRepHelp->bActive = true;
    pRepHelp->fileOutput = stdout;
    pRepErr = CreateReport("err", "Error Report", "All errors that are encountered (Defaults to stderr)", "stderr", "");
    pRepErr->bActive = true;
    pRepErr->fileOutput = stderr;
    ClearActiveProcedures();
}

// Writes one comment line per record of the group, the switch followed by its current value;
// nothing is written with -rclean.
void PrintAlgParmSettings(typeREPORT* report, ALGPARAMETERS* group) {
    if (bReportClean) return;
    for (uint32_t j = 0; j < group->iNumParms; j++) {
        typeALGPARM& p = group->aParms[j];
        ReportPrint(report, "%s ", sCommentString);
        ReportPrint(report, " %s ", p.sSwitch);
        switch (p.eType) {
            case ParmUInt:
                ReportPrint(report, "%u ", *static_cast<uint32_t*>(p.pParmValue));
                break;
            case ParmSInt:
                ReportPrint(report, "%d ", *static_cast<int32_t*>(p.pParmValue));
                break;
            case ParmUBigInt:
                ReportPrint(report, "%lu ", (unsigned long)*static_cast<uint64_t*>(p.pParmValue));
                break;
            case ParmSBigInt:
                ReportPrint(report, "%ld ", (long)*static_cast<int64_t*>(p.pParmValue));
                break;
            case ParmBool:
                // Flags print as 0 or 1 without a trailing blank.
                ReportPrint(report, "%u", unsigned(*static_cast<bool*>(p.pParmValue)));
                break;
            case ParmString: {
                const char* s = *static_cast<char**>(p.pParmValue);
                // Null and empty strings both print as [null].
                if (s != nullptr && *s != 0) {
                    ReportPrint(report, "%s ", s);
                } else {
                    ReportPrint(report, "[null] ");
                }
                break;
            }
            case ParmProbability:
                // Probabilities are converted back to 0..1 and printed to 4 significant digits.
                ReportPrint(report, "%.4g ", ProbToFloat(*static_cast<uint32_t*>(p.pParmValue)));
                break;
            case ParmFloat:
                ReportPrint(report, "%.6g ", *static_cast<double*>(p.pParmValue));
                break;
            case ParmReport:
                break;
        }
        ReportPrint(report, "\n");
    }
}

}  // namespace ubcsat

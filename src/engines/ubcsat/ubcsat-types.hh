// Basic types, records and fixed capacities of the UBCSAT engine.
#pragma once

#include <cstdint>
#include <cstdio>

namespace ubcsat {

// Capacities of the fixed registries and buffers.
constexpr uint32_t MAXHEAPS = 1024;
constexpr uint32_t MAXITEMLIST = 512;
constexpr uint32_t MAXALGPARMS = 128;
constexpr uint32_t MAXNUMALG = 128;
constexpr uint32_t MAXREPORTS = 64;
constexpr uint32_t MAXREPORTPARMS = 8;
constexpr uint32_t MAXDYNAMICPARMS = 16;
constexpr uint32_t MAXFXNLIST = 32;
constexpr uint32_t MAXTOTALPARMS = 128;
constexpr uint32_t MAXITEMLISTSTRINGLENGTH = 1024;
constexpr uint32_t MAXPARMLINELEN = 16384;
constexpr uint32_t NUMEVENTPOINTS = 25;

// Smallest block the heap requests from the system allocator.
constexpr uint64_t HEAPBLOCKSIZE = 4194304;
// Size of the random-data buffer.
constexpr uint32_t RANDOMBUFFERSIZE = 1048576;

// A procedure of an event point: no argument, no result.
typedef void (*FXNPTR)();

enum HEAPTYPE : uint32_t {
    HeapGeneral = 0,
    HeapString = 1,
    HeapSearchData = 2,
    HeapReportData = 3,
};

struct typeHEAP {
    char* pBase;          // address returned by the system allocator
    char* pNextFree;      // next free byte
    uint64_t iBytesFree;  // bytes still free
    HEAPTYPE eHeapType;   // kind of data kept in the block
};

enum EVENTPOINT : uint32_t {
    StageSetup = 0,
    StageReadInstance,
    StageInstanceReady,
    StageCreateData,
    StageCreateStateInfo,
    StageBeforeRuns,
    StageRunStart,
    StageRestartCheck,
    StagePreInit,
    StageInitVars,
    StageInitStateInfo,
    StagePostInit,
    StageStepStart,
    StagePickCandidate,
    StagePreFlip,
    StageFlip,
    StageUpdateStateInfo,
    StagePostFlip,
    StagePostStep,
    StageStepCalculation,
    StageTerminationCheck,
    StageRunCalculation,
    StagePostRun,
    StageFinalCalculation,
    StageFinalReports,
};

struct typeITEM {
    char* sID;
    bool bContainer;
    char* sContainerList;  // member list of a container
};

struct typeITEMLIST {
    uint32_t iNumItems;
    typeITEM aItems[MAXITEMLIST];
};

struct typeTRIGGER {
    EVENTPOINT eEventPoint;
    FXNPTR pProcedure;
    bool bActive;
    bool bDisabled;
    char* sDependencyList;
    char* sDeactivateList;
};

enum PARMTYPE : uint32_t {
    ParmUInt = 0,
    ParmSInt = 1,
    ParmUBigInt = 2,
    ParmSBigInt = 3,
    ParmBool = 4,
    ParmString = 5,
    ParmProbability = 6,
    ParmFloat = 7,
    ParmReport = 8,
};

// The default of a parameter, read by its kind.
union typeDEFAULT {
    uint32_t iUInt;
    int32_t iSInt;
    uint64_t iUBigInt;
    int64_t iSBigInt;
    double fFloat;
    bool bBool;
    char* sString;
    uint32_t iProb;
};

struct typeALGPARM {
    PARMTYPE eType;
    char* sSwitch;       // accepted spellings, separated by ","
    char* sName;         // label
    char* sDescription;  // "~" breaks lines in the help output
    void* pParmValue;    // the variable written (the report table for reports)
    bool bSpecified;
    char* sTriggers;
    typeDEFAULT defDefault;
};

struct ALGPARAMETERS {
    uint32_t iNumParms;
    typeALGPARM aParms[MAXALGPARMS];
};

struct typeALGORITHM {
    char* sName;
    char* sVariant;
    bool bWeighted;
    char* sDescription;
    char* sAuthors;
    char* sHeuristicTriggers;
    char* sDataTriggers;
    char* sDefaultOutput;
    char* sDefaultStats;
    ALGPARAMETERS parmList;
};

enum CDATATYPE : uint32_t {
    CDataUInt = 0,
    CDataSInt = 1,
    CDataUBigInt = 2,
    CDataSBigInt = 3,
    CDataFloat = 4,
    CDataString = 5,
};

enum COLTYPE : uint32_t {
    ColFinal = 0,
    ColMean = 1,
    ColStddev = 2,
    ColCV = 3,
    ColMin = 4,
    ColMax = 5,
    ColPerStep = 6,
    ColPercent = 7,
};

struct typeDYNAMICPARM {
    void* pTarget;
    CDATATYPE eDataType;
    uint32_t* pBase;
    double fFactor;
};

struct typeREPORT {
    FILE* fileOutput;
    char* sID;
    char* sDescription;
    char* sVerboseDescription;  // "~" breaks lines in the help output
    bool bActive;
    bool bRequested;
    bool bDefault;  // active unless -q is given
    char* sOutputFile;
    char* sTriggers;
    uint32_t iNumParms;
    char* aParmName[MAXREPORTPARMS];
    PARMTYPE aParmTypes[MAXREPORTPARMS];
    void* aParameters[MAXREPORTPARMS];  // the variable, or the string itself
};

// A packed assignment: one bit per variable, the first variable in the most
// significant bit of the first byte.
typedef uint8_t* VARSTATE;

struct typeVARSTATELIST {
    VARSTATE vsCurrent;
    typeVARSTATELIST* pNext;
};

}  // namespace ubcsat

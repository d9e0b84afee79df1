// The algorithm registry: creating and finding algorithms, sharing another
// registration's parameters and data triggers, and the algorithm table.
#include "engines/ubcsat/ubcsat-algorithms.hh"

#include <cstring>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-novelty.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"
#include "engines/ubcsat/ubcsat-gsat.hh"
#include "engines/ubcsat/ubcsat-g2wsat.hh"
#include "engines/ubcsat/ubcsat-walks.hh"
// Clause-weighting, variable-weighting and tabu-search families.
#include "engines/ubcsat/ubcsat-paws.hh"
#include "engines/ubcsat/ubcsat-rots.hh"
#include "engines/ubcsat/ubcsat-saps.hh"
#include "engines/ubcsat/ubcsat-vw.hh"

namespace ubcsat {

// Fixed-size table filled in registration order; iNumAlg counts the slots in use and bounds every
// lookup.
typeALGORITHM aAlgorithms[MAXNUMALG];
uint32_t iNumAlg;
typeALGORITHM* pActiveAlgorithm;

namespace {

// The other registration that CopyParameters and InheritDataTriggers read.
typeALGORITHM* FindOtherAlgorithm(const char* name, const char* variant, bool weighted) {
    typeALGORITHM* other = FindAlgorithm(name, variant, weighted);
    if (other == nullptr) ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: Can't find algorithm %s\n", name);
    return other;
}

}  // namespace

// Takes the next free slot and increments the count before checking it, so the registration that
// fills slot MAXNUMALG-1 already triggers the ErrorExit; at most MAXNUMALG-1 registrations pass
// without it.
typeALGORITHM* CreateAlgorithm(const char* name, const char* variant, bool weighted, const char* description,
                               const char* authors, const char* heuristictriggers, const char* datatriggers,
                               const char* defaultoutput, const char* defaultstats) {
    typeALGORITHM* alg = &aAlgorithms[iNumAlg];
    SetString(&alg->sName, name);
    SetString(&alg->sVariant, variant);
    alg->bWeighted = weighted;
    SetString(&alg->sDescription, description);
    SetString(&alg->sAuthors, authors);
    SetString(&alg->sHeuristicTriggers, heuristictriggers);
    SetString(&alg->sDataTriggers, datatriggers);
    SetString(&alg->sDefaultOutput, defaultoutput);
    SetString(&alg->sDefaultStats, defaultstats);
    // A fresh slot starts with no parameters, so CopyParameters appends to an empty list when it
    // is the first to run on this slot.
    alg->parmList.iNumParms = 0;
    iNumAlg++;
    if (iNumAlg == MAXNUMALG) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXNUMALG [%u]\n", MAXNUMALG);
    }
    return alg;
}

typeALGORITHM* FindAlgorithm(const char* name, const char* variant, bool weighted) {
    if (name == nullptr || *name == 0) return nullptr;
    // A null variant is searched as the empty string; the first matching slot wins, so a later
    // duplicate with the same name, variant and weighting is never found.
    if (variant == nullptr) variant = "";
    for (uint32_t j = 0; j < iNumAlg; j++) {
        typeALGORITHM* alg = &aAlgorithms[j];
        if (strcmp(alg->sName, name) == 0 && strcmp(alg->sVariant, variant) == 0 && alg->bWeighted == weighted) {
            return alg;
        }
    }
    return nullptr;
}

// Looks up the registration chosen by the globals sAlgName, sVarName and bWeighted, giving null
// when none matches.
typeALGORITHM* GetAlgorithm() { return FindAlgorithm(sAlgName, sVarName, bWeighted); }

void CopyParameters(typeALGORITHM* algorithm, const char* name, const char* variant, bool weighted) {
    typeALGORITHM* other = FindOtherAlgorithm(name, variant, weighted);
    ALGPARAMETERS& to = algorithm->parmList;
    // Each entry is assigned into the next free slot after any parameters already present, and the
    // capacity check runs before each assignment, so a list that would overflow reaches ErrorExit
    // instead of writing past MAXALGPARMS.
    for (uint32_t j = 0; j < other->parmList.iNumParms; j++) {
        if (to.iNumParms == MAXALGPARMS) {
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXALGPARMS [%u]\n",
                      MAXALGPARMS);
        }
        to.aParms[to.iNumParms++] = other->parmList.aParms[j];
    }
}

void InheritDataTriggers(typeALGORITHM* algorithm, const char* name, const char* variant, bool weighted) {
    typeALGORITHM* other = FindOtherAlgorithm(name, variant, weighted);
    size_t own = strlen(algorithm->sDataTriggers), theirs = strlen(other->sDataTriggers);
    // The joined list needs own + 1 (the comma) + theirs bytes plus a terminator, hence >=; for
    // example own "A" and theirs "B,C" need 6 bytes and give "A,B,C". An empty own list yields a
    // leading comma.
    if (own + 1 + theirs >= MAXITEMLISTSTRINGLENGTH) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXITEMLISTSTRINGLENGTH [%u] \n",
                  MAXITEMLISTSTRINGLENGTH);
    }
    memcpy(sMasterString, algorithm->sDataTriggers, own);
    sMasterString[own] = ',';
    // Copying theirs+1 bytes brings the terminator along; the result is handed to SetString while
    // the shared scratch buffer sMasterString still holds it.
    memcpy(sMasterString + own + 1, other->sDataTriggers, theirs + 1);
    SetString(&algorithm->sDataTriggers, sMasterString);
}

// The weighted registrations in their fixed order.
void AddWeighted() {
    AddAdaptNoveltyPlusWeighted();
    AddG2WSatWeighted();
    AddGSatWeighted();
    AddIRoTSWeighted();
    AddNoveltyWeighted();
    AddRandomWeighted();
    AddRGSatWeighted();
    AddRoTSWeighted();
    AddSAMDWeighted();
    AddSAPSWeighted();
    AddWalkSatWeighted();
}

// The order of the registrations is the order of the help listings.
void AddAlgorithms() {
    AddGSat();
    AddGWSat();
    AddGSatTabu();
    AddHSat();
    AddHWSat();
    AddJack();
    AddWalkSat();
    AddWalkSatTabu();
    AddNovelty();
    AddNoveltyPlus();
    AddNoveltyPlusPlus();
    AddNoveltyPlusP();
    AddAdaptNoveltyPlus();
    AddRNovelty();
    AddRNoveltyPlus();
    AddSAPS();
    AddPAWS();
    AddDDFW();
    AddG2WSat();
    AddVW();
    AddRoTS();
    AddIRoTS();
    AddSAMD();
    AddRandom();
    AddDerandomized();
    AddRGSat();
    AddWeighted();
}

// Registrations made only by the engine's own command-line entry.
void AddLocal() {
    AddWalkSatTabuNoNull();
    AddAgeStat();
}

}  // namespace ubcsat

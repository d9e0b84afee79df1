// The algorithm registry: creating and finding algorithms, sharing another
// registration's parameters and data triggers, and the algorithm table.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern typeALGORITHM aAlgorithms[MAXNUMALG];
extern uint32_t iNumAlg;
extern typeALGORITHM* pActiveAlgorithm;

typeALGORITHM* CreateAlgorithm(const char* name, const char* variant, bool weighted, const char* description,
                               const char* authors, const char* heuristictriggers, const char* datatriggers,
                               const char* defaultoutput, const char* defaultstats);
typeALGORITHM* FindAlgorithm(const char* name, const char* variant, bool weighted);
typeALGORITHM* GetAlgorithm();
void CopyParameters(typeALGORITHM* algorithm, const char* name, const char* variant, bool weighted);
void InheritDataTriggers(typeALGORITHM* algorithm, const char* name, const char* variant, bool weighted);

// Registrations of the algorithm families, and those made only by the
// engine's own command-line entry.
void AddAlgorithms();
void AddLocal();
void AddGSat();
void AddGWSat();
void AddGSatTabu();
void AddHSat();
void AddHWSat();
void AddJack();
void AddSAPS();
void AddPAWS();
void AddDDFW();
void AddG2WSat();
void AddVW();
void AddRoTS();
void AddIRoTS();
void AddSAMD();
void AddRandom();
void AddDerandomized();
void AddRGSat();
void AddWeighted();

}  // namespace ubcsat

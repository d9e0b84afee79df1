// The GSAT family: picks that look at the score of every variable (plain,
// with random walk, tabu, age tie-break, restarting) and the SAMD last-change
// update, counted and weighted, with their registrations.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

void PickGSatSimple();
void PickGSatWithBSL();
void PickGSatW();
void PickGWSat();
void PickGWSatW();
void PickGSatTabu();
void PickGSatTabuW();
void PickHSat();
void PickHSatW();
void PickHWSat();
void PickHWSatW();
void PickRGSat();
void PickRGSatW();
void SAMDUpdateVarLastChange();
void SAMDUpdateVarLastChangeW();

// The step from which on a flip makes a variable tabu under iTabuTenure.
uint64_t GSatTabuThreshold();

// The weighted registrations of the family in the weighted table's places:
// "gsat-tabu" to "hwsat", then "rgsat", then "samd".
void AddGSatWeighted();
void AddRGSatWeighted();
void AddSAMDWeighted();

}  // namespace ubcsat

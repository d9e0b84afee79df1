// The triggers: named procedures of an event point with the triggers they
// need and switch off, their activation into the event points' procedure
// lists, and the data-trigger table.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern typeTRIGGER aTriggers[MAXITEMLIST];

void CreateTrigger(const char* name, EVENTPOINT eventpoint, FXNPTR procedure, const char* dependencies,
                   const char* deactivations);
void CreateContainerTrigger(const char* name, const char* members);
void ActivateTriggerID(uint32_t id, const char* text);
void DeActivateTriggerID(uint32_t id, const char* text);
void ActivateTriggers(const char* text);
void DeActivateTriggers(const char* text);
void ActivateAlgorithmTriggers();

// Registration of the search-state triggers.
void AddDataTriggers();

}  // namespace ubcsat

// The named item lists (triggers, columns, statistics): adding plain and
// container items, finding an item by name and walking a comma list.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern typeITEMLIST listTriggers;
extern typeITEMLIST listColumns;
extern typeITEMLIST listStats;
extern char sMasterString[MAXITEMLISTSTRINGLENGTH];

typedef void (*CALLBACKPTR)(uint32_t id, const char* text);

void AddItem(typeITEMLIST* list, const char* name);
void AddContainerItem(typeITEMLIST* list, const char* name, const char* members);
uint32_t FindItem(typeITEMLIST* list, const char* name);
void ParseItemList(typeITEMLIST* list, const char* text, CALLBACKPTR callback);

}  // namespace ubcsat

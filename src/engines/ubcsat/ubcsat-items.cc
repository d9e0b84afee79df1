// The named item lists (triggers, columns, statistics): adding plain and
// container items, finding an item by name and walking a comma list.
#include "engines/ubcsat/ubcsat-items.hh"

#include <cstring>

#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"

namespace ubcsat {

typeITEMLIST listTriggers;
typeITEMLIST listColumns;
typeITEMLIST listStats;
char sMasterString[MAXITEMLISTSTRINGLENGTH];

void AddItem(typeITEMLIST* list, const char* name) {
    // The new item takes the next free slot. The error fires when the count reaches MAXITEMLIST,
    // so at most MAXITEMLIST-1 items can be added before the process ends.
    typeITEM& item = list->aItems[list->iNumItems];
    SetString(&item.sID, name);
    item.bContainer = false;
    item.sContainerList = nullptr;
    list->iNumItems++;
    if (list->iNumItems == MAXITEMLIST) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXITEMLIST [%u] \n", MAXITEMLIST);
    }
}

void AddContainerItem(typeITEMLIST* list, const char* name, const char* members) {
    uint32_t id = list->iNumItems;
    AddItem(list, name);
    // The container fields are set after AddItem has cleared them. The member list is a comma list
    // that ParseItemList expands in place of the item's name.
    list->aItems[id].bContainer = true;
    SetString(&list->aItems[id].sContainerList, members);
}

uint32_t FindItem(typeITEMLIST* list, const char* name) {
    // A name with a bracket suffix, like "x[3]", matches the item whose whole id equals the part
    // before '['. A name without '[' must match an id exactly.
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
        // An unclosed '[' is reported and then falls through to the unknown-reference exit.
        ReportPrint(pRepErr, "Error: unbalanced [] in (%s)\n", name);
    }
    ErrorExit(ExitMessageTo::ErrorReport, "Error: reference to (%s) is unknown\n", name);
}

void ParseItemList(typeITEMLIST* list, const char* text, CALLBACKPTR callback) {
    for (;;) {
        // An empty list, or the empty tail after a final comma, ends the walk without a callback.
        if (*text == 0) return;
        const char* comma = strchr(text, ',');
        if (comma == nullptr) {
            uint32_t id = FindItem(list, text);
            // A lone element that names a container is expanded by walking its member list
            // instead. For example, "a,g" with g a container of "b,c" calls back for a, then b,
            // then c.
            if (list->aItems[id].bContainer) {
                text = list->aItems[id].sContainerList;
                continue;
            }
            callback(id, text);
            return;
        }
        // The copy below requires the whole remaining text to fit in sMasterString.
        if (strlen(text) >= MAXITEMLISTSTRINGLENGTH) {
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXITEMLISTSTRINGLENGTH [%u] \n",
                      MAXITEMLISTSTRINGLENGTH);
        }
        // The first element is handled completely before the rest of this
        // list is read again, so every level may reuse the scratch buffer.
        strcpy(sMasterString, text);
        sMasterString[comma - text] = 0;
        ParseItemList(list, sMasterString, callback);
        text = comma + 1;
    }
}

}  // namespace ubcsat

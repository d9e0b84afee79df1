// Packed assignments (see VARSTATE) and lists of them: creation, packing the
// current assignment or a 0/1 text, distances and unique lists.
#include "engines/ubcsat/ubcsat-varstate.hh"

#include <cstring>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"

namespace ubcsat {

namespace {

constexpr std::array<uint32_t, 256> OnesTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t b = 0; b < 256; b++) table[b] = (b & 1) + table[b >> 1];
    return table;
}

// Clears the state and sets the bit of every variable value(v) calls true,
// for v = 1 .. iNumVars while value answers; returns the last v tried.
template <typename F>
uint32_t PackVarState(VARSTATE state, F value) {
    // Clearing first is needed because only 1 bits are ORed in below; the padding bits past
    // iNumVars in the last byte also stay zero, which whole-byte comparison and distance rely on.
    memset(state, 0, iVARSTATELen);
    // The mask runs from bit 7 down to bit 0, so variable v sits in byte (v-1)/8 under mask 128 >>
    // ((v-1)%8); for example v = 10 is byte 1, mask 64.
    uint8_t mask = 128;
    uint8_t* byte = state;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        int bit = value(v);
        // A negative answer stops packing at once and leaves the bits of v and later variables
        // clear; the returned v tells the caller where it stopped.
        if (bit < 0) return v;
        if (bit > 0) *byte |= mask;
        mask >>= 1;
        if (mask == 0) {
            mask = 128;
            byte++;
        }
    }
    // iNumVars + 1 means every variable answered.
    return iNumVars + 1;
}

}  // namespace

const std::array<uint32_t, 256> aNumOnes = OnesTable();

// Gives a zeroed state from the report-data heap; a zero length ends the program with an error
// instead of allocating.
VARSTATE NewVarState() {
    if (iVARSTATELen == 0) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: iVARSTATELen = 0\n");
    }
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
    // Packs the current assignment aVarValue[1 .. iNumVars], setting a bit for each nonzero value.
    PackVarState(state, [](uint32_t v) { return int(aVarValue[v]); });
}

// Character v-1 of the text gives variable v, and characters past iNumVars are ignored. With 3
// variables, "10x" stops at v = 3, which is within the text, so it reports invalid input; "10"
// stops at v = 3 > len, so it reports too short. On false the state holds only the bits packed
// before the stop.
bool SetCurVarStateString(VARSTATE state, const char* text) {
    size_t len = strlen(text);
    uint32_t stop = PackVarState(state, [&](uint32_t v) {
        if (v > len) return -1;
        char ch = text[v - 1];
        return ch == '1' ? 1 : (ch == '0' ? 0 : -1);
    });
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

// Unpacks into values[1 .. iNumVars]; the array needs iNumVars + 1 entries, and values[0] is not
// written.
void SetArrayFromVarState(uint8_t* values, VARSTATE state) {
    for (uint32_t v = 1; v <= iNumVars; v++) {
        uint32_t k = v - 1;
        values[v] = (state[k >> 3] >> (7 - (k & 7))) & 1;
    }
}

// A null state counts as the largest distance, iNumVars. Otherwise it sums the set bits of each
// byte's XOR, which counts only real variables because the padding bits are zero.
uint32_t HammingDistVarState(VARSTATE a, VARSTATE b) {
    if (a == nullptr || b == nullptr) return iNumVars;
    uint32_t dist = 0;
    for (uint32_t j = 0; j < iVARSTATELen; j++) dist += aNumOnes[a[j] ^ b[j]];
    return dist;
}

// A null state never equals anything, not even another null.
bool IsVarStateEqual(VARSTATE a, VARSTATE b) {
    if (a == nullptr || b == nullptr) return false;
    return iVARSTATELen == 0 || memcmp(a, b, iVARSTATELen) == 0;
}

bool IsVarStateInList(typeVARSTATELIST* list, VARSTATE state) {
    for (; list != nullptr; list = list->pNext) {
        if (IsVarStateEqual(list->vsCurrent, state)) return true;
    }
    return false;
}

// Falls back to state itself when no listed state is strictly closer than iNumVars. On equal
// distances the earliest node in the list is kept.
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

// The head node is itself a slot: an empty head takes the copy. Otherwise a new node goes in right
// after the head, so the order is head, newest, …, oldest. Copies are stored, so the caller keeps
// ownership of state.
void AddToVarStateList(typeVARSTATELIST* list, VARSTATE state) {
    if (list == nullptr) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: invalid VARSTATELIST\n");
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

// Returns false and adds nothing when an equal state is already listed.
bool AddUniqueToVarStateList(typeVARSTATELIST* list, VARSTATE state) {
    if (IsVarStateInList(list, state)) return false;
    AddToVarStateList(list, state);
    return true;
}

}  // namespace ubcsat

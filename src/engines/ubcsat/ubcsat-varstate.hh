// Packed assignments (see VARSTATE) and lists of them: creation, packing the
// current assignment or a 0/1 text, distances and unique lists.
#pragma once

#include <array>

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// An absent state or list is a null pointer.
extern const std::array<uint32_t, 256> aNumOnes;  // set bits of each byte value

VARSTATE NewVarState();
VARSTATE NewCopyVarState(VARSTATE state);
void SetCurVarState(VARSTATE state);
bool SetCurVarStateString(VARSTATE state, const char* text);
void SetArrayFromVarState(uint8_t* values, VARSTATE state);
uint32_t HammingDistVarState(VARSTATE a, VARSTATE b);
bool IsVarStateEqual(VARSTATE a, VARSTATE b);
bool IsVarStateInList(typeVARSTATELIST* list, VARSTATE state);
VARSTATE FindClosestVarState(typeVARSTATELIST* list, VARSTATE state);
void AddToVarStateList(typeVARSTATELIST* list, VARSTATE state);
bool AddUniqueToVarStateList(typeVARSTATELIST* list, VARSTATE state);

}  // namespace ubcsat

// The "bdd" pseudo-Boolean encoding through the translator bridge.
#include "encodings/pbbdd.hh"

PbCons* PBBDDs::translator = nullptr;

void PBBDDs::initialize() { translator = new PbCons(); }

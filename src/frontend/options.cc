#include "frontend/options.hh"

// Filled in by the command-line parser.
bool Options::parse(int, char**) { return true; }
std::ostream& Options::print(std::ostream& out, const char*) const { return out; }

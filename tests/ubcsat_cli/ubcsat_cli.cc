// Command-line driver of the UBCSAT engine, for the tests only.
#include "engines/ubcsat/ubcsat.hh"

int main(int argc, char* argv[]) { return ubcsat::ubcsatmain(argc, argv); }

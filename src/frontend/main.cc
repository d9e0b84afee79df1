#include <cstdlib>

int main(int, char**) { return EXIT_SUCCESS; }

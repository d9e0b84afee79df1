#include "engines/glucose/core/build_ns.hh"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace GLUCOSE_NS {

static int memReadStat(int field) {
    char name[256];
    pid_t pid = getpid();
    std::snprintf(name, sizeof name, "/proc/%d/statm", (int)pid);
    FILE* in = std::fopen(name, "rb");
    if (in == nullptr) return 0;
    int value = 0;
    for (; field >= 0; field--)
        if (std::fscanf(in, "%d", &value) != 1) {
            std::printf("ERROR! Failed to parse memory statistics from \"/proc\".\n");
            std::exit(1);
        }
    std::fclose(in);
    return value;
}

static int memReadPeak() {
    char name[256];
    pid_t pid = getpid();
    std::snprintf(name, sizeof name, "/proc/%d/status", (int)pid);
    FILE* in = std::fopen(name, "rb");
    if (in == nullptr) return 0;
    int peak_kb = 0;
    while (!std::feof(in) && std::fscanf(in, "VmPeak: %d kB", &peak_kb) != 1) {
        int c;
        while ((c = std::fgetc(in)) != EOF && c != '\n');
    }
    std::fclose(in);
    return peak_kb;
}

double memUsed() { return (double)memReadStat(0) * (double)getpagesize() / (1024 * 1024); }

double memUsedPeak() {
    double peak = memReadPeak() / 1024;
    return peak == 0 ? memUsed() : peak;
}

}  // namespace GLUCOSE_NS

// File helpers, the process exits with the one error exit, the replaceable
// random source and the random-data file.
#include "engines/ubcsat/ubcsat-io.hh"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engines/ubcsat/mt19937ar.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"

namespace ubcsat {

namespace {

[[noreturn]] void NullFileError() { ErrorExit(ExitMessageTo::Stderr, "Fatal Error: Invalid use of null i/o\n"); }

[[noreturn]] void BadFilenameError(const char* name) {
    ErrorExit(ExitMessageTo::Stdout, "Fatal Error: Invalid filename [%s] specified \n", name);
}

[[noreturn]] void RandomDataError() {
    ErrorExit(ExitMessageTo::ErrorReport, "Error! Unable to read from random data file\n");
}

}  // namespace

// An empty name (tested by its first byte) takes the fallback stream, which may be stdout or
// stderr. fopen is reached only for other names, and a failed open ends the process instead of
// returning, so a caller gets nullptr only for an allowed "null".
void SetupFile(FILE** file, const char* mode, const char* name, FILE* fallback, bool allownull) {
    if (*name == 0) {
        *file = fallback;
        return;
    }
    if (strcmp(name, "null") == 0) {
        if (!allownull) NullFileError();
        *file = nullptr;
        return;
    }
    *file = fopen(name, mode);
    if (*file == nullptr) BadFilenameError(name);
}

void CloseSingleFile(FILE* file) {
    // SetupFile can hand out the standard streams as fallbacks, so they are left open. A null
    // pointer, from an allowed "null", is skipped.
    if (file != nullptr && file != stdout && file != stderr) fclose(file);
}

void CloseReports() {
    for (uint32_t j = 0; j < iNumReports; j++) {
        typeREPORT& r = aReports[j];
        if (r.bActive && r.fileOutput != nullptr && r.fileOutput != stdout && r.fileOutput != stderr) {
            fclose(r.fileOutput);
            // Clearing the pointer lets CloseReports run again on a later exit without closing the
            // same file twice.
            r.fileOutput = nullptr;
        }
    }
}

void AbnormalExit() {
    // Closes the report files before the heap is freed; CleanExit takes the same two steps in the
    // same order.
    CloseReports();
    FreeRAM();
}

void CleanExit() {
    CloseReports();
    FreeRAM();
}

void ErrorExit(ExitMessageTo to, const char* format, ...) {
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        // An ErrorReport message goes through pRepErr with ReportPrintV, so it lands wherever that
        // report writes. The other two choices write straight to a standard stream and bypass the
        // reports.
        if (to == ExitMessageTo::ErrorReport) {
            ReportPrintV(pRepErr, format, args);
        } else {
            vfprintf(to == ExitMessageTo::Stdout ? stdout : stderr, format, args);
        }
        va_end(args);
    }
    AbnormalExit();
    exit(1);
}

void CheckReportsWritten() {
    FILE* failed = nullptr;
    int reason = 0;
    // A write that failed before the flush (more output than the buffer
    // holds) left its reason in errno; the output written since went to the
    // same failed file, so errno still holds it.
    auto check = [&](FILE* file) {
        // Only the first failing stream is recorded. Standard error is skipped, and a null output,
        // from a "null" report file, is ignored.
        if (failed != nullptr || file == nullptr || file == stderr) return;
        // fflush pushes out buffered output so that a write error shows up now. ferror also
        // catches an error flag left by an earlier write.
        if (fflush(file) == 0 && !ferror(file)) return;
        failed = file;
        reason = errno;
    };
    check(stdout);
    for (uint32_t j = 0; j < iNumReports; j++) {
        if (aReports[j].bActive) check(aReports[j].fileOutput);
    }
    if (failed == nullptr) return;
    // A reason of 0 prints "output error" instead of a strerror text.
    ErrorExit(ExitMessageTo::Stderr, "ERROR: cannot write the result: %s\n",
              reason != 0 ? strerror(reason) : "output error");
}

void FileAbort() {
    // With no abort file configured there is nothing to check. Otherwise the file's existence
    // alone, tested by opening it for reading, asks every remaining run to stop; its contents are
    // never read.
    if (sFilenameAbort == nullptr || *sFilenameAbort == 0) return;
    FILE* f = fopen(sFilenameAbort, "r");
    if (f != nullptr) {
        bTerminateAllRuns = true;
        fclose(f);
    }
}

bool ReadTextLine(char* buffer, FILE* file) {
    if (fgets(buffer, MAXPARMLINELEN, file) == nullptr) return false;
    // fgets stores at most MAXPARMLINELEN-1 characters, so reaching that length means the line may
    // have been cut. The check treats that as overflow even when the newline just fit.
    if (strlen(buffer) >= MAXPARMLINELEN - 1) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXPARMLINELEN [%u]\n",
                  MAXPARMLINELEN);
    }
    return true;
}

// Every random draw goes through this pointer, so SetupCountRandom and CreateFileRandom can swap
// the source without touching callers. It starts on the Mersenne Twister.
FXNRAND32 fxnRandUInt32 = mersenne::genrand_int32;
FXNRAND32 fxnRandOrig;
uint64_t iNumRandomCalls;

FILE* filRandomData;
char* pRandomDataBuffer;
char* pNextRandomData;
uint32_t iRandomBufferRemaining;
bool bCycleData;
uint32_t iCycleDataLen;

struct timeval tv;
struct timezone tzp;

void RandomSeed(uint32_t seed) { mersenne::init_genrand(seed); }

uint32_t RandomMax() { return fxnRandUInt32(); }

uint32_t RandomInt(uint32_t n) { return fxnRandUInt32() % n; }

// p is a probability scaled to 0..4294967295, as FloatToProb makes it. A p of 0 never succeeds,
// and a p of 4294967295 always does, because every draw is at most that.
bool RandomProb(uint32_t p) {
    if (p == 0) return false;
    return fxnRandUInt32() <= p;
}

// Dividing by 4294967295 rather than by 2^32 makes both 0.0 and 1.0 reachable.
double RandomFloat() { return double(fxnRandUInt32()) / 4294967295.0; }

// The value goes through int64_t before narrowing, so 1.0 gives 4294967295; for example, 0.5 gives
// 2147483647.
uint32_t FloatToProb(double x) { return uint32_t(int64_t(x * 4294967295.0)); }

double ProbToFloat(uint32_t p) { return double(p) * 2.3283064370807974e-10; }

// Rounded inverse of a scaled probability. For example, FloatToProb(0.25) = 1073741823 gives
// 4294967295/1073741823 ≈ 4.0000000037, which becomes 4 after adding 0.5 and truncating.
uint32_t ProbToInvInt(uint32_t p) { return uint32_t(4294967295.0 / double(p) + 0.5); }

void SetupCountRandom() {
    // Saves the current source so that CountRandom can forward to it; every later draw passes
    // through the counter, and InitCountRandom zeroes the tally.
    fxnRandOrig = fxnRandUInt32;
    fxnRandUInt32 = CountRandom;
}

uint32_t CountRandom() {
    iNumRandomCalls++;
    return fxnRandOrig();
}

void InitCountRandom() { iNumRandomCalls = 0; }

namespace {

// Opens the random-data file by the checks of CreateFileRandom.
void OpenRandomData() {
    if (sFilenameRandomData == nullptr || *sFilenameRandomData == 0) RandomDataError();
    if (strcmp(sFilenameRandomData, "null") == 0) NullFileError();
    filRandomData = fopen(sFilenameRandomData, "rb");
    if (filRandomData == nullptr) BadFilenameError(sFilenameRandomData);
}

// Reads the next buffer from the file; an empty file (also when reopened at
// its start) cannot feed the source and ends the process.
void FillRandomBuffer() {
    size_t got = fread(pRandomDataBuffer, 1, RANDOMBUFFERSIZE, filRandomData);
    if (got == 0) {
        CloseSingleFile(filRandomData);
        filRandomData = nullptr;
        OpenRandomData();
        got = fread(pRandomDataBuffer, 1, RANDOMBUFFERSIZE, filRandomData);
        if (got == 0) RandomDataError();
    }
    iRandomBufferRemaining = uint32_t(got);
    pNextRandomData = pRandomDataBuffer;
}

uint32_t NextRandomByte() {
    // In cycle mode the whole file is already in the buffer, so it is replayed from the start with
    // its recorded length instead of being read again.
    if (iRandomBufferRemaining == 0) {
        if (bCycleData) {
            pNextRandomData = pRandomDataBuffer;
            iRandomBufferRemaining = iCycleDataLen;
        } else {
            FillRandomBuffer();
        }
    }
    iRandomBufferRemaining--;
    // The cast to unsigned char keeps bytes above 127 from sign-extending where char is signed.
    return static_cast<unsigned char>(*pNextRandomData++);
}

}  // namespace

void CreateFileRandom() {
    pRandomDataBuffer = static_cast<char*>(AllocateRAM(RANDOMBUFFERSIZE, HeapGeneral));
    OpenRandomData();
    size_t got = fread(pRandomDataBuffer, 1, RANDOMBUFFERSIZE, filRandomData);
    if (got == 0) RandomDataError();
    // A short read means the file has ended. A full buffer may also hold the whole file, so one
    // byte is peeked and pushed back to tell the two cases apart.
    bool atEnd = got < RANDOMBUFFERSIZE;
    if (!atEnd) {
        int c = fgetc(filRandomData);
        if (c == EOF) {
            atEnd = true;
        } else {
            ungetc(c, filRandomData);
        }
    }
    // A file that fits in the buffer is cycled from memory; a longer one is refilled, and
    // FillRandomBuffer reopens it at its start when it ends.
    bCycleData = atEnd;
    iCycleDataLen = atEnd ? uint32_t(got) : 0;
    iRandomBufferRemaining = uint32_t(got);
    pNextRandomData = pRandomDataBuffer;
    // The source is switched only after the buffer and its counters are ready.
    fxnRandUInt32 = FileRandomUInt32;
}

uint32_t FileRandomUInt32() {
    // Fast path: four bytes packed most significant first, so bytes 01 02 03 04 give 0x01020304.
    // With fewer than four bytes left they are taken one at a time, so a word can span a refill
    // or, in cycle mode, the wrap back to the buffer's start.
    if (iRandomBufferRemaining >= 4) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(pNextRandomData);
        uint32_t word = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        pNextRandomData += 4;
        iRandomBufferRemaining -= 4;
        return word;
    }
    uint32_t word = 0;
    for (int k = 0; k < 4; k++) word = (word << 8) | NextRandomByte();
    return word;
}

// The buffer dies with the heap, so the generator takes the file's place
// again: a later set-up and seed must not read the freed buffer.
void CloseFileRandom() {
    CloseSingleFile(filRandomData);
    filRandomData = nullptr;
    if (fxnRandUInt32 == FileRandomUInt32) fxnRandUInt32 = mersenne::genrand_int32;
    if (fxnRandOrig == FileRandomUInt32) fxnRandOrig = mersenne::genrand_int32;
    pRandomDataBuffer = nullptr;
    pNextRandomData = nullptr;
    iRandomBufferRemaining = 0;
}

void InitSeed() {
    gettimeofday(&tv, &tzp);
    // The low 11 bits of the seconds, times a million, plus the microseconds. This is at most
    // 2047*1000000 + 999999 = 2047999999, which fits in 32 bits; for example, tv_sec 2053 and
    // tv_usec 123 give 5000123.
    iSeed = (uint32_t(tv.tv_sec) & 2047U) * 1000000U + uint32_t(tv.tv_usec);
}

}  // namespace ubcsat

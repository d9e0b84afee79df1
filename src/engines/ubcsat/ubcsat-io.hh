// Files, the engine's process exits (the one error exit included) and the
// random source.
#pragma once

#include <sys/time.h>

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// Opens a file for a reader: "" gives the fallback, "null" gives no file when
// allowed; a refused "null" or a name that cannot be opened ends the process.
void SetupFile(FILE** file, const char* mode, const char* name, FILE* fallback, bool allownull);
void CloseSingleFile(FILE* file);
void CloseReports();
void AbnormalExit();
void CleanExit();
void FileAbort();

// Where the message of an error exit is written: through the error report
// (which -recho also echoes), or straight to a standard stream for the file
// errors that must not depend on the reports.
enum class ExitMessageTo { ErrorReport, Stdout, Stderr };

// The one way the engine ends on an error: writes the message (a printf
// format; nullptr writes nothing), closes the report files, frees the heap
// and exits with status 1.
[[noreturn]] void ErrorExit(ExitMessageTo to, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The reports are the command line's result: flushes standard output and the
// file of every active report (standard error, which carries the diagnostics,
// aside) and ends through the error exit, "ERROR: cannot write the result: "
// and the reason on standard error, when one of them could not be written.
void CheckReportsWritten();

// Reads the next line into a buffer of MAXPARMLINELEN bytes; false at the end
// of the file. A line that fills the buffer ends the process with the limit
// message.
bool ReadTextLine(char* buffer, FILE* file);

// The random source.
typedef uint32_t (*FXNRAND32)();
extern FXNRAND32 fxnRandUInt32;
extern FXNRAND32 fxnRandOrig;
extern uint64_t iNumRandomCalls;

extern FILE* filRandomData;
extern char* pRandomDataBuffer;
extern char* pNextRandomData;
extern uint32_t iRandomBufferRemaining;
extern bool bCycleData;
extern uint32_t iCycleDataLen;

extern struct timeval tv;
extern struct timezone tzp;

void RandomSeed(uint32_t seed);
uint32_t RandomMax();
uint32_t RandomInt(uint32_t n);
bool RandomProb(uint32_t p);
double RandomFloat();
uint32_t FloatToProb(double x);
double ProbToFloat(uint32_t p);
uint32_t ProbToInvInt(uint32_t p);

void SetupCountRandom();
uint32_t CountRandom();
void InitCountRandom();

void CreateFileRandom();
uint32_t FileRandomUInt32();
void CloseFileRandom();

void InitSeed();

}  // namespace ubcsat

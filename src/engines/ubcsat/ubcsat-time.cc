// Clocks on the process's CPU time: user time, plus system time on request.
#include "engines/ubcsat/ubcsat-time.hh"

#include <unistd.h>

namespace ubcsat {

double fCurrentTimeStamp;
double fStartAbsoluteTimeStamp;
double fStartTotalTimeStamp;
double fStartRunTimeStamp;
double fTotalTime;
double fRunTime;
bool bUseSystemTime;
bool bUseAbsoluteTime;
struct tms prog_tms;

namespace {

void ReadClock() {
    // times() fills prog_tms with the process's CPU ticks; wall-clock time is not used.
    times(&prog_tms);
    double ticks = double(prog_tms.tms_utime);
    if (bUseSystemTime) ticks += double(prog_tms.tms_stime);
    // Ticks are turned into seconds with the clock rate from sysconf(_SC_CLK_TCK).
    fCurrentTimeStamp = ticks / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

double CurrentTime() {
    ReadClock();
    return fCurrentTimeStamp;
}

double TimeElapsed(double start) {
    ReadClock();
    double elapsed = fCurrentTimeStamp - start;
    // Negative differences read as 0, so an elapsed time is never below zero.
    return elapsed > 0.0 ? elapsed : 0.0;
}

void StartAbsoluteClock() { fStartAbsoluteTimeStamp = CurrentTime(); }

void StartTotalClock() {
    if (bUseAbsoluteTime) {
        // With absolute time the total clock shares the absolute start, so StartAbsoluteClock must
        // have run first or the start is whatever the field held.
        fStartTotalTimeStamp = fStartAbsoluteTimeStamp;
    } else {
        fStartTotalTimeStamp = CurrentTime();
    }
}

void StartRunClock() { fStartRunTimeStamp = CurrentTime(); }

double AbsoluteTimeElapsed() { return TimeElapsed(fStartAbsoluteTimeStamp); }

double TotalTimeElapsed() { return TimeElapsed(fStartTotalTimeStamp); }

double RunTimeElapsed() { return TimeElapsed(fStartRunTimeStamp); }

// Stores the total time so later readers see a fixed value instead of a moving clock.
void StopTotalClock() { fTotalTime = TotalTimeElapsed(); }

void StopRunClock() { fRunTime = RunTimeElapsed(); }

}  // namespace ubcsat

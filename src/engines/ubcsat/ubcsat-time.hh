// CPU-time clocks of the runs and of the whole execution.
#pragma once

#include <sys/times.h>

namespace ubcsat {

extern double fCurrentTimeStamp;
extern double fStartAbsoluteTimeStamp;
extern double fStartTotalTimeStamp;
extern double fStartRunTimeStamp;
extern double fTotalTime;
extern double fRunTime;
extern bool bUseSystemTime;
extern bool bUseAbsoluteTime;
extern struct tms prog_tms;

double CurrentTime();
double TimeElapsed(double start);
void StartAbsoluteClock();
void StartTotalClock();
void StartRunClock();
double AbsoluteTimeElapsed();
double TotalTimeElapsed();
double RunTimeElapsed();
void StopTotalClock();
void StopRunClock();

}  // namespace ubcsat

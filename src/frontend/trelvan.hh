#pragma once
// The run driver: banner, CPU-time limit and one whole solve.
#include <csignal>
#include <string>

#include "frontend/options.hh"

// Time limit in seconds of user CPU time; 0 means none.
extern volatile std::sig_atomic_t global_timeout;

// Writes the four banner lines, each preceded by `prefix`, then an empty line.
void show_info(const std::string& prefix);

// Reads the input, creates the run's identifier source and solves.
void run_tool(Options& opts);

// SIGALRM handler: re-arms while CPU time remains, otherwise prints the time-out
// line and ends the process with status 1.
void SIG_alarm_handler(int);

// Stores the limit and arms the alarm for it, at most 250 seconds at a time
// (does not install the handler).
void init_alarm(int seconds);

// Installs SIG_alarm_handler for SIGALRM.
void install_alarm_handler();

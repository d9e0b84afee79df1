#pragma once
// The run driver: banner, CPU-time limit and one whole solve.
#include <csignal>
#include <string>

#include "clset/options.hh"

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

// Terminate handler: an uncaught std::bad_alloc (or engine out-of-memory
// exception) ends the run through abort_out_of_memory; anything else aborts.
[[noreturn]] void on_terminate();

// Lowers the process's address-space limit to memory_budget() (unless a
// sanitizer build needs the address space), so that an allocation beyond the
// machine's memory fails instead of exhausting the machine.
void limit_address_space();

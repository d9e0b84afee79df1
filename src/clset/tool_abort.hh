#pragma once
// The fatal-error exit of the whole system: prints "ERROR: " and the message on
// standard output and ends the process with status 5.
[[noreturn]] void tool_abort(const char* message);

// The fatal exit of a run that runs out of memory.
[[noreturn]] void abort_out_of_memory();

// The memory the process can count on, in bytes: the smaller of its
// address-space limit and the machine's memory (RAM and swap).
unsigned long long memory_budget();

// True when `count` items of `size` bytes each fit in memory_budget().
bool fits_in_memory(unsigned long long count, unsigned long long size);

#pragma once
// The fatal-error exit of the whole system: prints "ERROR: " and the message on
// standard output and ends the process with status 5.
[[noreturn]] void tool_abort(const char* message);

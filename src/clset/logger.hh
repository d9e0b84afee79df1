#pragma once
// Process-wide log stream, error stream and log verbosity.
#include <fstream>
#include <ostream>
#include <string>

class Logger {
 public:
  static std::ofstream* logf;  // owned; null until a log file is set
  static std::ostream* errf;   // not owned
  static int verbosity;
};

class LogUtils {
 public:
  static void set_log_fname(const char* name);
  static void set_log_verbosity(int v) { Logger::verbosity = v; }
  static int get_log_verbosity() { return Logger::verbosity; }
  static void set_error_stream(std::ostream* s) { Logger::errf = s; }
  static void log_cleanup();
  static void set_tool_log_names(std::string tool, std::string subtool);
};

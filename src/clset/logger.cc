// The process-wide log and error streams and the log verbosity.
#include "clset/logger.hh"

#include "clset/runtime_msgs.hh"

std::ofstream* Logger::logf = nullptr;
std::ostream* Logger::errf = nullptr;
int Logger::verbosity = 1;

void LogUtils::set_log_fname(const char* name) {
  // A stream set earlier is left as it is; a file that cannot be opened leaves
  // the new stream in its failed state.
  Logger::logf = new std::ofstream(name, std::ios::out | std::ios::trunc);
}

void LogUtils::log_cleanup() {
  if (Logger::logf == nullptr) return;
  Logger::logf->flush();
  delete Logger::logf;
  Logger::logf = nullptr;
}

void LogUtils::set_tool_log_names(std::string tool, std::string subtool) {
  XRT::set_tname(tool);
  XRT::set_stname(subtool);
}

/*
 * Process-wide tool and sub-tool names: RT holds the two strings, and XRT reads and replaces them.
 */
#pragma once
// Names of the running tool and sub-tool.
#include <string>
#include <utility>

class RT {
 public:
  static std::string tname;
  static std::string stname;
};

class XRT {
 public:
  static std::string get_tname() { return RT::tname; }
  static std::string get_stname() { return RT::stname; }
  static void set_tname(std::string name) { RT::tname = std::move(name); }
  // A null pointer stores the empty string rather than building a std::string from null.
  static void set_tname(const char* name) { RT::tname = name ? name : ""; }
  static void set_stname(std::string name) { RT::stname = std::move(name); }
  static void set_stname(const char* name) { RT::stname = name ? name : ""; }
};

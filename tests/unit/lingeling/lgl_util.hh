#pragma once
// Helpers for the Lingeling engine tests: captured output, environment
// variables set for one scope, golden files and a counting memory manager.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engines/lingeling/lglib_internal.hh"

namespace lgl_util {

using namespace LingelingALA;

// Number of random rounds of a test whose quick size is 'quick', scaled by
// TV_LGL_ROUNDS (300 is the quick size).
inline int rounds(int quick) {
  const char* env = getenv("TV_LGL_ROUNDS");
  return env ? std::max(1, atoi(env) * quick / 300) : quick;
}

// Sets an environment variable (or unsets it with a null value) for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

// Collects what an instance writes to its output file.
class Output {
 public:
  Output() : file_(tmpfile()) {}
  ~Output() { fclose(file_); }
  FILE* file() { return file_; }
  // Everything written so far; the buffer is emptied.
  std::string take() {
    fflush(file_);
    rewind(file_);
    std::string res;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, file_)) > 0) res.append(buf, n);
    rewind(file_);
    if (ftruncate(fileno(file_), 0)) ADD_FAILURE() << "truncate";
    return res;
  }

 private:
  FILE* file_;
};

// A fresh instance writing to a captured output.
struct Instance {
  LGL* lgl;
  Output out;
  Instance() : lgl(lglinit()) { lglsetout(lgl, out.file()); }
  ~Instance() { lglrelease(lgl); }
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> res;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) res.push_back(line);
  return res;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string golden(const std::string& name) {
  // Built by appending: GCC 12 at -O2 warns falsely on the inlined concatenation.
  std::string path = TV_TEST_DATA_DIR;
  path += "/lingeling/";
  path += name;
  return read_file(path);
}

// A user memory manager that records every live block with its size.
struct CountingMem {
  std::map<void*, size_t> live;
  int64_t bytes = 0;
  size_t mismatches = 0;  // blocks freed or resized with another size
  size_t fail_above = SIZE_MAX;  // allocations larger than this fail
  bool moving = false;           // every resize moves the block

  static void* alloc(void* s, size_t bytes) {
    auto* m = static_cast<CountingMem*>(s);
    if (bytes > m->fail_above) return nullptr;
    void* p = malloc(bytes);
    m->live[p] = bytes;
    m->bytes += (int64_t)bytes;
    return p;
  }
  static void* resize(void* s, void* ptr, size_t old, size_t bytes) {
    auto* m = static_cast<CountingMem*>(s);
    if (bytes > m->fail_above) return nullptr;
    m->forget(ptr, old);
    void* p;
    if (m->moving) {
      p = malloc(bytes);
      memcpy(p, ptr, std::min(old, bytes));
      free(ptr);
    } else {
      p = realloc(ptr, bytes);
    }
    m->live[p] = bytes;
    m->bytes += (int64_t)bytes;
    return p;
  }
  static void dealloc(void* s, void* ptr, size_t bytes) {
    static_cast<CountingMem*>(s)->forget(ptr, bytes);
    free(ptr);
  }
  void forget(void* ptr, size_t bytes) {
    auto it = live.find(ptr);
    if (it == live.end() || it->second != bytes) mismatches++;
    if (it != live.end()) {
      this->bytes -= (int64_t)it->second;
      live.erase(it);
    }
  }
  LGL* init() { return lglminit(this, alloc, resize, dealloc); }
};

}  // namespace lgl_util

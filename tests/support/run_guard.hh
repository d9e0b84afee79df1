#pragma once
// A time guard for the runs of a search-loop test: a run that takes longer
// than its limit ends the test process with a line naming the run, so a
// search that no longer ends fails its test instead of hanging it.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace guardtest {

class RunGuard {
 public:
  // `limit` for each run between start and stop.
  explicit RunGuard(std::chrono::seconds limit) : limit_(limit), watcher_([this] { watch(); }) {}
  ~RunGuard() {
    {
      std::lock_guard<std::mutex> g(m_);
      done_ = true;
    }
    cv_.notify_all();
    watcher_.join();
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  void start(const std::string& what) {
    std::lock_guard<std::mutex> g(m_);
    what_ = what;
    deadline_ = std::chrono::steady_clock::now() + limit_;
    armed_ = true;
    cv_.notify_all();
  }
  void stop() {
    std::lock_guard<std::mutex> g(m_);
    armed_ = false;
    cv_.notify_all();
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> g(m_);
    while (!done_) {
      if (!armed_) {
        cv_.wait(g);
        continue;
      }
      if (cv_.wait_until(g, deadline_) == std::cv_status::timeout && armed_ && !done_ &&
          std::chrono::steady_clock::now() >= deadline_) {
        std::fprintf(stderr, "run guard: %s took more than %lld s\n", what_.c_str(),
                     static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }

  std::chrono::seconds limit_;
  std::mutex m_;
  std::condition_variable cv_;
  std::string what_;
  std::chrono::steady_clock::time_point deadline_{};
  bool armed_ = false;
  bool done_ = false;
  std::thread watcher_;  // last: starts once the state above is built
};

}  // namespace guardtest

#pragma once
// A scoped capture of standard output that ends on every path out of a test.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Captures standard output from its construction. text() ends the capture and
// gives what was printed. A test that returns early (a failed ASSERT) ends it
// in the destructor, so the next test can capture again instead of aborting
// the binary; the text is then printed, as it holds the failure's message.
class StdoutCapture {
 public:
  StdoutCapture() { testing::internal::CaptureStdout(); }
  ~StdoutCapture() {
    if (open_) std::fputs(text().c_str(), stdout);
  }
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;
  const std::string& text() {
    if (open_) {
      open_ = false;
      text_ = testing::internal::GetCapturedStdout();
    }
    return text_;
  }

 private:
  bool open_ = true;
  std::string text_;
};

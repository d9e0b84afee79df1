#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/trelvan.hh"

namespace {

TEST(Banner, PrefixOnTheFourLinesAndAlignedNames) {
  for (const char* p : {"", "c "}) {
    const std::string prefix = p;
    testing::internal::CaptureStdout();
    show_info(prefix);
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> lines;
    for (size_t start = 0, nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
      lines.push_back(out.substr(start, nl - start));
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], prefix + "Core-guided MaxSAT solver");
    EXPECT_EQ(lines[4], "");
    const size_t col = prefix.size() + 16;
    EXPECT_EQ(lines[1].substr(0, prefix.size() + 16), prefix + "author(s):      ");
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(lines[i].substr(0, prefix.size()), prefix);
      EXPECT_NE(lines[i][col], ' ') << lines[i];
      EXPECT_EQ(lines[i].substr(col + 19, 7), "[email:") << lines[i];
      EXPECT_EQ(lines[i].back(), ']');
    }
  }
}

TEST(Alarm, RearmsWhileCpuTimeRemains) {
  // At most 250 seconds ahead; otherwise the limit minus the CPU time used so
  // far plus half a second, truncated.
  global_timeout = 1000;
  SIG_alarm_handler(SIGALRM);
  EXPECT_EQ(alarm(0), 250u);  // alarm(0) also cancels it
  global_timeout = 100;
  SIG_alarm_handler(SIGALRM);
  unsigned pending = alarm(0);
  EXPECT_GE(pending, 95u);  // the test process has used a little CPU time
  EXPECT_LE(pending, 100u);
  global_timeout = 0;
}

TEST(Alarm, EndsTheRunWhenTheLimitIsReached) {
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);  // let the matcher see the line
        global_timeout = 0;  // less than half a second of CPU time remains
        SIG_alarm_handler(SIGALRM);
      },
      ::testing::ExitedWithCode(1), "^c program timed out; terminating...\n$");
}

}  // namespace

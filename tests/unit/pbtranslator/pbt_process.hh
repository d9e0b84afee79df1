#pragma once
// Test support for the translator's file and reader tests: temporary files
// that are removed again, and a child process whose exit status and standard
// output are collected.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace pbt_test {

// A file under /tmp with a unique name, removed by the destructor.
class TempFile {
 public:
  explicit TempFile(const std::string& content = "") {
    char name[] = "/tmp/tv_pbt_test_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    path = name;
    size_t done = 0;
    while (done < content.size()) {
      ssize_t n = ::write(fd, content.data() + done, content.size() - done);
      if (n <= 0) std::abort();
      done += (size_t)n;
    }
    ::close(fd);
  }
  ~TempFile() { ::unlink(path.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::string read() const {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return s;
    int c;
    while ((c = std::fgetc(f)) != EOF) s.push_back((char)c);
    std::fclose(f);
    return s;
  }

  std::string path;
};

struct ChildResult {
  int status;  // exit status, or -1 when the child did not exit normally
  std::string out;
};

// Runs fn in a child process with standard output on a pipe; a child that
// returns from fn exits with status 0. Gives up after about 20 seconds.
inline ChildResult runChild(const std::function<void()>& fn) {
  std::fflush(stdout);
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) {
    ::close(fds[0]);
    dup2(fds[1], 1);
    ::close(fds[1]);
    alarm(20);
    fn();
    std::fflush(stdout);
    _exit(0);
  }
  ::close(fds[1]);
  ChildResult r{-1, ""};
  char buf[512];
  ssize_t n;
  while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, (size_t)n);
  ::close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
  return r;
}

}  // namespace pbt_test

#pragma once
// The translator's buffered file on a descriptor (one 1024-byte buffer for
// reading and writing), the variable-length byte coding of unsigned integers
// on it, and splitString.
#include <cstdint>

#include "pbtranslator/ms_global.hh"

namespace pbtrans {

enum FileMode { READ = 0, WRITE = 1 };

class File {
 public:
  static constexpr int kBufSize = 1024;

  File() = default;
  File(int fd, FileMode mode, bool own_fd = true) { open(fd, mode, own_fd); }
  File(const char* name, const char* mode) { open(name, mode); }
  ~File() { close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Takes over an open descriptor. A File still open is closed first (its
  // pending bytes written out).
  void open(int fd, FileMode mode, bool own_fd = true);
  // Opens by name with a mode string of "r", "w", "a", "+" (others ignored);
  // on failure null() holds afterwards.
  void open(const char* name, const char* mode);
  // Writes out pending bytes and releases the file. False when a read, a
  // write, a move or the close itself failed since the open.
  bool close();
  bool null() const { return fd == -1; }

  // The next byte, or -1 at the end (a read that delivers nothing) or after a
  // read error.
  int getChar() {
    if (mode == WRITE) switchToRead();
    if (pos < size) return buf[pos++];
    if (size <= 0) return -1;
    fill();
    return pos < size ? buf[pos++] : -1;
  }
  void putChar(int c) {
    if (mode == READ) switchToWrite();
    if (pos == kBufSize) flush();
    buf[pos++] = (unsigned char)c;
  }

  // lseek on the logical position; false when the move failed.
  bool seek(int64_t offset, int whence = 0);
  // The logical position: the descriptor's position corrected by the bytes
  // in the buffer; -1 when it cannot be taken.
  int64_t tell();

  // A read, write or move failed (errno of the first failure in error()).
  bool failed() const { return error_no != 0; }
  int error() const { return error_no; }
  // The last getUInt met the end of the file inside a value.
  bool truncatedValue() const { return truncated; }
  void setTruncatedValue(bool t) { truncated = t; }

 private:
  int fd = -1;
  FileMode mode = READ;
  unsigned char* buf = nullptr;
  int size = 0;  // read mode: bytes of the last read; write mode: -1
  int pos = 0;
  bool own = false;
  int error_no = 0;
  bool truncated = false;

  // One read into the buffer (retried on EINTR): size := bytes read, 0 at
  // the end or on an error; pos := 0.
  void fill();
  // Writes out the pos buffered bytes (all of them, retrying short writes).
  void flush();
  void switchToRead();
  void switchToWrite();
  void fail(int err) {
    if (error_no == 0) error_no = err != 0 ? err : -1;
  }
};

// One to nine bytes, the most significant first; the high bits of the first
// byte give the length.
void putUInt(File& out, uint64_t value);
// Reads a value written by putUInt; 0 at the end of the file. A value cut
// off by the end gives 0 and sets out.truncatedValue().
uint64_t getUInt(File& in);

// Appends to out a malloc'ed copy of every maximal run of characters of str
// that are not in seps.
void splitString(const char* str, const char* seps, vec<char*>& out);

}  // namespace pbtrans

// The translator's buffered file, the byte coding of unsigned integers and
// splitString. Every read, write and move is checked: a failure is kept and
// reported by failed() and close().
#include "pbtranslator/ms_file.hh"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pbtrans {

// Replaces the whole buffer with one read from the current descriptor position. A failed read is
// kept by fail() and leaves size 0, the same as the end of the file, so getChar answers -1 from
// then on without reading again.
void File::fill() {
  pos = 0;
  ssize_t n;
  do {
    n = ::read(fd, buf, kBufSize);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    fail(errno);
    n = 0;
  }
  size = (int)n;
}

// Keeps calling write until all pos bytes are out, since one write may take only part of them. A
// write of zero bytes counts as EIO so the loop cannot spin. pos returns to 0 even after a
// failure, which is then visible only through failed().
void File::flush() {
  int done = 0;
  while (done < pos) {
    ssize_t n = ::write(fd, buf + done, (size_t)(pos - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(n < 0 ? errno : EIO);
      break;
    }
    done += (int)n;
  }
  pos = 0;
}

void File::switchToRead() {
  flush();
  mode = READ;
  fill();
}

// Example: after a read of 1024 bytes with 10 consumed, the descriptor moves back 1014 bytes, so
// the first write lands right after the consumed bytes.
void File::switchToWrite() {
  // Back to the logical position: the prefetched bytes are not consumed.
  if (size - pos > 0 && ::lseek(fd, -(off_t)(size - pos), SEEK_CUR) < 0) fail(errno);
  mode = WRITE;
  size = -1;
  pos = 0;
}

void File::open(int new_fd, FileMode new_mode, bool own_fd) {
  // Closing first writes out the old file's pending bytes and frees its buffer; the result of that
  // close is not kept.
  if (fd != -1) close();
  fd = new_fd;
  mode = new_mode;
  own = own_fd;
  error_no = 0;
  truncated = false;
  pos = 0;
  buf = static_cast<unsigned char*>(xmalloc(kBufSize));
  // A reading File fills at once, so the first getChar already has bytes.
  if (mode == READ)
    fill();
  else
    size = -1;
}

void File::open(const char* name, const char* mode_str) {
  if (fd != -1) close();
  // "r" alone gives read only, "w" or "a" write with create, "+" turns either into read-write, "w"
  // adds truncation; other letters such as "b" change nothing.
  bool has_r = std::strchr(mode_str, 'r') != nullptr;
  bool has_w = std::strchr(mode_str, 'w') != nullptr;
  bool has_a = std::strchr(mode_str, 'a') != nullptr;
  bool has_plus = std::strchr(mode_str, '+') != nullptr;
  int flags;
  if (!has_plus)
    flags = has_r ? O_RDONLY : (O_WRONLY | O_CREAT);
  else
    flags = has_r ? O_RDWR : (O_RDWR | O_CREAT);
  if (has_w) flags |= O_TRUNC;
  int new_fd = ::open(name, flags, 0666);
  // fd is already -1 from the close above, so null() reports the failure.
  if (new_fd == -1) return;
  // Append is a single move to the end at open, not O_APPEND, so later seeks still move the write
  // position.
  if (has_a && ::lseek(new_fd, 0, SEEK_END) < 0) {
    ::close(new_fd);
    return;
  }
  open(new_fd, has_r ? READ : WRITE, true);
}

bool File::close() {
  if (fd == -1) return true;
  if (mode == WRITE) flush();
  std::free(buf);
  buf = nullptr;
  // An interrupted close is not counted as a failure; a descriptor the File does not own stays
  // open.
  if (own && ::close(fd) != 0 && errno != EINTR) fail(errno);
  fd = -1;
  size = 0;
  pos = 0;
  bool ok = error_no == 0;
  error_no = 0;
  return ok;
}

bool File::seek(int64_t offset, int whence) {
  bool ok = true;
  if (mode == WRITE) {
    flush();
    if (::lseek(fd, (off_t)offset, whence) < 0) {
      fail(errno);
      ok = false;
    }
  } else {
    // The descriptor is ahead of the logical position by the size - pos unread bytes, so a
    // relative move subtracts them: with size 1024 and pos 100, seek(10, SEEK_CUR) calls lseek
    // with -914. The buffer is then refilled at the new place.
    off_t r = whence == SEEK_CUR ? ::lseek(fd, (off_t)(offset - (size - pos)), SEEK_CUR)
                                 : ::lseek(fd, (off_t)offset, whence);
    if (r < 0) {
      fail(errno);
      ok = false;
    }
    fill();
  }
  return ok && error_no == 0;
}

int64_t File::tell() {
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at < 0) return -1;
  // Example: reading, with the descriptor at 1024 after a full read and pos 24, the logical
  // position is 1024 - 1000 = 24.
  return mode == READ ? (int64_t)at - (size - pos) : (int64_t)at + pos;
}

// The first byte's top bits give the length (0 one byte, 100 two, 101 three, 110 four, 0xE0 then
// eight) and its low five bits the value's highest bits. Example: 300 = 0x12C is written 0x81
// 0x2C.
void putUInt(File& out, uint64_t v) {
  if (v < 0x80) {
    out.putChar((int)v);
  } else if (v < 0x2000) {
    out.putChar((int)(0x80 | (v >> 8)));
    out.putChar((int)(v & 0xFF));
  } else if (v < 0x200000) {
    out.putChar((int)(0xA0 | (v >> 16)));
    out.putChar((int)((v >> 8) & 0xFF));
    out.putChar((int)(v & 0xFF));
  } else if (v < 0x20000000) {
    out.putChar((int)(0xC0 | (v >> 24)));
    out.putChar((int)((v >> 16) & 0xFF));
    out.putChar((int)((v >> 8) & 0xFF));
    out.putChar((int)(v & 0xFF));
  } else {
    out.putChar(0xE0);
    for (int shift = 56; shift >= 0; shift -= 8) out.putChar((int)((v >> shift) & 0xFF));
  }
}

uint64_t getUInt(File& in) {
  // Cleared first so the flag speaks of this call only; an end before the first byte gives 0
  // without setting it.
  in.setTruncatedValue(false);
  int b = in.getChar();
  if (b == -1) return 0;
  if (b < 0x80) return (uint64_t)b;
  int more;
  uint64_t v;
  // Bits 6 and 5 choose the bytes that follow. Example: 0x81 0x2C gives (0x81 >> 5) & 3 = 0, so
  // one more byte, v = 1, then (1 << 8) | 0x2C = 300.
  switch ((b >> 5) & 3) {
    case 0:
      more = 1;
      v = (uint64_t)(b & 0x1F);
      break;
    case 1:
      more = 2;
      v = (uint64_t)(b & 0x1F);
      break;
    case 2:
      more = 3;
      v = (uint64_t)(b & 0x1F);
      break;
    default:
      more = 8;
      v = 0;
      break;
  }
  for (int i = 0; i < more; i++) {
    int c = in.getChar();
    if (c == -1) {
      // The end marker is no byte of the value.
      in.setTruncatedValue(true);
      return 0;
    }
    v = (v << 8) | (uint64_t)c;
  }
  return v;
}

void splitString(const char* str, const char* seps, vec<char*>& out) {
  // Each character is tested against the terminator before is_sep, since strchr also finds the
  // terminator of seps. Runs of separators give no empty pieces: "a,,b" split on "," gives "a" and
  // "b".
  auto is_sep = [&](char c) { return std::strchr(seps, c) != nullptr; };
  while (*str != '\0' && is_sep(*str)) str++;
  while (*str != '\0') {
    const char* start = str;
    while (*str != '\0' && !is_sep(*str)) str++;
    size_t n = (size_t)(str - start);
    char* piece = static_cast<char*>(xmalloc(n + 1));
    std::memcpy(piece, start, n);
    piece[n] = '\0';
    out.push(piece);
    while (*str != '\0' && is_sep(*str)) str++;
  }
}

}  // namespace pbtrans

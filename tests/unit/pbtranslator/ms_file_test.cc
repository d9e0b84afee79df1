// The translator's buffered file: the byte coding of unsigned integers,
// switching between reading and writing, positions, checked reads and
// writes, reopening, and splitString.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pbt_process.hh"
#include "pbtranslator/ms_file.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

// Each int is cast to char, so values from 0x80 to 0xFF keep their low eight bits. This lets the
// tables below spell out the coded bytes.
std::string bytes(std::initializer_list<int> bs) {
  std::string s;
  for (int b : bs) s.push_back((char)b);
  return s;
}

TEST(PbtFile, UIntCodingRoundTrip) {
  struct Row {
    uint64_t value;
    std::string coded;
  };
  // The table shows the coding's lengths. Values below 0x80 take one byte. A 0x80 lead gives two
  // bytes (0x1FFF gives 9F FF). A 0xA0 lead gives three bytes, and a 0xC0 lead gives four, up to
  // 0x1FFFFFFF. From 0x20000000 on, a 0xE0 byte is followed by the full value as eight big-endian
  // bytes.
  const Row rows[] = {
      {0, bytes({0x00})},
      {0x7F, bytes({0x7F})},
      {0x80, bytes({0x80, 0x80})},
      {0x1FFF, bytes({0x9F, 0xFF})},
      {0x2000, bytes({0xA0, 0x20, 0x00})},
      {0x1FFFFF, bytes({0xBF, 0xFF, 0xFF})},
      {0x200000, bytes({0xC0, 0x20, 0x00, 0x00})},
      {0x1FFFFFFF, bytes({0xDF, 0xFF, 0xFF, 0xFF})},
      {0x20000000, bytes({0xE0, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00})},
      {0xFEDCBA9876543210ull, bytes({0xE0, 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10})},
  };
  for (const Row& r : rows) {
    TempFile tmp;
    {
      // The inner scope closes the writer before the file is inspected, because written bytes can
      // still sit in the buffer until then.
      File f(tmp.path.c_str(), "wb");
      ASSERT_FALSE(f.null());
      putUInt(f, r.value);
      EXPECT_TRUE(f.close());
    }
    // std::hex makes a failing row print its value in hexadecimal.
    EXPECT_EQ(tmp.read(), r.coded) << std::hex << r.value;
    File f(tmp.path.c_str(), "rb");
    EXPECT_EQ(getUInt(f), r.value);
    EXPECT_FALSE(f.truncatedValue());
    // -1 here proves that putUInt wrote no byte beyond the coded value.
    EXPECT_EQ(f.getChar(), -1);
  }
}

TEST(PbtFile, GetUIntNineByteFormIgnoresLowBits) {
  // The lead 0xFF still selects the nine-byte form. Its low bits play no part, so the value comes
  // from the eight bytes after it: 00…01 02 is 0x102.
  TempFile tmp(bytes({0xFF, 0, 0, 0, 0, 0, 0, 1, 2}));
  File f(tmp.path.c_str(), "rb");
  EXPECT_EQ(getUInt(f), 0x102u);
  // A clean end of input yields 0 without setting truncatedValue. This is what separates it from a
  // cut value.
  EXPECT_EQ(getUInt(f), 0u);  // the end
  EXPECT_FALSE(f.truncatedValue());
}

TEST(PbtFile, TruncatedValueIsReported) {
  // Each string is a valid coding cut short before its last byte. getUInt then yields 0 and flags
  // the truncation.
  const std::string cut[] = {bytes({0x80}), bytes({0xA0, 0x20}), bytes({0xC0, 0x20, 0x00}),
                             bytes({0xE0, 1, 2, 3, 4, 5, 6, 7})};
  for (const std::string& c : cut) {
    TempFile tmp(c);
    File f(tmp.path.c_str(), "rb");
    EXPECT_EQ(getUInt(f), 0u);
    EXPECT_TRUE(f.truncatedValue());
  }
}

TEST(PbtFile, WriteAfterReadLandsAtTheLogicalPosition) {
  TempFile tmp("abcdefgh");
  {
    // In "r+" mode, the read-ahead buffer already holds bytes past the logical position. The write
    // must still land at position 3.
    File f(tmp.path.c_str(), "r+");
    ASSERT_FALSE(f.null());
    EXPECT_EQ(f.getChar(), 'a');
    EXPECT_EQ(f.getChar(), 'b');
    EXPECT_EQ(f.getChar(), 'c');
    EXPECT_EQ(f.tell(), 3);
    f.putChar('X');
    EXPECT_EQ(f.tell(), 4);
    // Reading resumes right after the written byte, so 'd' is replaced and 'e' follows.
    EXPECT_EQ(f.getChar(), 'e');  // back to reading after the written byte
    EXPECT_TRUE(f.close());
  }
  EXPECT_EQ(tmp.read(), "abcXefgh");
}

TEST(PbtFile, TellCountsBufferedBytesAndSeekMoves) {
  TempFile tmp;
  File f(tmp.path.c_str(), "w+");
  ASSERT_FALSE(f.null());
  for (char c : std::string("xyz")) f.putChar(c);
  EXPECT_EQ(f.tell(), 3);
  // The three bytes are not yet in the file, but tell already counts them.
  EXPECT_EQ(tmp.read(), "");  // still in the buffer
  EXPECT_TRUE(f.seek(1, SEEK_SET));
  EXPECT_EQ(f.getChar(), 'y');
  // The last read left the position at 2, so this moves back to 1 and 'y' is read again.
  EXPECT_TRUE(f.seek(-1, SEEK_CUR));
  EXPECT_EQ(f.getChar(), 'y');
  EXPECT_EQ(f.tell(), 2);
  EXPECT_TRUE(f.close());
  EXPECT_EQ(tmp.read(), "xyz");
}

TEST(PbtFile, LongRoundTripAcrossBlocks) {
  TempFile tmp;
  {
    File f(tmp.path.c_str(), "w");
    // From v = 1 on, every product exceeds 0x1FFFFFFF and takes the nine-byte form. That comes to
    // 44992 bytes, well past one buffer fill.
    for (uint64_t v = 0; v < 5000; v++) putUInt(f, v * 2654435761u);
    EXPECT_TRUE(f.close());
  }
  File f(tmp.path.c_str(), "r");
  for (uint64_t v = 0; v < 5000; v++) ASSERT_EQ(getUInt(f), v * 2654435761u) << v;
  EXPECT_EQ(f.getChar(), -1);
}

TEST(PbtFile, PipeDeliveringShortPiecesIsReadWhole) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    ::close(fds[0]);
    for (int i = 0; i < 5; i++) {
      // _exit ends the child without running the test framework's teardown. Status 1 marks a short
      // write.
      if (::write(fds[1], "0123456789", 10) != 10) _exit(1);
      usleep(5000);
    }
    _exit(0);
  }
  ::close(fds[1]);
  File f(fds[0], READ, true);
  std::string got;
  // The child writes in five separate pieces, so a short read must not be taken for the end of
  // input. Only -1 ends the loop.
  for (int c; (c = f.getChar()) != -1;) got.push_back((char)c);
  // The child is reaped before the checks.
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(got.size(), 50u);
  EXPECT_FALSE(f.failed());
  EXPECT_TRUE(f.close());
}

TEST(PbtFile, FailuresAreReported) {
  {
    // Reading a directory fails: the end of the input, and a failure.
    File f("/tmp", "r");
    ASSERT_FALSE(f.null());
    EXPECT_EQ(f.getChar(), -1);
    // For a directory, the end of input and the failure both show: getChar gives -1, failed is
    // set, and close reports false.
    EXPECT_TRUE(f.failed());
    EXPECT_FALSE(f.close());
  }
  {
    // A full device takes no bytes: close reports the lost write.
    File f("/dev/full", "w");
    ASSERT_FALSE(f.null());
    f.putChar('a');
    // The byte is still buffered when putChar returns, so the write error first surfaces at close.
    EXPECT_FALSE(f.close());
  }
  {
    File f("/nonexistent-dir/file", "r");
    EXPECT_TRUE(f.null());
  }
}

TEST(PbtFile, ReopeningWritesThePendingBytes) {
  TempFile first, second("old");
  File f(first.path.c_str(), "w");
  f.putChar('1');
  f.putChar('2');
  // Opening a new path on the same File writes out the pending "12" to the first file before the
  // second is read.
  f.open(second.path.c_str(), "r");
  EXPECT_EQ(first.read(), "12");
  EXPECT_EQ(f.getChar(), 'o');
  EXPECT_TRUE(f.close());
}

TEST(PbtFile, SplitString) {
  struct Row {
    const char* text;
    const char* seps;
    std::vector<std::string> pieces;
  };
  const Row rows[] = {
      {",,a,,bc,", ",", {"a", "bc"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {"one two\tthree", " \t", {"one", "two", "three"}},
      {"whole", ",", {"whole"}},
  };
  for (const Row& r : rows) {
    vec<char*> out;
    // The sentinel at index 0 shows that splitString appends to out without clearing it. That is
    // why the pieces are read from index 1.
    out.push(Xstrdup("kept"));
    splitString(r.text, r.seps, out);
    std::vector<std::string> got;
    for (int i = 1; i < out.size(); i++) got.push_back(out[i]);
    EXPECT_EQ(got, r.pieces) << r.text;
    // Every entry, the sentinel included, is a heap string released with free.
    for (int i = 0; i < out.size(); i++) std::free(out[i]);
  }
}

}  // namespace

// File services of the translator's second SAT solver: the temporary-file
// registry (no file ever stays in /tmp) and the BCNF writer's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "pbt_process.hh"
#include "pbtranslator/sat_elite.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

// Returns true when stat succeeds, so after createTmpFile it tells whether the name is still
// listed in the directory.
bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

TEST(PbtTmpFiles, CreatedUnlinkedAndRegistered) {
  const char* prefix = "/tmp/tmp_elims__";
  char* path = nullptr;
  // The registry is static and shared by every test, so sizes are checked relative to the size
  // before the test.
  const int before = SatELite::tmp_files.size();
  FILE* fp = SatELite::createTmpFile(prefix, "w+b", &path);
  ASSERT_NE(fp, nullptr);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(std::string(path).rfind(prefix, 0), 0u);
  // The generated name is the prefix followed by six more characters.
  EXPECT_EQ(std::strlen(path), std::strlen(prefix) + 6);
  EXPECT_FALSE(exists(path));  // gone from the directory at once
  ASSERT_EQ(SatELite::tmp_files.size(), before + 1);
  // The stream is registered next to its name, as the last entry.
  EXPECT_EQ(SatELite::tmp_fps.last(), fp);
  // The stream still works as a file.
  const int32_t rec[3] = {2, 4, 7};
  ASSERT_EQ(std::fwrite(rec, sizeof rec[0], 3, fp), 3u);
  std::fflush(fp);
  std::rewind(fp);
  int32_t back[3] = {};
  ASSERT_EQ(std::fread(back, sizeof back[0], 3, fp), 3u);
  EXPECT_EQ(back[2], 7);
  // The name is copied into a string the test owns before its registry entry is deleted.
  std::string kept = path;
  // Deleting by this full name takes out just this entry, so the registry is back to its earlier
  // size.
  SatELite::deleteTmpFile(kept.c_str(), true);
  EXPECT_EQ(SatELite::tmp_files.size(), before);
}

TEST(PbtTmpFiles, DeleteByPrefixRemovesNeighbours) {
  const int before = SatELite::tmp_files.size();
  // Five names with prefix tv_pbt_a_ and one with tv_pbt_b_ are interleaved, so the prefix
  // deletion has to pass over a non-matching entry in the middle.
  for (int i = 0; i < 3; i++) SatELite::createTmpFile("/tmp/tv_pbt_a_", "w+b");
  SatELite::createTmpFile("/tmp/tv_pbt_b_", "w+b");
  for (int i = 0; i < 2; i++) SatELite::createTmpFile("/tmp/tv_pbt_a_", "w+b");
  ASSERT_EQ(SatELite::tmp_files.size(), before + 6);
  // With false, every registered name starting with the prefix goes (five here), leaving only the
  // b entry.
  SatELite::deleteTmpFile("/tmp/tv_pbt_a_", false);
  ASSERT_EQ(SatELite::tmp_files.size(), before + 1);
  EXPECT_EQ(std::string(SatELite::tmp_files.last()).rfind("/tmp/tv_pbt_b_", 0), 0u);
  SatELite::deleteTmpFile("/tmp/tv_pbt_b_", false);
  EXPECT_EQ(SatELite::tmp_files.size(), before);
}

TEST(PbtTmpFiles, NothingLeftAfterAnAbruptEnd) {
  // A child that ends with _exit runs no finaliser: the file must be gone all
  // the same.
  TempFile name_out;
  // The child prints the generated name to the pipe so the parent can check the directory after
  // the child has ended.
  ChildResult r = runChild([&] {
    char* path = nullptr;
    SatELite::createTmpFile("/tmp/tmp_elims__", "w+b", &path);
    std::printf("%s", path);
    std::fflush(stdout);
    _exit(7);
  });
  EXPECT_EQ(r.status, 7);
  ASSERT_EQ(r.out.size(), std::strlen("/tmp/tmp_elims__") + 6);
  EXPECT_FALSE(exists(r.out));
}

TEST(PbtTmpFiles, UncreatableEndsWithStatusOne) {
  // If createTmpFile returned, runChild would report status 0. Status 1 shows that the failure
  // ends the process itself.
  ChildResult r = runChild([] { SatELite::createTmpFile("/nonexistent-dir/tmp_", "w+b"); });
  EXPECT_EQ(r.status, 1);
}

// Reinterprets the bytes as host-order 32-bit words, and any trailing partial word is dropped.
std::vector<int32_t> words(const std::string& bytes) {
  std::vector<int32_t> w(bytes.size() / 4);
  std::memcpy(w.data(), bytes.data(), w.size() * 4);
  return w;
}

TEST(PbtBcnf, Bytes) {
  {
    TempFile out;
    SatELite::BcnfWriter w(out.path.c_str());
    vec<Lit> c;
    c.push(mkLit(0));
    c.push(mkLit(1, true));
    w.addClause(c);
    c.clear();
    c.push(mkLit(2));
    w.addClause(c);
    EXPECT_TRUE(w.close());
    std::string b = out.read();
    // The 44 bytes are 4 magic bytes, three header words and one chunk of seven words: length 6,
    // the records (2: 0, 3) and (1: 4), then -1.
    ASSERT_EQ(b.size(), 16u + 7 * 4);
    EXPECT_EQ(b.substr(0, 4), "BCNF");
    std::vector<int32_t> got = words(b.substr(4));
    // Literals are 2*var+sign, so mkLit(1, true) is 3 and mkLit(2) is 4. The header words after
    // the first give 3 variables and 2 clauses.
    EXPECT_EQ(got, (std::vector<int32_t>{0x01020304, 3, 2, 6, 2, 0, 3, 1, 4, -1}));
  }
  {
    TempFile out;
    { SatELite::BcnfWriter w(out.path.c_str()); }
    std::string b = out.read();
    ASSERT_EQ(b.size(), 24u);
    EXPECT_EQ(b.substr(0, 4), "BCNF");
    EXPECT_EQ(words(b.substr(4)), (std::vector<int32_t>{0x01020304, 0, 0, 1, -1}));
  }
}

// Reads the chunks of a BCNF file back into clauses.
std::vector<std::vector<int32_t>> readChunks(const std::string& b, int& chunks) {
  // Skips the 16-byte header. Each chunk is a length word, then records of a count plus that many
  // literals, with -1 at offset length.
  std::vector<int32_t> w = words(b.substr(16));
  std::vector<std::vector<int32_t>> cls;
  chunks = 0;
  size_t at = 0;
  while (at < w.size()) {
    int32_t len = w[at];
    EXPECT_GE(len, 1);
    EXPECT_EQ(w[at + len], -1);
    size_t i = at + 1;
    while (i < at + (size_t)len) {
      int32_t n = w[i];
      cls.emplace_back(w.begin() + (long)i + 1, w.begin() + (long)i + 1 + n);
      i += (size_t)n + 1;
    }
    // The length word counts the record words plus the closing -1.
    EXPECT_EQ(i, at + (size_t)len);  // no record spans two chunks
    at += (size_t)len + 1;
    chunks++;
  }
  return cls;
}

TEST(PbtBcnf, ChunksAndAClauseLongerThanAChunk) {
  TempFile out;
  // One clause of this many words exceeds a chunk, so it must be written in a chunk of its own.
  const int huge = SatELite::BcnfWriter::kChunkWords + 5000;
  {
    SatELite::BcnfWriter w(out.path.c_str());
    vec<Lit> c;
    for (int k = 0; k < 3; k++) {
      c.clear();
      // Each of these clauses cycles through variables 0..999, and the second clause (k == 1) is
      // all negated.
      for (int i = 0; i < 400000; i++) c.push(mkLit(i % 1000, k == 1));
      w.addClause(c);
    }
    c.clear();
    for (int i = 0; i < huge; i++) c.push(mkLit(i));
    w.addClause(c);
    c.clear();
    c.push(mkLit(5, true));
    w.addClause(c);
    EXPECT_TRUE(w.close());
  }
  int chunks = 0;
  auto cls = readChunks(out.read(), chunks);
  ASSERT_EQ(cls.size(), 5u);
  EXPECT_EQ(chunks, 4);  // two long clauses, one, the huge one alone, the unit
  EXPECT_EQ(cls[1][7], 2 * 7 + 1);
  ASSERT_EQ((int)cls[3].size(), huge);
  EXPECT_EQ(cls[3][huge - 1], 2 * (huge - 1));
  EXPECT_EQ(cls[4], (std::vector<int32_t>{11}));
  std::vector<int32_t> head = words(out.read().substr(4, 12));
  // The variable count is one past the largest variable written (huge - 1), and five clauses were
  // written in all.
  EXPECT_EQ(head[1], huge);
  EXPECT_EQ(head[2], 5);
}

TEST(PbtBcnf, FailedWriteIsReported) {
  // Writes to /dev/full fail for lack of space, so close reports false.
  SatELite::BcnfWriter w("/dev/full");
  vec<Lit> c;
  c.push(mkLit(1));
  w.addClause(c);
  EXPECT_FALSE(w.close());
}

TEST(PbtBcnf, UnopenableEndsWithStatusTwo) {
  // Construction alone must end the child, with status 2.
  ChildResult r = runChild([] { SatELite::BcnfWriter w("/nonexistent-dir/out.bcnf"); });
  EXPECT_EQ(r.status, 2);
}

}  // namespace

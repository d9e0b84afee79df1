// The API trace: lines per call, environment overrides, files named by the
// environment (plain and compressed) and the installed trace file.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "lgl_util.hh"

namespace {

using namespace lgl_util;
namespace fs = std::filesystem;

// A fresh directory removed at the end of the test.
struct TempDir {
  fs::path path;
  TempDir() {
    // mkdtemp needs a writable array ending in six X's and replaces them in place, so the template
    // is a local array and not a string literal.
    char tmpl[] = "/tmp/lgltraceXXXXXX";
    path = mkdtemp(tmpl);
  }
  // remove_all deletes the whole tree, so every trace a test leaves inside goes with the
  // directory.
  ~TempDir() { fs::remove_all(path); }
  std::vector<std::string> entries() const {
    std::vector<std::string> res;
    // filename() drops the directory part, so callers compare bare names, such as the ones given
    // to LGLAPITRACE.
    for (const auto& e : fs::directory_iterator(path)) res.push_back(e.path().filename());
    return res;
  }
};

// Decompresses a whole gzip file into one string. If gzopen fails it returns the marker "<cannot
// open>", which no expected trace equals, so a failed open shows up as a failed comparison.
std::string read_gz(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return "<cannot open>";
  std::string res;
  char buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) res.append(buf, (size_t)n);
  gzclose(f);
  return res;
}

// Tests the two gzip magic bytes 0x1f 0x8b at the start of the raw file; a file shorter than two
// bytes, or plain text, gives false.
bool is_gzip(const std::string& path) {
  std::string raw = read_file(path);
  return raw.size() >= 2 && (unsigned char)raw[0] == 0x1f && (unsigned char)raw[1] == 0x8b;
}

TEST(LglTrace, InstalledFileGetsOneLinePerCall) {
  // tmpfile gives an anonymous read-write file, so the test can rewind it and read back what the
  // trace wrote.
  FILE* f = tmpfile();
  LGL* lgl = lglinit();
  // The expected text still begins with "init" although lglinit ran before the file was installed.
  lglwtrapi(lgl, f);
  lglsetopt(lgl, "verbose", 1);
  // An unknown option name leaves no line in the expected text.
  lglsetopt(lgl, "nosuchoption", 1);
  // The expected trace records 3 for this call, not the requested 99.
  lglsetopt(lgl, "verbose", 99);
  lglsetopt(lgl, "v", 2);
  lglsetopt(lgl, "seed", 0);  // unchanged values are traced too
  lglgetopt(lgl, "seed");     // queries are not traced
  // lglsetprefix adds no line to the expected text.
  lglsetprefix(lgl, "x ");
  lglrelease(lgl);
  // The caller's file stays open.
  rewind(f);
  std::string text;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  // One line per traced call, in call order, ending with "release"; the queries and the prefix
  // call add none.
  EXPECT_EQ(text, "init\noption verbose 1\noption verbose 3\noption v 2\noption seed 0\nrelease\n");
}

TEST(LglTrace, NullFileKeepsTracingOff) {
  LGL* lgl = lglinit();
  // A null file leaves the instance as it was: no trace pointer and state still UNUSED, which is
  // what lets the later lglwtrapi succeed.
  lglwtrapi(lgl, nullptr);
  EXPECT_EQ(lgl->apitrace, nullptr);
  EXPECT_EQ(lgl->state, UNUSED);
  FILE* f = tmpfile();
  lglwtrapi(lgl, f);  // still possible afterwards
  lglrelease(lgl);
  // A nonzero position after release shows that lines were written and that f is still open for
  // the caller.
  EXPECT_GT(ftell(f), 0);
  fclose(f);
}

TEST(LglTrace, EnvironmentTraceWithOverrides) {
  TempDir dir;
  std::string name = (dir.path / "trace.txt").string();
  // Fixes the umask so the mode check at the end expects 0644 whatever umask the test runner has;
  // the old value is restored after the block.
  mode_t old = umask(022);
  {
    ScopedEnv trace("LGLAPITRACE", name.c_str());
    ScopedEnv verbose("LGLVERBOSE", "1");
    ScopedEnv seed("LGLSEED", "5");
    ScopedEnv plain("LGLPLAIN", "0");  // equal to the default: not traced
    LGL* lgl = lglinit();
    lglsetout(lgl, stderr);
    lglsetopt(lgl, "elim", 0);
    lglrelease(lgl);
  }
  umask(old);
  // The overrides follow "init" with seed before verbose, although the variables were set in the
  // other order, and they come before the test's own elim call.
  EXPECT_EQ(read_file(name), "init\noption seed 5\noption verbose 1\noption elim 0\nrelease\n");
  struct stat st;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // Only the permission bits are compared: with umask 022 in force, the new file must end up 0644.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(LglTrace, CompressedTraceTakesTheNameLiterally) {
  TempDir dir;
  // The base name holds spaces, quotes and characters a shell treats specially, and it ends in
  // ".gz" so that the compressed path is taken.
  const std::string base = "a b;$(touch pwned)`touch x`'q\"r|s&.gz";
  std::string name = (dir.path / base).string();
  {
    ScopedEnv trace("LGLAPITRACE", name.c_str());
    LGL* lgl = lglinit();
    // Checked right after lglinit, so the value comes from the name alone, before any call is
    // traced.
    EXPECT_EQ(lgl->closeapitrace, 2);
    lglsetopt(lgl, "seed", 3);
    lglrelease(lgl);
  }
  // Exactly one entry means the name was neither split nor run, and no other file was created.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{base});
  EXPECT_TRUE(is_gzip(name));
  EXPECT_EQ(read_gz(name), "init\noption seed 3\nrelease\n");
}

TEST(LglTrace, CompressionDependsOnTheSuffixOnly) {
  TempDir dir;
  fs::path cwd = fs::current_path();
  // Relative names in the cases then land inside the temporary directory; EXPECT failures do not
  // return, so the old directory is always restored at the end.
  fs::current_path(dir.path);
  const struct {
    const char* name;
    bool gz;
  } cases[] = {{".gz", true}, {"gz", false}, {"x.gz", true}, {"x.gzip", false}, {"a.GZ", false}};
  for (const auto& c : cases) {
    {
      ScopedEnv trace("LGLAPITRACE", c.name);
      LGL* lgl = lglinit();
      lglrelease(lgl);
    }
    EXPECT_EQ(is_gzip(c.name), c.gz) << c.name;
    // The reader is picked by the expected kind, so the content check stands apart from the
    // magic-byte check.
    EXPECT_EQ(c.gz ? read_gz(c.name) : read_file(c.name), "init\nrelease\n") << c.name;
  }
  fs::current_path(cwd);
}

TEST(LglTrace, UnwritableTargetsGiveWarnings) {
  TempDir dir;
  fs::path target = dir.path / "target";
  fs::path link = dir.path / "link";
  { std::ofstream(target) << "keep\n"; }
  // A symbolic link to an existing file is one of the refused targets.
  fs::create_symlink(target, link);
  const struct {
    std::string name;
    std::string warning;
  } cases[] = {
      {"/nonexistent-dir/trace", "*** warning in 'lglib': can not write API trace to "
                                 "'/nonexistent-dir/trace'\n"},
      {link.string(), "*** warning in 'lglib': can not write API trace to '" + link.string() +
                          "'\n"},
      {"/nonexistent-dir/trace.gz", "*** warning in 'lglib': can not write API trace to "
                                    "'/nonexistent-dir/trace.gz'\n"},
  };
  // Each case uses a fresh instance; the warning goes to stdout, which is captured around the
  // whole lifetime of the instance.
  for (const auto& c : cases) {
    ScopedEnv trace("LGLAPITRACE", c.name.c_str());
    testing::internal::CaptureStdout();
    LGL* lgl = lglinit();
    lglsetopt(lgl, "seed", 1);  // the instance works without a trace
    EXPECT_EQ(lglgetopt(lgl, "seed"), 1);
    lglrelease(lgl);
    // Stdout must hold exactly the one warning line and nothing else.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.warning) << c.name;
  }
  EXPECT_EQ(read_file(target.string()), "keep\n");  // symbolic links are not followed
}

TEST(LglTrace, FailedWriteIsReported) {
  // access returns 0 when the device is writable; any other result skips the test.
  if (access("/dev/full", W_OK)) GTEST_SKIP() << "no /dev/full";
  // /dev/full accepts the open, but writes to it fail, so the error appears only when the trace is
  // closed at release.
  for (const char* name : {"/dev/full"}) {
    ScopedEnv trace("LGLAPITRACE", name);
    testing::internal::CaptureStdout();
    LGL* lgl = lglinit();
    lglrelease(lgl);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*** warning in 'lglib': failed to close API trace\n");
  }
}

TEST(LglTraceDeath, InstallationErrors) {
  FILE* f = tmpfile();
  // A null manager ends the process with exit code 1.
  EXPECT_EXIT(lglwtrapi(nullptr, f), testing::ExitedWithCode(1),
              "\\*\\*\\* API usage error of 'lglib' in 'lglwtrapi': uninitialized manager");
  LGL* lgl = lglinit();
  lglsetopt(lgl, "seed", 1);
  // After lglsetopt the state is no longer UNUSED, so installing a trace is a usage error.
  EXPECT_DEATH(lglwtrapi(lgl, f), "API usage error of 'lglib' in 'lglwtrapi': !\\(UNUSED\\)");
  lglrelease(lgl);
  lgl = lglinit();
  // Death tests run their statement in a child process, so this instance has not been touched by
  // the failing calls above.
  lglwtrapi(lgl, f);
  // A second installation is refused even when it names the same file.
  EXPECT_DEATH(lglwtrapi(lgl, f), "in 'lglwtrapi': can only write one API trace");
  lglrelease(lgl);
  fclose(f);
}

}  // namespace

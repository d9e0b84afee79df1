// Temporary-file registry and BCNF writer of the translator's second SAT
// solver.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pbtranslator/sat_elite.hh"

namespace pbtrans {
namespace SatELite {

// Declared before the finaliser so that they are destroyed after it.
vec<const char*> tmp_files;
vec<FILE*> tmp_fps;
static Finalizer_TmpFiles Finalizer_TmpFiles_instance;

namespace {

[[noreturn]] void cannotCreate(const char* prefix) {
  std::fprintf(stderr, "ERROR! Could not create temporary file with prefix: %s\n", prefix);
  std::exit(1);
}

void unregister(int i) {
  std::fclose(tmp_fps[i]);
  std::free(const_cast<char*>(tmp_files[i]));
  tmp_fps[i] = tmp_fps.last();
  tmp_files[i] = tmp_files.last();
  tmp_fps.pop();
  tmp_files.pop();
}

}  // namespace

FILE* createTmpFile(const char* prefix, const char* mode, char** path_out) {
  const size_t n = std::strlen(prefix);
  char* path = static_cast<char*>(xmalloc(n + 7));
  std::memcpy(path, prefix, n);
  std::memcpy(path + n, "XXXXXX", 7);
  int fd = mkostemp(path, O_CLOEXEC);
  if (fd < 0) {
    std::free(path);
    cannotCreate(prefix);
  }
  // Gone from the directory at once: nothing is left behind, whatever ends
  // the process. The stream keeps the file alive.
  ::unlink(path);
  FILE* fp = fdopen(fd, mode);
  if (fp == nullptr) {
    ::close(fd);
    std::free(path);
    cannotCreate(prefix);
  }
  tmp_fps.push(fp);
  tmp_files.push(path);
  if (path_out != nullptr) *path_out = path;
  return fp;
}

void deleteTmpFile(const char* name, bool exact) {
  const size_t n = std::strlen(name);
  for (int i = 0; i < tmp_files.size();) {
    const char* p = tmp_files[i];
    bool match = exact ? std::strcmp(p, name) == 0 : std::strlen(p) == n + 6 && std::strncmp(p, name, n) == 0;
    if (match)
      unregister(i);  // the last entry moved here: look at i again
    else
      i++;
  }
}

void deleteTmpFiles() {
  for (int i = 0; i < tmp_files.size(); i++) {
    std::fclose(tmp_fps[i]);
    std::free(const_cast<char*>(tmp_files[i]));
  }
  tmp_fps.clear();
  tmp_files.clear();
}

Finalizer_TmpFiles::~Finalizer_TmpFiles() { deleteTmpFiles(); }

// ------------------------------------------------------------ BCNF

BcnfWriter::BcnfWriter(const char* path) {
  stream = std::fopen(path, "w+b");
  if (stream == nullptr) {
    std::fprintf(stderr, "ERROR! Could not open file for writing: %s\n", path);
    std::exit(2);
  }
  static const char zeros[16] = {};
  if (std::fwrite(zeros, 1, sizeof zeros, stream) != sizeof zeros) write_failed = true;
  buffer.growTo(kChunkWords, 0);
}

void BcnfWriter::writeChunk() {
  buffer[0] = fill;
  buffer[fill++] = -1;
  if (std::fwrite(buffer.data, sizeof(int32_t), (size_t)fill, stream) != (size_t)fill) write_failed = true;
  fill = 1;
}

void BcnfWriter::addClause(const vec<Lit>& lits) {
  const int n = lits.size();
  clauses_written++;
  if (fill > 1 && (int64_t)fill + n + 3 > kChunkWords - 1) writeChunk();
  // A clause longer than a chunk gets a chunk of its own, as long as it
  // needs: the length word, the record and the terminator.
  if ((int64_t)fill + n + 2 > buffer.size()) buffer.growTo(fill + n + 2, 0);
  buffer[fill++] = n;
  for (int i = 0; i < n; i++) {
    buffer[fill++] = lits[i];
    if (lits[i] / 2 + 1 > vars_written) vars_written = lits[i] / 2 + 1;
  }
}

bool BcnfWriter::close() {
  if (stream == nullptr) return !write_failed;
  writeChunk();
  buffer.clear(true);
  if (std::fflush(stream) != 0) write_failed = true;
  std::rewind(stream);
  const int32_t header[4] = {0, 0x01020304, vars_written, clauses_written};
  if (std::fwrite("BCNF", 1, 4, stream) != 4 || std::fwrite(header + 1, sizeof(int32_t), 3, stream) != 3)
    write_failed = true;
  if (std::fclose(stream) != 0) write_failed = true;
  stream = nullptr;
  return !write_failed;
}

}  // namespace SatELite
}  // namespace pbtrans

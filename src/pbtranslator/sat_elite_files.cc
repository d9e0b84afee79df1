// Temporary-file registry, BCNF writer and simplified-formula output of the
// translator's second SAT solver.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pbtranslator/sat_elite.hh"

namespace pbtrans {
namespace SatELite {

// Declared before the finaliser so that they are destroyed after it.
vec<const char*> tmp_files;
vec<FILE*> tmp_fps;
// Its destructor runs deleteTmpFiles when static objects are destroyed, which std::exit also
// triggers, so each std::exit path in this program still closes the registered streams.
static Finalizer_TmpFiles Finalizer_TmpFiles_instance;

namespace {

// Shared failure exit of createTmpFile; since it never returns, callers free the path buffer
// before calling it.
[[noreturn]] void cannotCreate(const char* prefix) {
  std::fprintf(stderr, "ERROR! Could not create temporary file with prefix: %s\n", prefix);
  std::exit(1);
}

// Removes entry i by moving the last entry into its place, so the registry keeps no order; both
// vectors change in step, so index i always names one file in each.
void unregister(int i) {
  std::fclose(tmp_fps[i]);
  std::free(const_cast<char*>(tmp_files[i]));
  tmp_fps[i] = tmp_fps.last();
  tmp_files[i] = tmp_files.last();
  tmp_fps.pop();
  tmp_files.pop();
}

}  // namespace

// The buffer holds the prefix, six 'X' characters that mkostemp replaces, and the terminator
// copied by the 7-byte memcpy: prefix "/tmp/p" (6 characters) takes 13 bytes.
FILE* createTmpFile(const char* prefix, const char* mode, char** path_out) {
  const size_t n = std::strlen(prefix);
  char* path = static_cast<char*>(xmalloc(n + 7));
  std::memcpy(path, prefix, n);
  std::memcpy(path + n, "XXXXXX", 7);
  // O_CLOEXEC keeps the descriptor from passing into programs started with exec.
  int fd = mkostemp(path, O_CLOEXEC);
  if (fd < 0) {
    std::free(path);
    cannotCreate(prefix);
  }
  // Gone from the directory at once: nothing is left behind, whatever ends
  // the process. The stream keeps the file alive.
  ::unlink(path);
  // On success the stream owns the descriptor; on failure the descriptor is still open and is
  // closed by hand.
  FILE* fp = fdopen(fd, mode);
  if (fp == nullptr) {
    ::close(fd);
    std::free(path);
    cannotCreate(prefix);
  }
  tmp_fps.push(fp);
  tmp_files.push(path);
  // The path handed out is the registry's own copy and is freed when the entry is unregistered.
  if (path_out != nullptr) *path_out = path;
  return fp;
}

void deleteTmpFile(const char* name, bool exact) {
  const size_t n = std::strlen(name);
  for (int i = 0; i < tmp_files.size();) {
    const char* p = tmp_files[i];
    // Non-exact matching accepts the names createTmpFile makes from this prefix: the same leading
    // characters and exactly six more. For name "/tmp/q", a 12-character path starting with it
    // matches and a 13-character one does not.
    bool match = exact ? std::strcmp(p, name) == 0 : std::strlen(p) == n + 6 && std::strncmp(p, name, n) == 0;
    if (match)
      unregister(i);  // the last entry moved here: look at i again
    else
      i++;
  }
}

// Closes everything in one pass and empties both vectors afterwards, so no entry has to be moved.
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
  // Sixteen zero bytes reserve the header, which close() writes once the counts are known.
  if (std::fwrite(zeros, 1, sizeof zeros, stream) != sizeof zeros) write_failed = true;
  // One chunk of words; fill starts at 1 because word 0 receives the chunk length only when the
  // chunk is written.
  buffer.growTo(kChunkWords, 0);
}

void BcnfWriter::writeChunk() {
  // L counts the words before the terminator, itself included. One 2-literal clause gives fill 4,
  // so the chunk is 4, 2, a, b, -1 and five words are written.
  buffer[0] = fill;
  buffer[fill++] = -1;
  if (std::fwrite(buffer.data, sizeof(int32_t), (size_t)fill, stream) != (size_t)fill) write_failed = true;
  fill = 1;
}

void BcnfWriter::addClause(const vec<Lit>& lits) {
  const int n = lits.size();
  clauses_written++;
  // Flushes a non-empty chunk when the record (n + 1 words) and the terminator would not fit with
  // a word to spare; an empty chunk is never flushed here, so a long clause starts its own chunk.
  if (fill > 1 && (int64_t)fill + n + 3 > kChunkWords - 1) writeChunk();
  // A clause longer than a chunk gets a chunk of its own, as long as it
  // needs: the length word, the record and the terminator.
  if ((int64_t)fill + n + 2 > buffer.size()) buffer.growTo(fill + n + 2, 0);
  buffer[fill++] = n;
  for (int i = 0; i < n; i++) {
    buffer[fill++] = lits[i];
    // A literal's variable is lit / 2, so the count is the highest variable plus one: literal 7 is
    // variable 3 and raises the count to 4.
    if (lits[i] / 2 + 1 > vars_written) vars_written = lits[i] / 2 + 1;
  }
}

bool BcnfWriter::close() {
  // A second call, as from the destructor after an explicit close, writes nothing and repeats the
  // earlier result.
  if (stream == nullptr) return !write_failed;
  // Always writes a final chunk, even an empty one (the words 1, -1).
  writeChunk();
  buffer.clear(true);
  // rewind clears the stream's error indicator, so failures of the buffered data are collected
  // before it.
  if (std::fflush(stream) != 0) write_failed = true;
  std::rewind(stream);
  // The order mark is written in native byte order, so a reader can tell how to read the later
  // words; header[0] only stands in for the four magic bytes written separately.
  const int32_t header[4] = {0, 0x01020304, vars_written, clauses_written};
  if (std::fwrite("BCNF", 1, 4, stream) != 4 || std::fwrite(header + 1, sizeof(int32_t), 3, stream) != 3)
    write_failed = true;
  if (std::fclose(stream) != 0) write_failed = true;
  stream = nullptr;
  return !write_failed;
}

}  // namespace SatELite
}  // namespace pbtrans

namespace pbtrans {
namespace SatELite {

namespace {

[[noreturn]] void outputFailed(const char* what, const char* name) {
  std::fprintf(stderr, "ERROR! Could not %s output file: %s\n", what, name);
  std::exit(1);
}

}  // namespace

void Solver::writeSimplified() {
  // Numbers the non-eliminated variables that occur, in increasing order. With four variables
  // where 1 is eliminated and 2 occurs nowhere, 0 becomes 0 and 3 becomes 1. The numbering reads
  // the occurrence lists, so they must list the stored clauses.
  vec<int> number(nVars(), -1);
  int n_numbered = 0;
  for (int v = 0; v < nVars(); v++)
    if (!eliminated[v] && (occurs[mkLit(v)].size() > 0 || occurs[mkLit(v, true)].size() > 0))
      number[v] = n_numbered++;
  if (verbosity > 0) {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    reportf("==============================================================================\n");
    reportf("Result  :   #vars: %d   #clauses: %d   #literals: %d\n", n_numbered, nClauses(), n_clause_lits);
    reportf("CPU time:   %g s\n", (double)ru.ru_utime.tv_sec + (double)ru.ru_utime.tv_usec / 1000000);
    reportf("==============================================================================\n");
  }
  const char* name = output_file != nullptr ? output_file : "pre-satelited.cnf";
  const size_t len = std::strlen(name);
  // number[] is -1 for unnumbered variables, so renumber only gives a valid literal for variables
  // found in the occurrence lists.
  auto renumber = [&](Lit p) { return mkLit(number[pbtrans::var(p)], sign(p)); };
  // The length test keeps name + len - 5 inside the string.
  if (len >= 5 && std::strcmp(name + len - 5, ".bcnf") == 0) {
    BcnfWriter w(name);
    vec<Lit> ls;
    for (int i = 0; i < clauses.size(); i++) {
      Clause c = clauses[i];
      // Vacated table slots hold Clause_NULL and are skipped.
      if (c == Clause_NULL) continue;
      ls.clear();
      for (int k = 0; k < c->size(); k++) ls.push(renumber((*c)[k]));
      w.addClause(ls);
    }
    if (!w.close()) outputFailed("write", name);
  } else {
    const bool to_stdout = std::strcmp(name, "-") == 0;
    FILE* out = to_stdout ? stdout : std::fopen(name, "wb");
    if (out == nullptr) {
      std::fprintf(stderr, "ERROR! Could not open output file: %s\n", name);
      std::exit(1);
    }
    // A DIMACS header with the renumbered variable count and the live clause count, then comment
    // lines that repeat them along with the literal count.
    bool good = std::fprintf(out, "p cnf %d %d\nc\nc   #vars: %d   #clauses: %d   #literals: %d\nc\n", n_numbered,
                             nClauses(), n_numbered, nClauses(), n_clause_lits) >= 0;
    for (int i = 0; i < clauses.size() && good; i++) {
      Clause c = clauses[i];
      if (c == Clause_NULL) continue;
      for (int k = 0; k < c->size() && good; k++) {
        Lit p = renumber((*c)[k]);
        // DIMACS numbers variables from 1 and marks a negative literal with a minus sign.
        good = std::fprintf(out, "%s%d ", sign(p) ? "-" : "", pbtrans::var(p) + 1) >= 0;
      }
      good = good && std::fprintf(out, "0\n") >= 0;
    }
    // ferror also catches failures of earlier buffered writes that fprintf did not report.
    good = std::fflush(out) == 0 && !std::ferror(out) && good;
    // When the name is "-", this closes standard output as well.
    if (std::fclose(out) != 0) good = false;
    if (!good) outputFailed("write", name);
  }
  // The map has three lines, each ending in 0: the original variable count; the level-0 values of
  // non-eliminated variables as signed 1-based literals; and, in new-number order, the original
  // 1-based number of each kept variable (the example above gives 1 4 0).
  if (varmap_file != nullptr) {
    FILE* out = std::fopen(varmap_file, "wb");
    if (out == nullptr) {
      std::fprintf(stderr, "ERROR! Could not open output file: %s\n", varmap_file);
      std::exit(1);
    }
    bool good = std::fprintf(out, "%d 0\n", nVars()) >= 0;
    bool first = true;
    for (int v = 0; v < nVars(); v++)
      if (!eliminated[v] && values[v] != l_Undef) {
        good = std::fprintf(out, "%s%s%d", first ? "" : " ", values[v] == l_False ? "-" : "", v + 1) >= 0 && good;
        first = false;
      }
    good = std::fprintf(out, " 0\n") >= 0 && good;
    first = true;
    for (int v = 0; v < nVars(); v++)
      if (number[v] >= 0) {
        good = std::fprintf(out, "%s%d", first ? "" : " ", v + 1) >= 0 && good;
        first = false;
      }
    good = std::fprintf(out, " 0\n") >= 0 && good;
    good = std::fflush(out) == 0 && !std::ferror(out) && good;
    if (std::fclose(out) != 0) good = false;
    if (!good) outputFailed("write", varmap_file);
  }
  // Sends the records of eliminated clauses to their file before the process ends; with no stream,
  // fflush(nullptr) flushes every output stream.
  std::fflush(elim_stream);
  // Never returns: the program ends here with status 0, and the static finaliser closes the
  // temporary files.
  std::exit(0);
}

}  // namespace SatELite
}  // namespace pbtrans

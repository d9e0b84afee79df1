// Helpers of the translator's base vocabulary: checked allocation, string
// copies, Int conversion and hash-map capacities.
#include "pbtranslator/ms_global.hh"

#include "clset/open_line.hh"

namespace pbtrans {

void* xmalloc(size_t bytes) {
  // A zero request asks for one byte, so a null result only ever means the allocation failed.
  void* p = std::malloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) throw OutOfMemoryException();
  return p;
}

char* Xstrdup(const char* s) {
  size_t n = std::strlen(s) + 1;
  char* copy = static_cast<char*>(xmalloc(n));
  std::memcpy(copy, s, n);
  return copy;
}

int toint(Int x) {
  int64_t v = tolong(x);
  // The test runs on the 64-bit value: 2^31 throws, -2^31 passes.
  if (v < INT_MIN || v > INT_MAX) throw Exception_IntOverflow("toint");
  return (int)v;
}

// Each entry is about twice the one before.
const int prime_twins[25] = {31,       73,       151,      313,       643,       1291,      2593,
                             5233,     10501,    21013,    42073,     84181,     168451,    337219,
                             674701,   1349473,  2699299,  5398891,   10798093,  21596719,  43193641,
                             86387383, 172775299, 345550609, 691101253};

int map_next_capacity(int cap) {
  int64_t want = 2 * (int64_t)cap;
  // Example: cap 31 wants 62 and gets 73; cap 73 wants 146 and gets 151. At the last entry the
  // same count comes back and rehash leaves the buckets as they are.
  if (want <= prime_twins[0]) return prime_twins[0];
  for (int i = 1; i < 25; i++)
    if (prime_twins[i] >= want) return prime_twins[i];
  // The table ends here: the map keeps its buckets and chains grow longer.
  return prime_twins[24];
}

void vreportf(ReportState& state, const char* format, va_list args) {
  char* text = vnsprintf(format, args);
  if (state.at_line_start) end_open_line();
  for (const char* p = text; *p != '\0'; p++) {
    if (state.at_line_start) std::fputs("c ", stdout);
    // A backspace at a line start still gets the "c " prefix and then ends the line start, so bold
    // text continues on that prefixed line.
    if (*p == '\b') {
      state.bold = !state.bold;
      std::fputs(state.bold ? "\x1b[1m" : "\x1b[0m", stdout);
      state.at_line_start = false;
    } else {
      std::fputc(*p, stdout);
      // A carriage return also counts as a line end, so a rewritten line gets the prefix again.
      state.at_line_start = *p == '\n' || *p == '\r';
    }
  }
  std::free(text);
  std::fflush(stdout);
}

char* vnsprintf(const char* format, va_list args) {
  // Measured on a copy of the argument list, since formatting consumes it.
  va_list measure;
  va_copy(measure, args);
  int n = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A formatting error gives an empty string rather than a failure.
  if (n < 0) n = 0;
  char* text = static_cast<char*>(xmalloc((size_t)n + 1));
  if (std::vsnprintf(text, (size_t)n + 1, format, args) < 0) text[0] = '\0';
  return text;
}

char* nsprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char* text = vnsprintf(format, args);
  va_end(args);
  return text;
}

}  // namespace pbtrans

// maxsat_checker: verifies a MaxSAT solver's output against the formula.
//
//   maxsat_checker FORMULA SOLVER_OUTPUT [EXPECTED]
//
// FORMULA is DIMACS CNF or WCNF, plain or gzip-compressed. The output must hold
// one "s" line. For "s OPTIMUM FOUND" the "v" lines must give a value to every
// variable of the formula, satisfy every hard clause, and the last "o" line must
// equal the weight of the soft clauses the model falsifies. EXPECTED is the
// optimum cost, or UNSAT, in which case "s UNSATISFIABLE" is required.
// For "s SATISFIABLE" of a CNF formula the "v" lines must satisfy every clause.
// For "s UNKNOWN" (an anytime answer) the "o" lines must strictly decrease and
// the last "v" line alone is a model whose cost is the last "o" line; without
// "o" lines there is nothing to check.
//
// Weights as the solver splits them: CNF clauses are soft with weight 1. In WCNF
// a weight above the top weight is lowered to it (unless the top is 0), a clause
// is hard when its weight equals the top (so a top of 1 makes every clause of a
// positive weight hard); a weight-0 clause is never hard and costs nothing.
// Without a top, only the weight 2^63-1 is hard.
//
// Exit status: 0 when everything holds, 1 on a wrong result, 2 on bad usage or
// an unreadable formula or output.
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using i64 = long long;
using i128 = __int128;

[[noreturn]] void fail(int status, const std::string& msg) {
  std::fprintf(stderr, "maxsat_checker: %s\n", msg.c_str());
  std::exit(status);
}

std::string to_string128(i128 v) {
  if (v == 0) return "0";
  bool neg = v < 0;
  std::string s;
  while (v != 0) {
    int d = static_cast<int>(v % 10);
    s.insert(s.begin(), static_cast<char>('0' + (d < 0 ? -d : d)));
    v /= 10;
  }
  return neg ? "-" + s : s;
}

bool parse_i64(const std::string& tok, i64& out) {
  if (tok.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(tok.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

std::string read_all(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) fail(2, "cannot open " + path);
  std::string text;
  char buf[1 << 16];
  for (;;) {
    int n = gzread(f, buf, sizeof buf);
    if (n < 0) fail(2, "cannot read " + path);
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  gzclose(f);
  return text;
}

struct Clause {
  std::vector<i64> lits;
  i64 weight;  // after lowering to the top weight
  bool hard;
};

struct Formula {
  std::vector<Clause> clauses;
  i64 max_var = 0;
  bool wcnf = false;
};

Formula read_formula(const std::string& path) {
  std::istringstream in(read_all(path));
  Formula f;
  bool have_p = false, wcnf = false;
  i64 top = INT64_MAX;
  std::string line;
  std::vector<std::string> pending;  // tokens of a clause spread over lines
  size_t lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    std::istringstream ls(line);
    std::string tok;
    if (!(ls >> tok)) continue;
    if (tok[0] == 'c' && pending.empty()) continue;
    if (tok == "p" && !have_p) {
      std::string fmt, a, b, t;
      ls >> fmt >> a >> b;
      if (fmt == "cnf") {
        wcnf = false;
      } else if (fmt == "wcnf") {
        wcnf = true;
        if (ls >> t && !parse_i64(t, top)) fail(2, "bad top weight in " + path);
      } else {
        fail(2, "unknown format '" + fmt + "' in " + path);
      }
      have_p = true;
      continue;
    }
    if (!have_p) fail(2, "clause before the format line in " + path);
    do {
      if (tok[0] == 'c') break;  // comment after a clause's end on the same line
      pending.push_back(tok);
      if (tok != "0" || (wcnf && pending.size() == 1)) continue;
      Clause cl;
      size_t first = 0;
      cl.weight = 1;
      if (wcnf && !parse_i64(pending[0], cl.weight)) fail(2, "bad weight at line " + std::to_string(lineno));
      if (wcnf) first = 1;
      for (size_t i = first; i + 1 < pending.size(); ++i) {
        i64 lit;
        if (!parse_i64(pending[i], lit) || lit == 0 || lit == INT64_MIN) {
          fail(2, "bad literal '" + pending[i] + "' at line " + std::to_string(lineno));
        }
        cl.lits.push_back(lit);
        f.max_var = std::max(f.max_var, lit < 0 ? -lit : lit);
      }
      cl.hard = false;
      if (wcnf) {
        if (cl.weight < 0) fail(2, "negative weight at line " + std::to_string(lineno));
        if (top != 0 && cl.weight > top) cl.weight = top;
        cl.hard = cl.weight != 0 && cl.weight == top;
      }
      f.clauses.push_back(std::move(cl));
      pending.clear();
    } while (ls >> tok);
  }
  if (!have_p) fail(2, "no format line in " + path);
  f.wcnf = wcnf;
  if (!pending.empty()) fail(2, "last clause of " + path + " has no closing 0");
  return f;
}

struct Output {
  std::vector<std::string> s_lines;
  bool have_o = false;
  i64 o = 0;
  std::vector<i64> o_values;
  bool have_v = false;
  std::vector<std::string> v_lines;  // the text after "v" of every v line
  std::map<i64, bool> model;
};

// The model given by the v lines from index first on.
std::map<i64, bool> model_of(const std::vector<std::string>& v_lines, size_t first) {
  std::map<i64, bool> model;
  for (size_t k = first; k < v_lines.size(); ++k) {
    std::istringstream ls(v_lines[k]);
    std::string tok;
    while (ls >> tok) {
      i64 lit;
      if (!parse_i64(tok, lit) || lit == INT64_MIN) fail(1, "bad v literal: " + tok);
      if (lit == 0) continue;
      i64 var = lit < 0 ? -lit : lit;
      auto [it, fresh] = model.emplace(var, lit > 0);
      if (!fresh && it->second != (lit > 0)) fail(1, "variable " + std::to_string(var) + " given both values");
    }
  }
  return model;
}

// Whether the model makes a literal of the clause true; every variable of the
// clause must have a value.
bool satisfied(const Clause& cl, const std::map<i64, bool>& model) {
  bool sat = false;
  for (i64 l : cl.lits) {
    i64 var = l < 0 ? -l : l;
    auto it = model.find(var);
    if (it == model.end()) fail(1, "variable " + std::to_string(var) + " has no value in the model");
    if (it->second == (l > 0)) sat = true;
  }
  return sat;
}

Output read_output(const std::string& path) {
  std::ifstream in(path);
  if (!in) fail(2, "cannot open " + path);
  Output out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == 'c') continue;
    if (line.rfind("s ", 0) == 0) {
      out.s_lines.push_back(line.substr(2));
    } else if (line.rfind("o ", 0) == 0) {
      if (!parse_i64(line.substr(2), out.o)) fail(1, "bad o line: " + line);
      out.have_o = true;
      out.o_values.push_back(out.o);
    } else if (line == "v" || line.rfind("v ", 0) == 0) {
      out.have_v = true;
      out.v_lines.push_back(line.substr(1));
    } else {
      fail(1, "unexpected output line: " + line);
    }
  }
  return out;
}

std::string clause_text(const Clause& cl) {
  std::string s;
  for (i64 l : cl.lits) s += std::to_string(l) + " ";
  return s + "0";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s FORMULA SOLVER_OUTPUT [EXPECTED_OPTIMUM|UNSAT]\n", argv[0]);
    return 2;
  }
  Formula f = read_formula(argv[1]);
  Output out = read_output(argv[2]);
  bool expect_unsat = false, have_expected = false;
  i64 expected = 0;
  if (argc == 4) {
    std::string e = argv[3];
    if (e == "UNSAT") {
      expect_unsat = true;
    } else if (!parse_i64(e, expected)) {
      fail(2, "expected optimum is neither a number nor UNSAT: " + e);
    }
    have_expected = true;
  }

  if (out.s_lines.size() != 1) fail(1, "expected one s line, found " + std::to_string(out.s_lines.size()));
  const std::string& status = out.s_lines[0];
  if (status == "UNKNOWN") {
    if (expect_unsat) fail(1, "solver says UNKNOWN, expected UNSAT");
    for (size_t k = 1; k < out.o_values.size(); ++k) {
      if (out.o_values[k] >= out.o_values[k - 1]) {
        fail(1, "o line " + std::to_string(out.o_values[k]) + " does not improve on " +
                    std::to_string(out.o_values[k - 1]));
      }
    }
    if (!out.have_o) {
      if (out.have_v) fail(1, "v line without an o line");
      std::printf("OK: UNKNOWN without a claimed cost\n");
      return 0;
    }
    if (!out.have_v) fail(1, "no v line");
    // Only the last v line: each one is a whole assignment.
    out.model = model_of(out.v_lines, out.v_lines.size() - 1);
  } else {
    out.model = model_of(out.v_lines, 0);
  }
  if (status == "SATISFIABLE" && !f.wcnf) {
    if (expect_unsat) fail(1, "solver says SATISFIABLE, expected UNSAT");
    if (!out.have_v) fail(1, "no v line");
    for (const Clause& cl : f.clauses) {
      if (!satisfied(cl, out.model)) fail(1, "clause falsified: " + clause_text(cl));
    }
    std::printf("OK: every clause satisfied\n");
    return 0;
  }
  if (status == "UNSATISFIABLE") {
    if (!expect_unsat) fail(1, "solver says UNSATISFIABLE, expected " + (have_expected ? std::to_string(expected) : std::string("a verifiable optimum (give UNSAT to accept)")));
    if (out.have_o || out.have_v) fail(1, "o or v line after s UNSATISFIABLE");
    std::printf("OK: UNSATISFIABLE as expected\n");
    return 0;
  }
  if (status != "OPTIMUM FOUND" && status != "UNKNOWN") fail(1, "unexpected s line: s " + status);
  if (expect_unsat) fail(1, "solver found an optimum, expected UNSAT");
  if (!out.have_o) fail(1, "no o line");
  if (!out.have_v) fail(1, "no v line");

  i128 cost = 0;
  for (const Clause& cl : f.clauses) {
    if (satisfied(cl, out.model)) continue;
    if (cl.hard) fail(1, "hard clause falsified: " + clause_text(cl));
    cost += cl.weight;
  }
  if (cost != out.o) fail(1, "o line says " + std::to_string(out.o) + " but the model falsifies soft weight " + to_string128(cost));
  if (have_expected && status != "UNKNOWN" && out.o != expected) {
    fail(1, "cost " + std::to_string(out.o) + " is not the expected optimum " + std::to_string(expected));
  }
  std::printf("OK: cost %lld verified\n", out.o);
  return 0;
}

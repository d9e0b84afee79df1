#pragma once
// The translator's second SAT solver: clauses with ids in flat tables, clause
// sets keyed by id, its CDCL search; and its file services: the registry of
// temporary files (created with mkstemp and unlinked at once, so none is left
// behind on any path) and the writer of the binary clause format BCNF.
#include <cstdio>

#include "pbtranslator/minisat.hh"

namespace pbtrans {
namespace SatELite {

// ------------------------------------------------------------ clauses

// A clause record: id, signature (OR of 1 << (literal mod 64)), size * 2 +
// learnt, the literals and, for a learnt clause, a float activity.
class ClauseData {
 public:
  int32_t id;
  uint64_t signature;
  int32_t size_learnt;

  int size() const { return size_learnt >> 1; }
  bool learnt() const { return size_learnt & 1; }
  Lit* lits() { return reinterpret_cast<Lit*>(this + 1); }
  const Lit* lits() const { return reinterpret_cast<const Lit*>(this + 1); }
  Lit& operator[](int i) { return lits()[i]; }
  Lit operator[](int i) const { return lits()[i]; }
  float activity() const {
    float f;
    std::memcpy(&f, lits() + size(), sizeof f);
    return f;
  }
  void setActivity(float f) { std::memcpy(lits() + size(), &f, sizeof f); }
  void computeSignature() {
    signature = 0;
    for (int i = 0; i < size(); i++) signature |= (uint64_t)1 << (lits()[i] & 63);
  }
};

// A clause handle; Clause_NULL is none.
using Clause = ClauseData*;
constexpr Clause Clause_NULL = nullptr;

// A set of clauses keyed by id: the slot of each id, the slots (vacated ones
// hold Clause_NULL) and the vacated slots, reused last vacated first.
class CSet {
 public:
  vec<int> slot_of;
  vec<Clause> members;
  vec<int> free_slots;

  // True when c was already a member.
  bool add(Clause c);
  // True when c was a member.
  bool exclude(Clause c);
  void clear();
  int size() const { return members.size(); }
  Clause operator[](int i) const { return members[i]; }
};

// Removes x from v, keeping the order of the others.
void remove(vec<CSet*>& v, CSet* const& x);

enum OccurMode { occur_off = 0, occur_original = 1, occur_all = 2 };

struct SearchParams {
  double var_decay_rate;
  double clause_decay_rate;
  double random_freq;
  bool simplify;
};

// Learnt clauses by activity, lower first.
struct reduceDB_lt {
  bool operator()(Clause x, Clause y) const { return x->activity() < y->activity(); }
};

// Settings of the solver (fixed at their defaults in this program).
extern bool opt_confl_1sub;
extern bool opt_confl_ksub;
extern bool opt_keep_all;
extern bool opt_no_random;
extern bool opt_0sub;
extern bool opt_1sub;
extern bool opt_var_elim;
extern bool opt_def_elim;
extern bool opt_unit_def;
extern bool opt_hyper1_res;
extern bool opt_niver;
extern bool opt_asym_branch;
extern bool opt_pure_literal;
extern bool opt_repeated_sub;
extern bool opt_pre_sat;
extern const char* output_file;
extern const char* varmap_file;

class Solver {
 public:
  bool ok = true;
  vec<Clause> clauses;
  vec<int> free_clause_ids;
  vec<Clause> learnt_clauses;
  vec<int> free_learnt_ids;
  double clause_step = 1.0;
  double clause_step_growth = 1.0;
  int n_clause_lits = 0;
  FILE* elim_stream = nullptr;
  char* elim_path = nullptr;
  vec<vec<Clause>*> registered_vecs;
  vec<CSet*> registered_sets;
  vec<double> activity;
  double var_step = 1.0;
  double var_step_growth = 1.0;  // negative: no variable bumps
  MiniSat::VarOrder order;
  vec<vec<Clause>> watches;  // per literal p: the clauses watching not-p
  bool watches_ready = false;
  vec<vec<Clause>> occurs;
  OccurMode occur_mode = occur_off;
  vec<int> occur_counts;
  vec<Lit> prop_queue;
  int prop_head = 0;
  vec<lbool> values;
  vec<Lit> pending_units;
  vec<Lit> trail;
  vec<int> level_starts;
  vec<Clause> reason;
  vec<int> level;
  int base_level = 0;
  int simplified_at = -1;
  vec<char> touched;
  vec<int> touched_vars;
  CSet strengthened;
  CSet added;
  vec<char> eliminated;
  // Per variable: never to be eliminated (the goal's variables of the
  // translator's solve loop).
  vec<char> frozen;
  int64_t swept_at = 0;
  vec<char> var_mark;
  vec<Lit> unit_scratch;
  vec<int32_t> record_scratch;
  int64_t conflicts = 0;
  int64_t inspections = 0;
  double progress = 0;
  vec<lbool> model;
  int verbosity = 0;

  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  int nVars() const { return values.size(); }
  int decisionLevel() const { return level_starts.size(); }
  lbool value(Lit p) const { return values[var(p)] ^ sign(p); }

  int newVar(bool decision = true);
  // Stores a clause (an original one cleaned against the current values);
  // reuse, when given, is rewritten in place or freed. Clause_NULL when
  // nothing is stored.
  Clause addClause(const vec<Lit>& lits, bool learnt = false, Clause reuse = Clause_NULL);
  void setupWatches();
  // Switches the occurrence lists on (every original clause listed under
  // each of its literals) or off (lists freed).
  void setOccurMode(OccurMode m);

  int allocClauseId(bool learnt);
  Clause allocClause(const vec<Lit>& lits, bool learnt, Clause reuse);
  void freeClauseId(int id, bool learnt);
  void deallocClause(Clause c, bool just_free = false);
  // Detaches c from every structure (var != -1: records it as eliminated).
  void unlinkClause(Clause c, int var = -1);

  void claBumpActivity(Clause c);
  void varBumpActivity(Lit p);
  void varRescaleActivity();
  void claRescaleActivity();

  bool enqueue(Lit p, Clause from = Clause_NULL);
  bool assume(Lit p);
  void cancel();
  void cancelUntil(int lvl);
  Clause propagate();
  // One watch-list step for c after p became true; keep is false when c
  // moved to another list; false when the unit enqueue fails.
  bool propagateClause(Clause c, Lit p, bool& keep);
  // Appends the negations of c's literals (from position 1 when p is given).
  void calcReason(Clause c, Lit p, vec<Lit>& out);
  // Debugging dump of literal counts in learnt clauses; ends the process.
  void compressDB();
  void analyze(Clause confl, vec<Lit>& learnt, int& backtrack_level);
  void record(const vec<Lit>& lits);
  void reduceDB();
  void simplifyDB(bool force);
  lbool search(int max_conflicts, int max_learnts, const SearchParams& params);
  bool solve(const vec<Lit>& assumps);
  bool solve() {
    vec<Lit> none;
    return solve(none);
  }
  double progressEstimate() const;
  // Fills model for every variable: the eliminated clauses of the file are
  // solved again, with the other variables fixed, by a nested solver. False
  // (model left empty) when those clauses contradict the fixed values; a
  // record that cannot be read ends the process with status 1.
  bool extendModel();

  // Level-0 simplification over the occurrence lists.
  void findSubsumed(Clause c, vec<Clause>& out);
  bool isSubsumed(Clause c);
  void subsume0(Clause c, int* counter = nullptr);
  void subsume1(Clause c, int* counter = nullptr);
  void strengthenClause(Clause c, Lit p);
  void propagateToplevel();
  Lit findUnitDef(int v, vec<Clause>& pos, vec<Clause>& neg);
  // def receives a definition of x (empty: x cannot be true).
  bool findDef(Lit x, vec<Clause>& pos, vec<Clause>& neg, vec<Lit>& def);
  int substitute(Lit x, const vec<Lit>& def, vec<Clause>& pos, vec<Clause>& neg, vec<Clause>* added);
  void orderVarsForElim(vec<int>& order_out);
  bool maybeEliminate(int v);
  void asymmetricBranching(Lit p);
  // Shortens clauses by propagating the negations of their literals (a
  // stand-alone pass; "*" on standard output for each clause shortened).
  void clauseReduction();
  void simplifyBySubsumption(bool with_elimination);
  // Writes the simplified formula (CNF, or BCNF for a name ending in
  // ".bcnf"; "-" is standard output) and the variable map, then ends the
  // process: status 0, or 1 with "ERROR! ..." when a file cannot be opened,
  // written or closed.
  void writeSimplified();

  // Live clause counts: table sizes without the free slots.
  int nClauses() const { return clauses.size() - free_clause_ids.size(); }
  int nLearnts() const { return learnt_clauses.size() - free_learnt_ids.size(); }

 private:
  void attach(Clause c);
  void detachFrom(vec<Clause>& list, Clause c);
  void touch(int v);
  void findSubsumedLits(const Lit* c, int n, uint64_t sig, Clause self, vec<Clause>& out);
  bool isSubsumedLits(const Lit* c, int n, uint64_t sig, Clause self);
  int countResolvents(vec<Clause>& pos, vec<Clause>& neg, Lit x, int* lits_out, int stop_above);
  void eliminateByDistribution(int v, vec<Clause>& pos, vec<Clause>& neg);
  void eliminateBySubstitution(int v, Lit l, const vec<Lit>& def, vec<Clause>& pos, vec<Clause>& neg);
  void markEliminated(int v);
  void printRow(double factor);
};

// True when every literal of a is in b.
bool subset(Clause a, Clause b, vec<char>& marks);
// Appends the resolvent of a (with x) and b (with not_x) to out; false for a
// tautology.
bool merge(Clause a, Clause b, Lit x, Lit not_x, vec<char>& marks, vec<Lit>& out);

// True when a literal of c is true at level 0 or belongs to an eliminated
// variable.
bool satisfied(const Solver& s, Clause c);

// ------------------------------------------------------------ files

// The registry: entry i is the path and the stream of one temporary file.
// The file itself is unlinked right after its creation; the path is kept only
// to find the entry again.
extern vec<const char*> tmp_files;
extern vec<FILE*> tmp_fps;

// Creates a file named prefix + six characters (mode 0600, close-on-exec),
// opens a stream on it with mode, unlinks it and registers it. path_out, when
// given, receives the registered path. Failure: "ERROR! Could not create
// temporary file with prefix: ..." on standard error, status 1.
FILE* createTmpFile(const char* prefix, const char* mode, char** path_out = nullptr);
// Closes and unregisters every file whose path equals name (exact) or is name
// followed by six characters.
void deleteTmpFile(const char* name, bool exact);
// Closes and unregisters every file.
void deleteTmpFiles();

// At process exit: closes every stream still registered and frees its path.
class Finalizer_TmpFiles {
 public:
  ~Finalizer_TmpFiles();
};

// Writes clauses in BCNF: a 16-byte header ("BCNF", the byte-order mark
// 0x01020304, the variable and clause counts) and chunks of words: the chunk
// length L, clause records (size, literals), and -1.
class BcnfWriter {
 public:
  static constexpr int kChunkWords = 1 << 20;

  // Opens path; failure: "ERROR! Could not open file for writing: ..." on
  // standard error, status 2.
  explicit BcnfWriter(const char* path);
  ~BcnfWriter() { close(); }
  BcnfWriter(const BcnfWriter&) = delete;
  BcnfWriter& operator=(const BcnfWriter&) = delete;

  void addClause(const vec<Lit>& lits);
  // Writes the last chunk and the header and closes the file; false when a
  // write or the close failed.
  bool close();

  int vars_written = 0;
  int clauses_written = 0;

 private:
  FILE* stream;
  int fill = 1;  // word 0 of a chunk holds its length
  vec<int32_t> buffer;
  bool write_failed = false;

  void writeChunk();
};

}  // namespace SatELite
}  // namespace pbtrans

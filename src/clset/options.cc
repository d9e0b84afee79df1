// The option record: defaults, the command-line parser (short and long
// options) and the printed summary of the settings.
#include "clset/options.hh"

#include <getopt.h>

#include <cstdlib>

namespace {

// Short letters for getopt_long: a letter followed by ':' (a, e, p, s, t) needs an argument, while
// -h and -v take none.
const char* const option_string = "a:e:hp:s:t:v";

// Codes returned for the long options without a short letter.
enum : int {
  // Every code is above 255, so it can never equal a short letter returned by getopt_long; each
  // one must match the long_options entry of the same name and a case in parse.
  kBiased = 257,
  kBoostProg = 258,
  kCalcBounds = 259,
  kCompMode = 260,
  kCompleteBmo = 261,
  kDynHard = 262,
  kMaxCgr = 265,
  kMinzCbase = 266,
  kMinzCincr = 267,
  kMinzFail = 268,
  kMinzMconf = 269,
  kMinzMncl = 270,
  kNoRub = 271,
  kNonIncr = 272,
  kProgBase = 274,
  kProgGeom = 275,
  kProgMerge = 276,
  kPsave = 277,
  kSqueeze = 278,
  kStrDist = 280,
  kStrDivty = 281,
  kStratified = 282,
  kSuppAlgo = 283,
  kTrim = 284,
  kUrm = 286,
};

// Maps each long name to the value getopt_long returns for it (the flag pointer is null, so the
// value is returned rather than stored); the all-zero entry ends the table. GNU getopt_long also
// accepts any unambiguous prefix of a long name.
const struct option long_options[] = {
    {"algorithm", required_argument, nullptr, 'a'},
    {"biased", no_argument, nullptr, kBiased},
    {"boost-prog", required_argument, nullptr, kBoostProg},
    {"calc-bounds", no_argument, nullptr, kCalcBounds},
    {"comp-mode", no_argument, nullptr, kCompMode},
    {"complete-bmo", no_argument, nullptr, kCompleteBmo},
    {"dyn-hard", no_argument, nullptr, kDynHard},
    {"card-enc", required_argument, nullptr, 'e'},
    {"help", no_argument, nullptr, 'h'},
    {"max-cgr", required_argument, nullptr, kMaxCgr},
    {"minz-cbase", required_argument, nullptr, kMinzCbase},
    {"minz-cincr", required_argument, nullptr, kMinzCincr},
    {"minz-fail", required_argument, nullptr, kMinzFail},
    {"minz-mconf", required_argument, nullptr, kMinzMconf},
    {"minz-mncl", required_argument, nullptr, kMinzMncl},
    {"no-rub", no_argument, nullptr, kNoRub},
    {"non-incr", no_argument, nullptr, kNonIncr},
    {"pb-enc", required_argument, nullptr, 'p'},
    {"prog-base", required_argument, nullptr, kProgBase},
    {"prog-geom", no_argument, nullptr, kProgGeom},
    {"prog-merge", required_argument, nullptr, kProgMerge},
    {"psave", required_argument, nullptr, kPsave},
    {"squeeze", no_argument, nullptr, kSqueeze},
    {"solver", required_argument, nullptr, 's'},
    {"str-dist", required_argument, nullptr, kStrDist},
    {"str-divty", required_argument, nullptr, kStrDivty},
    {"stratified", no_argument, nullptr, kStratified},
    {"supp-algo", required_argument, nullptr, kSuppAlgo},
    {"trim", required_argument, nullptr, kTrim},
    {"timeout", required_argument, nullptr, 't'},
    {"urm", required_argument, nullptr, kUrm},
    {"verb", no_argument, nullptr, 'v'},
    {nullptr, 0, nullptr, 0},
};

// Integer arguments: the leading decimal number of the text (0 when there is
// none), truncated to 32 bits. No error is reported.
int to_int(const char* arg) { return static_cast<int>(std::strtol(arg, nullptr, 10)); }

// Printed verbatim, one entry per line, by Options::print. Nothing ties these texts to the parser
// or to the defaults in options.hh, so a changed option must be edited in all three places.
const char* const help_lines[] = {
    "        -a, --algorithm=<string>    Main solving algorithm: iterative or core-guided",
    "                                    Available values: binc, binc-d, binc-d-2, bins, lssu, lsus, msu1, msu3, oll, oll2, olli, ollik, olliti, pref, prefc, prefci, prgbc, prgbcd, prgbcd2, prgit (default = olliti)",
    "        --biased                    Make a biased search in binary search algorithms",
    "        --boost-prog=<int>          Start progression at this value",
    "                                    Available values: [0 .. INT_MAX] (default = 0)",
    "        --calc-bounds               Calculate lower and upper bounds before solving",
    "        --comp-mode                 Turn on the competition mode",
    "        --complete-bmo              Do complete Boolean multilevel optimization",
    "        --dyn-hard                  Use dynamic hardening",
    "        -e, --card-enc=<string>     Cardinality encoding to use (only for k > 1)",
    "                                    Available values: cardn, kmtot, mtot, sortn, tot, totsort16, totsort8 (default = kmtot)",
    "        -h, --help                  Show this message",
    "        --max-cgr=<int>             Maximum size of core to use core-guided-resolution in crolliti",
    "                                    Default value: 10",
    "        --minz-cbase=<int>          Base number of conflicts in minimization SAT call",
    "                                    Available values: [0 .. INT_MAX] (default = 8)",
    "        --minz-cincr=<int>          Power increment of number of conflicts in minimization SAT call",
    "                                    Available values: [0 .. INT_MAX] (default = 4)",
    "        --minz-fail=<int>           Aborts future minimization if reached maximum number of fails",
    "                                    Available values: [0 .. INT_MAX] (default = 0)",
    "        --minz-mconf=<int>          Maximum number of conflicts per clause when minimizing a core",
    "                                    Available values: [0 .. INT_MAX] (default = 129)",
    "        --minz-mncl=<int>           Stop minimizing the current core if k necessary clauses are found",
    "                                    Available values: [0 .. INT_MAX] (default = 0)",
    "        --no-rub                    Turn off the soft-guided UB refinement",
    "        --non-incr                  Use the SAT oracle always non-incrementally",
    "        -p, --pb-enc=<string>       Pseudo-Boolean encoding to use",
    "                                    Available values: bdd, seqc, sortn, warns (default = bdd)",
    "        --prog-base=<int>           Common ratio of the progression (if geometric)",
    "                                    Default value: 2",
    "        --prog-geom                 Use geometric progression",
    "        --prog-merge=<string>       Progression strategy when merging covers",
    "                                    Available values: max, min, next (default = min)",
    "        --psave=<int>               Sets MaxSAT phase-saving",
    "                                    Available values: 0 = none, 1 = soft, 2 = hard (default = 0)",
    "        --squeeze                   Squeeze unsatisfiable cores as much as possible",
    "        -s, --solver=<string>       Underlying SAT solver to use",
    "                                    Available values: glucose, glucose-i, glucoses, glucoses-i, iminisat, lingeling, minisat, minisat-abbr, minisat-gh, minisat-ghs, minisat-hmuc, minisats, picosat, picosat935 (default = glucose-i)",
    "        --str-dist=<int>            Distance between stratification levels (in percent)",
    "        --str-divty=<float>         Stratification diversity rate",
    "                                    Default value: 2",
    "        --stratified                Use stratification technique",
    "        --supp-algo=<string>        Supporting MaxSAT algorithm",
    "                                    Available values: binc, binc-d, binc-d2, bins, lssu, lsus, msu1, msu3, prgit (default = binc-d2)",
    "        --trim=<int>                Trim unsatisfiable cores at most k times",
    "                                    Available values: [0 .. INT_MAX] (default = 0)",
    "        -t, --timeout=<int>         Specify a time limit",
    "                                    Default value: 0",
    "        --urm=<int>                 Unit clause reification method",
    "                                    Available values: 0 = deletion of soft clause, 1 = reuse of soft clause (default = 0)",
    "        -v, --verb                  Set level of verbosity",
};

}  // namespace

// Scans every option in one pass of getopt_long, storing each value in its field of the record,
// then collects the remaining words as input files.
bool Options::parse(int argc, char** argv) {
  // Restart the scanner from scratch, so that the record can be filled again.
  optind = 0;
  // Set to false at the first '?', and the loop stops there, so later options are not applied.
  bool complete = true;
  for (;;) {
    // getopt_long stores here the table position of a matched long option.
    int index = 0;
    // Returns the short letter or long code of each option in turn, and -1 once none remain. GNU
    // getopt_long moves the non-option words behind the options, so they are found from optind on.
    int c = getopt_long(argc, argv, option_string, long_options, &index);
    if (c == -1) break;
    // '?' covers both an unknown option and a missing required argument, because option_string
    // does not begin with ':'. getopt_long has already printed its own message on standard error,
    // since opterr keeps its default.
    if (c == '?') {
      complete = false;
      break;
    }
    // Each code has its own case. Repeating an option keeps the last value, except -v, which adds
    // one each time. String fields copy optarg.
    switch (c) {
      case 'a': algorithm = optarg; break;
      case kBiased: biased = true; break;
      // to_int takes the leading number: --boost-prog=12abc stores 12 and --boost-prog=abc stores
      // 0, with nothing reported.
      case kBoostProg: boost_prog = to_int(optarg); break;
      case kCalcBounds: calc_bounds = true; break;
      case kCompMode: comp_mode = true; break;
      case kCompleteBmo: complete_bmo = true; break;
      case kDynHard: dyn_hard = true; break;
      case 'e': card_enc = optarg; break;
      // Only records the request: parsing -h neither prints the usage nor stops the scan.
      case 'h': help = true; break;
      case kMaxCgr: max_cgr = to_int(optarg); break;
      case kMinzCbase: minz_cbase = to_int(optarg); break;
      case kMinzCincr: minz_cincr = to_int(optarg); break;
      case kMinzFail: minz_fail = to_int(optarg); break;
      case kMinzMconf: minz_mconf = to_int(optarg); break;
      case kMinzMncl: minz_mncl = to_int(optarg); break;
      case kNoRub: no_rub = true; break;
      case kNonIncr: non_incr = true; break;
      case 'p': pb_enc = optarg; break;
      case kProgBase: prog_base = to_int(optarg); break;
      case kProgGeom: prog_geom = true; break;
      case kProgMerge: prog_merge = optarg; break;
      case kPsave: psave = to_int(optarg); break;
      case kSqueeze: squeeze = true; break;
      case 's': solver = optarg; break;
      case kStrDist: strat_dist = to_int(optarg); break;
      // Parsed as a double and narrowed: --str-divty=1.5 stores 1.5f, and text without a leading
      // number stores 0.
      case kStrDivty: strat_divty = static_cast<float>(std::strtod(optarg, nullptr)); break;
      case kStratified: stratified = true; break;
      case kSuppAlgo: supp_algo = optarg; break;
      case kTrim: trim = to_int(optarg); break;
      case 't': timeout = to_int(optarg); break;
      case kUrm: urm = to_int(optarg); break;
      // Counts up from the default 0: -vvv, or three separate -v, give verb 3.
      case 'v': ++verb; break;
      // Every code the table can produce has a case above, so only codes outside long_options
      // would land here.
      default: break;
    }
  }
  // Appends, never clears: for prog -v a.wcnf -t 5, GNU permutation leaves input_files holding
  // a.wcnf, and a second call of parse adds its words after those of the first.
  for (int i = optind; i < argc; ++i) input_files.emplace_back(argv[i]);
  // true also when no option or file was given at all; only an error reported by the scanner makes
  // it false.
  return complete;
}

// A null program_name prints as nothing, giving "Usage:  [options] file" with two spaces.
std::ostream& Options::print(std::ostream& out, const char* program_name) const {
  out << "Usage: " << (program_name ? program_name : "") << " [options] file\n";
  out << "Options:\n";
  // Each help line is written with its own line end; the stream is not flushed here.
  for (const char* line : help_lines) out << line << '\n';
  return out;
}

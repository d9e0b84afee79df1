#pragma once
// The one record of settings of a run, filled from the command line.
#include <ostream>
#include <string>
#include <vector>

class Options {
 public:
  std::vector<std::string> input_files;     // words left after the options
  std::string algorithm = "duzedu";         // -a, --algorithm
  bool biased = false;                      // --biased
  int boost_prog = 0;                       // --boost-prog
  bool calc_bounds = false;                 // --calc-bounds
  bool comp_mode = false;                   // --comp-mode
  bool complete_bmo = false;                // --complete-bmo
  bool dyn_hard = false;                    // --dyn-hard
  std::string card_enc = "kmtot";           // -e, --card-enc
  bool help = false;                        // -h, --help
  int max_cgr = 10;                         // --max-cgr
  int minz_cbase = 8;                       // --minz-cbase
  int minz_cincr = 4;                       // --minz-cincr
  int minz_fail = 0;                        // --minz-fail
  int minz_mconf = 129;                     // --minz-mconf
  int minz_mncl = 0;                        // --minz-mncl
  bool no_rub = false;                      // --no-rub
  bool non_incr = false;                    // --non-incr
  std::string pb_enc = "bdd";               // -p, --pb-enc
  int prog_base = 2;                        // --prog-base
  bool prog_geom = false;                   // --prog-geom
  std::string prog_merge = "min";           // --prog-merge
  int psave = 0;                            // --psave
  bool squeeze = false;                     // --squeeze
  std::string solver = "glucose-i";         // -s, --solver
  int strat_dist = 0;                       // --str-dist
  float strat_divty = 2.0f;                 // --str-divty
  bool stratified = false;                  // --stratified
  std::string supp_algo = "binc-d2";        // --supp-algo
  int trim = 0;                             // --trim
  int timeout = 0;                          // -t, --timeout
  int urm = 0;                              // --urm
  int verb = 0;                             // -v, --verb (each -v adds 1)

  // Fills the record from the command line; false when the scanner stopped at
  // an unrecognised option or a missing argument.
  bool parse(int argc, char** argv);
  // Writes the usage text.
  std::ostream& print(std::ostream& out, const char* program_name) const;
};

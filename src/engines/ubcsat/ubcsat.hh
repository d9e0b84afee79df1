// The UBCSAT stochastic-local-search engine: every name of the engine.
//
// Where each topic lives (several names look alike):
//   types          basic types, records and fixed capacities
//   globals        the instance, assignment and run state shared by all files
//   mem            the block heap behind every engine array and string
//   io             files, the process exits (the one error exit) and the
//                  random source
//   time           CPU-time clocks
//   loop           the event points, their procedure lists, the run loop and
//                  the command-line entry ubcsatmain
//   items          named item lists (triggers, columns, statistics)
//   triggers       creating and activating triggers; the data-trigger table
//   algorithms     the algorithm registry and the table of all algorithms
//   parms          parameter groups and records, reading the command line and
//                  parameter files, the engine's set-up
//   parameters     the switches of no single algorithm, in their four groups
//                  (declared in parms)
//   reader         the DIMACS reader of the engine's own command line
//   state          the search state every algorithm shares: occurrences,
//                  assignment, default flips, the success test
//   scores         the incremental false-clause list, scores, make and break
//                  counts (declared in state)
//   flipwalk       the one traversal of a flip that the updates react to
//   changes        change tracking, promising variables, best-score list
//   penalties      clause penalties of the clause-weighting algorithms
//   runcontrol     run-control triggers: best quality, limits, restarts,
//                  seeds, local minima, the best assignment
//   varstate       packed assignments and lists of them
//   gsat, walksat, novelty (+ noveltyp, novelty-scan), g2wsat, walks, saps,
//   paws, rots, vw, jack   the algorithm families
//   reports        report records, the printing rule, report parameters,
//                  the report table and report triggers
//   columns        the column and statistic registries, per-step and per-run
//                  values, the run orders
//   coltables      the tables of every column and statistic (declared in
//                  reports, whose table of reports they complete)
//   output         the printers of "out", "rtd" and "stats" (declared in
//                  columns)
//   stats          summary arithmetic only: mean, deviation, correlation
//   searchstats    measurements of the search that columns and reports read:
//                  counts, histograms, distances, mobility, local minima
//   runinfo        reports about the execution: instance statistics, trigger
//                  table, algorithm string, competition and tuning outputs
//                  (declared in solreports)
//   solreports     printers of assignments and trajectories
//   histreports    printers of histogram, count and mobility reports
//   penreports     printers of the clause penalty reports
//   help           help dispatch, headers, general help, fatal parameter
//                  messages; the declarations of every help printer
//   helplist       the help listings (-hp, -ha, -hw, -hc, -hs, -hv, -ht, -hr)
//                  (declared in help)
// Each name stands for ubcsat-NAME.hh and ubcsat-NAME.cc (only a .cc where
// another header is named); the random generator is mt19937ar.hh/.cc.
#pragma once

#include "engines/ubcsat/mt19937ar.hh"
#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-help.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-items.hh"
#include "engines/ubcsat/ubcsat-loop.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-novelty.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-reader.hh"
#include "engines/ubcsat/ubcsat-penalties.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-stats.hh"
#include "engines/ubcsat/ubcsat-time.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-types.hh"
#include "engines/ubcsat/ubcsat-varstate.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"
// The GSAT, G2WSat, walk and configurable families.
#include "engines/ubcsat/ubcsat-g2wsat.hh"
#include "engines/ubcsat/ubcsat-gsat.hh"
#include "engines/ubcsat/ubcsat-jack.hh"
#include "engines/ubcsat/ubcsat-walks.hh"

// Columns, statistics and the tabular reports.
#include "engines/ubcsat/ubcsat-columns.hh"
// Clause-weighting, variable-weighting and tabu-search families, penalty reports.
#include "engines/ubcsat/ubcsat-paws.hh"
#include "engines/ubcsat/ubcsat-penreports.hh"
#include "engines/ubcsat/ubcsat-rots.hh"
#include "engines/ubcsat/ubcsat-saps.hh"
#include "engines/ubcsat/ubcsat-vw.hh"

// Solution, trajectory, instance, trigger and competition reports.
#include "engines/ubcsat/ubcsat-solreports.hh"
// Histogram, count and mobility reports.
#include "engines/ubcsat/ubcsat-histreports.hh"

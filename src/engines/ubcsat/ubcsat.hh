// The UBCSAT stochastic-local-search engine: every name of the engine.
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

#pragma once
// The check that ends a run whose result could not all be written (a full
// device, a closed standard output): the output is the answer, so such a run
// has failed, whatever it printed.

// Flushes standard output. When it, or a stream that writes onto it
// (`others_good` false: std::cout, say), failed to write anything, prints
// "ERROR: cannot write the result: REASON" on standard error and ends the
// process with status 5; otherwise returns.
//
// The reason is taken where the failure is seen: from the flush of this check
// when that flush fails, else, when a write before the check failed (each line
// of a line-buffered stream is written as it ends), from errno as the check
// found it, before any call of its own. "output error" when neither holds one.
void exit_if_output_failed(bool others_good = true);

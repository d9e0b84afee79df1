// trelvan: core-guided MaxSAT solver, program entry.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>

#include "clset/options.hh"
#include "clset/output_check.hh"
#include "clset/tool_abort.hh"
#include "frontend/trelvan.hh"

// trelvan always runs in competition mode. The test and benchmark driver
// tv_algorun is built from this same file with TV_FORCE_COMP_MODE=0, so that
// the algorithm, the SAT solver and every other option reach the factories.
#ifndef TV_FORCE_COMP_MODE
#define TV_FORCE_COMP_MODE 1
#endif

namespace {

// The output is the answer: a run whose output could not all be written (a
// full device, a closed standard output) ends with its reason on standard
// error and status 5 (exit_if_output_failed), else with status 0. std::cout
// writes through stdout's buffer; its own state is checked as well.
[[noreturn]] void exit_after_output() {
  std::cout.flush();
  exit_if_output_failed(std::cout.good());
  std::exit(EXIT_SUCCESS);
}

}  // namespace

int main(int argc, char** argv) {
  // Whole lines reach the output before a time-out ends the process.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // Running out of memory ends the run with an "ERROR: " line, also where an
  // exception cannot pass (the terminate handler) and before the process can
  // take more than the machine has.
  std::set_terminate(on_terminate);
  limit_address_space();

  Options opts;
  opts.parse(argc, argv);  // after a bad option the run goes on with what was read
  if (TV_FORCE_COMP_MODE) opts.comp_mode = true;

  if (opts.help) {
    show_info("");
    if (opts.comp_mode) {
      std::printf("c competition mode is turned on; no options available\n");
    } else {
      opts.print(std::cout, argv[0]);
    }
    exit_after_output();
  }

  if (opts.timeout != 0) {
    // A negative limit installs the handler but never arms the alarm.
    install_alarm_handler();
    init_alarm(opts.timeout);
  }

  if (opts.comp_mode) opts.verb = 2;
  if (opts.verb != 0) show_info("c ");

  try {
    run_tool(opts);
  } catch (const std::bad_alloc&) {  // the engines' out-of-memory exceptions too
    abort_out_of_memory();
  }
  exit_after_output();
}

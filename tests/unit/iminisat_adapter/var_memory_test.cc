// A variable whose engine would need more memory than the process can get
// ends the run with the adapter's out-of-memory line before the engine grows.
#include <gtest/gtest.h>
#include <unistd.h>

#include "clset/vid_manager.hh"
#include "clset/tool_abort.hh"
#include "oracles/adapters/iminisat_ll_wrapper.hh"
#include "oracles/engine_adapter.hh"

TEST(IMinisatVarMemoryTest, VariableBeyondTheMemoryEndsTheRun) {
  const ULINT top = engine_adapter::kMaxEngineVar;
  if (fits_in_memory(top + 1, engine_adapter::kEngineBytesPerVar)) GTEST_SKIP() << "the machine has the memory";
  const char* line = "^ERROR: the iminisat SAT solver ran out of memory.\n$";
  auto add = [top] {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    IDManager idm;
    IMinisatLowLevelWrapperTmpl<IMinisat::Solver> w(idm);
    IntVector c{1, static_cast<LINT>(top)};
    w.add_final_clause(c);
  };
  auto assume = [top] {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    IDManager idm;
    IMinisatLowLevelWrapperTmpl<IMinisat::SimpSolver> w(idm);
    w.set_assumption(top, 0);
  };
  EXPECT_EXIT(add(), testing::ExitedWithCode(5), line);
  EXPECT_EXIT(assume(), testing::ExitedWithCode(5), line);
}

// A variable whose engine would need more memory than the process can get
// ends the run with the adapter's out-of-memory line before the engine grows.
#include <gtest/gtest.h>
#include <unistd.h>

#include "clset/tool_abort.hh"
#include "oracles/adapters/glucose_basic_ll_wrapper.hh"
#include "oracles/adapters/glucose_ll_wrapper.hh"
#include "oracles/engine_adapter.hh"

namespace {

template <class A>
class GlucoseVarMemoryTest : public ::testing::Test {
 protected:
  IDManager idm{0};
};

using Adapters = ::testing::Types<Glucose30LowLevelWrapperTmpl<Glucose::Solver>,
                                  Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>,
                                  Glucose22LowLevelWrapperTmpl<Glucose::Solver>>;
TYPED_TEST_SUITE(GlucoseVarMemoryTest, Adapters);

TYPED_TEST(GlucoseVarMemoryTest, VariableBeyondTheMemoryEndsTheRun) {
  const ULINT top = engine_adapter::kMaxEngineVar;
  // The test is skipped when the process could hold engine tables for top + 1 variables.
  if (fits_in_memory(top + 1, engine_adapter::kEngineBytesPerVar)) GTEST_SKIP() << "the machine has the memory";
  const char* line = "^ERROR: out of memory in the Glucose SAT engine\n$";
  auto add = [&] {
    // Points stdout at stderr in the death-test child, so a line printed on either stream reaches
    // the stderr that EXPECT_EXIT matches.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    TypeParam w(this->idm);
    // The literal -top names the largest engine variable, so adding it asks the engine for top + 1
    // variables.
    IntVector c{1, -static_cast<LINT>(top)};
    w.add_final_clause(c);
  };
  auto assume = [&] {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    TypeParam w(this->idm);
    // An assumption on top asks for the same growth through the assumption path.
    w.set_assumption(top, 1);
  };
  // Both paths must exit with code 5 and print only the out-of-memory line.
  EXPECT_EXIT(add(), testing::ExitedWithCode(5), line);
  EXPECT_EXIT(assume(), testing::ExitedWithCode(5), line);
}

}  // namespace

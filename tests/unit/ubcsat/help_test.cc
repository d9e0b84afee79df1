// The verbose help sequence as a procedure prints what "-hv" prints.
#include <string>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

TEST(UbcsatHelp, VerboseProcedureRepeatsTheVerboseListing) {
    RegisterLikeMain();
    ::testing::internal::CaptureStdout();
    HelpShowVerbose();
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string golden = ReadFile(TV_TEST_DATA_DIR "/ubcsat/golden/help/hv.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_TRUE(out == golden) << "first difference at byte "
                               << std::mismatch(out.begin(), out.end(), golden.begin(), golden.end()).first -
                                      out.begin();
    EXPECT_FALSE(bHelpHeaderShown);  // the verbose listing has no header
}

}  // namespace

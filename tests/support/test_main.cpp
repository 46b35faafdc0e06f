// Logic tests run on the offscreen Qt platform with the fake desktop; every
// message box is recorded and answered by the test's answerer.
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// A shard's tests are chosen before this is set up: the test program a test
// starts again runs the test it names, whatever the shard.
class ForgetTheShard : public ::testing::Environment {
    void SetUp() override {
        qunsetenv("GTEST_TOTAL_SHARDS");
        qunsetenv("GTEST_SHARD_INDEX");
    }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ForgetTheShard);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORVANEL_PLUGIN_HOST", PLUGIN_HOST_PROGRAM);
    QApplication app(argc, argv);
    InstallServices(&testServices());
    static AppEngineServices engineAnswers;  // the real window list, offscreen
    InstallEngineServices(&engineAnswers);
    return RUN_ALL_TESTS();
}

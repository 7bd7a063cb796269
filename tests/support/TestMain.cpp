/*
 * Runs every test inside one QApplication, offscreen unless the environment names a platform,
 * under an IsolatedRun held for the whole run. A listener ends leftover modal answers after each
 * test.
 */
#include "support/IsolatedRun.h"
#include "support/ModalHelper.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Nothing a test left waiting for a modal window outlives it.
class EndModalAnswersWithEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { EndModalAnswers(); }
};

} // namespace

int main(int argc, char** argv) {
    const IsolatedRun isolated;
    // The platform must be set before QApplication is constructed, which picks it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndModalAnswersWithEachTest);
    return RUN_ALL_TESTS();
}

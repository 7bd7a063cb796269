#include "support/IsolatedRun.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// For the suites of the layers without windows: no widget application, no platform plugin.
int main(int argc, char** argv) {
    const IsolatedRun isolated;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

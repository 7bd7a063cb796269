#include <gtest/gtest.h>

#include <QCoreApplication>

// For the suites of the layers without windows: no widget application, no platform plugin.
int main(int argc, char** argv) {
    // The tests' data live in their temporary program folders, never where a user's setting points.
    qunsetenv("LUMESTRA_DATA_DIR");
    // Nor on a server the developer's environment names.
    qunsetenv("LUMESTRA_DB_URL");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Test entry for tests that need Qt's event loop but no windows.
#include <gtest/gtest.h>
#include <QCoreApplication>

#include "DesktopEnvironment.h"

int main(int argc, char** argv) {
    ClearDesktopEnvironment();
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
